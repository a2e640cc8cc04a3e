// The list editor's tools: column operations, row clean-up, exclusion lists, names and address
// generation. Each command gathers the user's choices and calls the engine.

#include "TfrmLista.h"

#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "listeditor/ExclusaoListas.h"
#include "listeditor/IdentificacaoNomes.h"
#include "listeditor/LimpezaLinhas.h"
#include "listeditor/ListGridModel.h"
#include "tools/TfrmFileSelect.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kSemColuna =
    QStringLiteral("É preciso selecionar uma coluna para realizar essa operação");

template <typename W> W *nomear(W *w, const QString &nome)
{
    w->setObjectName(nome);
    return w;
}

QLabel *texto(QWidget *pai, const QString &t)
{
    auto *l = new QLabel(t, pai);
    l->setWordWrap(true);
    return l;
}

// Enter goes to the next row of the column naming grid, in a name being typed (which it
// finishes) as well as outside one. Watches the grid's editors and the grid itself.
class DelegadoNomesColunas : public QStyledItemDelegate {
public:
    explicit DelegadoNomesColunas(QTableWidget *grade) : QStyledItemDelegate(grade), m_grade(grade)
    {
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *event) override
    {
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (objeto == m_grade) {
            if (enter)
                proximaLinha();
            return enter;
        }
        if (!enter)
            return QStyledItemDelegate::eventFilter(objeto, event);
        auto *editor = static_cast<QWidget *>(objeto);
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
        proximaLinha();
        return true;
    }

private:
    void proximaLinha()
    {
        const int linha = m_grade->currentRow() + 1;
        if (linha < m_grade->rowCount())
            m_grade->setCurrentCell(linha, 1);
    }

    QTableWidget *m_grade;
};

} // namespace

