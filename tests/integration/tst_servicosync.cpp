/*
 * Exercises the sync service from end to end against an HTTP server running inside the test
 * process. A typical test scripts the server's reply for an action number, calls ServicoSync or
 * CLNegHttp, and then compares the recorded requests, the returned value and what is left in the
 * caller's queue. That action number ties things together: it is the value of the form's action
 * field, the key for scripting replies and the row name in several data tables. Settings,
 * config.txt and downloads live in a temporary program folder that is replaced between runs.
 * Settings have to be written before the service objects are built, which is why configurar ends
 * by rebuilding them.
 */
#include "../servers/ServidorHttpFixture.h"
#include "ArquivosTeste.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "net/CLNegHttp.h"
#include "net/CurlHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kEmail = QStringLiteral("eu@exemplo.com.br");
const QString kChave = QStringLiteral("k3y");
const QString kData = QStringLiteral("2024-02-03");
// Two entries are enough to show the separator; packed for upload they become "a.com;b.com.br;".
const QStringList kFila{QStringLiteral("a.com"), QStringLiteral("b.com.br")};

// Builds n distinct entries by putting the index into the template: fila(3) gives d0.com, d1.com,
// d2.com. Zero gives an empty list. The same arguments give the same list, so a test can rebuild a
// queue after the service has emptied it.
QStringList fila(int n, const QString &modelo = QStringLiteral("d%1.com"))
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << modelo.arg(i);
    return r;
}

// Keeps the order in which the fields were sent, so position i here belongs to position i of
// nomes().
QStringList valores(const ServidorHttpFixture::Pedido &p)
{
    QStringList r;
    for (const auto &c : p.campos)
        r << c.second;
    return r;
}

// A page of n lines whose first and last lines name the page; the lines between are empty.
QByteArray pagina(int numero, int n)
{
    // A page of no lines is an empty body, which the client must count as zero lines and not as
    // one blank line.
    if (n <= 0)
        return {};
    const QByteArray primeira = "p" + QByteArray::number(numero) + "-primeira";
    if (n == 1)
        return primeira;
    // n lines need n - 1 line breaks and there is none at the end: pagina(0, 3) is "p0-primeira",
    // two breaks, "p0-ultima", so the middle line is empty.
    return primeira + QByteArray(n - 1, '\n') + "p" + QByteArray::number(numero) + "-ultima";
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each row of its
// _data table, so no row sees the requests, settings or files of another. Slots ending in _data
// fill the table for the slot of the same name and are not run as tests.
class TstServicoSync : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ordemDosCampos_data();
    void ordemDosCampos();
    void linhasDoFormulario();
    void camposVaziosEAparados();
    void empacotamento();
    void respostaExata_data();
    void respostaExata();
    void paginas_data();
    void paginas();
    void emprestimoCobreUmDownload();
    void loteDominios_data();
    void loteDominios();
    void loteEmails_data();
    void loteEmails();
    void fimDeVarredura_data();
    void fimDeVarredura();
    void consentimento_data();
    void consentimento();
    void consentimentoPersistido();
    void errosPassamAdiante_data();
    void errosPassamAdiante();
    void servidorMudo();
    void tempoDeLeitura_data();
    void tempoDeLeitura();
    void getEDownload();
    void qtdEmailsOnline();
    void servicoDesligado();
    void certificadoVerificado();

private:
    // May be called again inside a test to change server or credentials. It replaces m_dtm, m_http
    // and m_sync, so pointers or references to the old objects must not be kept across the call.
    void configurar(const QString &servidor, const QString &email = kEmail,
                    const QString &chave = kChave);
    void recriar();
    // Calls one of the ten actions with fixed arguments.
    void chamar(int acao);

    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ServidorHttpFixture> m_servidor;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<CLNegHttp> m_http;
    // Built from *m_dtm and *m_http, so it is declared after them and goes away before them.
    std::unique_ptr<ServicoSync> m_sync;
};

void TstServicoSync::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    // Has to come before configurar: the objects built there must find the temporary folder, not a
    // real installation.
    definirPastaPrograma(m_pasta->path());
    m_servidor = std::make_unique<ServidorHttpFixture>();
    // A failed check here makes Qt Test skip the test function, so no test runs against a server
    // that did not start.
    QVERIFY(m_servidor->rodando());
    configurar(m_servidor->base());
}

// Takes things down in the reverse order of their use: the service before the client and data
// module it was built from, those before the server, and the folder last, because destroying
// QTemporaryDir deletes its contents.
void TstServicoSync::cleanup()
{
    m_sync.reset();
    m_http.reset();
    m_dtm.reset();
    m_servidor.reset();
    definirPastaPrograma({});
    m_pasta.reset();
}

void TstServicoSync::configurar(const QString &servidor, const QString &email, const QString &chave)
{
    const QString grupo = QStringLiteral("sync");
    AjustesInstalacao::definir(grupo, QStringLiteral("servidor"), servidor);
    AjustesInstalacao::definir(grupo, QStringLiteral("email"), email);
    AjustesInstalacao::definir(grupo, QStringLiteral("chave"), chave);
    // The rebuild comes after the three settings are stored, so the new objects start out with
    // them.
    recriar();
}

// Stands in for a program restart: state held in memory is lost, and what the new objects know
// must have come from storage. The old objects are destroyed before the new ones are made, so two
// data modules never work on the same folder at once. The server is left alone and keeps its
// recorded requests.
void TstServicoSync::recriar()
{
    m_sync.reset();
    m_http.reset();
    m_dtm.reset();
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_http = std::make_unique<CLNegHttp>();
    m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_http);
}

// Results are dropped, because the callers look at the recorded request or at whether an exception
// came out. The case numbers must match the action values sent in the form.
void TstServicoSync::chamar(int acao)
{
    switch (acao) {
    case 1: m_sync->sincronizarSitesValidos(kFila); break;
    case 2: m_sync->podeSincronizar(); break;
    case 3: m_sync->getSitesMXValidos(kData); break;
    case 4: m_sync->sincronizarSitesInValidos(kFila); break;
    case 5: m_sync->getSitesMXInValidos(kData); break;
    case 6: m_sync->getSitesMXDatas(); break;
    case 7: m_sync->setCompartilha(true); break;
    case 8: m_sync->sincronizarEmailsInValidos(kFila); break;
    case 9: m_sync->getOnlineEmailsInvalidos(kData); break;
    case 10: m_sync->getOnlineEmailData(); break;
    // QFAIL returns from chamar alone; the calling test goes on, but is already marked as failed.
    default: QFAIL("ação desconhecida");
    }
}

