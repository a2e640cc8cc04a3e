/*
 * Checks that a filter list reaches the same verdict as its rules tried one at a time. Table rows
 * pin down how a single rule matches and which entry of a list is named when several match. Random
 * lists then compare casaComLista with a plain scan that calls casaComRegra on each sorted entry,
 * so the two must agree on both the hit and the entry named. The last tests go through files:
 * encodings kept across a save, a missing file, and files refused as lists, for which the program
 * folder is pointed at a temporary one.
 */
#include "ArquivosTeste.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "validation/ListaFiltro.h"
#include "validation/ListasFiltro.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The plain reading of the rules: try each entry in sorted order.
int primeiraPorVarredura(const QStringList &entradas, const QString &email)
{
    // The index returned is a position in `entradas` as passed, so callers hand over l.entradas(),
    // already sorted and without repeats; the first hit is then the entry the list has to name.
    // The message of casaComRegra is thrown away, and -1 means no rule matched.
    for (int i = 0; i < entradas.size(); ++i) {
        QString lixo;
        if (casaComRegra(email, entradas[i], lixo))
            return i;
    }
    return -1;
}

// QVERIFY leaves with a bare return, so this helper has to be void. The file is closed, and its
// buffer written out, when `f` goes out of scope, before the caller reads or resizes it.
void gravarBytes(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A word of `min` to `max` characters drawn from `alfabeto`.
QString palavraAleatoria(QRandomGenerator &rng, const QString &alfabeto, int min, int max)
{
    // The upper bound of bounded() is exclusive, hence max + 1: palavra(1, 4) gives one to four
    // characters. Letters are drawn by UTF-16 unit, so an alphabet may hold only characters of a
    // single unit; a surrogate pair would be split.
    QString s;
    const int n = int(rng.bounded(min, max + 1));
    for (int i = 0; i < n; ++i)
        s += alfabeto.at(int(rng.bounded(alfabeto.size())));
    return s;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data fills the table for the one
// of the same name, which then runs once per row.
class TstListaFiltro : public QObject {
    Q_OBJECT

private slots:
    void regra_data();
    void regra();
    void lista_data();
    void lista();
    void ordenadaSemRepetidas();
    void paises();
    void automatoIgualAVarredura();
    void automatoGrandeIgualAVarredura();
    void contemIgualAoTexto();
    void arquivos_data();
    void arquivos();
    void arquivoAusente();
    void arquivoQueNaoELista_data();
    void arquivoQueNaoELista();
};

// The expected message holds the rule in lower case without the one asterisk that gave it its
// meaning: the last character if that is an asterisk, otherwise the first. A row that must not
// match leaves `erro` empty.
void TstListaFiltro::regra_data()
{
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("casa");
    QTest::addColumn<QString>("erro");
    QTest::newRow("prefixo") << QStringLiteral("teste*") << QStringLiteral("teste123@x.com") << true << QStringLiteral("caiu na regra teste");
    QTest::newRow("prefixo no meio nao") << QStringLiteral("teste*") << QStringLiteral("meuteste@x.com") << false << QString();
    QTest::newRow("sufixo") << QStringLiteral("*.fr") << QStringLiteral("jean@exemple.fr") << true << QStringLiteral("caiu na regra .fr");
    QTest::newRow("sufixo no meio nao") << QStringLiteral("*.fr") << QStringLiteral("a@b.fr.com") << false << QString();
    QTest::newRow("contem no local") << QStringLiteral("xyz") << QStringLiteral("axyzb@x.com") << true << QStringLiteral("caiu na regra xyz");
    QTest::newRow("contem no dominio") << QStringLiteral("xyz") << QStringLiteral("a@xyz.com") << true << QStringLiteral("caiu na regra xyz");
    // With its asterisk taken off the rule is an empty prefix, which starts every address, so the
    // message ends right after "regra ".
    QTest::newRow("asterisco sozinho") << QStringLiteral("*") << QStringLiteral("qualquer@x.com") << true << QStringLiteral("caiu na regra ");
    QTest::newRow("asterisco nas duas pontas e prefixo literal") << QStringLiteral("*ab*") << QStringLiteral("*abc@x.com") << true << QStringLiteral("caiu na regra *ab");
    QTest::newRow("asterisco nas duas pontas sem o literal") << QStringLiteral("*ab*") << QStringLiteral("xab@x.com") << false << QString();
    QTest::newRow("asterisco no meio e literal") << QStringLiteral("a*b") << QStringLiteral("xa*by@x.com") << true << QStringLiteral("caiu na regra a*b");
    QTest::newRow("maiusculas") << QStringLiteral("TESTE*") << QStringLiteral("Teste@X.com") << true << QStringLiteral("caiu na regra teste");
    QTest::newRow("branco no fim conta") << QStringLiteral("ana ") << QStringLiteral("ana@x.com") << false << QString();
    QTest::newRow("branco no fim casa com branco") << QStringLiteral("ana ") << QStringLiteral("ana maria@x.com") << true << QStringLiteral("caiu na regra ana ");
    // The suffix has 15 characters and the address 7, so the comparison must fail without reaching
    // before the start of the address.
    QTest::newRow("sufixo maior que o endereco") << QStringLiteral("*muito.longo.com") << QStringLiteral("a@o.com") << false << QString();
}

void TstListaFiltro::regra()
{
    QFETCH(QString, regra);
    QFETCH(QString, email);
    QFETCH(bool, casa);
    QFETCH(QString, erro);
    // Starting from "antes" shows that a miss leaves the caller's message untouched, which an
    // empty start could not tell from a message cleared.
    QString gErro = QStringLiteral("antes");
    QCOMPARE(casaComRegra(email, regra, gErro), casa);
    QCOMPARE(gErro, casa ? erro : QStringLiteral("antes"));

    // The list gives the same verdict, naming the entry as written.
    const ListaFiltro lista({regra});
    // casaComRegra took the address as written, but the list gets it in lower case. Its message
    // also differs: for "TESTE*" the rule says "caiu na regra teste" and the list says "
    // (TESTE*)".
    QString gErroLista = QStringLiteral("antes");
    QCOMPARE(lista.casaComLista(email.toLower(), gErroLista), casa);
    QCOMPARE(gErroLista, casa ? QStringLiteral(" (") + regra + u')' : QStringLiteral("antes"));
}

void TstListaFiltro::lista_data()
{
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("erro");
    // Both match: the one first in alphabetical order, ignoring case, is named.
    QTest::newRow("ordem alfabetica") << QStringList{QStringLiteral("zeca"), QStringLiteral("Ana*")} << QStringLiteral("anazeca@x.com") << QStringLiteral(" (Ana*)");
    QTest::newRow("ordem, nao o arquivo") << QStringList{QStringLiteral("*.com"), QStringLiteral("*x.com")} << QStringLiteral("a@x.com") << QStringLiteral(" (*.com)");
    // Had the blank line been kept as an empty entry it would match any address; "*.ru" does not
    // match, so no hit is expected.
    QTest::newRow("linha de brancos ignorada") << QStringList{QStringLiteral("   "), QStringLiteral("*.ru")} << QStringLiteral("a@b.com") << QString();
    QTest::newRow("acento") << QStringList{QStringLiteral("JOSÉ")} << QStringLiteral("josé@x.com") << QStringLiteral(" (JOSÉ)");
    // One word under three kinds of rule: here it is neither at the start nor at the end, so only
    // the plain entry may be named. The next two rows do the same for the prefix and the suffix,
    // so a word's kinds have to be kept apart.
    QTest::newRow("mesma palavra em tres formas") << QStringList{QStringLiteral("*ana"), QStringLiteral("ana*"), QStringLiteral("ana")} << QStringLiteral("xanax@x.com") << QStringLiteral(" (ana)");
    QTest::newRow("mesma palavra, so o prefixo casa") << QStringList{QStringLiteral("*ana"), QStringLiteral("ana*")} << QStringLiteral("anax@x.com") << QStringLiteral(" (ana*)");
    QTest::newRow("mesma palavra, so o sufixo casa") << QStringList{QStringLiteral("ana*"), QStringLiteral("*ana")} << QStringLiteral("x@y.ana") << QStringLiteral(" (*ana)");
    QTest::newRow("prefixo do tamanho do endereco") << QStringList{QStringLiteral("a@b.com*")} << QStringLiteral("a@b.com") << QStringLiteral(" (a@b.com*)");
    QTest::newRow("sufixo do tamanho do endereco") << QStringList{QStringLiteral("*a@b.com")} << QStringLiteral("a@b.com") << QStringLiteral(" (*a@b.com)");
    // Reading from left to right, "bcd" is complete one character before "abcde", yet "abcde"
    // sorts first and must be named. The search cannot stop at the first entry it completes.
    QTest::newRow("entrada dentro de outra") << QStringList{QStringLiteral("bcd"), QStringLiteral("abcde")} << QStringLiteral("xabcdey@z.com") << QStringLiteral(" (abcde)");
    // After "abc" the "d" rules out "abcx", but the "bc" already read is the start of "bcd". A
    // search that started afresh after the failure would miss it.
    QTest::newRow("falha que leva a outra entrada") << QStringList{QStringLiteral("abcx"), QStringLiteral("bcd")} << QStringLiteral("abcd@z.com") << QStringLiteral(" (bcd)");
    // Both entries match; the asterisk sorts before the Chinese characters, so the suffix entry is
    // named.
    QTest::newRow("outra escrita") << QStringList{QStringLiteral("北京大"), QStringLiteral("*学")} << QStringLiteral("a@北京大学") << QStringLiteral(" (*学)");
    // Each emoji is two UTF-16 units. The second one breaks the first attempt at "😀x" and has to
    // begin a new one.
    QTest::newRow("fora do plano basico") << QStringList{QStringLiteral("😀x")} << QStringLiteral("a😀😀x@z.com") << QStringLiteral(" (😀x)");
    QTest::newRow("so o asterisco") << QStringList{QStringLiteral("zz"), QStringLiteral("*")} << QStringLiteral("zz@z.com") << QStringLiteral(" (*)");
}

// An empty `erro` in the row stands for no match. The address is passed as it is, so the rows
// write it in lower case.
void TstListaFiltro::lista()
{
    QFETCH(QStringList, entradas);
    QFETCH(QString, email);
    QFETCH(QString, erro);
    const ListaFiltro l(entradas);
    QString gErro;
    QCOMPARE(l.casaComLista(email, gErro), !erro.isEmpty());
    QCOMPARE(gErro, erro);
}

void TstListaFiltro::ordenadaSemRepetidas()
{
    // "BETA" repeats "beta" when case is ignored and the first spelling stays; the empty entry is
    // dropped, so six become four. "Álvaro" falls between "alfa" and "beta", where an order by
    // character code would put it after "Zeta".
    ListaFiltro l({QStringLiteral("beta"), QStringLiteral("Álvaro"), QStringLiteral("alfa"),
                   QStringLiteral("BETA"), QStringLiteral(""), QStringLiteral("Zeta")});
    QCOMPARE(l.entradas(), (QStringList{QStringLiteral("alfa"), QStringLiteral("Álvaro"),
                                        QStringLiteral("beta"), QStringLiteral("Zeta")}));
    l.acrescentar({QStringLiteral("ALFA"), QStringLiteral("gama")});
    // "ALFA" is already there, so only "gama" is added: 4 + 1 = 5, and "gama" goes in before
    // "Zeta", which moves to index 4.
    QCOMPARE(l.tamanho(), 5);
    QCOMPARE(l.entradas().at(4), QStringLiteral("Zeta"));
}

// contem looks for a whole entry, ignoring case, and applies no matching rule: "uy" does not
// answer for ".uy", nor ".com" for "com".
void TstListaFiltro::paises()
{
    const ListaFiltro l({QStringLiteral(".ar"), QStringLiteral("uy"), QStringLiteral(".com"), QStringLiteral(".DE")});
    QVERIFY(l.contem(QStringLiteral(".ar")));
    QVERIFY(l.contem(QStringLiteral(".de")));
    QVERIFY(!l.contem(QStringLiteral(".uy")));
    QVERIFY(!l.contem(QStringLiteral("com")));
}

void TstListaFiltro::automatoIgualAVarredura()
{
    // Random lists over a small alphabet make overlapping entries of every kind common.
    QRandomGenerator rng(651);
    // The asterisk is drawn like any letter, so entries come out as prefix, suffix, plain and
    // literal forms without being built on purpose. The fixed seed repeats the same lists in each
    // run.
    const QString alfabeto = QStringLiteral("ab.@ç*");
    auto palavra = [&](int min, int max) { return palavraAleatoria(rng, alfabeto, min, max); };
    for (int rodada = 0; rodada < 200; ++rodada) {
        QStringList entradas;
        for (int i = int(rng.bounded(1, 12)); i > 0; --i)
            entradas << palavra(1, 4);
        const ListaFiltro l(entradas);
        for (int k = 0; k < 50; ++k) {
            // Addresses get no asterisk, so entries that keep one as a literal, such as "a*b",
            // must never match here.
            const QString email = palavra(1, 9).replace(u'*', u'a');
            const int esperado = primeiraPorVarredura(l.entradas(), email);
            QString gErro;
            const bool casou = l.casaComLista(email, gErro);
            QVERIFY2(casou == (esperado >= 0), qPrintable(l.entradas().join(u'|') + QStringLiteral(" / ") + email + QStringLiteral(" / ") + gErro));
            // The check above has returned unless both sides agree, so `esperado` is a valid index
            // here and not -1.
            if (casou)
                QCOMPARE(gErro, QStringLiteral(" (") + l.entradas().at(esperado) + u')');
        }
    }
}

void TstListaFiltro::automatoGrandeIgualAVarredura()
{
    // Thousands of entries mixing ASCII, accented and CJK characters: more nodes than get a
    // row of whole moves, and characters that never do.
    QRandomGenerator rng(20230671);
    const QString alfabeto = QStringLiteral("abcde.@-_çã北京");
    auto palavra = [&](int min, int max) { return palavraAleatoria(rng, alfabeto, min, max); };
    QStringList entradas;
    for (int i = 0; i < 6000; ++i) {
        QString e = palavra(2, 14);
        // About a quarter of the entries become prefixes, a quarter suffixes, and half stay plain.
        // The alphabet has no asterisk, so it appears only at an end.
        switch (rng.bounded(4)) {
        case 0: e += u'*'; break;
        case 1: e.prepend(u'*'); break;
        default: break;
        }
        entradas << e;
    }
    const ListaFiltro l(entradas);
    // Repeated entries are dropped, so fewer than 6000 remain; this makes sure the list is still
    // large enough for what the test is about.
    QVERIFY(l.tamanho() > 5000);
    for (int k = 0; k < 300; ++k) {
        // Addresses often start or end with a piece of an entry, so prefix and suffix
        // entries hit as well.
        QString email = palavra(3, 24);
        // The entry is copied because remove() changes the string it is called on. Without its
        // asterisk, a prefix entry such as "ab*" put in front gives an address that starts with
        // "ab" and so must match.
        if (k % 3 == 0)
            email.prepend(QString(l.entradas().at(int(rng.bounded(l.tamanho())))).remove(u'*'));
        if (k % 3 == 1)
            email.append(QString(l.entradas().at(int(rng.bounded(l.tamanho())))).remove(u'*'));
        const int esperado = primeiraPorVarredura(l.entradas(), email);
        QString gErro;
        QCOMPARE(l.casaComLista(email, gErro), esperado >= 0);
        if (esperado >= 0)
            QCOMPARE(gErro, QStringLiteral(" (") + l.entradas().at(esperado) + u')');
    }
}

void TstListaFiltro::contemIgualAoTexto()
{
    QRandomGenerator rng(651);
    const QString alfabeto = QStringLiteral("aB.*ç");
    auto palavra = [&](int min, int max) { return palavraAleatoria(rng, alfabeto, min, max); };
    for (int rodada = 0; rodada < 100; ++rodada) {
        QStringList entradas;
        for (int i = int(rng.bounded(1, 20)); i > 0; --i)
            entradas << palavra(1, 4);
        const ListaFiltro l(entradas);
        QSet<QString> minusculas;
        for (const QString &e : l.entradas())
            minusculas.insert(e.toLower());
        for (int k = 0; k < 40; ++k) {
            // Texts run from empty to five characters while entries have one to four, so the empty
            // text and the longest ones must be refused. An asterisk is compared as a plain
            // character.
            const QString texto = palavra(0, 5);
            QVERIFY2(l.contem(texto) == minusculas.contains(texto.toLower()),
                     qPrintable(l.entradas().join(u'|') + QStringLiteral(" / ") + texto));
        }
    }
}

void TstListaFiltro::arquivos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("primeira");
    QTest::newRow("sem marca: windows-1252") << QByteArray("Jos\xe9\r\nM\xfcller\r\n") << QStringLiteral("José");
    QTest::newRow("utf-8 com marca") << QByteArray("\xef\xbb\xbfJos\xc3\xa9\nM\xc3\xbcller\n") << QStringLiteral("José");
    // The length is given because the text has zero bytes, at the first of which a QByteArray made
    // from a bare literal would end.
    QTest::newRow("utf-16le com marca") << QByteArray("\xff\xfeJ\0o\0s\0\xe9\0\r\0\n\0M\0\xfc\0l\0l\0e\0r\0", 26) << QStringLiteral("José");
}

void TstListaFiltro::arquivos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, primeira);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("sys_nomesraros.filter"));
    gravarBytes(caminho, bytes);

    ListaFiltro l;
    l.carregarArquivo(caminho);
    QCOMPARE(l.tamanho(), 2);
    QCOMPARE(l.entradas().first(), primeira);

    // Written back in the encoding it was read in, so reading it again gives the same list.
    const Codificacao lida = l.codificacao();
    // "Ø" exists in windows-1252 too, so the file without a mark can take the new entry and keep
    // its encoding.
    l.acrescentar({QStringLiteral("Ølund")});
    l.salvarArquivo(caminho);
    const QByteArray gravados = lerBytes(caminho);
    // For the marked files these two bytes belong to the mark. For the one without, they are the
    // "Jo" of "José", still the first entry, which shows that no mark was added.
    QCOMPARE(gravados.left(2), bytes.left(2));
    ListaFiltro relida;
    relida.carregarArquivo(caminho);
    QCOMPARE(relida.codificacao(), lida);
    QCOMPARE(relida.entradas(), l.entradas());
}

