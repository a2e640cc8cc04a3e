// The main workspace: pages, settings, the start check, "Validar e-mails", dropped files and
// the bulk page, with the real validation and definitions windows, our HTTP fixture as the
// update server and collaboration service, and dnsmasq as the DNS server of the MX test.
#include "../servers/ServidorHttpFixture.h"
#include "DiscoCheio.h"
#include "Imagens.h"
#include "JanelaModal.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "ServidorDns.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Util.h"
#include "listeditor/TfrmLista.h"
#include "net/CLNegHttp.h"
#include "shell/EspacoTrabalho.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmPrincipal.h"
#include "storage/ArquivosPadrao.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "sync/TfrmColabore.h"
#include "tools/TfrmDefinicoes.h"
#include "validation/TfrmTarvimel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <memory>
#include <utility>

using namespace EspacoTrabalho;

namespace {

// Drops files on a window the way the desktop does: enter, then drop.
void soltar(QWidget *alvo, const QStringList &caminhos)
{
    // The mime data lives on the stack, which is enough because sendEvent returns only after the
    // window has handled the event. A failed QVERIFY in here leaves just this helper; the calling
    // test is marked as failed but runs on.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &c : caminhos)
        urls << QUrl::fromLocalFile(c);
    mime.setUrls(urls);
    const QPoint meio = alvo->rect().center();
    QDragEnterEvent entrada(meio, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entrada);
    QVERIFY(entrada.isAccepted());
    QDropEvent soltura(QPointF(meio), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &soltura);
    QVERIFY(soltura.isAccepted());
}

// In the file chooser: ticks the named files and presses "OK".
void escolherNoSeletor(const QStringList &nomes)
{
    // Must be called before the click that opens the chooser, because that click does not return
    // until the dialog closes. The names are captured by copy since the handler runs after this
    // function has returned.
    quandoModalAbrir([=](QWidget *w) {
        auto *lst = w->findChild<QTreeWidget *>(QStringLiteral("lstArquivos"));
        for (int i = 0; i < lst->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lst->topLevelItem(i);
            if (nomes.contains(item->text(0)))
                item->setCheckState(0, Qt::Checked);
        }
        w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

// Gives one "name|size" string for each item, such as "/x/um.csv|2 KB", so that a single
// comparison covers both columns and the order.
QStringList linhasDaLista(const QTreeWidget *lst)
{
    QStringList r;
    for (int i = 0; i < lst->topLevelItemCount(); ++i)
        r << lst->topLevelItem(i)->text(0) + u'|' + lst->topLevelItem(i)->text(1);
    return r;
}

// Starts at row 1 because row 0 holds the headings. A grid with one blank data row gives a list
// with one empty string, not an empty list.
QStringList coluna(const ListGrid &g, int c)
{
    QStringList r;
    for (int i = 1; i < g.rowCount(); ++i)
        r << g.cell(i, c);
    return r;
}

// The lines of a result file (UTF-8 with its mark, CR LF).
QStringList linhasDe(const QString &caminho)
{
    // A file that cannot be opened or lacks the mark gives a one-line list with the reason, so the
    // caller's comparison fails with a readable text.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<não abriu>")};
    QByteArray b = f.readAll();
    if (!b.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("<sem marca UTF-8>")};
    b.remove(0, 3);
    // A file holding nothing but the mark means no lines. Without this exit, split would return
    // one empty string, which would count as a line.
    if (b.isEmpty())
        return {};
    // Drops the CR LF that ends the last line; otherwise split would add an empty entry. For
    // example "a", CR LF, "b", CR LF becomes two entries, not three.
    b.chop(2);
    return QString::fromUtf8(b).split(QStringLiteral("\r\n"));
}

// Looks among the application's top-level windows and returns the first visible consent window, or
// null. The visibility test leaves out a window that was closed but not yet destroyed.
TfrmColabore *janelaColabore()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *c = qobject_cast<TfrmColabore *>(w); c && c->isVisible())
            return c;
    }
    return nullptr;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function, and around each
// data row of the functions that have a "_data" partner. The HTTP and DNS servers are therefore
// shared by the whole run, while the program folder, message recorder, database and windows are
// new each time. A test prepares its files, calls criar() to start the workspace, and then drives
// the widgets.
class TstPrincipal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void paginasEBarras();
    void tutoriaisELogo();
    void configuracoes();
    void verificacaoInicial_data();
    void verificacaoInicial();
    void validarNumaInstalacaoNova();
    void validarComResultados_data();
    void validarComResultados();
    void validarSemColunaEmails();
    void manutencaoDoBanco();
    void soltarNaLista_data();
    void soltarNaLista();
    void soltarNaPaginaDeMassa();
    void abrirListaEExcluir();
    void ajudaEMensagensDaMassa();
    void validacaoEmMassa();
    void validacaoEmMassaDiscoCheio();
    void fecharDuranteAValidacao();
    void fecharComListasNaoSalvas_data();
    void fecharComListasNaoSalvas();
    void soltarDuranteCargaOuValidacao();
    void abrirPeloLauncherEVoltar();
    void massaSemArquivosDeResultado();
    void massaSemGerenciadorDeArquivos();
    void botoesPlanosMostramFoco();

private:
    void criar();
    void carregarListas();
    QString escrever(const QString &relativo, const QByteArray &bytes);

    // The program folder of the current test. It has to outlast the database and the windows, so
    // cleanup releases it last.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ServidorHttpFixture> m_http;
    ServidorDns m_dns;
    // Stays false when there is no dnsmasq to run. The "dns" setting is then not written, and the
    // test that depends on MX answers skips itself.
    bool m_temDns = false;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<CLNegHttp> m_cliente;
    // Built on references to the database module and the HTTP client, so it must be destroyed
    // before both of them.
    std::unique_ptr<ServicoSync> m_sync;
    // Turns null by itself when the window is destroyed, which is how the closing tests see that
    // it is gone. Deleting it again in cleanup is then harmless.
    QPointer<TfrmPrincipal> m_frm;
    // What the program asked the desktop to open, in order: addresses as well as folders. It is
    // cleared before each test.
    QStringList m_abertos;
};

void TstPrincipal::initTestCase()
{
    m_http = std::make_unique<ServidorHttpFixture>();
    QVERIFY(m_http->rodando());
    m_http->servirArquivo(QStringLiteral("/tarvimel/download/definitions.txt"),
                          "armadilhas=2020-01-01\r\npaises=2020-01-01\r\n");
    // A machine without dnsmasq can still run the remaining tests, but a dnsmasq that is present
    // and fails to start stops the run here.
    if (!ServidorDns::executavel().isEmpty()) {
        ServidorDns::Zona zona;
        // Two domains give the two outcomes of the MX test: "comx.test" has a mail server,
        // "semmx.test" has none.
        zona.mx << ServidorDns::Mx{QStringLiteral("comx.test"), QStringLiteral("mx.comx.test"), 10};
        zona.semMx << QStringLiteral("semmx.test");
        m_temDns = m_dns.iniciar(zona);
        QVERIFY2(m_temDns, qPrintable(m_dns.erro()));
    }
    // Reports the internet as available regardless of the machine's real connection. It is
    // installed once and cleanup does not remove it, so it holds for all the tests.
    TdtmPrincipal::instalarEstadoInternet([] { return true; });
}

void TstPrincipal::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    definirPastaPrograma(m_home->path());
    // Both the update check and the collaboration service are pointed at the local fixture. The
    // address comes from the running server, so these settings cannot be constants.
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"),
                               m_http->base());
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"), m_http->base());
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("site"),
                               QStringLiteral("https://tarvimel.example"));
    // Only the first video gets an address. "documentacao" is left unset on purpose for
    // tutoriaisELogo, which checks what an item without an address does.
    AjustesInstalacao::definir(QStringLiteral("web"), QStringLiteral("video1"),
                               QStringLiteral("https://videos.example/1"));
    if (m_temDns)
        AjustesInstalacao::definir(QStringLiteral("dns"), QStringLiteral("servers"),
                                   m_dns.endereco());
    instalarArquivosPadrao();
    m_abertos.clear();
    // Replaces the opening of files and links, so that no browser or file manager starts.
    // Returning true reports success; massaSemGerenciadorDeArquivos installs its own version that
    // returns false.
    instalarDesktop([this](const QString &alvo) {
        m_abertos << alvo;
        return true;
    });
    m_msgs = std::make_unique<ScriptedMessages>();
}

