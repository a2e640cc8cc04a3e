/*
 * Drives the list editor window with mouse events, keys, menu actions and header signals, then
 * checks the list data, the saved label, the selection and the painted pixels. For each test, init
 * builds a new window plus one recorder for messages, which also supplies scripted answers, and
 * one for progress. A test fills the list with preencher, queues any answer before it triggers the
 * command, and then reads the result. ListGrid keeps the titles in row 0 and data from row 1,
 * while the view's model counts data rows from 0, so list row 2 is model row 1.
 */
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "listeditor/IdentificacaoNomes.h"
#include "listeditor/DestaqueBusca.h"
#include "listeditor/TfrmLista.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The result is in viewport coordinates, which is what both the simulated clicks and
// customContextMenuRequested take. A section that starts at x = 100 and is 80 wide gives x = 140.
QPoint centroDoTitulo(QHeaderView *h, int coluna)
{
    return {h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2, h->height() / 2};
}

QStringList colunaDe(const ListGrid &g, int c)
{
    QStringList r;
    // Starts at 1 to leave out the title row.
    for (int i = 1; i < g.rowCount(); ++i)
        r << g.cell(i, c);
    return r;
}

// A long address in which every five characters in a row occur once.
QString textoLongo()
{
    // Builds nome-0-1-2 and so on up to -39, then the domain. Since no group of five characters
    // repeats, a search for such a slice can match only at the place it was cut from.
    QString s = QStringLiteral("nome");
    for (int i = 0; i < 40; ++i)
        s += QStringLiteral("-%1").arg(i);
    return s + QStringLiteral("@exemplo.com.br");
}
// Built during static initialization, before QTEST_MAIN creates the application, so textoLongo
// must keep to plain string work and use no fonts or widgets.
const QString kLonga = textoLongo();

// The run of pale green pixels along a row of an image, as [first, last]; {-1, -1} when none.
QPair<int, int> faixaVerde(const QImage &imagem, int y, int de, int ate)
{
    // Pixels of another colour are skipped and do not end the scan, so letters drawn over the
    // green leave the outer limits intact. With green at x = 5, 6 and 9 the result is [5, 9]. Both
    // de and ate are included.
    QPair<int, int> faixa{-1, -1};
    for (int x = de; x <= ate; ++x) {
        if (imagem.pixelColor(x, y) != QColor(0xC0, 0xDC, 0xC0))
            continue;
        if (faixa.first < 0)
            faixa.first = x;
        faixa.second = x;
    }
    return faixa;
}

} // namespace

class TstFerramentasListaJanela : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuDeTituloSoNaLinhaDeTitulos();
    void tituloEmBrancoPedeNome();
    void cliqueNoTituloOrdena();
    void exclusaoRapidaExcluiNoClique();
    void paginaExcluirColunasExcluiSoAMarcada();
    void irParaLinha_data();
    void irParaLinha();
    void repetidosCanceladoInformaErro();
    void teclasDeExclusao();
    void selecaoSalteada_data();
    void selecaoSalteada();
    void comandosMarcamEditado_data();
    void comandosMarcamEditado();
    void ordenarPeloTituloFechaOProgressoEDestacaAColuna();
    void soltarOMouseMantemASelecao();
    void localizar();
    void arrastarColunaMoveOsDados();
    void soltarDepoisDeMoverNaoOrdena();
    void enterNaPaginaDeNomesVaiParaAProximaLinha();
    void linhaInteiraValeParaAGradeAtual();
    void destaqueNoTextoDesenhado_data();
    void destaqueNoTextoDesenhado();
    void destaqueNaCelulaCortada_data();
    void destaqueNaCelulaCortada();

private:
    // The list data itself. m_frm->gridMain has the same name but is the QTableView that shows it,
    // so tests change or read data here and send events there. It dereferences m_frm and therefore
    // works only between init and cleanup.
    ListGrid &main() { return m_frm->editor().gridMain; }
    void preencher(const QStringList &titulos, const QList<QStringList> &linhas);
    QAction *acao(QMenu *menu, const QString &nome);

    QTemporaryDir m_home;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<RecordingProgress> m_progresso;
    std::unique_ptr<TfrmLista> m_frm;
};

void TstFerramentasListaJanela::initTestCase()
{
    QVERIFY(m_home.isValid());
    definirPastaPrograma(m_home.path());
}

void TstFerramentasListaJanela::init()
{
    // The recorders come before the window, so they already exist when its constructor runs and
    // for as long as it lives.
    m_msgs = std::make_unique<ScriptedMessages>();
    m_progresso = std::make_unique<RecordingProgress>();
    m_frm = std::make_unique<TfrmLista>();
    m_frm->resize(1000, 600);
    m_frm->show();
    // Waits until the window is active, because keyboard focus depends on it: localizar checks
    // hasFocus and the column name test looks up the focused editor.
    QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
}

void TstFerramentasListaJanela::cleanup()
{
    // Reverse order of init: the window is destroyed while both recorders still exist.
    m_frm.reset();
    m_progresso.reset();
    m_msgs.reset();
}

void TstFerramentasListaJanela::preencher(const QStringList &titulos,
                                          const QList<QStringList> &linhas)
{
    ListGrid &g = main();
    // This guard lives until the function returns, so the clearing and all the row changes below
    // happen within one batch.
    ListGrid::BatchUpdate lote(g);
    g.clear();
    g.setColCount(int(titulos.size()));
    g.setRow(0, titulos);
    // One row more than the data, for the titles: three data rows give a rowCount of 4. A data row
    // may have fewer cells than there are titles, as arrastarColunaMoveOsDados does.
    g.setRowCount(int(linhas.size()) + 1);
    for (int i = 0; i < linhas.size(); ++i)
        g.setRow(i + 1, linhas[i]);
}

