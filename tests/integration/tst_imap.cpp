/*
 * Runs the IMAP client, the account helpers and the account session against a real dovecot started
 * once for the whole run, and against a small scripted server for replies dovecot would not send.
 * A test usually builds an account record, copies it into a client, connects, and then compares
 * the client's answers with what the server itself reports. Connection helpers report failure as a
 * text starting with "Erro: " and success as an empty string, while direct client calls throw
 * ErroImap. The program folder, the certificate setting and the database are renewed around every
 * test row; the server, its mailboxes and its log are shared, so tests that store mail each take a
 * fresh user.
 */
#include "../servers/ServidorImap.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "mail/NegConta.h"
#include "mail/SessaoConta.h"
#include "net/ClienteImap.h"
#include "storage/TdtmPrincipal.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The password of every account on the server. Tests that need a refused login replace it in their
// own account record, never here.
const QString kSenha = QStringLiteral("s3gredo-Imap");

// Builds the exact bytes that are both appended to a mailbox and later compared with the download,
// so the CRLF line ends matter. Giving both texts to one arg() call fills them in a single pass: a
// subject that itself contains "%2" is not expanded again.
QByteArray mensagem(const QString &assunto, const QString &corpo = QStringLiteral("Olá."))
{
    return QStringLiteral("From: Remetente <remetente@origem.test>\r\n"
                          "To: conta@dominio.test\r\n"
                          "Subject: %1\r\n"
                          "Date: Mon, 14 Dec 2026 10:00:00 -0300\r\n"
                          "MIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n"
                          "Content-Transfer-Encoding: 8bit\r\n"
                          "\r\n"
                          "%2\r\n")
        .arg(assunto, corpo)
        .toUtf8();
}

// A few lines of IMAP on 127.0.0.1 for the answers dovecot never gives: every command is
// accepted, SELECT finds three messages, and FETCH gets the scripted untagged lines.
class ServidorImapRoteiro {
public:
    // Listens before the thread starts, so a client may connect as soon as the constructor
    // returns; the backlog holds it until accept() runs.
    explicit ServidorImapRoteiro(QByteArray respostaFetch) : m_fetch(std::move(respostaFetch))
    {
        m_escuta = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays zero, which makes the system pick a free one; getsockname() below reads
        // back which.
        sockaddr_in end{};
        end.sin_family = AF_INET;
        end.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof end;
        ::bind(m_escuta, reinterpret_cast<sockaddr *>(&end), tam);
        ::listen(m_escuta, 4);
        ::getsockname(m_escuta, reinterpret_cast<sockaddr *>(&end), &tam);
        m_porta = ntohs(end.sin_port);
        m_fio = std::thread([this] { atender(); });
    }
    // The order matters: shutdown() wakes the blocked accept() with an error, which ends the
    // thread's loop, and the descriptor is closed only once the thread can no longer use it. The
    // join also waits for a client still being served, so a test has to drop its connection before
    // this object goes.
    ~ServidorImapRoteiro()
    {
        ::shutdown(m_escuta, SHUT_RDWR);
        m_fio.join();
        ::close(m_escuta);
    }
    int porta() const { return m_porta; }

private:
    // Body of the thread: serves one client at a time, and goes back to accept() when that client
    // closes its side.
    void atender()
    {
        for (int s; (s = ::accept(m_escuta, nullptr, nullptr)) >= 0; ::close(s)) {
            enviar(s, "* OK pronto\r\n");
            // TCP may split one command over several reads or deliver several at once, so bytes
            // gather here and are taken out one CRLF-ended line at a time.
            QByteArray lido;
            char bloco[512];
            for (ssize_t n; (n = ::recv(s, bloco, sizeof bloco, 0)) > 0;) {
                lido.append(bloco, n);
                for (qsizetype fim; (fim = lido.indexOf("\r\n")) >= 0; lido.remove(0, fim + 2))
                    if (!responder(s, lido.left(fim)))
                        break;
            }
        }
    }
    // Answers one command line: first the untagged data, if the command has some, then the tagged
    // OK that ends it. "A003 FETCH 2 (UID)" gets the scripted lines and then "A003 OK feito".
    // False means the client said LOGOUT, and no further line from the buffer is handled.
    bool responder(int s, const QByteArray &linha)
    {
        const QList<QByteArray> partes = linha.split(' ');
        // The command is the second word, and value() gives an empty one when the line has no
        // second word. "A004 UID FETCH 7" therefore counts as UID and gets just the OK, without
        // the script.
        const QByteArray comando = partes.value(1).toUpper();
        if (comando == "CAPABILITY")
            enviar(s, "* CAPABILITY IMAP4rev1\r\n");
        else if (comando == "SELECT" || comando == "EXAMINE")
            enviar(s, "* 3 EXISTS\r\n* OK [UIDVALIDITY 1] ok\r\n");
        else if (comando == "FETCH")
            enviar(s, m_fetch);
        else if (comando == "LOGOUT")
            enviar(s, "* BYE ate logo\r\n");
        // Sent for unknown commands too, so LOGIN succeeds with whatever password comes.
        enviar(s, partes.value(0) + " OK feito\r\n");
        return comando != "LOGOUT";
    }
    static void enviar(int s, const QByteArray &dados)
    {
        ::send(s, dados.constData(), size_t(dados.size()), MSG_NOSIGNAL);
    }

