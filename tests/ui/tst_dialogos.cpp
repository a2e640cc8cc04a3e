/*
 * Tests the message, input and progress windows in two ways. Some tests create TfrmMsg, TfrmInput
 * or TfrmProgress themselves and read their widgets; others keep a DialogosMensagem alive and call
 * free functions such as perguntar() and lerValor(), which block until the window closes, so
 * quandoModalAbrir() must be given the reaction beforehand. ScriptedMessages supplies answers and
 * records questions where no window should be operated. The choice to silence a tip lives in the
 * file at ArquivoDicas::caminho(), which init() removes before each test.
 */
#include "JanelaModal.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "base/Mensagens.h"
#include "shell/DialogosMensagem.h"
#include "shell/TfrmGetValue.h"
#include "shell/TfrmInput.h"
#include "shell/TfrmMsg.h"
#include "shell/TfrmProgress.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

namespace {

// A missing file reads as an empty string, so comparing with an expected line also proves that the
// file was written.
QString lerArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TstDialogos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void tiposDeMensagem_data();
    void tiposDeMensagem();
    void quebraDeLinha();
    void teclas_data();
    void teclas();
    void botoes();
    void fechaSozinho();
    void alturaDaAjuda();
    void dicaSilenciadaEReativada();
    void dicaDesmarcadaAntesDeFechar();
    void lerValor();
    void lerLinha();
    void janelaDeTexto();
    void textoSelecionadoSoAoAbrir();
    void progressoCancelar();
    void progressoEscComoCancelar_data();
    void progressoEscComoCancelar();
    void progressoConcluido();
    void progressoLegendas();

private:
    // Shared by all tests of the run: initTestCase() sets it once and it is removed with the test
    // object.
    QTemporaryDir m_home;
};

void TstDialogos::initTestCase()
{
    QVERIFY(m_home.isValid());
    definirPastaPrograma(m_home.path());
}

// A tip silenced in one test would otherwise stay silent in the next. Removing a file that is not
// there just returns false.
void TstDialogos::init()
{
    QFile::remove(ArquivoDicas::caminho());
}

// Only type 4 has a second button. A number outside 1 to 6 is not refused: 9 gives an empty title
// and a plain Ok.
void TstDialogos::tiposDeMensagem_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("esquerdo");
    QTest::addColumn<bool>("direito");
    QTest::newRow("informacao") << 1 << QStringLiteral("Informação") << QStringLiteral("Ok") << false;
    QTest::newRow("erro") << 2 << QStringLiteral("Erro") << QStringLiteral("Ok") << false;
    QTest::newRow("aviso") << 3 << QStringLiteral("Aviso") << QStringLiteral("Ok") << false;
    QTest::newRow("pergunta") << 4 << QStringLiteral("Pergunta") << QStringLiteral("&Sim") << true;
    QTest::newRow("dica") << 5 << QStringLiteral("Dica") << QStringLiteral("Ok") << false;
    QTest::newRow("ajuda") << 6 << QStringLiteral("Ajuda") << QStringLiteral("Ok") << false;
    QTest::newRow("fora da faixa") << 9 << QString() << QStringLiteral("Ok") << false;
}

void TstDialogos::tiposDeMensagem()
{
    QFETCH(int, tipo);
    QFETCH(QString, titulo);
    QFETCH(QString, esquerdo);
    QFETCH(bool, direito);
    TfrmMsg frm;
    frm.exibirMensagem(QStringLiteral("texto"), tipo, 0);
    frm.show();
    QCOMPARE(frm.windowTitle(), titulo);
    QCOMPARE(frm.btnOk->text(), esquerdo);
    QCOMPARE(frm.btnCancelar->isVisible(), direito);
    if (direito)
        QCOMPARE(frm.btnCancelar->text(), QStringLiteral("&Não"));
    // The check box stays hidden even for type 5 here, because the tip was not opened through
    // showTip().
    QVERIFY(!frm.ckbHide->isVisible());
    // A time of 0 means that the window does not close by itself.
    QVERIFY(!frm.tmFechar->isActive());
    QVERIFY(frm.lbMsg->minimumWidth() >= 550);
}

