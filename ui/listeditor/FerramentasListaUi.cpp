/*
 * Builds the tool buttons, search row and menu commands of a list window and keeps most of them in
 * members for later use. The window supplies the bar, the data page and three menus, and the new
 * items are added to those. Three more menus, for columns, utilities and copying, are created
 * here. The bar and menu steps connect no signals, so a new button or action does nothing until
 * its user connects it.
 */
#include "FerramentasListaUi.h"
#include "shell/Componentes.h"

#include <QAction>
#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The layouts and menus passed in must already exist, since the steps below insert into them
// without checking for null.
void FerramentasListaUi::montarFerramentas(QWidget *janela, QHBoxLayout *barra, QWidget *tsDados,
                                           QStackedWidget *pgcLista, QMenu *pmEditar,
                                           QMenu *pmAbrirInserir, QMenu *pmTitulo)
{
    montarBarra(barra, tsDados);
    montarMenus(janela, pmEditar, pmAbrirInserir, pmTitulo);
    montarPaginas(pgcLista);
}

void FerramentasListaUi::montarBarra(QHBoxLayout *barra, QWidget *tsDados)
{
    // New buttons take the widget that holds the bar as parent, so the layout must already be
    // installed on one.
    const auto botaoBarra = [barra](const QString &nome, const QString &texto, const QString &dica,
                                    QStyle::StandardPixmap icone) {
        QPushButton *b = Componentes::botaoBarra(barra->parentWidget(), nome, texto, dica, icone);
        // Inserts before the bar's last item, which therefore stays last. With 5 items the first
        // button goes to index 4 and the next to index 5, so buttons appear in the order they are
        // created here. On an empty bar the index is -1, which Qt treats as append.
        barra->insertWidget(barra->count() - 1, b);
        return b;
    };
    btnColunas = botaoBarra(QStringLiteral("btnColunas"), QStringLiteral("Colunas"), {},
                            QStyle::SP_ArrowDown);
    btnUtilitarios = botaoBarra(QStringLiteral("btnUtilitarios"), QStringLiteral("Utilitários"), {},
                                QStyle::SP_ArrowDown);
    btnCopiar = botaoBarra(QStringLiteral("btnCopiar"), QStringLiteral("Copiar"), {},
                           QStyle::SP_FileDialogListView);
    // From here on the buttons have no caption, so the hint is what tells the user their purpose.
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
    auto *pnBusca = new QWidget(tsDados);
    pnBusca->setObjectName(QStringLiteral("pnBusca"));
    auto *busca = new QHBoxLayout(pnBusca);
    busca->setContentsMargins(2, 0, 2, 0);
    edtLocalizar = new QLineEdit(pnBusca);
    edtLocalizar->setObjectName(QStringLiteral("edtLocalizar"));
    edtLocalizar->setPlaceholderText(QStringLiteral("Localizar texto"));
    edtLocalizar->setToolTip(QStringLiteral("Localizar texto"));
    edtLocalizar->setClearButtonEnabled(true);
    edtLocalizar->setFixedWidth(240);
    btnLocalizar = new QPushButton(QStringLiteral("OK"), pnBusca);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    // Without this, Enter inside a dialog could press the button by itself.
    btnLocalizar->setAutoDefault(false);
    // Clicking the button or the check box leaves the keyboard focus where it was, for example in
    // the search field.
    btnLocalizar->setFocusPolicy(Qt::NoFocus);
    ckbLinhaInteira = new QCheckBox(QStringLiteral("Selecionar linha inteira"), pnBusca);
    ckbLinhaInteira->setObjectName(QStringLiteral("ckbLinhaInteira"));
    ckbLinhaInteira->setFocusPolicy(Qt::NoFocus);
    busca->addWidget(edtLocalizar);
    busca->addWidget(btnLocalizar);
    busca->addSpacing(16);
    busca->addWidget(ckbLinhaInteira);
    // The stretch takes up the spare width and keeps the controls at the left.
    busca->addStretch(1);
    // The cast is unchecked: the data page must already have a QVBoxLayout. Index 0 puts the row
    // above whatever the page holds.
    static_cast<QVBoxLayout *>(tsDados->layout())->insertWidget(0, pnBusca);
}

