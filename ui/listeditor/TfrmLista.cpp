#include "TfrmLista.h"

#include "base/Ambiente.h"
#include "base/Mensagens.h"
#include "base/Util.h"
#include "dataview/TfrmExport.h"
#include "listeditor/DestaqueBusca.h"
#include "listeditor/ListGridModel.h"
#include "listeditor/MedidorTexto.h"
#include "shell/Janelas.h"
#include "shell/TfrmInput.h"
#include "tools/TfrmFileSelect.h"
#include "tools/TfrmSalvarFile.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeaderV2>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <vector>

namespace {

const QString kPerguntaEditados = QStringLiteral(
    "Os dados foram editados. Caso você prossiga sem salvar, as alterações serão perdidas. "
    "Deseja prosseguir?");
const QString kDicaOutraAba = QStringLiteral(
    "Atenção: Você NÃO está na aba \"Principal\". Ao validar uma lista, os dados da aba "
    "principal é que são processados, resultando o conteúdo da aba \"válidos\" e \"inválidos\". "
    "Se você quer carregar uma nova lista para validar, vá para a aba \"Principal\"");
const QString kPrefixoArquivo = QStringLiteral("Arquivo: ");

QString filtroMidias()
{
    return QStringLiteral(
        "Todos os formatos (*.gif *.png *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.tif *.tiff *.pdf "
        "*.mp3 *.wav *.avi *.mp4);;GIF (*.gif);;PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp);;"
        "Ícone (*.ico);;Metarquivo avançado (*.emf);;Metarquivo (*.wmf);;TIFF (*.tif *.tiff);;"
        "PDF (*.pdf);;MP3 (*.mp3);;WAV (*.wav);;AVI (*.avi);;MP4 (*.mp4)");
}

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

bool ehSeta(int tecla)
{
    return tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_Left ||
           tecla == Qt::Key_Right;
}

bool ehModificador(int tecla)
{
    return tecla == Qt::Key_Shift || tecla == Qt::Key_Control || tecla == Qt::Key_Alt ||
           tecla == Qt::Key_Meta || tecla == Qt::Key_AltGr;
}

bool semModificadores(const QKeyEvent *e)
{
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool ehCtrlV(const QKeyEvent *e)
{
    return e->key() == Qt::Key_V && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// The grid view: hands its keys and clicks to the window first.
class GradeLista : public QTableView {
public:
    using QTableView::QTableView;

    std::function<bool(QKeyEvent *)> aoPressionar;
    std::function<void()> aoSoltar;
    // A mouse release on a cell: its column and the button.
    std::function<void(int, Qt::MouseButton)> aoSoltarMouse;
    // The cursor (column, row) from before a reset of the model; row -1 for none.
    QPoint cursorSalvo{-1, -1};

    // Commits the cell being edited and closes its editor.
    void terminarEdicao()
    {
        if (state() != EditingState)
            return;
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (aoPressionar && aoPressionar(event))
            return;
        QTableView::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent *event) override
    {
        QTableView::keyReleaseEvent(event);
        if (aoSoltar)
            aoSoltar();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTableView::mouseReleaseEvent(event);
        const QModelIndex i = indexAt(event->position().toPoint());
        if (aoSoltarMouse && i.isValid())
            aoSoltarMouse(i.column(), event->button());
        if (aoSoltar)
            aoSoltar();
    }
};

// Titles with the search highlight.
class TitulosLista : public QHeaderView {
public:
    explicit TitulosLista(QWidget *pai) : QHeaderView(Qt::Horizontal, pai) {}

    std::function<QString()> destaque;
    // A mouse release on a title, told after the header has handled it (a drag has then
    // already moved its column).
    std::function<void(int, Qt::MouseButton)> aoSoltarMouse;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QHeaderView::mouseReleaseEvent(event);
        const int coluna = logicalIndexAt(event->position().toPoint());
        if (aoSoltarMouse && coluna >= 0)
            aoSoltarMouse(coluna, event->button());
    }
    void paintSection(QPainter *painter, const QRect &rect, int coluna) const override
    {
        painter->save();
        QHeaderView::paintSection(painter, rect, coluna);
        painter->restore();
        const QString busca = destaque ? destaque() : QString();
        if (busca.isEmpty())
            return;
        // Measured as the style draws the title: in its label's room, bold when its column
        // holds the selection.
        QStyleOptionHeaderV2 opcao;
        initStyleOptionForIndex(&opcao, coluna);
        opcao.rect = rect;
        QFont fonte = font();
        if (opcao.state & QStyle::State_On)
            fonte.setBold(true);
        const QRect area = style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, this);
        if (const auto d = calcularDestaque(fonte, rect, area, opcao.textAlignment,
                                            opcao.textElideMode, opcao.text, busca))
            HighlightGridText(painter, rect, fonte, *d);
    }
};

// Cell editors: Enter and a multi-line paste go to the window before the editor sees them;
// every edit that changed the cell is reported.
class DelegadoLista : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<bool(QKeyEvent *)> aoPressionar;
    std::function<void()> aoConcluir;
    // The text "Localizar" highlights; none when empty.
    std::function<QString()> destaque;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // Most cells hold no match: they are not laid out again.
        const QString busca = destaque ? destaque() : QString();
        if (busca.isEmpty() || !index.data().toString().contains(busca, Qt::CaseInsensitive))
            return;
        if (const auto d = destaqueDaCelula(option, index, busca))
            HighlightGridText(painter, option.rect, option.font, *d);
    }

    // Where the cell's text is drawn, as the style lays it out.
    std::optional<DestaqueBusca> destaqueDaCelula(const QStyleOptionViewItem &option,
                                                  const QModelIndex &index,
                                                  const QString &busca) const
    {
        QStyleOptionViewItem opcao = option;
        initStyleOption(&opcao, index);
        const QWidget *w = opcao.widget;
        QStyle *estilo = w ? w->style() : QApplication::style();
        const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect area = estilo->subElementRect(QStyle::SE_ItemViewItemText, &opcao, w)
                               .adjusted(margem, 0, -margem, 0);
        return calcularDestaque(opcao.font, opcao.rect, area, opcao.displayAlignment,
                                opcao.textElideMode, opcao.text, busca);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const QVariant antes = index.data(Qt::EditRole);
        QStyledItemDelegate::setModelData(editor, model, index);
        // Leaving a cell as it was is no edit.
        if (aoConcluir && index.data(Qt::EditRole) != antes)
            aoConcluir();
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && aoPressionar &&
            aoPressionar(static_cast<QKeyEvent *>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(objeto, event);
    }
};

