/*
 * Tests the consent window for shared data against a local HTTP fixture: its texts, the panel it
 * shows, what its buttons send and how it closes. init() prepares the folder, the fixture, the
 * message recorder and a link label; a test then calls criarServico() with the starting consent
 * and abrir() to show the window on that service. Replies are set on m_servidor before a click;
 * afterwards the tests compare the requests received, the consent in m_sync, the visible panel and
 * the messages in m_msgs.
 */
#include "../servers/ServidorHttpFixture.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "sync/TfrmColabore.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// QTest runs init() before and cleanup() after every test function and data row, so nothing in the
// members carries over from one to the next.
class TstColabore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void textos();
    void painelAoMostrar_data();
    void painelAoMostrar();
    void botoes_data();
    void botoes();
    void falhaNaoMudaNada();
    void maisInformacoes();
    void fechar();
    void escFecha();
    void ativarSemServidor();

private:
    void criarServico(bool compartilha);
    TfrmColabore *abrir();

    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ServidorHttpFixture> m_servidor;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<CLNegHttp> m_http;
    std::unique_ptr<ServicoSync> m_sync;
    std::unique_ptr<ScriptedMessages> m_msgs;
    // The window deletes itself when closed and this then turns null, which is how the tests see
    // that it is gone.
    QPointer<TfrmColabore> m_janela;
    // Stands for the "(sem colaboração) - alterar" links of other windows.
    std::unique_ptr<QWidget> m_outraJanela;
    // Owned by m_outraJanela as its child widget.
    QLabel *m_link = nullptr;
};

// The program folder is switched before the first setting is written. No service is made here,
// because each test picks the starting consent and two of them change the server address first.
void TstColabore::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    m_servidor = std::make_unique<ServidorHttpFixture>();
    QVERIFY(m_servidor->rodando());
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                               m_servidor->base());
    m_msgs = std::make_unique<ScriptedMessages>();
    m_outraJanela = std::make_unique<QWidget>();
    m_link = new QLabel(QStringLiteral("(sem colaboração) - alterar"), m_outraJanela.get());
    // The window shows or hides registered labels when it closes; botoes(), fechar() and
    // escFecha() check that on this one.
    TfrmColabore::registrarLinkSemColaboracao(m_link);
}

// Users go before what they use: the window was given *m_sync, which was built on *m_dtm and
// *m_http. Deleting a null m_janela does nothing, so a test that already closed the window ends
// here as well.
void TstColabore::cleanup()
{
    delete m_janela;
    m_outraJanela.reset();
    m_msgs.reset();
    m_sync.reset();
    m_http.reset();
    m_dtm.reset();
    m_servidor.reset();
    definirPastaPrograma({});
    m_pasta.reset();
}

// Sets the consent directly on m_dtm rather than through a click; painelAoMostrar() checks that
// neither this nor opening the window sends a request.
void TstColabore::criarServico(bool compartilha)
{
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_http = std::make_unique<CLNegHttp>();
    m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_http);
    m_dtm->setCompartilha(compartilha);
}

// Visibility and heights mean something only once the window is on screen, hence the wait. QVERIFY
// needs a function returning void, so a timeout gives null and the caller's QVERIFY(j) fails the
// test.
TfrmColabore *TstColabore::abrir()
{
    m_janela = TfrmColabore::abrir(*m_sync);
    if (!QTest::qWaitForWindowExposed(m_janela))
        return nullptr;
    return m_janela;
}

