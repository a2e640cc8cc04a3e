/*
 * Shows tabular data in an editable table and lets the user tidy it, then export it as a
 * spreadsheet, text or HTML. The data and its state live in m_visao; the table displays them
 * through a model, and widths flow from there into the header. Three stacked pages share one
 * window: the data, a checklist for deleting columns, and a set of column utilities. Exports and
 * column utilities run inside trabalhar, which commits a pending cell edit, blocks the window for
 * the duration and then refreshes the status line. Loading or measuring comes first, then
 * aplicarLarguras, because the header doesn't pick up stored widths by itself.
 */
#include "TfrmExport.h"

#include "base/Mensagens.h"
#include "dataview/CLNegOffice.h"
#include "dataview/UtilitariosColuna.h"
#include "listeditor/ListGridModel.h"
#include "listeditor/MedidorTexto.h"
#include "shell/Componentes.h"
#include "shell/Janelas.h"
#include "shell/TfrmInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Componentes;

namespace {

const QString kDicaPlanilha = QStringLiteral(
    "A planilha será gravada na pasta \"dados/arquivos\" e aberta no programa de planilhas do "
    "seu computador assim que estiver pronta. Listas grandes levam algum tempo para serem "
    "exportadas: acompanhe o andamento na janela de progresso.");

// Gives the menu a 12 point font while keeping the rest of its current font. The title menu passes
// through here before every popup.
void fonteDeMenu(QMenu *menu)
{
    QFont f = menu->font();
    f.setPointSize(12);
    menu->setFont(f);
}

} // namespace