void TstPrincipal::cleanup()
{
    // The workspace goes first because it was built on references to the database module, the
    // service and the client, which are released below.
    delete m_frm;
    // The consent windows are top-level windows of their own and are searched for here.
    // topLevelWidgets returns a list by value, so deleting a window does not disturb the loop.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<TfrmColabore *>(w))
            delete w;
    }
    m_sync.reset();
    m_cliente.reset();
    if (m_dtm)
        m_dtm->fecharBD();
    m_dtm.reset();
    m_msgs.reset();
    instalarDesktop({});
    // The pump handlers capture local variables of the test by reference. They must not remain
    // installed after the test has returned, and cleanup also runs when a check failed halfway.
    instalarBomba({});
    m_home.reset();
}

// Starts the program over the current folder. It may be called again within a test, as
// validarNumaInstalacaoNova does, to begin with new objects over the same files. The old objects
// are taken down from the window to the database module, the reverse of the order in which they
// are built, since each later one holds references to earlier ones.
void TstPrincipal::criar()
{
    delete m_frm;
    m_sync.reset();
    m_cliente.reset();
    m_dtm.reset();
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    m_cliente = std::make_unique<CLNegHttp>();
    m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_cliente);
    m_frm = new TfrmPrincipal(*m_dtm, *m_sync, *m_cliente);
    m_frm->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frm));
}

void TstPrincipal::carregarListas()
{
    // Loads all the lists up front, for the tests whose subject is not the loading itself.
    m_frm->frmTarvimel()->listas().carregarTodas();
    QVERIFY(m_frm->frmTarvimel()->listasExistem());
}

