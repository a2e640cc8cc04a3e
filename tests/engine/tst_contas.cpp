/*
 * Tests how NegConta stores and edits mail accounts, how an account's texts become the settings of
 * a ClienteImap, and which message a failed login produces. The storage tests create a
 * TdtmPrincipal, open its database and pass it to NegConta, then compare the table rows read
 * through a separate helper. The configuration tests need just a client, and the login test needs
 * neither. Around each data row, init and cleanup renew the program folder and the message
 * recorder, while a desktop handler installed once for the whole run collects the pages that would
 * have been opened.
 */
#include "BancoTeste.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "mail/NegConta.h"
#include "net/ClienteImap.h"
#include "storage/TdtmPrincipal.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using Config = ConfiguracaoImap;
using namespace Qt::StringLiterals;
// Lets a CLContas travel inside a QVariant, which is how addColumn and QFETCH move a whole account
// from the data table to the test.
Q_DECLARE_METATYPE(CLContas)

namespace {

// Builds a complete account that varies just by address, so a test changes the one field it is
// about. The description is left unset, which lets the tests tell whether saving writes it.
CLContas contaExemplo(const QString &email)
{
    CLContas c;
    c.email = email;
    c.senha = QStringLiteral("minha senha");
    c.ImapServidor = QStringLiteral("imap.dominio.test");
    c.ImapPorta = QStringLiteral("993");
    c.ImapNomeUsuario = email.section(u'@', 0, 0);
    c.ImapUsarTLS = QStringLiteral("TLS implícito");
    c.ImapTipoAutenticacao = QStringLiteral("Padrão");
    c.ImapVersaoIp = QStringLiteral("IPV4");
    c.ImapModoSSL = QStringLiteral("Não definido");
    c.ImapMetodoSSL = QStringLiteral("TLSv1");
    return c;
}

} // namespace

class TstContas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void guardaELeTextosExatos_data();
    void guardaELeTextosExatos();
    void novaContaAtivaComProximoId();
    void novaContaComFalhaAvisa();
    void editarContaDesconhecida();
    void editarEscreveNaContaSelecionada();
    void contasAtivasPorEndereco();

    void configuracaoDosTextos_data();
    void configuracaoDosTextos();
    void textoForaDaListaMantemValor();
    void portaQueNaoENumero();
    void metodoQueNaoExisteMais_data();
    void metodoQueNaoExisteMais();

    void mensagemDeLogin_data();
    void mensagemDeLogin();

private:
    QList<QStringList> linhasContas();

    // The folder is declared before the store, so even without cleanup the store would be
    // destroyed first, as members go in reverse order.
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<ScriptedMessages> m_msgs;
    QStringList m_desktop;
};

void TstContas::initTestCase()
{
    // Records the address in place of opening a browser and returns true, so the caller sees a
    // page that opened.
    instalarDesktop([this](const QString &endereco) {
        m_desktop << endereco;
        return true;
    });
}

void TstContas::cleanupTestCase()
{
    // The handler captured this, so it is removed before the test object goes away.
    instalarDesktop({});
}

void TstContas::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    m_msgs = std::make_unique<ScriptedMessages>();
    // The handler outlives single tests, so addresses recorded by an earlier row must be dropped
    // here or mensagemDeLogin would count them.
    m_desktop.clear();
}

void TstContas::cleanup()
{
    // The store goes before the folder, so its database is not still in use when the directory is
    // deleted.
    m_dtm.reset();
    m_msgs.reset();
    definirPastaPrograma({});
    m_pasta.reset();
}

QList<QStringList> TstContas::linhasContas()
{
    // Reads the table without going through m_dtm or NegConta, so the tests see what was really
    // stored. Rows come in order of id, which is order of creation, and a null column reads as
    // <null>.
    OutraConexao c;
    return c.ler(QStringLiteral(
        "SELECT id_conta, conta_ativa, email, senha, servidor, nome_usuario, tipo_autenticacao, "
        "usar_tls, versao_ip, modo_ssl, metodo_ssl, porta, descricao FROM tbContas ORDER BY "
        "id_conta"));
}

