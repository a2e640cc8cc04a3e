/*
 * Tests a list editor through its window: lists are opened, pasted, typed, edited, saved and
 * cleared with simulated keys and clicks, and the outcome is read from the grid, the status labels
 * and the files on disk. Row 0 of a ListGrid holds the titles, so grid row n is row n - 1 of the
 * table view. A page also carries a file and an edited flag, and many tests check that the two
 * agree with the content. A modal window blocks the click that opens it, so its answer must be
 * registered first with quandoModalAbrir().
 */
#include "ArquivosTeste.h"
#include "JanelaModal.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "shell/DialogosMensagem.h"
#include "listeditor/TfrmLista.h"
#include "tools/TfrmFileSelect.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTreeWidget>
#include <memory>

namespace {

// Row 0 gives the titles and row 1 the first data row. An empty cell gives an empty string, so the
// list has as many entries as the grid has columns.
QStringList linha(const ListGrid &g, int r)
{
    QStringList l;
    for (int c = 0; c < g.colCount(); ++c)
        l << g.cell(r, c);
    return l;
}

// Asks the model and not the grid, so a test also notices a title that changed in the grid without
// reaching the view.
QStringList titulosDaView(QTableView *v)
{
    QStringList t;
    for (int c = 0; c < v->model()->columnCount(); ++c)
        t << v->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return t;
}

// The editor of the cell being edited; null when none.
QLineEdit *editorDe(QTableView *v)
{
    // A closed editor can remain among the children until its deferred deletion, so only a visible
    // one counts as open.
    for (QLineEdit *e : v->viewport()->findChildren<QLineEdit *>()) {
        if (e->isVisible())
            return e;
    }
    return nullptr;
}

// Types into a cell: the first key opens the editor, the rest goes to it.
void digitar(QTableView *v, const QString &texto)
{
    // The first key replaces the old content of the cell, so the cell will hold just the given
    // text. The edit is left open: the caller picks the key that ends it, through editorDe().
    QTest::keyClicks(v, texto.left(1));
    QLineEdit *editor = editorDe(v);
    QVERIFY(editor);
    QTest::keyClicks(editor, texto.mid(1));
}

// In the file chooser: ticks the named files and presses "OK". Reports the folder it showed and
// the ticked names in list order.
void escolherNoSeletor(const QStringList &nomes, QString *pastaVista = nullptr,
                       QStringList *ordem = nullptr)
{
    // Runs only after this function has returned, hence the capture by value. The two pointers
    // must refer to variables that still exist when the chooser opens.
    quandoModalAbrir([=](QWidget *w) {
        if (pastaVista)
            *pastaVista = w->findChild<QLineEdit *>(QStringLiteral("edtPath"))->text();
        auto *lst = w->findChild<QTreeWidget *>(QStringLiteral("lstArquivos"));
        // Walks the chooser's list and not the given names, so "ordem" receives the order on the
        // screen whatever the order of the argument.
        for (int i = 0; i < lst->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = lst->topLevelItem(i);
            if (nomes.contains(item->text(0))) {
                item->setCheckState(0, Qt::Checked);
                if (ordem)
                    *ordem << item->text(0);
            }
        }
        w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

// In the save window: types the name and presses "Ok" (or "Cancelar" when the name is empty).
void nomearNoSalvar(const QString &nome, QString *pastaVista = nullptr)
{
    quandoModalAbrir([=](QWidget *w) {
        if (pastaVista)
            *pastaVista = w->findChild<QLabel *>(QStringLiteral("pnPasta"))->text();
        // An empty name means cancel. It leaves before the name field is touched, so the window
        // closes with whatever it proposed.
        if (nome.isEmpty()) {
            w->findChild<QPushButton *>(QStringLiteral("btnCancelar"))->click();
            return;
        }
        w->findChild<QLineEdit *>(QStringLiteral("edtNome"))->setText(nome);
        w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
    });
}

// In the text window: reports title and text, then types `texto` and presses "Ok".
void responderTexto(const QString &texto, QString *titulo, QString *textoVisto, QString *botao)
{
    quandoModalAbrir([=](QWidget *w) {
        *titulo = w->findChild<QLabel *>(QStringLiteral("lbTitle"))->text();
        // Title, text and button caption are read before the text is replaced and the window
        // closed. Its first content would be lost otherwise.
        auto *mmo = w->findChild<QPlainTextEdit *>(QStringLiteral("mmoInput"));
        *textoVisto = mmo->toPlainText();
        auto *ok = w->findChild<QPushButton *>(QStringLiteral("btnFechar"));
        *botao = ok->text();
        // Also done for a window that only displays text. listarDados() uses this to show that
        // what is typed there is ignored.
        mmo->setPlainText(texto);
        ok->click();
    });
}

} // namespace

class TstLista : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void abrirUmArquivoEEditar();
    void abrirSegundoArquivo();
    void abrirPerguntaQuandoEditado();
    void abrirCancelado();
    void linhaDeTitulosAposCarga_data();
    void linhaDeTitulosAposCarga();
    void seletorDevolveDoisEmOrdemELembraPasta();
    void menuNovaLista();
    void zerarTodasAsListas();
    void colarTextoDeVariasLinhas();
    void colarDentroDaCelula();
    void digitarDados();
    void teclas_data();
    void teclas();
    void enterEditandoConfirmaEAcrescenta();
    void teclaSoMarcaQuandoMuda();
    void edicaoSemMudancaNaoMarca();
    void duploCliqueEdita();
    void perguntasDeUmaLinha_data();
    void perguntasDeUmaLinha();
    void aberturaQueFalhaNaoAssocia();
    void salvarComo_data();
    void salvarComo();
    void salvarComoExistentePergunta();
    void salvarNoArquivoAssociado();
    void salvarQueFalhaMantemTudo();
    void trocaDePagina();
    void rotuloArquivoCopiaCaminho();
    void listarDados();
    void obterCaminhoDeArquivo();
    void linhaComNomeDasColunas();
    void ajusteDeLarguras();
    void colarAjustaLarguras();
    void renomearColunaPeloTitulo();
    void paginaMantemOLayoutComAGradeOculta();

private:
    QString escrever(const QString &relativo, const QByteArray &bytes);
    // The grid of the first page, "Principal", which is page 0 in the calls that take a page
    // number.
    ListGrid &main() { return m_frm->editor().gridMain; }
    void abrir(const QStringList &nomes);

    QTemporaryDir m_home;
    QString m_dados;
    // The window is declared last and cleanup() resets it first, so the message and progress
    // objects are there for as long as it exists.
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<RecordingProgress> m_progresso;
    std::unique_ptr<TfrmLista> m_frm;
};

// The program folder is the same for the whole run. Tests are kept apart by init(), which empties
// "dados" inside it.
void TstLista::initTestCase()
{
    QVERIFY(m_home.isValid());
    definirPastaPrograma(m_home.path());
    m_dados = m_home.filePath(QStringLiteral("dados"));
}

void TstLista::init()
{
    // Removes sub-folders too. A file left by an earlier test would turn up in the chooser and
    // spoil the tests that count the files in the folder.
    QDir(m_dados).removeRecursively();
    QVERIFY(QDir().mkpath(m_dados));
    m_msgs = std::make_unique<ScriptedMessages>();
    m_progresso = std::make_unique<RecordingProgress>();
    m_frm = std::make_unique<TfrmLista>();
    m_frm->resize(900, 600);
    m_frm->show();
    // Key events and focus checks need an active window, so the test does not begin before the
    // window system has made it one.
    QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
    // Each test starts the chooser on "dados", not where the last test left it.
    TfrmFileSelect::instancia().edtPath->clear();
}

void TstLista::cleanup()
{
    m_frm.reset();
    m_progresso.reset();
    m_msgs.reset();
}

QString TstLista::escrever(const QString &relativo, const QByteArray &bytes)
{
    const QString caminho = QDir(m_dados).filePath(relativo);
    // Creates the folders named in the path, such as "sub" in "sub/um.csv".
    // salvarQueFalhaMantemTudo() uses this to turn "a.csv" itself into a folder.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    // The file is not opened in text mode, so the bytes land exactly as given and the line ends
    // can be compared later.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

// Opens the named files of the chooser's folder with "Abrir lista".
void TstLista::abrir(const QStringList &nomes)
{
    // Has to come before the click, which does not return until the chooser has been closed.
    escolherNoSeletor(nomes);
    QTest::mouseClick(m_frm->btnAbrirLista, Qt::LeftButton);
    // Back from the chooser, the editor is the active window again.
    m_frm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
}

void TstLista::abrirUmArquivoEEditar()
{
    const QString a = escrever(QStringLiteral("a.csv"), "email;nome\r\nana@x.com;Ana\r\nbia@y.com;Bia\r\n");
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    abrir({QStringLiteral("a.csv")});

    // Two counts of the same list: the grid has 3 rows because the titles are one of them, and the
    // model has 2 because the view shows the titles in its header.
    QCOMPARE(main().rowCount(), 3);
    QCOMPARE(titulosDaView(m_frm->gridMain), (QStringList{QStringLiteral("email"), QStringLiteral("nome")}));
    QCOMPARE(m_frm->gridMain->model()->rowCount(), 2);
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("2"));
    QCOMPARE(m_frm->lbArquivo->text(), QStringLiteral("Arquivo: ") + a);
    QCOMPARE(m_frm->gridMain->currentIndex(), m_frm->gridMain->model()->index(0, 0));
    QVERIFY(m_msgs->registros().isEmpty());

    // A cell edited in place: typed, then confirmed by leaving the cell.
    QTableView *v = m_frm->gridMain;
    // View index (1, 1) is grid cell (2, 1), the name in the second data row.
    v->setCurrentIndex(v->model()->index(1, 1));
    digitar(v, QStringLiteral("Beatriz"));
    // One key does two things here: it confirms the edit and moves up, so the position label reads
    // 1 afterwards and not 2.
    QTest::keyClick(editorDe(v), Qt::Key_Up);
    QVERIFY(!editorDe(v));
    QCOMPARE(main().cell(2, 1), QStringLiteral("Beatriz"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    QCOMPARE(m_frm->lbPosicao->text(), QStringLiteral("1"));
    // An edit changes the saved state only. The page still belongs to a.csv and can be saved back
    // to it.
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), a);
}

void TstLista::abrirSegundoArquivo()
{
    escrever(QStringLiteral("a.csv"), "ana@x.com;Ana\r\n");
    escrever(QStringLiteral("b.csv"), "bia@y.com;Bia\r\ncaio@z.com;Caio\r\n");
    abrir({QStringLiteral("a.csv")});
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));

