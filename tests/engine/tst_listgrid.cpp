/*
 * Checks ListGrid, a table of text whose row 0 holds the titles, and the free functions that find
 * columns by title and append results. The grid is held to a least size of two rows and one
 * column, and reads outside it give empty text. Edits reach registered observers as row or cell
 * events, while a BatchUpdate folds them into one reset. Edits to whole rows and columns are
 * checked against expected tables or a plain copy kept beside the grid, so a lost or shifted cell
 * shows. Several tests then write one more cell, to prove that the grid still takes edits.
 */
#include "base/ListGrid.h"

#include <QTest>

namespace {

// Writes down notifications as text in the order they arrive, so a test can compare the whole
// sequence. The grid is given its address, so it must stay alive while it is registered.
struct Anotador final : ListGrid::Observer {
    QStringList eventos;
    void gridReset() override { eventos << QStringLiteral("reset"); }
    // Both ends are included: appending row 2 alone is noted as "rows 2-2".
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
    void celulasVoltamComoForamGuardadas_data();
    void celulasVoltamComoForamGuardadas();
    void linhasGuardamQuantasCelulasReceberam();
    void muitasEdicoesNaoPerdemCelulas();
    void colunasCortadasERemovidas();
    void permutarLinhas_data();
    void permutarLinhas();
    void manterLinhas_data();
    void manterLinhas();
    void moverColuna_data();
    void moverColuna();
    void moverColunaMuitasVezes();
};

void TstListGrid::gradeNovaTemUmaLinhaDeDados()
{
    ListGrid g;
    QCOMPARE(g.rowCount(), 2);
    QCOMPARE(g.colCount(), 1);
    QVERIFY(g.rowIsBlank(1));
    // Sizes below the minimum are raised to it, so asking for 0 rows and 0 columns leaves 2 and 1.
    g.setRowCount(0);
    g.setColCount(0);
    QCOMPARE(g.rowCount(), 2);
    QCOMPARE(g.colCount(), 1);
    QCOMPARE(g.cell(5, 3), QString());
    g.setRowCount(4);
    g.setCell(3, 0, QStringLiteral("x"));
    // Shrinks the four rows back to a title row and one blank data row.
    g.clear();
    QCOMPARE(g.rowCount(), 2);
    QVERIFY(g.rowIsBlank(1));
}

// The blank row of a new grid is reused for the first result, and spaces count as blank. This
// holds with exactly two rows: with three, the result goes to a new row even though the others are
// empty.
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
    // Written to row 1, the grid keeps its 2 rows: max(2, 1 + 1). With row 1 occupied it grows to
    // max(2, 2 + 1) = 3.
    QCOMPARE(g.rowCount(), std::max(linhas, escrita + 1));
}

// An existing title is looked for first, ignoring case, and the leftmost match wins. Failing that,
// a first column with neither title nor data is taken over; otherwise a column is added at the
// end.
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
    // Data under an empty title is enough to keep the first column from being taken.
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
    // The :: reaches the free function, which the test method of the same name hides. 100 is the
    // width for a column that receives the title.
    QCOMPARE(::colunaPorTitulo(g, procurado, 100), coluna);
    QCOMPARE(g.colCount(), colunas);
    // Compared without case because the column found may be titled "E-MAIL" when "e-mail" was
    // asked for.
    QCOMPARE(g.title(coluna).compare(procurado, Qt::CaseInsensitive), 0);
}

void TstListGrid::setCelulaPorTituloIgnoraLinhaInexistente()
{
    ListGrid g;
    // The row is checked before the title is placed: with no row 7, column 0 must stay untitled.
    setCelulaPorTitulo(g, 7, QStringLiteral("v"), QStringLiteral("T"));
    QCOMPARE(g.title(0), QString());
    // Row 1 exists, so the blank first column takes the title, and with it a width of 100.
    setCelulaPorTitulo(g, 1, QStringLiteral("v"), QStringLiteral("T"));
    QCOMPARE(g.title(0), QStringLiteral("T"));
    QCOMPARE(g.colWidth(0), 100);
    QCOMPARE(g.cell(1, 0), QStringLiteral("v"));
}