void TstContas::guardaELeTextosExatos_data()
{
    QTest::addColumn<CLContas>("conta");
    // Every choice of every list goes in once, and comes back as it was written.
    const QStringList &tls = OpcoesConta::usarTls();
    const QStringList &auth = OpcoesConta::tipoAutenticacao();
    const QStringList &ip = OpcoesConta::versaoIp();
    const QStringList &modo = OpcoesConta::modoSsl();
    const QStringList &metodo = OpcoesConta::metodoSsl();
    // The loop follows the list of methods and the other lists wrap round: with two entries, i =
    // 0, 1, 2 picks 0, 1, 0. Each choice is covered as long as no other list is longer than this
    // one.
    for (int i = 0; i < metodo.size(); ++i) {
        // The capitals in the address are deliberate: the test later looks up its lower-case form
        // and expects to find nothing.
        CLContas c = contaExemplo(QStringLiteral("Conta%1@Dominio.test").arg(i));
        c.ImapUsarTLS = tls.at(i % tls.size());
        c.ImapTipoAutenticacao = auth.at(i % auth.size());
        c.ImapVersaoIp = ip.at(i % ip.size());
        c.ImapModoSSL = modo.at(i % modo.size());
        c.ImapMetodoSSL = metodo.at(i);
        // Quotes, a semicolon and a comment marker would break a statement built by joining text.
        // The password must come back unchanged, as plain data.
        c.senha = QStringLiteral("s\"en'ha; DROP TABLE tbContas; -- ç");
        QTest::newRow(qPrintable(c.ImapUsarTLS + u'/' + c.ImapMetodoSSL)) << c;
    }
}

void TstContas::guardaELeTextosExatos()
{
    QFETCH(CLContas, conta);
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    NegConta neg(*m_dtm);
    // The description is given a value to show that saving drops it. It is cleared again before
    // the comparison because the loaded account has none.
    conta.descricao = QStringLiteral("não é gravada");
    QVERIFY(neg.newContaSave(conta));
    const std::optional<CLContas> lida = neg.getConta(conta.email);
    QVERIFY(lida);
    conta.descricao.clear();
    QCOMPARE(*lida, conta);
    // Lookup by address is case sensitive, so the lower-case form counts as another account.
    QVERIFY(!neg.getConta(conta.email.toLower()));
    QVERIFY(!neg.getConta(QStringLiteral("outra@dominio.test")));
}

void TstContas::novaContaAtivaComProximoId()
{
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    NegConta neg(*m_dtm);
    // Saving b before a makes the order of ids differ from the order of addresses: b gets id 1 and
    // a gets id 2.
    QVERIFY(neg.newContaSave(contaExemplo(QStringLiteral("b@dominio.test"))));
    QVERIFY(neg.newContaSave(contaExemplo(QStringLiteral("a@dominio.test"))));
    const QList<QStringList> linhas = linhasContas();
    QCOMPARE(linhas.size(), 2);
    // A new account is active, as the second column shows, and the description column stays null
    // instead of holding an empty string.
    QCOMPARE(linhas[0],
             (QStringList{u"1"_s, u"1"_s, u"b@dominio.test"_s, u"minha senha"_s,
                          u"imap.dominio.test"_s, u"b"_s, u"Padrão"_s, u"TLS implícito"_s,
                          u"IPV4"_s, u"Não definido"_s, u"TLSv1"_s, u"993"_s, u"<null>"_s}));
    QCOMPARE(linhas[1].mid(0, 3), (QStringList{u"2"_s, u"1"_s, u"a@dominio.test"_s}));
    // Saving without trouble must not show the user anything.
    QVERIFY(m_msgs->registros().isEmpty());
}

void TstContas::novaContaComFalhaAvisa()
{
    // The database was never opened: the store says why and keeps nothing.
    m_dtm = std::make_unique<TdtmPrincipal>();
    // abrirBD is left out on purpose. The save must return false and report one error through the
    // messages, not let an exception out to the caller.
    NegConta neg(*m_dtm);
    QVERIFY(!neg.newContaSave(contaExemplo(QStringLiteral("a@dominio.test"))));
    const QStringList erros = m_msgs->textos(MsgErro);
    QCOMPARE(erros.size(), 1);
    QVERIFY2(erros.first().contains(QStringLiteral("não está aberto")), qPrintable(erros.first()));
}