void TstColabore::textos()
{
    criarServico(false);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    QCOMPARE(j->windowTitle(), QStringLiteral("Autorização para colaboração"));
    QVERIFY(j->windowFlags() & Qt::WindowStaysOnTopHint);
    // On top but not modal: the other windows stay usable while it is open.
    QVERIFY(!j->isModal());
    QVERIFY(j->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(j->height() <= 500);

    // Tries a label first, then a button. A missing widget gives for example "<falta lbTitulo>",
    // so the comparison fails with the name in its output instead of crashing on a null pointer.
    const auto texto = [j](const char *nome) {
        if (auto *l = j->findChild<QLabel *>(QLatin1String(nome)))
            return l->text();
        if (auto *b = j->findChild<QPushButton *>(QLatin1String(nome)))
            return b->text();
        return QStringLiteral("<falta %1>").arg(QLatin1String(nome));
    };
    QCOMPARE(texto("lbTitulo"), QStringLiteral("Acesso aos dados colaborativos (online)"));
    QVERIFY(texto("lbExplicacao").contains(QStringLiteral("domínios já validados")));
    QCOMPARE(texto("btnMaisInformacoes"), QStringLiteral("Mais informações"));
    QCOMPARE(texto("lbStatusAtivado"), QStringLiteral("Status atual: Colaboração ATIVADA"));
    QVERIFY(texto("lbTextoAtivado")
                .startsWith(QStringLiteral("O uso de dados colaborativos torna a validação")));
    QVERIFY(texto("lbTextoAtivado").endsWith(QStringLiteral("por terceiros em nenhuma hipótese")));
    QCOMPARE(texto("btnDesativar"), QStringLiteral("Desativar"));
    QCOMPARE(texto("lbStatusDesativado"), QStringLiteral("Status atual: Colaboração DESATIVADA"));
    QVERIFY(
        texto("lbTextoDesativado")
            .startsWith(QStringLiteral("A validação de seus e-mails será feita com privacidade")));
    QVERIFY(texto("lbTextoDesativado").endsWith(QStringLiteral("nas suas validações de e-mail")));
    // The double space is part of the expected caption.
    QCOMPARE(texto("btnAtivar"), QStringLiteral("Ativar  a colaboração de dados"));
    QCOMPARE(texto("btnFechar"), QStringLiteral("Fechar"));
    QCOMPARE(ServicoSync::textoLbSync(),
             QStringLiteral("Sincronizando domínios no banco de dados online"));
}

void TstColabore::painelAoMostrar_data()
{
    QTest::addColumn<bool>("compartilha");
    QTest::newRow("ativada") << true;
    QTest::newRow("desativada") << false;
}

void TstColabore::painelAoMostrar()
{
    QFETCH(bool, compartilha);
    criarServico(compartilha);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    // Exactly one of the two panels shows, whichever consent was stored.
    QCOMPARE(j->findChild<QFrame *>(QStringLiteral("pnAtivado"))->isVisible(), compartilha);
    QCOMPARE(j->findChild<QFrame *>(QStringLiteral("pnDesativado"))->isVisible(), !compartilha);
    QVERIFY(m_servidor->pedidos().isEmpty());
    // No empty gaps: every text is as tall as its lines, and the window as tall as its content.
    for (QLabel *l : j->findChildren<QLabel *>()) {
        // Labels in the hidden panel are skipped; visible ones get two pixels of slack.
        if (l->isVisible())
            QVERIFY2(l->height() <= l->heightForWidth(l->width()) + 2, qPrintable(l->objectName()));
    }
    QCOMPARE(j->height(), j->layout()->totalHeightForWidth(j->width()));
}

// Each row gives the consent before, the button, the reply, the value that must be sent and the
// consent after. The reply decides, not the wish: btnAtivar sends "true", but a bare "ok" leaves
// sharing off, and "compartilha=1" in answer to btnDesativar keeps it on.
void TstColabore::botoes_data()
{
    QTest::addColumn<bool>("antes");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("desejo");
    QTest::addColumn<bool>("depois");

    QTest::newRow("ativar aceito") << false << QStringLiteral("btnAtivar")
                                   << QByteArray("compartilha=1") << QStringLiteral("true") << true;
    QTest::newRow("ativar recusado") << false << QStringLiteral("btnAtivar") << QByteArray("ok")
                                     << QStringLiteral("true") << false;
    QTest::newRow("desativar aceito")
        << true << QStringLiteral("btnDesativar") << QByteArray("compartilha=0")
        << QStringLiteral("false") << false;
    QTest::newRow("desativar mantido pelo serviço")
        << true << QStringLiteral("btnDesativar") << QByteArray("compartilha=1")
        << QStringLiteral("false") << true;
}

void TstColabore::botoes()
{
    QFETCH(bool, antes);
    QFETCH(QString, botao);
    QFETCH(QByteArray, resposta);
    QFETCH(QString, desejo);
    QFETCH(bool, depois);

    criarServico(antes);
    m_link->setVisible(antes); // the wrong way round, so closing has to set it
    // Has to be in place before the click, because the request goes out during it.
    m_servidor->responder(7, resposta);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    auto *pnAtivado = j->findChild<QFrame *>(QStringLiteral("pnAtivado"));
    auto *pnDesativado = j->findChild<QFrame *>(QStringLiteral("pnDesativado"));

    QTest::mouseClick(j->findChild<QPushButton *>(botao), Qt::LeftButton);
    // Read with no waiting, so the button's handler must have finished its request by the time
    // mouseClick() returns.
    const auto pedidos = m_servidor->pedidos();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).acao(), QStringLiteral("7"));
    QCOMPARE(pedidos.at(0).campo(QStringLiteral("compartilha")), desejo);
    QCOMPARE(m_sync->compartilha(), depois);
    QCOMPARE(pnAtivado->isVisible(), depois);
    QCOMPARE(pnDesativado->isVisible(), !depois);
    QVERIFY(m_msgs->registros().isEmpty());

    // Closing sets the links of the other windows: shown exactly while sharing is off.
    QTest::mouseClick(j->findChild<QPushButton *>(QStringLiteral("btnFechar")), Qt::LeftButton);
    // isHidden() tells what was set on the label itself. isVisible() would be false either way,
    // since m_outraJanela is never shown.
    QCOMPARE(m_link->isHidden(), depois);
}

