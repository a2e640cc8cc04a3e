/*
 * Builds the content of the main window in one pass and leaves the widgets that other code needs
 * in the window's own members. montar makes the central widget, calls the private builders for the
 * button bar and the pages, and joins the pieces in one vertical layout. Order matters: the page
 * builders use pgcMain as parent, so it has to exist before they run. Widgets get a Qt parent and
 * layouts pass to the one they are added to, so nothing is deleted by hand. The window has to call
 * montar before it touches those members.
 */
#include "MontagemPrincipal.h"

#include "Componentes.h"
#include "TfrmPrincipal.h"
#include "base/EnderecosWeb.h"
#include "listeditor/TfrmLista.h"
#include "shell/EspacoTrabalho.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Componentes;
using namespace EspacoTrabalho;

// Meant to run once per window: a second call would replace the central widget, while a second
// menu and timer piled up under the window.
void MontagemPrincipal::montar(TfrmPrincipal &f)
{
    auto *central = new QWidget(&f);
    f.setCentralWidget(central);

    // Top bar: the logo and the tutorials menu.
    f.imgLogo = botao(central, QStringLiteral("imgLogo"), QStringLiteral("Tarvimel"),
                      QStringLiteral("Visite o site do Tarvimel"));
    f.imgLogo->setFlat(true);
    f.imgLogo->setCursor(Qt::PointingHandCursor);
    f.imgLogo->setStyleSheet(QStringLiteral(
        "QPushButton { font-size: 20pt; font-weight: bold; color: #1c5d99; border: none; }"));
    f.btnTutoriais =
        botao(central, QStringLiteral("btnTutoriais"), QStringLiteral("Tutoriais / documentação"));
    f.pmTutoriais = nomeado(new QMenu(&f), QStringLiteral("pmTutoriais"));
    QFont fonteMenu = f.pmTutoriais->font();
    fonteMenu.setPointSize(12);
    f.pmTutoriais->setFont(fonteMenu);
    for (const ItemTutorial &item : itensTutoriais()) {
        // An entry with no text stands for a divider, and continue keeps it from getting an
        // action, a name and a link.
        if (item.texto.isEmpty()) {
            f.pmTutoriais->addSeparator();
            continue;
        }
        QAction *a = f.pmTutoriais->addAction(item.texto);
        a->setObjectName(QStringLiteral("mi_") + item.chave);
        // The lambda copies item, since the loop's reference is gone by the time the user clicks.
        // Passing the window as context ends the connection with it.
        QObject::connect(a, &QAction::triggered, &f, [item] {
            abrirEnderecoDoAjuste(QStringLiteral("web"), item.chave, item.texto);
        });
    }
    auto *topo = new QHBoxLayout;
    topo->addWidget(f.imgLogo);
    topo->addStretch(1);
    topo->addWidget(f.btnTutoriais);

    QWidget *barraBotoes = criarBarraBotoes(f, central);

    // Left column: the two modes.
    f.btnClassico = botao(central, QStringLiteral("btnClassico"), QStringLiteral("Clássico"));
    f.btnGrandes = botao(central, QStringLiteral("btnGrandes"), QStringLiteral("Grandes"),
                         ArquivosMassa::chamada());
    f.grpModo = new QButtonGroup(&f);
    // With an exclusive group, checking one mode unchecks the other, and a click on the checked
    // one does not clear it, so a mode stays chosen.
    f.grpModo->setExclusive(true);
    for (QPushButton *b : {f.btnClassico, f.btnGrandes}) {
        b->setCheckable(true);
        b->setMinimumSize(90, 48);
        f.grpModo->addButton(b);
    }
    // The start mode is set while the window has had no chance to connect a handler to this
    // button, so it triggers no mode change.
    f.btnClassico->setChecked(true);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(f.btnClassico);
    esquerda->addWidget(f.btnGrandes);
    esquerda->addStretch(1);

    // The pages, whose tabs are never shown.
    f.pgcMain = nomeado(new QTabWidget(central), QStringLiteral("pgcMain"));
    f.pgcMain->tabBar()->hide();
    f.tsLista = criarPaginaLista(f);
    f.tsValidacao = criarPaginaMassa(f);
    f.tsConfiguracoes = criarPaginaConfiguracoes(f);
    // The order of these calls fixes the page indexes: the list is 0, the validation 1, the
    // settings 2. The first page added also becomes the current one, until other code picks
    // another.
    f.pgcMain->addTab(f.tsLista, QStringLiteral("Lista de envio"));
    f.pgcMain->addTab(f.tsValidacao, QStringLiteral("Validação"));
    f.pgcMain->addTab(f.tsConfiguracoes, QStringLiteral("Configurações"));
    auto *meio = new QHBoxLayout;
    meio->addLayout(esquerda);
    meio->addWidget(f.pgcMain, 1);

    // Bottom bar.
    f.btnFechar = botao(central, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(f.btnFechar);

    auto *layout = new QVBoxLayout(central);
    layout->addLayout(topo);
    layout->addWidget(barraBotoes);
    layout->addLayout(meio, 1);
    layout->addLayout(rodape);
    f.resize(1150, 720);

    f.tmInicio = nomeado(new QTimer(&f), QStringLiteral("tmInicio"));
    // The timer is only set up here: it fires once, kAtrasoVerificacaoMs after it is started, and
    // this method does not start it.
    f.tmInicio->setSingleShot(true);
    f.tmInicio->setInterval(kAtrasoVerificacaoMs);
}

QWidget *MontagemPrincipal::criarBarraBotoes(TfrmPrincipal &f, QWidget *pai)
{
    // The highlight can lie over one of the buttons; the window follows the one it is on.
    auto *barra = nomeado(new QWidget(pai), QStringLiteral("pnBotoes"));
    f.btnValidarEmails =
        botao(barra, QStringLiteral("btnValidarEmails"), QStringLiteral("Validar e-mails"));
    f.btnConfiguracoes =
        botao(barra, QStringLiteral("btnConfiguracoes"), QStringLiteral("Configurações"));
    f.btnDefinicoes = botao(barra, QStringLiteral("btnDefinicoes"),
                            QStringLiteral("Definições online (atualizar)"));
    auto *botoes = new QHBoxLayout(barra);
    botoes->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {f.btnValidarEmails, f.btnConfiguracoes, f.btnDefinicoes}) {
        b->setMinimumHeight(36);
        b->installEventFilter(&f);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    // The frame is left out of the layout, so its place and size must be set by code. Created
    // after the buttons, it stacks above them; made earlier it would be drawn underneath.
    f.shpDestaque = nomeado(new QFrame(barra), QStringLiteral("shpDestaque"));
    // Without this attribute the frame would catch the clicks meant for the button under it.
    f.shpDestaque->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The selector matches the object name given above, so renaming the frame would lose the
    // border. The transparent background leaves the button readable.
    f.shpDestaque->setStyleSheet(QStringLiteral("#shpDestaque { border: 3px solid #ff8c00; "
                                                "border-radius: 5px; background: transparent; }"));
    // An explicit hide holds when the parent is shown; otherwise the frame would appear together
    // with the bar.
    f.shpDestaque->hide();
    return barra;
}

// Nests the list editor two levels deep, page and panel, and sets the margins of both layouts to
// zero, so the editor fills the page to its edges.
QWidget *MontagemPrincipal::criarPaginaLista(TfrmPrincipal &f)
{
    auto *pagina = nomeado(new QWidget(f.pgcMain), QStringLiteral("tsLista"));
    f.pnFrmLista = nomeado(new QWidget(pagina), QStringLiteral("pnFrmLista"));
    f.formDestinatarios = nomeado(new TfrmLista(f.pnFrmLista), QStringLiteral("formDestinatarios"));
    auto *painel = new QVBoxLayout(f.pnFrmLista);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addWidget(f.formDestinatarios);
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(f.pnFrmLista);
    return pagina;
}

QWidget *MontagemPrincipal::criarPaginaMassa(TfrmPrincipal &f)
{
    auto *pagina = nomeado(new QWidget(f.pgcMain), QStringLiteral("tsValidacao"));
    f.lbTituloMassa =
        tituloPagina(pagina, QStringLiteral("lbTituloMassa"), ArquivosMassa::titulo());
    f.btnAjudaMassa =
        botao(pagina, QStringLiteral("btnAjudaMassa"), QString(),
              QStringLiteral("Validação de listas gigantes"), QStyle::SP_MessageBoxQuestion);
    f.btnAjudaMassa->setFlat(true);
    auto *cabecalho = new QHBoxLayout;
    cabecalho->addWidget(f.lbTituloMassa);
    cabecalho->addWidget(f.btnAjudaMassa);
    cabecalho->addStretch(1);

    // Held only in a local, so the window has no handle on this label; the page owns it. The text
    // is the one the Grandes button was given in montar, so both change together.
    auto *chamada = rotulo(pagina, {}, ArquivosMassa::chamada(), {.quebra = true});
    f.lbDicaArquivos =
        rotulo(pagina, QStringLiteral("lbDicaArquivos"), ArquivosMassa::dica(), {.quebra = true});

    QTreeWidget *lista = f.lstFiles = nomeado(new QTreeWidget(pagina), QStringLiteral("lstFiles"));
    lista->setColumnCount(2);
    lista->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Informações")});
    lista->setRootIsDecorated(false);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // By default a tree's last column stretches to the edge, which would override the 100 pixels
    // given to the second one below.
    lista->header()->setStretchLastSection(false);
    lista->setColumnWidth(0, 500);
    lista->setColumnWidth(1, 100);
    // The window deletes the selected files on Del.
    lista->installEventFilter(&f);

    f.btnAbrirArquivos =
        botao(pagina, QStringLiteral("btnAbrirArquivos"), QStringLiteral("Abrir lista"),
              QStringLiteral("Abre um arquivo de dados"), QStyle::SP_DialogOpenButton);
    f.btnExcluir = botao(pagina, QStringLiteral("btnExcluir"), QStringLiteral("Excluir"),
                         QStringLiteral("Excluir (Del)"), QStyle::SP_TrashIcon);
    f.btnIniciarMassa =
        botao(pagina, QStringLiteral("btnIniciarMassa"),
              QStringLiteral("Iniciar a validação dos e-mails"), {}, QStyle::SP_MediaPlay);
    f.btnIniciarMassa->setMinimumHeight(40);
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(f.btnAbrirArquivos);
    acoes->addWidget(f.btnExcluir);
    acoes->addStretch(1);
    acoes->addWidget(f.btnIniciarMassa);

    auto *layout = new QVBoxLayout(pagina);
    layout->addLayout(cabecalho);
    layout->addWidget(chamada);
    layout->addWidget(f.lbDicaArquivos);
    layout->addWidget(lista, 1);
    layout->addLayout(acoes);
    return pagina;
}

QWidget *MontagemPrincipal::criarPaginaConfiguracoes(TfrmPrincipal &f)
{
    auto *pagina = nomeado(new QWidget(f.pgcMain), QStringLiteral("tsConfiguracoes"));
    QLabel *titulo = tituloPagina(pagina, {}, QStringLiteral("Configurações gerais do Tarvimel"));

    auto *grade = new QGridLayout;
    // Only the explanation column grows with the window, so the buttons keep their column narrow
    // and the wrapped texts get the room.
    grade->setColumnStretch(1, 1);
    grade->setHorizontalSpacing(16);
    // linha is the next free row, shared with the lambda by reference. The four item calls fill
    // rows 0 to 3, the check box takes 4 across both columns, and the back button 5.
    int linha = 0;
    // A button of the page, with what it does written beside it.
    auto item = [&](const QString &nome, const QString &legenda, const QString &explicacao) {
        QPushButton *b = botao(pagina, nome, legenda);
        b->setMinimumSize(260, 40);
        grade->addWidget(b, linha, 0);
        grade->addWidget(rotulo(pagina, {}, explicacao, {.quebra = true}), linha, 1);
        ++linha;
        return b;
    };
    f.btnBaixarErros = item(
        QStringLiteral("btnBaixarErros"), QStringLiteral("Baixar erros e descadastramentos"),
        QStringLiteral("Baixa mensagens com erro de envio e também descadastramentos "
                       "solicitados, integrando esses e-mails no seu banco de dados de validação"));
    f.btnConfigurarContas = item(
        QStringLiteral("btnConfigurarContas"), QStringLiteral("Configurar contas de e-mail"),
        QStringLiteral("O Tarvimel pode baixar as mensagens de erro retornadas por suas contas "
                       "de envio, e agregar os e-mails inválidos ao seu banco de dados, para que "
                       "os e-mails inválidos retornados sejam eliminados das listas validadas "
                       "posteriormente"));
    f.btnManutencao = item(
        QStringLiteral("btnManutencao"), QStringLiteral("Manutenção no banco de dados"),
        QStringLiteral("Recomendamos fazer essa manutenção no banco de dados periodicamente para "
                       "mantê-lo sempre otimizado"));
    f.btnColaboracao =
        item(QStringLiteral("btnColaboracao"), QStringLiteral("Colaboração de dados"),
             QStringLiteral("Usando os dados colaborativos a validação de e-mails fica muito mais "
                            "rápida e eficiente."));
    f.ckbVerificarDefinicoes = nomeado(
        new QCheckBox(QStringLiteral("Verificar se há atualização nas definições de checagem ao "
                                     "abrir o Tarvimel"),
                      pagina),
        QStringLiteral("ckbVerificarDefinicoes"));
    grade->addWidget(f.ckbVerificarDefinicoes, linha++, 0, 1, 2);
    f.btnVoltar =
        botao(pagina, QStringLiteral("btnVoltar"), QStringLiteral("Voltar à seção principal"));
    f.btnVoltar->setMinimumSize(260, 40);
    grade->addWidget(f.btnVoltar, linha++, 0);

    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(titulo);
    layout->addSpacing(12);
    layout->addLayout(grade);
    // The stretch takes up the spare height, so the rows stay together at the top instead of
    // spreading.
    layout->addStretch(1);
    return pagina;
}

// Starts from the label's own font, so the heading follows the style's text size: 9 points become
// 12.
QLabel *MontagemPrincipal::tituloPagina(QWidget *pagina, const QString &nome, const QString &texto)
{
    QLabel *l = rotulo(pagina, nome, texto);
    QFont negrito = l->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    l->setFont(negrito);
    return l;
}
