/*
 * Tests the list editor from bytes on disk to grid cells and back, and the block reader of text
 * and records beneath it. Most tests write a file into a temporary folder, let EditorLista open
 * it, compare the cells of its ListGrid, then save and compare the bytes. ScriptedMessages and
 * RecordingProgress, created on the stack before the work they watch, keep the messages and
 * progress steps so that a test can check them. The reader tests skip the editor and compare what
 * LeitorTexto and LeitorRegistros give for different block sizes. A slot whose name ends in _data
 * supplies the rows for the slot named before the suffix.
 */
#include "ArquivosTeste.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "dataview/ExportacaoTexto.h"
#include "listeditor/EditorLista.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Reads the grid from row 1 on, since row 0 holds the titles. Each row is read out to colCount()
// cells, so a short row comes back padded with empty strings and the expected lists must be padded
// too.
QList<QStringList> linhasDeDados(const ListGrid &g)
{
    QList<QStringList> r;
    for (int i = 1; i < g.rowCount(); ++i) {
        QStringList l;
        for (int c = 0; c < g.colCount(); ++c)
            l << g.cell(i, c);
        r << l;
    }
    return r;
}

// The cells of a grid, titles included; a single blank reads as empty, as the writer writes
// either as nothing.
QList<QStringList> celulas(const ListGrid &g)
{
    QList<QStringList> r;
    for (int i = 0; i < g.rowCount(); ++i) {
        QStringList l;
        for (int c = 0; c < g.colCount(); ++c)
            l << (g.cell(i, c) == QLatin1String(" ") ? QString() : g.cell(i, c));
        r << l;
    }
    return r;
}

// What the record reader gives for a file read `bloco` bytes at a time: the records, which
// fields were between quotes, and the format.
struct Registros {
    QList<QStringList> registros;
    QList<QList<bool>> entreAspas;
    // Set from vazio(), which lerRegistros asks before the first record is read.
    bool vazio = false;
    QChar delimitador;
    QString quebra;
    bool quebraNoFim = false;
    Codificacao codificacao = Codificacao::Ansi;
};

// Drains the reader into a Registros so that two readings of the same file can be compared field
// by field. A null `delimitador`, the default, leaves the choice to the reader; a given one is
// passed on to it.
Registros lerRegistros(const QString &caminho, qint64 bloco, QChar delimitador = {})
{
    LeitorTexto texto(caminho, bloco);
    LeitorRegistros leitor(texto, delimitador);
    Registros r;
    r.vazio = leitor.vazio();
    QStringList campos;
    QList<bool> aspas;
    while (leitor.proximo(campos, &aspas)) {
        r.registros << campos;
        r.entreAspas << aspas;
    }
    // The format is asked for only after the last record: whether the file ends in a line break
    // cannot be known before its end has been reached.
    const FormatoLista f = leitor.formato();
    r.delimitador = f.delimitador;
    r.quebra = f.quebra;
    r.quebraNoFim = f.quebraNoFim;
    r.codificacao = texto.codificacao();
    return r;
}

// A failing QCOMPARE or QVERIFY returns from this function only, not from the test that called it.
// The caller therefore has to ask QTest::currentTestFailed() before going on.
void compararRegistros(const Registros &a, const Registros &b)
{
    QCOMPARE(a.vazio, b.vazio);
    QCOMPARE(a.registros, b.registros);
    // The sizes must match before the loop, which indexes b by the positions of a.
    QCOMPARE(a.entreAspas.size(), b.entreAspas.size());
    // The four-iterator form of std::equal also compares the lengths, so a record with one quote
    // flag more or less fails instead of being read past its end.
    for (qsizetype i = 0; i < a.entreAspas.size(); ++i)
        QVERIFY(std::equal(a.entreAspas[i].begin(), a.entreAspas[i].end(), b.entreAspas[i].begin(),
                           b.entreAspas[i].end()));
    QCOMPARE(a.delimitador, b.delimitador);
    QCOMPARE(a.quebra, b.quebra);
    QCOMPARE(a.quebraNoFim, b.quebraNoFim);
    QCOMPARE(int(a.codificacao), int(b.codificacao));
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. init() and the _data slots are
// the exceptions: the first runs before each test and each data row, the others only fill the
// table of their test.
class TstEditorLista : public QObject {
    Q_OBJECT

private slots:
    void init();
    void carregador_data();
    void carregador();
    void carregadorErros();
    void arquivoNaoTextoRecusado_data();
    void arquivoNaoTextoRecusado();
    void linhaMuitoLarga();
    void vaziosSaemVazios();
    void colar_data();
    void colar();
    void colarEmBrancoLimpaAssociacao();
    void abrirUmEDepoisOutro();
    void gravador();
    void salvarComoCsv_data();
    void salvarComoCsv();
    void abrirESalvarDevolveOsBytes_data();
    void abrirESalvarDevolveOsBytes();
    void salvarEAbrirDevolveAsCelulas_data();
    void salvarEAbrirDevolveAsCelulas();
    void caracteresForaDoAnsiVaoEmUtf8();
    void paginasNaoSalvas();
    void mudancaDaGradeMarcaEditado();
    void aberturaQueFalhaNaoAssocia_data();
    void aberturaQueFalhaNaoAssocia();
    void idaEVoltaAleatoria();
    void ocupadoDuranteCargaESalvamento();
    void gravacaoQueFalhaPreservaTudo();
    void novaListaETitulos();
    void renomearColuna_data();
    void renomearColuna();
    void criarColunaSeNaoExistir();
    void registrosEmBlocos_data();
    void registrosEmBlocos();
    void textoEmBlocos_data();
    void textoEmBlocos();
    void registrosEmBlocosAleatorios();

private:
    QString escrever(const QString &nome, const QByteArray &bytes);
    // One folder serves the whole run and is removed with the object. Files left by one test are
    // still there in the next, so a test that needs a missing file must use a name that no other
    // test writes.
    QTemporaryDir m_home;
};

// Points the program's folder at the temporary one before each test, which keeps whatever the
// program stores there out of a real installation.
void TstEditorLista::init()
{
    definirPastaPrograma(m_home.path());
}

// Writes the bytes as they are and returns the full path; WriteOnly truncates, so a name used
// again holds only the new content. A plain literal passed here becomes a QByteArray that ends at
// its first NUL, which is why data with NULs is built with an explicit length.
QString TstEditorLista::escrever(const QString &nome, const QByteArray &bytes)
{
    const QString caminho = m_home.filePath(nome);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

// Pages 0, 1 and 2 are the grids gridMain, gridValidos and gridInvalidos. Their edited marks live
// in gEditou under the page number as text, with "1" for edited and "0" for not.
void TstEditorLista::mudancaDaGradeMarcaEditado()
{
    // Whatever changes a page's grid marks that page, and only it.
    EditorLista ed;
    const QString arquivo = escrever(QStringLiteral("l.csv"), "a@x.com\n");
    // All three pages start with a file and no edit, so a mark that appears later can only come
    // from the grid change under test.
    for (const int p : {0, 1, 2}) {
        ed.setArquivo(p, arquivo);
        ed.setEditou(p, false);
    }
    ed.gridValidos.setCell(1, 0, QStringLiteral("a@x.com"));
    QCOMPARE(ed.gEditou.value(QStringLiteral("1")), QStringLiteral("1"));
    QCOMPARE(ed.gEditou.value(QStringLiteral("0")), QStringLiteral("0"));
    QCOMPARE(ed.gEditou.value(QStringLiteral("2")), QStringLiteral("0"));
    // A cell given its own text again is no change.
    ed.gridMain.setCell(0, 0, ed.gridMain.title(0));
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("0"));
    QVERIFY(ed.estaSalvo(0));
    {
        // The inner scope ends the batch before the mark is checked: a change made inside a
        // BatchUpdate must have reached the page by the time the batch is destroyed.
        ListGrid::BatchUpdate lote(ed.gridMain);
        ed.gridMain.appendRow({QStringLiteral("b@x.com")});
    }
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));
    // Removing a column counts as an edit just as writing a cell or adding a row does.
    ed.gridInvalidos.removeColumn(0);
    QCOMPARE(ed.editouDaPagina(2), QStringLiteral("1"));
}

