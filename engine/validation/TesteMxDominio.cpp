#include "TesteMxDominio.h"

#include "ListaFiltro.h"
#include "shell/Ambiente.h"
#include "shell/Util.h"
#include "storage/TdtmPrincipal.h"

TesteMxDominio::TesteMxDominio(TdtmPrincipal &banco, const ListaFiltro *sitesIgnorados)
    : m_banco(banco), m_sitesIgnorados(sitesIgnorados)
{
}

QString TesteMxDominio::dominioDe(const QString &email)
{
    return email.mid(email.indexOf(u'@') + 1);
}

int TesteMxDominio::siteTemMX(const QString &email, ContadoresValidacao &contadores)
{
    // Offline nothing can be told, and a cached verdict is not used either.
    if (!TdtmPrincipal::TemInternet())
        return 2;
    const QString dominio = dominioDe(email);
    if (m_sitesIgnorados && m_sitesIgnorados->contem(dominio))
        return 1;
    if (m_banco.temDominioMX(QString(TdtmPrincipal::kTbMxValidos), dominio)) {
        contadores.incrementar(Contador::Bases);
        return 1;
    }
    if (m_banco.temDominioMX(QString(TdtmPrincipal::kTbMxInvalidos), dominio)) {
        contadores.incrementar(Contador::Bases);
        return 0;
    }
    const int resultado = consultarEGuardar(dominio);
    bombear();
    if (passoUpload)
        passoUpload();
    return resultado;
}

int TesteMxDominio::consultarEGuardar(const QString &dominio)
{
    const ResultadoMx r = consultaDns ? consultaDns(dominio) : ResultadoMx::NaoPossivel;
    // A time-out or a failing server says nothing about the domain: it passes, and the next
    // address of the domain asks again.
    if (r == ResultadoMx::NaoPossivel)
        return 2;
    const bool tem = r == ResultadoMx::Tem;
    try {
        m_banco.inserirMX(
            QString(tem ? TdtmPrincipal::kTbMxValidos : TdtmPrincipal::kTbMxInvalidos), dominio,
            true, dataParaTexto(hoje()));
    } catch (const std::exception &) {
        return 2; // not stored: not queued either, and the address passes
    }
    if (m_banco.gSyncCheck)
        (tem ? gSyncValidos : gSyncInvalidos) << dominio.trimmed();
    return tem ? 1 : 0;
}
