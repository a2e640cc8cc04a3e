/*
 * Runs the update of definition lists end to end against a local HTTP fixture, inside a temporary
 * program folder and with a fixed clock. A typical test writes the local dates, sets what the
 * server answers, builds the engine with criar, lets checarDefinicoesOnline decide which rows are
 * newer online, and then runs atualizarDefinicao. The outcome is read from several sides: the
 * markers and panel state, the files on disk, the database tables, the requests the server saw,
 * the scripted messages and the progress kept by RetornoGravado. The server's answers have to be
 * in place before the check or update that fetches them, since both steps talk to it directly.
 */
#include "../servers/ServidorHttpFixture.h"
#include "ArquivosTeste.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "tools/Definicoes.h"
#include "validation/ListasFiltro.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using Linha = LinhaDefinicao;
// Lets the row type travel through QVariant, which is how Qt Test stores the columns that
// addColumn and QFETCH use.
Q_DECLARE_METATYPE(LinhaDefinicao)

namespace {

// The day the clock installed in init reports. Several tests spell it out as 2024-03-15 or use the
// day before, so those literals have to move together with this constant.
const QDate kHoje(2024, 3, 15);
// What the fixture's sync service publishes unless told otherwise (actions 6 and 10).
const QString kDataColaborativa = QStringLiteral("2024-01-01");

// Replaces the whole file with exactly these bytes. A failed QVERIFY returns from this helper
// alone: the test is marked as failed, yet its caller carries on with the next statement.
void gravarBytes(const QString &caminho, const QByteArray &bytes)
{
    // The temporary folder starts out empty, and QFile does not create missing parent folders when
    // it opens a file for writing.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is flushed and closed when f goes out of scope, so the caller can read it back at
    // once.
    f.write(bytes);
}

// Ends each line with CR LF, the last one included. An empty list gives zero bytes, so serving it
// yields a file that exists but is empty, which is a different case from a 404.
QByteArray linhasCrLf(const QStringList &linhas)
{
    QByteArray r;
    for (const QString &l : linhas)
        r += l.toUtf8() + "\r\n";
    return r;
}

// Fills %1 with the index padded to four digits: with the model "l%1", index 7 becomes "l0007".
// The padding makes the entries distinct and keeps text order equal to numeric order up to 9999.
// Zero gives an empty list.
QStringList numeradas(int n, const QString &modelo)
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << modelo.arg(i, 4, 10, QLatin1Char('0'));
    return r;
}

// Everything the update tells its window.
class RetornoGravado final : public RetornoAtualizacao {
public:
    QStringList linhas;
    // The sizes announced for the line bar, one per call, so a test can also see how often a new
    // maximum was set.
    QList<qsizetype> maximos;
    // Each step of the line bar as it was sent, not a running sum; that is what shows the batch
    // sizes 101, 100 and 49.
    QList<qsizetype> avancos;
    int inicios = 0;
    // Pairs of bytes received and total bytes, in the order they arrived.
    QList<std::pair<qint64, qint64>> transferencias;
    int zeradas = 0;
    int mudancas = 0;
    // Optional hook that runs inside each transfer event. Left empty it is skipped;
    // fechamentoAbandonaTransferencia uses it to cancel while the download is under way.
    std::function<void()> aoTransferir;

    void linhaProgresso(const QString &texto) override { linhas << texto; }
    void zerarBarras() override { ++zeradas; }
    void inicioTransferencia() override { ++inicios; }
    void transferencia(qint64 recebidos, qint64 total) override
    {
        // Recorded before the hook runs, so the event that triggers a cancellation is itself in
        // the list.
        transferencias.append({recebidos, total});
        if (aoTransferir)
            aoTransferir();
    }
    void maximoLinhas(qsizetype maximo) override { maximos << maximo; }
    void avancarLinhas(qsizetype n) override { avancos << n; }
    void estadoMudou() override { ++mudancas; }
};

} // namespace

// Each slot whose name ends in _data feeds rows to the slot of the same name without the suffix.
// Qt Test runs init and cleanup around each row, so no row sees the files, database or requests of
// another.
class TstDefinicoes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void arquivoLocal_data();
    void arquivoLocal();
    void arquivoLocalGravado();
    void carregarLinhas();

    void marcadoresDosFiltros_data();
    void marcadoresDosFiltros();
    void gSyncCheck_data();
    void gSyncCheck();
    void definicoesOnlineInacessiveis_data();
    void definicoesOnlineInacessiveis();
    void semServidorDeAtualizacao();
    void datasMxFalham_data();
    void datasMxFalham();
    void dataDosEmailsFalha();
    void forcadoOfereceColaborativas();

    void mesclaFiltroBaixado_data();
    void mesclaFiltroBaixado();
    void downloadRuimNaoMudaNada_data();
    void downloadRuimNaoMudaNada();
    void falhaNoMeioGuardaOQueTerminou();
    void eventosDeTransferencia();
    void fechamentoAbandonaTransferencia();

    void lotes_data();
    void lotes();
    void colaborativaEmLotes_data();
    void colaborativaEmLotes();
    void colaborativaForcadaDesde20201010();
    void colaborativaRuimNaoGrava_data();
    void colaborativaRuimNaoGrava();
    void semColaboracao();

private:
    // Until this has run, the engine pointers below are null, so a test sets gSyncCheck or loads
    // lists after it.
    void criar(bool compartilha = true);
    void definicoesLocais(const QStringList &linhas);
    // Local dates equal to what the sync fixture publishes, plus these lines.
    void locaisEmDia(const QStringList &extras = {});
    void servirDefinicoesOnline(const QStringList &linhas);
    void servirFiltro(const QString &arquivo, const QByteArray &conteudo, int status = 200);
    QString caminhoLista(QualLista q) const { return ListasFiltro::caminho(q); }

    // Declared in the order of dependence: members are destroyed from last to first, so m_def goes
    // before the objects it was built from and the folder goes at the very end. cleanup follows
    // the same order explicitly.
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ServidorHttpFixture> m_servidor;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<CLNegHttp> m_http;
    std::unique_ptr<ServicoSync> m_sync;
    std::unique_ptr<ListasFiltro> m_listas;
    std::unique_ptr<Definicoes> m_def;
    // The waits, in milliseconds, that the engine asked for through its replaced esperar.
    QList<int> m_esperas;
};

