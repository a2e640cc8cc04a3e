/*
 * Checks how a folder becomes a list of entries that is filtered, sorted and shown, along with the
 * path helpers around it. listarPasta reads a real temporary directory into EntradaPasta values,
 * ordenarEntradas reorders such a list in place by the column and direction that OrdemLista holds,
 * and textoTamanho and textoData give an entry its display text. Tests of listing create files on
 * disk, while tests of sorting and text build their entries by hand. Names are compared as ordered
 * lists, so a change of order fails as surely as a missing name.
 */
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "tools/ListagemPasta.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// A file of `bytes` bytes changed on `quando`.
void criarArquivo(const QString &caminho, qint64 bytes, const QDateTime &quando)
{
    QFile f(caminho);
    // A QVERIFY that fails here marks the test as failed but returns from this helper alone, so
    // the calling test runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(bytes, 'x'));
    // Written out first, or closing would stamp the file again.
    QVERIFY(f.flush());
    // The file has to be open for this call; its destructor closes it afterwards. A write after
    // this line would move the time to the present.
    QVERIFY(f.setFileTime(quando, QFileDevice::FileModificationTime));
}

// Keeps the order of the list, so one comparison covers both which entries are present and how
// they are sorted.
QStringList nomes(const QList<EntradaPasta> &entradas)
{
    QStringList r;
    for (const EntradaPasta &e : entradas)
        r << e.nome;
    return r;
}

// The braces fill EntradaPasta by position: name, folder flag, date, bytes. A change in the order
// of its fields must be followed here and in pasta.
EntradaPasta arquivo(const QString &nome, QDate data, qint64 bytes)
{
    return {nome, false, data, bytes};
}

// The missing date sorts below real dates and prints as empty text. The zero size alone does not
// explain "0 KB", since a file of zero bytes shows "1 KB".
EntradaPasta pasta(const QString &nome)
{
    return {nome, true, {}, 0};
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// its namesake, which then runs once per row; the column names and types set there must match the
// QFETCH calls.
class TstListagemPasta : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tamanho_data();
    void tamanho();
    void extensao_data();
    void extensao();
    void busca_data();
    void busca();
    void pastaAcima_data();
    void pastaAcima();
    void partesDoCaminho();
    void listarTudo();
    void listarComFiltros_data();
    void listarComFiltros();
    void listarPastaVazia();
    void pastaAusente_data();
    void pastaAusente();
    void pastaSemLeitura();
    void ordemPadrao();
    void ordenarPorColuna_data();
    void ordenarPorColuna();
    void cliqueNoCabecalho();
    void pastaLembrada_data();
    void pastaLembrada();
    void juntarCaminhos();
    void caminhoParaSalvar_data();
    void caminhoParaSalvar();

private:
    // Lives as long as the test object, so the directory handed over in initTestCase exists
    // through all the tests and is deleted afterwards.
    QTemporaryDir m_home;
};

void TstListagemPasta::initTestCase()
{
    QVERIFY(m_home.isValid());
    definirPastaPrograma(m_home.path());
}

// A KB is 1000 bytes here, cut down rather than rounded, and a file shows at least 1: 999 / 1000 =
// 0 is raised to 1, 1999 gives 1 and 2500 gives 2.
void TstListagemPasta::tamanho_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("vazio conta 1") << qint64(0) << QStringLiteral("1 KB");
    QTest::newRow("999 bytes") << qint64(999) << QStringLiteral("1 KB");
    QTest::newRow("1999 bytes") << qint64(1999) << QStringLiteral("1 KB");
    QTest::newRow("2500 bytes") << qint64(2500) << QStringLiteral("2 KB");
    // Too large for 32 bits, so the size must stay 64-bit all the way. The result is printed
    // without group separators.
    QTest::newRow("5 GB") << qint64(5'000'000'000) << QStringLiteral("5000000 KB");
}

void TstListagemPasta::tamanho()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, texto);
    QCOMPARE(textoTamanho(arquivo(QStringLiteral("a"), QDate(2024, 1, 1), bytes)), texto);
    // A folder escapes the minimum of 1 KB that applies to files.
    QCOMPARE(textoTamanho(pasta(QStringLiteral("p"))), QStringLiteral("0 KB"));
    QCOMPARE(textoData(pasta(QStringLiteral("p"))), QString());
}

