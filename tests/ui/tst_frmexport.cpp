/*
 * Drives the export form through its own buttons, header and menus, then checks the grid, the
 * files written, the messages, the clipboard and the window state. Before a test, a temporary
 * folder becomes the program folder and recorders take the place of the desktop; afterwards these
 * are undone. Most tests build the form from lines of cells parted by "|" and compare the grid in
 * that same notation, with the titles as row 0. File dialogs are replaced by lambdas set on the
 * form, which must be in place before the click that needs them.
 */
#include "ArquivosTeste.h"
#include "JanelaModal.h"
#include "ListaTeste.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "dataview/TfrmExport.h"
#include "listeditor/TfrmLista.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

QString S(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Flattens the grid to one string per row, titles first, so a whole table fits in one comparison:
// cells "a" and "b" give "a|b". A cell that itself holds "|" could not be told from two cells.
QStringList conteudo(const ListGrid &g)
{
    QStringList l;
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.colCount(); ++c)
            cells << g.cell(r, c);
        l << cells.join(u'|');
    }
    return l;
}

// Clicks a column title of the view.
void clicarTitulo(QTableView *v, int coluna, Qt::MouseButton botao = Qt::LeftButton)
{
    QHeaderView *h = v->horizontalHeader();
    // The middle of the section keeps the click away from the edges, where a header starts a
    // resize instead. The point is in viewport coordinates, so the click must go to the viewport,
    // not to the header.
    const QPoint p(h->sectionViewportPosition(coluna) + h->sectionSize(coluna) / 2,
                   h->height() / 2);
    QTest::mouseClick(h->viewport(), botao, {}, p);
}

} // namespace

// Qt Test runs the private slots in declaration order and wraps each one, and each data row, in
// init() and cleanup(). The _data slot is paired with its test by name.
class TstFrmExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void abertoPeloEditor_data();
    void abertoPeloEditor();
    void salvarEmTextoDuasVezes();
    void salvarEmOutroFormatoPergunta();
    void statusVazio();
    void ordenarPeloTitulo();
    void moverColuna();
    void menuDoTitulo();
    void excluirColunas();
    void utilitarios();
    void exibirComoTexto();
    void abrirTexto();
    void salvarParaExcel();
    void fecharLibera();

private:
    TfrmExport *nova(std::initializer_list<const char *> linhas);

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<RecordingProgress> m_progresso;
    // Becomes null when the form deletes itself, so cleanup() cannot delete it twice and
    // fecharLibera() can watch it go.
    QPointer<TfrmExport> m_frm;
    // Targets handed to the desktop hook, in call order; nothing is really opened.
    QStringList m_abertos;
    // Counts the calls to the save dialog, for the tests whose lambda increments it.
    int m_dialogos = 0;
};

void TstFrmExport::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    definirPastaPrograma(m_home->path());
    m_msgs = std::make_unique<ScriptedMessages>();
    m_progresso = std::make_unique<RecordingProgress>();
    m_abertos.clear();
    m_dialogos = 0;
    instalarDesktop([this](const QString &alvo) {
        m_abertos << alvo;
        return true;
    });
}

// Undoes init() in reverse order. The form goes first, while the message and progress recorders
// and the program folder still exist for its destructor; deleting a null pointer here does
// nothing.
void TstFrmExport::cleanup()
{
    delete m_frm;
    instalarDesktop({});
    m_progresso.reset();
    m_msgs.reset();
    definirPastaPrograma({});
    m_home.reset();
}

// Shows a parentless form loaded with the given lines. It stays tracked by m_frm, which cleanup()
// deletes, so the caller must not delete it and should call this once per test. The source grid
// dies on return, so the form must not hold on to it.
TfrmExport *TstFrmExport::nova(std::initializer_list<const char *> linhas)
{
    ListGrid origem;
    preencherLinhas(origem, linhas);
    m_frm = new TfrmExport;
    m_frm->carregarGrid(origem);
    m_frm->show();
    return m_frm;
}

void TstFrmExport::abertoPeloEditor_data()
{
    QTest::addColumn<QRect>("selecao"); // columns x..right, model rows y..bottom
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("uma célula: tudo")
        << QRect(0, 0, 1, 1)
        << QStringList{S("email|nome|cidade"), S("a@x.com|Ana|Rio"), S("b@x.com|Bia|Natal"),
                       S("c@x.com|Caio|Belém")};
    // QRect(1, 1, 2, 2) covers columns 1 to 2 and model rows 1 to 2. The model does not count the
    // title row, so these are Bia and Caio, and the titles of the chosen columns come along.
    QTest::newRow("bloco") << QRect(1, 1, 2, 2)
                           << QStringList{S("nome|cidade"), S("Bia|Natal"), S("Caio|Belém")};
}

