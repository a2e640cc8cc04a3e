/*
 * Drives the work list window: tabbed grid views over the grids held by m_editor, with one tool
 * bar shared between the tabs. Changing tab makes that page's grid the active one, and the
 * commands then act on it through gGrid(). The loading and saving commands end any open cell edit
 * first, let m_editor do the work while an Ocupado object is alive, and then refresh the status
 * labels. Keys and mouse events reach these commands through callbacks that criarGrade installs on
 * each view.
 */
#include "TfrmLista.h"

#include "base/Ambiente.h"
#include "base/Mensagens.h"
#include "base/Util.h"
#include "dataview/TfrmExport.h"
#include "listeditor/DelegadoLista.h"
#include "listeditor/GradeLista.h"
#include "listeditor/ListGridModel.h"
#include "listeditor/MedidorTexto.h"
#include "listeditor/MontagemLista.h"
#include "listeditor/Ocupado.h"
#include "listeditor/TitulosLista.h"
#include "shell/Janelas.h"
#include "shell/TfrmInput.h"
#include "tools/TfrmFileSelect.h"
#include "tools/TfrmSalvarFile.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The text window with a title and a button caption; the text only when closed with "Ok".
QString ShowInputMemo(QWidget *pai, const QString &titulo, const QString &descricao,
                      const QString &texto, const QString &botao)
{
    TfrmInput frm(pai);
    frm.setWindowTitle(titulo);
    frm.lbTitle->setText(titulo);
    frm.lbDesc->setText(descricao);
    frm.mmoInput->setPlainText(texto);
    frm.btnFechar->setText(botao);
    return frm.exec() == mrOk ? frm.mmoInput->toPlainText() : QString();
}

bool ehCtrl(const QKeyEvent *e, Qt::Key tecla)
{
    // The keypad flag is masked out and the rest must equal Ctrl exactly, so Ctrl+Shift+V does not
    // count as Ctrl+V.
    return e->key() == tecla && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// The window's three views are grid views of the list editor.
GradeLista *comoGrade(QTableView *grade)
{
    // The cast is unchecked, so only views made as GradeLista, as criarGrade does, may be passed
    // here.
    return static_cast<GradeLista *>(grade);
}

const GradeLista *comoGrade(const QTableView *grade)
{
    return static_cast<const GradeLista *>(grade);
}

} // namespace

TfrmLista::TfrmLista(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLista"));
    setWindowTitle(QStringLiteral("Lista de trabalho"));

    // Held as a callable so that the file dialog can be replaced; obterCaminhoArquivo asks for its
    // path through it.
    dialogoAbrir = [](QWidget *pai, const QString &filtro) {
        return QFileDialog::getOpenFileName(pai, QString(), QString(), filtro);
    };

    QHBoxLayout *barra = MontagemLista::montar(*this);
    criarFerramentas(barra);
    MontagemLista::atalho(*this, QStringLiteral("acInserirColuna"), Qt::Key_F4,
                          &TfrmLista::inserirColuna);

    // Connecting does not emit the signal, so the handler is also called once by hand to set up
    // the starting page.
    connect(pgcDados, &QTabWidget::currentChanged, this, [this] { pgcDadosChangeCheck(); });
    pgcDadosChangeCheck();
}

TfrmLista::~TfrmLista()
{
    // The models watch the editor's grids, which go before the child widgets would.
    delete pgcLista;
}

void TfrmLista::abrirMenu(QPushButton *botao, QMenu *menu)
{
    menu->popup(botao->mapToGlobal(QPoint(0, botao->height())));
}

