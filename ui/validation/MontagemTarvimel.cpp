/*
 * Creates the validation window's widgets, stores them in the window's members and arranges them
 * in nested layouts. montar makes the member widgets first, because filtros and totais place those
 * same pointers in their grids and would otherwise read unset members. The widgets are created as
 * children of the window, which therefore owns them; the two grids start without a parent and get
 * one when montar adds them to the main layout. Switch states and most clicks are connected later
 * by the window, which relies on all members being set when montar returns.
 */
#include "MontagemTarvimel.h"

#include "TfrmTarvimel.h"
#include "base/Mensagens.h"
#include "shell/Componentes.h"
#include "shell/Janelas.h"
#include "sync/ServicoSync.h"
#include "sync/TfrmColabore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>

using namespace Componentes;

namespace {

// In these texts the doubled backslash puts a backslash and an n into the string, not a line
// break; a new text should keep the form of its neighbours.
const QString kAjudaRepetidos = QStringLiteral(
    "Remoção de e-mails repetidos \\n\\nEsse filtro é básico, mas também essencial. Remove "
    "todos os e-mails repetidos contidos na sua lista");

const QString kAjudaSintaxe = QStringLiteral(
    "Verificação de sintaxe \\n\\nEsse é o filtro mais importante de todos. Ele remove, com "
    "total segurança, os e-mails que têm uma estrutura inválida e que jamais poderiam receber "
    "uma mensagem.\\n\\nExemplo: joão.gonçalves@@empresa.com.br (tem cedilha e dois \"@\")");

// Says the same as kDicaRegras in EditoresLista.cpp, which appears when the rules are opened for
// editing; the two must agree.
const QString kAjudaRegras = QStringLiteral(
    "Regras personalizadas \\n\\nAqui você cria as suas próprias regras para eliminar "
    "e-mails da lista.\\n\\n*texto elimina todos os e-mails que terminam com o texto "
    "informado\\n\\ntexto* elimina todos os e-mails que começam com o texto informado\\n\\n"
    "Sem asteriscos, o texto elimina o e-mail que o contiver em qualquer posição");

const QString kAjudaArmadilhas = QStringLiteral(
    "Armadilhas (SPAM traps) \\n\\nSão filtros que evitam o envio de mensagens para endereços "
    "que servem como prova de SPAM e que poderiam justificar sanções do seu provedor contra "
    "você.\\n\\nExemplo de armadilha: spamtrap@dominio.com.br");

// The editing promised here is done through btnEditarPaises, placed in the same row by filtros.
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

// Belongs to the ckbEmailsInvalidos row, despite the different name.
const QString kAjudaBaseNegativa = QStringLiteral(
    "Base negativa de e-mails \\n\\nProvavelmente o mais poderoso filtro do Tarvimel. Usando o "
    "módulo de checagem de e-mails, o Tarvimel pode ler as mensagens de erro retornadas por "
    "suas contas de e-mail e armazenar os endereços inválidos para uso nas próximas "
    "validações. \\n\\nSe a configuração de colaboração estiver ativada, esse filtro se "
    "potencializa enormemente, pois o Tarvimel irá usar também a base negativa online, "
    "alimentada por vários outros clientes, então a detecção de e-mails inválidos melhorará "
    "substancialmente");

// Used by totais for the Bases counter; the other help texts go to the filter rows.
const QString kAjudaBases = QStringLiteral(
    "Validação pelo seu banco de dados \\n\\nMostra a quantidade de validações que foram "
    "efetuadas a partir dos bancos de dados que estão no seu computador.\\n\\nEsses bancos são "
    "atualizados a partir de testes efetuados no seu próprio computador, ou por meio de "
    "download de bancos de dados fornecidos pelo servidor do Tarvimel.\\n\\nQuanto mais você "
    "usa o Tarvimel, mais suas bases de dados são otimizadas e isso melhora constantemente a "
    "qualidade e velocidade das validações efetuadas.");

// Shared by lbColabora and lbColabora2, which the window shows only while collaboration is off.
const QString kSemColaboracao = QStringLiteral("(sem colaboração) - alterar");

// The tooltip is the only wording the user gets, since the button shows just a standard icon of
// the current style.
QToolButton *botaoIcone(QWidget *pai, const QString &nome, QStyle::StandardPixmap icone,
                        const QString &dica)
{
    auto *b = nomeado(new QToolButton(pai), nome);
    b->setIcon(pai->style()->standardIcon(icone));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// The lambda copies the text and the height, so the click still works after the caller's arguments
// are gone. The button is also the connection's context, so the connection ends with it. The
// height is handed to exibirAjuda as given: 0 for some rows, 350 to 450 for others.
QToolButton *botaoAjuda(QWidget *pai, const QString &nome, const QString &texto, int altura)
{
    QToolButton *b = botaoIcone(pai, nome, QStyle::SP_MessageBoxQuestion, QStringLiteral("Ajuda"));
    QObject::connect(b, &QToolButton::clicked, b,
                     [texto, altura] { exibirAjuda(texto, 0, altura); });
    return b;
}

// Makes a plain label look like a link. A QLabel has no clicked signal, so the mouse release is
// caught by the window's eventFilter, which recognises the label by comparing pointers. A new link
// therefore also needs a member in the window and a branch in that filter, or clicking it does
// nothing.
QLabel *link(TfrmTarvimel &f, const QString &nome, const QString &texto)
{
    QLabel *lb = rotulo(&f, nome, texto);
    lb->setCursor(Qt::PointingHandCursor);
    QPalette p = lb->palette();
    // WindowText is the palette role a QLabel draws its text with.
    p.setColor(QPalette::WindowText, QColor(0, 0, 200));
    lb->setPalette(p);
    QFont fonte = lb->font();
    fonte.setUnderline(true);
    lb->setFont(fonte);
    lb->installEventFilter(&f);
    return lb;
}

// Switches start checked. This happens before the window connects their toggled signals, so the
// slow filter warning does not appear while the window is being built; ligarChaves then copies the
// initial states into the chain.
QCheckBox *chave(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *ckb = nomeado(new QCheckBox(texto, pai), nome);
    ckb->setChecked(true);
    return ckb;
}

// The object name comes from the counter itself, so label and counter cannot drift apart. Right
// alignment and a minimum width of 90 keep the figures in a steady column as they grow.
QLabel *contador(QWidget *pai, Contador c)
{
    QLabel *lb = rotulo(pai, ContadoresValidacao::nomeRotulo(c), QStringLiteral("0"));
    lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb->setMinimumWidth(90);
    return lb;
}

} // namespace

// Must run once, on a window that has no layout yet, and before ligarBotoes and ligarChaves, which
// use the members set here. Creation order matters because Qt's default tab order follows it;
// moving a block moves its widgets in the tab sequence.
void MontagemTarvimel::montar(TfrmTarvimel &f)
{
    f.lbTitulo = rotulo(&f, QStringLiteral("lbTitulo"), QStringLiteral("Validação de e-mails"));
    QFont fonteTitulo = f.lbTitulo->font();
    fonteTitulo.setBold(true);
    // Relative to the default font, so a 9 point default gives a 13 point title.
    fonteTitulo.setPointSize(fonteTitulo.pointSize() + 4);
    f.lbTitulo->setFont(fonteTitulo);

    f.btnValidar = botao(&f, QStringLiteral("btnValidar"), QStringLiteral("Iniciar validação"));
    f.ProgressBar1 = nomeado(new QProgressBar(&f), QStringLiteral("ProgressBar1"));
    f.ProgressBar1->setTextVisible(false);
    // Hidden during a bulk run: the two buttons keep their size.
    manterLugarQuandoOculto(f.ProgressBar1);
    // No run is going on yet, hence false; executarValidacao changes the text when a run starts
    // and again when it ends.
    f.btnCancelar = botao(&f, QStringLiteral("btnCancelar"), ValidacaoGrid::textoFechar(false));

    // Each label is stored at the index equal to its Contador value, the same index the window's
    // aoMudar callback writes to. The enum values must therefore run from 0 to kQtdContadores - 1
    // without gaps.
    for (int i = 0; i < kQtdContadores; ++i)
        f.m_rotulos[std::size_t(i)] = contador(&f, Contador(i));

    f.ckbRepetidos =
        chave(&f, QStringLiteral("ckbRepetidos"), QStringLiteral("E-mails repetidos: "));
    // Checked and disabled, so the user cannot turn duplicate removal off here; ligarChaves
    // accordingly binds no chain switch to this box.
    f.ckbRepetidos->setEnabled(false);
    f.ckbSintaxe = chave(&f, QStringLiteral("ckbSintaxe"), QStringLiteral("Sintaxe inválida:"));
    f.ckbRegras = chave(&f, QStringLiteral("ckbRegras"), QStringLiteral("Regras personalizadas"));
    f.ckbArmadilhas = chave(&f, QStringLiteral("ckbArmadilhas"), QStringLiteral("Armadilhas:"));
    f.ckbInternacional =
        chave(&f, QStringLiteral("ckbInternacional"), QStringLiteral("E-mails de outros países:"));
    f.ckbEmpirico = chave(&f, QStringLiteral("ckbEmpirico"), QStringLiteral("Validação empírica:"));
    f.ckbNomesRaros = chave(&f, QStringLiteral("ckbNomesRaros"), QStringLiteral("Nomes raros:"));
    f.ckbTesteMX = chave(&f, QStringLiteral("ckbTesteMX"), QStringLiteral("Teste MX"));
    f.ckbEmailsInvalidos = chave(&f, QStringLiteral("ckbEmailsInvalidos"),
                                 QStringLiteral("E-mails inexistentes / descadastramentos"));

    f.btnEditarRegras =
        botaoIcone(&f, QStringLiteral("btnEditarRegras"), QStyle::SP_FileDialogContentsView,
                   QStringLiteral("Editar as regras personalizadas"));
    f.btnEditarPaises =
        botaoIcone(&f, QStringLiteral("btnEditarPaises"), QStyle::SP_FileDialogContentsView,
                   QStringLiteral("Editar os domínios de outros países"));
    f.btnEditarNomesRaros =
        botaoIcone(&f, QStringLiteral("btnEditarNomesRaros"), QStyle::SP_FileDialogContentsView,
                   QStringLiteral("Editar os nomes raros"));
    f.btnMensagens = botaoIcone(&f, QStringLiteral("btnMensagens"), QStyle::SP_DirOpenIcon,
                                QStringLiteral("Abrir a checagem de e-mails retornados"));

    f.lbColabora = link(f, QStringLiteral("lbColabora"), kSemColaboracao);
    f.lbColabora2 = link(f, QStringLiteral("lbColabora2"), kSemColaboracao);
    f.lbConfigurarContas =
        link(f, QStringLiteral("lbConfigurarContas"), QStringLiteral("Configurar contas"));
    f.lbAtualizarRetorno =
        link(f, QStringLiteral("lbAtualizarRetorno"), QStringLiteral("Atualizar dados de retorno"));
    // Both labels are registered with TfrmColabore as well, besides being shown or hidden by
    // atualizarLinks.
    TfrmColabore::registrarLinkSemColaboracao(f.lbColabora);
    TfrmColabore::registrarLinkSemColaboracao(f.lbColabora2);

    f.lbSync = rotulo(&f, QStringLiteral("lbSync"), ServicoSync::textoLbSync());
    // Stays hidden until the domain upload step of the MX test asks for it through the callback
    // set in the window's constructor.
    f.lbSync->setVisible(false);

    auto *topo = new QHBoxLayout;
    topo->addWidget(f.btnValidar);
    // The stretch of 1 gives the bar all the spare width between the two buttons.
    topo->addWidget(f.ProgressBar1, 1);
    topo->addWidget(f.btnCancelar);
    // Both grids are built before the main layout exists, but their widgets already have the
    // window as parent, so nothing appears as a separate window.
    QGridLayout *linhasFiltros = filtros(f);
    QGridLayout *linhasTotais = totais(f);

    auto *layout = new QVBoxLayout(&f);
    layout->addWidget(f.lbTitulo);
    layout->addLayout(topo);
    layout->addSpacing(8);
    layout->addWidget(rotulo(&f, QStringLiteral("lbOpcoes"), QStringLiteral("Opções de validação:"),
                             {.negrito = true}));
    layout->addLayout(linhasFiltros);
    layout->addSpacing(8);
    layout->addLayout(linhasTotais);
    layout->addWidget(f.lbSync);
    // Takes up the extra height, so the rows stay together at the top when the window is enlarged.
    layout->addStretch(1);
}

// Needs the switches, edit buttons, links and counter labels already created. The caller must add
// the returned grid to a layout, which then takes ownership.
QGridLayout *MontagemTarvimel::filtros(TfrmTarvimel &f)
{
    auto *grade = new QGridLayout;
    // Column 0 holds the switches and absorbs the extra width; columns 1 and 2 hold the counters
    // and the icons.
    grade->setColumnStretch(0, 1);
    int linha = 0;
    // Adds one filter row and moves on to the next. linha is captured by reference, so the calls
    // below fill rows 0 to 8 in the order they are written, and reordering them reorders the
    // window.
    auto acrescentar = [&](QCheckBox *ckb, Contador c, std::initializer_list<QWidget *> icones) {
        grade->addWidget(ckb, linha, 0);
        grade->addWidget(f.rotulo(c), linha, 1);
        auto *caixa = new QHBoxLayout;
        caixa->setSpacing(2);
        for (QWidget *w : icones)
            caixa->addWidget(w);
        // Pushes the icons to the left, so they line up between rows that have different numbers
        // of them.
        caixa->addStretch(1);
        grade->addLayout(caixa, linha, 2);
        ++linha;
    };
    acrescentar(f.ckbRepetidos, Contador::Repetidos,
                {botaoAjuda(&f, QStringLiteral("btnAjudaRepetidos"), kAjudaRepetidos, 0)});
    acrescentar(f.ckbSintaxe, Contador::Sintaxe,
                {botaoAjuda(&f, QStringLiteral("btnAjudaSintaxe"), kAjudaSintaxe, 0)});
    // The edit button comes before the help button; the other two editable lists follow the same
    // order.
    acrescentar(
        f.ckbRegras, Contador::Regras,
        {f.btnEditarRegras, botaoAjuda(&f, QStringLiteral("btnAjudaRegras"), kAjudaRegras, 400)});
    acrescentar(f.ckbArmadilhas, Contador::Armadilhas,
                {botaoAjuda(&f, QStringLiteral("btnAjudaArmadilhas"), kAjudaArmadilhas, 0)});
    acrescentar(f.ckbInternacional, Contador::Internacional,
                {f.btnEditarPaises,
                 botaoAjuda(&f, QStringLiteral("btnAjudaInternacional"), kAjudaPaises, 350)});
    acrescentar(f.ckbEmpirico, Contador::Empirico,
                {botaoAjuda(&f, QStringLiteral("btnAjudaEmpirico"), kAjudaEmpirico, 0)});
    acrescentar(f.ckbNomesRaros, Contador::NomesRaros,
                {f.btnEditarNomesRaros,
                 botaoAjuda(&f, QStringLiteral("btnAjudaNomesRaros"), kAjudaNomesRaros, 0)});
    // The collaboration link sits beside the help button, in the same box as the icons.
    acrescentar(
        f.ckbTesteMX, Contador::TesteMx,
        {botaoAjuda(&f, QStringLiteral("btnAjudaTesteMx"), kAjudaTesteMx, 450), f.lbColabora});
    acrescentar(f.ckbEmailsInvalidos, Contador::EmailsInvalidos,
                {f.btnMensagens, botaoAjuda(&f, QStringLiteral("btnAjudaEmailsInvalidos"),
                                            kAjudaBaseNegativa, 450)});
    auto *linksRetorno = new QHBoxLayout;
    linksRetorno->addWidget(f.lbConfigurarContas);
    linksRetorno->addWidget(f.lbAtualizarRetorno);
    linksRetorno->addWidget(f.lbColabora2);
    linksRetorno->addStretch(1);
    // After nine filter rows linha is 9, so the links take the row below them and span all three
    // columns.
    grade->addLayout(linksRetorno, linha, 0, 1, 3);
    return grade;
}

// Works like filtros, but with plain captions instead of switches, and the same ownership rule
// holds for the grid it returns.
QGridLayout *MontagemTarvimel::totais(TfrmTarvimel &f)
{
    auto *grade = new QGridLayout;
    grade->setColumnStretch(0, 1);
    // The order of this array is the order on screen: TotalOriginal lands in row 0 and Bases in
    // row 4.
    const std::pair<Contador, QString> legendas[] = {
        {Contador::TotalOriginal, QStringLiteral("Total de e-mails:")},
        {Contador::Processados, QStringLiteral("E-mails processados:")},
        {Contador::TotalInvalidos, QStringLiteral("E-mails inválidos detectados: ")},
        {Contador::TotalFinal, QStringLiteral("E-mails válidos (lista final):")},
        {Contador::Bases, QStringLiteral("Validado pelas bases acumuladas:")},
    };
    int linha = 0;
    for (const auto &[c, legenda] : legendas) {
        // The captions get an empty object name because nothing needs to find them later.
        grade->addWidget(rotulo(&f, {}, legenda), linha, 0);
        grade->addWidget(f.rotulo(c), linha, 1);
        // Only the Bases row explains itself with a help button; in the other rows column 2 stays
        // empty.
        if (c == Contador::Bases)
            grade->addWidget(botaoAjuda(&f, QStringLiteral("btnAjudaBases"), kAjudaBases, 0), linha,
                             2);
        ++linha;
    }
    return grade;
}