// Opens the form from the list editor's menu. A single selected cell exports the whole table, a
// larger block only itself.
void TstFrmExport::abertoPeloEditor()
{
    QFETCH(QRect, selecao);
    QFETCH(QStringList, esperado);
    TfrmLista lista;
    preencherLinhas(lista.editor().gridMain,
              {"email|nome|cidade", "a@x.com|Ana|Rio", "b@x.com|Bia|Natal", "c@x.com|Caio|Belém"});
    lista.show();
    QTableView *v = lista.gridMain;
    // The selection below is added to what is already selected, so any initial selection must go
    // first.
    v->clearSelection();
    QAbstractItemModel *m = v->model();
    v->selectionModel()->select(QItemSelection(m->index(selecao.top(), selecao.left()),
                                               m->index(selecao.bottom(), selecao.right())),
                                QItemSelectionModel::Select);
    auto *item = lista.findChild<QAction *>(QStringLiteral("miExportarUtilitarios"));
    QVERIFY(item);
    QCOMPARE(item->text(), S("Exportar + utilitários"));
    item->trigger();
    // The menu action returns no pointer, so the form is looked up among the top-level windows.
    // The list is kept in a variable so that both iterators belong to the same container.
    const auto janelas = QApplication::topLevelWidgets();
    auto it = std::find_if(janelas.cbegin(), janelas.cend(),
                           [](QWidget *w) { return qobject_cast<TfrmExport *>(w); });
    QVERIFY(it != janelas.cend());
    // Stored before the checks, since a failing one returns at once and cleanup() must still find
    // the form.
    m_frm = static_cast<TfrmExport *>(*it);
    QVERIFY(m_frm->isVisible());
    QVERIFY(!m_frm->parentWidget());
    QVERIFY(m_frm->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(m_frm->windowTitle(), S("Exportação"));
    QCOMPARE(conteudo(m_frm->grid()), esperado);
    const auto &r = m_msgs->registros();
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].tipo, MsgDica);
    QCOMPARE(r[0].tipId, S("2007081806"));
    QCOMPARE(r[0].texto, S("Os dados que estão sendo listados serão exibidos e disponibilizados "
                           "para exportação"));
    QCOMPARE(r[0].altura, 250);
    // The editor's list is not touched.
    QCOMPARE(lista.editor().gridMain.cell(3, 2), S("Belém"));
}

// The first save asks for a file; the second writes to that same file without dialog or question.
void TstFrmExport::salvarEmTextoDuasVezes()
{
    TfrmExport *frm = nova({"email|nome", "a@x.com|Ana"});
    const QString alvo = m_home->filePath(S("saida.txt"));
    QString pastaVista;
    bool dialogoUsavel = false;
    // Captures locals by reference while the form lives on until cleanup(), so it must not be
    // called after the test returns.
    frm->dialogoSalvar = [&](QWidget *pai, const QString &pasta, const QString &, const QString &) {
        ++m_dialogos;
        pastaVista = pasta;
        // Read during the call, because the check at the end sees only the state after the save.
        dialogoUsavel = pai == frm && pai->isEnabled();
        return alvo;
    };
    frm->btnTexto->click();
    QCOMPARE(m_dialogos, 1);
    QVERIFY(dialogoUsavel);
    QCOMPARE(pastaVista, caminhoPrograma(S("dados/arquivos")));
    // Cells are parted by ";" and each row ends in CRLF, the last one included.
    QCOMPARE(lerBytes(alvo), QByteArray("email;nome\r\na@x.com;Ana\r\n"));
    // A text save opens the folder, whereas the HTML save in the next test opens the file itself.
    QCOMPARE(m_abertos, QStringList{caminhoPrograma(S("dados/arquivos"))});

    // Changes the data so that the second write can be told from the first.
    frm->grid().setCell(1, 1, S("Ana Maria"));
    frm->btnTexto->click();
    QCOMPARE(m_dialogos, 1);
    QVERIFY(m_msgs->textos(MsgPergunta).isEmpty());
    QCOMPARE(lerBytes(alvo), QByteArray("email;nome\r\na@x.com;Ana Maria\r\n"));
    QCOMPARE(m_abertos.size(), 1);
    QVERIFY(frm->gridDados->isVisible());
    QVERIFY(frm->isEnabled());
}