    QByteArray m_fetch;
    int m_escuta = -1;
    int m_porta = 0;
    std::thread m_fio;
};

} // namespace

// Qt Test runs the slots in the order they are declared, and init() and cleanup() around each data
// row, not just around each function. The order counts: entrar() expects conta0 to have an empty
// INBOX, and the tests that store mail, the first of which takes conta0, come after it.
class TstImap : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void entrar_data();
    void entrar();
    void senhaErrada_data();
    void senhaErrada();
    void certificadoRecusado_data();
    void certificadoRecusado();
    void redirecionamentoMantemNome();
    void pastaBuscaBaixaEApaga();
    void umaConexaoPorSessao();
    void tlsRequeridoSemOferta();
    void continuaDepoisDeUmErro_data();
    void continuaDepoisDeUmErro();
    void uidDaMensagemPedida_data();
    void uidDaMensagemPedida();
    void sessaoDaConta_data();
    void sessaoDaConta();
    void sessaoFalhaUmaLinha_data();
    void sessaoFalhaUmaLinha();

private:
    CLContas conta(const QString &usuario, const QString &tls, const QString &auth,
                   int porta) const;
    // A user of its own for each test that stores mail, so tests never see each other's.
    QString usuarioNovo();
    // The database, opened only by the tests that store accounts (opening it takes time).
    TdtmPrincipal &banco();

    ServidorImap m_servidor;
    std::unique_ptr<QTemporaryDir> m_pasta;
    // Declared after the folder, so it is also destroyed before it, the same order cleanup()
    // keeps.
    std::unique_ptr<TdtmPrincipal> m_dtm;
    // Addresses the program asked the desktop to open during the current row; init() empties it.
    QStringList m_desktop;
    QStringList m_usuarios;
    // Index of the next user to hand out. It is never reset, since mailboxes keep their messages
    // from one test to the next.
    int m_proximo = 0;
};

// Skipping here skips the tests too, so a machine without dovecot reports a skip and not a row of
// failures.
void TstImap::initTestCase()
{
    if (ServidorImap::executavel().isEmpty())
        QSKIP("dovecot não está instalado (/usr/sbin/dovecot, pacote dovecot-imapd)");
    QList<ServidorImap::Usuario> usuarios;
    for (int i = 0; i < 20; ++i) {
        m_usuarios << QStringLiteral("conta%1@dominio.test").arg(i);
        usuarios << ServidorImap::Usuario{m_usuarios.last(), kSenha};
    }
    // An account that does exist, so that the Yahoo row of senhaErrada() is refused for its
    // password and not for an unknown user.
    usuarios << ServidorImap::Usuario{QStringLiteral("fulano@yahoo.com.br"), kSenha};
    QVERIFY2(m_servidor.iniciar(usuarios), qPrintable(m_servidor.erro()));
    // Stands in for the desktop: the address is only noted and reported as opened, so no browser
    // starts and a test can check what would have been shown.
    instalarDesktop([this](const QString &endereco) {
        m_desktop << endereco;
        return true;
    });
}

void TstImap::cleanupTestCase()
{
    instalarDesktop({});
    m_servidor.parar();
}

