#pragma once

class QLabel;
class QString;
class QWidget;
class TfrmPrincipal;

// The widgets of the workspace: creates them with their object names, fills the tutorials
// menu (each item opens its address), lays out the bars, the mode column and the three pages
// (the list editor on the first) and creates the start-up timer. The window connects the rest.
class MontagemPrincipal {
public:
    static void montar(TfrmPrincipal &f);

private:
    static QWidget *criarBarraBotoes(TfrmPrincipal &f, QWidget *pai);
    static QWidget *criarPaginaLista(TfrmPrincipal &f);
    static QWidget *criarPaginaMassa(TfrmPrincipal &f);
    static QWidget *criarPaginaConfiguracoes(TfrmPrincipal &f);
    // The heading of a page, bold and a little larger than the text under it.
    static QLabel *tituloPagina(QWidget *pagina, const QString &nome, const QString &texto);
};