QString TstPrincipal::escrever(const QString &relativo, const QByteArray &bytes)
{
    // The path is relative to the test's program folder. Missing folders are created on the way,
    // and an existing file is replaced by the new bytes.
    const QString caminho = m_home->filePath(relativo);
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

void TstPrincipal::paginasEBarras()
{
    criar();
    QCOMPARE(m_frm->windowTitle(), QStringLiteral("Tarvimel - Build: 651"));
    // Not owned by the launcher: a window of its own.
    QVERIFY(m_frm->isWindow());
    // The tab bar is hidden, so the user changes pages only through the buttons tested below.
    QVERIFY(!m_frm->pgcMain->tabBar()->isVisible());
    QCOMPARE(m_frm->pgcMain->count(), 3);
    QCOMPARE(m_frm->pgcMain->tabText(0), QStringLiteral("Lista de envio"));
    QCOMPARE(m_frm->pgcMain->tabText(1), QStringLiteral("Validação"));
    QCOMPARE(m_frm->pgcMain->tabText(2), QStringLiteral("Configurações"));
    QCOMPARE(m_frm->pgcMain->currentIndex(), 0);
    QCOMPARE(m_frm->formDestinatarios->parentWidget(), m_frm->pnFrmLista);
    QVERIFY(m_frm->formDestinatarios->isVisible());
    // The validation window exists, hidden.
    QVERIFY(m_frm->frmTarvimel());
    QVERIFY(!m_frm->frmTarvimel()->isVisible());

    // "Validar e-mails" is highlighted, and the highlight follows it.
    QVERIFY(m_frm->shpDestaque->isVisible());
    QCOMPARE(m_frm->shpDestaque->geometry(), m_frm->btnValidarEmails->geometry());
    m_frm->resize(m_frm->width() + 120, m_frm->height());
    // The new size reaches the button and its highlight through the event loop, so the comparison
    // is retried instead of made once.
    QTRY_COMPARE(m_frm->shpDestaque->geometry(), m_frm->btnValidarEmails->geometry());
    QTest::mouseClick(m_frm->btnValidarEmails, Qt::LeftButton);
    QVERIFY(m_frm->frmTarvimel()->isVisible()); // the click went through the highlight
    m_frm->frmTarvimel()->close();

    QVERIFY(m_frm->btnClassico->isChecked());
    m_frm->btnGrandes->click();
    QCOMPARE(m_frm->pgcMain->currentIndex(), 1);
    QVERIFY(!m_frm->btnClassico->isChecked());
    m_frm->btnConfiguracoes->click();
    QCOMPARE(m_frm->pgcMain->currentIndex(), 2);
    m_frm->btnVoltar->click();
    QCOMPARE(m_frm->pgcMain->currentIndex(), 0);
    QVERIFY(m_frm->btnClassico->isChecked());
    m_frm->btnGrandes->click();
    m_frm->btnClassico->click();
    QCOMPARE(m_frm->pgcMain->currentIndex(), 0);

    // The start check waits two seconds, once.
    QVERIFY(m_frm->tmInicio->isActive());
    QVERIFY(m_frm->tmInicio->isSingleShot());
    QCOMPARE(m_frm->tmInicio->interval(), 2000);

    // Until their windows come, the messages and accounts buttons do nothing.
    QVERIFY(!m_frm->btnBaixarErros->isEnabled());
    QVERIFY(!m_frm->btnConfigurarContas->isEnabled());
    int mensagens = 0;
    // Supplying the action is what enables the button; the check just above saw it disabled.
    m_frm->setAbrirMensagens([&] { ++mensagens; });
    QVERIFY(m_frm->btnBaixarErros->isEnabled());
    m_frm->btnBaixarErros->click();
    QCOMPARE(mensagens, 1);
}

void TstPrincipal::tutoriaisELogo()
{
    criar();
    QStringList itens;
    // Separators have no text, so they are written as "-" to keep their position in the
    // comparison.
    for (QAction *a : m_frm->pmTutoriais->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(
        itens,
        (QStringList{
            QStringLiteral("Documentação (web)"), QStringLiteral("Documentação (Google Docs)"),
            QStringLiteral("-"),
            QStringLiteral("Vídeo 1 - Introdução e tutorial ao software Tarvimel"),
            QStringLiteral(
                "Vídeo 2 - Recursos avançados, exportação e filtro de e-mails inexistentes")}));
    QCOMPARE(m_frm->pmTutoriais->font().pointSize(), 12);
    // The separator takes a place in the list: 0 and 1 are the documentation items, 2 the
    // separator, and 3 the first video.
    m_frm->pmTutoriais->actions().at(3)->trigger();
    QVERIFY(m_msgs->registros().isEmpty());
    // An item whose address is not set opens nothing and says which setting to fill in.
    m_frm->pmTutoriais->actions().at(0)->trigger();
    QCOMPARE(m_msgs->textos(MsgAviso).size(), 1);
    QVERIFY(m_msgs->textos(MsgAviso).first().startsWith(
        QStringLiteral("Nenhum endereço foi configurado para \"Documentação (web)\"")));
    QVERIFY(m_msgs->textos(MsgAviso).first().contains(
        QStringLiteral("\"documentacao\" do grupo [web]")));
    QCOMPARE(m_frm->imgLogo->toolTip(), QStringLiteral("Visite o site do Tarvimel"));
    m_frm->imgLogo->click();
    // Two entries for three actions: the item without an address left no trace between the video
    // and the site.
    QCOMPARE(m_abertos, (QStringList{QStringLiteral("https://videos.example/1"),
                                     QStringLiteral("https://tarvimel.example")}));
}

void TstPrincipal::configuracoes()
{
    criar();
    m_frm->btnConfiguracoes->click();
    QVERIFY(m_frm->tsConfiguracoes->isVisible());
    QCOMPARE(m_frm->ckbVerificarDefinicoes->text(),
             QStringLiteral(
                 "Verificar se há atualização nas definições de checagem ao abrir o Tarvimel"));
    m_frm->ckbVerificarDefinicoes->click();
    QVERIFY(m_frm->ckbVerificarDefinicoes->isChecked());
    {
        // A second, separate instance reads the setting. It shares no members with the workspace's
        // instance, so the value must have been stored by the click and not merely kept in memory.
        // The block ends its life before the next click.
        TdtmPrincipal outro;
        QCOMPARE(outro.valorConfig(QStringLiteral("check_definition")), QStringLiteral("true"));
    }
    m_frm->ckbVerificarDefinicoes->click();
    {
        TdtmPrincipal outro;
        QCOMPARE(outro.valorConfig(QStringLiteral("check_definition")), QStringLiteral("false"));
    }

    // "Colaboração de dados": the consent window; its link in the validation window does the same.
    m_frm->btnColaboracao->click();
    TfrmColabore *colabore = janelaColabore();
    QVERIFY(colabore);
    colabore->close();
    // Waits until the first window is gone. Otherwise the last check could be met by the old
    // window, without abrirColaboracao() having opened one.
    QTRY_VERIFY(!janelaColabore());
    m_frm->frmTarvimel()->abrirColaboracao();
    QVERIFY(janelaColabore());
}

void TstPrincipal::verificacaoInicial_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("verifica");
    // A configuration without the key must behave like "false": the check at the start is
    // something the user turns on.
    QTest::newRow("ausente") << QByteArray("compartilha=false\r\n") << false;
    QTest::newRow("false") << QByteArray("check_definition=false\r\n") << false;
    QTest::newRow("true") << QByteArray("check_definition=true\r\n") << true;
}

void TstPrincipal::verificacaoInicial()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, verifica);
    // Written before criar(), so that the program finds the configuration when it starts.
    escrever(QStringLiteral("config.txt"), config);
    criar();
    QVERIFY(m_frm->janelasDefinicoes().isEmpty());
    // The check is called directly instead of waiting two seconds. The timer is stopped first, so
    // it cannot fire as well and open a second definitions window while the test waits below.
    m_frm->tmInicio->stop();
    m_frm->verificacaoInicial();
    QCOMPARE(m_frm->ckbVerificarDefinicoes->isChecked(), verifica);
    QCOMPARE(m_frm->janelasDefinicoes().size(), verifica ? 1 : 0);
    if (verifica) {
        // The definitions window loads the lists and asks our server what is new.
        QTRY_VERIFY(m_frm->frmTarvimel()->listasExistem());
        QTRY_VERIFY(!m_http->pedidosDaAcao(6).isEmpty());
    }
}

void TstPrincipal::validarNumaInstalacaoNova()
{
    // A fresh installation: no definitions window has run and none is open. The first
    // "Validar e-mails" opens the validation window with every list loaded.
    criar();
    TfrmTarvimel *validacao = m_frm->frmTarvimel();
    QVERIFY(!validacao->listasExistem());
    m_frm->btnValidarEmails->click();
    QVERIFY(m_msgs->registros().isEmpty());
    QVERIFY(validacao->isVisible());
    QVERIFY(validacao->listas().carregada(QualLista::Armadilhas));
    QVERIFY(validacao->listas().carregada(QualLista::SitesIgnorados));
    QVERIFY(validacao->listas().gTraps.tamanho() > 0);
    QVERIFY(m_frm->janelasDefinicoes().isEmpty());

    // A definitions window closed after its first list: the others are loaded all the same.
    criar();
    validacao = m_frm->frmTarvimel();
    // Produces the half-loaded state: the rules are there, the countries are not. A program that
    // took one loaded list as proof that all were loaded would fail the check after the click.
    validacao->listas().carregar(QualLista::Regras);
    QVERIFY(!validacao->listas().carregada(QualLista::Paises));
    m_frm->btnValidarEmails->click();
    QVERIFY(m_msgs->registros().isEmpty());
    QVERIFY(validacao->listas().carregada(QualLista::Paises));

    // The bulk run as well.
    criar();
    validacao = m_frm->frmTarvimel();
    // Without the MX test the address is judged with no DNS query, so this test also works where
    // dnsmasq is missing.
    validacao->chain().chaves.testeMx = false;
    RecordingProgress progresso;
    m_frm->btnGrandes->click();
    m_frm->adicionarArquivoMassa(escrever(QStringLiteral("entrada/a.txt"), "ana@comx.test\n"));
    m_frm->btnIniciarMassa->click();
    QVERIFY(m_msgs->textos(MsgErro).isEmpty());
    QVERIFY(validacao->isVisible());
    QCOMPARE(validacao->rotulo(Contador::Processados)->text(), QStringLiteral("1"));
    QVERIFY(m_frm->janelasDefinicoes().isEmpty());
}

