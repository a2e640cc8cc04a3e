/*
 * Drives the account-configuration tester end to end: each test writes a request file, and the
 * tester's window, or the separately started program, takes it, tries servers and writes a
 * response file that is read back. Host names that do not exist are steered to loopback through a
 * setting, where a local IMAP server, a silent server or a closed port decides how each attempt
 * ends. Every test gets its own folder, scripted message answers and window from init(), and
 * cleanup() takes them down. Besides the response, the tests judge the window's log, where the
 * texts and colours show which attempts ran and how they ended.
 */
#include "../servers/ServidorImap.h"
#include "PortaLivre.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "tester/CLSondrel.h"
#include "tester/ClThSondrel.h"
#include "tester/TfrmMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A server that takes connections and never says a word, so an attempt stays under way until
// the test lets it go.
class ServidorMudo {
public:
    ServidorMudo() { m_socket.escutar(4); }
    ~ServidorMudo() { soltar(); }
    int porta() const { return m_socket.porta(); }
    // Connections taken so far.
    int conexoes()
    {
        // The listening socket is non-blocking, so accept() returns -1 once the queue is empty and
        // the loop ends. On a blocking socket the test would hang here, with the window it drives
        // stuck on the same thread.
        for (int c; (c = ::accept(m_socket.fd(), nullptr, nullptr)) >= 0;)
            m_conexoes << c;
        // soltar() empties the list, so after it the count starts again from 0 and covers new
        // connections only.
        return int(m_conexoes.size());
    }
    // Closes the connections: the client sees the server go.
    void soltar()
    {
        for (int c : m_conexoes)
            ::close(c);
        m_conexoes.clear();
    }

private:
    // SOCK_NONBLOCK is what conexoes() relies on to drain the queue without waiting.
    PortaLivre m_socket{PortaLivre::Tcp, 0, SOCK_NONBLOCK};
    QList<int> m_conexoes;
};

// Shared by the accounts of the test server, so which account fails or succeeds never depends on
// the password. primeiraPassagem also looks for this text in the response, where it must not
// appear.
const QString kSenha = QStringLiteral("s3gredo-Sondrel");

// A port of loopback where nothing listens: a connection there is refused at once.
constexpr int kPortaFechada = 1;

// One line of the window's log as log() reads it: the text after the " - " separator, and the
// colour as 0xRRGGBB, with 0 for an item that has no colour of its own.
struct LinhaLog {
    QString texto;
    quint32 cor;
};

} // namespace

class TstSondrel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void primeiraPassagem_data();
    void primeiraPassagem();
    void ordemDasTentativas();
    void servidorDigitado();
    void pararCancelaEFecha();
    void falhaGmailPergunta();
    void pedidoDesconhecidoIgnorado_data();
    void pedidoDesconhecidoIgnorado();
    void programaDeVerdade();
    void fecharOcioso();

private:
    // Sends "host:port" of every listed host to that loopback port.
    void redirecionar(const QList<std::pair<QString, int>> &destinos);
    void pedir(const QStringList &linhas);
    // Waits for the response file and reads it (the main program's way).
    QStringList resposta(int msPrazo = 60000);
    QList<LinhaLog> log() const;
    QStringList tentativas() const;
    static bool processoVivo(qint64 pid);

    ServidorImap m_servidor;
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<sondrel::TfrmMain> m_frm;
    // Addresses the code under test asked the desktop to open, caught by the hook set in
    // initTestCase() so that no browser starts. Emptied before each test.
    QStringList m_desktop;
    // The tester program a test started, stopped at the end if the test left it running.
    qint64 m_pid = 0;
};

