/*
 * Speaks IMAP through one libcurl handle: the operations become custom commands, or libcurl's own
 * FETCH and APPEND, run by Sessao::executar, which returns the collected answer or throws
 * ErroImap. conectar has to come first, and selecionar before the commands that work on the
 * current folder, whose name goes into the URL of each request. The debug callback feeds the log
 * and also picks out the server's refusal for the error text. A failed request marks the session
 * as dropped, and sessao() logs in again before the next command.
 */
#include "ClienteImap.h"

#include "CurlHttp.h"
#include "base/AjustesInstalacao.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// curl tags its commands with a letter and three digits ("A001").
bool temEtiqueta(const QByteArray &linha)
{
    // Needs at least one character after the blank, so segundaPalavra can read from position 5:
    // "A001 " alone, five characters long, is no tagged line.
    return linha.size() > 5 && linha[0] >= 'A' && linha[0] <= 'Z' &&
           std::isdigit(uchar(linha[1])) && std::isdigit(uchar(linha[2])) &&
           std::isdigit(uchar(linha[3])) && linha[4] == ' ';
}

// The word after the tag, upper case ("LOGIN", "OK", "NO").
QByteArray segundaPalavra(const QByteArray &linha)
{
    // `fim` counts from the start of the line: in "A001 OK done" it is 7, and 7 - 5 gives the two
    // letters of "OK". Without a second blank the rest of the line is the word.
    const qsizetype fim = linha.indexOf(' ', 5);
    return linha.mid(5, fim < 0 ? -1 : fim - 5).toUpper();
}

// Folder names travel inside commands and URLs: only printable ASCII is taken, so a name never
// changes what a command does.
void exigirNomePasta(const QString &pasta)
{
    // A name with accents passes only in IMAP's own encoded form (modified UTF-7), which is plain
    // ASCII. Quotes and backslashes pass here too and are escaped by textoCitado.
    const bool valido = !pasta.isEmpty() && std::all_of(pasta.begin(), pasta.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7F;
    });
    if (!valido)
        throw ErroImap(QStringLiteral("O nome de pasta \"%1\" não pode ser usado no servidor IMAP.")
                           .arg(pasta),
                       0, {});
}

// An IMAP quoted string. Line breaks and NUL would end or break the command, so they are
// refused rather than sent.
QByteArray textoCitado(const QString &texto, const char *oQue)
{
    QByteArray s = texto.toUtf8();
    // The code makes loginRecusado() true, so a user name or password that cannot be sent counts
    // as a refused login. Folder names with line breaks were already stopped by exigirNomePasta.
    if (s.contains('\r') || s.contains('\n') || s.contains('\0'))
        throw ErroImap(
            QStringLiteral("O IMAP não aceita quebras de linha (%1).").arg(QString::fromUtf8(oQue)),
            CURLE_LOGIN_DENIED, {});
    // Backslashes go first. In the other order the backslash added before a quote would itself be
    // doubled, and the quote would then end the string early.
    s.replace('\\', "\\\\");
    s.replace('"', "\\\"");
    return '"' + s + '"';
}

QByteArray caminhoPasta(const QString &pasta)
{
    // "/" and ";" are encoded too (%2F, %3B), so a name with levels stays one part of the path and
    // cannot start a parameter such as ";UID=".
    return QUrl::toPercentEncoding(pasta);
}

// The host as libcurl gets it: ASCII (international names in their ACE form), IPv6 literals
// in brackets, and nothing that a URL would read as something else.
QByteArray hostDaUrl(const QString &servidor)
{
    const QString limpo = servidor.trimmed();
    if (limpo.isEmpty())
        throw ErroImap(QStringLiteral("O servidor IMAP da conta não foi informado."), 0, {});
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    if (limpo.contains(u':') && ipv6.match(limpo).hasMatch())
        return '[' + limpo.toLatin1() + ']';
    const QByteArray ace = QUrl::toAce(limpo);
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (ace.isEmpty() || !nome.match(QString::fromLatin1(ace)).hasMatch())
        throw ErroImap(
            QStringLiteral("O servidor IMAP \"%1\" não é um nome de servidor válido.").arg(limpo),
            0, {});
    return ace;
}

} // namespace

