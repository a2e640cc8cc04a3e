/*
 * Runs the accounts window: listing, adding, editing, testing and deleting e-mail accounts. The
 * selected account is held by TdtmPrincipal rather than by the grid, so handlers first set it
 * there and then load the fields from it. gMode is 1 while a new account is being typed and 0
 * otherwise, and it decides whether saving inserts or edits. Changes go to storage first and
 * recarregar then reads the list again. Two flags, m_mudandoPagina and m_recarregando, keep page
 * and row changes made by the code from being handled as the user's own.
 */
#include "TfrmContas.h"

#include "CamposConta.h"
#include "ModeloContas.h"
#include "MontagemContas.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "mail/CadastroContas.h"
#include "mail/GradeContas.h"
#include "mail/ProvedoresImap.h"
#include "shell/Janelas.h"
#include "storage/TdtmPrincipal.h"
#include "tester/CLSondrel.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

// Qt::Window makes this a separate window although it has a parent, and the parent still deletes
// it. The model is a child of the window because the grid does not own it.
TfrmContas::TfrmContas(TdtmPrincipal &dtm, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), gNegConta(dtm), m_dtm(dtm),
      m_modelo(new ModeloContas(this))
{
    setObjectName(QStringLiteral("frmContas"));
    setWindowTitle(QStringLiteral("Contas de e-mail cadastradas"));

    // Has to come before the connections: it creates the widgets and timers, and giving the grid
    // its model creates the selection model used below.
    MontagemContas::montar(*this, m_modelo);

    connect(btnAjuda, &QPushButton::clicked, this,
            [] { exibirAjuda(CadastroContas::textoAjuda()); });
    // The window is hidden, not destroyed, so typed text, page and mode survive until the next
    // mostrar.
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::hide);
    connect(btnNovaConta, &QPushButton::clicked, this, &TfrmContas::novaConta);
    connect(btnExcluirConta, &QPushButton::clicked, this, &TfrmContas::excluirConta);
    connect(ckbMostrarSenhas, &QCheckBox::toggled, this, [this](bool mostrar) {
        gridContas->setColumnHidden(GradeContas::kColunaSenha, !mostrar);
    });
    connect(btnAvancar, &QPushButton::clicked, this, &TfrmContas::avancar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmContas::cancelar);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmContas::salvarConta);
    connect(btnTestar, &QPushButton::clicked, this, &TfrmContas::testarConta);
    connect(btnConfigurarAuto, &QPushButton::clicked, this, &TfrmContas::configurarAutomaticamente);
    connect(ckbMostrarAvancadas, &QCheckBox::toggled, pnAvancadas, &QWidget::setVisible);
    // clicked fires for the user's own clicks, while toggled would also fire when
    // carregarSelecionada sets the mark. With toggled, merely loading an account could write to
    // storage.
    connect(ckbContaAtiva, &QCheckBox::clicked, this, [this](bool ativa) {
        if (const auto id = idSelecionado())
            mudarAtiva(*id, ativa);
    });
    connect(tmConfig, &QTimer::timeout, this, &TfrmContas::tmConfigTimer);
    connect(tmMarcador, &QTimer::timeout, this, &TfrmContas::piscarMarcador);
    connect(pgcContas, &QTabWidget::currentChanged, this, &TfrmContas::paginaMudou);
    connect(gridContas, &QTableView::clicked, this, &TfrmContas::clicarGrid);
    // irPara skips the empty-list check of paginaMudou, so the count is tested here before the
    // details page opens.
    connect(gridContas, &QTableView::doubleClicked, this, [this](const QModelIndex &) {
        carregarSelecionada();
        if (qtdContas() > 0)
            irPara(PaginaDetalhes);
    });
    connect(gridContas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                // recarregar marks a row itself; without this test that would select the account
                // and overwrite the fields in the middle of a reload. The index is invalid when no
                // row is current.
                if (m_recarregando || !atual.isValid())
                    return;
                // Select first, then load: carregarSelecionada asks m_dtm which account is
                // selected.
                if (const auto id = m_modelo->lista().id(atual.row()))
                    m_dtm.selecionarConta(*id);
                carregarSelecionada();
            });

    resize(680, 460);
    // Runs for as long as the window exists; piscarMarcador decides at each tick whether the
    // marker applies.
    tmMarcador->start();
}

TfrmContas::~TfrmContas() = default;