void TstSondrel::initTestCase()
{
    // A skip here skips the whole run, because Qt Test runs no test function after initTestCase()
    // has skipped.
    if (ServidorImap::executavel().isEmpty())
        QSKIP("dovecot não está instalado (/usr/sbin/dovecot, pacote dovecot-imapd)");
    const QList<ServidorImap::Usuario> usuarios{
        {QStringLiteral("eu@dominio.test"), kSenha},
        {QStringLiteral("eu@outro.test"), kSenha},
        {QStringLiteral("eu@terceiro.test"), kSenha},
    };
    QVERIFY2(m_servidor.iniciar(usuarios), qPrintable(m_servidor.erro()));
    // The hook captures this, so cleanupTestCase() must remove it before the object goes.
    // Returning true reports the address as opened.
    instalarDesktop([this](const QString &endereco) {
        m_desktop << endereco;
        return true;
    });
}

void TstSondrel::cleanupTestCase()
{
    instalarDesktop({});
    m_servidor.parar();
}

void TstSondrel::init()
{
    // A new folder for each test keeps requests, responses and settings of one test from reaching
    // the next. It has to be the program folder before the setting is written and the window is
    // created.
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    // Makes the test server's own certificate the authority file, so a TLS attempt to a name it
    // covers can succeed.
    AjustesInstalacao::definir(QStringLiteral("rede"), QStringLiteral("ca_arquivo"),
                               m_servidor.certificado());
    m_desktop.clear();
    m_msgs = std::make_unique<ScriptedMessages>();
    m_frm = std::make_unique<sondrel::TfrmMain>();
    m_frm->show();
}

void TstSondrel::cleanup()
{
    // The pid must be above 0: kill() with 0 would signal the test's own process group. A test
    // that ended well finds its program already gone and nothing is sent.
    if (m_pid > 0 && processoVivo(m_pid))
        ::kill(pid_t(m_pid), SIGKILL);
    m_pid = 0;
    // The window goes first, since it may still use the scripted messages and the folder that are
    // released after it.
    m_frm.reset();
    m_msgs.reset();
    definirPastaPrograma({});
    m_pasta.reset();
}

void TstSondrel::redirecionar(const QList<std::pair<QString, int>> &destinos)
{
    QStringList itens;
    for (const auto &[origem, porta] : destinos)
        itens << QStringLiteral("%1:127.0.0.1:%2").arg(origem).arg(porta);
    AjustesInstalacao::definir(QStringLiteral("imap"), QStringLiteral("connect_to"),
                               itens.join(u','));
}

void TstSondrel::pedir(const QStringList &linhas)
{
    // The window can act on the file as soon as events run, so the tests set up the redirection
    // before calling this.
    ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoPedido(), linhas);
}

QStringList TstSondrel::resposta(int msPrazo)
{
    CLSondrel principal;
    QStringList r;
    QElapsedTimer t;
    t.start();
    // Polls every 50 ms with qWait(), which keeps the event loop running; a plain sleep would
    // freeze the window that has to produce the response in this same process. When the time runs
    // out the loop just ends, and the caller's comparison is what fails the test.
    while (!principal.getOutputConfig(r) && t.elapsed() < msPrazo)
        QTest::qWait(50);
    return r;
}

QList<LinhaLog> TstSondrel::log() const
{
    QList<LinhaLog> linhas;
    for (int i = 0; i < m_frm->lstLog->count(); ++i) {
        const QListWidgetItem *item = m_frm->lstLog->item(i);
        const QString t = item->text();
        const QBrush cor = item->foreground();
        // Cuts the text after the first " - ", so "x - Tentando com y" gives "Tentando com y".
        // rgb() carries alpha in the top byte, so the mask turns 0xFF808080 into 0x808080,
        // comparable with the CorSondrel values. An item without a brush is told apart by its
        // style and gives 0.
        linhas.append({t.mid(t.indexOf(QStringLiteral(" - ")) + 3),
                       cor.style() == Qt::NoBrush ? 0u : (cor.color().rgb() & 0xFFFFFF)});
    }
    return linhas;
}

QStringList TstSondrel::tentativas() const
{
    QStringList r;
    for (const LinhaLog &l : log()) {
        if (l.texto.startsWith(QStringLiteral("Tentando com "))) {
            // 13 is the length of "Tentando com ", which leaves for example "imap.dominio.test na
            // porta 143".
            r << l.texto.mid(13);
            // A wrong colour adds an extra entry instead of failing here, so the caller's
            // comparison of the whole list fails and shows which attempt it followed.
            if (l.cor != CorSondrel::cinza)
                r << QStringLiteral("(cor errada)");
        }
    }
    return r;
}

