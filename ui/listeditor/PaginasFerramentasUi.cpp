/*
 * Builds the list editor's tool pages inside pgcLista and carries column names and choices in and
 * out of two of them. A page starts with novaPagina, which hands back the layout to fill from top
 * to bottom, and ends with acaoEVoltar, which adds the command button and a "Voltar" button. Only
 * behaviour inside a page is connected here; the command buttons are kept in fields for others to
 * connect. montarPaginas must run before the methods that show or read columns. In those methods a
 * row or item number stands for a grid column by its position.
 */
#include "PaginasFerramentasUi.h"

#include "DelegadoNomesColunas.h"
#include "base/ListGrid.h"
#include "listeditor/OperacoesColuna.h"
#include "shell/Componentes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Componentes;

namespace {

// A tool page inside the tool page control: the title on top, then what the caller lays out.
QWidget *novaPagina(QStackedWidget *pgcLista, const QString &nome, const QString &titulo,
                    QVBoxLayout **layout)
{
    auto *pagina = nomeado(new QWidget(pgcLista), nome);
    auto *margens = new QHBoxLayout(pagina);
    margens->setContentsMargins(16, 12, 16, 12);
    // Lines of text and fields stay readable on a wide window.
    auto *conteudo = new QWidget(pagina);
    // The cap makes the empty stretch to the right take what is left. On a page 1200 pixels wide
    // the margins leave 1168: the content gets 900 and the stretch 268. On a narrower page the
    // content takes the whole width.
    conteudo->setMaximumWidth(900);
    margens->addWidget(conteudo, 1);
    margens->addStretch(0);
    auto *l = new QVBoxLayout(conteudo);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(rotulo(conteudo, {}, titulo, {.titulo = true}));
    l->addSpacing(4);
    // Pages are numbered in the order they are built, after those already in the control. The
    // caller's layout pointer is set just below, so a page is in the control before it has any
    // fields.
    pgcLista->addWidget(pagina);
    *layout = l;
    return pagina;
}

} // namespace

