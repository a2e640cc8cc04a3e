#include "listeditor/ListGrid.h"

#include <QTest>

namespace {

struct Anotador final : ListGrid::Observer {
    QStringList eventos;
    void gridReset() override { eventos << QStringLiteral("reset"); }
    void rowsAppended(int a, int b) override { eventos << QStringLiteral("rows %1-%2").arg(a).arg(b); }
    void cellChanged(int r, int c) override { eventos << QStringLiteral("cell %1,%2").arg(r).arg(c); }
};

} // namespace

class TstListGrid : public QObject {
    Q_OBJECT

private slots:
    void gradeNovaTemUmaLinhaDeDados();
    void acrescimoDeResultados_data();
    void acrescimoDeResultados();
    void colunaPorTitulo_data();
    void colunaPorTitulo();
    void setCelulaPorTituloIgnoraLinhaInexistente();
    void gridAddInvalidoEmGradeNova();
    void observadoresELote();
};

void TstListGrid::gradeNovaTemUmaLinhaDeDados()
{
    ListGrid g;
    QCOMPARE(g.rowCount(), 2);
    QCOMPARE(g.colCount(), 1);
    QVERIFY(g.rowIsBlank(1));
    g.setRowCount(0);
    g.setColCount(0);
    QCOMPARE(g.rowCount(), 2);
    QCOMPARE(g.colCount(), 1);
    QCOMPARE(g.cell(5, 3), QString());
    g.setRowCount(4);
    g.setCell(3, 0, QStringLiteral("x"));
    g.clear();
    QCOMPARE(g.rowCount(), 2);
    QVERIFY(g.rowIsBlank(1));
}

void TstListGrid::acrescimoDeResultados_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("linha1");
    QTest::addColumn<int>("escrita");
    QTest::newRow("grade nova: preenche a linha 1") << 2 << QString() << 1;
    QTest::newRow("linha 1 so de brancos") << 2 << QStringLiteral("  ") << 1;
    QTest::newRow("linha 1 ocupada") << 2 << QStringLiteral("a") << 2;
    QTest::newRow("mais de duas linhas, mesmo em branco") << 3 << QString() << 3;
}

void TstListGrid::acrescimoDeResultados()
{
    QFETCH(int, linhas);
    QFETCH(QString, linha1);
    QFETCH(int, escrita);
    ListGrid g;
    g.setRowCount(linhas);
    g.setCell(1, 0, linha1);
    QCOMPARE(acrescentarLinhaResultado(g), escrita);
    QCOMPARE(g.rowCount(), std::max(linhas, escrita + 1));
}

void TstListGrid::colunaPorTitulo_data()
{
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QString>("primeiraColuna"); // a data cell of column 0
    QTest::addColumn<QString>("procurado");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("colunas");
    QTest::newRow("acha ignorando caixa") << QStringList{QStringLiteral("Nome"), QStringLiteral("E-MAIL")} << QStringLiteral("x") << QStringLiteral("e-mail") << 1 << 2;
    QTest::newRow("primeira de duas iguais") << QStringList{QStringLiteral("a"), QStringLiteral("A")} << QStringLiteral("x") << QStringLiteral("a") << 0 << 2;
    QTest::newRow("ausente: acrescenta") << QStringList{QStringLiteral("Nome")} << QStringLiteral("x") << QStringLiteral("Erro") << 1 << 2;
    QTest::newRow("primeira coluna toda em branco: toma") << QStringList{QString(), QStringLiteral("Nome")} << QString() << QStringLiteral("Erro") << 0 << 2;
    QTest::newRow("titulo vazio mas dados: acrescenta") << QStringList{QString()} << QStringLiteral("dado") << QStringLiteral("Erro") << 1 << 2;
}

void TstListGrid::colunaPorTitulo()
{
    QFETCH(QStringList, titulos);
    QFETCH(QString, primeiraColuna);
    QFETCH(QString, procurado);
    QFETCH(int, coluna);
    QFETCH(int, colunas);
    ListGrid g;
    g.setColCount(int(titulos.size()));
    for (int c = 0; c < titulos.size(); ++c)
        g.setCell(0, c, titulos[c]);
    g.setCell(1, 0, primeiraColuna);
    QCOMPARE(::colunaPorTitulo(g, procurado, 100), coluna);
    QCOMPARE(g.colCount(), colunas);
    QCOMPARE(g.title(coluna).compare(procurado, Qt::CaseInsensitive), 0);
}

void TstListGrid::setCelulaPorTituloIgnoraLinhaInexistente()
{
    ListGrid g;
    setCelulaPorTitulo(g, 7, QStringLiteral("v"), QStringLiteral("T"));
    QCOMPARE(g.title(0), QString());
    setCelulaPorTitulo(g, 1, QStringLiteral("v"), QStringLiteral("T"));
    QCOMPARE(g.title(0), QStringLiteral("T"));
    QCOMPARE(g.colWidth(0), 100);
    QCOMPARE(g.cell(1, 0), QStringLiteral("v"));
}

void TstListGrid::gridAddInvalidoEmGradeNova()
{
    ListGrid g;
    gridAddInvalido(g, QStringLiteral("a@"), QStringLiteral("Erro de sintaxe"));
    gridAddInvalido(g, QStringLiteral("b@"), QStringLiteral("Erro de sintaxe"));
    QCOMPARE(g.colCount(), 2);
    QCOMPARE(g.rowCount(), 3);
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("E-mail"), QStringLiteral("Erro")}));
    QCOMPARE(g.cell(2, 0), QStringLiteral("b@"));
}

void TstListGrid::observadoresELote()
{
    ListGrid g;
    Anotador a;
    g.addObserver(&a);
    g.appendRow();
    g.setCell(2, 0, QStringLiteral("x"));
    QCOMPARE(a.eventos, (QStringList{QStringLiteral("rows 2-2"), QStringLiteral("cell 2,0")}));
    a.eventos.clear();
    {
        ListGrid::BatchUpdate lote(g);
        {
            ListGrid::BatchUpdate interno(g);
            for (int i = 0; i < 1000; ++i)
                g.setCell(g.appendRow(), 0, QString::number(i));
        }
        QVERIFY(a.eventos.isEmpty());
    }
    QCOMPARE(a.eventos, QStringList{QStringLiteral("reset")});
    g.removeObserver(&a);
    g.appendRow();
    QCOMPARE(a.eventos.size(), 1);
}

QTEST_GUILESS_MAIN(TstListGrid)
#include "tst_listgrid.moc"
