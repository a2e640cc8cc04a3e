#include "TfrmTarvimel.h"

#include "EditoresLista.h"
#include "base/Ambiente.h"
#include "base/Mensagens.h"
#include "listeditor/TfrmGetColuna.h"
#include "listeditor/TfrmLista.h"
#include "shell/EspacoTrabalho.h"
#include "shell/Janelas.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "sync/TfrmColabore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kAjudaRepetidos = QStringLiteral(
    "Remoção de e-mails repetidos \\n\\nEsse filtro é básico, mas também essencial. Remove "
    "todos os e-mails repetidos contidos na sua lista");

const QString kAjudaSintaxe = QStringLiteral(
    "Verificação de sintaxe \\n\\nEsse é o filtro mais importante de todos. Ele remove, com "
    "total segurança, os e-mails que têm uma estrutura inválida e que jamais poderiam receber "
    "uma mensagem.\\n\\nExemplo: joão.gonçalves@@empresa.com.br (tem cedilha e dois \"@\")");

const QString kAjudaRegras = QStringLiteral(
    "Regras personalizadas \\n\\nAqui você cria as suas próprias regras para eliminar "
    "e-mails da lista.\\n\\n*texto elimina todos os e-mails que terminam com o texto "
    "informado\\n\\ntexto* elimina todos os e-mails que começam com o texto informado\\n\\n"
    "Sem asteriscos, o texto elimina o e-mail que o contiver em qualquer posição");

const QString kAjudaArmadilhas = QStringLiteral(
    "Armadilhas (SPAM traps) \\n\\nSão filtros que evitam o envio de mensagens para endereços "
    "que servem como prova de SPAM e que poderiam justificar sanções do seu provedor contra "
    "você.\\n\\nExemplo de armadilha: spamtrap@dominio.com.br");

const QString kAjudaPaises = QStringLiteral(
    "Filtro de países \\n\\nSe você atua apenas no mercado brasileiro, não tem sentido enviar "
    "mensagens para o Japão, Bulgária ou Israel, concorda?\\n\\n E-mails com extensão .com e "
    ".net não são bloqueados, pois são considerados internacionais\\n\\nEsse filtro é "
    "editável. Caso você queira permitir extensões de alguns países, basta eliminar da lista.");

const QString kAjudaEmpirico = QStringLiteral(
    "Validação empírica \\n\\nSão algoritmos analíticos que detectam e-mails que são "
    "estruturalmente válidos, mas que têm uma chance altíssima de serem falsos ou "
    "inexistentes.\\n\\nExemplo: __x_-_2837465@dominio.com.br");

const QString kAjudaNomesRaros = QStringLiteral(
    "Nomes raros \\n\\nSe você atua apenas no mercado brasileiro, esse filtro descarta os "
    "e-mails que contêm nomes que dificilmente pertencem a brasileiros.");

const QString kAjudaTesteMx = QStringLiteral(
    "Teste MX \\n\\nEsse é o famoso e desejado teste de consulta MX. Ele identifica se um "
    "determinado domínio tem um servidor de e-mails habilitado.\\n\\nHá milhões de sites na "
    "Internet que são válidos, estão ativos, mas não tem um servidor de e-mail, ou seja, "
    "nenhum e-mail desse domínio será válido.\\n\\nO descarte desse tipo de e-mail, além de "
    "ter alto grau de segurança, costuma detectar um grande volume de e-mails falsos.\\n\\n"
    "Quanto mais você usar esse filtro, mas potente e rápido ele irá ficar ao longo do tempo, "
    "pois os domínios testados irão acumular localmente em seu computador. Fora isso, o "
    "servidor do Tarvimel também dá uma mãozinha, disponibilizando via atualização de "
    "definições uma base atualizada periodicamente com milhares de domínios testados, que irão "
    "se somar à lista que você mesmo valida em seu computador.");

const QString kAjudaBaseNegativa = QStringLiteral(
    "Base negativa de e-mails \\n\\nProvavelmente o mais poderoso filtro do Tarvimel. Usando o "
    "módulo de checagem de e-mails, o Tarvimel pode ler as mensagens de erro retornadas por "
    "suas contas de e-mail e armazenar os endereços inválidos para uso nas próximas "
    "validações. \\n\\nSe a configuração de colaboração estiver ativada, esse filtro se "
    "potencializa enormemente, pois o Tarvimel irá usar também a base negativa online, "
    "alimentada por vários outros clientes, então a detecção de e-mails inválidos melhorará "
    "substancialmente");

