// The MX test (filter 8) and its domain verdict cache against a real DNS server: dnsmasq on
// loopback, reached through the [dns] servers setting, and the real encrypted database.

#include "BancoTeste.h"
#include "ServidorDns.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "net/DnsMxCheck.h"
#include "storage/TdtmPrincipal.h"
#include "validation/ExecucaoMx.h"
#include "validation/FilterChain.h"
#include "validation/ListaFiltro.h"
#include "validation/TesteMxDominio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include <ares.h>

namespace {

// The same day as the clock installed in init(), so a row written while a test runs carries this
// date and can be told from a planted row dated 2020-05-05.
const QString kHoje = QStringLiteral("2024-03-15");
const QString kValidos = TdtmPrincipal::kTbMxValidos;
const QString kInvalidos = TdtmPrincipal::kTbMxInvalidos;

} // namespace

// The DNS servers live as long as the class, while the folder and the database are new for each
// test. Because dnsmasq's query count runs on from test to test, the tests read consultasMx()
// first and compare the difference, not the total.
class TstTesteMx : public QObject {
    Q_OBJECT

private:
    ServidorDns m_dns;
    // Takes queries and leaves them unanswered, so a lookup sent here can only end in
    // ARES_ETIMEOUT.
    ServidorMudo m_mudo;
    // Declared before m_banco, so that the database is destroyed first even when the members go
    // with the object; cleanup() keeps the same order.
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<TdtmPrincipal> m_banco;
    // Raised by the pump installed in init(), and set back to zero there after the database is
    // open.
    int m_bombeadas = 0;

    // The MX test over the database, counting its DNS queries and upload steps.
    struct Teste {
        // Its callbacks point back at this struct, so the struct has to stay at one address for as
        // long as the test object is used.
        std::unique_ptr<TesteMxDominio> mx;
        int consultas = 0;
        int uploads = 0;
        ContadoresValidacao contadores;
        // Gives 1 when the address passes because the domain has MX or is ignored, 0 when the
        // domain is rejected, and 2 when there is no verdict (offline, DNS failure, storage
        // failure) and the address passes all the same.
        int site(const QString &email) { return mx->siteTemMX(email, contadores); }
        // Counts the addresses decided by the verdict tables; an address decided by DNS or by the
        // ignored list leaves it alone.
        qint64 bases() const { return contadores.valor(Contador::Bases); }
    };
    // Builds a test object with an empty memory and zeroed counters over the current m_banco, so
    // two of them made in one test share only what is stored in the tables. The default null list
    // means that no ignored-domain list is loaded.
    std::unique_ptr<Teste> novoTeste(const ListaFiltro *ignorados = nullptr)
    {
        auto t = std::make_unique<Teste>();
        t->mx = std::make_unique<TesteMxDominio>(*m_banco, ignorados);
        // The callbacks are stored inside the object that this pointer reaches, so they take a
        // plain pointer and no ownership. It stays valid after the return, because moving the
        // unique_ptr does not move the Teste on the heap.
        Teste *p = t.get();
        t->mx->consultaDns = [p](const QString &d) {
            // Counted before the lookup, so a query that ends in a time-out or a refusal counts as
            // well.
            ++p->consultas;
            return temRegistroMX(d);
        };
        t->mx->passoUpload = [p] { ++p->uploads; };
        return t;
    }

    // Replaces the server list for the lookups that follow. init() points it at dnsmasq, and a
    // test may call it again to aim at another server.
    void usarServidores(const QString &servidores)
    {
        AjustesInstalacao::definir(QStringLiteral("dns"), QStringLiteral("servers"), servidores);
    }