// Runs once before the first test. Expected texts such as "itens: 1.234" and "1.234 KB" depend on
// the dot this locale puts between thousands.
void TstDefinicoes::initTestCase()
{
    // The short dates and counts of a Brazilian desktop.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Gives each test row its own folder, clock and server. A QVERIFY that fails here makes Qt Test
// skip the test body.
void TstDefinicoes::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    // Ten in the morning stays well clear of midnight, and a fixed moment means a long run cannot
    // cross into another day between writing a date and checking it.
    instalarRelogio([] { return QDateTime(kHoje, QTime(10, 0)); });
    m_servidor = std::make_unique<ServidorHttpFixture>();
    QVERIFY(m_servidor->rodando());
    // Both services point at the same fixture, so its address has to be known before these
    // settings are written. File downloads are told apart by path, sync requests by action number.
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"),
                               m_servidor->base());
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                               m_servidor->base());
    m_msgs = std::make_unique<ScriptedMessages>();
    m_esperas.clear();
}

// Runs after failed tests too, when some pointers may still be null; resetting a null unique_ptr
// does nothing.
void TstDefinicoes::cleanup()
{
    // The engine goes first because it was built on the lists, the sync service, the client and
    // the database. These follow in reverse order of creation.
    m_def.reset();
    m_listas.reset();
    m_sync.reset();
    m_http.reset();
    m_dtm.reset();
    m_msgs.reset();
    m_servidor.reset();
    // The clock and the program folder are global state, so they are put back to empty here and do
    // not carry over into the next test.
    instalarRelogio({});
    definirPastaPrograma({});
    // Destroying QTemporaryDir deletes the folder, so this waits until the database that lives in
    // it has been released.
    m_pasta.reset();
}

// Builds the engine from the bottom up, since each constructor takes references to the objects
// made before it. Pass false to start with sharing switched off.
void TstDefinicoes::criar(bool compartilha)
{
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    m_http = std::make_unique<CLNegHttp>();
    m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_http);
    m_dtm->setCompartilha(compartilha);
    m_listas = std::make_unique<ListasFiltro>();
    m_def = std::make_unique<Definicoes>(*m_dtm, *m_sync, *m_http, *m_listas);
    // Puts a recorder in place of the pause, so tests do not really sleep and can still check how
    // long the engine meant to wait.
    m_def->esperar = [this](int ms) { m_esperas << ms; };
}

// Replaces the complete local definitions file, so any key not given here reads as absent.
void TstDefinicoes::definicoesLocais(const QStringList &linhas)
{
    gravarBytes(ArquivoDefinicoes::caminho(), linhasCrLf(linhas));
}

// Keeps the three collaborative rows from being offered, because an equal date is not newer. A
// test can then look at the filter rows alone through the extra lines.
void TstDefinicoes::locaisEmDia(const QStringList &extras)
{
    definicoesLocais(QStringList{QStringLiteral("sites_validos_mx=") + kDataColaborativa,
                                 QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                                 QStringLiteral("emails_invalidos=") + kDataColaborativa} +
                     extras);
}

// An empty list still answers with status 200 and no lines, which lets the check go on to the
// collaborative rows. Leaving this call out gives a 404 and the check stops early.
void TstDefinicoes::servirDefinicoesOnline(const QStringList &linhas)
{
    m_servidor->servirArquivo(QStringLiteral("/tarvimel/download/definitions.txt"),
                              linhasCrLf(linhas));
}

void TstDefinicoes::servirFiltro(const QString &arquivo, const QByteArray &conteudo, int status)
{
    m_servidor->servirArquivo(QStringLiteral("/tarvimel/download/") + arquivo, conteudo, status);
}

// ---------------------------------------------------------------------------------------------

void TstDefinicoes::arquivoLocal_data()
{
    // The date 2020-01-01 stands for "never". The rows show that a missing file, a missing key and
    // an unreadable value all end up there instead of giving an invalid date.
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QDate>("esperada");
    QTest::newRow("com a chave") << QStringList{QStringLiteral("paises=2020-02-02"),
                                                QStringLiteral("armadilhas=2021-03-25")}
                                 << QDate(2021, 3, 25);
    // The date of another key must not leak through: paises is newer than the fallback, yet
    // armadilhas still reads as never.
    QTest::newRow("sem a chave: nunca")
        << QStringList{QStringLiteral("paises=2022-02-02")} << QDate(2020, 1, 1);
    QTest::newRow("sem arquivo: nunca") << QStringList() << QDate(2020, 1, 1);
    // Key and value are matched without regard to letter case or surrounding blanks.
    QTest::newRow("maiúsculas e brancos")
        << QStringList{QStringLiteral(" ARMADILHAS = 2021-03-25 ")} << QDate(2021, 3, 25);
    // There is no month 13, so the text does not parse as a date and falls back like plain words
    // do.
    QTest::newRow("data impossível: nunca")
        << QStringList{QStringLiteral("armadilhas=2021-13-45")} << QDate(2020, 1, 1);
    QTest::newRow("texto: nunca") << QStringList{QStringLiteral("armadilhas=ontem")}
                                  << QDate(2020, 1, 1);
}

void TstDefinicoes::arquivoLocal()
{
    QFETCH(QStringList, linhas);
    QFETCH(QDate, esperada);
    // With no lines no file is written at all, so this row tests a missing file and not an empty
    // one.
    if (!linhas.isEmpty())
        definicoesLocais(linhas);
    const QStringList lidas = ArquivoDefinicoes::ler();
    // Reading hands back the lines untouched, blanks and capitals included; the tolerance for them
    // sits in the lookup by key.
    QCOMPARE(lidas, linhas);
    QCOMPARE(ArquivoDefinicoes::data(lidas, QStringLiteral("armadilhas")), esperada);
}

