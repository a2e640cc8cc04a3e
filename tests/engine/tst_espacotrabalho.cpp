/*
 * Checks the rules behind the list workspace: an option kept in config.txt, e-mail titles, cleared
 * results, files dropped on the list or on the mass page, the question before closing, database
 * maintenance and size labels. init() empties the program folder before each run, and tests then
 * write the files they need through escrever(). The drop tests hand those paths to
 * soltarArquivos() with an EditorLista and compare the grid, the recorded file, the edited mark
 * and the messages. ScriptedMessages and RecordingProgress are plain locals: declared before the
 * call, they pick up what it reports.
 */
#include "ArquivosTeste.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "listeditor/EditorLista.h"
#include "shell/EspacoTrabalho.h"
#include "storage/TdtmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using namespace EspacoTrabalho;

namespace {

// Gathers one column of the data rows. Row 0 holds the titles, so the walk starts at 1. A grid
// nothing was loaded into still has one blank row there, so it gives a list with a single empty
// string, not an empty list.
QStringList coluna(const ListGrid &g, int c)
{
    QStringList r;
    for (int i = 1; i < g.rowCount(); ++i)
        r << g.cell(i, c);
    return r;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without the suffix, and Qt
// Test runs that slot once per table row. The two names must be kept in step when a test is
// renamed.
class TstEspacoTrabalho : public QObject {
    Q_OBJECT

private slots:
    void init();
    void textos();
    void opcaoVerificarDefinicoes_data();
    void opcaoVerificarDefinicoes();
    void gravarOpcaoVerificarDefinicoes();
    void tituloTemEmail_data();
    void tituloTemEmail();
    void temResultados_data();
    void temResultados();
    void limparResultadosMantemArquivoPrincipal();
    void caminhoSolto_data();
    void caminhoSolto();
    void planilha_data();
    void planilha();
    void soltarNaLista_data();
    void soltarNaLista();
    void soltarSobreListaExistente();
    void soltarNaPaginaDeMassa();
    void soltarArquivoVazio();
    void soltarRecusadoDuranteCargaOuValidacao();
    void soltarESalvarDevolveOsBytes();
    void perguntaFecharSemSalvar_data();
    void perguntaFecharSemSalvar();
    void manutencao();
    void informacoes_data();
    void informacoes();
    void naoListados();

private:
    QString escrever(const QString &nome, const QByteArray &bytes);
    // One directory for the life of the test object, removed together with it. Its contents do not
    // outlive a run, because init() empties it.
    QTemporaryDir m_home;
};

// Qt Test calls this before each test function and again before each data row, so a row cannot see
// files left by the row before it.
void TstEspacoTrabalho::init()
{
    definirPastaPrograma(m_home.path());
    // Deletes the directory itself along with its contents, hence the mkpath() that follows; a
    // test that writes nothing through escrever() would otherwise start with no program folder.
    QDir(m_home.path()).removeRecursively();
    QDir().mkpath(m_home.path());
}

// Creates or replaces a file under the test's folder and returns its full path, ready to be
// dropped or to be compared with the path an editor recorded.
QString TstEspacoTrabalho::escrever(const QString &nome, const QByteArray &bytes)
{
    const QString caminho = m_home.filePath(nome);
    // The name may contain subfolders, and QFile does not create missing parents when it opens a
    // file.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

void TstEspacoTrabalho::textos()
{
    // The title is compared whole, so a new build number has to be changed here too.
    QCOMPARE(titulo(), QStringLiteral("Tarvimel - Build: 651"));
    QVERIFY(mensagemPlanilha().endsWith(QStringLiteral("pelo menu \"Editar /  Colar\"")));
    // Collects the menu texts in order. The entry with an empty text between the documentation
    // items and the videos is part of the expected list, so moving or dropping it fails the
    // comparison.
    const QStringList menu = [] {
        QStringList r;
        for (const ItemTutorial &i : itensTutoriais())
            r << i.texto;
        return r;
    }();
    QCOMPARE(menu,
             (QStringList{QStringLiteral("Documentação (web)"),
                          QStringLiteral("Documentação (Google Docs)"), QString(),
                          QStringLiteral("Vídeo 1 - Introdução e tutorial ao software Tarvimel"),
                          QStringLiteral("Vídeo 2 - Recursos avançados, exportação e filtro "
                                         "de e-mails inexistentes")}));
    // The doubled backslashes make the expected text hold a backslash followed by an n, twice, and
    // not two line breaks: the help text carries the marks undecoded.
    QVERIFY(ArquivosMassa::textoAjuda().startsWith(
        QStringLiteral("Validação de listas gigantes\\n\\n")));
    QVERIFY(ArquivosMassa::textoAjuda().contains(QStringLiteral("\"big_\"")));
    QCOMPARE(
        ArquivosMassa::dica(),
        QStringLiteral("Arraste arquivos para dentro da lista abaixo ou use o botão \"abrir\""));
}

// Just the value "true" turns the option on. A missing line and an unknown value such as "sim"
// both count as off, while the option's name is matched whatever its case.
void TstEspacoTrabalho::opcaoVerificarDefinicoes_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<bool>("verificar");
    QTest::newRow("ausente") << QByteArray("compartilha=true\r\n") << false;
    QTest::newRow("true") << QByteArray("check_definition=true\r\n") << true;
    QTest::newRow("false") << QByteArray("check_definition=false\r\n") << false;
    QTest::newRow("outro valor") << QByteArray("check_definition=sim\r\n") << false;
    QTest::newRow("maiusculas no nome") << QByteArray("CHECK_DEFINITION=true\r\n") << true;
}

void TstEspacoTrabalho::opcaoVerificarDefinicoes()
{
    QFETCH(QByteArray, config);
    QFETCH(bool, verificar);
    // Written before the TdtmPrincipal is created, so the file is already there whenever the
    // object reads it.
    escrever(QStringLiteral("config.txt"), config);
    TdtmPrincipal dtm;
    QCOMPARE(verificarDefinicoesAoAbrir(dtm), verificar);
}

void TstEspacoTrabalho::gravarOpcaoVerificarDefinicoes()
{
    escrever(QStringLiteral("config.txt"), "compartilha=true\r\n");
    {
        // Each block ends the life of its TdtmPrincipal, so the next one can learn the new value
        // from the disk alone and not from memory.
        TdtmPrincipal dtm;
        definirVerificarDefinicoes(dtm, true);
        QVERIFY(verificarDefinicoesAoAbrir(dtm));
    }
    {
        // Saved at once, the other lines kept.
        TdtmPrincipal dtm;
        QVERIFY(verificarDefinicoesAoAbrir(dtm));
        QCOMPARE(dtm.valorConfig(QStringLiteral("compartilha")), QStringLiteral("true"));
        definirVerificarDefinicoes(dtm, false);
    }
    TdtmPrincipal dtm;
    QVERIFY(!verificarDefinicoesAoAbrir(dtm));
    // Turning the option off stores the word "false"; the line is not removed from the file.
    QCOMPARE(dtm.valorConfig(QStringLiteral("check_definition")), QStringLiteral("false"));
}

// A title counts when it contains "email" in any case and in any column, so "Email comercial" in
// the second one is enough. The hyphen in "e-mail" breaks the match.
void TstEspacoTrabalho::tituloTemEmail_data()
{
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<bool>("tem");
    QTest::newRow("emails") << QStringList{QStringLiteral("emails")} << true;
    QTest::newRow("maiusculas") << QStringList{QStringLiteral("EMAIL")} << true;
    QTest::newRow("segunda coluna")
        << QStringList{QStringLiteral("nome"), QStringLiteral("Email comercial")} << true;
    QTest::newRow("com hifen nao conta") << QStringList{QStringLiteral("e-mail")} << false;
    QTest::newRow("sem titulo") << QStringList{QString()} << false;
    QTest::newRow("coluna 1") << QStringList{QStringLiteral("Coluna 1"), QStringLiteral("nome")}
                              << false;
}

void TstEspacoTrabalho::tituloTemEmail()
{
    QFETCH(QStringList, titulos);
    QFETCH(bool, tem);
    ListGrid g;
    g.setColCount(int(titulos.size()));
    g.setRow(0, titulos);
    // The namespace has to be spelled out: inside this method the slot of the same name hides the
    // free function, in spite of the using directive. The same holds for the other qualified calls
    // in this class.
    QCOMPARE(EspacoTrabalho::tituloTemEmail(g), tem);
}

// Two data rows count as results even when both are blank. With a single row the first cell
// decides, so a row filled just in its second column does not count.
void TstEspacoTrabalho::temResultados_data()
{
    QTest::addColumn<QList<QStringList>>("linhas");
    QTest::addColumn<bool>("tem");
    using L = QList<QStringList>;
    QTest::newRow("grade nova") << L{} << false;
    QTest::newRow("uma linha preenchida") << L{{QStringLiteral("a@b.com")}} << true;
    QTest::newRow("duas linhas") << L{{QString()}, {QString()}} << true;
    QTest::newRow("so a segunda coluna") << L{{QString(), QStringLiteral("x")}} << false;
}

void TstEspacoTrabalho::temResultados()
{
    QFETCH(QList<QStringList>, linhas);
    QFETCH(bool, tem);
    ListGrid g;
    g.setColCount(2);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // A new grid already has a blank row 1, so the first line replaces it and the others are
        // appended. Appending the first one too would leave two rows, and the case with just a
        // second column filled would wrongly have results.
        if (i == 0)
            g.setRow(1, linhas[i]);
        else
            g.appendRow(linhas[i]);
    }
    QCOMPARE(EspacoTrabalho::temResultados(g), tem);
}

// Gives the result pages a file name, extra columns, titles and rows first, so that a part
// limparResultados() failed to reset would show.
void TstEspacoTrabalho::limparResultadosMantemArquivoPrincipal()
{
    EditorLista e;
    e.setArquivo(EditorLista::Principal, QStringLiteral("/x/lista.csv"));
    e.setArquivo(EditorLista::Validos, QStringLiteral("/x/validos.csv"));
    e.setArquivo(EditorLista::Invalidos, QStringLiteral("/x/invalidos.csv"));
    e.gridValidos.setColCount(2);
    e.gridValidos.setRow(0, {QStringLiteral("emails"), QStringLiteral("nome")});
    e.gridValidos.setRow(1, {QStringLiteral("a@b.com"), QStringLiteral("Ana")});
    e.gridValidos.appendRow({QStringLiteral("c@d.com"), QStringLiteral("Caio")});
    gridAddInvalido(e.gridInvalidos, QStringLiteral("x@"), QStringLiteral("Sintaxe inválida"));
    e.setPaginaAtiva(EditorLista::Principal);

    limparResultados(e);
    // Cleared means back to the shape of a new grid: the title row and one blank data row, one
    // column wide. Two is therefore the row count of an empty page, not zero.
    for (const ListGrid *g : {&e.gridValidos, &e.gridInvalidos}) {
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->colCount(), 1);
        QVERIFY(g->rowIsBlank(0) && g->rowIsBlank(1));
    }
    QCOMPARE(e.arquivoDaPagina(EditorLista::Principal), QStringLiteral("/x/lista.csv"));
    QVERIFY(e.arquivoDaPagina(EditorLista::Validos).isEmpty());
    QVERIFY(e.arquivoDaPagina(EditorLista::Invalidos).isEmpty());
    // Ties the two functions together: what limparResultados() leaves behind must not be taken for
    // results by temResultados().
    QVERIFY(!EspacoTrabalho::temResultados(e.gridValidos));
}