// Keeps the editor out of the user's hands while a long operation pumps the event loop.
class Ocupado {
public:
    explicit Ocupado(QWidget *w) : m_w(w) { m_w->setEnabled(false); }
    ~Ocupado() { m_w->setEnabled(true); }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    QWidget *m_w;
};

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica,
                   QStyle::StandardPixmap icone)
{
    auto *b = new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

} // namespace

TfrmLista::TfrmLista(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLista"));
    setWindowTitle(QStringLiteral("Lista de trabalho"));

    dialogoAbrir = [](QWidget *pai, const QString &filtro) {
        return QFileDialog::getOpenFileName(pai, QString(), QString(), filtro);
    };

    // Tool bar.
    pnToolbar = new QWidget(this);
    pnToolbar->setObjectName(QStringLiteral("pnToolbar"));
    btnAbrirLista = botao(pnToolbar, QStringLiteral("btnAbrirLista"), QStringLiteral("Abrir lista"),
                          QStringLiteral("Abre um arquivo de dados"), QStyle::SP_DialogOpenButton);
    btnAbrirInserir = botao(pnToolbar, QStringLiteral("btnAbrirInserir"),
                            QStringLiteral("Abrir / Inserir"), QString(), QStyle::SP_FileIcon);
    btnDigitar = botao(pnToolbar, QStringLiteral("btnDigitar"), QString(),
                       QStringLiteral("(F3) Insere dados na sua lista de trabalho"),
                       QStyle::SP_FileDialogDetailedView);
    btnColar = botao(pnToolbar, QStringLiteral("btnColar"), QStringLiteral("Colar"),
                     QStringLiteral("Cola dados da área de transferência (CTRL + V)"),
                     QStyle::SP_FileDialogContentsView);
    btnNovaLista =
        botao(pnToolbar, QStringLiteral("btnNovaLista"), QString(),
              QStringLiteral("Descarta a lista atual e inicia uma nova lista de trabalho"),
              QStyle::SP_FileDialogNewFolder);
    btnSalvar =
        botao(pnToolbar, QStringLiteral("btnSalvar"), QString(),
              QStringLiteral("Salva os dados no arquivo carregado"), QStyle::SP_DialogSaveButton);
    btnSalvarComo = botao(pnToolbar, QStringLiteral("btnSalvarComo"), QString(),
                          QStringLiteral("Salvar como um novo arquivo..."), QStyle::SP_DriveFDIcon);
    btnSalvarExportar =
        botao(pnToolbar, QStringLiteral("btnSalvarExportar"),
              QStringLiteral("Salvar / Exportar..."), QString(), QStyle::SP_ArrowDown);
    btnEditar = botao(pnToolbar, QStringLiteral("btnEditar"), QStringLiteral("Editar"), QString(),
                      QStyle::SP_ArrowDown);
    auto *barra = new QHBoxLayout(pnToolbar);
    barra->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnAbrirLista, btnAbrirInserir, btnDigitar, btnColar, btnNovaLista,
                           btnSalvar, btnSalvarComo, btnSalvarExportar, btnEditar})
        barra->addWidget(b);
    barra->addStretch(1);

    // Menus.
    auto menu = [this](const QString &nome) {
        auto *m = new QMenu(this);
        m->setObjectName(nome);
        return m;
    };
    auto item = [this](QMenu *m, const QString &nome, const QString &texto, auto acao) {
        QAction *a = m->addAction(texto);
        a->setObjectName(nome);
        connect(a, &QAction::triggered, this, acao);
    };
    pmAbrirInserir = menu(QStringLiteral("pmAbrirInserir"));
    item(pmAbrirInserir, QStringLiteral("miAbrir"), QStringLiteral("Abrir..."),
         &TfrmLista::abrirLista);
    item(pmAbrirInserir, QStringLiteral("miDigitar"), QStringLiteral("Digitar ou colar dados (F3)"),
         &TfrmLista::inserirInput);
    item(pmAbrirInserir, QStringLiteral("miColar"), QStringLiteral("Colar (CTRL + V)"),
         &TfrmLista::executarColar);
    item(pmAbrirInserir, QStringLiteral("miNovaLista"), QStringLiteral("Nova lista"),
         &TfrmLista::abrirMenuNovaLista);

    pmNovaLista = menu(QStringLiteral("pmNovaLista"));
    item(pmNovaLista, QStringLiteral("miNovaListaManter"),
         QStringLiteral("Nova lista (não eliminar colunas)"),
         [this] { novaLista(gGrid(), false); });
    item(pmNovaLista, QStringLiteral("miNovaListaEliminar"),
         QStringLiteral("Nova lista (eliminar colunas)"), [this] { novaLista(gGrid(), true); });
    item(pmNovaLista, QStringLiteral("miZerarTodas"), QStringLiteral("Zerar todas as listas"),
         &TfrmLista::zerarTodasAsListas);

    pmSalvarExportar = menu(QStringLiteral("pmSalvarExportar"));
    item(pmSalvarExportar, QStringLiteral("miSalvar"), QStringLiteral("Salvar (F2)"),
         &TfrmLista::salvar);
    item(pmSalvarExportar, QStringLiteral("miSalvarComo"), QStringLiteral("Salvar como..."),
         &TfrmLista::salvarComo);
    item(pmSalvarExportar, QStringLiteral("miListarDados"), QStringLiteral("Listar dados"),
         &TfrmLista::listarDados);
    item(pmSalvarExportar, QStringLiteral("miExportarUtilitarios"),
         QStringLiteral("Exportar + utilitários"), [this] { exportarUtilitarios(); });

    pmEditar = menu(QStringLiteral("pmEditar"));
    item(pmEditar, QStringLiteral("miEstaLinhaTitulos"),
         QStringLiteral("Esta linha tem o nome das colunas"),
         [this] { linhaComNomeDasColunas(linhaAtual(view(gGrid()))); });
    item(pmEditar, QStringLiteral("miObterCaminho"), QStringLiteral("Obter caminho de arquivo..."),
         &TfrmLista::obterCaminhoArquivo);

    pmGrid = menu(QStringLiteral("pmGrid"));
    item(pmGrid, QStringLiteral("miPrimeiraLinhaTitulos"),
         QStringLiteral("A primeira linha tem o nome das colunas"),
         [this] { linhaComNomeDasColunas(1); });

    pmTitulo = menu(QStringLiteral("pmTitulo"));
    item(pmTitulo, QStringLiteral("miRenomearColuna"), QStringLiteral("Renomear"), [this] {
        if (m_gradeTitulo)
            renomearColuna(gridDaView(m_gradeTitulo), m_colunaTitulo);
    });

    for (QMenu *m : {pmAbrirInserir, pmNovaLista, pmSalvarExportar, pmEditar}) {
        QFont f = m->font();
        f.setPointSize(12);
        m->setFont(f);
    }

    connect(btnAbrirLista, &QPushButton::clicked, this, &TfrmLista::abrirLista);
    connect(btnAbrirInserir, &QPushButton::clicked, this,
            [this] { abrirMenu(btnAbrirInserir, pmAbrirInserir); });
    connect(btnDigitar, &QPushButton::clicked, this, &TfrmLista::inserirInput);
    connect(btnColar, &QPushButton::clicked, this, &TfrmLista::executarColar);
    connect(btnNovaLista, &QPushButton::clicked, this, &TfrmLista::abrirMenuNovaLista);
    btnNovaLista->installEventFilter(this); // the right button opens the menu too
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmLista::salvar);
    connect(btnSalvarComo, &QPushButton::clicked, this, &TfrmLista::salvarComo);
    connect(btnSalvarExportar, &QPushButton::clicked, this,
            [this] { abrirMenu(btnSalvarExportar, pmSalvarExportar); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { abrirMenu(btnEditar, pmEditar); });

    // Window keys.
    auto atalho = [this](const QString &nome, Qt::Key tecla, auto acao) {
        auto *a = new QAction(this);
        a->setObjectName(nome);
        a->setShortcut(QKeySequence(tecla));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, acao);
        addAction(a);
    };
    atalho(QStringLiteral("acSalvar"), Qt::Key_F2, &TfrmLista::salvar);
    atalho(QStringLiteral("acDigitar"), Qt::Key_F3, &TfrmLista::inserirInput);
    atalho(QStringLiteral("acVoltar"), Qt::Key_Escape, &TfrmLista::mostrarDados);

    // Data pages.
    pgcDados = new QTabWidget(this);
    pgcDados->setObjectName(QStringLiteral("pgcDados"));
    const QStringList nomesPaginas{QStringLiteral("tsPrincipal"), QStringLiteral("tsValidos"),
                                   QStringLiteral("tsInvalidos")};
    const QStringList nomesGrades{QStringLiteral("gridMain"), QStringLiteral("gridValidos"),
                                  QStringLiteral("gridInvalidos")};
    QList<QTableView *> grades;
    for (int p = 0; p < 3; ++p) {
        auto *pagina = new QWidget(pgcDados);
        pagina->setObjectName(nomesPaginas[p]);
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(2, 2, 2, 2);
        m_layoutsPaginas << layout;
        QTableView *grade = criarGrade(m_editor.grid(p), nomesGrades[p]);
        grade->setParent(pagina);
        layout->addWidget(grade, 1);
        grades << grade;
        pgcDados->addTab(pagina, EditorLista::nomePagina(p));
    }
    gridMain = grades[0];
    gridValidos = grades[1];
    gridInvalidos = grades[2];
    m_layoutsPaginas[0]->insertWidget(0, pnToolbar);

    // Status line.
    auto *status = new QHBoxLayout;
    status->addWidget(rotulo(this, QStringLiteral("lbTituloItens"), QStringLiteral("Itens:")));
    lbItens = rotulo(this, QStringLiteral("lbItens"), QString());
    status->addWidget(lbItens);
    status->addSpacing(16);
    status->addWidget(rotulo(this, QStringLiteral("lbTituloPosicao"), QStringLiteral("Posição:")));
    lbPosicao = rotulo(this, QStringLiteral("lbPosicao"), QString());
    status->addWidget(lbPosicao);
    status->addSpacing(16);
    status->addWidget(rotulo(this, QStringLiteral("lbTituloSalvo"), QStringLiteral("Está salvo:")));
    lbSalvo = rotulo(this, QStringLiteral("lbSalvo"), QString());
    status->addWidget(lbSalvo);
    status->addSpacing(16);
    lbArquivo = rotulo(this, QStringLiteral("lbArquivo"), kPrefixoArquivo);
    lbArquivo->setToolTip(QStringLiteral("Clique para copiar o caminho desse arquivo"));
    lbArquivo->setCursor(Qt::PointingHandCursor);
    lbArquivo->installEventFilter(this);
    status->addWidget(lbArquivo, 1);

    // The data page inside the tool page control, whose tabs are never shown.
    tsDados = new QWidget(this);
    tsDados->setObjectName(QStringLiteral("tsDados"));
    auto *dados = new QVBoxLayout(tsDados);
    dados->setContentsMargins(0, 0, 0, 0);
    dados->addWidget(pgcDados, 1);
    dados->addLayout(status);
    pgcLista = new QStackedWidget(this);
    pgcLista->setObjectName(QStringLiteral("pgcLista"));
    pgcLista->addWidget(tsDados);
    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(pgcLista);

    criarFerramentas(barra);
    atalho(QStringLiteral("acInserirColuna"), Qt::Key_F4, &TfrmLista::inserirColuna);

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
    auto *grade = new GradeLista(this);
    grade->setObjectName(nome);
    auto *titulosDestaque = new TitulosLista(grade);
    titulosDestaque->setSectionsClickable(true);
    titulosDestaque->setHighlightSections(true);
    grade->setHorizontalHeader(titulosDestaque);
    grade->setModel(new ListGridModel(grid, grade));
    auto *delegado = new DelegadoLista(grade);
    grade->setItemDelegate(delegado);
    grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    grade->setWordWrap(false);
    // No fixed column; rows of one height, so a million of them scroll without being measured.
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // The result grids are hidden during a run; the tool bar stays at the top of the page.
    manterLugarQuandoOculto(grade);

    grade->aoPressionar = [this, grade](QKeyEvent *e) { return teclaNaGrade(grade, e); };
    grade->aoSoltar = [this, grade] { showStatus(gridDaView(grade)); };
    delegado->aoPressionar = [this, grade](QKeyEvent *e) { return teclaNoEditor(grade, e); };
    delegado->aoConcluir = [this, grade] { edicaoConcluida(grade); };
    const auto textoBuscado = [this] { return edtLocalizar ? edtLocalizar->text() : QString(); };
    delegado->destaque = textoBuscado;
    titulosDestaque->destaque = textoBuscado;
    grade->aoSoltarMouse = [this, grade](int coluna, Qt::MouseButton botao) {
        soltarNaGrade(grade, coluna, botao, false);
    };
    titulosDestaque->aoSoltarMouse = [this, grade](int coluna, Qt::MouseButton botao) {
        soltarNaGrade(grade, coluna, botao, true);
    };
    arrastarColunas(titulosDestaque,
                    [this, grade](int de, int para) { moverColuna(grade, de, para); });

    connect(grade, &QWidget::customContextMenuRequested, this, [this, grade](const QPoint &pos) {
        if (grade->indexAt(pos).isValid())
            pmGrid->popup(grade->viewport()->mapToGlobal(pos));
    });
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, grade] { showStatus(gridDaView(grade)); });
    QHeaderView *titulos = grade->horizontalHeader();
    titulos->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(titulos, &QWidget::customContextMenuRequested, this,
            [this, grade, titulos](const QPoint &pos) {
                const int coluna = titulos->logicalIndexAt(pos);
                if (coluna < 0)
                    return;
                m_gradeTitulo = grade;
                m_colunaTitulo = coluna;
                gClique.gSortedColumn = coluna;
                // An untitled column is named instead.
                if (gridDaView(grade).title(coluna).trimmed().isEmpty()) {
                    renomearColuna(gridDaView(grade), coluna);
                    return;
                }
                pmTitulo->popup(titulos->viewport()->mapToGlobal(pos));
            });

    // A reset (load, paste, new column) forgets the cursor and the widths; both come back.
    auto *modelo = grade->model();
    connect(modelo, &QAbstractItemModel::modelAboutToBeReset, this, [grade] {
        const QModelIndex i = grade->currentIndex();
        grade->cursorSalvo = i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
    });
    connect(modelo, &QAbstractItemModel::modelReset, this, [this, grade] {
        aplicarLarguras(grade);
        if (grade->cursorSalvo.y() >= 0)
            irPara(grade, grade->cursorSalvo.y() + 1, grade->cursorSalvo.x());
    });
    connect(grade->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this, grade](int coluna, int, int largura) {
                gridDaView(grade).setColWidth(coluna, largura);
            });
    aplicarLarguras(grade);
    return grade;
}

