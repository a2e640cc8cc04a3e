#pragma once

class QString;
class QWidget;
class TfrmMensagens;

// Builds the widgets of the messages window into its members, in the order that gives the
// window its tab order. The help buttons it makes work on their own; the window connects the
// rest.
class MontagemMensagens {
public:
    static void montar(TfrmMensagens &j);
    // The tip the window shows when it opens.
    static const QString &dica();

private:
    static QWidget *paginaBase(TfrmMensagens &j);
    static QWidget *paginaConfiguracoes(TfrmMensagens &j);
    static QWidget *paginaDescadastramentos(TfrmMensagens &j);
};