// White space, line breaks included, is trimmed at the ends but kept inside, so "b c.csv"
// survives. A NUL ends the path: what follows it, here "lixo", is dropped.
void TstEspacoTrabalho::caminhoSolto_data()
{
    QTest::addColumn<QString>("bruto");
    QTest::addColumn<QString>("limpo");
    QTest::newRow("como veio") << QStringLiteral("/a/b.csv") << QStringLiteral("/a/b.csv");
    QTest::newRow("brancos") << QStringLiteral("  /a/b c.csv \n") << QStringLiteral("/a/b c.csv");
    QTest::newRow("terminador") << (QStringLiteral("/a/b.csv") + QChar(u'\0') +
                                    QStringLiteral("lixo"))
                                << QStringLiteral("/a/b.csv");
}

void TstEspacoTrabalho::caminhoSolto()
{
    QFETCH(QString, bruto);
    QFETCH(QString, limpo);
    QCOMPARE(limparCaminhoSolto(bruto), limpo);
}

// The test looks for lowercase ".xls" anywhere in the path. That takes in ".xlsx" and even
// "lista.xls.txt", but not "LISTA.XLS", which is then loaded as text.
void TstEspacoTrabalho::planilha_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<bool>("eh");
    QTest::newRow("xls") << QStringLiteral("/a/lista.xls") << true;
    QTest::newRow("xlsx") << QStringLiteral("/a/lista.xlsx") << true;
    QTest::newRow("no meio") << QStringLiteral("/a/lista.xls.txt") << true;
    QTest::newRow("maiusculas e texto") << QStringLiteral("/a/LISTA.XLS") << false;
    QTest::newRow("csv") << QStringLiteral("/a/lista.csv") << false;
}