void TstPrincipal::validarComResultados_data()
{
    QTest::addColumn<int>("resposta");
    QTest::newRow("Não") << int(mrNo);
    QTest::newRow("Sim") << int(mrYes);
}

void TstPrincipal::validarComResultados()
{
    QFETCH(int, resposta);
    criar();
    carregarListas();
    const QString lista = escrever(QStringLiteral("dados/lista.csv"),
                                   "ana@comx.test\nbia@comx.test\ncaio@comx.test\n");
    soltar(m_frm, {lista});
    EditorLista &editor = m_frm->formDestinatarios->editor();
    // Results are put in by hand in both grids, so that a new validation has something to discard
    // and must ask first.
    editor.gridValidos.setCell(1, 0, QStringLiteral("ana@comx.test"));
    gridAddInvalido(editor.gridInvalidos, QStringLiteral("x@"), QStringLiteral("Erro de sintaxe"));
    // The answer has to be queued before the click, because the question is asked and answered
    // while click() runs.
    m_msgs->responder(resposta);
    m_frm->btnValidarEmails->click();
    QCOMPARE(m_msgs->textos(MsgPergunta), QStringList{perguntaNovaValidacao()});
    // "Não" must leave everything as it was: no validation window, and both result grids
    // untouched.
    if (resposta == mrNo) {
        QVERIFY(!m_frm->frmTarvimel()->isVisible());
        QCOMPARE(coluna(editor.gridValidos, 0), QStringList{QStringLiteral("ana@comx.test")});
        QCOMPARE(coluna(editor.gridInvalidos, 0), QStringList{QStringLiteral("x@")});
        return;
    }
    QVERIFY(m_frm->frmTarvimel()->isVisible());
    // An emptied grid still has two rows, the heading and one blank data row, so emptiness is
    // tested as a blank row 1 together with a row count of 2.
    QVERIFY(editor.gridValidos.rowIsBlank(1) && editor.gridValidos.rowCount() == 2);
    QVERIFY(editor.gridInvalidos.rowIsBlank(1) && editor.gridInvalidos.rowCount() == 2);
    // gridAddInvalido had added the "Erro" column; emptying the grid takes that column away too.
    QCOMPARE(editor.gridInvalidos.colCount(), 1);
    // The list being validated keeps its file.
    QCOMPARE(editor.arquivoDaPagina(EditorLista::Principal), lista);
    QCOMPARE(m_frm->frmTarvimel()->rotulo(Contador::TotalOriginal)->text(), QStringLiteral("3"));
}

void TstPrincipal::validarSemColunaEmails()
{
    criar();
    carregarListas();
    m_frm->formDestinatarios->gGrid().setCell(0, 0, QStringLiteral("contatos"));
    // Starts from the bulk page, so that ending on page 0 shows that the button itself brought the
    // user back to the list.
    m_frm->btnGrandes->click();
    m_frm->btnValidarEmails->click();
    QCOMPARE(m_frm->pgcMain->currentIndex(), 0);
    QCOMPARE(m_msgs->textos(MsgErro), QStringList{mensagemSemColunaEmails()});
    // The validation window still opens: it finds the column by its contents.
    QVERIFY(m_frm->frmTarvimel()->isVisible());
    // The untouched list has just its one blank data row, and that row is what is counted here.
    QCOMPARE(m_frm->frmTarvimel()->rotulo(Contador::TotalOriginal)->text(), QStringLiteral("1"));
}

void TstPrincipal::manutencaoDoBanco()
{
    criar();
    // The recorder must exist before the click. The maintenance is complete when click() returns,
    // so its fields can be compared at once, without waiting.
    RecordingProgress progresso;
    m_frm->btnConfiguracoes->click();
    m_frm->btnManutencao->click();
    QCOMPARE(progresso.operacao, QStringLiteral("Fazendo manutenção no banco..."));
    QCOMPARE(progresso.legendas[0], QStringLiteral("Aguarde..."));
    QCOMPARE(progresso.passos, qint64(1));
    QVERIFY(progresso.fechado);
    QVERIFY(m_dtm->aberto());
    QVERIFY(m_msgs->registros().isEmpty());
}

void TstPrincipal::soltarNaLista_data()
{
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<bool>("comArquivo");
    QTest::addColumn<QString>("editou");
    QTest::addColumn<bool>("planilha");
    // A single file becomes the file of the list, which then counts as unedited ("0").
    QTest::newRow("um arquivo") << QStringList{QStringLiteral("um.csv")}
                                << QStringList{QStringLiteral("ana@comx.test"),
                                               QStringLiteral("bia@comx.test")}
                                << true << QStringLiteral("0") << false;
    // The contents of two files are joined in the order of the drop. The result belongs to neither
    // file, so no path is kept and the list is marked as edited ("1").
    QTest::newRow("dois arquivos")
        << QStringList{QStringLiteral("um.csv"), QStringLiteral("dois.txt")}
        << QStringList{QStringLiteral("ana@comx.test"), QStringLiteral("bia@comx.test"),
                       QStringLiteral("caio@comx.test")}
        << false << QStringLiteral("1") << false;
    // A spreadsheet is refused and the list stays as it was: one blank row, no file and no edited
    // mark. That is why the expected column holds one empty string.
    QTest::newRow("planilha") << QStringList{QStringLiteral("lista.xlsx")} << QStringList{QString()}
                              << false << QString() << true;
}