void TstServicoSync::ordemDosCampos_data()
{
    QTest::addColumn<int>("acao");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QStringList>("valores");

    // Three field layouts cover nine of the actions: uploads 1, 4 and 8, paged downloads 3, 5 and
    // 9, and plain queries 2, 6 and 10. Action 7 has one of its own.
    const QStringList upload{QStringLiteral("email"), QStringLiteral("chave"),
                             QStringLiteral("action"), QStringLiteral("dados")};
    const QStringList pagina{QStringLiteral("email"), QStringLiteral("chave"),
                             QStringLiteral("page"), QStringLiteral("date"),
                             QStringLiteral("action")};
    const QStringList simples{QStringLiteral("email"), QStringLiteral("chave"),
                              QStringLiteral("action")};
    const QString dados = QStringLiteral("a.com;b.com.br;");
    // Names and values are parallel lists, so each row must give them the same length and order.
    const auto linha = [&](int acao, const QStringList &nomes, const QStringList &valores) {
        QTest::addRow("ação %d", acao) << acao << nomes << valores;
    };
    linha(1, upload, {kEmail, kChave, QStringLiteral("1"), dados});
    linha(2, simples, {kEmail, kChave, QStringLiteral("2")});
    // Paged downloads start at page 0, and the test accepts one request, so no later page may
    // appear here.
    linha(3, pagina, {kEmail, kChave, QStringLiteral("0"), kData, QStringLiteral("3")});
    linha(4, upload, {kEmail, kChave, QStringLiteral("4"), dados});
    linha(5, pagina, {kEmail, kChave, QStringLiteral("0"), kData, QStringLiteral("5")});
    linha(6, simples, {kEmail, kChave, QStringLiteral("6")});
    linha(7,
          {QStringLiteral("email"), QStringLiteral("chave"), QStringLiteral("compartilha"),
           QStringLiteral("action")},
          {kEmail, kChave, QStringLiteral("true"), QStringLiteral("7")});
    linha(8, upload, {kEmail, kChave, QStringLiteral("8"), dados});
    linha(9, pagina, {kEmail, kChave, QStringLiteral("0"), kData, QStringLiteral("9")});
    linha(10, simples, {kEmail, kChave, QStringLiteral("10")});
}

void TstServicoSync::ordemDosCampos()
{
    QFETCH(int, acao);
    QFETCH(QStringList, nomes);
    QFETCH(QStringList, valores);

    m_dtm->setCompartilha(true); // action 8 asks nothing while sharing is off
    chamar(acao);
    const auto pedidos = m_servidor->pedidos();
    // Comes before the at(0) calls below, which need at least one recorded request.
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QStringLiteral("POST"));
    QCOMPARE(pedidos.at(0).caminho, QStringLiteral("/tarvimel/bin/sync.php"));
    QCOMPARE(pedidos.at(0).nomes(), nomes);
    // The leading :: is needed because the local variable made by QFETCH hides the helper function
    // of the same name.
    QCOMPARE(::valores(pedidos.at(0)), valores);
}

void TstServicoSync::linhasDoFormulario()
{
    CLNegHttp http;
    const QString url = m_servidor->base() + QStringLiteral("/tarvimel/bin/sync.php");
    m_servidor->responder(2, "  sim \r\n");
    // Names and values are trimmed, so "  action = 2 " arrives as action and 2. The split is at
    // the first equals sign, so "igual=a=b" keeps "a=b". Lines with an empty or blank value,
    // without an equals sign or without a name are dropped, which leaves three fields out of eight
    // lines.
    const QString resposta =
        http.IDHttpPost(url, {QStringLiteral("  action = 2 "), QStringLiteral("vazio="),
                              QStringLiteral("brancos=   "), QStringLiteral("igual=a=b"),
                              QStringLiteral("semigual"), QString(), QStringLiteral("=sem nome"),
                              QStringLiteral("acentuado=ação ç")});
    // The client hands the reply back untouched, blanks and line break included; trimming before
    // comparison is left to ServicoSync.
    QCOMPARE(resposta, QStringLiteral("  sim \r\n"));
    const auto pedidos = m_servidor->pedidos();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).nomes(), (QStringList{QStringLiteral("action"), QStringLiteral("igual"),
                                                 QStringLiteral("acentuado")}));
    QCOMPARE(valores(pedidos.at(0)),
             (QStringList{QStringLiteral("2"), QStringLiteral("a=b"), QStringLiteral("ação ç")}));

    // Fields set by name: a second value replaces the first, an empty one removes it.
    QStringList campos;
    CLNegHttp::definirCampo(campos, QStringLiteral("email"), QStringLiteral("x"));
    CLNegHttp::definirCampo(campos, QStringLiteral("action"), QStringLiteral("1"));
    // Names match without regard to case. The replaced line keeps its place in the list but takes
    // the new spelling, giving "EMAIL=y" ahead of "action=1".
    CLNegHttp::definirCampo(campos, QStringLiteral("EMAIL"), QStringLiteral("y"));
    QCOMPARE(campos, (QStringList{QStringLiteral("EMAIL=y"), QStringLiteral("action=1")}));
    CLNegHttp::definirCampo(campos, QStringLiteral("email"), QString());
    // The carriage return and the line feed each turn into a space, hence two spaces in the
    // expected text. Left in, they would let a value add a form line of its own, here a second
    // action field.
    CLNegHttp::definirCampo(campos, QStringLiteral("dados"), QStringLiteral("a\r\naction=9"));
    QCOMPARE(campos,
             (QStringList{QStringLiteral("action=1"), QStringLiteral("dados=a  action=9")}));
    QCOMPARE(CLNegHttp::valorCampo(campos, QStringLiteral("Action")), QStringLiteral("1"));
    // A field that is not there reads as an empty string, the same as QString().
    QCOMPARE(CLNegHttp::valorCampo(campos, QStringLiteral("page")), QString());
}