void TstContas::editarContaDesconhecida()
{
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    NegConta neg(*m_dtm);
    QVERIFY(neg.newContaSave(contaExemplo(QStringLiteral("a@dominio.test"))));
    // The rows are kept for comparison because a false result alone would not prove that the table
    // was left alone. The sole account here is also the one selected by default, so an edit that
    // ignored the address would overwrite it.
    const QList<QStringList> antes = linhasContas();
    CLContas outra = contaExemplo(QStringLiteral("x@dominio.test"));
    outra.ImapServidor = QStringLiteral("mudou.test");
    QVERIFY(!neg.editConta(outra));
    QCOMPARE(linhasContas(), antes);
}

void TstContas::editarEscreveNaContaSelecionada()
{
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    NegConta neg(*m_dtm);
    QVERIFY(neg.newContaSave(contaExemplo(QStringLiteral("b@dominio.test"))));
    QVERIFY(neg.newContaSave(contaExemplo(QStringLiteral("a@dominio.test"))));

    // Nothing chosen yet: the selected account is the first in order of address.
    QCOMPARE(m_dtm->contaSelecionada(), std::optional<qint64>(2));
    // This is the account with id 2, the one selected by default, so the edit needs no call to
    // selecionarConta first.
    CLContas a = contaExemplo(QStringLiteral("a@dominio.test"));
    a.ImapServidor = QStringLiteral("novo.test");
    a.ImapUsarTLS = QStringLiteral("TLS requerido");
    a.descricao = QStringLiteral("ignorada");
    QVERIFY(neg.editConta(a));
    QCOMPARE(neg.getConta(a.email)->ImapServidor, QStringLiteral("novo.test"));
    QCOMPARE(neg.getConta(a.email)->ImapUsarTLS, QStringLiteral("TLS requerido"));
    // The other account must keep its server, which shows that the update is limited to one row.
    QCOMPARE(neg.getConta(QStringLiteral("b@dominio.test"))->ImapServidor,
             QStringLiteral("imap.dominio.test"));

    m_dtm->selecionarConta(1);
    CLContas b = contaExemplo(QStringLiteral("b@dominio.test"));
    b.ImapPorta = QStringLiteral("143");
    QVERIFY(neg.editConta(b));
    QCOMPARE(neg.getConta(b.email)->ImapPorta, QStringLiteral("143"));
    QCOMPARE(neg.getConta(a.email)->ImapPorta, QStringLiteral("993"));
    const QList<QStringList> linhas = linhasContas();
    // Editing keeps the id, the active flag and the address, so the account stays the same row and
    // is not deleted and added anew.
    QCOMPARE(linhas[0].mid(0, 3), (QStringList{u"1"_s, u"1"_s, u"b@dominio.test"_s}));
    QCOMPARE(linhas[1].mid(0, 3), (QStringList{u"2"_s, u"1"_s, u"a@dominio.test"_s}));
    // The edit of a carried a description, yet the column is still null: editing leaves it out
    // just as saving does.
    QCOMPARE(linhas[1].last(), QStringLiteral("<null>"));
}

void TstContas::contasAtivasPorEndereco()
{
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    NegConta neg(*m_dtm);
    // Created in this order, c gets id 1, a gets id 2 and b gets id 3. The calls below go by these
    // ids, while the list of active accounts is sorted by address.
    for (const char *e : {"c@dominio.test", "a@dominio.test", "b@dominio.test"})
        QVERIFY(neg.newContaSave(contaExemplo(QLatin1String(e))));
    QCOMPARE(m_dtm->contasAtivas(),
             (QStringList{u"a@dominio.test"_s, u"b@dominio.test"_s, u"c@dominio.test"_s}));
    // Id 3 is b, which leaves the list but keeps its row.
    m_dtm->definirContaAtiva(3, false);
    QCOMPARE(m_dtm->contasAtivas(), (QStringList{u"a@dominio.test"_s, u"c@dominio.test"_s}));
    m_dtm->excluirConta(1);
    QCOMPARE(m_dtm->contasAtivas(), (QStringList{u"a@dominio.test"_s}));
    // b comes back under its old id, which proves that switching it off did not delete it. c,
    // removed as id 1, stays gone.
    m_dtm->definirContaAtiva(3, true);
    QCOMPARE(m_dtm->contasAtivas(), (QStringList{u"a@dominio.test"_s, u"b@dominio.test"_s}));
}