// Three ways for an opening to give no list: a file of no bytes, one of blanks and line breaks
// only, and a path where no file was written.
void TstEditorLista::aberturaQueFalhaNaoAssocia_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("criar");
    QTest::newRow("vazio") << QStringLiteral("vazio.csv") << true;
    QTest::newRow("so brancos") << QStringLiteral("brancos.csv") << true;
    QTest::newRow("inexistente") << QStringLiteral("nao-existe.csv") << false;
}

void TstEditorLista::aberturaQueFalhaNaoAssocia()
{
    // Onto the empty page: the failure is reported, the page keeps no file ("Salvar" would
    // write the empty list over it) and stays unedited.
    QFETCH(QString, nome);
    QFETCH(bool, criar);
    ScriptedMessages msgs;
    // The first letter of the name picks the content: "brancos.csv" gets blanks and breaks,
    // "vazio.csv" gets nothing.
    const QString caminho = criar ? escrever(nome, nome.startsWith(u'b') ? "  \r\n\r\n" : "")
                                  : m_home.filePath(nome);
    EditorLista ed;
    ed.setEditou(0, false);
    // abrirArquivos returns true even though the file gave nothing; the failure shows in the error
    // message, not in the return value.
    QVERIFY(ed.abrirArquivos({caminho}));
    QCOMPARE(msgs.textos(MsgErro).size(), 1);
    QCOMPARE(ed.arquivoDaPagina(0), QString());
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("0"));
    QVERIFY(ed.gridMain.rowIsBlank(1));
    // An empty page has two rows, the titles and one blank data row, so a count of 2 means that
    // nothing was added.
    QCOMPARE(ed.gridMain.rowCount(), 2);
}

// Each row pairs the bytes of a file with the data rows expected in the grid. Between them they
// fix the order of the delimiters when opening a file: tab before semicolon, semicolon before
// comma. Thus "a\tb;c" gives the two fields "a" and "b;c".
void TstEditorLista::carregador_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("linhas");
    using L = QList<QStringList>;
    QTest::newRow("tab antes de ponto e virgula") << QByteArray("a\tb;c\r\nd\te\r\n") << L{{QStringLiteral("a"), QStringLiteral("b;c")}, {QStringLiteral("d"), QStringLiteral("e")}};
    QTest::newRow("ponto e virgula antes de virgula") << QByteArray("a;b,c\n") << L{{QStringLiteral("a"), QStringLiteral("b,c")}};
    QTest::newRow("virgula") << QByteArray("a,b\n") << L{{QStringLiteral("a"), QStringLiteral("b")}};
    QTest::newRow("campo vazio fica vazio")
        << QByteArray("a;;c\n") << L{{QStringLiteral("a"), QString(), QStringLiteral("c")}};
    QTest::newRow("campo vazio entre aspas fica vazio")
        << QByteArray("\"a\";\"\";\"c\"\n")
        << L{{QStringLiteral("a"), QString(), QStringLiteral("c")}};
    QTest::newRow("branco depois do delimitador some") << QByteArray("a; b\n") << L{{QStringLiteral("a"), QStringLiteral("b")}};
    // The grid grows to the widest record, and the earlier rows read as empty in the new columns.
    // Here the records have 2, 3 and 4 fields, so all three rows are expected with 4 cells.
    QTest::newRow("campos a mais ganham colunas")
        << QByteArray("a;b\nc;d;e\nf;\"g\";h;\"i\"\n")
        << L{{QStringLiteral("a"), QStringLiteral("b"), QString(), QString()},
             {QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"), QString()},
             {QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i")}};
    QTest::newRow("aspas protegem o delimitador")
        << QByteArray("\"Silva, Ana\",\"SP\"\n")
        << L{{QStringLiteral("Silva, Ana"), QStringLiteral("SP")}};
    // The semicolon would win over the comma, but it stands between quotes and is not counted, so
    // the comma splits the line into "x;y" and "z".
    QTest::newRow("delimitador entre aspas nao conta")
        << QByteArray("\"x;y\",z\n") << L{{QStringLiteral("x;y"), QStringLiteral("z")}};
    QTest::newRow("aspas dobradas")
        << QByteArray("a;\"diz \"\"oi\"\"\";c\n")
        << L{{QStringLiteral("a"), QStringLiteral("diz \"oi\""), QStringLiteral("c")}};
    QTest::newRow("quebra entre aspas")
        << QByteArray("a;\"um\r\ndois\";c\r\nd;e;f\r\n")
        << L{{QStringLiteral("a"), QStringLiteral("um\r\ndois"), QStringLiteral("c")},
             {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}};
    // A quote inside an unquoted field is dropped and the text around it joined: Jo"ao becomes
    // Joao.
    QTest::newRow("aspas no meio somem")
        << QByteArray("Jo\"ao;x\n") << L{{QStringLiteral("Joao"), QStringLiteral("x")}};
    // An opening quote with no partner must not swallow the rest of the file. It is dropped, and
    // the semicolon and the line break after it work as usual, giving two rows of two fields.
    QTest::newRow("aspas que nao fecham") << QByteArray("\"Joao;x\nbia;y\n")
                                          << L{{QStringLiteral("Joao"), QStringLiteral("x")},
                                               {QStringLiteral("bia"), QStringLiteral("y")}};
    QTest::newRow("texto depois das aspas")
        << QByteArray("\"Silva\" Ana;x;y\n")
        << L{{QStringLiteral("Silva Ana"), QStringLiteral("x"), QStringLiteral("y")}};
    QTest::newRow("utf-8 sem marca")
        << QByteArray("Jo\xC3\xA3o;x\n") << L{{QStringLiteral("João"), QStringLiteral("x")}};
    // A blank line between records is kept as a row of empty cells, unlike blank lines at the end
    // of the file.
    QTest::newRow("linha em branco no meio") << QByteArray("a;b\n\nc;d\n") << L{{QStringLiteral("a"), QStringLiteral("b")}, {QString(), QString()}, {QStringLiteral("c"), QStringLiteral("d")}};
    QTest::newRow("utf-8 com marca") << QByteArray("\xEF\xBB\xBFJos\xC3\xA9;x\n") << L{{QStringLiteral("José"), QStringLiteral("x")}};
    // The byte E9 followed by a semicolon is not valid UTF-8, so the file is read as windows-1252,
    // where E9 is é.
    QTest::newRow("windows-1252") << QByteArray("Jos\xE9;x\n") << L{{QStringLiteral("José"), QStringLiteral("x")}};
    // The length 8 is needed because the text holds zero bytes: two bytes of mark, then J,
    // semicolon and x at two bytes each.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFEJ\0;\0x\0", 8) << L{{QStringLiteral("J"), QStringLiteral("x")}};
}

// Calls the loader directly, without abrirArquivos, so the first line stays a data row even when
// it has no "@".
void TstEditorLista::carregador()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, linhas);
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ed.gridMain.clear();
    ed.gridMain.setRowCount(1);
    // The loader appends after the rows already there: start from a grid whose row 1 is used.
    ed.gridMain.setCell(1, 0, QStringLiteral("antes"));
    QCOMPARE(ed.abrirCSVTurbo(escrever(QStringLiteral("l.csv"), bytes)), EditorLista::Carga::Ok);
    QList<QStringList> obtidas = linhasDeDados(ed.gridMain);
    // The row that was there before is taken off, and only its first cell is compared: the loader
    // may have widened the grid, which pads that row with empty cells.
    QCOMPARE(obtidas.takeFirst().first(), QStringLiteral("antes"));
    QCOMPARE(obtidas, linhas);
    // The loader has to announce itself under this text and close the progress when done.
    QCOMPARE(p.operacao, QStringLiteral("Carregando dados..."));
    QVERIFY(p.fechado);
    QVERIFY(msgs.registros().isEmpty());
}