void TstDefinicoes::arquivoLocalGravado()
{
    // The second key starts with a capital on purpose, to show that setting a date finds it in any
    // letter case.
    QStringList linhas{QStringLiteral("outra=x"), QStringLiteral("Paises=2020-05-05")};
    ArquivoDefinicoes::definirData(linhas, QStringLiteral("paises"), QDate(2024, 3, 15));
    ArquivoDefinicoes::definirData(linhas, QStringLiteral("armadilhas"), QDate(2024, 3, 1));
    // An existing key is replaced in its own place and takes the spelling passed in; a new key is
    // added at the end. Lines with unrelated keys keep their text and position.
    QCOMPARE(linhas, (QStringList{QStringLiteral("outra=x"), QStringLiteral("paises=2024-03-15"),
                                  QStringLiteral("armadilhas=2024-03-01")}));
    ArquivoDefinicoes::gravar(linhas);
    QCOMPARE(ArquivoDefinicoes::caminho(),
             QDir(m_pasta->path()).filePath(QStringLiteral("definitions.txt")));
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()),
             QByteArray("outra=x\r\npaises=2024-03-15\r\narmadilhas=2024-03-01\r\n"));
    // Writing and then reading gives the same list, so the final CR LF does not turn into an extra
    // empty line.
    QCOMPARE(ArquivoDefinicoes::ler(), linhas);
    QVERIFY(ArquivoDefinicoes::apagar());
    QVERIFY(!QFile::exists(ArquivoDefinicoes::caminho()));
    // After deletion, reading yields an empty list and not an error, which forcing an update
    // relies on.
    QVERIFY(ArquivoDefinicoes::ler().isEmpty());
}

// The row counts come from two sources: the filter rows count entries of text lists, while the MX
// and e-mail rows count records in the database.
void TstDefinicoes::carregarLinhas()
{
    criar();
    // Three lines but two entries: "B*" repeats "b*" in another case and is dropped, the first
    // spelling stays, and the result is sorted.
    gravarBytes(caminhoLista(QualLista::Regras), "b*\r\na*\r\nB*\r\n");
    gravarBytes(caminhoLista(QualLista::Armadilhas), "x@y.com\r\n");
    m_dtm->inserirMXMass(TdtmPrincipal::kTbMxValidos, numeradas(1234, QStringLiteral("d%1.com")),
                         false);

    // The lists are loaded on demand, by the first call to carregar, and not by building the
    // engine.
    QVERIFY(!m_listas->carregadas());
    QCOMPARE(m_def->carregar(Linha::Regras), QStringLiteral("itens: 2"));
    QVERIFY(m_listas->carregadas());
    QCOMPARE(m_listas->gRegras.entradas(),
             (QStringList{QStringLiteral("a*"), QStringLiteral("b*")}));
    QCOMPARE(m_def->carregar(Linha::Armadilhas), QStringLiteral("itens: 1"));
    // A missing file is an empty list.
    QCOMPARE(m_def->carregar(Linha::Paises), QStringLiteral("itens: 0"));
    // The count passes a thousand so that the separator is tested as well.
    QCOMPARE(m_def->carregar(Linha::MxValidos), QStringLiteral("itens: 1.234"));
    QCOMPARE(m_def->carregar(Linha::EmailsInvalidos), QStringLiteral("itens: 0"));
}

// ---------------------------------------------------------------------------------------------

void TstDefinicoes::marcadoresDosFiltros_data()
{
    // A row is offered when the online date is strictly later than the local one. The cases cover
    // later, equal and earlier dates, and a local key that is absent.
    QTest::addColumn<QStringList>("locais");
    QTest::addColumn<QStringList>("online");
    QTest::addColumn<Linha>("linha");
    QTest::addColumn<QDate>("marcador"); // invalid: none

    QTest::newRow("online mais nova") << QStringList{QStringLiteral("armadilhas=2021-03-25")}
                                      << QStringList{QStringLiteral("armadilhas=2021-03-26")}
                                      << Linha::Armadilhas << QDate(2021, 3, 26);
    QTest::newRow("datas iguais") << QStringList{QStringLiteral("armadilhas=2021-03-26")}
                                  << QStringList{QStringLiteral("armadilhas=2021-03-26")}
                                  << Linha::Armadilhas << QDate();
    QTest::newRow("local mais nova")
        << QStringList{QStringLiteral("nomes_raros=2021-04-01")}
        << QStringList{QStringLiteral("nomes_raros=2021-03-26")} << Linha::NomesRaros << QDate();
    // An absent local key reads as 2020-01-01, so an online date one day later is already enough
    // to offer the row.
    QTest::newRow("sem a chave local")
        << QStringList{QStringLiteral("armadilhas=2021-03-26")}
        << QStringList{QStringLiteral("paises=2020-01-02")} << Linha::Paises << QDate(2020, 1, 2);
    // The edge of the fallback: the online date equals the "never" date, so it is not later and
    // the row is not offered even though nothing was ever recorded locally.
    QTest::newRow("online em 2020-01-01 e local ausente")
        << QStringList() << QStringList{QStringLiteral("sites_ignorados=2020-01-01")}
        << Linha::SitesIgnorados << QDate();
    QTest::newRow("domínios ignorados") << QStringList{QStringLiteral("sites_ignorados=2022-01-01")}
                                        << QStringList{QStringLiteral("sites_ignorados=2023-07-08")}
                                        << Linha::SitesIgnorados << QDate(2023, 7, 8);
}

void TstDefinicoes::marcadoresDosFiltros()
{
    QFETCH(QStringList, locais);
    QFETCH(QStringList, online);
    QFETCH(Linha, linha);
    QFETCH(QDate, marcador);
    // The collaborative dates are level with the server, so a marker can come from the filter line
    // of this row alone.
    locaisEmDia(locais);
    servirDefinicoesOnline(online);
    criar();

    m_def->checarDefinicoesOnline();

    // Comparing the complete map also catches a marker set on some other row.
    QMap<Linha, QDate> esperados;
    if (marcador.isValid())
        esperados.insert(linha, marcador);
    QCOMPARE(m_def->marcadores(), esperados);
    QCOMPARE(m_def->painelVisivel(), marcador.isValid());
    // The flag is the opposite of having found something: true means the check ended with nothing
    // to offer.
    QCOMPARE(m_dtm->gSyncCheck, !marcador.isValid());
    // The marker is an optional, so it is dereferenced solely in the cases where one is expected.
    if (marcador.isValid())
        QCOMPARE(Definicoes::textoMarcador(*m_def->marcador(linha)),
                 marcador.toString(QStringLiteral("dd/MM/yyyy")));
    // After a check the engine holds the local lines as they are on disk.
    QCOMPARE(m_def->gDefinicoesAtuais, ArquivoDefinicoes::ler());
    QCOMPARE(Definicoes::textoMarcador(QDate(2021, 3, 26)), QStringLiteral("26/03/2021"));
}

