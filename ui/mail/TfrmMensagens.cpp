#include "TfrmMensagens.h"

#include "base/Ambiente.h"
#include "base/EnderecosWeb.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "base/Util.h"
#include "mail/ClassificacaoRetorno.h"
#include "shell/Janelas.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "validation/FilterChain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAjudaForcar = QStringLiteral(
    "FORÇAR CHECAGEM COMPLETA \\n\\nA cada checagem nas suas contas de e-mail, para evitar "
    "consumir tráfego e processamento desnecessariamente, o Tarvimel tentará baixar somente "
    "mensagens que ainda não foram lidas. \\n\\nCaso tenha havido uma interrupção / "
    "cancelamento em uma checagem anterior, ou se você quiser garantiar que todas as mensagens "
    "recentes sejam verificadas, até o limite de dias que estiver configurado, marque então essa "
    "opção. Uma vez que a a checagem forçada for feita em todas as suas contas de e-mail "
    "configuradas, essa opção será desmarcada automaticamente.");

const QString kAjudaBase = QStringLiteral(
    "Base negativa de e-mails \\n\\nA ideia é a seguinte: após validar uma base de e-mails, "
    "você provavelmente vai usar algum software ou serviço para enviar uma campanha por e-mail. "
    "Após o envio da mensagem, você pode usar esse módulo do Tarvimel para ele identicar "
    "e-mails inexistentes ou indisponíveis retornados com erro. \\n\\nEssa valiosa base negativa "
    "de e-mails será usada nas próximas validações que você fizer, para eliminar e-mails "
    "seguramente inválidos. \\n\\nSe a configuração de colaboração de dados estiver ativa, o "
    "Tarvimel também irá baixar uma imensa base online de e-mails inválidos identificados por "
    "outros clientes do produto, e essa base online juntamente com os dados identificados pelas "
    "suas próprias contas aumetarão bastante a eficiência de validação, sendo um processo que "
    "vai ficando mais otimizado na medida em que você vai usando ele mais vezes");

const QString kAjudaFiltros = QStringLiteral(
    "Filtros: \\n\\nPermanentes: E-mails inexistentes, domínio inexistente etc. \\n\\nRelativos: "
    "Caixa de e-mail cheia, falhas de conexão e outros problemas que podem não ser por conta do "
    "e-mail não existir \\n\\nDescadastramentos: Solicitações de descadastramento recebidas");

const QString kDica = QStringLiteral(
    "Checagem de retornos \\n\\nAtenção: nem toda conta de e-mail é compatível com esse módulo "
    "de checagem.\\n\\nSe você inserir as configurações de sua conta de e-mail e o Tarvimel não "
    "conseguir baixar as mensagens, provavelmente é porque seu provedor de e-mails não é "
    "compatível e não temos como fazer mágica para fazer o Tarvimel baixar as suas mensagens."
    "\\n\\nRestarão todos os outros módulos de validação de e-mails. Não vamos investigar o motivo "
    "de uma ou outra conta de e-mail que não consegue ser conectada por esse módulo de checagem. "
    "Quem fornece sua conta de e-mail não somos nós, então busque também o suporte de quem a "
    "fornece. Esse módulo é uma cortesia e não damos nenhuma garantia sobre ele funcionar agora "
    "ou continuar funcionando no futuro.");

template <typename T> T *nomeado(T *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

QPushButton *botao(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *b = nomeado(new QPushButton(texto, pai), nome);
    b->setAutoDefault(false);
    return b;
}

QToolButton *botaoAjuda(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *b = nomeado(new QToolButton(pai), nome);
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("Ajuda"));
    QObject::connect(b, &QToolButton::clicked, b, [texto] { exibirAjuda(texto); });
    return b;
}