    abrir({QStringLiteral("b.csv")});
    // Appended, never replaced; the list now belongs to no file and is edited.
    QCOMPARE(main().rowCount(), 4);
    QCOMPARE(linha(main(), 1), (QStringList{QStringLiteral("ana@x.com"), QStringLiteral("Ana")}));
    QCOMPARE(linha(main(), 3), (QStringList{QStringLiteral("caio@z.com"), QStringLiteral("Caio")}));
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QString());
    // The flag is a text: "1" for an edited page and "0" for an unchanged one.
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("1"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    QCOMPARE(m_frm->lbArquivo->text(), QStringLiteral("Arquivo: "));
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("3"));
}

void TstLista::abrirPerguntaQuandoEditado()
{
    const QString a = escrever(QStringLiteral("a.csv"), "ana@x.com\r\n");
    // A pasted row makes the page edited without any file behind it, which is the state in which
    // opening has to ask first.
    QGuiApplication::clipboard()->setText(QStringLiteral("colado@x.com"));
    QTest::mouseClick(m_frm->btnColar, Qt::LeftButton);
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("1"));

    m_msgs->responder(mrNo);
    QTest::mouseClick(m_frm->btnAbrirLista, Qt::LeftButton); // no chooser opens after "No"
    QCOMPARE(m_msgs->textos(MsgPergunta),
             QStringList{QStringLiteral("Os dados foram editados. Caso você prossiga sem salvar, as alterações serão perdidas. Deseja prosseguir?")});
    // Titles plus the pasted row: after No the list is as it was.
    QCOMPARE(main().rowCount(), 2);

    m_msgs->responder(mrYes);
    abrir({QStringLiteral("a.csv")});
    // After Yes the file's row is added below the pasted one, which makes 3 rows with the titles.
    QCOMPARE(main().rowCount(), 3);
    QCOMPARE(main().cell(1, 0), QStringLiteral("colado@x.com"));
    QCOMPARE(main().cell(2, 0), QStringLiteral("ana@x.com"));
    // The pasted row is not in a.csv: the list is not that file, and not saved.
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QString());
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("1"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    // Opening only reads: the bytes on disk are as they were.
    QCOMPARE(lerBytes(a), QByteArray("ana@x.com\r\n"));
}

void TstLista::abrirCancelado()
{
    const QString a = escrever(QStringLiteral("a.csv"), "ana@x.com\r\n");
    // 2500 lines are enough for the progress to be reported more than once, so the cancel falls
    // well before the end.
    QByteArray grande;
    for (int i = 0; i < 2500; ++i)
        grande += "n" + QByteArray::number(i) + "@x.com\r\n";
    escrever(QStringLiteral("b.csv"), grande);
    abrir({QStringLiteral("a.csv")});
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));

    m_progresso->cancelarNoPasso(2); // at line 1000
    abrir({QStringLiteral("b.csv")});
    QCOMPARE(m_msgs->textos(MsgInformacao),
             (QStringList{QStringLiteral("Procedimento cancelado"), QStringLiteral("Processamento cancelado")}));
    QCOMPARE(main().rowCount(), 2 + 1001);
    // The rows read before the cancel stay; a.csv does not hold them, so the list is no longer it.
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QString());
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    // 1001 new rows and one old one are 1002 items. The label groups digits by the locale, so the
    // comma of the expected text is exchanged for that locale's separator.
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("1,002").replace(u',', QLocale().groupSeparator()));
    QCOMPARE(lerBytes(a), QByteArray("ana@x.com\r\n"));
}

