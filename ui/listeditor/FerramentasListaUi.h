#pragma once

#include "PaginasFerramentasUi.h"

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QWidget;

// The widgets of the list editor's tools: the tool bar buttons, the search row, the tool menus
// and (from PaginasFerramentasUi) the tool pages. montarFerramentas builds them with their
// object names; the window wires them to its commands (TfrmListaFerramentas.cpp).
class FerramentasListaUi : public PaginasFerramentasUi {
public:
    // The buttons go into the tool bar `barra` before its stretch, the search row on top of
    // `tsDados`, the pages into `pgcLista`; some menu items go on the window's own menus.
    // `janela` owns the new menus and lends its style to the buttons.
    void montarFerramentas(QWidget *janela, QHBoxLayout *barra, QWidget *tsDados,
                           QStackedWidget *pgcLista, QMenu *pmEditar, QMenu *pmAbrirInserir,
                           QMenu *pmTitulo);

    QPushButton *btnColunas;
    QPushButton *btnUtilitarios;
    QPushButton *btnCopiar;
    QPushButton *btnExcluirColunasBranco;
    QPushButton *btnExcluir;
    QPushButton *btnMarcarTudo;
    QPushButton *btnDesmarcarTudo;
    // Read by the grids' painting before the tools are built.
    QLineEdit *edtLocalizar = nullptr;
    QPushButton *btnLocalizar;
    QCheckBox *ckbLinhaInteira;

    QMenu *pmColunas;
    QAction *miInserirColuna, *miRenomearColunas, *miExcluirColunas;
    QMenu *pmUtilitarios;
    QAction *miSubstituir, *miEliminarRepetidos, *miListaExclusao, *miOtimizar, *miIdentificarNomes,
        *miGerarEmails;
    QMenu *pmCopiar;
    QAction *miCopiarTudo, *miCopiarMarcados;
    // On the window's "Editar" menu.
    QAction *miLocalizar, *miIrParaLinha, *miExcluirColunasBranco, *miExcluirConteudo,
        *miExcluirLinhas, *miMarcarTudo, *miDesmarcarTudo;
    // On the window's "Abrir / Inserir" menu.
    QAction *miExtrator;
    // On the window's title menu.
    QAction *miCopiarColuna, *miExcluirDadosColuna, *miExcluirVazios, *miExcluirRepetidosColuna,
        *miExcluirColuna;
    QAction *miExclusaoRapida;

private:
    void montarBarra(QHBoxLayout *barra, QWidget *tsDados);
    void montarMenus(QWidget *janela, QMenu *pmEditar, QMenu *pmAbrirInserir, QMenu *pmTitulo);
};