void TstServicoSync::camposVaziosEAparados()
{
    // The e-mail is empty and the key has blanks around it. The first must vanish from the form,
    // which moves chave to the front, and the second must arrive trimmed.
    configurar(m_servidor->base(), QString(), QStringLiteral("  k3y  "));
    QVERIFY(m_sync->podeSincronizar());
    QVERIFY(m_sync->sincronizarSitesValidos({QStringLiteral("   a.com"), QStringLiteral("b.com")}));
    m_sync->getSitesMXValidos(QStringLiteral("  2024-02-03 \t"));

    const auto pedidos = m_servidor->pedidos();
    QCOMPARE(pedidos.size(), 3);
    for (const auto &p : pedidos) {
        // On failure the message lists the field names that were sent.
        QVERIFY2(!p.tem(QStringLiteral("email")), qPrintable(p.nomes().join(u',')));
        QCOMPARE(p.nomes().first(), QStringLiteral("chave"));
        QCOMPARE(p.campo(QStringLiteral("chave")), QStringLiteral("k3y"));
    }
    // The blanks before the first entry do not reach the server, although the packed text is built
    // from the entries.
    QCOMPARE(pedidos.at(1).campo(QStringLiteral("dados")), QStringLiteral("a.com;b.com;"));
    QCOMPARE(pedidos.at(2).campo(QStringLiteral("date")), QStringLiteral("2024-02-03"));
}

void TstServicoSync::empacotamento()
{
    // Every entry is followed by a semicolon, the last one too, so an empty list packs to an empty
    // string and not to a lone separator.
    QCOMPARE(ServicoSync::empacotar({}), QString());
    QCOMPARE(ServicoSync::empacotar({QStringLiteral("a.com")}), QStringLiteral("a.com;"));
    // A line break inside an entry is a separator too, so no entry can start a form line.
    QCOMPARE(ServicoSync::empacotar({QStringLiteral("a.com\r\nb.com"), QStringLiteral("c.com")}),
             QStringLiteral("a.com;b.com;c.com;"));

    m_dtm->setCompartilha(true);
    // Accented letters on both sides of the @ must come through the form encoding and the server's
    // decoding unchanged.
    QVERIFY(m_sync->sincronizarEmailsInValidos(
        {QStringLiteral("joão@ação.com.br"), QStringLiteral("zé@b.com")}));
    const auto pedidos = m_servidor->pedidos();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).campo(QStringLiteral("dados")),
             QStringLiteral("joão@ação.com.br;zé@b.com;"));
}

void TstServicoSync::respostaExata_data()
{
    QTest::addColumn<int>("acao");
    QTest::addColumn<QByteArray>("resposta");
    // The comparison under test trims the whole reply and then wants an exact, case-sensitive
    // match: "sim" for action 2, "inseriu" for the uploads. Blanks and line breaks around the word
    // are ignored, while anything else left after trimming makes the answer false.
    QTest::addColumn<bool>("sim");

    QTest::newRow("sim") << 2 << QByteArray("sim") << true;
    QTest::newRow("sim entre brancos") << 2 << QByteArray(" \t sim \r\n\r\n") << true;
    QTest::newRow("Sim") << 2 << QByteArray("Sim") << false;
    QTest::newRow("SIM") << 2 << QByteArray("SIM") << false;
    QTest::newRow("sim e mais texto") << 2 << QByteArray("sim agora") << false;
    QTest::newRow("sim e outra linha") << 2 << QByteArray("sim\r\nnão") << false;
    QTest::newRow("vazia") << 2 << QByteArray() << false;
    QTest::newRow("inseriu") << 1 << QByteArray("inseriu\n") << true;
    QTest::newRow("Inseriu") << 1 << QByteArray("Inseriu") << false;
    QTest::newRow("INSERIU ação 4") << 4 << QByteArray("INSERIU") << false;
    QTest::newRow("inseriu ação 4") << 4 << QByteArray("inseriu") << true;
    // Trimming does not touch the break in the middle, so the text is still two words and does not
    // match.
    QTest::newRow("inseriu e mais ação 8") << 8 << QByteArray("inseriu\ninseriu") << false;
    QTest::newRow("inseriu ação 8") << 8 << QByteArray("  inseriu") << true;
}

void TstServicoSync::respostaExata()
{
    QFETCH(int, acao);
    QFETCH(QByteArray, resposta);
    QFETCH(bool, sim);

    m_dtm->setCompartilha(true);
    m_servidor->responder(acao, resposta);
    // Starts as false, so an action missing from the switch sends nothing and is caught by the
    // request count below.
    bool r = false;
    switch (acao) {
    case 1: r = m_sync->sincronizarSitesValidos(kFila); break;
    case 2: r = m_sync->podeSincronizar(); break;
    case 4: r = m_sync->sincronizarSitesInValidos(kFila); break;
    case 8: r = m_sync->sincronizarEmailsInValidos(kFila); break;
    }
    QCOMPARE(r, sim);
    // A reply that is not the expected word counts as a refusal and is not retried.
    QCOMPARE(m_servidor->pedidos().size(), 1);
}

void TstServicoSync::paginas_data()
{
    QTest::addColumn<int>("acao");
    QTest::addColumn<QList<int>>("tamanhos");
    // Number of requests the client should make. A page with fewer than kLinhasPorPagina lines is
    // the last one; a full page makes the client ask for the next.
    QTest::addColumn<int>("pedidas");

    const int cheia = ServicoSync::kLinhasPorPagina;
    QTest::newRow("vazia") << 3 << QList<int>{0} << 1;
    QTest::newRow("curta") << 5 << QList<int>{3} << 1;
    QTest::newRow("uma linha a menos") << 9 << QList<int>{cheia - 1} << 1;
    QTest::newRow("cheia pede a seguinte") << 3 << QList<int>{cheia, cheia - 1} << 2;
    // When the data ends exactly on a page boundary, it takes one more request, with an empty page
    // as answer, to find out.
    QTest::newRow("cheia e vazia") << 9 << QList<int>{cheia, 0} << 2;
    // Pages 0 to 10 are all full, which makes 11 requests, and page 11 must not be asked for. The
    // parentheses matter: QList<int>(11, cheia) is eleven equal entries, while braces would make a
    // list of two.
    QTest::newRow("página 10 encerra") << 5 << QList<int>(11, cheia) << 11;
}