void TstEspacoTrabalho::planilha()
{
    QFETCH(QString, caminho);
    QFETCH(bool, eh);
    QCOMPARE(ehPlanilha(caminho), eh);
}

// Each row lists the names dropped together and the state of the main page afterwards. An edited
// mark of "0" goes with a page that holds exactly one file; "1" goes with a list that no single
// file contains.
void TstEspacoTrabalho::soltarNaLista_data()
{
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QStringList>("emails");
    QTest::addColumn<QString>("arquivo"); // recorded for the page ("" none)
    QTest::addColumn<QString>("editou");  // "" unchanged
    QTest::addColumn<bool>("mensagemPlanilha");
    QTest::newRow("um arquivo") << QStringList{QStringLiteral("um.csv")}
                                << QStringList{QStringLiteral("ana@exemplo.com.br"),
                                               QStringLiteral("bia@exemplo.com.br")}
                                << QStringLiteral("um.csv") << QStringLiteral("0") << false;
    // Both files end up in one list, so neither may stay recorded as the page's file, and the list
    // counts as edited.
    QTest::newRow("dois arquivos")
        << QStringList{QStringLiteral("um.csv"), QStringLiteral("dois.txt")}
        << QStringList{QStringLiteral("ana@exemplo.com.br"), QStringLiteral("bia@exemplo.com.br"),
                       QStringLiteral("caio@exemplo.com")}
        << QString() << QStringLiteral("1") << false;
    // The grid is not touched: the single empty string is the blank row of a new grid, as coluna()
    // reports it.
    QTest::newRow("planilha") << QStringList{QStringLiteral("planilha.xls")}
                              << QStringList{QString()} << QString() << QString() << true;
    // The spreadsheet in second place stops the loop, so dois.txt is not loaded. What came before
    // it stays: um.csv is still the one file on the page, unedited.
    QTest::newRow("planilha encerra a soltura")
        << QStringList{QStringLiteral("um.csv"), QStringLiteral("planilha.xlsx"),
                       QStringLiteral("dois.txt")}
        << QStringList{QStringLiteral("ana@exemplo.com.br"), QStringLiteral("bia@exemplo.com.br")}
        << QStringLiteral("um.csv") << QStringLiteral("0") << true;
    // The missing file and the folder are passed over without an error message and do not count as
    // loaded. dois.txt is therefore still the sole file and is recorded as the page's own.
    QTest::newRow("inexistente e pasta ignorados")
        << QStringList{QStringLiteral("naoexiste.csv"), QStringLiteral("pasta"),
                       QStringLiteral("dois.txt")}
        << QStringList{QStringLiteral("caio@exemplo.com")} << QStringLiteral("dois.txt")
        << QStringLiteral("0") << false;
    QTest::newRow("XLS maiusculo carrega como texto")
        << QStringList{QStringLiteral("PLANILHA.XLS")}
        << QStringList{QStringLiteral("davi@exemplo.com")} << QStringLiteral("PLANILHA.XLS")
        << QStringLiteral("0") << false;
}

