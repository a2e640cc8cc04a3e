/*
 * Tests the launcher window, and the splash beside it, with an HTTP server that the test itself
 * runs in a second thread. initTestCase() registers the answers and starts the server, and init()
 * enters its port in the update settings before each row. A test sets m_atual and m_minimo, the
 * build numbers the server hands out, before iniciarLauncher(), because the start-up work asks for
 * them. The tests build their own windows and database objects but share m_home and the
 * installation settings, so a setting changed by one is seen by the next unless init() restores
 * it.
 */
#include "Imagens.h"
#include "JanelaModal.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmSplash.h"
#include "storage/TdtmPrincipal.h"
#include "tools/TfrmUpdateApps.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <httplib.h>
#include <thread>

// The launcher against a real update server of our own on loopback.
class TstLauncher : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void primeiraExibicao_data();
    void primeiraExibicao();
    void splash();
    void abrirEVoltar();
    void sairPerguntaAntes();
    void semNotasMostraPaginaDoPrograma();
    void centradoDentroDaTela();
    void botoesPlanosMostramFoco();
    void linksSemEndereco();
    void painelDeAtualizacao();

private:
    void iniciarLauncher(TfrmMain &frm);

    QTemporaryDir m_home;
    // Must outlive m_thread, whose function runs inside it. cleanupTestCase() stops the server and
    // joins the thread before either member is destroyed.
    httplib::Server m_servidor;
    std::thread m_thread;
    int m_porta = 0;
    // Written by the test and read by the handlers in the server thread, so both build numbers are
    // to be changed only while no request is under way, that is, before the launcher is shown.
    QByteArray m_atual;
    QByteArray m_minimo;
};

void TstLauncher::initTestCase()
{
    m_servidor.Get("/tarvimel/download/buildnotas.htm", [](const httplib::Request &, httplib::Response &r) {
        r.set_content("<html><body><h1>Novidades do build 651</h1></body></html>", "text/html");
    });
    // Captures this and not the bytes, so a request gets what the current test has set and the
    // route needs registering only once.
    m_servidor.Get("/tarvimel/download/buildatual.txt", [this](const httplib::Request &, httplib::Response &r) {
        r.set_content(m_atual.toStdString(), "text/plain");
    });
    m_servidor.Get("/tarvimel/download/buildminimo.txt", [this](const httplib::Request &, httplib::Response &r) {
        r.set_content(m_minimo.toStdString(), "text/plain");
    });
    // The system picks a free port, so a port already in use does not stop the test. Binding
    // happens here and only the serving loop moves to the thread, because init() needs the port
    // number.
    m_porta = m_servidor.bind_to_any_port("127.0.0.1");
    QVERIFY(m_porta > 0);
    m_thread = std::thread([this] { m_servidor.listen_after_bind(); });
}

void TstLauncher::cleanupTestCase()
{
    // stop() makes listen_after_bind() return, which lets the join finish. The thread is not
    // joinable when initTestCase() failed before starting it.
    m_servidor.stop();
    if (m_thread.joinable())
        m_thread.join();
}

// Runs before each row and so also puts back the server address that
// semNotasMostraPaginaDoPrograma() clears.
void TstLauncher::init()
{
    definirPastaPrograma(m_home.path());
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"),
                               QStringLiteral("http://127.0.0.1:%1").arg(m_porta));
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("site"), QStringLiteral("https://tarvimel.example"));
}

// Shows the launcher and lets the event loop run until gJaRodou says that the start-up work is
// done. Checking the panel or the notes earlier would race with it.
void TstLauncher::iniciarLauncher(TfrmMain &frm)
{
    frm.show();
    QTRY_VERIFY(frm.gJaRodou);
}

// The program is build 651. A published 651 shows no panel and 652 does, even as " 652\n", so the
// text is trimmed. An empty minimum sets no limit, while a minimum of 652 lies above 651 and marks
// the program as disabled.
void TstLauncher::primeiraExibicao_data()
{
    QTest::addColumn<QByteArray>("atual");
    QTest::addColumn<QByteArray>("minimo");
    QTest::addColumn<bool>("painel");
    QTest::addColumn<bool>("desabilitada");
    QTest::newRow("mesmo build") << QByteArray("651") << QByteArray("600") << false << false;
    QTest::newRow("build novo") << QByteArray(" 652\n") << QByteArray("") << true << false;
    QTest::newRow("desabilitada") << QByteArray("652") << QByteArray("652") << true << true;
}