void TstServicoSync::paginas()
{
    QFETCH(int, acao);
    QFETCH(QList<int>, tamanhos);
    QFETCH(int, pedidas);

    // Pages past the list are full, so only the client's own limit can end the download.
    m_servidor->roteiro(acao, [tamanhos](const ServidorHttpFixture::Pedido &p) {
        const int n = p.campo(QStringLiteral("page")).toInt();
        return ServidorHttpFixture::Resposta{
            pagina(n, n < tamanhos.size() ? tamanhos.at(n) : ServicoSync::kLinhasPorPagina)};
    });

    QStringList linhas;
    switch (acao) {
    case 3: linhas = m_sync->getSitesMXValidos(kData); break;
    case 5: linhas = m_sync->getSitesMXInValidos(kData); break;
    case 9: linhas = m_sync->getOnlineEmailsInvalidos(kData); break;
    }

    const auto pedidos = m_servidor->pedidos();
    QCOMPARE(pedidos.size(), pedidas);
    // Index in linhas where the current page begins. For sizes cheia and cheia - 1, page 1 starts
    // at cheia, its last line is at 2 * cheia - 2 and the total is 2 * cheia - 1.
    qsizetype esperadas = 0;
    for (int i = 0; i < pedidas; ++i) {
        QCOMPARE(pedidos.at(i).campo(QStringLiteral("page")), QString::number(i));
        QCOMPARE(pedidos.at(i).campo(QStringLiteral("date")), kData);
        QCOMPARE(pedidos.at(i).acao(), QString::number(acao));
        // Falls back to a full page past the end of the list, the same rule the scripted server
        // uses.
        const int n = tamanhos.value(i, ServicoSync::kLinhasPorPagina);
        // Every page's lines, in order.
        if (n > 0) {
            QCOMPARE(linhas.at(esperadas), QStringLiteral("p%1-primeira").arg(i));
            // A page of one line has no "-ultima" line, as pagina returns just the first.
            if (n > 1)
                QCOMPARE(linhas.at(esperadas + n - 1), QStringLiteral("p%1-ultima").arg(i));
        }
        esperadas += n;
    }
    // The total includes the empty lines inside a page, so dropping blank lines would fail here;
    // an empty page must add nothing.
    QCOMPARE(linhas.size(), esperadas);
}

// A loan lends the caller's CurlEasy to m_http for one operation. A paged download is one
// operation however many pages it takes, and after it m_http must have let go of the pointer,
// since the lent object is a local of the caller.
void TstServicoSync::emprestimoCobreUmDownload()
{
    const int cheia = ServicoSync::kLinhasPorPagina;
    const QList<int> tamanhos{cheia, cheia, 2};
    m_servidor->roteiro(3, [tamanhos](const ServidorHttpFixture::Pedido &p) {
        const int n = p.campo(QStringLiteral("page")).toInt();
        // value(n) gives 0 past the end of the list, so a page that should not be asked for would
        // come back empty.
        return ServidorHttpFixture::Resposta{pagina(n, tamanhos.value(n))};
    });

    // The lender's progress function sees every transfer that went through its client.
    QList<qint64> totais;
    qint64 chamadas = 0;
    CurlEasy emprestado;
    emprestado.definirProgresso([&](qint64, qint64 total) {
        ++chamadas;
        // A total of zero is skipped, as curl reports that while the size is unknown. The callback
        // runs many times per transfer, so each size is noted once; pages 0 and 1 have bodies of
        // equal length and share an entry.
        if (total > 0 && !totais.contains(total))
            totais << total;
    });

    m_http->emprestar(&emprestado);
    const QStringList linhas = m_sync->getSitesMXValidos(kData);
    QCOMPARE(linhas.size(), cheia + cheia + 2);
    QCOMPARE(m_servidor->pedidos().size(), 3);
    // Seeing the size of each page's body among the totals shows that the transfers really went
    // through the lent client.
    for (int i = 0; i < tamanhos.size(); ++i)
        QVERIFY2(totais.contains(pagina(i, tamanhos.at(i)).size()), qPrintable(QString::number(i)));
    // Both the flag and the pointer are cleared, so nothing in m_http refers to emprestado any
    // longer.
    QVERIFY(!m_http->gUsarHttp);
    QVERIFY(!m_http->gHttp);

    // The loan is over: the next request goes through a client of its own.
    const qint64 antes = chamadas;
    QVERIFY(m_sync->podeSincronizar());
    QCOMPARE(chamadas, antes);

    // A loan for a single request covers that one only.
    m_http->emprestar(&emprestado);
    QVERIFY(m_sync->podeSincronizar());
    QVERIFY(chamadas > antes);
    const qint64 depois = chamadas;
    QVERIFY(m_sync->podeSincronizar());
    QCOMPARE(chamadas, depois);

    // The loan also ends when the request fails.
    m_servidor->responder(2, "falhou", 500);
    m_http->emprestar(&emprestado);
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel, m_sync->podeSincronizar());
    // The exception leaves podeSincronizar early, and the loan must be given up on that path too.
    QVERIFY(!m_http->gUsarHttp);
}