bool ErroImap::loginRecusado() const
{
    // Covers more than a wrong password: certificate and TLS failures give true as well, while a
    // time-out or a lost connection gives false.
    switch (m_codigo) {
    case CURLE_LOGIN_DENIED:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED: return true;
    default: return false;
    }
}

// One libcurl handle: its connection cache holds the session's connection between commands.
class ClienteImap::Sessao {
public:
    // Only checks the settings and fills in the options; the connection opens with the first
    // executar, so a bad host or port throws before any traffic.
    Sessao(const ConfiguracaoImap &config, FuncaoLog log, int &conexoes)
        : m_log(std::move(log)), m_conexoes(conexoes)
    {
        const QByteArray host = hostDaUrl(config.servidor);
        if (config.porta < 1 || config.porta > 65535)
            throw ErroImap(QStringLiteral("A porta %1 não é válida.").arg(config.porta), 0, {});
        const bool implicito = config.tls == ConfiguracaoImap::Tls::Implicito;
        m_base = (implicito ? QByteArrayLiteral("imaps://") : QByteArrayLiteral("imap://")) + host +
                 ':' + QByteArray::number(config.porta);
        m_exibir = QString::fromLatin1(host) + u':' + QString::number(config.porta);

        CURL *c = m_curl.handle();
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "imap,imaps");
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_erro);
        // SASL is libcurl's own login, with the mechanism the server's offer decides. The
        // plain LOGIN command is ours (see ClienteImap::conectar): this libcurl cannot be told
        // to prefer it, and without credentials it leaves the session unauthenticated for it.
        if (config.autenticacao == ConfiguracaoImap::Autenticacao::Sasl) {
            // libcurl copies string options, so these local arrays may go out of scope after the
            // calls.
            const QByteArray usuario = config.usuario.toUtf8();
            const QByteArray senha = config.senha.toUtf8();
            curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
            curl_easy_setopt(c, CURLOPT_PASSWORD, senha.constData());
            curl_easy_setopt(c, CURLOPT_LOGIN_OPTIONS, "AUTH=*");
        }
        long usarSsl = CURLUSESSL_NONE;
        if (config.tls == ConfiguracaoImap::Tls::Explicito)
            usarSsl = CURLUSESSL_TRY;
        else if (config.tls == ConfiguracaoImap::Tls::Requerido)
            usarSsl = CURLUSESSL_ALL;
        curl_easy_setopt(c, CURLOPT_USE_SSL, usarSsl);
        long ip = CURL_IPRESOLVE_WHATEVER;
        if (config.versaoIp == ConfiguracaoImap::VersaoIp::V4)
            ip = CURL_IPRESOLVE_V4;
        else if (config.versaoIp == ConfiguracaoImap::VersaoIp::V6)
            ip = CURL_IPRESOLVE_V6;
        curl_easy_setopt(c, CURLOPT_IPRESOLVE, ip);
        // The TLSv1_x values set the lowest version accepted, not the only one: V1_2 still allows
        // a newer version.
        long versao = CURL_SSLVERSION_DEFAULT;
        switch (config.versaoTls) {
        case ConfiguracaoImap::VersaoTls::Padrao: break;
        case ConfiguracaoImap::VersaoTls::V1_0: versao = CURL_SSLVERSION_TLSv1_0; break;
        case ConfiguracaoImap::VersaoTls::V1_1: versao = CURL_SSLVERSION_TLSv1_1; break;
        case ConfiguracaoImap::VersaoTls::V1_2: versao = CURL_SSLVERSION_TLSv1_2; break;
        }
        curl_easy_setopt(c, CURLOPT_SSLVERSION, versao);
        m_certificados.aplicar(c);
        // Zero or a negative value leaves libcurl's own connection time-out in force.
        if (config.conectarMs > 0)
            curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, config.conectarMs);
        // Two limits work together: this one bounds the wait for the answer to a command, the
        // low-speed pair below ends a transfer that stays under 1 byte per second for the same
        // time. At least 1 second is passed, because 0 would not mean "at once" to libcurl.
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         long(std::max(1, config.leituraSegundos)));
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1, config.leituraSegundos)));

        for (const QString &item :
             AjustesInstalacao::lista(QStringLiteral("imap"), QStringLiteral("connect_to"))) {
            curl_slist *nova = curl_slist_append(m_connectTo.get(), item.toUtf8().constData());
            if (!nova)
                throw ErroImap(QStringLiteral("Memória insuficiente."), 0, {});
            // Appending returns the head of the same list, so the old pointer must be let go
            // first; reset alone would free the list just extended. When the append fails, the
            // list built so far is still owned and gets freed.
            m_connectTo.release();
            m_connectTo.reset(nova);
        }
        // Unlike strings, libcurl does not copy this list; it has to live in the object as long as
        // the handle uses it.
        if (m_connectTo)
            curl_easy_setopt(c, CURLOPT_CONNECT_TO, m_connectTo.get());

        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Sessao::receber);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &Sessao::enviar);
        curl_easy_setopt(c, CURLOPT_READDATA, this);
        // The server's answers are read from the trace: they carry the reason of a refusal.
        curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Sessao::rastrear);
        curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
        // Without this libcurl never calls the debug function, and refusals would lose the
        // server's own words.
        curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    }

    ~Sessao()
    {
        // The handle logs out as it goes; nothing of this object is needed for that.
        curl_easy_setopt(m_curl.handle(), CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(m_curl.handle(), CURLOPT_DEBUGFUNCTION, nullptr);
    }

    // Runs one request on the folder `caminho` (URL form; empty for none): `comando` as the
    // custom command, or libcurl's own FETCH / APPEND when it is empty. The untagged answers
    // (or the fetched message) come back.
    QByteArray executar(const QString &acao, const QByteArray &caminho, const QByteArray &comando,
                        const QByteArray *envio = nullptr, bool login = false)
    {
        CURL *c = m_curl.handle();
        const QByteArray url = m_base + '/' + caminho;
        curl_easy_setopt(c, CURLOPT_URL, url.constData());
        // The handle keeps its options from one request to the next. Null has to clear the
        // previous command, or a download after a SELECT would send that SELECT again.
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST,
                         comando.isEmpty() ? nullptr : comando.constData());
        m_envio = envio;
        m_enviados = 0;
        curl_easy_setopt(c, CURLOPT_UPLOAD, envio ? 1L : 0L);
        // APPEND announces the size of the message before its bytes, so the length must be known
        // up front.
        if (envio)
            curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(envio->size()));
        m_corpo.clear();
        m_recusa.clear();
        m_alerta.clear();
        m_erro[0] = '\0';
        CURLcode codigo = curl_easy_perform(c);
        // Taken before the code is changed below; any failure counts, and sessao() reads it to
        // decide on a new login.
        m_caiu = codigo != CURLE_OK;
        // A refused LOGIN command is a refused login, as a refused SASL exchange is.
        if (login && codigo == CURLE_QUOTE_ERROR)
            codigo = CURLE_LOGIN_DENIED;
        // Cleared before the possible throw, so no pointer to the caller's bytes stays behind.
        m_envio = nullptr;
        // libcurl reports only the connections opened by this request: 0 when the old one was
        // reused. Counting comes before the throw, so failed requests are included.
        long novas = 0;
        if (curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &novas) == CURLE_OK)
            m_conexoes += int(novas);
        if (codigo != CURLE_OK) {
            // The error detail is chosen in this order: the server's alert and refusal, libcurl's
            // error buffer, and last the general text for the code.
            QString resposta = QString::fromUtf8(m_recusa).trimmed();
            if (!m_alerta.isEmpty())
                resposta = QString::fromUtf8(m_alerta).trimmed() + u' ' + resposta;
            const QString detalhe =
                !resposta.isEmpty()
                    ? resposta
                    : QString::fromLocal8Bit(m_erro[0] ? m_erro : curl_easy_strerror(codigo))
                          .trimmed();
            throw ErroImap(QStringLiteral("Não foi possível %1 no servidor IMAP \"%2\": %3 (%4).")
                               .arg(acao, m_exibir, motivoCurl(codigo), detalhe),
                           int(codigo), resposta.trimmed());
        }
        // Hands the answer over and leaves the buffer empty.
        return std::exchange(m_corpo, {});
    }

    // libcurl closes the connection after any failed command; the next command opens another
    // one, which is not logged in yet.
    bool caiu() const { return m_caiu; }