bool TstSondrel::processoVivo(qint64 pid)
{
    // An ended program may linger as a zombie where nothing reaps orphans.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray s = stat.readAll();
    // The line reads like "1234 (name) S 1 ...". The name may itself hold parentheses, so the last
    // ")" is the one that closes it, and the state letter stands two characters further on. An
    // empty read gives -1 and counts as not running.
    const qsizetype fim = s.lastIndexOf(')');
    return fim > 0 && s.mid(fim + 2, 1) != "Z";
}

void TstSondrel::primeiraPassagem_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("senha");
    QTest::newRow("como digitados") << QStringLiteral("eu@dominio.test") << kSenha;
    // Same account with blanks around both values and capitals in the address. The expected
    // response is the same for both rows, so the tester must tidy the address and strip the
    // password before logging in.
    QTest::newRow("brancos e maiúsculas")
        << QStringLiteral("  Eu@Dominio.TEST ") << QStringLiteral("  ") + kSenha + u'\t';
}

void TstSondrel::primeiraPassagem()
{
    QFETCH(QString, email);
    QFETCH(QString, senha);
    redirecionar({{QStringLiteral("imap.dominio.test:143"), m_servidor.porta()}});
    pedir({QStringLiteral("1"), QStringLiteral("imap"), email, senha});
    // The window removes the request once it has taken it, so the file's absence shows that it was
    // picked up.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(ArquivosSondrel::caminhoPedido()), 5000);

    const QStringList r = resposta();
    // Compared as a whole, so the order of the lines counts as well as their content. The request
    // said "imap" in lower case and the answer must say "IMAP".
    QCOMPARE(
        r, (QStringList{QStringLiteral("1"), QStringLiteral("IMAP"),
                        QStringLiteral("Servidor=imap.dominio.test"), QStringLiteral("Porta=143"),
                        QStringLiteral("tipoAuth=Padrão"), QStringLiteral("TLS=TLS explícito"),
                        QStringLiteral("versaoIP=IPV4"), QStringLiteral("ModoSSL=Não definido"),
                        QStringLiteral("MetodoSSL=TLSv1"), QStringLiteral("email=eu@dominio.test"),
                        QStringLiteral("username=eu@dominio.test")}));
    QVERIFY(!r.join(u'\n').contains(kSenha));
    QCOMPARE(m_frm->lbEmail->text(), QStringLiteral("eu@dominio.test"));
    QCOMPARE(tentativas(), QStringList{QStringLiteral("imap.dominio.test na porta 143")});
    // The response can be read before the window has finished, so the closing log line is checked
    // only after this wait.
    QTRY_VERIFY(m_frm->gTerminou);
    const LinhaLog ultima = log().constLast();
    QCOMPARE(ultima.texto, QStringLiteral("conta eu@dominio.test configurada com sucesso"));
    QCOMPARE(ultima.cor, CorSondrel::verde);
    QCOMPARE(m_msgs->registros().size(), 0);
}

