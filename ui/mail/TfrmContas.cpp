#include "TfrmContas.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "mail/GradeContas.h"
#include "mail/ProvedoresImap.h"
#include "net/ClienteImap.h"
#include "shell/Janelas.h"
#include "storage/TdtmPrincipal.h"
#include "tester/CLSondrel.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

// The account list over tbContas, as the window shows it.
class TfrmContas::Modelo : public QAbstractTableModel {
public:
    explicit Modelo(QObject *pai) : QAbstractTableModel(pai) {}

    void carregar(TdtmPrincipal::ResultadoConsulta r)
    {
        beginResetModel();
        m_r = std::move(r);
        m_indices.clear();
        for (const GradeContas::Coluna &c : GradeContas::colunas())
            m_indices << indiceDe(c.campo);
        m_idConta = indiceDe(QStringLiteral("id_conta"));
        endResetModel();
    }

    int rowCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : int(m_r.linhas.size());
    }
    int columnCount(const QModelIndex &pai = {}) const override
    {
        return pai.isValid() ? 0 : int(GradeContas::colunas().size());
    }

    QVariant valor(int linha, int coluna) const
    {
        const int i = m_indices.value(coluna, -1);
        return i < 0 ? QVariant() : m_r.linhas.value(linha).value(i);
    }
    QString campo(int linha, const QString &nome) const
    {
        const int i = indiceDe(nome);
        return i < 0 ? QString() : m_r.linhas.value(linha).value(i).toString();
    }
    std::optional<qint64> id(int linha) const
    {
        if (linha < 0 || linha >= m_r.linhas.size() || m_idConta < 0)
            return std::nullopt;
        return m_r.linhas.at(linha).value(m_idConta).toLongLong();
    }
    int linhaDoId(qint64 id) const
    {
        for (int i = 0; i < rowCount(); ++i) {
            if (this->id(i) == id)
                return i;
        }
        return -1;
    }

    QVariant data(const QModelIndex &indice, int papel) const override
    {
        const bool ativa = indice.column() == GradeContas::kColunaAtiva;
        const QVariant v = valor(indice.row(), indice.column());
        if (papel == Qt::DisplayRole)
            return GradeContas::texto(v, ativa);
        if (papel == Qt::DecorationRole && ativa) {
            const QStyle *s = QApplication::style();
            return s->standardIcon(GradeContas::ativa(v) ? QStyle::SP_DialogApplyButton
                                                         : QStyle::SP_DialogCancelButton);
        }
        return {};
    }

    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o == Qt::Horizontal && papel == Qt::DisplayRole)
            return GradeContas::colunas().value(secao).titulo;
        return {};
    }