// Besides a plain ending, "*.*" and an empty extension let a name through whatever its ending,
// while "imagens" refuses even a picture.
void TstListagemPasta::extensao_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("mesma") << QStringLiteral("lista.csv") << QStringLiteral(".csv") << true;
    QTest::newRow("outra caixa") << QStringLiteral("LISTA.CSV") << QStringLiteral(".csv") << true;
    QTest::newRow("outra") << QStringLiteral("lista.txt") << QStringLiteral(".csv") << false;
    // What follows the last dot decides: this name ends in .bak, and the .csv inside it is
    // ignored.
    QTest::newRow("so a ultima conta")
        << QStringLiteral("lista.csv.bak") << QStringLiteral(".csv") << false;
    QTest::newRow("sem extensao") << QStringLiteral("lista") << QStringLiteral(".csv") << false;
    QTest::newRow("todos") << QStringLiteral("lista") << QStringLiteral("*.*") << true;
    QTest::newRow("vazia") << QStringLiteral("a.pdf") << QString() << true;
    QTest::newRow("imagens nada aceita")
        << QStringLiteral("foto.jpg") << QStringLiteral("imagens") << false;
    // A leading dot still starts an extension, so a name that is nothing but ".csv" matches.
    QTest::newRow("oculto") << QStringLiteral(".csv") << QStringLiteral(".csv") << true;
}

void TstListagemPasta::extensao()
{
    QFETCH(QString, nome);
    QFETCH(QString, extensao);
    QFETCH(bool, aceita);
    QCOMPARE(extensaoAceita(nome, extensao), aceita);
}

// The text may stand anywhere in the name, in any mix of case. Case folding has to reach beyond
// ASCII: ç and ã must match Ç and Ã.
void TstListagemPasta::busca_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<bool>("aceita");
    QTest::newRow("vazio") << QStringLiteral("a.csv") << QString() << true;
    QTest::newRow("caixas misturadas")
        << QStringLiteral("MinhaLISTA.csv") << QStringLiteral("lIsTa") << true;
    QTest::newRow("acentos") << QStringLiteral("Relação.txt") << QStringLiteral("RELAÇÃO") << true;
    QTest::newRow("ausente") << QStringLiteral("clientes.csv") << QStringLiteral("lista") << false;
}

void TstListagemPasta::busca()
{
    QFETCH(QString, nome);
    QFETCH(QString, filtro);
    QFETCH(bool, aceita);
    QCOMPARE(buscaAceita(nome, filtro), aceita);
}

// The result ends in a slash whether or not the input does. The root returns itself, so climbing
// repeatedly stops there.
void TstListagemPasta::pastaAcima_data()
{
    QTest::addColumn<QString>("de");
    QTest::addColumn<QString>("para");
    QTest::newRow("com barra") << QStringLiteral("/home/ana/dados/")
                               << QStringLiteral("/home/ana/");
    QTest::newRow("sem barra") << QStringLiteral("/home/ana/dados") << QStringLiteral("/home/ana/");
    QTest::newRow("primeiro nivel") << QStringLiteral("/home/") << QStringLiteral("/");
    QTest::newRow("raiz fica") << QStringLiteral("/") << QStringLiteral("/");
}

void TstListagemPasta::pastaAcima()
{
    QFETCH(QString, de);
    QFETCH(QString, para);
    // The :: is needed because the member function of the same name hides the free one.
    QCOMPARE(::pastaAcima(de), para);
}