void TstEspacoTrabalho::soltarNaLista()
{
    QFETCH(QStringList, nomes);
    QFETCH(QStringList, emails);
    QFETCH(QString, arquivo);
    QFETCH(QString, editou);
    QFETCH(bool, mensagemPlanilha);
    ScriptedMessages msgs;
    RecordingProgress progresso;
    escrever(QStringLiteral("um.csv"), "\r\nana@exemplo.com.br\r\nbia@exemplo.com.br\r\n");
    escrever(QStringLiteral("dois.txt"), "caio@exemplo.com\n");
    // The name is enough to reject a spreadsheet, since ehPlanilha() is given nothing but the
    // path. PLANILHA.XLS below holds ordinary text and is expected to load.
    escrever(QStringLiteral("planilha.xls"), "PK\x03\x04");
    escrever(QStringLiteral("planilha.xlsx"), "PK\x03\x04");
    escrever(QStringLiteral("PLANILHA.XLS"), "davi@exemplo.com\n");
    QDir().mkpath(m_home.filePath(QStringLiteral("pasta")));
    QStringList caminhos;
    for (const QString &n : nomes)
        caminhos << m_home.filePath(n);

    EditorLista e;
    int enfileirados = 0;
    // The second argument says whether the drop lands on the mass page. With false the files go to
    // the editor and the callback must not run, which the counter confirms.
    const ResultadoSoltura r =
        soltarArquivos(caminhos, false, e, [&](const QString &) { ++enfileirados; });
    QCOMPARE(enfileirados, 0);
    QCOMPARE(r.planilha, mensagemPlanilha);
    // Qualified because the bool fetched above has the function's name and hides it. When no
    // spreadsheet is dropped, the list of error messages must be empty.
    QCOMPARE(msgs.textos(MsgErro),
             mensagemPlanilha ? QStringList{EspacoTrabalho::mensagemPlanilha()} : QStringList{});
    // The blank first line of the file is gone.
    QCOMPARE(coluna(e.gridMain, 0), emails);
    QCOMPARE(e.arquivoDaPagina(EditorLista::Principal),
             arquivo.isEmpty() ? QString() : m_home.filePath(arquivo));
    // A page nothing was loaded into reports an empty mark, which is not the same as the "0" of a
    // freshly loaded file.
    QCOMPARE(e.editouDaPagina(EditorLista::Principal), editou);
}

