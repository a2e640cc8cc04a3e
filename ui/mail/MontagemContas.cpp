/*
 * Fills the widget and timer members of a TfrmContas in one pass: header, list page, details page,
 * advanced page, then the timers. Nothing is read from storage and no signal is connected here, so
 * the window has to make its connections after montar returns. Ownership runs through Qt parents:
 * the three pages start without one and are taken over by the tab widget. The start state set here
 * (password column and advanced panel hidden, e-mail field locked, timers stopped) has to agree
 * with what the window's handlers switch later.
 */
#include "MontagemContas.h"

#include "TfrmContas.h"
#include "mail/GradeContas.h"
#include "shell/Componentes.h"
#include "shell/Janelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Componentes;

namespace {

// The name passed in is the same as the member that receives the field, so findChild or a style
// sheet can reach it. The field is owned by pai.
QLineEdit *campo(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

// Adding items to an empty combo box makes the first one current, so the order of itens also
// decides which choice a new window starts with.
QComboBox *lista(const QString &nome, const QStringList &itens, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItems(itens);
    return c;
}

} // namespace

// The grid refers to modelo without owning it, so the model has to outlive the grid; the window
// passes one parented to itself. The model must report its columns from the start, even with no
// rows, because the hiding and the widths at the end act on existing columns.
void MontagemContas::montar(TfrmContas &f, QAbstractItemModel *modelo)
{
    // Header.
    auto *cabecalho = new QWidget(&f);
    f.lbTitulo =
        rotulo(cabecalho, QStringLiteral("lbTitulo"),
               QStringLiteral("Contas de e-mail cadastradas"), {.quebra = true, .soTexto = true});
    // The size is scaled from the font the label already has, so the title stays in proportion to
    // the rest of the window: 10 points become 14.
    QFont maior = f.lbTitulo->font();
    maior.setBold(true);
    maior.setPointSizeF(maior.pointSizeF() * 1.4);
    f.lbTitulo->setFont(maior);
    f.lbSubtitulo = rotulo(cabecalho, QStringLiteral("lbSubtitulo"),
                           QStringLiteral("Cadastre aqui todas as contas de e-mail das quais você "
                                          "quer que o Tarvimel monitore"),
                           {.quebra = true, .soTexto = true});
    f.btnAjuda = botao(cabecalho, QStringLiteral("btnAjuda"), QString());
    f.btnAjuda->setIcon(f.style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    f.btnAjuda->setFlat(true);
    f.btnAjuda->setToolTip(QStringLiteral("Ajuda"));
    f.btnFechar = botao(cabecalho, QStringLiteral("btnFechar"), QStringLiteral("Fechar (ESC)"));
    auto *textos = new QVBoxLayout;
    textos->addWidget(f.lbTitulo);
    textos->addWidget(f.lbSubtitulo);
    auto *lc = new QHBoxLayout(cabecalho);
    // The stretch of 1 gives the spare width to the texts, which keeps the two buttons at the
    // right edge.
    lc->addLayout(textos, 1);
    lc->addWidget(f.btnAjuda, 0, Qt::AlignTop);
    lc->addWidget(f.btnFechar, 0, Qt::AlignTop);

    f.pgcContas = new QTabWidget(&f);
    f.pgcContas->setObjectName(QStringLiteral("pgcContas"));

    // Page "Contas cadastradas".
    auto *tsContas = new QWidget;
    tsContas->setObjectName(QStringLiteral("tsContas"));
    f.gridContas = new QTableView(tsContas);
    f.gridContas->setObjectName(QStringLiteral("gridContas"));
    // setModel also creates the selection model, and the window connects to that object, so the
    // model must be in place before those connections are made.
    f.gridContas->setModel(modelo);
    f.gridContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    f.gridContas->setSelectionMode(QAbstractItemView::SingleSelection);
    // Clicks do not open a cell editor. The window's clicarGrid handles them and changes the
    // active flag through storage instead.
    f.gridContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.gridContas->verticalHeader()->hide();
    f.gridContas->horizontalHeader()->setStretchLastSection(true);
    QPalette pg = f.gridContas->palette();
    // setColor without a colour group applies to all groups, so the selected row keeps these
    // colours when the focus is in another widget.
    pg.setColor(QPalette::Highlight, QColor(138, 163, 176));
    pg.setColor(QPalette::HighlightedText, Qt::white);
    f.gridContas->setPalette(pg);
    f.btnNovaConta =
        botao(tsContas, QStringLiteral("btnNovaConta"), QStringLiteral("Nova conta de e-mail"));
    f.btnExcluirConta =
        botao(tsContas, QStringLiteral("btnExcluirConta"), QStringLiteral("Excluir conta"));
    // Starts unchecked, in step with the password column that is hidden at the end of montar. The
    // window reacts to toggled alone, so a different start value would need the column changed
    // too.
    f.ckbMostrarSenhas = new QCheckBox(QStringLiteral("Mostrar senhas"), tsContas);
    f.ckbMostrarSenhas->setObjectName(QStringLiteral("ckbMostrarSenhas"));
    auto *barraContas = new QHBoxLayout;
    barraContas->addWidget(f.btnNovaConta);
    barraContas->addWidget(f.btnExcluirConta);
    barraContas->addStretch(1);
    barraContas->addWidget(f.ckbMostrarSenhas);
    auto *l1 = new QVBoxLayout(tsContas);
    l1->addWidget(f.gridContas, 1);
    l1->addLayout(barraContas);
    // The first tab moves the current index from -1 to 0 and emits currentChanged. The window is
    // not connected yet, so its page handler, which can save or show an error, does not run during
    // the build.
    f.pgcContas->addTab(tsContas, QStringLiteral("Contas cadastradas"));

    // Page "Detalhes".
    auto *tsDetalhes = new QWidget;
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    f.edtEmail = campo(QStringLiteral("edtEmail"), tsDetalhes);
    // Locked outside insertion: novaConta unlocks the address and sairDaInsercao locks it again.
    f.edtEmail->setEnabled(false);
    f.edtSenha = campo(QStringLiteral("edtSenha"), tsDetalhes);
    // Masks what is displayed, while text() still returns the typed password.
    f.edtSenha->setEchoMode(QLineEdit::Password);
    f.ckbContaAtiva = new QCheckBox(QStringLiteral("Conta ativa"), tsDetalhes);
    f.ckbContaAtiva->setObjectName(QStringLiteral("ckbContaAtiva"));
    f.btnAvancar = botao(tsDetalhes, QStringLiteral("btnAvancar"), QStringLiteral("Avançar"));
    f.btnCancelar = botao(tsDetalhes, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"));
    auto *l2 = new QVBoxLayout(tsDetalhes);
    l2->addWidget(rotulo(tsDetalhes, {},
                         QStringLiteral("Endereço de e-mail (ex.: contato@seudominio.com.br):"),
                         {.quebra = true, .soTexto = true}));
    l2->addWidget(f.edtEmail);
    l2->addWidget(rotulo(tsDetalhes, {}, QStringLiteral("Senha da conta de e-mail:"),
                         {.quebra = true, .soTexto = true}));
    l2->addWidget(f.edtSenha);
    l2->addWidget(f.ckbContaAtiva);
    l2->addStretch(1);
    auto *barraDetalhes = new QHBoxLayout;
    barraDetalhes->addStretch(1);
    barraDetalhes->addWidget(f.btnCancelar);
    barraDetalhes->addWidget(f.btnAvancar);
    l2->addLayout(barraDetalhes);
    f.pgcContas->addTab(tsDetalhes, QStringLiteral("Detalhes"));

    // Page "Configurações avançadas".
    auto *tsAvancadas = new QWidget;
    tsAvancadas->setObjectName(QStringLiteral("tsAvancadas"));
    f.edtImapServidor = campo(QStringLiteral("edtImapServidor"), tsAvancadas);
    f.edtImapPorta = campo(QStringLiteral("edtImapPorta"), tsAvancadas);
    f.edtImapUsuario = campo(QStringLiteral("edtImapUsuario"), tsAvancadas);
    f.cmbImapUsarTLS = lista(QStringLiteral("cmbImapUsarTLS"), OpcoesConta::usarTls(), tsAvancadas);
    f.shpMarcador = rotulo(tsAvancadas, QStringLiteral("shpMarcador"), QStringLiteral("◀ preencha"),
                           {.quebra = true, .soTexto = true});
    f.shpMarcador->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // The window's one-second timer toggles this label. A hidden widget normally gives up its
    // place in a layout, so without a reserved place the fields beside it would change width at
    // each blink.
    f.shpMarcador->hide();
    manterLugarQuandoOculto(f.shpMarcador);
    auto *basicas = new QFormLayout;
    basicas->addRow(QStringLiteral("Servidor IMAP:"), f.edtImapServidor);
    basicas->addRow(QStringLiteral("Porta:"), f.edtImapPorta);
    basicas->addRow(QStringLiteral("Nome do usuário:"), f.edtImapUsuario);
    basicas->addRow(QStringLiteral("Usar TLS:"), f.cmbImapUsarTLS);
    auto *linhaBasicas = new QHBoxLayout;
    linhaBasicas->addLayout(basicas, 1);
    linhaBasicas->addWidget(f.shpMarcador, 0, Qt::AlignTop);

    f.ckbMostrarAvancadas =
        new QCheckBox(QStringLiteral("Mostrar configurações avançadas"), tsAvancadas);
    f.ckbMostrarAvancadas->setObjectName(QStringLiteral("ckbMostrarAvancadas"));
    f.pnAvancadas = new QFrame(tsAvancadas);
    f.pnAvancadas->setObjectName(QStringLiteral("pnAvancadas"));
    f.pnAvancadas->setFrameShape(QFrame::StyledPanel);
    // The four SSL, IP and authentication lists are children of the panel, so showing or hiding
    // the panel carries them along.
    f.cmbImapTipoAutenticacao = lista(QStringLiteral("cmbImapTipoAutenticacao"),
                                      OpcoesConta::tipoAutenticacao(), f.pnAvancadas);
    f.cmbImapVersaoIP =
        lista(QStringLiteral("cmbImapVersaoIP"), OpcoesConta::versaoIp(), f.pnAvancadas);
    f.cmbImapModoSSL =
        lista(QStringLiteral("cmbImapModoSSL"), OpcoesConta::modoSsl(), f.pnAvancadas);
    f.cmbImapMetodoSSL =
        lista(QStringLiteral("cmbImapMetodoSSL"), OpcoesConta::metodoSsl(), f.pnAvancadas);
    auto *la = new QVBoxLayout(f.pnAvancadas);
    la->addWidget(rotulo(f.pnAvancadas, {},
                         QStringLiteral("Configurações mais avançadas ainda... (Raramente precisa "
                                        "alterar algo aqui)"),
                         {.quebra = true, .soTexto = true}));
    auto *maisAvancadas = new QFormLayout;
    maisAvancadas->addRow(QStringLiteral("Tipo de autenticação:"), f.cmbImapTipoAutenticacao);
    maisAvancadas->addRow(QStringLiteral("Versão do IP:"), f.cmbImapVersaoIP);
    maisAvancadas->addRow(QStringLiteral("Modo SSL:"), f.cmbImapModoSSL);
    maisAvancadas->addRow(QStringLiteral("Método SSL:"), f.cmbImapMetodoSSL);
    la->addLayout(maisAvancadas);
    // Matches the unchecked ckbMostrarAvancadas, whose toggled signal the window ties to the
    // visibility of this panel.
    f.pnAvancadas->hide();

    f.btnConfigurarAuto = botao(tsAvancadas, QStringLiteral("btnConfigurarAuto"),
                                QStringLiteral("Tentar configurar automaticamente"));
    f.btnSalvar = botao(tsAvancadas, QStringLiteral("btnSalvar"), QStringLiteral("Salvar"));
    f.btnTestar =
        botao(tsAvancadas, QStringLiteral("btnTestar"), QStringLiteral("Testar conta agora!"));
    auto *barraAvancadas = new QHBoxLayout;
    barraAvancadas->addWidget(f.btnConfigurarAuto);
    barraAvancadas->addStretch(1);
    barraAvancadas->addWidget(f.btnSalvar);
    barraAvancadas->addWidget(f.btnTestar);
    auto *l3 = new QVBoxLayout(tsAvancadas);
    l3->addLayout(linhaBasicas);
    l3->addWidget(f.ckbMostrarAvancadas);
    l3->addWidget(f.pnAvancadas);
    // Takes up the height that is free while the panel is hidden, so the fields stay at the top
    // and the buttons at the bottom.
    l3->addStretch(1);
    l3->addLayout(barraAvancadas);
    // The window passes its page constants straight to setCurrentIndex, so the order of the addTab
    // calls has to match them.
    f.pgcContas->addTab(tsAvancadas, QStringLiteral("Configurações avançadas"));

    auto *l = new QVBoxLayout(&f);
    l->addWidget(cabecalho);
    l->addWidget(f.pgcContas, 1);

    // Both timers are only prepared here, with a tick of 1000 ms. The window starts tmMarcador
    // when it is constructed and tmConfig once a configuration request has been written.
    f.tmConfig = new QTimer(&f);
    f.tmConfig->setObjectName(QStringLiteral("tmConfig"));
    f.tmConfig->setInterval(1000);
    f.tmMarcador = new QTimer(&f);
    f.tmMarcador->setObjectName(QStringLiteral("tmMarcador"));
    f.tmMarcador->setInterval(1000);

    // The list is read when the window is shown: the database opens after start-up.
    f.gridContas->setColumnHidden(GradeContas::kColunaSenha, true);
    // Fixed widths hold until the user drags a column; the last column ignores its own because it
    // stretches to the edge.
    f.gridContas->setColumnWidth(GradeContas::kColunaAtiva, 80);
    f.gridContas->setColumnWidth(1, 260);
}