// A missing file empties the list instead of leaving the old entries in force, and the search must
// forget them as well.
void TstListaFiltro::arquivoAusente()
{
    QTemporaryDir dir;
    ListaFiltro l({QStringLiteral("velha")});
    l.carregarArquivo(dir.filePath(QStringLiteral("nao-existe.filter")));
    QCOMPARE(l.tamanho(), 0);
    QString gErro;
    QVERIFY(!l.casaComLista(QStringLiteral("velha@x.com"), gErro));
}

void TstListaFiltro::arquivoQueNaoELista_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("tamanho"); // the file is made this large, sparse
    QTest::addColumn<QString>("aviso");
    // The literal is split after \x7f because the "E" would otherwise be read as another hex
    // digit. QtTest checks each value against its column's type, hence qint64(0) and not a plain
    // 0.
    QTest::newRow("binario") << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0abc\n\x90\0\xff", 18) << qint64(0) << QStringLiteral("não é uma lista de texto");
    // The same kind of text as the marked UTF-16 row of arquivos_data, but with no mark it is
    // refused and not decoded.
    QTest::newRow("utf-16 sem marca") << QByteArray("a\0b\0\r\0\n\0", 8) << qint64(0) << QStringLiteral("não é uma lista de texto");
    QTest::newRow("grande demais") << QByteArray("ana\r\n") << ListaFiltro::kMaxBytes + 1 << QStringLiteral("mais do que uma lista de filtro pode ter (32 MB)");
}