void TstPrincipal::soltarNaLista()
{
    QFETCH(QStringList, nomes);
    QFETCH(QStringList, emails);
    QFETCH(bool, comArquivo);
    QFETCH(QString, editou);
    QFETCH(bool, planilha);
    escrever(QStringLiteral("dados/um.csv"), "ana@comx.test\r\nbia@comx.test\r\n");
    escrever(QStringLiteral("dados/dois.txt"), "caio@comx.test\n");
    escrever(QStringLiteral("dados/lista.xlsx"), "PK\x03\x04");
    criar();
    QStringList caminhos;
    for (const QString &n : nomes)
        caminhos << m_home->filePath(QStringLiteral("dados/") + n);
    soltar(m_frm, caminhos);

    TfrmLista *lista = m_frm->formDestinatarios;
    EditorLista &editor = lista->editor();
    QCOMPARE(m_msgs->textos(MsgErro), planilha ? QStringList{mensagemPlanilha()} : QStringList{});
    QCOMPARE(coluna(editor.gridMain, 0), emails);
    QCOMPARE(editor.arquivoDaPagina(EditorLista::Principal),
             comArquivo ? caminhos.first() : QString());
    QCOMPARE(editor.editouDaPagina(EditorLista::Principal), editou);
    // A drop while the list page is showing goes to the editor alone; the bulk page's list of
    // files stays empty.
    QVERIFY(m_frm->arquivosMassa().isEmpty());
    if (!planilha) {
        // The status line follows the load; the cursor is on the first row.
        QCOMPARE(lista->lbItens->text(), QString::number(emails.size()));
        QCOMPARE(lista->lbArquivo->text(),
                 QStringLiteral("Arquivo: ") + (comArquivo ? caminhos.first() : QString()));
        QCOMPARE(lista->gridMain->currentIndex().row(), 0);
        QCOMPARE(lista->gridMain->currentIndex().column(), 0);
    }
}

void TstPrincipal::soltarNaPaginaDeMassa()
{
    // The sizes are chosen for the text in the second column: 2500 bytes show as "2 KB", while the
    // 15 bytes of the other file show as "1 KB" and not as zero.
    const QString um = escrever(QStringLiteral("dados/um.csv"), QByteArray(2500, 'a'));
    const QString dois = escrever(QStringLiteral("dados/dois.txt"), "caio@comx.test\n");
    const QString planilha = escrever(QStringLiteral("dados/lista.xls"), "PK");
    criar();
    m_frm->btnGrandes->click();
    soltar(m_frm, {um, dois});
    soltar(m_frm, {um});
    // Listed again when dropped again; nothing reaches the list editor.
    QCOMPARE(linhasDaLista(m_frm->lstFiles),
             (QStringList{um + QStringLiteral("|2 KB"), dois + QStringLiteral("|1 KB"),
                          um + QStringLiteral("|2 KB")}));
    QVERIFY(m_frm->formDestinatarios->editor().gridMain.rowIsBlank(1));
    // One spreadsheet refuses the whole drop: the text file that came with it is not added either,
    // so the count stays at 3.
    soltar(m_frm, {planilha, dois});
    QCOMPARE(m_msgs->textos(MsgErro), QStringList{mensagemPlanilha()});
    QCOMPARE(m_frm->lstFiles->topLevelItemCount(), 3);
    QCOMPARE(m_frm->lstFiles->headerItem()->text(0), QStringLiteral("Arquivo"));
    QCOMPARE(m_frm->lstFiles->headerItem()->text(1), QStringLiteral("Informações"));
    QCOMPARE(m_frm->lstFiles->columnWidth(0), 500);
    QCOMPARE(m_frm->lstFiles->columnWidth(1), 100);
}

void TstPrincipal::abrirListaEExcluir()
{
    const QString a = escrever(QStringLiteral("dados/a.csv"), QByteArray(12345, 'a'));
    const QString b = escrever(QStringLiteral("dados/b.txt"), "x@comx.test\n");
    // This file lies beside the other two but is never ticked, so its absence from the list shows
    // that only the chosen files are added.
    escrever(QStringLiteral("dados/c.txt"), "y@comx.test\n");
    criar();
    m_frm->btnGrandes->click();
    QCOMPARE(m_frm->btnAbrirArquivos->text(), QStringLiteral("Abrir lista"));
    QCOMPARE(m_frm->btnAbrirArquivos->toolTip(), QStringLiteral("Abre um arquivo de dados"));
    escolherNoSeletor({QStringLiteral("a.csv"), QStringLiteral("b.txt")});
    m_frm->btnAbrirArquivos->click();
    QCOMPARE(linhasDaLista(m_frm->lstFiles),
             (QStringList{a + QStringLiteral("|12 KB"), b + QStringLiteral("|1 KB")}));
    // Chosen again: not listed twice.
    escolherNoSeletor({QStringLiteral("a.csv")});
    // This differs from dropping: a file chosen again in the dialog is skipped, while a file
    // dropped again is listed again.
    m_frm->btnAbrirArquivos->click();
    QCOMPARE(m_frm->lstFiles->topLevelItemCount(), 2);
    // Cancelled: nothing.
    quandoModalAbrir(
        [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click(); });
    m_frm->btnAbrirArquivos->click();
    QCOMPARE(m_frm->lstFiles->topLevelItemCount(), 2);

    // Del in the list, then "Excluir"; the list keeps the focus.
    m_frm->activateWindow();
    m_frm->lstFiles->setFocus();
    m_frm->lstFiles->setCurrentItem(m_frm->lstFiles->topLevelItem(0));
    QTest::keyClick(m_frm->lstFiles, Qt::Key_Delete);
    QCOMPARE(linhasDaLista(m_frm->lstFiles), QStringList{b + QStringLiteral("|1 KB")});
    // After the first removal the remaining file has moved up to position 0.
    m_frm->lstFiles->setCurrentItem(m_frm->lstFiles->topLevelItem(0));
    QCOMPARE(m_frm->btnExcluir->toolTip(), QStringLiteral("Excluir (Del)"));
    m_frm->btnExcluir->click();
    QCOMPARE(m_frm->lstFiles->topLevelItemCount(), 0);
    QTRY_VERIFY(m_frm->lstFiles->hasFocus());
    // Nothing selected: nothing happens.
    m_frm->btnExcluir->click();
    QVERIFY(m_msgs->registros().isEmpty());
}

void TstPrincipal::ajudaEMensagensDaMassa()
{
    criar();
    carregarListas();
    m_frm->btnGrandes->click();
    QCOMPARE(
        m_frm->lbDicaArquivos->text(),
        QStringLiteral("Arraste arquivos para dentro da lista abaixo ou use o botão \"abrir\""));
    m_frm->btnAjudaMassa->click();
    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().first().tipo, MsgAjuda);
    QCOMPARE(m_msgs->registros().first().altura, 400);
    QVERIFY(m_msgs->registros().first().texto.startsWith(
        QStringLiteral("Validação de listas gigantes")));
    // Forgets the help text, so that the checks which follow see just the messages of the next
    // click.
    m_msgs->limpar();
    QCOMPARE(m_frm->btnIniciarMassa->text(), QStringLiteral("Iniciar a validação dos e-mails"));
    m_frm->btnIniciarMassa->click();
    QCOMPARE(
        m_msgs->textos(MsgErro),
        QStringList{QStringLiteral("Assim fica meio difícil, pois nenhum arquivo foi informado!")});
    QVERIFY(!m_frm->frmTarvimel()->isVisible());
}