// Makes the test's own certificate file the trusted issuer, without which the TLS logins would be
// refused. As it is set again for each row, the row of certificadoRecusado() that empties it does
// not affect the next.
void TstImap::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    AjustesInstalacao::definir(QStringLiteral("rede"), QStringLiteral("ca_arquivo"),
                               m_servidor.certificado());
    m_desktop.clear();
}

void TstImap::cleanup()
{
    // The database goes first because its folder is deleted two steps later.
    m_dtm.reset();
    definirPastaPrograma({});
    m_pasta.reset();
}

// Opens the database on the first call in a row and returns the same one afterwards. The reference
// is good until cleanup(), so only objects local to a test may keep it.
TdtmPrincipal &TstImap::banco()
{
    if (!m_dtm) {
        m_dtm = std::make_unique<TdtmPrincipal>();
        m_dtm->abrirBD();
    }
    return *m_dtm;
}

// Each call uses up one of the twenty users, and a test with data rows takes one per row: the
// present tests take eight. Tests added here may need a longer list in initTestCase().
QString TstImap::usuarioNovo()
{
    return m_usuarios.at(m_proximo++);
}

// Fills an account that can log in to the local server. `tls` and `auth` are the literal option
// texts stored in an account, accents included, and `porta` has to suit the TLS kind: implicit TLS
// needs portaTls(), the others porta().
CLContas TstImap::conta(const QString &usuario, const QString &tls, const QString &auth,
                        int porta) const
{
    CLContas c;
    c.email = usuario;
    c.senha = kSenha;
    c.ImapServidor = QStringLiteral("127.0.0.1");
    c.ImapPorta = QString::number(porta);
    c.ImapNomeUsuario = usuario;
    c.ImapUsarTLS = tls;
    c.ImapTipoAutenticacao = auth;
    c.ImapVersaoIp = QStringLiteral("IPV4");
    c.ImapModoSSL = QStringLiteral("Não definido");
    c.ImapMetodoSSL = QStringLiteral("TLSv1_2");
    return c;
}

void TstImap::entrar_data()
{
    QTest::addColumn<QString>("tls");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<bool>("portaTls");
    // Only whether this is empty counts: it says if a STARTTLS command must be seen. Implicit TLS
    // leaves it empty, because there the encryption starts before any IMAP command.
    QTest::addColumn<QString>("comandoTls");
    QTest::addColumn<QString>("comandoLogin");

    QTest::newRow("sem TLS, LOGIN")
        << QStringLiteral("Sem suporte a TLS") << QStringLiteral("Padrão") << false << QString()
        << QStringLiteral(" LOGIN ***");
    QTest::newRow("sem TLS, SASL") << QStringLiteral("Sem suporte a TLS") << QStringLiteral("SASL")
                                   << false << QString() << QStringLiteral(" AUTHENTICATE ***");
    QTest::newRow("STARTTLS quando oferecido")
        << QStringLiteral("TLS explícito") << QStringLiteral("Padrão") << false
        << QStringLiteral("STARTTLS") << QStringLiteral(" LOGIN ***");
    QTest::newRow("STARTTLS requerido")
        << QStringLiteral("TLS requerido") << QStringLiteral("SASL") << false
        << QStringLiteral("STARTTLS") << QStringLiteral(" AUTHENTICATE ***");
    QTest::newRow("TLS implícito") << QStringLiteral("TLS implícito") << QStringLiteral("Padrão")
                                   << true << QString() << QStringLiteral(" LOGIN ***");
}

