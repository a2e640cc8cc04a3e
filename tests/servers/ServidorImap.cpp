/*
 * Runs a private Dovecot for tests, puts mail into it and reads back what it stored and logged.
 * iniciar() checks the surroundings, makes the certificate and calls tentar() with fresh port
 * pairs; tentar() writes the configuration, starts the process and lets esperarPortas() decide.
 * Configuration, mail, log and certificate all sit in m_pasta. anexar() needs the users and port a
 * successful iniciar() leaves behind, while qtdMensagens() and logins() only read files.
 */
#include "ServidorImap.h"

#include "PortaLivre.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <curl/curl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Upper bound on port pairs per iniciar(). A round that gets no usable pair uses up one of them
// too.
constexpr int kTentativasPorta = 5;
constexpr int kPrazoInicioMs = 15000;

// A completed TCP connect is the whole test: nothing is sent, and the descriptor is closed on
// either outcome.
bool aceita(int porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const sockaddr_in a = enderecoLoopback(porta);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A short write or an error gives a count other than conteudo.size(), hence false. The file is
// closed, and so flushed, on return, before tentar() starts Dovecot.
bool gravar(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           f.write(conteudo) == conteudo.size();
}

// Both lookups must succeed before chown() runs, so a machine without these accounts yields false
// instead of a null dereference. Changing the owner needs root, which iniciar() checks first.
bool donoDovecot(const QString &caminho)
{
    const passwd *u = ::getpwnam("dovecot");
    const group *g = ::getgrnam("dovecot");
    return u && g && ::chown(QFile::encodeName(caminho).constData(), u->pw_uid, g->gr_gid) == 0;
}

// Read position kept between calls of lerEnvio(). It only borrows the message, which has to
// outlive the transfer.
struct Envio {
    const QByteArray *dados;
    qsizetype enviados = 0;
};

// Hands libcurl the next piece, at most tamanho * n bytes. For 100000 bytes and a buffer of 65536
// the calls return 65536 and 34464; a further call returns 0, which means end of data.
size_t lerEnvio(char *destino, size_t tamanho, size_t n, void *eu)
{
    auto *e = static_cast<Envio *>(eu);
    const size_t vai = std::min(size_t(e->dados->size() - e->enviados), tamanho * n);
    std::memcpy(destino, e->dados->constData() + e->enviados, vai);
    e->enviados += qsizetype(vai);
    return vai;
}

// Returning any other count would make libcurl abort with a write error. Without this callback the
// server's answer would go to standard output.
size_t descartar(char *, size_t tamanho, size_t n, void *)
{
    return tamanho * n;
}

} // namespace

// The path is fixed and PATH is not searched, so a Dovecot installed elsewhere counts as missing.
QString ServidorImap::executavel()
{
    const QString caminho = QStringLiteral("/usr/sbin/dovecot");
    return QFileInfo(caminho).isExecutable() ? caminho : QString();
}

ServidorImap::ServidorImap() = default;

// The body runs before any member is destroyed, so Dovecot is stopped while its folder still
// exists.
ServidorImap::~ServidorImap()
{
    parar();
}

// Builds the path only; the file is there once gerarCertificado() has succeeded.
QString ServidorImap::certificado() const
{
    return caminho(QStringLiteral("cert.pem"));
}

// SIGTERM lets the master stop its children; SIGKILL follows only after ten seconds. Without a
// process it does nothing, so it can be called in any state. The files stay, so log() still works
// afterwards.
void ServidorImap::parar()
{
    if (!m_processo)
        return;
    if (m_processo->state() != QProcess::NotRunning) {
        m_processo->terminate();
        if (!m_processo->waitForFinished(10000)) {
            m_processo->kill();
            // kill() does not wait. Without this, reset() could destroy a QProcess that is still
            // running.
            m_processo->waitForFinished(5000);
        }
    }
    m_processo.reset();
}

// Self-signed, and the key has no passphrase (-nodes), so Dovecot can load it unattended. Clients
// match the host name against subjectAltName: imap.dominio.test fits the wildcard,
// a.b.dominio.test does not, as it covers one label.
bool ServidorImap::gerarCertificado()
{
    QProcess openssl;
    // openssl reports errors on stderr; merged, they reach readAll() and so m_erro.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost,DNS:*.dominio.test"),
                   QStringLiteral("-keyout"), caminho(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), certificado()});
    if (!openssl.waitForStarted(5000) || !openssl.waitForFinished(60000) ||
        openssl.exitCode() != 0) {
        m_erro = QStringLiteral("openssl não gerou o certificado: %1")
                     .arg(QString::fromLocal8Bit(openssl.readAll()).trimmed());
        return false;
    }
    return true;
}