TfrmExport::TfrmExport() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Exportação"));
    // Closing destroys the object, so a window that gets closed must live on the heap, and
    // pointers to it are invalid afterwards. The Fechar button takes this path too.
    setAttribute(Qt::WA_DeleteOnClose);

    // Asks for the file to write. An empty string means the user cancelled, and salvar hands that
    // answer on to exportarTabela.
    dialogoSalvar = [](QWidget *pai, const QString &pasta, const QString &filtro,
                       const QString &extensao) {
        QFileDialog d(pai, QString(), pasta, filtro);
        d.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog is given the suffix without its dot: ".html" becomes "html", so a name typed
        // as "lista" comes back as "lista.html".
        d.setDefaultSuffix(extensao.mid(1));
        // The window asks itself whether an existing file is overwritten.
        d.setOption(QFileDialog::DontConfirmOverwrite);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()
                   ? d.selectedFiles().first()
                   : QString();
    };
    // Returns the chosen files, or an empty list on cancel, which btnAbrirClick takes as nothing
    // to do.
    dialogoAbrir = [](QWidget *pai, const QString &pasta, const QString &filtro) {
        return QFileDialog::getOpenFileNames(pai, QString(), pasta, filtro);
    };

    // The data page.
    tsDados = new QWidget(this);
    tsDados->setObjectName(QStringLiteral("tsDados"));
    gridDados = new QTableView(tsDados);
    gridDados->setObjectName(QStringLiteral("gridDados"));
    // The model works on the grid inside m_visao rather than on one of its own, and the table is
    // its parent. It therefore dies with the table, which the destructor relies on.
    gridDados->setModel(new ListGridModel(m_visao.gridDados, gridDados));
    gridDados->setWordWrap(false);
    gridDados->verticalHeader()->hide();
    // Rows have one fixed height, taken from the font plus 6 pixels: a font 16 pixels high gives
    // rows of 22. With wrapping off each cell needs a single line, so no row has to be measured by
    // its content.
    gridDados->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gridDados->verticalHeader()->setDefaultSectionSize(gridDados->fontMetrics().height() + 6);
    gridDados->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    gridDados->horizontalHeader()->setSectionsClickable(true);
    // Without this policy the header would not emit customContextMenuRequested, and the title menu
    // connected further down would never open.
    gridDados->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    gridDados->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    // This matters because trabalhar hides the table during each operation while the rest of the
    // page stays visible.
    manterLugarQuandoOculto(gridDados);

    btnExcel = botao(tsDados, QStringLiteral("btnExcel"), QStringLiteral("Salvar para Excel"), {},
                     QStyle::SP_FileDialogDetailedView);
    btnTexto = botao(tsDados, QStringLiteral("btnTexto"), QStringLiteral("Salvar em texto"), {},
                     QStyle::SP_DialogSaveButton);
    btnHtml = botao(tsDados, QStringLiteral("btnHtml"), QStringLiteral("Salvar em HTML"), {},
                    QStyle::SP_DriveNetIcon);
    btnExibirTexto = botao(tsDados, QStringLiteral("btnExibirTexto"),
                           QStringLiteral("Exibir como texto"), {}, QStyle::SP_FileIcon);
    btnExcluirColunas = botao(tsDados, QStringLiteral("btnExcluirColunas"),
                              QStringLiteral("Excluir colunas"), {}, QStyle::SP_TrashIcon);
    btnUtilitarios = botao(tsDados, QStringLiteral("btnUtilitarios"), QStringLiteral("Utilitários"),
                           {}, QStyle::SP_FileDialogContentsView);
    btnAbrir = botao(tsDados, QStringLiteral("btnAbrir"), QStringLiteral("Abrir texto..."), {},
                     QStyle::SP_DialogOpenButton);
    btnFechar = botao(tsDados, QStringLiteral("btnFechar"), QStringLiteral("Fechar"), {},
                      QStyle::SP_DialogCloseButton);
    auto *barra = new QHBoxLayout;
    for (QPushButton *b :
         {btnExcel, btnTexto, btnHtml, btnExibirTexto, btnExcluirColunas, btnUtilitarios, btnAbrir})
        barra->addWidget(b);
    barra->addStretch(1);
    barra->addWidget(btnFechar);

    lbPosicao = new QLabel(tsDados);
    lbPosicao->setObjectName(QStringLiteral("lbPosicao"));
    lbQuantidade = new QLabel(tsDados);
    lbQuantidade->setObjectName(QStringLiteral("lbQuantidade"));
    auto *status = new QHBoxLayout;
    status->addWidget(lbPosicao);
    status->addSpacing(24);
    status->addWidget(lbQuantidade);
    status->addStretch(1);

    auto *dados = new QVBoxLayout(tsDados);
    dados->setContentsMargins(0, 0, 0, 0);
    dados->addLayout(barra);
    dados->addWidget(gridDados, 1);
    dados->addLayout(status);

    // The column deletion page.
    tsExcluirColunas = new QWidget(this);
    tsExcluirColunas->setObjectName(QStringLiteral("tsExcluirColunas"));
    lstColunas = new QListWidget(tsExcluirColunas);
    lstColunas->setObjectName(QStringLiteral("lstColunas"));
    ckbSelecionarTodas =
        new QCheckBox(QStringLiteral("Selecionar todas as colunas"), tsExcluirColunas);
    ckbSelecionarTodas->setObjectName(QStringLiteral("ckbSelecionarTodas"));
    btnExcluirSelecionadas =
        botao(tsExcluirColunas, QStringLiteral("btnExcluirSelecionadas"),
              QStringLiteral("Excluir colunas selecionadas"), {}, QStyle::SP_TrashIcon);
    btnCancelarColunas = botao(tsExcluirColunas, QStringLiteral("btnCancelarColunas"),
                               QStringLiteral("Cancelar"), {}, QStyle::SP_DialogCancelButton);
    auto *botoesColunas = new QHBoxLayout;
    botoesColunas->addWidget(ckbSelecionarTodas);
    botoesColunas->addStretch(1);
    botoesColunas->addWidget(btnExcluirSelecionadas);
    botoesColunas->addWidget(btnCancelarColunas);
    auto *colunas = new QVBoxLayout(tsExcluirColunas);
    colunas->setContentsMargins(0, 0, 0, 0);
    colunas->addWidget(rotulo(tsExcluirColunas, {},
                              QStringLiteral("Selecione as colunas que você quer excluir:"),
                              {.quebra = true}));
    colunas->addWidget(lstColunas, 1);
    colunas->addLayout(botoesColunas);

    // The utilities page.
    tsUtilitarios = new QWidget(this);
    tsUtilitarios->setObjectName(QStringLiteral("tsUtilitarios"));
    cmbColuna = new QComboBox(tsUtilitarios);
    cmbColuna->setObjectName(QStringLiteral("cmbColuna"));
    cmbColuna->setMinimumWidth(240);
    btnExcluirVazias =
        botao(tsUtilitarios, QStringLiteral("btnExcluirVazias"),
              QStringLiteral("Excluir linha quando o valor dessa coluna estiver vazio"));
    btnEliminarRepetidos =
        botao(tsUtilitarios, QStringLiteral("btnEliminarRepetidos"),
              QStringLiteral("Eliminar repetidos, com base no valor da coluna selecionada"));
    edtSubstituir = new QLineEdit(tsUtilitarios);
    edtSubstituir->setObjectName(QStringLiteral("edtSubstituir"));
    edtPor = new QLineEdit(tsUtilitarios);
    edtPor->setObjectName(QStringLiteral("edtPor"));
    btnSubstituir = botao(tsUtilitarios, QStringLiteral("btnSubstituir"),
                          QStringLiteral("Substituir na coluna selecionada"));
    btnVoltar = botao(tsUtilitarios, QStringLiteral("btnVoltar"),
                      QStringLiteral("Voltar para a lista de dados"), {}, QStyle::SP_ArrowBack);
    auto *escolha = new QHBoxLayout;
    escolha->addWidget(cmbColuna);
    escolha->addStretch(1);
    auto *substituir = new QHBoxLayout;
    substituir->addWidget(new QLabel(QStringLiteral("Substituir"), tsUtilitarios));
    substituir->addWidget(edtSubstituir, 1);
    substituir->addWidget(new QLabel(QStringLiteral("por"), tsUtilitarios));
    substituir->addWidget(edtPor, 1);
    substituir->addWidget(btnSubstituir);
    auto *operacoes = new QVBoxLayout;
    // Each button gets a row of its own ending in a stretch, which keeps it at its natural width
    // instead of spanning the page.
    for (QPushButton *b : {btnExcluirVazias, btnEliminarRepetidos}) {
        auto *linha = new QHBoxLayout;
        linha->addWidget(b);
        linha->addStretch(1);
        operacoes->addLayout(linha);
    }
    operacoes->addLayout(substituir);
    auto *voltar = new QHBoxLayout;
    voltar->addStretch(1);
    voltar->addWidget(btnVoltar);
    auto *util = new QVBoxLayout(tsUtilitarios);
    util->setContentsMargins(0, 0, 0, 0);
    util->addWidget(
        rotulo(tsUtilitarios, {}, QStringLiteral("Utilitários"), {.quebra = true, .titulo = true}));
    util->addWidget(rotulo(
        tsUtilitarios, {},
        QStringLiteral("Alguns utilitários úteis para aplicar nos dados antes de exportá-los:"),
        {.quebra = true}));
    util->addSpacing(8);
    util->addWidget(
        rotulo(tsUtilitarios, {},
               QStringLiteral("Selecione a coluna que servirá como base para as funções:"),
               {.quebra = true}));
    util->addLayout(escolha);
    util->addSpacing(8);
    util->addLayout(operacoes);
    util->addStretch(1);
    util->addLayout(voltar);

    // Pages without tabs, under the heading.
    pgcExport = new QStackedWidget(this);
    pgcExport->setObjectName(QStringLiteral("pgcExport"));
    pgcExport->addWidget(tsDados);
    pgcExport->addWidget(tsExcluirColunas);
    pgcExport->addWidget(tsUtilitarios);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(
        rotulo(this, {}, QStringLiteral("Exportação de dados:"), {.quebra = true, .titulo = true}));
    principal->addWidget(pgcExport, 1);
    resize(1000, 600);

    // The title menu.
    pmTitulo = new QMenu(this);
    pmTitulo->setObjectName(QStringLiteral("pmTitulo"));
    // The action parameter is generic so that an entry can run either a lambda or a member
    // function. Entries about one column read m_colunaTitulo when triggered, not when the menu is
    // built, so it must be set before the menu opens.
    auto item = [this](const QString &nome, const QString &texto, auto acao) {
        QAction *a = pmTitulo->addAction(texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, acao);
    };
    item(QStringLiteral("miCopiarColuna"), QStringLiteral("Copiar dados dessa coluna"),
         [this] { copiarDadosColuna(m_colunaTitulo); });
    item(QStringLiteral("miAjustarLarguras"), QStringLiteral("Ajustar largura das colunas"),
         &TfrmExport::AutoSizeGrid);
    item(QStringLiteral("miUtilitarios"), QStringLiteral("Utilitários"),
         [this] { abrirUtilitarios(m_colunaTitulo); });
    item(QStringLiteral("miOrdenar"), QStringLiteral("Ordenar esta coluna"),
         [this] { ordenarColuna(m_colunaTitulo); });

    QHeaderView *titulos = gridDados->horizontalHeader();
    connect(titulos, &QHeaderView::sectionClicked, this, &TfrmExport::ordenarColuna);
    // A drag reorders the columns in the data itself. The header is then given the stored widths
    // again, since its sections would otherwise keep the sizes they had before the move.
    arrastarColunas(titulos, [this](int de, int para) {
        m_visao.moverColuna(de, para);
        aplicarLarguras();
    });
    connect(titulos, &QWidget::customContextMenuRequested, this, [this, titulos](const QPoint &p) {
        // The column under the pointer is remembered for the menu entries. A click beyond the last
        // title gives -1, and then no menu opens.
        m_colunaTitulo = titulos->logicalIndexAt(p);
        if (m_colunaTitulo < 0)
            return;
        m_visao.gCol = m_colunaTitulo;
        fonteDeMenu(pmTitulo);
        pmTitulo->popup(titulos->viewport()->mapToGlobal(p));
    });
    // Pressing a cell makes its column the working one, which btnUtilitarios later uses to
    // preselect the column on the utilities page.
    connect(gridDados, &QAbstractItemView::pressed, this,
            [this](const QModelIndex &i) { m_visao.gCol = i.column(); });

    connect(btnExcel, &QPushButton::clicked, this, &TfrmExport::salvarParaExcel);
    // Text export proposes the path m_visao holds for that format, which salvar records after a
    // successful save. The HTML button below passes an empty target instead.
    connect(btnTexto, &QPushButton::clicked, this,
            [this] { saveToText(m_visao.arquivoDoFormato(FormatoExportacao::Texto)); });
    connect(btnHtml, &QPushButton::clicked, this, [this] { saveToHtml({}); });
    connect(btnExibirTexto, &QPushButton::clicked, this, &TfrmExport::getGridText);
    connect(btnExcluirColunas, &QPushButton::clicked, this, &TfrmExport::abrirExcluirColunas);
    connect(btnUtilitarios, &QPushButton::clicked, this,
            [this] { abrirUtilitarios(m_visao.gCol); });
    connect(btnAbrir, &QPushButton::clicked, this, &TfrmExport::btnAbrirClick);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    // Applies the box's new state to every item in the list, overriding individual ticks in both
    // directions.
    connect(ckbSelecionarTodas, &QCheckBox::toggled, this, [this](bool marcar) {
        for (int i = 0; i < lstColunas->count(); ++i)
            lstColunas->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnExcluirSelecionadas, &QPushButton::clicked, this,
            &TfrmExport::excluirColunasSelecionadas);
    connect(btnCancelarColunas, &QPushButton::clicked, this, &TfrmExport::voltarParaDados);

    // Reads the column title at the moment of the click. The handlers copy this lambda because it
    // is local to the constructor and would be gone by the time they run. With no column selected,
    // the title is empty.
    const auto colunaEscolhida = [this] { return cmbColuna->currentText(); };
    connect(btnExcluirVazias, &QPushButton::clicked, this, [this, colunaEscolhida] {
        // Capturing by reference is fine here and in the two handlers below, because trabalhar
        // calls the operation before it returns.
        trabalhar([&] { excluirLinhasVazias(grid(), colunaEscolhida()); });
    });
    connect(btnEliminarRepetidos, &QPushButton::clicked, this, [this, colunaEscolhida] {
        trabalhar([&] { excluirRepetidos(grid(), colunaEscolhida()); });
    });
    connect(btnSubstituir, &QPushButton::clicked, this, [this, colunaEscolhida] {
        trabalhar([&] {
            substituirNaColuna(grid(), colunaEscolhida(), edtSubstituir->text(), edtPor->text());
        });
    });
    connect(btnVoltar, &QPushButton::clicked, this, &TfrmExport::voltarParaDados);

    // Polling once a second keeps the position and count current when the user moves through the
    // table or edits it, without a connection for each kind of change. The direct call below fills
    // the labels before the first tick.
    tmStatus = new QTimer(this);
    tmStatus->setObjectName(QStringLiteral("tmStatus"));
    tmStatus->setInterval(1000);
    connect(tmStatus, &QTimer::timeout, this, &TfrmExport::showStatus);
    tmStatus->start();
    showStatus();
}