QAction *TstFerramentasListaJanela::acao(QMenu *menu, const QString &nome)
{
    auto *a = menu->findChild<QAction *>(nome);
    // A missing action ends the whole run with its name in the output, so callers can use the
    // returned pointer without a null check.
    if (!a)
        qFatal("no action %s", qPrintable(nome));
    return a;
}

void TstFerramentasListaJanela::menuDeTituloSoNaLinhaDeTitulos()
{
    preencher({QStringLiteral("emails"), QStringLiteral("nome")},
              {{QStringLiteral("a@x.com"), QStringLiteral("Ana")}});
    QTableView *v = m_frm->gridMain;
    // A right click on a data cell opens the grid's menu, never the title menu.
    emit v->customContextMenuRequested(v->visualRect(v->model()->index(0, 1)).center());
    // Runs the event loop until the menu appears or the wait times out. The title menu is checked
    // afterwards, when it too would have had time to open.
    QTRY_VERIFY(m_frm->pmGrid->isVisible());
    QVERIFY(!m_frm->pmTitulo->isVisible());
    // Closed by hand so that the header request below starts with no popup open.
    m_frm->pmGrid->hide();

    QHeaderView *h = v->horizontalHeader();
    emit h->customContextMenuRequested(centroDoTitulo(h, 1));
    QTRY_VERIFY(m_frm->pmTitulo->isVisible());
    // The request stores the column under the pointer in gSortedColumn, and the commands of
    // pmTitulo read it from there. Tests that trigger those commands without opening the menu have
    // to set this field themselves.
    QCOMPARE(m_frm->gClique.gSortedColumn, 1);
    // Its commands act on that column.
    QApplication::clipboard()->clear();
    acao(m_frm->pmTitulo, QStringLiteral("miCopiarColuna"))->trigger();
    m_frm->pmTitulo->hide();
    // The copied column includes its title, with rows joined by CRLF and no line break at the end.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("nome\r\nAna"));
}

void TstFerramentasListaJanela::tituloEmBrancoPedeNome()
{
    // The second title is a single space, not an empty string: a title made of blanks must also
    // count as having no name.
    preencher({QStringLiteral("emails"), QStringLiteral(" ")},
              {{QStringLiteral("a@x.com"), QStringLiteral("Ana")}});
    QHeaderView *h = m_frm->gridMain->horizontalHeader();
    // Queued before the request, since the question is asked while the request is being handled.
    m_msgs->responderValor(QStringLiteral("Nome Completo"));
    emit h->customContextMenuRequested(centroDoTitulo(h, 1));
    // Nothing signals that a menu did not open, so the test lets events run for a moment before it
    // checks that the menu is absent.
    QTest::qWait(50);
    QVERIFY(!m_frm->pmTitulo->isVisible());
    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().first().texto, QStringLiteral("Defina o nome desta coluna"));
    // The typed name is normalized before it is stored: letters become lower case and the space
    // becomes a hyphen.
    QCOMPARE(main().title(1), QStringLiteral("nome-completo"));
}

void TstFerramentasListaJanela::cliqueNoTituloOrdena()
{
    preencher({QStringLiteral("emails")},
              {{QStringLiteral("b")}, {QStringLiteral("C")}, {QStringLiteral("a")}});
    QTableView *v = m_frm->gridMain;
    QHeaderView *h = v->horizontalHeader();
    // The expected order ignores case. A comparison by character code would put the capital C
    // before a and b.
    const QStringList crescente{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C")};
    const QStringList decrescente{QStringLiteral("C"), QStringLiteral("b"), QStringLiteral("a")};
    // Repeated clicks on the same title alternate the direction: this one ascends, the second
    // descends and the third ascends again.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 0));
    QCOMPARE(colunaDe(main(), 0), crescente);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 0));
    QCOMPARE(colunaDe(main(), 0), decrescente);
    QCOMPARE(m_progresso->operacao, QStringLiteral("Ordenando coluna..."));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 0));
    QCOMPARE(colunaDe(main(), 0), crescente);
    // A click on a data cell of the same column in between: the next title click ascends again
    // instead of reversing.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      v->visualRect(v->model()->index(1, 0)).center());
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 0));
    QCOMPARE(colunaDe(main(), 0), crescente);
    QVERIFY(v->isVisible());
}

