/*
 * Builds the main workspace window and turns what the user does in it into calls on the list
 * editor, the validation window and the bulk run. The constructor wires the widgets to their
 * handlers and creates the hidden validation window, whose filter chain the bulk run also uses.
 * Runs pump the event loop, so a handler here can fire in the middle of one; rodando(), fed by
 * m_emMassa and the validation window, is what those handlers consult. The first show places the
 * window and starts the timer that leads to the definitions check. An accepted close shows the
 * launcher again and lets Qt delete the window.
 */
#include "TfrmPrincipal.h"

#include "Janelas.h"
#include "MontagemPrincipal.h"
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

#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

using namespace EspacoTrabalho;

TfrmPrincipal::TfrmPrincipal(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http,
                             QWidget *launcher)
    : QMainWindow(nullptr), m_dtm(dtm), m_sync(sync), m_http(http), m_launcher(launcher)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(EspacoTrabalho::titulo());
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);

    // Has to come first: the public widget pointers have no initialisers in the header, and the
    // lines below already dereference formDestinatarios, tmInicio and the buttons.
    MontagemPrincipal::montar(*this);

    // The validation window, hidden until a run needs it; it goes with the workspace.
    m_tarvimel = new TfrmTarvimel(m_dtm, m_sync, *formDestinatarios, this);
    m_tarvimel->setObjectName(QStringLiteral("frmTarvimel"));
    m_tarvimel->hide();
    // Clicks the settings page's button instead of opening the window directly, so both ways in
    // share the one connection made below.
    m_tarvimel->abrirColaboracao = [this] { btnColaboracao->click(); };
    // Brings the validation window's close event to eventFilter(), which refuses it during a bulk
    // run.
    m_tarvimel->installEventFilter(this);
    // janelasDefinicoes() returns a list of its own, so closing windows inside the loop does not
    // disturb the iteration.
    m_tarvimel->fecharDefinicoes = [this] {
        for (TfrmDefinicoes *d : janelasDefinicoes())
            d->close();
    };
    // With empty functions both setters disable their buttons and clear the matching hooks of the
    // validation window. They dereference m_tarvimel, so they can only run once it exists.
    setAbrirMensagens({});
    setAbrirContas({});

    connect(tmInicio, &QTimer::timeout, this, &TfrmPrincipal::verificacaoInicial);

    connect(imgLogo, &QPushButton::clicked, this, [] {
        abrirEnderecoDoAjuste(QStringLiteral("atualizacao"), QStringLiteral("site"),
                              QStringLiteral("site do Tarvimel"));
    });
    // The menu opens at the button's lower left corner: for a button 32 pixels high, the local
    // point (0, 32) is mapped to the screen.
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
    // Keeps the two mode buttons in step when code changes the page, as irParaPagina() does.
    // setChecked() emits no clicked(), so this does not call back into the page change. The
    // settings page matches neither branch and leaves the marks as they were.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == PaginaLista)
            btnClassico->setChecked(true);
        else if (pagina == PaginaMassa)
            btnGrandes->setChecked(true);
    });

    // The bulk page.
    connect(btnAjudaMassa, &QPushButton::clicked, this,
            [] { exibirAjuda(ArquivosMassa::textoAjuda(), 0, ArquivosMassa::kAlturaAjuda); });
    connect(btnAbrirArquivos, &QPushButton::clicked, this, &TfrmPrincipal::abrirArquivosMassa);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmPrincipal::excluirArquivosMassa);
    connect(btnIniciarMassa, &QPushButton::clicked, this, &TfrmPrincipal::iniciarValidacaoMassa);

    // The settings page.
    connect(btnBaixarErros, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws std::bad_function_call, hence the test even though
        // the button is disabled while there is none.
        if (m_abrirMensagens)
            m_abrirMensagens();
    });
    connect(btnConfigurarContas, &QPushButton::clicked, this, [this] {
        if (m_abrirContas)
            m_abrirContas();
    });
    connect(btnManutencao, &QPushButton::clicked, this, &TfrmPrincipal::manutencaoBanco);
    connect(btnColaboracao, &QPushButton::clicked, this, [this] { TfrmColabore::abrir(m_sync); });
    // Listens to clicked, not toggled: verificacaoInicial() sets the mark with setChecked(), and
    // that must not write the setting back to the database.
    connect(ckbVerificarDefinicoes, &QCheckBox::clicked, this, [this](bool marcado) {
        try {
            definirVerificarDefinicoes(m_dtm, marcado);
        } catch (const ErroTarvimel &e) {
            exibirErro(e.mensagem());
        }
    });
    connect(btnVoltar, &QPushButton::clicked, this, [this] { irParaPagina(PaginaLista); });
    mostrarFocoDosBotoesPlanos(this);
}

TfrmPrincipal::~TfrmPrincipal()
{
    // The definitions windows fill the validation window's lists, and the validation window
    // works on the list editor's grids: each goes before what it uses.
    qDeleteAll(janelasDefinicoes());
    delete m_tarvimel;
    // rodando() tests this pointer, so it must not keep the address of the deleted window.
    m_tarvimel = nullptr;
}

void TfrmPrincipal::setAbrirMensagens(std::function<void()> abrir)
{
    // The argument is empty after the move; the lines below therefore read the member, and the
    // validation window receives a copy of it.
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
    // A QPointer, so a highlighted button that is destroyed later reads as null and
    // posicionarDestaque() hides the frame. Passing null removes the highlight in the same way.
    m_destacado = botao;
    posicionarDestaque();
}