// Deleting the stack takes the three pages, the table and its model with it while m_visao still
// exists. The title menu and the timer are left to the base class, which destroys its remaining
// children after the members are gone.
TfrmExport::~TfrmExport()
{
    // The model watches the view's grid, which goes before the child widgets would.
    delete pgcExport;
}

// Whatever page was open before, a show event brings back the data page.
void TfrmExport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    pgcExport->setCurrentWidget(tsDados);
}

// Loads the data into m_visao, limited to a block if one is given, then measures the new content.
// Without the second step the header would keep the widths of the previous data.
void TfrmExport::carregarGrid(const ListGrid &origem,
                              const std::optional<VisaoDados::Bloco> &selecao)
{
    m_visao.carregarGrid(origem, selecao);
    AutoSizeGrid();
}

void TfrmExport::exibirDataset(const TdtmPrincipal::ResultadoConsulta &dados,
                               const QList<TdtmPrincipal::CampoExibicao> &campos)
{
    m_visao.exibirDataset(dados, campos);
    AutoSizeGrid();
}

void TfrmExport::btnAbrirClick()
{
    // The dialog allows several files to be picked, but the first is the one opened. Widths are
    // measured again only if it loads; the status is refreshed either way.
    const QStringList escolhidos = dialogoAbrir(
        this, pastaExportacao(),
        QStringLiteral("Texto, CSV ou planilha (*.txt *.csv *.xls*);;CSV (*.csv);;Texto (*.txt);;"
                       "Planilha (*.xls*)"));
    if (escolhidos.isEmpty())
        return;
    if (m_visao.abrirTexto(escolhidos.first()))
        AutoSizeGrid();
    showStatus();
}