QTableView *TfrmLista::view(const ListGrid &grid) const
{
    switch (m_editor.paginaDe(grid)) {
    case EditorLista::Validos: return gridValidos;
    case EditorLista::Invalidos: return gridInvalidos;
    default: return gridMain;
    }
}

QTableView *TfrmLista::gradeAtual() const
{
    switch (m_editor.paginaAtiva()) {
    case EditorLista::Validos: return gridValidos;
    case EditorLista::Invalidos: return gridInvalidos;
    default: return gridMain;
    }
}

ListGrid &TfrmLista::gridDaView(const QTableView *grade)
{
    return static_cast<ListGridModel *>(grade->model())->grid();
}

int TfrmLista::linhaAtual(const QTableView *grade) const
{
    const QModelIndex i = grade->currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void TfrmLista::irPara(QTableView *grade, int linha, int coluna)
{
    const QAbstractItemModel *m = grade->model();
    linha = std::clamp(linha, 1, std::max(1, m->rowCount()));
    coluna = std::clamp(coluna, 0, std::max(0, m->columnCount() - 1));
    grade->setCurrentIndex(m->index(linha - 1, coluna));
}

void TfrmLista::aplicarLarguras(QTableView *grade)
{
    const ListGrid &g = gridDaView(grade);
    QHeaderView *h = grade->horizontalHeader();
    const QSignalBlocker bloqueio(h);
    for (int c = 0; c < g.colCount() && c < h->count(); ++c)
        h->resizeSection(c, g.colWidth(c));
}

void TfrmLista::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_mostrado)
        return;
    // Only the first show: showing the page again must not rename a loaded list's column.
    m_mostrado = true;
    mostrarDados();
    if (m_editor.gridMain.title(0).isEmpty())
        m_editor.gridMain.setCell(0, 0, QStringLiteral("emails"));
    pgcDadosChangeCheck();
}