void PaginasFerramentasUi::montarPaginas(QStackedWidget *pgcLista)
{
    // One pointer serves page after page: each novaPagina call aims it at the new page. A widget
    // added after the next call would end up on the wrong page.
    QVBoxLayout *l = nullptr;
    tsDefinirColunas = novaPagina(pgcLista, QStringLiteral("tsDefinirColunas"),
                                  QStringLiteral("Definir colunas"), &l);
    // Starts with no rows; mostrarNomesColunas makes one for each grid column. The example stays
    // at 260 pixels until the user resizes it, and the name takes the rest.
    gridColunas = nomeado(new QTableWidget(0, 2, tsDefinirColunas), QStringLiteral("gridColunas"));
    gridColunas->setHorizontalHeaderLabels(
        {QStringLiteral("Exemplo"), QStringLiteral("Nome do campo")});
    gridColunas->horizontalHeader()->setStretchLastSection(true);
    gridColunas->verticalHeader()->hide();
    gridColunas->setColumnWidth(0, 260);
    gridColunas->setItemDelegate(new DelegadoNomesColunas(gridColunas));
    // The stretch that acaoEVoltar adds below has the same factor, so the table shares the spare
    // height with it.
    l->addWidget(gridColunas, 1);
    btnSalvarColunas = acaoEVoltar(l, QStringLiteral("btnSalvarColunas"), QStringLiteral("Salvar"));

    tsEliminarColuna = novaPagina(pgcLista, QStringLiteral("tsEliminarColuna"),
                                  QStringLiteral("Eliminar coluna"), &l);
    l->addWidget(rotulo(tsEliminarColuna, {},
                        QStringLiteral("Marque as colunas que quer eliminar:"), {.quebra = true}));
    lstEliminarColunas =
        nomeado(new QListWidget(tsEliminarColuna), QStringLiteral("lstEliminarColunas"));
    l->addWidget(lstEliminarColunas, 1);
    // Created without a parent, like many fields below: adding it to the layout is what gives it
    // an owner.
    ckbMarcarTodas = nomeado(new QCheckBox(QStringLiteral("Marcar / desmarcar todas")),
                             QStringLiteral("ckbMarcarTodas"));
    // Listens to clicked, which only the user causes, and not to toggled. That lets
    // mostrarColunasEliminar clear the box without touching the items. Ticking a single item does
    // not change this box either.
    QObject::connect(ckbMarcarTodas, &QCheckBox::clicked, ckbMarcarTodas, [this] {
        for (int i = 0; i < lstEliminarColunas->count(); ++i)
            lstEliminarColunas->item(i)->setCheckState(ckbMarcarTodas->checkState());
    });
    l->addWidget(ckbMarcarTodas);
    btnAplicarEliminar =
        acaoEVoltar(l, QStringLiteral("btnAplicarEliminar"), QStringLiteral("Aplicar"));

    // Built by a method of its own because its fields appear and disappear with the choices made.
    // Called here, it takes its place between the pages for eliminating columns and for repeated
    // rows.
    montarSubstituir(pgcLista);

    tsRepetidos = novaPagina(pgcLista, QStringLiteral("tsRepetidos"),
                             QStringLiteral("Excluir repetidos"), &l);
    l->addWidget(rotulo(tsRepetidos, {},
                        QStringLiteral("Qual coluna servirá como base para a "
                                       "eliminação de registros repetidos?"),
                        {.quebra = true}));
    // A combo without items has currentIndex -1, so a reader must expect "no column" as an answer.
    cmbColunaRepetidos = nomeado(new QComboBox, QStringLiteral("cmbColunaRepetidos"));
    l->addWidget(cmbColunaRepetidos);
    btnAplicarRepetidos =
        acaoEVoltar(l, QStringLiteral("btnAplicarRepetidos"), QStringLiteral("Aplicar"));

    tsExclusao = novaPagina(pgcLista, QStringLiteral("tsExclusao"),
                            QStringLiteral("Usar lista de exclusão"), &l);
    l->addWidget(rotulo(
        tsExclusao, {},
        QStringLiteral("Elimine das sua lista os e-mails que estiverem contidos em outros "
                       "arquivos. É comum usar como listas de exclusão os e-mails que já "
                       "receberam uma campanha recente, os descadastrados e os que reclamaram."),
        {.quebra = true}));
    l->addWidget(rotulo(tsExclusao, {}, QStringLiteral("Selecione a coluna que contém os e-mails:"),
                        {.quebra = true}));
    cmbColunaExclusao = nomeado(new QComboBox, QStringLiteral("cmbColunaExclusao"));
    l->addWidget(cmbColunaExclusao);
    btnSelecionarArquivos = acaoEVoltar(l, QStringLiteral("btnSelecionarArquivos"),
                                        QStringLiteral("Selecionar arquivos..."));

    tsOtimizacao = novaPagina(pgcLista, QStringLiteral("tsOtimizacao"),
                              QStringLiteral("Otimização seletiva de e-mails"), &l);
    l->addWidget(rotulo(tsOtimizacao, {},
                        QStringLiteral("Enxugue sua lista de destinatários e "
                                       "maximize os resultados de suas campanhas:"),
                        {.quebra = true}));
    auto *linhaMaximo = new QHBoxLayout;
    linhaMaximo->addWidget(new QLabel(QStringLiteral("Deixar no máximo")));
    // Holds text, not a number: whoever reads it has to convert it and decide what an empty or
    // non-numeric entry means.
    edtMaximo = nomeado(new QLineEdit(QStringLiteral("5")), QStringLiteral("edtMaximo"));
    edtMaximo->setMaximumWidth(60);
    linhaMaximo->addWidget(edtMaximo);
    linhaMaximo->addWidget(new QLabel(QStringLiteral("e-mails de cada domínio")));
    linhaMaximo->addStretch(1);
    l->addLayout(linhaMaximo);
    l->addWidget(rotulo(tsOtimizacao, {},
                        QStringLiteral("Priorizar deixar na lista e-mails que tenham "
                                       "os seguintes termos: (ex: contato@, sac@)"),
                        {.quebra = true}));
    mmoTermos =
        nomeado(new QPlainTextEdit(QStringLiteral("contato@")), QStringLiteral("mmoTermos"));
    // The cap keeps the memo to a few lines, leaving room for the option and the buttons under it.
    mmoTermos->setMaximumHeight(110);
    l->addWidget(mmoTermos);
    ckbGratuitos = nomeado(new QCheckBox(QStringLiteral("Ignorar e-mails dos principais provedores "
                                                        "gratuitos (Gmail. Yahoo, Hotmail etc.)")),
                           QStringLiteral("ckbGratuitos"));
    ckbGratuitos->setChecked(true);
    l->addWidget(ckbGratuitos);
    btnOtimizar = acaoEVoltar(l, QStringLiteral("btnOtimizar"),
                              QStringLiteral("Executar otimização seletiva"));

    tsNomes = novaPagina(pgcLista, QStringLiteral("tsNomes"),
                         QStringLiteral("Identificar nomes dos contatos a partir dos e-mails"), &l);
    l->addWidget(rotulo(tsNomes, {},
                        QStringLiteral("Alguns estudos indicam que mensagens "
                                       "personalizadas tem até 80% mais engajamento"),
                        {.quebra = true}));
    l->addWidget(rotulo(tsNomes, {},
                        QStringLiteral("Selecione a seguir a coluna de sua lista que "
                                       "contém os e-mails:"),
                        {.quebra = true}));
    cmbColunaNomes = nomeado(new QComboBox, QStringLiteral("cmbColunaNomes"));
    l->addWidget(cmbColunaNomes);
    l->addWidget(rotulo(tsNomes, {},
                        QStringLiteral("Se o nome não puder ser identificado, fazer o "
                                       "seguinte:"),
                        {.quebra = true}));
    rbDeixarEmBranco = nomeado(new QRadioButton(QStringLiteral("Deixar em branco")),
                               QStringLiteral("rbDeixarEmBranco"));
    // One of the two is checked from the start, so there is always an answer. They exclude each
    // other because the layout gives them the same parent; moving one into another container would
    // let both be checked.
    rbDeixarEmBranco->setChecked(true);
    rbAmigavel = nomeado(
        new QRadioButton(QStringLiteral("Usar formato amigável baseado no prefixo do email. Ex: "
                                        "joao.silva@empresa.com.br fica @joao.silva")),
        QStringLiteral("rbAmigavel"));
    l->addWidget(rbDeixarEmBranco);
    l->addWidget(rbAmigavel);
    btnAplicarNomes = acaoEVoltar(l, QStringLiteral("btnAplicarNomes"), QStringLiteral("Aplicar"));

    tsGerarEmail = novaPagina(pgcLista, QStringLiteral("tsGerarEmail"),
                              QStringLiteral("Gerador de e-mails por domínio"), &l);
    l->addWidget(rotulo(tsGerarEmail, {},
                        QStringLiteral("Este utilitário gera e-mails a partir dos domínios "
                                       "existentes em sua lista carregada. Para cada domínio, "
                                       "são acrescentados os e-mails com os prefixos abaixo."),
                        {.quebra = true}));
    l->addWidget(rotulo(tsGerarEmail, {},
                        QStringLiteral("Selecione a coluna que contém os e-mails: "),
                        {.quebra = true}));
    cmbColunaGerar = nomeado(new QComboBox, QStringLiteral("cmbColunaGerar"));
    l->addWidget(cmbColunaGerar);
    l->addWidget(rotulo(tsGerarEmail, {},
                        QStringLiteral("Defina os prefixos que você quer gerar para "
                                       "cada domínio:"),
                        {.quebra = true}));
    // The starting text has one prefix on each line: contato, suporte and atendimento.
    mmoPrefixos = nomeado(new QPlainTextEdit(QStringLiteral("contato\nsuporte\natendimento")),
                          QStringLiteral("mmoPrefixos"));
    mmoPrefixos->setMaximumHeight(110);
    l->addWidget(mmoPrefixos);
    ckbPadrao = nomeado(new QCheckBox(QStringLiteral("Também gerar e-mail no formato padrão: ex: "
                                                     "empresa@empresa.com.br")),
                        QStringLiteral("ckbPadrao"));
    ckbPadrao->setChecked(true);
    l->addWidget(ckbPadrao);
    btnGerarEmails =
        acaoEVoltar(l, QStringLiteral("btnGerarEmails"), QStringLiteral("Gerar e-mails"));

    tsExtrator = novaPagina(pgcLista, QStringLiteral("tsExtrator"),
                            QStringLiteral("Extrator de e-mails"), &l);
    l->addWidget(rotulo(tsExtrator, {},
                        QStringLiteral("Desde que você consiga copiar os dados brutos, basta colar "
                                       "aqui para que este utilitário faça uma extração dos "
                                       "e-mails. Você pode copiar dados da web, PDF, Excel, Word "
                                       "etc."),
                        {.quebra = true}));
    auto *linhaMemo = new QHBoxLayout;
    linhaMemo->addWidget(
        rotulo(tsExtrator, {},
               QStringLiteral("Cole no campo abaixo o texto de onde os e-mails serão "
                              "extraídos:"),
               {.quebra = true}),
        1);
    auto *lbLimpar = nomeado(new QLabel(QStringLiteral("<a href=\"#\">Limpar dados</a>")),
                             QStringLiteral("lbLimpar"));
    // The link leads nowhere; the label only reports the click. The memo is created a few lines
    // further down, which works because the lambda captures this and reads mmoExtrator when the
    // link is clicked.
    QObject::connect(lbLimpar, &QLabel::linkActivated, lbLimpar, [this] { mmoExtrator->clear(); });
    linhaMemo->addWidget(lbLimpar);
    l->addLayout(linhaMemo);
    mmoExtrator = nomeado(new QPlainTextEdit, QStringLiteral("mmoExtrator"));
    // Stretch 1 makes the memo grow with the window, unlike the memos of the other pages, which
    // have a fixed maximum.
    l->addWidget(mmoExtrator, 1);
    ckbBruto = nomeado(new QCheckBox(QStringLiteral("Usar extrator bruto (só e-mails)")),
                       QStringLiteral("ckbBruto"));
    l->addWidget(ckbBruto);
    // acaoEVoltar leaves its stretch as the last item of the layout, and that is the item deleted
    // below. Anything added to this page between the two statements would be deleted in its place.
    // With the stretch kept, the memo would share the spare height with empty space.
    btnRodarExtrator =
        acaoEVoltar(l, QStringLiteral("btnRodarExtrator"), QStringLiteral("Rodar o extrator"));
    // The memo takes the room; nothing below it.
    delete l->takeAt(l->count() - 1);
}

