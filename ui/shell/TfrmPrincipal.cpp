#include "TfrmPrincipal.h"

#include "Componentes.h"
#include "Janelas.h"
#include "base/Ambiente.h"
#include "base/EnderecosWeb.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "listeditor/TfrmLista.h"
#include "shell/EspacoTrabalho.h"
#include "shell/ValidacaoEmMassa.h"
#include "sync/TfrmColabore.h"
#include "tools/TfrmDefinicoes.h"
#include "tools/TfrmFileSelect.h"
#include "validation/FilterChain.h"
#include "validation/TfrmTarvimel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace Componentes;

using namespace EspacoTrabalho;

TfrmPrincipal::TfrmPrincipal(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http,
                             QWidget *launcher)
    : QMainWindow(nullptr), m_dtm(dtm), m_sync(sync), m_http(http), m_launcher(launcher)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(EspacoTrabalho::titulo());
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);

    auto *central = new QWidget(this);
    setCentralWidget(central);

    // Top bar: the logo and the tutorials menu.
    imgLogo = botao(central, QStringLiteral("imgLogo"), QStringLiteral("Tarvimel"),
                    QStringLiteral("Visite o site do Tarvimel"));
    imgLogo->setFlat(true);
    imgLogo->setCursor(Qt::PointingHandCursor);
    imgLogo->setStyleSheet(QStringLiteral(
        "QPushButton { font-size: 20pt; font-weight: bold; color: #1c5d99; border: none; }"));
    btnTutoriais =
        botao(central, QStringLiteral("btnTutoriais"), QStringLiteral("Tutoriais / documentação"));
    pmTutoriais = new QMenu(this);
    pmTutoriais->setObjectName(QStringLiteral("pmTutoriais"));
    {
        QFont f = pmTutoriais->font();
        f.setPointSize(12);
        pmTutoriais->setFont(f);
    }
    for (const ItemTutorial &item : itensTutoriais()) {
        if (item.texto.isEmpty()) {
            pmTutoriais->addSeparator();
            continue;
        }
        QAction *a = pmTutoriais->addAction(item.texto);
        a->setObjectName(QStringLiteral("mi_") + item.chave);
        connect(a, &QAction::triggered, this,
                [item] { abrirEnderecoDoAjuste(QStringLiteral("web"), item.chave, item.texto); });
    }
    auto *topo = new QHBoxLayout;
    topo->addWidget(imgLogo);
    topo->addStretch(1);
    topo->addWidget(btnTutoriais);

    // Button bar, with the highlight that can lie over one of its buttons.
    auto *barraBotoes = new QWidget(central);
    barraBotoes->setObjectName(QStringLiteral("pnBotoes"));
    btnValidarEmails =
        botao(barraBotoes, QStringLiteral("btnValidarEmails"), QStringLiteral("Validar e-mails"));
    btnConfiguracoes =
        botao(barraBotoes, QStringLiteral("btnConfiguracoes"), QStringLiteral("Configurações"));
    btnDefinicoes = botao(barraBotoes, QStringLiteral("btnDefinicoes"),
                          QStringLiteral("Definições online (atualizar)"));
    auto *botoes = new QHBoxLayout(barraBotoes);
    botoes->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {btnValidarEmails, btnConfiguracoes, btnDefinicoes}) {
        b->setMinimumHeight(36);
        b->installEventFilter(this);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    shpDestaque = new QFrame(barraBotoes);
    shpDestaque->setObjectName(QStringLiteral("shpDestaque"));
    shpDestaque->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpDestaque->setStyleSheet(QStringLiteral("#shpDestaque { border: 3px solid #ff8c00; "
                                              "border-radius: 5px; background: transparent; }"));
    shpDestaque->hide();

    // Left column: the two modes.
    btnClassico = botao(central, QStringLiteral("btnClassico"), QStringLiteral("Clássico"));
    btnGrandes = botao(central, QStringLiteral("btnGrandes"), QStringLiteral("Grandes"),
                       ArquivosMassa::chamada());
    grpModo = new QButtonGroup(this);
    grpModo->setExclusive(true);
    for (QPushButton *b : {btnClassico, btnGrandes}) {
        b->setCheckable(true);
        b->setMinimumSize(90, 48);
        grpModo->addButton(b);
    }
    btnClassico->setChecked(true);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(btnClassico);
    esquerda->addWidget(btnGrandes);
    esquerda->addStretch(1);

    // The pages, whose tabs are never shown.
    pgcMain = new QTabWidget(central);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->tabBar()->hide();
    tsLista = new QWidget(pgcMain);
    tsLista->setObjectName(QStringLiteral("tsLista"));
    pnFrmLista = new QWidget(tsLista);
    pnFrmLista->setObjectName(QStringLiteral("pnFrmLista"));
    formDestinatarios = new TfrmLista(pnFrmLista);
    formDestinatarios->setObjectName(QStringLiteral("formDestinatarios"));
    auto *lPainel = new QVBoxLayout(pnFrmLista);
    lPainel->setContentsMargins(0, 0, 0, 0);
    lPainel->addWidget(formDestinatarios);
    auto *lLista = new QVBoxLayout(tsLista);
    lLista->setContentsMargins(0, 0, 0, 0);
    lLista->addWidget(pnFrmLista);
    tsValidacao = criarPaginaMassa();
    tsConfiguracoes = criarPaginaConfiguracoes();
    pgcMain->addTab(tsLista, QStringLiteral("Lista de envio"));
    pgcMain->addTab(tsValidacao, QStringLiteral("Validação"));
    pgcMain->addTab(tsConfiguracoes, QStringLiteral("Configurações"));

    auto *meio = new QHBoxLayout;
    meio->addLayout(esquerda);
    meio->addWidget(pgcMain, 1);

    // Bottom bar.
    btnFechar = botao(central, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(central);
    layout->addLayout(topo);
    layout->addWidget(barraBotoes);
    layout->addLayout(meio, 1);
    layout->addLayout(rodape);
    resize(1150, 720);

    // The validation window, hidden until a run needs it; it goes with the workspace.
    m_tarvimel = new TfrmTarvimel(m_dtm, m_sync, *formDestinatarios, this);
    m_tarvimel->setObjectName(QStringLiteral("frmTarvimel"));
    m_tarvimel->hide();
    m_tarvimel->abrirColaboracao = [this] { btnColaboracao->click(); };
    m_tarvimel->installEventFilter(this);
    m_tarvimel->fecharDefinicoes = [this] {
        for (TfrmDefinicoes *d : janelasDefinicoes())
            d->close();
    };
    setAbrirMensagens({});
    setAbrirContas({});

    tmInicio = new QTimer(this);
    tmInicio->setObjectName(QStringLiteral("tmInicio"));
    tmInicio->setSingleShot(true);
    tmInicio->setInterval(kAtrasoVerificacaoMs);
    connect(tmInicio, &QTimer::timeout, this, &TfrmPrincipal::verificacaoInicial);

    connect(imgLogo, &QPushButton::clicked, this, [] {
        abrirEnderecoDoAjuste(QStringLiteral("atualizacao"), QStringLiteral("site"),
                              QStringLiteral("site do Tarvimel"));
    });
    connect(btnTutoriais, &QPushButton::clicked, this, [this] {
        pmTutoriais->popup(btnTutoriais->mapToGlobal(QPoint(0, btnTutoriais->height())));
    });
    connect(btnValidarEmails, &QPushButton::clicked, this, &TfrmPrincipal::abrirValidacao);
    connect(btnConfiguracoes, &QPushButton::clicked, this,
            [this] { irParaPagina(PaginaConfiguracoes); });
    connect(btnDefinicoes, &QPushButton::clicked, this, [this] { abrirDefinicoes(); });
    connect(btnClassico, &QPushButton::clicked, this, [this] { irParaPagina(PaginaLista); });
    connect(btnGrandes, &QPushButton::clicked, this, [this] { irParaPagina(PaginaMassa); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == PaginaLista)
            btnClassico->setChecked(true);
        else if (pagina == PaginaMassa)
            btnGrandes->setChecked(true);
    });
    mostrarFocoDosBotoesPlanos(this);
}

