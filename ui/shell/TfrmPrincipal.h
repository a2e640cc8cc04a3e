#pragma once

#include <QMainWindow>

class EditorLista;
class TfrmLista;

// The main workspace: the list editor and, around it, the program's pages. Closing it
// destroys it and brings the launcher back.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget *launcher);

    TfrmLista *frmLista() const { return m_lista; }

private:
    TfrmLista *m_lista;
};