void FerramentasListaUi::montarMenus(QWidget *janela, QMenu *pmEditar, QMenu *pmAbrirInserir,
                                     QMenu *pmTitulo)
{
    // These menus belong to the window and are freed with it. The font is copied, enlarged and set
    // back, because the menu's own font cannot be changed in place.
    const auto menu = [janela](const QString &nome) {
        auto *m = new QMenu(janela);
        m->setObjectName(nome);
        QFont f = m->font();
        f.setPointSize(12);
        m->setFont(f);
        return m;
    };
    // The action is owned by the menu it is added to. Its object name allows it to be looked up
    // with findChild.
    const auto item = [](QMenu *m, const QString &nome, const QString &texto) {
        QAction *a = m->addAction(texto);
        a->setObjectName(nome);
        return a;
    };
    pmColunas = menu(QStringLiteral("pmColunas"));
    // The key in the label is plain text. No shortcut is set on the action here, so changing the
    // label does not change the key; the same holds for the Del labels further down.
    miInserirColuna =
        item(pmColunas, QStringLiteral("miInserirColuna"), QStringLiteral("Inserir coluna (F4)"));
    miRenomearColunas =
        item(pmColunas, QStringLiteral("miRenomearColunas"), QStringLiteral("Renomear colunas"));
    miExcluirColunas =
        item(pmColunas, QStringLiteral("miExcluirColunas"), QStringLiteral("Excluir colunas..."));

    pmUtilitarios = menu(QStringLiteral("pmUtilitarios"));
    miSubstituir = item(pmUtilitarios, QStringLiteral("miSubstituir"),
                        QStringLiteral("Substituir / alterar dados..."));
    miEliminarRepetidos = item(pmUtilitarios, QStringLiteral("miEliminarRepetidos"),
                               QStringLiteral("Eliminar repetidos"));
    miListaExclusao = item(pmUtilitarios, QStringLiteral("miListaExclusao"),
                           QStringLiteral("Usar lista de exclusão..."));
    miOtimizar = item(pmUtilitarios, QStringLiteral("miOtimizar"),
                      QStringLiteral("Otimizar quantidade de e-mails"));
    miIdentificarNomes = item(pmUtilitarios, QStringLiteral("miIdentificarNomes"),
                              QStringLiteral("Identificar nomes"));
    miGerarEmails =
        item(pmUtilitarios, QStringLiteral("miGerarEmails"), QStringLiteral("Gerar e-mails"));

    // Has to be created before the edit menu is extended, because it is attached there as a
    // submenu.
    pmCopiar = menu(QStringLiteral("pmCopiar"));
    miCopiarTudo = item(pmCopiar, QStringLiteral("miCopiarTudo"), QStringLiteral("Copiar tudo"));
    miCopiarMarcados =
        item(pmCopiar, QStringLiteral("miCopiarMarcados"), QStringLiteral("Copiar itens marcados"));

    // The edit menu arrives with entries of its own, and the separator sets the added ones apart.
    pmEditar->addSeparator();
    // setMenu does not take ownership, so the copy menu still belongs to the window and can also
    // be opened elsewhere. The action holding it is not kept in a member.
    item(pmEditar, QStringLiteral("miCopiar"), QStringLiteral("Copiar"))->setMenu(pmCopiar);
    miLocalizar = item(pmEditar, QStringLiteral("miLocalizar"), QStringLiteral("Localizar"));
    miIrParaLinha =
        item(pmEditar, QStringLiteral("miIrParaLinha"), QStringLiteral("Ir para linha..."));
    // This action and the bar button for the same command are separate objects, with nothing here
    // tying them together: disabling one leaves the other enabled. The same goes for marking and
    // unmarking all.
    miExcluirColunasBranco = item(pmEditar, QStringLiteral("miExcluirColunasBranco"),
                                  QStringLiteral("Excluir colunas em branco"));
    miExcluirConteudo = item(pmEditar, QStringLiteral("miExcluirConteudo"),
                             QStringLiteral("Excluir conteúdo selecionado (Del)"));
    miExcluirLinhas = item(pmEditar, QStringLiteral("miExcluirLinhas"),
                           QStringLiteral("Excluir linhas selecionadas (SHIFT + DEL)"));
    miMarcarTudo = item(pmEditar, QStringLiteral("miMarcarTudo"), QStringLiteral("Marcar tudo"));
    miDesmarcarTudo =
        item(pmEditar, QStringLiteral("miDesmarcarTudo"), QStringLiteral("Desmarcar tudo"));

    miExtrator = item(pmAbrirInserir, QStringLiteral("miExtrator"),
                      QStringLiteral("Extrair e-mails de um texto..."));

    // The title menu's actions carry no column number, so whoever handles them must know which
    // title the menu was opened on.
    miCopiarColuna = item(pmTitulo, QStringLiteral("miCopiarColuna"),
                          QStringLiteral("Copiar dados desta coluna"));
    miExcluirDadosColuna = item(pmTitulo, QStringLiteral("miExcluirDadosColuna"),
                                QStringLiteral("Excluir dados desta coluna"));
    miExcluirVazios = item(pmTitulo, QStringLiteral("miExcluirVazios"),
                           QStringLiteral("Excluir linhas se o valor for vazio"));
    miExcluirRepetidosColuna = item(pmTitulo, QStringLiteral("miExcluirRepetidosColuna"),
                                    QStringLiteral("Excluir linhas se o valor for repetido"));
    miExcluirColuna =
        item(pmTitulo, QStringLiteral("miExcluirColuna"), QStringLiteral("Excluir coluna"));
    miExclusaoRapida = item(pmTitulo, QStringLiteral("miExclusaoRapida"),
                            QStringLiteral("Ativar exclusão rápida de colunas..."));
    // Makes the entry a switch: each trigger flips its check mark, so its handler can read the
    // mode from the action. It starts unchecked.
    miExclusaoRapida->setCheckable(true);
}
