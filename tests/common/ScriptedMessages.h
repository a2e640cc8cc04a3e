#pragma once

#include "base/Mensagens.h"

#include <QList>
#include <QQueue>
#include <QString>

// A message service for tests: records every message and answers from a queue. Installed
// while it lives.
class ScriptedMessages final : public ServicoMensagens {
public:
    struct Registro {
        TipoMsg tipo;
        QString texto;
        int tempoSeg;
        int altura;
        QString tipId; // tips only
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    // Answers for the next questions (perguntar); when the queue is empty the answer is 7.
    void responder(int resultado) { m_respostas.enqueue(resultado); }
    // Texts for the next value requests (lerValor); empty when the queue is empty.
    void responderValor(const QString &v) { m_valores.enqueue(v); }

    const QList<Registro> &registros() const { return m_registros; }
    QStringList textos(TipoMsg tipo) const;
    void limpar() { m_registros.clear(); }

    int mostrar(TipoMsg tipo, const QString &texto, int tempoSeg, int altura) override;
    void mostrarDica(const QString &tipId, const QString &texto, int altura) override;
    QString lerValor(const QString &titulo, const QString &textoInicial) override;

private:
    QList<Registro> m_registros;
    QQueue<int> m_respostas;
    QQueue<QString> m_valores;
};