void PaginasFerramentasUi::montarSubstituir(QStackedWidget *pgcLista)
{
    QVBoxLayout *l = nullptr;
    tsSubstituir = novaPagina(pgcLista, QStringLiteral("tsSubstituir"),
                              QStringLiteral("Substituir / alterar"), &l);
    l->addWidget(rotulo(tsSubstituir, {}, QStringLiteral("Selecione a coluna que será modificada:"),
                        {.quebra = true}));
    cmbColunaSubstituir = nomeado(new QComboBox, QStringLiteral("cmbColunaSubstituir"));
    l->addWidget(cmbColunaSubstituir);
    auto *lbAcao = rotulo(tsSubstituir, {}, QStringLiteral("Defina a ação a ser executada:"),
                          {.quebra = true});
    l->addWidget(lbAcao);
    lstAcoes = nomeado(new QListWidget, QStringLiteral("lstAcoes"));
    lstAcoes->addItems(nomesAcoesColuna());
    // Room for five rows: with rows 20 pixels high, 20 * 5 + 8 gives 108. The actions must already
    // be in the list, since an empty one has no row 0 to measure.
    lstAcoes->setMaximumHeight(lstAcoes->sizeHintForRow(0) * 5 + 8);
    l->addWidget(lstAcoes);
    auto *lbBusca =
        rotulo(tsSubstituir, {}, QStringLiteral("Substituir o seguinte texto:"), {.quebra = true});
    edtBusca = nomeado(new QLineEdit, QStringLiteral("edtBusca"));
    // Its text follows the action chosen.
    auto *lbTexto = rotulo(tsSubstituir, {}, {}, {.quebra = true});
    edtTexto = nomeado(new QLineEdit, QStringLiteral("edtTexto"));
    // The type is spelled out because labels and line edits are different pointer types, from
    // which no common list type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{lbBusca, edtBusca, lbTexto, edtTexto})
        l->addWidget(w);
    btnAplicarSubstituir =
        acaoEVoltar(l, QStringLiteral("btnAplicarSubstituir"), QStringLiteral("Aplicar"));
    // The page opens in steps. Without a column only the combo and its caption show; a column
    // brings the action list; an action brings the text field and "Aplicar"; the replace action
    // also brings the search field. The labels are captured by value because they are locals of
    // this method.
    const auto mostrarAcao = [this, lbAcao, lbBusca, lbTexto] {
        const bool temColuna = cmbColunaSubstituir->currentIndex() >= 0;
        // An action still selected in the list counts as none while there is no column, so the
        // later steps close again.
        const int acao = temColuna ? lstAcoes->currentRow() : -1;
        // The row number is used as the AcaoColuna value, so nomesAcoesColuna must list the names
        // in the order of the enum.
        const bool substituir = acao == int(AcaoColuna::Substituir);
        lbAcao->setVisible(temColuna);
        lstAcoes->setVisible(temColuna);
        lbBusca->setVisible(substituir);
        edtBusca->setVisible(substituir);
        // Also called with no action chosen, so rotuloTextoAcao receives AcaoColuna(-1) and must
        // accept it. The label is hidden in that case.
        lbTexto->setText(rotuloTextoAcao(AcaoColuna(acao)));
        for (QWidget *w : std::initializer_list<QWidget *>{lbTexto, edtTexto, btnAplicarSubstituir})
            w->setVisible(acao >= 0);
    };
    QObject::connect(cmbColunaSubstituir, &QComboBox::currentIndexChanged, tsSubstituir,
                     mostrarAcao);
    QObject::connect(lstAcoes, &QListWidget::currentRowChanged, tsSubstituir, mostrarAcao);
    // Sets the starting state by hand, as no signal has come yet: the combo is empty, so the
    // fields below it begin hidden.
    mostrarAcao();
}

