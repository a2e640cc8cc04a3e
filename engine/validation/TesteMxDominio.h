#pragma once

#include "FilterChain.h"
#include "net/DnsMxCheck.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ListaFiltro;
class ResolvedorAntecipado;
class TdtmPrincipal;

// The MX test of filter 8 with its domain verdict cache: ignored domains, then the two domain
// tables of the database, then a DNS query whose verdict is stored (own, today's date) and
// queued for upload. During a run the domains of the coming addresses are resolved ahead,
// many at once ([dns] simultaneas); a verdict found ahead is stored, queued and counted only
// when the chain reaches its address, exactly as the answer of a query made then would be.
class TesteMxDominio final : public TesteMx {
public:
    using ConsultaDns = std::function<ResultadoMx(const QString &)>;
    // Lines a run looks ahead.
    static constexpr int kJanela = 4000;
    // The network state is asked again after this long.
    static constexpr qint64 kIntervaloInternetMs = 1000;

    // `sitesIgnorados` may be null (no ignored-domain list loaded yet). Both must outlive
    // the test.
    TesteMxDominio(TdtmPrincipal &banco, const ListaFiltro *sitesIgnorados);
    ~TesteMxDominio() override;

    // 0 no mail exchanger, 1 has one or is exempt, 2 the test was not possible.
    int siteTemMX(const QString &email, ContadoresValidacao &contadores) override;

    void iniciarExecucao() override;
    void encerrarExecucao() override;
    int janelaAntecipacao() const override;
    void anteciparEmail(const QString &email) override;

    // The text after the first "@" (the whole text when there is none).
    static QString dominioDe(const QString &email);

    // The most DNS queries in flight at once during the last run that looked ahead.
    int maximoEmVoo() const;

    // Domains newly decided by DNS, waiting for the upload step (one domain an entry).
    QStringList gSyncValidos;
    QStringList gSyncInvalidos;
    // The domain verdict upload of the collaboration client, run after every DNS query;
    // nothing when not set.
    std::function<void()> passoUpload;
    // Unit tests answer for DNS here: every query then goes through it, one at a time, when
    // the chain reaches the address. Empty: c-ares.
    ConsultaDns consultaDns;
    // A steady clock in milliseconds, for the pace of the network-state check.
    std::function<qint64()> relogioMs;

    void setSitesIgnorados(const ListaFiltro *sitesIgnorados) { m_sitesIgnorados = sitesIgnorados; }

private:
    bool temInternet();
    bool ignorado(const QString &dominio) const;
    ResultadoMx consultar(const QString &dominio);
    int consultarEGuardar(const QString &dominio);

    TdtmPrincipal &m_banco;
    const ListaFiltro *m_sitesIgnorados;
    int m_execucoes = 0;
    // Domains whose query failed (time-out, server failure, refusal) in this run: they pass
    // at once, without another query.
    QSet<QString> m_falhos;
    // Domains the run has already looked at ahead.
    QSet<QString> m_vistosAntes;
    std::unique_ptr<ResolvedorAntecipado> m_resolvedor;
    int m_maximoEmVoo = 0;
    std::optional<qint64> m_internetVistaEm;
    bool m_temInternet = false;
};