void TstListagemPasta::partesDoCaminho()
{
    // The folder part keeps its slash and the name starts after it, so the two joined give the
    // path back. A bare name has an empty folder part.
    QCOMPARE(partePasta(QStringLiteral("/home/ana/lista.csv")), QStringLiteral("/home/ana/"));
    QCOMPARE(parteNome(QStringLiteral("/home/ana/lista.csv")), QStringLiteral("lista.csv"));
    QCOMPARE(partePasta(QStringLiteral("lista.csv")), QString());
    QCOMPARE(parteNome(QStringLiteral("lista.csv")), QStringLiteral("lista.csv"));
    QCOMPARE(comBarraFinal(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
    QCOMPARE(comBarraFinal(QStringLiteral("/tmp/")), QStringLiteral("/tmp/"));
    // Steps back through ".." and closes with a slash. An empty path becomes the root.
    QCOMPARE(normalizarPasta(QStringLiteral("/tmp/x/../y")), QStringLiteral("/tmp/y/"));
    QCOMPARE(normalizarPasta(QString()), QStringLiteral("/"));
}

// Eight entries are made and seven come back; the missing one is the broken link.
void TstListagemPasta::listarTudo()
{
    QTemporaryDir dir;
    // Noon lies far from midnight, so a small shift in the stored time cannot change the date
    // compared below.
    const QDateTime quando(QDate(2024, 5, 10), QTime(12, 0));
    criarArquivo(dir.filePath(QStringLiteral("b.csv")), 2500, quando);
    criarArquivo(dir.filePath(QStringLiteral("A.txt")), 999, quando);
    criarArquivo(dir.filePath(QStringLiteral(".oculto.csv")), 10, quando);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("zpasta")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("apasta")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".config")));
    // A link that leads nowhere cannot be examined; a link to a folder is that folder.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("nada")),
                        dir.filePath(QStringLiteral("quebrado"))));
    // QFile::link takes the target first and the new link's name second.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("apasta")),
                        dir.filePath(QStringLiteral("atalho"))));

    const QList<EntradaPasta> r = listarPasta(dir.path(), QStringLiteral("*.*"), QString());
    // Visible folders come first by name, then everything else by name, with a leading dot before
    // the letters. If this comparison fails the test ends, which protects the indexes used below.
    QCOMPARE(nomes(r), (QStringList{QStringLiteral("apasta"), QStringLiteral("atalho"),
                                    QStringLiteral("zpasta"), QStringLiteral(".config"),
                                    QStringLiteral(".oculto.csv"), QStringLiteral("A.txt"),
                                    QStringLiteral("b.csv")}));
    QVERIFY(r[0].pasta && r[1].pasta && r[2].pasta);
    // A hidden folder is listed as a file, with a date.
    QVERIFY(!r[3].pasta);
    QVERIFY(r[3].data.isValid());
    QCOMPARE(r[5].data, quando.date());
    QCOMPARE(textoTamanho(r[5]), QStringLiteral("1 KB"));
    QCOMPARE(textoTamanho(r[6]), QStringLiteral("2 KB"));
    // The short date format depends on the machine's locale, so the expected text is built from it
    // instead of being fixed.
    QCOMPARE(textoData(r[6]), QLocale().toString(quando.date(), QLocale::ShortFormat));
}

// The filters apply to files alone, which is why sub is in every expected list.
void TstListagemPasta::listarComFiltros_data()
{
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("esperado");
    const QString sub = QStringLiteral("sub");
    QTest::newRow("csv") << QStringLiteral(".csv") << QString()
                         << QStringList{sub, QStringLiteral("Clientes.CSV"),
                                        QStringLiteral("lista.csv")};
    QTest::newRow("imagens deixa so as pastas")
        << QStringLiteral("imagens") << QString() << QStringList{sub};
    // lista.csv precedes MinhaLista.txt because sorting ignores case; by character code the
    // capital M would come first.
    QTest::newRow("busca em qualquer caixa")
        << QString() << QStringLiteral("LIST")
        << QStringList{sub, QStringLiteral("lista.csv"), QStringLiteral("MinhaLista.txt")};
    // A file must pass both filters: lista.csv matches the search but is dropped for its
    // extension.
    QTest::newRow("extensao e busca") << QStringLiteral(".txt") << QStringLiteral("lista")
                                      << QStringList{sub, QStringLiteral("MinhaLista.txt")};
}

void TstListagemPasta::listarComFiltros()
{
    QFETCH(QString, extensao);
    QFETCH(QString, filtro);
    QFETCH(QStringList, esperado);
    QTemporaryDir dir;
    const QDateTime quando = QDateTime::currentDateTime();
    // foto.jpg is there to be left out: no expected list contains it.
    for (const char *nome : {"lista.csv", "Clientes.CSV", "MinhaLista.txt", "foto.jpg"})
        criarArquivo(dir.filePath(QString::fromLatin1(nome)), 100, quando);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QCOMPARE(nomes(listarPasta(dir.path(), extensao, filtro)), esperado);
}

// An empty folder gives an empty list, not an error, and "." and ".." do not appear in it.
void TstListagemPasta::listarPastaVazia()
{
    QTemporaryDir dir;
    QVERIFY(listarPasta(dir.path(), QStringLiteral("*.*"), QString()).isEmpty());
}

// A missing path and a path to a file are told apart by their messages. %1 is replaced with the
// full path, which is known once the temporary directory exists.
void TstListagemPasta::pastaAusente_data()
{
    QTest::addColumn<QString>("relativo");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("nao existe") << QStringLiteral("sumiu")
                                << QStringLiteral("A pasta \"%1\" não existe.");
    QTest::newRow("e um arquivo") << QStringLiteral("arquivo.txt")
                                  << QStringLiteral("\"%1\" não é uma pasta.");
}