// A missing file and a blank one fail with different messages: the first names the full path, the
// second the file name alone. Blanks, tabs and line breaks count as no content.
void TstEditorLista::carregadorErros()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    const QString ausente = m_home.filePath(QStringLiteral("nao.csv"));
    QCOMPARE(ed.abrirCSVTurbo(ausente), EditorLista::Carga::Falhou);
    QCOMPARE(ed.abrirCSVTurbo(escrever(QStringLiteral("vazio.csv"), " \r\n\t\r\n")), EditorLista::Carga::Falhou);
    QCOMPARE(msgs.textos(MsgErro), (QStringList{QStringLiteral("Não foi possível abrir o arquivo: ") + ausente,
                                                QStringLiteral("O arquivo vazio.csv está vazio")}));
    QCOMPARE(ed.gridMain.rowCount(), 2);
}

void TstEditorLista::arquivoNaoTextoRecusado_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("xlsx") << QStringLiteral("lista.xlsx")
                          << QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00email;nome\r\n", 22);
    QTest::newRow("xls") << QStringLiteral("lista.xls")
                         << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0a@x.com\n", 19);
    QTest::newRow("ods") << QStringLiteral("lista.ods")
                         << QByteArray("PK\x03\x04\x0A\x00\x00\x00\x00\x00mimetypeapplication/"
                                       "vnd.oasis.opendocument.spreadsheet",
                                       64);
    // The name says .csv, so the refusal must come from the content. The literal is split after
    // \x7f because E is a hex digit and would be read as part of the escape.
    QTest::newRow("binario com nome de csv") << QStringLiteral("dados.csv")
                                             << QByteArray("\x7f"
                                                           "ELF\x02\x01\x01\0\0\0a@x.com\n",
                                                           17);
    // Plain UTF-16 text is full of zero bytes and opens well, as the "utf-16" row of
    // carregador_data shows. What is refused here is a whole NUL character, the two zero bytes
    // between a and b.
    QTest::newRow("utf-16 com nulo") << QStringLiteral("u.txt")
                                     << QByteArray("\xFF\xFE"
                                                   "a\0\0\0b\0",
                                                   8);
}

// A file that is not text must be refused without leaving a trace, whether the page is empty or
// already holds a list. The message has to name the file and tell the user how to get a text file
// out of a spreadsheet.
void TstEditorLista::arquivoNaoTextoRecusado()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, bytes);
    RecordingProgress p;
    ScriptedMessages msgs;
    const QString caminho = escrever(nome, bytes);
    const QString mensagem =
        QStringLiteral("O arquivo ") + nome +
        QStringLiteral(" não é um arquivo de texto. Uma planilha precisa antes ser salva como "
                       "texto ou CSV no programa de planilhas. Para gravar a lista como planilha, "
                       "use \"Exportar + utilitários\" e depois \"Salvar para Excel\".");
    // Onto an empty page: nothing is loaded, the page takes no file.
    EditorLista ed;
    QVERIFY(ed.abrirArquivos({caminho}));
    QCOMPARE(msgs.textos(MsgErro), QStringList{mensagem});
    // This is what a fresh page looks like: one column titled "emails" and one blank row.
    QCOMPARE(celulas(ed.gridMain), (QList<QStringList>{{QStringLiteral("emails")}, {QString()}}));
    QCOMPARE(ed.arquivoDaPagina(EditorLista::Principal), QString());
    // A page counts as saved only with a file behind it, so an untouched page without one is not
    // saved.
    QVERIFY(!ed.estaSalvo(EditorLista::Principal));

    // Onto a list of its file: the list, its file and its state stay as they were.
    const QString lista = escrever(QStringLiteral("a.csv"), "email;nome\r\nana@x.com;Ana\r\n");
    EditorLista outro;
    QVERIFY(outro.abrirArquivos({lista}));
    QVERIFY(outro.abrirArquivos({caminho}));
    QCOMPARE(celulas(outro.gridMain),
             (QList<QStringList>{{QStringLiteral("email"), QStringLiteral("nome")},
                                 {QStringLiteral("ana@x.com"), QStringLiteral("Ana")}}));
    QCOMPARE(outro.arquivoDaPagina(EditorLista::Principal), lista);
    QVERIFY(outro.estaSalvo(EditorLista::Principal));
    // The loader called directly must refuse too, which makes three refusals in all: one from `ed`
    // and two from `outro`.
    QCOMPARE(outro.abrirCSVTurbo(caminho), EditorLista::Carga::Falhou);
    QCOMPARE(msgs.textos(MsgErro), (QStringList{mensagem, mensagem, mensagem}));
}

void TstEditorLista::linhaMuitoLarga()
{
    // A line of many fields opens whole, its titles named, and saves back as it was.
    RecordingProgress p;
    ScriptedMessages msgs;
    constexpr int kCampos = 20'000;
    QByteArray texto = "a@x.com";
    for (int i = 1; i < kCampos; ++i)
        texto += ";c" + QByteArray::number(i);
    texto += "\r\nb@y.com;;z\r\n";
    const QString caminho = escrever(QStringLiteral("larga.csv"), texto);
    EditorLista ed;
    QVERIFY(ed.abrirArquivos({caminho}));
    const ListGrid &g = ed.gridMain;
    QCOMPARE(g.colCount(), kCampos);
    // The first line holds an "@", so it is data and the titles are made up, numbered from 1: the
    // column at index 19,999 is "Coluna 20000".
    QCOMPARE(g.title(kCampos - 1), QStringLiteral("Coluna %1").arg(kCampos));
    QCOMPARE(g.cell(1, kCampos - 1), QStringLiteral("c%1").arg(kCampos - 1));
    // row() gives the three fields the line had, not 20,000: a short row is not filled up when
    // loaded.
    QCOMPARE(g.row(2), (QStringList{QStringLiteral("b@y.com"), QString(), QStringLiteral("z")}));
    EditorLista::ajustarLarguras(ed.gridMain, [](const QString &s) { return int(s.size()) * 100; });
    // At 100 per character the title "Coluna 20000" alone would measure 1200, so a width of 410
    // shows the upper limit at work and not the size of the text.
    QCOMPARE(g.colWidth(kCampos - 1), 410);
    QVERIFY(ed.salvarComo(caminho));
    // The short row is written with a field for every column.
    texto.chop(2);
    QCOMPARE(lerBytes(caminho), texto + QByteArray(kCampos - 3, ';') + "\r\n");
    QVERIFY(msgs.registros().isEmpty());
}