TfrmPrincipal::~TfrmPrincipal()
{
    // The definitions windows fill the validation window's lists, and the validation window
    // works on the list editor's grids: each goes before what it uses.
    qDeleteAll(janelasDefinicoes());
    delete m_tarvimel;
    m_tarvimel = nullptr;
}

QWidget *TfrmPrincipal::criarPaginaMassa()
{
    auto *pagina = new QWidget(pgcMain);
    pagina->setObjectName(QStringLiteral("tsValidacao"));

    lbTituloMassa = new QLabel(ArquivosMassa::titulo(), pagina);
    lbTituloMassa->setObjectName(QStringLiteral("lbTituloMassa"));
    QFont negrito = lbTituloMassa->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    lbTituloMassa->setFont(negrito);
    btnAjudaMassa = botao(pagina, QStringLiteral("btnAjudaMassa"), QString(),
                          QStringLiteral("Validação de listas gigantes"));
    btnAjudaMassa->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    btnAjudaMassa->setFlat(true);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(lbTituloMassa);
    cabecalho->addWidget(btnAjudaMassa);
    cabecalho->addStretch(1);

    auto *chamada = rotulo(pagina, {}, ArquivosMassa::chamada(), {.quebra = true});
    lbDicaArquivos = rotulo(pagina, {}, ArquivosMassa::dica(), {.quebra = true});
    lbDicaArquivos->setObjectName(QStringLiteral("lbDicaArquivos"));

    lstFiles = new QTreeWidget(pagina);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setColumnCount(2);
    lstFiles->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Informações")});
    lstFiles->setRootIsDecorated(false);
    lstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFiles->header()->setStretchLastSection(false);
    lstFiles->setColumnWidth(0, 500);
    lstFiles->setColumnWidth(1, 100);
    lstFiles->installEventFilter(this);

    btnAbrirArquivos =
        botao(pagina, QStringLiteral("btnAbrirArquivos"), QStringLiteral("Abrir lista"),
              QStringLiteral("Abre um arquivo de dados"));
    btnAbrirArquivos->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    btnExcluir = botao(pagina, QStringLiteral("btnExcluir"), QStringLiteral("Excluir"),
                       QStringLiteral("Excluir (Del)"));
    btnExcluir->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    btnIniciarMassa = botao(pagina, QStringLiteral("btnIniciarMassa"),
                            QStringLiteral("Iniciar a validação dos e-mails"));
    btnIniciarMassa->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnIniciarMassa->setMinimumHeight(40);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(btnAbrirArquivos);
    acoes->addWidget(btnExcluir);
    acoes->addStretch(1);
    acoes->addWidget(btnIniciarMassa);

    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(cabecalho);
    layout->addWidget(chamada);
    layout->addWidget(lbDicaArquivos);
    layout->addWidget(lstFiles, 1);
    layout->addLayout(acoes);

    connect(btnAjudaMassa, &QPushButton::clicked, this,
            [] { exibirAjuda(ArquivosMassa::textoAjuda(), 0, ArquivosMassa::kAlturaAjuda); });
    connect(btnAbrirArquivos, &QPushButton::clicked, this, &TfrmPrincipal::abrirArquivosMassa);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmPrincipal::excluirArquivosMassa);
    connect(btnIniciarMassa, &QPushButton::clicked, this, &TfrmPrincipal::iniciarValidacaoMassa);
    return pagina;
}