void TstEspacoTrabalho::soltarSobreListaExistente()
{
    // A list already on the page is not in the dropped file, so the page cannot pass for it:
    // saving would write both lists over that file.
    ScriptedMessages msgs;
    RecordingProgress progresso;
    const QString um = escrever(QStringLiteral("um.csv"), "ana@exemplo.com.br\n");
    const QString dois = escrever(QStringLiteral("dois.csv"), "bia@exemplo.com.br;Bia;Recife\n");
    EditorLista e;
    QVERIFY(!soltarArquivos({um}, false, e, {}).cancelado);
    QCOMPARE(e.arquivoDaPagina(EditorLista::Principal), um);
    // A separate drop must end like two files dropped at once: the rows are added after those
    // present, the file name is forgotten and the list is marked as edited.
    soltarArquivos({dois}, false, e, {});
    QCOMPARE(coluna(e.gridMain, 0), (QStringList{QStringLiteral("ana@exemplo.com.br"),
                                                 QStringLiteral("bia@exemplo.com.br")}));
    QVERIFY(e.arquivoDaPagina(EditorLista::Principal).isEmpty());
    QCOMPARE(e.editouDaPagina(EditorLista::Principal), QStringLiteral("1"));
    // The columns the second file brought are named.
    QCOMPARE(e.gridMain.title(1), QStringLiteral("Coluna 2"));
    // The second file has three fields, so the grid grows from one column to three. Names count
    // from 1 and indexes from 0, hence "Coluna 3" for index 2.
    QCOMPARE(e.gridMain.title(2), QStringLiteral("Coluna 3"));
}

