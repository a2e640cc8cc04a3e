// The tables below are plain literals: cells read better without a wrapper around each.
#undef QT_NO_CAST_FROM_ASCII

#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/ComparadorTexto.h"
#include "base/Erro.h"
#include "base/Util.h"
#include "dataview/UtilitariosColuna.h"
#include "listeditor/EditorLista.h"
#include "listeditor/ExclusaoListas.h"
#include "listeditor/IdentificacaoNomes.h"
#include "listeditor/LimpezaLinhas.h"
#include "listeditor/OperacoesColuna.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <numeric>
#include <string>

using Linhas = QList<QStringList>;
// QTest stores the cells of a data table by meta-type, so the alias is declared as one for
// addColumn and QFETCH to carry whole grids.
Q_DECLARE_METATYPE(Linhas)

namespace {

// Rebuilds the grid from scratch: titles in row 0, data from row 1. The column count is set from
// the titles first, so a data row may be shorter than the titles.
void montar(ListGrid &g, const QStringList &titulos, const Linhas &linhas)
{
    ListGrid::BatchUpdate lote(g);
    g.clear();
    g.setColCount(int(titulos.size()));
    g.setRow(0, titulos);
    // Two rows are the minimum, the titles and one blank data row. No lines give 2 rows and four
    // lines give 5. The tests expect the same shape after an operation removes every line.
    g.setRowCount(std::max(2, int(linhas.size()) + 1));
    for (int i = 0; i < linhas.size(); ++i)
        g.setRow(i + 1, linhas[i]);
}

Linhas dados(const ListGrid &g)
{
    Linhas r;
    for (int i = 1; i < g.rowCount(); ++i) {
        QStringList l;
        for (int c = 0; c < g.colCount(); ++c)
            l << g.cell(i, c);
        r << l;
    }
    return r;
}

QStringList titulos(const ListGrid &g)
{
    QStringList t;
    for (int c = 0; c < g.colCount(); ++c)
        t << g.title(c);
    return t;
}

// One column of values as rows.
Linhas coluna(const QStringList &valores)
{
    Linhas r;
    for (const QString &v : valores)
        r << QStringList{v};
    return r;
}

// Reduces a comparison result to -1, 0 or 1. Comparers promise only the sign of what they return,
// so two of them can be checked against each other only after this step.
int sinal(int x)
{
    return x < 0 ? -1 : x > 0 ? 1 : 0;
}

} // namespace

// Tests the list editor's tools on grids built in memory. Slots ending in _data fill the table for
// the slot of the same name, which Qt Test then runs once per row. Several slots share their name
// with the function they test, so inside the class that function has to be called with a leading
// "::".
class TstFerramentasLista : public QObject {
    Q_OBJECT

private slots:
    void init();
    void comparadorIgualAoCollator();
    void ordenarSemDuplicadosDeixaOPrimeiro();
    void ordenarSemDuplicadosComoOComparador_data();
    void ordenarSemDuplicadosComoOComparador();
    void ordenar_data();
    void ordenar();
    void ordenarInformaEtapas();
    void ordenarComoOComparador_data();
    void ordenarComoOComparador();
    void cliqueTitulo();
    void repetidos_data();
    void repetidos();
    void repetidosCancelado();
    void linhasEmBrancoEColunasSemConteudo();
    void deletarSelecionados();
    void editarColuna_data();
    void editarColuna();
    void copiar();
    void localizar_data();
    void localizar();
    void colunas();
    void exclusao_data();
    void exclusao();
    void exclusaoSemCorrespondencia();
    void exclusaoComoRecarga_data();
    void exclusaoComoRecarga();
    void exclusaoComVariasColunasAvisa();
    void seletiva_data();
    void seletiva();
    void seletivaRecusaOutraColuna();
    void seletivaCancelada();
    void sortByLength_data();
    void sortByLength();
    void nomes_data();
    void nomes();
    void nomesReescreveODicionario();
    void nomesComColuna0Vazia();
    void gerar();
    void extrator_data();
    void extrator();

private:
    QString arquivo(const QString &nome, const QString &texto);
    // One temporary folder serves the whole run and is removed with the test object. Files written
    // under the same name replace each other.
    QTemporaryDir m_home;
};

// Qt Test calls this before each test function and each data row, so no test relies on an earlier
// one having set the program folder.
void TstFerramentasLista::init()
{
    definirPastaPrograma(m_home.path());
}

// Writes a file into the temporary folder and returns its path. A failure to open it aborts the
// whole run, since what follows would otherwise read a leftover or absent file.
QString TstFerramentasLista::arquivo(const QString &nome, const QString &texto)
{
    const QString caminho = m_home.filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(caminho));
    // The file is not opened in text mode, so "\n" and "\r\n" reach the code under test exactly as
    // the data row wrote them. The file closes when this function returns, before anyone reads it.
    f.write(texto.toUtf8());
    return caminho;
}

// Uses QCollator as the reference for ComparadorTexto. Random pairs are compared by three routes,
// plain texts, prepared keys and byte keys, and each route must agree with the collator on the
// sign.
void TstFerramentasLista::comparadorIgualAoCollator()
{
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const ComparadorTexto comparador;
    // Accented Portuguese words take the table too.
    QVERIFY(comparador.chave(QStringLiteral("Ação, João e Conceição")).tabela);
    // Control characters and punctuation are included along with letters and digits, because a
    // collator may skip or weigh them differently from a plain character comparison.
    QString alfabeto = QStringLiteral("\t\n\x01\x1f\x7f-_.@'\"%;,!#$&()*+/:<=>?[\\]^`{|}~ ");
    for (char16_t c = u'0'; c <= u'9'; ++c)
        alfabeto += QChar(c);
    alfabeto += QStringLiteral("aAbBcCeEoOzZçÇéÉãõáâêíóôúüàÁÃÔºªßǅ");
    // Loose marks: below (dot) and above (acute, tilde), which decomposing reorders.
    alfabeto += QChar(0x0323);
    alfabeto += QChar(0x0301);
    alfabeto += QChar(0x0303);
    // A fixed seed gives the same texts on each run, so a failing pair can be reproduced.
    QRandomGenerator aleatorio(1234);
    // Gives 0 to 6 characters, so empty texts are compared too.
    const auto texto = [&] {
        QString s;
        const int n = int(aleatorio.bounded(7));
        for (int i = 0; i < n; ++i)
            s += alfabeto[qsizetype(aleatorio.bounded(int(alfabeto.size())))];
        return s;
    };
    for (int i = 0; i < 40000; ++i) {
        const QString a = texto();
        // Texts that differ only a little are the ones the accents decide.
        QString b = i % 2 ? texto() : a;
        // On even rounds b is a copy of a with one character replaced, possibly by the same one.
        // An empty a has nothing to replace, so that pair stays equal. Odd rounds compare two
        // independent texts.
        if (i % 2 == 0 && !b.isEmpty())
            b[qsizetype(aleatorio.bounded(int(b.size())))] =
                alfabeto[qsizetype(aleatorio.bounded(int(alfabeto.size())))];
        const int esperado = sinal(collator.compare(a, b));
        QCOMPARE(sinal(comparador.compare(a, b)), esperado);
        QCOMPARE(sinal(comparador.compare(comparador.chave(a), comparador.chave(b))), esperado);
        // Byte keys, also from Latin-1 and followed by another key, when the table covers both.
        std::string ka;
        std::string kb;
        // A false result means that the table does not cover the text. Such a pair has no byte
        // keys to check and was already tested by the other two routes.
        if (comparador.acrescentarChave(ka, a) && comparador.acrescentarChave(kb, b)) {
            // std::string compares its characters as unsigned bytes, so the keys must carry the
            // collation order in their raw bytes.
            QCOMPARE(sinal(ka.compare(kb)), esperado);
            // With another key behind each, the first difference must still decide. If the key of
            // one text were just the beginning of another's, the bytes of the following key would
            // be compared with the rest of the longer one and could turn the order round.
            QCOMPARE(sinal((ka + ka).compare(kb + ka)), esperado);
            std::string latina;
            const QByteArray l1 = a.toLatin1();
            // toLatin1 replaces what it cannot represent, so converting back and comparing lets
            // through only the texts that really fit in Latin-1.
            if (QString::fromLatin1(l1) == a) {
                QVERIFY(comparador.acrescentarChave(latina, QLatin1StringView(l1)));
                // Both encodings must give identical bytes, not merely the same order, since keys
                // made from either may be compared with each other.
                QCOMPARE(latina, ka);
            }
        }
    }
}