bool TfrmLista::eventFilter(QObject *watched, QEvent *event)
{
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
    const int pagina = std::max(0, pgcDados->currentIndex());
    mudarGGrid(m_editor.grid(pagina));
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
    lbPosicao->setText(formatarContador(linhaAtual(view(grid))));
    lbSalvo->setText(s.salvo);
    lbArquivo->setText(s.arquivo);
}

void TfrmLista::AutoSizeGrid(ListGrid &grid)
{
    QTableView *grade = view(grid);
    MedidorTexto medidor(grade->font());
    for (int c = 0; c < grid.colCount(); ++c) {
        int maior = 60;
        for (int r = 0; r < grid.rowCount(); ++r)
            maior = std::max(maior, medidor.largura(grid.cell(r, c)));
        grid.setColWidth(c, maior <= 400 ? maior + 10 : 410);
    }
    for (int c : {2, 3}) {
        if (c < grid.colCount() && grid.colWidth(c) < 200)
            grid.setColWidth(c, 200);
    }
    aplicarLarguras(grade);
}

void TfrmLista::NomearColunasVazias()
{
    EditorLista::NomearColunasVazias(gGrid());
}

int TfrmLista::novaLista(ListGrid &grid, bool removerColunas)
{
    concluirEdicao();
    m_editor.novaLista(grid, removerColunas);
    showStatus(grid);
    return 1;
}