// Checks each login from both ends: the client's own trace shows which commands went out, and
// dovecot's log shows whether the connection was encrypted.
void TstImap::entrar()
{
    QFETCH(QString, tls);
    QFETCH(QString, auth);
    QFETCH(bool, portaTls);
    QFETCH(QString, comandoTls);
    QFETCH(QString, comandoLogin);

    const CLContas c = conta(m_usuarios.constFirst(), tls, auth,
                             portaTls ? m_servidor.portaTls() : m_servidor.porta());
    ClienteImap imap;
    QStringList rastro;
    imap.definirLog([&rastro](const QString &l) { rastro << l; });
    NegConta::configMailComponents(imap, c);
    QCOMPARE(NegConta::ImapConnect(imap, c, false), QString());
    QVERIFY(imap.conectado());
    QCOMPARE(NegConta::getFolderQtd(imap, QStringLiteral("INBOX")), 0);

    const QString tudo = rastro.join(u'\n');
    QVERIFY2(!tudo.contains(kSenha), "a senha apareceu no registro");
    QVERIFY2(tudo.contains(comandoLogin), qPrintable(tudo));
    // Matches a whole command line such as "C: A002 STARTTLS". Searching for the bare word would
    // also hit a server line that merely offers STARTTLS among its capabilities.
    static const QRegularExpression starttls(QStringLiteral("^C: [A-Z]\\d{3} STARTTLS$"),
                                             QRegularExpression::MultilineOption);
    QVERIFY2(starttls.match(tudo).hasMatch() == !comandoTls.isEmpty(), qPrintable(tudo));
    // Plain IMAP really is plain, and the TLS kinds really are TLS: the server says so.
    imap.desconectar();
    const bool seguro = tls != QStringLiteral("Sem suporte a TLS");
    // The log grows over the whole run, so the text after the last "Login: user=<" is the login
    // just made; cutting it at the line end keeps later entries from adding a "TLS" of their own.
    const QString ultimoLogin = m_servidor.log().section(QStringLiteral("Login: user=<"), -1);
    QVERIFY2(ultimoLogin.section(u'\n', 0, 0).contains(QStringLiteral("TLS")) == seguro,
             qPrintable(ultimoLogin.section(u'\n', 0, 0)));
}

void TstImap::senhaErrada_data()
{
    QTest::addColumn<QString>("usuario");
    // With true the caller gets the server's own refusal; with false, a text meant for the user
    // and, for a Yahoo address, a page to open.
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("pagina");

    QTest::newRow("silencioso") << QStringLiteral("conta0@dominio.test") << true
                                << QStringLiteral("Erro: ") << QString();
    QTest::newRow("avisado") << QStringLiteral("conta0@dominio.test") << false
                             << QStringLiteral(
                                    "Erro: Verifique se digitou o e-mail e a senha corretamente.")
                             << QString();
    QTest::newRow("yahoo") << QStringLiteral("fulano@yahoo.com.br") << false
                           << QStringLiteral("Erro: Para usar aplicativos de terceiros com sua "
                                             "cota do Yahoo, é necessário autorizar o acesso de "
                                             "\"aplicativos menos seguros\" em sua conta. Clique "
                                             "no botão \"OK\" para abrir a página onde essa "
                                             "configuração é feita, ou acesse ")
                           << QStringLiteral("https://login.yahoo.com/account/security");
}

// The account is valid but for its password, so the refusal comes from the login and not from TLS
// or the network.
void TstImap::senhaErrada()
{
    QFETCH(QString, usuario);
    QFETCH(bool, silent);
    QFETCH(QString, inicio);
    QFETCH(QString, pagina);

    CLContas c = conta(usuario, QStringLiteral("TLS implícito"), QStringLiteral("Padrão"),
                       m_servidor.portaTls());
    c.senha = QStringLiteral("outra-senha");
    ClienteImap imap;
    QStringList rastro;
    imap.definirLog([&rastro](const QString &l) { rastro << l; });
    NegConta::configMailComponents(imap, c);
    const QString erro = NegConta::ImapConnect(imap, c, silent);
    QVERIFY(!imap.conectado());
    QVERIFY2(erro.startsWith(inicio), qPrintable(erro));
    if (silent)
        QVERIFY2(erro.contains(QStringLiteral("[AUTHENTICATIONFAILED]")), qPrintable(erro));
    if (pagina.isEmpty()) {
        if (!silent)
            QCOMPARE(erro, inicio);
        QVERIFY(m_desktop.isEmpty());
    } else {
        // The message ends with the page's address, and comparing the whole list below also proves
        // that the page was opened exactly once.
        QCOMPARE(erro, inicio + pagina);
        QCOMPARE(m_desktop, QStringList{pagina});
    }
    // The secret to look for is the wrong password this time, since that is the one sent.
    QVERIFY(!rastro.join(u'\n').contains(QStringLiteral("outra-senha")));
}

