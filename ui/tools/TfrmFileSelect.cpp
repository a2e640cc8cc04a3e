/*
 * Shows the entries of one folder in a modal dialog and turns the user's choice into a path
 * string. getFileSelect() drives a run on the shared instance: it lists the folder, sets the order
 * and the choice mode, runs the dialog and asks resultado() for the text. The handlers for the
 * path box, the folder buttons and double clicks on folders lead back to exibirArquivos(), which
 * stores folder, extension and search text in public fields that the next navigation reads again.
 * Rows own a copy of their EntradaPasta, used both for sorting and for building the result.
 */
#include "TfrmFileSelect.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shared by aoConfirmarPasta() and abrirLocal(), the two places that check the path box before
// using it.
const QString kPastaInvalida =
    QStringLiteral("Assim fica meio difícil... É necessário colocar um caminho de pasta válido");

// Read at each click on "Alterar pasta", so a replacement also takes effect on an instance that
// already exists.
SeletorPasta g_seletor;
// A plain global because qAddPostRoutine() takes a function pointer: the cleanup lambda in
// instancia() cannot capture anything and has to reach the window from here.
TfrmFileSelect *g_instancia = nullptr;

// One row of the list; it carries its entry so the order is the engine's.
class ItemArquivo : public QTreeWidgetItem {
public:
    explicit ItemArquivo(const EntradaPasta &e) : entrada(e) {}
    // Compares in ascending sense only; sortItems() applies the direction. An item outside a tree
    // has no sort column and falls back to the name. The cast relies on the list holding nothing
    // but ItemArquivo rows, so a plain QTreeWidgetItem must not be added to it.
    bool operator<(const QTreeWidgetItem &outro) const override
    {
        const int coluna = treeWidget() ? treeWidget()->sortColumn() : ColunaArquivo::Nome;
        return compararEntradas(entrada, static_cast<const ItemArquivo &>(outro).entrada, coluna) <
               0;
    }
    EntradaPasta entrada;
};

// The reference points into the row itself and dies with it, so it must not be kept across
// lstArquivos->clear(). The item has to be an ItemArquivo, as the cast is unchecked.
const EntradaPasta &entradaDe(const QTreeWidgetItem *item)
{
    return static_cast<const ItemArquivo *>(item)->entrada;
}

