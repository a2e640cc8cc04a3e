/*
 * Tests the data grid view and the column utilities as table in, operation, table out. Rows are
 * written as "a|b" strings, which linhas() splits, preencher() loads into a ListGrid and
 * conteudo() reads back for comparison. init() gives each test its own program folder and
 * cleanup() takes it away. The progress and message recorders are never passed to the operations,
 * so a test creates them before the call and then reads what they captured.
 */
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "dataview/UtilitariosColuna.h"
#include "dataview/VisaoDados.h"
#include "storage/TdtmPrincipal.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

using Linhas = QList<QStringList>;

QString S(const char *texto)
{
    return QString::fromUtf8(texto);
}

QStringList L(std::initializer_list<const char *> textos)
{
    QStringList l;
    for (const char *t : textos)
        l << S(t);
    return l;
}

// Rows written "a|b", one a string; the first is the title row.
Linhas linhas(const QStringList &textos)
{
    // split() keeps empty parts: "||" gives three blank cells and "" gives one, which is how the
    // tables below write blank rows.
    Linhas l;
    for (const QString &t : textos)
        l << t.split(u'|');
    return l;
}

// Replaces the whole grid with the given rows, as wide as the longest of them. A shorter row
// leaves its last cells blank: "1|2" under "a|b|c" reads back as "1|2|".
void preencher(ListGrid &g, const Linhas &l)
{
    g.clear();
    // Starts at 1, so even an empty list leaves a grid with one column.
    int colunas = 1;
    for (const QStringList &r : l)
        colunas = std::max(colunas, int(r.size()));
    // The size is set before the rows are written, so each row finds its place.
    g.setColCount(colunas);
    g.setRowCount(int(l.size()));
    for (int r = 0; r < l.size(); ++r)
        g.setRow(r, l[r]);
}

// Reads every row at full grid width, title row included, so leftover rows or columns show up as a
// difference in the comparison.
Linhas conteudo(const ListGrid &g)
{
    Linhas l;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.cell(r, c);
        l << cells;
    }
    return l;
}

const QString kSemColuna = QStringLiteral(
    "Houve uma inconsistência no processamento. Você precisa definir a coluna que servirá de "
    "base para essa operação");

} // namespace

// Lets a Bloco be stored in a column of the QTest data table.
Q_DECLARE_METATYPE(VisaoDados::Bloco)

class TstVisaoDados : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void carregarGrid_data();
    void carregarGrid();
    void exibirDatasetDoBanco();
    void loadDados_data();
    void loadDados();
    void abrirTextoVazioOuAusente();
    void abrirTextoGrande();
    void AutoSizeGrid();
    void moverColuna_data();
    void moverColuna();
    void status_data();
    void status();

    void temColuna_data();
    void temColuna();
    void utilitarios_data();
    void utilitarios();
    void colunaAusente_data();
    void colunaAusente();
    void progressoDosUtilitarios();
    void cancelamento_data();
    void cancelamento();
    void excluirColunas_data();
    void excluirColunas();
    void ordenacaoAlterna();
    void ordenacao_data();
    void ordenacao();
    void dadosDaColuna();

private:
    // Held by pointer so that init() can make a new folder for each test and cleanup() can delete
    // it in between.
    std::unique_ptr<QTemporaryDir> m_pasta;
};

void TstVisaoDados::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
}

void TstVisaoDados::cleanup()
{
    // The program folder is unset before the directory is deleted, so it never names a path that
    // is gone.
    definirPastaPrograma({});
    m_pasta.reset();
}