void TstSondrel::ordemDasTentativas()
{
    // The certificate does not name outro.test: every TLS attempt fails, the plain one works.
    redirecionar({{QStringLiteral("imap.outro.test:143"), m_servidor.porta()},
                  {QStringLiteral("mail.outro.test:143"), m_servidor.porta()},
                  {QStringLiteral("imap.outro.test:993"), m_servidor.portaTls()},
                  {QStringLiteral("mail.outro.test:993"), m_servidor.portaTls()}});
    pedir({QStringLiteral("1"), QStringLiteral("IMAP"), QStringLiteral("eu@outro.test"), kSenha});
    const QStringList r = resposta();
    // Both hosts on 143 with TLS, both on 993, then 143 again without TLS. The fifth attempt
    // succeeds, so mail.outro.test is not tried without TLS.
    QCOMPARE(tentativas(), (QStringList{QStringLiteral("imap.outro.test na porta 143"),
                                        QStringLiteral("mail.outro.test na porta 143"),
                                        QStringLiteral("imap.outro.test na porta 993"),
                                        QStringLiteral("mail.outro.test na porta 993"),
                                        QStringLiteral("imap.outro.test na porta 143")}));
    // Five attempts less the one that worked leave four failures, each with one red line.
    int vermelhas = 0;
    for (const LinhaLog &l : log())
        vermelhas += l.cor == CorSondrel::vermelho;
    QCOMPARE(vermelhas, 4);
    QCOMPARE(r.value(0), QStringLiteral("1"));
    QCOMPARE(ArquivosSondrel::valorResposta(r, QStringLiteral("Servidor")),
             QStringLiteral("imap.outro.test"));
    QCOMPARE(ArquivosSondrel::valorResposta(r, QStringLiteral("TLS")),
             QStringLiteral("Sem suporte a TLS"));
}

void TstSondrel::servidorDigitado()
{
    // Nothing answers for terceiro.test; the server the user types does.
    QList<std::pair<QString, int>> destinos;
    for (const char *h : {"imap.terceiro.test:143", "mail.terceiro.test:143",
                          "imap.terceiro.test:993", "mail.terceiro.test:993"})
        destinos.append({QLatin1String(h), kPortaFechada});
    destinos.append({QStringLiteral("imap.dominio.test:143"), m_servidor.porta()});
    redirecionar(destinos);
    // The blanks check that the typed name is trimmed: the attempt and the response below must
    // show it without them.
    m_msgs->responderValor(QStringLiteral("  imap.dominio.test "));
    pedir(
        {QStringLiteral("1"), QStringLiteral("IMAP"), QStringLiteral("eu@terceiro.test"), kSenha});
    const QStringList r = resposta();

    // One full round for one user name: two hosts on 143, on 993, and on 143 again. It runs twice,
    // the second time with a changed user name, and the typed server makes attempt 6 + 6 + 1 = 13.
    const QStringList seis{QStringLiteral("imap.terceiro.test na porta 143"),
                           QStringLiteral("mail.terceiro.test na porta 143"),
                           QStringLiteral("imap.terceiro.test na porta 993"),
                           QStringLiteral("mail.terceiro.test na porta 993"),
                           QStringLiteral("imap.terceiro.test na porta 143"),
                           QStringLiteral("mail.terceiro.test na porta 143")};
    QCOMPARE(tentativas(),
             seis + seis + QStringList{QStringLiteral("imap.dominio.test na porta 143")});
    QStringList roxas;
    for (const LinhaLog &l : log()) {
        if (l.cor == CorSondrel::roxo)
            roxas << l.texto;
    }
    QCOMPARE(roxas, (QStringList{QStringLiteral("Configura inicial falhou. Tentando modificação "
                                                "no identificador de usuário..."),
                                 QStringLiteral("Tentando configurar com servidor que você "
                                                "forneceu")}));
    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().at(0).tipId, QStringLiteral("lerValor"));
    QCOMPARE(r.value(0), QStringLiteral("1"));
    QCOMPARE(ArquivosSondrel::valorResposta(r, QStringLiteral("Servidor")),
             QStringLiteral("imap.dominio.test"));
    // The typed server is reached with the whole address as user name, not the changed form of the
    // second round.
    QCOMPARE(ArquivosSondrel::valorResposta(r, QStringLiteral("username")),
             QStringLiteral("eu@terceiro.test"));
}