void TstListaFiltro::arquivoQueNaoELista()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, tamanho);
    QFETCH(QString, aviso);
    QTemporaryDir dir;
    // The folder has to be set before caminho() is asked for, so that the list's path falls inside
    // the temporary directory.
    definirPastaPrograma(dir.path());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("dados/config"))));
    const QString caminho = ListasFiltro::caminho(QualLista::Armadilhas);
    gravarBytes(caminho, bytes);
    if (tamanho > 0)
        QVERIFY(QFile::resize(caminho, tamanho));

    // The list is empty and the user is told why; the file stays as it was.
    ScriptedMessages mensagens;
    ListasFiltro listas;
    // With an entry already in the list, a size of zero after loading proves that the refused file
    // emptied it.
    listas.gTraps.definir({QStringLiteral("velha")});
    listas.carregar(QualLista::Armadilhas);
    QCOMPARE(listas.gTraps.tamanho(), 0);
    const QStringList avisos = mensagens.textos(MsgAviso);
    QCOMPARE(avisos.size(), 1);
    QVERIFY2(avisos.first().contains(aviso), qPrintable(avisos.first()));
    QVERIFY(avisos.first().contains(caminho));
    QCOMPARE(QFileInfo(caminho).size(), tamanho > 0 ? tamanho : bytes.size());
    // The program folder outlives this test's temporary directory, so it is set back to empty at
    // the end.
    definirPastaPrograma({});
}

QTEST_GUILESS_MAIN(TstListaFiltro)
#include "tst_listafiltro.moc"