void TstPrincipal::validacaoEmMassa()
{
    // The expected results include an address refused because its domain has no mail server, which
    // only the DNS server can show.
    if (!m_temDns)
        QSKIP("dnsmasq não está instalado (pacote dnsmasq-base): o teste MX precisa dele");
    // The result files carry the date and time in their names, so a fixed clock makes those names
    // predictable.
    instalarRelogio([] { return QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)); });
    // Puts the real clock back on any exit, including the early return of a failed comparison.
    const auto relogio = qScopeGuard([] { instalarRelogio({}); });
    // Four lines, one of them blank, and an address in the middle of a line with other fields.
    // With the two lines of the second file this makes five processed addresses; the blank line is
    // not counted.
    const QString um = escrever(QStringLiteral("entrada/um.txt"),
                                "ana.souza@comx.test\r\nbruno.lima@semmx.test\r\n\r\n"
                                "cliente;carla.dias@comx.test;Recife\r\n");
    const QString dois =
        escrever(QStringLiteral("entrada/dois.csv"), "\"ANA.SOUZA@comx.test\"\njoao@@comx.test\n");
    criar();
    carregarListas();
    RecordingProgress progresso;
    m_frm->btnGrandes->click();
    soltar(m_frm, {um, dois});
    TfrmTarvimel *quadro = m_frm->frmTarvimel();
    // The board as the run leaves it: seen from inside the run, at its first pump.
    bool visto = false;
    bool iniciarHabilitado = true;
    // Called repeatedly during the run, but only the first call records anything. The start button
    // must be disabled by then, and enabled again once click() has returned.
    instalarBomba([&] {
        if (visto)
            return;
        visto = true;
        iniciarHabilitado = m_frm->btnIniciarMassa->isEnabled();
    });
    m_frm->btnIniciarMassa->click();
    QVERIFY(visto);
    QVERIFY(!iniciarHabilitado);
    QVERIFY(m_frm->btnIniciarMassa->isEnabled());

    const QString dados = m_home->filePath(QStringLiteral("dados"));
    const QString validos = dados + QStringLiteral("/big_validos 13-12-2026 23_59_59.txt");
    const QString invalidos = dados + QStringLiteral("/big_invalidos 13-12-2026 23_59_59.txt");
    QCOMPARE(linhasDe(validos), (QStringList{QStringLiteral("ana.souza@comx.test"),
                                             QStringLiteral("carla.dias@comx.test")}));
    QCOMPARE(linhasDe(invalidos),
             (QStringList{QStringLiteral("bruno.lima@semmx.test\tTeste MX - semmx.test"),
                          QStringLiteral("ANA.SOUZA@comx.test\tE-mail repetido"),
                          QStringLiteral("joao@@comx.test\tErro de sintaxe")}));
    // The folder is opened; the progress window is gone.
    QCOMPARE(m_abertos, QStringList{dados});
    QVERIFY(progresso.fechado);
    QCOMPARE(progresso.operacao, QStringLiteral("Lendo arquivos..."));
    // The maximum is the number of files, not of addresses.
    QCOMPARE(progresso.maximo, qint64(2));

    // The validation window was the counter board.
    QVERIFY(quadro->isVisible());
    // The files are read as the run goes along, so the board shows no original total.
    QCOMPARE(quadro->rotulo(Contador::TotalOriginal)->text(), QStringLiteral("indefinido"));
    QCOMPARE(quadro->rotulo(Contador::Processados)->text(), QStringLiteral("5"));
    QCOMPARE(quadro->rotulo(Contador::TotalInvalidos)->text(), QStringLiteral("3"));
    QCOMPARE(quadro->rotulo(Contador::Repetidos)->text(), QStringLiteral("1"));
    QCOMPARE(quadro->rotulo(Contador::TesteMx)->text(), QStringLiteral("1"));
    QVERIFY(!quadro->btnValidar->isEnabled());
    QVERIFY(!quadro->ProgressBar1->isVisible());
    // The domain was asked for exactly once.
    QCOMPARE(m_dns.consultasMx(QStringLiteral("semmx.test")), 1);
    QVERIFY(m_msgs->textos(MsgErro).isEmpty());

    // A second run with the board still open starts with an empty duplicate memory: the same
    // results again.
    instalarRelogio([] { return QDateTime(QDate(2026, 12, 14), QTime(8, 0, 0)); });
    m_frm->btnIniciarMassa->click();
    QCOMPARE(linhasDe(dados + QStringLiteral("/big_validos 14-12-2026 08_00_00.txt")),
             linhasDe(validos));
    QCOMPARE(linhasDe(dados + QStringLiteral("/big_invalidos 14-12-2026 08_00_00.txt")),
             linhasDe(invalidos));
}

// A full disk during the run: the window shows the run's message, and the board counts what
// the result files hold.
void TstPrincipal::validacaoEmMassaDiscoCheio()
{
    QByteArray linhas;
    // The addresses come to roughly 440 KB, about 23 bytes each with the line end, far above the
    // 64 KB limit below, so the run is sure to be cut short.
    for (int i = 0; i < 20000; ++i)
        linhas += "pessoa" + QByteArray::number(i) + "@comx.test\n";
    const QString lista = escrever(QStringLiteral("entrada/grande.txt"), linhas);
    criar();
    carregarListas();
    m_frm->frmTarvimel()->chain().chaves.testeMx = false;
    RecordingProgress progresso;
    m_frm->btnGrandes->click();
    m_frm->adicionarArquivoMassa(lista);
    {
        // The limit lives only as long as this block. It covers the run, and is gone before the
        // test goes on to read the results.
        DiscoCheio disco(DiscoCheio::LimiteTamanho, 64 * 1024);
        m_frm->btnIniciarMassa->click();
    }
    const QStringList erros = m_msgs->textos(MsgErro);
    QCOMPARE(erros.size(), 1);
    QVERIFY2(erros[0].startsWith(QStringLiteral("Não foi possível gravar o arquivo \"")),
             qPrintable(erros[0]));
    QVERIFY(erros[0].contains(QStringLiteral("A validação foi interrompida")));
    const QStringList validos = linhasDe(QDir(m_home->filePath(QStringLiteral("dados")))
                                             .entryInfoList({QStringLiteral("big_validos*")})
                                             .value(0)
                                             .filePath());
    QVERIFY(!validos.isEmpty() && validos.size() < 20000);
    // The final total must equal the number of addresses in the file, not the number that had been
    // processed when writing failed.
    QCOMPARE(m_frm->frmTarvimel()->rotulo(Contador::TotalFinal)->text(),
             formatarContador(validos.size()));
    QVERIFY(m_frm->btnIniciarMassa->isEnabled());
    QVERIFY(progresso.fechado);
}