void TstVisaoDados::carregarGrid_data()
{
    QTest::addColumn<QStringList>("origem");
    QTest::addColumn<bool>("soSelecao");
    QTest::addColumn<VisaoDados::Bloco>("bloco");
    QTest::addColumn<QStringList>("esperado");

    const QStringList origem =
        L({"email|nome|cidade", "a@x.com|Ana|Rio", "b@x.com|Bia|Natal", "c@x.com|Caio|Belém"});
    // With soSelecao false the block is not passed at all, so its default value has no effect.
    QTest::newRow("inteira") << origem << false << VisaoDados::Bloco{} << origem;
    // The four numbers are first row, first column, last row, last column, both ends included.
    // Here rows 2 to 3 and columns 1 to 2 are copied, and the title row comes along although it
    // lies outside the block.
    QTest::newRow("bloco no meio") << origem << true << VisaoDados::Bloco{2, 1, 3, 2}
                                   << L({"nome|cidade", "Bia|Natal", "Caio|Belém"});
    // First and last column are both 0, which still means one column, not none.
    QTest::newRow("uma coluna") << origem << true << VisaoDados::Bloco{1, 0, 2, 0}
                                << L({"email", "a@x.com", "b@x.com"});
}

void TstVisaoDados::carregarGrid()
{
    QFETCH(QStringList, origem);
    QFETCH(bool, soSelecao);
    QFETCH(VisaoDados::Bloco, bloco);
    QFETCH(QStringList, esperado);
    ListGrid fonte;
    preencher(fonte, linhas(origem));
    // The target starts with five rows and four columns, larger than any expected result, so old
    // cells left behind would be noticed.
    VisaoDados v;
    preencher(v.gridDados,
              linhas(L({"velho|dado|de|antes", "1|2|3|4", "5|6|7|8", "9|9|9|9", "x"})));
    v.carregarGrid(fonte, soSelecao ? std::optional(bloco) : std::nullopt);
    QCOMPARE(conteudo(v.gridDados), linhas(esperado));
    // The source stays as it was.
    QCOMPARE(conteudo(fonte), linhas(origem));
}

void TstVisaoDados::exibirDatasetDoBanco()
{
    TdtmPrincipal dtm;
    dtm.abrirBD();
    dtm.inserirEmailInvalido(QStringLiteral("um@x.com"), QStringLiteral("caixa cheia"), true, 7, 1,
                             QDate(2024, 3, 1), QStringLiteral("eu@conta.com"));
    dtm.inserirEmailInvalido(QStringLiteral("dois@y.com"), QStringLiteral("não existe"), true, 8, 2,
                             QDate(2024, 3, 2), QStringLiteral("eu@conta.com"));
    // This record has false where the others have true, and no account; the query used below
    // leaves it out.
    dtm.inserirEmailInvalido(QStringLiteral("alheio@z.com"), {}, false, 9, 1, QDate(2024, 3, 3),
                             {});
    VisaoDados v;
    v.exibirDataset(dtm.consultarEmailsInvalidosProprios(),
                    TdtmPrincipal::camposEmailsInvalidosProprios());
    // The hidden field is not shown; one row per record.
    QCOMPARE(conteudo(v.gridDados), linhas(L({"E-mail|Cadastro|Conta|Retorno|Tipo erro",
                                              "um@x.com|2024-03-01|eu@conta.com|caixa cheia|1",
                                              "dois@y.com|2024-03-02|eu@conta.com|não existe|2"})));

    // A value under a title that is not there yet gets its column; a row past the end is added.
    v.inserirValor(3, QStringLiteral(" e-MAIL "), QStringLiteral("tres@x.com"));
    // Row 3 exists by now, added by the call above, which also matched " e-MAIL " to the first
    // title despite case and blanks. "Extra" matches none of the five titles, so it becomes column
    // 5.
    v.inserirValor(3, QStringLiteral("Extra"), QStringLiteral("z"));
    // The title row and two records made three rows; both values went into the single row added
    // after them.
    QCOMPARE(v.gridDados.rowCount(), 4);
    QCOMPARE(v.gridDados.cell(3, 0), QStringLiteral("tres@x.com"));
    QCOMPARE(v.gridDados.title(5), QStringLiteral("Extra"));
    QCOMPARE(v.gridDados.cell(3, 5), QStringLiteral("z"));
}