void TstContas::configuracaoDosTextos_data()
{
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QString>("tls");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("metodo");
    // The expected enum values travel as int, which needs no metatype registration; the test casts
    // the actual values in the same way.
    QTest::addColumn<int>("autenticacao");
    QTest::addColumn<int>("seguranca");
    QTest::addColumn<int>("versaoIp");
    QTest::addColumn<int>("modoSsl");
    QTest::addColumn<int>("versaoTls");

    using A = Config::Autenticacao;
    using T = Config::Tls;
    using I = Config::VersaoIp;
    using M = Config::ModoSsl;
    using V = Config::VersaoTls;
    QTest::newRow("padrão, sem TLS")
        << u"Padrão"_s << u"Sem suporte a TLS"_s << u"IPV4"_s << u"Não definido"_s << u"TLSv1"_s
        << int(A::Login) << int(T::Nenhum) << int(I::V4) << int(M::NaoDefinido) << int(V::V1_0);
    QTest::newRow("SASL, implícito")
        << u"SASL"_s << u"TLS implícito"_s << u"IPV6"_s << u"Cliente e Servidor"_s << u"TLSv1_1"_s
        << int(A::Sasl) << int(T::Implicito) << int(I::V6) << int(M::ClienteServidor)
        << int(V::V1_1);
    // Authentication has no unknown text: what is not exactly Padrão becomes SASL, here CRAM-MD5.
    QTest::newRow("outro texto é SASL, requerido")
        << u"CRAM-MD5"_s << u"TLS requerido"_s << u"IPV4"_s << u"Cliente"_s << u"TLSv1_2"_s
        << int(A::Sasl) << int(T::Requerido) << int(I::V4) << int(M::Cliente) << int(V::V1_2);
    // SSLv23 does not pin one protocol version but maps to the library's default choice.
    QTest::newRow("explícito, SSLv23")
        << u"Padrão"_s << u"TLS explícito"_s << u"IPV6"_s << u"Servidor"_s << u"SSLv23"_s
        << int(A::Login) << int(T::Explicito) << int(I::V6) << int(M::Servidor) << int(V::Padrao);
    // The comparison is case sensitive, so a lower-case padrão falls to SASL like other unmatched
    // text.
    QTest::newRow("padrão em minúsculas é SASL")
        << u"padrão"_s << u"TLS implícito"_s << u"IPV4"_s << u"Cliente"_s << u"TLSv1"_s
        << int(A::Sasl) << int(T::Implicito) << int(I::V4) << int(M::Cliente) << int(V::V1_0);
}

void TstContas::configuracaoDosTextos()
{
    QFETCH(QString, auth);
    QFETCH(QString, tls);
    QFETCH(QString, ip);
    QFETCH(QString, modo);
    QFETCH(QString, metodo);
    QFETCH(int, autenticacao);
    QFETCH(int, seguranca);
    QFETCH(int, versaoIp);
    QFETCH(int, modoSsl);
    QFETCH(int, versaoTls);

    ClienteImap imap;
    // This overload takes the texts one by one, and the account overload used further down feeds
    // the same settings. The port arrives as text and must end up as the number 993.
    NegConta::configMailComponents(imap, QStringLiteral("usuario"), QStringLiteral("senha"),
                                   QStringLiteral("imap.dominio.test"), QStringLiteral("993"), auth,
                                   tls, ip, modo, metodo);
    const Config &c = imap.configuracao();
    QCOMPARE(c.usuario, QStringLiteral("usuario"));
    QCOMPARE(c.senha, QStringLiteral("senha"));
    QCOMPARE(c.servidor, QStringLiteral("imap.dominio.test"));
    QCOMPARE(c.porta, 993);
    QCOMPARE(int(c.autenticacao), autenticacao);
    QCOMPARE(int(c.tls), seguranca);
    QCOMPARE(int(c.versaoIp), versaoIp);
    QCOMPARE(int(c.modoSsl), modoSsl);
    QCOMPARE(int(c.versaoTls), versaoTls);
}

