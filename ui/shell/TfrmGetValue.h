#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The value-entry window behind lerValor: a title and a multi-line text.
// Results: "&Ok" 1, "&Cancelar" and Esc 2.
class TfrmGetValue : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetValue(QWidget *parent = nullptr);

    // The memo's text as lines, each ended by CR LF.
    QString valor() const;

    QLabel *lbtitle;
    QPlainTextEdit *mmoValor;
    QPushButton *btnOk;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
};
