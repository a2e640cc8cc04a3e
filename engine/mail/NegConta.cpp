/*
 * Reads, inserts and updates accounts through TdtmPrincipal, which must outlive this object
 * because only a reference is held.
 */
#include "NegConta.h"

#include "base/Erro.h"
#include "base/Mensagens.h"
#include "storage/TdtmPrincipal.h"

NegConta::NegConta(TdtmPrincipal &dtm) : m_dtm(dtm) {}

std::optional<CLContas> NegConta::getConta(const QString &email)
{
    return m_dtm.lerConta(email);
}

bool NegConta::newContaSave(const CLContas &conta)
{
    try {
        // The id is fetched inside the try, so a failure there is shown as well.
        m_dtm.inserirConta(m_dtm.getNextId(TdtmPrincipal::kTbContas, QStringLiteral("ID_CONTA")),
                           conta);
        return true;
    } catch (const std::exception &e) {
        exibirErro(textoDoErro(e));
        return false;
    }
}

bool NegConta::editConta(const CLContas &conta)
{
    if (!m_dtm.lerConta(conta.email))
        return false;
    const std::optional<qint64> selecionada = m_dtm.contaSelecionada();
    if (!selecionada)
        return false;
    // The row written is the selected one, not one looked up by address.
    m_dtm.atualizarConta(*selecionada, conta);
    return true;
}