const QString kAjudaBases = QStringLiteral(
    "Validação pelo seu banco de dados \\n\\nMostra a quantidade de validações que foram "
    "efetuadas a partir dos bancos de dados que estão no seu computador.\\n\\nEsses bancos são "
    "atualizados a partir de testes efetuados no seu próprio computador, ou por meio de "
    "download de bancos de dados fornecidos pelo servidor do Tarvimel.\\n\\nQuanto mais você "
    "usa o Tarvimel, mais suas bases de dados são otimizadas e isso melhora constantemente a "
    "qualidade e velocidade das validações efetuadas.");

const QString kDicaFimValidacao = QStringLiteral(
    "Ao final da validação, os e-mails válidos são enviados para a aba \"Válidos\" e os "
    "inválidos para a aba \"Inválidos\".\\n\\nOs dados da aba \"Principal\" não são alterados e "
    "permanecem como estavam antes da validação.\\n\\nPara salvar e exportar os e-mails válidos "
    "ou inválidos, vá até a respectiva aba e use as funções do menu ou da barra de "
    "ferramentas, que atuam sobre a lista aberta na aba ativa.");

const QString kDicaFiltroLento = QStringLiteral(
    "Esse filtro vai ficando mais rápido na medida em que você vai usando ele. No começo, sem "
    "ter uma base extensa de domínios analisados, a checagem pode ficar bem mais lenta");

const QString kSemColaboracao = QStringLiteral("(sem colaboração) - alterar");

QLabel *criarRotulo(const QString &texto, QWidget *pai)
{
    auto *lb = new QLabel(texto, pai);
    return lb;
}

QLabel *criarContador(Contador c, QWidget *pai)
{
    auto *lb = new QLabel(QStringLiteral("0"), pai);
    lb->setObjectName(ContadoresValidacao::nomeRotulo(c));
    lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb->setMinimumWidth(90);
    return lb;
}

} // namespace

TfrmTarvimel::TfrmTarvimel(TdtmPrincipal &dtm, ServicoSync &sync, TfrmLista &lista, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dtm(dtm), m_sync(sync), m_lista(lista), m_testeMx(dtm, &m_listas.gSitesIgnorados),
      m_validacao(m_chain)
{
    setObjectName(QStringLiteral("frmTarvimel"));
    setWindowTitle(QStringLiteral("Filtros de validação"));

    // Where the lists and their editors keep their files.
    QDir pasta(pastaPrograma());
    pasta.mkpath(QStringLiteral("dados/config"));
    pasta.mkpath(QStringLiteral("dados/listas"));

    m_chain.empirico = &m_empirica;
    m_chain.testeMx = &m_testeMx;
    m_chain.baseNegativa = &m_dtm;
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
        ProgressBar1->setMaximum(std::max(maximo, 1));
        ProgressBar1->setValue(0);
    };
    m_validacao.aoAvancar = [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); };
    m_validacao.aoTerminar = [this] { mostrarResultados(); };

    montarTela();
    ligarChaves();
    m_chain.contadores.aoMudar = [this](Contador c) {
        m_rotulos[std::size_t(c)]->setText(m_chain.contadores.legenda(c));
    };
    zerarContadores();
}

TfrmTarvimel::~TfrmTarvimel()
{
    m_chain.contadores.aoMudar = nullptr;
}