// The page's command and "Voltar", side by side under its fields.
QPushButton *PaginasFerramentasUi::acaoEVoltar(QVBoxLayout *layout, const QString &nome,
                                               const QString &texto)
{
    auto *linha = new QHBoxLayout;
    auto *ok = nomeado(new QPushButton(texto), nome);
    auto *voltar = new QPushButton(QStringLiteral("Voltar"));
    // The pages' back buttons share this object name, so a search by name cannot tell them apart.
    // botoesVoltar collects them, which lets one loop connect them.
    voltar->setObjectName(QStringLiteral("btnVoltar"));
    botoesVoltar << voltar;
    linha->addWidget(ok);
    linha->addWidget(voltar);
    linha->addStretch(1);
    layout->addSpacing(8);
    layout->addLayout(linha);
    // Pushes the page's content to the top. It must remain the last item added here, because the
    // extractor page removes it by position.
    layout->addStretch(1);
    return ok;
}

void PaginasFerramentasUi::mostrarNomesColunas(const ListGrid &grid)
{
    // Matches the rows to the grid's present columns; rows left from a wider grid are dropped. For
    // the remaining rows setItem replaces the old items and deletes them.
    gridColunas->setRowCount(grid.colCount());
    for (int c = 0; c < grid.colCount(); ++c) {
        auto *exemplo = new QTableWidgetItem(exemploColuna(grid, c));
        // Enabled and nothing else: the example can be read but neither selected nor edited. The
        // name beside it keeps the default flags and can be edited.
        exemplo->setFlags(Qt::ItemIsEnabled);
        gridColunas->setItem(c, 0, exemplo);
        gridColunas->setItem(c, 1, new QTableWidgetItem(grid.title(c)));
    }
}