// Follows empty fields along three ways out: the saved file, the text export and the tabulated
// text. None may put a blank where there was nothing, though the grid code uses a single blank for
// empty cells in places.
void TstEditorLista::vaziosSaemVazios()
{
    // An empty field stays empty through the editor's save and the data view's exports.
    RecordingProgress p;
    ScriptedMessages msgs;
    const QByteArray bytes("email;nome;obs\r\nana@x.com;;x\r\nbia@y.com;Bia;\r\n");
    const QString caminho = escrever(QStringLiteral("vazios.csv"), bytes);
    EditorLista ed;
    QVERIFY(ed.abrirArquivos({caminho}));
    QCOMPARE(ed.gridMain.row(1),
             (QStringList{QStringLiteral("ana@x.com"), QString(), QStringLiteral("x")}));
    QVERIFY(ed.salvarComo(caminho));
    QCOMPARE(lerBytes(caminho), bytes);
    const std::optional<QStringList> texto =
        montarExportacao(ed.gridMain, FormatoExportacao::Texto);
    QVERIFY(texto);
    QCOMPARE(*texto, (QStringList{QStringLiteral("email;nome;obs"), QStringLiteral("ana@x.com;;x"),
                                  QStringLiteral("bia@y.com;Bia;")}));
    const std::optional<QString> tabulado = montarTextoTabulado(ed.gridMain);
    QVERIFY(tabulado);
    // A tab followed by a blank and a tab, or a blank before a tab, would be a placeholder that
    // leaked into the text.
    QVERIFY2(!tabulado->contains(QStringLiteral("\t \t")) &&
                 !tabulado->contains(QStringLiteral(" \t")),
             qPrintable(*tabulado));
}

// Pasted text has its own rules. The semicolon goes before the tab here, the reverse of opening a
// file, so "a;b\tc" splits into "a" and "b\tc".
void TstEditorLista::colar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<QStringList>>("linhas");
    using L = QList<QStringList>;
    QTest::newRow("ponto e virgula antes de tab") << QStringLiteral("a;b\tc\nd;e") << L{{QStringLiteral("a"), QStringLiteral("b\tc")}, {QStringLiteral("d"), QStringLiteral("e")}};
    QTest::newRow("campos aparados, aspas fora") << QStringLiteral(" \"a\" , b ") << L{{QStringLiteral("a"), QStringLiteral("b")}};
    QTest::newRow("sem delimitador") << QStringLiteral("ana@x.com\r\nbia@y.com") << L{{QStringLiteral("ana@x.com")}, {QStringLiteral("bia@y.com")}};
    // Column 1 is empty in both lines and is removed, which leaves two columns out of three. A
    // file with the same content would keep it.
    QTest::newRow("coluna toda em branco sai") << QStringLiteral("a;;b\nc;;d") << L{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
}

// The rows pasted into the cleared grid must be the only data rows, and the paste must mark the
// page as edited because no file holds them yet.
void TstEditorLista::colar()
{
    QFETCH(QString, texto);
    QFETCH(QList<QStringList>, linhas);
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ed.gridMain.clear();
    ed.colarCheck(texto);
    QCOMPARE(linhasDeDados(ed.gridMain), linhas);
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));
}

// Pasting only blanks adds no row, yet the page loses its file. Keeping the link would let a later
// save write the empty list over that file.
void TstEditorLista::colarEmBrancoLimpaAssociacao()
{
    RecordingProgress p;
    EditorLista ed;
    ed.setArquivo(0, QStringLiteral("/x.csv"));
    ed.colarCheck(QStringLiteral("  \n "));
    QCOMPARE(ed.gridMain.rowCount(), 2);
    QCOMPARE(ed.arquivoDaPagina(0), QString());
}

// A page belongs to a file only while its content is that file's. The first opening links the
// page; the second adds to the list, after which neither file matches it.
void TstEditorLista::abrirUmEDepoisOutro()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    const QString a = escrever(QStringLiteral("a.csv"), "email;nome\r\nana@x.com;Ana\r\n");
    const QString b = escrever(QStringLiteral("b.csv"), "bia@y.com;Bia\r\n");
    QVERIFY(ed.abrirArquivos({a}));
    // Row 1 held no "@": it became the title row.
    QCOMPARE(ed.gridMain.row(0), (QStringList{QStringLiteral("email"), QStringLiteral("nome")}));
    QCOMPARE(linhasDeDados(ed.gridMain), (QList<QStringList>{{QStringLiteral("ana@x.com"), QStringLiteral("Ana")}}));
    QCOMPARE(ed.arquivoDaPagina(0), a);
    QVERIFY(ed.estaSalvo(0));
    QCOMPARE(ed.status(ed.gridMain).salvo, QStringLiteral("Sim"));

    QVERIFY(ed.abrirArquivos({b}));
    // The title row, Ana and Bia make 3 rows: b.csv was appended, and its first line stayed data
    // because it holds an "@".
    QCOMPARE(ed.gridMain.rowCount(), 3);
    // With two files mixed the page has no file and counts as edited, so saving cannot overwrite
    // a.csv or b.csv by default.
    QCOMPARE(ed.arquivoDaPagina(0), QString());
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));
    QCOMPARE(ed.status(ed.gridMain).salvo, QStringLiteral("Não"));
}

// Fixes the format of a list that came from no file: UTF-8 with a mark, commas, CRLF and quotes
// around the fields. An empty field is written with no quotes, and a quote inside a field is
// doubled, so diz "oi" becomes "diz ""oi""".
void TstEditorLista::gravador()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ListGrid &g = ed.gridMain;
    g.setColCount(3);
    g.setRow(0, {QStringLiteral("email"), QStringLiteral("nome"), QStringLiteral("obs")});
    g.setRow(1, {QStringLiteral("ana@x.com"), QString(), QStringLiteral("diz \"oi\"")});
    const QString destino = m_home.filePath(QStringLiteral("saida.csv"));
    QVERIFY(ed.salvarComo(destino));
    QCOMPARE(
        lerBytes(destino),
        QByteArray(
            "\xEF\xBB\xBF\"email\",\"nome\",\"obs\"\r\n\"ana@x.com\",,\"diz \"\"oi\"\"\"\r\n"));
    QCOMPARE(ed.arquivoDaPagina(0), destino);
    QVERIFY(ed.estaSalvo(0));
}

// The first two rows show that the extension is matched without regard to case. The last one opens
// and saves the same .csv, which has tabs in it and must keep them: the extension alone does not
// convert a file saved onto itself.
void TstEditorLista::salvarComoCsv_data()
{
    QTest::addColumn<QString>("origem");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QByteArray>("esperado"); // empty: the bytes of the file opened
    const QByteArray csv("\xEF\xBB\xBF\"nome\",\"email\"\r\n\"Jos\xC3\xA9\",\"jose@x.com\"\r\n");
    QTest::newRow("como .csv") << QStringLiteral("lista.txt") << QStringLiteral("nova.csv") << csv;
    QTest::newRow("como .CSV") << QStringLiteral("lista.txt") << QStringLiteral("NOVA.CSV") << csv;
    QTest::newRow("como .txt") << QStringLiteral("lista.txt") << QStringLiteral("copia.txt")
                               << QByteArray();
    QTest::newRow("salvar no .csv de tabs")
        << QStringLiteral("lista.csv") << QStringLiteral("lista.csv") << QByteArray();
}

void TstEditorLista::salvarComoCsv()
{
    // "Salvar como" a .csv writes quoted CSV in UTF-8; "Salvar" keeps the format of the file.
    QFETCH(QString, origem);
    QFETCH(QString, destino);
    QFETCH(QByteArray, esperado);
    RecordingProgress p;
    ScriptedMessages msgs;
    // The source has tabs and windows-1252 text, so that a conversion to CSV changes the
    // delimiter, the quotes and the encoding at once.
    const QByteArray tabs("nome\temail\r\nJos\xE9\tjose@x.com\r\n");
    if (esperado.isEmpty())
        esperado = tabs;
    EditorLista ed;
    QVERIFY(ed.abrirArquivos({escrever(origem, tabs)}));
    const QString caminho = m_home.filePath(destino);
    QVERIFY(ed.salvarComo(caminho));
    QCOMPARE(lerBytes(caminho), esperado);
    QCOMPARE(ed.arquivoDaPagina(EditorLista::Principal), caminho);
    // Saved again onto its file, the list keeps the format it was last written in.
    QVERIFY(ed.salvarComo(caminho));
    QCOMPARE(lerBytes(caminho), esperado);
}

