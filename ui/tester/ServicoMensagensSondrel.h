#pragma once

#include "base/Mensagens.h"

class QWidget;

namespace sondrel {

// How the account tester asks and tells: plain message boxes (a question is a Yes/No box titled
// "Pergunta") and, for the only value it ever asks, the server window. Installed while it lives.
class ServicoMensagensSondrel final : public ServicoMensagens {
public:
    explicit ServicoMensagensSondrel(QWidget *janela);
    ~ServicoMensagensSondrel() override;

    int mostrar(TipoMsg tipo, const QString &texto, int tempoSeg, int altura) override;
    void mostrarDica(const QString &tipId, const QString &texto, int altura) override;
    QString lerValor(const QString &titulo, const QString &textoInicial) override;

private:
    QWidget *m_janela;
};

} // namespace sondrel
