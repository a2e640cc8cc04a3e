#pragma once

#include <Qt>

class QHBoxLayout;
class QString;
class TfrmLista;

// Builds the widgets of the list editor onto its window: the tool bar, the menus its buttons
// open and the window's keys, each wired to a command of the window, then the three data pages
// and the status line. The tool pages the window builds itself.
class MontagemLista {
public:
    // Returns the tool bar's row, where the tool pages add their buttons.
    static QHBoxLayout *montar(TfrmLista &frm);
    // A key of the window, while the focus is inside it.
    static void atalho(TfrmLista &frm, const QString &nome, Qt::Key tecla,
                       void (TfrmLista::*acao)());

private:
    static QHBoxLayout *criarBarra(TfrmLista &frm);
    static void criarMenus(TfrmLista &frm);
    static void criarPaginas(TfrmLista &frm);
    static QHBoxLayout *criarStatus(TfrmLista &frm);
};