void TstFerramentasListaJanela::exclusaoRapidaExcluiNoClique()
{
    preencher({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
              {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
    // Filling the list may have marked it as edited, so the flag is cleared here; the value 1
    // checked below must then come from the deletion.
    m_frm->editor().setEditou(0, false);
    // The action is a toggle. This first trigger turns quick deletion on, and the same action
    // further down turns it off.
    acao(m_frm->pmTitulo, QStringLiteral("miExclusaoRapida"))->trigger();
    QCOMPARE(m_msgs->textos(MsgInformacao).size(), 1);
    QVERIFY(m_msgs->textos(MsgInformacao)
                .first()
                .startsWith(
                    QStringLiteral("Você ativou essa função. Com um clique no nome da coluna")));
    QHeaderView *h = m_frm->gridMain->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 1));
    // Column 1 went away together with its data: title b and cell 2 are gone, and the value 3
    // moved from column 2 to column 1.
    QCOMPARE(main().row(0), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    QCOMPARE(main().cell(1, 1), QStringLiteral("3"));
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("1"));
    // In this mode a column is deleted without a confirmation question.
    QVERIFY(m_msgs->textos(MsgPergunta).isEmpty());

    acao(m_frm->pmTitulo, QStringLiteral("miExclusaoRapida"))->trigger();
    QCOMPARE(m_msgs->textos(MsgInformacao).last(),
             QStringLiteral("Você desativou o modo de exclusão de colunas com um clique"));
    // The same click with the mode off must leave both remaining columns in place.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 1));
    QCOMPARE(main().colCount(), 2);
}

void TstFerramentasListaJanela::paginaExcluirColunasExcluiSoAMarcada()
{
    // Two columns share a title and the third has none, so the marked columns can be told apart
    // only by position. Deleting by name would also remove the first dup.
    preencher({QStringLiteral("dup"), QStringLiteral("dup"), QString()},
              {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}});
    acao(m_frm->pmColunas, QStringLiteral("miExcluirColunas"))->trigger();
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsEliminarColuna);
    QListWidget *lst = m_frm->lstEliminarColunas;
    QCOMPARE(lst->count(), 3);
    // A column without a title is listed by its index counted from 0, hence Coluna 2 for the third
    // one.
    QCOMPARE(lst->item(2)->text(), QStringLiteral("Coluna 2 (3)"));
    lst->item(1)->setCheckState(Qt::Checked);
    lst->item(2)->setCheckState(Qt::Checked);
    m_frm->tsEliminarColuna->findChild<QPushButton *>(QStringLiteral("btnAplicarEliminar"))
        ->click();
    // Once column 1 is deleted, the former column 2 has index 1. A count of 1 shows that both
    // marks were applied in spite of that shift, and the cell below shows that the unmarked dup is
    // the one left.
    QCOMPARE(main().colCount(), 1);
    QCOMPARE(main().cell(1, 0), QStringLiteral("1"));
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsDados);
}

void TstFerramentasListaJanela::irParaLinha_data()
{
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<int>("linha");
    QTest::newRow("número") << QStringLiteral("3") << 3;
    QTest::newRow("texto") << QStringLiteral("abc") << 1;
    QTest::newRow("zero") << QStringLiteral("0") << 1;
    // The list has four data rows, so 5 is the first number past the end. Like text and zero, it
    // must leave the cursor on row 1, where the test puts it.
    QTest::newRow("além do fim") << QStringLiteral("5") << 1;
    // A null string plays the part of a cancelled question.
    QTest::newRow("cancelado") << QString() << 1;
}

void TstFerramentasListaJanela::irParaLinha()
{
    QFETCH(QString, resposta);
    QFETCH(int, linha);
    preencher({QStringLiteral("a")}, {{QStringLiteral("1")},
                                      {QStringLiteral("2")},
                                      {QStringLiteral("3")},
                                      {QStringLiteral("4")}});
    m_frm->gridMain->setCurrentIndex(m_frm->gridMain->model()->index(0, 0));
    m_msgs->responderValor(resposta);
    acao(m_frm->pmEditar, QStringLiteral("miIrParaLinha"))->trigger();
    QCOMPARE(m_msgs->registros().first().texto,
             QStringLiteral("Informe o número da linha para onde quer ir:"));
    // The view counts rows from 0 and the user from 1, so the answer 3 selects view row 2.
    QCOMPARE(m_frm->gridMain->currentIndex().row() + 1, linha);
    // An answer that cannot be used is ignored without an error message; this holds for all the
    // rows of the data table.
    QVERIFY(m_msgs->textos(MsgErro).isEmpty());
}

void TstFerramentasListaJanela::repetidosCanceladoInformaErro()
{
    QList<QStringList> linhas;
    for (int i = 0; i < 60; ++i)
        linhas << QStringList{QStringLiteral("v%1").arg(i / 2, 2, 10, QChar(u'0')),
                              QString::number(i)};
    preencher({QStringLiteral("emails"), QStringLiteral("n")}, linhas);
    acao(m_frm->pmUtilitarios, QStringLiteral("miEliminarRepetidos"))->trigger();
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsRepetidos);
    auto *aplicar =
        m_frm->tsRepetidos->findChild<QPushButton *>(QStringLiteral("btnAplicarRepetidos"));

    // No column: refused.
    m_frm->cmbColunaRepetidos->setCurrentIndex(-1);
    aplicar->click();
    QCOMPARE(
        m_msgs->textos(MsgErro),
        QStringList{QStringLiteral("É preciso selecionar uma coluna para realizar essa operação")});
    // Clears the refusal just recorded, so that the next check sees only what the second click
    // produces.
    m_msgs->limpar();

    m_frm->cmbColunaRepetidos->setCurrentIndex(0);
    // Cancels from inside the operation. The operation name is tested too, so that a count of 20
    // shown by another stage, such as sorting, does not cancel earlier than intended.
    m_progresso->aoPassar = [this] {
        if (m_progresso->operacao == QLatin1String("Identificando repetidos...") &&
            m_progresso->legendas[0] == QLatin1String("Processados: 20"))
            m_progresso->gCancelou = true;
    };
    aplicar->click();
    QCOMPARE(m_msgs->textos(MsgErro), QStringList{QStringLiteral("Operação cancelada")});
    QVERIFY(m_msgs->textos(MsgInformacao).isEmpty());
    // Partly cleaned and still sorted by the column: no second sort after a cancel.
    QVERIFY(main().rowCount() - 1 > 30 && main().rowCount() - 1 < 60);
    // The remaining values are compared with a sorted copy of themselves, so the check does not
    // depend on exactly how many rows the cancelled run had removed.
    QStringList valores = colunaDe(main(), 0);
    QStringList ordenados = valores;
    ordenados.sort();
    QCOMPARE(valores, ordenados);
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsDados);
    QVERIFY(m_frm->gridMain->isVisible());
    // A cancel must also bring back the data page, the grid and an enabled window, or the user
    // could not go on working.
    QVERIFY(m_frm->isEnabled());
}