void TstFrmExport::salvarEmOutroFormatoPergunta()
{
    TfrmExport *frm = nova({"email", "a@x.com"});
    const QString html = m_home->filePath(S("saida.html"));
    const QString texto = m_home->filePath(S("saida.txt"));
    frm->dialogoSalvar = [&](QWidget *, const QString &, const QString &filtro,
                             const QString &extensao) {
        ++m_dialogos;
        // The answer depends on the filter and extension received, so an HTML save that passed the
        // wrong ones would get the text path and fail the check below.
        return filtro.contains(S("*.html")) && extensao == S(".html") ? html : texto;
    };
    frm->btnHtml->click();
    QCOMPARE(m_abertos, QStringList{html});
    const QByteArray pagina = lerBytes(html);
    QVERIFY(pagina.contains("<tr><td>a@x.com</td></tr>"));
    // "Salvar em HTML" always asks (and whether to write over the file, here not).
    frm->btnHtml->click();
    QCOMPARE(m_dialogos, 2);
    // Drops the messages of the HTML saves, so the later check for no questions covers only the
    // text saves.
    m_msgs->limpar();
    // "Salvar em texto" never writes over the HTML file: it asks for a text file of its own,
    // and writes that one again from then on.
    frm->btnTexto->click();
    QCOMPARE(m_dialogos, 3);
    QCOMPARE(lerBytes(html), pagina);
    QCOMPARE(lerBytes(texto), QByteArray("email\r\na@x.com\r\n"));
    frm->btnTexto->click();
    QCOMPARE(m_dialogos, 3);
    QVERIFY(m_msgs->textos(MsgPergunta).isEmpty());

    // Another table opened: its text goes where the user says, and the file of the earlier
    // table is written over only when the user agrees.
    const QString dados = m_home->filePath(S("dados.txt"));
    QFile f(dados);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("nome\r\nBia\r\n");
    f.close();
    frm->dialogoAbrir = [&](QWidget *, const QString &, const QString &) {
        return QStringList{dados};
    };
    frm->btnAbrir->click();
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    m_msgs->responder(mrNo);
    frm->btnTexto->click();
    // The fourth dialog shows that opening a table forgets the earlier text file. The lambda
    // offers that file again, and the "no" must leave it and the opened file as they were.
    QCOMPARE(m_dialogos, 4);
    QCOMPARE(m_msgs->textos(MsgPergunta), QStringList{S("O arquivo já existe. Deseja sobrepor?")});
    QCOMPARE(lerBytes(texto), QByteArray("email\r\na@x.com\r\n"));
    QCOMPARE(lerBytes(dados), QByteArray("nome\r\nBia\r\n"));
}

void TstFrmExport::statusVazio()
{
    TfrmExport *frm = nova({"email"});
    QCOMPARE(frm->tmStatus->interval(), 1000);
    QVERIFY(frm->tmStatus->isActive());
    // With only the title row, both labels show no numbers at all rather than zeros.
    QCOMPARE(frm->lbQuantidade->text(), S("qtd.:"));
    QCOMPARE(frm->lbPosicao->text(), S("pos.: :"));

    // The timer follows the table and the cursor.
    frm->grid().setRowCount(4);
    frm->grid().setCell(3, 0, S("x"));
    frm->gridDados->setCurrentIndex(frm->gridDados->model()->index(1, 0));
    // The labels change on a timer tick, so the check waits for up to three intervals.
    QTRY_COMPARE_WITH_TIMEOUT(frm->lbQuantidade->text(), S("qtd.:3"), 3000);
    QCOMPARE(frm->lbPosicao->text(), S("pos.: 2:1"));
}

// The direction flips with each click, even on another column: the first click sorts column 0
// descending (c, b, a), the second sorts column 1 ascending (1, 2, 3). The title row stays on top.
void TstFrmExport::ordenarPeloTitulo()
{
    TfrmExport *frm = nova({"n|x", "b|1", "a|2", "c|3"});
    clicarTitulo(frm->gridDados, 0);
    QCOMPARE(conteudo(frm->grid()), (QStringList{S("n|x"), S("c|3"), S("b|1"), S("a|2")}));
    clicarTitulo(frm->gridDados, 1);
    QCOMPARE(conteudo(frm->grid()), (QStringList{S("n|x"), S("b|1"), S("a|2"), S("c|3")}));
    QCOMPARE(frm->visao().gCol, 1);
}

void TstFrmExport::moverColuna()
{
    TfrmExport *frm = nova({"email|nome|cidade", "a@x.com|Ana|Rio"});
    QHeaderView *h = frm->gridDados->horizontalHeader();
    h->moveSection(0, 2); // as a drag does
    QCOMPARE(conteudo(frm->grid()), (QStringList{S("nome|cidade|email"), S("Ana|Rio|a@x.com")}));
    // The grid itself was reordered, so the header must be back in its natural order; otherwise
    // the move would show twice.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(h->visualIndex(c), c);
    // What is saved is what is seen.
    const QString alvo = m_home->filePath(S("movida.txt"));
    frm->saveToText(alvo);
    QCOMPARE(lerBytes(alvo), QByteArray("nome;cidade;email\r\nAna;Rio;a@x.com\r\n"));
}