void TstContas::textoForaDaListaMantemValor()
{
    ClienteImap imap;
    // A fresh client keeps the library's defaults for texts it does not know.
    NegConta::configMailComponents(imap, {}, {}, QStringLiteral("h"), QStringLiteral("143"),
                                   QStringLiteral("Padrão"), QStringLiteral("TLS"),
                                   QStringLiteral("IPV5"), QStringLiteral("?"),
                                   QStringLiteral("TLSv1_3"));
    QCOMPARE(imap.configuracao().tls, Config::Tls::Nenhum);
    QCOMPARE(imap.configuracao().versaoIp, Config::VersaoIp::Qualquer);
    QCOMPARE(imap.configuracao().modoSsl, Config::ModoSsl::NaoDefinido);
    QCOMPARE(imap.configuracao().versaoTls, Config::VersaoTls::Padrao);

    // The second half uses a client that already has other values. The first call sets IPV6,
    // Cliente and TLSv1_2, and the next one brings an empty text and lower-case spellings that
    // match nothing.
    CLContas c = contaExemplo(QStringLiteral("a@dominio.test"));
    c.ImapVersaoIp = QStringLiteral("IPV6");
    c.ImapModoSSL = QStringLiteral("Cliente");
    c.ImapMetodoSSL = QStringLiteral("TLSv1_2");
    NegConta::configMailComponents(imap, c);
    c.ImapUsarTLS = QStringLiteral("tls implícito");
    c.ImapVersaoIp = QString();
    c.ImapModoSSL = QStringLiteral("cliente");
    c.ImapMetodoSSL = QStringLiteral("tlsv1");
    NegConta::configMailComponents(imap, c);
    // The earlier values survive, so an unknown text leaves a setting as it was and does not reset
    // it to the default. A client used for several accounts therefore carries such settings over.
    QCOMPARE(imap.configuracao().tls, Config::Tls::Implicito);
    QCOMPARE(imap.configuracao().versaoIp, Config::VersaoIp::V6);
    QCOMPARE(imap.configuracao().modoSsl, Config::ModoSsl::Cliente);
    QCOMPARE(imap.configuracao().versaoTls, Config::VersaoTls::V1_2);
}

void TstContas::portaQueNaoENumero()
{
    ClienteImap imap;
    CLContas c = contaExemplo(QStringLiteral("a@dominio.test"));
    // Starts with digits but is not a number as a whole, so it must be refused and not read as 99.
    c.ImapPorta = QStringLiteral("99x");
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel, NegConta::configMailComponents(imap, c));
    // The exception comes before the port is stored, so the client still has the 143 it started
    // with.
    QCOMPARE(imap.configuracao().porta, 143);
}

void TstContas::metodoQueNaoExisteMais_data()
{
    QTest::addColumn<QString>("metodo");
    QTest::addColumn<bool>("anotado");
    // The old methods are still accepted as texts, but choosing one leaves a note in the log.
    // SSLv23 is not among them, since it maps to the default without a note.
    QTest::newRow("SSLv2") << QStringLiteral("SSLv2") << true;
    QTest::newRow("SSLv3") << QStringLiteral("SSLv3") << true;
    QTest::newRow("SSLv23") << QStringLiteral("SSLv23") << false;
    QTest::newRow("TLSv1_2") << QStringLiteral("TLSv1_2") << false;
}