void TstEspacoTrabalho::soltarNaPaginaDeMassa()
{
    ScriptedMessages msgs;
    const QString um = escrever(QStringLiteral("um.csv"), "ana@exemplo.com.br\n");
    const QString dois = escrever(QStringLiteral("dois.txt"), "bia@exemplo.com.br\n");
    EditorLista e;
    QStringList fila;
    // The padded path arrives trimmed and nao.txt, which does not exist, is left out. The repeated
    // file is passed on twice, because duplicates are not filtered at this point.
    const ResultadoSoltura r = soltarArquivos({um, QStringLiteral(" ") + dois + QStringLiteral(" "),
                                               um, m_home.filePath(QStringLiteral("nao.txt"))},
                                              true, e, [&](const QString &c) { fila << c; });
    // Listed again when dropped twice; nothing reaches the editor.
    QCOMPARE(fila, (QStringList{um, dois, um}));
    QCOMPARE(r.arquivos, fila);
    QVERIFY(!r.carregou);
    QVERIFY(e.gridMain.rowIsBlank(1));
    QVERIFY(e.arquivoDaPagina(EditorLista::Principal).isEmpty());
    QVERIFY(msgs.registros().isEmpty());
}

void TstEspacoTrabalho::soltarArquivoVazio()
{
    // A file that loads nothing leaves the page as it was.
    ScriptedMessages msgs;
    const QString vazio = escrever(QStringLiteral("vazio.csv"), "");
    EditorLista e;
    // Sets a known "0" first, so that the check at the end can tell an unchanged mark from one
    // that was cleared or set to "1".
    e.setEditou(EditorLista::Principal, false);
    const ResultadoSoltura r = soltarArquivos({vazio}, false, e, {});
    QVERIFY(!r.carregou);
    QCOMPARE(msgs.textos(MsgErro), QStringList{QStringLiteral("O arquivo vazio.csv está vazio")});
    QVERIFY(e.arquivoDaPagina(EditorLista::Principal).isEmpty());
    QCOMPARE(e.editouDaPagina(EditorLista::Principal), QStringLiteral("0"));
}