QLabel *rotulo(const QString &texto, QWidget *pai, bool negrito = false)
{
    auto *l = new QLabel(texto, pai);
    l->setWordWrap(true);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

TfrmMensagens::TfrmMensagens(TdtmPrincipal &dtm, ServicoSync &sync, QWidget *parent)
    : QWidget(parent, Qt::Window), m_dtm(dtm), m_sync(sync), m_checagem(dtm, *this, &sync)
{
    setObjectName(QStringLiteral("frmMensagens"));
    setWindowTitle(QStringLiteral("Checagem de e-mails"));
    resize(980, 680);

    btnChecar = botao(QStringLiteral("btnChecar"), QStringLiteral("Checar erros retornados"), this);
    btnCancelar = botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), this);
    btnCancelar->hide();
    ckbForcar = nomeado(new QCheckBox(QStringLiteral("Forçar checagem completa"), this),
                        QStringLiteral("ckbForcar"));
    btnAjudaForcar = botaoAjuda(QStringLiteral("btnAjudaForcar"), kAjudaForcar, this);
    pbProgresso = nomeado(new QProgressBar(this), QStringLiteral("pbProgresso"));
    pbProgresso->hide();
    manterLugarQuandoOculto(pbProgresso);
    lbSync = nomeado(rotulo(ServicoSync::textoLbSync(), this), QStringLiteral("lbSync"));
    lbSync->hide();
    pnTrabalhando = nomeado(rotulo(QStringLiteral("Trabalhando..."), this, true),
                            QStringLiteral("pnTrabalhando"));
    pnTrabalhando->hide();
    btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar"), this);

    auto *topo = new QHBoxLayout;
    topo->addWidget(btnChecar);
    topo->addWidget(btnCancelar);
    topo->addWidget(ckbForcar);
    topo->addWidget(btnAjudaForcar);
    topo->addWidget(pbProgresso, 1);
    topo->addWidget(pnTrabalhando);
    topo->addWidget(btnFechar);

    pgcMain = nomeado(new QTabWidget(this), QStringLiteral("pgcMain"));
    pgcMain->addTab(criarPaginaBase(), QStringLiteral("Base negativa de e-mails"));
    pgcMain->addTab(criarPaginaConfiguracoes(), QStringLiteral("Configurações"));
    pgcMain->addTab(criarPaginaDescadastramentos(), QStringLiteral("Descadastramentos"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(lbSync);
    layout->addWidget(pgcMain, 1);

    connect(btnChecar, &QPushButton::clicked, this, &TfrmMensagens::btnChecarClick);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        m_checagem.cancelar();
        btnCancelar->hide();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        salvarConfigs(true);
        close();
    });

    gLastCheck = agora();
    tmAutoCheck = nomeado(new QTimer(this), QStringLiteral("tmAutoCheck"));
    tmAutoCheck->setInterval(ChecagemRetornos::kIntervaloTimerMs);
    connect(tmAutoCheck, &QTimer::timeout, this, &TfrmMensagens::autoCheck);
    tmAutoCheck->start();
    mostrarFocoDosBotoesPlanos(this);
}

TfrmMensagens::~TfrmMensagens() = default;