void TstDefinicoes::gSyncCheck_data()
{
    // Each row starts from the opposite of the value it expects, which proves that the check
    // writes the flag and does not merely leave it alone.
    QTest::addColumn<bool>("antes");
    QTest::addColumn<QString>("dataMxValidos");
    QTest::addColumn<bool>("depois");
    QTest::newRow("nada novo: verdadeiro") << false << kDataColaborativa << true;
    QTest::newRow("MX mais novo online: falso") << true << QStringLiteral("2024-02-01") << false;
}

void TstDefinicoes::gSyncCheck()
{
    QFETCH(bool, antes);
    QFETCH(QString, dataMxValidos);
    QFETCH(bool, depois);
    // The filter dates are equal on both sides, so the MX date decides the result.
    locaisEmDia({QStringLiteral("armadilhas=2021-03-26")});
    servirDefinicoesOnline({QStringLiteral("armadilhas=2021-03-26")});
    // Action 6 answers with both MX dates in one body. In the second row 2024-02-01 is later than
    // the local 2024-01-01, while the date for invalid sites stays level and gives no marker.
    m_servidor->responder(6, QStringLiteral("mx_validos=%1\r\nmx_invalidos=%2")
                                 .arg(dataMxValidos, kDataColaborativa)
                                 .toUtf8());
    criar();
    m_dtm->gSyncCheck = antes;

    m_def->checarDefinicoesOnline();

    QCOMPARE(m_dtm->gSyncCheck, depois);
    QCOMPARE(m_def->marcador(Linha::MxValidos).has_value(), !depois);
    QCOMPARE(m_def->painelVisivel(), !depois);
}

void TstDefinicoes::definicoesOnlineInacessiveis_data()
{
    QTest::addColumn<bool>("antes");
    QTest::newRow("gSyncCheck falso") << false;
    QTest::newRow("gSyncCheck verdadeiro") << true;
}

// When the online file cannot be read, the check gives up without a message and leaves the flag as
// it was. Both starting values are tried, since one alone could match by chance.
void TstDefinicoes::definicoesOnlineInacessiveis()
{
    QFETCH(bool, antes);
    // Nothing is served at the definitions file: 404. The MX dates would be newer.
    definicoesLocais({QStringLiteral("sites_validos_mx=2023-01-01")});
    criar();
    m_dtm->gSyncCheck = antes;

    m_def->checarDefinicoesOnline();

    QVERIFY(m_def->marcadores().isEmpty());
    QVERIFY(!m_def->painelVisivel());
    QCOMPARE(m_dtm->gSyncCheck, antes);
    // It stops before asking the sync service anything.
    QVERIFY(m_servidor->pedidosDaAcao(6).isEmpty());
    QVERIFY(m_msgs->registros().isEmpty());
}

