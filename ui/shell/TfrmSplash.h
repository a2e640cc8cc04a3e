#pragma once

#include <QWidget>

class QLabel;

// The start-up splash: borderless, on top, showing the build and the current start-up step.
// Only the launcher hides it; asking it to close has no effect.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);

    // Shows a start-up step and lets the window repaint.
    void setPasso(const QString &texto);

    QLabel *lbVersao;
    QLabel *lbStats;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