// The literal holds a backslash and a letter, not a line break. Either case of the letter becomes
// CR LF.
void TstDialogos::quebraDeLinha()
{
    TfrmMsg frm;
    frm.exibirMensagem(QStringLiteral("um\\ndois\\Ntrês"), MsgInformacao, 0);
    QCOMPARE(frm.lbMsg->text(), QStringLiteral("um\r\ndois\r\ntrês"));
}

// Enter gives the result of the left button: 1 for Ok, 6 for "Sim" on a question. Esc gives 2 for
// every type tried here, which keeps it apart from the 7 of "Não" in botoes().
void TstDialogos::teclas_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<int>("resultado");
    QTest::newRow("enter na informacao") << 1 << int(Qt::Key_Return) << true << 1;
    QTest::newRow("enter do teclado numerico no aviso") << 3 << int(Qt::Key_Enter) << true << 1;
    QTest::newRow("enter na pergunta confirma") << 4 << int(Qt::Key_Return) << true << 6;
    QTest::newRow("esc na pergunta") << 4 << int(Qt::Key_Escape) << true << 2;
    QTest::newRow("esc no erro") << 2 << int(Qt::Key_Escape) << true << 2;
}

void TstDialogos::teclas()
{
    QFETCH(int, tipo);
    QFETCH(int, tecla);
    QFETCH(bool, fecha);
    QFETCH(int, resultado);
    TfrmMsg frm;
    frm.exibirMensagem(QStringLiteral("texto"), tipo, 0);
    // open() returns at once, unlike exec(), so the test can go on and send the key itself.
    frm.open();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // The keys reach the window even when a button has the focus.
    frm.btnOk->setFocus();
    QTest::keyClick(frm.btnOk, Qt::Key(tecla));
    QCOMPARE(!frm.isVisible(), fecha);
    if (fecha)
        QCOMPARE(frm.result(), resultado);
}

void TstDialogos::botoes()
{
    DialogosMensagem servico;
    // Registered before the question, since perguntar() returns only after the window has closed.
    // The second question gets a handler of its own.
    quandoModalAbrir([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click(); });
    QCOMPARE(perguntar(QStringLiteral("Continuar?")), 6);
    quandoModalAbrir([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click(); });
    QCOMPARE(perguntar(QStringLiteral("Continuar?")), 7);
}

void TstDialogos::fechaSozinho()
{
    DialogosMensagem servico;
    QElapsedTimer relogio;
    relogio.start();
    // A question whose time runs out answers "no".
    QCOMPARE(perguntar(QStringLiteral("Continuar?"), 1), 7);
    // The limit was 1 second. A lower bound proves that the window really waited; 900 instead of
    // 1000 leaves room for a timer that fires slightly early.
    QVERIFY(relogio.elapsed() >= 900);

    TfrmMsg frm;
    frm.exibirMensagem(QStringLiteral("aviso"), MsgAviso, 7);
    QVERIFY(frm.tmFechar->isActive());
    // Seconds go in and the timer counts milliseconds: 7 becomes 7000. Checking the interval
    // spares the test the wait.
    QCOMPARE(frm.tmFechar->interval(), 7000);
}

void TstDialogos::alturaDaAjuda()
{
    DialogosMensagem servico;
    int altura = 0;
    // The height is taken while the window is open, as it is gone once exibirAjuda() returns;
    // close() is what lets it return.
    quandoModalAbrir([&](QWidget *w) {
        altura = w->height();
        w->close();
    });
    exibirAjuda(QStringLiteral("Teste MX \\n\\ncorpo"), 0, 450);
    QCOMPARE(altura, 450);
}