void TfrmExport::saveToText(const QString &alvo, bool silencioso)
{
    salvar(FormatoExportacao::Texto, alvo, silencioso);
}

void TfrmExport::saveToHtml(const QString &alvo, bool silencioso)
{
    salvar(FormatoExportacao::Html, alvo, silencioso);
}

// Common path for text and HTML. The chooser is passed as a callback, so exportarTabela decides
// whether the user has to be asked for a file. An empty result means there is no file to remember,
// and m_visao keeps what it had.
void TfrmExport::salvar(FormatoExportacao formato, const QString &alvo, bool silencioso)
{
    const bool html = formato == FormatoExportacao::Html;
    const auto escolher = [this, html] {
        // A dialog over a disabled window would be disabled with it.
        setEnabled(true);
        // Runs when the chooser returns, after the answer has been taken from the dialog. It
        // restores the disabled state because the export is still going on inside trabalhar, which
        // enables the window at its end.
        const auto reativar = qScopeGuard([this] { setEnabled(false); });
        return dialogoSalvar(this, pastaExportacao(),
                             html ? QStringLiteral("HTML (*.html)")
                                  : QStringLiteral("Texto ou CSV (*.txt *.csv);;CSV (*.csv);;"
                                                   "Texto (*.txt)"),
                             html ? QStringLiteral(".html") : QStringLiteral(".txt"));
    };
    QString salvo;
    trabalhar([&] { salvo = exportarTabela(grid(), formato, alvo, silencioso, escolher); });
    if (!salvo.isEmpty())
        m_visao.lembrarArquivo(salvo, formato);
}