// The mail folder is not emptied, so messages from an earlier start of the same object are still
// there. After several failed attempts m_erro holds the reason of the last one.
bool ServidorImap::iniciar(const QList<Usuario> &usuarios)
{
    parar();
    m_erro.clear();
    if (executavel().isEmpty()) {
        m_erro = QStringLiteral("dovecot não está instalado (/usr/sbin/dovecot; pacote "
                                "dovecot-imapd)");
        return false;
    }
    if (::geteuid() != 0) {
        m_erro = QStringLiteral("dovecot só é iniciado pelos testes como root");
        return false;
    }
    // The folder is created in the constructor of m_pasta, which cannot report failure; it shows
    // up here.
    if (!m_pasta.isValid()) {
        m_erro = QStringLiteral("pasta temporária: %1").arg(m_pasta.errorString());
        return false;
    }
    // Dovecot's own users must reach the mail folder.
    QFile::setPermissions(m_pasta.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther);
    const QString correio = caminho(QStringLiteral("mail"));
    if (!QDir().mkpath(correio) || !donoDovecot(correio)) {
        m_erro = QStringLiteral("não foi possível preparar %1").arg(correio);
        return false;
    }
    // Made once, ahead of the loop: attempts differ only in their ports.
    if (!gerarCertificado())
        return false;
    m_usuarios = usuarios;
    for (int vez = 0; vez < kTentativasPorta; ++vez) {
        const int porta = portaLivre(PortaLivre::Tcp);
        const int portaTls = portaLivre(PortaLivre::Tcp);
        // Two listeners cannot share one port, so an equal pair is as useless as a missing one.
        if (porta == 0 || portaTls == 0 || porta == portaTls)
            continue;
        if (tentar(usuarios, porta, portaTls))
            return true;
        // Another program may have taken a port meanwhile: try others.
    }
    // Still empty only when no round reached tentar(), whose failures all set a reason.
    if (m_erro.isEmpty())
        m_erro = QStringLiteral("nenhuma porta livre em 127.0.0.1");
    return false;
}

// One attempt with a given pair. On failure m_processo is empty again and m_erro is set, so
// iniciar() can just go round. The port members are set before the wait because esperarPortas()
// reads them.
bool ServidorImap::tentar(const QList<Usuario> &usuarios, int porta, int portaTls)
{
    // One passwd-file line per user: "ana" with "s3" gives "ana:{PLAIN}s3", where {PLAIN} marks a
    // password that is not hashed. A colon in the login or a line break in either would break the
    // entry.
    QByteArray senhas;
    for (const Usuario &u : usuarios)
        senhas += u.login.toUtf8() + ":{PLAIN}" + u.senha.toUtf8() + '\n';
    const QString arquivoSenhas = caminho(QStringLiteral("passwd"));
    const QString conf = caminho(QStringLiteral("dovecot.conf"));
    // The "<" before the certificate and key paths makes Dovecot read the value from that file. In
    // mail_location arg() fills %1 and leaves %u for Dovecot, which puts the login there
    // (mail/ana); qtdMensagens() relies on that layout. first_valid_uid is lowered because the
    // mail belongs to a system account, whose uid is under Dovecot's usual minimum.
    const QStringList linhas{
        QStringLiteral("protocols = imap"),
        QStringLiteral("listen = 127.0.0.1"),
        QStringLiteral("base_dir = %1").arg(caminho(QStringLiteral("run"))),
        QStringLiteral("state_dir = %1").arg(caminho(QStringLiteral("state"))),
        QStringLiteral("log_path = %1").arg(caminho(QStringLiteral("dovecot.log"))),
        QStringLiteral("ssl = yes"),
        QStringLiteral("ssl_cert = <%1").arg(certificado()),
        QStringLiteral("ssl_key = <%1").arg(caminho(QStringLiteral("key.pem"))),
        QStringLiteral("disable_plaintext_auth = no"),
        QStringLiteral("auth_mechanisms = plain login"),
        // A refused login answers at once instead of after the usual pause.
        QStringLiteral("auth_failure_delay = 0"),
        // Nor does it slow down the logins after it: without its socket the penalty Dovecot
        // gives an address that failed is off.
        QStringLiteral("service anvil {"),
        QStringLiteral("unix_listener anvil-auth-penalty {"),
        QStringLiteral("mode = 0"),
        QStringLiteral("}"),
        QStringLiteral("}"),
        QStringLiteral("mail_location = maildir:%1/%u").arg(caminho(QStringLiteral("mail"))),
        QStringLiteral("default_login_user = dovenull"),
        QStringLiteral("default_internal_user = dovecot"),
        QStringLiteral("default_internal_group = dovecot"),
        QStringLiteral("first_valid_uid = 100"),
        QStringLiteral("passdb {"),
        QStringLiteral("driver = passwd-file"),
        QStringLiteral("args = %1").arg(arquivoSenhas),
        QStringLiteral("}"),
        QStringLiteral("userdb {"),
        QStringLiteral("driver = static"),
        QStringLiteral("args = uid=dovecot gid=dovecot"),
        QStringLiteral("}"),
        QStringLiteral("service imap-login {"),
        QStringLiteral("inet_listener imap {"),
        QStringLiteral("address = 127.0.0.1"),
        QStringLiteral("port = %1").arg(porta),
        QStringLiteral("}"),
        QStringLiteral("inet_listener imaps {"),
        QStringLiteral("address = 127.0.0.1"),
        QStringLiteral("port = %1").arg(portaTls),
        QStringLiteral("ssl = yes"),
        QStringLiteral("}"),
        QStringLiteral("}"),
    };
    if (!gravar(arquivoSenhas, senhas) || !gravar(conf, (linhas.join(u'\n') + u'\n').toUtf8())) {
        m_erro = QStringLiteral("não foi possível gravar a configuração em %1").arg(m_pasta.path());
        return false;
    }
    // Starting without the old log makes logins() count from this start only.
    QFile::remove(caminho(QStringLiteral("dovecot.log")));

    // The master stays in the foreground as our child, and goes with us even when a test
    // crashes; its output goes to a file, since its children would keep a pipe open.
    m_processo = std::make_unique<QProcess>();
    m_processo->setStandardOutputFile(caminho(QStringLiteral("saida.txt")));
    // Append keeps this second opening of the same file from truncating it.
    m_processo->setStandardErrorFile(caminho(QStringLiteral("saida.txt")), QIODevice::Append);
    // Runs in the child between fork and exec, so only async-signal-safe calls belong here. The
    // kernel sends the signal when the thread that started the process ends, so iniciar() must not
    // be called from a short-lived thread.
    m_processo->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_processo->start(executavel(), {QStringLiteral("-F"), QStringLiteral("-c"), conf});
    if (!m_processo->waitForStarted(5000)) {
        m_erro = QStringLiteral("dovecot não iniciou: %1").arg(m_processo->errorString());
        m_processo.reset();
        return false;
    }
    m_porta = porta;
    m_portaTls = portaTls;
    if (esperarPortas(kPrazoInicioMs))
        return true;
    // The output and the end of the log go into the message because both files vanish with the
    // object. The last arg() fills %3 and %4 together, so percent signs in the output are not
    // taken for markers.
    QFile saida(caminho(QStringLiteral("saida.txt")));
    saida.open(QIODevice::ReadOnly);
    m_erro = QStringLiteral("dovecot não atendeu nas portas %1 e %2: %3 %4")
                 .arg(porta)
                 .arg(portaTls)
                 .arg(QString::fromLocal8Bit(saida.readAll()).trimmed(), log().right(2000));
    parar();
    return false;
}