void TstServicoSync::loteDominios_data()
{
    QTest::addColumn<int>("validos");
    QTest::addColumn<int>("invalidos");
    QTest::addColumn<bool>("compartilha");
    QTest::addColumn<bool>("podeSincronizar");
    QTest::addColumn<bool>("syncCheck");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QStringList>("acoes");
    QTest::addColumn<int>("restamValidos");
    QTest::addColumn<int>("restamInvalidos");
    // How often the label is shown and hidden again; the test expects two callback calls for each
    // time.
    QTest::addColumn<int>("vezesLabel");

    const QByteArray ok("inseriu");
    const QStringList nenhuma;
    const QStringList uma{QStringLiteral("1")};
    // One line short of the 50 that start an upload: no request, both queues kept and the label
    // never shown.
    QTest::newRow("49 esperam") << 49 << 49 << true << true << true << 200 << ok << nenhuma << 49
                                << 49 << 0;
    QTest::newRow("50 válidos vão")
        << 50 << 0 << true << true << true << 200 << ok << uma << 0 << 0 << 1;
    QTest::newRow("50 inválidos vão") << 0 << 50 << true << true << true << 200 << ok
                                      << QStringList{QStringLiteral("4")} << 0 << 0 << 1;
    // Each queue gets its own upload and its own turn of the label, with action 1 ahead of action
    // 4.
    QTest::newRow("as duas filas, válidos antes")
        << 60 << 70 << true << true << true << 200 << ok
        << QStringList{QStringLiteral("1"), QStringLiteral("4")} << 0 << 0 << 2;
    QTest::newRow("250 vão") << 250 << 0 << true << true << true << 200 << ok << uma << 0 << 0 << 1;
    // More than 250 lines is too much for this step: nothing is sent and the queue stays, yet the
    // label is still shown and hidden once.
    QTest::newRow("251 ficam") << 251 << 0 << true << true << true << 200 << ok << nenhuma << 251
                               << 0 << 1;
    // The queue is emptied after an accepted upload, so a refusal or a server error leaves the
    // lines for a later try.
    QTest::newRow("resposta diferente guarda a fila")
        << 50 << 0 << true << true << true << 200 << QByteArray("Inseriu") << uma << 50 << 0 << 1;
    QTest::newRow("erro do servidor guarda a fila")
        << 50 << 0 << true << true << true << 500 << ok << uma << 50 << 0 << 1;
    // With sharing off both queues are emptied without a request, unlike the e-mail queue, which
    // is kept in that case.
    QTest::newRow("sem compartilhar esvazia")
        << 60 << 70 << false << true << true << 200 << ok << nenhuma << 0 << 0 << 0;
    // Missing permission and pending definitions stop the step before any request, but unlike
    // sharing turned off they leave the queues alone.
    QTest::newRow("sem permissão do serviço")
        << 50 << 50 << true << false << true << 200 << ok << nenhuma << 50 << 50 << 0;
    QTest::newRow("definições pendentes")
        << 50 << 50 << true << true << false << 200 << ok << nenhuma << 50 << 50 << 0;
}

void TstServicoSync::loteDominios()
{
    QFETCH(int, validos);
    QFETCH(int, invalidos);
    QFETCH(bool, compartilha);
    QFETCH(bool, podeSincronizar);
    QFETCH(bool, syncCheck);
    QFETCH(int, status);
    QFETCH(QByteArray, resposta);
    QFETCH(QStringList, acoes);
    QFETCH(int, restamValidos);
    QFETCH(int, restamInvalidos);
    QFETCH(int, vezesLabel);

    m_dtm->setCompartilha(compartilha);
    // Set directly on the data module, so the step can be tested without an action 2 request that
    // would show up among the recorded ones.
    m_dtm->gPodeSincronizar = podeSincronizar;
    m_dtm->gSyncCheck = syncCheck;
    for (const int acao : {1, 4})
        m_servidor->responder(acao, resposta, status);

    QStringList gSyncValidos = fila(validos, QStringLiteral("v%1.com"));
    QStringList gSyncInvalidos = fila(invalidos, QStringLiteral("i%1.com"));
    // Copied beforehand because the step changes the queue in place; the copy serves to check both
    // what was kept and what was sent.
    const QStringList validosAntes = gSyncValidos;
    QList<bool> label;
    m_sync->passoUploadDominios(gSyncValidos, gSyncInvalidos,
                                [&](bool visivel) { label << visivel; });

    const auto pedidos = m_servidor->pedidos();
    QStringList feitas;
    for (const auto &p : pedidos)
        feitas << p.acao();
    QCOMPARE(feitas, acoes);
    QCOMPARE(gSyncValidos.size(), restamValidos);
    QCOMPARE(gSyncInvalidos.size(), restamInvalidos);
    if (restamValidos)
        QCOMPARE(gSyncValidos, validosAntes);
    // Even positions must be true and odd ones false: each show is followed by a hide, also when
    // the upload failed, so the label is not left on screen.
    QCOMPARE(label.size(), 2 * vezesLabel);
    for (int i = 0; i < label.size(); ++i)
        QCOMPARE(label.at(i), i % 2 == 0);
    // An upload carries exactly the queued lines.
    if (acoes.value(0) == QLatin1String("1"))
        QCOMPARE(pedidos.at(0).campo(QStringLiteral("dados")),
                 ServicoSync::empacotar(validosAntes));
}

void TstServicoSync::loteEmails_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<bool>("compartilha");
    QTest::addColumn<bool>("podeSincronizar");
    QTest::addColumn<bool>("enviada");
    QTest::addColumn<int>("restam");

    // The e-mail queue starts an upload at 20 entries, not 50, and shares the upper limit: 250 go
    // in one request, 251 are held until the end of the scan.
    QTest::newRow("19 esperam") << 19 << true << true << false << 19;
    QTest::newRow("20 vão") << 20 << true << true << true << 0;
    QTest::newRow("250 vão") << 250 << true << true << true << 0;
    QTest::newRow("251 esperam o fim") << 251 << true << true << false << 251;
    // Sharing turned off blocks the upload but keeps the e-mails, where the domain queues would be
    // emptied.
    QTest::newRow("sem compartilhar") << 20 << false << true << false << 20;
    QTest::newRow("sem permissão do serviço") << 20 << true << false << false << 20;
}