EditorLista::Carga TfrmLista::abrirCSVTurbo(const QString &caminho, QChar delimitador)
{
    EditorLista::Carga r;
    {
        Ocupado ocupado(this);
        r = m_editor.abrirCSVTurbo(caminho, delimitador);
    }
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
    for (QTableView *g : {gridMain, gridValidos, gridInvalidos})
        static_cast<GradeLista *>(g)->terminarEdicao();
}

void TfrmLista::abrirLista()
{
    concluirEdicao();
    if (m_editor.editouDaPagina(m_editor.paginaAtiva()) == QLatin1String("1") &&
        perguntar(kPerguntaEditados) != mrYes)
        return;
    const QString escolha =
        getFileSelect(caminhoPrograma(QStringLiteral("dados")), QStringLiteral("*.*"), {}, true);
    const QStringList caminhos = escolha.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (caminhos.isEmpty())
        return;
    pgcDados->setCurrentIndex(EditorLista::Principal);
    mudarGGrid(m_editor.gridMain);
    bool concluido;
    {
        Ocupado ocupado(this);
        concluido = m_editor.abrirArquivos(caminhos);
    }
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
    if (m_editor.paginaAtiva() != EditorLista::Principal)
        exibirDica(QStringLiteral("230609"), kDicaOutraAba, 0);
    abrirMenu(btnNovaLista, pmNovaLista);
}