void TfrmTarvimel::montarTela()
{
    lbTitulo = new QLabel(QStringLiteral("Validação de e-mails"), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont fonteTitulo = lbTitulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSize(fonteTitulo.pointSize() + 4);
    lbTitulo->setFont(fonteTitulo);

    btnValidar = new QPushButton(QStringLiteral("Iniciar validação"), this);
    btnValidar->setObjectName(QStringLiteral("btnValidar"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    // Hidden during a bulk run: the two buttons keep their size.
    manterLugarQuandoOculto(ProgressBar1);
    btnCancelar = new QPushButton(QStringLiteral("Fechar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnValidar, btnCancelar})
        b->setAutoDefault(false);

    for (int i = 0; i < kQtdContadores; ++i)
        m_rotulos[std::size_t(i)] = criarContador(Contador(i), this);

    auto criarChave = [this](const QString &nome, const QString &texto) {
        auto *ckb = new QCheckBox(texto, this);
        ckb->setObjectName(nome);
        ckb->setChecked(true);
        return ckb;
    };
    ckbRepetidos =
        criarChave(QStringLiteral("ckbRepetidos"), QStringLiteral("E-mails repetidos: "));
    ckbRepetidos->setEnabled(false);
    ckbSintaxe = criarChave(QStringLiteral("ckbSintaxe"), QStringLiteral("Sintaxe inválida:"));
    ckbRegras = criarChave(QStringLiteral("ckbRegras"), QStringLiteral("Regras personalizadas"));
    ckbArmadilhas = criarChave(QStringLiteral("ckbArmadilhas"), QStringLiteral("Armadilhas:"));
    ckbInternacional =
        criarChave(QStringLiteral("ckbInternacional"), QStringLiteral("E-mails de outros países:"));
    ckbEmpirico = criarChave(QStringLiteral("ckbEmpirico"), QStringLiteral("Validação empírica:"));
    ckbNomesRaros = criarChave(QStringLiteral("ckbNomesRaros"), QStringLiteral("Nomes raros:"));
    ckbTesteMX = criarChave(QStringLiteral("ckbTesteMX"), QStringLiteral("Teste MX"));
    ckbEmailsInvalidos = criarChave(QStringLiteral("ckbEmailsInvalidos"),
                                    QStringLiteral("E-mails inexistentes / descadastramentos"));

    auto criarEditar = [this](const QString &nome, const QString &dica) {
        auto *b = new QToolButton(this);
        b->setObjectName(nome);
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        b->setToolTip(dica);
        b->setAutoRaise(true);
        return b;
    };
    btnEditarRegras = criarEditar(QStringLiteral("btnEditarRegras"),
                                  QStringLiteral("Editar as regras personalizadas"));
    btnEditarPaises = criarEditar(QStringLiteral("btnEditarPaises"),
                                  QStringLiteral("Editar os domínios de outros países"));
    btnEditarNomesRaros =
        criarEditar(QStringLiteral("btnEditarNomesRaros"), QStringLiteral("Editar os nomes raros"));
    btnMensagens = criarEditar(QStringLiteral("btnMensagens"),
                               QStringLiteral("Abrir a checagem de e-mails retornados"));
    btnMensagens->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

    lbColabora = criarLink(QStringLiteral("lbColabora"), kSemColaboracao);
    lbColabora2 = criarLink(QStringLiteral("lbColabora2"), kSemColaboracao);
    lbConfigurarContas =
        criarLink(QStringLiteral("lbConfigurarContas"), QStringLiteral("Configurar contas"));
    lbAtualizarRetorno = criarLink(QStringLiteral("lbAtualizarRetorno"),
                                   QStringLiteral("Atualizar dados de retorno"));
    TfrmColabore::registrarLinkSemColaboracao(lbColabora);
    TfrmColabore::registrarLinkSemColaboracao(lbColabora2);

    lbSync = new QLabel(ServicoSync::textoLbSync(), this);
    lbSync->setObjectName(QStringLiteral("lbSync"));
    lbSync->setVisible(false);

    // The filter rows: switch, counter, icons.
    auto *filtros = new QGridLayout;
    filtros->setColumnStretch(0, 1);
    int linha = 0;
    auto acrescentar = [&](QCheckBox *ckb, Contador c, std::initializer_list<QWidget *> icones) {
        filtros->addWidget(ckb, linha, 0);
        filtros->addWidget(rotulo(c), linha, 1);
        auto *caixa = new QHBoxLayout;
        caixa->setSpacing(2);
        for (QWidget *w : icones)
            caixa->addWidget(w);
        caixa->addStretch(1);
        filtros->addLayout(caixa, linha, 2);
        ++linha;
    };
    acrescentar(ckbRepetidos, Contador::Repetidos,
                {criarAjuda(QStringLiteral("btnAjudaRepetidos"), kAjudaRepetidos, 0)});
    acrescentar(ckbSintaxe, Contador::Sintaxe,
                {criarAjuda(QStringLiteral("btnAjudaSintaxe"), kAjudaSintaxe, 0)});
    acrescentar(ckbRegras, Contador::Regras,
                {btnEditarRegras, criarAjuda(QStringLiteral("btnAjudaRegras"), kAjudaRegras, 400)});
    acrescentar(ckbArmadilhas, Contador::Armadilhas,
                {criarAjuda(QStringLiteral("btnAjudaArmadilhas"), kAjudaArmadilhas, 0)});
    acrescentar(
        ckbInternacional, Contador::Internacional,
        {btnEditarPaises, criarAjuda(QStringLiteral("btnAjudaInternacional"), kAjudaPaises, 350)});
    acrescentar(ckbEmpirico, Contador::Empirico,
                {criarAjuda(QStringLiteral("btnAjudaEmpirico"), kAjudaEmpirico, 0)});
    acrescentar(ckbNomesRaros, Contador::NomesRaros,
                {btnEditarNomesRaros,
                 criarAjuda(QStringLiteral("btnAjudaNomesRaros"), kAjudaNomesRaros, 0)});
    acrescentar(ckbTesteMX, Contador::TesteMx,
                {criarAjuda(QStringLiteral("btnAjudaTesteMx"), kAjudaTesteMx, 450), lbColabora});
    acrescentar(ckbEmailsInvalidos, Contador::EmailsInvalidos,
                {btnMensagens,
                 criarAjuda(QStringLiteral("btnAjudaEmailsInvalidos"), kAjudaBaseNegativa, 450)});
    auto *linksRetorno = new QHBoxLayout;
    linksRetorno->addWidget(lbConfigurarContas);
    linksRetorno->addWidget(lbAtualizarRetorno);
    linksRetorno->addWidget(lbColabora2);
    linksRetorno->addStretch(1);
    filtros->addLayout(linksRetorno, linha++, 0, 1, 3);

    // The totals.
    auto *totais = new QGridLayout;
    totais->setColumnStretch(0, 1);
    const std::pair<Contador, QString> legendasTotais[] = {
        {Contador::TotalOriginal, QStringLiteral("Total de e-mails:")},
        {Contador::Processados, QStringLiteral("E-mails processados:")},
        {Contador::TotalInvalidos, QStringLiteral("E-mails inválidos detectados: ")},
        {Contador::TotalFinal, QStringLiteral("E-mails válidos (lista final):")},
        {Contador::Bases, QStringLiteral("Validado pelas bases acumuladas:")},
    };
    int linhaTotal = 0;
    for (const auto &[c, legenda] : legendasTotais) {
        totais->addWidget(criarRotulo(legenda, this), linhaTotal, 0);
        totais->addWidget(rotulo(c), linhaTotal, 1);
        if (c == Contador::Bases)
            totais->addWidget(criarAjuda(QStringLiteral("btnAjudaBases"), kAjudaBases, 0),
                              linhaTotal, 2);
        ++linhaTotal;
    }

    auto *topo = new QHBoxLayout;
    topo->addWidget(btnValidar);
    topo->addWidget(ProgressBar1, 1);
    topo->addWidget(btnCancelar);

    auto *opcoes = new QLabel(QStringLiteral("Opções de validação:"), this);
    opcoes->setObjectName(QStringLiteral("lbOpcoes"));
    QFont negrito = opcoes->font();
    negrito.setBold(true);
    opcoes->setFont(negrito);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTitulo);
    layout->addLayout(topo);
    layout->addSpacing(8);
    layout->addWidget(opcoes);
    layout->addLayout(filtros);
    layout->addSpacing(8);
    layout->addLayout(totais);
    layout->addWidget(lbSync);
    layout->addStretch(1);

    connect(btnValidar, &QPushButton::clicked, this, [this] { executarValidacao(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { fecharOuCancelar(); });
    connect(btnEditarRegras, &QToolButton::clicked, this,
            [this] { editarRegrasPersonalizadas(m_listas, this); });
    connect(btnEditarPaises, &QToolButton::clicked, this,
            [this] { editarFiltroPaises(m_listas, this); });
    connect(btnEditarNomesRaros, &QToolButton::clicked, this,
            [this] { editarNomesRaros(m_listas, this); });
    connect(btnMensagens, &QToolButton::clicked, this, [this] {
        if (abrirMensagens)
            abrirMensagens();
    });
}

QToolButton *TfrmTarvimel::criarAjuda(const QString &nome, const QString &texto, int altura)
{
    auto *b = new QToolButton(this);
    b->setObjectName(nome);
    b->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    b->setToolTip(QStringLiteral("Ajuda"));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [texto, altura] { exibirAjuda(texto, 0, altura); });
    return b;
}

QLabel *TfrmTarvimel::criarLink(const QString &nome, const QString &texto)
{
    auto *lb = new QLabel(texto, this);
    lb->setObjectName(nome);
    lb->setCursor(Qt::PointingHandCursor);
    QPalette p = lb->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 200));
    lb->setPalette(p);
    QFont f = lb->font();
    f.setUnderline(true);
    lb->setFont(f);
    lb->installEventFilter(this);
    return lb;
}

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
    // Both filters lean on the accumulated bases, so they share one tip.
    for (QCheckBox *ckb : {ckbTesteMX, ckbEmailsInvalidos}) {
        connect(ckb, &QCheckBox::toggled, this, [](bool ligado) {
            if (ligado)
                exibirDica(QStringLiteral("260320213"), kDicaFiltroLento, 250);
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
    if (!acao)
        return QDialog::eventFilter(watched, event);
    if (*acao)
        (*acao)();
    return true;
}

void TfrmTarvimel::atualizarLinks()
{
    const bool semColaboracao = !m_sync.compartilha();
    lbColabora->setVisible(semColaboracao);
    lbColabora2->setVisible(semColaboracao);
    lbConfigurarContas->setVisible(bool(abrirContas));
    lbAtualizarRetorno->setVisible(bool(abrirMensagens));
    btnMensagens->setVisible(bool(abrirMensagens));
}

void TfrmTarvimel::zerarContadores()
{
    btnValidar->setEnabled(!m_rodando);
    btnCancelar->setEnabled(true);
    ProgressBar1->setVisible(true);
    ProgressBar1->setValue(0);
    m_chain.contadores.zerar();
}

void TfrmTarvimel::prepararQuadroEmMassa()
{
    show();
    if (const QScreen *tela = screen()) {
        const QRect area = tela->geometry();
        move(area.width() - frameGeometry().width() - 100, y());
    }
    zerarContadores();
    m_chain.contadores.definir(Contador::TotalOriginal, ContadoresValidacao::kIndefinido);
    btnValidar->setEnabled(false);
    ProgressBar1->setVisible(false);
    bombear();
}

void TfrmTarvimel::executarValidacao()
{
    if (m_rodando)
        return;
    EditorLista &editor = m_lista.editor();
    // A run starts afresh, its duplicate memory empty: the results of the last one would come
    // out twice, so they go first, if the user agrees.
    if (EspacoTrabalho::temResultados(editor.gridValidos) ||
        EspacoTrabalho::temResultados(editor.gridInvalidos)) {
        if (perguntar(EspacoTrabalho::perguntaNovaValidacao()) != mrYes)
            return;
        EspacoTrabalho::limparResultados(editor);
        m_lista.showStatus(m_lista.gGrid());
    }
    btnCancelar->setText(QStringLiteral("Cancelar"));
    m_rodando = true;
    btnValidar->setEnabled(false);
    // The list being validated is what the editor shows until the results are in.
    m_lista.pgcDados->setCurrentIndex(EditorLista::Principal);
    m_lista.gridValidos->setVisible(false);
    m_lista.gridInvalidos->setVisible(false);
    const auto fim = qScopeGuard([this] {
        m_rodando = false;
        m_validacao.gCancelou = false;
        btnCancelar->setText(QStringLiteral("Fechar"));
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
    if (m_rodando) {
        if (perguntar(QStringLiteral("Quer cancelar a validação?")) == mrYes)
            m_validacao.cancelar();
        return;
    }
    if (m_validacao.gRodou) {
        try {
            exibirDica(QStringLiteral("160421"), kDicaFimValidacao, 350);
        } catch (...) {
            // A tip is not worth stopping the close for.
        }
    }
    close();
}

void TfrmTarvimel::reject()
{
    // Esc works like the "Fechar" / "Cancelar" button.
    fecharOuCancelar();
}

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
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        atualizarLinks();
    QDialog::changeEvent(event);
}