void TstFrmExport::menuDoTitulo()
{
    TfrmExport *frm = nova({" email |nome", "a@x.com|Ana", " b@x.com |Bia"});
    QHeaderView *h = frm->gridDados->horizontalHeader();
    // Emits the signal directly, as a right click on the first title would.
    emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(0) + 5, 5));
    QTRY_VERIFY(frm->pmTitulo->isVisible());
    QCOMPARE(frm->pmTitulo->font().pointSize(), 12);
    QStringList textos;
    for (QAction *a : frm->pmTitulo->actions())
        textos << a->text();
    QCOMPARE(textos, (QStringList{S("Copiar dados dessa coluna"), S("Ajustar largura das colunas"),
                                  S("Utilitários"), S("Ordenar esta coluna")}));
    // Actions are picked by position, which relies on the order just checked.
    frm->pmTitulo->actions()[0]->trigger();
    frm->pmTitulo->hide();
    QCOMPARE(QApplication::clipboard()->text(), S("email \na@x.com\n b@x.com"));
    QCOMPARE(m_msgs->textos(MsgInformacao), QStringList{S("Dados da coluna  email  copiados")});

    frm->pmTitulo->actions()[2]->trigger();
    QCOMPARE(frm->pgcExport->currentWidget(), frm->tsUtilitarios);
    // The utilities page opens with the clicked column already chosen.
    QCOMPARE(frm->cmbColuna->currentText(), S(" email "));
    frm->btnVoltar->click();
    QCOMPARE(frm->pgcExport->currentWidget(), frm->tsDados);

    QVERIFY(!frm->visao().gOrdem);
    frm->pmTitulo->actions()[3]->trigger();
    QVERIFY(frm->visao().gOrdem);
}

void TstFrmExport::excluirColunas()
{
    TfrmExport *frm = nova({"email|nome|dup|dup", "a|b|c|d"});
    frm->btnExcluirColunas->click();
    QCOMPARE(frm->pgcExport->currentWidget(), frm->tsExcluirColunas);
    QCOMPARE(frm->lstColunas->count(), 4);
    frm->ckbSelecionarTodas->setChecked(true);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(frm->lstColunas->item(i)->checkState(), Qt::Checked);
    // Unticking the box clears the whole list, so column 0 is no longer marked when the others
    // are.
    frm->ckbSelecionarTodas->setChecked(false);
    frm->lstColunas->item(1)->setCheckState(Qt::Checked);
    frm->lstColunas->item(2)->setCheckState(Qt::Checked);
    frm->lstColunas->item(3)->setCheckState(Qt::Checked);
    // Removes several columns at once, two with the same title. Positions shift with each removal:
    // taking out 1 and then 2 in rising order would skip a column and leave a "dup" behind.
    frm->btnExcluirSelecionadas->click();
    QCOMPARE(frm->pgcExport->currentWidget(), frm->tsDados);
    QCOMPARE(conteudo(frm->grid()), (QStringList{S("email"), S("a")}));

    frm->btnExcluirColunas->click();
    frm->lstColunas->item(0)->setCheckState(Qt::Checked);
    frm->btnCancelarColunas->click();
    QCOMPARE(frm->pgcExport->currentWidget(), frm->tsDados);
    QCOMPARE(conteudo(frm->grid()), (QStringList{S("email"), S("a")}));
}

