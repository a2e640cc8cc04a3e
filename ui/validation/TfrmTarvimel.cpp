/*
 * Runs the validation filters over the list open in the editor and shows counters and progress
 * meanwhile. The constructor connects the filter chain to its data sources and the grid validator
 * to this window through callbacks, so progress and results come back as calls. executarValidacao
 * drives a run, and m_rodando is the shared state that decides whether closing is immediate or has
 * to cancel and wait. Window messages may be handled during a run, so buttons and close requests
 * must cope with one in progress.
 */
#include "TfrmTarvimel.h"

#include "EditoresLista.h"
#include "MontagemTarvimel.h"
#include "base/Ambiente.h"
#include "listeditor/TfrmGetColuna.h"
#include "listeditor/TfrmLista.h"
#include "shell/Janelas.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

TfrmTarvimel::TfrmTarvimel(TdtmPrincipal &dtm, ServicoSync &sync, TfrmLista &lista, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dtm(dtm), m_sync(sync), m_lista(lista), m_testeMx(dtm, &m_listas.gSitesIgnorados),
      m_validacao(m_chain)
{
    setObjectName(QStringLiteral("frmTarvimel"));
    setWindowTitle(QStringLiteral("Filtros de validação"));

    ListasFiltro::criarPastas();

    m_chain.empirico = &m_empirica;
    m_chain.testeMx = &m_testeMx;
    m_chain.baseNegativa = &m_dtm;
    // The MX test knows nothing of the window; this callback passes its collected domains to the
    // sync service and lets the service show or hide lbSync.
    m_testeMx.passoUpload = [this] {
        m_sync.passoUploadDominios(m_testeMx.gSyncValidos, m_testeMx.gSyncInvalidos,
                                   [this](bool visivel) { lbSync->setVisible(visivel); });
    };

    m_validacao.dtm = &m_dtm;
    m_validacao.sync = &m_sync;
    m_validacao.escolherColuna = [this] {
        return TfrmGetColuna::escolherColuna(m_lista.gGrid(), this);
    };
    m_validacao.aoIniciar = [this](int maximo) {
        // A QProgressBar with minimum and maximum both 0 shows a busy animation, so an empty list
        // gets a maximum of 1.
        ProgressBar1->setMaximum(std::max(maximo, 1));
        ProgressBar1->setValue(0);
    };
    m_validacao.aoAvancar = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
    m_validacao.aoTerminar = [this] { mostrarResultados(); };

    // The order matters: the connections need the widgets, and aoMudar writes to the labels, so
    // the counters are reset last to fill them with their legends.
    MontagemTarvimel::montar(*this);
    ligarBotoes();
    ligarChaves();
    m_chain.contadores.aoMudar = [this](Contador c) {
        m_rotulos[std::size_t(c)]->setText(m_chain.contadores.legenda(c));
    };
    zerarContadores();
}

// The callback holds this window and its labels, so it is removed before the members are
// destroyed.
TfrmTarvimel::~TfrmTarvimel()
{
    m_chain.contadores.aoMudar = nullptr;
}

void TfrmTarvimel::ligarBotoes()
{
    connect(btnValidar, &QPushButton::clicked, this, [this] { executarValidacao(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { fecharOuCancelar(); });
    connect(btnEditarRegras, &QToolButton::clicked, this,
            [this] { editarRegrasPersonalizadas(m_listas, this); });
    connect(btnEditarPaises, &QToolButton::clicked, this,
            [this] { editarFiltroPaises(m_listas, this); });
    connect(btnEditarNomesRaros, &QToolButton::clicked, this,
            [this] { editarNomesRaros(m_listas, this); });
    // The action is tested at click time because it may be set after construction, or never.
    connect(btnMensagens, &QToolButton::clicked, this, [this] {
        if (abrirMensagens)
            abrirMensagens();
    });
}

// Copies each box's current state into the chain once, then keeps it up to date on every toggle.
// The captured pointers lead into m_chain, which belongs to the window.
void TfrmTarvimel::ligarChaves()
{
    ChavesFiltro &chaves = m_chain.chaves;
    const std::pair<QCheckBox *, bool *> pares[] = {
        {ckbSintaxe, &chaves.sintaxe},       {ckbRegras, &chaves.regras},
        {ckbArmadilhas, &chaves.armadilhas}, {ckbInternacional, &chaves.internacional},
        {ckbEmpirico, &chaves.empirico},     {ckbNomesRaros, &chaves.nomesRaros},
        {ckbTesteMX, &chaves.testeMx},       {ckbEmailsInvalidos, &chaves.emailsInvalidos},
    };
    for (const auto &[ckb, chave] : pares) {
        *chave = ckb->isChecked();
        connect(ckb, &QCheckBox::toggled, this, [chave](bool ligado) { *chave = ligado; });
    }
    // These two warn only when switched on; switching off is silent.
    for (QCheckBox *ckb : {ckbTesteMX, ckbEmailsInvalidos}) {
        connect(ckb, &QCheckBox::toggled, this, [](bool ligado) {
            if (ligado)
                ValidacaoGrid::avisarFiltroLento();
        });
    }
}

void TfrmTarvimel::carregarListasSeFaltarem()
{
    m_listas.carregarFaltantes();
}

FilterChain &TfrmTarvimel::chain()
{
    // The lists reach the chain once the definitions window has loaded them.
    m_listas.ligar(m_chain);
    return m_chain;
}

bool TfrmTarvimel::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QMouseEvent is valid only for mouse events.
    if (event->type() != QEvent::MouseButtonRelease ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return QDialog::eventFilter(watched, event);
    // The links read their action when clicked: the workspace may set it at any time.
    const std::function<void()> *acao = nullptr;
    if (watched == lbColabora || watched == lbColabora2)
        acao = &abrirColaboracao;
    else if (watched == lbConfigurarContas)
        acao = &abrirContas;
    else if (watched == lbAtualizarRetorno)
        acao = &abrirMensagens;
    // A null pointer means the object is not a link. A link whose action is empty is still
    // consumed below, without doing anything.
    if (!acao)
        return QDialog::eventFilter(watched, event);
    if (*acao)
        (*acao)();
    return true;
}

// Hides entries that have no action set, and the collaboration links once sharing is on.
void TfrmTarvimel::atualizarLinks()
{
    const bool semColaboracao = !m_sync.compartilha();
    lbColabora->setVisible(semColaboracao);
    lbColabora2->setVisible(semColaboracao);
    lbConfigurarContas->setVisible(bool(abrirContas));
    lbAtualizarRetorno->setVisible(bool(abrirMensagens));
    btnMensagens->setVisible(bool(abrirMensagens));
}

// Also called inside a run, where m_rodando keeps the start button disabled.
void TfrmTarvimel::zerarContadores()
{
    btnValidar->setEnabled(!m_rodando);
    btnCancelar->setEnabled(true);
    ProgressBar1->setVisible(true);
    ProgressBar1->setValue(0);
    m_chain.contadores.zerar();
}

// Prepares the window as a display for a bulk run. zerarContadores re-enables the start button and
// shows the bar, so both are changed after it, not before.
void TfrmTarvimel::prepararQuadroEmMassa()
{
    show();
    if (const QScreen *tela = screen()) {
        const QRect area = tela->geometry();
        // With a 1920 pixel wide screen and a 700 pixel frame, x becomes 1120.
        move(area.width() - frameGeometry().width() - 100, y());
    }
    zerarContadores();
    m_chain.contadores.definir(Contador::TotalOriginal, ContadoresValidacao::kIndefinido);
    btnValidar->setEnabled(false);
    ProgressBar1->setVisible(false);
    bombear();
}

// Returns without starting when a run is active or the user keeps the earlier results.
void TfrmTarvimel::executarValidacao()
{
    if (m_rodando)
        return;
    EditorLista &editor = m_lista.editor();
    const ResultadosAnteriores anteriores = liberarResultados(editor);
    if (anteriores == ResultadosAnteriores::Mantidos)
        return;
    if (anteriores == ResultadosAnteriores::Limpos)
        m_lista.showStatus(m_lista.gGrid());
    m_rodando = true;
    btnCancelar->setText(ValidacaoGrid::textoFechar(m_rodando));
    btnValidar->setEnabled(false);
    // The list being validated is what the editor shows until the results are in.
    m_lista.pgcDados->setCurrentIndex(EditorLista::Principal);
    m_lista.gridValidos->setVisible(false);
    m_lista.gridInvalidos->setVisible(false);
    // Runs however the function ends, exceptions included. m_rodando is cleared before close(),
    // because closeEvent would otherwise put the closing off again.
    const auto fim = qScopeGuard([this] {
        m_rodando = false;
        m_validacao.gCancelou = false;
        btnCancelar->setText(ValidacaoGrid::textoFechar(m_rodando));
        btnValidar->setEnabled(true);
        m_lista.gridValidos->setVisible(true);
        m_lista.gridInvalidos->setVisible(true);
        if (m_fecharAoTerminar) {
            m_fecharAoTerminar = false;
            close();
        }
    });
    bombear();
    zerarContadores();
    chain(); // the lists, if they were loaded since
    m_validacao.executar(editor.gridMain, editor.gridValidos, editor.gridInvalidos);
}

// Called through aoTerminar; brings the valid list to the front and makes it the editor's current
// grid.
void TfrmTarvimel::mostrarResultados()
{
    EditorLista &editor = m_lista.editor();
    // Normalised addresses are no longer what the list's file holds.
    if (m_validacao.alterouPrincipal)
        editor.setEditou(EditorLista::Principal, true);
    m_lista.pgcDados->setCurrentIndex(EditorLista::Validos);
    m_lista.pgcDadosChangeCheck();
    m_lista.AutoSizeGrid(editor.gridValidos);
    m_lista.AutoSizeGrid(editor.gridInvalidos);
    m_lista.mudarGGrid(editor.gridValidos);
    m_lista.showStatus(editor.gridValidos);
    ProgressBar1->setValue(0);
}

void TfrmTarvimel::fecharOuCancelar()
{
    if (m_validacao.pedirFechamento(m_rodando))
        close();
}

void TfrmTarvimel::reject()
{
    // Esc works like the "Fechar" / "Cancelar" button.
    fecharOuCancelar();
}

// Does not call QDialog::closeEvent, which would call reject() and so lead back to close().
void TfrmTarvimel::closeEvent(QCloseEvent *event)
{
    if (m_rodando) {
        // The run uses the duplicate memory that closing frees: it ends first, and the window
        // closes when it has.
        m_fecharAoTerminar = true;
        m_validacao.cancelar();
        event->ignore();
        return;
    }
    m_chain.novaMemoriaDuplicados();
    zerarContadores();
    event->accept();
}

void TfrmTarvimel::showEvent(QShowEvent *event)
{
    // Spontaneous events come from the window system, such as restoring a minimised window; they
    // must not clear the duplicate memory or move the window.
    if (!event->spontaneous()) {
        m_chain.novaMemoriaDuplicados();
        centralizarNaTela(this);
        if (fecharDefinicoes) {
            try {
                fecharDefinicoes();
            } catch (...) {
                // Left open: nothing here depends on it.
            }
        }
        atualizarLinks();
    }
    QDialog::showEvent(event);
}

void TfrmTarvimel::changeEvent(QEvent *event)
{
    // Collaboration or the actions may have changed while another window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        atualizarLinks();
    QDialog::changeEvent(event);
}