// Formats that must survive opening and saving without an edit: encoding and mark, delimiter, line
// break, a missing break at the end, and the quoting style.
void TstEditorLista::abrirESalvarDevolveOsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("utf-8 sem marca, LF")
        << QByteArray("nome;email\nJo\xC3\xA3o;joao@uol.com.br\nConcei\xC3\xA7\xC3\xA3o;\n");
    // The first line holds an "@" and is therefore data. The page shows titles it made up, and
    // these must not be written as a new first line.
    QTest::newRow("sem linha de titulos")
        << QByteArray("Jo\xC3\xA3o;joao@uol.com.br\r\nMaria;maria@x.com\r\n");
    QTest::newRow("uma coluna sem titulo") << QByteArray("ana@x.com\nbia@y.com\n");
    QTest::newRow("utf-8 com marca")
        << QByteArray("\xEF\xBB\xBFnome,email\r\nJo\xC3\xA3o,joao@x.com\r\n");
    QTest::newRow("windows-1252") << QByteArray("nome;email\r\nJos\xE9 \x80;jose@x.com\r\n");
    // Two bytes of mark and 12 characters of two bytes make the length of 26.
    QTest::newRow("utf-16") << QByteArray("\xFF\xFEn\0;\0e\0\r\0\n\0\xE3\0;\0x\0@\0y\0\r\0\n\0",
                                          26);
    QTest::newRow("tab, sem quebra no fim") << QByteArray("nome\temail\nAna\tana@x.com");
    QTest::newRow("tudo entre aspas") << QByteArray(
        "\xEF\xBB\xBF\"email\",\"nome\"\r\n\"ana@x.com\",\r\n\"bia@y.com\",\"Bia\"\r\n");
    // Only the fields that need quotes have them: one with the delimiter, one with quotes inside
    // and one with a line break.
    QTest::newRow("aspas onde precisa")
        << QByteArray("nome,obs\n\"Silva, Ana\",\"diz \"\"oi\"\"\"\nBia,\"um\ndois\"\n");
}

// Since nothing was edited, the saved file must equal the opened one byte for byte, with no
// message shown, not even about the format.
void TstEditorLista::abrirESalvarDevolveOsBytes()
{
    QFETCH(QByteArray, bytes);
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    const QString caminho = escrever(QStringLiteral("lista.csv"), bytes);
    QVERIFY(ed.abrirArquivos({caminho}));
    QVERIFY(ed.estaSalvo(EditorLista::Principal));
    QVERIFY(ed.salvarComo(caminho));
    QCOMPARE(lerBytes(caminho), bytes);
    QVERIFY(msgs.registros().isEmpty());
}

// Each row gives the file the list starts from and how many columns it then has. The single-column
// cases matter because no delimiter is written there, so the reader must not take one from inside
// a cell.
void TstEditorLista::salvarEAbrirDevolveAsCelulas_data()
{
    QTest::addColumn<QByteArray>("origem"); // the file the list came from; empty: none
    QTest::addColumn<int>("colunas");
    QTest::newRow("lista nova") << QByteArray() << 3;
    QTest::newRow("lista nova, uma coluna") << QByteArray() << 1;
    QTest::newRow("ponto e virgula, utf-8") << QByteArray("a;b;c\nJo\xC3\xA3o;x;y\n") << 3;
    QTest::newRow("ponto e virgula, uma coluna") << QByteArray("a;b;c\nJo\xC3\xA3o;x;y\n") << 1;
    QTest::newRow("virgula, windows-1252") << QByteArray("a,b,c\r\nJos\xE9,x,y\r\n") << 3;
    QTest::newRow("tab") << QByteArray("a\tb\tc\nx\ty\tz\n") << 3;
    QTest::newRow("tudo entre aspas") << QByteArray("\"a\";\"b\";\"c\"\n") << 3;
}

// Fills a grid with cells that are hard to write, saves it, opens the result in a second editor
// and expects the same cells. Breaks, quotes, blanks at the edges and characters outside
// windows-1252 are all among them.
void TstEditorLista::salvarEAbrirDevolveAsCelulas()
{
    QFETCH(QByteArray, origem);
    QFETCH(int, colunas);
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    if (!origem.isEmpty())
        QVERIFY(ed.abrirArquivos({escrever(QStringLiteral("origem.csv"), origem)}));
    const QStringList dificeis{QStringLiteral("Silva, Ana"),
                               QStringLiteral("diz \"oi\""),
                               QStringLiteral("\""),
                               QStringLiteral("duas\nlinhas"),
                               QStringLiteral("cr\r\nlf"),
                               QStringLiteral(" branco antes"),
                               QStringLiteral("branco depois "),
                               QStringLiteral("a;b"),
                               QStringLiteral("tab\tno meio"),
                               QStringLiteral("\ttab antes"),
                               QStringLiteral("João € ção"),
                               QStringLiteral("日本"),
                               QStringLiteral("simples"),
                               QStringLiteral(" "),
                               QString()};
    ListGrid &g = ed.gridMain;
    g.clear();
    g.setColCount(colunas);
    // The titles hold no "@" while row 1 does. That is what makes the first line of the saved file
    // come back as titles and not as data.
    g.setRow(0, QStringList{QStringLiteral("nome, completo"), QStringLiteral("e;mail"),
                            QStringLiteral("obs")}
                    .mid(0, colunas));
    g.setRow(1, QStringList(colunas, QStringLiteral("ana@x.com")));
    // Each difficult text fills a whole row, so it is tried as the first, a middle and the last
    // field of a line.
    for (const QString &d : dificeis)
        g.appendRow(QStringList(colunas, d));
    // A blank last row must not be lost.
    g.appendRow({});
    // Taken through celulas, which reads the cell of a single blank as empty; the comparison after
    // reopening does the same, so that cell does not count as a difference.
    const QList<QStringList> antes = celulas(g);

    const QString destino = m_home.filePath(QStringLiteral("destino.csv"));
    QVERIFY(ed.salvarComo(destino));
    EditorLista outro;
    QVERIFY(outro.abrirArquivos({destino}));
    QCOMPARE(celulas(outro.gridMain), antes);
    QVERIFY(msgs.registros().isEmpty());
}

// Windows-1252 has no Japanese characters, so keeping the encoding would lose text. The save moves
// to UTF-8 with a mark and changes nothing else: the semicolon, the CRLF and the absence of quotes
// stay, and the page remembers the new encoding.
void TstEditorLista::caracteresForaDoAnsiVaoEmUtf8()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    const QString caminho =
        escrever(QStringLiteral("ansi.csv"), "nome;email\r\nJos\xE9;jose@x.com\r\n");
    QVERIFY(ed.abrirArquivos({caminho}));
    ed.gridMain.setCell(1, 0, QStringLiteral("José 日本"));
    QVERIFY(ed.salvarComo(caminho));
    QCOMPARE(lerBytes(caminho),
             QByteArray(
                 "\xEF\xBB\xBFnome;email\r\nJos\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC;jose@x.com\r\n"));
    QCOMPARE(ed.formatoDaPagina(EditorLista::Principal).codificacao, Codificacao::Utf8);
}