// In the sample, "A" comes before "a" and "b" before "B", so the later spellings go. "a\tb" and
// "ab" compare as equal but differ in their characters, so both stay, and "Ab" goes as a repeat of
// "ab".
void TstFerramentasLista::ordenarSemDuplicadosDeixaOPrimeiro()
{
    // Equal but for case: the first stays. A tab the collator skips makes no duplicate.
    QCOMPARE(ordenarSemDuplicados({"b", "A", "a", "B", "a\tb", "ab", "Ab"}),
             (QStringList{"A", "a\tb", "ab", "b"}));
}

void TstFerramentasLista::ordenarSemDuplicadosComoOComparador_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("foraDaTabela");
    QTest::newRow("poucas") << 3000 << false;
    // Enough lines for the keys to be made on two threads.
    QTest::newRow("muitas") << 120000 << false;
    // The text the table does not cover comes last, after keys can already have been made for the
    // lines before it. The result must still be ordered as the comparer orders the whole list.
    QTest::newRow("muitas, a última fora da tabela") << 120000 << true;
}

void TstFerramentasLista::ordenarSemDuplicadosComoOComparador()
{
    // A stable sort by the comparer, one text at a time, then in each run of equal texts the
    // first of those equal but for case.
    QFETCH(int, linhas);
    QFETCH(bool, foraDaTabela);
    QRandomGenerator aleatorio(8765);
    // So few pieces, joined zero to four at a time, produce many repeats, texts differing only in
    // case or accent, and texts that differ only by a tab.
    const QStringList pedacos{"", "a", "A", "ab", "Ab", "b", "é", "É", "e", " ", "x.y", "\t", "%"};
    QStringList entrada;
    for (int i = 0; i < linhas; ++i) {
        QString t;
        for (int k = int(aleatorio.bounded(5)); k > 0; --k)
            t += pedacos[qsizetype(aleatorio.bounded(int(pedacos.size())))];
        entrada << t;
    }
    if (foraDaTabela)
        entrada.last() = QStringLiteral("日本");
    const ComparadorTexto comparador;
    std::vector<ComparadorTexto::Chave> chaves;
    for (const QString &t : std::as_const(entrada))
        chaves.push_back(comparador.chave(t));
    std::vector<int> ordem(chaves.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    // The sort works on indexes and is stable, so equal texts stay in input order. That is what
    // makes "the first" in a run mean the first in the input.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        return comparador.compare(chaves[std::size_t(a)], chaves[std::size_t(b)]) < 0;
    });
    QStringList esperado;
    // Lower-case forms already taken within the current run of equal texts. For "a\tb", "ab", "Ab"
    // it holds "a\tb" and then "ab", so "Ab" is found there and dropped.
    QSet<QString> vistas;
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        // A difference from the previous text starts a new run. Texts the comparer tells apart are
        // not repeats, so the set begins empty again.
        if (i == 0 || comparador.compare(chaves[std::size_t(ordem[i - 1])],
                                         chaves[std::size_t(ordem[i])]) != 0)
            vistas.clear();
        const QString &t = entrada[ordem[i]];
        if (!vistas.contains(t.toLower())) {
            vistas.insert(t.toLower());
            esperado << t;
        }
    }
    QCOMPARE(ordenarSemDuplicados(entrada), esperado);
}

void TstFerramentasLista::ordenar_data()
{
    QTest::addColumn<Linhas>("linhas");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("desc");
    QTest::addColumn<Linhas>("esperado");
    // "A" with "2" comes before "a" with "1" in the input, yet the sorted result has them the
    // other way round. The two keys are equal, so the rest of the row decides, not the input
    // order.
    const Linhas mistas{{"b", "1"}, {"A", "2"}, {"a", "1"}, {"É", "x"}, {"f", "y"}, {"e", "z"}};
    QTest::newRow("ignora caixa, empate pela linha")
        << mistas << 0 << false
        << Linhas{{"a", "1"}, {"A", "2"}, {"b", "1"}, {"e", "z"}, {"É", "x"}, {"f", "y"}};
    // Descending is the ascending result read backwards, ties included: "A" with "2" now precedes
    // "a" with "1".
    QTest::newRow("descendente é o inverso")
        << mistas << 0 << true
        << Linhas{{"f", "y"}, {"É", "x"}, {"e", "z"}, {"b", "1"}, {"A", "2"}, {"a", "1"}};
    // The cells look like format strings or split lines. They have to come through the sort
    // character for character.
    QTest::newRow("% e quebra de linha ficam intactos")
        << Linhas{{"100%", "b"}, {"linha\nquebrada", "a"}, {"%d %s", "c"}} << 1 << false
        << Linhas{{"linha\nquebrada", "a"}, {"100%", "b"}, {"%d %s", "c"}};
    // Column 7 does not exist in a two-column grid, so no row has a key there and the comparison
    // of whole rows gives the order.
    QTest::newRow("coluna inexistente ordena pela linha")
        << Linhas{{"z", "1"}, {"m", "2"}, {"a", "3"}} << 7 << false
        << Linhas{{"a", "3"}, {"m", "2"}, {"z", "1"}};
}

// Runs one table row through the sort and also checks that the title row did not take part in it.
void TstFerramentasLista::ordenar()
{
    QFETCH(Linhas, linhas);
    QFETCH(int, col);
    QFETCH(bool, desc);
    QFETCH(Linhas, esperado);
    RecordingProgress progresso;
    ListGrid g;
    montar(g, {"emails", "outra"}, linhas);
    SortStringGrid(g, col, desc);
    QCOMPARE(dados(g), esperado);
    QCOMPARE(titulos(g), (QStringList{"emails", "outra"}));
}

void TstFerramentasLista::ordenarInformaEtapas()
{
    RecordingProgress progresso;
    ListGrid g;
    Linhas linhas;
    // The numbers go in from 200 down to 1, so the sort has real work to do.
    for (int i = 200; i > 0; --i)
        linhas << QStringList{QString::number(i)};
    montar(g, {"n"}, linhas);
    SortStringGrid(g, 0, false);
    QCOMPARE(progresso.operacao, QStringLiteral("Ordenando coluna..."));
    // The title row is counted: 201 * 3 / 10 = 60 in whole numbers, that is 20 steps for each of
    // the three stages, one per ten rows. The counts of 20 below follow from this.
    QCOMPARE(progresso.maximo, 201 * 3 / 10);
    QCOMPARE(progresso.historico.count(QStringLiteral("1:Etapa 1/3")), 20);
    QCOMPARE(progresso.historico.count(QStringLiteral("1:Etapa 2/3")), 20);
    QVERIFY(progresso.historico.contains(QStringLiteral("1:Etapa 3/3 200 de 201")));
    // The cells are compared as text, not as numbers. "1" comes first, but "99" comes last,
    // because "200" sorts among the texts beginning with "2".
    QCOMPARE(g.cell(1, 0), QStringLiteral("1"));
    QCOMPARE(g.cell(200, 0), QStringLiteral("99"));
}

void TstFerramentasLista::ordenarComoOComparador_data()
{
    QTest::addColumn<int>("linhas");
    QTest::addColumn<bool>("foraDaTabela");
    // How many of the four sorts listed in the test are run. With 4 each column is sorted both
    // ways; with 1 only the first, column 1 ascending, is done.
    QTest::addColumn<int>("ordenacoes");
    QTest::newRow("poucas") << 3000 << false << 4;
    // Enough rows for the sort to be split between two threads.
    QTest::newRow("muitas") << 120000 << false << 1;
    QTest::newRow("texto fora da tabela") << 3000 << true << 4;
}

