/*
 * Runs the mailbox check and shows its progress, log and resulting list of invalid addresses in
 * one window. A check starts from the button or from a timer that clicks the same button; the
 * options are saved, copied into the checker and run, and the checker reports back through the
 * panel methods at the end. Grid actions write to the database and then reread the grid instead of
 * patching rows. The widgets must exist before signals are connected, and the time of the last
 * check is shared by manual and timed runs.
 */
#include "TfrmMensagens.h"

#include "MontagemMensagens.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "base/Util.h"
#include "mail/BaseNegativaPropria.h"
#include "mail/OpcoesChecagem.h"
#include "shell/Janelas.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

// The checker receives this object as its panel before any widget exists, so the widgets have to
// be built in the body before a check can run.
TfrmMensagens::TfrmMensagens(TdtmPrincipal &dtm, ServicoSync &sync, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dtm(dtm), m_sync(sync), m_checagem(dtm, *this, &sync)
{
    setObjectName(QStringLiteral("frmMensagens"));
    setWindowTitle(QStringLiteral("Checagem de e-mails"));
    resize(980, 680);
    MontagemMensagens::montar(*this);
    // Lets eventFilter see key presses in the grid before the grid handles them.
    gridEmails->installEventFilter(this);

    connect(btnChecar, &QPushButton::clicked, this, &TfrmMensagens::btnChecarClick);
    // The button goes away at once, so one scan is cancelled only once; iniciarVarredura shows it
    // again for the next.
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_checagem.cancelar();
        btnCancelar->hide();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        salvarConfigs(true);
        close();
    });
    connect(btnConfigurarContas, &QPushButton::clicked, this, [this] {
        if (m_abrirContas)
            m_abrirContas();
    });
    connect(btnApagarTudo, &QPushButton::clicked, this, &TfrmMensagens::apagarTudo);
    // Connected to clicked, not toggled: setting a box from code does not reload the grid.
    for (QCheckBox *c : {ckbPermanentes, ckbRelativos, ckbDescadastrados})
        connect(c, &QCheckBox::clicked, this, &TfrmMensagens::abrirGrid);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TfrmMensagens::pesquisar);
    connect(gridEmails->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmMensagens::ordenarPor);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmMensagens::excluirSelecionado);
    connect(btnNovoDescadastramento, &QPushButton::clicked, this,
            &TfrmMensagens::novoDescadastramento);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmMensagens::abrirNoDataView);
    connect(btnSalvarConfiguracoes, &QPushButton::clicked, this, [this] { salvarConfigs(false); });
    // Also fires when carregarConfigs puts a different address in the field, which keeps the
    // unsubscribe texts in step with it.
    connect(edtEmail, &QLineEdit::textChanged, this,
            &TfrmMensagens::atualizarTextosDescadastramento);
    // Empty callbacks disable both buttons until the owner of the window supplies real ones.
    setAbrirContas({});
    setAbrirDataView({});

    // Counting from start-up keeps the first timed check from treating the missing previous run as
    // overdue.
    gLastCheck = agora();
    tmAutoCheck = new QTimer(this);
    tmAutoCheck->setObjectName(QStringLiteral("tmAutoCheck"));
    tmAutoCheck->setInterval(ChecagemRetornos::kIntervaloTimerMs);
    connect(tmAutoCheck, &QTimer::timeout, this, &TfrmMensagens::autoCheck);
    tmAutoCheck->start();
    mostrarFocoDosBotoesPlanos(this);
}

TfrmMensagens::~TfrmMensagens() = default;

void TfrmMensagens::setAbrirContas(std::function<void()> abrir)
{
    m_abrirContas = std::move(abrir);
    btnConfigurarContas->setEnabled(bool(m_abrirContas));
}

void TfrmMensagens::setAbrirDataView(FuncaoDataView abrir)
{
    m_abrirDataView = std::move(abrir);
    btnSalvar->setEnabled(bool(m_abrirDataView));
}

