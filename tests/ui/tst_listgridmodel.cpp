/*
 * Checks a table model laid over a list grid, in which grid row 0 supplies the headings and grid
 * row n appears as model row n - 1. One test reads and edits through the model, one changes the
 * grid directly and counts the model's signals, and one runs a million rows behind a real table
 * view. Qt's model tester watches the first two for broken model rules.
 */
#include "listeditor/ListGridModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

class TstListGridModel : public QObject {
    Q_OBJECT

private slots:
    void mostraTitulosELinhasDeDados();
    void segueAsMudancasDaGrade();
    void umMilhaoDeLinhas();
};

void TstListGridModel::mostraTitulosELinhasDeDados()
{
    ListGrid g;
    g.setColCount(2);
    g.setCell(0, 0, QStringLiteral("Nome"));
    g.setCell(0, 1, QStringLiteral("E-mail"));
    g.setCell(1, 0, QStringLiteral("Ana"));
    g.setCell(1, 1, QStringLiteral("ana@ex.com"));
    ListGridModel m(g);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(m.rowCount(), 1);
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("E-mail"));
    QCOMPARE(m.data(m.index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("ana@ex.com"));

    QVERIFY(m.setData(m.index(0, 0), QStringLiteral("Bia"), Qt::EditRole));
    QCOMPARE(g.cell(1, 0), QStringLiteral("Bia"));
}

void TstListGridModel::segueAsMudancasDaGrade()
{
    ListGrid g;
    ListGridModel m(g);
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inseridas(&m, &QAbstractItemModel::rowsInserted);
    QSignalSpy mudou(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy titulo(&m, &QAbstractItemModel::headerDataChanged);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);

    gridAddInvalido(g, QStringLiteral("a@"), QStringLiteral("Erro de sintaxe"));
    gridAddInvalido(g, QStringLiteral("b@"), QStringLiteral("Erro de sintaxe"));
    QCOMPARE(m.rowCount(), 2);
    QCOMPARE(m.columnCount(), 2);
    // The model starts with one blank data row, which the first address fills, so two additions
    // insert just one row, at model row 1.
    QCOMPARE(inseridas.size(), 1);
    QCOMPARE(inseridas.first().at(1).toInt(), 1);
    QVERIFY(mudou.size() >= 4);
    QVERIFY(titulo.size() >= 1);
    QVERIFY(reset.size() >= 1); // the column "Erro" was added
    QCOMPARE(m.data(m.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("b@"));
}

void TstListGridModel::umMilhaoDeLinhas()
{
    ListGrid g;
    g.setCell(0, 0, QStringLiteral("E-mail"));
    {
        // The batch stays open until the block ends, so the grid is filled before the model and
        // the view exist.
        ListGrid::BatchUpdate lote(g);
        g.setRowCount(1000001);
        // Fills grid rows 1, 1001, 2001 and so on up to 999001. The last one is model row 999000,
        // which is why the check below expects "pessoa999001".
        for (int r = 1; r < g.rowCount(); r += 1000)
            g.setCell(r, 0, QStringLiteral("pessoa%1@ex.com").arg(r));
    }
    ListGridModel m(g);
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&m);
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(m.rowCount(), 1000000);
    view.scrollToBottom();
    QTest::qWait(20);
    QCOMPARE(m.data(m.index(999000, 0), Qt::DisplayRole).toString(), QStringLiteral("pessoa999001@ex.com"));
    g.appendRow();
    QCOMPARE(m.rowCount(), 1000001);
}

QTEST_MAIN(TstListGridModel)
#include "tst_listgridmodel.moc"