QStringList PaginasFerramentasUi::nomesColunas() const
{
    QStringList nomes;
    // A cell that never received an item returns null. It yields an empty name instead of being
    // skipped, so that entry r of the result still belongs to column r.
    for (int r = 0; r < gridColunas->rowCount(); ++r)
        nomes << (gridColunas->item(r, 1) ? gridColunas->item(r, 1)->text() : QString());
    return nomes;
}

void PaginasFerramentasUi::mostrarColunasEliminar(const QStringList &rotulos)
{
    lstEliminarColunas->clear();
    for (const QString &rotulo : rotulos) {
        // Giving the list as parent appends the item at once, so the labels must arrive in column
        // order for colunasEliminar to return the right numbers.
        auto *i = new QListWidgetItem(rotulo, lstEliminarColunas);
        i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
        // The state must be set even though it is "unchecked": Qt draws no check box for an item
        // without one.
        i->setCheckState(Qt::Unchecked);
    }
    ckbMarcarTodas->setChecked(false);
}

std::vector<int> PaginasFerramentasUi::colunasEliminar() const
{
    // Numbers come out in ascending order: ticks on the first and third items give 0 and 2.
    // Whoever removes the columns one at a time should start from the highest, because removing 0
    // first would turn column 2 into column 1.
    std::vector<int> colunas;
    for (int i = 0; i < lstEliminarColunas->count(); ++i) {
        if (lstEliminarColunas->item(i)->checkState() == Qt::Checked)
            colunas.push_back(i);
    }
    return colunas;
}
