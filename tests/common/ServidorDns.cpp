/*
 * Provides DNS servers for tests: one that stays silent, one that builds its packets here on its
 * own thread, and a real dnsmasq process. For the last, iniciar() opens the helper servers the
 * zone needs, writes a configuration that forwards some names to them, starts the process and
 * polls it until it replies. Query counts come from a map under a mutex in the server of our own,
 * and from the log file for dnsmasq.
 */
#include "ServidorDns.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <deque>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kTentativasPorta = 5;
constexpr int kPrazoInicioMs = 10000;

// A DNS query for the A record of `nome`, with recursion desired.
QByteArray pacoteConsulta(quint16 id, const QByteArray &nome)
{
    // The header takes 12 bytes: id, flags, question count and three zero counts. "pronto.test"
    // adds 7 + 5 bytes of labels, the ending zero and 4 bytes of type and class, 29 in all. Each
    // label's length goes into one byte, so a label must keep to the DNS limit of 63.
    QByteArray p;
    p.append(char(id >> 8)).append(char(id & 0xff));
    p.append(char(0x01)).append(char(0x00)); // RD
    p.append(char(0)).append(char(1));       // one question
    p.append(6, char(0));
    for (const QByteArray &rotulo : nome.split('.')) {
        p.append(char(rotulo.size()));
        p.append(rotulo);
    }
    p.append(char(0));
    p.append(char(0)).append(char(1)); // A
    p.append(char(0)).append(char(1)); // IN
    return p;
}

} // namespace

QString ServidorMudo::endereco() const
{
    return QStringLiteral("127.0.0.1:%1").arg(porta());
}

// A reply already built, waiting for its time. It owns its bytes and the sender's address, since
// the receive buffers are reused for the next query.
struct ServidorDnsProprio::Pendente {
    std::chrono::steady_clock::time_point quando;
    QByteArray pacote;
    sockaddr_in destino;
};

ServidorDnsProprio::ServidorDnsProprio(int atrasoMs, Tipo padrao)
    : m_atrasoMs(atrasoMs), m_padrao(padrao)
{
    // m_linha is the last member declared, so every field rodar() reads is set up before the
    // thread starts. Without a bound port no thread runs, which is why the destructor asks
    // joinable().
    if (m_socket.valida())
        m_linha = std::thread([this] { rodar(); });
}

ServidorDnsProprio::~ServidorDnsProprio()
{
    // The thread looks at the flag once per round and sleeps 50 ms at most, so the join is short.
    // Replies still waiting are dropped. The join must end before the socket and the maps are
    // destroyed.
    m_parar = true;
    if (m_linha.joinable())
        m_linha.join();
}

QString ServidorDnsProprio::endereco() const
{
    return QStringLiteral("127.0.0.1:%1").arg(porta());
}

void ServidorDnsProprio::definir(const QString &nome, Tipo tipo)
{
    // The mutex guards both maps, which the server thread uses in resposta(). Keys are lower case
    // there too, so the lookup ignores letter case.
    const std::lock_guard trava(m_mutex);
    m_tipos.insert(nome.toLower(), tipo);
}

int ServidorDnsProprio::consultas(const QString &nome) const
{
    const std::lock_guard trava(m_mutex);
    return m_consultas.value(nome.toLower());
}

int ServidorDnsProprio::consultasTotal() const
{
    const std::lock_guard trava(m_mutex);
    int total = 0;
    for (int n : m_consultas)
        total += n;
    return total;
}

void ServidorDnsProprio::zerar()
{
    // The answers given by definir() stay. Replies still queued in rodar() are sent after this and
    // count in the new m_respondidas.
    const std::lock_guard trava(m_mutex);
    m_consultas.clear();
    m_maximoEmVoo = 0;
    m_respondidas = 0;
}

