/*
 * Tests a file chooser and a save box by driving their widgets with simulated clicks and keys,
 * then comparing the returned paths, the rows shown and the messages raised. Tests of the blocking
 * calls getFileSelect and getFileSave first register a callback with quandoModalAbrir; it acts on
 * the open window and closes it, and the test checks the answer afterwards. Other tests build
 * their own TfrmFileSelect and inspect its fields directly. Folders come from montarPasta, whose
 * fixed sizes and dates decide the expected order. The chooser behind getFileSelect is one shared
 * instance, so init() resets its path box before each test, and cleanup() replaces the installed
 * hooks.
 */
#include "JanelaModal.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "tools/TfrmFileSelect.h"
#include "tools/TfrmSalvarFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Fills the file with the given number of bytes and backdates it, since the chooser's columns and
// default order depend on size and date. QVERIFY in a helper returns only from the helper: the
// test is marked failed but its next lines still run.
void criarArquivo(const QString &caminho, qint64 bytes, const QDateTime &quando)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    // The bytes must reach the disk before the date is set; a buffered write done later, on
    // closing, would move the modification time back to now.
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

// The folder's path as the chooser keeps it.
QString comBarra(const QTemporaryDir &dir)
{
    return dir.path() + u'/';
}

// Copies the texts of one column from top to bottom, so the result is a snapshot that can still be
// compared after the window has closed or the list has changed.
QStringList linhas(const QTreeWidget *lista, int coluna = 0)
{
    QStringList r;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        r << lista->topLevelItem(i)->text(coluna);
    return r;
}

// Matches the exact text of the name column and gives nullptr when no row has it. The tree owns
// the item, so look it up again after anything that may refill the list.
QTreeWidgetItem *item(const QTreeWidget *lista, const QString &nome)
{
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        if (lista->topLevelItem(i)->text(0) == nome)
            return lista->topLevelItem(i);
    }
    return nullptr;
}

// Clicks the middle of the row (its date), away from the check box.
void clicarLinha(QTreeWidget *lista, const QString &nome)
{
    QTreeWidgetItem *it = item(lista, nome);
    QVERIFY(it);
    // visualRect answers in viewport coordinates, so the click has to go to the viewport; sent to
    // the tree itself it would be off by the header and the frame.
    const QRect r = lista->visualRect(lista->indexFromItem(it, 1));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
}

// A real double-click starts with a click; item views react only to the whole sequence.
void duploClique(QTreeWidget *lista, const QPoint &onde)
{
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, onde);
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, onde);
}

// Aims at the middle of the section, because a press near its edge would grab the resize handle
// instead of sorting. A section that starts at 200 and is 80 wide is clicked at x = 240.
void clicarCabecalho(QTreeWidget *lista, int coluna)
{
    QHeaderView *h = lista->header();
    const QPoint p(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2,
                   h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
}

// Searches the whole widget tree below w by object name and type. A mismatch in either gives a
// null pointer, so the strings used here must follow the object names set by the forms.
template <typename T> T *filho(QWidget *w, const char *nome)
{
    return w->findChild<T *>(QString::fromLatin1(nome));
}

} // namespace

// Qt Test runs the private slots in the order declared: initTestCase() once, then init() and
// cleanup() around each test function, and around each row when a matching _data slot supplies
// rows.
class TstFileSelect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void doisMarcadosEmOrdemDaLista();
    void cancelarDevolveVazio();
    void lembraAPastaEntreChamadas();
    void colunasETamanhos();
    void cliqueNaCaixaMarcaUmaVez();
    void escolhaUnica();
    void duploCliqueNoArquivoEOk();
    void ordenarPeloCabecalho();
    void buscaComTemporizador();
    void listaDeExtensoes_data();
    void listaDeExtensoes();
    void caixaDoCaminho();
    void subirEAlterarPasta();
    void abrirNoGerenciador();
    void pastaAusente();
    void salvar_data();
    void salvar();
    void salvarCancelado_data();
    void salvarCancelado();
    void salvarPropoeArquivo();
    void salvarEmOutroLocal();
    void enterNoOkConfirma();
    void enterDepoisDeOutroLocal();

private:
    // a.csv from last year, b.csv from today, c.txt from last month and the folder "sub".
    void montarPasta(const QTemporaryDir &dir);

    // Serves as the program folder for the whole run and is deleted together with the test object.
    QTemporaryDir m_home;
    // Collects the messages raised by the forms, so that tests can check their kind and text.
    ScriptedMessages m_msgs;
};