void TstFerramentasLista::ordenarComoOComparador()
{
    // Any grid comes out as a stable sort by the column and then the whole row, each compared
    // by the comparer one text at a time: many equal keys, keys equal but for case, blanks,
    // short rows, accents, texts that begin others.
    QFETCH(int, linhas);
    QFETCH(bool, foraDaTabela);
    QFETCH(int, ordenacoes);
    QRandomGenerator aleatorio(4321);
    QStringList pedacos{"", "a", "A", "ab", "Ab", "b", "é", "e", "E", " ", "x.y", "x", "	"};
    // These two pieces are added to the random mix, so texts beyond the accented Latin ones turn
    // up throughout the grid and not just in one row.
    if (foraDaTabela)
        pedacos << QStringLiteral("€") << QStringLiteral("日本");
    const auto texto = [&] {
        QString t;
        for (int i = int(aleatorio.bounded(4)); i > 0; --i)
            t += pedacos[qsizetype(aleatorio.bounded(int(pedacos.size())))];
        return t;
    };
    Linhas entrada;
    for (int i = 0; i < linhas; ++i) {
        QStringList l{texto(), texto()};
        // About one row in five gets no third cell, which covers short rows.
        if (aleatorio.bounded(5) != 0)
            l << texto();
        entrada << l;
    }
    RecordingProgress progresso;
    ListGrid g;
    montar(g, {"a", "b", "c"}, entrada);
    // The cells are read back from the grid rather than taken from the input, because reading pads
    // short rows to three cells. The keys below index l[2], which a short input row does not have.
    const Linhas celulas = dados(g);
    const ComparadorTexto comparador;
    std::vector<std::array<ComparadorTexto::Chave, 3>> chaves;
    for (const QStringList &l : celulas)
        chaves.push_back({comparador.chave(l[0]), comparador.chave(l[1]), comparador.chave(l[2])});
    // The order of this list matters, since a smaller count in the data row stops after the first
    // entries.
    for (const auto &[col, desc] : {std::pair(1, false), {1, true}, {0, false}, {0, true}}) {
        if (ordenacoes-- == 0)
            break;
        std::vector<int> ordem(celulas.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        // Compares the chosen column first and then the three columns from the left. Rows equal in
        // all of them return false both ways, so the stable sort leaves them in input order.
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            const auto &la = chaves[std::size_t(a)];
            const auto &lb = chaves[std::size_t(b)];
            if (const int k = comparador.compare(la[col], lb[col]))
                return k < 0;
            for (int c = 0; c < 3; ++c) {
                if (const int k = comparador.compare(la[c], lb[c]))
                    return k < 0;
            }
            return false;
        });
        // Reversing the finished order also turns round the rows that compare as equal. Swapping
        // the comparison instead would leave those in input order and expect something else.
        if (desc)
            std::reverse(ordem.begin(), ordem.end());
        Linhas esperado;
        for (const int i : ordem)
            esperado << celulas[i];
        // The grid is filled again before each sort. Equal rows keep their input order, so sorting
        // the result of the previous pass would give a different outcome from the reference.
        montar(g, {"a", "b", "c"}, entrada);
        SortStringGrid(g, col, desc);
        QCOMPARE(dados(g), esperado);
    }
}

// A first click on a column sorts ascending, and further clicks on the same column switch the
// direction. Moving to another column starts ascending again, whatever the last direction was.
void TstFerramentasLista::cliqueTitulo()
{
    CliqueTitulo c;
    c.soltar(1);
    QCOMPARE(c.gDesc, false);
    c.soltar(1);
    QCOMPARE(c.gDesc, true);
    c.soltar(2);
    QCOMPARE(c.gDesc, false);
    QCOMPARE(c.gSortedColumn, 2);
    c.soltar(2);
    c.soltar(2);
    // Column 2 has now had three clicks: ascending, descending, ascending.
    QCOMPARE(c.gDesc, false);
}

void TstFerramentasLista::repetidos_data()
{
    QTest::addColumn<Linhas>("linhas");
    QTest::addColumn<Linhas>("esperado");
    QTest::newRow("fica a linha mais longa")
        << Linhas{{"a@x.com", "1"}, {"b@x.com", "2"}, {"a@x.com", "123"}, {"a@x.com", "12"}}
        << Linhas{{"a@x.com", "123"}, {"b@x.com", "2"}};
    QTest::newRow("caixa não conta")
        << Linhas{{"a@x.com", "1"}, {"A@x.com", ""}, {"a@x.com", ""}, {"b@x.com", ""}}
        << Linhas{{"a@x.com", "1"}, {"b@x.com", ""}};
    // All three values are equal once trimmed and compared without case. The row kept has 9
    // characters against 8 and 7, and its cell keeps its capitals and trailing blank: normalising
    // serves the comparison only.
    QTest::newRow("brancos nas pontas não contam")
        << Linhas{{" c@x.com", ""}, {"C@X.COM ", "2"}, {"c@x.com", ""}}
        << Linhas{{"C@X.COM ", "2"}};
    QTest::newRow("caixa fora do ASCII") << Linhas{{"JOSÉ@x.com", ""},
                                                   {"josé@x.com", "1"},
                                                   {"ΜΑΡΙΑ@x.com", ""},
                                                   {"μαρια@x.com", "1"}}
                                         << Linhas{{"josé@x.com", "1"}, {"μαρια@x.com", "1"}};
    // A data value equal to the column's title must not be taken for the title row or for a repeat
    // of it.
    QTest::newRow("igual ao título fica")
        << Linhas{{"emails", ""}, {"c", ""}} << Linhas{{"c", ""}, {"emails", ""}};
    // Both rows are equally long, so length cannot decide. The one that sorts last, with "y", is
    // kept.
    QTest::newRow("mesmo tamanho: a mais baixa na ordem")
        << Linhas{{"a", "y"}, {"a", "x"}} << Linhas{{"a", "y"}};
    // The last two addresses differ only in their final letter, so comparing outside Latin-1 has
    // to reach the end of the text.
    QTest::newRow("fora do Latin-1")
        << Linhas{{"日本@x.com", "1"}, {"日本@x.com", "日本"}, {"日本@x.con", "1"}, {"ü@x.com", ""}}
        << Linhas{{"ü@x.com", ""}, {"日本@x.com", "日本"}, {"日本@x.con", "1"}};
}

void TstFerramentasLista::repetidos()
{
    QFETCH(Linhas, linhas);
    QFETCH(Linhas, esperado);
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    ListGrid g;
    montar(g, {"emails", "x"}, linhas);
    QVERIFY(excluirRepetidos(g, 0));
    QCOMPARE(dados(g), esperado);
    QVERIFY(mensagens.registros().isEmpty());

    // The data view takes the same rows for repeats (it keeps the first of them, not the
    // longest): the same values are left.
    ListGrid v;
    // A second grid is filled from the same rows, because the first call has already changed g.
    // This overload takes the column's title instead of its index.
    montar(v, {"emails", "x"}, linhas);
    QVERIFY(::excluirRepetidos(v, QStringLiteral("emails")));
    // The two functions may keep different rows of a group and in another order. Only the
    // normalised values are comparable, so they are collected into sets.
    QSet<QString> daVisao;
    QSet<QString> doEditor;
    for (int r = 1; r < v.rowCount(); ++r)
        daVisao.insert(v.cell(r, 0).trimmed().toCaseFolded());
    for (int r = 1; r < g.rowCount(); ++r)
        doEditor.insert(g.cell(r, 0).trimmed().toCaseFolded());
    // A set would hide a repeat left behind, so the row counts are compared as well.
    QCOMPARE(v.rowCount(), g.rowCount());
    QCOMPARE(daVisao, doEditor);
}

// Cancels in the middle of the removal and checks what is left: the rows already removed stay
// removed, the others are untouched, and the cancel flag is cleared again.
void TstFerramentasLista::repetidosCancelado()
{
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    ListGrid g;
    Linhas linhas;
    // Sixty rows hold thirty values, each twice: i / 2 turns 0 and 1 into "v00", 58 and 59 into
    // "v29". Two digits keep text order equal to number order.
    for (int i = 0; i < 60; ++i)
        linhas << QStringList{QStringLiteral("v%1").arg(i / 2, 2, 10, QChar(u'0'))};
    montar(g, {"emails"}, linhas);
    int passos = 0;
    // The counter stands last in the condition, so it advances only for the steps of the
    // identifying stage that show the "Processados" caption. Steps of other stages do not bring
    // the cancel forward.
    progresso.aoPassar = [&] {
        if (progresso.operacao == QLatin1String("Identificando repetidos...") &&
            progresso.legendas[0].startsWith(QLatin1String("Processados")) && ++passos == 2)
            progresso.gCancelou = true;
    };
    int removidas = 0;
    QVERIFY(!excluirRepetidos(g, 0, &removidas));
    QCOMPARE(mensagens.textos(MsgErro), QStringList{QStringLiteral("Operação cancelada")});
    QVERIFY(!progresso.gCancelou);
    // A complete run would remove 30 rows. Anything from 1 to 29 shows that it stopped part of the
    // way.
    QVERIFY(removidas > 0 && removidas < 30);
    QCOMPARE(g.rowCount() - 1, 60 - removidas);
    // The removal works from the top: the first two rows are already distinct, while at the bottom
    // both copies of "v29" are still there.
    QCOMPARE(g.cell(1, 0), QStringLiteral("v00"));
    QCOMPARE(g.cell(2, 0), QStringLiteral("v01"));
    QCOMPARE(g.cell(g.rowCount() - 1, 0), QStringLiteral("v29"));
    QCOMPARE(g.cell(g.rowCount() - 2, 0), QStringLiteral("v29"));
}

