#include "DnsMxCheck.h"

#include "base/AjustesInstalacao.h"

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
using CanalAres = std::unique_ptr<std::remove_pointer_t<ares_channel>, DestruirCanal>;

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

// What an answer says about the domain.
ResultadoMx classificar(int status, unsigned char *abuf, int alen)
{
    switch (status) {
    case ARES_SUCCESS: break;
    case ARES_ENOTFOUND: // NXDOMAIN
    case ARES_ENODATA:   // the name exists but holds no MX record
        return ResultadoMx::NaoTem;
    default: // time-out, refused, server failure, cancelled, bad answer...
        return ResultadoMx::NaoPossivel;
    }
    ares_mx_reply *bruto = nullptr;
    const int rc = ares_parse_mx_reply(abuf, alen, &bruto);
    const std::unique_ptr<ares_mx_reply, LiberarMx> lista(bruto);
    if (rc == ARES_ENODATA || (rc == ARES_SUCCESS && !lista))
        return ResultadoMx::NaoTem; // an answer without MX records (a CNAME only)
    if (rc != ARES_SUCCESS)
        return ResultadoMx::NaoPossivel; // a reply we cannot read is no evidence
    return ehMxNulo(lista.get()) ? ResultadoMx::NaoTem : ResultadoMx::Tem;
}

// A channel with our time-outs and the servers of the installation; null, with the reason in
// `status`, when it cannot be had.
CanalAres abrirCanal(int &status)
{
    status = ARES_ENOTINITIALIZED;
    if (!iniciarBiblioteca())
        return nullptr;
    ares_options opcoes{};
    opcoes.timeout = kTempoTentativaMs;
    opcoes.tries = kTentativas;
    ares_channel bruto = nullptr;
    status = ares_init_options(&bruto, &opcoes, ARES_OPT_TIMEOUTMS | ARES_OPT_TRIES);
    if (status != ARES_SUCCESS)
        return nullptr;
    CanalAres canal(bruto);
    // Tests (and unusual installations) name their own servers; otherwise the system's
    // resolver configuration, read by ares_init_options, stays.
    status = ARES_EBADSTR;
    QString servidores;
    try {
        servidores =
            AjustesInstalacao::valor(QStringLiteral("dns"), QStringLiteral("servers")).trimmed();
    } catch (const std::exception &) {
        return nullptr; // the servers the installation names cannot be known: no query
    }
    if (!servidores.isEmpty() &&
        ares_set_servers_ports_csv(canal.get(), servidores.toLatin1().constData()) != ARES_SUCCESS)
        return nullptr;
    status = ARES_SUCCESS;
    return canal;
}

} // namespace

ResultadoMx temRegistroMX(const QString &dominio)
{
    int status = 0;
    return consultarRegistroMX(dominio, status);
}

ResultadoMx consultarRegistroMX(const QString &dominio, int &statusAres)
{
    ConsultasMx consultas;
    consultas.enviar(dominio);
    while (consultas.emVoo() > 0)
        consultas.processar(kPrazoTotalMs);
    const QList<ConsultasMx::Resposta> respostas = consultas.colher();
    statusAres = respostas.isEmpty() ? ARES_ENOTINITIALIZED : respostas.first().statusAres;
    return respostas.isEmpty() ? ResultadoMx::NaoPossivel : respostas.first().resultado;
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

struct ConsultasMx::Canal {
    CanalAres c;
};

struct ConsultasMx::Pedido {
    ConsultasMx *dono;
    QString dominio;
    QDeadlineTimer prazo;
    bool respondido = false; // answered, or given up on when its deadline passed
};

ConsultasMx::ConsultasMx()
{
    if (CanalAres c = abrirCanal(m_statusAbertura))
        m_canal = std::make_unique<Canal>(Canal{std::move(c)});
}

ConsultasMx::~ConsultasMx() = default;

void ConsultasMx::enviar(const QString &dominio)
{
    auto pedido = std::make_unique<Pedido>(Pedido{this, dominio, QDeadlineTimer(kPrazoTotalMs)});
    Pedido &p = *pedido;
    ++m_emVoo;
    const QByteArray nome = dominio.trimmed().toUtf8();
    if (nome.isEmpty()) {
        responder(p, ResultadoMx::NaoPossivel, ARES_EBADNAME);
        return;
    }
    if (!m_canal) {
        responder(p, ResultadoMx::NaoPossivel, m_statusAbertura);
        return;
    }
    m_pedidos.emplace(&p, std::move(pedido));
    // The name as given, without the resolver's search list: an address's domain is complete.
    // c-ares may call back before returning.
    ares_query(m_canal->c.get(), nome.constData(), ns_c_in, ns_t_mx, &ConsultasMx::aoResponder, &p);
}

void ConsultasMx::aoResponder(void *arg, int status, int /*timeouts*/, unsigned char *abuf,
                              int alen)
{
    auto *p = static_cast<Pedido *>(arg);
    ConsultasMx *dono = p->dono;
    if (!p->respondido)
        dono->responder(*p, classificar(status, abuf, alen), status);
    dono->m_pedidos.erase(p);
}

void ConsultasMx::responder(Pedido &p, ResultadoMx resultado, int status)
{
    p.respondido = true;
    --m_emVoo;
    m_respostas.append({p.dominio, resultado, status});
}

QList<ConsultasMx::Resposta> ConsultasMx::colher()
{
    return std::exchange(m_respostas, {});
}

void ConsultasMx::encerrarVencidos()
{
    for (auto &[chave, p] : m_pedidos) {
        // c-ares keeps trying it (and calls back later); for us it is over.
        if (!p->respondido && p->prazo.hasExpired())
            responder(*p, ResultadoMx::NaoPossivel, ARES_ETIMEOUT);
    }
}

void ConsultasMx::processar(int msMaximo)
{
    if (!m_canal || m_emVoo == 0)
        return;
    ares_channel canal = m_canal->c.get();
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
    // Wait no longer than the caller allows, than c-ares's next retry, or than the first
    // deadline of our own.
    qint64 restaMs = std::max(msMaximo, 0);
    for (const auto &[chave, p] : m_pedidos) {
        if (!p->respondido)
            restaMs = std::min(restaMs, std::max<qint64>(0, p->prazo.remainingTime()));
    }
    timeval maximo{};
    maximo.tv_sec = restaMs / 1000;
    maximo.tv_usec = (restaMs % 1000) * 1000;
    timeval espera{};
    const timeval *t = ares_timeout(canal, &maximo, &espera);
    const int ms = int(t->tv_sec * 1000 + (t->tv_usec + 999) / 1000);
    if (::poll(fds, n, ms) > 0) {
        for (nfds_t i = 0; i < n; ++i) {
            const bool le = fds[i].revents & (POLLIN | POLLERR | POLLHUP);
            const bool escreve = fds[i].revents & POLLOUT;
            if (le || escreve)
                ares_process_fd(canal, le ? fds[i].fd : ARES_SOCKET_BAD,
                                escreve ? fds[i].fd : ARES_SOCKET_BAD);
        }
    }
    // Retries and c-ares's own time-outs; the answers that came were read first.
    ares_process_fd(canal, ARES_SOCKET_BAD, ARES_SOCKET_BAD);
    encerrarVencidos();
}
