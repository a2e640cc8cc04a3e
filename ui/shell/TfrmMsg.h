#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

// The message window: one of six kinds of message, with its picture, one or two buttons,
// an optional auto-close and, for tips, the box that silences the tip for good.
// Results: left button 6, right button 7, Esc 2, Enter 1 (6, "Sim", to a question), auto-close 7.
class TfrmMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMsg(QWidget *parent = nullptr);

    // Prepares the window for a message of `tipoMSG`; tempoSeg > 0 closes it by itself.
    void exibirMensagem(const QString &texto, int tipoMSG, int tempoSeg);
    // Prepares a tip unless the user silenced it; true when it is to be shown.
    bool showTip(const QString &id, const QString &texto, int tipoMSG);
    // Records the user's choice for a tip in the tip file.
    void updateTip(const QString &id, bool naoexibir);

    QString gTipID;
    int gAltura = 0;

    QLabel *lbMsg;
    QLabel *Image1;
    QScrollArea *ScrollBox1;
    QPushButton *btnOk;
    QPushButton *btnCancelar;
    QCheckBox *ckbHide;
    QTimer *Timer1;
    QTimer *tmFechar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    bool tratarTecla(QKeyEvent *event);
};