void TstLauncher::primeiraExibicao()
{
    QFETCH(QByteArray, atual);
    QFETCH(QByteArray, minimo);
    QFETCH(bool, painel);
    QFETCH(bool, desabilitada);
    m_atual = atual;
    m_minimo = minimo;
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    TfrmSplash splash;
    splash.show();
    // Declared after dtm and splash, so it is destroyed before the objects it works with.
    TfrmMain frm(dtm, &splash, nullptr);
    iniciarLauncher(frm);
    QCOMPARE(frm.pnUpdate->isVisible(), painel);
    QVERIFY(frm.WebBrowser1->toPlainText().contains(QStringLiteral("Novidades do build 651")));
    // A newer build alone is no error. Only a program below the published minimum raises one.
    QCOMPARE(msgs.textos(MsgErro).size(), desabilitada ? 1 : 0);
    // The database is open and the splash gone either way.
    QVERIFY(dtm.aberto());
    QVERIFY(!splash.isVisible());
    QVERIFY(QFile::exists(m_home.filePath(QStringLiteral("dados/listas"))));
    dtm.fecharBD();
}

// Neither close() nor Esc may dismiss the splash. It goes when the launcher takes it away, as
// primeiraExibicao() checks.
void TstLauncher::splash()
{
    TfrmSplash splash;
    splash.show();
    QCOMPARE(splash.lbVersao->text(), QStringLiteral("Versão 2023 - Build 651"));
    splash.close();
    QVERIFY(splash.isVisible());
    QTest::keyClick(&splash, Qt::Key_Escape);
    QVERIFY(splash.isVisible());
}

void TstLauncher::abrirEVoltar()
{
    m_atual = "651";
    m_minimo = "";
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    int criados = 0;
    TfrmMain frm(dtm, nullptr, [&](TfrmMain *dono) -> QWidget * {
        ++criados;
        auto *espaco = new QWidget;
        espaco->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(espaco, &QObject::destroyed, dono, [dono] { dono->show(); });
        return espaco;
    });
    iniciarLauncher(frm);
    frm.btnWhatsapp->click();
    QVERIFY(!frm.isVisible());
    QVERIFY(frm.espaco() && frm.espaco()->isVisible());
    frm.espaco()->close();
    // Deletion on close is deferred to the event loop, so both checks have to wait for it.
    // Afterwards espaco() must be null and not a pointer to the deleted widget.
    QTRY_VERIFY(frm.isVisible());
    QTRY_VERIFY(!frm.espaco());
    // Shown again: the start-up work does not run twice; a new workspace each time.
    frm.btnWhatsapp->click();
    QCOMPARE(criados, 2);
    frm.espaco()->close();
    dtm.fecharBD();
}

void TstLauncher::sairPerguntaAntes()
{
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    TfrmMain frm(dtm, nullptr, nullptr);
    iniciarLauncher(frm);
    // With No the database stays open and the window visible, so nothing may be shut down before
    // the answer is known.
    msgs.responder(mrNo);
    frm.btnSair->click();
    QCOMPARE(msgs.textos(MsgPergunta), QStringList{QStringLiteral("Deseja encerrar o Tarvimel?")});
    QVERIFY(dtm.aberto());
    QVERIFY(frm.isVisible());
    dtm.fecharBD();
}

void TstLauncher::semNotasMostraPaginaDoPrograma()
{
    // No update server: instead of a blank area, the page shipped with the program.
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"), {});
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    TfrmMain frm(dtm, nullptr, nullptr);
    iniciarLauncher(frm);
    const QString texto = frm.WebBrowser1->toPlainText();
    QVERIFY(texto.contains(QStringLiteral("Tarvimel")));
    QVERIFY(texto.contains(QStringLiteral("Versão 2023 - Build 651")));
    QVERIFY(texto.contains(QStringLiteral("tarvimel-cli check")));
    QVERIFY(texto.contains(QStringLiteral("tarvimel-cli validate")));
    // An installation without an update server is a normal case: the launcher shows its own page
    // and raises no message of any kind.
    QVERIFY(msgs.registros().isEmpty());
    dtm.fecharBD();
}

void TstLauncher::centradoDentroDaTela()
{
    m_atual = "651";
    m_minimo = "";
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    TfrmMain frm(dtm, nullptr, nullptr);
    iniciarLauncher(frm);
    // The available area leaves out panels and docks, and the frame geometry includes title bar
    // and borders. Comparing these two covers the window as the user sees it.
    const QRect area = frm.screen()->availableGeometry();
    const QRect janela = frm.frameGeometry();
    QVERIFY2(area.contains(janela), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                   .arg(janela.x())
                                                   .arg(janela.y())
                                                   .arg(janela.width())
                                                   .arg(janela.height())));
    // In the middle (the title bar the window manager adds is allowed for).
    QVERIFY(qAbs(janela.center().x() - area.center().x()) <= 2);
    QVERIFY(qAbs(janela.center().y() - area.center().y()) <= 20);
    dtm.fecharBD();
}