void TstFerramentasLista::linhasEmBrancoEColunasSemConteudo()
{
    EditorLista editor;
    ListGrid &g = editor.gridMain;
    // Row 2 is blank throughout, and columns b and c hold nothing but blanks. Cells made of spaces
    // count as empty.
    montar(g, {"a", "b", "c"}, {{"1", " ", ""}, {"", "", ""}, {"3", "  ", ""}});
    excluirLinhaSeColunaBranco(g, 0);
    QCOMPARE(dados(g), (Linhas{{"1", " ", ""}, {"3", "  ", ""}}));
    excluirColunasSemConteudo(editor, g);
    QCOMPARE(titulos(g), QStringList{"a"});
    // Removing columns marks the page as edited, which the editor keeps as the text "1".
    QCOMPARE(editor.editouDaPagina(0), QStringLiteral("1"));
    // With nothing left to remove, a second pass must change nothing, in particular not take away
    // the last column.
    excluirLinhaSeColunaBranco(g, 0);
    excluirColunasSemConteudo(editor, g);
    QCOMPARE(g.colCount(), 1);

    montar(g, {"a"}, {{" "}, {""}});
    excluirLinhaSeColunaBranco(g, 0);
    // Both rows go, the one with a space as well as the empty one, and the grid keeps a single
    // blank data row below the titles.
    QCOMPARE(g.rowCount(), 2);
    QVERIFY(g.rowIsBlank(1));
}

void TstFerramentasLista::deletarSelecionados()
{
    ListGrid g;
    montar(g, {"a"}, coluna({"1", "2", "3", "4"}));
    // The range includes both ends, so rows 2 and 3 go. The returned 1 is therefore not the number
    // of rows removed. The leading "::" is needed because this slot hides the free function of the
    // same name.
    QCOMPARE(::deletarSelecionados(g, 2, 3), 1);
    QCOMPARE(dados(g), coluna({"1", "4"}));
    QCOMPARE(::deletarSelecionados(g, 2, 2), 1);
    // This removes the last remaining data row, so a blank one has to take its place.
    QCOMPARE(::deletarSelecionados(g, 1, 1), 1);
    QCOMPARE(g.rowCount(), 2);
    QVERIFY(g.rowIsBlank(1));
    montar(g, {"a", "b"}, {{"1", "2"}, {"3", "4"}});
    // The arguments are row, column, row, column: rows 1 to 2 of column 1. The cells are emptied
    // but the rows stay.
    deletarConteudoSelecionado(g, 1, 1, 2, 1);
    QCOMPARE(dados(g), (Linhas{{"1", ""}, {"3", ""}}));
}

void TstFerramentasLista::editarColuna_data()
{
    // The action travels as an int, so the enumeration needs no meta-type of its own. The test
    // converts it back.
    QTest::addColumn<int>("acao");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("busca");
    QTest::addColumn<QStringList>("esperado");
    // Setting the text keeps its outer blanks, whereas the two rows that follow, adding at the end
    // or the beginning, come out without them.
    QTest::newRow("definir") << int(AcaoColuna::DefinirTexto) << " x "
                             << "" << QStringList{" x ", " x "};
    QTest::newRow("final") << int(AcaoColuna::AdicionarNoFinal) << "! "
                           << "" << QStringList{"Ana Silva!", "bob!"};
    QTest::newRow("começo") << int(AcaoColuna::AdicionarNoComeco) << " >"
                            << "" << QStringList{">Ana Silva", ">bob"};
    // The search ignores case but the replacement is inserted as given, so both "b" of "bob"
    // become "B".
    QTest::newRow("substituir ignora caixa") << int(AcaoColuna::Substituir) << "B"
                                             << "b" << QStringList{"Ana Silva", "BoB"};
    // An empty search text must leave the cells alone rather than match between characters.
    QTest::newRow("busca vazia não muda") << int(AcaoColuna::Substituir) << "B"
                                          << "" << QStringList{"Ana Silva", "bob"};
    // Here the text to remove comes in the text argument, not in the search one. It ignores case
    // too, so "Ana Silva" loses its "A" and both "a".
    QTest::newRow("eliminar") << int(AcaoColuna::Eliminar) << "A"
                              << "" << QStringList{"n Silv", "bob"};
}

void TstFerramentasLista::editarColuna()
{
    QFETCH(int, acao);
    QFETCH(QString, texto);
    QFETCH(QString, busca);
    QFETCH(QStringList, esperado);
    RecordingProgress progresso;
    ListGrid g;
    montar(g, {"nome", "n"}, {{"Ana Silva", "1"}, {"bob", "2"}});
    ::editarColuna(g, 0, AcaoColuna(acao), texto, busca);
    // The second column is part of the comparison, which shows that the edit stays within the
    // chosen one.
    QCOMPARE(dados(g), (Linhas{{esperado[0], "1"}, {esperado[1], "2"}}));
    QCOMPARE(g.title(0), QStringLiteral("nome"));
    QCOMPARE(progresso.operacao, QStringLiteral("Editando a coluna nome"));
}

void TstFerramentasLista::copiar()
{
    RecordingProgress progresso;
    ListGrid g;
    montar(g, {"a", "b"}, {{"1", "2"}, {"3", ""}});
    // The title comes first. The blank cell of the last row leaves no line, and there is no line
    // end after the last value.
    QCOMPARE(copiarColuna(g, 1), QStringLiteral("b\r\n2"));
    // The whole grid is copied with its titles, and each line is ended, the last one too. A blank
    // cell keeps its place behind the tab, so the columns still line up when pasted.
    QCOMPARE(copiarTudo(g), QStringLiteral("a\tb\r\n1\t2\r\n3\t\r\n"));
    QCOMPARE(progresso.operacao, QStringLiteral("Copiando dados..."));
    // The arguments are row, column, row, column. A selection carries no titles and has no line
    // end after its last row.
    QCOMPARE(copiarSelecionados(g, 1, 0, 2, 1), QStringLiteral("1\t2\r\n3\t"));
}

void TstFerramentasLista::localizar_data()
{
    QTest::addColumn<int>("atual");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("esperado");
    QTest::newRow("a linha seguinte") << 1 << "BETA" << 2;
    // The text is looked for in each column of a row, so a match in column 1 counts as well.
    QTest::newRow("outra coluna") << 1 << "zz" << 4;
    QTest::newRow("da última volta à 1") << 4 << "alfa" << 1;
    // From row 3 only row 4 is searched. "alfa" in row 1 is not found, and the answer is the next
    // row, 4.
    QTest::newRow("sem volta além da última") << 3 << "alfa" << 4;
    // A miss returns the row after the current one, or row 1 when the current one is the last. The
    // caller cannot tell that from a match in the same row by the number alone.
    QTest::newRow("nada") << 2 << "nada" << 3;
    QTest::newRow("nada da última") << 4 << "nada" << 1;
}

void TstFerramentasLista::localizar()
{
    QFETCH(int, atual);
    QFETCH(QString, texto);
    QFETCH(int, esperado);
    ListGrid g;
    montar(g, {"a", "b"}, {{"alfa", ""}, {"beta", ""}, {"gama", ""}, {"delta", "ZZ"}});
    QCOMPARE(localizarDados(g, texto, atual), esperado);
}