void TstLista::linhaDeTitulosAposCarga_data()
{
    // Decides what becomes of the first line of a file: without an "@" it gives the titles, with
    // one it is data.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("eliminarColunasAntes");
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QStringList>("primeira");
    QTest::newRow("primeira linha sem @ vira titulo") << QByteArray("email;nome\r\nana@x.com;Ana\r\n") << false
        << QStringList{QStringLiteral("email"), QStringLiteral("nome")} << QStringList{QStringLiteral("ana@x.com"), QStringLiteral("Ana")};
    // The address in the first line makes it data, so the title "emails" of a new window stays and
    // the added column gets the numbered name "Coluna 2".
    QTest::newRow("primeira linha com @ fica") << QByteArray("ana@x.com;Ana\r\nbia@y.com;Bia\r\n") << false
        << QStringList{QStringLiteral("emails"), QStringLiteral("Coluna 2")} << QStringList{QStringLiteral("ana@x.com"), QStringLiteral("Ana")};
    // Starts from one untitled column. The two blank lines in front must leave no row behind, so
    // the address is in row 1 and the column is named "e-mails".
    QTest::newRow("coluna unica sem titulo vira e-mails") << QByteArray("\r\n\r\nana@x.com\r\n") << true
        << QStringList{QStringLiteral("e-mails")} << QStringList{QStringLiteral("ana@x.com")};
    // An empty title becomes a single blank while empty data fields stay empty, so the two must
    // not be treated alike.
    QTest::newRow("campo vazio do titulo vira branco, o dos dados fica vazio")
        << QByteArray("email;;obs\r\nana@x.com;;\r\n") << false
        << QStringList{QStringLiteral("email"), QStringLiteral(" "), QStringLiteral("obs")}
        << QStringList{QStringLiteral("ana@x.com"), QString(), QString()};
}

void TstLista::linhaDeTitulosAposCarga()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, eliminarColunasAntes);
    QFETCH(QStringList, titulos);
    QFETCH(QStringList, primeira);
    // The column has to lose its title before the load, because the title shown afterwards depends
    // on whether there was one.
    if (eliminarColunasAntes)
        m_frm->novaLista(main(), true);
    escrever(QStringLiteral("t.csv"), bytes);
    abrir({QStringLiteral("t.csv")});
    QCOMPARE(titulosDaView(m_frm->gridMain), titulos);
    QCOMPARE(linha(main(), 1), primeira);
}

void TstLista::seletorDevolveDoisEmOrdemELembraPasta()
{
    escrever(QStringLiteral("sub/um.csv"), "um@x.com\r\n");
    escrever(QStringLiteral("sub/dois.csv"), "dois@x.com\r\n");
    escrever(QStringLiteral("sub/tres.csv"), "tres@x.com\r\n");
    const QString sub = QDir(m_dados).filePath(QStringLiteral("sub"));

    // The first use goes to the sub-folder and ticks two files.
    QStringList ordem;
    // Capturing by reference works here because the click further down does not return until this
    // has run.
    quandoModalAbrir([&](QWidget *w) {
        auto *path = w->findChild<QLineEdit *>(QStringLiteral("edtPath"));
        path->setText(sub);
        // Return in the path field moves the chooser to the typed folder, so its list shows um.csv
        // and tres.csv when the next call looks for them.
        QTest::keyClick(path, Qt::Key_Return);
        escolherNoSeletor({QStringLiteral("um.csv"), QStringLiteral("tres.csv")}, nullptr, &ordem);
        // escolherNoSeletor acts on the modal window still open.
    });
    QTest::mouseClick(m_frm->btnAbrirLista, Qt::LeftButton);
    QCOMPARE(ordem.size(), 2);
    QCOMPARE(main().rowCount(), 3);
    QCOMPARE(main().cell(1, 0), ordem[0].section(u'.', 0, 0) + QStringLiteral("@x.com"));
    QCOMPARE(main().cell(2, 0), ordem[1].section(u'.', 0, 0) + QStringLiteral("@x.com"));
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QString()); // two files: no owner

    // The next use opens the folder of the last one, not "dados".
    QString pastaVista;
    escolherNoSeletor({QStringLiteral("dois.csv")}, &pastaVista);
    // The two files left the page edited and without a file, so opening again asks first. Without
    // this Yes the chooser would not open.
    m_msgs->responder(mrYes);
    QTest::mouseClick(m_frm->btnAbrirLista, Qt::LeftButton);
    // The label text and the path built here may differ in form, such as a slash at the end, so
    // both are normalised before they are compared.
    QCOMPARE(QDir(pastaVista).absolutePath(), QDir(sub).absolutePath());
    QCOMPARE(main().cell(3, 0), QStringLiteral("dois@x.com"));
}

void TstLista::menuNovaLista()
{
    m_frm->colarCheck(QStringLiteral("email;nome\nana@x.com;Ana"));
    // Turns the pasted "email;nome" line into the titles, which leaves one data row to be cleared.
    m_frm->linhaComNomeDasColunas(1);
    // Gives the page a file by hand, so the test can see the link removed once the list has been
    // cleared.
    m_frm->editor().setArquivo(0, QStringLiteral("/x.csv"));

    // The pasted list was never saved: it goes only when the user agrees.
    QTest::mouseClick(m_frm->btnNovaLista, Qt::LeftButton);
    // The menu opens without blocking. Its entry is triggered directly and not clicked, so the
    // menu stays open and has to be hidden by the test.
    QTRY_VERIFY(m_frm->pmNovaLista->isVisible());
    m_frm->pmNovaLista->findChild<QAction *>(QStringLiteral("miNovaListaManter"))->trigger();
    m_frm->pmNovaLista->hide();
    QCOMPARE(m_msgs->textos(MsgPergunta),
             QStringList{QStringLiteral("Os dados foram editados. Caso você prossiga sem salvar, as alterações serão perdidas. Deseja prosseguir?")});
    // No answer was scripted, which counts as No, so the list must still hold its row.
    QCOMPARE(main().cell(1, 0), QStringLiteral("ana@x.com"));
    m_msgs->limpar();
    m_msgs->responder(mrYes);
    QTest::mouseClick(m_frm->btnNovaLista, Qt::LeftButton);
    QTRY_VERIFY(m_frm->pmNovaLista->isVisible());
    m_frm->pmNovaLista->findChild<QAction *>(QStringLiteral("miNovaListaManter"))->trigger();
    m_frm->pmNovaLista->hide();
    QCOMPARE(m_msgs->textos(MsgPergunta).size(), 1);
    m_msgs->limpar();
    // This entry keeps the titles and one blank data row. An emptied list therefore still counts
    // one item in lbItens.
    QCOMPARE(main().rowCount(), 2);
    QCOMPARE(titulosDaView(m_frm->gridMain), (QStringList{QStringLiteral("email"), QStringLiteral("nome")}));
    QVERIFY(main().rowIsBlank(1));
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QString());
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("1"));
    QVERIFY(m_msgs->textos(MsgDica).isEmpty());

    // The right button opens it too; this entry leaves one untitled column.
    QTest::mouseRelease(m_frm->btnNovaLista, Qt::RightButton);
    QTRY_VERIFY(m_frm->pmNovaLista->isVisible());
    // No Yes is scripted here. The cleared list no longer counts as edited, so the entry must act
    // without asking.
    m_frm->pmNovaLista->findChild<QAction *>(QStringLiteral("miNovaListaEliminar"))->trigger();
    m_frm->pmNovaLista->hide();
    QCOMPARE(titulosDaView(m_frm->gridMain), QStringList{QString()});

    // Away from "Principal" a tip comes first.
    m_frm->pgcDados->setCurrentIndex(EditorLista::Validos);
    QTest::mouseClick(m_frm->btnNovaLista, Qt::LeftButton);
    QTRY_VERIFY(m_frm->pmNovaLista->isVisible());
    m_frm->pmNovaLista->hide();
    // The tip is the only record since the messages were cleared, which also proves that the entry
    // above asked nothing.
    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().first().tipId, QStringLiteral("230609"));
    QCOMPARE(m_msgs->registros().first().texto,
             QStringLiteral("Atenção: Você NÃO está na aba \"Principal\". Ao validar uma lista, os dados da aba principal é que são processados, resultando o conteúdo da aba \"válidos\" e \"inválidos\". Se você quer carregar uma nova lista para validar, vá para a aba \"Principal\""));
}