void TstDefinicoes::semServidorDeAtualizacao()
{
    // Clears the address that init wrote. The sync address stays, so the collaborative half of the
    // check can still run.
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"), {});
    definicoesLocais({QStringLiteral("sites_validos_mx=2023-01-01"),
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    criar();
    m_dtm->gSyncCheck = true;

    m_def->checarDefinicoesOnline();

    // The filter rows are skipped quietly; the collaborative rows still are compared.
    for (const auto &p : m_servidor->pedidos())
        QCOMPARE(p.metodo, QStringLiteral("POST"));
    // Of the three collaborative dates only the one for valid MX sites lies behind the published
    // 2024-01-01.
    QCOMPARE(m_def->marcadores(), (QMap<Linha, QDate>{{Linha::MxValidos, QDate(2024, 1, 1)}}));
    QCOMPARE(m_dtm->gSyncCheck, false);
    QVERIFY(m_msgs->registros().isEmpty());
}

void TstDefinicoes::datasMxFalham_data()
{
    // The rows sit on either side of the limit: with today as the assumed online date, a local
    // 2024-03-14 is older and is offered, while 2024-03-15 is equal and is not.
    QTest::addColumn<QString>("local");
    QTest::addColumn<bool>("oferecida");
    QTest::newRow("local de ontem: oferecida") << QStringLiteral("2024-03-14") << true;
    QTest::newRow("local de hoje: não") << QStringLiteral("2024-03-15") << false;
}

void TstDefinicoes::datasMxFalham()
{
    QFETCH(QString, local);
    QFETCH(bool, oferecida);
    definicoesLocais({QStringLiteral("sites_validos_mx=") + local,
                      QStringLiteral("sites_invalidos_mx=") + local,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    // An empty but reachable file takes the check past its first step, to the failing request for
    // the MX dates.
    servirDefinicoesOnline({});
    m_servidor->responder(6, "falhou", 500);
    criar();

    m_def->checarDefinicoesOnline();

    // Today's date stands for both tables.
    QMap<Linha, QDate> esperados;
    if (oferecida)
        esperados = {{Linha::MxValidos, kHoje}, {Linha::MxInvalidos, kHoje}};
    QCOMPARE(m_def->marcadores(), esperados);
    QCOMPARE(m_dtm->gSyncCheck, !oferecida);
}

void TstDefinicoes::dataDosEmailsFalha()
{
    // No collaborative key is present, so both MX tables read as never and are offered before the
    // e-mail date is asked for.
    definicoesLocais({QStringLiteral("armadilhas=2021-01-01")});
    servirDefinicoesOnline({QStringLiteral("armadilhas=2021-03-26")});
    // Action 10 is asked after the filters and the MX dates, so its failure cuts the check short
    // with three markers already set.
    m_servidor->responder(10, "falhou", 500);
    criar();
    m_dtm->gSyncCheck = true;

    m_def->checarDefinicoesOnline();

    // What was found before the failure stays shown; gSyncCheck keeps its value.
    QCOMPARE(m_def->marcadores(), (QMap<Linha, QDate>{{Linha::Armadilhas, QDate(2021, 3, 26)},
                                                      {Linha::MxValidos, QDate(2024, 1, 1)},
                                                      {Linha::MxInvalidos, QDate(2024, 1, 1)}}));
    QVERIFY(m_def->painelVisivel());
    QCOMPARE(m_dtm->gSyncCheck, true);
}

void TstDefinicoes::forcadoOfereceColaborativas()
{
    // The local dates are equal to or later than what is published, so the first check must find
    // nothing. Whatever the second one offers is then due to forcing.
    definicoesLocais({QStringLiteral("armadilhas=2021-03-26"),
                      QStringLiteral("sites_validos_mx=2024-03-15"),
                      QStringLiteral("sites_invalidos_mx=2024-03-15"),
                      QStringLiteral("emails_invalidos=2024-03-15")});
    servirDefinicoesOnline({QStringLiteral("armadilhas=2021-03-26")});
    criar();
    m_def->checarDefinicoesOnline();
    QVERIFY(m_def->marcadores().isEmpty());

    m_def->forcarAtualizacao();
    // Forcing works by deleting the local dates file and raising a flag; the deletion is what
    // makes the filter row look outdated again.
    QVERIFY(!QFile::exists(ArquivoDefinicoes::caminho()));
    QVERIFY(m_def->gForcarAtualizacoes);
    m_def->checarDefinicoesOnline();

    // Every local date now reads as never, and the collaborative rows are always offered.
    QCOMPARE(m_def->marcadores(),
             (QMap<Linha, QDate>{{Linha::Armadilhas, QDate(2021, 3, 26)},
                                 {Linha::MxValidos, QDate(2024, 1, 1)},
                                 {Linha::MxInvalidos, QDate(2024, 1, 1)},
                                 {Linha::EmailsInvalidos, QDate(2024, 1, 1)}}));
    QCOMPARE(m_dtm->gSyncCheck, false);
}

// ---------------------------------------------------------------------------------------------

void TstDefinicoes::mesclaFiltroBaixado_data()
{
    QTest::addColumn<Linha>("linha");
    QTest::addColumn<QString>("online");
    // The list is passed as int and cast back in the test, because the metatype declaration above
    // covers the row type alone.
    QTest::addColumn<int>("qual");
    QTest::addColumn<QString>("progresso");
    QTest::newRow("armadilhas") << Linha::Armadilhas << QStringLiteral("sys_armadilhas.filter")
                                << int(QualLista::Armadilhas)
                                << QStringLiteral("Atualizando definiçõoes de armadilhas...");
    QTest::newRow("países") << Linha::Paises << QStringLiteral("sys_paises.filter")
                            << int(QualLista::Paises)
                            << QStringLiteral("Atualizando definiçõoes de países...");
    QTest::newRow("nomes raros") << Linha::NomesRaros << QStringLiteral("sys_nomesraros.filter")
                                 << int(QualLista::NomesRaros)
                                 << QStringLiteral("Atualizando definiçõoes de nomes raros...");
    QTest::newRow("domínios ignorados")
        << Linha::SitesIgnorados << QStringLiteral("sys_sitesignorados.filter")
        << int(QualLista::SitesIgnorados)
        << QStringLiteral("Atualizando definiçõoes de domínios ignorados...");
}

// Follows one filter row from offer to finished update, checking the list in memory, its file, the
// dates file and what the user is told.
void TstDefinicoes::mesclaFiltroBaixado()
{
    QFETCH(Linha, linha);
    QFETCH(QString, online);
    QFETCH(int, qual);
    QFETCH(QString, progresso);
    const auto q = QualLista(qual);
    const QString chave = Definicoes::chave(linha);

    locaisEmDia({chave + QStringLiteral("=2021-03-25"), QStringLiteral("outra=1999-01-01")});
    servirDefinicoesOnline({chave + QStringLiteral("=2021-03-26")});
    // The user's own entries, one of them also in the download in other letters.
    gravarBytes(caminhoLista(q), "so.local\r\nAmbos\r\n");
    // Five lines with one of each awkward kind: an entry the user already has in other letters, a
    // blank line and a repeated entry. Only novo.um and novo.dois are really new.
    servirFiltro(online, "ambos\r\nnovo.um\r\n\r\nnovo.dois\r\nnovo.um\r\n");
    criar();
    // Brings the user's entries into memory first, so that the merge has both sides to combine.
    m_listas->carregarTodas();
    m_def->checarDefinicoesOnline();
    QCOMPARE(m_def->marcadores().keys(), QList<Linha>{linha});

    RetornoGravado r;
    QCOMPARE(m_def->atualizarDefinicao({}, r), 0);

    QVERIFY(m_def->concluida());
    QCOMPARE(m_msgs->textos(MsgErro), QStringList());
    QCOMPARE(
        m_msgs->textos(MsgInformacao),
        QStringList{QStringLiteral("As definições online foram atualizadas nesse computador")});
    QVERIFY(r.linhas.contains(progresso));
    // The last progress text is empty, so no stale message remains when the update ends.
    QCOMPARE(r.linhas.last(), QString());
    // Merged: each entry once, the local ones kept.
    const QStringList esperadas{QStringLiteral("Ambos"), QStringLiteral("novo.dois"),
                                QStringLiteral("novo.um"), QStringLiteral("so.local")};
    // "Ambos" keeps the user's spelling over the downloaded "ambos", and the merged list is
    // sorted.
    QCOMPARE(m_listas->lista(q).entradas(), esperadas);
    // The file must match the list in memory, otherwise the merge would be lost at the next start.
    QCOMPARE(lerArquivoTexto(caminhoLista(q)).linhas, esperadas);
    // Only the file of that list was written.
    for (QualLista outra : {QualLista::Regras, QualLista::Armadilhas, QualLista::Paises,
                            QualLista::NomesRaros, QualLista::SitesIgnorados}) {
        // A file for another list would mean that saving one list also writes those that did not
        // change.
        if (outra != q)
            QVERIFY(!QFile::exists(caminhoLista(outra)));
    }
    // Progress counts the lines of the download and not the entries gained, so the blank and the
    // repeated line are included: 5, reported in a single step.
    QCOMPARE(r.maximos, QList<qsizetype>{5});
    QCOMPARE(r.avancos, QList<qsizetype>{5});
    // The date of that row is today; the rest of the file is as it was.
    const QStringList definicoes = ArquivoDefinicoes::ler();
    // The row gets the day of the update, 2024-03-15, and not the online date 2021-03-26 that
    // caused the offer.
    QCOMPARE(ArquivoDefinicoes::valor(definicoes, chave), QStringLiteral("2024-03-15"));
    QCOMPARE(ArquivoDefinicoes::valor(definicoes, QStringLiteral("outra")),
             QStringLiteral("1999-01-01"));
    QCOMPARE(ArquivoDefinicoes::valor(definicoes, QStringLiteral("sites_validos_mx")),
             kDataColaborativa);
    QCOMPARE(m_def->gDefinicoesAtuais, definicoes);
    QVERIFY(m_def->marcadores().isEmpty());
    QVERIFY(!m_def->painelVisivel());
    // Nothing collaborative was asked for.
    QVERIFY(m_servidor->pedidosDaAcao(3).isEmpty());
}

void TstDefinicoes::downloadRuimNaoMudaNada_data()
{
    // A good status alone is not enough: empty, blank and binary bodies arrive with 200 and still
    // count as failures, each with its own message. The 500 row carries a well-formed list, so
    // there the status has to decide.
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("não encontrado")
        << QByteArray("x") << 404 << QStringLiteral("Não foi possível baixar");
    QTest::newRow("erro do servidor")
        << QByteArray("a\r\nb\r\n") << 500 << QStringLiteral("Não foi possível baixar");
    QTest::newRow("vazio") << QByteArray() << 200 << QStringLiteral("está vazio");
    QTest::newRow("só linhas em branco")
        << QByteArray("\r\n  \r\n") << 200 << QStringLiteral("está vazio");
    // The length is given explicitly because the text holds zero bytes; without it QByteArray
    // would stop at the first one and the case would no longer be binary in the same way.
    QTest::newRow("binário") << QByteArray("PK\x03\x04\x00\x00zz\r\nabc", 12) << 200
                             << QStringLiteral("não é uma lista de texto");
}

void TstDefinicoes::downloadRuimNaoMudaNada()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(int, status);
    QFETCH(QString, mensagem);
    locaisEmDia({QStringLiteral("armadilhas=2021-03-25")});
    // Kept as raw bytes, so that even a rewrite with the same dates but other line ends would be
    // noticed.
    const QByteArray definicoesAntes = lerBytes(ArquivoDefinicoes::caminho());
    servirDefinicoesOnline({QStringLiteral("armadilhas=2021-03-26")});
    gravarBytes(caminhoLista(QualLista::Armadilhas), "meu@trap.com\r\n");
    servirFiltro(QStringLiteral("sys_armadilhas.filter"), conteudo, status);
    criar();
    m_listas->carregarTodas();
    m_def->checarDefinicoesOnline();

    RetornoGravado r;
    m_def->atualizarDefinicao({}, r);

    QVERIFY(!m_def->concluida());
    const QStringList erros = m_msgs->textos(MsgErro);
    // One failure gives one message, which must name the cause and also assure the user that
    // nothing was changed.
    QCOMPARE(erros.size(), 1);
    QVERIFY2(erros.first().contains(mensagem), qPrintable(erros.first()));
    QVERIFY2(erros.first().contains(QStringLiteral("Nada foi alterado")),
             qPrintable(erros.first()));
    QVERIFY(m_msgs->textos(MsgInformacao).isEmpty());
    // The user's entry has to survive both on disk and in memory; checking one would miss a merge
    // that was undone halfway.
    QCOMPARE(lerBytes(caminhoLista(QualLista::Armadilhas)), QByteArray("meu@trap.com\r\n"));
    QCOMPARE(m_listas->gTraps.entradas(), QStringList{QStringLiteral("meu@trap.com")});
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()), definicoesAntes);
    // The panel goes in every case; the row stays offered.
    QVERIFY(!m_def->painelVisivel());
    QVERIFY(m_def->marcador(Linha::Armadilhas).has_value());
    // No half download is left beside the lists.
    QStringList restos =
        QDir(caminhoPrograma(QStringLiteral("dados/config"))).entryList(QDir::Files | QDir::Hidden);
    // The database files share this folder and are expected there, so they are taken out by
    // prefix. Hidden files are listed too, so a leftover temporary file would show up.
    restos.removeIf([](const QString &n) { return n.startsWith(QLatin1String("tarvimel.bd")); });
    QCOMPARE(restos, QStringList{QStringLiteral("sys_armadilhas.filter")});
}

// Two rows are offered; traps download well and countries then fail. Finished lists stay merged,
// but the dates are written only when the update as a whole succeeds.
void TstDefinicoes::falhaNoMeioGuardaOQueTerminou()
{
    locaisEmDia({QStringLiteral("armadilhas=2021-03-25"), QStringLiteral("paises=2021-03-25")});
    const QByteArray definicoesAntes = lerBytes(ArquivoDefinicoes::caminho());
    servirDefinicoesOnline(
        {QStringLiteral("armadilhas=2021-03-26"), QStringLiteral("paises=2021-03-26")});
    servirFiltro(QStringLiteral("sys_armadilhas.filter"), "nova@trap.com\r\n");
    // Countries are not served: 404.
    criar();
    m_listas->carregarTodas();
    m_def->checarDefinicoesOnline();

    RetornoGravado r;
    m_def->atualizarDefinicao({}, r);

    QCOMPARE(m_msgs->textos(MsgErro).size(), 1);
    // The first list is already on disk although the update ended in an error. Repeating its
    // download later does no harm, since merging keeps each entry once.
    QCOMPARE(lerArquivoTexto(caminhoLista(QualLista::Armadilhas)).linhas,
             QStringList{QStringLiteral("nova@trap.com")});
    QVERIFY(!QFile::exists(caminhoLista(QualLista::Paises)));
    // The dates are not rewritten, so the finished row is offered again next time.
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()), definicoesAntes);
    QVERIFY(!m_def->painelVisivel());
}