// Follows one grid through naming, inserting, clearing and removing columns. The steps build on
// one another, so each expected list of titles depends on the calls before it.
void TstFerramentasLista::colunas()
{
    EditorLista editor;
    ListGrid &g = editor.gridMain;
    montar(g, {"emails", " ", ""}, {{" a@x.com ", "", "z"}});
    // The replacement touches only the third text, the one with two spaces after "Coluna", and
    // makes it "Coluna 2 (z)". A blank title is shown as its column number, and the sample value
    // appears trimmed, or not at all when blank.
    QCOMPARE(povoarComboColunas(g),
             (QStringList{"emails (a@x.com)", "Coluna 1", "Coluna  (z)"}.replaceInStrings(
                 QStringLiteral("Coluna  "), QStringLiteral("Coluna 2 "))));
    QCOMPARE(exemploColuna(g, 1), QStringLiteral("Coluna 1"));
    // Unlike the text for the combo box, the sample itself is returned with its outer blanks.
    QCOMPARE(exemploColuna(g, 0), QStringLiteral(" a@x.com "));

    editor.setEditou(0, false);
    // An empty name is refused, and the refusal must not mark the page as edited.
    QVERIFY(!inserirColuna(editor, g, 1, QString()));
    QCOMPARE(editor.editouDaPagina(0), QStringLiteral("0"));
    // Column 1 has a blank title, so it takes the new name and the count stays at three. The name
    // is put in lower case with a hyphen for the space.
    QVERIFY(inserirColuna(editor, g, 1, QStringLiteral("Nome Completo")));
    QCOMPARE(titulos(g), (QStringList{"emails", "nome-completo", ""}));
    // Column 0 already has a title, so the new column goes to the end instead of replacing it.
    QVERIFY(inserirColuna(editor, g, 0, QStringLiteral("X")));
    QCOMPARE(titulos(g), (QStringList{"emails", "nome-completo", "", "x"}));
    QCOMPARE(editor.editouDaPagina(0), QStringLiteral("1"));

    // A "#" leaves the existing title in place, and the other names are normalised as on
    // insertion.
    setColunas(g, {"E Mail", "#", "", "Y"});
    QCOMPARE(titulos(g), (QStringList{"e-mail", "nome-completo", "", "y"}));

    editor.setEditou(0, false);
    // Clearing empties the cells and marks the page as edited, but keeps the column and its title.
    limparColuna(editor, g, 0);
    QCOMPARE(g.cell(1, 0), QString());
    QCOMPARE(g.title(0), QStringLiteral("e-mail"));
    QCOMPARE(editor.editouDaPagina(0), QStringLiteral("1"));

    // Two columns of one title: only the chosen one goes.
    montar(g, {"a", "dup", "dup"}, {{"1", "2", "3"}});
    // Both indexes refer to the grid as it was before the call. Of the cells "1", "2", "3" the
    // middle one is left, so removing by title, which would take both "dup" columns, would fail
    // here.
    eliminarColunas(editor, g, {2, 0});
    QCOMPARE(dados(g), Linhas{{"2"}});
}

void TstFerramentasLista::exclusao_data()
{
    QTest::addColumn<QString>("nomeArquivo");
    QTest::addColumn<QString>("conteudo");
    QTest::addColumn<Linhas>("linhas");
    QTest::addColumn<Linhas>("esperado");
    // The list is unsorted and holds one row twice. Expected results that are sorted and without
    // the repeat show that the surviving rows were rebuilt, not merely filtered.
    const Linhas lista{{"b@x.com", "2"}, {"a@x.com", "1"}, {"c@x.com", "3"}, {"b@x.com", "2"}};
    QTest::newRow("uma coluna, maiúsculas saem")
        << "ex.txt"
        << "A@X.COM\r\nz@x.com\r\n"
        << lista << Linhas{{"b@x.com", "2"}, {"c@x.com", "3"}};
    QTest::newRow("várias colunas, campos inteiros sem caixa") << "ex.csv"
                                                               << "A@X.COM;1\nc@x.com;3\n"
                                                               << lista << Linhas{{"b@x.com", "2"}};
    QTest::newRow("valor dentro de outro não sai")
        << "ex.csv"
        << "mariana@gmail.com;Mariana\nbia@uol.com.br.old;x\n"
        << Linhas{{"ana@gmail.com", "1"}, {"bia@uol.com.br", "2"}, {"MARIANA@gmail.com", "3"}}
        << Linhas{{"ana@gmail.com", "1"}, {"bia@uol.com.br", "2"}};
    // The format is the file's, not its first line's: a blank line and a title line first.
    QTest::newRow("várias colunas depois de linha em branco e título")
        << "ex.csv"
        << "\nemail\n\"b@x.com\";\"Bia, Souza\"\nc@x.com ; 3\n"
        << lista << Linhas{{"a@x.com", "1"}};
    QTest::newRow("entre aspas") << "ex.txt"
                                 << "\"a@x.com\"\n\"zz\"\n"
                                 << lista << Linhas{{"b@x.com", "2"}, {"c@x.com", "3"}};
    // A blank line in the file is a value like any other, so it removes the row whose first cell
    // is blank once trimmed.
    QTest::newRow("linha em branco tira valor em branco")
        << "ex.txt"
        << "\nq@x.com\n"
        << Linhas{{" ", "1"}, {"a@x.com", "2"}} << Linhas{{"a@x.com", "2"}};
    // Folding: accents in Latin-1, a Latin-1 letter that folds outside it (µ to Greek mu),
    // letters beyond Latin-1, blanks trimmed (a no-break space too).
    QTest::newRow("caixa fora do ASCII") << "ex.txt"
                                         << "josé@x.com\nΜ@x.com\nμαρια@x.com\nd@x.com\n"
                                         << Linhas{{"JOSÉ@X.COM", "1"},
                                                   {"µ@x.com", "2"},
                                                   {"ΜΑΡΙΑ@x.com", "3"},
                                                   {"\u00A0d@x.com ", "4"},
                                                   {"e@x.com", "5"}}
                                         << Linhas{{"e@x.com", "5"}};
    // "z@x.com" is in the exclusion file; every other row stays with its cells as they were.
    QTest::newRow("ponto e vírgula na primeira linha")
        << "ex.txt"
        << "z@x.com\n"
        << Linhas{{"a@x.com", "x;y"}, {"z@x.com", "9"}, {"b@x.com", "2"}}
        << Linhas{{"a@x.com", "x;y"}, {"b@x.com", "2"}};
    // Quotation marks and outer blanks are ignored when values are compared, but the cells of a
    // row that stays must keep them.
    QTest::newRow("aspas e brancos nas pontas")
        << "ex.txt"
        << "z@x.com\n"
        << Linhas{{" a@x.com", "\"1\" "}, {"z@x.com", "9"}, {"b@x.com", "\u00A02"}}
        << Linhas{{" a@x.com", "\"1\" "}, {"b@x.com", "\u00A02"}};
    // Cells may contain the very characters that separate rows and columns in text. The surviving
    // rows must not be split at them.
    QTest::newRow("quebras de linha e tabulação")
        << "ex.txt"
        << "z@x.com\n"
        << Linhas{{"a@x.com", "linha\num"}, {"b\tc@x.com", "dois\r\ntres"}, {"z@x.com", "9"}}
        << Linhas{{"a@x.com", "linha\num"}, {"b\tc@x.com", "dois\r\ntres"}};
    QTest::newRow("vírgula e linha com menos células")
        << "ex.txt"
        << "z@x.com\n"
        << Linhas{{"a,b@x.com"}, {"z@x.com", "9"}, {"c@x.com", "3"}}
        << Linhas{{"a,b@x.com", ""}, {"c@x.com", "3"}};
    // The two blank rows left are repeats of each other, so they become one.
    QTest::newRow("só ficam linhas em branco")
        << "ex.txt"
        << "z@x.com\n"
        << Linhas{{"", ""}, {"Z@x.com", "9"}, {"", ""}} << Linhas{{"", ""}};
    // When nothing is left, the grid still has its one blank data row and its titles.
    QTest::newRow("nada fica") << "ex.txt"
                               << "z@x.com\n"
                               << Linhas{{"Z@x.com", "9"}} << Linhas{{"", ""}};
    // The extension is compared with its case, so this file has no effect. The list even keeps its
    // order and its repeated row.
    QTest::newRow(".TXT é ignorado") << "EX.TXT"
                                     << "a@x.com\n"
                                     << lista << lista;
}

void TstFerramentasLista::exclusaoSemCorrespondencia()
{
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    EditorLista editor;
    // Unsorted and with a repeat on purpose: had the list been rebuilt in spite of finding
    // nothing, the order or the row count would give it away.
    const Linhas lista{{"b@x.com", "2"}, {"a@x.com", "1"}, {"b@x.com", "2"}};
    montar(editor.gridMain, {"emails", "n"}, lista);
    editor.setArquivo(0, QStringLiteral("/tmp/lista.csv"));
    editor.setEditou(0, false);
    exclusaoAvancada(editor, 0, {arquivo(QStringLiteral("ex.csv"), QStringLiteral("z@x.com;1\n"))});
    QCOMPARE(dados(editor.gridMain), lista);
    // The page keeps its file name and its saved state, since nothing was changed.
    QCOMPARE(editor.arquivoDaPagina(0), QStringLiteral("/tmp/lista.csv"));
    QVERIFY(editor.estaSalvo(0));
    QCOMPARE(mensagens.textos(MsgInformacao),
             QStringList{QStringLiteral("Nenhum valor da lista foi encontrado no arquivo de "
                                        "exclusão ex.csv. A lista não foi alterada.")});
}