// The first call takes the blank column for "E-mail", adds "Erro" and fills row 1. The second
// finds both titles and an occupied row 1, so it appends row 2, making three rows in all.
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
    // A new grid has rows 0 and 1, so this one gets index 2.
    g.appendRow();
    g.setCell(2, 0, QStringLiteral("x"));
    QCOMPARE(a.eventos, (QStringList{QStringLiteral("rows 2-2"), QStringLiteral("cell 2,0")}));
    a.eventos.clear();
    {
        // Batches nest: the end of the inner one sends nothing, and the end of the outer one sends
        // a single reset in place of the events of 1000 new rows and 1000 cell writes.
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
    // Still the one reset from before: the row appended after removal was not reported.
    QCOMPARE(a.eventos.size(), 1);
}

namespace {

// The cells of every row, as row() gives them.
QList<QStringList> linhas(const ListGrid &g)
{
    QList<QStringList> r;
    // row() may return fewer cells than the grid has columns, so this comparison also sees how
    // many cells a row holds.
    for (int i = 0; i < g.rowCount(); ++i)
        r << g.row(i);
    return r;
}

// A grid of one column whose rows 1.. hold "0", "1", ...; row 0 holds "t".
void numerar(ListGrid &g, int linhasDeDados)
{
    g.setCell(0, 0, QStringLiteral("t"));
    // One more than the data rows, for the titles: numerar(g, 4) gives five rows, the last holding
    // "3".
    g.setRowCount(linhasDeDados + 1);
    for (int r = 1; r <= linhasDeDados; ++r)
        g.setCell(r, 0, QString::number(r - 1));
}

} // namespace

// Covers text that fits Latin-1, text that needs UTF-16, and cells of over a million bytes.
void TstListGrid::celulasVoltamComoForamGuardadas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::newRow("vazia") << QString();
    QTest::newRow("um branco") << QStringLiteral(" ");
    QTest::newRow("ascii") << QStringLiteral("ana@x.com");
    QTest::newRow("latin-1") << QStringLiteral("João Ñandú ÿ");
    QTest::newRow("fora do latin-1") << QStringLiteral("€ 5 — ok");
    QTest::newRow("par de substitutos") << QStringLiteral("a\U0001F600b");
    // Half of a surrogate pair is not valid Unicode, and a trip through UTF-8 would replace it.
    // The cell has to return the same code units.
    QTest::newRow("substituto sozinho") << (QStringLiteral("x") + QChar(0xD800) + u'y');
    QTest::newRow("nul e quebras") << QString(QStringLiteral("a\0b\r\n\tc"));
    QTest::newRow("maior que um bloco, latin-1") << QString(1'500'000, u'é');
    // The euro sign lies outside Latin-1, so at two bytes a character this cell takes 1,400,000
    // bytes.
    QTest::newRow("maior que um bloco, utf-16") << QString(700'000, QChar(0x20AC));
}

void TstListGrid::celulasVoltamComoForamGuardadas()
{
    QFETCH(QString, texto);
    ListGrid g;
    g.setColCount(3);
    // Lands in row 2. The texts on either side of the tested one would show a cell that starts or
    // ends in the wrong place.
    g.appendRow({QStringLiteral("a"), texto, QStringLiteral("c")});
    g.setCell(1, 2, texto);
    g.setCell(0, 0, texto);
    QCOMPARE(g.cell(2, 1), texto);
    QCOMPARE(g.cell(2, 2), QStringLiteral("c"));
    QCOMPARE(g.cell(1, 2), texto);
    QCOMPARE(g.title(0), texto);
    QCOMPARE(g.row(2), (QStringList{QStringLiteral("a"), texto, QStringLiteral("c")}));
}

