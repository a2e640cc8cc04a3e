#include "DnsMxCheck.h"

#include "shell/AjustesInstalacao.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <algorithm>
#include <ares.h>
#include <arpa/nameser.h>
#include <cerrno>
#include <memory>
#include <mutex>
#include <poll.h>
#include <type_traits>

namespace {

// One try waits this long (c-ares doubles it on each new round), and a query gives up after
// this many tries per server; the deadline below cuts a slow system configuration short, so
// a domain never holds the validation for more than a few seconds.
constexpr int kTempoTentativaMs = 1000;
constexpr int kTentativas = 2;
constexpr int kPrazoTotalMs = 5000;

bool iniciarBiblioteca()
{
    static std::once_flag vez;
    static bool pronta = false;
    std::call_once(vez, [] { pronta = ares_library_init(ARES_LIB_INIT_ALL) == ARES_SUCCESS; });
    return pronta;
}

struct DestruirCanal {
    void operator()(ares_channel c) const { ares_destroy(c); }
};
using Canal = std::unique_ptr<std::remove_pointer_t<ares_channel>, DestruirCanal>;

struct LiberarMx {
    void operator()(ares_mx_reply *r) const { ares_free_data(r); }
};

// A null MX (RFC 7505): the single record, preference 0, whose exchanger is the root.
bool ehMxNulo(const ares_mx_reply *lista)
{
    if (!lista || lista->next)
        return false;
    const QByteArray host(lista->host ? lista->host : "");
    return lista->priority == 0 && (host.isEmpty() || host == ".");
}

struct Resposta {
    bool chegou = false;
    int status = ARES_ENOTINITIALIZED;
    ResultadoMx resultado = ResultadoMx::NaoPossivel;
};

void aoResponder(void *arg, int status, int /*timeouts*/, unsigned char *abuf, int alen)
{
    auto *r = static_cast<Resposta *>(arg);
    r->chegou = true;
    r->status = status;
    switch (status) {
    case ARES_SUCCESS: break;
    case ARES_ENOTFOUND: // NXDOMAIN
    case ARES_ENODATA:   // the name exists but holds no MX record
        r->resultado = ResultadoMx::NaoTem;
        return;
    default: // time-out, refused, server failure, cancelled, bad answer...
        r->resultado = ResultadoMx::NaoPossivel;
        return;
    }
    ares_mx_reply *bruto = nullptr;
    const int rc = ares_parse_mx_reply(abuf, alen, &bruto);
    const std::unique_ptr<ares_mx_reply, LiberarMx> lista(bruto);
    if (rc == ARES_ENODATA || (rc == ARES_SUCCESS && !lista))
        r->resultado = ResultadoMx::NaoTem; // an answer without MX records (a CNAME only)
    else if (rc != ARES_SUCCESS)
        r->resultado = ResultadoMx::NaoPossivel; // a reply we cannot read is no evidence
    else
        r->resultado = ehMxNulo(lista.get()) ? ResultadoMx::NaoTem : ResultadoMx::Tem;
}

Canal abrirCanal()
{
    ares_options opcoes{};
    opcoes.timeout = kTempoTentativaMs;
    opcoes.tries = kTentativas;
    ares_channel bruto = nullptr;
    if (ares_init_options(&bruto, &opcoes, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES) != ARES_SUCCESS)
        return {};
    Canal canal(bruto);
    // Tests (and unusual installations) name their own servers; otherwise the system's
    // resolver configuration, read by ares_init_options, stays.
    QString servidores;
    try {
        servidores =
            AjustesInstalacao::valor(QStringLiteral("dns"), QStringLiteral("servers")).trimmed();
    } catch (const std::exception &) {
        return {}; // the servers the installation names cannot be known: no query
    }
    if (!servidores.isEmpty() &&
        ares_set_servers_ports_csv(canal.get(), servidores.toLatin1().constData()) != ARES_SUCCESS)
        return {};
    return canal;
}

// Runs the channel until the answer arrives or the deadline passes.
void esperar(ares_channel canal, const Resposta &resposta)
{
    const QDeadlineTimer prazo(kPrazoTotalMs);
    while (!resposta.chegou) {
        if (prazo.hasExpired()) {
            ares_cancel(canal); // calls back with ARES_ECANCELLED
            break;
        }
        ares_socket_t socks[ARES_GETSOCK_MAXNUM];
        const int mascara = ares_getsock(canal, socks, ARES_GETSOCK_MAXNUM);
        pollfd fds[ARES_GETSOCK_MAXNUM];
        nfds_t n = 0;
        for (int i = 0; i < ARES_GETSOCK_MAXNUM; ++i) {
            short eventos = 0;
            if (ARES_GETSOCK_READABLE(mascara, i))
                eventos |= POLLIN;
            if (ARES_GETSOCK_WRITABLE(mascara, i))
                eventos |= POLLOUT;
            if (eventos)
                fds[n++] = pollfd{socks[i], eventos, 0};
        }
        if (n == 0) {
            // Nothing left in flight, yet no answer: c-ares has given up.
            ares_process_fd(canal, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
            if (!resposta.chegou)
                ares_cancel(canal);
            break;
        }
        timeval maximo{};
        const qint64 restaMs = std::max<qint64>(0, prazo.remainingTime());
        maximo.tv_sec = restaMs / 1000;
        maximo.tv_usec = (restaMs % 1000) * 1000;
        timeval espera{};
        const timeval *t = ares_timeout(canal, &maximo, &espera);
        const int ms = int(t->tv_sec * 1000 + (t->tv_usec + 999) / 1000);
        if (::poll(fds, n, ms) < 0 && errno != EINTR)
            break;
        for (nfds_t i = 0; i < n; ++i) {
            const bool le = fds[i].revents & (POLLIN | POLLERR | POLLHUP);
            const bool escreve = fds[i].revents & POLLOUT;
            ares_process_fd(canal, le ? fds[i].fd : ARES_SOCKET_BAD,
                            escreve ? fds[i].fd : ARES_SOCKET_BAD);
        }
        // Time-outs are handled by this call as well.
        ares_process_fd(canal, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
    }
}

} // namespace

ResultadoMx temRegistroMX(const QString &dominio)
{
    int status = 0;
    return consultarRegistroMX(dominio, status);
}

ResultadoMx consultarRegistroMX(const QString &dominio, int &statusAres)
{
    statusAres = ARES_ENOTINITIALIZED;
    if (!iniciarBiblioteca())
        return ResultadoMx::NaoPossivel;
    const QByteArray nome = dominio.trimmed().toUtf8();
    statusAres = ARES_EBADNAME;
    if (nome.isEmpty())
        return ResultadoMx::NaoPossivel;
    statusAres = ARES_EBADSTR;
    // Declared before the channel: destroying a channel with a query in flight calls back.
    Resposta resposta;
    const Canal canal = abrirCanal();
    if (!canal)
        return ResultadoMx::NaoPossivel;
    // The name as given, without the resolver's search list: an address's domain is complete.
    ares_query(canal.get(), nome.constData(), ns_c_in, ns_t_mx, aoResponder, &resposta);
    esperar(canal.get(), resposta);
    statusAres = resposta.status;
    return resposta.chegou ? resposta.resultado : ResultadoMx::NaoPossivel;
}

QString textoResultadoMx(ResultadoMx r)
{
    switch (r) {
    case ResultadoMx::Tem: return QStringLiteral("tem MX");
    case ResultadoMx::NaoTem: return QStringLiteral("não tem MX");
    case ResultadoMx::NaoPossivel: return QStringLiteral("consulta não foi possível");
    }
    return {};
}