void TstVisaoDados::loadDados_data()
{
    // The rows below fix how the separator is chosen: tab if the second line contains one,
    // otherwise semicolon.
    QTest::addColumn<QStringList>("arquivo");
    QTest::addColumn<QStringList>("esperado");

    QTest::newRow("ponto e vírgula") << L({" email ; nome ", " a@x.com; Ana ", "b@x.com;Bia"})
                                     << L({"email|nome", "a@x.com| Ana", "b@x.com|Bia"});
    // The tab in the second line decides, so the semicolon in "Ana;Maria" is plain text.
    QTest::newRow("tab na segunda linha")
        << L({"email\tnome", "a@x.com\tAna;Maria", "b@x.com\tBia"})
        << L({"email|nome", "a@x.com|Ana;Maria", "b@x.com|Bia"});
    // The title line has a tab but the second line has none, so semicolon wins and "email\tnome"
    // remains a single title.
    QTest::newRow("tab só nos títulos")
        << L({"email\tnome;cidade", "a@x.com;Rio"}) << L({"email\tnome|cidade", "a@x.com|Rio"});
    // The longest line sets the width: three fields under one title add two columns with blank
    // titles.
    QTest::newRow("linha com mais campos")
        << L({"email", "a@x.com;Ana;Rio"}) << L({"email||", "a@x.com|Ana|Rio"});
    // A file with titles alone still gets one blank data row, here two empty cells.
    QTest::newRow("só títulos") << L({"email;nome"}) << L({"email|nome", "|"});
    // Spreadsheets save an empty first cell as a leading tab: the blanks go, the tab stays.
    QTest::newRow("primeira célula vazia, tab")
        << L({"email\tnome\tcidade", "\tAna\tRio", " \t\tRio ", "c@x.com\t\t"})
        << L({"email|nome|cidade", "|Ana|Rio", "||Rio", "c@x.com||"});
    // " ; " loses its outer blanks but keeps the separator, so it gives two empty cells instead of
    // vanishing.
    QTest::newRow("primeira célula vazia, ponto e vírgula")
        << L({"email;nome", ";Ana", " ; "}) << L({"email|nome", "|Ana", "|"});
}