void TstServicoSync::loteEmails()
{
    QFETCH(int, tamanho);
    QFETCH(bool, compartilha);
    QFETCH(bool, podeSincronizar);
    QFETCH(bool, enviada);
    QFETCH(int, restam);

    m_dtm->setCompartilha(compartilha);
    m_dtm->gPodeSincronizar = podeSincronizar;
    QStringList gEmailsInvalidos = fila(tamanho, QStringLiteral("x%1@a.com"));
    int label = 0;
    m_sync->passoUploadEmails(gEmailsInvalidos, [&](bool) { ++label; });

    const auto pedidos = m_servidor->pedidos();
    QCOMPARE(pedidos.size(), enviada ? 1 : 0);
    if (enviada) {
        QCOMPARE(pedidos.at(0).acao(), QStringLiteral("8"));
        // The list is built anew for the comparison, since a successful upload has emptied the
        // original.
        QCOMPARE(pedidos.at(0).campo(QStringLiteral("dados")),
                 ServicoSync::empacotar(fila(tamanho, QStringLiteral("x%1@a.com"))));
    }
    QCOMPARE(gEmailsInvalidos.size(), restam);
}

void TstServicoSync::fimDeVarredura_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<bool>("compartilha");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<int>("pedidos");
    QTest::addColumn<int>("restam");

    QTest::newRow("3 restantes vão") << 3 << true << QByteArray("inseriu") << 1 << 0;
    // The last upload has no minimum and no limit of 250: the whole queue goes in a single
    // request, which is how a queue too long for the periodic step gets sent.
    QTest::newRow("400 vão de uma vez") << 400 << true << QByteArray("inseriu") << 1 << 0;
    // A reply other than "inseriu" keeps the entries, as in the periodic step.
    QTest::newRow("recusados ficam") << 3 << true << QByteArray("não") << 1 << 3;
    QTest::newRow("fila vazia não pede") << 0 << true << QByteArray("inseriu") << 0 << 0;
    QTest::newRow("sem compartilhar não pede") << 3 << false << QByteArray("inseriu") << 0 << 3;
}

void TstServicoSync::fimDeVarredura()
{
    QFETCH(int, tamanho);
    QFETCH(bool, compartilha);
    QFETCH(QByteArray, resposta);
    QFETCH(int, pedidos);
    QFETCH(int, restam);

    m_dtm->setCompartilha(compartilha);
    m_dtm->gPodeSincronizar = false; // the end of a scan does not ask
    m_servidor->responder(8, resposta);
    QStringList gEmailsInvalidos = fila(tamanho, QStringLiteral("x%1@a.com"));
    m_sync->uploadFimVarredura(gEmailsInvalidos);
    QCOMPARE(m_servidor->pedidos().size(), pedidos);
    QCOMPARE(gEmailsInvalidos.size(), restam);
}

void TstServicoSync::consentimento_data()
{
    QTest::addColumn<bool>("antes");
    QTest::addColumn<bool>("desejo");
    QTest::addColumn<QByteArray>("resposta");
    // State expected after the call. It follows the server's reply and not the wish: sharing is on
    // only when the reply has the exact line "compartilha=1".
    QTest::addColumn<bool>("depois");

    QTest::newRow("ativar") << false << true << QByteArray("compartilha=1") << true;
    QTest::newRow("ativar, linha entre outras")
        << false << true << QByteArray("ok=1\r\ncompartilha=1\r\n") << true;
    QTest::newRow("desativar") << true << false << QByteArray("compartilha=0") << false;
    // Sharing was on and was asked to stay on, but the reply does not confirm it, so it goes off.
    // Missing confirmation counts as no consent.
    QTest::newRow("sem a linha desliga") << true << true << QByteArray("ok") << false;
    QTest::newRow("resposta vazia desliga") << true << true << QByteArray() << false;
    QTest::newRow("maiúsculas não valem") << false << true << QByteArray("Compartilha=1") << false;
    QTest::newRow("valor com texto a mais")
        << false << true << QByteArray("compartilha=1 sim") << false;
    // The first compartilha line decides, so a later "=1" cannot undo an earlier "=0".
    QTest::newRow("vale a primeira linha")
        << false << true << QByteArray("compartilha=0\ncompartilha=1") << false;
}

void TstServicoSync::consentimento()
{
    QFETCH(bool, antes);
    QFETCH(bool, desejo);
    QFETCH(QByteArray, resposta);
    QFETCH(bool, depois);

    m_dtm->setCompartilha(antes);
    m_servidor->responder(7, resposta);
    // The return value is the resulting state, not a sign of success: turning sharing off gives
    // false when it worked.
    QCOMPARE(m_sync->setCompartilha(desejo), depois);
    QCOMPARE(m_sync->compartilha(), depois);
    QCOMPARE(m_dtm->compartilha(), depois);
    // The wish travels as true or false, while the server answers with 1 or 0; config.txt uses
    // true and false again.
    QCOMPARE(m_servidor->pedidos().at(0).campo(QStringLiteral("compartilha")),
             desejo ? QStringLiteral("true") : QStringLiteral("false"));

    // Kept in config.txt for the next start.
    QCOMPARE(m_dtm->valorConfig(QStringLiteral("compartilha")),
             depois ? QStringLiteral("true") : QStringLiteral("false"));
    // New objects have to read the state back from disk, which shows that it was saved and not
    // just held in memory.
    recriar();
    QCOMPARE(m_sync->compartilha(), depois);
}

void TstServicoSync::consentimentoPersistido()
{
    // Absent from config.txt: off.
    QVERIFY(!m_sync->compartilha());
    // No reply is scripted here, so this relies on the fixture's own answer to action 7 confirming
    // the wish.
    QVERIFY(m_sync->setCompartilha(true));
    const QString config =
        QString::fromUtf8(lerBytes(caminhoPrograma(QStringLiteral("config.txt"))));
    QVERIFY2(config.contains(QStringLiteral("compartilha=true")), qPrintable(config));
    recriar();
    QVERIFY(m_sync->compartilha());

    // Other lines of config.txt stay as they were.
    m_dtm->definirConfig(QStringLiteral("check_definition"), QStringLiteral("true"));
    // Saved before the consent changes, so the check further down shows that writing compartilha
    // keeps a line it does not own.
    m_dtm->saveConfig();
    QVERIFY(!m_sync->setCompartilha(false));
    recriar();
    QVERIFY(!m_sync->compartilha());
    QCOMPARE(m_dtm->valorConfig(QStringLiteral("check_definition")), QStringLiteral("true"));

    // A failed consent post changes nothing.
    m_servidor->responder(7, "falhou", 503);
    // Sharing is off at this point and the wish is to turn it on, so a change made before the
    // reply arrived would be visible afterwards.
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel, m_sync->setCompartilha(true));
    QVERIFY(!m_sync->compartilha());
}