void TstListagemPasta::pastaAusente()
{
    QFETCH(QString, relativo);
    QFETCH(QString, mensagem);
    QTemporaryDir dir;
    criarArquivo(dir.filePath(QStringLiteral("arquivo.txt")), 1, QDateTime::currentDateTime());
    const QString caminho = dir.filePath(relativo);
    try {
        listarPasta(caminho, QString(), QString());
        // Reached when nothing was thrown. The exception is caught by hand because its message is
        // compared, not just its type.
        QFAIL("sem erro");
    } catch (const ErroTarvimel &e) {
        QCOMPARE(e.mensagem(), mensagem.arg(caminho));
    }
}

// An unreadable folder has to raise an error: an empty list would look the same as a folder with
// nothing in it.
void TstListagemPasta::pastaSemLeitura()
{
    // Permission checks do not stop root, so the listing would succeed and the test would fail
    // without cause.
    if (geteuid() == 0)
        QSKIP("root lê qualquer pasta");
    QTemporaryDir dir;
    const QString fechada = dir.filePath(QStringLiteral("fechada"));
    QVERIFY(QDir().mkdir(fechada));
    QVERIFY(QFile::setPermissions(fechada, QFileDevice::WriteOwner));
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel, listarPasta(fechada, QString(), QString()));
    // The owner's rights are restored before dir goes out of scope and deletes its contents.
    QFile::setPermissions(fechada,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TstListagemPasta::ordemPadrao()
{
    // Newest first; folders, which have no date, after every file.
    const QDate hojeMesmo = QDate::currentDate();
    QList<EntradaPasta> l{pasta(QStringLiteral("p1")),
                          arquivo(QStringLiteral("antigo.csv"), hojeMesmo.addYears(-1), 10),
                          pasta(QStringLiteral("p2")),
                          arquivo(QStringLiteral("novo.csv"), hojeMesmo, 10),
                          arquivo(QStringLiteral("meio.csv"), hojeMesmo.addMonths(-1), 10)};
    const OrdemLista ordem;
    QCOMPARE(ordem.SortedColumn, int(ColunaArquivo::Data));
    QVERIFY(ordem.Descending);
    // p1 and p2 tie, having no date, and keep the order in which they were given.
    ordenarEntradas(l, ordem.SortedColumn, ordem.Descending);
    QCOMPARE(nomes(l), (QStringList{QStringLiteral("novo.csv"), QStringLiteral("meio.csv"),
                                    QStringLiteral("antigo.csv"), QStringLiteral("p1"),
                                    QStringLiteral("p2")}));
}

// Folders are not grouped here: Pasta falls after c.zip by name, and lowest by date and by size.
void TstListagemPasta::ordenarPorColuna_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<bool>("descendente");
    QTest::addColumn<QStringList>("esperado");
    const QString p = QStringLiteral("Pasta"), b = QStringLiteral("b.txt"),
                  a = QStringLiteral("A.csv"), c = QStringLiteral("c.zip");
    QTest::newRow("nome sem caixa") << int(ColunaArquivo::Nome) << false << QStringList{a, b, c, p};
    QTest::newRow("nome invertido") << int(ColunaArquivo::Nome) << true << QStringList{p, c, b, a};
    // 31 December 2023 must come before February 2024. Comparing dates as text with the day or
    // month first would put c.zip last.
    QTest::newRow("data subindo") << int(ColunaArquivo::Data) << false << QStringList{p, c, a, b};
    // 999 and 1000 bytes are both 1 KB: they keep their places.
    QTest::newRow("tamanho") << int(ColunaArquivo::Tamanho) << false << QStringList{p, b, a, c};
    // Equal sizes keep their input order in this direction too. Sorting upwards and then reversing
    // the list would give c, a, b, p and fail.
    QTest::newRow("tamanho invertido")
        << int(ColunaArquivo::Tamanho) << true << QStringList{c, b, a, p};
}