void TstDefinicoes::eventosDeTransferencia()
{
    locaisEmDia({QStringLiteral("nomes_raros=2021-03-25")});
    servirDefinicoesOnline({QStringLiteral("nomes_raros=2021-03-26")});
    QByteArray grande;
    // Adds lines until the size reaches at least 25000 bytes; the truncation after it makes the
    // size exact, so the last transfer event can be compared with a fixed pair.
    for (int i = 0; grande.size() < 25000; ++i)
        grande += "nome" + QByteArray::number(i) + "\r\n";
    grande.truncate(25000);
    servirFiltro(QStringLiteral("sys_nomesraros.filter"), grande);
    criar();
    m_def->checarDefinicoesOnline();

    RetornoGravado r;
    m_def->atualizarDefinicao({}, r);

    QVERIFY(m_def->concluida());
    // The number of transfers started is not fixed here, just that the window heard of at least
    // one.
    QVERIFY(r.inicios >= 1);
    QVERIFY(!r.transferencias.isEmpty());
    // The final event must report everything received, otherwise a progress bar would stop short
    // of its end.
    QCOMPARE(r.transferencias.last(), (std::pair<qint64, qint64>{25000, 25000}));
    // A kilobyte is 1000 bytes here and the rest is cut off: 1234567 gives 1234, shown as "1.234
    // KB", and 999 gives 0.
    QCOMPARE(Definicoes::textoKb(25000), QStringLiteral("25 KB"));
    QCOMPARE(Definicoes::textoKb(1234567), QStringLiteral("1.234 KB"));
    QCOMPARE(Definicoes::textoKb(999), QStringLiteral("0 KB"));
}

