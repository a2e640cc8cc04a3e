#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The save window: proposes a folder and asks only for the file name. "&Ok" and Enter give
// 1, "&Cancelar" and Esc 2; "Prefiro salvar em outro local..." takes name and folder from the
// system save dialog and leaves the window open. Nothing is written here.
class TfrmSalvarFile : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSalvarFile(QWidget *parent = nullptr);

    // The folder shown, ending in "/".
    QString pasta() const;
    void salvarEmOutroLocal();

    QLabel *lbTitulo;
    QLabel *lbNome;
    QLineEdit *edtNome;
    QLabel *pnPasta;
    QPushButton *btnOk;
    QPushButton *btnOutroLocal;
    QPushButton *btnCancelar;

protected:
    void reject() override;
};

// Asks where to save: aFilePath (when not empty) or aPastaPadrao is proposed. Returns the
// folder and the name, with aExtension appended when it occurs nowhere in that path; empty
// when cancelled or the name is left empty.
QString getFileSave(const QString &aPastaPadrao, const QString &aFilePath,
                    const QString &aExtension);

// The system save dialog behind "Prefiro salvar em outro local...": the chosen path, empty
// when cancelled. Tests replace it; an empty function restores the system's.
using DialogoSalvar = std::function<QString(QWidget *parent, const QString &proposto)>;
void instalarDialogoSalvar(DialogoSalvar dialogo);