void TfrmLista::criarFerramentas(QHBoxLayout *barra)
{
    const auto botaoBarra = [this, barra](const QString &nome, const QString &texto,
                                          const QString &dica, QStyle::StandardPixmap icone) {
        auto *b = new QPushButton(style()->standardIcon(icone), texto, pnToolbar);
        b->setObjectName(nome);
        b->setToolTip(dica);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        barra->insertWidget(barra->count() - 1, b);
        return b;
    };
    btnColunas = botaoBarra(QStringLiteral("btnColunas"), QStringLiteral("Colunas"), {},
                            QStyle::SP_ArrowDown);
    btnUtilitarios = botaoBarra(QStringLiteral("btnUtilitarios"), QStringLiteral("Utilitários"), {},
                                QStyle::SP_ArrowDown);
    btnCopiar = botaoBarra(QStringLiteral("btnCopiar"), QStringLiteral("Copiar"), {},
                           QStyle::SP_FileDialogListView);
    btnExcluirColunasBranco =
        botaoBarra(QStringLiteral("btnExcluirColunasBranco"), {},
                   QStringLiteral("Exclui colunas em branco"), QStyle::SP_TrashIcon);
    btnExcluir = botaoBarra(QStringLiteral("btnExcluir"), {}, QStringLiteral("Excluir (Del)"),
                            QStyle::SP_DialogDiscardButton);
    btnMarcarTudo =
        botaoBarra(QStringLiteral("btnMarcarTudo"), {}, QStringLiteral("Marca todos os registros"),
                   QStyle::SP_DialogYesButton);
    btnDesmarcarTudo =
        botaoBarra(QStringLiteral("btnDesmarcarTudo"), {},
                   QStringLiteral("Desmarca todos os registros"), QStyle::SP_DialogNoButton);
    // The search and the selection mode sit above the grids, on a row of their own.
    auto *pnBusca = nomear(new QWidget(tsDados), QStringLiteral("pnBusca"));
    auto *busca = new QHBoxLayout(pnBusca);
    busca->setContentsMargins(2, 0, 2, 0);
    edtLocalizar = nomear(new QLineEdit(pnBusca), QStringLiteral("edtLocalizar"));
    edtLocalizar->setPlaceholderText(QStringLiteral("Localizar texto"));
    edtLocalizar->setToolTip(QStringLiteral("Localizar texto"));
    edtLocalizar->setClearButtonEnabled(true);
    edtLocalizar->setFixedWidth(240);
    btnLocalizar =
        nomear(new QPushButton(QStringLiteral("OK"), pnBusca), QStringLiteral("btnLocalizar"));
    btnLocalizar->setAutoDefault(false);
    btnLocalizar->setFocusPolicy(Qt::NoFocus);
    ckbLinhaInteira = nomear(new QCheckBox(QStringLiteral("Selecionar linha inteira"), pnBusca),
                             QStringLiteral("ckbLinhaInteira"));
    ckbLinhaInteira->setFocusPolicy(Qt::NoFocus);
    busca->addWidget(edtLocalizar);
    busca->addWidget(btnLocalizar);
    busca->addSpacing(16);
    busca->addWidget(ckbLinhaInteira);
    busca->addStretch(1);
    static_cast<QVBoxLayout *>(tsDados->layout())->insertWidget(0, pnBusca);

    const auto menu = [this](const QString &nome) {
        auto *m = nomear(new QMenu(this), nome);
        QFont f = m->font();
        f.setPointSize(12);
        m->setFont(f);
        return m;
    };
    const auto item = [this](QMenu *m, const QString &nome, const QString &texto, auto acao) {
        QAction *a = nomear(m->addAction(texto), nome);
        connect(a, &QAction::triggered, this, acao);
        return a;
    };
    pmColunas = menu(QStringLiteral("pmColunas"));
    item(pmColunas, QStringLiteral("miInserirColuna"), QStringLiteral("Inserir coluna (F4)"),
         &TfrmLista::inserirColuna);
    item(pmColunas, QStringLiteral("miRenomearColunas"), QStringLiteral("Renomear colunas"),
         &TfrmLista::abrirDefinirColunas);
    item(pmColunas, QStringLiteral("miExcluirColunas"), QStringLiteral("Excluir colunas..."),
         &TfrmLista::abrirEliminarColunas);

    pmUtilitarios = menu(QStringLiteral("pmUtilitarios"));
    item(pmUtilitarios, QStringLiteral("miSubstituir"),
         QStringLiteral("Substituir / alterar dados..."), &TfrmLista::abrirSubstituir);
    item(pmUtilitarios, QStringLiteral("miEliminarRepetidos"), QStringLiteral("Eliminar repetidos"),
         &TfrmLista::abrirRepetidos);
    item(pmUtilitarios, QStringLiteral("miListaExclusao"),
         QStringLiteral("Usar lista de exclusão..."), &TfrmLista::abrirExclusao);
    item(pmUtilitarios, QStringLiteral("miOtimizar"),
         QStringLiteral("Otimizar quantidade de e-mails"), &TfrmLista::abrirOtimizacao);
    item(pmUtilitarios, QStringLiteral("miIdentificarNomes"), QStringLiteral("Identificar nomes"),
         &TfrmLista::abrirNomes);
    item(pmUtilitarios, QStringLiteral("miGerarEmails"), QStringLiteral("Gerar e-mails"),
         &TfrmLista::abrirGerarEmail);

    pmCopiar = menu(QStringLiteral("pmCopiar"));
    item(pmCopiar, QStringLiteral("miCopiarTudo"), QStringLiteral("Copiar tudo"),
         &TfrmLista::copiarTudo);
    item(pmCopiar, QStringLiteral("miCopiarMarcados"), QStringLiteral("Copiar itens marcados"),
         &TfrmLista::copiarSelecionados);

    pmEditar->addSeparator();
    QAction *miCopiar =
        nomear(pmEditar->addAction(QStringLiteral("Copiar")), QStringLiteral("miCopiar"));
    miCopiar->setMenu(pmCopiar);
    item(pmEditar, QStringLiteral("miLocalizar"), QStringLiteral("Localizar"),
         &TfrmLista::localizar);
    item(pmEditar, QStringLiteral("miIrParaLinha"), QStringLiteral("Ir para linha..."),
         &TfrmLista::irParaLinha);
    item(pmEditar, QStringLiteral("miExcluirColunasBranco"),
         QStringLiteral("Excluir colunas em branco"), &TfrmLista::excluirColunasSemConteudo);
    item(pmEditar, QStringLiteral("miExcluirConteudo"),
         QStringLiteral("Excluir conteúdo selecionado (Del)"),
         &TfrmLista::deletarConteudoSelecionado);
    item(pmEditar, QStringLiteral("miExcluirLinhas"),
         QStringLiteral("Excluir linhas selecionadas (SHIFT + DEL)"),
         &TfrmLista::deletarSelecionados);
    item(pmEditar, QStringLiteral("miMarcarTudo"), QStringLiteral("Marcar tudo"),
         &TfrmLista::marcarTudo);
    item(pmEditar, QStringLiteral("miDesmarcarTudo"), QStringLiteral("Desmarcar tudo"),
         &TfrmLista::desmarcarTudo);

    item(pmAbrirInserir, QStringLiteral("miExtrator"),
         QStringLiteral("Extrair e-mails de um texto..."), &TfrmLista::abrirExtrator);

    const auto noTitulo = [this](void (TfrmLista::*acao)(int)) {
        return [this, acao] { (this->*acao)(gClique.gSortedColumn); };
    };
    item(pmTitulo, QStringLiteral("miCopiarColuna"), QStringLiteral("Copiar dados desta coluna"),
         noTitulo(&TfrmLista::copiarColuna));
    item(pmTitulo, QStringLiteral("miExcluirDadosColuna"),
         QStringLiteral("Excluir dados desta coluna"), noTitulo(&TfrmLista::excluirDadosColuna));
    item(pmTitulo, QStringLiteral("miExcluirVazios"),
         QStringLiteral("Excluir linhas se o valor for vazio"),
         noTitulo(&TfrmLista::excluirLinhaSeColunaBranco));
    item(pmTitulo, QStringLiteral("miExcluirRepetidosColuna"),
         QStringLiteral("Excluir linhas se o valor for repetido"),
         [this] { excluirRepetidos(gClique.gSortedColumn, false); });
    item(pmTitulo, QStringLiteral("miExcluirColuna"), QStringLiteral("Excluir coluna"),
         noTitulo(&TfrmLista::excluirColuna));
    miExclusaoRapida = item(pmTitulo, QStringLiteral("miExclusaoRapida"),
                            QStringLiteral("Ativar exclusão rápida de colunas..."),
                            &TfrmLista::alternarExclusaoRapida);
    miExclusaoRapida->setCheckable(true);

    connect(btnColunas, &QPushButton::clicked, this, [this] { abrirMenu(btnColunas, pmColunas); });
    connect(btnUtilitarios, &QPushButton::clicked, this,
            [this] { abrirMenu(btnUtilitarios, pmUtilitarios); });
    connect(btnCopiar, &QPushButton::clicked, this, [this] { abrirMenu(btnCopiar, pmCopiar); });
    connect(btnExcluirColunasBranco, &QPushButton::clicked, this, [this] {
        excluirColunasSemConteudo();
        irPara(gradeAtual(), 1, 0);
    });
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmLista::deletarConteudoSelecionado);
    connect(btnMarcarTudo, &QPushButton::clicked, this, &TfrmLista::marcarTudo);
    connect(btnDesmarcarTudo, &QPushButton::clicked, this, &TfrmLista::desmarcarTudo);
    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmLista::localizarDados);
    connect(edtLocalizar, &QLineEdit::returnPressed, this, &TfrmLista::localizarDados);
    connect(edtLocalizar, &QLineEdit::textChanged, this, [this] {
        for (QTableView *g : {gridMain, gridValidos, gridInvalidos}) {
            g->viewport()->update();
            g->horizontalHeader()->viewport()->update();
        }
    });
    connect(ckbLinhaInteira, &QCheckBox::toggled, this, &TfrmLista::aplicarLinhaInteira);

    // Tool pages.
    QVBoxLayout *l = nullptr;
    const auto voltarEAcao = [this](QVBoxLayout *layout, const QString &nome, const QString &texto,
                                    auto acao) {
        auto *linha = new QHBoxLayout;
        auto *ok = nomear(new QPushButton(texto), nome);
        connect(ok, &QPushButton::clicked, this, acao);
        auto *voltar = new QPushButton(QStringLiteral("Voltar"));
        voltar->setObjectName(QStringLiteral("btnVoltar"));
        connect(voltar, &QPushButton::clicked, this, &TfrmLista::mostrarDados);
        linha->addWidget(ok);
        linha->addWidget(voltar);
        linha->addStretch(1);
        layout->addSpacing(8);
        layout->addLayout(linha);
        layout->addStretch(1);
        return ok;
    };

    tsDefinirColunas =
        novaPagina(QStringLiteral("tsDefinirColunas"), QStringLiteral("Definir colunas"), &l);
    gridColunas = nomear(new QTableWidget(0, 2, tsDefinirColunas), QStringLiteral("gridColunas"));
    gridColunas->setHorizontalHeaderLabels(
        {QStringLiteral("Exemplo"), QStringLiteral("Nome do campo")});
    gridColunas->horizontalHeader()->setStretchLastSection(true);
    gridColunas->verticalHeader()->hide();
    gridColunas->setColumnWidth(0, 260);
    gridColunas->setItemDelegate(new DelegadoNomesColunas(gridColunas));
    l->addWidget(gridColunas, 1);
    voltarEAcao(l, QStringLiteral("btnSalvarColunas"), QStringLiteral("Salvar"),
                &TfrmLista::setColunas);

    tsEliminarColuna =
        novaPagina(QStringLiteral("tsEliminarColuna"), QStringLiteral("Eliminar coluna"), &l);
    l->addWidget(texto(tsEliminarColuna, QStringLiteral("Marque as colunas que quer eliminar:")));
    lstEliminarColunas =
        nomear(new QListWidget(tsEliminarColuna), QStringLiteral("lstEliminarColunas"));
    l->addWidget(lstEliminarColunas, 1);
    ckbMarcarTodas = nomear(new QCheckBox(QStringLiteral("Marcar / desmarcar todas")),
                            QStringLiteral("ckbMarcarTodas"));
    connect(ckbMarcarTodas, &QCheckBox::clicked, this, [this] {
        for (int i = 0; i < lstEliminarColunas->count(); ++i)
            lstEliminarColunas->item(i)->setCheckState(ckbMarcarTodas->checkState());
    });
    l->addWidget(ckbMarcarTodas);
    voltarEAcao(l, QStringLiteral("btnAplicarEliminar"), QStringLiteral("Aplicar"),
                &TfrmLista::aplicarEliminarColunas);

    tsSubstituir =
        novaPagina(QStringLiteral("tsSubstituir"), QStringLiteral("Substituir / alterar"), &l);
    l->addWidget(texto(tsSubstituir, QStringLiteral("Selecione a coluna que será modificada:")));
    cmbColunaSubstituir = nomear(new QComboBox, QStringLiteral("cmbColunaSubstituir"));
    l->addWidget(cmbColunaSubstituir);
    auto *lbAcao = texto(tsSubstituir, QStringLiteral("Defina a ação a ser executada:"));
    l->addWidget(lbAcao);
    lstAcoes = nomear(new QListWidget, QStringLiteral("lstAcoes"));
    lstAcoes->addItems({QStringLiteral("Definir um texto"),
                        QStringLiteral("Adicionar texto no final"),
                        QStringLiteral("Adicionar texto no começo"),
                        QStringLiteral("Substituir um texto por outro"),
                        QStringLiteral("Eliminar um trecho de texto")});
    lstAcoes->setMaximumHeight(lstAcoes->sizeHintForRow(0) * 5 + 8);
    l->addWidget(lstAcoes);
    lbBusca = texto(tsSubstituir, QStringLiteral("Substituir o seguinte texto:"));
    edtBusca = nomear(new QLineEdit, QStringLiteral("edtBusca"));
    lbTexto = texto(tsSubstituir, QStringLiteral("Informe o texto a ser aplicado:"));
    edtTexto = nomear(new QLineEdit, QStringLiteral("edtTexto"));
    for (QWidget *w : std::initializer_list<QWidget *>{lbBusca, edtBusca, lbTexto, edtTexto})
        l->addWidget(w);
    btnAplicarSubstituir = voltarEAcao(l, QStringLiteral("btnAplicarSubstituir"),
                                       QStringLiteral("Aplicar"), &TfrmLista::aplicarSubstituir);
    const auto mostrarAcao = [this, lbAcao] {
        const bool temColuna = cmbColunaSubstituir->currentIndex() >= 0;
        const int acao = temColuna ? lstAcoes->currentRow() : -1;
        const bool substituir = acao == int(AcaoColuna::Substituir);
        lbAcao->setVisible(temColuna);
        lstAcoes->setVisible(temColuna);
        lbBusca->setVisible(substituir);
        edtBusca->setVisible(substituir);
        lbTexto->setText(substituir ? QStringLiteral("Por este:")
                                    : QStringLiteral("Informe o texto a ser aplicado:"));
        for (QWidget *w : std::initializer_list<QWidget *>{lbTexto, edtTexto, btnAplicarSubstituir})
            w->setVisible(acao >= 0);
    };
    connect(cmbColunaSubstituir, &QComboBox::currentIndexChanged, this, mostrarAcao);
    connect(lstAcoes, &QListWidget::currentRowChanged, this, mostrarAcao);
    mostrarAcao();

    tsRepetidos =
        novaPagina(QStringLiteral("tsRepetidos"), QStringLiteral("Excluir repetidos"), &l);
    l->addWidget(texto(tsRepetidos, QStringLiteral("Qual coluna servirá como base para a "
                                                   "eliminação de registros repetidos?")));
    cmbColunaRepetidos = nomear(new QComboBox, QStringLiteral("cmbColunaRepetidos"));
    l->addWidget(cmbColunaRepetidos);
    voltarEAcao(l, QStringLiteral("btnAplicarRepetidos"), QStringLiteral("Aplicar"),
                &TfrmLista::aplicarRepetidos);

    tsExclusao =
        novaPagina(QStringLiteral("tsExclusao"), QStringLiteral("Usar lista de exclusão"), &l);
    l->addWidget(texto(
        tsExclusao,
        QStringLiteral("Elimine das sua lista os e-mails que estiverem contidos em outros "
                       "arquivos. É comum usar como listas de exclusão os e-mails que já "
                       "receberam uma campanha recente, os descadastrados e os que reclamaram.")));
    l->addWidget(texto(tsExclusao, QStringLiteral("Selecione a coluna que contém os e-mails:")));
    cmbColunaExclusao = nomear(new QComboBox, QStringLiteral("cmbColunaExclusao"));
    l->addWidget(cmbColunaExclusao);
    voltarEAcao(l, QStringLiteral("btnSelecionarArquivos"),
                QStringLiteral("Selecionar arquivos..."), &TfrmLista::selecionarArquivosExclusao);

    tsOtimizacao = novaPagina(QStringLiteral("tsOtimizacao"),
                              QStringLiteral("Otimização seletiva de e-mails"), &l);
    l->addWidget(texto(tsOtimizacao, QStringLiteral("Enxugue sua lista de destinatários e "
                                                    "maximize os resultados de suas campanhas:")));
    auto *linhaMaximo = new QHBoxLayout;
    linhaMaximo->addWidget(new QLabel(QStringLiteral("Deixar no máximo")));
    edtMaximo = nomear(new QLineEdit(QStringLiteral("5")), QStringLiteral("edtMaximo"));
    edtMaximo->setMaximumWidth(60);
    linhaMaximo->addWidget(edtMaximo);
    linhaMaximo->addWidget(new QLabel(QStringLiteral("e-mails de cada domínio")));
    linhaMaximo->addStretch(1);
    l->addLayout(linhaMaximo);
    l->addWidget(texto(tsOtimizacao, QStringLiteral("Priorizar deixar na lista e-mails que tenham "
                                                    "os seguintes termos: (ex: contato@, sac@)")));
    mmoTermos = nomear(new QPlainTextEdit(QStringLiteral("contato@")), QStringLiteral("mmoTermos"));
    mmoTermos->setMaximumHeight(110);
    l->addWidget(mmoTermos);
    ckbGratuitos = nomear(new QCheckBox(QStringLiteral("Ignorar e-mails dos principais provedores "
                                                       "gratuitos (Gmail. Yahoo, Hotmail etc.)")),
                          QStringLiteral("ckbGratuitos"));
    ckbGratuitos->setChecked(true);
    l->addWidget(ckbGratuitos);
    voltarEAcao(l, QStringLiteral("btnOtimizar"), QStringLiteral("Executar otimização seletiva"),
                &TfrmLista::executarOtimizacao);

    tsNomes = novaPagina(QStringLiteral("tsNomes"),
                         QStringLiteral("Identificar nomes dos contatos a partir dos e-mails"), &l);
    l->addWidget(texto(tsNomes, QStringLiteral("Alguns estudos indicam que mensagens "
                                               "personalizadas tem até 80% mais engajamento")));
    l->addWidget(texto(tsNomes, QStringLiteral("Selecione a seguir a coluna de sua lista que "
                                               "contém os e-mails:")));
    cmbColunaNomes = nomear(new QComboBox, QStringLiteral("cmbColunaNomes"));
    l->addWidget(cmbColunaNomes);
    l->addWidget(texto(tsNomes, QStringLiteral("Se o nome não puder ser identificado, fazer o "
                                               "seguinte:")));
    rbDeixarEmBranco = nomear(new QRadioButton(QStringLiteral("Deixar em branco")),
                              QStringLiteral("rbDeixarEmBranco"));
    rbDeixarEmBranco->setChecked(true);
    rbAmigavel = nomear(
        new QRadioButton(QStringLiteral("Usar formato amigável baseado no prefixo do email. Ex: "
                                        "joao.silva@empresa.com.br fica @joao.silva")),
        QStringLiteral("rbAmigavel"));
    l->addWidget(rbDeixarEmBranco);
    l->addWidget(rbAmigavel);
    voltarEAcao(l, QStringLiteral("btnAplicarNomes"), QStringLiteral("Aplicar"),
                &TfrmLista::aplicarNomes);

    tsGerarEmail = novaPagina(QStringLiteral("tsGerarEmail"),
                              QStringLiteral("Gerador de e-mails por domínio"), &l);
    l->addWidget(texto(tsGerarEmail,
                       QStringLiteral("Este utilitário gera e-mails a partir dos domínios "
                                      "existentes em sua lista carregada. Para cada domínio, "
                                      "são acrescentados os e-mails com os prefixos abaixo.")));
    l->addWidget(texto(tsGerarEmail, QStringLiteral("Selecione a coluna que contém os e-mails: ")));
    cmbColunaGerar = nomear(new QComboBox, QStringLiteral("cmbColunaGerar"));
    l->addWidget(cmbColunaGerar);
    l->addWidget(texto(tsGerarEmail, QStringLiteral("Defina os prefixos que você quer gerar para "
                                                    "cada domínio:")));
    mmoPrefixos = nomear(new QPlainTextEdit(QStringLiteral("contato\nsuporte\natendimento")),
                         QStringLiteral("mmoPrefixos"));
    mmoPrefixos->setMaximumHeight(110);
    l->addWidget(mmoPrefixos);
    ckbPadrao = nomear(new QCheckBox(QStringLiteral("Também gerar e-mail no formato padrão: ex: "
                                                    "empresa@empresa.com.br")),
                       QStringLiteral("ckbPadrao"));
    ckbPadrao->setChecked(true);
    l->addWidget(ckbPadrao);
    voltarEAcao(l, QStringLiteral("btnGerarEmails"), QStringLiteral("Gerar e-mails"),
                &TfrmLista::gerarEmails);

    tsExtrator =
        novaPagina(QStringLiteral("tsExtrator"), QStringLiteral("Extrator de e-mails"), &l);
    l->addWidget(texto(tsExtrator,
                       QStringLiteral("Desde que você consiga copiar os dados brutos, basta colar "
                                      "aqui para que este utilitário faça uma extração dos "
                                      "e-mails. Você pode copiar dados da web, PDF, Excel, Word "
                                      "etc.")));
    auto *linhaMemo = new QHBoxLayout;
    linhaMemo->addWidget(
        texto(tsExtrator, QStringLiteral("Cole no campo abaixo o texto de onde os e-mails serão "
                                         "extraídos:")),
        1);
    auto *lbLimpar = nomear(new QLabel(QStringLiteral("<a href=\"#\">Limpar dados</a>")),
                            QStringLiteral("lbLimpar"));
    connect(lbLimpar, &QLabel::linkActivated, this, [this] { mmoExtrator->clear(); });
    linhaMemo->addWidget(lbLimpar);
    l->addLayout(linhaMemo);
    mmoExtrator = nomear(new QPlainTextEdit, QStringLiteral("mmoExtrator"));
    l->addWidget(mmoExtrator, 1);
    ckbBruto = nomear(new QCheckBox(QStringLiteral("Usar extrator bruto (só e-mails)")),
                      QStringLiteral("ckbBruto"));
    l->addWidget(ckbBruto);
    voltarEAcao(l, QStringLiteral("btnRodarExtrator"), QStringLiteral("Rodar o extrator"),
                &TfrmLista::rodarExtrator);
    // The memo takes the room; nothing below it.
    delete l->takeAt(l->count() - 1);
}