void TstDefinicoes::fechamentoAbandonaTransferencia()
{
    locaisEmDia({QStringLiteral("armadilhas=2021-03-25")});
    const QByteArray definicoesAntes = lerBytes(ArquivoDefinicoes::caminho());
    servirDefinicoesOnline({QStringLiteral("armadilhas=2021-03-26")});
    // A body of 200002 bytes, large enough to make the transfer itself the subject of the test.
    servirFiltro(QStringLiteral("sys_armadilhas.filter"), QByteArray(200000, 'a') + "\r\n");
    criar();
    m_def->checarDefinicoesOnline();

    RetornoGravado r;
    // Raises the cancel flag from within the first transfer event, as closing the window during a
    // download would.
    r.aoTransferir = [this] { m_def->gCancelou = true; };
    m_def->atualizarDefinicao({}, r);

    QVERIFY(!m_def->concluida());
    // The window is going away: nobody to tell.
    QVERIFY(m_msgs->registros().isEmpty());
    // The offered list had no local file, so any file here would come from the abandoned download.
    QVERIFY(!QFile::exists(caminhoLista(QualLista::Armadilhas)));
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()), definicoesAntes);
}

// ---------------------------------------------------------------------------------------------

void TstDefinicoes::lotes_data()
{
    // The first batch is one line longer than the rest, because a batch closes after index 100,
    // 200 and so on, counted from 0. With 250 lines that gives indexes 0 to 100, 101 to 200 and
    // 201 to 249.
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QList<int>>("tamanhos");
    QTest::newRow("nenhuma") << 0 << QList<int>{};
    QTest::newRow("uma") << 1 << QList<int>{1};
    // With 100 lines the last index is 99, so no cut is reached and the remainder forms the one
    // batch.
    QTest::newRow("100") << 100 << QList<int>{100};
    QTest::newRow("101") << 101 << QList<int>{101};
    QTest::newRow("102") << 102 << QList<int>{101, 1};
    QTest::newRow("250: 101, 100 e 49") << 250 << QList<int>{101, 100, 49};
    // Index 300 is both the last line and a cut, so the third batch closes there and no empty
    // batch may follow it.
    QTest::newRow("301") << 301 << QList<int>{101, 100, 100};
}

void TstDefinicoes::lotes()
{
    QFETCH(int, linhas);
    QFETCH(QList<int>, tamanhos);
    const QStringList todas = numeradas(linhas, QStringLiteral("l%1"));
    const QList<QStringList> lotes = Definicoes::lotes(todas);
    QList<int> obtidos;
    QStringList juntas;
    for (const QStringList &l : lotes) {
        obtidos << int(l.size());
        juntas += l;
    }
    // For zero lines this expects no batch at all, not one empty batch.
    QCOMPARE(obtidos, tamanhos);
    // Joined again, the batches equal the input, so no line at a cut is lost, doubled or moved.
    QCOMPARE(juntas, todas);
}

void TstDefinicoes::colaborativaEmLotes_data()
{
    // Each collaborative row has its own sync action and its own texts. The text for valid MX
    // sites also carries the number of lines, which is why 250 appears in it.
    QTest::addColumn<Linha>("linha");
    QTest::addColumn<int>("acao");
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QString>("baixando");
    QTest::addColumn<QString>("gravando");
    QTest::newRow("MX válidos") << Linha::MxValidos << 3 << QStringLiteral("valido%1.com.br")
                                << QStringLiteral("Baixando definições de sites MX válidos...")
                                << QStringLiteral("Atualizando sites MX válidos... (250)");
    QTest::newRow("MX inválidos") << Linha::MxInvalidos << 5 << QStringLiteral("invalido%1.com")
                                  << QStringLiteral("Baixando definições de sites MX inválidos ...")
                                  << QStringLiteral("Atualizando sites MX inválidos...");
    QTest::newRow("e-mails inválidos")
        << Linha::EmailsInvalidos << 9 << QStringLiteral("morto%1@exemplo.com")
        << QStringLiteral("Baixando definições de e-mails inválidos ...")
        << QStringLiteral("Atualizando e-mails inválidos...");
}

// 250 downloaded lines are stored as batches of 101, 100 and 49 lines (a batch is written at
// every positive multiple of 100 of the 0-based index), all of them as received from others.
void TstDefinicoes::colaborativaEmLotes()
{
    QFETCH(Linha, linha);
    QFETCH(int, acao);
    QFETCH(QString, modelo);
    QFETCH(QString, baixando);
    QFETCH(QString, gravando);
    const QString chave = Definicoes::chave(linha);
    QStringList locais{QStringLiteral("sites_validos_mx=") + kDataColaborativa,
                       QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                       QStringLiteral("emails_invalidos=") + kDataColaborativa};
    // Sets back the date of the row under test alone. The others stay level with the server, so a
    // single marker is expected below.
    for (QString &l : locais) {
        if (l.startsWith(chave + u'='))
            l = chave + QStringLiteral("=2023-12-31");
    }
    definicoesLocais(locais);
    servirDefinicoesOnline({});
    const QStringList recebidas = numeradas(250, modelo);
    // Blank lines around the page carry nothing.
    m_servidor->responder(acao, "\r\n" + linhasCrLf(recebidas) + "\r\n");
    criar();
    m_def->checarDefinicoesOnline();
    QCOMPARE(m_def->marcadores().keys(), QList<Linha>{linha});

    RetornoGravado r;
    m_def->atualizarDefinicao({}, r);

    QVERIFY(m_def->concluida());
    QCOMPARE(m_msgs->textos(MsgErro), QStringList());
    // The blank lines around the page are not counted here: the maximum is 250, the number of real
    // entries.
    QCOMPARE(r.maximos, QList<qsizetype>{250});
    QCOMPARE(r.avancos, (QList<qsizetype>{101, 100, 49}));
    QVERIFY(r.linhas.contains(baixando));
    QVERIFY(r.linhas.contains(gravando));
    QVERIFY(r.inicios >= 1);
    QCOMPARE(m_dtm->qtdTabela(Definicoes::tabela(linha)), qint64(250));

    // Downloaded since the local date, through the lent client (a loan never outlives it).
    const auto pedidos = m_servidor->pedidosDaAcao(acao);
    // One request, for page 0, brings all 250 lines; a second one would mean the engine kept
    // asking for pages.
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.first().campo(QStringLiteral("date")), QStringLiteral("2023-12-31"));
    QCOMPARE(pedidos.first().campo(QStringLiteral("page")), QStringLiteral("0"));
    QVERIFY(!m_http->gUsarHttp);
    QVERIFY(!m_http->gHttp);

    // Stored as received from others: they count only while sharing is on.
    const QString primeira = recebidas.first();
    // Kept as a lambda because the same lookup is repeated after sharing is switched off, and
    // e-mails and domains are looked up by different calls.
    const auto encontrada = [&] {
        if (linha == Linha::EmailsInvalidos)
            return m_dtm->temEmailInvalido(primeira) != 0;
        return m_dtm->temDominioMX(Definicoes::tabela(linha), primeira);
    };
    QVERIFY(encontrada());
    m_dtm->setCompartilha(false);
    // The records are still in the table at this point; the lookup ignores them because sharing is
    // off.
    QVERIFY(!encontrada());

    QCOMPARE(ArquivoDefinicoes::valor(ArquivoDefinicoes::ler(), chave),
             QStringLiteral("2024-03-15"));
    QVERIFY(m_def->marcadores().isEmpty());
}

