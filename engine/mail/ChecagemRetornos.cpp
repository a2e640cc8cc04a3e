/*
 * Runs the return check over the active accounts and holds the rules for when it is due. executar
 * hands the addresses one after another to a single shared session, whose callback leads back to
 * getMessages of the scan object, while cancelar raises a flag in that session. The interval items
 * are both display text and data, since checagemDevida gets its minutes by parsing the chosen one.
 */
#include "ChecagemRetornos.h"

#include "NegConta.h"
#include "storage/TdtmPrincipal.h"

const QStringList &ChecagemRetornos::itensTempo()
{
    static const QStringList l{QStringLiteral("Apenas checagem manual"),
                               QStringLiteral("1 minuto"),
                               QStringLiteral("5 minutos"),
                               QStringLiteral("10 minutos"),
                               QStringLiteral("30 minutos"),
                               QStringLiteral("60 minutos")};
    return l;
}

const QStringList &ChecagemRetornos::itensDias()
{
    static const QStringList l{
        QStringLiteral("1 dia"),   QStringLiteral("2 dias"),  QStringLiteral("3 dias"),
        QStringLiteral("5 dias"),  QStringLiteral("7 dias"),  QStringLiteral("10 dias"),
        QStringLiteral("15 dias"), QStringLiteral("30 dias"), QStringLiteral("não limitar dias")};
    return l;
}

int ChecagemRetornos::minutosDoTempo(int indice)
{
    // An index outside the list, such as -1 for no selection, counts as manual only.
    if (indice < 0 || indice >= itensTempo().size())
        return 0;
    // The number the item begins with; "Apenas checagem manual" has none.
    return itensTempo().at(indice).section(u' ', 0, 0).toInt();
}

bool ChecagemRetornos::checagemDevida(int indiceTempo, const QDateTime &ultima,
                                      const QDateTime &agora)
{
    const int minutos = minutosDoTempo(indiceTempo);
    // Strictly more: with "5 minutos", 300 seconds are not yet due and 301 are. An invalid date
    // makes secsTo give 0, so nothing is due.
    return minutos > 0 && ultima.secsTo(agora) > qint64(minutos) * 60;
}

QString ChecagemRetornos::textoOpcao1(const QString &email)
{
    const QString href =
        email.isEmpty() ? QStringLiteral("mailto:#email")
                        : QStringLiteral("mailto:") + email + QStringLiteral("?subject=remover");
    return QStringLiteral("Para se descadastrar de nossa lista, <a href=\"") + href +
           QStringLiteral("\">clique aqui</a>");
}

QString ChecagemRetornos::textoOpcao2(const QString &email)
{
    // The subject must stay equal to kAssuntoRemover, or classificarRetorno no longer takes the
    // reply for a removal request.
    return QStringLiteral("mailto:") + email + QStringLiteral("?subject=remover");
}

// The session's callback captures this, so a copied object's session would still call the first
// one's scan.
ChecagemRetornos::ChecagemRetornos(TdtmPrincipal &dtm, PainelVarredura &painel, ServicoSync *sync)
    : m_dtm(dtm), m_varredura(dtm, painel, sync, m_fila),
      m_sessao(
          dtm, [&painel](const QString &texto, CorLog cor) { painel.log(texto, cor); },
          [this](NegConta &neg, ClienteImap &imap, const CLContas &conta, const QString &pasta,
                 int de,
                 int ate) { return m_varredura.getMessages(neg, imap, conta, pasta, de, ate); })
{
}

void ChecagemRetornos::executar()
{
    for (const QString &email : m_dtm.contasAtivas()) {
        m_sessao.gEmailConta = email;
        m_sessao.gFolder = QStringLiteral("INBOX");
        m_sessao.checkMessages();
    }
}

void ChecagemRetornos::cancelar()
{
    if (m_sessao.gNegConta)
        m_sessao.gNegConta->gCancelou = true;
}