void TfrmLista::zerarTodasAsListas()
{
    for (int p : {EditorLista::Principal, EditorLista::Validos, EditorLista::Invalidos}) {
        novaLista(m_editor.grid(p), true);
        // An emptied list keeps no file, or "Salvar" would overwrite that file with nothing.
        m_editor.setArquivo(p, {});
    }
    pgcDados->setCurrentIndex(EditorLista::Principal);
    pgcDadosChangeCheck();
}

void TfrmLista::salvar()
{
    concluirEdicao(); // the cell being edited is part of what is saved
    const QString arquivo = m_editor.arquivoDaPagina(m_editor.paginaAtiva());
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
    if (QFileInfo::exists(arquivo) &&
        perguntar(QStringLiteral("Esse arquivo já existe. Deseja sobrepor?")) != mrYes)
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
    ShowInputMemo(this, QStringLiteral("Dados listados:"), {},
                  EditorLista::listarDados(gGrid()).join(u'\n'), QStringLiteral("Ok"));
}

TfrmExport *TfrmLista::exportarUtilitarios()
{
    concluirEdicao();
    exibirDica(QStringLiteral("2007081806"),
               QStringLiteral("Os dados que estão sendo listados serão exibidos e "
                              "disponibilizados para exportação"),
               250);
    const QModelIndexList selecionadas = gradeAtual()->selectionModel()->selectedIndexes();
    std::optional<VisaoDados::Bloco> bloco;
    if (selecionadas.size() > 1) {
        // The block that holds the selection; model rows are grid rows after the titles.
        VisaoDados::Bloco b{INT_MAX, INT_MAX, -1, -1};
        for (const QModelIndex &i : selecionadas) {
            b.linhaInicial = std::min(b.linhaInicial, i.row() + 1);
            b.linhaFinal = std::max(b.linhaFinal, i.row() + 1);
            b.colunaInicial = std::min(b.colunaInicial, i.column());
            b.colunaFinal = std::max(b.colunaFinal, i.column());
        }
        bloco = b;
    }
    auto *frm = new TfrmExport;
    frm->carregarGrid(gGrid(), bloco);
    frm->show();
    return frm;
}