// Each operation works on the result of the one before, with column 0 as the base.
void TstFrmExport::utilitarios()
{
    TfrmExport *frm = nova({"email|nome", "a@x.com|Ana", "A@X.COM|Bia", "|Caio", "b@x.com|Duda"});
    frm->btnUtilitarios->click();
    QCOMPARE(frm->pgcExport->currentWidget(), frm->tsUtilitarios);
    // With no column chosen, the operation reports an error and leaves all five rows in place.
    frm->cmbColuna->setCurrentIndex(-1);
    frm->btnEliminarRepetidos->click();
    QCOMPARE(m_msgs->textos(MsgErro),
             QStringList{S("Houve uma inconsistência no processamento. Você precisa definir a "
                           "coluna que servirá de base para essa operação")});
    QCOMPARE(frm->grid().rowCount(), 5);

    frm->cmbColuna->setCurrentIndex(0);
    frm->btnEliminarRepetidos->click();
    QCOMPARE(conteudo(frm->grid()),
             (QStringList{S("email|nome"), S("a@x.com|Ana"), S("|Caio"), S("b@x.com|Duda")}));
    frm->btnExcluirVazias->click();
    QCOMPARE(conteudo(frm->grid()),
             (QStringList{S("email|nome"), S("a@x.com|Ana"), S("b@x.com|Duda")}));
    frm->edtSubstituir->setText(S("@X.COM"));
    frm->edtPor->setText(S("@y.com"));
    frm->btnSubstituir->click();
    QCOMPARE(conteudo(frm->grid()),
             (QStringList{S("email|nome"), S("a@y.com|Ana"), S("b@y.com|Duda")}));
    QCOMPARE(m_progresso->concluido, S("Fim da operação"));
    QVERIFY(frm->isEnabled());
    // isHidden() looks at the grid's own flag; isVisible() would also be false when its page is
    // not the current one.
    QVERIFY(!frm->gridDados->isHidden());
}

void TstFrmExport::exibirComoTexto()
{
    TfrmExport *frm = nova({"email|nome", "a@x.com|Ana"});
    QString titulo, texto, botao;
    bool semQuebra = false;
    // Registered before the click, which does not return until the modal window closes. The lambda
    // copies the values out, because a failed check inside it would leave only the lambda and the
    // window is closed afterwards.
    quandoModalAbrir([&](QWidget *w) {
        titulo = w->windowTitle();
        auto *mmo = w->findChild<QPlainTextEdit *>(QStringLiteral("mmoInput"));
        texto = mmo->toPlainText();
        semQuebra = mmo->lineWrapMode() == QPlainTextEdit::NoWrap;
        auto *fechar = w->findChild<QPushButton *>(QStringLiteral("btnFechar"));
        botao = fechar->text();
        fechar->click();
    });
    frm->btnExibirTexto->click();
    QCOMPARE(titulo, S("Listagem dos dados"));
    // A tab follows each cell, the last of a row included, and each row ends in a line feed.
    QCOMPARE(texto, S("email\tnome\t\na@x.com\tAna\t\n"));
    QVERIFY(semQuebra);
    QCOMPARE(botao, S("Fechar"));
    QCOMPARE(QApplication::clipboard()->text(), texto);
    QCOMPARE(m_msgs->textos(MsgInformacao),
             QStringList{S("Os dados foram copiados para a área de transferência. Para colar, "
                           "pressione CTRL + V dentro de qualquer editor de texto.")});
    QVERIFY(m_progresso->fechado);
}

void TstFrmExport::abrirTexto()
{
    TfrmExport *frm = nova({"velho", "x"});
    const QString caminho = m_home->filePath(S("dados.txt"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("email\tnome\r\na@x.com\tAna\r\n");
    f.close();
    QString pastaVista;
    frm->dialogoAbrir = [&](QWidget *, const QString &pasta, const QString &) {
        pastaVista = pasta;
        // Two paths are returned but only the first is loaded; the second file is never created
        // here.
        return QStringList{caminho, m_home->filePath(S("outro.txt"))};
    };
    frm->btnAbrir->click();
    QCOMPARE(pastaVista, caminhoPrograma(S("dados/arquivos")));
    // The test does not create this folder itself; it has to exist by the time the dialog is asked
    // for.
    QVERIFY(QDir(pastaVista).exists());
    QCOMPARE(conteudo(frm->grid()), (QStringList{S("email|nome"), S("a@x.com|Ana")}));
}

// No save dialog is set: the form picks a name starting with "planilha " in its own folder, writes
// the file and passes that file, not the folder, to the desktop.
void TstFrmExport::salvarParaExcel()
{
    TfrmExport *frm = nova({"email|nome", "a@x.com|Ana"});
    frm->btnExcel->click();
    const auto &r = m_msgs->registros();
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].tipId, S("19111121"));
    QCOMPARE(r[0].altura, 250);
    QCOMPARE(m_abertos.size(), 1);
    QVERIFY(m_abertos[0].startsWith(caminhoPrograma(S("dados/arquivos/planilha "))));
    QVERIFY(m_abertos[0].endsWith(S(".xlsx")));
    QVERIFY(QFile::exists(m_abertos[0]));
}

void TstFrmExport::fecharLibera()
{
    TfrmExport *frm = nova({"email", "a@x.com"});
    frm->btnFechar->click();
    // Deletion on close is deferred to the event loop, so the check has to wait. It reads m_frm,
    // as the raw pointer dangles once the form is gone.
    QTRY_VERIFY(m_frm.isNull());
}

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstFrmExport)
#include "tst_frmexport.moc"