void TstLista::zerarTodasAsListas()
{
    EditorLista &ed = m_frm->editor();
    for (int p = 0; p < 3; ++p) {
        ed.grid(p).setColCount(2);
        ed.grid(p).setRow(0, {QStringLiteral("E-mail"), QStringLiteral("Erro")});
        ed.grid(p).setRow(1, {QStringLiteral("a@x.com"), QStringLiteral("b")});
        ed.setArquivo(p, QStringLiteral("/lista%1.csv").arg(p));
        // With all three pages marked as unchanged no question is expected, and none is scripted.
        ed.setEditou(p, false);
    }
    // Starts away from "Principal", to show that the clearing covers all pages, not only the
    // current one, and ends on the first.
    m_frm->pgcDados->setCurrentIndex(EditorLista::Invalidos);
    m_frm->pmNovaLista->findChild<QAction *>(QStringLiteral("miZerarTodas"))->trigger();
    for (int p = 0; p < 3; ++p) {
        // An empty list has two rows, the titles and one blank data row, and a single column.
        QCOMPARE(ed.grid(p).rowCount(), 2);
        QCOMPARE(ed.grid(p).colCount(), 1);
        QCOMPARE(ed.grid(p).title(0), QString());
        // No emptied list may still save over its old file.
        QCOMPARE(ed.arquivoDaPagina(p), QString());
    }
    QCOMPARE(m_frm->pgcDados->currentIndex(), int(EditorLista::Principal));
    // Compares addresses: the current grid must be the very object of the first page, not one with
    // the same content.
    QCOMPARE(&ed.gGrid(), &ed.gridMain);
}

void TstLista::colarTextoDeVariasLinhas()
{
    // Ties the page to a file and clears its flag, so the test can see that pasting undoes both.
    m_frm->editor().setArquivo(0, escrever(QStringLiteral("a.csv"), "x\r\n"));
    m_frm->editor().setEditou(0, false);
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não")); // not refreshed yet
    // Blanks stand before the first line and after the last line break. They must produce neither
    // an extra row nor a padded first cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("  email;nome\tidade\r\nana@x.com;Ana\t30\r\nbia@y.com;Bia\r\n  "));
    m_frm->gridMain->setFocus();
    QTest::keyClick(m_frm->gridMain, Qt::Key_V, Qt::ControlModifier);
    // ";" wins over the tab when pasting; the blank first row went.
    QCOMPARE(main().rowCount(), 4);
    // Unlike opening a file, pasting keeps a first line without "@" as data: it is in row 1 and
    // not in the titles.
    QCOMPARE(linha(main(), 1), (QStringList{QStringLiteral("email"), QStringLiteral("nome\tidade")}));
    QCOMPARE(linha(main(), 2), (QStringList{QStringLiteral("ana@x.com"), QStringLiteral("Ana\t30")}));
    QCOMPARE(linha(main(), 3), (QStringList{QStringLiteral("bia@y.com"), QStringLiteral("Bia")}));
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QString());
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("3"));

    // The button does the same.
    QGuiApplication::clipboard()->setText(QStringLiteral("caio@z.com"));
    QTest::mouseClick(m_frm->btnColar, Qt::LeftButton);
    // A second paste goes below the three rows already there, so the new address is in row 4.
    QCOMPARE(main().cell(4, 0), QStringLiteral("caio@z.com"));
}

void TstLista::colarDentroDaCelula()
{
    main().setRow(1, {QStringLiteral("ab")});
    QTableView *v = m_frm->gridMain;
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, 0));
    // Typing over a cell starts an edit that replaces "ab", so the editor holds only "x" before
    // the paste.
    QTest::keyClick(v, Qt::Key_X);
    QLineEdit *editor = editorDe(v);
    QVERIFY(editor);

    // One line: an ordinary paste into the cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("yz"));
    // Sent to the editor and not to the view, because the editor has the focus while a cell is
    // being edited.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text(), QStringLiteral("xyz"));
    QCOMPARE(main().rowCount(), 2);

    // Several lines: the edit ends and the text comes in as rows.
    QGuiApplication::clipboard()->setText(QStringLiteral("c@x.com\nd@x.com"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // The open edit is kept, not discarded: "xyz" is in the cell and the pasted rows follow below
    // it. With the titles that makes 4 rows.
    QCOMPARE(main().cell(1, 0), QStringLiteral("xyz"));
    QCOMPARE(main().rowCount(), 4);
    QCOMPARE(main().cell(2, 0), QStringLiteral("c@x.com"));
    QCOMPARE(main().cell(3, 0), QStringLiteral("d@x.com"));
}

void TstLista::digitarDados()
{
    QString titulo, textoVisto, botao;
    responderTexto(QStringLiteral("ana@x.com\nbia@y.com"), &titulo, &textoVisto, &botao);
    // The key does not return until the text window has been answered, so the three strings are
    // filled by the time they are compared.
    QTest::keyClick(m_frm->gridMain, Qt::Key_F3);
    QCOMPARE(titulo, QStringLiteral("Digite ou cole os dados que quer inserir na lista de dados"));
    QCOMPARE(textoVisto, QString());
    QCOMPARE(botao, QStringLiteral("Ok"));
    QCOMPARE(main().rowCount(), 3);
    QCOMPARE(main().cell(2, 0), QStringLiteral("bia@y.com"));
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("2"));

    // A blank text adds nothing and keeps the file.
    m_frm->editor().setArquivo(0, QStringLiteral("/x.csv"));
    // Only blanks and a line break: nothing is left after trimming, so the row count and the link
    // to the file must both survive.
    responderTexto(QStringLiteral("  \n "), &titulo, &textoVisto, &botao);
    QTest::mouseClick(m_frm->btnDigitar, Qt::LeftButton);
    QCOMPARE(main().rowCount(), 3);
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QStringLiteral("/x.csv"));
}

void TstLista::teclas_data()
{
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QPoint>("inicio"); // column, row of the grid
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("colunas");
    QTest::addColumn<QPoint>("fim");
    QTest::addColumn<bool>("editado");
    // The grid starts with two columns and two data rows. Down on the last row adds a row in the
    // same column, Enter there adds one and goes to column 0, and Right on the last column adds a
    // column. Elsewhere the keys only move, Enter downwards, and the page stays unedited.
    QTest::newRow("baixo na ultima linha") << int(Qt::Key_Down) << QPoint(1, 2) << 4 << 2 << QPoint(1, 3) << true;
    QTest::newRow("baixo no meio") << int(Qt::Key_Down) << QPoint(1, 1) << 3 << 2 << QPoint(1, 2) << false;
    QTest::newRow("enter na ultima linha") << int(Qt::Key_Return) << QPoint(1, 2) << 4 << 2 << QPoint(0, 3) << true;
    QTest::newRow("enter do teclado numerico") << int(Qt::Key_Enter) << QPoint(1, 2) << 4 << 2 << QPoint(0, 3) << true;
    QTest::newRow("enter no meio") << int(Qt::Key_Return) << QPoint(1, 1) << 3 << 2 << QPoint(1, 2) << false;
    QTest::newRow("direita na ultima coluna") << int(Qt::Key_Right) << QPoint(1, 1) << 3 << 3 << QPoint(2, 1) << true;
    QTest::newRow("direita no meio") << int(Qt::Key_Right) << QPoint(0, 1) << 3 << 2 << QPoint(1, 1) << false;
}