void TstEditorLista::idaEVoltaAleatoria()
{
    // Random files of awkward characters, and random grids in every kind of file: what is saved
    // opens as the same cells, and saved again unchanged it is the same bytes.
    RecordingProgress p;
    ScriptedMessages msgs;
    // No NUL: a file holding one is refused as binary (arquivoNaoTextoRecusado).
    const QString alfabeto = QStringLiteral("aé@ \t;,\"\r\nx\x01\uFEFF日");
    // A fixed seed gives the same files in every run, so a failure can be repeated.
    QRandomGenerator aleatorio(2026);
    // bounded() leaves out its upper limit, so texto(40) gives 0 to 39 characters and texto(7)
    // gives 0 to 6.
    auto texto = [&](int maximo) {
        QString t;
        for (int n = int(aleatorio.bounded(maximo)); n > 0; --n)
            t += alfabeto[aleatorio.bounded(int(alfabeto.size()))];
        return t;
    };
    const QList<QByteArray> origens{{},
                                    QByteArray("a;b\nJo\xC3\xA3o;x\n"),
                                    QByteArray("a,b\r\nJos\xE9,x\r\n"),
                                    QByteArray("a\tb\nx\ty\n"),
                                    QByteArray("\"a\";\"b\"\n")};
    const QString destino = m_home.filePath(QStringLiteral("destino.csv"));
    for (int i = 0; i < 400; ++i) {
        EditorLista ed;
        // Even turns open a random file; odd turns fill a grid by hand on top of one of the kinds
        // of file in `origens`.
        if (i % 2 == 0) {
            // The leading "x" keeps the text from being empty or all blanks, which abrirArquivos
            // would report as an error.
            const QString t = QStringLiteral("x") + texto(40);
            // On even turns i % 3 goes through 0, 2, 1, so UTF-8 with a mark, Latin-1 and UTF-8
            // without a mark all get their share. toLatin1 cannot hold 日 and puts another
            // character in its place, which does no harm: the cells are compared from the opened
            // list on.
            const QByteArray bytes = i % 3 == 0   ? "\xEF\xBB\xBF" + t.toUtf8()
                                     : i % 3 == 1 ? t.toUtf8()
                                                  : t.toLatin1();
            msgs.limpar();
            QVERIFY(ed.abrirArquivos({escrever(QStringLiteral("origem.csv"), bytes)}));
        } else {
            // i / 2 counts the odd turns, so they take the origins in order: i = 1 gives the
            // first, the empty one that means a new list, i = 3 the second, and i = 11 the first
            // again.
            const QByteArray origem = origens[(i / 2) % origens.size()];
            if (!origem.isEmpty())
                QVERIFY(ed.abrirArquivos({escrever(QStringLiteral("origem.csv"), origem)}));
            ListGrid &g = ed.gridMain;
            g.clear();
            g.setColCount(1 + int(aleatorio.bounded(3)));
            // 2 to 6 rows, so row 1 exists for the address written below.
            g.setRowCount(2 + int(aleatorio.bounded(5)));
            for (int r = 0; r < g.rowCount(); ++r) {
                for (int c = 0; c < g.colCount(); ++c)
                    g.setCell(r, c, texto(7));
            }
            // Titles as a loaded list has them: row 1 holds an address, the titles none.
            for (int c = 0; c < g.colCount(); ++c) {
                // The T keeps a title from being empty and remove() takes out any "@": "a@;"
                // becomes "Ta;". With an "@" left in it, the title line would be read back as
                // data.
                g.setCell(0, c, QString(u'T' + g.cell(0, c)).remove(u'@'));
                g.setCell(1, c, g.cell(1, c) + u'@');
            }
        }
        const QList<QStringList> antes = celulas(ed.gridMain);
        QVERIFY(ed.salvarComo(destino));
        // Kept before the second editor saves onto the same path, since that save replaces the
        // file.
        const QByteArray salvo = lerBytes(destino);
        EditorLista outro;
        QVERIFY(outro.abrirArquivos({destino}));
        QCOMPARE(celulas(outro.gridMain), antes);
        QVERIFY(outro.salvarComo(destino));
        QCOMPARE(lerBytes(destino), salvo);
    }
    QVERIFY(msgs.registros().isEmpty());
}

// A page is listed when it holds something and its content is not saved. The test takes pages in
// and out of that list by editing, adding a row and saving.
void TstEditorLista::paginasNaoSalvas()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    // Empty pages hold nothing to lose.
    QVERIFY(ed.paginasNaoSalvas().isEmpty());
    const QString caminho = escrever(QStringLiteral("a.csv"), "email\r\nana@x.com\r\n");
    QVERIFY(ed.abrirArquivos({caminho}));
    QVERIFY(ed.paginasNaoSalvas().isEmpty());
    ed.setEditou(EditorLista::Principal, true);
    // Adding a row to gridInvalidos is enough to list its page: the grid change marks it as
    // edited, and it has no file.
    gridAddInvalido(ed.gridInvalidos, QStringLiteral("x@"), QStringLiteral("Erro de sintaxe"));
    QCOMPARE(ed.paginasNaoSalvas(), (QList<int>{EditorLista::Principal, EditorLista::Invalidos}));
    // salvarComo writes the active page. Only Invalidos leaves the list afterwards; the edit in
    // Principal is still pending.
    ed.setPaginaAtiva(EditorLista::Invalidos);
    QVERIFY(ed.salvarComo(m_home.filePath(QStringLiteral("inv.csv"))));
    QCOMPARE(ed.paginasNaoSalvas(), QList<int>{EditorLista::Principal});
    QCOMPARE(EditorLista::nomePagina(EditorLista::Validos), QStringLiteral("Válidos"));
}

// ocupado() has to be true while work is going on, when the progress steps may let other events
// in, and false again once it ends.
void TstEditorLista::ocupadoDuranteCargaESalvamento()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    QList<bool> vistos;
    // Runs at each progress step and notes whether the editor calls itself busy at that moment.
    p.aoPassar = [&] { vistos << ed.ocupado(); };
    QVERIFY(!ed.ocupado());
    QVERIFY(ed.abrirArquivos({escrever(QStringLiteral("a.csv"), "ana@x.com\n")}));
    ed.colarCheck(QStringLiteral("bia@y.com"));
    QVERIFY(ed.salvarComo(m_home.filePath(QStringLiteral("b.csv"))));
    // One step each for the opening, the paste and the save.
    QCOMPARE(vistos, (QList<bool>{true, true, true}));
    QVERIFY(!ed.ocupado());
}

// Covers two ways for a save to end early: a destination that cannot be created and a cancel by
// the user. Both return false; the first reports an error, the second only an information message.
void TstEditorLista::gravacaoQueFalhaPreservaTudo()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ed.setArquivo(0, QStringLiteral("/antes.csv"));
    ed.setEditou(0, true);
    // The folders nao/existe are never created, so the file cannot be opened for writing.
    const QString impossivel = m_home.filePath(QStringLiteral("nao/existe/saida.csv"));
    QVERIFY(!ed.salvarComo(impossivel));
    QCOMPARE(msgs.textos(MsgErro).size(), 1);
    QVERIFY(msgs.textos(MsgErro).first().contains(impossivel));
    // The page keeps its earlier file and its edited mark, so the list still counts as unsaved and
    // can be saved elsewhere.
    QCOMPARE(ed.arquivoDaPagina(0), QStringLiteral("/antes.csv"));
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));

    // A cancelled save writes nothing: the file there stays whole.
    const QString existente = escrever(QStringLiteral("velho.csv"), "velho\r\n");
    // Cancels at the first step of the save. The old content must survive, so the destination may
    // not be emptied before the new text is complete.
    p.cancelarNoPasso(1);
    QVERIFY(!ed.salvarComo(existente));
    QCOMPARE(lerBytes(existente), QByteArray("velho\r\n"));
    QCOMPARE(msgs.textos(MsgInformacao), QStringList{QStringLiteral("Procedimento cancelado")});
}