private:
    // The answer may come in several pieces, which are appended in order. Returning anything but
    // the full size would make libcurl abort the transfer.
    static size_t receber(char *dados, size_t tamanho, size_t n, void *eu)
    {
        static_cast<Sessao *>(eu)->m_corpo.append(dados, qsizetype(tamanho * n));
        return tamanho * n;
    }

    // Gives the message out piece by piece; 0 tells libcurl that it is complete. With buffers of
    // 16384 bytes, a message of 20000 goes out as 16384, then 3616, then 0.
    static size_t enviar(char *destino, size_t tamanho, size_t n, void *eu)
    {
        auto *self = static_cast<Sessao *>(eu);
        if (!self->m_envio)
            return 0;
        const size_t resta = size_t(self->m_envio->size() - self->m_enviados);
        const size_t vai = std::min(resta, tamanho * n);
        std::memcpy(destino, self->m_envio->constData() + self->m_enviados, vai);
        self->m_enviados += qsizetype(vai);
        return vai;
    }

    static int rastrear(CURL *, curl_infotype tipo, char *dados, size_t n, void *eu)
    {
        auto *self = static_cast<Sessao *>(eu);
        // Message contents and TLS records come through this callback as other types and are
        // dropped here.
        if (tipo != CURLINFO_HEADER_IN && tipo != CURLINFO_HEADER_OUT && tipo != CURLINFO_TEXT)
            return 0;
        // The data has no closing NUL and may hold several lines in one call, hence the explicit
        // length and the split.
        const QList<QByteArray> linhas = QByteArray(dados, qsizetype(n)).split('\n');
        for (QByteArray linha : linhas) {
            linha = linha.trimmed();
            if (linha.isEmpty())
                continue;
            self->anotar(tipo, linha);
        }
        return 0;
    }

    void anotar(curl_infotype tipo, const QByteArray &linha)
    {
        // Handled before the test for a log, since executar needs the refusal even when nobody
        // listens. "A003 NO No such folder" leaves "NO No such folder" in m_recusa.
        if (tipo == CURLINFO_HEADER_IN) {
            if (temEtiqueta(linha) && segundaPalavra(linha) != "OK")
                m_recusa = linha.mid(5);
            else if (linha.startsWith("* ") && linha.contains("[ALERT]"))
                m_alerta = linha.mid(2);
            if (m_log)
                m_log(QStringLiteral("S: ") + QString::fromUtf8(linha));
            return;
        }
        if (!m_log)
            return;
        if (tipo == CURLINFO_TEXT) {
            m_log(QStringLiteral("* ") + QString::fromUtf8(linha));
        } else if (temEtiqueta(linha)) {
            // The login exchange carries the password: its arguments and the lines that follow
            // it without a tag (SASL answers) never reach the trace.
            const QByteArray palavra = segundaPalavra(linha);
            // "A002 LOGIN "user" "pass"" is logged as "C: A002 LOGIN ***".
            if (palavra == "LOGIN" || palavra == "AUTHENTICATE")
                m_log(QStringLiteral("C: ") + QString::fromLatin1(linha.left(5) + palavra) +
                      QStringLiteral(" ***"));
            else
                m_log(QStringLiteral("C: ") + QString::fromUtf8(linha));
        }
    }

    struct LiberarLista {
        void operator()(curl_slist *l) const { curl_slist_free_all(l); }
    };

    FuncaoLog m_log;
    // The counter belongs to ClienteImap, so the number goes on when one session replaces another.
    int &m_conexoes;
    QByteArray m_base;
    QString m_exibir;
    std::unique_ptr<curl_slist, LiberarLista> m_connectTo;
    CertificadosCurl m_certificados;
    QByteArray m_corpo;
    // Borrowed from the caller of executar and set only while that request runs.
    const QByteArray *m_envio = nullptr;
    qsizetype m_enviados = 0;
    QByteArray m_recusa;
    QByteArray m_alerta;
    bool m_caiu = false;
    // libcurl writes here during a request, so the buffer must live as long as the handle. It is
    // emptied before each request, since an old text would otherwise be shown for a new failure.
    char m_erro[CURL_ERROR_SIZE] = {};
    // Last, so the handle (and its connection) goes first, while the rest still exists.
    CurlEasy m_curl;
};