void TstLista::teclas()
{
    QFETCH(int, tecla);
    QFETCH(QPoint, inicio);
    QFETCH(int, linhas);
    QFETCH(int, colunas);
    QFETCH(QPoint, fim);
    QFETCH(bool, editado);
    EditorLista &ed = m_frm->editor();
    main().setColCount(2);
    main().setRow(1, {QStringLiteral("a@x.com"), QStringLiteral("A")});
    main().appendRow({QStringLiteral("b@x.com"), QStringLiteral("B")});
    // A page with a file and a cleared flag reads "Sim", so any change a key makes shows up as
    // "Não".
    ed.setArquivo(0, escrever(QStringLiteral("a.csv"), "x\r\n"));
    ed.setEditou(0, false);

    QTableView *v = m_frm->gridMain;
    v->setFocus();
    // The point holds the column in x and the grid row in y, and the view's row is one less: grid
    // row 2 is view row 1.
    v->setCurrentIndex(v->model()->index(inicio.y() - 1, inicio.x()));
    QTest::keyClick(v, Qt::Key(tecla));
    QCOMPARE(main().rowCount(), linhas);
    QCOMPARE(main().colCount(), colunas);
    QCOMPARE(v->currentIndex(), v->model()->index(fim.y() - 1, fim.x()));
    QCOMPARE(ed.editouDaPagina(0), editado ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(m_frm->lbSalvo->text(), editado ? QStringLiteral("Não") : QStringLiteral("Sim"));
    // The label counts data rows from 1, which is the same number as the grid row.
    QCOMPARE(m_frm->lbPosicao->text(), QString::number(fim.y()));
    QCOMPARE(m_frm->lbItens->text(), QString::number(linhas - 1));
}

void TstLista::enterEditandoConfirmaEAcrescenta()
{
    QTableView *v = m_frm->gridMain;
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, 0));
    digitar(v, QStringLiteral("ana@x.com"));
    // On the last row Return both stores the text and appends a blank row, which makes 3 rows with
    // the titles.
    QTest::keyClick(editorDe(v), Qt::Key_Return);
    QVERIFY(!editorDe(v));
    QCOMPARE(main().cell(1, 0), QStringLiteral("ana@x.com"));
    QCOMPARE(main().rowCount(), 3);
    QCOMPARE(v->currentIndex(), v->model()->index(1, 0));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    // The focus must be back on the view and not on the closed editor, so that the next key starts
    // an edit in the new row.
    QCOMPARE(QApplication::focusWidget(), v);
}

void TstLista::teclaSoMarcaQuandoMuda()
{
    EditorLista &ed = m_frm->editor();
    // The second row is needed for the Return below: on the last row it would append a row and
    // mark the page as edited.
    main().appendRow({QStringLiteral("b@x.com")});
    ed.setArquivo(0, escrever(QStringLiteral("a.csv"), "x\r\n"));
    ed.setEditou(0, false);
    QTableView *v = m_frm->gridMain;
    v->setFocus();
    // The order of the keys that follow matters. Return moves from view row 0 to row 1 and Up goes
    // back, so the cell tested afterwards is again the blank first one.
    v->setCurrentIndex(v->model()->index(0, 0));
    // Keys that change nothing (Enter as it closes a message box, too) leave the page saved.
    for (const int tecla : {int(Qt::Key_Shift), int(Qt::Key_Left), int(Qt::Key_Escape),
                            int(Qt::Key_F5), int(Qt::Key_Return), int(Qt::Key_Up)})
        QTest::keyClick(v, Qt::Key(tecla));
    QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("0"));
    // Typing and then Esc leaves the cell as it was.
    QTest::keyClick(v, Qt::Key_Q);
    QVERIFY(editorDe(v));
    QTest::keyClick(editorDe(v), Qt::Key_Escape);
    QVERIFY(!editorDe(v));
    QCOMPARE(main().cell(1, 0), QString());
    // Opening an editor is not yet a change. The flag may be set only when a different text is
    // stored.
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("0"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
    // Typing and confirming changes the cell.
    QTest::keyClick(v, Qt::Key_Q);
    QTest::keyClick(editorDe(v), Qt::Key_Return);
    QCOMPARE(main().cell(1, 0), QStringLiteral("q"));
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
}

void TstLista::edicaoSemMudancaNaoMarca()
{
    EditorLista &ed = m_frm->editor();
    main().setRow(1, {QStringLiteral("ana@x.com")});
    main().appendRow({QStringLiteral("bia@y.com")});
    ed.setArquivo(0, escrever(QStringLiteral("a.csv"), "x\r\n"));
    ed.setEditou(0, false);
    QTableView *v = m_frm->gridMain;
    const QModelIndex celula = v->model()->index(0, 0);
    v->setCurrentIndex(celula);
    // Opens the editor with the present text in it, whereas a typed key would replace that text.
    v->edit(celula); // as a double click does
    QVERIFY(editorDe(v));
    // Return stores the text it found. The flag must follow the comparison of old and new text,
    // not the mere fact that an edit ended.
    QTest::keyClick(editorDe(v), Qt::Key_Return);
    QVERIFY(!editorDe(v));
    QCOMPARE(v->currentIndex(), v->model()->index(1, 0));
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("0"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
}

void TstLista::duploCliqueEdita()
{
    main().setRow(1, {QStringLiteral("ana@x.com")});
    main().appendRow({QStringLiteral("bia@y.com")});
    QTableView *v = m_frm->gridMain;
    // As the window system delivers a double click: press, release, press, double click, release.
    const QPoint centro = v->visualRect(v->model()->index(1, 0)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, centro);
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, centro);
    // The editor must still be there after the last release, have the focus and hold the old text,
    // so that the user can correct it and need not retype it.
    QLineEdit *editor = editorDe(v);
    QVERIFY(editor);
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), QStringLiteral("bia@y.com"));
    editor->setText(QStringLiteral("bia@z.com"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(main().cell(2, 0), QStringLiteral("bia@z.com"));
}

void TstLista::perguntasDeUmaLinha_data()
{
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("resposta");
    // The first two commands must turn "Nome Completo" into the title "nome-completo", lower-cased
    // and with a hyphen for the blank. The third answers with a line number, where 3 means view
    // row 2.
    QTest::newRow("F4 inserir coluna") << QStringLiteral("F4") << QStringLiteral("Nome Completo");
    QTest::newRow("renomear coluna") << QStringLiteral("renomear") << QStringLiteral("Nome Completo");
    QTest::newRow("ir para linha") << QStringLiteral("ir") << QStringLiteral("3");
}

void TstLista::perguntasDeUmaLinha()
{
    // The real value window: a one-line field, Enter confirming.
    QFETCH(QString, comando);
    QFETCH(QString, resposta);
    main().setColCount(2);
    main().setRow(0, {QStringLiteral("emails"), QString()});
    for (const char *e : {"a@x.com", "b@x.com", "c@x.com"})
        main().appendRow({QString::fromLatin1(e)});
    QTableView *v = m_frm->gridMain;
    v->setFocus();
    // The cursor is in column 1. F4 must put the new column at that index, the same one that the
    // renaming changes, so a single check on title(1) fits both.
    v->setCurrentIndex(v->model()->index(0, 1));
    // Puts the real windows in place of the scripted answers for as long as it lives, so it has to
    // be created before the command runs.
    DialogosMensagem servico;
    bool umaLinha = false;
    quandoModalAbrir([&](QWidget *w) {
        auto *edt = w->findChild<QLineEdit *>(QStringLiteral("edtValor"));
        umaLinha = edt && edt->isVisible();
        // An unexpected window is closed, so the test fails on umaLinha and does not hang in a
        // modal loop.
        if (!edt) {
            w->close();
            return;
        }
        QTest::keyClicks(edt, resposta);
        QTest::keyClick(edt, Qt::Key_Return);
    });
    if (comando == QLatin1String("F4"))
        QTest::keyClick(v, Qt::Key_F4);
    else if (comando == QLatin1String("renomear"))
        m_frm->renomearColuna(main(), 1);
    else
        m_frm->findChild<QAction *>(QStringLiteral("miIrParaLinha"))->trigger();
    QVERIFY(umaLinha);
    if (comando == QLatin1String("ir"))
        QCOMPARE(v->currentIndex().row(), 2);
    else
        QCOMPARE(main().title(1), QStringLiteral("nome-completo"));
}

void TstLista::aberturaQueFalhaNaoAssocia()
{
    // A blank file onto the empty page: reported, and the page keeps no file that "Salvar"
    // would overwrite.
    const QString vazio = escrever(QStringLiteral("vazio.csv"), "");
    abrir({QStringLiteral("vazio.csv")});
    QCOMPARE(m_msgs->textos(MsgErro), QStringList{QStringLiteral("O arquivo vazio.csv está vazio")});
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), QString());
    QCOMPARE(m_frm->lbArquivo->text(), QStringLiteral("Arquivo: "));
    // Having no file is enough for the page not to count as saved, even though nothing was loaded
    // or edited.
    QVERIFY(!m_frm->editor().estaSalvo(0));
}