void TstServicoSync::errosPassamAdiante_data()
{
    QTest::addColumn<int>("acao");
    QTest::addColumn<bool>("passaAdiante");

    for (int acao = 1; acao <= 10; ++acao) {
        // Uploads turn a failure into a false result, so the caller just keeps its queue; the
        // other seven actions let ErroTarvimel through.
        const bool upload = acao == 1 || acao == 4 || acao == 8;
        QTest::addRow("ação %d", acao) << acao << !upload;
    }
}

void TstServicoSync::errosPassamAdiante()
{
    QFETCH(int, acao);
    QFETCH(bool, passaAdiante);

    m_dtm->setCompartilha(true);
    m_servidor->responder(acao, "falhou", 500);
    bool lancou = false;
    try {
        chamar(acao);
    } catch (const ErroTarvimel &e) {
        lancou = true;
        // The status code must be in the message so the user can tell what happened, and the key
        // must not be, because messages may be shown or logged.
        QVERIFY2(e.mensagem().contains(QStringLiteral("500")), qPrintable(e.mensagem()));
        QVERIFY(!e.mensagem().contains(kChave));
    }
    QCOMPARE(lancou, passaAdiante);
    // One request also in the failing case: neither kind of action tries again by itself.
    QCOMPARE(m_servidor->pedidos().size(), 1);
}

void TstServicoSync::servidorMudo()
{
    const PortaMuda muda;
    QVERIFY(muda.porta() > 0);
    // Rebuilds the objects against the silent port; m_servidor keeps running but gets nothing.
    configurar(QStringLiteral("http://127.0.0.1:%1").arg(muda.porta()));

    // Not a word from the server: the read time-out ends each request.
    try {
        m_sync->podeSincronizar();
        QFAIL("um servidor calado deu permissão");
    } catch (const ErroTarvimel &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("não respondeu a tempo")),
                 qPrintable(e.mensagem()));
    }
    // The same time-out that threw above comes back as false here, as for any other failed upload.
    QVERIFY(!m_sync->sincronizarSitesValidos(kFila));

    const QString destino = m_pasta->filePath(QStringLiteral("buildatual.txt"));
    // A download also reports failure by its result, and it must not leave an empty or partial
    // file behind.
    QVERIFY(!m_http->IDHttpDownload(QStringLiteral("http://127.0.0.1:%1/x").arg(muda.porta()),
                                    destino));
    QVERIFY(!QFile::exists(destino));
}

void TstServicoSync::tempoDeLeitura_data()
{
    using Pedaco = ServidorHttpFixture::Pedaco;
    // The delay before the reply starts. Each piece in the next column has a delay of its own, in
    // milliseconds, which passes before its bytes are sent.
    QTest::addColumn<int>("atrasoMs");
    QTest::addColumn<QList<Pedaco>>("pedacos");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("resposta depois de 8 s") << 8000 << QList<Pedaco>{{0, "sim"}} << false;
    // The first byte arrives at once and then there is silence, so the limit must also hold in the
    // middle of a reply.
    QTest::newRow("para depois de começar") << 0 << QList<Pedaco>{{0, "s"}, {60000, "im"}} << false;
    QTest::newRow("resposta depois de 3 s") << 3000 << QList<Pedaco>{{0, "sim"}} << true;
    // 7.5 s in all, but never 5 s without a byte.
    QTest::newRow("aos poucos")
        << 0 << QList<Pedaco>{{0, " "}, {2500, "s"}, {2500, "i"}, {2500, "m"}} << true;
}

void TstServicoSync::tempoDeLeitura()
{
    QFETCH(int, atrasoMs);
    QFETCH(QList<ServidorHttpFixture::Pedaco>, pedacos);
    QFETCH(bool, aceita);
    ServidorHttpFixture::Resposta resposta;
    resposta.atrasoMs = atrasoMs;
    resposta.pedacos = pedacos;
    m_servidor->responder(2, resposta);

    // 5 s without a byte, counted from the request, ends it.
    QElapsedTimer relogio;
    relogio.start();
    try {
        // Also covers the reply sent in pieces: " ", "s", "i", "m" join to " sim", which is
        // accepted after trimming.
        QCOMPARE(m_sync->podeSincronizar(), true);
        QVERIFY(aceita);
    } catch (const ErroTarvimel &e) {
        QVERIFY2(!aceita, qPrintable(e.mensagem()));
        QVERIFY2(e.mensagem().contains(QStringLiteral("não respondeu a tempo")),
                 qPrintable(e.mensagem()));
        // The lower bound leaves 100 ms for timer inaccuracy below 5 s. The upper bound is the
        // moment the 8 s reply would arrive, so the request must have ended by time-out and not by
        // an answer.
        QVERIFY2(relogio.elapsed() >= 4900 && relogio.elapsed() < 8000,
                 qPrintable(QString::number(relogio.elapsed())));
    }
}