void TfrmLista::obterCaminhoArquivo()
{
    const QString caminho = dialogoAbrir(this, filtroMidias()).trimmed();
    if (caminho.isEmpty())
        return;
    QTableView *grade = gradeAtual();
    const QModelIndex i = grade->currentIndex();
    ListGrid &g = gGrid();
    g.setCell(i.isValid() ? i.row() + 1 : 1, i.isValid() ? i.column() : 0, caminho);
    // A cell the user filled, like a typed one.
    m_editor.setEditou(m_editor.paginaDe(g), true);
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
    const QString resposta = lerValor(QStringLiteral("Defina o nome desta coluna"), {});
    if (EditorLista::renomearColuna(grid, coluna, resposta))
        showStatus(grid);
}

void TfrmLista::copiarCaminhoArquivo()
{
    QString caminho = lbArquivo->text();
    if (caminho.startsWith(kPrefixoArquivo))
        caminho = caminho.mid(kPrefixoArquivo.size());
    caminho = caminho.trimmed();
    QGuiApplication::clipboard()->setText(caminho);
    lerValor(QStringLiteral("O caminho desse arquivo foi copiado!"), caminho);
}

// --- Keys --------------------------------------------------------------------------------

bool TfrmLista::teclaNaGrade(QTableView *grade, QKeyEvent *e)
{
    ListGrid &g = gridDaView(grade);
    const QModelIndex atual = grade->currentIndex();
    const int linha = linhaAtual(grade);
    const int coluna = atual.isValid() ? atual.column() : 0;
    const int tecla = e->key();

    if (tecla == Qt::Key_Delete && (e->modifiers() & Qt::ShiftModifier)) {
        deletarSelecionados();
        return true;
    }
    if (tecla == Qt::Key_Delete && semModificadores(e)) {
        deletarConteudoSelecionado();
        return true;
    }
    if (tecla == Qt::Key_Down && semModificadores(e) && linha == g.rowCount() - 1) {
        acrescentarLinha(grade, coluna);
        return true;
    }
    if (tecla == Qt::Key_Right && semModificadores(e) && coluna == g.colCount() - 1) {
        static_cast<GradeLista *>(grade)->terminarEdicao();
        g.appendColumn();
        irPara(grade, linha, g.colCount() - 1);
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        enterNaGrade(grade);
        return true;
    }
    if (ehCtrlV(e)) {
        executarColar();
        return true;
    }
    if (e->key() == Qt::Key_C && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        copiarSelecionados();
        return true;
    }
    // A modifier on its own changes nothing in the list.
    if (!ehSeta(tecla) && !ehModificador(tecla))
        m_editor.setEditou(m_editor.paginaDe(g), true);
    return false;
}