ClienteImap::ClienteImap() = default;

ClienteImap::~ClienteImap()
{
    desconectar();
}

// An open session keeps the copy of the log it was created with; a new one reaches the command
// trace only after the next conectar.
void ClienteImap::definirLog(FuncaoLog log)
{
    m_log = std::move(log);
}

void ClienteImap::definirAvisos(FuncaoLog avisos)
{
    m_avisos = std::move(avisos);
}

void ClienteImap::anotar(const QString &linha) const
{
    if (m_avisos)
        m_avisos(linha);
    if (m_log)
        m_log(linha);
}

// Closes the old session first and keeps the new one only once the login has worked. If entrar
// throws, the client stays disconnected and without a folder.
void ClienteImap::conectar()
{
    desconectar();
    auto sessao = std::make_unique<Sessao>(m_config, m_log, m_conexoes);
    entrar(*sessao);
    m_sessao = std::move(sessao);
    m_conectado = true;
}

// With SASL the NOOP is only a reason for libcurl to connect, and it authenticates on the way. The
// empty path keeps folders out of the login.
void ClienteImap::entrar(Sessao &sessao)
{
    if (m_config.autenticacao == ConfiguracaoImap::Autenticacao::Login)
        sessao.executar(QStringLiteral("entrar"), {},
                        QByteArrayLiteral("LOGIN ") + textoCitado(m_config.usuario, "usuário") +
                            ' ' + textoCitado(m_config.senha, "senha"),
                        nullptr, true);
    else
        sessao.executar(QStringLiteral("entrar"), {}, QByteArrayLiteral("NOOP"), nullptr, true);
}