QWidget *TfrmPrincipal::criarPaginaConfiguracoes()
{
    auto *pagina = new QWidget(pgcMain);
    pagina->setObjectName(QStringLiteral("tsConfiguracoes"));
    auto *titulo = new QLabel(QStringLiteral("Configurações gerais do Tarvimel"), pagina);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    titulo->setFont(negrito);

    auto *grade = new QGridLayout;
    grade->setColumnStretch(1, 1);
    grade->setHorizontalSpacing(16);
    int linha = 0;
    auto item = [&](const QString &nome, const QString &legenda, const QString &explicacao) {
        QPushButton *b = botao(pagina, nome, legenda);
        b->setMinimumSize(260, 40);
        grade->addWidget(b, linha, 0);
        grade->addWidget(rotulo(pagina, {}, explicacao, {.quebra = true}), linha, 1);
        ++linha;
        return b;
    };
    btnBaixarErros = item(
        QStringLiteral("btnBaixarErros"), QStringLiteral("Baixar erros e descadastramentos"),
        QStringLiteral("Baixa mensagens com erro de envio e também descadastramentos "
                       "solicitados, integrando esses e-mails no seu banco de dados de validação"));
    btnConfigurarContas = item(
        QStringLiteral("btnConfigurarContas"), QStringLiteral("Configurar contas de e-mail"),
        QStringLiteral("O Tarvimel pode baixar as mensagens de erro retornadas por suas contas "
                       "de envio, e agregar os e-mails inválidos ao seu banco de dados, para que "
                       "os e-mails inválidos retornados sejam eliminados das listas validadas "
                       "posteriormente"));
    btnManutencao = item(
        QStringLiteral("btnManutencao"), QStringLiteral("Manutenção no banco de dados"),
        QStringLiteral("Recomendamos fazer essa manutenção no banco de dados periodicamente para "
                       "mantê-lo sempre otimizado"));
    btnColaboracao =
        item(QStringLiteral("btnColaboracao"), QStringLiteral("Colaboração de dados"),
             QStringLiteral("Usando os dados colaborativos a validação de e-mails fica muito mais "
                            "rápida e eficiente."));
    ckbVerificarDefinicoes = new QCheckBox(
        QStringLiteral(
            "Verificar se há atualização nas definições de checagem ao abrir o Tarvimel"),
        pagina);
    ckbVerificarDefinicoes->setObjectName(QStringLiteral("ckbVerificarDefinicoes"));
    grade->addWidget(ckbVerificarDefinicoes, linha++, 0, 1, 2);
    btnVoltar =
        botao(pagina, QStringLiteral("btnVoltar"), QStringLiteral("Voltar à seção principal"));
    btnVoltar->setMinimumSize(260, 40);
    grade->addWidget(btnVoltar, linha++, 0);

    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(titulo);
    layout->addSpacing(12);
    layout->addLayout(grade);
    layout->addStretch(1);

    connect(btnBaixarErros, &QPushButton::clicked, this, [this] {
        if (m_abrirMensagens)
            m_abrirMensagens();
    });
    connect(btnConfigurarContas, &QPushButton::clicked, this, [this] {
        if (m_abrirContas)
            m_abrirContas();
    });
    connect(btnManutencao, &QPushButton::clicked, this, &TfrmPrincipal::manutencaoBanco);
    connect(btnColaboracao, &QPushButton::clicked, this, [this] { TfrmColabore::abrir(m_sync); });
    connect(ckbVerificarDefinicoes, &QCheckBox::clicked, this, [this](bool marcado) {
        try {
            definirVerificarDefinicoes(m_dtm, marcado);
        } catch (const ErroTarvimel &e) {
            exibirErro(e.mensagem());
        }
    });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { irParaPagina(PaginaLista); });
    return pagina;
}

