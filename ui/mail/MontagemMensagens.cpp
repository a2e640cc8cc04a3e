/*
 * Builds the messages window from top to bottom: a row of actions and progress, then three tabbed
 * pages made by one private method each. Every page method creates its widgets, stores those the
 * window needs in its members, lays them out and returns the page for montar to add as a tab. The
 * order of creation matters, because Qt derives the keyboard order from it. Data from other
 * modules enters as column titles, combo box items and start texts; the help buttons are connected
 * here, while the other widgets have no behaviour until the window connects them.
 */
#include "MontagemMensagens.h"

#include "TfrmMensagens.h"
#include "base/EnderecosWeb.h"
#include "base/Mensagens.h"
#include "mail/BaseNegativaPropria.h"
#include "mail/ChecagemRetornos.h"
#include "shell/Componentes.h"
#include "shell/Janelas.h"
#include "sync/ServicoSync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Componentes;

namespace {

// The doubled backslash puts a backslash and the letter n into the string, two characters rather
// than a line break. The four texts here share that form, so a new one should follow it. This text
// also tells the user that the option clears itself after a forced check of all accounts, so it
// has to change together with that behaviour.
const QString kAjudaForcar = QStringLiteral(
    "FORÇAR CHECAGEM COMPLETA \\n\\nA cada checagem nas suas contas de e-mail, para evitar "
    "consumir tráfego e processamento desnecessariamente, o Tarvimel tentará baixar somente "
    "mensagens que ainda não foram lidas. \\n\\nCaso tenha havido uma interrupção / "
    "cancelamento em uma checagem anterior, ou se você quiser garantiar que todas as mensagens "
    "recentes sejam verificadas, até o limite de dias que estiver configurado, marque então essa "
    "opção. Uma vez que a a checagem forçada for feita em todas as suas contas de e-mail "
    "configuradas, essa opção será desmarcada automaticamente.");

// Explains the counters on the first page: addresses found through the user's own accounts and
// those of the online base, which the text ties to the data collaboration setting. Keep it in step
// with the labels beside the button.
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

// Describes the three filters in the order in which paginaBase lays out their checkboxes:
// permanent, relative, unsubscribed. A filter added there needs its paragraph here.
const QString kAjudaFiltros = QStringLiteral(
    "Filtros: \\n\\nPermanentes: E-mails inexistentes, domínio inexistente etc. \\n\\nRelativos: "
    "Caixa de e-mail cheia, falhas de conexão e outros problemas que podem não ser por conta do "
    "e-mail não existir \\n\\nDescadastramentos: Solicitações de descadastramento recebidas");

// Not tied to a help button in this code; it leaves through dica(), and the window decides when to
// show it.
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

// For help that is plain text. The button gets its click handler at once, so the window only has
// to keep the pointer.
QToolButton *botaoAjuda(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *b = nomeado(new QToolButton(pai), nome);
    b->setText(QStringLiteral("?"));
    b->setToolTip(QStringLiteral("Ajuda"));
    // The text is captured by value because the parameter is a reference that may end with this
    // call, while a click can come much later. With b as the context object, the connection goes
    // away together with the button.
    QObject::connect(b, &QToolButton::clicked, b, [texto] { exibirAjuda(texto); });
    return b;
}

} // namespace

// Returns a reference to a constant of this translation unit, so it stays valid while the program
// runs and the caller need not copy it.
const QString &MontagemMensagens::dica()
{
    return kDica;
}