void ServidorDnsProprio::rodar()
{
    using namespace std::chrono;
    // Every answer waits the same time, so the oldest is always the first due.
    std::deque<Pendente> fila;
    while (!m_parar) {
        int esperaMs = 50;
        if (!fila.empty()) {
            const auto falta =
                duration_cast<milliseconds>(fila.front().quando - steady_clock::now());
            // Sleeps until the oldest reply is due, but no more than 50 ms so that m_parar is
            // noticed: 20 ms left gives 20, 300 gives 50, and an overdue one gives 0.
            esperaMs = int(std::clamp<qint64>(falta.count(), 0, esperaMs));
        }
        pollfd pf{m_socket.fd(), POLLIN, 0};
        if (::poll(&pf, 1, esperaMs) > 0 && (pf.revents & POLLIN)) {
            // Takes every datagram already waiting before sending anything, so queries that arrive
            // together are held together and show in m_maximoEmVoo. MSG_DONTWAIT makes recvfrom
            // return -1 once the socket is empty, which ends the loop.
            for (;;) {
                char p[512];
                sockaddr_in origem{};
                socklen_t n = sizeof origem;
                const ssize_t lidos = ::recvfrom(m_socket.fd(), p, sizeof p, MSG_DONTWAIT,
                                                 reinterpret_cast<sockaddr *>(&origem), &n);
                if (lidos < 0)
                    break;
                const QByteArray r = resposta(QByteArray(p, int(lidos)));
                if (r.isEmpty())
                    continue;
                fila.push_back({steady_clock::now() + milliseconds(m_atrasoMs), r, origem});
                m_maximoEmVoo = std::max(m_maximoEmVoo.load(), int(fila.size()));
            }
        }
        const auto agora = steady_clock::now();
        while (!fila.empty() && fila.front().quando <= agora) {
            // `e` refers to the element inside the queue, so the pop has to come after the send.
            const Pendente &e = fila.front();
            ::sendto(m_socket.fd(), e.pacote.constData(), size_t(e.pacote.size()), 0,
                     reinterpret_cast<const sockaddr *>(&e.destino), sizeof e.destino);
            ++m_respondidas;
            fila.pop_front();
        }
    }
}

QByteArray ServidorDnsProprio::resposta(const QByteArray &consulta)
{
    const auto *p = reinterpret_cast<const unsigned char *>(consulta.constData());
    const qsizetype tamanho = consulta.size();
    // A DNS header has 12 bytes, with the question count in bytes 4 and 5. Only packets with
    // exactly one question are answered.
    if (tamanho < 12 || ((p[4] << 8) | p[5]) != 1)
        return {};
    // The question: the name's labels, its type and its class.
    qsizetype fim = 12;
    QStringList rotulos;
    while (fim < tamanho && p[fim] != 0) {
        const int n = p[fim];
        // A label has 63 bytes at most; larger length bytes are compression pointers or reserved
        // forms, which are not followed here. The second test keeps the read inside the packet.
        if (n > 63 || fim + 1 + n > tamanho)
            return {};
        rotulos << QString::fromLatin1(consulta.mid(fim + 1, n)).toLower();
        fim += 1 + n;
    }
    // Five bytes must remain: the zero that ends the name, two of type and two of class. After the
    // addition below, `fim` is the end of the question.
    if (fim + 5 > tamanho)
        return {};
    const int tipoConsulta = (p[fim + 1] << 8) | p[fim + 2];
    fim += 5;
    const QString nome = rotulos.join(u'.');
    Tipo tipo;
    {
        const std::lock_guard trava(m_mutex);
        // Counted before the answer is chosen, so queries for silent names appear in consultas()
        // as well.
        ++m_consultas[nome];
        tipo = m_tipos.value(nome, m_padrao);
    }
    int codigo = 0;
    switch (tipo) {
    case Tipo::Mudo: return {};
    case Tipo::Inexistente: codigo = 3; break;
    case Tipo::FalhaServidor: codigo = 2; break;
    case Tipo::Recusa: codigo = 5; break;
    // SemMx, Mx and MxNulo keep code 0. When no record is added, that means the name exists but
    // has nothing of the type asked for.
    default: break;
    }
    // 15 is the MX type. An A query for a name with a mail exchanger gets an empty answer.
    const bool comMx = tipoConsulta == 15 && (tipo == Tipo::Mx || tipo == Tipo::MxNulo);
    // The header and the question go back, with the answer record when there is one.
    QByteArray r = consulta.left(fim);
    r[2] = char(0x80 | 0x04 | (p[2] & 0x01)); // QR, AA, RD as asked
    r[3] = char(0x80 | codigo);               // RA and the code
    // Bytes 6 to 11 count the answer, authority and additional records. Only the question was
    // copied, so an additional record of the query, such as EDNS, must no longer be counted.
    for (int i = 6; i < 12; ++i)
        r[i] = 0;
    if (comMx) {
        r[7] = 1;
        QByteArray dados;
        const int preferencia = tipo == Tipo::Mx ? 10 : 0;
        dados.append(char(preferencia >> 8)).append(char(preferencia & 0xff));
        if (tipo == Tipo::Mx) {
            // For "a.test" the name becomes "mx.a.test": 2 bytes of preference, 3 + 2 + 5 of
            // labels and the final zero make 13. The null MX has just 3 bytes, with preference 0.
            for (const QString &rotulo : QStringList{QStringLiteral("mx")} + rotulos) {
                dados.append(char(rotulo.size()));
                dados.append(rotulo.toLatin1());
            }
        }
        dados.append(char(0));                 // the root ends the name; alone it is the null MX
        // A compression pointer to offset 12, just after the header, where the question's name
        // begins.
        r.append("\xC0\x0C", 2);               // the name of the question
        r.append(char(0)).append(char(15));    // MX
        r.append(char(0)).append(char(1));     // IN
        r.append(3, char(0)).append(char(60)); // TTL
        r.append(char(dados.size() >> 8)).append(char(dados.size() & 0xff));
        r.append(dados);
    }
    return r;
}

