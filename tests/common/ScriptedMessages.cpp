/*
 * Stands in for the message boxes: calls are recorded in order and return at once, with replies
 * taken from two queues, one for questions and one for typed values.
 */
#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages()
{
    instalarServicoMensagens(this);
}

ScriptedMessages::~ScriptedMessages()
{
    instalarServicoMensagens(nullptr);
}

QStringList ScriptedMessages::textos(TipoMsg tipo) const
{
    QStringList r;
    for (const Registro &m : m_registros) {
        if (m.tipo == tipo)
            r << m.texto;
    }
    return r;
}

int ScriptedMessages::mostrar(TipoMsg tipo, const QString &texto, int tempoSeg, int altura)
{
    m_registros.append({tipo, texto, tempoSeg, altura, {}});
    // Only questions use up a queued answer; other messages return mrOk.
    if (tipo != MsgPergunta)
        return mrOk;
    return m_respostas.isEmpty() ? int(mrNo) : m_respostas.dequeue();
}

void ScriptedMessages::mostrarDica(const QString &tipId, const QString &texto, int altura)
{
    m_registros.append({MsgDica, texto, 0, altura, tipId});
}

QString ScriptedMessages::lerValor(const QString &titulo, const QString &)
{
    // Stored as MsgInformacao, so textos(MsgInformacao) lists these titles too.
    m_registros.append({MsgInformacao, titulo, 0, 0, QStringLiteral("lerValor")});
    return m_valores.isEmpty() ? QString() : m_valores.dequeue();
}
