#pragma once

#include "DnsMxCheck.h"
#include "FilterChain.h"

#include <QString>
#include <QStringList>
#include <functional>

class ListaFiltro;
class TdtmPrincipal;

// The MX test of filter 8 with its domain verdict cache: ignored domains, then the two domain
// tables of the database, then a DNS query whose verdict is stored (own, today's date) and
// queued for upload.
class TesteMxDominio final : public TesteMx {
public:
    using ConsultaDns = std::function<ResultadoMx(const QString &)>;

    // `sitesIgnorados` may be null (no ignored-domain list loaded yet). Both must outlive
    // the test.
    TesteMxDominio(TdtmPrincipal &banco, const ListaFiltro *sitesIgnorados);

    // 0 no mail exchanger, 1 has one or is exempt, 2 the test was not possible.
    int siteTemMX(const QString &email, ContadoresValidacao &contadores) override;

    // The text after the first "@" (the whole text when there is none).
    static QString dominioDe(const QString &email);

    // Domains newly decided by DNS, waiting for the upload step (one domain an entry).
    QStringList gSyncValidos;
    QStringList gSyncInvalidos;
    // The domain verdict upload of the collaboration client, run after every DNS query;
    // nothing when not set.
    std::function<void()> passoUpload;
    // The DNS query; temRegistroMX unless a unit test puts another in.
    ConsultaDns consultaDns = temRegistroMX;

    void setSitesIgnorados(const ListaFiltro *sitesIgnorados) { m_sitesIgnorados = sitesIgnorados; }

private:
    int consultarEGuardar(const QString &dominio);

    TdtmPrincipal &m_banco;
    const ListaFiltro *m_sitesIgnorados;
};