void TstPrincipal::fecharDuranteAValidacao()
{
    const QString um = escrever(QStringLiteral("entrada/um.txt"), "ana@comx.test\nbia@comx.test\n");
    criar();
    carregarListas();
    m_frm->frmTarvimel()->chain().chaves.testeMx = false;
    RecordingProgress progresso;
    m_frm->btnGrandes->click();
    m_frm->adicionarArquivoMassa(um);
    bool tentou = false;
    bool workspaceAberto = false;
    bool quadroAberto = false;
    instalarBomba([&] {
        // The actions below can lead to this handler being called again, so the flag is set before
        // them. Until the run has really begun, nothing is tried.
        if (tentou || !m_frm->validandoMassa())
            return;
        tentou = true;
        // "Validar e-mails" meanwhile only brings the board forward: no question, no reset.
        m_frm->formDestinatarios->editor().gridValidos.setCell(1, 0, QStringLiteral("x@comx.test"));
        m_frm->btnValidarEmails->click();
        m_frm->close();
        m_frm->frmTarvimel()->close();
        // The states are stored and checked after the run, because a QVERIFY in here would return
        // from the handler only, not from the test.
        workspaceAberto = m_frm->isVisible();
        quadroAberto = m_frm->frmTarvimel()->isVisible();
    });
    m_frm->btnIniciarMassa->click();
    QVERIFY(tentou);
    QVERIFY(workspaceAberto);
    QVERIFY(quadroAberto);
    // The same warning twice, once from the workspace and once from the board, as each refuses to
    // close.
    QCOMPARE(m_msgs->textos(MsgAviso),
             (QStringList{mensagemValidacaoEmAndamento(), mensagemValidacaoEmAndamento()}));
    QVERIFY(m_msgs->textos(MsgPergunta).isEmpty());
    QCOMPARE(m_frm->formDestinatarios->editor().gridValidos.cell(1, 0),
             QStringLiteral("x@comx.test"));
    QCOMPARE(m_frm->frmTarvimel()->rotulo(Contador::Processados)->text(), QStringLiteral("2"));
    // After the run both close (the result set by hand is not kept).
    m_frm->frmTarvimel()->close();
    QVERIFY(!m_frm->frmTarvimel()->isVisible());
    // The result set by hand is still unsaved, so closing asks first, and the answer must already
    // be waiting.
    m_msgs->responder(mrYes);
    m_frm->close();
    QTRY_VERIFY(!m_frm);
}

void TstPrincipal::fecharComListasNaoSalvas_data()
{
    QTest::addColumn<bool>("pelaBarra"); // the title bar's close box rather than "Fechar"
    QTest::newRow("Fechar") << false;
    QTest::newRow("barra de titulo") << true;
}

void TstPrincipal::fecharComListasNaoSalvas()
{
    QFETCH(bool, pelaBarra);
    const QString lista =
        escrever(QStringLiteral("dados/lista.csv"), "ana@comx.test\nbia@comx.test\n");
    criar();
    // Both ways of closing go through the same steps below and must ask the same question.
    auto fechar = [&] {
        if (pelaBarra)
            m_frm->close();
        else
            m_frm->btnFechar->click();
    };
    soltar(m_frm, {lista});
    EditorLista &editor = m_frm->formDestinatarios->editor();
    gridAddInvalido(editor.gridInvalidos, QStringLiteral("x@"), QStringLiteral("Erro de sintaxe"));
    // A list as its file has it is no loss; results of no file are.
    m_msgs->responder(mrNo);
    fechar();
    // The question names the invalid addresses only: the main list is identical to its file, so
    // closing would not lose it.
    QCOMPARE(m_msgs->textos(MsgPergunta),
             QStringList{perguntaFecharSemSalvar({EditorLista::Invalidos})});
    // The pointer is tested first, because a window that closed by mistake might already have been
    // destroyed.
    QVERIFY(m_frm && m_frm->isVisible());

    editor.gridMain.setCell(1, 0, QStringLiteral("caio@comx.test"));
    // With the main list now marked as edited, the next question has to name both pages.
    editor.setEditou(EditorLista::Principal, true);
    m_msgs->limpar();
    m_msgs->responder(mrNo);
    fechar();
    QCOMPARE(m_msgs->textos(MsgPergunta), QStringList{perguntaFecharSemSalvar(
                                              {EditorLista::Principal, EditorLista::Invalidos})});
    QVERIFY(m_frm && m_frm->isVisible());
    QCOMPARE(editor.gridMain.cell(1, 0), QStringLiteral("caio@comx.test"));

    m_msgs->limpar();
    m_msgs->responder(mrYes);
    fechar();
    QCOMPARE(m_msgs->textos(MsgPergunta).size(), 1);
    QTRY_VERIFY(!m_frm);
}

void TstPrincipal::soltarDuranteCargaOuValidacao()
{
    const QString um = escrever(QStringLiteral("dados/um.csv"), "ana@comx.test\nbia@comx.test\n");
    const QString dois = escrever(QStringLiteral("dados/dois.csv"), "caio@comx.test\n");
    criar();
    carregarListas();
    m_frm->frmTarvimel()->chain().chaves.testeMx = false;
    EditorLista &editor = m_frm->formDestinatarios->editor();
    {
        // The second file is dropped while the first one loads.
        RecordingProgress progresso;
        bool soltou = false;
        progresso.aoPassar = [&] {
            // The flag is exchanged before the inner drop, so the handler drops the file once even
            // if it is called again meanwhile.
            if (!std::exchange(soltou, true))
                soltar(m_frm, {dois});
        };
        soltar(m_frm, {um});
        QVERIFY(soltou);
    }
    QCOMPARE(m_msgs->textos(MsgAviso), QStringList{mensagemSolturaDuranteCarga()});
    QCOMPARE(coluna(editor.gridMain, 0),
             (QStringList{QStringLiteral("ana@comx.test"), QStringLiteral("bia@comx.test")}));
    QCOMPARE(editor.arquivoDaPagina(EditorLista::Principal), um);
    // The refused drop did not disturb the state of the load: the list still counts as saved under
    // the first file.
    QCOMPARE(m_frm->formDestinatarios->lbSalvo->text(), QStringLiteral("Sim"));

    // And while the list is being validated.
    m_msgs->limpar();
    // Opens the validation window; the run itself starts only with btnValidar below.
    m_frm->btnValidarEmails->click();
    bool soltou = false;
    instalarBomba([&] {
        if (m_frm->frmTarvimel()->rodando() && !std::exchange(soltou, true))
            soltar(m_frm, {dois});
        // Unlike the other pump handlers in these tests, this one also processes pending events,
        // on each call, so the windows go on responding during the run.
        QCoreApplication::processEvents();
    });
    m_frm->frmTarvimel()->btnValidar->click();
    QVERIFY(soltou);
    QCOMPARE(m_msgs->textos(MsgAviso), QStringList{mensagemSolturaDuranteValidacao()});
    // Three rows are the heading and the two addresses of the first file. Both were accepted, and
    // nothing of the second file was mixed in.
    QCOMPARE(editor.gridMain.rowCount(), 3);
    QCOMPARE(editor.gridValidos.rowCount(), 3);
}