void TstFerramentasListaJanela::teclasDeExclusao()
{
    preencher({QStringLiteral("a"), QStringLiteral("b")},
              {{QStringLiteral("1"), QStringLiteral("x")},
               {QStringLiteral("2"), QStringLiteral("y")},
               {QStringLiteral("3"), QStringLiteral("z")}});
    QTableView *v = m_frm->gridMain;
    v->setFocus();
    v->setCurrentIndex(v->model()->index(1, 1));
    QTest::keyClick(v, Qt::Key_Delete);
    // Model index (1, 1) is list row 2, column 1. Delete empties that cell alone, and its
    // neighbour in column 0 keeps its value.
    QCOMPARE(main().cell(2, 1), QString());
    QCOMPARE(main().cell(2, 0), QStringLiteral("2"));
    v->selectionModel()->select(QItemSelection(v->model()->index(0, 0), v->model()->index(1, 0)),
                                QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(v, Qt::Key_Delete, Qt::ShiftModifier);
    // Cells of column 0 were selected in the first two rows, yet Shift+Delete removes the rows
    // whole, and only the row with 3 is left.
    QCOMPARE(colunaDe(main(), 0), QStringList{QStringLiteral("3")});
    // The last data row is emptied instead of deleted.
    QTest::keyClick(v, Qt::Key_Delete, Qt::ShiftModifier);
    // Two rows are the titles plus one blank data row, the smallest state that deleting leaves
    // here.
    QCOMPARE(main().rowCount(), 2);
    QVERIFY(main().rowIsBlank(1));
}

void TstFerramentasListaJanela::selecaoSalteada_data()
{
    QTest::addColumn<bool>("linhaInteira");
    QTest::addColumn<QString>("copiado");
    QTest::addColumn<QStringList>("apagados"); // rows 2 and 6 after Del, "a|b"
    // Both clicks land in column 0, so without whole rows only that column is copied and emptied,
    // and b2 and b6 stay. With whole rows the cells of a row are joined by tabs. In both cases the
    // unselected rows in between add no lines to the clipboard text.
    QTest::newRow("celulas") << false << QStringLiteral("2\r\n6")
                             << QStringList{QStringLiteral("|b2"), QStringLiteral("|b6")};
    QTest::newRow("linhas inteiras") << true << QStringLiteral("2\tb2\r\n6\tb6")
                                     << QStringList{QStringLiteral("|"), QStringLiteral("|")};
}

void TstFerramentasListaJanela::selecaoSalteada()
{
    // Rows 2 and 6 picked with Ctrl+click: the commands act on them, not on the rows between.
    QFETCH(bool, linhaInteira);
    QFETCH(QString, copiado);
    QFETCH(QStringList, apagados);
    QList<QStringList> linhas;
    // Seven rows leave unselected ones before, between and after rows 2 and 6, so a command that
    // worked on the whole span from 2 to 6 would damage rows 3 to 5.
    for (int i = 1; i <= 7; ++i)
        linhas << QStringList{QString::number(i), QStringLiteral("b%1").arg(i)};
    preencher({QStringLiteral("a"), QStringLiteral("b")}, linhas);
    m_frm->ckbLinhaInteira->setChecked(linhaInteira);
    m_frm->editor().setArquivo(0, m_home.filePath(QStringLiteral("l.csv")));
    m_frm->editor().setEditou(0, false);
    QTableView *v = m_frm->gridMain;
    // Takes a list row counted from 1. The rectangle is computed at each call, so the lambda still
    // gives correct positions after the view has been reset.
    const auto celula = [v](int linha) { return v->visualRect(v->model()->index(linha - 1, 0)).center(); };
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, celula(2));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, celula(6));

    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), copiado);
    // Copying must not mark the list as edited.
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("0"));

    QTest::keyClick(v, Qt::Key_Delete);
    QCOMPARE(QStringList({main().cell(2, 0) + u'|' + main().cell(2, 1),
                          main().cell(6, 0) + u'|' + main().cell(6, 1)}),
             apagados);
    for (int r : {1, 3, 4, 5, 7})
        QCOMPARE(main().cell(r, 0), QString::number(r));
    // The label changes without a call to showStatus from the test, so the command itself has to
    // refresh it.
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));

    // The rows are picked again: emptying the cells reset the view.
    m_frm->editor().setEditou(0, false);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, celula(2));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, celula(6));
    QTest::keyClick(v, Qt::Key_Delete, Qt::ShiftModifier);
    // Column 1 identifies the rows here because column 0 of rows 2 and 6 was emptied above. In the
    // cell case b2 and b6 were still present, so their absence proves that the rows were removed
    // and not just cleared.
    QCOMPARE(colunaDe(main(), 1), (QStringList{QStringLiteral("b1"), QStringLiteral("b3"),
                                               QStringLiteral("b4"), QStringLiteral("b5"),
                                               QStringLiteral("b7")}));
    QVERIFY(m_msgs->textos(MsgPergunta).isEmpty());
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
}