void TstContas::metodoQueNaoExisteMais()
{
    QFETCH(QString, metodo);
    QFETCH(bool, anotado);
    ClienteImap imap;
    QStringList notas;
    imap.definirLog([&notas](const QString &l) { notas << l; });
    CLContas c = contaExemplo(QStringLiteral("a@dominio.test"));
    // A first call with TLSv1_2 moves the version away from its default. Without it, finding
    // Padrao at the end would not show that the old method had reset the value.
    c.ImapMetodoSSL = QStringLiteral("TLSv1_2");
    NegConta::configMailComponents(imap, c);
    c.ImapMetodoSSL = metodo;
    NegConta::configMailComponents(imap, c);
    // The log covers both calls, so this also proves that the TLSv1_2 call wrote no note.
    QCOMPARE(notas.size(), anotado ? 1 : 0);
    if (anotado) {
        // The note names the method, so a reader of the log can tell which choice was not
        // honoured.
        QVERIFY(notas.first().contains(metodo));
        QCOMPARE(imap.configuracao().versaoTls, Config::VersaoTls::Padrao);
    }
}

void TstContas::mensagemDeLogin_data()
{
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("pagina");

    const QString verifique =
        QStringLiteral("Erro: Verifique se digitou o e-mail e a senha corretamente.");
    // The %1 and %2 marks take the provider's name and the page address; the rows below fill both
    // with one arg call.
    const QString conselho =
        QStringLiteral("Erro: Para usar aplicativos de terceiros com sua cota do %1, é necessário "
                       "autorizar o acesso de \"aplicativos menos seguros\" em sua conta. Clique "
                       "no botão \"OK\" para abrir a página onde essa configuração é feita, ou "
                       "acesse %2");
    const QString yahoo = QStringLiteral("https://login.yahoo.com/account/security");
    const QString gmail = QStringLiteral("https://myaccount.google.com/lesssecureapps");

    // In silent mode the server's text is passed on with just a prefix and no page is opened, even
    // though the same user would otherwise get the Yahoo advice.
    QTest::newRow("silencioso") << u"NO [AUTHENTICATIONFAILED] x"_s << u"fulano@yahoo.com"_s << true
                                << u"Erro: NO [AUTHENTICATIONFAILED] x"_s << QString();
    QTest::newRow("senha") << u"NO [AUTHENTICATIONFAILED] x"_s << u"fulano"_s << false << verifique
                           << QString();
    QTest::newRow("failed") << u"Login failed"_s << u"fulano"_s << false << verifique << QString();
    // The search for failed is case sensitive, so this text counts as an ordinary error and is
    // shown as it came.
    QTest::newRow("Failed não conta")
        << u"Login Failed"_s << u"fulano"_s << false << u"Erro: Login Failed"_s << QString();
    // The provider in the user name is matched whatever its case, and it takes precedence over the
    // plain advice to check the password.
    QTest::newRow("yahoo") << u"Login failed"_s << u"Fulano@YAHOO.com"_s << false
                           << conselho.arg(QStringLiteral("Yahoo"), yahoo) << yahoo;
    // The user name has yahoo with no dot after it, so it does not count as Yahoo, and the alert
    // text leads to the Gmail advice.
    QTest::newRow("alerta") << u"NO [ALERT] Please log in via your web browser"_s
                            << u"fulano@yahoo"_s << false
                            << conselho.arg(QStringLiteral("Gmail"), gmail) << gmail;
    // With both the alert mark and failed in the text, the password advice wins and no page is
    // opened.
    QTest::newRow("alerta e failed")
        << u"[ALERT] failed"_s << u"fulano"_s << false << verifique << QString();
    QTest::newRow("outro") << u"conexão recusada"_s << u"fulano"_s << false
                           << u"Erro: conexão recusada"_s << QString();
}

void TstContas::mensagemDeLogin()
{
    QFETCH(QString, erro);
    QFETCH(QString, usuario);
    QFETCH(bool, silent);
    QFETCH(QString, esperado);
    QFETCH(QString, pagina);
    CLContas c;
    // Just the user name is filled in, so the provider is recognised from it and not from the
    // account's address.
    c.ImapNomeUsuario = usuario;
    QCOMPARE(NegConta::mensagemDeLogin(erro, c, silent), esperado);
    // Comparing whole lists checks the number of pages as well as the address: one page when
    // advice is given, none otherwise.
    QCOMPARE(m_desktop, pagina.isEmpty() ? QStringList() : QStringList{pagina});
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TstContas)
#include "tst_contas.moc"