// Walks one grid through the title operations in sequence; each block starts from the state the
// one before it left.
void TstEditorLista::novaListaETitulos()
{
    RecordingProgress p;
    EditorLista ed;
    ListGrid &g = ed.gridMain;
    g.setColCount(2);
    g.setRow(0, {QStringLiteral("email"), QStringLiteral("nome")});
    g.setRow(1, {QStringLiteral("a@x.com"), QStringLiteral("A")});
    ed.setArquivo(0, QStringLiteral("/a.csv"));
    // With false the titles stay and the data gives way to one blank row; the page also loses its
    // file, so the old one is not overwritten by the new list. With true, further down, the
    // columns go as well and a single untitled one remains.
    QCOMPARE(ed.novaLista(g, false), 1);
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("email"), QStringLiteral("nome")}));
    QCOMPARE(g.rowCount(), 2);
    QVERIFY(g.rowIsBlank(1));
    QCOMPARE(ed.arquivoDaPagina(0), QString());
    ed.novaLista(g, true);
    QCOMPARE(g.colCount(), 1);
    QCOMPARE(g.title(0), QString());

    g.setColCount(3);
    g.setRow(1, {QStringLiteral("x"), QString(), QStringLiteral("z")});
    // Row 1 moves up to be the titles, and its empty cell becomes a single blank there. The row
    // count stays at 2 because the grid keeps a data row.
    ed.setColunaPrimeiraLinha(g, 1);
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("z")}));
    QCOMPARE(g.rowCount(), 2);
    g.setRow(0, {QStringLiteral("x"), QString(), QString()});
    // The names count from 1, so the untitled columns at index 1 and 2 become "Coluna 2" and
    // "Coluna 3"; the title "x" is left alone.
    EditorLista::NomearColunasVazias(g);
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("x"), QStringLiteral("Coluna 2"), QStringLiteral("Coluna 3")}));
    QCOMPARE(EditorLista::formatColumnName(QStringLiteral("Nome Completo")), QStringLiteral("nome-completo"));
    QCOMPARE(EditorLista::listarDados(g).first(), QStringLiteral("x;Coluna 2;Coluna 3"));
}

// The answers end in a line break, as the window gives them. A title is trimmed, put in lower case
// and has its inner blanks and breaks turned into hyphens: "Nome", break, "Completo" becomes
// nome-completo. An answer with nothing in it, or a column that is not there, renames nothing.
void TstEditorLista::renomearColuna_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("resposta"); // as the value window hands it back
    QTest::addColumn<bool>("renomeou");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("simples") << 1 << QStringLiteral("emails\r\n") << true
                             << QStringLiteral("emails");
    QTest::newRow("maiusculas e brancos") << 1 << QStringLiteral("  E-mail Principal \r\n") << true
                                          << QStringLiteral("e-mail-principal");
    QTest::newRow("duas linhas") << 0 << QStringLiteral("Nome\r\nCompleto\r\n") << true
                                 << QStringLiteral("nome-completo");
    QTest::newRow("cancelado") << 1 << QString() << false << QStringLiteral("Coluna 2");
    QTest::newRow("so brancos") << 1 << QStringLiteral(" \r\n") << false
                                << QStringLiteral("Coluna 2");
    QTest::newRow("coluna inexistente") << 5 << QStringLiteral("x\r\n") << false << QString();
}

void TstEditorLista::renomearColuna()
{
    QFETCH(int, coluna);
    QFETCH(QString, resposta);
    QFETCH(bool, renomeou);
    QFETCH(QString, titulo);
    EditorLista ed;
    ListGrid &g = ed.gridMain;
    g.setColCount(2);
    g.setRow(0, {QStringLiteral("Nome"), QStringLiteral("Coluna 2")});
    g.setRow(1, {QStringLiteral("Ana"), QStringLiteral("ana@x.com")});
    ed.setEditou(EditorLista::Principal, false);
    QCOMPARE(EditorLista::renomearColuna(g, coluna, resposta), renomeou);
    // The row with column 5 has no title to look at in a grid of 2 columns; there only the return
    // value and the unchanged data count.
    if (coluna < g.colCount())
        QCOMPARE(g.title(coluna), titulo);
    QCOMPARE(g.row(1), (QStringList{QStringLiteral("Ana"), QStringLiteral("ana@x.com")}));
    // A new title is a change of the list.
    QCOMPARE(ed.editouDaPagina(EditorLista::Principal),
             renomeou ? QStringLiteral("1") : QStringLiteral("0"));
}

// Looks a column up by title and creates it when it is missing, returning its index either way.
void TstEditorLista::criarColunaSeNaoExistir()
{
    ListGrid g;
    g.setColCount(2);
    g.setCell(0, 1, QStringLiteral("nome"));
    // Column 0 holds nothing at all: the last column takes the title.
    QCOMPARE(EditorLista::criarColunaSeNaoExistir(g, QStringLiteral("#dominio"), 80), 1);
    QCOMPARE(g.title(1), QStringLiteral("#dominio"));
    // Now column 0 has data, so "#nome" gets a new column at the end, index 2. Asking for "#NOME"
    // finds that same column, since case is ignored, and adds none.
    g.setCell(1, 0, QStringLiteral("a@x.com"));
    QCOMPARE(EditorLista::criarColunaSeNaoExistir(g, QStringLiteral("#nome"), 80), 2);
    QCOMPARE(EditorLista::criarColunaSeNaoExistir(g, QStringLiteral("#NOME"), 80), 2);
    // No column is titled "primeiro", so one is created at index 3 before the value goes into row
    // 1. Its width is 100, not the 80 passed in the calls above.
    EditorLista::colunaSetValue(g, 1, QStringLiteral("Ana"), QStringLiteral("primeiro"));
    QCOMPARE(g.cell(1, 3), QStringLiteral("Ana"));
    QCOMPARE(g.colWidth(3), 100);
}

// Each row gives the records and the format expected of the reader: the delimiter, the line break,
// and whether the file ends in one.
void TstEditorLista::registrosEmBlocos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("registros");
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<QString>("quebra");
    QTest::addColumn<bool>("quebraNoFim");
    using L = QList<QStringList>;
    const QString x(60, u'x');
    const QString y(60, u'y');
    // The quoted field has 60 + 2 + 60 = 122 characters, far more than the small blocks, so the
    // reader must carry the open quote over many reads.
    QTest::newRow("quebra entre aspas maior que os blocos")
        << QByteArray("a;\"" + x.toLatin1() + "\r\n" + y.toLatin1() + "\";c\r\nd;e;f\r\n")
        << L{{QStringLiteral("a"), x + QStringLiteral("\r\n") + y, QStringLiteral("c")},
             {QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}}
        << QStringLiteral(";") << QStringLiteral("\r\n") << true;
    QTest::newRow("linhas em branco e brancos no fim nao sao registros")
        << QByteArray("a;b\r\nc;d\r\n\r\n  \t\r\n")
        << L{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}}
        << QStringLiteral(";") << QStringLiteral("\r\n") << true;
    // A tab would win over the comma, but this one ends the only record and is trimmed as a blank,
    // so the comma is the delimiter.
    QTest::newRow("um registro: o tab do fim nao e delimitador")
        << QByteArray("a,b\t\n\n") << L{{QStringLiteral("a"), QStringLiteral("b")}}
        << QStringLiteral(",") << QStringLiteral("\n") << true;
    // The blank lines at the start end in CRLF, yet the break reported is the LF after the first
    // record: leading blanks are skipped and do not decide the format.
    QTest::newRow("brancos no comeco")
        << QByteArray(" \t\r\n\r\n a;b\nc;d")
        << L{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}}
        << QStringLiteral(";") << QStringLiteral("\n") << false;
    QTest::newRow("cr sozinho") << QByteArray("a;b\rc;d\r")
                                << L{{QStringLiteral("a"), QStringLiteral("b")},
                                     {QStringLiteral("c"), QStringLiteral("d")}}
                                << QStringLiteral(";") << QStringLiteral("\r") << true;
    // Blank lines between records come out as records with no fields. With no delimiter anywhere
    // in the file, the comma is reported.
    QTest::newRow("linhas em branco no meio")
        << QByteArray("a\n\n\nb\n") << L{{QStringLiteral("a")}, {}, {}, {QStringLiteral("b")}}
        << QStringLiteral(",") << QStringLiteral("\n") << true;
    QTest::newRow("aspas do primeiro registro escondem o tab")
        << QByteArray("\"a\tb\";c\r\n\"d\r\ne\";f\r\n")
        << L{{QStringLiteral("a\tb"), QStringLiteral("c")},
             {QStringLiteral("d\r\ne"), QStringLiteral("f")}}
        << QStringLiteral(";") << QStringLiteral("\r\n") << true;
    QTest::newRow("aspas que nunca fecham")
        << QByteArray("\"a;b\nc;d\n")
        << L{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}}
        << QStringLiteral(";") << QStringLiteral("\n") << true;
    // Characters of 2, 3 and 4 bytes, which the small blocks cut in the middle; the reader has to
    // hold the first bytes until the rest arrive.
    QTest::newRow("utf-8 partido entre blocos")
        << QByteArray("Jo\xC3\xA3o;S\xC3\xA3o Paulo\n\xE2\x82\xAC;\xF0\x9F\x98\x80\n")
        << L{{QStringLiteral("João"), QStringLiteral("São Paulo")},
             {QStringLiteral("€"), QStringLiteral("\U0001F600")}}
        << QStringLiteral(";") << QStringLiteral("\n") << true;
}