void TstVisaoDados::loadDados()
{
    QFETCH(QStringList, arquivo);
    QFETCH(QStringList, esperado);
    VisaoDados v;
    // The old table has four columns, more than any expected result, so loading has to shrink the
    // grid as well as fill it.
    preencher(v.gridDados, linhas(L({"velho|x|y|z", "1|2|3|4", "5|6|7|8"})));
    v.loadDados(arquivo);
    QCOMPARE(conteudo(v.gridDados), linhas(esperado));

    // Through the file, in the encoding the reader finds.
    const QString caminho = m_pasta->filePath(QStringLiteral("dados.txt"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // No line break follows the last line, so that line has to be ended by the end of the file.
    f.write(arquivo.join(QStringLiteral("\r\n")).toUtf8());
    f.close();
    // A second view, so the result cannot come from what loadDados() left in the first.
    VisaoDados lido;
    QVERIFY(lido.abrirTexto(caminho));
    QCOMPARE(conteudo(lido.gridDados), linhas(esperado));
}

void TstVisaoDados::abrirTextoVazioOuAusente()
{
    ScriptedMessages msgs;
    VisaoDados v;
    // This table has to survive all three failed openings below.
    preencher(v.gridDados, linhas(L({"email", "a@x.com"})));
    const QString vazio = m_pasta->filePath(QStringLiteral("vazio.txt"));
    QFile f(vazio);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file has bytes but no text, and counts as empty all the same.
    f.write("  \r\n\r\n ");
    f.close();
    QVERIFY(!v.abrirTexto(vazio));
    QVERIFY(!v.abrirTexto(m_pasta->filePath(QStringLiteral("nao-existe.txt"))));
    // A workbook chosen by its extension is no text.
    const QString planilha = m_pasta->filePath(QStringLiteral("lista.xlsx"));
    QFile p(planilha);
    QVERIFY(p.open(QIODevice::WriteOnly));
    const char zip[] = "PK\x03\x04\x14\x00\x00\x00\x08\x00;email\r\n";
    // sizeof counts the zero bytes inside the array, where a string length would stop at the
    // first; the -1 drops just the terminator.
    p.write(zip, sizeof zip - 1);
    p.close();
    QVERIFY(!v.abrirTexto(planilha));
    const QStringList erros = msgs.textos(MsgErro);
    // The count is compared first so that the three indexes below are valid.
    QCOMPARE(erros.size(), 3);
    QCOMPARE(erros[0], QStringLiteral("O arquivo vazio.txt está vazio"));
    // For the absent file only the name is required in the message; the other two texts are
    // compared whole.
    QVERIFY2(erros[1].contains(QStringLiteral("nao-existe.txt")), qPrintable(erros[1]));
    QCOMPARE(erros[2], QStringLiteral("O arquivo lista.xlsx não é um arquivo de texto. Uma "
                                      "planilha precisa antes ser salva como texto ou CSV no "
                                      "programa de planilhas."));
    QCOMPARE(conteudo(v.gridDados), linhas(L({"email", "a@x.com"})));
}

void TstVisaoDados::abrirTextoGrande()
{
    // Read a piece at a time: a CR LF cut between two pieces still ends one line. The title line
    // puts a CR at the end of the first 256 KiB.
    constexpr int kLinhas = 200000;
    const QString caminho = m_pasta->filePath(QStringLiteral("grande.txt"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // After the 5-byte title each line takes 3 bytes, so the CRs after the title's lie at offsets
    // 6, 9, 12 and on. 256 KiB is 262144 bytes and the last offset, 262143, is a multiple of 3: a
    // CR, whose LF opens the next piece.
    QByteArray bytes = "abc\r\n";
    for (int i = 1; i < kLinhas; ++i)
        bytes += "x\r\n";
    f.write(bytes);
    f.close();
    VisaoDados v;
    QVERIFY(v.abrirTexto(caminho));
    // The line break at the end of the file adds no extra row.
    QCOMPARE(v.gridDados.rowCount(), kLinhas);
    QCOMPARE(v.gridDados.colCount(), 1);
    for (int r = 1; r < kLinhas; ++r) {
        if (v.gridDados.cell(r, 0) != QLatin1String("x"))
            QFAIL(qPrintable(QStringLiteral("row %1: \"%2\"").arg(r).arg(v.gridDados.cell(r, 0))));
    }
}

void TstVisaoDados::AutoSizeGrid()
{
    VisaoDados v;
    // Width = 10 per character; four blank rows at the end, three columns.
    preencher(v.gridDados, linhas(L({(S("id|nome longo|") + QString(60, u'x')).toUtf8().constData(),
                                     "1|Ana|", "||", "||", "||", "||"})));
    // Traced: "id" measures 20 and is raised to 50, "nome longo" measures 100 and the third title
    // 600, which is held at 400. Each column then gets 10 more.
    v.AutoSizeGrid([](const QString &s) { return int(s.size()) * 10; });
    QCOMPARE(v.gridDados.colWidth(0), 60);  // at least 50, plus 10
    QCOMPARE(v.gridDados.colWidth(1), 110); // 100 + 10
    QCOMPARE(v.gridDados.colWidth(2), 410); // never more
    // One blank last row dropped per column.
    QCOMPARE(v.gridDados.rowCount(), 3);
    v.AutoSizeGrid([](const QString &s) { return int(s.size()); });
    // The second call removes the last blank row and then stops: the row with Ana stays although
    // its third cell is blank.
    QCOMPARE(v.gridDados.rowCount(), 2);
    QCOMPARE(v.gridDados.cell(1, 1), QStringLiteral("Ana"));
}

void TstVisaoDados::moverColuna_data()
{
    QTest::addColumn<int>("de");
    QTest::addColumn<int>("para");
    QTest::addColumn<QStringList>("depois");
    QTest::addColumn<QList<int>>("larguras");

    // The column travels with its cells and its width. Moving "a" from 0 to 2 shifts the others
    // left, and the blank under "c" moves with its title.
    QTest::newRow("primeira para o fim")
        << 0 << 2 << L({"b|c|a", "2||1"}) << QList<int>{20, 30, 10};
    QTest::newRow("última para o início")
        << 2 << 0 << L({"c|a|b", "|1|2"}) << QList<int>{30, 10, 20};
    // Valid positions are 0 to 2, so a target of 3 changes neither cells nor widths.
    QTest::newRow("fora da tabela") << 0 << 3 << L({"a|b|c", "1|2|"}) << QList<int>{10, 20, 30};
}

void TstVisaoDados::moverColuna()
{
    QFETCH(int, de);
    QFETCH(int, para);
    QFETCH(QStringList, depois);
    QFETCH(QList<int>, larguras);
    VisaoDados v;
    preencher(v.gridDados, linhas(L({"a|b|c", "1|2"})));
    // Widths 10, 20 and 30 differ, so the order read back tells which column each one followed.
    for (int c = 0; c < 3; ++c)
        v.gridDados.setColWidth(c, (c + 1) * 10);
    v.moverColuna(de, para);
    QCOMPARE(conteudo(v.gridDados), linhas(depois));
    QList<int> vistas;
    for (int c = 0; c < 3; ++c)
        vistas << v.gridDados.colWidth(c);
    QCOMPARE(vistas, larguras);
}

void TstVisaoDados::status_data()
{
    QTest::addColumn<int>("dados");
    QTest::addColumn<int>("linha");
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("posicao");
    QTest::addColumn<QString>("quantidade");

    // Without records the labels stay and the numbers are left out, for the count too, which shows
    // no 0.
    QTest::newRow("vazia") << 0 << 0 << -1 << S("pos.: :") << S("qtd.:");
    // Row 2, column 0 is shown as "2:1": columns are counted from one, while rows need no shift
    // because row 0 holds the titles.
    QTest::newRow("com dados") << 3 << 2 << 0 << S("pos.: 2:1") << S("qtd.:3");
}

void TstVisaoDados::status()
{
    QFETCH(int, dados);
    QFETCH(int, linha);
    QFETCH(int, coluna);
    VisaoDados v;
    // The title row is added to the number of records, so three records make four rows.
    v.gridDados.setRowCount(dados + 1);
    // QTEST fetches the expected value by column name, which is why "posicao" and "quantidade" are
    // not fetched above.
    QTEST(v.textoPosicao(linha, coluna), "posicao");
    QTEST(v.textoQuantidade(), "quantidade");
}

void TstVisaoDados::temColuna_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("coluna");
    QTest::newRow("igual") << S("nome") << 1;
    // Blanks are ignored on both sides: the name has them here and the stored title is " e-mail ".
    QTest::newRow("caixa e brancos") << S("  E-Mail ") << 0;
    QTest::newRow("repetido: a primeira") << S("dup") << 2;
    QTest::newRow("ausente") << S("cidade") << -1;
    // An empty name finds nothing, which is what colunaAusente() relies on when no column has been
    // chosen.
    QTest::newRow("vazio") << S("") << -1;
}

void TstVisaoDados::temColuna()
{
    QFETCH(QString, nome);
    ListGrid g;
    preencher(g, linhas(L({" e-mail |Nome|dup|DUP", "a|b|c|d"})));
    // The :: is needed because the test slot of the same name hides the free function.
    QTEST(::temColuna(g, nome), "coluna");
}

void TstVisaoDados::utilitarios_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QStringList>("antes");
    // The first parameter is the column; a replacement also takes the text to find and the text to
    // put in its place.
    QTest::addColumn<QStringList>("parametros");
    QTest::addColumn<QStringList>("depois");

    // Holds one address in two spellings, one repeated exactly, and two blank cells written
    // differently, so that the same table serves both removals.
    const QStringList tabela = L({"email|nome", "a@x.com|Ana", " |Bia", "A@X.com |Ana2",
                                  "b@x.com| ", "|Caio", "b@x.com|Duda"});
    QTest::newRow("vazias") << S("vazias") << tabela << L({"EMAIL"})
                            << L({"email|nome", "a@x.com|Ana", "A@X.com |Ana2", "b@x.com| ",
                                  "b@x.com|Duda"});
    // When every row goes, one blank row is left under the titles.
    QTest::newRow("vazias: coluna toda em branco")
        << S("vazias") << L({"email|nome", " |Ana", "|Bia"}) << L({"email"})
        << L({"email|nome", "|"});
    QTest::newRow("repetidos ignorando caixa, vazios contam como um")
        << S("repetidos") << tabela << L({"email"})
        << L({"email|nome", "a@x.com|Ana", " |Bia", "b@x.com| "});
    QTest::newRow("repetidos pela segunda coluna")
        << S("repetidos") << L({"email|nome", "a|ANA", "b|ana", "c|Bia"}) << L({"nome"})
        << L({"email|nome", "a|ANA", "c|Bia"});
    // A changed cell is also trimmed, but one holding only blanks is left exactly as it was.
    QTest::newRow("substituir ignorando caixa")
        << S("substituir") << L({"email|nome", " a@GMAIL.com |x", "b@gmail.COM|y", "  |z"})
        << L({"email", "@gmail.com", "@empresa.com.br"})
        << L({"email|nome", "a@empresa.com.br|x", "b@empresa.com.br|y", "  |z"});
    // Every occurrence is replaced: " ab ab " becomes " a a ", then "a a" after trimming.
    QTest::newRow("substituir por nada apara")
        << S("substituir") << L({"email|nome", " ab ab |x"}) << L({"email", "b", ""})
        << L({"email|nome", "a a|x"});
    // An empty search text matches nowhere, so "zz" is never inserted.
    QTest::newRow("substituir sem texto só apara")
        << S("substituir") << L({"email|nome", " a@x.com |x", "   |y"}) << L({"email", "", "zz"})
        << L({"email|nome", "a@x.com|x", "   |y"});
}

void TstVisaoDados::utilitarios()
{
    QFETCH(QString, operacao);
    QFETCH(QStringList, antes);
    QFETCH(QStringList, parametros);
    QFETCH(QStringList, depois);
    // Both recorders are created before the operation so that it reports to them.
    RecordingProgress prog;
    ScriptedMessages msgs;
    ListGrid g;
    preencher(g, linhas(antes));
    bool ok = false;
    if (operacao == QLatin1String("vazias"))
        ok = excluirLinhasVazias(g, parametros[0]);
    else if (operacao == QLatin1String("repetidos"))
        ok = excluirRepetidos(g, parametros[0]);
    else
        ok = substituirNaColuna(g, parametros[0], parametros[1], parametros[2]);
    QVERIFY(ok);
    QCOMPARE(conteudo(g), linhas(depois));
    QCOMPARE(prog.concluido, QStringLiteral("Fim da operação"));
    // A successful run tells the user through the progress alone; no message is shown.
    QVERIFY(msgs.registros().isEmpty());
}

void TstVisaoDados::colunaAusente_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::newRow("vazias") << S("vazias");
    QTest::newRow("repetidos") << S("repetidos");
    QTest::newRow("substituir") << S("substituir");
}

void TstVisaoDados::colunaAusente()
{
    QFETCH(QString, operacao);
    RecordingProgress prog;
    ScriptedMessages msgs;
    ListGrid g;
    // The table has a repeated and a blank cell, so each operation would change it if it ran.
    const Linhas tabela = linhas(L({"email", "a", "a", ""}));
    preencher(g, tabela);
    const QString nenhuma; // nothing chosen in the list
    const bool ok = operacao == QLatin1String("vazias") ? excluirLinhasVazias(g, nenhuma)
                    : operacao == QLatin1String("repetidos")
                        ? excluirRepetidos(g, nenhuma)
                        : substituirNaColuna(g, nenhuma, S("a"), S("b"));
    QVERIFY(!ok);
    QCOMPARE(msgs.textos(MsgErro), QStringList{kSemColuna});
    QCOMPARE(conteudo(g), tabela);
    // No progress step was taken: the column is checked before any work begins.
    QCOMPARE(prog.passos, 0);
}

void TstVisaoDados::progressoDosUtilitarios()
{
    RecordingProgress prog;
    ListGrid g;
    preencher(g, linhas(L({"email", "a", "", "a", "b"})));
    QVERIFY(excluirRepetidos(g, QStringLiteral("email")));
    // Entries are "line:text". The total is 4, not 5, because the title row is not counted.
    QCOMPARE(prog.historico.mid(0, 3),
             (L({"1:Total de linhas: 4", "2:Processadas: 0", "3:Repetidos: 0"})));
    QVERIFY(prog.historico.contains(QStringLiteral("2:Processadas: 4")));
    // The second "a" is the one repeat; a single blank cell is not.
    QVERIFY(prog.historico.contains(QStringLiteral("3:Repetidos: 1")));
    QCOMPARE(prog.operacao, QStringLiteral("Atualizando tabela de dados.."));

    preencher(g, linhas(L({"email", "a", "", "b"})));
    // The recorder is reused, so the history of the first operation must go before the next one is
    // checked.
    prog.historico.clear();
    QVERIFY(excluirLinhasVazias(g, QStringLiteral("email")));
    QCOMPARE(prog.historico.mid(0, 3),
             (L({"1:Total de linhas: 3", "2:Processadas: 0", "3:Lista final: 0"})));
    // "a" is kept and gives 1, the blank leaves it at 1, and "b" brings it to the 2 checked below.
    QCOMPARE(prog.historico.mid(3, 2), (L({"2:Processadas: 1", "3:Lista final: 1"})));
    QVERIFY(prog.historico.contains(QStringLiteral("3:Lista final: 2")));

    // The grid is not refilled: the replacement works on the "a" and "b" left by the removal
    // above.
    prog.historico.clear();
    QVERIFY(
        substituirNaColuna(g, QStringLiteral("email"), QStringLiteral("a"), QStringLiteral("c")));
    QCOMPARE(prog.operacao, QStringLiteral("Substituindo valores na coluna email..."));
    QCOMPARE(prog.historico.first(), QStringLiteral("1:Processadas: 0"));
}

void TstVisaoDados::cancelamento_data()
{
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("fase");
    QTest::addColumn<int>("passo");
    QTest::addColumn<QStringList>("depois");
    // The value expected from the operation itself; it is false in every row, since a cancelled
    // run does not report success.
    QTest::addColumn<bool>("alterou");

    const QStringList antes = L({"email", "a", "", "a", "b"});
    // An empty phase means the first pass over the rows; the other name is the one shown while the
    // table is rebuilt.
    const QString passagem;
    const QString reconstrucao = S("Atualizando tabela de dados..");
    QTest::newRow("vazias, na passagem") << S("vazias") << passagem << 2 << antes << false;
    QTest::newRow("repetidos, na passagem") << S("repetidos") << passagem << 4 << antes << false;
    // A cancel while the table is rebuilt leaves it as it was.
    QTest::newRow("repetidos, na reconstrução")
        << S("repetidos") << reconstrucao << 2 << antes << false;
    QTest::newRow("vazias, na reconstrução") << S("vazias") << reconstrucao << 1 << antes << false;
    // Replacement writes straight into the grid, so by step 3 both "a" cells are already "c" and
    // stay so, though the call returns false.
    QTest::newRow("substituir: o que foi feito fica")
        << S("substituir") << passagem << 3 << L({"email", "c", "", "c", "b"}) << false;
}

void TstVisaoDados::cancelamento()
{
    QFETCH(QString, operacao);
    QFETCH(QString, fase);
    QFETCH(int, passo);
    QFETCH(QStringList, depois);
    RecordingProgress prog;
    if (fase.isEmpty()) {
        prog.cancelarNoPasso(passo);
    } else {
        prog.aoPassar = [&] {
            // Both the phase and the step must match; the step alone could fire during the first
            // pass, before the rebuild starts.
            if (prog.operacao == fase && prog.passos == passo)
                prog.gCancelou = true;
        };
    }
    ListGrid g;
    preencher(g, linhas(L({"email", "a", "", "a", "b"})));
    const bool ok = operacao == QLatin1String("vazias") ? excluirLinhasVazias(g, S("email"))
                    : operacao == QLatin1String("repetidos")
                        ? excluirRepetidos(g, S("email"))
                        : substituirNaColuna(g, S("email"), S("A"), S("c"));
    QTEST(ok, "alterou");
    QCOMPARE(conteudo(g), linhas(depois));
    // A cancel still closes the progress, lowers the cancel flag again and gives no completion
    // text.
    QVERIFY(prog.fechado);
    QVERIFY(!prog.gCancelou);
    QVERIFY(prog.concluido.isEmpty());
}

void TstVisaoDados::excluirColunas_data()
{
    QTest::addColumn<QStringList>("marcadas");
    QTest::addColumn<QStringList>("depois");
    QTest::newRow("uma") << L({"nome"}) << L({"email|dup|Dup", "a|1|2"});
    // The two titles differ only in case, and marking both removes both columns.
    QTest::newRow("títulos repetidos, ambos marcados")
        << L({"dup", "Dup"}) << L({"email|nome", "a|Ana"});
    // The grid keeps one column: both rows remain, each with a single blank cell.
    QTest::newRow("todas") << L({"email", "nome", "dup", "Dup"}) << L({"", ""});
}

void TstVisaoDados::excluirColunas()
{
    QFETCH(QStringList, marcadas);
    QFETCH(QStringList, depois);
    ListGrid g;
    preencher(g, linhas(L({"email|nome|dup|Dup", "a|Ana|1|2"})));
    ::excluirColunas(g, marcadas);
    QCOMPARE(conteudo(g), linhas(depois));
}

void TstVisaoDados::ordenacaoAlterna()
{
    VisaoDados v;
    preencher(v.gridDados, linhas(L({"n|x", "b|1", "a|2", "c|3"})));
    // The direction belongs to the view, not to a column. It starts false, the first click sorts
    // descending, and each click reverses it for the next.
    QVERIFY(!v.gOrdem);
    v.ordenarPorTitulo(0);
    QCOMPARE(conteudo(v.gridDados), linhas(L({"n|x", "c|3", "b|1", "a|2"})));
    // The next click ascends, whatever the column.
    v.ordenarPorTitulo(1);
    QCOMPARE(conteudo(v.gridDados), linhas(L({"n|x", "b|1", "a|2", "c|3"})));
    v.ordenarPorTitulo(0);
    QCOMPARE(conteudo(v.gridDados), linhas(L({"n|x", "c|3", "b|1", "a|2"})));
}

void TstVisaoDados::ordenacao_data()
{
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<bool>("descendente");
    QTest::addColumn<QStringList>("depois");

    // The three spellings of "alfa" count as equal, so the second column orders them: 2, 3, 4.
    QTest::newRow("caixa ignorada") << L({"n|i", "beta|1", "Alfa|2", "ALFA|3", "alfa|4"}) << false
                                    << L({"n|i", "Alfa|2", "ALFA|3", "alfa|4", "beta|1"});
    // Equal cells are ordered by the rest of the row, not by where they stood before.
    QTest::newRow("empate pelas outras células") << L({"n|i", "x|3", "x|1", "a|9", "x|2"}) << false
                                                 << L({"n|i", "a|9", "x|1", "x|2", "x|3"});
    // The ascending order would be a|9, x|1, x|3. Descending is its exact reverse, ties included,
    // so x|3 comes before x|1.
    QTest::newRow("descendente: o primeiro vai para o fim")
        << L({"n|i", "x|3", "x|1", "a|9"}) << true << L({"n|i", "x|3", "x|1", "a|9"});
    // Cells such as "%d %s" and "%1" must come through as plain text, never read as a format.
    QTest::newRow("acentos e porcentagem intactos")
        << L({"n|i", "Érica|100%", "%d %s|50%", "ana|%1"}) << false
        << L({"n|i", "%d %s|50%", "ana|%1", "Érica|100%"});
}

void TstVisaoDados::ordenacao()
{
    QFETCH(QStringList, antes);
    QFETCH(bool, descendente);
    ListGrid g;
    preencher(g, linhas(antes));
    QFETCH(QStringList, depois);
    ordenarPorColuna(g, 0, descendente);
    QCOMPARE(conteudo(g), linhas(depois));
}

void TstVisaoDados::dadosDaColuna()
{
    ListGrid g;
    preencher(g, linhas(L({" email|n", "a@x.com|1", " b@x.com |2", " |3"})));
    QCOMPARE(::dadosDaColuna(g, 0), QStringLiteral("email\na@x.com\n b@x.com"));
}

// Runs on a QCoreApplication, so no display is needed. The .moc include is there because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TstVisaoDados)
#include "tst_visaodados.moc"