void TstServicoSync::getEDownload()
{
    const QString caminho = QStringLiteral("/tarvimel/download/buildatual.txt");
    m_servidor->servirArquivo(caminho, "651\r\n");
    const QString url = m_servidor->base() + caminho;

    // The query string goes out with the GET and comes back as fields v and w, apart from the
    // path. The text is returned with its line break.
    QCOMPARE(m_http->navegarHTTP(url + QStringLiteral("?v=1&w=dois")), QStringLiteral("651\r\n"));
    const auto pedidos = m_servidor->pedidos();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QStringLiteral("GET"));
    QCOMPARE(pedidos.at(0).caminho, caminho);
    QCOMPARE(pedidos.at(0).nomes(), (QStringList{QStringLiteral("v"), QStringLiteral("w")}));
    // A page the server does not have throws for a GET, whereas the download further down returns
    // false for the same address.
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel,
                             m_http->navegarHTTP(m_servidor->base() + QStringLiteral("/nada")));

    // A download replaces the file only when it arrived whole.
    QDir pasta(m_pasta->filePath(QStringLiteral("baixados")));
    QVERIFY(pasta.mkpath(QStringLiteral(".")));
    const QString destino = pasta.filePath(QStringLiteral("buildatual.txt"));
    {
        QFile antigo(destino);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("650 e um texto antigo mais longo");
    }
    QVERIFY(m_http->IDHttpDownload(url, destino));
    QCOMPARE(lerBytes(destino), QByteArray("651\r\n"));

    QVERIFY(!m_http->IDHttpDownload(m_servidor->base() + QStringLiteral("/nada"), destino));
    QCOMPARE(lerBytes(destino), QByteArray("651\r\n"));
    // Hidden files are listed too, so a temporary file left by either download would be found.
    QCOMPARE(pasta.entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("buildatual.txt")});

    // The folder falta does not exist; the download must fail with false and is not expected to
    // create it.
    QVERIFY(!m_http->IDHttpDownload(url, pasta.filePath(QStringLiteral("falta/x.txt"))));

    // A lent client reports the download's progress.
    qint64 maior = 0;
    CurlEasy emprestado;
    // Keeps the largest value, as the callback runs several times during one transfer. The body
    // "651\r\n" has 5 bytes.
    emprestado.definirProgresso([&](qint64 recebidos, qint64) { maior = qMax(maior, recebidos); });
    m_http->emprestar(&emprestado);
    QVERIFY(m_http->IDHttpDownload(url, destino));
    QCOMPARE(maior, qint64(5));
    QVERIFY(!m_http->gUsarHttp);
}

void TstServicoSync::qtdEmailsOnline()
{
    // The database must be open before the inserts below.
    m_dtm->abrirBD();
    const QDate dia(2024, 3, 15);
    QCOMPARE(m_dtm->inserirEmailInvalido(QStringLiteral("a@x.com"), QStringLiteral("550"), true, 1,
                                         1, dia, kEmail),
             1);
    QCOMPARE(m_dtm->inserirEmailInvalido(QStringLiteral("b@x.com"), QStringLiteral("550"), true, 2,
                                         1, dia, kEmail),
             1);
    m_dtm->inserirEmailInvalidoMass(
        {QStringLiteral("c@y.com"), QStringLiteral("d@y.com"), QStringLiteral("e@y.com")});
    // The two entries stored under the configured e-mail make seu=2 and the three added in bulk
    // make online=3. Both counts come from the local database, so no request may be made.
    QCOMPARE(m_sync->qtdEmailsOnline(),
             (QStringList{QStringLiteral("seu=2"), QStringLiteral("online=3")}));
    QVERIFY(m_servidor->pedidos().isEmpty());
}

void TstServicoSync::servicoDesligado()
{
    configurar(QString());
    QVERIFY(!m_sync->ativo());
    // Everything else that could hold back a request is switched to allow it, so the missing
    // server address is the one reason left for doing nothing.
    m_dtm->setCompartilha(true);
    m_dtm->gPodeSincronizar = true;
    m_dtm->gSyncCheck = true;
    CurlEasy emprestado;
    m_http->emprestar(&emprestado);

    QVERIFY(!m_sync->podeSincronizar());
    QVERIFY(!m_sync->sincronizarSitesValidos(kFila));
    QVERIFY(!m_sync->sincronizarEmailsInValidos(kFila));
    QVERIFY(m_sync->getSitesMXValidos(kData).isEmpty());
    // The loan is used up even though nothing was sent; otherwise m_http would go on pointing at
    // the local client.
    QVERIFY(!m_http->gUsarHttp);
    QVERIFY(m_sync->getSitesMXDatas().isEmpty());
    QVERIFY(m_sync->getOnlineEmailData().isEmpty());
    // Exactly the number that would start an upload if the service were on; here the queue must
    // stay whole and the label hidden.
    QStringList validos = fila(50);
    QStringList invalidos;
    int label = 0;
    m_sync->passoUploadDominios(validos, invalidos, [&](bool) { ++label; });
    QCOMPARE(validos.size(), 50);
    QCOMPARE(label, 0);
    // Without a server nobody can confirm the consent, so sharing, which was on, ends up off.
    QVERIFY(!m_sync->setCompartilha(true));
    QVERIFY(!m_sync->compartilha());
    QVERIFY(m_servidor->pedidos().isEmpty());
}

void TstServicoSync::certificadoVerificado()
{
    const QString cert = m_pasta->filePath(QStringLiteral("servidor.pem"));
    const QString chave = m_pasta->filePath(QStringLiteral("servidor.key"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"), chave, QStringLiteral("-out"), cert});
    if (!openssl.waitForStarted())
        QSKIP("openssl não está instalado");
    QVERIFY(openssl.waitForFinished(60000));
    QCOMPARE(openssl.exitCode(), 0);

    // A second server, given the certificate and key, next to the plain one from init; the
    // requests must be looked up here and not in m_servidor.
    ServidorHttpFixture seguro(cert, chave);
    QVERIFY(seguro.rodando());
    configurar(seguro.base());

    // Unknown issuer: refused before anything is sent.
    try {
        m_sync->podeSincronizar();
        QFAIL("um certificado desconhecido foi aceito");
    } catch (const ErroTarvimel &e) {
        QVERIFY2(e.mensagem().contains(QStringLiteral("certificado")), qPrintable(e.mensagem()));
    }
    // The refusal happens in the TLS handshake, so neither the e-mail nor the key has left the
    // client.
    QVERIFY(seguro.pedidos().isEmpty());

    // Trusted through the installation's extra CA file.
    AjustesInstalacao::definir(QStringLiteral("rede"), QStringLiteral("ca_arquivo"), cert);
    // The objects are not rebuilt after the setting changes, so the CA file must be picked up by
    // an existing client.
    QVERIFY(m_sync->podeSincronizar());
    QCOMPARE(seguro.pedidos().size(), 1);
}

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstServicoSync)
#include "tst_servicosync.moc"