void TfrmPrincipal::setAbrirMensagens(std::function<void()> abrir)
{
    m_abrirMensagens = std::move(abrir);
    btnBaixarErros->setEnabled(bool(m_abrirMensagens));
    m_tarvimel->abrirMensagens = m_abrirMensagens;
}

void TfrmPrincipal::setAbrirContas(std::function<void()> abrir)
{
    m_abrirContas = std::move(abrir);
    btnConfigurarContas->setEnabled(bool(m_abrirContas));
    m_tarvimel->abrirContas = m_abrirContas;
}

// --- Navigation ------------------------------------------------------------------------------

void TfrmPrincipal::irParaPagina(int pagina)
{
    pgcMain->setCurrentIndex(pagina);
}

void TfrmPrincipal::showDestaque(QWidget *botao)
{
    m_destacado = botao;
    posicionarDestaque();
}

void TfrmPrincipal::posicionarDestaque()
{
    if (!m_destacado || m_destacado->parentWidget() != shpDestaque->parentWidget()) {
        shpDestaque->hide();
        return;
    }
    shpDestaque->setGeometry(m_destacado->geometry());
    shpDestaque->raise();
    shpDestaque->show();
}

bool TfrmPrincipal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_destacado &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        posicionarDestaque();
    // Closing the board would reset the duplicate memory and the counters the bulk run is
    // working with; it stays until the run ends.
    if (watched == m_tarvimel && event->type() == QEvent::Close && m_emMassa) {
        event->ignore();
        exibirAviso(mensagemValidacaoEmAndamento());
        return true;
    }
    if (watched == lstFiles && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        excluirArquivosMassa();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmPrincipal::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    centralizarNaTela(this);
    // The highlight comes whatever happens before it.
    const auto destacar = qScopeGuard([this] { showDestaque(btnValidarEmails); });
    try {
        bombear();
        bombear();
        irParaPagina(PaginaLista);
        bombear();
    } catch (const std::exception &) {
        // Showing goes on without whatever failed here.
    }
    tmInicio->start();
}

bool TfrmPrincipal::rodando() const
{
    return m_emMassa || (m_tarvimel && m_tarvimel->rodando());
}

void TfrmPrincipal::closeEvent(QCloseEvent *event)
{
    // The runs pump the event loop: closing now would destroy the lists under them.
    if (rodando()) {
        event->ignore();
        exibirAviso(mensagemValidacaoEmAndamento());
        return;
    }
    // The lists go with the workspace.
    const QList<int> naoSalvas = formDestinatarios->editor().paginasNaoSalvas();
    if (!naoSalvas.isEmpty() && perguntar(perguntaFecharSemSalvar(naoSalvas)) != mrYes) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    if (m_launcher)
        m_launcher->show();
}

// --- Start-up check, definitions, maintenance ---------------------------------------------

void TfrmPrincipal::verificacaoInicial()
{
    tmInicio->stop();
    const bool verificar = verificarDefinicoesAoAbrir(m_dtm);
    ckbVerificarDefinicoes->setChecked(verificar);
    if (verificar)
        abrirDefinicoes();
}

