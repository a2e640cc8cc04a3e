/*
 * Creates the list window's widgets, stores them in the window's own fields and connects buttons,
 * menu items and keys to its commands. The order inside montar matters: criarBarra makes the
 * buttons that criarMenus connects and the panel that criarPaginas puts on top of the first data
 * page. The data pages and the status row then meet in tsDados, the first page of pgcLista. The
 * class keeps no state; what it creates is owned by the window or by widgets inside it, through
 * Qt's parent links.
 */
#include "MontagemLista.h"

#include "TfrmLista.h"
#include "shell/Componentes.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Componentes;

QHBoxLayout *MontagemLista::montar(TfrmLista &frm)
{
    // Only the row is returned; its panel, pnToolbar, stays reachable through the window. The row
    // belongs to that panel and must not be deleted by the caller.
    QHBoxLayout *barra = criarBarra(frm);
    criarMenus(frm);
    criarPaginas(frm);
    QHBoxLayout *status = criarStatus(frm);

    // The data page inside the tool page control, whose tabs are never shown.
    frm.tsDados = new QWidget(&frm);
    frm.tsDados->setObjectName(QStringLiteral("tsDados"));
    auto *dados = new QVBoxLayout(frm.tsDados);
    dados->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the spare height to the data pages, while the status row keeps its natural
    // height.
    dados->addWidget(frm.pgcDados, 1);
    dados->addLayout(status);
    frm.pgcLista = new QStackedWidget(&frm);
    frm.pgcLista->setObjectName(QStringLiteral("pgcLista"));
    // A stacked widget shows the first page it receives, so adding tsDados before any tool page
    // makes the data the starting view, at index 0.
    frm.pgcLista->addWidget(frm.tsDados);
    auto *principal = new QVBoxLayout(&frm);
    principal->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(frm.pgcLista);
    return barra;
}

QHBoxLayout *MontagemLista::criarBarra(TfrmLista &frm)
{
    // The window is its parent only for now: criarPaginas later inserts the panel into the first
    // data page.
    QWidget *pn = frm.pnToolbar = new QWidget(&frm);
    pn->setObjectName(QStringLiteral("pnToolbar"));
    frm.btnAbrirLista =
        botaoBarra(pn, QStringLiteral("btnAbrirLista"), QStringLiteral("Abrir lista"),
                   QStringLiteral("Abre um arquivo de dados"), QStyle::SP_DialogOpenButton);
    frm.btnAbrirInserir =
        botaoBarra(pn, QStringLiteral("btnAbrirInserir"), QStringLiteral("Abrir / Inserir"),
                   QString(), QStyle::SP_FileIcon);
    frm.btnDigitar = botaoBarra(pn, QStringLiteral("btnDigitar"), QString(),
                                QStringLiteral("(F3) Insere dados na sua lista de trabalho"),
                                QStyle::SP_FileDialogDetailedView);
    frm.btnColar = botaoBarra(pn, QStringLiteral("btnColar"), QStringLiteral("Colar"),
                              QStringLiteral("Cola dados da área de transferência (CTRL + V)"),
                              QStyle::SP_FileDialogContentsView);
    frm.btnNovaLista =
        botaoBarra(pn, QStringLiteral("btnNovaLista"), QString(),
                   QStringLiteral("Descarta a lista atual e inicia uma nova lista de trabalho"),
                   QStyle::SP_FileDialogNewFolder);
    frm.btnSalvar = botaoBarra(pn, QStringLiteral("btnSalvar"), QString(),
                               QStringLiteral("Salva os dados no arquivo carregado"),
                               QStyle::SP_DialogSaveButton);
    frm.btnSalvarComo =
        botaoBarra(pn, QStringLiteral("btnSalvarComo"), QString(),
                   QStringLiteral("Salvar como um novo arquivo..."), QStyle::SP_DriveFDIcon);
    frm.btnSalvarExportar =
        botaoBarra(pn, QStringLiteral("btnSalvarExportar"), QStringLiteral("Salvar / Exportar..."),
                   QString(), QStyle::SP_ArrowDown);
    frm.btnEditar = botaoBarra(pn, QStringLiteral("btnEditar"), QStringLiteral("Editar"), QString(),
                               QStyle::SP_ArrowDown);
    auto *barra = new QHBoxLayout(pn);
    barra->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b :
         {frm.btnAbrirLista, frm.btnAbrirInserir, frm.btnDigitar, frm.btnColar, frm.btnNovaLista,
          frm.btnSalvar, frm.btnSalvarComo, frm.btnSalvarExportar, frm.btnEditar})
        barra->addWidget(b);
    // The nine buttons are items 0 to 8 and this stretch is item 9. A button added later with a
    // plain addWidget would land at the far right, after the empty space, so it has to be inserted
    // before the stretch.
    barra->addStretch(1);
    return barra;
}