void TstLista::salvarComo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("arquivo");
    // The extension is added only when ".csv" is missing from the whole name: "saida" becomes
    // "saida.csv", while "saida.csv.bak" stays as typed.
    QTest::newRow("sem extensao ganha .csv") << QStringLiteral("saida") << QStringLiteral("saida.csv");
    QTest::newRow("com .csv fica") << QStringLiteral("saida.csv") << QStringLiteral("saida.csv");
    QTest::newRow(".csv no meio fica") << QStringLiteral("saida.csv.bak") << QStringLiteral("saida.csv.bak");
}

void TstLista::salvarComo()
{
    QFETCH(QString, nome);
    QFETCH(QString, arquivo);
    main().setColCount(3);
    main().setRow(0, {QStringLiteral("email"), QStringLiteral("nome"), QStringLiteral("obs")});
    // One empty field and one with quotation marks, the two cases that the writer has to treat
    // apart.
    main().setRow(1, {QStringLiteral("ana@x.com"), QString(), QStringLiteral("diz \"oi\"")});
    QString pasta;
    nomearNoSalvar(nome, &pasta);
    QTest::mouseClick(m_frm->btnSalvarComo, Qt::LeftButton);
    QCOMPARE(QDir(pasta).absolutePath(), QDir(m_dados).absolutePath());
    const QString destino = QDir(m_dados).filePath(arquivo);
    // Save as writes the UTF-8 byte order mark, commas between fields and CR LF at the end of a
    // line. Filled fields are quoted with inner quotes doubled, and an empty field leaves nothing
    // between its commas.
    QCOMPARE(
        lerBytes(destino),
        QByteArray(
            "\xEF\xBB\xBF\"email\",\"nome\",\"obs\"\r\n\"ana@x.com\",,\"diz \"\"oi\"\"\"\r\n"));
    QCOMPARE(QDir(m_dados).entryList(QDir::Files), QStringList{arquivo});
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
    // Skips the nine characters of "Arquivo: " to get at the path.
    QCOMPARE(QDir(m_frm->lbArquivo->text().mid(9)).absolutePath(), QDir(destino).absolutePath());

    // Cancelling writes nothing.
    nomearNoSalvar({});
    QTest::mouseClick(m_frm->btnSalvarComo, Qt::LeftButton);
    QCOMPARE(QDir(m_dados).entryList(QDir::Files).size(), 1);
}

void TstLista::salvarComoExistentePergunta()
{
    const QString existente = escrever(QStringLiteral("velho.csv"), "velho\r\n");
    m_frm->colarCheck(QStringLiteral("ana@x.com"));
    m_msgs->responder(mrNo);
    // The name has no extension and still meets velho.csv. The check for an existing file must
    // therefore use the completed name, or the old file would be overwritten without a question.
    nomearNoSalvar(QStringLiteral("velho"));
    QTest::mouseClick(m_frm->btnSalvarComo, Qt::LeftButton);
    QCOMPARE(m_msgs->textos(MsgPergunta), QStringList{QStringLiteral("Esse arquivo já existe. Deseja sobrepor?")});
    QCOMPARE(lerBytes(existente), QByteArray("velho\r\n"));
    // After the refusal the list is still unsaved and the old file untouched.
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));

    m_msgs->responder(mrYes);
    nomearNoSalvar(QStringLiteral("velho.csv"));
    QTest::mouseClick(m_frm->btnSalvarComo, Qt::LeftButton);
    // After Yes the old content gives way to the list, in the quoted form of save as.
    QVERIFY(lerBytes(existente).contains("\"ana@x.com\""));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
}

void TstLista::salvarNoArquivoAssociado()
{
    const QString a = escrever(QStringLiteral("a.csv"), "email\r\nana@x.com\r\n");
    abrir({QStringLiteral("a.csv")});
    QTableView *v = m_frm->gridMain;
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, 0));
    digitar(v, QStringLiteral("bia@y.com"));
    // F2 saves, also straight from a cell being edited.
    QTest::keyClick(editorDe(v), Qt::Key_F2);
    // Written as the file was: no mark, no quotes, CR LF.
    QCOMPARE(lerBytes(a), QByteArray("email\r\nbia@y.com\r\n"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
    QVERIFY(m_msgs->registros().isEmpty());

    // The menu entry does the same.
    main().setCell(1, 0, QStringLiteral("caio@z.com"));
    m_frm->pmSalvarExportar->findChild<QAction *>(QStringLiteral("miSalvar"))->trigger();
    QCOMPARE(lerBytes(a), QByteArray("email\r\ncaio@z.com\r\n"));
}

void TstLista::salvarQueFalhaMantemTudo()
{
    const QString a = escrever(QStringLiteral("a.csv"), "ana@x.com\r\n");
    abrir({QStringLiteral("a.csv")});
    main().setCell(1, 0, QStringLiteral("novo@x.com"));
    // The cell was changed directly in the grid, so the flag is set by hand to put the page in the
    // state of an edited list.
    m_frm->editor().setEditou(0, true);
    // Where the file was there is now a folder with something in it: the save cannot land.
    QVERIFY(QFile::remove(a));
    // Creates "a.csv" as a folder with a file in it. A file cannot take the place of a folder that
    // is not empty, so the save fails for certain.
    const QString dentro = escrever(QStringLiteral("a.csv/dentro.txt"), "fica\r\n");

    QTest::mouseClick(m_frm->btnSalvar, Qt::LeftButton);
    const QStringList erros = m_msgs->textos(MsgErro);
    QCOMPARE(erros.size(), 1);
    // The message must name the file, so the user knows which save went wrong.
    QVERIFY(erros.first().contains(a));
    QCOMPARE(lerBytes(dentro), QByteArray("fica\r\n"));
    // File, flag, label and content all stay as they were, so the user can try again or save
    // elsewhere without losing anything.
    QCOMPARE(m_frm->editor().arquivoDaPagina(0), a);
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("1"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));
    QCOMPARE(main().cell(1, 0), QStringLiteral("novo@x.com"));
    // Hidden files are included, because a temporary file may have a name starting with a dot.
    QVERIFY(QDir(m_dados).entryList(QDir::Files | QDir::Hidden).isEmpty()); // no leftover temporary file
}