void TstImap::certificadoRecusado_data()
{
    QTest::addColumn<QString>("tls");
    QTest::addColumn<bool>("confiar");
    QTest::addColumn<QString>("servidor");

    // The server's certificate names localhost and 127.0.0.1 only.
    QTest::newRow("implícito, nome errado")
        << QStringLiteral("TLS implícito") << true << QStringLiteral("imap.outro.test");
    QTest::newRow("STARTTLS, nome errado")
        << QStringLiteral("TLS requerido") << true << QStringLiteral("imap.outro.test");
    // Optional TLS means going on without it when it is not offered; a certificate that fails the
    // check must still end the connection, not lead to a login in clear.
    QTest::newRow("STARTTLS opcional, nome errado")
        << QStringLiteral("TLS explícito") << true << QStringLiteral("imap.outro.test");
    // Here the name is right and only the issuer is unknown, so the two reasons for refusal are
    // tested apart.
    QTest::newRow("implícito, emissor desconhecido")
        << QStringLiteral("TLS implícito") << false << QStringLiteral("127.0.0.1");
}

// Tries the same refused connection twice: directly, where the exception shows its details, and
// through ImapConnect(), which has to turn it into an error text.
void TstImap::certificadoRecusado()
{
    QFETCH(QString, tls);
    QFETCH(bool, confiar);
    QFETCH(QString, servidor);

    if (!confiar)
        AjustesInstalacao::definir(QStringLiteral("rede"), QStringLiteral("ca_arquivo"), {});
    const int porta =
        tls == QStringLiteral("TLS implícito") ? m_servidor.portaTls() : m_servidor.porta();
    AjustesInstalacao::definir(QStringLiteral("imap"), QStringLiteral("connect_to"),
                               QStringLiteral("%1:%2:127.0.0.1:%2").arg(servidor).arg(porta));
    CLContas c = conta(m_usuarios.constFirst(), tls, QStringLiteral("Padrão"), porta);
    c.ImapServidor = servidor;
    ClienteImap imap;
    NegConta::configMailComponents(imap, c);
    try {
        imap.conectar();
        QFAIL("um certificado que não vale para o servidor foi aceito");
    } catch (const ErroImap &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("certificado")), qPrintable(e.mensagem()));
        // A bad certificate counts as a refused login, the same class as a wrong password.
        QVERIFY(e.loginRecusado());
    }
    QVERIFY(!imap.conectado());
    const QString erro = NegConta::ImapConnect(imap, c, false);
    QVERIFY2(erro.startsWith(QStringLiteral("Erro: ")) &&
                 erro.contains(QStringLiteral("certificado")),
             qPrintable(erro));
}

void TstImap::redirecionamentoMantemNome()
{
    // The redirection changes where the client connects, not the name it checks.
    AjustesInstalacao::definir(
        QStringLiteral("imap"), QStringLiteral("connect_to"),
        QStringLiteral("naoexiste.test:1:127.0.0.1:1, localhost:%1:127.0.0.1:%1")
            .arg(m_servidor.portaTls()));
    // The first entry of the list names another host and must be passed over; the second one
    // applies. The login succeeds because the name compared with the certificate is still
    // localhost.
    CLContas c = conta(m_usuarios.constFirst(), QStringLiteral("TLS implícito"),
                       QStringLiteral("Padrão"), m_servidor.portaTls());
    c.ImapServidor = QStringLiteral("localhost");
    ClienteImap imap;
    NegConta::configMailComponents(imap, c);
    QCOMPARE(NegConta::ImapConnect(imap, c, true), QString());
}