// Redirects the program folder before init() first touches the shared chooser. If the check fails
// here, Qt Test does not go on to run the test functions.
void TstFileSelect::initTestCase()
{
    QVERIFY(m_home.isValid());
    definirPastaPrograma(m_home.path());
}

void TstFileSelect::init()
{
    // Tests count messages, for instance exactly one in caixaDoCaminho(), so leftovers from the
    // previous test would upset the totals.
    m_msgs.limpar();
    // Every test starts as the program's first use of the chooser.
    TfrmFileSelect::instancia().edtPath->clear();
}

// Runs even after a failed test. The hooks hold lambdas that capture the test's locals by
// reference, so one left installed could later be called when those locals no longer exist.
void TstFileSelect::cleanup()
{
    instalarSeletorPasta(nullptr);
    instalarDialogoSalvar(nullptr);
    instalarDesktop(nullptr);
}

void TstFileSelect::montarPasta(const QTemporaryDir &dir)
{
    // One reading of the clock dates the three files, so the gaps between them are exactly those
    // asked for.
    const QDateTime agoraMesmo = QDateTime::currentDateTime();
    criarArquivo(dir.filePath(QStringLiteral("a.csv")), 2500, agoraMesmo.addYears(-1));
    criarArquivo(dir.filePath(QStringLiteral("b.csv")), 999, agoraMesmo);
    criarArquivo(dir.filePath(QStringLiteral("c.txt")), 10, agoraMesmo.addMonths(-1));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
}

// Checks the order of rows and the format of a multiple answer.
void TstFileSelect::doisMarcadosEmOrdemDaLista()
{
    QTemporaryDir dir;
    montarPasta(dir);
    QStringList vistas;
    // Registered before the call because getFileSelect returns only once the window is closed. The
    // callback therefore has to end by closing it, and capturing locals by reference works since
    // they outlive the call.
    quandoModalAbrir([&](QWidget *w) {
        auto *lista = filho<QTreeWidget>(w, "lstArquivos");
        vistas = linhas(lista);
        // Ticked oldest first; the answer still follows the list.
        clicarLinha(lista, QStringLiteral("a.csv"));
        clicarLinha(lista, QStringLiteral("b.csv"));
        filho<QPushButton>(w, "btnOk")->click();
    });
    const QString r = getFileSelect(dir.path(), QStringLiteral("*.*"), QString(), true);
    // Files come newest first: b.csv from today, c.txt from a month ago, a.csv from a year ago.
    // The folder goes last, although it was created after them.
    QCOMPARE(vistas, (QStringList{QStringLiteral("b.csv"), QStringLiteral("c.txt"),
                                  QStringLiteral("a.csv"), QStringLiteral("sub")}));
    // The answer holds full paths joined by a carriage return and line feed, with no separator
    // after the last one.
    QCOMPARE(r,
             comBarra(dir) + QStringLiteral("b.csv\r\n") + comBarra(dir) + QStringLiteral("a.csv"));
    // The shared chooser outlives the call, so it has to be hidden again when the answer is given.
    QVERIFY(!TfrmFileSelect::instancia().isVisible());
}