void TfrmPrincipal::posicionarDestaque()
{
    // geometry() is relative to the parent, so the button's rectangle only fits the frame when
    // both have the same parent. A button at (120, 8) measuring 90 by 30 gives the frame exactly
    // those numbers; under another parent they would point to a different place.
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
    // Falls through without returning, so the button still handles its own move or resize.
    if (watched == m_destacado &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        posicionarDestaque();
    // Closing the board would reset the duplicate memory and the counters the bulk run is
    // working with; it stays until the run ends.
    if (watched == m_tarvimel && event->type() == QEvent::Close && avisarSeValidando(m_emMassa)) {
        // Both steps are needed: a close event starts out accepted, and returning true only keeps
        // it from the window's own handler. Without ignore() Qt would go on and close the window.
        event->ignore();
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
    // Show events come again after a hide or a minimise; the centring, the first page and the
    // start-up timer belong to the first one only.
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
    // The flag covers a bulk run from its start to its end; the validation window answers for runs
    // of its own.
    return m_emMassa || (m_tarvimel && m_tarvimel->rodando());
}

void TfrmPrincipal::closeEvent(QCloseEvent *event)
{
    // The runs pump the event loop: closing now would destroy the lists under them; and the
    // lists go with the workspace.
    if (!podeFechar(formDestinatarios->editor(), rodando())) {
        event->ignore();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    // The launcher is shown while this window is still open, so Qt still finds a visible window
    // when it checks whether the last one has closed. The QPointer covers a launcher destroyed in
    // the meantime.
    if (m_launcher)
        m_launcher->show();
}

// --- Start-up check, definitions, maintenance ---------------------------------------------

void TfrmPrincipal::verificacaoInicial()
{
    // Stopped before anything else, so the check happens once for each opening even if the timer
    // repeats or a later call pumps events.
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
    // Found by parentage instead of a separate list, so a destroyed window drops out by itself. It
    // depends on abrirDefinicoes() passing this window as the parent.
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
    // Desistiu leaves everything as it is and opens nothing. Limpou means the grids were changed,
    // so the status is refreshed before the validation window appears. Any other answer goes
    // straight on.
    const NovaValidacao nova = prepararNovaValidacao(lista.editor());
    if (nova == NovaValidacao::Desistiu)
        return;
    if (nova == NovaValidacao::Limpou)
        lista.showStatus(lista.gGrid());
    m_tarvimel->show();
    m_tarvimel->raise();
    // Counted after the preparation above, so the total describes the main grid as it stands now.
    m_tarvimel->chain().contadores.definir(Contador::TotalOriginal,
                                           totalDeEmails(lista.editor().gridMain));
}

// --- Dropped files -------------------------------------------------------------------------

void TfrmPrincipal::dragEnterEvent(QDragEnterEvent *event)
{
    // Web links pass here too; dropEvent() sorts them out. From one local file and one https
    // address dropped together, only the file's path reaches soltarArquivos().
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
    // The visible page decides the destination: on the bulk page paths go to the file list, on the
    // others they are opened in the list editor. Both ways are handed over as callbacks, along
    // with whether a run is going on.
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
    // The text of column 0 is the only record of the path, so it must stay the full path and not a
    // shortened form for display.
    QStringList r;
    for (int i = 0; i < lstFiles->topLevelItemCount(); ++i)
        r << lstFiles->topLevelItem(i)->text(0);
    return r;
}

void TfrmPrincipal::adicionarArquivoMassa(const QString &caminho)
{
    // The item appends itself to the tree given as its parent. Duplicates are not looked for here;
    // abrirArquivosMassa() filters them through naoListados() beforehand.
    auto *item = new QTreeWidgetItem(lstFiles);
    item->setText(0, caminho);
    item->setText(1, ArquivosMassa::informacoesDoArquivo(caminho));
}

void TfrmPrincipal::abrirArquivosMassa()
{
    const QString escolha =
        getFileSelect(caminhoPrograma(QStringLiteral("dados")), QStringLiteral("*.*"), {}, true);
    // The selection arrives as one string with a path on each line: "a.txt\r\nb.txt" gives two
    // paths, and an empty answer gives none, because empty parts are skipped.
    const QStringList escolhidos = escolha.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &c : ArquivosMassa::naoListados(arquivosMassa(), escolhidos))
        adicionarArquivoMassa(c);
}

void TfrmPrincipal::excluirArquivosMassa()
{
    // Deleting a QTreeWidgetItem also takes it out of the tree, and selectedItems() is a separate
    // list, so the rows can go while it is walked.
    qDeleteAll(lstFiles->selectedItems());
    lstFiles->setFocus();
}

void TfrmPrincipal::iniciarValidacaoMassa()
{
    if (m_emMassa)
        return;
    m_tarvimel->carregarListasSeFaltarem();
    // The run works on this copy of the paths, so rows added or removed while it pumps events do
    // not change what it processes.
    const QStringList arquivos = arquivosMassa();
    if (arquivos.isEmpty()) {
        exibirErro(ArquivosMassa::mensagemSemArquivos());
        return;
    }

    // Marked running before the first pump, so nothing can start a second run meanwhile.
    m_emMassa = true;
    btnIniciarMassa->setEnabled(false);
    // Restores the flag and the button on each way out, including an exception the catch below
    // does not handle. Declared before the run object, it acts after that object is destroyed.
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