void TstColabore::falhaNaoMudaNada()
{
    // The service is down: the consent stays as it was and the user is told.
    m_servidor.reset();
    // Nothing is expected to listen on port 1 of the loopback address, so the connection is
    // refused quickly instead of running into a timeout.
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                               QStringLiteral("http://127.0.0.1:1"));
    criarServico(false);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    QTest::mouseClick(j->btnAtivar, Qt::LeftButton);
    // Exactly one: a failed request must be reported, but not twice.
    QCOMPARE(m_msgs->textos(MsgErro).size(), 1);
    QVERIFY(!m_sync->compartilha());
    QVERIFY(!j->pnAtivado->isVisible());
    QVERIFY(j->pnDesativado->isVisible());
}

void TstColabore::maisInformacoes()
{
    criarServico(true);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    QTest::mouseClick(j->btnMaisInformacoes, Qt::LeftButton);
    const auto &r = m_msgs->registros();
    QCOMPARE(r.size(), 1);
    QCOMPARE(r.at(0).tipo, MsgAjuda);
    QCOMPARE(r.at(0).altura, 500);
    // These literals hold a backslash followed by "n", not a line break: the recorded text is
    // still the raw one, before a message window converts it.
    QVERIFY(r.at(0).texto.startsWith(QStringLiteral(
        "Informações importantes sobre dados compartilhados \\n\\n 1- Suas listas")));
    QVERIFY(r.at(0).texto.contains(QStringLiteral("do Tarvimel\\n\\n3- Essas bases")));
    QVERIFY(r.at(0).texto.endsWith(
        QStringLiteral("produzidos por outros clientes do Tarvimel. \\n\\n")));
    QVERIFY(m_servidor->pedidos().isEmpty());
}

void TstColabore::fechar()
{
    criarServico(false);
    // Hidden while sharing is off, so only the closing can make it appear.
    m_link->setVisible(false);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    QTest::mouseClick(j->btnFechar, Qt::LeftButton);
    // The link must be right as soon as the click returns. The deletion may come later through the
    // event loop, which is why the next check retries.
    QVERIFY(!m_link->isHidden());
    // It frees itself.
    QTRY_VERIFY(m_janela.isNull());

    // A link whose window is gone is skipped.
    delete m_link;
    m_link = nullptr;
    criarServico(true);
    j = abrir();
    QVERIFY(j);
    j->close();
    QTRY_VERIFY(m_janela.isNull());
}

void TstColabore::escFecha()
{
    criarServico(false);
    m_link->setVisible(false);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    j->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(j));
    // Sent to the widget with the focus, as a real key press would be, or to the window when none
    // has it.
    QTest::keyClick(j->focusWidget() ? j->focusWidget() : j, Qt::Key_Escape);
    QTRY_VERIFY(m_janela.isNull());
    // Closed as "Fechar" closes it.
    QVERIFY(!m_link->isHidden());
}

void TstColabore::ativarSemServidor()
{
    // Replaces the address stored by init(), and does so before the service is built.
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"), {});
    criarServico(false);
    TfrmColabore *j = abrir();
    QVERIFY(j);
    QTest::mouseClick(j->btnAtivar, Qt::LeftButton);
    // Says why nothing happens and which setting to fill in.
    QCOMPARE(m_msgs->textos(MsgAviso), QStringList{ServicoSync::mensagemSemServidor()});
    // The user has to find the setting, so the message must name its key, its group and the path
    // of the file.
    QVERIFY(ServicoSync::mensagemSemServidor().contains(
        QStringLiteral("\"servidor\" do grupo [sync]")));
    QVERIFY(ServicoSync::mensagemSemServidor().contains(AjustesInstalacao::caminhoArquivo()));
    // The fixture is still running in this test, so an empty list means that the click sent it
    // nothing.
    QVERIFY(m_servidor->pedidos().isEmpty());
    QVERIFY(!m_sync->compartilha());
    QVERIFY(j->pnDesativado->isVisible());
}

// Supplies main() with the QApplication that widgets need. The .moc include below is required
// because a class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TstColabore)
#include "tst_colabore.moc"