void MontagemLista::criarMenus(TfrmLista &frm)
{
    // Menus are children of the window and die with it; no one has to delete them.
    auto menu = [&frm](const QString &nome) {
        auto *m = new QMenu(&frm);
        m->setObjectName(nome);
        return m;
    };
    // acao may be a method of the window or a lambda. The window is the context of the connection,
    // so nothing is called once it is gone. The bool that triggered carries is dropped, as the
    // commands connected here take no argument from it.
    auto item = [&frm](QMenu *m, const QString &nome, const QString &texto, auto acao) {
        QAction *a = m->addAction(texto);
        a->setObjectName(nome);
        QObject::connect(a, &QAction::triggered, &frm, acao);
    };
    // The lambdas below copy this pointer, since they run long after this method has returned.
    TfrmLista *f = &frm;
    frm.pmAbrirInserir = menu(QStringLiteral("pmAbrirInserir"));
    item(frm.pmAbrirInserir, QStringLiteral("miAbrir"), QStringLiteral("Abrir..."),
         &TfrmLista::abrirLista);
    item(frm.pmAbrirInserir, QStringLiteral("miDigitar"),
         QStringLiteral("Digitar ou colar dados (F3)"), &TfrmLista::inserirInput);
    item(frm.pmAbrirInserir, QStringLiteral("miColar"), QStringLiteral("Colar (CTRL + V)"),
         &TfrmLista::executarColar);
    item(frm.pmAbrirInserir, QStringLiteral("miNovaLista"), QStringLiteral("Nova lista"),
         &TfrmLista::abrirMenuNovaLista);

    frm.pmNovaLista = menu(QStringLiteral("pmNovaLista"));
    // gGrid() is asked when the item is chosen, not while the menu is built, so the command acts
    // on the grid it returns at that moment. The flag is what separates the two items: false keeps
    // the columns, true eliminates them.
    item(frm.pmNovaLista, QStringLiteral("miNovaListaManter"),
         QStringLiteral("Nova lista (não eliminar colunas)"),
         [f] { f->novaLista(f->gGrid(), false); });
    item(frm.pmNovaLista, QStringLiteral("miNovaListaEliminar"),
         QStringLiteral("Nova lista (eliminar colunas)"), [f] { f->novaLista(f->gGrid(), true); });
    item(frm.pmNovaLista, QStringLiteral("miZerarTodas"), QStringLiteral("Zerar todas as listas"),
         &TfrmLista::zerarTodasAsListas);

    frm.pmSalvarExportar = menu(QStringLiteral("pmSalvarExportar"));
    item(frm.pmSalvarExportar, QStringLiteral("miSalvar"), QStringLiteral("Salvar (F2)"),
         &TfrmLista::salvar);
    item(frm.pmSalvarExportar, QStringLiteral("miSalvarComo"), QStringLiteral("Salvar como..."),
         &TfrmLista::salvarComo);
    item(frm.pmSalvarExportar, QStringLiteral("miListarDados"), QStringLiteral("Listar dados"),
         &TfrmLista::listarDados);
    item(frm.pmSalvarExportar, QStringLiteral("miExportarUtilitarios"),
         QStringLiteral("Exportar + utilitários"), [f] { f->exportarUtilitarios(); });

    frm.pmEditar = menu(QStringLiteral("pmEditar"));
    // The row too is read at the moment of the click, from the view that belongs to gGrid().
    item(frm.pmEditar, QStringLiteral("miEstaLinhaTitulos"),
         QStringLiteral("Esta linha tem o nome das colunas"),
         [f] { f->linhaComNomeDasColunas(f->linhaAtual(f->view(f->gGrid()))); });
    item(frm.pmEditar, QStringLiteral("miObterCaminho"),
         QStringLiteral("Obter caminho de arquivo..."), &TfrmLista::obterCaminhoArquivo);

    frm.pmGrid = menu(QStringLiteral("pmGrid"));
    // The fixed 1 is the first data row, as grid row 0 holds the titles.
    item(frm.pmGrid, QStringLiteral("miPrimeiraLinhaTitulos"),
         QStringLiteral("A primeira linha tem o nome das colunas"),
         [f] { f->linhaComNomeDasColunas(1); });

    frm.pmTitulo = menu(QStringLiteral("pmTitulo"));
    // The grid and column must have been stored in m_gradeTitulo and m_colunaTitulo before the
    // menu opens. With no grid stored the item does nothing.
    item(frm.pmTitulo, QStringLiteral("miRenomearColuna"), QStringLiteral("Renomear"), [f] {
        if (f->m_gradeTitulo)
            f->renomearColuna(f->gridDaView(f->m_gradeTitulo), f->m_colunaTitulo);
    });

    // pmGrid and pmTitulo are left out and keep their default font. The font is copied, changed
    // and set again because a widget hands out its font read-only.
    for (QMenu *m : {frm.pmAbrirInserir, frm.pmNovaLista, frm.pmSalvarExportar, frm.pmEditar}) {
        QFont fonte = m->font();
        fonte.setPointSize(12);
        m->setFont(fonte);
    }

    QObject::connect(frm.btnAbrirLista, &QPushButton::clicked, f, &TfrmLista::abrirLista);
    // Button and menu are read from the window's fields on the click; the menu opens through
    // abrirMenu instead of being attached to the button.
    QObject::connect(frm.btnAbrirInserir, &QPushButton::clicked, f,
                     [f] { f->abrirMenu(f->btnAbrirInserir, f->pmAbrirInserir); });
    QObject::connect(frm.btnDigitar, &QPushButton::clicked, f, &TfrmLista::inserirInput);
    QObject::connect(frm.btnColar, &QPushButton::clicked, f, &TfrmLista::executarColar);
    QObject::connect(frm.btnNovaLista, &QPushButton::clicked, f, &TfrmLista::abrirMenuNovaLista);
    frm.btnNovaLista->installEventFilter(f); // the right button opens the menu too
    QObject::connect(frm.btnSalvar, &QPushButton::clicked, f, &TfrmLista::salvar);
    QObject::connect(frm.btnSalvarComo, &QPushButton::clicked, f, &TfrmLista::salvarComo);
    QObject::connect(frm.btnSalvarExportar, &QPushButton::clicked, f,
                     [f] { f->abrirMenu(f->btnSalvarExportar, f->pmSalvarExportar); });
    QObject::connect(frm.btnEditar, &QPushButton::clicked, f,
                     [f] { f->abrirMenu(f->btnEditar, f->pmEditar); });

    // The (F2) and (F3) in the menu texts are plain words; the keys work through these actions.
    // Changing a key means changing both places.
    atalho(frm, QStringLiteral("acSalvar"), Qt::Key_F2, &TfrmLista::salvar);
    atalho(frm, QStringLiteral("acDigitar"), Qt::Key_F3, &TfrmLista::inserirInput);
    atalho(frm, QStringLiteral("acVoltar"), Qt::Key_Escape, &TfrmLista::mostrarDados);
}