// Polls every 50 ms, so 15000 ms allow about 300 rounds at most. Both ports must answer in the
// same round.
bool ServidorImap::esperarPortas(int msPrazo)
{
    const QDeadlineTimer prazo(msPrazo);
    while (!prazo.hasExpired() && m_processo->state() != QProcess::NotRunning) {
        if (aceita(m_porta) && aceita(m_portaTls))
            return true;
        QThread::msleep(50);
    }
    return false;
}

bool ServidorImap::anexar(const QString &login, const QByteArray &mensagem, const QString &pasta)
{
    QString senha;
    for (const Usuario &u : m_usuarios) {
        if (u.login == login)
            senha = u.senha;
    }
    CURL *c = curl_easy_init();
    if (!c) {
        m_erro = QStringLiteral("curl_easy_init falhou");
        return false;
    }
    // Encoding keeps a folder name in one piece: "Itens Enviados" becomes Itens%20Enviados. It is
    // filled in last, as a later arg() would take %20 for a marker.
    const QByteArray url = QStringLiteral("imap://127.0.0.1:%1/%2")
                               .arg(m_porta)
                               .arg(QString::fromLatin1(QUrl::toPercentEncoding(pasta)))
                               .toUtf8();
    const QByteArray usuario = login.toUtf8();
    const QByteArray chave = senha.toUtf8();
    Envio envio{&mensagem};
    // libcurl writes here only on failure, so it starts out as an empty string. It must live as
    // long as the handle.
    char erro[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, chave.constData());
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // APPEND announces the length ahead of the data, so libcurl needs it before the first read.
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mensagem.size()));
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &lerEnvio);
    curl_easy_setopt(c, CURLOPT_READDATA, &envio);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &descartar);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erro);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    const CURLcode r = curl_easy_perform(c);
    curl_easy_cleanup(c);
    if (r != CURLE_OK) {
        m_erro = QStringLiteral("APPEND falhou: %1").arg(QString::fromLocal8Bit(erro));
        return false;
    }
    return true;
}

// Maildir keeps one file per message, in new and later in cur, so the sum counts each once. tmp
// holds unfinished deliveries and is left out. A user without a maildir yet gives 0.
int ServidorImap::qtdMensagens(const QString &login) const
{
    int n = 0;
    for (const char *sub : {"new", "cur"}) {
        const QDir d(caminho(QStringLiteral("mail/%1/%2").arg(login, QLatin1String(sub))));
        n += int(d.entryList(QDir::Files).size());
    }
    return n;
}

QString ServidorImap::log() const
{
    QFile f(caminho(QStringLiteral("dovecot.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The closing ">" keeps "ana" from also counting "ana2". Dovecot logs through a process of its
// own, so a line may show up slightly after the login.
int ServidorImap::logins(const QString &login) const
{
    return int(log().count(QStringLiteral("Login: user=<%1>").arg(login)));
}