void TstLauncher::botoesPlanosMostramFoco()
{
    m_atual = "651";
    m_minimo = "";
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    TfrmMain frm(dtm, nullptr, nullptr);
    iniciarLauncher(frm);
    // Key focus belongs to the active window only, so hasFocus() would stay false without this.
    frm.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    const QColor destaque = frm.palette().color(QPalette::Highlight);
    for (QPushButton *b : {frm.btnWhatsapp, frm.SpeedButton4, frm.btnSair}) {
        QVERIFY(b->isFlat());
        // Focus is first moved elsewhere, and the button must then have no pixel in the highlight
        // colour. This proves that the pixels counted later come from the focus frame.
        frm.WebBrowser1->setFocus(Qt::TabFocusReason);
        QCOMPARE(pixelsDaCor(b, destaque), 0);
        // The tab reason stands for keyboard use. Width plus height is half the outline, so a thin
        // line around all four sides passes the count below, while a line along one side does not.
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->hasFocus());
        // A frame in the highlight colour all around the button.
        QVERIFY2(pixelsDaCor(b, destaque) > b->width() + b->height(), qPrintable(b->objectName()));
    }
    dtm.fecharBD();
}

void TstLauncher::linksSemEndereco()
{
    m_atual = "651";
    m_minimo = "";
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    TfrmMain frm(dtm, nullptr, nullptr);
    iniciarLauncher(frm);
    QStringList abertos;
    bool abre = true;
    // Takes the place of the desktop call that opens an address: it records the target, and its
    // return value tells the launcher whether the desktop could open it.
    instalarDesktop([&](const QString &alvo) {
        abertos << alvo;
        return abre;
    });
    // A failed check returns at once, and the lambda above refers to local variables. The guard
    // takes it out on every way out of the function.
    const auto limpar = qScopeGuard([] { instalarDesktop({}); });

    // "Tutoriais" without its address says which setting to fill in.
    frm.SpeedButton4->click();
    QVERIFY(abertos.isEmpty());
    QCOMPARE(msgs.textos(MsgAviso),
             QStringList{QStringLiteral("Nenhum endereço foi configurado para \"Tutoriais\" nesta "
                                        "instalação. Preencha a chave \"tutoriais\" do grupo "
                                        "[web] no arquivo de configurações da instalação \"%1\".")
                             .arg(AjustesInstalacao::caminhoArquivo())});

    // With it, the browser opens it; a desktop without a browser shows the address.
    AjustesInstalacao::definir(QStringLiteral("web"), QStringLiteral("tutoriais"),
                               QStringLiteral("https://tarvimel.example/tutoriais"));
    // Drops the warning of the first part, so the next check proves that a successful opening is
    // silent.
    msgs.limpar();
    frm.SpeedButton4->click();
    QCOMPARE(abertos, QStringList{QStringLiteral("https://tarvimel.example/tutoriais")});
    QVERIFY(msgs.registros().isEmpty());
    // From here on the desktop reports failure. The launcher still tries, and then shows the
    // address in a single warning.
    abre = false;
    frm.SpeedButton4->click();
    QCOMPARE(msgs.textos(MsgAviso).size(), 1);
    QVERIFY(msgs.textos(MsgAviso).first().contains(
        QStringLiteral("https://tarvimel.example/tutoriais")));

    dtm.fecharBD();
}

void TstLauncher::painelDeAtualizacao()
{
    m_atual = "652";
    m_minimo = "";
    ScriptedMessages msgs;
    TdtmPrincipal dtm;
    TfrmMain frm(dtm, nullptr, nullptr);
    iniciarLauncher(frm);
    QVERIFY(frm.pnUpdate->isVisible());
    int encerrou = 0;
    // Replaces the closing of the program with a counter. The 0 at the end shows that a failed
    // download does not end the program.
    frm.frmUpdateApps().definirEncerramento([&] { ++encerrou; });

    // "Não" leaves everything as it was.
    msgs.responder(mrNo);
    frm.pnUpdate->click();
    QCOMPARE(msgs.textos(MsgPergunta),
             QStringList{QStringLiteral("Deseja efetuar a atualização do Tarvimel agora? "
                                        "(recomendado)")});
    QVERIFY(msgs.textos(MsgErro).isEmpty());
    QVERIFY(!frm.frmUpdateApps().isVisible());

    // "Sim" runs the update window; this server publishes no installer, so the download fails,
    // and the program goes on.
    msgs.limpar();
    msgs.responder(mrYes);
    frm.pnUpdate->click();
    QCOMPARE(msgs.textos(MsgErro),
             QStringList{QStringLiteral("Houve um problema ao baixar /  instalar os arquivos "
                                        "necessários. Por favor tente novamente ou entre em "
                                        "contato conosco pela seção de Suporte Técnico")});
    // The address is the configured server followed by a fixed path, so it must carry the port
    // that init() entered.
    QCOMPARE(frm.frmUpdateApps().gFileName,
             QStringLiteral("http://127.0.0.1:%1/tarvimel/download/tarvimel-setup.exe")
                 .arg(m_porta));
    QVERIFY(!frm.frmUpdateApps().isVisible());
    QCOMPARE(encerrou, 0);
    QVERIFY(frm.isVisible());
    dtm.fecharBD();
}

QTEST_MAIN(TstLauncher)
#include "tst_launcher.moc"