void TstListagemPasta::ordenarPorColuna()
{
    QFETCH(int, coluna);
    QFETCH(bool, descendente);
    QFETCH(QStringList, esperado);
    QList<EntradaPasta> l{pasta(QStringLiteral("Pasta")),
                          arquivo(QStringLiteral("b.txt"), QDate(2024, 3, 1), 999),
                          arquivo(QStringLiteral("A.csv"), QDate(2024, 2, 1), 1000),
                          arquivo(QStringLiteral("c.zip"), QDate(2023, 12, 31), 50'000)};
    ordenarEntradas(l, coluna, descendente);
    QCOMPARE(nomes(l), esperado);
}

// Starts from the default, Data descending, so the first click on Data gives ascending. Nome is
// then clicked while the order is descending, which shows that a new column does not inherit the
// direction.
void TstListagemPasta::cliqueNoCabecalho()
{
    OrdemLista o;
    o.clicarCabecalho(ColunaArquivo::Data); // same column: reversed
    QCOMPARE(o.SortedColumn, int(ColunaArquivo::Data));
    QVERIFY(!o.Descending);
    o.clicarCabecalho(ColunaArquivo::Data);
    QVERIFY(o.Descending);
    o.clicarCabecalho(ColunaArquivo::Nome); // another column: ascending
    QCOMPARE(o.SortedColumn, int(ColunaArquivo::Nome));
    QVERIFY(!o.Descending);
    o.clicarCabecalho(ColunaArquivo::Tamanho);
    QCOMPARE(o.SortedColumn, int(ColunaArquivo::Tamanho));
    QVERIFY(!o.Descending);
}

// An empty first argument means that no folder is remembered yet, and the second one is used;
// otherwise the first wins.
void TstListagemPasta::pastaLembrada_data()
{
    QTest::addColumn<QString>("caixa");
    QTest::addColumn<QString>("esperada");
    QTest::newRow("primeira vez") << QString() << QStringLiteral("/dados/");
    QTest::newRow("depois") << QStringLiteral("/home/ana/listas/")
                            << QStringLiteral("/home/ana/listas/");
}

void TstListagemPasta::pastaLembrada()
{
    QFETCH(QString, caixa);
    QFETCH(QString, esperada);
    QCOMPARE(pastaParaAbrir(caixa, QStringLiteral("/dados/")), esperada);
}

// CR LF stands between paths and not after the last, so a single path has no line break and no
// names give an empty text.
void TstListagemPasta::juntarCaminhos()
{
    QCOMPARE(
        ::juntarCaminhos(QStringLiteral("/d/"), {QStringLiteral("a.csv"), QStringLiteral("b.csv")}),
        QStringLiteral("/d/a.csv\r\n/d/b.csv"));
    QCOMPARE(::juntarCaminhos(QStringLiteral("/d/"), {QStringLiteral("a.csv")}),
             QStringLiteral("/d/a.csv"));
    QCOMPARE(::juntarCaminhos(QStringLiteral("/d/"), {}), QString());
}

// The extension is added unless it already occurs somewhere in the folder and name together, with
// case respected. Thus lista gains .csv, but lista.csv.bak stays as it is.
void TstListagemPasta::caminhoParaSalvar_data()
{
    QTest::addColumn<QString>("pasta");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<QString>("esperado");
    const QString d = QStringLiteral("/home/ana/dados/");
    const QString csv = QStringLiteral(".csv");
    QTest::newRow("acrescenta") << d << QStringLiteral("lista") << csv
                                << d + QStringLiteral("lista.csv");
    QTest::newRow("ja termina") << d << QStringLiteral("lista.csv") << csv
                                << d + QStringLiteral("lista.csv");
    QTest::newRow("no meio") << d << QStringLiteral("lista.csv.bak") << csv
                             << d + QStringLiteral("lista.csv.bak");
    // The .csv inside the folder's name is enough to keep lista without an extension.
    QTest::newRow("na pasta") << QStringLiteral("/home/ana/x.csv.d/") << QStringLiteral("lista")
                              << csv << QStringLiteral("/home/ana/x.csv.d/lista");
    // Unlike in extensaoAceita, .CSV does not count as .csv here, so the extension is added again.
    QTest::newRow("caixa diferente conta")
        << d << QStringLiteral("LISTA.CSV") << csv << d + QStringLiteral("LISTA.CSV.csv");
    QTest::newRow("sem extensao") << d << QStringLiteral("lista") << QString()
                                  << d + QStringLiteral("lista");
    // Without a name there is no path to save to: the result is empty, not the folder alone.
    QTest::newRow("nome vazio") << d << QString() << csv << QString();
}

void TstListagemPasta::caminhoParaSalvar()
{
    QFETCH(QString, pasta);
    QFETCH(QString, nome);
    QFETCH(QString, extensao);
    QFETCH(QString, esperado);
    QCOMPARE(::caminhoParaSalvar(pasta, nome, extensao), esperado);
}

// This main starts a QCoreApplication, so no display is needed. The moc output comes after it
// because a class with Q_OBJECT is defined in this .cpp and its generated code needs that
// definition.
QTEST_GUILESS_MAIN(TstListagemPasta)
#include "tst_listagempasta.moc"