// Small blocks put a cut at nearly any point, such as between CR and LF or between two quotes,
// while kBloco takes these files in one read.
void TstEditorLista::registrosEmBlocos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, registros);
    QFETCH(QString, delimitador);
    QFETCH(QString, quebra);
    QFETCH(bool, quebraNoFim);
    const QString caminho = escrever(QStringLiteral("blocos.csv"), bytes);
    // The same records and format whatever the size of the blocks read, down to one byte.
    for (const qint64 bloco : {qint64(1), qint64(2), qint64(3), qint64(7), LeitorTexto::kBloco}) {
        const Registros r = lerRegistros(caminho, bloco);
        QCOMPARE(r.registros, registros);
        QCOMPARE(r.delimitador, delimitador.front());
        QCOMPARE(r.quebra, quebra);
        QCOMPARE(r.quebraNoFim, quebraNoFim);
        QVERIFY(!r.vazio);
    }
}

// Holds damaged text as well as good text: cut sequences, lone surrogates and a stray last byte
// are the places where decoding in pieces could differ from decoding at once.
void TstEditorLista::textoEmBlocos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codificacao");
    // The mark settles the encoding, so the invalid bytes do not turn the file into windows-1252
    // as they would without it.
    QTest::newRow("utf-8 com bytes invalidos entre as quebras")
        << QByteArray("\xEF\xBB\xBF"
                      "a\xE2\x82\r\nb\xE9\xC3\xA9\xF0\x9F\r\xC3")
        << int(Codificacao::Utf8);
    QTest::newRow("utf-8 sem marca") << QByteArray("a\xC3\xA3\xE2\x82\xAC\xF0\x9F\x98\x80\r\nb")
                                     << int(Codificacao::Utf8SemMarca);
    QTest::newRow("segunda marca")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\r\na") << int(Codificacao::Utf8);
    QTest::newRow("windows-1252") << QByteArray("Jos\xE9\x80\x81\r\n\xEF\xBB")
                                  << int(Codificacao::Ansi);
    // Two bytes of mark, eight units of two bytes and one byte left over make 19. The first two
    // surrogates form a pair; the later ones stand alone.
    QTest::newRow("utf-16 com substitutos sozinhos e byte a mais")
        << QByteArray("\xFF\xFE"
                      "a\0\x3D\xD8\x00\xDE\x3D\xD8\r\0\x00\xDE"
                      "b\0\x3D\xD8\x41",
                      19)
        << int(Codificacao::Utf16LE);
    QTest::newRow("utf-16 big endian")
        << QByteArray("\xFE\xFF\0a\xD8\x3D\xDE\x00\0\n", 10) << int(Codificacao::Utf16BE);
}

void TstEditorLista::textoEmBlocos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codificacao);
    // The whole file decoded at once is what the pieces give joined, however the blocks cut the
    // bytes, valid characters or not.
    const Codificacao c = Codificacao(codificacao);
    QStringDecoder d = c == Codificacao::Ansi      ? QStringDecoder("windows-1252")
                       : c == Codificacao::Utf16LE ? QStringDecoder(QStringDecoder::Utf16LE)
                       : c == Codificacao::Utf16BE ? QStringDecoder(QStringDecoder::Utf16BE)
                                                   : QStringDecoder(QStringDecoder::Utf8);
    // The decoder gets the bytes without the mark, which marcaDe measures for the encoding; it has
    // no length where the encoding has no mark.
    const QString todo = d.decode(QByteArrayView(bytes).sliced(marcaDe(c).size()));
    const QString caminho = escrever(QStringLiteral("texto.txt"), bytes);
    for (qint64 bloco = 1; bloco <= 9; ++bloco) {
        LeitorTexto leitor(caminho, bloco);
        QCOMPARE(int(leitor.codificacao()), codificacao);
        QString t;
        // ler adds its piece to t and returns false at the end, so the loop needs no body and t
        // ends up holding the whole text.
        while (leitor.ler(t)) {
        }
        QCOMPARE(t, todo);
    }
    Codificacao lida = Codificacao::Ansi;
    QCOMPARE(lerTexto(caminho, &lida), todo);
    QCOMPARE(int(lida), codificacao);
}

void TstEditorLista::registrosEmBlocosAleatorios()
{
    // Random texts of the characters that matter to the reader, read a few bytes at a time and
    // all at once: the same records, quotes and format.
    const QList<QByteArray> pecas{
        "a",  "xy", "@",  " ",    "\t",       ";",    ",",
        "\"", "\r", "\n", "\r\n", "\xC3\xA9", "\xE9", QByteArray(1, '\0')};
    QRandomGenerator aleatorio(1212);
    const QString caminho = m_home.filePath(QStringLiteral("aleatorio.csv"));
    for (int i = 0; i < 300; ++i) {
        // Every fourth file starts with a mark, so invalid bytes are tried both with the encoding
        // settled and with it still to be found out.
        QByteArray bytes = i % 4 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (int n = int(aleatorio.bounded(60)); n > 0; --n)
            bytes += pecas[aleatorio.bounded(int(pecas.size()))];
        escrever(QStringLiteral("aleatorio.csv"), bytes);
        // Every fifth file is read with the semicolon imposed; the others leave the choice to the
        // reader, which must reach the same one from small blocks.
        const QChar delimitador = i % 5 == 0 ? QChar(u';') : QChar();
        const Registros inteiro = lerRegistros(caminho, LeitorTexto::kBloco, delimitador);
        // Blocks of 1 to 6 bytes, against the one large block of the reading before.
        const Registros emBlocos = lerRegistros(caminho, 1 + aleatorio.bounded(6), delimitador);
        compararRegistros(emBlocos, inteiro);
        // compararRegistros returns here even after a failure, so the loop has to stop by itself.
        // The bytes are printed in hex because the text may hold NULs and breaks that would not
        // show.
        if (QTest::currentTestFailed()) {
            qWarning() << "bytes:" << bytes.toHex();
            return;
        }
    }
}

// Runs the tests without a GUI application. The .moc include that follows is needed because a
// class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstEditorLista)
#include "tst_editorlista.moc"