void TstSondrel::pararCancelaEFecha()
{
    ServidorMudo mudo;
    QVERIFY(mudo.porta() > 0);
    redirecionar({{QStringLiteral("imap.quarto.test:143"), mudo.porta()},
                  {QStringLiteral("mail.quarto.test:143"), mudo.porta()}});
    QSignalSpy encerrado(m_frm.get(), &sondrel::TfrmMain::encerrado);
    pedir({QStringLiteral("1"), QStringLiteral("IMAP"), QStringLiteral("eu@quarto.test"), kSenha});
    // Waits until the first attempt is really connected and stuck; stopping earlier would not test
    // the cancelling of work under way. Each retry of the macro also accepts what is queued.
    QTRY_COMPARE_WITH_TIMEOUT(mudo.conexoes(), 1, 10000);

    // The answer must be queued before the click, because click() runs the handler, question
    // included, before it returns.
    m_msgs->responder(mrYes);
    m_frm->btnFechar->click();
    QCOMPARE(m_msgs->textos(MsgPergunta),
             QStringList{QStringLiteral("O processamento ainda está em andamento. Deseja mesmo "
                                        "interromper?")});
    QVERIFY(!m_frm->btnFechar->isEnabled());
    QCOMPARE(m_frm->lbEmail->text(),
             QStringLiteral("O processamento está sendo cancelado. Aguarde..."));
    // Dropping the connection ends the stuck attempt, which lets the cancelling finish. It also
    // resets the count, so the 0 checked below proves that no further connection came.
    mudo.soltar();

    QCOMPARE(resposta(), (QStringList{QStringLiteral("2"), QStringLiteral("IMAP"),
                                      QStringLiteral("Erro=O processamento foi cancelado")}));
    QTRY_COMPARE(encerrado.size(), 1);
    QVERIFY(!m_frm->isVisible());
    // mail.quarto.test was also redirected to the silent server, yet must not be tried after the
    // stop.
    QCOMPARE(tentativas(), QStringList{QStringLiteral("imap.quarto.test na porta 143")});
    QCOMPARE(mudo.conexoes(), 0);
    QCOMPARE(m_msgs->registros().size(), 1); // no server question after a stop
}

void TstSondrel::falhaGmailPergunta()
{
    // The provider's server is a setting: here it is a closed port of loopback.
    AjustesInstalacao::definir(QStringLiteral("imap"), QStringLiteral("servidor_gmail"),
                               QStringLiteral("imap.dominio.test"));
    redirecionar({{QStringLiteral("imap.dominio.test:143"), kPortaFechada}});
    m_msgs->responderValor(QString()); // "Não sei como obter essa informação"
    m_msgs->responder(mrYes);
    pedir(
        {QStringLiteral("1"), QStringLiteral("IMAP"), QStringLiteral("fulano@gmail.com"), kSenha});
    const QStringList r = resposta();
    QCOMPARE(r, (QStringList{QStringLiteral("2"), QStringLiteral("IMAP"),
                             QStringLiteral("Erro=Não foi possível configurar a conta "
                                            "fulano@gmail.com")}));
    // The preset once with the whole address, once with the name before "@".
    QCOMPARE(tentativas(), (QStringList{QStringLiteral("imap.dominio.test na porta 143"),
                                        QStringLiteral("imap.dominio.test na porta 143")}));
    // The question for a server and the Gmail question, once each.
    QCOMPARE(m_msgs->registros().size(), 2);
    QCOMPARE(m_msgs->registros().at(0).tipId, QStringLiteral("lerValor"));
    QCOMPARE(m_msgs->textos(MsgPergunta),
             QStringList{QStringLiteral("IMPORTANTE: Contas do Gmail precisam de uma "
                                        "configuração especial para permitir que outros "
                                        "aplicativos acessem a conta. Você quer ativar esta "
                                        "permissão?")});
    QVERIFY(m_desktop.contains(QStringLiteral("https://myaccount.google.com/lesssecureapps")));
    const LinhaLog ultima = log().constLast();
    QCOMPARE(ultima.texto, QStringLiteral("Não foi possível configurar a conta fulano@gmail.com"));
    // The final failure has its own colour, apart from the red of the single attempts and the
    // green of success.
    QCOMPARE(ultima.cor, CorSondrel::marrom);
}