private:
    int indiceDe(const QString &nome) const
    {
        for (int i = 0; i < m_r.colunas.size(); ++i) {
            if (m_r.colunas.at(i).compare(nome, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    TdtmPrincipal::ResultadoConsulta m_r;
    QList<int> m_indices;
    int m_idConta = -1;
};

namespace {

QLabel *rotulo(const QString &texto, QWidget *pai, const QString &nome = {})
{
    auto *l = new QLabel(texto, pai);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QPushButton *botao(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit *campo(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

QComboBox *lista(const QString &nome, const QStringList &itens, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

// A stored choice back into its list: empty leaves the list as it is, a text the list does not
// have leaves it on its last item.
void escolher(QComboBox *c, const QString &texto)
{
    if (texto.isEmpty())
        return;
    const int i = c->findText(texto);
    c->setCurrentIndex(i >= 0 ? i : c->count() - 1);
}

} // namespace

TfrmContas::TfrmContas(TdtmPrincipal &dtm, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), gNegConta(dtm), m_dtm(dtm),
      m_modelo(new Modelo(this))
{
    setObjectName(QStringLiteral("frmContas"));
    setWindowTitle(QStringLiteral("Contas de e-mail cadastradas"));

    // Header.
    auto *cabecalho = new QWidget(this);
    lbTitulo = rotulo(QStringLiteral("Contas de e-mail cadastradas"), cabecalho,
                      QStringLiteral("lbTitulo"));
    QFont maior = lbTitulo->font();
    maior.setBold(true);
    maior.setPointSizeF(maior.pointSizeF() * 1.4);
    lbTitulo->setFont(maior);
    lbSubtitulo = rotulo(QStringLiteral("Cadastre aqui todas as contas de e-mail das quais você "
                                        "quer que o Tarvimel monitore"),
                         cabecalho, QStringLiteral("lbSubtitulo"));
    btnAjuda = botao(QStringLiteral("btnAjuda"), QString(), cabecalho);
    btnAjuda->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    btnAjuda->setFlat(true);
    btnAjuda->setToolTip(QStringLiteral("Ajuda"));
    btnFechar = botao(QStringLiteral("btnFechar"), QStringLiteral("Fechar (ESC)"), cabecalho);
    auto *textos = new QVBoxLayout;
    textos->addWidget(lbTitulo);
    textos->addWidget(lbSubtitulo);
    auto *lc = new QHBoxLayout(cabecalho);
    lc->addLayout(textos, 1);
    lc->addWidget(btnAjuda, 0, Qt::AlignTop);
    lc->addWidget(btnFechar, 0, Qt::AlignTop);

    pgcContas = new QTabWidget(this);
    pgcContas->setObjectName(QStringLiteral("pgcContas"));

    // Page "Contas cadastradas".
    auto *tsContas = new QWidget;
    tsContas->setObjectName(QStringLiteral("tsContas"));
    gridContas = new QTableView(tsContas);
    gridContas->setObjectName(QStringLiteral("gridContas"));
    gridContas->setModel(m_modelo);
    gridContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridContas->setSelectionMode(QAbstractItemView::SingleSelection);
    gridContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridContas->verticalHeader()->hide();
    gridContas->horizontalHeader()->setStretchLastSection(true);
    QPalette pg = gridContas->palette();
    pg.setColor(QPalette::Highlight, QColor(138, 163, 176));
    pg.setColor(QPalette::HighlightedText, Qt::white);
    gridContas->setPalette(pg);
    btnNovaConta =
        botao(QStringLiteral("btnNovaConta"), QStringLiteral("Nova conta de e-mail"), tsContas);
    btnExcluirConta =
        botao(QStringLiteral("btnExcluirConta"), QStringLiteral("Excluir conta"), tsContas);
    ckbMostrarSenhas = new QCheckBox(QStringLiteral("Mostrar senhas"), tsContas);
    ckbMostrarSenhas->setObjectName(QStringLiteral("ckbMostrarSenhas"));
    auto *barraContas = new QHBoxLayout;
    barraContas->addWidget(btnNovaConta);
    barraContas->addWidget(btnExcluirConta);
    barraContas->addStretch(1);
    barraContas->addWidget(ckbMostrarSenhas);
    auto *l1 = new QVBoxLayout(tsContas);
    l1->addWidget(gridContas, 1);
    l1->addLayout(barraContas);
    pgcContas->addTab(tsContas, QStringLiteral("Contas cadastradas"));

    // Page "Detalhes".
    auto *tsDetalhes = new QWidget;
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    edtEmail = campo(QStringLiteral("edtEmail"), tsDetalhes);
    edtEmail->setEnabled(false);
    edtSenha = campo(QStringLiteral("edtSenha"), tsDetalhes);
    edtSenha->setEchoMode(QLineEdit::Password);
    ckbContaAtiva = new QCheckBox(QStringLiteral("Conta ativa"), tsDetalhes);
    ckbContaAtiva->setObjectName(QStringLiteral("ckbContaAtiva"));
    btnAvancar = botao(QStringLiteral("btnAvancar"), QStringLiteral("Avançar"), tsDetalhes);
    btnCancelar = botao(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), tsDetalhes);
    auto *l2 = new QVBoxLayout(tsDetalhes);
    l2->addWidget(
        rotulo(QStringLiteral("Endereço de e-mail (ex.: contato@seudominio.com.br):"), tsDetalhes));
    l2->addWidget(edtEmail);
    l2->addWidget(rotulo(QStringLiteral("Senha da conta de e-mail:"), tsDetalhes));
    l2->addWidget(edtSenha);
    l2->addWidget(ckbContaAtiva);
    l2->addStretch(1);
    auto *barraDetalhes = new QHBoxLayout;
    barraDetalhes->addStretch(1);
    barraDetalhes->addWidget(btnCancelar);
    barraDetalhes->addWidget(btnAvancar);
    l2->addLayout(barraDetalhes);
    pgcContas->addTab(tsDetalhes, QStringLiteral("Detalhes"));

    // Page "Configurações avançadas".
    auto *tsAvancadas = new QWidget;
    tsAvancadas->setObjectName(QStringLiteral("tsAvancadas"));
    edtImapServidor = campo(QStringLiteral("edtImapServidor"), tsAvancadas);
    edtImapPorta = campo(QStringLiteral("edtImapPorta"), tsAvancadas);
    edtImapUsuario = campo(QStringLiteral("edtImapUsuario"), tsAvancadas);
    cmbImapUsarTLS = lista(QStringLiteral("cmbImapUsarTLS"), OpcoesConta::usarTls(), tsAvancadas);
    shpMarcador = rotulo(QStringLiteral("◀ preencha"), tsAvancadas, QStringLiteral("shpMarcador"));
    shpMarcador->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    shpMarcador->hide();
    manterLugarQuandoOculto(shpMarcador);
    auto *basicas = new QFormLayout;
    basicas->addRow(QStringLiteral("Servidor IMAP:"), edtImapServidor);
    basicas->addRow(QStringLiteral("Porta:"), edtImapPorta);
    basicas->addRow(QStringLiteral("Nome do usuário:"), edtImapUsuario);
    basicas->addRow(QStringLiteral("Usar TLS:"), cmbImapUsarTLS);
    auto *linhaBasicas = new QHBoxLayout;
    linhaBasicas->addLayout(basicas, 1);
    linhaBasicas->addWidget(shpMarcador, 0, Qt::AlignTop);

    ckbMostrarAvancadas =
        new QCheckBox(QStringLiteral("Mostrar configurações avançadas"), tsAvancadas);
    ckbMostrarAvancadas->setObjectName(QStringLiteral("ckbMostrarAvancadas"));
    pnAvancadas = new QFrame(tsAvancadas);
    pnAvancadas->setObjectName(QStringLiteral("pnAvancadas"));
    pnAvancadas->setFrameShape(QFrame::StyledPanel);
    cmbImapTipoAutenticacao = lista(QStringLiteral("cmbImapTipoAutenticacao"),
                                    OpcoesConta::tipoAutenticacao(), pnAvancadas);
    cmbImapVersaoIP =
        lista(QStringLiteral("cmbImapVersaoIP"), OpcoesConta::versaoIp(), pnAvancadas);
    cmbImapModoSSL = lista(QStringLiteral("cmbImapModoSSL"), OpcoesConta::modoSsl(), pnAvancadas);
    cmbImapMetodoSSL =
        lista(QStringLiteral("cmbImapMetodoSSL"), OpcoesConta::metodoSsl(), pnAvancadas);
    auto *la = new QVBoxLayout(pnAvancadas);
    la->addWidget(rotulo(QStringLiteral("Configurações mais avançadas ainda... (Raramente precisa "
                                        "alterar algo aqui)"),
                         pnAvancadas));
    auto *maisAvancadas = new QFormLayout;
    maisAvancadas->addRow(QStringLiteral("Tipo de autenticação:"), cmbImapTipoAutenticacao);
    maisAvancadas->addRow(QStringLiteral("Versão do IP:"), cmbImapVersaoIP);
    maisAvancadas->addRow(QStringLiteral("Modo SSL:"), cmbImapModoSSL);
    maisAvancadas->addRow(QStringLiteral("Método SSL:"), cmbImapMetodoSSL);
    la->addLayout(maisAvancadas);
    pnAvancadas->hide();

    btnConfigurarAuto = botao(QStringLiteral("btnConfigurarAuto"),
                              QStringLiteral("Tentar configurar automaticamente"), tsAvancadas);
    btnSalvar = botao(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), tsAvancadas);
    btnTestar =
        botao(QStringLiteral("btnTestar"), QStringLiteral("Testar conta agora!"), tsAvancadas);
    auto *barraAvancadas = new QHBoxLayout;
    barraAvancadas->addWidget(btnConfigurarAuto);
    barraAvancadas->addStretch(1);
    barraAvancadas->addWidget(btnSalvar);
    barraAvancadas->addWidget(btnTestar);
    auto *l3 = new QVBoxLayout(tsAvancadas);
    l3->addLayout(linhaBasicas);
    l3->addWidget(ckbMostrarAvancadas);
    l3->addWidget(pnAvancadas);
    l3->addStretch(1);
    l3->addLayout(barraAvancadas);
    pgcContas->addTab(tsAvancadas, QStringLiteral("Configurações avançadas"));

    auto *l = new QVBoxLayout(this);
    l->addWidget(cabecalho);
    l->addWidget(pgcContas, 1);

    tmConfig = new QTimer(this);
    tmConfig->setObjectName(QStringLiteral("tmConfig"));
    tmConfig->setInterval(1000);
    tmMarcador = new QTimer(this);
    tmMarcador->setObjectName(QStringLiteral("tmMarcador"));
    tmMarcador->setInterval(1000);

    connect(btnAjuda, &QPushButton::clicked, this, [] {
        exibirAjuda(QStringLiteral(
            "Contas de e-mail \n\nO Tarvimel pode checar suas contas de e-mail para identificar "
            "mensagens de erro retornadas quando o e-mail de destino não existe ou tem algum "
            "outro problema. \n\nIsso permitirá que validações futuras descartem com segurança "
            "esses e-mails inválidos que foram identificados."));
    });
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
    connect(ckbContaAtiva, &QCheckBox::clicked, this, [this](bool ativa) {
        if (const auto id = idSelecionado()) {
            try {
                m_dtm.definirContaAtiva(*id, ativa);
            } catch (const std::exception &) {
                // The flag stays as it was; the list shows the stored value.
            }
            recarregar();
        }
    });
    connect(tmConfig, &QTimer::timeout, this, &TfrmContas::tmConfigTimer);
    connect(tmMarcador, &QTimer::timeout, this, &TfrmContas::piscarMarcador);
    connect(pgcContas, &QTabWidget::currentChanged, this, &TfrmContas::paginaMudou);
    connect(gridContas, &QTableView::clicked, this, &TfrmContas::clicarGrid);
    connect(gridContas, &QTableView::doubleClicked, this, [this](const QModelIndex &) {
        carregarSelecionada();
        if (qtdContas() > 0)
            irPara(PaginaDetalhes);
    });
    connect(gridContas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) {
                if (m_recarregando || !atual.isValid())
                    return;
                if (const auto id = m_modelo->id(atual.row()))
                    m_dtm.selecionarConta(*id);
                carregarSelecionada();
            });

    // The list is read when the window is shown: the database opens after start-up.
    gridContas->setColumnHidden(GradeContas::kColunaSenha, true);
    gridContas->setColumnWidth(GradeContas::kColunaAtiva, 80);
    gridContas->setColumnWidth(1, 260);
    resize(680, 460);
    tmMarcador->start();
}

TfrmContas::~TfrmContas() = default;

void TfrmContas::mostrar()
{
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

int TfrmContas::qtdContas() const
{
    return m_modelo->rowCount();
}

void TfrmContas::irPara(int pagina)
{
    m_mudandoPagina = true;
    pgcContas->setCurrentIndex(pagina);
    m_mudandoPagina = false;
    atualizarMarcador();
}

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
        carregarSelecionada();
    }
    atualizarMarcador();
}

std::optional<qint64> TfrmContas::idSelecionado() const
{
    return m_dtm.contaSelecionada();
}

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
    const int linha = id ? m_modelo->linhaDoId(*id) : -1;
    if (linha >= 0)
        gridContas->selectionModel()->setCurrentIndex(m_modelo->index(linha, 1),
                                                      QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    m_recarregando = false;
}

void TfrmContas::selecionarLinha(int linha)
{
    const QModelIndex i = m_modelo->index(linha, 1);
    gridContas->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    clicarGrid(i);
}

void TfrmContas::clicarGrid(const QModelIndex &indice)
{
    if (!indice.isValid())
        return;
    const auto id = m_modelo->id(indice.row());
    if (!id)
        return;
    m_dtm.selecionarConta(*id);
    if (indice.column() == GradeContas::kColunaAtiva) {
        try {
            m_dtm.definirContaAtiva(
                *id, !GradeContas::ativa(m_modelo->valor(indice.row(), indice.column())));
        } catch (const std::exception &) {
            // The flag stays as it was.
        }
        recarregar();
    }
    carregarSelecionada();
}

void TfrmContas::sairDaInsercao()
{
    gMode = 0;
    edtEmail->setEnabled(false);
    btnTestar->setEnabled(true);
    ckbContaAtiva->show();
}

void TfrmContas::carregarSelecionada()
{
    if (gMode == 1) {
        sairDaInsercao();
        exibirInfo(QStringLiteral("A tabela de contas saiu do modo de inserção. Você pode agora "
                                  "editar a conta que selecionou"));
    }
    try {
        const auto id = idSelecionado();
        const int linha = id ? m_modelo->linhaDoId(*id) : -1;
        if (linha < 0)
            return;
        const QString email = m_modelo->campo(linha, QStringLiteral("email"));
        if (const std::optional<CLContas> conta = gNegConta.getConta(email))
            preencherConfiguracoes(*conta);
        edtImapUsuario->setText(m_modelo->campo(linha, QStringLiteral("nome_usuario")));
        edtEmail->setText(email);
        edtSenha->setText(m_modelo->campo(linha, QStringLiteral("senha")));
        ckbContaAtiva->setChecked(
            GradeContas::ativa(m_modelo->valor(linha, GradeContas::kColunaAtiva)));
    } catch (const std::exception &) {
        // Leaves the fields as they were.
    }
}

void TfrmContas::preencherConfiguracoes(const CLContas &conta)
{
    if (!conta.ImapServidor.isEmpty())
        edtImapServidor->setText(conta.ImapServidor);
    if (!conta.ImapPorta.isEmpty())
        edtImapPorta->setText(conta.ImapPorta);
    escolher(cmbImapUsarTLS, conta.ImapUsarTLS);
    escolher(cmbImapTipoAutenticacao, conta.ImapTipoAutenticacao);
    escolher(cmbImapVersaoIP, conta.ImapVersaoIp);
    escolher(cmbImapModoSSL, conta.ImapModoSSL);
    escolher(cmbImapMetodoSSL, conta.ImapMetodoSSL);
}

CLContas TfrmContas::contaDosCampos() const
{
    CLContas c;
    c.email = edtEmail->text();
    c.senha = edtSenha->text();
    c.ImapServidor = edtImapServidor->text();
    c.ImapPorta = edtImapPorta->text();
    c.ImapNomeUsuario = edtImapUsuario->text();
    c.ImapUsarTLS = cmbImapUsarTLS->currentText();
    c.ImapTipoAutenticacao = cmbImapTipoAutenticacao->currentText();
    c.ImapVersaoIp = cmbImapVersaoIP->currentText();
    c.ImapModoSSL = cmbImapModoSSL->currentText();
    c.ImapMetodoSSL = cmbImapMetodoSSL->currentText();
    return c;
}

void TfrmContas::novaConta()
{
    for (QLineEdit *e : {edtEmail, edtSenha, edtImapServidor, edtImapPorta, edtImapUsuario})
        e->clear();
    for (QComboBox *c : {cmbImapUsarTLS, cmbImapTipoAutenticacao, cmbImapVersaoIP, cmbImapModoSSL,
                         cmbImapMetodoSSL})
        c->setCurrentIndex(0);
    gMode = 1;
    edtEmail->setEnabled(true);
    btnTestar->setEnabled(false);
    ckbContaAtiva->hide();
    irPara(PaginaDetalhes);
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

void TfrmContas::salvarConta()
{
    const CLContas conta = contaDosCampos();
    try {
        if (gMode == 1) {
            if (gNegConta.newContaSave(conta)) {
                sairDaInsercao();
                // The stored account becomes the selected one, as a new row of a list does.
                const TdtmPrincipal::ResultadoConsulta r = m_dtm.consultarContas();
                const int iEmail = r.colunas.indexOf(QStringLiteral("email"));
                const int iId = r.colunas.indexOf(QStringLiteral("id_conta"));
                for (const QVariantList &linha : r.linhas) {
                    if (linha.value(iEmail).toString() == conta.email)
                        m_dtm.selecionarConta(linha.value(iId).toLongLong());
                }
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

void TfrmContas::avancar()
{
    if (gMode == 1) {
        bool configurada = false;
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
    const QString email = edtEmail->text().toLower();
    const std::optional<PresetImap> preset = presetProvedor(email);
    const PresetImap p = preset ? *preset : presetGenerico();
    if (preset)
        edtImapServidor->setText(p.servidor);
    edtImapPorta->setText(p.porta);
    escolher(cmbImapTipoAutenticacao, p.tipoAuth);
    escolher(cmbImapUsarTLS, p.tls);
    escolher(cmbImapVersaoIP, p.versaoIp);
    escolher(cmbImapModoSSL, p.modoSsl);
    escolher(cmbImapMetodoSSL, p.metodoSsl);
    edtImapUsuario->setText(email);
    if (!preset) {
        exibirInfo(QStringLiteral("Por favor defina o endereço do servidor. Informe-se junto ao "
                                  "administrador de sua conta de e-mail ou domínio"));
        irPara(PaginaAvancadas);
        edtImapServidor->setFocus();
    }
}

void TfrmContas::testarConta()
{
    salvarConta();
    const QString email = edtEmail->text();
    if (email.isEmpty())
        return;
    QString erro = QStringLiteral("Erro");
    try {
        if (const std::optional<CLContas> conta = gNegConta.getConta(email)) {
            ClienteImap imap;
            NegConta::configMailComponents(imap, *conta);
            erro = NegConta::ImapConnect(imap, *conta, false);
            imap.desconectar();
        }
    } catch (const std::exception &e) {
        erro = textoDoErro(e);
    }
    if (erro.isEmpty()) {
        exibirInfo(QStringLiteral("A conta foi conectada com sucesso e está pronta para uso!"));
        irPara(PaginaContas);
        return;
    }
    exibirErro(QStringLiteral("Não foi possível acessar a conta. Verifique se a senha e demais "
                              "configurações estão corretas."));
    QString provedor, pagina;
    if (noDominio(email, DominiosProvedor::gmail)) {
        provedor = QStringLiteral("Gmail");
        pagina = paginaAppsGmail();
    } else if (noDominio(email, DominiosProvedor::yahoo)) {
        provedor = QStringLiteral("Yahoo");
        pagina = paginaSegurancaYahoo();
    }
    if (provedor.isEmpty())
        return;
    exibirInfo(QStringLiteral("Atenção: para poder trabalhar com contas do %1, é necessário "
                              "ativar o acesso a aplicativos menos seguros, senão o Tarvimel e "
                              "alguns outros clientes de e-mail não conseguirão acessar sua "
                              "conta. Clique no botão \"Ok\" para acessar esta configuração")
                   .arg(provedor));
    abrirNoDesktop(pagina);
}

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

void TfrmContas::tmConfigTimer()
{
    QStringList resposta;
    try {
        if (!gSondrel.getOutputConfig(resposta))
            return;
        tmConfig->stop();
        bombear();
        gSondrel.closeSondrel();
    } catch (const std::exception &e) {
        tmConfig->stop();
        exibirErro(textoDoErro(e));
        return;
    }
    if (resposta.value(0) != QStringLiteral("1")) {
        exibirErro(resposta.value(2));
        return;
    }
    using ArquivosSondrel::valorResposta;
    CLContas achada;
    achada.ImapServidor = valorResposta(resposta, QStringLiteral("Servidor"));
    achada.ImapPorta = valorResposta(resposta, QStringLiteral("Porta"));
    achada.ImapTipoAutenticacao = valorResposta(resposta, QStringLiteral("tipoAuth"));
    achada.ImapUsarTLS = valorResposta(resposta, QStringLiteral("TLS"));
    achada.ImapVersaoIp = valorResposta(resposta, QStringLiteral("versaoIP"));
    achada.ImapModoSSL = valorResposta(resposta, QStringLiteral("ModoSSL"));
    achada.ImapMetodoSSL = valorResposta(resposta, QStringLiteral("MetodoSSL"));
    preencherConfiguracoes(achada);
    edtImapUsuario->setText(valorResposta(resposta, QStringLiteral("username")));
    exibirInfo(QStringLiteral("Oba! Consegui configurar a conta"));
    btnSalvar->click();
}

bool TfrmContas::faltaConfiguracao() const
{
    return edtImapServidor->text().isEmpty() || edtImapPorta->text().isEmpty() ||
           edtImapUsuario->text().isEmpty();
}

void TfrmContas::atualizarMarcador()
{
    if (paginaAtual() != PaginaAvancadas || !faltaConfiguracao())
        shpMarcador->hide();
}

void TfrmContas::piscarMarcador()
{
    if (paginaAtual() != PaginaAvancadas || !faltaConfiguracao())
        shpMarcador->hide();
    else
        shpMarcador->setVisible(!shpMarcador->isVisible());
}

void TfrmContas::keyPressEvent(QKeyEvent *event)
{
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