void TfrmContas::mostrar()
{
    // Read before show(), which changes the answer. The window is centred only when it was hidden,
    // so one already open stays where the user moved it.
    const bool oculta = isHidden();
    recarregar();
    show();
    if (oculta)
        centralizarNaTela(this);
    raise();
    activateWindow();
}

int TfrmContas::paginaAtual() const
{
    return pgcContas->currentIndex();
}

// Counts the rows loaded in the model, without a query. A failed read empties the model, so the
// result is then 0.
int TfrmContas::qtdContas() const
{
    return m_modelo->rowCount();
}

// For page changes made by the code. setCurrentIndex emits currentChanged before it returns, and
// the flag makes paginaMudou ignore it, so nothing is saved and no message appears. The marker is
// therefore updated here.
void TfrmContas::irPara(int pagina)
{
    m_mudandoPagina = true;
    pgcContas->setCurrentIndex(pagina);
    m_mudandoPagina = false;
    atualizarMarcador();
}

// Handles page changes made by the user. Going back to the list saves nothing; going to another
// page needs at least one account and stores the fields first.
void TfrmContas::paginaMudou(int pagina)
{
    if (m_mudandoPagina)
        return;
    // The user moved between the pages.
    if (pagina != PaginaContas) {
        if (qtdContas() == 0) {
            exibirErro(QStringLiteral("Você ainda não cadastrou nenhuma conta de e-mail para "
                                      "monitorar. Clique no botão \"Nova conta de e-mail\""));
            irPara(PaginaContas);
            return;
        }
        // So an edit is stored when the user moves between the pages.
        salvarConta();
        // Shows what was stored. If an insertion was not accepted, gMode is still 1 and this call
        // also leaves that mode.
        carregarSelecionada();
    }
    atualizarMarcador();
}

std::optional<qint64> TfrmContas::idSelecionado() const
{
    return m_dtm.contaSelecionada();
}

// Reads the list again and marks the row of the selected account; the edit fields are not touched.
// A failed read shows its error and leaves an empty list. If the selection cannot be read or its
// account is no longer listed, linha is -1 and no row is marked.
void TfrmContas::recarregar()
{
    m_recarregando = true;
    try {
        m_modelo->carregar(m_dtm.consultarContas());
    } catch (const std::exception &e) {
        m_modelo->carregar({});
        exibirErro(textoDoErro(e));
    }
    std::optional<qint64> id;
    try {
        id = m_dtm.contaSelecionada();
    } catch (const std::exception &) {
    }
    const int linha = id ? m_modelo->lista().linhaDoId(*id) : -1;
    if (linha >= 0)
        marcarLinha(linha);
    m_recarregando = false;
}

QModelIndex TfrmContas::marcarLinha(int linha)
{
    // The column must not be kColunaAtiva: selecionarLinha hands this index to clicarGrid, which
    // flips the active flag for a click in that column.
    const QModelIndex i = m_modelo->index(linha, 1);
    gridContas->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    return i;
}

// Does by code what a click on the row does. If the row was not current, marking it already runs
// the currentRowChanged handler; clicarGrid covers the case where it was.
void TfrmContas::selecionarLinha(int linha)
{
    clicarGrid(marcarLinha(linha));
}

void TfrmContas::clicarGrid(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    const ListaContas &lista = m_modelo->lista();
    const auto id = lista.id(indice.row());
    if (!id)
        return;
    // Selected before the flag changes, because mudarAtiva reloads the list and the row to mark
    // comes from this selection.
    m_dtm.selecionarConta(*id);
    // The new state is the opposite of the one listed: an active account is passed on as false.
    if (indice.column() == GradeContas::kColunaAtiva)
        mudarAtiva(*id, !GradeContas::ativa(lista.valor(indice.row(), indice.column())));
    carregarSelecionada();
}

// Reloads after success and failure alike, so the grid shows the stored flag and not the one asked
// for.
void TfrmContas::mudarAtiva(qint64 id, bool ativa)
{
    try {
        m_dtm.definirContaAtiva(id, ativa);
    } catch (const std::exception &) {
        // The flag stays as it was; the list shows the stored value.
    }
    recarregar();
}

// Undoes the three widget changes of novaConta and returns to edit mode. The typed text and the
// page stay as they are. The address is locked again because accounts are looked up by it.
void TfrmContas::sairDaInsercao()
{
    gMode = 0;
    edtEmail->setEnabled(false);
    btnTestar->setEnabled(true);
    ckbContaAtiva->show();
}

