#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The value-entry window behind lerValor: a title and a multi-line text; with `umaLinha`
// (lerLinha) a one-line field instead, where Enter confirms.
// Results: "&Ok" (and Enter in the one-line field) 1, "&Cancelar" and Esc 2.
class TfrmGetValue : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetValue(QWidget *parent = nullptr, bool umaLinha = false);

    // The memo's text as lines, each ended by CR LF; the one-line field's text as it is.
    QString valor() const;

    QLabel *lbtitle;
    QPlainTextEdit *mmoValor;
    // Only with `umaLinha` (null otherwise); the memo is hidden then.
    QLineEdit *edtValor = nullptr;
    QPushButton *btnOk;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    // Where the answer is typed: the field or the memo.
    QWidget *campo() const;
};