// The folder is forgotten too, so selecionar must be called again after the next conectar.
void ClienteImap::desconectar()
{
    m_sessao.reset();
    m_conectado = false;
    m_pasta.clear();
}

// If the new login fails it throws and caiu() stays true, so the next command tries again. m_pasta
// survives this kind of reconnection.
ClienteImap::Sessao &ClienteImap::sessao()
{
    if (!m_sessao)
        throw ErroImap(QStringLiteral("A conexão com o servidor IMAP não está aberta."), 0, {});
    // After a failed command the session goes on in a new connection, logged in as the first.
    if (m_sessao->caiu())
        entrar(*m_sessao);
    return *m_sessao;
}

// The folder goes in the URL, so libcurl selects it by itself when the connection has none or
// another one open. That lets commands carry on after sessao() has logged in on a new connection.
QByteArray ClienteImap::comandoNaPasta(const QString &acao, const QByteArray &comando)
{
    if (m_pasta.isEmpty())
        throw ErroImap(QStringLiteral("Nenhuma pasta do servidor IMAP foi selecionada."), 0, {});
    return sessao().executar(acao, caminhoPasta(m_pasta), comando);
}

// Sends its own SELECT even if the folder is already open, because the server then reports the
// current message count: "* 172 EXISTS" returns 172.
int ClienteImap::selecionar(const QString &pasta)
{
    exigirNomePasta(pasta);
    const QByteArray resposta =
        sessao().executar(QStringLiteral("abrir a pasta \"%1\"").arg(pasta), caminhoPasta(pasta),
                          QByteArrayLiteral("SELECT ") + textoCitado(pasta, "pasta"));
    static const QRegularExpression existe(QStringLiteral("^\\* (\\d+) EXISTS"),
                                           QRegularExpression::MultilineOption |
                                               QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = existe.match(QString::fromLatin1(resposta));
    if (!m.hasMatch())
        throw ErroImap(QStringLiteral("O servidor IMAP não informou quantas mensagens há na "
                                      "pasta \"%1\".")
                           .arg(pasta),
                       0, {});
    // Set only after the count was read; when anything above throws, the previously selected
    // folder stays current.
    m_pasta = pasta;
    return m.captured(1).toInt();
}

// Asks by sequence number and returns the UID: for message 3, "* 3 FETCH (FLAGS (\Seen) UID 812)"
// gives 812.
qint64 ClienteImap::uidDaMensagem(int seq)
{
    const QByteArray resposta =
        comandoNaPasta(QStringLiteral("ler o UID da mensagem %1").arg(seq),
                       QByteArrayLiteral("FETCH ") + QByteArray::number(seq) + " (UID)");
    // The server may send other messages' data at any time ("* 5 FETCH (UID 9 FLAGS ...)"):
    // only the lines of message `seq` count, and UID only as an item of its own.
    static const QRegularExpression uid(QStringLiteral("^\\* (\\d+) FETCH \\((?:.*? )?UID (\\d+)"),
                                        QRegularExpression::MultilineOption |
                                            QRegularExpression::CaseInsensitiveOption);
    for (QRegularExpressionMatchIterator i = uid.globalMatch(QString::fromLatin1(resposta));
         i.hasNext();) {
        const QRegularExpressionMatch m = i.next();
        if (m.captured(1).toInt() == seq)
            return m.captured(2).toLongLong();
    }
    // 0 means that the answer had no UID for this message; real UIDs start at 1.
    return 0;
}

QList<qint64> ClienteImap::buscarUids(const QString &criterio)
{
    // The criterion is sent as it stands, and a line break in it would begin a second command.
    if (criterio.contains(u'\r') || criterio.contains(u'\n'))
        throw ErroImap(QStringLiteral("Critério de busca inválido."), 0, {});
    const QByteArray resposta = comandoNaPasta(
        QStringLiteral("buscar mensagens"), QByteArrayLiteral("UID SEARCH ") + criterio.toUtf8());
    QList<qint64> uids;
    for (const QByteArray &linha : resposta.split('\n')) {
        const QByteArray t = linha.trimmed();
        if (!t.toUpper().startsWith("* SEARCH"))
            continue;
        // Position 8 is just after "* SEARCH". Empty parts are no numbers and are skipped, so a
        // search without hits gives an empty list.
        for (const QByteArray &p : t.mid(8).split(' ')) {
            bool ok = false;
            const qint64 u = p.toLongLong(&ok);
            if (ok)
                uids << u;
        }
    }
    // UIDs grow as messages are added, so the newest comes first: "* SEARCH 4 9 2" gives 9, 4, 2.
    std::sort(uids.begin(), uids.end(), std::greater<>());
    return uids;
}

// The empty command leaves the FETCH to libcurl, which reads ";UID=" from the URL. That part is
// added after the encoding, because an encoded ";" would belong to the folder name.
QByteArray ClienteImap::baixarMensagem(qint64 uid)
{
    if (m_pasta.isEmpty())
        throw ErroImap(QStringLiteral("Nenhuma pasta do servidor IMAP foi selecionada."), 0, {});
    return sessao().executar(QStringLiteral("baixar a mensagem %1").arg(uid),
                             caminhoPasta(m_pasta) + ";UID=" + QByteArray::number(uid), {});
}

// Only sets the flag; the message stays in the folder until it is expunged. Using the UID keeps
// the right message even if sequence numbers have shifted.
void ClienteImap::marcarApagada(qint64 uid)
{
    comandoNaPasta(QStringLiteral("marcar a mensagem %1 como excluída").arg(uid),
                   QByteArrayLiteral("UID STORE ") + QByteArray::number(uid) +
                       " +FLAGS (\\Deleted)");
}

// Removes whatever carries the \Deleted flag in the folder, including messages marked by other
// programs. Sequence numbers close up afterwards: when 3 goes, 4 becomes 3. UIDs stay as they are.
void ClienteImap::expurgar()
{
    comandoNaPasta(QStringLiteral("apagar as mensagens excluídas"), QByteArrayLiteral("EXPUNGE"));
}

// Needs a login but no selected folder, and leaves the current folder as it was.
void ClienteImap::anexar(const QString &pasta, const QByteArray &mensagem)
{
    exigirNomePasta(pasta);
    sessao().executar(QStringLiteral("gravar uma mensagem na pasta \"%1\"").arg(pasta),
                      caminhoPasta(pasta), {}, &mensagem);
}