// Fills the fields from two sources: getConta supplies the connection settings, while user name,
// address, password and active flag come from the loaded list. Without a selected account in the
// list, the fields stay unchanged. If an insertion was under way, it ends here with a message.
void TfrmContas::carregarSelecionada()
{
    if (gMode == 1) {
        sairDaInsercao();
        exibirInfo(QStringLiteral("A tabela de contas saiu do modo de inserção. Você pode agora "
                                  "editar a conta que selecionou"));
    }
    try {
        const ListaContas &lista = m_modelo->lista();
        const auto id = idSelecionado();
        const int linha = id ? lista.linhaDoId(*id) : -1;
        if (linha < 0)
            return;
        const QString email = lista.campo(linha, QStringLiteral("email"));
        if (const std::optional<CLContas> conta = gNegConta.getConta(email))
            CamposConta::preencherConfiguracoes(*this, *conta);
        edtImapUsuario->setText(lista.campo(linha, QStringLiteral("nome_usuario")));
        edtEmail->setText(email);
        edtSenha->setText(lista.campo(linha, QStringLiteral("senha")));
        ckbContaAtiva->setChecked(
            GradeContas::ativa(lista.valor(linha, GradeContas::kColunaAtiva)));
    } catch (const std::exception &) {
        // Leaves the fields as they were.
    }
}

// Prepares an insertion; nothing is stored until salvarConta. Testing is off because it works on a
// stored account. ckbContaAtiva is hidden because it acts on the selected account, which is still
// the earlier one.
void TfrmContas::novaConta()
{
    CamposConta::limpar(*this);
    gMode = 1;
    edtEmail->setEnabled(true);
    btnTestar->setEnabled(false);
    ckbContaAtiva->hide();
    irPara(PaginaDetalhes);
    // Works only because the field was enabled above; a disabled widget does not accept the focus.
    edtEmail->setFocus();
}

void TfrmContas::excluirConta()
{
    if (perguntar(QStringLiteral("Deseja excluir a conta selecionada?")) != mrYes)
        return;
    try {
        if (const auto id = idSelecionado())
            m_dtm.excluirConta(*id);
    } catch (const std::exception &) {
        // Nothing is deleted; the list shows what is stored.
    }
    recarregar();
}

void TfrmContas::cancelar()
{
    sairDaInsercao();
    irPara(PaginaContas);
}

// Inserts when gMode is 1 and edits otherwise. If newContaSave returns false, the window stays in
// insertion mode and the typed data can be corrected. Errors are shown here and not passed on, so
// callers continue after a failure too.
void TfrmContas::salvarConta()
{
    const CLContas conta = CamposConta::ler(*this);
    try {
        if (gMode == 1) {
            if (gNegConta.newContaSave(conta)) {
                sairDaInsercao();
                // The stored account becomes the selected one, as a new row of a list does.
                if (const auto id = ListaContas::idDoEmail(m_dtm.consultarContas(), conta.email))
                    m_dtm.selecionarConta(*id);
            }
        } else {
            gNegConta.editConta(conta);
        }
    } catch (const std::exception &e) {
        exibirErro(textoDoErro(e));
    }
    btnTestar->setEnabled(true);
    recarregar();
}

// For a new account whose address is recognised, it offers automatic settings; if the user
// declines or the address is unknown, the advanced page opens. The last block applies to both
// modes and needs address and password. After an accepted offer that was stored, gMode is 0, so
// that block saves a second time as an edit.
void TfrmContas::avancar()
{
    if (gMode == 1) {
        bool configurada = false;
        // The question appears only for an address that passes the first test, thanks to the short
        // circuit.
        if (configuravelAutomaticamente(edtEmail->text()) &&
            perguntar(QStringLiteral("Detectamos que essa conta de e-mail pode ser configurada "
                                     "automaticamente pelo Tarvimel. Você aceita?")) == mrYes) {
            tentarConfigurar();
            salvarConta();
            exibirInfo(QStringLiteral("Conta salva com sucesso!"));
            configurada = true;
        }
        if (!configurada) {
            irPara(PaginaAvancadas);
            exibirInfo(QStringLiteral("Configure os dados de acesso da conta conforme fornecidos "
                                      "por seu provedor. Evite alterar configurações que não "
                                      "foram expressamente recomendadas por seu provedor."));
        }
    }
    if (!edtEmail->text().isEmpty() && !edtSenha->text().isEmpty()) {
        salvarConta();
        irPara(PaginaAvancadas);
    }
}