void TfrmExport::getGridText()
{
    // An unset value means no text was produced, and the method ends without touching the
    // clipboard. An empty but set text is still copied and shown.
    std::optional<QString> texto;
    trabalhar([&] { texto = montarTextoTabulado(grid()); });
    if (!texto)
        return;
    QGuiApplication::clipboard()->setText(*texto);
    exibirInfo(avisoTextoCopiado());
    // The dialog opens after trabalhar has finished: as a child of this window, it would be
    // disabled along with it otherwise.
    TfrmInput frm(this);
    frm.setWindowTitle(QStringLiteral("Listagem dos dados"));
    frm.lbTitle->setText(QStringLiteral("Listagem dos dados"));
    frm.lbDesc->hide();
    frm.mmoInput->setLineWrapMode(QPlainTextEdit::NoWrap);
    frm.mmoInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    frm.mmoInput->setPlainText(*texto);
    frm.btnFechar->setText(QStringLiteral("Fechar"));
    if (auto *rodape = frm.btnFechar->parentWidget()->layout()) {
        // The button alone in the middle of the foot.
        if (auto *l = rodape->findChild<QHBoxLayout *>())
            l->insertStretch(l->indexOf(frm.btnFechar) + 1, 1);
    }
    // Takes half the usable width of the screen this window is on, for example 960 of 1920 pixels,
    // and keeps the dialog's own height. The size is set before centring, which depends on it.
    if (const QScreen *tela = screen())
        frm.resize(tela->availableGeometry().width() / 2, frm.height());
    centralizarNaTela(&frm);
    frm.exec();
}