QTableView *TfrmLista::criarGrade(ListGrid &grid, const QString &nome)
{
    auto *grade = new GradeLista(grid, nome, this);
    // The result grids are hidden during a run; the tool bar stays at the top of the page.
    manterLugarQuandoOculto(grade);
    grade->aoPressionar = [this](QKeyEvent *e) { return teclaNaGrade(e); };
    grade->aoPressionarNoEditor = [this, grade](QKeyEvent *e) { return teclaNoEditor(grade, e); };
    grade->aoSoltar = [this, grade] { showStatus(grade->grid()); };
    grade->delegado()->aoConcluir = [this, grade] { showStatus(grade->grid()); };
    // The search text is read at each call, so the cells and the titles follow what is typed. The
    // pointer test covers a search field that has not been created yet.
    const auto textoBuscado = [this] { return edtLocalizar ? edtLocalizar->text() : QString(); };
    grade->delegado()->destaque = textoBuscado;
    grade->titulos()->destaque = textoBuscado;
    // Releases over cells and over titles share one handler; the last argument tells it which of
    // the two happened.
    grade->aoSoltarMouse = [this, grade](int coluna, Qt::MouseButton botao) {
        soltarNaGrade(grade, coluna, botao, false);
    };
    grade->titulos()->aoSoltarMouse = [this, grade](int coluna, Qt::MouseButton botao) {
        soltarNaGrade(grade, coluna, botao, true);
    };
    arrastarColunas(grade->titulos(),
                    [this, grade](int de, int para) { moverColuna(grade, de, para); });

    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade, &QWidget::customContextMenuRequested, this, [this, grade](const QPoint &pos) {
        // A right click on the empty area past the last row or column has no valid index and opens
        // no menu.
        if (grade->indexAt(pos).isValid())
            pmGrid->popup(grade->viewport()->mapToGlobal(pos));
    });
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, grade] { showStatus(grade->grid()); });
    QHeaderView *titulos = grade->titulos();
    titulos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(titulos, &QWidget::customContextMenuRequested, this,
            [this, grade, titulos](const QPoint &pos) {
                const int coluna = titulos->logicalIndexAt(pos);
                if (coluna < 0)
                    return;
                // popup returns at once, before an entry is picked, so the clicked view and column
                // are stored in members that outlast this handler.
                m_gradeTitulo = grade;
                m_colunaTitulo = coluna;
                gClique.gSortedColumn = coluna;
                // An untitled column is named instead.
                if (grade->grid().title(coluna).trimmed().isEmpty()) {
                    renomearColuna(grade->grid(), coluna);
                    return;
                }
                pmTitulo->popup(titulos->viewport()->mapToGlobal(pos));
            });
    return grade;
}

QTableView *TfrmLista::view(const ListGrid &grid) const
{
    // A grid that is neither the valid nor the invalid one falls back to the main view.
    switch (m_editor.paginaDe(grid)) {
    case EditorLista::Validos: return gridValidos;
    case EditorLista::Invalidos: return gridInvalidos;
    default: return gridMain;
    }
}

QTableView *TfrmLista::gradeAtual() const
{
    return view(m_editor.grid(m_editor.paginaAtiva()));
}

ListGrid &TfrmLista::gridDaView(const QTableView *grade)
{
    return comoGrade(grade)->grid();
}

int TfrmLista::linhaAtual(const QTableView *grade) const
{
    return comoGrade(grade)->linhaAtual();
}

void TfrmLista::irPara(QTableView *grade, int linha, int coluna)
{
    comoGrade(grade)->irPara(linha, coluna);
}

void TfrmLista::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_mostrado)
        return;
    // Only the first show: showing the page again must not rename a loaded list's column.
    m_mostrado = true;
    mostrarDados();
    // Only an empty first title receives the default name; a title already present is kept.
    if (m_editor.gridMain.title(0).isEmpty())
        m_editor.gridMain.setCell(0, 0, QStringLiteral("emails"));
    pgcDadosChangeCheck();
}

