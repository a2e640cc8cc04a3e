#pragma once

#include "base/Mensagens.h"

// The program's message service: each message opens its own modal message window, each
// value request its own value window. Installed while it lives.
class DialogosMensagem final : public ServicoMensagens {
public:
    DialogosMensagem();
    ~DialogosMensagem() override;

    int mostrar(TipoMsg tipo, const QString &texto, int tempoSeg, int altura) override;
    void mostrarDica(const QString &tipId, const QString &texto, int altura) override;
    QString lerValor(const QString &titulo, const QString &textoInicial) override;
    QString lerLinha(const QString &titulo, const QString &textoInicial) override;
};