void TfrmExport::salvarParaExcel()
{
    // The hint comes before trabalhar, while the window is still enabled.
    exibirDica(QStringLiteral("19111121"), kDicaPlanilha, 250);
    trabalhar([&] { CLNegOffice().exportGridToExcel(grid()); });
}

// Measures with the table's own font, so the widths match what is drawn. m_visao works them out
// through the callback and needs no knowledge of fonts; aplicarLarguras then carries them to the
// header.
void TfrmExport::AutoSizeGrid()
{
    MedidorTexto medidor(gridDados->font());
    m_visao.AutoSizeGrid([&](const QString &s) { return medidor.largura(s); });
    aplicarLarguras();
    showStatus();
}

void TfrmExport::aplicarLarguras()
{
    QHeaderView *h = gridDados->horizontalHeader();
    // Bounded by both counts, since grid and header may differ: with 5 grid columns and 3 header
    // sections, only sections 0 to 2 are resized.
    for (int c = 0; c < grid().colCount() && c < h->count(); ++c)
        h->resizeSection(c, grid().colWidth(c));
}

// Reached from a click on a title and from the title menu. Indexes outside the grid are ignored:
// with 4 columns, 0 to 3 are accepted, while -1 and 4 do nothing. The column also becomes the
// working one.
void TfrmExport::ordenarColuna(int coluna)
{
    if (coluna < 0 || coluna >= grid().colCount())
        return;
    m_visao.gCol = coluna;
    m_visao.ordenarPorTitulo(coluna);
}