void MontagemLista::criarPaginas(TfrmLista &frm)
{
    frm.pgcDados = new QTabWidget(&frm);
    frm.pgcDados->setObjectName(QStringLiteral("pgcDados"));
    const QStringList nomesPaginas{QStringLiteral("tsPrincipal"), QStringLiteral("tsValidos"),
                                   QStringLiteral("tsInvalidos")};
    const QStringList nomesGrades{QStringLiteral("gridMain"), QStringLiteral("gridValidos"),
                                  QStringLiteral("gridInvalidos")};
    QList<QTableView *> grades;
    // The number p ties four things together: the page name, the grid name, the editor's grid and
    // the tab's title. For p = 1 they are tsValidos, gridValidos, grid(1) and nomePagina(1). A new
    // order must be applied to each of them, and to the gridMain, gridValidos and gridInvalidos
    // assignments below.
    for (int p = 0; p < 3; ++p) {
        auto *pagina = new QWidget(frm.pgcDados);
        pagina->setObjectName(nomesPaginas[p]);
        auto *layout = new QVBoxLayout(pagina);
        layout->setContentsMargins(2, 2, 2, 2);
        // Kept in page order, so that a layout can be found again by its page number.
        frm.m_layoutsPaginas << layout;
        QTableView *grade = frm.criarGrade(frm.m_editor.grid(p), nomesGrades[p]);
        // criarGrade is not told the page, so the grid is moved into it here.
        grade->setParent(pagina);
        layout->addWidget(grade, 1);
        grades << grade;
        frm.pgcDados->addTab(pagina, EditorLista::nomePagina(p));
    }
    frm.gridMain = grades[0];
    frm.gridValidos = grades[1];
    frm.gridInvalidos = grades[2];
    // Position 0 puts the bar above the grid. Entering the layout also makes the first page the
    // bar's parent in place of the window, so the bar is shown and hidden with that page.
    frm.m_layoutsPaginas[0]->insertWidget(0, frm.pnToolbar);
}