// A row is ticked before each way of leaving, so an empty answer shows that the choice was
// discarded rather than never made. Comparing QStrings does not tell null from empty.
void TstFileSelect::cancelarDevolveVazio()
{
    QTemporaryDir dir;
    montarPasta(dir);
    quandoModalAbrir([](QWidget *w) {
        clicarLinha(filho<QTreeWidget>(w, "lstArquivos"), QStringLiteral("a.csv"));
        filho<QPushButton>(w, "btnCancelar")->click();
    });
    QCOMPARE(getFileSelect(dir.path(), QStringLiteral("*.*"), QString(), true), QString());
    quandoModalAbrir([](QWidget *w) {
        clicarLinha(filho<QTreeWidget>(w, "lstArquivos"), QStringLiteral("a.csv"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QCOMPARE(getFileSelect(dir.path(), QStringLiteral("*.*"), QString(), true), QString());
    QVERIFY(!TfrmFileSelect::instancia().isVisible());
}

// The first call walks into "sub" and is cancelled; the second must still open there. init()
// emptied the path box, which is why the first call starts in its own argument and not in a folder
// left by an earlier test.
void TstFileSelect::lembraAPastaEntreChamadas()
{
    QTemporaryDir primeira;
    QTemporaryDir outra;
    montarPasta(primeira);
    montarPasta(outra);
    const QString sub = comBarra(primeira) + QStringLiteral("sub/");
    // Has to come after montarPasta(), which creates "sub". The file gives the second call
    // something to pick that exists only in this folder.
    criarArquivo(sub + QStringLiteral("dentro.csv"), 10, QDateTime::currentDateTime());

    quandoModalAbrir([](QWidget *w) {
        auto *lista = filho<QTreeWidget>(w, "lstArquivos");
        QTreeWidgetItem *pasta = item(lista, QStringLiteral("sub"));
        // Double-clicking a folder row enters it, whereas on a file row the same gesture accepts
        // the file, as duploCliqueNoArquivoEOk() checks.
        duploClique(lista, lista->visualItemRect(pasta).center());
        filho<QPushButton>(w, "btnCancelar")->click();
    });
    QCOMPARE(getFileSelect(primeira.path(), QStringLiteral("*.*"), QString(), true), QString());

    QString caminhoVisto;
    quandoModalAbrir([&](QWidget *w) {
        caminhoVisto = filho<QLineEdit>(w, "edtPath")->text();
        clicarLinha(filho<QTreeWidget>(w, "lstArquivos"), QStringLiteral("dentro.csv"));
        filho<QPushButton>(w, "btnOk")->click();
    });
    // The caller's folder is another one; the chooser goes back to where the user was.
    const QString r = getFileSelect(outra.path(), QStringLiteral("*.*"), QString(), true);
    // The path box is read inside the callback, before any click, so it shows where the chooser
    // opened.
    QCOMPARE(caminhoVisto, sub);
    QCOMPARE(r, sub + QStringLiteral("dentro.csv"));
}

// Uses a form of its own, so nothing carries over from the shared instance and its fields can be
// read without a modal loop.
void TstFileSelect::colunasETamanhos()
{
    QTemporaryDir dir;
    montarPasta(dir);
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.path(), QStringLiteral("*.*"), true, QString());
    // Needed for the visibility check at the end: a child of a window that was never shown reports
    // itself as not visible in any case.
    frm.show();
    QCOMPARE(frm.gPath, comBarra(dir));
    QCOMPARE(frm.edtPath->text(), comBarra(dir));
    QCOMPARE(frm.lstArquivos->headerItem()->text(1), QStringLiteral("Últ. alteração"));
    QTreeWidgetItem *b = item(frm.lstArquivos, QStringLiteral("b.csv"));
    QTreeWidgetItem *a = item(frm.lstArquivos, QStringLiteral("a.csv"));
    QTreeWidgetItem *sub = item(frm.lstArquivos, QStringLiteral("sub"));
    // The two sizes pin the rounding down: 999 bytes would read 0 KB if the value were cut off,
    // and 2500 bytes would read 3 KB if it were rounded up.
    QCOMPARE(b->text(2), QStringLiteral("1 KB"));
    QCOMPARE(a->text(2), QStringLiteral("2 KB"));
    QCOMPARE(b->text(1), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // A folder row leaves the date blank but still has a size text, which is zero.
    QCOMPARE(sub->text(1), QString());
    QCOMPARE(sub->text(2), QStringLiteral("0 KB"));
    QCOMPARE(b->checkState(0), Qt::Unchecked);
    QVERIFY(!frm.edtSelecionado->isVisible());
}

void TstFileSelect::cliqueNaCaixaMarcaUmaVez()
{
    QTemporaryDir dir;
    montarPasta(dir);
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.path(), QStringLiteral("*.*"), true, QString());
    frm.show();
    // The window must be laid out before row positions are read, or the computed click point could
    // miss the box.
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    QTreeWidget *lista = frm.lstArquivos;
    QTreeWidgetItem *c = item(lista, QStringLiteral("c.txt"));
    // Where the style draws the row's check box.
    QStyleOptionViewItem opt;
    opt.initFrom(lista);
    opt.rect = lista->visualRect(lista->indexFromItem(c, 0));
    // The style reserves room for the parts named here. Without the check indicator flag there
    // would be no box to locate, and the text and icon flags make the layout match a real row.
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay |
                   QStyleOptionViewItem::HasDecoration;
    const QPoint caixa =
        lista->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, lista).center();
    // This click both hits the box and selects the row, and selecting a row also ticks it. If both
    // effects toggled the state, it would go to checked and straight back, so a single click must
    // end as Checked.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caixa);
    QCOMPARE(c->checkState(0), Qt::Checked);
    // The row is already selected now, so only the box itself reacts and the tick goes away.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caixa);
    QCOMPARE(c->checkState(0), Qt::Unchecked);
    // Selecting another row ticks it.
    clicarLinha(lista, QStringLiteral("a.csv"));
    QCOMPARE(item(lista, QStringLiteral("a.csv"))->checkState(0), Qt::Checked);
    QCOMPARE(frm.edtSelecionado->text(), QStringLiteral("a.csv"));
    // A folder is not a file choice, so selecting one empties the name left by a.csv.
    clicarLinha(lista, QStringLiteral("sub"));
    QCOMPARE(frm.edtSelecionado->text(), QString());
}

// Passing false as the last argument gives single choice: no check boxes, and the picked name
// shown in its own field.
void TstFileSelect::escolhaUnica()
{
    QTemporaryDir dir;
    montarPasta(dir);
    quandoModalAbrir([](QWidget *w) {
        auto *lista = filho<QTreeWidget>(w, "lstArquivos");
        QVERIFY(filho<QLineEdit>(w, "edtSelecionado")->isVisible());
        QVERIFY(filho<QLabel>(w, "lbSelecionado")->isVisible());
        // A row without a box has no check state at all. An unticked box would still return a
        // valid value, namely Unchecked.
        QVERIFY(!lista->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
        clicarLinha(lista, QStringLiteral("c.txt"));
        QCOMPARE(filho<QLineEdit>(w, "edtSelecionado")->text(), QStringLiteral("c.txt"));
        filho<QPushButton>(w, "btnOk")->click();
    });
    QCOMPARE(getFileSelect(dir.path(), QStringLiteral("*.*"), QString(), false),
             comBarra(dir) + QStringLiteral("c.txt"));
}

// Nothing is ticked and "OK" is not pressed: the double-click alone picks the file and closes the
// window, even in multiple-choice mode.
void TstFileSelect::duploCliqueNoArquivoEOk()
{
    QTemporaryDir dir;
    montarPasta(dir);
    quandoModalAbrir([](QWidget *w) {
        auto *lista = filho<QTreeWidget>(w, "lstArquivos");
        const QRect r =
            lista->visualRect(lista->indexFromItem(item(lista, QStringLiteral("c.txt")), 1));
        duploClique(lista, r.center());
    });
    QCOMPARE(getFileSelect(dir.path(), QStringLiteral("*.*"), QString(), true),
             comBarra(dir) + QStringLiteral("c.txt"));
}

void TstFileSelect::ordenarPeloCabecalho()
{
    QTemporaryDir dir;
    montarPasta(dir);
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.path(), QStringLiteral("*.*"), true, QString());
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    // Ticked through the item rather than by a click, so no selection change is involved when the
    // rows are later moved.
    item(frm.lstArquivos, QStringLiteral("c.txt"))->setCheckState(0, Qt::Checked);

    // The first click on a new column sorts it ascending. By name the folder takes its
    // alphabetical place and is not kept apart from the files.
    clicarCabecalho(frm.lstArquivos, 0);
    QCOMPARE(frm.ordem.SortedColumn, 0);
    QVERIFY(!frm.ordem.Descending);
    QCOMPARE(linhas(frm.lstArquivos),
             (QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv"), QStringLiteral("c.txt"),
                          QStringLiteral("sub")}));
    // A second click on the same column reverses the direction, and the folder moves to the top
    // with it.
    clicarCabecalho(frm.lstArquivos, 0);
    QVERIFY(frm.ordem.Descending);
    QCOMPARE(linhas(frm.lstArquivos),
             (QStringList{QStringLiteral("sub"), QStringLiteral("c.txt"), QStringLiteral("b.csv"),
                          QStringLiteral("a.csv")}));
    // Ascending by size gives sub with 0, c.txt with 10, b.csv with 999 and a.csv with 2500 bytes.
    // That equals the descending name order above, so the rows stay put and the Descending flag is
    // what shows that a new column starts ascending again.
    clicarCabecalho(frm.lstArquivos, 2);
    QCOMPARE(linhas(frm.lstArquivos),
             (QStringList{QStringLiteral("sub"), QStringLiteral("c.txt"), QStringLiteral("b.csv"),
                          QStringLiteral("a.csv")}));
    QVERIFY(!frm.ordem.Descending);
    // Ticks travel with their rows.
    QCOMPARE(item(frm.lstArquivos, QStringLiteral("c.txt"))->checkState(0), Qt::Checked);
    // The result can be read while the form is still open; it is built from the ticked rows.
    QCOMPARE(frm.resultado(), comBarra(dir) + QStringLiteral("c.txt"));
}

// Starts with an extension filter and without check boxes, so that both changes brought by a
// search can be observed.
void TstFileSelect::buscaComTemporizador()
{
    QTemporaryDir dir;
    montarPasta(dir);
    criarArquivo(dir.filePath(QStringLiteral("MinhaLISTA.txt")), 10, QDateTime::currentDateTime());
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.path(), QStringLiteral(".csv"), false, QString());
    frm.show();
    QTest::keyClicks(frm.edtBusca, QStringLiteral("lIsTa"));
    // Typing only starts the timer; the list is filtered when it fires.
    QVERIFY(frm.tmBusca->isActive());
    QCOMPARE(frm.tmBusca->interval(), 500);
    // The search drops the extension filter and turns the check boxes on.
    QTRY_COMPARE(frm.gFiltro, QStringLiteral("lIsTa"));
    QCOMPARE(frm.gExtension, QString());
    // "lIsTa" is found inside "MinhaLISTA.txt" whatever the letter case. The folder stays listed
    // although its name does not match.
    QCOMPARE(linhas(frm.lstArquivos),
             (QStringList{QStringLiteral("MinhaLISTA.txt"), QStringLiteral("sub")}));
    QVERIFY(frm.lstArquivos->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
    QVERIFY(!frm.edtSelecionado->isVisible());
    QCOMPARE(frm.edtBusca->placeholderText(), QStringLiteral("Buscar"));
}

// Each row names a combo entry and the rows expected after choosing it. Folders pass any of these
// filters, so "imagens", which matches none of the three files, leaves just "sub".
void TstFileSelect::listaDeExtensoes_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("imagens") << QStringLiteral("imagens") << QStringList{QStringLiteral("sub")};
    QTest::newRow("csv") << QStringLiteral(".csv")
                         << QStringList{QStringLiteral("b.csv"), QStringLiteral("a.csv"),
                                        QStringLiteral("sub")};
    QTest::newRow("todos") << QStringLiteral("*.*")
                           << QStringList{QStringLiteral("b.csv"), QStringLiteral("c.txt"),
                                          QStringLiteral("a.csv"), QStringLiteral("sub")};
}