void TstFerramentasListaJanela::comandosMarcamEditado_data()
{
    QTest::addColumn<QString>("comando");
    // Each text is both the name of the data row and the value the test compares to choose a
    // branch. A text that matches no branch runs the optimization, which is how otimizar gets
    // there, so a new command needs a branch of its own.
    for (const char *c : {"ordenar pelo titulo", "excluir repetidos da coluna",
                          "excluir vazios da coluna", "esta linha tem o nome das colunas",
                          "renomear colunas", "identificar nomes", "gerar e-mails", "otimizar"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TstFerramentasListaJanela::comandosMarcamEditado()
{
    // A list just loaded from its file ("Sim"): every command that changes it makes it "Não".
    QFETCH(QString, comando);
    preencher({QStringLiteral("email"), QStringLiteral("nome")},
              {{QStringLiteral("b.ana@x.com"), QStringLiteral("Ana")},
               {QStringLiteral("ana@x.com"), QString()},
               {QStringLiteral("b.ana@x.com"), QStringLiteral("Bia")},
               {QStringLiteral("c@x.com"), QStringLiteral("Caio")},
               {QStringLiteral("d@x.com"), QStringLiteral("Davi")}});
    // Prepares the names dictionary before the branch that identifies names runs. It is closed
    // first, so its contents have been flushed to disk when the window reads them.
    QFile dicionario(dicionarioNomes());
    QVERIFY(dicionario.open(QIODevice::WriteOnly));
    dicionario.write("ana\r\n");
    dicionario.close();
    EditorLista &ed = m_frm->editor();
    ed.setArquivo(0, m_home.filePath(QStringLiteral("l.csv")));
    ed.setEditou(0, false);
    // Brings the label in line with the cleared flag. Checking for Sim first ensures that the
    // final Não is a real change.
    m_frm->showStatus(main());
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
    QTableView *v = m_frm->gridMain;
    v->setCurrentIndex(v->model()->index(0, 0));
    // Answers Yes if the chosen command asks for confirmation.
    m_msgs->responder(mrYes);
    if (comando == QLatin1String("ordenar pelo titulo")) {
        QHeaderView *h = v->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 0));
    } else if (comando == QLatin1String("excluir repetidos da coluna")) {
        // Stands in for the right click on a title, which would otherwise store the column. Column
        // 0 holds the repeated address; the next branch uses column 1, where the empty name is.
        m_frm->gClique.gSortedColumn = 0;
        acao(m_frm->pmTitulo, QStringLiteral("miExcluirRepetidosColuna"))->trigger();
    } else if (comando == QLatin1String("excluir vazios da coluna")) {
        m_frm->gClique.gSortedColumn = 1;
        acao(m_frm->pmTitulo, QStringLiteral("miExcluirVazios"))->trigger();
    } else if (comando == QLatin1String("esta linha tem o nome das colunas")) {
        acao(m_frm->pmEditar, QStringLiteral("miEstaLinhaTitulos"))->trigger();
    } else if (comando == QLatin1String("renomear colunas")) {
        m_frm->abrirDefinirColunas();
        // The names table has one row per list column, with the editable name in its column 1, so
        // this renames the second column. The list changes only when setColunas is called.
        m_frm->gridColunas->item(1, 1)->setText(QStringLiteral("Apelido"));
        m_frm->setColunas();
    } else if (comando == QLatin1String("identificar nomes")) {
        m_frm->abrirNomes();
        m_frm->aplicarNomes();
    } else if (comando == QLatin1String("gerar e-mails")) {
        m_frm->abrirGerarEmail();
        m_frm->mmoPrefixos->setPlainText(QStringLiteral("contato"));
        m_frm->gerarEmails();
    } else {
        m_frm->abrirOtimizacao();
        m_frm->edtMaximo->setText(QStringLiteral("2"));
        m_frm->executarOtimizacao();
    }
    // The flag and the label are checked separately: a command could set the first and forget to
    // refresh the second.
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
}

void TstFerramentasListaJanela::ordenarPeloTituloFechaOProgressoEDestacaAColuna()
{
    preencher({QStringLiteral("a"), QStringLiteral("b")},
              {{QStringLiteral("1"), QStringLiteral("z")}, {QStringLiteral("2"), QStringLiteral("y")}});
    QTableView *v = m_frm->gridMain;
    // The cursor starts in column 0, so finding it in column 1 afterwards shows that the title
    // click moved it.
    v->setCurrentIndex(v->model()->index(1, 0));
    QHeaderView *h = v->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 1));
    QCOMPARE(colunaDe(main(), 1), (QStringList{QStringLiteral("y"), QStringLiteral("z")}));
    QVERIFY(m_progresso->fechado);
    QCOMPARE(v->currentIndex().column(), 1);
    // The sorted column is marked by its current cell alone; the rest of the column is not
    // selected.
    QCOMPARE(v->selectionModel()->selectedIndexes(), QModelIndexList{v->currentIndex()});
}

void TstFerramentasListaJanela::soltarOMouseMantemASelecao()
{
    preencher(
        {QStringLiteral("a"), QStringLiteral("b")},
        {{QStringLiteral("1"), QStringLiteral("x")}, {QStringLiteral("2"), QStringLiteral("y")}});
    QTableView *v = m_frm->gridMain;
    const QItemSelection faixa(v->model()->index(0, 0), v->model()->index(1, 1));
    v->selectionModel()->select(faixa, QItemSelectionModel::ClearAndSelect);
    // The release that ends a drag over the cells.
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {},
                        v->visualRect(v->model()->index(1, 1)).center());
    // All four cells of the two-by-two block stay selected. Had the release reduced the selection
    // to the cell under the pointer, the copy below would hold a single value.
    QCOMPARE(v->selectionModel()->selectedIndexes().size(), 4);
    // The release on a data cell still records the column under the pointer, here 1.
    QCOMPARE(m_frm->gClique.gSortedColumn, 1);
    m_frm->copiarSelecionados();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1\tx\r\n2\ty"));
}

