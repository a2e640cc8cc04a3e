#include "TesteMxDominio.h"

#include "ListaFiltro.h"
#include "ResolvedorAntecipado.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Util.h"
#include "storage/TdtmPrincipal.h"

#include <chrono>

namespace {

qint64 relogioContinuoMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int simultaneasDaInstalacao()
{
    try {
        return AjustesInstalacao::simultaneasDns();
    } catch (const std::exception &) {
        // Unreadable settings: the query itself will say it cannot be made.
        return 1;
    }
}

} // namespace

TesteMxDominio::TesteMxDominio(TdtmPrincipal &banco, const ListaFiltro *sitesIgnorados)
    : m_banco(banco), m_sitesIgnorados(sitesIgnorados)
{
}

TesteMxDominio::~TesteMxDominio() = default;

QString TesteMxDominio::dominioDe(const QString &email)
{
    return email.mid(email.indexOf(u'@') + 1);
}

bool TesteMxDominio::temInternet()
{
    // Asking the system for its interfaces costs far more than a cached verdict: once a
    // second is enough to notice a connection that went or came back.
    const qint64 agoraMs = relogioMs ? relogioMs() : relogioContinuoMs();
    if (!m_internetVistaEm || agoraMs - *m_internetVistaEm >= kIntervaloInternetMs ||
        agoraMs < *m_internetVistaEm) {
        m_temInternet = TdtmPrincipal::TemInternet();
        m_internetVistaEm = agoraMs;
    }
    return m_temInternet;
}

bool TesteMxDominio::ignorado(const QString &dominio) const
{
    return m_sitesIgnorados && m_sitesIgnorados->contem(dominio);
}

int TesteMxDominio::siteTemMX(const QString &email, ContadoresValidacao &contadores)
{
    // Offline nothing can be told, and a cached verdict is not used either.
    if (!temInternet())
        return 2;
    const QString dominio = dominioDe(email);
    if (ignorado(dominio))
        return 1;
    if (m_banco.temDominioMX(QString(TdtmPrincipal::kTbMxValidos), dominio)) {
        contadores.incrementar(Contador::Bases);
        return 1;
    }
    if (m_banco.temDominioMX(QString(TdtmPrincipal::kTbMxInvalidos), dominio)) {
        contadores.incrementar(Contador::Bases);
        return 0;
    }
    // Asked in this run already, without an answer: a dead resolver must not cost its
    // time-out once per address.
    if (m_falhos.contains(dominio))
        return 2;
    const int resultado = consultarEGuardar(dominio);
    bombear();
    if (passoUpload)
        passoUpload();
    return resultado;
}

ResultadoMx TesteMxDominio::consultar(const QString &dominio)
{
    if (consultaDns)
        return consultaDns(dominio);
    return m_resolvedor ? m_resolvedor->resolver(dominio) : temRegistroMX(dominio);
}

int TesteMxDominio::consultarEGuardar(const QString &dominio)
{
    const ResultadoMx r = consultar(dominio);
    // A time-out or a failing server says nothing about the domain: it passes, nothing is
    // stored, and the rest of the run does not ask again.
    if (r == ResultadoMx::NaoPossivel) {
        m_falhos.insert(dominio);
        return 2;
    }
    const bool tem = r == ResultadoMx::Tem;
    try {
        m_banco.inserirMX(
            QString(tem ? TdtmPrincipal::kTbMxValidos : TdtmPrincipal::kTbMxInvalidos), dominio,
            true, dataParaTexto(hoje()));
    } catch (const ErroBancoDanificado &) {
        throw; // a damaged database ends the run
    } catch (const std::exception &) {
        return 2; // not stored: not queued either, the address passes, the next one asks again
    }
    if (m_banco.gSyncCheck)
        (tem ? gSyncValidos : gSyncInvalidos) << dominio.trimmed();
    return tem ? 1 : 0;
}

void TesteMxDominio::iniciarExecucao()
{
    if (m_execucoes++ > 0)
        return;
    m_falhos.clear();
    m_vistosAntes.clear();
    m_internetVistaEm.reset();
    const int simultaneas = simultaneasDaInstalacao();
    // One at a time means no look-ahead at all: each domain is asked when the chain reaches it.
    if (simultaneas > 1 && !consultaDns)
        m_resolvedor = std::make_unique<ResolvedorAntecipado>(simultaneas);
}

void TesteMxDominio::encerrarExecucao()
{
    if (m_execucoes == 0 || --m_execucoes > 0)
        return;
    // Queries still in flight stop here; what was found ahead and not reached is dropped.
    if (m_resolvedor)
        m_maximoEmVoo = m_resolvedor->maximoEmVoo();
    m_resolvedor.reset();
    m_vistosAntes.clear();
}

int TesteMxDominio::janelaAntecipacao() const
{
    return m_resolvedor ? kJanela : 0;
}

int TesteMxDominio::maximoEmVoo() const
{
    return m_resolvedor ? m_resolvedor->maximoEmVoo() : m_maximoEmVoo;
}

void TesteMxDominio::anteciparEmail(const QString &email)
{
    if (!m_resolvedor)
        return;
    const QString normal = FilterChain::normalizar(email);
    const qsizetype arroba = normal.indexOf(u'@');
    if (arroba >= 0) {
        QString dominio = normal.mid(arroba + 1);
        // An address the syntax test rejects never reaches the MX test; it does not mark its
        // domain as seen, so a later good address of that domain is still looked at.
        if (!m_vistosAntes.contains(dominio) && FilterChain::sintaxeValida(normal)) {
            m_vistosAntes.insert(dominio);
            if (temInternet() && !ignorado(dominio) && !m_falhos.contains(dominio) &&
                !m_banco.temDominioMX(QString(TdtmPrincipal::kTbMxValidos), dominio) &&
                !m_banco.temDominioMX(QString(TdtmPrincipal::kTbMxInvalidos), dominio))
                m_resolvedor->antecipar(dominio);
        }
    }
    m_resolvedor->avancar();
}