// Opens with ".txt", a value that no data row uses, so each row really changes the filter.
void TstFileSelect::listaDeExtensoes()
{
    QFETCH(QString, entrada);
    QFETCH(QStringList, esperado);
    QTemporaryDir dir;
    montarPasta(dir);
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.path(), QStringLiteral(".txt"), true, QString());
    frm.show();
    QCOMPARE(frm.cmbExtensao->currentText(), QStringLiteral(".txt"));
    QStringList entradas;
    for (int i = 0; i < frm.cmbExtensao->count(); ++i)
        entradas << frm.cmbExtensao->itemText(i);
    QCOMPARE(entradas, (QStringList{QStringLiteral("*.*"), QStringLiteral(".txt"),
                                    QStringLiteral(".csv"), QStringLiteral(".pdf"),
                                    QStringLiteral(".zip"), QStringLiteral("imagens")}));
    const int i = frm.cmbExtensao->findText(entrada);
    frm.cmbExtensao->setCurrentIndex(i);
    // Setting the index from code does not emit activated(), which Qt reserves for a choice made
    // by the user, so the test emits it itself.
    emit frm.cmbExtensao->activated(i);
    QCOMPARE(frm.gExtension, entrada);
    QCOMPARE(linhas(frm.lstArquivos), esperado);
}

