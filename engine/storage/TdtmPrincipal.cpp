/*
 * Opens, closes and compacts the local database and tells whether the machine has a network.
 * Opening makes the folders, connects, then creates the schema; closing also drops the address
 * filter, which belongs to the connection's data. The configuration is loaded by the constructor
 * and does not wait for the database.
 */
#include "TdtmPrincipal.h"

#include "ComandoBanco.h"
#include "base/Ambiente.h"
#include "net/CurlHttp.h"

#include <QDir>

#include <ifaddrs.h>
#include <memory>
#include <net/if.h>
#include <sys/socket.h>
#include <utility>

namespace {

std::function<bool()> g_estadoInternet;

} // namespace

TdtmPrincipal::TdtmPrincipal()
{
    loadConfig();
}

TdtmPrincipal::~TdtmPrincipal()
{
    fecharBD();
}

void TdtmPrincipal::abrirBD()
{
    QDir pasta(pastaPrograma());
    pasta.mkpath(QStringLiteral("dados"));
    pasta.mkpath(QStringLiteral("dados/config"));
    bombear();

    // The connection can be open already: after a failed VACUUM, manutencao comes here without
    // closing, and only the schema step is done again.
    if (!m_conexao.aberto())
        m_conexao.conectar();
    try {
        EsquemaBanco::criar(m_conexao);
        // The two standing queries are compiled now, so a schema they cannot run on shows up
        // at opening rather than on the screens that use them.
        m_conexao.comando(QStringLiteral("SELECT * FROM tbcontas order by email"));
        m_conexao.comando(
            QStringLiteral("SELECT * FROM tbemailsinvalidos where seu = 1 order by data_cadastro"));
    } catch (...) {
        // An opening that fails halfway must not leave aberto() true on an incomplete schema.
        fecharBD();
        throw;
    }
}

void TdtmPrincipal::fecharBD()
{
    m_emailsInvalidos.descartarFiltro();
    m_conexao.fechar();
}

void TdtmPrincipal::manutencao()
{
    fecharBD();
    // Connects without abrirBD, because VACUUM fails while a transaction or another statement is
    // active.
    m_conexao.conectar();
    try {
        m_conexao.executar(QStringLiteral("VACUUM;"));
    } catch (...) {
        // A failed compaction leaves the data as it was; the program goes on with it open.
        abrirBD();
        throw;
    }
    abrirBD();
}

void TdtmPrincipal::apagarTabela(const QString &tabela)
{
    m_emailsInvalidos.tabelaApagada(m_conexao.apagarTabela(tabela));
}

bool TdtmPrincipal::TemInternet()
{
    if (g_estadoInternet)
        return g_estadoInternet();
    ifaddrs *lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return false;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> dono(lista, &freeifaddrs);
    for (const ifaddrs *i = lista; i; i = i->ifa_next) {
        // getifaddrs also lists interfaces with no address, where ifa_addr is null; it must be
        // tested before sa_family is read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        // Link-layer entries do not count, only IPv4 and IPv6. No request is sent, so true does
        // not prove that a server can be reached.
        const int familia = i->ifa_addr->sa_family;
        if (familia == AF_INET || familia == AF_INET6)
            return true;
    }
    return false;
}

void TdtmPrincipal::instalarEstadoInternet(std::function<bool()> estado)
{
    g_estadoInternet = std::move(estado);
}

QString TdtmPrincipal::navegarHTTP(const QString &url)
{
    return httpGet(url);
}