// Must run before the window connects anything, since the members have no widgets until then.
// Widgets are created in the order in which the Tab key should visit them: the top row first, then
// the pages from left to right. Moving a creation line therefore changes the keyboard order even
// if the layout stays the same.
void MontagemMensagens::montar(TfrmMensagens &j)
{
    j.btnChecar = botao(&j, QStringLiteral("btnChecar"), QStringLiteral("Checar erros retornados"));
    j.btnCancelar = botao(&j, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    // Hidden at the start, as no check is running yet. It sits right after btnChecar in the row,
    // so it appears beside that button when the window shows it.
    j.btnCancelar->hide();
    j.ckbForcar = nomeado(new QCheckBox(QStringLiteral("Forçar checagem completa"), &j),
                          QStringLiteral("ckbForcar"));
    j.btnAjudaForcar = botaoAjuda(QStringLiteral("btnAjudaForcar"), kAjudaForcar, &j);
    j.pbProgresso = nomeado(new QProgressBar(&j), QStringLiteral("pbProgresso"));
    // The bar is hidden but has the stretch in the top row. If its place were given up, the
    // widgets around it would be rearranged each time the bar came or went.
    j.pbProgresso->hide();
    manterLugarQuandoOculto(j.pbProgresso);
    // The text is set once here and the label stays hidden. It lies between the top row and the
    // tabs and takes no height until it is shown.
    j.lbSync = rotulo(&j, QStringLiteral("lbSync"), ServicoSync::textoLbSync(), {.quebra = true});
    j.lbSync->hide();
    j.pnTrabalhando = rotulo(&j, QStringLiteral("pnTrabalhando"), QStringLiteral("Trabalhando..."),
                             {.quebra = true, .negrito = true});
    j.pnTrabalhando->hide();
    j.btnFechar = botao(&j, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));

    auto *topo = new QHBoxLayout;
    topo->addWidget(j.btnChecar);
    topo->addWidget(j.btnCancelar);
    topo->addWidget(j.ckbForcar);
    topo->addWidget(j.btnAjudaForcar);
    // The only stretch in the row, so the bar receives the spare width and btnFechar stays at the
    // right edge.
    topo->addWidget(j.pbProgresso, 1);
    topo->addWidget(j.pnTrabalhando);
    topo->addWidget(j.btnFechar);

    j.pgcMain = nomeado(new QTabWidget(&j), QStringLiteral("pgcMain"));
    // The pages are created as children of the window and move into the tab widget here. They
    // remain in the same window, so the keyboard order set by their creation is kept.
    j.pgcMain->addTab(paginaBase(j), QStringLiteral("Base negativa de e-mails"));
    j.pgcMain->addTab(paginaConfiguracoes(j), QStringLiteral("Configurações"));
    j.pgcMain->addTab(paginaDescadastramentos(j), QStringLiteral("Descadastramentos"));

    auto *layout = new QVBoxLayout(&j);
    layout->addLayout(topo);
    layout->addWidget(j.lbSync);
    // The tabs take all spare height; the row and the label above keep their natural size.
    layout->addWidget(j.pgcMain, 1);
}