QString ServidorDns::executavel()
{
    static const QString caminho = QStringLiteral("/usr/sbin/dnsmasq");
    return QFileInfo(caminho).isExecutable() ? caminho : QString();
}

ServidorDns::ServidorDns() = default;

ServidorDns::~ServidorDns()
{
    parar();
}

QString ServidorDns::endereco() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_porta);
}

// Asks the process to end and kills it if it is still there after 5 seconds. Does nothing when no
// process is held. The log file stays, so queries can still be counted after the stop.
void ServidorDns::parar()
{
    if (!m_processo)
        return;
    if (m_processo->state() != QProcess::NotRunning) {
        m_processo->terminate();
        if (!m_processo->waitForFinished(5000)) {
            m_processo->kill();
            m_processo->waitForFinished(5000);
        }
    }
    m_processo.reset();
}

bool ServidorDns::iniciar(const Zona &zona)
{
    parar();
    m_erro.clear();
    if (executavel().isEmpty()) {
        m_erro = QStringLiteral("dnsmasq não está instalado (/usr/sbin/dnsmasq; pacote "
                                "dnsmasq-base)");
        return false;
    }
    if (!m_pasta.isValid()) {
        m_erro = QStringLiteral("pasta temporária: %1").arg(m_pasta.errorString());
        return false;
    }
    // The helper servers must be open before tentar() runs, because it writes their ports into the
    // configuration.
    if (!zona.semResposta.isEmpty()) {
        m_mudo = std::make_unique<ServidorMudo>();
        if (!m_mudo->valido()) {
            m_erro = QStringLiteral("não foi possível abrir o servidor mudo");
            return false;
        }
    }
    if (!zona.falhaServidor.isEmpty()) {
        m_falho = std::make_unique<ServidorDnsProprio>(0, ServidorDnsProprio::Tipo::FalhaServidor);
        if (!m_falho->valido()) {
            m_erro = QStringLiteral("não foi possível abrir o servidor que falha");
            return false;
        }
    }
    for (int vez = 0; vez < kTentativasPorta; ++vez) {
        const int porta = portaLivre(PortaLivre::Tcp | PortaLivre::Udp);
        if (porta == 0) {
            m_erro = QStringLiteral("nenhuma porta livre em 127.0.0.1");
            return false;
        }
        if (tentar(zona, porta))
            return true;
        // Another program may have taken the port meanwhile: try another one.
    }
    // Each failed attempt has overwritten m_erro, so the reason left is that of the last one.
    return false;
}