void TstFerramentasListaJanela::localizar()
{
    preencher({QStringLiteral("a")},
              {{QStringLiteral("alfa")}, {QStringLiteral("beta")}, {QStringLiteral("Gama")}});
    QTableView *v = m_frm->gridMain;
    v->setCurrentIndex(v->model()->index(0, 0));
    acao(m_frm->pmEditar, QStringLiteral("miLocalizar"))->trigger();
    QVERIFY(m_frm->edtLocalizar->hasFocus());
    // Typed in capitals to show that the search ignores case: GAM finds Gama in the third row.
    QTest::keyClicks(m_frm->edtLocalizar, QStringLiteral("GAM"));
    QTest::keyClick(m_frm->edtLocalizar, Qt::Key_Return);
    QCOMPARE(v->currentIndex().row(), 2);
    // The match is painted pale green.
    const QImage imagem = v->viewport()->grab().toImage();
    const QRect celula = v->visualRect(v->model()->index(2, 0));
    bool verde = false;
    // Scans the middle line of the cell, where letters cover part of the mark, so one pixel of the
    // exact colour is enough and the loop stops there.
    for (int x = celula.left(); x <= celula.right() && !verde; ++x)
        verde = imagem.pixelColor(x, celula.center().y()) == QColor(0xC0, 0xDC, 0xC0);
    QVERIFY(verde);
}

void TstFerramentasListaJanela::arrastarColunaMoveOsDados()
{
    preencher({QStringLiteral("email"), QStringLiteral("nome"), QStringLiteral("cidade")},
              {{QStringLiteral("b@x.com"), QStringLiteral("Bia"), QStringLiteral("Rio")},
               {QStringLiteral("a@x.com"), QStringLiteral("Ana")}});
    // Sets a width for this column so that the checks after the drag can tell whether it travelled
    // with the data.
    main().setColWidth(0, 150);
    m_frm->editor().setEditou(0, false);
    QTableView *v = m_frm->gridMain;
    QHeaderView *h = v->horizontalHeader();
    const QPoint de = centroDoTitulo(h, 0);
    // Four pixels inside the right edge of the last section, well past its middle, so the dragged
    // column lands after it.
    const QPoint para(h->sectionViewportPosition(2) + h->sectionSize(2) - 4, de.y());
    QTest::mousePress(h->viewport(), Qt::LeftButton, {}, de);
    // Moves with the button held, as a drag.
    for (const QPoint &p : {de + QPoint(20, 0), para}) {
        // Built by hand so that the event carries the left button as held, while the button that
        // caused the event is NoButton, as in any move. The first step of 20 pixels gets the drag
        // going and the second reaches the target.
        QMouseEvent move(QEvent::MouseMove, p, h->viewport()->mapToGlobal(p), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(h->viewport(), &move);
    }
    QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, para);

    QCOMPARE(main().row(0), (QStringList{QStringLiteral("nome"), QStringLiteral("cidade"),
                                         QStringLiteral("email")}));
    QCOMPARE(main().row(1), (QStringList{QStringLiteral("Bia"), QStringLiteral("Rio"),
                                         QStringLiteral("b@x.com")}));
    // This row was filled with only two cells for three columns, and its address must still arrive
    // in the last column.
    QCOMPARE(main().cell(2, 2), QStringLiteral("a@x.com"));
    QCOMPARE(main().colWidth(2), 150);
    QCOMPARE(h->sectionSize(2), 150);
    // The view shows the list's own order, and the cursor went along with the column.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(h->visualIndex(c), c);
    // The header's own reordering is not kept: each section is back at its natural position, and
    // the new order comes from the moved data. Otherwise view and list columns would have
    // different indexes.
    QCOMPARE(v->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("email"));
    QCOMPARE(v->currentIndex().column(), 2);
    // The release that ended the drag sorted nothing and was taken by the drag.
    QVERIFY(!m_frm->gMoveuColuna);
    QCOMPARE(m_frm->gClique.gSortedColumn, -1);
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("1"));
}