// A forced update asks for everything since 2020-10-10. That is neither the local 2024-03-15,
// which forcing deletes, nor the 2020-01-01 an absent key reads as.
void TstDefinicoes::colaborativaForcadaDesde20201010()
{
    definicoesLocais({QStringLiteral("sites_validos_mx=2024-03-15"),
                      QStringLiteral("sites_invalidos_mx=2024-03-15"),
                      QStringLiteral("emails_invalidos=2024-03-15")});
    servirDefinicoesOnline({});
    criar();
    m_def->forcarAtualizacao();
    m_def->checarDefinicoesOnline();
    QCOMPARE(m_def->marcadores().size(), 3);

    RetornoGravado r;
    m_def->atualizarDefinicao({}, r);

    QVERIFY(m_def->concluida());
    // The actions for valid sites, invalid sites and e-mails; each must be asked exactly once.
    for (int acao : {3, 5, 9}) {
        const auto pedidos = m_servidor->pedidosDaAcao(acao);
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().campo(QStringLiteral("date")), QStringLiteral("2020-10-10"));
    }
}

void TstDefinicoes::colaborativaRuimNaoGrava_data()
{
    // The first body is a proper list under status 500, the second an unusable one under 200, so
    // status and content are each tested alone.
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<int>("status");
    QTest::newRow("erro do serviço") << QByteArray("a.com\r\nb.com") << 500;
    // The explicit length keeps the zero byte inside the data instead of ending the text there.
    QTest::newRow("binário") << QByteArray("a.com\r\n\x01\x02\x00zz", 11) << 200;
}

void TstDefinicoes::colaborativaRuimNaoGrava()
{
    QFETCH(QByteArray, corpo);
    QFETCH(int, status);
    definicoesLocais({QStringLiteral("sites_validos_mx=2023-12-31"),
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    const QByteArray definicoesAntes = lerBytes(ArquivoDefinicoes::caminho());
    servirDefinicoesOnline({});
    m_servidor->responder(3, corpo, status);
    criar();
    m_def->checarDefinicoesOnline();

    RetornoGravado r;
    m_def->atualizarDefinicao({}, r);

    QVERIFY(!m_def->concluida());
    QCOMPARE(m_msgs->textos(MsgErro).size(), 1);
    // The binary body begins with the valid line "a.com", so a count of zero shows that the page
    // is judged as a whole before anything is stored.
    QCOMPARE(m_dtm->qtdTabela(TdtmPrincipal::kTbMxValidos), qint64(0));
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()), definicoesAntes);
    // As with a failed filter download, the panel is hidden although the update did not finish.
    QVERIFY(!m_def->painelVisivel());
}

// Sharing does not affect the check, so the three rows are offered as usual. The update then skips
// each of them with a notice and a pause, and still ends as completed.
void TstDefinicoes::semColaboracao()
{
    definicoesLocais({QStringLiteral("sites_validos_mx=2023-01-01"),
                      QStringLiteral("sites_invalidos_mx=2023-01-01"),
                      QStringLiteral("emails_invalidos=2023-01-01")});
    servirDefinicoesOnline({});
    criar(false);
    m_def->checarDefinicoesOnline();
    QCOMPARE(m_def->marcadores().size(), 3);

    RetornoGravado r;
    m_def->atualizarDefinicao({}, r);

    QVERIFY(m_def->concluida());
    QCOMPARE(r.linhas.count(
                 QStringLiteral("A colaboração online está desativada. Nada será sincronizado")),
             3);
    // One pause of a second for each skipped row, recorded by the replaced esperar and not
    // actually waited for.
    QCOMPARE(m_esperas, (QList<int>{1000, 1000, 1000}));
    for (int acao : {3, 5, 9})
        QVERIFY(m_servidor->pedidosDaAcao(acao).isEmpty());
    const QStringList definicoes = ArquivoDefinicoes::ler();
    // The dates must stay as they were: writing today's date would claim a download that never
    // took place and hide the rows once sharing is switched on again.
    for (const char *chave : {"sites_validos_mx", "sites_invalidos_mx", "emails_invalidos"})
        QCOMPARE(ArquivoDefinicoes::valor(definicoes, QLatin1String(chave)),
                 QStringLiteral("2023-01-01"));
    QVERIFY(m_def->marcadores().isEmpty());
    QCOMPARE(
        m_msgs->textos(MsgInformacao),
        QStringList{QStringLiteral("As definições online foram atualizadas nesse computador")});
}

// Runs the tests under a QCoreApplication, which gives the network code its event loop without
// needing a display. The moc output is included after it because the Q_OBJECT class is declared in
// this source and not in a header.
QTEST_GUILESS_MAIN(TstDefinicoes)
#include "tst_definicoes.moc"