bool ServidorDns::tentar(const Zona &zona, int porta)
{
    const QString log = m_pasta.filePath(QStringLiteral("dnsmasq.log"));
    // consultasMx() counts lines in this file, so those of an earlier start must be gone.
    QFile::remove(log);
    QStringList linhas{
        QStringLiteral("no-resolv"),
        QStringLiteral("no-hosts"),
        QStringLiteral("port=%1").arg(porta),
        QStringLiteral("listen-address=127.0.0.1"),
        QStringLiteral("bind-interfaces"),
        QStringLiteral("local=/test/"),
        // No pid file: the default one in /run is shared by every instance.
        QStringLiteral("pid-file="),
        QStringLiteral("log-queries"),
        QStringLiteral("log-facility=%1").arg(log),
        // Our answers must not be remembered between a test and the next.
        QStringLiteral("cache-size=0"),
    };
    // As root dnsmasq would switch to "nobody", who may not reach the temporary folder.
    if (::geteuid() == 0)
        linhas << QStringLiteral("user=root");
    for (const Mx &mx : zona.mx)
        linhas
            << QStringLiteral("mx-host=%1,%2,%3").arg(mx.dominio, mx.trocador).arg(mx.preferencia);
    // An address record makes the name exist, so an MX query gets an empty answer instead of "no
    // such name".
    for (const QString &nome : zona.semMx)
        linhas << QStringLiteral("host-record=%1,127.0.0.2").arg(nome);
    // dnsmasq passes on the server failure of the upstream it forwards these names to.
    for (const QString &nome : zona.falhaServidor)
        linhas << QStringLiteral("server=/%1/127.0.0.1#%2").arg(nome).arg(m_falho->porta());
    // The upstream never replies, so dnsmasq has nothing to pass on and the client's query times
    // out.
    for (const QString &nome : zona.semResposta)
        linhas << QStringLiteral("server=/%1/127.0.0.1#%2").arg(nome).arg(m_mudo->porta());
    const QString conf = m_pasta.filePath(QStringLiteral("dnsmasq.conf"));
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write((linhas.join(u'\n') + u'\n').toUtf8()) < 0) {
        m_erro = QStringLiteral("não foi possível gravar %1").arg(conf);
        return false;
    }
    f.close();

    m_processo = std::make_unique<QProcess>();
    m_processo->setProcessChannelMode(QProcess::MergedChannels);
    m_processo->start(executavel(), {QStringLiteral("--keep-in-foreground"),
                                     QStringLiteral("--conf-file=") + conf});
    if (!m_processo->waitForStarted(5000)) {
        m_erro = QStringLiteral("dnsmasq não iniciou: %1").arg(m_processo->errorString());
        m_processo.reset();
        return false;
    }
    // Set before the wait, because esperarResposta() sends its queries to m_porta.
    m_porta = porta;
    if (esperarResposta(kPrazoInicioMs))
        return true;
    // State and output are read before parar() destroys the process object. With the channels
    // merged, the output includes what dnsmasq wrote to its error stream.
    const bool saiu = m_processo->state() == QProcess::NotRunning;
    const QString saida = QString::fromLocal8Bit(m_processo->readAll()).trimmed();
    parar();
    m_erro = QStringLiteral("dnsmasq não respondeu na porta %1%2%3")
                 .arg(porta)
                 .arg(saiu ? QStringLiteral(" (terminou)") : QString(),
                      saida.isEmpty() ? QString() : QStringLiteral(": ") + saida);
    return false;
}

bool ServidorDns::esperarResposta(int msPrazo)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in destino = enderecoLoopback(m_porta);
    const QDeadlineTimer prazo(msPrazo);
    quint16 id = 0x7a11;
    bool respondeu = false;
    while (!respondeu && !prazo.hasExpired()) {
        if (m_processo->state() == QProcess::NotRunning)
            break;
        // The name lies in the local zone, so dnsmasq answers it itself. Any reply will do, even
        // "no such name". It is an A query, so consultasMx() does not count it.
        const QByteArray p = pacoteConsulta(++id, QByteArrayLiteral("pronto.test"));
        ::sendto(fd, p.constData(), size_t(p.size()), 0,
                 reinterpret_cast<const sockaddr *>(&destino), sizeof destino);
        pollfd pf{fd, POLLIN, 0};
        if (::poll(&pf, 1, 100) > 0 && (pf.revents & POLLIN)) {
            char resposta[512];
            const ssize_t n = ::recv(fd, resposta, sizeof resposta, 0);
            // Only a reply to this round's query counts. The first id sent is 0x7a12, so its bytes
            // must be 0x7a and 0x12; quint8 keeps a byte above 0x7f from comparing as negative.
            respondeu =
                n >= 2 && quint8(resposta[0]) == (id >> 8) && quint8(resposta[1]) == (id & 0xff);
        }
    }
    ::close(fd);
    return respondeu;
}

int ServidorDns::consultasMx(const QString &nome) const
{
    // dnsmasq writes "query[MX] NAME from 127.0.0.1" for every query it takes.
    const QString alvo = QStringLiteral("query[MX] ") + nome + QStringLiteral(" from ");
    // The text on both sides makes the match exact: "a.test" is not counted in "query[MX] b.a.test
    // from" or in "query[MX] a.test.br from".
    return int(log().count(alvo));
}

QString ServidorDns::log() const
{
    QFile f(m_pasta.filePath(QStringLiteral("dnsmasq.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}