void TstFerramentasListaJanela::soltarDepoisDeMoverNaoOrdena()
{
    preencher(
        {QStringLiteral("a"), QStringLiteral("b")},
        {{QStringLiteral("2"), QStringLiteral("y")}, {QStringLiteral("1"), QStringLiteral("x")}});
    QHeaderView *h = m_frm->gridMain->horizontalHeader();
    // Moves the section with no mouse involved, so no release follows to consume gMoveuColuna and
    // the flag stays set for the checks below.
    h->moveSection(1, 0);
    QVERIFY(m_frm->gMoveuColuna);
    QCOMPARE(colunaDe(main(), 0), (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
    // The next release on the grid is ignored: no sort, no column taken.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 0));
    // One release clears the flag. If it stayed set, later title clicks would be ignored as well.
    QVERIFY(!m_frm->gMoveuColuna);
    QCOMPARE(m_frm->gClique.gSortedColumn, -1);
    QCOMPARE(colunaDe(main(), 0), (QStringList{QStringLiteral("y"), QStringLiteral("x")}));
    // The one after is a title click again.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centroDoTitulo(h, 0));
    QCOMPARE(m_frm->gClique.gSortedColumn, 0);
    QCOMPARE(colunaDe(main(), 0), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    // Whole rows are sorted: x was stored beside 1 and y beside 2, and the pairs remain together.
    QCOMPARE(colunaDe(main(), 1), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

void TstFerramentasListaJanela::enterNaPaginaDeNomesVaiParaAProximaLinha()
{
    preencher({QStringLiteral("a"), QString(), QStringLiteral("c")},
              {{QStringLiteral("x@y.com"), QStringLiteral("Ana"), QString()}});
    acao(m_frm->pmColunas, QStringLiteral("miRenomearColunas"))->trigger();
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsDefinirColunas);
    QTableWidget *g = m_frm->gridColunas;
    QCOMPARE(g->currentRow(), 0);
    // The labels in column 0 count from 0 and do not use the title, so the third column, titled c,
    // appears as Coluna 2.
    QCOMPARE(g->item(2, 0)->text(), QStringLiteral("Coluna 2"));

    // Enter in a name being typed finishes it and goes to the next row.
    g->editItem(g->item(0, 1));
    // The open cell editor is reached through the keyboard focus. The cast gives null if anything
    // else has it, which the next line catches before the pointer is used.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Selects the current name, so that typing replaces a instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("E Mail"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(g->item(0, 1)->text(), QStringLiteral("E Mail"));
    QCOMPARE(g->currentRow(), 1);
    QCOMPARE(g->currentColumn(), 1);
    // Checks that the cell editor is really closed and that the cursor did not just move on
    // beneath it.
    QVERIFY(!g->isPersistentEditorOpen(g->item(0, 1)) && !g->indexWidget(g->model()->index(0, 1)));
    // Outside an editor too; on the last row it stays there.
    g->setFocus();
    // Key_Enter is the keypad key and Key_Return the main one; the test sends both because they
    // are separate codes.
    QTest::keyClick(g, Qt::Key_Enter);
    QCOMPARE(g->currentRow(), 2);
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentRow(), 2);
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsDefinirColunas);
    // Names typed in the table do not reach the list until the save button is clicked.
    QCOMPARE(main().title(0), QStringLiteral("a"));

    m_frm->tsDefinirColunas->findChild<QPushButton *>(QStringLiteral("btnSalvarColunas"))->click();
    // Saving normalizes E Mail to e-mail. The column without a name stays empty and does not take
    // its Coluna label as a title.
    QCOMPARE(main().row(0),
             (QStringList{QStringLiteral("e-mail"), QString(), QStringLiteral("c")}));
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsDados);
}

void TstFerramentasListaJanela::linhaInteiraValeParaAGradeAtual()
{
    preencher(
        {QStringLiteral("a"), QStringLiteral("b")},
        {{QStringLiteral("1"), QStringLiteral("x")}, {QStringLiteral("2"), QStringLiteral("y")}});
    QTableView *v = m_frm->gridMain;
    // Selects a single cell, so the count of 2 after the click on the checkbox can only come from
    // the selection growing to the two-column row.
    v->setCurrentIndex(v->model()->index(0, 1));
    m_frm->ckbLinhaInteira->click();
    QCOMPARE(v->selectionBehavior(), QAbstractItemView::SelectRows);
    // The cell selected grew to its row.
    QCOMPARE(v->selectionModel()->selectedIndexes().size(), 2);

    // Another data page: its grid is the current one now.
    m_frm->pgcDados->setCurrentIndex(EditorLista::Validos);
    // The checkbox is not clicked again, so changing the page is what applies the mode to the new
    // grid.
    QCOMPARE(m_frm->gridValidos->selectionBehavior(), QAbstractItemView::SelectRows);
    m_frm->pgcDados->setCurrentIndex(EditorLista::Principal);

    // Back from a tool page, and a click on a cell takes the whole row.
    v->setSelectionBehavior(QAbstractItemView::SelectItems);
    acao(m_frm->pmUtilitarios, QStringLiteral("miEliminarRepetidos"))->trigger();
    QCOMPARE(m_frm->pgcLista->currentWidget(), m_frm->tsRepetidos);
    m_frm->tsRepetidos->findChild<QPushButton *>(QStringLiteral("btnVoltar"))->click();
    // The behaviour was set to SelectItems by hand above, so finding SelectRows here proves that
    // the return from the tool page applies the checkbox again.
    QCOMPARE(v->selectionBehavior(), QAbstractItemView::SelectRows);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      v->visualRect(v->model()->index(1, 0)).center());
    m_frm->copiarSelecionados();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("2\ty"));
    // "Desmarcar tudo" leaves the first row selected, whole.
    acao(m_frm->pmEditar, QStringLiteral("miDesmarcarTudo"))->trigger();
    QCOMPARE(v->selectionModel()->selectedIndexes().size(), 2);
    QVERIFY(v->selectionModel()->isRowSelected(0, {}));

    m_frm->ckbLinhaInteira->click();
    QCOMPARE(v->selectionBehavior(), QAbstractItemView::SelectItems);
}

void TstFerramentasListaJanela::destaqueNoTextoDesenhado_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<int>("alinhamento");
    QTest::addColumn<QString>("trecho"); // null: no mark
    QTest::addColumn<int>("esquerda");   // from the cell's left edge

    // A cell 200 pixels wide whose text is drawn 3 pixels in from each side.
    const QFontMetrics fm(QApplication::font());
    // 194 is the cell width of 200 less 3 pixels on each side. The positions in this table are
    // computed from font metrics because they vary with the application font.
    const QString desenhado = fm.elidedText(kLonga, Qt::ElideRight, 194);
    // The text must really be cut and keep at least four characters before the ellipsis, or the
    // search for nome below would not be fully visible.
    QVERIFY(desenhado.endsWith(QChar(0x2026)) && desenhado.size() > 4);
    const int visiveis = int(desenhado.size()) - 1;
    // The slice starts two characters before the cut. The check confirms that its first occurrence
    // is there, since an earlier one would be marked instead.
    QCOMPARE(kLonga.indexOf(kLonga.mid(visiveis - 2, 5)), visiveis - 2);

    // The search is in capitals, but the mark carries the text as it is spelled in the cell. Its
    // left edge is the margin of 3, plus the width of abc@, plus 1 pixel.
    QTest::newRow("texto inteiro")
        << QStringLiteral("abc@x.com") << QStringLiteral("X.C") << int(Qt::AlignLeft)
        << QStringLiteral("x.c") << 3 + fm.horizontalAdvance(QStringLiteral("abc@")) + 1;
    QTest::newRow("visivel num texto cortado")
        << kLonga << QStringLiteral("NOME") << int(Qt::AlignLeft) << QStringLiteral("nome") << 4;
    // Two characters of the match are visible and three are hidden, so the mark covers those two
    // and the ellipsis that replaces the rest.
    QTest::newRow("cortado pelas reticencias")
        << kLonga << kLonga.mid(visiveis - 2, 5) << int(Qt::AlignLeft)
        << desenhado.mid(visiveis - 2)
        << 3 + fm.horizontalAdvance(desenhado.left(visiveis - 2)) + 1;
    // The match lies wholly in the part that was cut off. The whole drawn text is then marked,
    // from the same left edge of 4 as a match at the start.
    QTest::newRow("escondido pelas reticencias")
        << kLonga << QStringLiteral("Exemplo") << int(Qt::AlignLeft) << desenhado << 4;
    const QString titulo = QStringLiteral("e-mail");
    // Centred text starts at the middle of the 194 pixels less half its own width; the width of e-
    // then leads to the start of mail.
    QTest::newRow("titulo centralizado")
        << titulo << QStringLiteral("mail") << int(Qt::AlignCenter) << QStringLiteral("mail")
        << 3 + 194 / 2 - fm.horizontalAdvance(titulo) / 2 +
               fm.horizontalAdvance(QStringLiteral("e-")) + 1;
    // A null fragment means that no mark is expected. The test returns before it uses the last
    // value, so the 0 is just a filler.
    QTest::newRow("ausente") << kLonga << QStringLiteral("zz") << int(Qt::AlignLeft) << QString()
                             << 0;
    QTest::newRow("busca vazia") << kLonga << QString() << int(Qt::AlignLeft) << QString() << 0;
}