// Follows one mailbox of three messages through counting, listing, download, marking and
// expunging, asking the server for its own count after each deletion step.
void TstImap::pastaBuscaBaixaEApaga()
{
    const QString usuario = usuarioNovo();
    QList<QByteArray> enviadas;
    for (int i = 1; i <= 3; ++i) {
        enviadas << mensagem(QStringLiteral("Mensagem %1").arg(i));
        QVERIFY2(m_servidor.anexar(usuario, enviadas.last()), qPrintable(m_servidor.erro()));
    }
    const CLContas c = conta(usuario, QStringLiteral("TLS implícito"), QStringLiteral("Padrão"),
                             m_servidor.portaTls());
    ClienteImap imap;
    NegConta::configMailComponents(imap, c);
    QCOMPARE(NegConta::ImapConnect(imap, c, true), QString());
    QCOMPARE(NegConta::getFolderQtd(imap, QStringLiteral("INBOX")), 3);

    QList<qint64> porOrdem;
    for (int seq = 1; seq <= 3; ++seq)
        porOrdem << imap.uidDaMensagem(seq);
    // UIDs grow in the order of arrival, which is what allows porOrdem[i] to be paired with
    // enviadas[i] below.
    QVERIFY(porOrdem[0] > 0 && porOrdem[0] < porOrdem[1] && porOrdem[1] < porOrdem[2]);
    // The search gives the newest message first, the reverse of the sequence order.
    QCOMPARE(imap.buscarUids(), (QList<qint64>{porOrdem[2], porOrdem[1], porOrdem[0]}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(imap.baixarMensagem(porOrdem[i]), enviadas[i]);

    // An id that is not a number gives false and must leave the mailbox alone; the counts that
    // follow would show a wrong deletion.
    QVERIFY(!NegConta::deleteByMsgID(imap, QStringLiteral("abc")));
    QVERIFY(NegConta::deleteByMsgID(imap, QString::number(porOrdem[1])));
    // Marked only: still there until the folder is expunged.
    QCOMPARE(m_servidor.qtdMensagens(usuario), 3);
    imap.expurgar();
    QCOMPARE(m_servidor.qtdMensagens(usuario), 2);
    QCOMPARE(NegConta::getFolderQtd(imap, QStringLiteral("INBOX")), 2);
    // Expunging renumbers the sequence, so the third message becomes the second, but UIDs stay as
    // they were: the ones read earlier still find their messages.
    QCOMPARE(imap.buscarUids(), (QList<qint64>{porOrdem[2], porOrdem[0]}));
    QCOMPARE(imap.baixarMensagem(porOrdem[2]), enviadas[2]);
}

// Goes through a whole session and then compares two independent counts, the client's opened
// connections and the server's logins, so a hidden reconnection would show in either.
void TstImap::umaConexaoPorSessao()
{
    const QString usuario = usuarioNovo();
    QVERIFY(m_servidor.anexar(usuario, mensagem(QStringLiteral("Uma"))));
    QVERIFY(m_servidor.anexar(usuario, mensagem(QStringLiteral("Outra"))));
    // Taken before connecting, so that only the logins of this session count.
    const int antes = m_servidor.logins(usuario);
    const CLContas c =
        conta(usuario, QStringLiteral("TLS requerido"), QStringLiteral("SASL"), m_servidor.porta());
    ClienteImap imap;
    NegConta::configMailComponents(imap, c);
    QCOMPARE(NegConta::ImapConnect(imap, c, true), QString());
    QCOMPARE(NegConta::getFolderQtd(imap, QStringLiteral("INBOX")), 2);
    const qint64 uid = imap.uidDaMensagem(2);
    QVERIFY(!imap.buscarUids().isEmpty());
    QVERIFY(!imap.baixarMensagem(uid).isEmpty());
    imap.marcarApagada(uid);
    imap.expurgar();
    QCOMPARE(NegConta::getFolderQtd(imap, QStringLiteral("INBOX")), 1);
    QCOMPARE(imap.conexoesAbertas(), 1);
    imap.desconectar();
    QCOMPARE(m_servidor.logins(usuario) - antes, 1);
}

void TstImap::tlsRequeridoSemOferta()
{
    // Plain TLS port answers with TLS at once; a client that waits for a greeting in clear and
    // requires STARTTLS must fail, never carry on in clear.
    const CLContas c = conta(m_usuarios.constFirst(), QStringLiteral("TLS requerido"),
                             QStringLiteral("Padrão"), m_servidor.portaTls());
    ClienteImap imap;
    // No greeting in clear will come from this port, so the test lasts as long as the read limit;
    // one second keeps it short.
    imap.configuracao().leituraSegundos = 1;
    NegConta::configMailComponents(imap, c);
    const QString erro = NegConta::ImapConnect(imap, c, true);
    QVERIFY2(erro.startsWith(QStringLiteral("Erro: ")), qPrintable(erro));
    QVERIFY(!imap.conectado());
}

void TstImap::continuaDepoisDeUmErro_data()
{
    QTest::addColumn<QString>("auth");
    QTest::newRow("LOGIN") << QStringLiteral("Padrão");
    QTest::newRow("SASL") << QStringLiteral("SASL");
}

// An error in one command must not end the session or lose the selected folder. Both login kinds
// are run.
void TstImap::continuaDepoisDeUmErro()
{
    QFETCH(QString, auth);
    const QString usuario = usuarioNovo();
    QVERIFY(m_servidor.anexar(usuario, mensagem(QStringLiteral("Única"))));
    const CLContas c =
        conta(usuario, QStringLiteral("Sem suporte a TLS"), auth, m_servidor.porta());
    ClienteImap imap;
    NegConta::configMailComponents(imap, c);
    QCOMPARE(NegConta::ImapConnect(imap, c, true), QString());
    QCOMPARE(NegConta::getFolderQtd(imap, QStringLiteral("INBOX")), 1);
    const qint64 uid = imap.uidDaMensagem(1);
    // The folder holds one message, so neither sequence number 5 nor a UID 100 above the real one
    // exists; both calls must throw, not return an empty result.
    QVERIFY_THROWS_EXCEPTION(ErroImap, imap.uidDaMensagem(5));
    QVERIFY_THROWS_EXCEPTION(ErroImap, imap.baixarMensagem(uid + 100));
    // The server refused two commands; the session still works, in the folder it had.
    QCOMPARE(imap.buscarUids(), QList<qint64>{uid});
    QCOMPARE(imap.baixarMensagem(uid), mensagem(QStringLiteral("Única")));
    QVERIFY(imap.conectado());
}

void TstImap::uidDaMensagemPedida_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<qint64>("uid");
    // The test asks for message 2 in every row. Here the UID 7 of message 1 comes first and must
    // be ignored in favour of 12.
    QTest::newRow("outra antes") << QByteArray("* 1 FETCH (UID 7 FLAGS (\\Seen))\r\n"
                                               "* 2 FETCH (UID 12)\r\n")
                                 << qint64(12);
    QTest::newRow("outra depois") << QByteArray("* 2 FETCH (UID 12)\r\n"
                                                "* 3 FETCH (FLAGS () UID 30)\r\n")
                                  << qint64(12);
    // Two lines for the right message, the first without a UID: the search has to go on to the
    // next line.
    QTest::newRow("flags antes") << QByteArray("* 2 FETCH (FLAGS (\\Seen))\r\n"
                                               "* 2 FETCH (UID 12)\r\n")
                                 << qint64(12);
    // "X-GUID 99" also ends in "UID" and a number; taking it for the item would give 99.
    QTest::newRow("item parecido") << QByteArray("* 2 FETCH (UID 12 X-GUID 99)\r\n") << qint64(12);
    // With no line for message 2 the answer is 0, not an exception and not the 7 of another
    // message.
    QTest::newRow("so outra") << QByteArray("* 1 FETCH (UID 7)\r\n") << qint64(0);
}

// The server may send another message's data (unsolicited FETCH) along with the answer.
void TstImap::uidDaMensagemPedida()
{
    QFETCH(QByteArray, resposta);
    QFETCH(qint64, uid);
    // Declared before the client and so destroyed after it, because its destructor waits for the
    // connection to end.
    ServidorImapRoteiro servidor(resposta);
    ClienteImap imap;
    imap.configuracao().servidor = QStringLiteral("127.0.0.1");
    imap.configuracao().porta = servidor.porta();
    imap.configuracao().usuario = QStringLiteral("conta");
    imap.configuracao().senha = kSenha;
    imap.conectar();
    // The 3 comes from the scripted "* 3 EXISTS".
    QCOMPARE(imap.selecionar(QStringLiteral("INBOX")), 3);
    QCOMPARE(imap.uidDaMensagem(2), uid);
    imap.desconectar();
}

void TstImap::sessaoDaConta_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<bool>("aviso");
    QTest::newRow("TLSv1_2") << QStringLiteral("TLSv1_2") << false;
    // The method no longer exists: the session says so and goes on with the library's own.
    QTest::newRow("SSLv3") << QStringLiteral("SSLv3") << true;
}