void TstFerramentasLista::exclusao()
{
    QFETCH(QString, nomeArquivo);
    QFETCH(QString, conteudo);
    QFETCH(Linhas, linhas);
    QFETCH(Linhas, esperado);
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    EditorLista editor;
    montar(editor.gridMain, {"emails", "n"}, linhas);
    editor.setArquivo(0, QStringLiteral("/tmp/lista.csv"));
    exclusaoAvancada(editor, 0, {arquivo(nomeArquivo, conteudo)});
    QCOMPARE(dados(editor.gridMain), esperado);
    QCOMPARE(titulos(editor.gridMain), (QStringList{"emails", "n"}));
    // A one-column exclusion detaches the page from its file and marks it as edited. The
    // comparison is case-sensitive, so the "EX.TXT" row, whose list stays untouched, does not come
    // in here.
    if (nomeArquivo.endsWith(QLatin1String(".txt"))) {
        QCOMPARE(editor.arquivoDaPagina(0), QString());
        QCOMPARE(editor.editouDaPagina(0), QStringLiteral("1"));
    }
    QVERIFY(mensagens.textos(MsgErro).isEmpty());
}

void TstFerramentasLista::exclusaoComoRecarga_data()
{
    QTest::addColumn<QStringList>("titulosLista");
    QTest::addColumn<Linhas>("linhas");
    QTest::addColumn<QString>("conteudo");
    // The step of the paste at which cancel is pressed; 0 never.
    QTest::addColumn<int>("passo");
    const QStringList dois{"emails", "nome"};
    QTest::newRow("acentos e texto fora do Latin-1") << dois
                                                     << Linhas{{"josé@x.com", "São Paulo"},
                                                               {"Ωmega@x.com", "Ατλαντίς"},
                                                               {"ana@x.com", "Goiânia"},
                                                               {"JOSÉ@X.COM", "x"},
                                                               {"ÿ@x.com", "Ÿ"}}
                                                     << "ana@x.com\n"
                                                     << 0;
    QTest::newRow("por cento") << dois << Linhas{{"a%b@x.com", "100%"}, {"%@x.com", "%1"}}
                               << "z@x.com\n"
                               << 0;
    QTest::newRow("ponto e vírgula em outra linha")
        << dois << Linhas{{"z@x.com", "x;y"}, {"a@x.com", "1"}} << "q@x.com\n"
        << 0;
    // A comma in the first value of a single column could be read as a separator when text is
    // pasted. The reference run shows how the paste treats it.
    QTest::newRow("vírgula depois da primeira")
        << QStringList{"emails"} << coluna({"c,d@x.com", "a@x.com"}) << "z@x.com\n"
        << 0;
    QTest::newRow("vírgula com duas colunas")
        << dois << Linhas{{"a,b@x.com", "1,2"}, {"c@x.com", "3"}} << "z@x.com\n"
        << 0;
    QTest::newRow("linha em branco entre outras")
        << dois << Linhas{{"", ""}, {"a@x.com", "1"}, {"b@x.com", ""}} << "z@x.com\n"
        << 0;
    // The four rows include pairs that differ only in case, in one cell or in both. It is the
    // whole row that is compared for repeats here, not just the address.
    QTest::newRow("repetidos em outra caixa")
        << dois
        << Linhas{{"A@x.com", "Nome"}, {"a@x.com", "nome"}, {"a@x.com", "Nome"}, {"b@x.com", ""}}
        << "z@x.com\n"
        << 0;
    QTest::newRow("coluna em branco some")
        << QStringList{"emails", "", "c"} << Linhas{{"b@x.com", "", "2"}, {"a@x.com", "", "1"}}
        << "z@x.com\n"
        << 0;
    QTest::newRow("uma coluna") << QStringList{"emails"}
                                << coluna({"b@x.com", "B@X.com", "a@x.com", "c@x.com"})
                                << "c@x.com\n"
                                << 0;
    QTest::newRow("cancelado na primeira linha")
        << dois << Linhas{{"b@x.com", "2"}, {"a@x.com", "1"}} << "z@x.com\n"
        << 1;
    // Twenty-five rows, in descending order of number, of which e3 goes. The 24 that stay are
    // enough for the paste to reach a second progress step, where this case cancels.
    Linhas muitas;
    for (int i = 25; i > 0; --i)
        muitas << QStringList{QStringLiteral("e%1@x.com").arg(i), QString::number(i)};
    QTest::newRow("cancelado na décima linha") << dois << muitas << "e3@x.com\n" << 2;
}

// The rows that stay come back sorted without repeats, as pasting their text back onto an
// emptied list gives rows that the paste keeps as they are (exclusaoMantemCelulas shows the
// others).
void TstFerramentasLista::exclusaoComoRecarga()
{
    QFETCH(QStringList, titulosLista);
    QFETCH(Linhas, linhas);
    QFETCH(QString, conteudo);
    QFETCH(int, passo);
    // A row the file removes: a file that removes nothing leaves the list as it was.
    linhas << QStringList{QStringLiteral("zz@fora.com")};
    conteudo += QStringLiteral("zz@fora.com\n");
    EditorLista rapido;
    EditorLista texto;
    // Both editors start from the same grid, column width, file name and edited mark, so any
    // difference at the end comes from the way the rows were put back.
    for (EditorLista *e : {&rapido, &texto}) {
        montar(e->gridMain, titulosLista, linhas);
        e->gridMain.setColWidth(0, 200);
        e->setArquivo(0, QStringLiteral("/tmp/lista.csv"));
        e->setEditou(0, false);
    }
    QStringList historicoRapido;
    QStringList infoRapido;
    {
        // The recorders of the first run live in this inner block. They are gone before the second
        // pair is created, so each run is recorded separately.
        RecordingProgress progresso;
        ScriptedMessages mensagens;
        // Steps are counted from each operation's start.
        if (passo > 0)
            progresso.cancelarNoPasso(passo);
        exclusaoAvancada(rapido, 0, {arquivo(QStringLiteral("ex.txt"), conteudo)});
        // Copied out here because the recorders do not outlive the block.
        historicoRapido = progresso.historico;
        infoRapido = mensagens.textos(MsgInformacao);
        QVERIFY(mensagens.textos(MsgErro).isEmpty());
    }

    RecordingProgress progresso;
    ScriptedMessages mensagens;
    if (passo > 0)
        progresso.cancelarNoPasso(passo);
    ListGrid &g = texto.gridMain;
    // The reference run starts here, done step by step: drop the excluded rows, empty the list and
    // paste the remaining rows as text.
    QSet<QString> fora;
    for (const QString &l : separarLinhas(conteudo))
        fora.insert(l.toCaseFolded());
    QStringList ficam;
    for (int r = 1; r < g.rowCount(); ++r) {
        if (fora.contains(g.cell(r, 0).trimmed().toCaseFolded()))
            continue;
        QStringList celulas = g.row(r);
        // A row may hold fewer cells than the grid has columns. Padding it gives each line the
        // same number of tabs, so the pasted text keeps its columns.
        celulas.resize(g.colCount());
        ficam << celulas.join(u'\t');
    }
    texto.novaLista(g, false);
    // The repeats are removed from the joined lines, so two rows count as repeats only when their
    // whole text matches without case.
    texto.colarCheck(ordenarSemDuplicados(ficam).join(u'\n'));

    const ListGrid &r = rapido.gridMain;
    QCOMPARE(r.rowCount(), g.rowCount());
    QCOMPARE(r.colCount(), g.colCount());
    QCOMPARE(titulos(r), titulos(g));
    QCOMPARE(dados(r), dados(g));
    for (int c = 0; c < g.colCount(); ++c)
        QCOMPARE(r.colWidth(c), g.colWidth(c));
    QCOMPARE(rapido.gArquivos, texto.gArquivos);
    QCOMPARE(rapido.gEditou, texto.gEditou);
    QCOMPARE(infoRapido, mensagens.textos(MsgInformacao));
    // An information message appears exactly when the run was cancelled.
    QCOMPARE(infoRapido.isEmpty(), passo == 0);
    // The paste's progress ends the run's.
    QVERIFY(historicoRapido.size() >= progresso.historico.size());
    // The full run has steps of its own before the paste, so just the end of its history is
    // compared.
    QCOMPARE(historicoRapido.mid(historicoRapido.size() - progresso.historico.size()),
             progresso.historico);
}