void TstFerramentasListaJanela::destaqueNoTextoDesenhado()
{
    QFETCH(QString, texto);
    QFETCH(QString, busca);
    QFETCH(int, alinhamento);
    QFETCH(QString, trecho);
    QFETCH(int, esquerda);
    const QFont fonte = QApplication::font();
    const QFontMetrics fm(fonte);
    // The cell is away from the origin, so a position computed without adding the cell's left or
    // top would fail.
    const QRect celula(10, 40, 200, 22);
    const auto d = calcularDestaque(fonte, celula, celula.adjusted(3, 0, -3, 0),
                                    Qt::Alignment(alinhamento) | Qt::AlignVCenter, Qt::ElideRight,
                                    texto, busca);
    QCOMPARE(d.has_value(), !trecho.isNull());
    if (!d)
        return;
    QCOMPARE(d->trecho, trecho);
    QCOMPARE(d->retangulo.left(), celula.left() + esquerda);
    // The mark is one pixel wider than its text but must end within the cell. QRect::right() is
    // left + width - 1, here 209, so a mark starting at 14 can be at most 209 - 14 + 1 = 196 wide.
    QCOMPARE(d->retangulo.width(),
             std::min(fm.horizontalAdvance(trecho) + 1, celula.right() - d->retangulo.left() + 1));
    // One pixel of the cell stays free above and below the mark: the cell spans y = 40 to 61 and
    // the mark 41 to 60.
    QCOMPARE(d->retangulo.top(), celula.top() + 1);
    QCOMPARE(d->retangulo.bottom(), celula.bottom() - 1);
    QVERIFY(d->retangulo.right() <= celula.right());
}

void TstFerramentasListaJanela::destaqueNaCelulaCortada_data()
{
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QString>("antes"); // the text drawn before the mark
    QTest::addColumn<bool>("inteiro");  // the mark covers all the text drawn
    // The address begins with nome-0-1-2, so nome-0 is the text to the left of this match.
    QTest::newRow("visivel") << QStringLiteral("-1-2") << QStringLiteral("nome-0") << false;
    QTest::newRow("escondido") << QStringLiteral("exemplo") << QString() << true;
}

void TstFerramentasListaJanela::destaqueNaCelulaCortada()
{
    QFETCH(QString, busca);
    QFETCH(QString, antes);
    QFETCH(bool, inteiro);
    preencher({QStringLiteral("emails")}, {{QStringLiteral("a")}, {kLonga}});
    QTableView *v = m_frm->gridMain;
    v->horizontalHeader()->resizeSection(0, 160);
    // Keeps the cursor in the first row, so that selection colours do not cover the cell being
    // measured.
    v->setCurrentIndex(v->model()->index(0, 0));
    m_frm->edtLocalizar->setText(busca);
    // The cell shows only the start of the address, elided.
    const QRect celula = v->visualRect(v->model()->index(1, 0));
    // Qt's styles inset item text by the focus frame margin plus one pixel. The test repeats that
    // sum so its elided text and positions match what the view draws.
    const int margem = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const QFontMetrics fm(v->font());
    const QString desenhado = fm.elidedText(kLonga, Qt::ElideRight, celula.width() - 2 * margem);
    QVERIFY(desenhado.size() < kLonga.size());
    const QImage imagem = v->viewport()->grab().toImage();
    // Reads the second pixel line of the cell, which is the top line of the mark as
    // calcularDestaque places it.
    const QPair<int, int> faixa =
        faixaVerde(imagem, celula.top() + 1, celula.left(), celula.right());
    const int esquerda = celula.left() + margem + fm.horizontalAdvance(antes) + 1;
    QCOMPARE(faixa.first, esquerda);
    // The mark is the text width plus 1 pixel wide, so its last pixel is at the left edge plus
    // exactly the text width. For the visible match only the limits are checked.
    if (inteiro)
        QCOMPARE(faixa.second, esquerda + fm.horizontalAdvance(desenhado));
    else
        QVERIFY(faixa.second > esquerda && faixa.second <= celula.right());
    // Nothing painted in the other row.
    const QRect outra = v->visualRect(v->model()->index(0, 0));
    QCOMPARE(faixaVerde(imagem, outra.top() + 1, outra.left(), outra.right()).first, -1);
}

QTEST_MAIN(TstFerramentasListaJanela)
#include "tst_ferramentasjanela.moc"