// Enter in the path box goes to the typed folder and must not close the window, whether the folder
// exists or not.
void TstFileSelect::caixaDoCaminho()
{
    QTemporaryDir dir;
    montarPasta(dir);
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.path(), QStringLiteral("*.*"), true, QString());
    frm.show();
    const QStringList antes = linhas(frm.lstArquivos);

    frm.edtPath->setText(dir.filePath(QStringLiteral("nao-existe")));
    QTest::keyClick(frm.edtPath, Qt::Key_Return);
    QCOMPARE(m_msgs.textos(MsgErro),
             QStringList{QStringLiteral(
                 "Assim fica meio difícil... É necessário colocar um caminho de pasta válido")});
    // A rejected path leaves both the rows and the current folder as they were.
    QCOMPARE(linhas(frm.lstArquivos), antes);
    QCOMPARE(frm.gPath, comBarra(dir));
    QVERIFY(frm.isVisible());

    frm.edtPath->setText(dir.filePath(QStringLiteral("sub")));
    QTest::keyClick(frm.edtPath, Qt::Key_Return);
    QCOMPARE(frm.gPath, comBarra(dir) + QStringLiteral("sub/"));
    // Zero rows are right here, since "sub" was created empty.
    QCOMPARE(frm.lstArquivos->topLevelItemCount(), 0);
    QVERIFY(frm.isVisible());
    // Still the single message from the bad path: the valid one added none.
    QCOMPARE(m_msgs.registros().size(), 1);
}