void TstFerramentasLista::exclusaoComVariasColunasAvisa()
{
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    EditorLista editor;
    montar(editor.gridMain, {"emails"}, coluna({"a@x.com", "b@x.com"}));
    exclusaoAvancada(editor, 0,
                     {arquivo(QStringLiteral("um.txt"), QStringLiteral("a@x.com\n")),
                      arquivo(QStringLiteral("dois.csv"), QStringLiteral("b@x.com\t9\n"))});
    QCOMPARE(dados(editor.gridMain), coluna({""}));
    const QStringList avisos = mensagens.textos(MsgAviso);
    QCOMPARE(avisos.size(), 1);
    QVERIFY(avisos[0].startsWith(QStringLiteral("O arquivo de exclusão dois.csv tem mais de uma")));
    QVERIFY(progresso.historico.contains(QStringLiteral("1:Total de arquivos: 2 / 2 -> dois.csv")));
}

void TstFerramentasLista::seletiva_data()
{
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<bool>("gratuitos");
    QTest::addColumn<int>("maximo");
    QTest::addColumn<QStringList>("esperado");
    QStringList oito;
    for (const char *e : {"h@a.com", "contato@a.com", "b@a.com", "g@a.com", "sac.contato@a.com",
                          "c@a.com", "f@a.com", "d@a.com"})
        oito << QString::fromUtf8(e);
    QTest::newRow("N = 5 com termos")
        << (oito + QStringList{"x@b.com"}) << true << 5
        << QStringList{"b@a.com", "c@a.com",           "contato@a.com",
                       "d@a.com", "sac.contato@a.com", "x@b.com"};
    QStringList gmail;
    for (int i = 0; i < 7; ++i)
        gmail << QStringLiteral("p%1@Gmail.com").arg(i);
    // All seven stay although the limit is 5, because free providers are exempt here. The next row
    // counts them and keeps the first five.
    QTest::newRow("provedores gratuitos ficam") << gmail << true << 5 << gmail;
    QTest::newRow("provedores contam sem a caixa") << gmail << false << 5 << gmail.mid(0, 5);
    QTest::newRow("N = 1 deixa um") << QStringList{"d@a.com", "c@a.com", "b@a.com", "a@a.com"}
                                    << true << 1 << QStringList{"a@a.com"};
    // The four spellings are one domain with a limit of 2. Counted by spelling, more than two
    // addresses would be left.
    QTest::newRow("domínio sem caixa")
        << QStringList{"a@Empresa.COM.br", "b@empresa.com.br", "c@EMPRESA.com.br",
                       "d@empresa.com.br"}
        << true << 2 << QStringList{"a@Empresa.COM.br", "b@empresa.com.br"};
}

void TstFerramentasLista::seletiva()
{
    QFETCH(QStringList, emails);
    QFETCH(bool, gratuitos);
    QFETCH(int, maximo);
    QFETCH(QStringList, esperado);
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    ListGrid g;
    Linhas linhas;
    for (const QString &e : emails)
        linhas << QStringList{e, QStringLiteral("z")};
    montar(g, {"emails", "n"}, linhas);
    ParametrosSeletiva parametros;
    parametros.maximo = maximo;
    parametros.ignorarGratuitos = gratuitos;
    // The term must work without its outer blanks, and the empty one must match nothing. If it
    // matched each address, "contato@" would give no precedence.
    parametros.termos = QStringList{QStringLiteral(" contato@ "), QString()};
    QCOMPARE(exclusaoSeletiva(g, parametros), ResultadoSeletiva::Concluida);
    // The helper column with the domain is left in the grid when the operation ends.
    QCOMPARE(titulos(g), (QStringList{"emails", "n", "#dominio"}));
    QStringList ficaram;
    for (int r = 1; r < g.rowCount(); ++r)
        ficaram << g.cell(r, 0);
    // The order of the surviving rows is not what is tested, so they are sorted before the
    // comparison.
    ficaram.sort(Qt::CaseInsensitive);
    QCOMPARE(ficaram, esperado);
    QCOMPARE(progresso.operacao, QStringLiteral("Ordenando coluna..."));
}

void TstFerramentasLista::seletivaRecusaOutraColuna()
{
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    ListGrid g;
    // The titles the editor itself gives an address column are taken.
    for (const char *titulo : {"e-mails", "E-mail", "Emails"}) {
        montar(g, {QString::fromUtf8(titulo)}, coluna({"a@x.com"}));
        QCOMPARE(exclusaoSeletiva(g, {}), ResultadoSeletiva::Concluida);
    }
    QVERIFY(mensagens.textos(MsgErro).isEmpty());
    montar(g, {"nomes"}, coluna({"a@x.com"}));
    // The title is checked before anything is changed: the grid still has its one column and
    // "#dominio" was not added.
    QCOMPARE(exclusaoSeletiva(g, {}), ResultadoSeletiva::ColunaInvalida);
    QCOMPARE(mensagens.textos(MsgErro),
             QStringList{
                 QStringLiteral("A primeira coluna necessariamente precisa se chamar \"emails\"")});
    QCOMPARE(g.colCount(), 1);
}

void TstFerramentasLista::seletivaCancelada()
{
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    ListGrid g;
    QStringList emails;
    for (int i = 0; i < 40; ++i)
        emails << QStringLiteral("p%1@a.com").arg(i);
    montar(g, {"email"}, coluna(emails));
    int passos = 0;
    progresso.aoPassar = [&] {
        // The operation's name is tested first, so only steps of the analysis are counted and the
        // second of them cancels.
        if (progresso.operacao == QLatin1String("Analisando dados...") && ++passos == 2)
            progresso.gCancelou = true;
    };
    QCOMPARE(exclusaoSeletiva(g, {}), ResultadoSeletiva::Cancelada);
    QCOMPARE(mensagens.textos(MsgInformacao), QStringList{QStringLiteral("Operação cancelada")});
    // The forty rows and the title are all still there, but the domain column has already been
    // added. Cancelling does not take it back.
    QCOMPARE(g.rowCount(), 41);
    QCOMPARE(g.title(1), QStringLiteral("#dominio"));
}

void TstFerramentasLista::sortByLength_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    // Blank lines at the ends are dropped, while the one in the middle stays as an empty entry.
    // Texts of equal length come in reverse alphabetical order: "bia", "ana", "Ana".
    QTest::newRow("longas primeiro, iguais ao contrário")
        << "\n Ana\nbeatriz\nbia\n\nAlice\nana \n"
        << QStringList{"beatriz", "Alice", "bia", "ana", "Ana", ""};
    QTest::newRow("vazio") << "  \n " << QStringList{};
}

void TstFerramentasLista::sortByLength()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    QCOMPARE(::sortByLength(texto), esperado);
}

void TstFerramentasLista::nomes_data()
{
    QTest::addColumn<QString>("dicionario");
    QTest::addColumn<bool>("amigavel");
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QStringList>("esperado");
    // "mariana" also contains "ana", so the longer name has to win. "JOAO" finds "João" without
    // case or accent. An address with no known name, or a text without "@", gives an empty cell.
    QTest::newRow("a mais longa vence")
        << "Ana\nMariana\nJoão\n"
        << false
        << QStringList{"mariana.x@a.com", "ana@a.com", "JOAO@a.com", "z@a.com", "semarroba"}
        << QStringList{"Mariana", "Ana", "João", "", ""};
    // "Silva", "Gonçalves" and "Araújo" are not in this dictionary: surnames are recognised
    // without being listed in the file, even inside a longer word such as "xsilva".
    QTest::newRow("acentos dobrados e sobrenomes")
        << "Cecília\nAndré\n"
        << false
        << QStringList{"cecilia@a.com", "andre.souza@a.com", "xsilva@a.com", "goncalves@a.com",
                       "araujo@a.com"}
        << QStringList{"Cecília", "André", "Silva", "Gonçalves", "Araújo"};
    QTest::newRow("todos os acentos")
        << "Júlia\nLia\nLúcia\nÂngela\nGisèle\nNoémia\nMüller\n"
        << false
        << QStringList{"julia@a.com",    "lucia.souza@a.com", "angela@a.com",     "GISELE@a.com",
                       "noemia_b@a.com", "muller@a.com",      "Júlia.lima@a.com", "ÂNGELA@a.com"}
        << QStringList{"Júlia", "Lúcia", "Ângela", "Gisèle", "Noémia", "Müller", "Júlia", "Ângela"};
    // Position comes before length: "julia.conceicao1" gives "Julia" although "Conceição" is
    // longer. A first name also wins over a surname standing before it, as "silva.maria" shows.
    QTest::newRow("o primeiro nome vence")
        << "Julia\nConceição\nMaria\n"
        << false
        << QStringList{"julia.conceicao1@a.com", "conceicao_julia@a.com",   "contato.julia@a.com",
                       "silva.maria@a.com",      "12julia-conceicao@a.com", "j.conceicao@a.com"}
        << QStringList{"Julia", "Conceição", "Julia", "Maria", "Julia", "Conceição"};
    // In friendly mode an address without a known name gets "@" and its local part, with the case
    // kept. Without an "@" in the value nothing but the sign is left.
    QTest::newRow("amigável") << "" << true << QStringList{"Xyz@a.com", "semarroba"}
                              << QStringList{"@Xyz", "@"};
}

