/*
 * Exercises the definitions window against a local HTTP server that plays both the update site and
 * the sync service. A case writes the local dates and lists, sets what the server returns, then
 * calls criar() and abrirEEsperar(), because the window reads all of these in timer-driven steps
 * once it is open. The update button does its whole work inside the simulated click, so progress
 * can be seen only through the hook given to instalarBomba(). Results are read from widgets found
 * by object name, from the files, from the database and from the requests the server logged.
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
#include "sync/TfrmColabore.h"
#include "tools/Definicoes.h"
#include "tools/TfrmDefinicoes.h"
#include "validation/ListasFiltro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The clock is fixed on this day at 10:30. It shows up as "15/03/2024 10:30" in the title and as
// "2024-03-15" in the definitions file after an update.
const QDate kHoje(2024, 3, 15);
// What the fixture's sync service publishes unless told otherwise.
const QString kDataColaborativa = QStringLiteral("2024-01-01");

// Creates the parent folders too, so a case can write a list before anything else has made its
// directory. QVERIFY returns from this helper only, which is why it must be void: the calling case
// is marked as failed but goes on.
void gravarBytes(const QString &caminho, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each line ends in CRLF, the last one included; an empty list gives an empty body.
QByteArray linhasCrLf(const QStringList &linhas)
{
    QByteArray r;
    for (const QString &l : linhas)
        r += l.toUtf8() + "\r\n";
    return r;
}

// The counter is padded to four digits, so "d%1.com" with n = 1500 runs from "d0000.com" to
// "d1499.com".
QStringList numeradas(int n, const QString &modelo)
{
    QStringList r;
    for (int i = 0; i < n; ++i)
        r << modelo.arg(i, 4, 10, QLatin1Char('0'));
    return r;
}

} // namespace

class TstFrmDefinicoes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void janela();
    void etapasDeCarga();
    void marcadores_data();
    void marcadores();
    void linksSemColaboracao_data();
    void linksSemColaboracao();
    void colaborativaDe250Linhas();
    void filtroComEventosDeTransferencia();
    void forcarAtualizacao();
    void semColaboracao();
    void downloadFalhoNaoMudaNada();
    void fechar_data();
    void fechar();
    void fecharDuranteDownload();
    void semServidorDeAtualizacao_data();
    void semServidorDeAtualizacao();

private:
    // Apart from init(), so that a case can write files and set server replies before the objects
    // exist.
    void criar(bool compartilha = true);
    TfrmDefinicoes *abrir();
    // Shows the window and waits until its loading steps and online check are over.
    TfrmDefinicoes *abrirEEsperar();
    void definicoesLocais(const QStringList &linhas);
    void servirDefinicoesOnline(const QStringList &linhas);
    // Gives null when the window is gone, or when no child has both that name and that type.
    template <typename T> T *filho(const char *nome)
    {
        return m_janela ? m_janela->findChild<T *>(QLatin1String(nome)) : nullptr;
    }
    // A missing label yields "<falta name>", so a comparison fails with the name in its output
    // instead of crashing.
    QString texto(const char *nome)
    {
        auto *l = filho<QLabel>(nome);
        return l ? l->text() : QStringLiteral("<falta %1>").arg(QLatin1String(nome));
    }
    // isHidden() looks at the widget's own state, not that of its parents, so a widget inside a
    // hidden panel still counts as shown. A missing widget counts as not shown.
    bool mostrado(const char *nome)
    {
        auto *w = filho<QWidget>(nome);
        return w && !w->isHidden();
    }

    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ServidorHttpFixture> m_servidor;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<CLNegHttp> m_http;
    std::unique_ptr<ServicoSync> m_sync;
    std::unique_ptr<ListasFiltro> m_listas;
    // The window deletes itself on closing. QPointer turns null at that moment, which the closing
    // cases wait for and which makes the delete in cleanup() harmless.
    QPointer<TfrmDefinicoes> m_janela;
};

// Brazilian Portuguese groups thousands with a dot, as in the expected "itens: 1.500".
void TstFrmDefinicoes::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TstFrmDefinicoes::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    instalarRelogio([] { return QDateTime(kHoje, QTime(10, 30)); });
    m_servidor = std::make_unique<ServidorHttpFixture>();
    QVERIFY(m_servidor->rodando());
    // Both settings point to the same fixture: file downloads and sync actions arrive at one
    // server, which logs them.
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"),
                               m_servidor->base());
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                               m_servidor->base());
    m_msgs = std::make_unique<ScriptedMessages>();
}

void TstFrmDefinicoes::cleanup()
{
    // Removed first, because the hook holds references to local variables of a case that has
    // already returned.
    instalarBomba({});
    delete m_janela;
    // The consent window is a separate top-level widget and does not go with m_janela, so it is
    // deleted before the database is. topLevelWidgets() returns a copy, so deleting inside the
    // loop does not disturb it.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmColabore"))
            delete w;
    }
    m_listas.reset();
    // The sync service was built on the database and the HTTP object, so it goes before them.
    m_sync.reset();
    m_http.reset();
    m_dtm.reset();
    m_msgs.reset();
    m_servidor.reset();
    instalarRelogio({});
    definirPastaPrograma({});
    m_pasta.reset();
}

// Builds the objects in dependency order, with the database open before the sharing switch is set.
// The lists start unloaded; the window's steps fill them.
void TstFrmDefinicoes::criar(bool compartilha)
{
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    m_http = std::make_unique<CLNegHttp>();
    m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_http);
    m_dtm->setCompartilha(compartilha);
    m_listas = std::make_unique<ListasFiltro>();
}

TfrmDefinicoes *TstFrmDefinicoes::abrir()
{
    // On the heap and without a parent, because closing the window deletes it.
    m_janela = new TfrmDefinicoes(*m_dtm, *m_sync, *m_http, *m_listas);
    m_janela->show();
    return m_janela;
}

// Polls for up to 500 turns of 10 ms, about five seconds, and returns null if the window never
// settles, so callers check the result before using it.
TfrmDefinicoes *TstFrmDefinicoes::abrirEEsperar()
{
    abrir();
    if (!QTest::qWaitForWindowExposed(m_janela))
        return nullptr;
    // The check has run when the title shows its date and time and the steps are over.
    bool terminou = false;
    for (int i = 0; i < 500 && !terminou; ++i) {
        terminou =
            m_janela->lbTitle->text().startsWith(QStringLiteral("Definições de checagem - ")) &&
            !m_janela->tmCheck->isActive();
        if (!terminou)
            QTest::qWait(10);
    }
    return terminou ? m_janela.data() : nullptr;
}

// Lines have the form name=date, one per list, and stand for what this computer already has.
void TstFrmDefinicoes::definicoesLocais(const QStringList &linhas)
{
    gravarBytes(ArquivoDefinicoes::caminho(), linhasCrLf(linhas));
}

// Publishes the dates that the online check compares with the local ones. An empty list still
// serves a file, so the check completes and finds nothing newer there.
void TstFrmDefinicoes::servirDefinicoesOnline(const QStringList &linhas)
{
    m_servidor->servirArquivo(QStringLiteral("/tarvimel/download/definitions.txt"),
                              linhasCrLf(linhas));
}

// ---------------------------------------------------------------------------------------------

void TstFrmDefinicoes::janela()
{
    criar();
    // Served empty so that the check can finish; otherwise abrirEEsperar() would have nothing to
    // wait for but an unanswered file.
    servirDefinicoesOnline({});
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);
    QCOMPARE(j->windowTitle(), QStringLiteral("Definições de checagem"));
    QVERIFY(j->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!j->isModal());
    QVERIFY(j->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(j->tmCheck->interval(), 10);

    QCOMPARE(texto("lbArmadilhas"), QStringLiteral("Armadilhas..."));
    QCOMPARE(texto("lbNomesRaros"), QStringLiteral("Nomes raros..."));
    QCOMPARE(texto("lbMxValidos"), QStringLiteral("Base de testes MX válidos"));
    QCOMPARE(texto("lbPaises"), QStringLiteral("Extensões de outros países..."));
    QCOMPARE(texto("lbMxInvalidos"), QStringLiteral("Base de testes MX inválidos"));
    QCOMPARE(texto("lbSitesIgnorados"), QStringLiteral("Domínios ignorados"));
    QCOMPARE(texto("lbEmailsInvalidos"), QStringLiteral("Base negativa de E-mails"));
    QCOMPARE(texto("lbRegras"), QStringLiteral("Regras personalizadas..."));
    // The label exists and has its text, yet stays hidden: texto() reads hidden labels too.
    QVERIFY(!mostrado("lbRegras"));
    QCOMPARE(texto("lbDefinicao"),
             QStringLiteral("Clique ao lado para atualizar as definições de checagem"));
    // The starting text is "0 kb"; after a transfer the unit appears as "KB".
    QCOMPARE(texto("lbKb"), QStringLiteral("0 kb"));
    QCOMPARE(texto("lbEsc"), QStringLiteral("Pressione ESC para fechar"));
    QCOMPARE(j->btnAtualizar->text(), QStringLiteral("Atualizar definições"));
    QCOMPARE(j->btnFechar->text(), QStringLiteral("Fechar"));
    QCOMPARE(j->btnForcarAtualizacao->text(), QStringLiteral("Forçar atualização"));
    QCOMPARE(texto("lbSemColaboracaoMxValidos"), QStringLiteral("(sem colaboração) - alterar"));
    QVERIFY(filho<QProgressBar>("progressbar1"));
    QVERIFY(filho<QProgressBar>("progressbar2"));
}

void TstFrmDefinicoes::etapasDeCarga()
{
    // Written in reverse order on purpose: the list is expected to come out as "a*", "b*".
    gravarBytes(ListasFiltro::caminho(QualLista::Regras), "b*\r\na*\r\n");
    gravarBytes(ListasFiltro::caminho(QualLista::Armadilhas), "t1@x.com\r\nt2@x.com\r\n");
    gravarBytes(ListasFiltro::caminho(QualLista::Paises), ".fr\r\n.de\r\n.it\r\n");
    gravarBytes(ListasFiltro::caminho(QualLista::SitesIgnorados), "a.com\r\n");
    servirDefinicoesOnline({});
    // With the three collaborative dates equal to the published ones, nothing is pending and the
    // update panel has to stay hidden.
    definicoesLocais({QStringLiteral("sites_validos_mx=") + kDataColaborativa,
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    criar();
    // Stored before the window opens, since the steps take these counts from the database.
    m_dtm->inserirMXMass(TdtmPrincipal::kTbMxValidos, numeradas(1500, QStringLiteral("d%1.com")),
                         false);
    m_dtm->inserirEmailInvalidoMass({QStringLiteral("x@y.com")});

    // What each tick leaves on the title, by step.
    QMap<int, QString> titulos;
    abrir();
    // The step number is the key, so a step that ticks more than once keeps its last title. The
    // timer has stopped before the map goes out of scope.
    connect(m_janela->tmCheck, &QTimer::timeout, this,
            [&] { titulos.insert(m_janela->gEtapa, m_janela->lbTitle->text()); });
    QVERIFY(QTest::qWaitForWindowExposed(m_janela));
    QTRY_VERIFY(!m_janela->tmCheck->isActive());

    // value() gives an empty string for a step that never ticked, so a skipped step fails here as
    // well.
    QCOMPARE(titulos.value(1), QStringLiteral("Carregando as definições atuais. Aguarde..."));
    QCOMPARE(titulos.value(3), QStringLiteral("Carregando as definições atuais. Aguarde..."));
    QCOMPARE(titulos.value(20), QStringLiteral("Definições carregadas!"));
    QCOMPARE(titulos.value(21), QStringLiteral("Verificando atualizações online..."));
    QCOMPARE(titulos.value(22), QStringLiteral("Definições de checagem - 15/03/2024 10:30"));
    // Zero is the resting step, reached when the sequence is over.
    QCOMPARE(m_janela->gEtapa, 0);

    // The lists are the validation's now.
    QVERIFY(m_listas->carregadas());
    QCOMPARE(m_listas->gRegras.entradas(),
             (QStringList{QStringLiteral("a*"), QStringLiteral("b*")}));
    QCOMPARE(m_listas->gFiltroPaises.tamanho(), 3);
    QCOMPARE(texto("lbQtdArmadilhas"), QStringLiteral("itens: 2"));
    QCOMPARE(texto("lbQtdPaises"), QStringLiteral("itens: 3"));
    // No file was written for this list, and a missing file counts as zero entries.
    QCOMPARE(texto("lbQtdNomesRaros"), QStringLiteral("itens: 0"));
    QCOMPARE(texto("lbQtdSitesIgnorados"), QStringLiteral("itens: 1"));
    QCOMPARE(texto("lbQtdMxValidos"), QStringLiteral("itens: 1.500"));
    QCOMPARE(texto("lbQtdMxInvalidos"), QStringLiteral("itens: 0"));
    QCOMPARE(texto("lbQtdEmailsInvalidos"), QStringLiteral("itens: 1"));
    // For each list the loading picture must have given way to the done picture; the shared suffix
    // builds both object names.
    for (const char *s : {"Armadilhas", "Paises", "NomesRaros", "SitesIgnorados", "MxValidos",
                          "MxInvalidos", "EmailsInvalidos"}) {
        QVERIFY2(mostrado(qPrintable(QStringLiteral("imgFeito") + QLatin1String(s))), s);
        QVERIFY2(!mostrado(qPrintable(QStringLiteral("imgCarregando") + QLatin1String(s))), s);
    }
    QVERIFY(!mostrado("imgFeitoRegras"));
    QVERIFY(!mostrado("pnAtualizar"));
}

// The two rows sit on either side of the limit: one day newer marks the list, an equal date does
// not.
void TstFrmDefinicoes::marcadores_data()
{
    QTest::addColumn<QString>("online");
    QTest::addColumn<bool>("marcador");
    QTest::newRow("online mais nova: marcador") << QStringLiteral("2021-03-26") << true;
    QTest::newRow("datas iguais: nenhum") << QStringLiteral("2021-03-25") << false;
}

void TstFrmDefinicoes::marcadores()
{
    QFETCH(QString, online);
    QFETCH(bool, marcador);
    // The collaborative lists are kept current so that "armadilhas" alone decides the outcome.
    definicoesLocais({QStringLiteral("armadilhas=2021-03-25"),
                      QStringLiteral("sites_validos_mx=") + kDataColaborativa,
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    servirDefinicoesOnline({QStringLiteral("armadilhas=") + online});
    criar();
    // gSyncCheck goes both ways: it starts as the opposite of what the check decides.
    m_dtm->gSyncCheck = marcador;

    QVERIFY(abrirEEsperar());

    QCOMPARE(mostrado("pnArmadilhas"), marcador);
    if (marcador)
        QCOMPARE(texto("lbDataArmadilhas"), QStringLiteral("26/03/2021"));
    QCOMPARE(mostrado("pnAtualizar"), marcador);
    // True means nothing is pending. In the newer row it starts true and must end false; in the
    // equal row it goes from false to true.
    QCOMPARE(m_dtm->gSyncCheck, !marcador);
    // The other panels must stay hidden, so that the marker is tied to its own list.
    for (const char *s : {"pnPaises", "pnNomesRaros", "pnSitesIgnorados", "pnMxValidos",
                          "pnMxInvalidos", "pnEmailsInvalidos"})
        QVERIFY2(!mostrado(s), s);
}

void TstFrmDefinicoes::linksSemColaboracao_data()
{
    QTest::addColumn<bool>("compartilha");
    QTest::newRow("colaboração ligada") << true;
    QTest::newRow("colaboração desligada") << false;
}

void TstFrmDefinicoes::linksSemColaboracao()
{
    QFETCH(bool, compartilha);
    servirDefinicoesOnline({});
    criar(compartilha);
    QVERIFY(abrirEEsperar());
    for (const char *s : {"lbSemColaboracaoMxValidos", "lbSemColaboracaoMxInvalidos",
                          "lbSemColaboracaoEmailsInvalidos"})
        QCOMPARE(mostrado(s), !compartilha);
    // With collaboration on the links are hidden, so there is nothing to click.
    if (compartilha)
        return;

    // The link opens the consent window, as the workspace's button does.
    QTest::mouseClick(filho<QLabel>("lbSemColaboracaoMxValidos"), Qt::LeftButton);
    // The consent window is not a child of this one, so it is looked for among the top-level
    // widgets by name.
    QWidget *colabore = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmColabore") && w->isVisible())
            colabore = w;
    }
    QVERIFY(colabore);
    // Switched on there, the links go when it closes.
    QTest::mouseClick(colabore->findChild<QPushButton *>(QStringLiteral("btnAtivar")),
                      Qt::LeftButton);
    colabore->close();
    QVERIFY(!mostrado("lbSemColaboracaoMxValidos"));
}

// The download of 250 lines is stored as batches of 101, 100 and 49 lines: the lower bar
// reads 101, 201 and 250 after each one.
void TstFrmDefinicoes::colaborativaDe250Linhas()
{
    // One day before the published 2024-01-01, so this list is pending while the other two are
    // current.
    definicoesLocais({QStringLiteral("sites_validos_mx=2023-12-31"),
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    servirDefinicoesOnline({});
    // Action 3 is the request for valid MX sites; its reply is the 250 lines to be stored.
    m_servidor->responder(3, linhasCrLf(numeradas(250, QStringLiteral("d%1.com.br"))));
    criar();
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);
    QVERIFY(mostrado("pnMxValidos"));
    QCOMPARE(texto("lbDataMxValidos"), QStringLiteral("01/01/2024"));
    QVERIFY(mostrado("pnAtualizar"));
    QCOMPARE(m_dtm->gSyncCheck, false);

    QList<int> barra;
    QStringList progresso;
    // The hook runs many times during the update. Only changes are kept, so each list reads as the
    // sequence of values and texts the user would see.
    instalarBomba([&] {
        if (barra.isEmpty() || barra.last() != j->progressbar2->value())
            barra << j->progressbar2->value();
        if (progresso.isEmpty() || progresso.last() != j->lbDefinicao->text())
            progresso << j->lbDefinicao->text();
    });
    // Returns once the update is over, so the lines below see the final state.
    QTest::mouseClick(j->btnAtualizar, Qt::LeftButton);

    QCOMPARE(m_msgs->textos(MsgErro), QStringList());
    QCOMPARE(
        m_msgs->textos(MsgInformacao),
        QStringList{QStringLiteral("As definições online foram atualizadas nesse computador")});
    // Just the last three values are compared, since the bar may have been sampled earlier, at its
    // starting value for example. The size test comes first so that mid() never gets a negative
    // start.
    QVERIFY2(barra.size() >= 3 && barra.mid(barra.size() - 3) == (QList<int>{101, 201, 250}),
             qPrintable(QString::number(barra.size())));
    QCOMPARE(j->progressbar2->maximum(), 250);
    QVERIFY(progresso.contains(QStringLiteral("Baixando definições de sites MX válidos...")));
    QVERIFY(progresso.contains(QStringLiteral("Atualizando sites MX válidos... (250)")));
    QCOMPARE(m_dtm->qtdTabela(TdtmPrincipal::kTbMxValidos), qint64(250));
    // The request carries the local date, not today's.
    QCOMPARE(m_servidor->pedidosDaAcao(3).first().campo(QStringLiteral("date")),
             QStringLiteral("2023-12-31"));
    // Both bars back at 0, the line cleared, the panel and the marker gone, the button spent.
    QCOMPARE(j->progressbar1->value(), 0);
    QCOMPARE(j->progressbar2->value(), 0);
    QCOMPARE(texto("lbDefinicao"), QString());
    QVERIFY(!mostrado("pnAtualizar"));
    QVERIFY(!mostrado("pnMxValidos"));
    QVERIFY(!j->btnAtualizar->isEnabled());
    // The date written is that of the fixed clock, not the published 2024-01-01.
    QCOMPARE(ArquivoDefinicoes::valor(ArquivoDefinicoes::ler(), QStringLiteral("sites_validos_mx")),
             QStringLiteral("2024-03-15"));

    // The steps run again: new counts, and now nothing is pending.
    QTRY_COMPARE(texto("lbQtdMxValidos"), QStringLiteral("itens: 250"));
    QTRY_VERIFY(!j->tmCheck->isActive());
    QVERIFY(!mostrado("pnAtualizar"));
    QCOMPARE(m_dtm->gSyncCheck, true);
}

void TstFrmDefinicoes::filtroComEventosDeTransferencia()
{
    definicoesLocais({QStringLiteral("armadilhas=2021-03-25"),
                      QStringLiteral("sites_validos_mx=") + kDataColaborativa,
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    servirDefinicoesOnline({QStringLiteral("armadilhas=2021-03-26")});
    gravarBytes(ListasFiltro::caminho(QualLista::Armadilhas), "meu@trap.com\r\nT0000@trap.com\r\n");
    // Each line is 14 characters plus CRLF, so 2000 lines make 32000 bytes and the label must read
    // "32 KB"; kilobytes are counted in thousands here.
    QByteArray arquivo = linhasCrLf(numeradas(2000, QStringLiteral("t%1@trap.com")));
    const qint64 tamanho = arquivo.size();
    m_servidor->servirArquivo(QStringLiteral("/tarvimel/download/sys_armadilhas.filter"), arquivo);
    criar();
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);
    QCOMPARE(texto("lbQtdArmadilhas"), QStringLiteral("itens: 2"));
    QVERIFY(mostrado("pnArmadilhas"));

    QList<int> maximos;
    QStringList progresso;
    // The upper bar's maximum is sampled during the transfer, because it can change again
    // afterwards.
    instalarBomba([&] {
        if (maximos.isEmpty() || maximos.last() != j->progressbar1->maximum())
            maximos << j->progressbar1->maximum();
        if (progresso.isEmpty() || progresso.last() != j->lbDefinicao->text())
            progresso << j->lbDefinicao->text();
    });
    QTest::mouseClick(j->btnAtualizar, Qt::LeftButton);

    QCOMPARE(m_msgs->textos(MsgErro), QStringList());
    // The bar takes the announced size; lbKb the whole kilobytes received.
    QVERIFY(maximos.contains(int(tamanho)));
    QCOMPARE(texto("lbKb"), Definicoes::textoKb(tamanho));
    QCOMPARE(texto("lbKb"), QStringLiteral("%1 KB").arg(tamanho / 1000));
    QVERIFY(progresso.contains(QStringLiteral("Atualizando definiçõoes de armadilhas...")));
    // Merged into the list and its file: the local entries stay, the repeated one once.
    QCOMPARE(m_listas->gTraps.tamanho(), 2001);
    QVERIFY(m_listas->gTraps.contem(QStringLiteral("meu@trap.com")));
    // The file must hold the same entries in the same order as the list in memory.
    QCOMPARE(lerArquivoTexto(ListasFiltro::caminho(QualLista::Armadilhas)).linhas,
             m_listas->gTraps.entradas());
    QTRY_COMPARE(texto("lbQtdArmadilhas"), QStringLiteral("itens: 2.001"));
    QTRY_VERIFY(!j->tmCheck->isActive());
    QVERIFY(!mostrado("pnArmadilhas"));
}

void TstFrmDefinicoes::forcarAtualizacao()
{
    // Today's date is later than the published one, so nothing is pending until the update is
    // forced.
    definicoesLocais({QStringLiteral("sites_validos_mx=2024-03-15"),
                      QStringLiteral("sites_invalidos_mx=2024-03-15"),
                      QStringLiteral("emails_invalidos=2024-03-15")});
    servirDefinicoesOnline({});
    criar();
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);
    QVERIFY(!mostrado("pnAtualizar"));

    QTest::mouseClick(j->btnForcarAtualizacao, Qt::LeftButton);
    QVERIFY(!j->btnForcarAtualizacao->isEnabled());
    // Forcing works by deleting the local dates; the steps then run again and find all three
    // collaborative lists outdated.
    QVERIFY(!QFile::exists(ArquivoDefinicoes::caminho()));
    QTRY_VERIFY(mostrado("pnAtualizar"));
    QTRY_VERIFY(!j->tmCheck->isActive());
    for (const char *s : {"pnMxValidos", "pnMxInvalidos", "pnEmailsInvalidos"})
        QVERIFY2(mostrado(s), s);

    QTest::mouseClick(j->btnAtualizar, Qt::LeftButton);
    QCOMPARE(m_msgs->textos(MsgErro), QStringList());
    // The actions of the three collaborative lists. Each must be requested once, with 2020-10-10
    // as the date sent when no local one exists. The size is checked before first(), which needs a
    // non-empty list.
    for (int acao : {3, 5, 9}) {
        const auto pedidos = m_servidor->pedidosDaAcao(acao);
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.first().campo(QStringLiteral("date")), QStringLiteral("2020-10-10"));
    }
    // Still forced for the life of the window: the rows are offered again after the update.
    QTRY_VERIFY(mostrado("pnMxValidos"));
    QVERIFY(!j->btnForcarAtualizacao->isEnabled());
}

void TstFrmDefinicoes::semColaboracao()
{
    // All three dates are behind the published one, so the rows are offered even though sharing is
    // off.
    definicoesLocais({QStringLiteral("sites_validos_mx=2023-01-01"),
                      QStringLiteral("sites_invalidos_mx=2023-01-01"),
                      QStringLiteral("emails_invalidos=2023-01-01")});
    const QByteArray antes = lerBytes(ArquivoDefinicoes::caminho());
    servirDefinicoesOnline({});
    criar(false);
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);
    QVERIFY(mostrado("pnMxValidos"));
    QList<int> esperas;
    // Replaces the pause that keeps the notice readable: the durations are recorded and the case
    // does not really wait three seconds.
    j->definicoes().esperar = [&](int ms) { esperas << ms; };
    int avisos = 0;
    // Counts the hook calls made while the notice is on show. The expected 3 is one for each
    // collaborative list, matching the three pauses.
    instalarBomba([&] {
        if (j->lbDefinicao->text() ==
            QStringLiteral("A colaboração online está desativada. Nada será sincronizado"))
            ++avisos;
    });

    QTest::mouseClick(j->btnAtualizar, Qt::LeftButton);

    QCOMPARE(avisos, 3);
    QCOMPARE(esperas, (QList<int>{1000, 1000, 1000}));
    // With sharing off nothing may be requested, and the local dates stay as they were even though
    // the panels are put away.
    for (int acao : {3, 5, 9})
        QVERIFY(m_servidor->pedidosDaAcao(acao).isEmpty());
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()), antes);
    QVERIFY(!mostrado("pnMxValidos"));
    QVERIFY(!mostrado("pnAtualizar"));
}

void TstFrmDefinicoes::downloadFalhoNaoMudaNada()
{
    definicoesLocais({QStringLiteral("paises=2021-03-25"),
                      QStringLiteral("sites_validos_mx=") + kDataColaborativa,
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    // Taken as bytes before the update, so that any rewriting of the file would be noticed.
    const QByteArray antes = lerBytes(ArquivoDefinicoes::caminho());
    servirDefinicoesOnline({QStringLiteral("paises=2021-03-26")});
    gravarBytes(ListasFiltro::caminho(QualLista::Paises), ".fr\r\n");
    // The server does offer a newer date but answers the file itself with status 503 and a body
    // that must not be stored.
    m_servidor->servirArquivo(QStringLiteral("/tarvimel/download/sys_paises.filter"), "x", 503);
    criar();
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);
    QVERIFY(mostrado("pnPaises"));

    QTest::mouseClick(j->btnAtualizar, Qt::LeftButton);

    const QStringList erros = m_msgs->textos(MsgErro);
    QCOMPARE(erros.size(), 1);
    // The one error has to name the file that failed.
    QVERIFY2(erros.first().contains(QStringLiteral("sys_paises.filter")),
             qPrintable(erros.first()));
    QVERIFY(m_msgs->textos(MsgInformacao).isEmpty());
    QCOMPARE(lerBytes(ListasFiltro::caminho(QualLista::Paises)), QByteArray(".fr\r\n"));
    // The old date stays, so the list still counts as outdated against the online 2021-03-26.
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()), antes);
    // The panel goes; the steps do not run again.
    QVERIFY(!mostrado("pnAtualizar"));
    QVERIFY(!j->tmCheck->isActive());
    QCOMPARE(j->gEtapa, 0);
    QVERIFY(!j->btnAtualizar->isEnabled());
}

void TstFrmDefinicoes::fechar_data()
{
    QTest::addColumn<int>("como");
    QTest::newRow("Esc") << 0;
    QTest::newRow("Fechar") << 1;
    QTest::newRow("durante as etapas") << 2;
}

void TstFrmDefinicoes::fechar()
{
    QFETCH(int, como);
    servirDefinicoesOnline({});
    criar();
    // Row 2 closes the window while its loading steps are still running; the others wait until it
    // is idle.
    if (como == 2) {
        abrir();
        // Step 6 or later means that loading is well under way. The pointer is tested first
        // because this expression is evaluated repeatedly.
        QTRY_VERIFY(m_janela && m_janela->gEtapa >= 6);
        m_janela->close();
    } else {
        QVERIFY(abrirEEsperar());
        if (como == 0)
            QTest::keyClick(m_janela, Qt::Key_Escape);
        else
            QTest::mouseClick(m_janela->btnFechar, Qt::LeftButton);
    }
    // Deletion is deferred to the event loop, so the pointer turns null some time after close()
    // returns.
    QTRY_VERIFY(m_janela.isNull());
}

// Closing while a file comes down abandons it; the window goes once the update has returned.
void TstFrmDefinicoes::fecharDuranteDownload()
{
    definicoesLocais({QStringLiteral("armadilhas=2021-03-25"),
                      QStringLiteral("sites_validos_mx=") + kDataColaborativa,
                      QStringLiteral("sites_invalidos_mx=") + kDataColaborativa,
                      QStringLiteral("emails_invalidos=") + kDataColaborativa});
    const QByteArray antes = lerBytes(ArquivoDefinicoes::caminho());
    servirDefinicoesOnline({QStringLiteral("armadilhas=2021-03-26")});
    // One long line of 300000 characters, so that there is a transfer under way to interrupt.
    m_servidor->servirArquivo(QStringLiteral("/tarvimel/download/sys_armadilhas.filter"),
                              QByteArray(300000, 'a') + "\r\n");
    criar();
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);

    bool fechou = false;
    instalarBomba([&] {
        if (!fechou && m_janela) {
            // Set before close(), so that the hook closes the window once even if closing makes it
            // run again.
            fechou = true;
            m_janela->close();
            // Still there while the update runs.
            QVERIFY(m_janela);
        }
    });
    QTest::mouseClick(j->btnAtualizar, Qt::LeftButton);
    QVERIFY(fechou);
    // From here on m_janela is used instead of j, which dangles once the window is deleted.
    QTRY_VERIFY(m_janela.isNull());
    // Abandoning is silent: neither an error nor a success message, no list file, and the local
    // dates unchanged.
    QVERIFY(m_msgs->registros().isEmpty());
    QVERIFY(!QFile::exists(ListasFiltro::caminho(QualLista::Armadilhas)));
    QCOMPARE(lerBytes(ArquivoDefinicoes::caminho()), antes);
}

void TstFrmDefinicoes::semServidorDeAtualizacao_data()
{
    QTest::addColumn<bool>("servidor");
    QTest::newRow("configurado") << true;
    QTest::newRow("sem servidor") << false;
}

void TstFrmDefinicoes::semServidorDeAtualizacao()
{
    QFETCH(bool, servidor);
    // Clears the address that init() had set. The online file is served in both rows, so the
    // setting is the only difference.
    if (!servidor)
        AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"), {});
    servirDefinicoesOnline({});
    criar();
    // The title must get its date without a server too, or this would return null: the check step
    // ends even when it has nobody to ask.
    TfrmDefinicoes *j = abrirEEsperar();
    QVERIFY(j);
    // Without a server the window does not just stay quiet: it says what to fill in.
    QCOMPARE(mostrado("lbSemServidor"), !servidor);
    // The text is compared in both rows, as the label carries it even while hidden. It names the
    // settings file's full path.
    QCOMPARE(texto("lbSemServidor"),
             QStringLiteral("Nenhum servidor de atualização foi configurado nesta instalação, por "
                            "isso as definições online não são verificadas. Preencha a chave "
                            "\"servidor\" do grupo [atualizacao] no arquivo de configurações da "
                            "instalação \"%1\".")
                 .arg(AjustesInstalacao::caminhoArquivo()));
}

// QTEST_MAIN supplies the QApplication these widgets need, and the moc output follows because the
// class is declared in this .cpp.
QTEST_MAIN(TstFrmDefinicoes)
#include "tst_frmdefinicoes.moc"