void TfrmContas::tentarConfigurar()
{
    const CLContas c = CadastroContas::configuracaoAutomatica(edtEmail->text());
    CamposConta::preencherConfiguracoes(*this, c);
    edtImapUsuario->setText(c.ImapNomeUsuario);
    // No provider of the address is known.
    if (c.ImapServidor.isEmpty()) {
        exibirInfo(QStringLiteral("Por favor defina o endereço do servidor. Informe-se junto ao "
                                  "administrador de sua conta de e-mail ou domínio"));
        irPara(PaginaAvancadas);
        edtImapServidor->setFocus();
    }
}

// Saves first because testarLogin receives just the address and gNegConta, not the contents of the
// fields. An empty result means the login worked; for a failure a general message is shown,
// followed for some addresses by a notice and its web page.
void TfrmContas::testarConta()
{
    salvarConta();
    const QString email = edtEmail->text();
    if (email.isEmpty())
        return;
    if (CadastroContas::testarLogin(gNegConta, email).isEmpty()) {
        exibirInfo(QStringLiteral("A conta foi conectada com sucesso e está pronta para uso!"));
        irPara(PaginaContas);
        return;
    }
    exibirErro(QStringLiteral("Não foi possível acessar a conta. Verifique se a senha e demais "
                              "configurações estão corretas."));
    if (const auto aviso = CadastroContas::avisoAcessoMenosSeguro(email)) {
        exibirInfo(aviso->texto);
        abrirNoDesktop(aviso->pagina);
    }
}

// Starts the helper, hands it protocol, address and password, and returns without waiting. The
// answer is collected by tmConfigTimer, so the timer starts only after the request was written.
void TfrmContas::configurarAutomaticamente()
{
    if (!gSondrel.execSondrel())
        return;
    try {
        gSondrel.saveInputRequest(QStringLiteral("IMAP"), edtEmail->text(), edtSenha->text());
    } catch (const std::exception &e) {
        exibirErro(textoDoErro(e));
        return;
    }
    tmConfig->start();
}

// Asks once per second whether the helper has answered. While getOutputConfig returns false the
// timer keeps running; an answer or an error ends the polling.
void TfrmContas::tmConfigTimer()
{
    QStringList resposta;
    try {
        if (!gSondrel.getOutputConfig(resposta))
            return;
        // Stopped first, so no further tick can arrive while bombear and closeSondrel run. The
        // answer is already in resposta and remains usable after the helper is closed.
        tmConfig->stop();
        bombear();
        gSondrel.closeSondrel();
    } catch (const std::exception &e) {
        // getOutputConfig can throw before the stop above is reached; without this one, the error
        // would come back every second.
        tmConfig->stop();
        exibirErro(textoDoErro(e));
        return;
    }
    const std::optional<CLContas> achada = ArquivosSondrel::contaDaResposta(resposta);
    if (!achada) {
        exibirErro(ArquivosSondrel::erroDaResposta(resposta));
        return;
    }
    CamposConta::preencherConfiguracoes(*this, *achada);
    edtImapUsuario->setText(achada->ImapNomeUsuario);
    exibirInfo(QStringLiteral("Oba! Consegui configurar a conta"));
    // Takes the same path as the user's click and ends in salvarConta. click() does nothing on a
    // disabled button.
    btnSalvar->click();
}

// The page is tested first, so the fields are not read while another page is open.
bool TfrmContas::marcadorAtivo() const
{
    return paginaAtual() == PaginaAvancadas &&
           CadastroContas::faltaConfiguracao(CamposConta::ler(*this));
}

// Only hides. Showing is left to the timer, so the marker appears at the next tick, up to a second
// after the page opens.
void TfrmContas::atualizarMarcador()
{
    if (!marcadorAtivo())
        shpMarcador->hide();
}

// While settings are missing, one tick shows the marker and the next hides it, a cycle of two
// seconds. Once they are complete, the next tick hides it for good.
void TfrmContas::piscarMarcador()
{
    if (!marcadorAtivo())
        shpMarcador->hide();
    else
        shpMarcador->setVisible(!shpMarcador->isVisible());
}

void TfrmContas::keyPressEvent(QKeyEvent *event)
{
    // A plain QWidget does not react to Esc by itself, unlike a dialog. With a modifier such as
    // Shift, the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmContas::hideEvent(QHideEvent *event)
{
    // Other windows read the account list again from here on.
    recarregar();
    emit fechada();
    QWidget::hideEvent(event);
}