void TstFerramentasLista::nomes()
{
    QFETCH(QString, dicionario);
    QFETCH(bool, amigavel);
    QFETCH(QStringList, emails);
    QFETCH(QStringList, esperado);
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    const QString caminho = arquivo(QStringLiteral("nomes.txt"), dicionario);
    ListGrid g;
    montar(g, {"emails"}, coluna(emails));
    identificarNomes(g, 0, amigavel, caminho);
    QCOMPARE(g.title(1), QStringLiteral("#nome"));
    QStringList nomes;
    for (int r = 1; r < g.rowCount(); ++r)
        nomes << g.cell(r, 1);
    QCOMPARE(nomes, esperado);
    QCOMPARE(progresso.operacao, QStringLiteral("Identificando os nomes dos contatos..."));

    // A second run leaves the names found.
    g.setCell(1, 0, QStringLiteral("silva@a.com"));
    identificarNomes(g, 0, true, caminho);
    QCOMPARE(g.cell(1, 1), esperado[0].isEmpty() ? QStringLiteral("@silva") : esperado[0]);
}

void TstFerramentasLista::nomesReescreveODicionario()
{
    RecordingProgress progresso;
    const QString caminho = arquivo(QStringLiteral("dic.txt"), QStringLiteral("Bia\nBeatriz\n"));
    ListGrid g;
    montar(g, {"emails"}, coluna({"x@a.com"}));
    identificarNomes(g, 0, false, caminho);
    // The dictionary is saved back with the longer name first, the order in which "Mariana" is
    // tried before "Ana".
    QCOMPARE(lerArquivoTexto(caminho).linhas, (QStringList{"Beatriz", "Bia"}));

    const QString novo = m_home.filePath(QStringLiteral("faltando.txt"));
    // A missing dictionary is created empty instead of being treated as an error.
    identificarNomes(g, 0, false, novo);
    QVERIFY(QFile::exists(novo));
    QCOMPARE(lerArquivoTexto(novo).linhas, QStringList{});

    // A dictionary that cannot be written stops before any row is touched.
    ListGrid h;
    montar(h, {"emails"}, coluna({"silva@a.com"}));
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel,
                             identificarNomes(h, 0, false, m_home.filePath("sem-pasta/d.txt")));
    // One column means that "#nome" was not added before the exception, so a failed call leaves
    // the grid as it was.
    QCOMPARE(h.colCount(), 1);
}

void TstFerramentasLista::nomesComColuna0Vazia()
{
    // The addresses in column 1 and column 0 blank throughout: the names go to a new column.
    RecordingProgress progresso;
    const QString caminho = arquivo(QStringLiteral("nomes.txt"), QStringLiteral("Ana\n"));
    ListGrid g;
    montar(g, {"", "emails"}, {{"", "ana@a.com"}, {"", "x@a.com"}});
    // One of the two addresses yields a name, and the call returns 1.
    QCOMPARE(identificarNomes(g, 1, false, caminho), 1);
    QCOMPARE(titulos(g), (QStringList{"", "emails", "#nome"}));
    QCOMPARE(dados(g), (Linhas{{"", "ana@a.com", "Ana"}, {"", "x@a.com", ""}}));
}

void TstFerramentasLista::gerar()
{
    RecordingProgress progresso;
    ListGrid g;
    // Blank cells, and values without a dotted domain, give no address; nor does a blank prefix.
    const Linhas linhas{
        {"a", "x@Empresa.com.br"}, {"b", " y@empresa.COM.br "}, {"c", "z@semponto"},    {"d", ""},
        {"e", "w@.com"},           {"f", "v@dominio."},         {"g", "sem-arroba.com"}};
    montar(g, {"nome", "emails"}, linhas);
    // Two domains qualify and each gives three addresses: one named after the domain itself and
    // one for each of the two non-blank prefixes. That makes 6.
    const int n = gerarEmailPadrao(g, 1, {"contato", "", " sac "}, true);
    QCOMPARE(n, 6);
    QStringList gerados;
    // Generated rows are appended after the seven originals, from row 8 on, with the address in
    // the chosen column and the other cell blank.
    for (int r = int(linhas.size()) + 1; r < g.rowCount(); ++r) {
        QCOMPARE(g.cell(r, 0), QString());
        gerados << g.cell(r, 1);
    }
    // empresa.COM.br is the same domain as Empresa.com.br, so it adds nothing and the first
    // spelling is used. A value without "@" is taken as the domain.
    QCOMPARE(gerados, (QStringList{"Empresa@Empresa.com.br", "contato@Empresa.com.br",
                                   "sac@Empresa.com.br", "sem-arroba@sem-arroba.com",
                                   "contato@sem-arroba.com", "sac@sem-arroba.com"}));
    QCOMPARE(progresso.operacao, QStringLiteral("Gerando e-mails..."));
}

void TstFerramentasLista::extrator_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("bruto");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<Linhas>("esperado");
    const QString livro = "Ana Lima <ana@x.com>, Bruno <b@y.com>, c@z.com";
    // Each piece between commas is an entry with an address, so names and addresses go to separate
    // columns. An entry without a name leaves its first cell blank.
    QTest::newRow("livro de endereços")
        << livro << false << QStringList{"nome", "e-mails"}
        << Linhas{{"Ana Lima", "ana@x.com"}, {"Bruno", "b@y.com"}, {"", "c@z.com"}};
    // The raw mode ignores the names even in a text that is a valid address book.
    QTest::newRow("bruto") << livro << true << QStringList{"e-mails"}
                           << coluna({"ana@x.com", "b@y.com", "c@z.com"});
    // The comma inside quotation marks belongs to the name. Semicolons and bare line breaks
    // separate entries as well, and the separator at the end adds no empty entry.
    QTest::newRow("livro com nomes entre aspas, em linhas")
        << "\"Lima, Ana\" <ana@x.com>;\r\nBruno <b@y.com>\n<c@z.com>,\n"
        << false << QStringList{"nome", "e-mails"}
        << Linhas{{"Lima, Ana", "ana@x.com"}, {"Bruno", "b@y.com"}, {"", "c@z.com"}};
    // Source of a page has "<", ">" and commas, but its pieces are no entries.
    QTest::newRow("código de página")
        << "<p>Fale, conosco: ana@x.com ou</p>\n<a href=\"mailto:b@y.com\">Bruno</a>, "
           "<b>c@z.com</b>"
        << false << QStringList{"e-mails"} << coluna({"ana@x.com", "b@y.com", "c@z.com"});
    // One piece that is no entry is enough to give up the two-column reading. The whole text then
    // falls back to a plain list of addresses.
    QTest::newRow("entrada que não é endereço")
        << "Ana <ana@x.com>, ligue para 5555; Bruno <b@y.com>" << false << QStringList{"e-mails"}
        << coluna({"ana@x.com", "b@y.com"});
}

void TstFerramentasLista::extrator()
{
    QFETCH(QString, texto);
    QFETCH(bool, bruto);
    QFETCH(QStringList, titulos);
    QFETCH(Linhas, esperado);
    RecordingProgress progresso;
    ScriptedMessages mensagens;
    EditorLista editor;
    // The old content has different titles and one filled row, so anything that survives the
    // extraction shows up in the comparisons.
    montar(editor.gridMain, {"velha", "coluna"}, {{"1", "2"}});
    rodarExtrator(editor, texto, bruto);
    // The fetched variable hides the helper of the same name, hence the "::".
    QCOMPARE(::titulos(editor.gridMain), titulos);
    QCOMPARE(dados(editor.gridMain), esperado);
}

QTEST_GUILESS_MAIN(TstFerramentasLista)
#include "tst_ferramentaslista.moc"