void TstListGrid::linhasGuardamQuantasCelulasReceberam()
{
    ListGrid g;
    g.setColCount(3);
    // A short row keeps its one cell and is not padded, while the next one, with four cells for
    // three columns, loses its "d".
    g.appendRow({QStringLiteral("a")});
    g.appendRow(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    g.setRow(1, {QStringLiteral("x"), QString()});
    QCOMPARE(linhas(g),
             (QList<QStringList>{{},
                                 {QStringLiteral("x"), QString()},
                                 {QStringLiteral("a")},
                                 {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}}));
    // Writing a cell fills the row up to the columns of the grid.
    g.setCell(2, 1, QStringLiteral("y"));
    QCOMPARE(g.row(2), (QStringList{QStringLiteral("a"), QStringLiteral("y"), QString()}));
    QCOMPARE(g.cell(2, 7), QString());
    QCOMPARE(g.cell(-1, 0), QString());
    QVERIFY(g.rowIsBlank(0));
    QVERIFY(!g.rowIsBlank(1));
    // Spaces and tabs count as blank, so a row can be blank and still hold cells.
    g.setRow(1, {QStringLiteral(" "), QStringLiteral("\t")});
    QVERIFY(g.rowIsBlank(1));
}

void TstListGrid::muitasEdicoesNaoPerdemCelulas()
{
    // Rewriting every cell many times leaves old copies behind, which are cleared away now and
    // then: the cells read the same throughout, here against a plain copy of the same edits.
    ListGrid g;
    g.setColCount(2);
    // Starts with two empty rows, like a new grid, so that the same index means the same row in
    // both.
    QList<QStringList> copia{{}, {}};
    for (int r = 0; r < 3000; ++r) {
        const QStringList linha{QStringLiteral("linha %1").arg(r), QStringLiteral("coluna dois")};
        g.appendRow(linha);
        copia << linha;
    }
    for (int volta = 0; volta < 12; ++volta) {
        for (int r = 2; r < g.rowCount(); ++r) {
            const QString texto =
                QStringLiteral("volta %1 linha %2 ").arg(volta).arg(r).repeated(8);
            // The rounds alternate between the two columns, so each write must leave the other
            // cell of the row as the round before left it.
            g.setCell(r, volta % 2, texto);
            copia[r][volta % 2] = texto;
        }
        // Removing a row in each round shifts those below it while old copies are still about. The
        // twelve rounds take the grid from 3002 rows to 2990.
        g.removeRow(2 + volta);
        copia.removeAt(2 + volta);
        QCOMPARE(linhas(g), copia);
    }
}

void TstListGrid::colunasCortadasERemovidas()
{
    ListGrid g;
    g.setColCount(3);
    g.appendRow({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    g.appendRow({QStringLiteral("d")});
    // The row with three cells closes the gap, from a, b, c to a, c; the row holding just "d" has
    // no cell there and is unchanged.
    g.removeColumn(1);
    QCOMPARE(g.colCount(), 2);
    QCOMPARE(linhas(g),
             (QList<QStringList>{
                 {}, {}, {QStringLiteral("a"), QStringLiteral("c")}, {QStringLiteral("d")}}));
    g.setColCount(1);
    QCOMPARE(linhas(g), (QList<QStringList>{{}, {}, {QStringLiteral("a")}, {QStringLiteral("d")}}));
    // The last column cannot go: it is emptied instead, and the number of rows stays the same.
    g.removeColumn(0);
    QCOMPARE(g.colCount(), 1);
    QCOMPARE(g.rowCount(), 4);
    QVERIFY(g.columnIsBlank(0));
    g.setCell(3, 0, QStringLiteral("novo"));
    QCOMPARE(g.cell(3, 0), QStringLiteral("novo"));
}

// A valid order names every row of the grid, titles included, exactly once.
void TstListGrid::permutarLinhas_data()
{
    QTest::addColumn<std::vector<int>>("ordem");
    QTest::addColumn<QStringList>("esperado"); // empty: refused, nothing changes
    QTest::newRow("inverte os dados")
        << std::vector<int>{0, 4, 3, 2, 1}
        << QStringList{QStringLiteral("t"), QStringLiteral("3"), QStringLiteral("2"),
                       QStringLiteral("1"), QStringLiteral("0")};
    QTest::newRow("identidade") << std::vector<int>{0, 1, 2, 3, 4}
                                << QStringList{QStringLiteral("t"), QStringLiteral("0"),
                                               QStringLiteral("1"), QStringLiteral("2"),
                                               QStringLiteral("3")};
    QTest::newRow("titulos tambem se movem")
        << std::vector<int>{1, 0, 2, 3, 4}
        << QStringList{QStringLiteral("0"), QStringLiteral("t"), QStringLiteral("1"),
                       QStringLiteral("2"), QStringLiteral("3")};
    // Three ways to be refused, for a grid of rows 0 to 4: too few entries, row 1 twice with row 4
    // missing, and a row 5 that does not exist.
    QTest::newRow("faltam linhas") << std::vector<int>{0, 2, 1} << QStringList();
    QTest::newRow("linha repetida") << std::vector<int>{0, 1, 1, 2, 3} << QStringList();
    QTest::newRow("fora da grade") << std::vector<int>{0, 1, 2, 3, 5} << QStringList();
}

void TstListGrid::permutarLinhas()
{
    QFETCH(std::vector<int>, ordem);
    QFETCH(QStringList, esperado);
    ListGrid g;
    numerar(g, 4);
    Anotador a;
    g.addObserver(&a);
    // An empty expectation marks a refusal, so the return value must be its opposite.
    QCOMPARE(g.permutarLinhas(ordem), !esperado.isEmpty());
    QStringList obtido;
    for (int r = 0; r < g.rowCount(); ++r)
        obtido << g.cell(r, 0);
    QCOMPARE(obtido, esperado.isEmpty() ? (QStringList{QStringLiteral("t"), QStringLiteral("0"),
                                                       QStringLiteral("1"), QStringLiteral("2"),
                                                       QStringLiteral("3")})
                                        : esperado);
    // A refused order sends no event. An accepted one sends a single reset, even when it leaves
    // every row in place.
    QCOMPARE(a.eventos, esperado.isEmpty() ? QStringList() : QStringList{QStringLiteral("reset")});
}

// The list gives the rows to keep, in their new order: {0, 4, 2} puts old row 4 at 1 and old row 2
// at 2. Rows not named are dropped, and repeated or negative ones refuse the whole call.
void TstListGrid::manterLinhas_data()
{
    QTest::addColumn<std::vector<int>>("linhas");
    QTest::addColumn<QStringList>("esperado"); // empty: refused, nothing changes
    QTest::newRow("tira repetidos")
        << std::vector<int>{0, 1, 3}
        << QStringList{QStringLiteral("t"), QStringLiteral("0"), QStringLiteral("2")};
    QTest::newRow("reordena e tira")
        << std::vector<int>{0, 4, 2}
        << QStringList{QStringLiteral("t"), QStringLiteral("3"), QStringLiteral("1")};
    QTest::newRow("so os titulos: fica uma linha em branco")
        << std::vector<int>{0} << QStringList{QStringLiteral("t"), QString()};
    // Not naming row 0 drops the titles too. Two blank strings are expected, because an empty list
    // would mean a refusal.
    QTest::newRow("nenhuma: duas linhas em branco")
        << std::vector<int>{} << QStringList{QString(), QString()};
    QTest::newRow("linha repetida") << std::vector<int>{0, 2, 2} << QStringList();
    QTest::newRow("negativa") << std::vector<int>{0, -1} << QStringList();
}

void TstListGrid::manterLinhas()
{
    // This local variable hides the helper function linhas, so the cells are gathered by hand
    // below.
    QFETCH(std::vector<int>, linhas);
    QFETCH(QStringList, esperado);
    ListGrid g;
    numerar(g, 4);
    QCOMPARE(g.manterLinhas(linhas), !esperado.isEmpty());
    QStringList obtido;
    for (int r = 0; r < g.rowCount(); ++r)
        obtido << g.cell(r, 0);
    QCOMPARE(obtido, esperado.isEmpty() ? (QStringList{QStringLiteral("t"), QStringLiteral("0"),
                                                       QStringLiteral("1"), QStringLiteral("2"),
                                                       QStringLiteral("3")})
                                        : esperado);
    // The rows kept are still rows like any other.
    g.setCell(1, 0, QStringLiteral("novo"));
    QCOMPARE(g.cell(1, 0), QStringLiteral("novo"));
}

// para is the position the column holds after the move: from 0 to 2, a|b|c becomes b|c|a and the
// widths 10, 20, 30 become 20, 30, 10.
void TstListGrid::moverColuna_data()
{
    QTest::addColumn<int>("de");
    QTest::addColumn<int>("para");
    // Rows as "|"-joined cells of every column, titles first; the widths after the move.
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<QList<int>>("larguras");
    const QStringList antes{QStringLiteral("a|b|c"), QStringLiteral("1|%\nd|\u00e7\u4e2d"),
                            QStringLiteral("x||"), QStringLiteral("||")};
    QTest::newRow("primeira para o fim")
        << 0 << 2
        << QStringList{QStringLiteral("b|c|a"), QStringLiteral("%\nd|\u00e7\u4e2d|1"),
                       QStringLiteral("||x"), QStringLiteral("||")}
        << QList<int>{20, 30, 10};
    QTest::newRow("ultima para o meio")
        << 2 << 1
        << QStringList{QStringLiteral("a|c|b"), QStringLiteral("1|\u00e7\u4e2d|%\nd"),
                       QStringLiteral("x||"), QStringLiteral("||")}
        << QList<int>{10, 30, 20};
    QTest::newRow("mesmo lugar") << 1 << 1 << antes << QList<int>{10, 20, 30};
    // Column 3 is past the last index, 2. Such a move changes nothing and is not reported as an
    // error.
    QTest::newRow("fora da grade") << 0 << 3 << antes << QList<int>{10, 20, 30};
    QTest::newRow("negativa") << -1 << 0 << antes << QList<int>{10, 20, 30};
}

void TstListGrid::moverColuna()
{
    QFETCH(int, de);
    QFETCH(int, para);
    QFETCH(QStringList, esperado);
    QFETCH(QList<int>, larguras);
    ListGrid g;
    g.setColCount(3);
    // Row 3 is never filled, so it is the row without cells.
    g.setRowCount(4);
    g.setRow(0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // A cell with a line break and one outside Latin-1; a row holding fewer cells; a row of none.
    g.setRow(1, {QStringLiteral("1"), QStringLiteral("%\nd"), QStringLiteral("\u00e7\u4e2d")});
    g.setRow(2, {QStringLiteral("x")});
    // Three different widths, so that a width left behind by its column shows.
    for (int c = 0; c < 3; ++c)
        g.setColWidth(c, (c + 1) * 10);
    Anotador a;
    g.addObserver(&a);
    g.moverColuna(de, para);
    QStringList obtido;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < g.colCount(); ++c)
            celulas << g.cell(r, c);
        // No test cell contains a "|", so the joined text shows exactly where each cell stands.
        // Row 2, holding just "x", reads as "x||" and after the first move as "||x".
        obtido << celulas.join(u'|');
    }
    QCOMPARE(obtido, esperado);
    QList<int> vistas;
    for (int c = 0; c < g.colCount(); ++c)
        vistas << g.colWidth(c);
    QCOMPARE(vistas, larguras);
    // The condition covers the moves that do nothing: same place, target past column 2, negative
    // source. They send no event, while a real move sends one.
    QCOMPARE(a.eventos.size(), de == para || para > 2 || de < 0 ? 0 : 1);
    // The moved cells are cells like any other.
    g.setCell(1, 2, QStringLiteral("novo"));
    QCOMPARE(g.cell(1, 2), QStringLiteral("novo"));
}

void TstListGrid::moverColunaMuitasVezes()
{
    // Enough rows for the room of the moved rows to be reclaimed on the way.
    ListGrid g;
    g.setColCount(3);
    g.setRowCount(20001);
    std::vector<QStringList> linhas(std::size_t(g.rowCount()));
    for (int r = 0; r < g.rowCount(); ++r) {
        // Texts that differ from row to row reveal cells mixed up between rows. The é brings in a
        // character beyond ASCII, and every third row ends in an empty cell.
        linhas[std::size_t(r)] = {QStringLiteral("linha %1 com um texto comprido").arg(r),
                                  QStringLiteral("segunda \u00e9 %1").arg(r),
                                  r % 3 ? QStringLiteral("terceira") : QString()};
        g.setRow(r, linhas[std::size_t(r)]);
    }
    // The columns go a|b|c, b|c|a, c|a|b and back, so six moves make two full turns and each row
    // must read as it was written.
    for (int volta = 0; volta < 6; ++volta)
        g.moverColuna(0, 2); // three moves bring the columns back
    for (int r = 0; r < g.rowCount(); ++r)
        QCOMPARE(g.row(r), linhas[std::size_t(r)]);
}

// Runs without a display, as the grid needs no window.
QTEST_GUILESS_MAIN(TstListGrid)
#include "tst_listgrid.moc"