void TstLista::trocaDePagina()
{
    EditorLista &ed = m_frm->editor();
    ed.gridValidos.setRow(1, {QStringLiteral("a@x.com")});
    ed.gridValidos.appendRow({QStringLiteral("b@x.com")});
    ed.setArquivo(1, QStringLiteral("/validos.csv"));
    // Page 1 is prepared as saved, so the labels must change to its own count, state and path once
    // the tab is shown.
    ed.setEditou(1, false);

    m_frm->pgcDados->setCurrentIndex(EditorLista::Validos);
    QCOMPARE(&ed.gGrid(), &ed.gridValidos);
    // Opening files is offered only on "Principal", while pasting works here as well.
    QVERIFY(!m_frm->btnAbrirLista->isEnabled());
    QVERIFY(!m_frm->btnAbrirInserir->isEnabled());
    QVERIFY(m_frm->btnColar->isEnabled());
    // One toolbar serves the pages and moves into the tab that is shown, so its ancestor tells
    // where it is now. If it stayed behind it would be hidden with the old tab.
    QVERIFY(m_frm->findChild<QWidget *>(QStringLiteral("tsValidos"))->isAncestorOf(m_frm->pnToolbar));
    QVERIFY(m_frm->pnToolbar->isVisible());
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("2"));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Sim"));
    QCOMPARE(m_frm->lbArquivo->text(), QStringLiteral("Arquivo: /validos.csv"));

    // Pasting lands on the page shown.
    QGuiApplication::clipboard()->setText(QStringLiteral("c@x.com"));
    QTest::keyClick(m_frm->gridValidos, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ed.gridValidos.rowCount(), 4);
    // The first page is still at its two starting rows, the titles and a blank one.
    QCOMPARE(ed.gridMain.rowCount(), 2);

    m_frm->pgcDados->setCurrentIndex(EditorLista::Principal);
    QVERIFY(m_frm->btnAbrirLista->isEnabled());
    QVERIFY(m_frm->findChild<QWidget *>(QStringLiteral("tsPrincipal"))->isAncestorOf(m_frm->pnToolbar));
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("1"));

    // What other windows call: another grid current, then the page re-read.
    m_frm->mudarGGrid(ed.gridInvalidos);
    QCOMPARE(&ed.gGrid(), &ed.gridInvalidos);
    m_frm->pgcDadosChangeCheck();
    QCOMPARE(&ed.gGrid(), &ed.gridMain);
}

void TstLista::rotuloArquivoCopiaCaminho()
{
    m_frm->editor().setArquivo(0, QStringLiteral("/pasta/lista.csv"));
    // Setting the file does not refresh the labels by itself, so this is called before the label
    // can be clicked.
    m_frm->showStatus(main());
    QCOMPARE(m_frm->lbArquivo->toolTip(), QStringLiteral("Clique para copiar o caminho desse arquivo"));
    QTest::mouseClick(m_frm->lbArquivo, Qt::LeftButton);
    // The clipboard gets the bare path, without the "Arquivo: " that the label shows in front.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("/pasta/lista.csv"));
    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().first().tipId, QStringLiteral("lerValor"));
    QCOMPARE(m_msgs->registros().first().texto, QStringLiteral("O caminho desse arquivo foi copiado!"));
}

void TstLista::listarDados()
{
    m_frm->colarCheck(QStringLiteral("a@x.com;A\nb@x.com;"));
    QString titulo, textoVisto, botao;
    // Types into the window that only displays the list, so the last check can show that this text
    // goes nowhere.
    responderTexto(QStringLiteral("ignorado"), &titulo, &textoVisto, &botao);
    m_frm->pmSalvarExportar->findChild<QAction *>(QStringLiteral("miListarDados"))->trigger();
    QCOMPARE(titulo, QStringLiteral("Dados listados:"));
    QCOMPARE(botao, QStringLiteral("Ok"));
    // Titles come first and fields are joined by ";". The second title and the last field are
    // empty, yet their separators stay, so the lines keep the same number of columns.
    QCOMPARE(textoVisto, QStringLiteral("emails;\na@x.com;A\nb@x.com;"));
    QCOMPARE(main().rowCount(), 3); // what was typed there is not read back
}

void TstLista::obterCaminhoDeArquivo()
{
    QString filtro;
    // Takes the place of the file dialog and records the filter passed to it. The blanks and line
    // break around the path must be gone from the cell.
    m_frm->dialogoAbrir = [&](QWidget *, const QString &f) {
        filtro = f;
        return QStringLiteral("  /fotos/capa.png \n");
    };
    main().setColCount(2);
    // Adds grid row 2, which is view row 1 in the line that sets the cursor.
    main().appendRow();
    QTableView *v = m_frm->gridMain;
    v->setCurrentIndex(v->model()->index(1, 1));
    m_frm->pmEditar->findChild<QAction *>(QStringLiteral("miObterCaminho"))->trigger();
    QCOMPARE(main().cell(2, 1), QStringLiteral("/fotos/capa.png"));
    QVERIFY(filtro.startsWith(QStringLiteral("Todos os formatos (*.gif *.png *.jpg *.jpeg *.bmp")));
    QVERIFY(filtro.contains(QStringLiteral("*.mp4)")));
    QCOMPARE(m_frm->lbSalvo->text(), QStringLiteral("Não"));

    // Cancelled: nothing changes.
    m_frm->dialogoAbrir = [](QWidget *, const QString &) { return QString(); };
    // The dialog now returns an empty string, as it does when cancelled. It must not wipe the path
    // already in the cell.
    m_frm->pmEditar->findChild<QAction *>(QStringLiteral("miObterCaminho"))->trigger();
    QCOMPARE(main().cell(2, 1), QStringLiteral("/fotos/capa.png"));
}