// Runs a complete session on a stored account and checks the exact log lines, the range handed to
// the scan and the final state.
void TstImap::sessaoDaConta()
{
    QFETCH(QString, metodo);
    QFETCH(bool, aviso);
    const QString usuario = usuarioNovo();
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_servidor.anexar(usuario, mensagem(QStringLiteral("M%1").arg(i))));
    NegConta neg(banco());
    CLContas c = conta(usuario, QStringLiteral("TLS implícito"), QStringLiteral("Padrão"),
                       m_servidor.portaTls());
    c.ImapMetodoSSL = metodo;
    // The session is given only the address, so the account has to be in the database before
    // checkMessages() looks it up.
    QVERIFY(neg.newContaSave(c));

    QStringList linhas;
    QList<std::tuple<QString, int, int, int>> chamadas;
    SessaoConta sessao(
        banco(), [&linhas](const QString &t, CorLog) { linhas << t; },
        [&chamadas](NegConta &, ClienteImap &imap, const CLContas &c, const QString &pasta, int de,
                    int ate) {
            // Searching from inside the callback proves that the connection is open and the folder
            // selected while the scan runs.
            chamadas << std::make_tuple(c.email + u'/' + pasta, de, ate,
                                        int(imap.buscarUids().size()));
            // One message is returned for a folder of four, so gLista (1) is seen to come from the
            // scan and gQtdMsg (4) from the folder.
            ClMsg m;
            m.msgId = QStringLiteral("1");
            return ListaMensagens{m};
        });
    sessao.gEmailConta = usuario;
    sessao.checkMessages();
    QStringList esperadas{QStringLiteral("Iniciando conta %1...").arg(usuario),
                          QStringLiteral("Conta %1 conectada com sucesso!").arg(usuario),
                          QStringLiteral("Iniciando checagem de retornos..."),
                          QStringLiteral("%1 CHECAGEM - Checagem concluída!").arg(usuario)};
    if (aviso)
        esperadas.insert(1, QStringLiteral("O método SSL \"SSLv3\" não existe mais no OpenSSL; a "
                                           "conexão usa as versões de TLS padrão da biblioteca."));
    QCOMPARE(linhas, esperadas);
    QCOMPARE(chamadas.size(), 1);
    QCOMPARE(chamadas.first(), std::make_tuple(usuario + QStringLiteral("/INBOX"), 1, 4, 4));
    QCOMPARE(sessao.gQtdMsg, 4);
    QCOMPARE(sessao.gLista.size(), 1);
    QVERIFY(sessao.gTerminou);
    QCOMPARE(sessao.gStatus, QStringLiteral("Finalizado"));
    QVERIFY(!sessao.gImap->conectado());
}