void TstEspacoTrabalho::soltarRecusadoDuranteCargaOuValidacao()
{
    ScriptedMessages msgs;
    RecordingProgress progresso;
    const QString um = escrever(QStringLiteral("um.csv"), "ana@exemplo.com.br\n");
    const QString dois = escrever(QStringLiteral("dois.csv"), "bia@exemplo.com.br\n");
    EditorLista e;
    // A second drop arrives while the first file loads (window messages run at its steps).
    std::optional<ResultadoSoltura> segunda;
    // Called at the progress steps of the first load. The guard keeps it to one nested drop, but
    // segunda is filled after the nested call returns, so this relies on a refused drop taking no
    // progress step of its own.
    progresso.aoPassar = [&] {
        if (!segunda)
            segunda = soltarArquivos({dois}, false, e, {});
    };
    const ResultadoSoltura primeira = soltarArquivos({um}, false, e, {});
    // A refusal is a result of its own: recusado is set and nothing was loaded. The load already
    // under way goes on to its normal end.
    QVERIFY(segunda && segunda->recusado && !segunda->carregou);
    QCOMPARE(msgs.textos(MsgAviso), QStringList{mensagemSolturaDuranteCarga()});
    // Only the first file is in the list, which is that file's, unedited.
    QVERIFY(primeira.carregou);
    QCOMPARE(coluna(e.gridMain, 0), QStringList{QStringLiteral("ana@exemplo.com.br")});
    QCOMPARE(e.arquivoDaPagina(EditorLista::Principal), um);
    QCOMPARE(e.editouDaPagina(EditorLista::Principal), QStringLiteral("0"));

    // During a run, on either page.
    progresso.aoPassar = {};
    // Forgets the warning from the nested drop, so the list compared at the end holds just the two
    // refusals below.
    msgs.limpar();
    QStringList fila;
    for (const bool massa : {false, true}) {
        // The last argument tells the function that a validation is running. It is refused for the
        // list and for the mass page alike, with one warning per drop, and the queue callback is
        // not called.
        const ResultadoSoltura r = soltarArquivos(
            {dois}, massa, e, [&](const QString &c) { fila << c; }, {}, true);
        QVERIFY(r.recusado);
    }
    QVERIFY(fila.isEmpty());
    QCOMPARE(coluna(e.gridMain, 0), QStringList{QStringLiteral("ana@exemplo.com.br")});
    QCOMPARE(msgs.textos(MsgAviso),
             (QStringList{mensagemSolturaDuranteValidacao(), mensagemSolturaDuranteValidacao()}));
}

void TstEspacoTrabalho::soltarESalvarDevolveOsBytes()
{
    // A dropped file keeps its first line as data: saved unchanged, it is the same file again.
    ScriptedMessages msgs;
    RecordingProgress progresso;
    // LF line ends and a two-byte UTF-8 letter, so a change of line ends or of encoding on saving
    // would show in the comparison.
    const QByteArray bytes("email;nome\nana@exemplo.com.br;Jo\xC3\xA3o\n");
    const QString caminho = escrever(QStringLiteral("lista.csv"), bytes);
    EditorLista e;
    QVERIFY(soltarArquivos({caminho}, false, e, {}).carregou);
    // The file's first line is in row 1, below titles made up for the grid. Had it been taken as
    // titles, the list would be one row short.
    QCOMPARE(e.gridMain.row(1), (QStringList{QStringLiteral("email"), QStringLiteral("nome")}));
    QVERIFY(e.salvarComo(caminho));
    QCOMPARE(lerBytes(caminho), bytes);
    // Renamed, a title is the list's own and is written.
    e.gridMain.setCell(0, 1, QStringLiteral("cidade"));
    QVERIFY(e.salvarComo(caminho));
    // Renaming one column makes the whole title row part of the file: the first column's own
    // title, "emails", is written with it, above the line that was already there as data.
    QVERIFY(lerBytes(caminho).startsWith("emails;cidade\nemail;nome\n"));
}

// The sentence changes from "da aba" to "das abas" with the number of pages. Names are joined by
// commas, with "e" before the last one.
void TstEspacoTrabalho::perguntaFecharSemSalvar_data()
{
    QTest::addColumn<QList<int>>("paginas");
    QTest::addColumn<QString>("texto");
    QTest::newRow("uma") << QList<int>{EditorLista::Principal}
                         << QStringLiteral("Os dados da aba \"Principal\" não foram salvos. Caso "
                                           "você feche sem salvar, eles serão perdidos. Deseja "
                                           "fechar assim mesmo?");
    QTest::newRow("tres") << QList<int>{EditorLista::Principal, EditorLista::Validos,
                                        EditorLista::Invalidos}
                          << QStringLiteral("Os dados das abas \"Principal\", \"Válidos\" e "
                                            "\"Inválidos\" não foram salvos. Caso você feche sem "
                                            "salvar, eles serão perdidos. Deseja fechar assim "
                                            "mesmo?");
}