QWidget *TfrmMensagens::criarPaginaBase()
{
    auto *p = new QWidget(this);
    lbSeu = nomeado(new QLabel(p), QStringLiteral("lbSeu"));
    lbOnline = nomeado(new QLabel(p), QStringLiteral("lbOnline"));
    lbTotalContas = nomeado(new QLabel(p), QStringLiteral("lbTotalContas"));
    btnAjudaBase = botaoAjuda(QStringLiteral("btnAjudaBase"), kAjudaBase, p);
    btnConfigurarContas =
        botao(QStringLiteral("btnConfigurarContas"), QStringLiteral("Configurar contas"), p);
    btnApagarTudo = botao(QStringLiteral("btnApagarTudo"), QStringLiteral("Apagar tudo"), p);
    auto *contadores = new QHBoxLayout;
    contadores->addWidget(new QLabel(QStringLiteral("De suas contas:"), p));
    contadores->addWidget(lbSeu);
    contadores->addSpacing(16);
    contadores->addWidget(new QLabel(QStringLiteral("BD online do Tarvimel:"), p));
    contadores->addWidget(lbOnline);
    contadores->addSpacing(16);
    contadores->addWidget(new QLabel(QStringLiteral("Contas de e-mail configuradas:"), p));
    contadores->addWidget(lbTotalContas);
    contadores->addWidget(btnAjudaBase);
    contadores->addStretch(1);
    contadores->addWidget(btnConfigurarContas);
    contadores->addWidget(btnApagarTudo);

    ckbPermanentes =
        nomeado(new QCheckBox(QStringLiteral("Permanentes"), p), QStringLiteral("ckbPermanentes"));
    ckbRelativos =
        nomeado(new QCheckBox(QStringLiteral("Relativos"), p), QStringLiteral("ckbRelativos"));
    ckbDescadastrados = nomeado(new QCheckBox(QStringLiteral("Descadastrados"), p),
                                QStringLiteral("ckbDescadastrados"));
    btnAjudaFiltros = botaoAjuda(QStringLiteral("btnAjudaFiltros"), kAjudaFiltros, p);
    edtPesquisa = nomeado(new QLineEdit(p), QStringLiteral("edtPesquisa"));
    edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar e-mail (Enter)"));
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Filtros:"), p));
    filtros->addWidget(ckbPermanentes);
    filtros->addWidget(ckbRelativos);
    filtros->addWidget(ckbDescadastrados);
    filtros->addWidget(btnAjudaFiltros);
    filtros->addStretch(1);
    filtros->addWidget(edtPesquisa);

    gridEmails = nomeado(new QTableWidget(p), QStringLiteral("gridEmails"));
    gridEmails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridEmails->setSelectionMode(QAbstractItemView::SingleSelection);
    gridEmails->verticalHeader()->hide();
    gridEmails->verticalHeader()->setDefaultSectionSize(gridEmails->fontMetrics().height() + 8);
    gridEmails->horizontalHeader()->setSectionsClickable(true);
    gridEmails->installEventFilter(this);
    QStringList titulos;
    for (const auto &c : TdtmPrincipal::camposEmailsInvalidosProprios()) {
        if (c.visivel)
            titulos << c.titulo;
    }
    gridEmails->setColumnCount(int(titulos.size()));
    gridEmails->setHorizontalHeaderLabels(titulos);
    gridEmails->horizontalHeader()->setStretchLastSection(true);
    gridEmails->setColumnWidth(0, 260);
    gridEmails->setColumnWidth(2, 200);
    gridEmails->setColumnWidth(3, 220);

    btnExcluir = botao(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), p);
    btnNovoDescadastramento = botao(QStringLiteral("btnNovoDescadastramento"),
                                    QStringLiteral("Novo descadastramento"), p);
    btnSalvar = botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), p);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnExcluir);
    botoes->addWidget(btnNovoDescadastramento);
    botoes->addStretch(1);
    botoes->addWidget(btnSalvar);

    auto *cima = new QWidget(p);
    auto *lc = new QVBoxLayout(cima);
    lc->setContentsMargins(0, 0, 0, 0);
    lc->addLayout(contadores);
    lc->addLayout(filtros);
    lc->addWidget(gridEmails, 1);
    lc->addLayout(botoes);

    ckbGridRolar =
        nomeado(new QCheckBox(QStringLiteral("Rolar grid para baixo a cada nova mensagem"), p),
                QStringLiteral("ckbGridRolar"));
    ckbGridRolar->setChecked(true);
    lstLog = nomeado(new QListWidget(p), QStringLiteral("lstLog"));
    auto *baixo = new QWidget(p);
    auto *lb = new QVBoxLayout(baixo);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(ckbGridRolar);
    lb->addWidget(lstLog, 1);

    auto *divisor = new QSplitter(Qt::Vertical, p);
    divisor->addWidget(cima);
    divisor->addWidget(baixo);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(p);
    layout->addWidget(divisor);

    connect(btnConfigurarContas, &QPushButton::clicked, this, [this] {
        if (m_abrirContas)
            m_abrirContas();
    });
    connect(btnApagarTudo, &QPushButton::clicked, this, [this] {
        if (perguntar(QStringLiteral("Tem certeza? Todos os e-mails inválidos detectados por suas "
                                     "contas de e-mail serão descartados")) != mrYes)
            return;
        try {
            m_dtm.apagarTabela(TdtmPrincipal::kTbEmailsInvalidos);
        } catch (const ErroTarvimel &e) {
            exibirErro(e.mensagem());
        }
        abrirGrid();
        atualizarDadosEmails();
    });
    for (QCheckBox *c : {ckbPermanentes, ckbRelativos, ckbDescadastrados})
        connect(c, &QCheckBox::clicked, this, &TfrmMensagens::abrirGrid);
    connect(edtPesquisa, &QLineEdit::returnPressed, this, &TfrmMensagens::pesquisar);
    connect(gridEmails->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmMensagens::ordenarPor);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmMensagens::excluirSelecionado);
    connect(btnNovoDescadastramento, &QPushButton::clicked, this,
            &TfrmMensagens::novoDescadastramento);
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        if (!m_abrirDataView)
            return;
        QStringList titulos;
        for (int c = 0; c < gridEmails->columnCount(); ++c)
            titulos << gridEmails->horizontalHeaderItem(c)->text();
        QList<QStringList> linhas;
        for (int r = 0; r < gridEmails->rowCount(); ++r) {
            QStringList l;
            for (int c = 0; c < gridEmails->columnCount(); ++c)
                l << (gridEmails->item(r, c) ? gridEmails->item(r, c)->text() : QString());
            linhas << l;
        }
        m_abrirDataView(titulos, linhas);
    });
    setAbrirContas({});
    setAbrirDataView({});
    return p;
}