void TstFileSelect::subirEAlterarPasta()
{
    QTemporaryDir dir;
    montarPasta(dir);
    QTemporaryDir escolhida;
    criarArquivo(escolhida.filePath(QStringLiteral("x.csv")), 10, QDateTime::currentDateTime());
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.filePath(QStringLiteral("sub")), QStringLiteral("*.*"), true, QString());
    frm.show();

    frm.btnSubirPasta->click();
    QCOMPARE(frm.gPath, comBarra(dir));
    QCOMPARE(frm.btnSubirPasta->toolTip(), QStringLiteral("Subir uma pasta"));

    QString inicial;
    // Stands in for the folder picker. It records the folder it was asked to start from and
    // answers without a final slash, which the form has to add.
    instalarSeletorPasta([&](QWidget *, const QString &de) {
        inicial = de;
        return escolhida.path();
    });
    frm.btnAlterarPasta->click();
    // The picker starts from the folder reached by going up, not from the one the form was opened
    // with.
    QCOMPARE(inicial, comBarra(dir));
    QCOMPARE(frm.gPath, comBarra(escolhida));
    QCOMPARE(linhas(frm.lstArquivos), QStringList{QStringLiteral("x.csv")});

    // A cancelled picker changes nothing.
    instalarSeletorPasta([](QWidget *, const QString &) { return QString(); });
    frm.btnAlterarPasta->click();
    QCOMPARE(frm.gPath, comBarra(escolhida));
}

void TstFileSelect::abrirNoGerenciador()
{
    QTemporaryDir dir;
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.path(), QStringLiteral("*.*"), true, QString());
    QStringList abertos;
    // Stands in for the desktop's file manager: it notes each path received, and returning true
    // reports that the folder was opened.
    instalarDesktop([&](const QString &p) {
        abertos << p;
        return true;
    });
    QCOMPARE(frm.btnAbrirLocal->toolTip(),
             QStringLiteral("Abrir o local dessa pasta selecionada no gerenciador de arquivos"));
    frm.btnAbrirLocal->click();
    QCOMPARE(abertos, QStringList{comBarra(dir)});
    QVERIFY(m_msgs.registros().isEmpty());
    // Whatever else the box holds never reaches the desktop.
    frm.edtPath->setText(QStringLiteral("https://exemplo.com/"));
    frm.btnAbrirLocal->click();
    // The count is unchanged, so the web address was stopped before the hook and produced an error
    // message instead.
    QCOMPARE(abertos.size(), 1);
    QCOMPARE(m_msgs.textos(MsgErro).size(), 1);

    // A desktop without a file manager: the user is told which folder it was.
    instalarDesktop([](const QString &) { return false; });
    frm.edtPath->setText(dir.path());
    frm.btnAbrirLocal->click();
    // The warning quotes the path as typed in the box, without the final slash that gPath would
    // have.
    QCOMPARE(m_msgs.textos(MsgAviso),
             QStringList{QStringLiteral("Não foi possível abrir a pasta \"%1\" no gerenciador de "
                                        "arquivos.")
                             .arg(dir.path())});
}