// Takes the column by index and ignores one outside the grid, so neither the clipboard nor the
// user is disturbed in that case.
void TfrmExport::copiarDadosColuna(int coluna)
{
    if (coluna < 0 || coluna >= grid().colCount())
        return;
    QGuiApplication::clipboard()->setText(dadosDaColuna(grid(), coluna));
    exibirInfo(QStringLiteral("Dados da coluna ") + grid().title(coluna) +
               QStringLiteral(" copiados"));
}

void TfrmExport::showStatus()
{
    const QModelIndex i = gridDados->currentIndex();
    // Rows are passed counting from 1 and columns from 0: the first row and third column give 1
    // and 2. Without a current cell the pair is 0 and -1.
    lbPosicao->setText(
        m_visao.textoPosicao(i.isValid() ? i.row() + 1 : 0, i.isValid() ? i.column() : -1));
    lbQuantidade->setText(m_visao.textoQuantidade());
}

// Rebuilds the checklist from the current titles on each opening, so ticks left by a cancelled
// visit don't survive and columns deleted or moved since then are shown correctly.
void TfrmExport::abrirExcluirColunas()
{
    lstColunas->clear();
    for (int c = 0; c < grid().colCount(); ++c) {
        auto *item = new QListWidgetItem(grid().title(c), lstColunas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once it has a check state, so even the unticked state has
        // to be set explicitly.
        item->setCheckState(Qt::Unchecked);
    }
    {
        // Resets the box without running its toggled handler, which would go through the whole
        // list again although the items are already unticked.
        const QSignalBlocker bloqueio(ckbSelecionarTodas);
        ckbSelecionarTodas->setChecked(false);
    }
    pgcExport->setCurrentWidget(tsExcluirColunas);
}

// Collects the ticked titles first and deletes them in one call, so the list being read does not
// shift under the loop. It doesn't need trabalhar, since the data page is already out of sight.
void TfrmExport::excluirColunasSelecionadas()
{
    QStringList marcadas;
    for (int i = 0; i < lstColunas->count(); ++i) {
        if (lstColunas->item(i)->checkState() == Qt::Checked)
            marcadas << lstColunas->item(i)->text();
    }
    excluirColunas(grid(), marcadas);
    voltarParaDados();
}

void TfrmExport::abrirUtilitarios(int coluna)
{
    cmbColuna->clear();
    for (int c = 0; c < grid().colCount(); ++c)
        cmbColuna->addItem(grid().title(c));
    // Filling an empty combo box selects its first entry by itself, so -1 must be set explicitly
    // to leave nothing chosen. With 4 columns, 2 selects the third title, while -1 or 7 selects
    // none.
    cmbColuna->setCurrentIndex(coluna >= 0 && coluna < grid().colCount() ? coluna : -1);
    pgcExport->setCurrentWidget(tsUtilitarios);
}

// Shared way back for both side pages, whether cancelled or finished. The status is refreshed at
// once instead of waiting for the timer.
void TfrmExport::voltarParaDados()
{
    pgcExport->setCurrentWidget(tsDados);
    showStatus();
}

// Runs an operation on the grid to its end before returning, so callers can read results it wrote
// into their locals. The window stays disabled meanwhile, which keeps the user from starting a
// second operation or editing cells.
void TfrmExport::trabalhar(const std::function<void()> &operacao)
{
    // The cell being edited is part of what is worked on: leaving it commits it.
    if (QWidget *editor = gridDados->indexWidget(gridDados->currentIndex()))
        editor->clearFocus();
    setEnabled(false);
    // While hidden, the table does not repaint as the operation changes its data. It is shown
    // again before the window is enabled, and the status comes last because rows may have gone.
    gridDados->hide();
    operacao();
    gridDados->show();
    setEnabled(true);
    showStatus();
}