void TstSondrel::pedidoDesconhecidoIgnorado_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    // Whether the content must leave a red line in the log. The numbers 3 and 0 are dropped
    // silently, while text that is no number, or an empty file, is reported.
    QTest::addColumn<bool>("erro");
    QTest::newRow("3") << QByteArray("3\r\nIMAP\r\neu@dominio.test\r\nsenha\r\n") << false;
    QTest::newRow("0") << QByteArray("0\r\n") << false;
    QTest::newRow("não é número") << QByteArray("um\r\nIMAP\r\n") << true;
    QTest::newRow("vazio") << QByteArray() << true;
}

void TstSondrel::pedidoDesconhecidoIgnorado()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(bool, erro);
    QSignalSpy encerrado(m_frm.get(), &sondrel::TfrmMain::encerrado);
    QFile f(ArquivosSondrel::caminhoPedido());
    // Written raw rather than through pedir(), so that malformed and empty contents reach the
    // window exactly as listed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(ArquivosSondrel::caminhoPedido()), 5000);
    // The checks below are for things that must not happen, so the window gets some time in which
    // to do them wrongly.
    QTest::qWait(300);
    QCOMPARE(m_frm->lbEmail->text(), QStringLiteral("aguarde..."));
    QVERIFY(!m_frm->testando());
    QCOMPARE(encerrado.size(), 0);
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoResposta()));
    QCOMPARE(m_frm->lstLog->count(), erro ? 1 : 0);
    if (erro)
        QCOMPARE(log().constFirst().cor, CorSondrel::vermelho);
    // Still listening: a close request is obeyed.
    pedir({QStringLiteral("2")});
    QTRY_COMPARE_WITH_TIMEOUT(encerrado.size(), 1, 5000);
}

void TstSondrel::programaDeVerdade()
{
    // The program itself, started as the accounts window starts it, finds the settings and
    // closes when asked.
    m_frm.reset();
    redirecionar({{QStringLiteral("imap.dominio.test:143"), m_servidor.porta()}});
    // The started program inherits this variable, which leads it to the test's folder and so to
    // the certificate and redirection settings stored there.
    qputenv("TARVIMEL_HOME", m_pasta->path().toUtf8());
    CLSondrel principal(QStringLiteral(TARVIMEL_SONDREL));
    QVERIFY(principal.execSondrel());
    // Recorded before the checks that follow, so cleanup() can stop the program if one of them
    // fails.
    m_pid = principal.pid();
    principal.saveInputRequest(QStringLiteral("IMAP"), QStringLiteral("eu@dominio.test"), kSenha);
    QFile pedido(ArquivosSondrel::caminhoPedido());
    // Qt also reports the current user's own rights as the User flags, which are masked out. What
    // remains must be exactly owner read and write, so any right for group or others fails; the
    // request holds the password.
    QCOMPARE(pedido.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList r = resposta();
    QCOMPARE(r.value(0), QStringLiteral("1"));
    QCOMPARE(ArquivosSondrel::valorResposta(r, QStringLiteral("Servidor")),
             QStringLiteral("imap.dominio.test"));
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoResposta()));
    principal.closeSondrel();
    // A zombie counts as ended in processoVivo(), so this does not wait in vain when nobody reaps
    // the program.
    QTRY_VERIFY_WITH_TIMEOUT(!processoVivo(principal.pid()), 30000);
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoPedido()));
}

void TstSondrel::fecharOcioso()
{
    // The window in this process watches the same folder and could take the close request meant
    // for the started program.
    m_frm.reset();
    qputenv("TARVIMEL_HOME", m_pasta->path().toUtf8());
    CLSondrel principal(QStringLiteral(TARVIMEL_SONDREL));
    QVERIFY(principal.execSondrel());
    m_pid = principal.pid();
    // With no request waiting, the program must stay up by itself; the pause gives it time to end
    // wrongly before the check.
    QTest::qWait(500);
    QVERIFY(processoVivo(principal.pid()));
    principal.closeSondrel();
    QTRY_VERIFY_WITH_TIMEOUT(!processoVivo(principal.pid()), 30000);
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoPedido()));
    // No account was ever requested, so closing must not produce a response.
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoResposta()));
}

// Creates the application object the widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(TstSondrel)
#include "tst_sondrel.moc"