void TstFileSelect::enterNoOkConfirma()
{
    QTemporaryDir dir;
    montarPasta(dir);
    QString focado;
    quandoModalAbrir([&](QWidget *w) {
        auto *lista = filho<QTreeWidget>(w, "lstArquivos");
        // Ticked through the item so that no mouse click moves the focus before "OK" takes it.
        item(lista, QStringLiteral("b.csv"))->setCheckState(0, Qt::Checked);
        auto *ok = filho<QPushButton>(w, "btnOk");
        ok->setFocus(Qt::TabFocusReason);
        // Noted while the window is open and compared after it closes, to prove that the key went
        // to "OK" and not to another widget.
        focado = w->focusWidget() ? w->focusWidget()->objectName() : QString();
        QTest::keyClick(w->focusWidget(), Qt::Key_Return);
        // Never left waiting if the key did nothing.
        if (w->isVisible())
            filho<QPushButton>(w, "btnCancelar")->click();
    });
    QCOMPARE(getFileSelect(dir.path(), QStringLiteral("*.*"), QString(), true),
             dir.filePath(QStringLiteral("b.csv")));
    QCOMPARE(focado, QStringLiteral("btnOk"));

    // Enter in the path box still shows the folder typed there, and "OK" stays unpressed.
    TfrmFileSelect frm;
    frm.exibirArquivos(dir.filePath(QStringLiteral("sub")), QStringLiteral("*.*"), true, QString());
    // open() shows the dialog and returns at once, so the keys can be sent from here without a
    // callback.
    frm.open();
    frm.edtPath->setText(dir.path());
    frm.edtPath->setFocus();
    QTest::keyClick(frm.edtPath, Qt::Key_Return);
    QVERIFY(frm.isVisible());
    QCOMPARE(frm.gPath, comBarra(dir));
}

void TstFileSelect::pastaAusente()
{
    QTemporaryDir dir;
    const QString sumiu = dir.filePath(QStringLiteral("sumiu"));
    // The chooser still opens when the folder is missing, so it has to be cancelled for the call
    // to return.
    quandoModalAbrir([](QWidget *w) { filho<QPushButton>(w, "btnCancelar")->click(); });
    QCOMPARE(getFileSelect(sumiu, QStringLiteral("*.*"), QString(), true), QString());
    // The message shows the folder in its stored form, with the slash added after the name.
    QCOMPARE(m_msgs.textos(MsgErro),
             QStringList{QStringLiteral("A pasta \"%1/\" não existe.").arg(sumiu)});
    // The shared instance keeps its state after closing, so the empty list can be checked here.
    QCOMPARE(TfrmFileSelect::instancia().lstArquivos->topLevelItemCount(), 0);
}

// Each row gives the typed name, whether Enter or the button confirms it, and the file name
// expected.
void TstFileSelect::salvar_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("acrescenta .csv")
        << QStringLiteral("lista") << false << QStringLiteral("lista.csv");
    QTest::newRow("ja termina em .csv")
        << QStringLiteral("lista.csv") << false << QStringLiteral("lista.csv");
    // The extension is added only when the name does not contain it: "lista" becomes "lista.csv",
    // but "lista.csv.bak" stays as typed even though it does not end in ".csv".
    QTest::newRow(".csv no meio") << QStringLiteral("lista.csv.bak") << true
                                  << QStringLiteral("lista.csv.bak");
    QTest::newRow("enter") << QStringLiteral("saida") << true << QStringLiteral("saida.csv");
}

void TstFileSelect::salvar()
{
    QFETCH(QString, nome);
    QFETCH(bool, enter);
    QFETCH(QString, esperado);
    QTemporaryDir dir;
    QString pastaVista;
    quandoModalAbrir([&](QWidget *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Salvar..."));
        pastaVista = filho<QLabel>(w, "pnPasta")->text();
        auto *edt = filho<QLineEdit>(w, "edtNome");
        QTest::keyClicks(edt, nome);
        if (enter)
            QTest::keyClick(edt, Qt::Key_Return);
        else
            filho<QPushButton>(w, "btnOk")->click();
    });
    // The folder is passed without a final slash; the box adds it for both the label and the
    // answer.
    QCOMPARE(getFileSave(dir.path(), QString(), QStringLiteral(".csv")), comBarra(dir) + esperado);
    QCOMPARE(pastaVista, comBarra(dir));
}

void TstFileSelect::salvarCancelado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("como"); // 0 "&Cancelar", 1 Esc, 2 "&Ok" with an empty name
    QTest::newRow("cancelar") << QStringLiteral("lista") << 0;
    QTest::newRow("esc") << QStringLiteral("lista") << 1;
    QTest::newRow("nome vazio") << QString() << 2;
}