void TstDialogos::dicaSilenciadaEReativada()
{
    DialogosMensagem servico;
    // A QVERIFY that fails inside the lambda leaves only the lambda. This flag shows afterwards
    // that the window came up at all.
    bool apareceu = false;
    quandoModalAbrir([&](QWidget *w) {
        apareceu = true;
        auto *ckb = w->findChild<QCheckBox *>(QStringLiteral("ckbHide"));
        QVERIFY(ckb->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Dica"));
        // Clicks near the left edge, where the box is drawn. The default is the centre of the
        // widget, which can miss a short caption in a wide check box.
        QTest::mouseClick(ckb, Qt::LeftButton, {}, QPoint(5, ckb->height() / 2));
        w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    exibirDica(QStringLiteral("210323"), QStringLiteral("Dica de regras"), 450);
    QVERIFY(apareceu);
    // The file holds one "id=value" line per tip, and true means silenced.
    QCOMPARE(lerArquivo(ArquivoDicas::caminho()), QStringLiteral("210323=true\n"));

    // Silenced: neither the helper nor the window shows it again.
    TfrmMsg frm;
    QVERIFY(!frm.showTip(QStringLiteral("210323"), QStringLiteral("Dica de regras"), MsgDica));
    ScriptedMessages registro;
    exibirDica(QStringLiteral("210323"), QStringLiteral("Dica de regras"), 450);
    QVERIFY(registro.registros().isEmpty());
}

// Two clicks tick and untick the box. The file ends up with the single line "210323=false", so the
// second click replaces the entry instead of adding one, and a false entry lets showTip() accept
// the tip again.
void TstDialogos::dicaDesmarcadaAntesDeFechar()
{
    TfrmMsg frm;
    QVERIFY(frm.showTip(QStringLiteral("210323"), QStringLiteral("Dica"), MsgDica));
    QCOMPARE(frm.gTipID, QStringLiteral("210323"));
    frm.show();
    frm.ckbHide->click();
    frm.ckbHide->click();
    QCOMPARE(lerArquivo(ArquivoDicas::caminho()), QStringLiteral("210323=false\n"));
    TfrmMsg outra;
    QVERIFY(outra.showTip(QStringLiteral("210323"), QStringLiteral("Dica"), MsgDica));
}

void TstDialogos::lerValor()
{
    DialogosMensagem servico;
    quandoModalAbrir([](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Entrada de valor"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lbtitle"))->text(), QStringLiteral("Nome da coluna"));
        auto *mmo = w->findChild<QPlainTextEdit *>(QStringLiteral("mmoValor"));
        QCOMPARE(mmo->toPlainText(), QStringLiteral("inicial"));
        mmo->setPlainText(QStringLiteral("um\ndois"));
        w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
    // The "::" picks the free function; without it the name would mean this test method. The
    // result has CR LF after each line, the last one included: "um\ndois" comes back as
    // "um\r\ndois\r\n".
    QCOMPARE(::lerValor(QStringLiteral("Nome da coluna"), QStringLiteral("inicial")), QStringLiteral("um\r\ndois\r\n"));

    quandoModalAbrir([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    // Leaving by Esc or by the cancel button returns an empty string, not the initial "x".
    QCOMPARE(::lerValor(QStringLiteral("Nome"), QStringLiteral("x")), QString());
    quandoModalAbrir([](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click(); });
    QCOMPARE(::lerValor(QStringLiteral("Nome"), QStringLiteral("x")), QString());
}

void TstDialogos::lerLinha()
{
    // A one-line field where Enter confirms; the memo is not shown.
    DialogosMensagem servico;
    quandoModalAbrir([](QWidget *w) {
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lbtitle"))->text(), QStringLiteral("Nome da coluna"));
        QVERIFY(!w->findChild<QPlainTextEdit *>(QStringLiteral("mmoValor"))->isVisible());
        auto *edt = w->findChild<QLineEdit *>(QStringLiteral("edtValor"));
        QVERIFY(edt && edt->isVisible());
        // Focus may arrive a little after the window opens, so the check retries instead of
        // looking once.
        QTRY_VERIFY(edt->hasFocus());
        QCOMPARE(edt->text(), QStringLiteral("inicial"));
        // Without this the keys could be added to "inicial" instead of replacing it.
        edt->clear();
        QTest::keyClicks(edt, QStringLiteral("Nome Completo"));
        QTest::keyClick(edt, Qt::Key_Return);
    });
    // Unlike lerValor(), no line ending is added to the result.
    QCOMPARE(::lerLinha(QStringLiteral("Nome da coluna"), QStringLiteral("inicial")), QStringLiteral("Nome Completo"));
    quandoModalAbrir([](QWidget *w) { QTest::keyClick(w->findChild<QLineEdit *>(QStringLiteral("edtValor")), Qt::Key_Escape); });
    QCOMPARE(::lerLinha(QStringLiteral("Nome"), QStringLiteral("x")), QString());
}

void TstDialogos::janelaDeTexto()
{
    TfrmInput frm;
    frm.lbTitle->setText(QStringLiteral("Regras personalizadas"));
    frm.mmoInput->setPlainText(QStringLiteral("*.xyz\nteste*"));
    frm.open();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // The selection may come slightly after the window is shown, hence the retry.
    QTRY_VERIFY(frm.mmoInput->textCursor().hasSelection());
    QTest::keyClick(frm.mmoInput, Qt::Key_Escape);
    QVERIFY(!frm.isVisible());
    QVERIFY(frm.result() != mrOk);

    // The same object is opened a second time: Esc only hid it. btnFechar counts as accepting, Esc
    // does not.
    frm.open();
    frm.btnFechar->click();
    QCOMPARE(frm.result(), int(mrOk));
    QCOMPARE(frm.mmoInput->toPlainText(), QStringLiteral("*.xyz\nteste*"));
}

void TstDialogos::textoSelecionadoSoAoAbrir()
{
    TfrmInput frm;
    frm.mmoInput->setPlainText(QStringLiteral("ana@x.com\nbia@y.com"));
    frm.open();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    QVERIFY(frm.mmoInput->hasFocus());
    // Sizes are compared rather than texts, because selectedText() marks a line break with U+2029
    // where toPlainText() has "\n". Both take one character, so the lengths agree when everything
    // is selected.
    QCOMPARE(frm.mmoInput->textCursor().selectedText().size(), frm.mmoInput->toPlainText().size());

    // A click places the cursor; leaving the text and coming back keeps it there, so a paste
    // goes in at the cursor instead of replacing everything.
    const QTextCursor segundaLinha(frm.mmoInput->document()->findBlockByNumber(1));
    // Block 1 is the second line, and the cursor stands at its start, so the click lands before
    // "bia". cursorRect() is in viewport coordinates, which is why the click goes to viewport()
    // and not to the memo.
    QTest::mouseClick(frm.mmoInput->viewport(), Qt::LeftButton, {},
                      frm.mmoInput->cursorRect(segundaLinha).center());
    QVERIFY(!frm.mmoInput->textCursor().hasSelection());
    frm.btnFechar->setFocus(Qt::TabFocusReason);
    frm.mmoInput->setFocus(Qt::TabFocusReason);
    // Gives a selection made late, through the event loop, time to appear; otherwise the next
    // check could pass too early.
    QTest::qWait(20);
    QVERIFY(!frm.mmoInput->textCursor().hasSelection());
    QTest::keyClicks(frm.mmoInput, QStringLiteral("caio@z.com "));
    QCOMPARE(frm.mmoInput->toPlainText(), QStringLiteral("ana@x.com\ncaio@z.com bia@y.com"));

    // Opened again, it is all selected again.
    frm.done(mrOk);
    frm.open();
    QVERIFY(QTest::qWaitForWindowActive(&frm));
    QVERIFY(frm.mmoInput->textCursor().hasSelection());
    QCOMPARE(frm.mmoInput->textCursor().selectedText().size(), frm.mmoInput->toPlainText().size());
    frm.done(mrCancel);
}

void TstDialogos::progressoEscComoCancelar_data()
{
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("cancela");
    QTest::newRow("Sim") << int(mrYes) << true;
    QTest::newRow("Não") << int(mrNo) << false;
}

// Covers Esc in both states of the window. While the operation runs it asks, and only "Sim" sets
// gCancelou and hides the window; after setConcluido() it closes at once.
void TstDialogos::progressoEscComoCancelar()
{
    QFETCH(int, resposta);
    QFETCH(bool, cancela);
    ScriptedMessages msgs;
    TfrmProgress frm;
    frm.setProgress(QStringLiteral("Validando"), 10, {}, {}, {});
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // The answer has to be waiting before the key, since the question is asked while keyClick()
    // runs.
    msgs.responder(resposta);
    QTest::keyClick(&frm, Qt::Key_Escape);
    // The same question as the button: the loop is never left running out of sight.
    QCOMPARE(msgs.textos(MsgPergunta),
             QStringList{QStringLiteral("Deseja cancelar esse processamento?")});
    QCOMPARE(frm.gCancelou, cancela);
    QCOMPARE(frm.isVisible(), !cancela);

    // Finished, Esc closes it like "Fechar", without a question.
    msgs.limpar();
    // Brings the window back in the "Sim" row, where it was hidden, so both rows go on from the
    // same state.
    frm.setProgress(QStringLiteral("Outra"), 1, {}, {}, {});
    frm.setConcluido(QStringLiteral("Pronto"));
    QTest::keyClick(&frm, Qt::Key_Escape);
    QVERIFY(!frm.isVisible());
    QVERIFY(msgs.registros().isEmpty());
}

void TstDialogos::progressoCancelar()
{
    ScriptedMessages msgs;
    TfrmProgress frm;
    frm.setProgress(QStringLiteral("Validando"), 10, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    QVERIFY(frm.isVisible());
    QCOMPARE(frm.windowTitle(), QStringLiteral("Aguarde..."));
    QCOMPARE(frm.btnCancelar->text(), QStringLiteral("Cancelar"));

    // "Não" comes first because it leaves the window open, which the second click needs.
    msgs.responder(mrNo);
    frm.btnCancelar->click();
    QCOMPARE(msgs.textos(MsgPergunta), QStringList{QStringLiteral("Deseja cancelar esse processamento?")});
    QVERIFY(!frm.gCancelou);
    QVERIFY(frm.isVisible());

    msgs.responder(mrYes);
    frm.btnCancelar->click();
    QVERIFY(frm.gCancelou);
    QVERIFY(!frm.isVisible());

    // A new operation starts clean.
    frm.setProgress(QStringLiteral("Outra"), 5, {}, {}, {});
    QVERIFY(!frm.gCancelou);
    QVERIFY(frm.isVisible());
}

void TstDialogos::progressoConcluido()
{
    ScriptedMessages msgs;
    TfrmProgress frm;
    frm.setProgress(QStringLiteral("Validando"), 3, {}, {}, {});
    // The same button now serves as "Fechar", so the click below must close the window without
    // asking anything.
    frm.setConcluido(QStringLiteral("Arquivos gerados"));
    QCOMPARE(frm.windowTitle(), QStringLiteral("Processamento concluído!"));
    QCOMPARE(frm.btnCancelar->text(), QStringLiteral("Fechar"));
    QCOMPARE(frm.lbOperacao->text(), QStringLiteral("Arquivos gerados"));
    QVERIFY(!frm.Gauge1->isVisible());
    frm.btnCancelar->click();
    QVERIFY(!frm.isVisible());
    QVERIFY(msgs.registros().isEmpty());
    // Closing a finished window also clears its text, so the next operation does not open with the
    // old one.
    QCOMPARE(frm.lbOperacao->text(), QString());
}

void TstDialogos::progressoLegendas()
{
    TfrmProgress frm;
    frm.setProgress(QStringLiteral("Lendo"), 4, QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("três"));
    // An empty caption leaves the label as it is, and each call moves the bar by one. After the
    // second call only the middle caption has changed, to "novo".
    frm.stepProgress({}, {}, {});
    QCOMPARE(frm.Gauge1->value(), 1);
    QCOMPARE(frm.lbLegenda1->text(), QStringLiteral("um"));
    QCOMPARE(frm.lbLegenda3->text(), QStringLiteral("três"));
    frm.stepProgress({}, QStringLiteral("novo"), {});
    QCOMPARE(frm.Gauge1->value(), 2);
    QCOMPARE(frm.lbLegenda2->text(), QStringLiteral("novo"));
    QCOMPARE(frm.lbLegenda1->text(), QStringLiteral("um"));

    // Operations longer than the bar can count are shown scaled.
    const qint64 enorme = qint64(5) << 31;
    // 5 << 31 is 10737418240, beyond the int range of QProgressBar; cut to 32 bits it would be
    // -2147483648. So posicao() must count the real steps, 1 here, while the bar works with a
    // positive maximum of its own.
    frm.setProgress(QStringLiteral("Enorme"), enorme, {}, {}, {});
    frm.stepProgress({}, {}, {});
    QCOMPARE(frm.posicao(), 1);
    QVERIFY(frm.Gauge1->maximum() > 0);

    // A loop can move it out of the way of what it shows elsewhere.
    frm.posicionarEsquerda(100);
    // The argument is the window's left edge in pixels.
    QCOMPARE(frm.x(), 100);

    // Closing only hides it.
    frm.close();
    QVERIFY(!frm.isVisible());
}

// Widgets need the QApplication this macro creates. The .moc include has to stay as long as the
// Q_OBJECT class is defined in the .cpp.
QTEST_MAIN(TstDialogos)
#include "tst_dialogos.moc"