void TstEspacoTrabalho::perguntaFecharSemSalvar()
{
    QFETCH(QList<int>, paginas);
    QFETCH(QString, texto);
    QCOMPARE(EspacoTrabalho::perguntaFecharSemSalvar(paginas), texto);
}

void TstEspacoTrabalho::manutencao()
{
    RecordingProgress progresso;
    TdtmPrincipal dtm;
    dtm.abrirBD();
    // A known row to look for afterwards: maintenance must bring the database back open and with
    // its contents.
    QVERIFY(dtm.inserirMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("exemplo.com.br"),
                          true, QStringLiteral("2024-01-01")));
    manutencaoBanco(dtm);
    QCOMPARE(progresso.operacao, QStringLiteral("Fazendo manutenção no banco..."));
    QCOMPARE(progresso.legendas[0], QStringLiteral("Aguarde..."));
    // The whole job is reported as one step, and the progress must be closed at the end.
    QCOMPARE(progresso.passos, qint64(1));
    QVERIFY(progresso.fechado);
    // Open again, with its data.
    QVERIFY(dtm.aberto());
    QVERIFY(
        dtm.temDominioMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("exemplo.com.br")));
    dtm.fecharBD();
}

// Sizes are divided by 1000, not 1024, and rounded down, with 1 KB as the least shown: 999 gives 0
// and is raised to 1, 1999 gives 1, 12345 gives 12. The last row is beyond 32 bits, so the size
// must stay a qint64 all the way.
void TstEspacoTrabalho::informacoes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("texto");
    QTest::newRow("vazio") << qint64(0) << QStringLiteral("1 KB");
    QTest::newRow("999") << qint64(999) << QStringLiteral("1 KB");
    QTest::newRow("1999") << qint64(1999) << QStringLiteral("1 KB");
    QTest::newRow("2000") << qint64(2000) << QStringLiteral("2 KB");
    QTest::newRow("12 KB") << qint64(12345) << QStringLiteral("12 KB");
    QTest::newRow("acima de 32 bits") << qint64(5000000000) << QStringLiteral("5000000 KB");
}

void TstEspacoTrabalho::informacoes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, texto);
    QCOMPARE(ArquivosMassa::informacoes(bytes), texto);
    // Capped at 20000 bytes so that the largest case does not write a file of five billion bytes.
    // The cap also makes the cast to int fit.
    const QString arquivo =
        escrever(QStringLiteral("f.txt"), QByteArray(int(std::min<qint64>(bytes, 20000)), 'a'));
    // Above the cap the file on disk is shorter than the size under test, so its label would not
    // match.
    if (bytes <= 20000)
        QCOMPARE(ArquivosMassa::informacoesDoArquivo(arquivo), texto);
}

void TstEspacoTrabalho::naoListados()
{
    const QStringList listados{QStringLiteral("/d/Lista.csv"), QStringLiteral("/d/b.txt")};
    // Paths are compared whole and without regard to case. "/d/lista.CSV" is already listed,
    // "/d/C.TXT" repeats "/d/c.txt" from the same call and the first spelling wins, while
    // "/d/b.txt/x" merely begins like a listed path and is kept.
    QCOMPARE(ArquivosMassa::naoListados(listados,
                                        {QStringLiteral("/d/lista.CSV"), QStringLiteral("/d/c.txt"),
                                         QStringLiteral("/d/C.TXT"), QStringLiteral("/d/b.txt/x")}),
             (QStringList{QStringLiteral("/d/c.txt"), QStringLiteral("/d/b.txt/x")}));
    QVERIFY(ArquivosMassa::naoListados(listados, listados).isEmpty());
}

// Runs with a core application and no GUI. The .moc include after it is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstEspacoTrabalho)
#include "tst_espacotrabalho.moc"