void TfrmMensagens::abrir()
{
    show();
    raise();
    activateWindow();
}

void TfrmMensagens::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimized window.
    // Reloading then would overwrite options being edited.
    if (event->spontaneous())
        return;
    carregarConfigs();
    atualizarDadosEmails();
    abrirGrid();
    exibirDica(QStringLiteral("20202604"), MontagemMensagens::dica(), 450);
    pgcMain->setCurrentIndex(0);
}

// Ignoring the event keeps the object and its timer alive, so timed checks go on while the window
// is hidden.
void TfrmMensagens::closeEvent(QCloseEvent *event)
{
    // Lives as long as the program: closing only hides it.
    event->ignore();
    hide();
}

bool TfrmMensagens::eventFilter(QObject *watched, QEvent *event)
{
    // Delete in the grid removes the current row's record; returning true stops the key from
    // reaching the grid as well.
    if (watched == gridEmails && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        excluirSelecionado();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// An option with no stored value leaves its widget as it is; the two rule lists are always
// replaced, even by empty text.
void TfrmMensagens::carregarConfigs()
{
    const OpcoesChecagem o = OpcoesChecagem::ler(m_dtm);
    if (o.tempo)
        cmbTempo->setCurrentIndex(*o.tempo);
    if (o.maximo)
        edtMaximoMsg->setText(*o.maximo);
    if (o.dias)
        cmbDias->setCurrentIndex(*o.dias);
    if (o.apagar)
        ckbApagar->setChecked(*o.apagar);
    if (o.emailDescadastramento)
        edtEmail->setText(*o.emailDescadastramento);
    mmoAssuntos->setPlainText(o.assuntos);
    mmoCorpo->setPlainText(o.corpo);
}

void TfrmMensagens::salvarConfigs(bool silencioso)
{
    const OpcoesChecagem o{.tempo = cmbTempo->currentIndex(),
                           .maximo = edtMaximoMsg->text(),
                           .dias = cmbDias->currentIndex(),
                           .apagar = ckbApagar->isChecked(),
                           .emailDescadastramento = edtEmail->text(),
                           .assuntos = mmoAssuntos->toPlainText(),
                           .corpo = mmoCorpo->toPlainText()};
    try {
        // A failed write returns before the confirmation, so the message appears only after the
        // options were stored.
        o.gravar(m_dtm);
    } catch (const std::exception &) {
        return;
    }
    if (!silencioso)
        exibirInfo(QStringLiteral("Configurações de checagem atualizadas"));
}

void TfrmMensagens::btnChecarClick()
{
    pgcMain->setCurrentIndex(0);
    salvarConfigs(true);
    executarValidacao();
}

// Without accounts it only offers to open their window and leaves the timer and log untouched.
// Otherwise it runs the whole check before returning, with the timer stopped and the button
// disabled; autoCheck also reads that disabled state as a sign that a check is running.
void TfrmMensagens::executarValidacao()
{
    if (m_dtm.consultarContas().linhas.isEmpty()) {
        if (perguntar(QStringLiteral("Você ainda não configurou nenhuma conta de e-mail para ser "
                                     "checada. Deseja configurar agora?")) == mrYes &&
            m_abrirContas)
            m_abrirContas();
        return;
    }
    lstLog->clear();
    tmAutoCheck->stop();
    pnTrabalhando->show();
    bombear();
    btnChecar->setEnabled(false);
    // The options come from the widgets as they stand, not from the stored settings.
    OpcoesVarredura &o = m_checagem.opcoes();
    o.forcarCompleta = ckbForcar->isChecked();
    o.maximoPorConta = edtMaximoMsg->text();
    o.diasLimite = cmbDias->currentText();
    o.apagarAoFinal = ckbApagar->isChecked();
    try {
        // Exceptions must not leave here, or the steps below would be skipped and the button and
        // timer would stay off.
        m_checagem.executar();
    } catch (const std::exception &) {
        // Each account's errors are the session's; what gets here ends the run.
    }
    // Forcing a full check applies to one run and has to be ticked again for the next.
    ckbForcar->setChecked(false);
    btnChecar->setEnabled(true);
    pnTrabalhando->hide();
    atualizarDadosEmails();
    // Set at the end of the run, so the interval counts from when the check finished, however long
    // it took.
    gLastCheck = agora();
    tmAutoCheck->start();
}

void TfrmMensagens::autoCheck()
{
    // The interval is read from the combo box, so a new choice counts even before it is saved.
    // Going through click gives a timed run the same steps as a manual one, including the saving
    // of options.
    if (btnChecar->isEnabled() &&
        ChecagemRetornos::checagemDevida(cmbTempo->currentIndex(), gLastCheck, agora()))
        btnChecar->click();
}

void TfrmMensagens::setLogGeral(const QString &mensagem, CorLog cor)
{
    // With the box unticked the line is dropped, not just left unscrolled, and ticking it later
    // does not bring it back.
    if (!ckbGridRolar->isChecked())
        return;
    auto *item = new QListWidgetItem(linhaDoLog(mensagem, agora()));
    if (cor != CorLog::Padrao)
        item->setForeground(QColor(QRgb(rgbDaCor(cor))));
    lstLog->addItem(item);
    lstLog->scrollToItem(item);
    lstLog->viewport()->update();
}

void TfrmMensagens::atualizarDadosEmails()
{
    try {
        // A counter that comes back empty leaves its label with the previous number.
        const auto c = BaseNegativaPropria::contadores(m_sync.qtdEmailsOnline());
        if (c.seu)
            lbSeu->setText(formatarContador(*c.seu));
        if (c.online)
            lbOnline->setText(formatarContador(*c.online));
        lbTotalContas->setText(formatarContador(m_dtm.consultarContas().linhas.size()));
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
}

QString TfrmMensagens::sqlGrid() const
{
    return TdtmPrincipal::sqlEmailsInvalidosProprios(tiposFiltrados());
}

QList<int> TfrmMensagens::tiposFiltrados() const
{
    return BaseNegativaPropria::tiposFiltrados(
        ckbPermanentes->isChecked(), ckbRelativos->isChecked(), ckbDescadastrados->isChecked());
}

void TfrmMensagens::abrirGrid()
{
    QList<QVariantList> linhas;
    try {
        // The rows are read before the grid is touched, so on an error the old contents stay
        // visible.
        linhas = BaseNegativaPropria::linhas(m_dtm, tiposFiltrados());
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return;
    }
    // With sorting on, a row could move as soon as its sort cell is set, and the remaining cells
    // would land in other rows.
    gridEmails->setSortingEnabled(false);
    gridEmails->clearContents();
    gridEmails->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i) {
        for (int c = 0; c < linhas[i].size(); ++c) {
            auto *item = new QTableWidgetItem;
            // An invalid value still gets an item, which shows as an empty cell.
            if (linhas[i][c].isValid())
                item->setData(Qt::DisplayRole, linhas[i][c]);
            gridEmails->setItem(i, c, item);
        }
    }
    // Applies the last clicked column again after a reload; -1 means no header was clicked yet and
    // keeps the order of the query.
    if (m_colunaOrdem >= 0)
        gridEmails->sortItems(m_colunaOrdem,
                              m_ordemDescendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfrmMensagens::ordenarPor(int coluna)
{
    // Must come before m_colunaOrdem changes. Clicking column 2 three times gives ascending,
    // descending, ascending; clicking column 3 next starts ascending again.
    m_ordemDescendente = coluna == m_colunaOrdem && !m_ordemDescendente;
    m_colunaOrdem = coluna;
    const Qt::SortOrder ordem = m_ordemDescendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    gridEmails->sortItems(coluna, ordem);
    gridEmails->horizontalHeader()->setSortIndicatorShown(true);
    gridEmails->horizontalHeader()->setSortIndicator(coluna, ordem);
}

// Goes to the first row, in the order shown, whose first column starts with the text, ignoring
// case: "ana" finds "Ana@...". Without a match the current row stays.
void TfrmMensagens::pesquisar()
{
    const QString texto = edtPesquisa->text();
    for (int r = 0; r < gridEmails->rowCount(); ++r) {
        const QTableWidgetItem *item = gridEmails->item(r, 0);
        if (item && item->text().startsWith(texto, Qt::CaseInsensitive)) {
            gridEmails->setCurrentCell(r, 0);
            gridEmails->scrollToItem(item);
            return;
        }
    }
}

void TfrmMensagens::excluirSelecionado()
{
    const int linha = gridEmails->currentRow();
    // currentRow is -1 when no row is current.
    if (linha < 0 || !gridEmails->item(linha, 0))
        return;
    if (perguntar(QStringLiteral("Apagar o registro selecionado?")) != mrYes)
        return;
    try {
        // The text of the first column is the key of the record to delete.
        m_dtm.excluirEmailInvalido(gridEmails->item(linha, 0)->text());
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
    // Reread after an error too, so the grid shows what the database really holds.
    abrirGrid();
}

void TfrmMensagens::apagarTudo()
{
    if (perguntar(QStringLiteral("Tem certeza? Todos os e-mails inválidos detectados por suas "
                                 "contas de e-mail serão descartados")) != mrYes)
        return;
    try {
        m_dtm.apagarEmailsInvalidosProprios();
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
    abrirGrid();
    atualizarDadosEmails();
}

void TfrmMensagens::novoDescadastramento()
{
    const QString resposta =
        lerValor(QStringLiteral("Novo e-mail de descadastramento:"), QString());
    try {
        // A false result means there is nothing new to show, so the reload is skipped.
        if (!BaseNegativaPropria::incluirDescadastramento(m_dtm, resposta))
            return;
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
    abrirGrid();
}

void TfrmMensagens::abrirNoDataView()
{
    if (!m_abrirDataView)
        return;
    QStringList titulos;
    for (int c = 0; c < gridEmails->columnCount(); ++c)
        titulos << gridEmails->horizontalHeaderItem(c)->text();
    QList<QStringList> linhas;
    for (int r = 0; r < gridEmails->rowCount(); ++r) {
        QStringList l;
        // A cell without an item becomes an empty string, so each row has as many values as there
        // are titles.
        for (int c = 0; c < gridEmails->columnCount(); ++c)
            l << (gridEmails->item(r, c) ? gridEmails->item(r, c)->text() : QString());
        linhas << l;
    }
    m_abrirDataView(titulos, linhas);
}

void TfrmMensagens::atualizarTextosDescadastramento()
{
    mmoOpcao1->setPlainText(ChecagemRetornos::textoOpcao1(edtEmail->text()));
    edtOpcao2->setText(ChecagemRetornos::textoOpcao2(edtEmail->text()));
}

void TfrmMensagens::iniciarVarredura(int maximo)
{
    // A range of 0 to 0 would turn the bar into a busy indicator, so a maximum of 0 becomes 1.
    // With 40, it takes 40 calls of avancar to fill it.
    pbProgresso->setRange(0, std::max(maximo, 1));
    pbProgresso->setValue(0);
    pbProgresso->show();
    btnCancelar->show();
}

void TfrmMensagens::avancar()
{
    pbProgresso->setValue(pbProgresso->value() + 1);
}

void TfrmMensagens::terminarVarredura()
{
    pbProgresso->hide();
    btnCancelar->hide();
}

void TfrmMensagens::baseNegativaAtualizada()
{
    abrirGrid();
    // The box that lets log lines in also decides whether the grid follows to its last row.
    if (ckbGridRolar->isChecked() && gridEmails->rowCount() > 0)
        gridEmails->scrollToBottom();
}

void TfrmMensagens::mostrarLbSync(bool visivel)
{
    lbSync->setVisible(visivel);
    bombear();
}