    struct Cli {
        int status;
        QString out;
        QString err;
    };
    // Runs the command line to its end and collects what it printed. It is a separate process: the
    // clock, pump and network hooks installed by init() do not reach it, so its settings have to
    // come from the files of its own folder.
    static Cli rodarCli(const QStringList &args, const QByteArray &entrada)
    {
        QProcess p;
        p.start(QStringLiteral(TARVIMEL_CLI), args);
        // Status -1 marks a program that could not be started, with Qt's own error text in err,
        // where the tests that compare err show it.
        if (!p.waitForStarted())
            return {-1, {}, p.errorString()};
        p.write(entrada);
        // Gives the program end of file on its standard input; a program that reads addresses up
        // to the end would otherwise keep waiting until the limit of two minutes.
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    // A program folder for the command line whose MX test asks our dnsmasq.
    bool prepararHomeCli(const QTemporaryDir &home)
    {
        QFile ini(home.filePath(QStringLiteral("tarvimel.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        // The settings written by usarServidores() belong to the folder of this process, so the
        // child needs the address in an ini of its own. The file is flushed and closed when ini
        // goes out of scope, which is before the caller starts the program.
        ini.write(QStringLiteral("[dns]\nservers=%1\n").arg(m_dns.endereco()).toUtf8());
        return true;
    }

private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase() skips the whole class, so no test runs against servers that
        // were not started.
        if (ServidorDns::executavel().isEmpty())
            QSKIP("dnsmasq não está instalado (/usr/sbin/dnsmasq, pacote dnsmasq-base): os "
                  "testes do teste MX precisam de um servidor DNS real.");
        ServidorDns::Zona zona;
        // Two entries with the same name give that domain two MX records, with preferences 10 and
        // 20. A record whose target is the root "." is a null MX, by which a domain declares that
        // it accepts no mail.
        zona.mx = {
            {QStringLiteral("comx.test"), QStringLiteral("mail.comx.test"), 10},
            {QStringLiteral("dois.test"), QStringLiteral("mx1.dois.test"), 10},
            {QStringLiteral("dois.test"), QStringLiteral("mx2.dois.test"), 20},
            {QStringLiteral("nullmx.test"), QStringLiteral("."), 0},
        };
        // The name exists but has no MX record, which is a different answer from a name that does
        // not exist: ARES_ENODATA here, ARES_ENOTFOUND for inexistente.test, which is left out of
        // the zone on purpose.
        zona.semMx = {QStringLiteral("semmx.test")};
        zona.semResposta = {QStringLiteral("lento.test")};
        zona.falhaServidor = {QStringLiteral("falha.test")};
        QVERIFY2(m_dns.iniciar(zona), qPrintable(m_dns.erro()));
        QVERIFY(m_mudo.valido());
    }

    // The program folder is set before the settings are written and the database is opened, so
    // that both land in the temporary folder of this test and nothing stored by one test is seen
    // by the next.
    void init()
    {
        m_pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pasta->isValid());
        definirPastaPrograma(m_pasta->path());
        usarServidores(m_dns.endereco());
        // Fixes the date that new rows receive; it has to be the same day as kHoje.
        instalarRelogio([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
        // Makes the program believe it is online whatever the machine's network is. Without it the
        // MX test would pass every address with 2 on a machine that has no active interface.
        TdtmPrincipal::instalarEstadoInternet([] { return true; });
        instalarBomba([this] { ++m_bombeadas; });
        m_banco = std::make_unique<TdtmPrincipal>();
        m_banco->abrirBD();
        m_bombeadas = 0; // opening pumps too; only the MX test's own pumping counts below
    }

    // The database goes first, while its folder still exists; the folder goes last, since
    // destroying a QTemporaryDir deletes its contents. The hooks are global and one of them
    // captures this object, so they are removed here too.
    void cleanup()
    {
        m_banco.reset();
        instalarBomba({});
        instalarRelogio({});
        TdtmPrincipal::instalarEstadoInternet({});
        definirPastaPrograma({});
        m_pasta.reset();
    }

    // temRegistroMX: only "no such name", "no MX record" and a null MX are negative.
    void consultaDns_data()
    {
        // The server column is a keyword which consultaDns() turns into an address, because the
        // real ports are not known when the table of rows is written.
        QTest::addColumn<QString>("servidor"); // dnsmasq, mudo or fechado
        QTest::addColumn<QString>("dominio");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("status");
        const int tem = int(ResultadoMx::Tem);
        const int naoTem = int(ResultadoMx::NaoTem);
        const int naoPossivel = int(ResultadoMx::NaoPossivel);
        const QString dnsmasq = QStringLiteral("dnsmasq");
        QTest::newRow("tem MX") << dnsmasq << QStringLiteral("comx.test") << tem << ARES_SUCCESS;
        QTest::newRow("dois MX") << dnsmasq << QStringLiteral("dois.test") << tem << ARES_SUCCESS;
        // The lookup itself succeeds here, so the status is ARES_SUCCESS and still the verdict is
        // negative: the status alone does not settle it, the content of the record does.
        QTest::newRow("MX nulo") << dnsmasq << QStringLiteral("nullmx.test") << naoTem
                                 << ARES_SUCCESS;
        QTest::newRow("sem registro MX")
            << dnsmasq << QStringLiteral("semmx.test") << naoTem << ARES_ENODATA;
        QTest::newRow("nome inexistente")
            << dnsmasq << QStringLiteral("inexistente.test") << naoTem << ARES_ENOTFOUND;
        // dnsmasq refuses names outside its zone; c-ares reports it as unable to get an answer.
        QTest::newRow("consulta recusada")
            << dnsmasq << QStringLiteral("fora.example") << naoPossivel << ARES_ECONNREFUSED;
        QTest::newRow("falha do servidor")
            << dnsmasq << QStringLiteral("falha.test") << naoPossivel << ARES_ECONNREFUSED;
        QTest::newRow("sem resposta")
            << dnsmasq << QStringLiteral("lento.test") << naoPossivel << ARES_ETIMEOUT;
        QTest::newRow("servidor mudo") << QStringLiteral("mudo") << QStringLiteral("comx.test")
                                       << naoPossivel << ARES_ETIMEOUT;
        // A closed port on loopback refuses at once, so this row fails with ARES_ECONNREFUSED and
        // not with the time-out of the mute server.
        QTest::newRow("porta fechada") << QStringLiteral("fechado") << QStringLiteral("comx.test")
                                       << naoPossivel << ARES_ECONNREFUSED;
    }

    // Checks one lookup from three sides: the verdict and c-ares status it returns, the query that
    // dnsmasq logged, and the time it took.
    void consultaDns()
    {
        QFETCH(QString, servidor);
        QFETCH(QString, dominio);
        QFETCH(int, resultado);
        QFETCH(int, status);
        if (servidor == QLatin1String("mudo"))
            usarServidores(m_mudo.endereco());
        else if (servidor == QLatin1String("fechado"))
            usarServidores(QStringLiteral("127.0.0.1:1"));
        const int antes = m_dns.consultasMx(dominio);
        QElapsedTimer relogio;
        relogio.start();
        // No c-ares status is negative, so a lookup that forgot to fill this in would fail the
        // comparison on every row, including those that expect ARES_SUCCESS, which is 0.
        int statusAres = -1;
        QCOMPARE(int(consultarRegistroMX(dominio, statusAres)), resultado);
        const qint64 ms = relogio.elapsed();
        QVERIFY2(statusAres == status, ares_strerror(statusAres));
        // The other two servers never reach dnsmasq, so only its own rows can be checked in its
        // log. The test asks for more queries than before and not for exactly one, since the
        // resolver may repeat a query that got no usable answer.
        if (servidor == QLatin1String("dnsmasq"))
            QVERIFY2(m_dns.consultasMx(dominio) > antes, qPrintable(m_dns.log()));
        // The time-out is bounded: a few seconds, not the resolver's whole patience.
        QVERIFY2(ms < 6000, qPrintable(QString::number(ms)));
        // The lower limit shows that the failure came from waiting for a reply: an error reported
        // at once under the same status would be too quick.
        if (status == ARES_ETIMEOUT)
            QVERIFY2(ms >= 1000, qPrintable(QString::number(ms)));
        // temRegistroMX() is the form without a status, the one that novoTeste() plugs into the MX
        // test, and it must give the same verdict.
        if (status != ARES_ETIMEOUT) // once is enough for the slow ones
            QCOMPARE(int(temRegistroMX(dominio)), resultado);
    }

    // The first address of a new domain: one query, one insert (own, today); the second
    // address of the domain: no query, `lbBases` moves.
    void dominioNovo_data()
    {
        QTest::addColumn<QString>("dominio");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("tabela");
        QTest::newRow("tem MX") << QStringLiteral("comx.test") << 1 << kValidos;
        QTest::newRow("MX nulo") << QStringLiteral("nullmx.test") << 0 << kInvalidos;
        QTest::newRow("sem registro MX") << QStringLiteral("semmx.test") << 0 << kInvalidos;
        QTest::newRow("nome inexistente") << QStringLiteral("inexistente.test") << 0 << kInvalidos;
    }

    void dominioNovo()
    {
        QFETCH(QString, dominio);
        QFETCH(int, resultado);
        QFETCH(QString, tabela);
        // The verdict must land in one table only, so the other one is checked to be empty.
        const QString outra = tabela == kValidos ? kInvalidos : kValidos;
        auto t = novoTeste();
        const int antes = m_dns.consultasMx(dominio);

        QCOMPARE(t->site(QStringLiteral("ana@") + dominio), resultado);
        QCOMPARE(t->consultas, 1);
        // t->consultas counts calls to the lookup and this counts what reached the server; both
        // must be one, or the lookup is asking the network more than once for each call.
        QCOMPARE(m_dns.consultasMx(dominio) - antes, 1);
        // The columns are domain, date and own flag: "1" marks a verdict found by this program,
        // "0" one received from the service.
        QCOMPARE(linhasTabelaMx(tabela),
                 (QList<QStringList>{{dominio, kHoje, QStringLiteral("1")}}));
        QVERIFY(linhasTabelaMx(outra).isEmpty());
        // The first address was decided by DNS, so the counter of table hits must not move yet.
        QCOMPARE(t->bases(), 0);
        QCOMPARE(t->uploads, 1);
        QCOMPARE(m_bombeadas, 1);

        QCOMPARE(t->site(QStringLiteral("bia@") + dominio), resultado);
        QCOMPARE(t->consultas, 1);
        QCOMPARE(m_dns.consultasMx(dominio) - antes, 1);
        QCOMPARE(t->bases(), 1);
        QCOMPARE(linhasTabelaMx(tabela).size(), 1);
        // Decided by the table: neither pumping nor the upload step.
        QCOMPARE(t->uploads, 1);
        QCOMPARE(m_bombeadas, 1);
    }

    // The chain's filter 8: the reason names the domain; the verdict persists for a new run.
    void filtroNaCadeia()
    {
        auto t = novoTeste();
        FilterChain chain;
        // Only the seventh switch is on, the one for the MX test, so the reasons and counters
        // below can only come from it.
        chain.chaves = ChavesFiltro{false, false, false, false, false, false, true, false};
        chain.testeMx = t->mx.get();
        QString motivo, valido;
        // The spaces and capitals are deliberate: the reason must name the domain as semmx.test,
        // trimmed and in lower case, which is also the form the third address has to find in the
        // table.
        chain.validarEmail(QStringLiteral(" Ana@SemMX.test "), motivo, valido);
        QCOMPARE(motivo, QStringLiteral("Teste MX - semmx.test"));
        chain.validarEmail(QStringLiteral("bia@comx.test"), motivo, valido);
        QCOMPARE(valido, QStringLiteral("bia@comx.test"));
        chain.validarEmail(QStringLiteral("caio@semmx.test"), motivo, valido);
        QCOMPARE(motivo, QStringLiteral("Teste MX - semmx.test"));
        // Of the three addresses, ana and caio are rejected (2) and bia is accepted (1). caio is
        // decided by the row that ana's lookup stored, so the tables were used once and DNS was
        // asked twice, for semmx.test and comx.test.
        QCOMPARE(chain.contadores.valor(Contador::TesteMx), 2);
        QCOMPARE(chain.contadores.valor(Contador::Bases), 1);
        QCOMPARE(chain.contadores.valor(Contador::TotalFinal), 1);
        QCOMPARE(t->consultas, 2);

        // Another run over the same database asks DNS nothing.
        m_banco = std::make_unique<TdtmPrincipal>();
        m_banco->abrirBD();
        // A new test object has nothing in memory, so answers without a query can only come from
        // the rows that the first run stored.
        auto novo = novoTeste();
        QCOMPARE(novo->site(QStringLiteral("duda@semmx.test")), 0);
        QCOMPARE(novo->site(QStringLiteral("eva@comx.test")), 1);
        QCOMPARE(novo->consultas, 0);
        QCOMPARE(novo->bases(), 2);
    }

    // An ignored domain passes with 1 and leaves no trace: no query, no row, no table hit, no
    // pumping and no upload step.
    void dominioIgnorado()
    {
        // Not in DNS at all: asked, it would be rejected.
        const QString dominio = QStringLiteral("ignorado.test");
        // Written in capitals while the addresses are in lower case, so the match has to ignore
        // case.
        const ListaFiltro ignorados(QStringList{QStringLiteral("IGNORADO.test")});
        auto t = novoTeste(&ignorados);
        const int antes = m_dns.consultasMx(dominio);
        QCOMPARE(t->site(QStringLiteral("ana@ignorado.test")), 1);
        QCOMPARE(t->site(QStringLiteral("bia@ignorado.test")), 1);
        QCOMPARE(t->consultas, 0);
        QCOMPARE(m_dns.consultasMx(dominio), antes);
        QCOMPARE(t->bases(), 0);
        QCOMPARE(t->uploads, 0);
        QCOMPARE(m_bombeadas, 0);
        QCOMPARE(m_banco->qtdTabela(kValidos) + m_banco->qtdTabela(kInvalidos), 0);
        // Only the exact domain: a subdomain is tested.
        QCOMPARE(t->site(QStringLiteral("ana@sub.ignorado.test")), 0);
        // The query and the 0 show that sub.ignorado.test did not match the entry: it is not in
        // the zone, so DNS said no.
        QCOMPARE(t->consultas, 1);

        // Without the list (not loaded yet) the domain is tested like any other.
        auto semLista = novoTeste(nullptr);
        QCOMPARE(semLista->site(QStringLiteral("caio@ignorado.test")), 0);
        QCOMPARE(semLista->consultas, 1);
        // Measured from the start of the test, so it also confirms that the two ignored addresses
        // added nothing; the query for the subdomain counts under its own name.
        QCOMPARE(m_dns.consultasMx(dominio) - antes, 1);
    }

    // Records received from the service count only while sharing is on; otherwise the domain
    // is asked again and the own verdict is stored.
    void regraSeu_data()
    {
        QTest::addColumn<bool>("compartilha");
        QTest::addColumn<QString>("tabelaRecebida");
        QTest::addColumn<QString>("dominio");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("consultas");
        QTest::addColumn<QList<QStringList>>("validosDepois");
        QTest::addColumn<QList<QStringList>>("invalidosDepois");
        // Differs from kHoje, so the expected rows show whether an old row was kept or a new one
        // was written.
        const QString antiga = QStringLiteral("2020-05-05");
        const QString nao = QStringLiteral("0");
        const QString sim = QStringLiteral("1");
        const QString semmx = QStringLiteral("semmx.test");
        const QString comx = QStringLiteral("comx.test");
        const QString inexistente = QStringLiteral("inexistente.test");
        using Linhas = QList<QStringList>;
        // comx.test does have MX, so the received rejection contradicts DNS. A result of 0 with no
        // query proves that the received row decided.
        QTest::newRow("inválido recebido, colaboração ligada")
            << true << kInvalidos << comx << 0 << 0 << Linhas{} << Linhas{{comx, antiga, nao}};
        // With sharing off the received row is passed over but not deleted: it stays in the
        // invalid table, while the new own verdict goes to the valid one, so the domain is then in
        // both.
        QTest::newRow("inválido recebido, colaboração desligada: DNS diz que tem")
            << false << kInvalidos << comx << 1 << 1 << Linhas{{comx, kHoje, sim}}
            << Linhas{{comx, antiga, nao}};
        // The new own verdict marks the existing row as our own (insert-or-update rule).
        QTest::newRow("inválido recebido, colaboração desligada: DNS confirma")
            << false << kInvalidos << semmx << 0 << 1 << Linhas{} << Linhas{{semmx, antiga, sim}};
        // The mirror case: the name does not exist, yet the received row lets the address pass.
        QTest::newRow("válido recebido, colaboração ligada")
            << true << kValidos << inexistente << 1 << 0 << Linhas{{inexistente, antiga, nao}}
            << Linhas{};
        QTest::newRow("válido recebido, colaboração desligada")
            << false << kValidos << inexistente << 0 << 1 << Linhas{{inexistente, antiga, nao}}
            << Linhas{{inexistente, kHoje, sim}};
    }

    void regraSeu()
    {
        QFETCH(bool, compartilha);
        QFETCH(QString, tabelaRecebida);
        QFETCH(QString, dominio);
        QFETCH(int, resultado);
        QFETCH(int, consultas);
        QFETCH(QList<QStringList>, validosDepois);
        QFETCH(QList<QStringList>, invalidosDepois);
        // The false plants the row as one received from the service, the kind that the sharing
        // setting governs.
        QVERIFY(m_banco->inserirMX(tabelaRecebida, dominio, false, QStringLiteral("2020-05-05")));
        m_banco->setCompartilha(compartilha);
        // New verdicts are queued only while this is on, so it is needed for the queue check
        // further down.
        m_banco->gSyncCheck = true;
        auto t = novoTeste();
        const int antes = m_dns.consultasMx(dominio);

        QCOMPARE(t->site(QStringLiteral("ana@") + dominio), resultado);
        QCOMPARE(t->consultas, consultas);
        QCOMPARE(m_dns.consultasMx(dominio) - antes, consultas);
        // One address is decided either by a table or by a query, never by both: a row with no
        // query has one table hit, a row with one query has none.
        QCOMPARE(t->bases(), consultas == 0 ? 1 : 0);
        QCOMPARE(t->uploads, consultas);
        QCOMPARE(linhasTabelaMx(kValidos), validosDepois);
        QCOMPARE(linhasTabelaMx(kInvalidos), invalidosDepois);
        // Each new own verdict is queued once, also in the rows where sharing is off; a verdict
        // taken from a received row is not queued.
        QCOMPARE(int(t->mx->gSyncValidos.size() + t->mx->gSyncInvalidos.size()), consultas);

        // Whatever the way, the second address of the domain is decided by the tables.
        QCOMPARE(t->site(QStringLiteral("bia@") + dominio), resultado);
        // With sharing off the received row still does not count, but the first address left an
        // own row behind, and that one now answers. The table hits therefore go from 1 to 2, or
        // from 0 to 1.
        QCOMPARE(t->consultas, consultas);
        QCOMPARE(t->bases(), consultas == 0 ? 2 : 1);
    }

    // An own verdict counts even with sharing off. The planted rejection contradicts DNS, where
    // comx.test has MX, so the 0 can only come from the table.
    void proprioContaSemColaboracao()
    {
        QVERIFY(m_banco->inserirMX(kInvalidos, QStringLiteral("comx.test"), true, kHoje));
        m_banco->setCompartilha(false);
        auto t = novoTeste();
        QCOMPARE(t->site(QStringLiteral("ana@comx.test")), 0);
        QCOMPARE(t->consultas, 0);
        QCOMPARE(t->bases(), 1);
    }

    // Offline every address passes: no lookup, no query, no counter.
    void semInternet()
    {
        QVERIFY(m_banco->inserirMX(kInvalidos, QStringLiteral("semmx.test"), true, kHoje));
        TdtmPrincipal::instalarEstadoInternet([] { return false; });
        auto t = novoTeste();
        const int antes = m_dns.consultasMx(QStringLiteral("inexistente.test"));
        QCOMPARE(t->site(QStringLiteral("ana@semmx.test")), 2);
        QCOMPARE(t->site(QStringLiteral("ana@inexistente.test")), 2);
        QCOMPARE(t->consultas, 0);
        QCOMPARE(m_dns.consultasMx(QStringLiteral("inexistente.test")), antes);
        QCOMPARE(t->bases(), 0);
        QCOMPARE(t->uploads, 0);
        QCOMPARE(m_bombeadas, 0);
        // Still the planted row alone: no verdict was written while offline.
        QCOMPARE(m_banco->qtdTabela(kInvalidos), 1);
        QCOMPARE(m_banco->qtdTabela(kValidos), 0);

        FilterChain chain;
        chain.chaves = ChavesFiltro{false, false, false, false, false, false, true, false};
        chain.testeMx = t->mx.get();
        QString motivo, valido;
        chain.validarEmail(QStringLiteral("bia@semmx.test"), motivo, valido);
        QCOMPARE(valido, QStringLiteral("bia@semmx.test"));
        QCOMPARE(chain.contadores.valor(Contador::TesteMx), 0);
        QCOMPARE(chain.contadores.valor(Contador::Bases), 0);
    }

    // No verdict (time-out, refusal, server failure): the address passes, nothing is stored
    // or queued, and the rest of the run does not ask for the domain again.
    void semVeredito_data()
    {
        // An empty value keeps the dnsmasq set in init(); "mudo" switches to the mute server.
        QTest::addColumn<QString>("servidores");
        QTest::addColumn<QString>("dominio");
        QTest::newRow("sem resposta (dnsmasq)") << QString() << QStringLiteral("lento.test");
        QTest::newRow("recusada") << QString() << QStringLiteral("fora.example");
        QTest::newRow("falha do servidor") << QString() << QStringLiteral("falha.test");
        QTest::newRow("servidor mudo") << QStringLiteral("mudo") << QStringLiteral("comx.test");
    }

    void semVeredito()
    {
        QFETCH(QString, servidores);
        QFETCH(QString, dominio);
        if (servidores == QLatin1String("mudo"))
            usarServidores(m_mudo.endereco());
        m_banco->setCompartilha(true);
        // With the queue open, the empty lists below mean that there was no verdict to send, not
        // that queueing was off.
        m_banco->gSyncCheck = true;
        auto t = novoTeste();
        const int antes = m_dns.consultasMx(dominio);

        // The same 2 as when offline, but reached after a real query, which is why pumping and the
        // upload step are expected here and not there.
        QCOMPARE(t->site(QStringLiteral("ana@") + dominio), 2);
        QCOMPARE(t->consultas, 1);
        QCOMPARE(m_banco->qtdTabela(kValidos) + m_banco->qtdTabela(kInvalidos), 0);
        QVERIFY(t->mx->gSyncValidos.isEmpty());
        QVERIFY(t->mx->gSyncInvalidos.isEmpty());
        QCOMPARE(t->bases(), 0);
        // A query was made, so the window is pumped and the upload step runs.
        QCOMPARE(m_bombeadas, 1);
        QCOMPARE(t->uploads, 1);
        const int depoisDaPrimeira = m_dns.consultasMx(dominio);
        // The mute server has no log to read, so only the dnsmasq rows can show that the query
        // went out. A time-out may have sent it several times, which is why the later check
        // compares with this count and not with one.
        if (servidores.isEmpty())
            QVERIFY2(depoisDaPrimeira > antes, qPrintable(m_dns.log()));

        // The rest of the run remembers the failure: the next address of the domain passes at
        // once, without a query, and so without pumping or an upload step.
        QCOMPARE(t->site(QStringLiteral("bia@") + dominio), 2);
        QCOMPARE(t->consultas, 1);
        QCOMPARE(m_dns.consultasMx(dominio), depoisDaPrimeira);
        QCOMPARE(m_bombeadas, 1);
        QCOMPARE(t->uploads, 1);
        QCOMPARE(m_banco->qtdTabela(kValidos) + m_banco->qtdTabela(kInvalidos), 0);
        QVERIFY(t->mx->gSyncValidos.isEmpty());
        QVERIFY(t->mx->gSyncInvalidos.isEmpty());
        QCOMPARE(t->bases(), 0);

        // Through the chain the address passes.
        FilterChain chain;
        chain.chaves = ChavesFiltro{false, false, false, false, false, false, true, false};
        chain.testeMx = t->mx.get();
        QString motivo, valido;
        chain.validarEmail(QStringLiteral("caio@") + dominio, motivo, valido);
        QCOMPARE(valido, QStringLiteral("caio@") + dominio);
        // The remembered failure belongs to the MX test object and not to its caller, so it also
        // holds when the same object is used through a chain.
        QCOMPARE(t->consultas, 1);

        // A new run asks again.
        {
            // Starting a run forgets the remembered failures: duda causes a second query. That one
            // fails too and is remembered in turn, so eva, in the same run, leaves the count at 2.
            ExecucaoMx execucao(chain);
            chain.validarEmail(QStringLiteral("duda@") + dominio, motivo, valido);
            QCOMPARE(valido, QStringLiteral("duda@") + dominio);
            QCOMPARE(t->consultas, 2);
            chain.validarEmail(QStringLiteral("eva@") + dominio, motivo, valido);
            QCOMPARE(t->consultas, 2);
        }
    }

    // New verdicts are queued (trimmed) only while the definitions are current, before the
    // upload step runs.
    void filaDeEnvio_data()
    {
        QTest::addColumn<bool>("syncCheck");
        QTest::newRow("definições em dia") << true;
        QTest::newRow("definições pendentes") << false;
    }

    void filaDeEnvio()
    {
        QFETCH(bool, syncCheck);
        m_banco->setCompartilha(true);
        m_banco->gSyncCheck = syncCheck;
        auto t = novoTeste();
        QList<qsizetype> tamanhos;
        TesteMxDominio *mx = t->mx.get();
        // Takes the place of the counter set by novoTeste() and notes how long the two queues are
        // each time the step runs.
        mx->passoUpload = [&] { tamanhos << mx->gSyncValidos.size() + mx->gSyncInvalidos.size(); };
        // Seven addresses over five domains: the two bia@ ones repeat a domain and are answered by
        // the tables, so five upload steps are expected.
        const QStringList enderecos{
            QStringLiteral("ana@comx.test"),   QStringLiteral("ana@semmx.test"),
            QStringLiteral("ana@nullmx.test"), QStringLiteral("ana@inexistente.test"),
            QStringLiteral("bia@comx.test"),   QStringLiteral("bia@semmx.test"),
            QStringLiteral("ana@dois.test"),
        };
        for (const QString &e : enderecos)
            t->site(e);
        if (syncCheck) {
            // Each list keeps the order in which the domains were first asked, without repeats.
            QCOMPARE(mx->gSyncValidos,
                     (QStringList{QStringLiteral("comx.test"), QStringLiteral("dois.test")}));
            QCOMPARE(mx->gSyncInvalidos,
                     (QStringList{QStringLiteral("semmx.test"), QStringLiteral("nullmx.test"),
                                  QStringLiteral("inexistente.test")}));
            // The first step already sees one entry, so a verdict is queued before the step runs.
            // In the opposite order the sizes would be 0, 1, 2, 3, 4.
            QCOMPARE(tamanhos, (QList<qsizetype>{1, 2, 3, 4, 5}));
        } else {
            QVERIFY(mx->gSyncValidos.isEmpty());
            QVERIFY(mx->gSyncInvalidos.isEmpty());
            // Five zeros and not an empty list: the step runs after each query even when nothing
            // may be queued.
            QCOMPARE(tamanhos, (QList<qsizetype>{0, 0, 0, 0, 0}));
        }
        // Stored either way.
        QCOMPARE(m_banco->qtdTabela(kValidos), 2);
        QCOMPARE(m_banco->qtdTabela(kInvalidos), 3);
    }

    // A database error while storing: the address passes, nothing is queued, the upload step
    // still runs; the domain is asked again later.
    void erroAoGravar()
    {
        m_banco->gSyncCheck = true;
        auto t = novoTeste();
        {
            // Another program holds the write lock longer than the database waits.
            OutraConexao outra;
            // BEGIN IMMEDIATE takes SQLite's write lock at once. The MX test can still look in the
            // tables and ask DNS, but its insert fails.
            QVERIFY(outra.executar("BEGIN IMMEDIATE"));
            // DNS said yes, yet the result is 2 and not 1: a verdict that could not be stored is
            // handled as no verdict.
            QCOMPARE(t->site(QStringLiteral("ana@comx.test")), 2);
            QCOMPARE(t->consultas, 1);
            QCOMPARE(t->uploads, 1);
            QCOMPARE(m_bombeadas, 1);
            QVERIFY(t->mx->gSyncValidos.isEmpty());
            // Frees the lock without writing anything, so the next insert can go through.
            QVERIFY(outra.executar("ROLLBACK"));
        }
        QCOMPARE(m_banco->qtdTabela(kValidos), 0);
        QCOMPARE(t->site(QStringLiteral("bia@comx.test")), 1);
        // A failure to store is not remembered the way a DNS failure is: within the same run the
        // second address asks again, and this time the verdict is stored and queued.
        QCOMPARE(t->consultas, 2);
        QCOMPARE(t->mx->gSyncValidos, QStringList{QStringLiteral("comx.test")});
        QCOMPARE(m_banco->qtdTabela(kValidos), 1);
    }

    // `tarvimel-cli check` runs filter 8 against the servers of its folder's tarvimel.ini,
    // honours the ignored-domain list, and keeps the verdicts in its database.
    void cliCheck()
    {
        // Removes the fixed answer from init(), so TemInternet() tells the real state of the
        // machine. The child process sees that state, and offline it would pass every address and
        // fail the comparisons below.
        TdtmPrincipal::instalarEstadoInternet({});
        if (!TdtmPrincipal::TemInternet())
            QSKIP("sem interface de rede ativa: o programa passa todos os endereços no teste MX "
                  "quando está offline.");
        QTemporaryDir home;
        QVERIFY(prepararHomeCli(home));
        const QByteArray entrada = "ana@semmx.test\nbia@comx.test\ncaio@semmx.test\n"
                                   "duda@inexistente.test\neva@nullmx.test\n";
        const int antes = m_dns.consultasMx(QStringLiteral("semmx.test"));
        const QStringList args{QStringLiteral("check"), QStringLiteral("--home"), home.path()};
        Cli s = rodarCli(args, entrada);
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        // One line for each address, in input order: the address, a tab and the reason, which is
        // empty for an address that passes.
        const QString esperado =
            QStringLiteral("ana@semmx.test\tTeste MX - semmx.test\n"
                           "bia@comx.test\t\n"
                           "caio@semmx.test\tTeste MX - semmx.test\n"
                           "duda@inexistente.test\tTeste MX - inexistente.test\n"
                           "eva@nullmx.test\tTeste MX - nullmx.test\n");
        QCOMPARE(s.out, esperado);
        // Two of the addresses are at semmx.test, so a single query shows that the tables work
        // within one run of the command line as well.
        QCOMPARE(m_dns.consultasMx(QStringLiteral("semmx.test")) - antes, 1);

        // A second run asks nothing: the verdicts are in the database of the folder.
        s = rodarCli(args, entrada);
        QCOMPARE(s.out, esperado);
        QCOMPARE(m_dns.consultasMx(QStringLiteral("semmx.test")) - antes, 1);

        // An ignored domain passes; "--off mx" switches the test off.
        QFile lista(home.filePath(QStringLiteral("dados/config/local_sitesignorados.filter")));
        // QFile creates the file but not its folders, so this relies on the runs above having
        // already set up dados/config in the home folder.
        QVERIFY(lista.open(QIODevice::WriteOnly));
        lista.write("inexistente.test\r\n");
        lista.close();
        s = rodarCli(args, "duda@inexistente.test\n");
        // The first run stored a rejection for inexistente.test in this same database, so the list
        // has to win over a stored verdict too.
        QCOMPARE(s.out, QStringLiteral("duda@inexistente.test\t\n"));
        s = rodarCli(args + QStringList{QStringLiteral("--off"), QStringLiteral("mx")},
                     "ana@semmx.test\n");
        // semmx.test is also stored as invalid, so with the test off the tables are not consulted
        // either.
        QCOMPARE(s.out, QStringLiteral("ana@semmx.test\t\n"));
    }

    // Checks a whole list file: validate writes its results to the --out folder and prints their
    // paths, the second being the file of rejected addresses.
    void cliValidate()
    {
        TdtmPrincipal::instalarEstadoInternet({});
        if (!TdtmPrincipal::TemInternet())
            QSKIP("sem interface de rede ativa: o programa passa todos os endereços no teste MX "
                  "quando está offline.");
        QTemporaryDir home, saida;
        QVERIFY(prepararHomeCli(home));
        const QString arquivo = home.filePath(QStringLiteral("lista.txt"));
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One line with the address in the middle of other fields and one that is a bare address,
        // so the address has to be found within the line.
        f.write("Ana;ana@comx.test;Recife\nbia@semmx.test\n");
        f.close();
        const Cli s = rodarCli({QStringLiteral("validate"), QStringLiteral("--home"), home.path(),
                                QStringLiteral("--out"), saida.path(), arquivo},
                               {});
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        // Trimmed first, or the final line break would give a third, empty path.
        const QStringList caminhos = s.out.trimmed().split(u'\n');
        QCOMPARE(caminhos.size(), 2);
        QFile invalidos(caminhos[1]);
        QVERIFY(invalidos.open(QIODevice::ReadOnly));
        // A UTF-8 byte order mark, then address, tab, reason and CRLF. The literal is split
        // because a hex escape takes in every hex digit after it: joined, the "b" of "bia" would
        // become part of the last escape.
        QCOMPARE(invalidos.readAll(), QByteArray("\xEF\xBB\xBF"
                                                 "bia@semmx.test\tTeste MX - semmx.test\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstTesteMx)
#include "tst_testemx.moc"