bool TfrmLista::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the release, so the button itself does not process the right click.
    // Other events go on to the base class.
    if (watched == btnNovaLista && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        abrirMenuNovaLista();
        return true;
    }
    if (watched == lbArquivo && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        copiarCaminhoArquivo();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- Operations other windows call -------------------------------------------------------

void TfrmLista::pgcDadosChangeCheck()
{
    // currentIndex is -1 when there is no current tab, which max turns into page 0. The tab number
    // also indexes the editor's grids and m_layoutsPaginas, so the three must keep the same order.
    const int pagina = std::max(0, pgcDados->currentIndex());
    mudarGGrid(m_editor.grid(pagina));
    // A widget has one parent, so inserting the tool bar here takes it away from the previous
    // page. A change of parent hides a widget, hence the show() that follows.
    m_layoutsPaginas[pagina]->insertWidget(0, pnToolbar);
    pnToolbar->show();
    btnAbrirLista->setEnabled(pagina == EditorLista::Principal);
    btnAbrirInserir->setEnabled(pagina == EditorLista::Principal);
    aplicarLinhaInteira();
    showStatus(gGrid());
}

void TfrmLista::mudarGGrid(ListGrid &grid)
{
    m_editor.setPaginaAtiva(m_editor.paginaDe(grid));
}

void TfrmLista::showStatus(ListGrid &grid)
{
    const EditorLista::Status s = m_editor.status(grid);
    lbItens->setText(s.itens);
    // The position comes from the view that belongs to this grid, while the other labels come from
    // the editor's status.
    lbPosicao->setText(formatarContador(linhaAtual(view(grid))));
    lbSalvo->setText(s.salvo);
    lbArquivo->setText(s.arquivo);
}

void TfrmLista::AutoSizeGrid(ListGrid &grid)
{
    GradeLista *grade = comoGrade(view(grid));
    MedidorTexto medidor(grade->font());
    // The editor computes the widths with a measuring function based on the view's own font, and
    // aplicarLarguras then brings them to the view; without that last call the new widths would
    // stay in the grid.
    EditorLista::ajustarLarguras(grid, [&](const QString &s) { return medidor.largura(s); });
    grade->aplicarLarguras();
}

void TfrmLista::NomearColunasVazias()
{
    EditorLista::NomearColunasVazias(gGrid());
}

// Returns 1 when the list was reset and 0 when the user refused to discard the present one, so a
// caller can stop there.
int TfrmLista::novaLista(ListGrid &grid, bool removerColunas)
{
    concluirEdicao();
    if (!m_editor.confirmarDescarte(m_editor.paginaDe(grid)))
        return 0;
    m_editor.novaLista(grid, removerColunas);
    showStatus(grid);
    return 1;
}

EditorLista::Carga TfrmLista::abrirCSVTurbo(const QString &caminho, QChar delimitador)
{
    EditorLista::Carga r;
    {
        // The inner braces destroy the Ocupado object before the view is moved and the status
        // refreshed.
        Ocupado ocupado(this);
        r = m_editor.abrirCSVTurbo(caminho, delimitador);
    }
    // Row 1 is the first data row, since row 0 holds the titles.
    irPara(gradeAtual(), 1, 0);
    showStatus(gGrid());
    return r;
}

void TfrmLista::colarCheck(const QString &texto)
{
    concluirEdicao();
    {
        Ocupado ocupado(this);
        m_editor.colarCheck(texto);
    }
    irPara(gradeAtual(), 1, 0);
    gradeAtual()->setFocus();
    AutoSizeGrid(gGrid());
    showStatus(gGrid());
}

// --- Commands ----------------------------------------------------------------------------

void TfrmLista::concluirEdicao()
{
    // Each view is covered, not just the active one, because an editor may still be open on
    // another tab.
    for (QTableView *g : {gridMain, gridValidos, gridInvalidos})
        comoGrade(g)->terminarEdicao();
}

void TfrmLista::abrirLista()
{
    // The edit ends before the question about discarding, so that the question takes the text just
    // typed into account.
    concluirEdicao();
    if (!m_editor.confirmarDescarte(m_editor.paginaAtiva()))
        return;
    const QString escolha =
        getFileSelect(caminhoPrograma(QStringLiteral("dados")), QStringLiteral("*.*"), {}, true);
    // Several chosen files arrive as one string separated by CRLF. Skipping empty parts makes an
    // empty answer an empty list, which ends the command before anything changes.
    const QStringList caminhos = escolha.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (caminhos.isEmpty())
        return;
    pgcDados->setCurrentIndex(EditorLista::Principal);
    // setCurrentIndex emits nothing when the main tab is already showing, so the active grid is
    // also set directly.
    mudarGGrid(m_editor.gridMain);
    bool concluido;
    {
        Ocupado ocupado(this);
        concluido = m_editor.abrirArquivos(caminhos);
    }
    // The columns are fitted only after a completed load, but the cursor, focus and status are
    // refreshed in either case.
    if (concluido)
        AutoSizeGrid(m_editor.gridMain);
    irPara(gridMain, 1, 0);
    gridMain->setFocus();
    showStatus(m_editor.gridMain);
}

void TfrmLista::inserirInput()
{
    const QString texto = ShowInputMemo(
        this, QStringLiteral("Digite ou cole os dados que quer inserir na lista de dados"), {}, {},
        QStringLiteral("Ok"));
    // Leaving the window without "Ok" gives an empty string, so cancelling and entering only
    // blanks both end here.
    if (texto.trimmed().isEmpty())
        return;
    colarCheck(texto);
}

void TfrmLista::executarColar()
{
    colarCheck(QGuiApplication::clipboard()->text().trimmed());
}

void TfrmLista::abrirMenuNovaLista()
{
    m_editor.dicaNovaLista();
    abrirMenu(btnNovaLista, pmNovaLista);
}

void TfrmLista::zerarTodasAsListas()
{
    concluirEdicao();
    m_editor.zerarTodasAsListas();
    pgcDados->setCurrentIndex(EditorLista::Principal);
    // Called directly because the line before triggers the handler only when the tab really
    // changes; with the main tab already open, the status would otherwise keep its old values.
    pgcDadosChangeCheck();
}

void TfrmLista::salvar()
{
    concluirEdicao(); // the cell being edited is part of what is saved
    const QString arquivo = m_editor.arquivoDaPagina(m_editor.paginaAtiva());
    // A page with no file yet has nowhere to be saved, so the user is asked for a name instead.
    if (arquivo.isEmpty()) {
        salvarComo();
        return;
    }
    {
        Ocupado ocupado(this);
        m_editor.salvarComo(arquivo);
    }
    showStatus(gGrid());
}

void TfrmLista::salvarComo()
{
    concluirEdicao();
    const QString arquivo =
        getFileSave(caminhoPrograma(QStringLiteral("dados")), {}, QStringLiteral(".csv"));
    if (arquivo.isEmpty())
        return;
    // Choosing a name and agreeing to overwrite are separate steps; refusing either leaves without
    // writing.
    if (!EditorLista::confirmarSobrepor(arquivo))
        return;
    {
        Ocupado ocupado(this);
        m_editor.salvarComo(arquivo);
    }
    showStatus(gGrid());
}

void TfrmLista::listarDados()
{
    concluirEdicao();
    // The returned text is ignored, so changes typed in this window do not reach the grid.
    ShowInputMemo(this, QStringLiteral("Dados listados:"), {},
                  EditorLista::listarDados(gGrid()).join(u'\n'), QStringLiteral("Ok"));
}

TfrmExport *TfrmLista::exportarUtilitarios()
{
    concluirEdicao();
    EditorLista::dicaExportar();
    std::optional<VisaoDados::Bloco> bloco;
    // One selected cell is just the cursor, so the block is passed only from two cells up;
    // otherwise it stays empty. QRect's bottom and right are inclusive: a rectangle at row 3,
    // column 1, three rows high and two columns wide, becomes Bloco{3, 1, 5, 2}.
    if (gradeAtual()->selectionModel()->selectedIndexes().size() > 1) {
        const QRect r = selecao(gradeAtual());
        bloco = VisaoDados::Bloco{r.top(), r.left(), r.bottom(), r.right()};
    }
    // Created without a parent, so this window does not delete it; the caller receives the
    // pointer.
    auto *frm = new TfrmExport;
    frm->carregarGrid(gGrid(), bloco);
    frm->show();
    return frm;
}

void TfrmLista::obterCaminhoArquivo()
{
    const QString caminho = dialogoAbrir(this, EditorLista::filtroMidias()).trimmed();
    if (caminho.isEmpty())
        return;
    const QModelIndex i = gradeAtual()->currentIndex();
    ListGrid &g = gGrid();
    // The path replaces the content of the current cell, or goes to column 0 when the view has no
    // current index.
    g.setCell(linhaAtual(gradeAtual()), i.isValid() ? i.column() : 0, caminho);
    showStatus(g);
}

void TfrmLista::linhaComNomeDasColunas(int linha)
{
    m_editor.setColunaPrimeiraLinha(gGrid(), linha);
    showStatus(gGrid());
}

void TfrmLista::renomearColuna(ListGrid &grid, int coluna)
{
    concluirEdicao();
    const QString resposta = lerLinha(QStringLiteral("Defina o nome desta coluna"), {});
    // The status is refreshed only when the editor reports that the rename took place.
    if (EditorLista::renomearColuna(grid, coluna, resposta))
        showStatus(grid);
}

void TfrmLista::copiarCaminhoArquivo()
{
    // The label shows status text rather than a bare path, so the path is extracted from it before
    // being copied.
    const QString caminho = EditorLista::caminhoDoStatus(lbArquivo->text());
    QGuiApplication::clipboard()->setText(caminho);
    lerValor(QStringLiteral("O caminho desse arquivo foi copiado!"), caminho);
}

// --- Keys --------------------------------------------------------------------------------

bool TfrmLista::teclaNaGrade(QKeyEvent *e)
{
    // Any combination containing Shift removes the selected items, so this test must come before
    // the plain Delete below, which only clears contents. Ctrl+Delete matches neither and returns
    // false.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ShiftModifier)) {
        deletarSelecionados();
        return true;
    }
    if (e->key() == Qt::Key_Delete && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        deletarConteudoSelecionado();
        return true;
    }
    if (ehCtrl(e, Qt::Key_V)) {
        executarColar();
        return true;
    }
    if (ehCtrl(e, Qt::Key_C)) {
        copiarSelecionados();
        return true;
    }
    return false;
}

bool TfrmLista::teclaNoEditor(QTableView *grade, QKeyEvent *e)
{
    if (!ehCtrl(e, Qt::Key_V))
        return false;
    const QString texto = QGuiApplication::clipboard()->text();
    // Text on a single line is left to the cell editor as an ordinary paste. Text with a line
    // break, such as "ana\nbia", goes to the grid as list data instead.
    if (!texto.contains(u'\n') && !texto.contains(u'\r'))
        return false;
    // The cell editor is closed first, so that it is not left open over a grid whose data the
    // paste changes.
    comoGrade(grade)->terminarEdicao();
    executarColar();
    return true;
}
