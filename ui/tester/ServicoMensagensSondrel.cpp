/*
 * Turns calls on the message service into modal Qt boxes over one window, so that code which asks
 * or tells something needs no widget of its own. Each box runs its own event loop and holds the
 * caller until the user has answered. The constructor puts the object in place as the service and
 * the destructor sets the service back to null.
 */
#include "ServicoMensagensSondrel.h"

#include "TfrmServidorImap.h"

#include <QMessageBox>
#include <QWidget>

namespace sondrel {

ServicoMensagensSondrel::ServicoMensagensSondrel(QWidget *janela) : m_janela(janela)
{
    instalarServicoMensagens(this);
}

ServicoMensagensSondrel::~ServicoMensagensSondrel()
{
    instalarServicoMensagens(nullptr);
}

// A question gives mrYes only for the Yes button; No, Esc or closing the box gives mrNo. The other
// types give mrOk once dismissed.
int ServicoMensagensSondrel::mostrar(TipoMsg tipo, const QString &texto, int, int)
{
    const QString t = quebrarLinhas(texto);
    const QString titulo = tituloTipoMsg(tipo);
    switch (tipo) {
    case MsgPergunta:
        return QMessageBox::question(m_janela, QStringLiteral("Pergunta"), t,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
                   ? mrYes
                   : mrNo;
    case MsgErro: QMessageBox::critical(m_janela, titulo, t); break;
    case MsgAviso: QMessageBox::warning(m_janela, titulo, t); break;
    default: QMessageBox::information(m_janela, titulo, t); break;
    }
    return mrOk;
}

void ServicoMensagensSondrel::mostrarDica(const QString &, const QString &texto, int)
{
    QMessageBox::information(m_janela, tituloTipoMsg(MsgDica), quebrarLinhas(texto));
}

QString ServicoMensagensSondrel::lerValor(const QString &, const QString &)
{
    return TfrmServidorImap::perguntar(m_janela);
}

} // namespace sondrel