QHBoxLayout *MontagemLista::criarStatus(TfrmLista &frm)
{
    auto *status = new QHBoxLayout;
    // The captions never change and are not kept; the value labels beside them are stored in the
    // window so that their text can be set later.
    status->addWidget(rotulo(&frm, QStringLiteral("lbTituloItens"), QStringLiteral("Itens:")));
    frm.lbItens = rotulo(&frm, QStringLiteral("lbItens"), QString());
    status->addWidget(frm.lbItens);
    status->addSpacing(16);
    status->addWidget(rotulo(&frm, QStringLiteral("lbTituloPosicao"), QStringLiteral("Posição:")));
    frm.lbPosicao = rotulo(&frm, QStringLiteral("lbPosicao"), QString());
    status->addWidget(frm.lbPosicao);
    status->addSpacing(16);
    status->addWidget(rotulo(&frm, QStringLiteral("lbTituloSalvo"), QStringLiteral("Está salvo:")));
    frm.lbSalvo = rotulo(&frm, QStringLiteral("lbSalvo"), QString());
    status->addWidget(frm.lbSalvo);
    status->addSpacing(16);
    // Its text comes with the first status the window shows.
    frm.lbArquivo = rotulo(&frm, QStringLiteral("lbArquivo"), QString());
    frm.lbArquivo->setToolTip(QStringLiteral("Clique para copiar o caminho desse arquivo"));
    frm.lbArquivo->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the window watches this label's events itself. The tool
    // tip and the hand cursor are what show the user that it can be clicked.
    frm.lbArquivo->installEventFilter(&frm);
    // The file label takes the width left over by the short fields before it.
    status->addWidget(frm.lbArquivo, 1);
    return status;
}

void MontagemLista::atalho(TfrmLista &frm, const QString &nome, Qt::Key tecla,
                           void (TfrmLista::*acao)())
{
    auto *a = new QAction(&frm);
    a->setObjectName(nome);
    a->setShortcut(QKeySequence(tecla));
    // Limits the key to focus in the window or its children. The default context would answer
    // anywhere in the same top-level window.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(a, &QAction::triggered, &frm, acao);
    // Being a child of the window is not enough: a shortcut works only once its action has been
    // added to a widget.
    frm.addAction(a);
}