void TstLista::linhaComNomeDasColunas()
{
    m_frm->colarCheck(QStringLiteral("a@x.com;A\nemail;\nb@x.com;B"));
    QTableView *v = m_frm->gridMain;
    // View row 1 is the line "email;". It becomes the titles and leaves the data, so 3 rows
    // remain: titles, a and b.
    v->setCurrentIndex(v->model()->index(1, 0));
    m_frm->pmEditar->findChild<QAction *>(QStringLiteral("miEstaLinhaTitulos"))->trigger();
    QCOMPARE(titulosDaView(v), (QStringList{QStringLiteral("email"), QStringLiteral(" ")}));
    QCOMPARE(main().rowCount(), 3);
    QCOMPARE(m_frm->lbItens->text(), QStringLiteral("2"));

    // The grid's pop-up takes the first data row.
    const QPoint ponto = v->visualRect(v->model()->index(0, 0)).center();
    // The signal is emitted directly, with a point in the view's viewport inside the first data
    // row.
    emit v->customContextMenuRequested(ponto);
    QTRY_VERIFY(m_frm->pmGrid->isVisible());
    m_frm->pmGrid->findChild<QAction *>(QStringLiteral("miPrimeiraLinhaTitulos"))->trigger();
    m_frm->pmGrid->hide();
    // The "@" rule for files does not apply to this command: a row chosen by the user becomes the
    // titles even when it holds an address.
    QCOMPARE(titulosDaView(v), (QStringList{QStringLiteral("a@x.com"), QStringLiteral("A")}));
    QCOMPARE(main().rowCount(), 2);
}

void TstLista::ajusteDeLarguras()
{
    ListGrid &g = main();
    g.setColCount(5);
    g.setRow(0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")});
    // Covers the limits of the width rule: "x" is narrow and gets the minimum, 60 + 10 = 70, while
    // 300 letters W exceed the maximum and give 400 + 10 = 410. Column 3 gets its 200 although its
    // cell is empty.
    g.setRow(1, {QStringLiteral("x"), QString(300, u'W'), QStringLiteral("y"), QString(), QStringLiteral("z")});
    m_frm->AutoSizeGrid(g);
    QHeaderView *h = m_frm->gridMain->horizontalHeader();
    QCOMPARE(h->sectionSize(0), 70);  // at least 60, plus 10
    QCOMPARE(h->sectionSize(1), 410); // wider than 400
    QCOMPARE(h->sectionSize(2), 200); // columns 2 and 3 at least 200
    QCOMPARE(h->sectionSize(3), 200);
    QCOMPARE(h->sectionSize(4), 70);
    // The width is kept in the grid as well as in the header, and the two must agree.
    QCOMPARE(g.colWidth(1), 410);

    // A tab jumps to the next tab stop: the column holds the text as the grid paints it.
    const QString comTab = QStringLiteral("lucas1985\tlucas1985@zipmail.com.br");
    g.setRow(1, {comTab, QString(300, u'W'), QStringLiteral("y"), QString(), QStringLiteral("z")});
    m_frm->AutoSizeGrid(g);
    // Lays the text out as a painted line, because the tab then reaches to its stop. Adding up the
    // plain character widths could come out too small.
    QTextLayout disposicao(comTab, m_frm->gridMain->font());
    disposicao.beginLayout();
    const QTextLine linha = disposicao.createLine();
    disposicao.endLayout();
    QVERIFY(h->sectionSize(0) >= linha.naturalTextWidth() + 10);

    // The widths live through a reset of the view (a pasted row).
    const int primeira = h->sectionSize(0);
    // The pasted texts are one letter long, so no column has a reason to change and any other
    // width would mean that the sizes were lost.
    m_frm->colarCheck(QStringLiteral("q;w;e;r;t"));
    QCOMPARE(h->sectionSize(1), 410);
    QCOMPARE(h->sectionSize(0), primeira);
}

void TstLista::colarAjustaLarguras()
{
    const QString longo = QStringLiteral("ana.beatriz.de.souza.lima@empresa-de-exemplo.com.br");
    const QString titulo = QStringLiteral("nome completo do cliente principal");
    // The widest text of each column is in a different row, "longo" in the first and "titulo" in
    // the second. Measuring a single row would cut one of them.
    m_frm->colarCheck(QStringLiteral("%1;Ana\r\nbia@y.com;%2").arg(longo, titulo));
    QHeaderView *h = m_frm->gridMain->horizontalHeader();
    const QFontMetrics fm = m_frm->gridMain->fontMetrics();
    // Every column as wide as its widest text, title row included: nothing is cut.
    QVERIFY(h->sectionSize(0) >= fm.horizontalAdvance(longo));
    QVERIFY(h->sectionSize(1) >= fm.horizontalAdvance(titulo));
    QCOMPARE(main().colWidth(0), h->sectionSize(0));
}

void TstLista::renomearColunaPeloTitulo()
{
    ListGrid &g = main();
    g.setColCount(2);
    g.setRow(0, {QStringLiteral("Coluna 1"), QStringLiteral("Coluna 2")});
    g.setRow(1, {QStringLiteral("Ana"), QStringLiteral("ana@x.com")});
    m_frm->editor().setEditou(0, false);
    QHeaderView *h = m_frm->gridMain->horizontalHeader();
    // The middle of the second section, in the coordinates that the context menu signal of the
    // header uses.
    const QPoint noTitulo(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);

    // A right click on the title of the second column.
    emit h->customContextMenuRequested(noTitulo);
    QTRY_VERIFY(m_frm->pmTitulo->isVisible());
    QStringList itens;
    for (QAction *a : m_frm->pmTitulo->actions())
        itens << a->text();
    // The order counts as well: the test reaches "Renomear" as the first action of the menu.
    QCOMPARE(itens, (QStringList{QStringLiteral("Renomear"),
                                 QStringLiteral("Copiar dados desta coluna"),
                                 QStringLiteral("Excluir dados desta coluna"),
                                 QStringLiteral("Excluir linhas se o valor for vazio"),
                                 QStringLiteral("Excluir linhas se o valor for repetido"),
                                 QStringLiteral("Excluir coluna"),
                                 QStringLiteral("Ativar exclusão rápida de colunas...")}));
    // Capital letter and line break must be cleaned away, so "E-mails\r\n" ends up as the title
    // "e-mails".
    m_msgs->responderValor(QStringLiteral("E-mails\r\n"));
    m_frm->pmTitulo->actions().first()->trigger();
    m_frm->pmTitulo->hide();

    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().first().texto, QStringLiteral("Defina o nome desta coluna"));
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("Coluna 1"), QStringLiteral("e-mails")}));
    QCOMPARE(m_frm->gridMain->model()->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("e-mails"));
    // A new title is a change of the list.
    QCOMPARE(m_frm->editor().editouDaPagina(0), QStringLiteral("1"));

    // Cancelled: the title stays.
    emit h->customContextMenuRequested(noTitulo);
    // No value is scripted this time, which counts as cancelling the question.
    m_frm->pmTitulo->actions().first()->trigger();
    m_frm->pmTitulo->hide();
    QCOMPARE(g.title(1), QStringLiteral("e-mails"));
}

void TstLista::paginaMantemOLayoutComAGradeOculta()
{
    m_frm->pgcDados->setCurrentIndex(1);
    QTRY_VERIFY(m_frm->gridValidos->isVisible());
    // The toolbar's place while the grid is shown, the reference for the comparison after hiding
    // it.
    const QRect barra = m_frm->pnToolbar->geometry();
    // As during a validation run, which fills this grid unseen.
    m_frm->gridValidos->setVisible(false);
    // Layout changes are posted and not done at once. Sending them now and then waiting a little
    // makes sure that a shift of the toolbar would have happened before the comparison.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTest::qWait(20);
    // A layout normally hands the space of a hidden widget to its neighbours. The page must keep
    // it free, or the toolbar would jump.
    QCOMPARE(m_frm->pnToolbar->geometry(), barra);
    m_frm->gridValidos->setVisible(true);
}

QTEST_MAIN(TstLista)
#include "tst_lista.moc"