// Splits the page into two parts the user can resize against each other: counters, filters, grid
// and buttons above, the log below. Widgets are created with the page as parent and move to cima
// or baixo once their layouts are attached there.
QWidget *MontagemMensagens::paginaBase(TfrmMensagens &j)
{
    auto *p = new QWidget(&j);
    // The three counters start empty; the fixed captions beside them are separate labels, so an
    // update replaces the number alone.
    j.lbSeu = nomeado(new QLabel(p), QStringLiteral("lbSeu"));
    j.lbOnline = nomeado(new QLabel(p), QStringLiteral("lbOnline"));
    j.lbTotalContas = nomeado(new QLabel(p), QStringLiteral("lbTotalContas"));
    j.btnAjudaBase = botaoAjuda(QStringLiteral("btnAjudaBase"), kAjudaBase, p);
    j.btnConfigurarContas =
        botao(p, QStringLiteral("btnConfigurarContas"), QStringLiteral("Configurar contas"));
    j.btnApagarTudo = botao(p, QStringLiteral("btnApagarTudo"), QStringLiteral("Apagar tudo"));
    auto *contadores = new QHBoxLayout;
    contadores->addWidget(new QLabel(QStringLiteral("De suas contas:"), p));
    contadores->addWidget(j.lbSeu);
    contadores->addSpacing(16);
    contadores->addWidget(new QLabel(QStringLiteral("BD online do Tarvimel:"), p));
    contadores->addWidget(j.lbOnline);
    contadores->addSpacing(16);
    contadores->addWidget(new QLabel(QStringLiteral("Contas de e-mail configuradas:"), p));
    contadores->addWidget(j.lbTotalContas);
    contadores->addWidget(j.btnAjudaBase);
    contadores->addStretch(1);
    contadores->addWidget(j.btnConfigurarContas);
    contadores->addWidget(j.btnApagarTudo);

    j.ckbPermanentes =
        nomeado(new QCheckBox(QStringLiteral("Permanentes"), p), QStringLiteral("ckbPermanentes"));
    j.ckbRelativos =
        nomeado(new QCheckBox(QStringLiteral("Relativos"), p), QStringLiteral("ckbRelativos"));
    j.ckbDescadastrados = nomeado(new QCheckBox(QStringLiteral("Descadastrados"), p),
                                  QStringLiteral("ckbDescadastrados"));
    j.btnAjudaFiltros = botaoAjuda(QStringLiteral("btnAjudaFiltros"), kAjudaFiltros, p);
    // The hint tells the user that Enter starts the search, so the window has to connect that key
    // and not just a change of text.
    j.edtPesquisa = nomeado(new QLineEdit(p), QStringLiteral("edtPesquisa"));
    j.edtPesquisa->setPlaceholderText(QStringLiteral("Pesquisar e-mail (Enter)"));
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Filtros:"), p));
    filtros->addWidget(j.ckbPermanentes);
    filtros->addWidget(j.ckbRelativos);
    filtros->addWidget(j.ckbDescadastrados);
    filtros->addWidget(j.btnAjudaFiltros);
    filtros->addStretch(1);
    filtros->addWidget(j.edtPesquisa);

    // Rows are selected whole and one at a time, so an action on the selection concerns a single
    // address. Cells cannot be edited in place.
    j.gridEmails = nomeado(new QTableWidget(p), QStringLiteral("gridEmails"));
    j.gridEmails->setEditTriggers(QAbstractItemView::NoEditTriggers);
    j.gridEmails->setSelectionBehavior(QAbstractItemView::SelectRows);
    j.gridEmails->setSelectionMode(QAbstractItemView::SingleSelection);
    j.gridEmails->verticalHeader()->hide();
    // The vertical header still sets the row height while it is hidden. Eight pixels are added to
    // the font height, so a font 16 pixels high gives rows of 24.
    j.gridEmails->verticalHeader()->setDefaultSectionSize(j.gridEmails->fontMetrics().height() + 8);
    j.gridEmails->horizontalHeader()->setSectionsClickable(true);
    const QStringList titulos = BaseNegativaPropria::titulos();
    // The count must be set before the titles, because labels are given to existing columns only;
    // with no columns, none of them would appear.
    j.gridEmails->setColumnCount(int(titulos.size()));
    j.gridEmails->setHorizontalHeaderLabels(titulos);
    j.gridEmails->horizontalHeader()->setStretchLastSection(true);
    // These widths go by position, not by title. If the order in BaseNegativaPropria::titulos()
    // changes, the indexes 0, 2 and 3 have to follow it.
    j.gridEmails->setColumnWidth(0, 260);
    j.gridEmails->setColumnWidth(2, 200);
    j.gridEmails->setColumnWidth(3, 220);

    j.btnExcluir = botao(p, QStringLiteral("btnExcluir"), QStringLiteral("Excluir"));
    j.btnNovoDescadastramento = botao(p, QStringLiteral("btnNovoDescadastramento"),
                                      QStringLiteral("Novo descadastramento"));
    j.btnSalvar = botao(p, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(j.btnExcluir);
    botoes->addWidget(j.btnNovoDescadastramento);
    botoes->addStretch(1);
    botoes->addWidget(j.btnSalvar);

    // A splitter divides widgets, not layouts, so each half needs a container of its own.
    auto *cima = new QWidget(p);
    auto *lc = new QVBoxLayout(cima);
    // The layout of the page already has margins; a second set inside the splitter would indent
    // both halves once more.
    lc->setContentsMargins(0, 0, 0, 0);
    // contadores has no parent widget until this call. Attaching it to the layout of cima makes
    // its labels and buttons children of cima.
    lc->addLayout(contadores);
    lc->addLayout(filtros);
    lc->addWidget(j.gridEmails, 1);
    lc->addLayout(botoes);

    j.ckbGridRolar =
        nomeado(new QCheckBox(QStringLiteral("Rolar grid para baixo a cada nova mensagem"), p),
                QStringLiteral("ckbGridRolar"));
    // Scrolling is on by default. No handler can be connected at this point, so setting the mark
    // has no side effect.
    j.ckbGridRolar->setChecked(true);
    j.lstLog = nomeado(new QListWidget(p), QStringLiteral("lstLog"));
    auto *baixo = new QWidget(p);
    auto *lb = new QVBoxLayout(baixo);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(j.ckbGridRolar);
    lb->addWidget(j.lstLog, 1);

    auto *divisor = new QSplitter(Qt::Vertical, p);
    divisor->addWidget(cima);
    divisor->addWidget(baixo);
    // The factors share out extra height 3 to 2: of 100 more pixels, about 60 go to the grid part
    // and 40 to the log. The user can still drag the divider.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(p);
    layout->addWidget(divisor);
    return p;
}

// Lays out the checking options as a form, with the custom deletion rules below. Apart from the
// maximum, the fields get no stored values here.
QWidget *MontagemMensagens::paginaConfiguracoes(TfrmMensagens &j)
{
    auto *p = new QWidget(&j);
    j.cmbTempo = nomeado(new QComboBox(p), QStringLiteral("cmbTempo"));
    // The entries come from ChecagemRetornos, so the meaning of a chosen index is decided there;
    // inserting an entry shifts the indexes after it.
    j.cmbTempo->addItems(ChecagemRetornos::itensTempo());
    // Starts with 500 messages per account. The tooltip gives 0 the meaning of no limit, so code
    // that reads the field must treat 0 as a special case and not as a maximum of zero.
    j.edtMaximoMsg =
        nomeado(new QLineEdit(QStringLiteral("500"), p), QStringLiteral("edtMaximoMsg"));
    j.edtMaximoMsg->setToolTip(QStringLiteral("Use 0 (zero) para não definir limites"));
    j.cmbDias = nomeado(new QComboBox(p), QStringLiteral("cmbDias"));
    j.cmbDias->addItems(ChecagemRetornos::itensDias());
    j.ckbApagar =
        nomeado(new QCheckBox(QStringLiteral("Apagar mensagens de erro após checadas"), p),
                QStringLiteral("ckbApagar"));
    j.btnSalvarConfiguracoes =
        botao(p, QStringLiteral("btnSalvarConfiguracoes"), QStringLiteral("Salvar configurações"));
    j.mmoAssuntos = nomeado(new QPlainTextEdit(p), QStringLiteral("mmoAssuntos"));
    j.mmoCorpo = nomeado(new QPlainTextEdit(p), QStringLiteral("mmoCorpo"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Checar mensagens retornadas a cada:"), j.cmbTempo);
    form->addRow(QStringLiteral("Máximo de mensagens checadas por conta de e-mail: "),
                 j.edtMaximoMsg);
    form->addRow(QStringLiteral("Ignorar mensagens com mais de:"), j.cmbDias);
    // addRow with a single widget lets it span both columns, so the checkbox and the note after it
    // line up with the captions.
    form->addRow(j.ckbApagar);
    form->addRow(rotulo(
        p, {},
        QStringLiteral("Não apagará as mensagens que não forem detectadas como retornos de erro"),
        {.quebra = true}));

    // A nested tab widget kept in a local variable, not in a window member; other code can reach
    // it through its object name. It takes over the two text boxes as its pages.
    auto *regras = nomeado(new QTabWidget(p), QStringLiteral("pgcRegras"));
    regras->addTab(j.mmoAssuntos, QStringLiteral("Assunto"));
    regras->addTab(j.mmoCorpo, QStringLiteral("Corpo da mensagem"));

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(j.btnSalvarConfiguracoes);
    auto *layout = new QVBoxLayout(p);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addWidget(
        rotulo(p, {}, QStringLiteral("Exclusão personalizada"), {.quebra = true, .negrito = true}));
    layout->addWidget(rotulo(p, {},
                             QStringLiteral("Aproveite e elimine respostas automáticas e até SPAMs "
                                            "das mensagens checadas!"),
                             {.quebra = true}));
    // The rule editors take the spare height, which leaves the form at its natural size and the
    // save button at the bottom.
    layout->addWidget(regras, 1);
    layout->addLayout(botoes);
    return p;
}

// Offers two ways to receive unsubscribe requests: a text for the source of a message and a link
// to place in a text of the user's choice. Both depend on the address in edtEmail, so the window
// has to refresh them when it changes.
QWidget *MontagemMensagens::paginaDescadastramentos(TfrmMensagens &j)
{
    auto *p = new QWidget(&j);
    j.edtEmail = nomeado(new QLineEdit(p), QStringLiteral("edtEmail"));
    j.mmoOpcao1 = nomeado(new QPlainTextEdit(p), QStringLiteral("mmoOpcao1"));
    // Read-only fields still allow selecting and copying, which is how the user takes the text and
    // the link from here.
    j.mmoOpcao1->setReadOnly(true);
    // No address is known while the window is being built, so the text is requested with an empty
    // one. The field for option 2 starts blank.
    j.mmoOpcao1->setPlainText(ChecagemRetornos::textoOpcao1({}));
    j.edtOpcao2 = nomeado(new QLineEdit(p), QStringLiteral("edtOpcao2"));
    j.edtOpcao2->setReadOnly(true);
    // Looks like the buttons from botaoAjuda but is built by hand, because it opens a web page
    // instead of showing a text.
    j.btnAjudaDescadastramento =
        nomeado(new QToolButton(p), QStringLiteral("btnAjudaDescadastramento"));
    j.btnAjudaDescadastramento->setText(QStringLiteral("?"));
    j.btnAjudaDescadastramento->setToolTip(QStringLiteral("Ajuda"));

    auto *linhaEmail = new QHBoxLayout;
    linhaEmail->addWidget(j.edtEmail, 1);
    linhaEmail->addWidget(j.btnAjudaDescadastramento);
    auto *layout = new QVBoxLayout(p);
    layout->addWidget(rotulo(p, {},
                             QStringLiteral("O Tarvimel pode agregar automaticamente pedidos de "
                                            "descadastramento recebidos por suas contas de e-mail"),
                             {.quebra = true, .negrito = true}));
    layout->addWidget(rotulo(
        p, {}, QStringLiteral("Informe o e-mail por onde você quer receber os descadastramentos:"),
        {.quebra = true}));
    layout->addLayout(linhaEmail);
    layout->addWidget(
        rotulo(p, {}, QStringLiteral("Opção 1: Use esse texto no código-fonte de suas mensagens:"),
               {.quebra = true}));
    layout->addWidget(j.mmoOpcao1);
    layout->addWidget(rotulo(p, {},
                             QStringLiteral("Opção 2: Use um texto de sua escolha para o "
                                            "descadastramento, colocando em algum lugar o "
                                            "seguinte link:"),
                             {.quebra = true}));
    layout->addWidget(j.edtOpcao2);
    layout->addStretch(1);

    // The handler captures nothing from the window, and its context is the button itself. It
    // passes two setting names and a title; no address is written here.
    QObject::connect(
        j.btnAjudaDescadastramento, &QToolButton::clicked, j.btnAjudaDescadastramento, [] {
            abrirEnderecoDoAjuste(QStringLiteral("web"), QStringLiteral("ajuda_descadastramento"),
                                  QStringLiteral("Ajuda sobre links de descadastramento"));
        });
    return p;
}