QPushButton *botaoIcone(QStyle::StandardPixmap icone, const QString &dica, const QString &nome,
                        QWidget *pai)
{
    auto *b = new QPushButton(pai->style()->standardIcon(icone), QString(), pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    // With autoDefault on, a button in a QDialog can answer an Enter typed in a text box. Enter on
    // the focused button itself is handled by eventFilter().
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The hit test has to come before the base call: that call changes the selection and so runs
// aoSelecionar(), which asks pressionouCaixa(). The flag is dropped right after, so a later
// selection by keyboard is not mistaken for a press on a box.
void ListaArquivos::mousePressEvent(QMouseEvent *event)
{
    m_naCaixa = naCaixa(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
    m_naCaixa = false;
}

// Asks the style where it draws the box of the row under pos, in viewport coordinates like the
// mouse event and visualRect(). False for empty space, for columns other than the first and for
// rows without a check box, such as those of single-choice mode.
bool ListaArquivos::naCaixa(const QPoint &pos)
{
    const QModelIndex idx = indexAt(pos);
    if (!idx.isValid() || idx.column() != 0 || !(idx.flags() & Qt::ItemIsUserCheckable) ||
        !idx.data(Qt::CheckStateRole).isValid())
        return false;
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualRect(idx);
    // Without this feature flag the style lays the row out as if it had no box, and the rectangle
    // would not match what is on screen.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this).contains(pos);
}

TfrmFileSelect::TfrmFileSelect(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFileSelect"));
    setWindowTitle(QStringLiteral("Selecionar arquivo"));

    lbTitulo = new QLabel(QStringLiteral("Selecione um arquivo:"), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont negrito = lbTitulo->font();
    negrito.setBold(true);
    lbTitulo->setFont(negrito);

    edtBusca = new QLineEdit(this);
    edtBusca->setObjectName(QStringLiteral("edtBusca"));
    edtBusca->setPlaceholderText(QStringLiteral("Buscar"));
    tmBusca = new QTimer(this);
    tmBusca->setObjectName(QStringLiteral("tmBusca"));
    tmBusca->setSingleShot(true);
    tmBusca->setInterval(500);

    edtPath = new QLineEdit(this);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btnAlterarPasta = botaoIcone(QStyle::SP_DirOpenIcon, QStringLiteral("Alterar pasta"),
                                 QStringLiteral("btnAlterarPasta"), this);
    btnSubirPasta = botaoIcone(QStyle::SP_FileDialogToParent, QStringLiteral("Subir uma pasta"),
                               QStringLiteral("btnSubirPasta"), this);
    btnAbrirLocal = botaoIcone(
        QStyle::SP_DirLinkIcon,
        QStringLiteral("Abrir o local dessa pasta selecionada no gerenciador de arquivos"),
        QStringLiteral("btnAbrirLocal"), this);

    cmbExtensao = new QComboBox(this);
    cmbExtensao->setObjectName(QStringLiteral("cmbExtensao"));
    // exibirArquivos() receives the chosen text as it stands and hands it to listarPasta(), so a
    // changed entry here must still be one that function understands.
    cmbExtensao->addItems({QStringLiteral("*.*"), QStringLiteral(".txt"), QStringLiteral(".csv"),
                           QStringLiteral(".pdf"), QStringLiteral(".zip"),
                           QStringLiteral("imagens")});

    lstArquivos = new ListaArquivos(this);
    lstArquivos->setObjectName(QStringLiteral("lstArquivos"));
    lstArquivos->setRootIsDecorated(false);
    lstArquivos->setUniformRowHeights(true);
    lstArquivos->setSelectionMode(QAbstractItemView::SingleSelection);
    lstArquivos->setHeaderLabels(
        {QStringLiteral("Arquivo"), QStringLiteral("Últ. alteração"), QStringLiteral("Tamanho")});
    // Clickable sections are what makes the header emit sectionClicked. The view's own sorting is
    // not switched on; a click sorts through clicarCabecalho() and `ordem`.
    lstArquivos->header()->setSectionsClickable(true);
    lstArquivos->header()->setSortIndicatorShown(true);
    lstArquivos->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Only the name column stretches, so date and size keep the widths set after the layout is
    // built.
    lstArquivos->header()->setStretchLastSection(false);

    lbSelecionado = new QLabel(QStringLiteral("arquivo selecionado:"), this);
    lbSelecionado->setObjectName(QStringLiteral("lbSelecionado"));
    edtSelecionado = new QLineEdit(this);
    edtSelecionado->setObjectName(QStringLiteral("edtSelecionado"));
    edtSelecionado->setReadOnly(true);

    // No default button: Enter in the path box means "show this folder", not "OK".
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);

    auto *linhaBusca = new QHBoxLayout;
    linhaBusca->addWidget(lbTitulo, 1);
    linhaBusca->addWidget(edtBusca);
    auto *linhaPasta = new QHBoxLayout;
    linhaPasta->addWidget(edtPath, 1);
    linhaPasta->addWidget(btnAlterarPasta);
    linhaPasta->addWidget(btnSubirPasta);
    linhaPasta->addWidget(btnAbrirLocal);
    linhaPasta->addWidget(cmbExtensao);
    auto *linhaSelecionado = new QHBoxLayout;
    linhaSelecionado->addWidget(lbSelecionado);
    linhaSelecionado->addWidget(edtSelecionado, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(linhaBusca);
    layout->addLayout(linhaPasta);
    layout->addWidget(lstArquivos, 1);
    layout->addLayout(linhaSelecionado);
    layout->addLayout(botoes);
    resize(720, 480);
    lstArquivos->setColumnWidth(1, 120);
    lstArquivos->setColumnWidth(2, 100);

    // Has to run after the buttons are created, since findChildren() sees only those that exist by
    // then; a button added later needs its own filter.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->installEventFilter(this);

    // Each keystroke restarts the single-shot timer, so the folder is listed again 500 ms after
    // the last one and not once per letter.
    connect(edtBusca, &QLineEdit::textChanged, tmBusca, qOverload<>(&QTimer::start));
    connect(tmBusca, &QTimer::timeout, this,
            [this] { exibirArquivos(gPath, QString(), true, edtBusca->text()); });
    // activated fires only for a choice made by the user. The setCurrentIndex() in
    // exibirArquivos() therefore does not start another listing.
    connect(cmbExtensao, &QComboBox::activated, this,
            [this] { exibirArquivos(gPath, cmbExtensao->currentText(), true, gFiltro); });
    connect(edtPath, &QLineEdit::returnPressed, this, &TfrmFileSelect::aoConfirmarPasta);
    connect(btnSubirPasta, &QPushButton::clicked, this,
            [this] { exibirArquivos(pastaAcima(gPath), gExtension, gMultiSelect, gFiltro); });
    connect(btnAlterarPasta, &QPushButton::clicked, this, &TfrmFileSelect::alterarPasta);
    connect(btnAbrirLocal, &QPushButton::clicked, this, &TfrmFileSelect::abrirLocal);
    connect(lstArquivos->header(), &QHeaderView::sectionClicked, this,
            &TfrmFileSelect::clicarCabecalho);
    connect(lstArquivos, &QTreeWidget::itemSelectionChanged, this, &TfrmFileSelect::aoSelecionar);
    connect(lstArquivos, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { aoClicarDuasVezes(item); });
    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The window has no parent, so nothing else deletes it; the post routine does, and clears the
// pointer with it.
TfrmFileSelect &TfrmFileSelect::instancia()
{
    if (!g_instancia) {
        g_instancia = new TfrmFileSelect;
        // Runs while the application still stands, before its windows are torn down.
        qAddPostRoutine([] {
            delete g_instancia;
            g_instancia = nullptr;
        });
    }
    return *g_instancia;
}

// Stores the request first, then empties the list, pumps events, reads the folder and builds the
// rows. gMultiSelect is left alone: multiSelect only decides how this listing looks.
void TfrmFileSelect::exibirArquivos(const QString &path, const QString &extension, bool multiSelect,
                                    const QString &filtro)
{
    const QString pasta = normalizarPasta(path);
    gPath = pasta;
    gExtension = extension;
    gFiltro = filtro;
    // Matches the whole text, case included. ".csv" selects its entry; ".doc" is not in the list,
    // gives -1 and leaves the box as it was, while gExtension still carries ".doc" to the listing.
    const int indice =
        cmbExtensao->findText(extension, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (indice >= 0)
        cmbExtensao->setCurrentIndex(indice);

    // Tells aoSelecionar() whether the rows now on show have boxes to toggle.
    m_caixas = multiSelect;
    lbSelecionado->setVisible(!multiSelect);
    edtSelecionado->setVisible(!multiSelect);
    edtPath->setText(pasta);
    lstArquivos->clear();

    // The pump may run another navigation (a queued click); the newest one wins.
    const int geracao = ++m_geracao;
    bombear();
    // Say this call took number 5 and a click handled in bombear() took 6 and filled the list: 5
    // differs from 6, so this call stops before adding its rows to those of the other folder.
    if (geracao != m_geracao)
        return;

    QList<EntradaPasta> entradas;
    try {
        // The fields and the path box already name the new folder here, so after a failure "up one
        // folder" starts from the folder that could not be read.
        entradas = listarPasta(pasta, extension, filtro);
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return;
    }

    const QIcon iconeArquivo = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon iconePasta = style()->standardIcon(QStyle::SP_DirIcon);
    QList<QTreeWidgetItem *> itens;
    itens.reserve(entradas.size());
    for (const EntradaPasta &e : std::as_const(entradas)) {
        auto *item = new ItemArquivo(e);
        item->setText(ColunaArquivo::Nome, e.nome);
        item->setIcon(ColunaArquivo::Nome, e.pasta ? iconePasta : iconeArquivo);
        item->setText(ColunaArquivo::Data, textoData(e));
        item->setText(ColunaArquivo::Tamanho, textoTamanho(e));
        item->setTextAlignment(ColunaArquivo::Tamanho, Qt::AlignRight | Qt::AlignVCenter);
        // Folder rows get a box as well. In single choice no check state is set, so no box is
        // drawn, and removing the flag makes naCaixa() answer false.
        if (multiSelect)
            item->setCheckState(ColunaArquivo::Nome, Qt::Unchecked);
        else
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
        itens << item;
    }
    // The tree takes ownership of the rows; they go in unsorted and are sorted once, all together.
    lstArquivos->addTopLevelItems(itens);
    ordenar();
}

void TfrmFileSelect::ordenar()
{
    lstArquivos->sortItems(ordem.SortedColumn,
                           ordem.Descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// `ordem` outlives the rows, so the order picked here also applies to the next folder shown.
void TfrmFileSelect::clicarCabecalho(int coluna)
{
    ordem.clicarCabecalho(coluna);
    ordenar();
}

// Single choice is plain concatenation, so gPath must end in a separator: "C:/dados/" and "a.txt"
// give "C:/dados/a.txt". An empty box gives the folder alone. In multi-choice the rows are read
// from top to bottom, which keeps the sorted order.
QString TfrmFileSelect::resultado() const
{
    if (!gMultiSelect)
        return gPath + edtSelecionado->text();
    QStringList nomes;
    for (int i = 0; i < lstArquivos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lstArquivos->topLevelItem(i);
        if (item->checkState(ColunaArquivo::Nome) == Qt::Checked)
            nomes << entradaDe(item).nome;
    }
    return juntarCaminhos(gPath, nomes);
}

// Esc and the window's close button arrive here. QDialog's own version would end exec() with 0
// instead of the code of "Cancelar".
void TfrmFileSelect::reject()
{
    done(mrCancel);
}

// Needed because autoDefault is off, which leaves a focused button without a reaction of its own
// to Enter. The event is swallowed so the dialog does not handle the same key again.
bool TfrmFileSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        auto *b = qobject_cast<QPushButton *>(watched);
        if (b && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            b->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on a change of selection by mouse or keyboard, so moving onto a row with the arrow keys
// toggles its tick too, while clicking a row that is already selected does not come here. Choosing
// a folder empties the selected-file box.
void TfrmFileSelect::aoSelecionar()
{
    const QList<QTreeWidgetItem *> selecionados = lstArquivos->selectedItems();
    if (selecionados.isEmpty())
        return;
    QTreeWidgetItem *item = selecionados.first();
    const EntradaPasta &e = entradaDe(item);
    if (e.pasta)
        edtSelecionado->clear();
    else
        edtSelecionado->setText(e.nome);
    // A press on the box itself toggles it already.
    if (m_caixas && !lstArquivos->pressionouCaixa())
        item->setCheckState(ColunaArquivo::Nome,
                            item->checkState(ColunaArquivo::Nome) == Qt::Checked ? Qt::Unchecked
                                                                                 : Qt::Checked);
}

// A file confirms the dialog just as "OK" does, so in multi-choice the result is all the ticked
// rows and not simply the one clicked.
void TfrmFileSelect::aoClicarDuasVezes(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Held by copy, because exibirArquivos() clears the list and deletes the row the entry lives
    // in.
    const EntradaPasta e = entradaDe(item);
    if (e.pasta)
        exibirArquivos(edtPath->text() + e.nome + u'/', gExtension, gMultiSelect, gFiltro);
    else
        done(mrOk);
}

// The check comes before anything is stored, so a mistyped path leaves gPath and the list on the
// current folder.
void TfrmFileSelect::aoConfirmarPasta()
{
    const QString texto = edtPath->text();
    if (texto.isEmpty() || !QFileInfo(texto).isDir()) {
        exibirErro(kPastaInvalida);
        return;
    }
    exibirArquivos(texto, gExtension, gMultiSelect, gFiltro);
}

void TfrmFileSelect::abrirLocal()
{
    // Only a folder that is there goes to the file manager, never whatever the box holds.
    const QString texto = edtPath->text();
    const QFileInfo info(texto);
    if (texto.isEmpty() || !info.isDir()) {
        exibirErro(kPastaInvalida);
        return;
    }
    if (!abrirNoDesktop(info.absoluteFilePath()))
        exibirAviso(QStringLiteral("Não foi possível abrir a pasta \"%1\" no gerenciador de "
                                   "arquivos.")
                        .arg(QDir::toNativeSeparators(info.absoluteFilePath())));
}

// The picker starts in gPath; when it is cancelled, folder and list stay as they are.
void TfrmFileSelect::alterarPasta()
{
    const QString pasta =
        g_seletor ? g_seletor(this, gPath)
                  : QFileDialog::getExistingDirectory(this, QStringLiteral("Alterar pasta"), gPath);
    if (!pasta.isEmpty())
        exibirArquivos(pasta, gExtension, gMultiSelect, gFiltro);
}

QString getFileSelect(const QString &aPath, const QString &aExtension, const QString &aFiltro,
                      bool multiselect)
{
    QString resultado;
    TfrmFileSelect &frm = TfrmFileSelect::instancia();
    // The window outlives this call, so it is hidden on every way out, an exception included.
    const auto esconder = qScopeGuard([&frm] { frm.hide(); });
    frm.exibirArquivos(pastaParaAbrir(frm.edtPath->text(), aPath), aExtension, multiselect,
                       aFiltro);
    // Set after the listing and followed by a new sort: each opening starts with the newest
    // entries first, whatever order the previous use left behind.
    frm.ordem = OrdemLista{ColunaArquivo::Data, true};
    frm.ordenar();
    // Must be set before exec(), since resultado() and the navigation handlers read it.
    frm.gMultiSelect = multiselect;
    if (frm.exec() == mrOk)
        resultado = frm.resultado();
    return resultado;
}

void instalarSeletorPasta(SeletorPasta seletor)
{
    g_seletor = std::move(seletor);
}