void TstPrincipal::abrirPeloLauncherEVoltar()
{
    // Declared before the launcher, and so destroyed after it, since the launcher and the
    // workspaces it creates use this database module.
    TdtmPrincipal dtm;
    // The launcher receives a function that creates the workspace and calls it when needed. The
    // workspace borrows the launcher's own database module, service and client.
    TfrmMain launcher(dtm, nullptr, [](TfrmMain *l) -> QWidget * {
        return new TfrmPrincipal(l->dtm(), l->sync(), l->http(), l);
    });
    // "Abrir o tarvimel" waits for the database.
    QVERIFY(!launcher.btnWhatsapp->isEnabled());
    launcher.show();
    QTRY_VERIFY(launcher.btnWhatsapp->isEnabled());
    QVERIFY(dtm.aberto());
    launcher.btnWhatsapp->click();
    QVERIFY(!launcher.isVisible());
    QPointer<TfrmPrincipal> espaco = qobject_cast<TfrmPrincipal *>(launcher.espaco());
    QVERIFY(espaco);
    QVERIFY(espaco->isVisible());
    espaco->btnFechar->click();
    QVERIFY(launcher.isVisible());
    // The launcher is back as soon as the button returns, but the workspace is destroyed a little
    // later through the event loop, so only this check waits.
    QTRY_VERIFY(!espaco);
    QVERIFY(!launcher.espaco());
    // A new workspace at each opening.
    launcher.btnWhatsapp->click();
    QVERIFY(launcher.espaco());
    QVERIFY(launcher.espaco() != nullptr && launcher.espaco()->isVisible());
    dtm.fecharBD();
}

void TstPrincipal::massaSemArquivosDeResultado()
{
    const QString um = escrever(QStringLiteral("entrada/um.txt"), "ana@comx.test\n");
    criar();
    carregarListas();
    RecordingProgress progresso;
    m_frm->btnGrandes->click();
    m_frm->adicionarArquivoMassa(um);
    // "dados" is a file: not even root can create the result files in it.
    QVERIFY(QDir(m_home->filePath(QStringLiteral("dados"))).removeRecursively());
    // Done after criar(), so the program starts with a normal folder and meets the obstacle only
    // when the run tries to create its files.
    escrever(QStringLiteral("dados"), "x");
    TfrmTarvimel *validacao = m_frm->frmTarvimel();
    m_frm->btnIniciarMassa->click();
    QCOMPARE(m_msgs->textos(MsgErro).size(), 1);
    QVERIFY(m_msgs->textos(MsgErro).first().contains(QStringLiteral("big_validos")));
    // The validation window is as before the run: closed, ready to start a run of its own.
    QVERIFY(!validacao->isVisible());
    QVERIFY(validacao->btnValidar->isEnabled());
    // isHidden is used because the window itself is closed: isVisible would be false for the bar
    // in any case, while isHidden tells whether the bar was hidden on its own.
    QVERIFY(!validacao->ProgressBar1->isHidden());
    QVERIFY(m_frm->btnIniciarMassa->isEnabled());
    // The run failed before any progress was shown, and no results folder was opened.
    QVERIFY(progresso.operacao.isEmpty());
    QVERIFY(m_abertos.isEmpty());
}

void TstPrincipal::massaSemGerenciadorDeArquivos()
{
    instalarRelogio([] { return QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)); });
    const auto relogio = qScopeGuard([] { instalarRelogio({}); });
    const QString um = escrever(QStringLiteral("entrada/um.txt"), "ana@comx.test\n");
    criar();
    carregarListas();
    m_frm->frmTarvimel()->chain().chaves.testeMx = false;
    RecordingProgress progresso;
    // A desktop with no program for folders, as on many Linux machines.
    instalarDesktop([this](const QString &alvo) {
        m_abertos << alvo;
        return false;
    });
    m_frm->btnGrandes->click();
    m_frm->adicionarArquivoMassa(um);
    m_frm->btnIniciarMassa->click();
    const QString dados = m_home->filePath(QStringLiteral("dados"));
    QCOMPARE(m_abertos, QStringList{dados});
    // The user learns where the results are.
    QCOMPARE(m_msgs->textos(MsgInformacao),
             QStringList{QStringLiteral(
                             "Os resultados foram gravados na pasta \"%1\", que não pôde ser "
                             "aberta no gerenciador de arquivos:\\n\\nbig_validos 13-12-2026 "
                             "23_59_59.txt\\nbig_invalidos 13-12-2026 23_59_59.txt")
                             .arg(dados)});
}

void TstPrincipal::botoesPlanosMostramFoco()
{
    criar();
    m_frm->activateWindow();
    // A widget has the focus only in an active window, so the colours are not compared before the
    // window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_frm));
    m_frm->btnGrandes->click();
    const QColor destaque = m_frm->palette().color(QPalette::Highlight);
    for (QPushButton *b : {m_frm->imgLogo, m_frm->btnAjudaMassa}) {
        QVERIFY(b->isFlat());
        // Moves the focus elsewhere first, so the button is measured without it and has no
        // highlighted pixels. The Tab reason matters because many styles draw the focus mark only
        // for keyboard focus.
        m_frm->lstFiles->setFocus(Qt::TabFocusReason);
        QCOMPARE(pixelsDaCor(b, destaque), 0);
        b->setFocus(Qt::TabFocusReason);
        // Width plus height is about half the outline. On a button of 40 by 20, more than 60
        // pixels must be highlighted, where a full outline one pixel wide has 116, so a few stray
        // pixels do not pass.
        QVERIFY2(pixelsDaCor(b, destaque) > b->width() + b->height(), qPrintable(b->objectName()));
    }
}

// Creates the QApplication that the widgets need and runs the class. The moc include after it is
// required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstPrincipal)
#include "tst_principal.moc"