bool TfrmLista::teclaNoEditor(QTableView *grade, QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        enterNaGrade(grade);
        return true;
    }
    if (ehCtrlV(e)) {
        const QString texto = QGuiApplication::clipboard()->text();
        if (!texto.contains(u'\n') && !texto.contains(u'\r'))
            return false;
        static_cast<GradeLista *>(grade)->terminarEdicao();
        executarColar();
        return true;
    }
    return false;
}

void TfrmLista::enterNaGrade(QTableView *grade)
{
    static_cast<GradeLista *>(grade)->terminarEdicao();
    const ListGrid &g = gridDaView(grade);
    const int linha = linhaAtual(grade);
    if (linha == g.rowCount() - 1)
        acrescentarLinha(grade, 0);
    else
        irPara(grade, linha + 1, grade->currentIndex().column());
}

void TfrmLista::acrescentarLinha(QTableView *grade, int coluna)
{
    static_cast<GradeLista *>(grade)->terminarEdicao();
    ListGrid &g = gridDaView(grade);
    const int nova = g.appendRow();
    m_editor.setEditou(m_editor.paginaDe(g), true);
    irPara(grade, nova, coluna);
}

void TfrmLista::edicaoConcluida(QTableView *grade)
{
    ListGrid &g = gridDaView(grade);
    m_editor.setEditou(m_editor.paginaDe(g), true);
    showStatus(g);
}