void TstImap::sessaoFalhaUmaLinha_data()
{
    QTest::addColumn<bool>("cadastrada");
    QTest::newRow("senha errada") << true;
    QTest::newRow("conta não cadastrada") << false;
}

// A wrong password and an address missing from the database must look the same from outside: a
// start line, one failure line, no scan, and a session that still ends as finished.
void TstImap::sessaoFalhaUmaLinha()
{
    QFETCH(bool, cadastrada);
    const QString usuario = usuarioNovo();
    if (cadastrada) {
        CLContas c = conta(usuario, QStringLiteral("TLS implícito"), QStringLiteral("Padrão"),
                           m_servidor.portaTls());
        c.senha = QStringLiteral("errada");
        NegConta neg(banco());
        QVERIFY(neg.newContaSave(c));
    }
    QStringList linhas;
    int varreduras = 0;
    SessaoConta sessao(
        banco(), [&linhas](const QString &t, CorLog) { linhas << t; },
        [&varreduras](NegConta &, ClienteImap &, const CLContas &, const QString &, int, int) {
            ++varreduras;
            return ListaMensagens{};
        });
    sessao.gEmailConta = usuario;
    sessao.checkMessages();
    QCOMPARE(varreduras, 0);
    QCOMPARE(linhas, (QStringList{QStringLiteral("Iniciando conta %1...").arg(usuario),
                                  QStringLiteral("%1: CHECAGEM - Falha ao conectar. Verifique as "
                                                 "configurações da conta")
                                      .arg(usuario)}));
    QVERIFY(sessao.gTerminou);
    QCOMPARE(sessao.gStatus, QStringLiteral("Finalizado"));
}

// Runs without a graphical application object. The include after it is needed because the test
// class, with its Q_OBJECT, is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TstImap)
#include "tst_imap.moc"
