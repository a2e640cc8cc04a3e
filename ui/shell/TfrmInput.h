#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The text-editing window: callers set the title, the description and the text, show it
// modally and read the text back when the result is 1. Esc closes it without that result.
class TfrmInput : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInput(QWidget *parent = nullptr);

    QLabel *lbTitle;
    QLabel *lbDesc;
    QPlainTextEdit *mmoInput;
    QPushButton *btnFechar;

protected:
    void showEvent(QShowEvent *event) override;
};