QWidget *TfrmMensagens::criarPaginaConfiguracoes()
{
    auto *p = new QWidget(this);
    cmbTempo = nomeado(new QComboBox(p), QStringLiteral("cmbTempo"));
    cmbTempo->addItems(ChecagemRetornos::itensTempo());
    edtMaximoMsg = nomeado(new QLineEdit(QStringLiteral("500"), p), QStringLiteral("edtMaximoMsg"));
    edtMaximoMsg->setToolTip(QStringLiteral("Use 0 (zero) para não definir limites"));
    cmbDias = nomeado(new QComboBox(p), QStringLiteral("cmbDias"));
    cmbDias->addItems(ChecagemRetornos::itensDias());
    ckbApagar = nomeado(new QCheckBox(QStringLiteral("Apagar mensagens de erro após checadas"), p),
                        QStringLiteral("ckbApagar"));
    btnSalvarConfiguracoes =
        botao(QStringLiteral("btnSalvarConfiguracoes"), QStringLiteral("Salvar configurações"), p);
    mmoAssuntos = nomeado(new QPlainTextEdit(p), QStringLiteral("mmoAssuntos"));
    mmoCorpo = nomeado(new QPlainTextEdit(p), QStringLiteral("mmoCorpo"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Checar mensagens retornadas a cada:"), cmbTempo);
    form->addRow(QStringLiteral("Máximo de mensagens checadas por conta de e-mail: "),
                 edtMaximoMsg);
    form->addRow(QStringLiteral("Ignorar mensagens com mais de:"), cmbDias);
    form->addRow(ckbApagar);
    form->addRow(rotulo(
        QStringLiteral("Não apagará as mensagens que não forem detectadas como retornos de erro"),
        p));

    auto *regras = nomeado(new QTabWidget(p), QStringLiteral("pgcRegras"));
    regras->addTab(mmoAssuntos, QStringLiteral("Assunto"));
    regras->addTab(mmoCorpo, QStringLiteral("Corpo da mensagem"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnSalvarConfiguracoes);
    auto *layout = new QVBoxLayout(p);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addWidget(rotulo(QStringLiteral("Exclusão personalizada"), p, true));
    layout->addWidget(rotulo(QStringLiteral("Aproveite e elimine respostas automáticas e até SPAMs "
                                            "das mensagens checadas!"),
                             p));
    layout->addWidget(regras, 1);
    layout->addLayout(botoes);

    connect(btnSalvarConfiguracoes, &QPushButton::clicked, this, [this] { salvarConfigs(false); });
    return p;
}

QWidget *TfrmMensagens::criarPaginaDescadastramentos()
{
    auto *p = new QWidget(this);
    edtEmail = nomeado(new QLineEdit(p), QStringLiteral("edtEmail"));
    mmoOpcao1 = nomeado(new QPlainTextEdit(p), QStringLiteral("mmoOpcao1"));
    mmoOpcao1->setReadOnly(true);
    mmoOpcao1->setPlainText(ChecagemRetornos::textoOpcao1({}));
    edtOpcao2 = nomeado(new QLineEdit(p), QStringLiteral("edtOpcao2"));
    edtOpcao2->setReadOnly(true);
    btnAjudaDescadastramento =
        nomeado(new QToolButton(p), QStringLiteral("btnAjudaDescadastramento"));
    btnAjudaDescadastramento->setText(QStringLiteral("?"));
    btnAjudaDescadastramento->setToolTip(QStringLiteral("Ajuda"));

    auto *linhaEmail = new QHBoxLayout;
    linhaEmail->addWidget(edtEmail, 1);
    linhaEmail->addWidget(btnAjudaDescadastramento);
    auto *layout = new QVBoxLayout(p);
    layout->addWidget(rotulo(QStringLiteral("O Tarvimel pode agregar automaticamente pedidos de "
                                            "descadastramento recebidos por suas contas de e-mail"),
                             p, true));
    layout->addWidget(rotulo(
        QStringLiteral("Informe o e-mail por onde você quer receber os descadastramentos:"), p));
    layout->addLayout(linhaEmail);
    layout->addWidget(
        rotulo(QStringLiteral("Opção 1: Use esse texto no código-fonte de suas mensagens:"), p));
    layout->addWidget(mmoOpcao1);
    layout->addWidget(rotulo(QStringLiteral("Opção 2: Use um texto de sua escolha para o "
                                            "descadastramento, colocando em algum lugar o "
                                            "seguinte link:"),
                             p));
    layout->addWidget(edtOpcao2);
    layout->addStretch(1);

    connect(edtEmail, &QLineEdit::textChanged, this,
            &TfrmMensagens::atualizarTextosDescadastramento);
    connect(btnAjudaDescadastramento, &QToolButton::clicked, this, [] {
        abrirEnderecoDoAjuste(QStringLiteral("web"), QStringLiteral("ajuda_descadastramento"),
                              QStringLiteral("Ajuda sobre links de descadastramento"));
    });
    return p;
}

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
    if (event->spontaneous())
        return;
    carregarConfigs();
    atualizarDadosEmails();
    abrirGrid();
    exibirDica(QStringLiteral("20202604"), kDica, 450);
    pgcMain->setCurrentIndex(0);
}

void TfrmMensagens::closeEvent(QCloseEvent *event)
{
    // Lives as long as the program: closing only hides it.
    event->ignore();
    hide();
}

bool TfrmMensagens::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gridEmails && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        excluirSelecionado();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmMensagens::carregarConfigs()
{
    const auto valor = [this](QLatin1String nome, QString &v) {
        v = m_dtm.valorConfig(nome);
        return !v.isEmpty();
    };
    const auto indice = [](const QString &v, const QComboBox *cmb, int &i) {
        bool ok = false;
        i = v.toInt(&ok);
        return ok && i >= 0 && i < cmb->count();
    };
    // The settings in their order; the first one missing or unreadable ends the loading.
    const auto opcoes = [&] {
        QString v;
        int i = 0;
        if (!valor(ChecagemRetornos::kCheckMinutes, v) || !indice(v, cmbTempo, i))
            return;
        cmbTempo->setCurrentIndex(i);
        if (!valor(ChecagemRetornos::kCheckMax, v))
            return;
        edtMaximoMsg->setText(v);
        if (!valor(ChecagemRetornos::kCheckDays, v) || !indice(v, cmbDias, i))
            return;
        cmbDias->setCurrentIndex(i);
        if (!valor(ChecagemRetornos::kCheckDelete, v))
            return;
        ckbApagar->setChecked(v == QLatin1String("-1"));
        if (!valor(ChecagemRetornos::kCheckUnsubscribe, v))
            return;
        edtEmail->setText(v);
    };
    opcoes();
    const auto linhas = [](const QStringList &l) {
        QStringList r;
        for (const QString &s : l)
            r << s.trimmed();
        return r.join(u'\n');
    };
    mmoAssuntos->setPlainText(linhas(m_dtm.gConfigSubject));
    mmoCorpo->setPlainText(linhas(m_dtm.gConfigBody));
}

void TfrmMensagens::salvarConfigs(bool silencioso)
{
    try {
        m_dtm.definirConfig(ChecagemRetornos::kCheckMinutes,
                            QString::number(cmbTempo->currentIndex()));
        m_dtm.definirConfig(ChecagemRetornos::kCheckMax, edtMaximoMsg->text());
        m_dtm.definirConfig(ChecagemRetornos::kCheckDays, QString::number(cmbDias->currentIndex()));
        m_dtm.definirConfig(ChecagemRetornos::kCheckDelete,
                            ckbApagar->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
        m_dtm.definirConfig(ChecagemRetornos::kCheckUnsubscribe, edtEmail->text());
        m_dtm.gConfigSubject = mmoAssuntos->toPlainText().split(u'\n');
        m_dtm.gConfigBody = mmoCorpo->toPlainText().split(u'\n');
        m_dtm.saveConfig();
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
    OpcoesVarredura &o = m_checagem.opcoes();
    o.forcarCompleta = ckbForcar->isChecked();
    o.maximoPorConta = edtMaximoMsg->text();
    o.diasLimite = cmbDias->currentText();
    o.apagarAoFinal = ckbApagar->isChecked();
    try {
        m_checagem.executar();
    } catch (const std::exception &) {
        // Each account's errors are the session's; what gets here ends the run.
    }
    ckbForcar->setChecked(false);
    btnChecar->setEnabled(true);
    pnTrabalhando->hide();
    atualizarDadosEmails();
    gLastCheck = agora();
    tmAutoCheck->start();
}

void TfrmMensagens::autoCheck()
{
    if (btnChecar->isEnabled() &&
        ChecagemRetornos::checagemDevida(cmbTempo->currentIndex(), gLastCheck, agora()))
        btnChecar->click();
}

void TfrmMensagens::setLogGeral(const QString &mensagem, CorLog cor)
{
    if (!ckbGridRolar->isChecked())
        return;
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    auto *item = new QListWidgetItem(local.toString(agora(), QLocale::ShortFormat) +
                                     QStringLiteral(" - ") + mensagem);
    if (cor != CorLog::Padrao)
        item->setForeground(QColor(QRgb(rgbDaCor(cor))));
    lstLog->addItem(item);
    lstLog->scrollToItem(item);
    lstLog->viewport()->update();
}

void TfrmMensagens::atualizarDadosEmails()
{
    try {
        const QStringList q = m_sync.qtdEmailsOnline();
        for (const QString &l : q) {
            const qint64 n = l.section(u'=', 1).toLongLong();
            (l.startsWith(QLatin1String("seu=")) ? lbSeu : lbOnline)->setText(formatarContador(n));
        }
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
    QList<int> tipos;
    if (ckbPermanentes->isChecked())
        tipos << ClassificacaoRetorno::kPermanente;
    if (ckbRelativos->isChecked())
        tipos << ClassificacaoRetorno::kTemporario;
    if (ckbDescadastrados->isChecked())
        tipos << ClassificacaoRetorno::kDescadastramento;
    return tipos;
}

void TfrmMensagens::abrirGrid()
{
    TdtmPrincipal::ResultadoConsulta r;
    try {
        r = m_dtm.consultarEmailsInvalidosProprios(tiposFiltrados());
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return;
    }
    QList<int> colunas;
    for (const auto &c : TdtmPrincipal::camposEmailsInvalidosProprios()) {
        if (c.visivel)
            colunas << int(r.colunas.indexOf(c.campo));
    }
    gridEmails->setSortingEnabled(false);
    gridEmails->clearContents();
    gridEmails->setRowCount(int(r.linhas.size()));
    for (int i = 0; i < r.linhas.size(); ++i) {
        for (int c = 0; c < colunas.size(); ++c) {
            auto *item = new QTableWidgetItem;
            if (colunas[c] >= 0)
                item->setData(Qt::DisplayRole, r.linhas[i][colunas[c]].isNull()
                                                   ? QVariant(QString())
                                                   : r.linhas[i][colunas[c]]);
            gridEmails->setItem(i, c, item);
        }
    }
    if (m_colunaOrdem >= 0)
        gridEmails->sortItems(m_colunaOrdem,
                              m_ordemDescendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfrmMensagens::ordenarPor(int coluna)
{
    m_ordemDescendente = coluna == m_colunaOrdem && !m_ordemDescendente;
    m_colunaOrdem = coluna;
    const Qt::SortOrder ordem = m_ordemDescendente ? Qt::DescendingOrder : Qt::AscendingOrder;
    gridEmails->sortItems(coluna, ordem);
    gridEmails->horizontalHeader()->setSortIndicatorShown(true);
    gridEmails->horizontalHeader()->setSortIndicator(coluna, ordem);
}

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
    if (linha < 0 || !gridEmails->item(linha, 0))
        return;
    if (perguntar(QStringLiteral("Apagar o registro selecionado?")) != mrYes)
        return;
    try {
        m_dtm.excluirEmailInvalido(gridEmails->item(linha, 0)->text());
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
    abrirGrid();
}

void TfrmMensagens::novoDescadastramento()
{
    const QString resposta =
        lerValor(QStringLiteral("Novo e-mail de descadastramento:"), QString());
    if (resposta.size() < ChecagemRetornos::kMinDescadastramento)
        return;
    try {
        m_dtm.inserirDescadastramentoManual(FilterChain::normalizar(resposta), hoje());
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
    abrirGrid();
}

void TfrmMensagens::atualizarTextosDescadastramento()
{
    mmoOpcao1->setPlainText(ChecagemRetornos::textoOpcao1(edtEmail->text()));
    edtOpcao2->setText(ChecagemRetornos::textoOpcao2(edtEmail->text()));
}

void TfrmMensagens::iniciarVarredura(int maximo)
{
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
    if (ckbGridRolar->isChecked() && gridEmails->rowCount() > 0)
        gridEmails->scrollToBottom();
}

void TfrmMensagens::mostrarLbSync(bool visivel)
{
    lbSync->setVisible(visivel);
    bombear();
}