TfrmDefinicoes *TfrmPrincipal::abrirDefinicoes()
{
    // A child of the workspace, so it never outlives the lists it fills.
    return TfrmDefinicoes::abrir(m_dtm, m_sync, m_http, m_tarvimel->listas(), this);
}

QList<TfrmDefinicoes *> TfrmPrincipal::janelasDefinicoes() const
{
    return findChildren<TfrmDefinicoes *>(QString(), Qt::FindDirectChildrenOnly);
}

void TfrmPrincipal::manutencaoBanco()
{
    try {
        EspacoTrabalho::manutencaoBanco(m_dtm);
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
}

// --- "Validar e-mails" ---------------------------------------------------------------------

void TfrmPrincipal::abrirValidacao()
{
    // A run is filling the result grids: emptying them now would lose what it has found.
    if (rodando()) {
        m_tarvimel->show();
        m_tarvimel->raise();
        return;
    }
    m_tarvimel->carregarListasSeFaltarem();
    irParaPagina(PaginaLista);
    bombear();
    TfrmLista &lista = *formDestinatarios;
    if (!tituloTemEmail(lista.gGrid()))
        exibirErro(mensagemSemColunaEmails());
    EditorLista &editor = lista.editor();
    if (temResultados(editor.gridValidos)) {
        if (perguntar(perguntaNovaValidacao()) != mrYes)
            return;
        limparResultados(editor);
        lista.showStatus(lista.gGrid());
    }
    m_tarvimel->show();
    m_tarvimel->raise();
    m_tarvimel->chain().contadores.definir(Contador::TotalOriginal, totalDeEmails(editor.gridMain));
}

// --- Dropped files -------------------------------------------------------------------------

void TfrmPrincipal::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmPrincipal::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmPrincipal::dropEvent(QDropEvent *event)
{
    QStringList caminhos;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            caminhos << url.toLocalFile();
    }
    event->acceptProposedAction();
    soltarArquivos(caminhos);
}

void TfrmPrincipal::soltarArquivos(const QStringList &caminhos)
{
    TfrmLista &lista = *formDestinatarios;
    const bool massa = pgcMain->currentIndex() == PaginaMassa;
    const ResultadoSoltura r = EspacoTrabalho::soltarArquivos(
        caminhos, massa, lista.editor(), [this](const QString &c) { adicionarArquivoMassa(c); },
        [&lista](const QString &c) { return lista.abrirCSVTurbo(c); }, rodando());
    if (massa || !r.carregou)
        return;
    ListGrid &g = lista.gGrid();
    lista.AutoSizeGrid(g);
    lista.showStatus(g);
}

// --- Bulk page -----------------------------------------------------------------------------

QStringList TfrmPrincipal::arquivosMassa() const
{
    QStringList r;
    for (int i = 0; i < lstFiles->topLevelItemCount(); ++i)
        r << lstFiles->topLevelItem(i)->text(0);
    return r;
}

void TfrmPrincipal::adicionarArquivoMassa(const QString &caminho)
{
    auto *item = new QTreeWidgetItem(lstFiles);
    item->setText(0, caminho);
    item->setText(1, ArquivosMassa::informacoesDoArquivo(caminho));
}

void TfrmPrincipal::abrirArquivosMassa()
{
    const QString escolha =
        getFileSelect(caminhoPrograma(QStringLiteral("dados")), QStringLiteral("*.*"), {}, true);
    const QStringList escolhidos = escolha.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &c : ArquivosMassa::naoListados(arquivosMassa(), escolhidos))
        adicionarArquivoMassa(c);
}

void TfrmPrincipal::excluirArquivosMassa()
{
    qDeleteAll(lstFiles->selectedItems());
    lstFiles->setFocus();
}

void TfrmPrincipal::iniciarValidacaoMassa()
{
    if (m_emMassa)
        return;
    m_tarvimel->carregarListasSeFaltarem();
    const QStringList arquivos = arquivosMassa();
    if (arquivos.isEmpty()) {
        exibirErro(ArquivosMassa::mensagemSemArquivos());
        return;
    }

    // Marked running before the first pump, so nothing can start a second run meanwhile.
    m_emMassa = true;
    btnIniciarMassa->setEnabled(false);
    const auto fim = qScopeGuard([this] {
        m_emMassa = false;
        btnIniciarMassa->setEnabled(true);
    });
    ValidacaoEmMassa massa(m_tarvimel->chain(), m_extrator);
    // The validation window is only the board of counters here, at the right of the screen,
    // and only for a run whose result files could be made.
    massa.aoCriarArquivos = [this] { m_tarvimel->prepararQuadroEmMassa(); };
    try {
        massa.executar(arquivos);
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
}