// With an empty name keyClicks() types nothing, and "OK" must then give an empty answer rather
// than a bare ".csv" in the folder.
void TstFileSelect::salvarCancelado()
{
    QFETCH(QString, nome);
    QFETCH(int, como);
    QTemporaryDir dir;
    quandoModalAbrir([&](QWidget *w) {
        auto *edt = filho<QLineEdit>(w, "edtNome");
        QTest::keyClicks(edt, nome);
        if (como == 0)
            filho<QPushButton>(w, "btnCancelar")->click();
        else if (como == 1)
            QTest::keyClick(edt, Qt::Key_Escape);
        else
            filho<QPushButton>(w, "btnOk")->click();
    });
    QCOMPARE(getFileSave(dir.path(), QString(), QStringLiteral(".csv")), QString());
}

void TstFileSelect::salvarPropoeArquivo()
{
    QString pastaVista, nomeVisto;
    quandoModalAbrir([&](QWidget *w) {
        pastaVista = filho<QLabel>(w, "pnPasta")->text();
        nomeVisto = filho<QLineEdit>(w, "edtNome")->text();
        filho<QPushButton>(w, "btnOk")->click();
    });
    // The proposed file wins over the folder in the first argument and is split at its last slash
    // into label and name. "clientes.txt" does not contain ".csv", so the extension is added after
    // ".txt".
    QCOMPARE(getFileSave(QStringLiteral("/outra/"), QStringLiteral("/home/ana/clientes.txt"),
                         QStringLiteral(".csv")),
             QStringLiteral("/home/ana/clientes.txt.csv"));
    QCOMPARE(pastaVista, QStringLiteral("/home/ana/"));
    QCOMPARE(nomeVisto, QStringLiteral("clientes.txt"));
}

void TstFileSelect::salvarEmOutroLocal()
{
    QString proposto;
    // Stands in for the system's save dialog and keeps the path it was offered.
    instalarDialogoSalvar([&](QWidget *, const QString &p) {
        proposto = p;
        return QStringLiteral("/srv/listas/final.csv");
    });
    bool abertaDepois = false;
    quandoModalAbrir([&](QWidget *w) {
        QTest::keyClicks(filho<QLineEdit>(w, "edtNome"), QStringLiteral("rascunho"));
        filho<QPushButton>(w, "btnOutroLocal")->click();
        // Choosing another place only fills in the folder and the name; the box stays open until
        // "OK" confirms them.
        abertaDepois = w->isVisible();
        QCOMPARE(filho<QLabel>(w, "pnPasta")->text(), QStringLiteral("/srv/listas/"));
        QCOMPARE(filho<QLineEdit>(w, "edtNome")->text(), QStringLiteral("final.csv"));
        filho<QPushButton>(w, "btnOk")->click();
    });
    QCOMPARE(getFileSave(QStringLiteral("/home/ana/dados"), QString(), QStringLiteral(".csv")),
             QStringLiteral("/srv/listas/final.csv"));
    // The offered path joins folder and typed name with a slash and does not have the extension
    // yet.
    QCOMPARE(proposto, QStringLiteral("/home/ana/dados/rascunho"));
    QVERIFY(abertaDepois);
}

// After another place has been chosen, Enter must confirm the box even though the focus is still
// on the button that opened the dialog.
void TstFileSelect::enterDepoisDeOutroLocal()
{
    int dialogos = 0;
    instalarDialogoSalvar([&](QWidget *, const QString &) {
        ++dialogos;
        return QStringLiteral("/srv/listas/final.csv");
    });
    quandoModalAbrir([&](QWidget *w) {
        // Pressed with the mouse, as the user does: the button keeps the focus.
        QTest::mouseClick(filho<QPushButton>(w, "btnOutroLocal"), Qt::LeftButton);
        QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Return);
        if (w->isVisible())
            filho<QPushButton>(w, "btnCancelar")->click();
    });
    QCOMPARE(getFileSave(QStringLiteral("/home/ana/dados"), QString(), QStringLiteral(".csv")),
             QStringLiteral("/srv/listas/final.csv"));
    // A count of two would mean that Enter had pressed the focused button again instead of
    // confirming.
    QCOMPARE(dialogos, 1);
}

// Supplies main() with the application object that widgets need. The moc include that follows is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TstFileSelect)
#include "tst_fileselect.moc"