QWidget *TfrmLista::novaPagina(const QString &nome, const QString &titulo, QVBoxLayout **layout)
{
    auto *pagina = nomear(new QWidget(pgcLista), nome);
    auto *margens = new QHBoxLayout(pagina);
    margens->setContentsMargins(16, 12, 16, 12);
    // Lines of text and fields stay readable on a wide window.
    auto *conteudo = new QWidget(pagina);
    conteudo->setMaximumWidth(900);
    margens->addWidget(conteudo, 1);
    margens->addStretch(0);
    auto *l = new QVBoxLayout(conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto *lb = new QLabel(titulo, conteudo);
    QFont f = lb->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    lb->setFont(f);
    l->addWidget(lb);
    l->addSpacing(4);
    pgcLista->addWidget(pagina);
    *layout = l;
    return pagina;
}

void TfrmLista::mostrarDados()
{
    pgcLista->setCurrentWidget(tsDados);
    aplicarLinhaInteira();
}

void TfrmLista::aplicarLinhaInteira()
{
    QTableView *grade = gradeAtual();
    const bool inteira = ckbLinhaInteira->isChecked();
    grade->setSelectionBehavior(inteira ? QAbstractItemView::SelectRows
                                        : QAbstractItemView::SelectItems);
    // What is selected already grows to whole rows.
    if (inteira)
        grade->selectionModel()->select(grade->selectionModel()->selection(),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TfrmLista::povoarCombo(QComboBox *cmb, int indice)
{
    cmb->setMaximumWidth(480);
    const QSignalBlocker bloqueio(cmb);
    cmb->clear();
    cmb->addItems(povoarComboColunas(gGrid()));
    cmb->setCurrentIndex(indice < cmb->count() ? indice : -1);
    emit cmb->currentIndexChanged(cmb->currentIndex());
}

int TfrmLista::colunaEscolhida(QComboBox *cmb)
{
    const int c = cmb->currentIndex();
    if (c < 0)
        exibirErro(kSemColuna);
    return c;
}

void TfrmLista::comGradeOculta(const std::function<void()> &operacao)
{
    concluirEdicao();
    QTableView *grade = gradeAtual();
    grade->setVisible(false);
    // Out of the user's hands while the operation lets window messages run.
    setEnabled(false);
    operacao();
    setEnabled(true);
    grade->setVisible(true);
    showStatus(gGrid());
}

QRect TfrmLista::selecao(QTableView *grade) const
{
    const QItemSelection s = grade->selectionModel()->selection();
    if (s.isEmpty()) {
        const QModelIndex i = grade->currentIndex();
        return i.isValid() ? QRect(i.column(), i.row() + 1, 1, 1) : QRect(0, 1, 1, 1);
    }
    int topo = INT_MAX, base = -1, esquerda = INT_MAX, direita = -1;
    for (const QItemSelectionRange &r : s) {
        topo = std::min(topo, r.top());
        base = std::max(base, r.bottom());
        esquerda = std::min(esquerda, r.left());
        direita = std::max(direita, r.right());
    }
    return QRect(QPoint(esquerda, topo + 1), QPoint(direita, base + 1));
}

// --- Columns ---------------------------------------------------------------------------

void TfrmLista::inserirColuna()
{
    concluirEdicao();
    const QString nome = lerValor(QStringLiteral("Defina o nome desta coluna"), {});
    const QModelIndex atual = gradeAtual()->currentIndex();
    if (::inserirColuna(m_editor, gGrid(), atual.isValid() ? atual.column() : 0, nome))
        showStatus(gGrid());
}

void TfrmLista::abrirDefinirColunas()
{
    concluirEdicao();
    const ListGrid &g = gGrid();
    gridColunas->setRowCount(g.colCount());
    for (int c = 0; c < g.colCount(); ++c) {
        auto *exemplo = new QTableWidgetItem(exemploColuna(g, c));
        exemplo->setFlags(Qt::ItemIsEnabled);
        gridColunas->setItem(c, 0, exemplo);
        gridColunas->setItem(c, 1, new QTableWidgetItem(g.title(c)));
    }
    pgcLista->setCurrentWidget(tsDefinirColunas);
    gridColunas->setCurrentCell(0, 1);
    gridColunas->setFocus();
}

void TfrmLista::setColunas()
{
    QStringList nomes;
    for (int r = 0; r < gridColunas->rowCount(); ++r)
        nomes << (gridColunas->item(r, 1) ? gridColunas->item(r, 1)->text() : QString());
    ::setColunas(gGrid(), nomes);
    mostrarDados();
}

void TfrmLista::abrirEliminarColunas()
{
    concluirEdicao();
    lstEliminarColunas->clear();
    for (const QString &rotulo : povoarComboColunas(gGrid())) {
        auto *i = new QListWidgetItem(rotulo, lstEliminarColunas);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        i->setCheckState(Qt::Unchecked);
    }
    ckbMarcarTodas->setChecked(false);
    pgcLista->setCurrentWidget(tsEliminarColuna);
}

void TfrmLista::aplicarEliminarColunas()
{
    std::vector<int> colunas;
    for (int i = 0; i < lstEliminarColunas->count(); ++i) {
        if (lstEliminarColunas->item(i)->checkState() == Qt::Checked)
            colunas.push_back(i);
    }
    eliminarColunas(m_editor, gGrid(), colunas);
    mostrarDados();
    irPara(gradeAtual(), 1, 0);
    showStatus(gGrid());
}

void TfrmLista::excluirColuna(int coluna)
{
    if (perguntar(QStringLiteral("Deseja excluir a coluna ") + gGrid().title(coluna) +
                  QStringLiteral("?")) != mrYes)
        return;
    concluirEdicao();
    eliminarColuna(m_editor, gGrid(), coluna);
    showStatus(gGrid());
}

void TfrmLista::alternarExclusaoRapida()
{
    gExclusaoRapida = miExclusaoRapida->isChecked();
    exibirInfo(gExclusaoRapida
                   ? QStringLiteral("Você ativou essa função. Com um clique no nome da coluna, "
                                    "você irá excluir ela. Desative essa função após apagar as "
                                    "colunas que deseja")
                   : QStringLiteral("Você desativou o modo de exclusão de colunas com um clique"));
}

void TfrmLista::excluirDadosColuna(int coluna)
{
    if (perguntar(QStringLiteral("Deseja apagar os dados desta coluna?")) != mrYes)
        return;
    concluirEdicao();
    limparColuna(m_editor, gGrid(), coluna);
    showStatus(gGrid());
}

void TfrmLista::copiarColuna(int coluna)
{
    QGuiApplication::clipboard()->setText(::copiarColuna(gGrid(), coluna));
}

void TfrmLista::copiarTudo()
{
    QString texto;
    comGradeOculta([&] { texto = ::copiarTudo(gGrid()); });
    QGuiApplication::clipboard()->setText(texto);
}

void TfrmLista::copiarSelecionados()
{
    const QRect r = selecao(gradeAtual());
    QGuiApplication::clipboard()->setText(
        ::copiarSelecionados(gGrid(), r.top(), r.left(), r.bottom(), r.right()));
}

void TfrmLista::abrirSubstituir()
{
    concluirEdicao();
    const QModelIndex atual = gradeAtual()->currentIndex();
    povoarCombo(cmbColunaSubstituir, (atual.isValid() ? atual.column() : 0) - 2);
    lstAcoes->setCurrentRow(-1);
    edtBusca->clear();
    edtTexto->clear();
    pgcLista->setCurrentWidget(tsSubstituir);
}

void TfrmLista::aplicarSubstituir()
{
    const int coluna = cmbColunaSubstituir->currentIndex();
    const int acao = lstAcoes->currentRow();
    if (coluna < 0 || acao < 0)
        return;
    comGradeOculta([&] {
        editarColuna(gGrid(), coluna, AcaoColuna(acao), edtTexto->text(), edtBusca->text());
    });
}

void TfrmLista::localizar()
{
    mostrarDados();
    edtLocalizar->setFocus();
}

void TfrmLista::localizarDados()
{
    const QString texto = edtLocalizar->text();
    QTableView *grade = gradeAtual();
    const QModelIndex atual = grade->currentIndex();
    irPara(grade, ::localizarDados(gGrid(), texto, linhaAtual(grade)),
           atual.isValid() ? atual.column() : 0);
    grade->viewport()->update();
}

void TfrmLista::irParaLinha()
{
    bool ok = false;
    const int linha =
        lerValor(QStringLiteral("Informe o número da linha para onde quer ir:"), {}).toInt(&ok);
    if (!ok || linha <= 0 || linha >= gGrid().rowCount())
        return;
    QTableView *grade = gradeAtual();
    const QModelIndex atual = grade->currentIndex();
    irPara(grade, linha, atual.isValid() ? atual.column() : 0);
}

void TfrmLista::soltarNaGrade(QTableView *grade, int coluna, Qt::MouseButton botao, bool titulo)
{
    if (gMoveuColuna) {
        gMoveuColuna = false;
        return;
    }
    gClique.soltar(coluna);
    ListGrid &g = gridDaView(grade);
    if (titulo && botao == Qt::LeftButton) {
        if (gExclusaoRapida) {
            concluirEdicao();
            eliminarColuna(m_editor, g, coluna);
        } else {
            SortStringGrid(g, coluna, gClique.gDesc);
        }
    }
    // The cursor goes to the column; a selection made with the mouse stays as it is.
    if (titulo && coluna < grade->model()->columnCount())
        grade->selectionModel()->setCurrentIndex(
            grade->model()->index(linhaAtual(grade) - 1, coluna), QItemSelectionModel::NoUpdate);
    grade->setFocus();
    showStatus(g);
}

void TfrmLista::moverColuna(QTableView *grade, int de, int para)
{
    concluirEdicao();
    const QModelIndex atual = grade->currentIndex();
    ListGrid &g = gridDaView(grade);
    g.moverColuna(de, para);
    if (atual.isValid()) {
        // The columns between the two places close up by one.
        int c = atual.column();
        if (c == de)
            c = para;
        else if (de < c && c <= para)
            --c;
        else if (para <= c && c < de)
            ++c;
        irPara(grade, atual.row() + 1, c);
    }
    m_editor.setEditou(m_editor.paginaDe(g), true);
    gMoveuColuna = true;
    showStatus(g);
}

void TfrmLista::SortStringGrid(ListGrid &grid, int coluna, bool desc)
{
    comGradeOculta([&] { ::SortStringGrid(grid, coluna, desc); });
}

// --- Rows ------------------------------------------------------------------------------

void TfrmLista::abrirRepetidos()
{
    concluirEdicao();
    const QModelIndex atual = gradeAtual()->currentIndex();
    povoarCombo(cmbColunaRepetidos, (atual.isValid() ? atual.column() : 0) - 2);
    pgcLista->setCurrentWidget(tsRepetidos);
}

void TfrmLista::aplicarRepetidos()
{
    const int coluna = colunaEscolhida(cmbColunaRepetidos);
    if (coluna < 0)
        return;
    excluirRepetidos(coluna, true);
    mostrarDados();
}

void TfrmLista::excluirRepetidos(int coluna, bool segundaOrdenacao)
{
    comGradeOculta([&] {
        if (::excluirRepetidos(gGrid(), coluna) && segundaOrdenacao)
            ::SortStringGrid(gGrid(), 1, true);
    });
}

void TfrmLista::excluirLinhaSeColunaBranco(int coluna)
{
    concluirEdicao();
    ::excluirLinhaSeColunaBranco(gGrid(), coluna);
    irPara(gradeAtual(), 1, 0);
    showStatus(gGrid());
}

void TfrmLista::excluirColunasSemConteudo()
{
    concluirEdicao();
    ::excluirColunasSemConteudo(m_editor, gGrid());
    showStatus(gGrid());
}

void TfrmLista::deletarConteudoSelecionado()
{
    const QRect r = selecao(gradeAtual());
    ::deletarConteudoSelecionado(gGrid(), r.top(), r.left(), r.bottom(), r.right());
}

void TfrmLista::deletarSelecionados()
{
    concluirEdicao();
    QTableView *grade = gradeAtual();
    const QRect r = selecao(grade);
    const int linha = ::deletarSelecionados(gGrid(), r.top(), r.bottom());
    irPara(grade, linha, r.left());
    showStatus(gGrid());
}

void TfrmLista::marcarTudo()
{
    QTableView *grade = gradeAtual();
    const QAbstractItemModel *m = grade->model();
    grade->selectionModel()->select(
        QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void TfrmLista::desmarcarTudo()
{
    QTableView *grade = gradeAtual();
    grade->selectionModel()->setCurrentIndex(grade->model()->index(0, 0),
                                             QItemSelectionModel::ClearAndSelect |
                                                 (ckbLinhaInteira->isChecked()
                                                      ? QItemSelectionModel::Rows
                                                      : QItemSelectionModel::NoUpdate));
}

// --- Exclusion lists -------------------------------------------------------------------

void TfrmLista::abrirExclusao()
{
    concluirEdicao();
    povoarCombo(cmbColunaExclusao, 0);
    pgcLista->setCurrentWidget(tsExclusao);
}

void TfrmLista::selecionarArquivosExclusao()
{
    const int coluna = colunaEscolhida(cmbColunaExclusao);
    if (coluna < 0)
        return;
    const QStringList arquivos =
        getFileSelect(caminhoPrograma(QStringLiteral("dados")), QStringLiteral("*.*"), {}, true)
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (arquivos.isEmpty())
        return;
    comGradeOculta([&] { exclusaoAvancada(m_editor, coluna, arquivos); });
    mostrarDados();
    irPara(gradeAtual(), 1, 0);
}

void TfrmLista::abrirOtimizacao()
{
    concluirEdicao();
    pgcLista->setCurrentWidget(tsOtimizacao);
}

void TfrmLista::executarOtimizacao()
{
    mostrarDados();
    bombear();
    bool ok = false;
    ParametrosSeletiva parametros;
    parametros.maximo = edtMaximo->text().trimmed().toInt(&ok);
    if (!ok) {
        exibirErro(QStringLiteral("\"") + edtMaximo->text() +
                   QStringLiteral("\" não é um número inteiro válido"));
        return;
    }
    parametros.termos = separarLinhas(mmoTermos->toPlainText().trimmed());
    parametros.ignorarGratuitos = ckbGratuitos->isChecked();
    comGradeOculta([&] { exclusaoSeletiva(gGrid(), parametros); });
    desmarcarTudo();
}

// --- Names, generation and the extractor -----------------------------------------------

void TfrmLista::abrirNomes()
{
    concluirEdicao();
    povoarCombo(cmbColunaNomes, 0);
    pgcLista->setCurrentWidget(tsNomes);
}

void TfrmLista::aplicarNomes()
{
    const int coluna = colunaEscolhida(cmbColunaNomes);
    if (coluna < 0)
        return;
    QDir().mkpath(caminhoPrograma(QStringLiteral("dados/config")));
    comGradeOculta([&] {
        try {
            identificarNomes(gGrid(), coluna, rbAmigavel->isChecked(),
                             caminhoPrograma(QStringLiteral("dados/config/sys_nomes.txt")));
        } catch (const ErroTarvimel &e) {
            exibirErro(e.mensagem());
        }
    });
    mostrarDados();
}

void TfrmLista::abrirGerarEmail()
{
    concluirEdicao();
    povoarCombo(cmbColunaGerar, 0);
    pgcLista->setCurrentWidget(tsGerarEmail);
}

void TfrmLista::gerarEmails()
{
    const int coluna = colunaEscolhida(cmbColunaGerar);
    if (coluna < 0)
        return;
    comGradeOculta([&] {
        gerarEmailPadrao(gGrid(), coluna, separarLinhas(mmoPrefixos->toPlainText()),
                         ckbPadrao->isChecked());
    });
    mostrarDados();
}

void TfrmLista::abrirExtrator()
{
    concluirEdicao();
    pgcLista->setCurrentWidget(tsExtrator);
    mmoExtrator->setFocus();
}

void TfrmLista::rodarExtrator()
{
    if (m_editor.gridMain.rowCount() > 2 &&
        perguntar(QStringLiteral("Ao usar o extrator, dados que já estiverem carregados na seção "
                                 "principal serão descartados. Deseja continuar?")) != mrYes)
        return;
    comGradeOculta(
        [&] { ::rodarExtrator(m_editor, mmoExtrator->toPlainText(), ckbBruto->isChecked()); });
    mmoExtrator->clear();
    mostrarDados();
    AutoSizeGrid(gGrid());
    irPara(gradeAtual(), 1, 0);
}
