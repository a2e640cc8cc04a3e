/*
 * Draws the start-up splash and keeps it up to date while the program is still loading. setPasso()
 * writes the current step and pumps events itself, so the text appears even though the start-up
 * work holds the thread. Requests to close are refused, so the window goes away only when code
 * hides or destroys it.
 */
#include "TfrmSplash.h"

#include "shell/VerificacaoBuild.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *titulo = new QLabel(QStringLiteral("Tarvimel"), this);
    QFont grande = titulo->font();
    // Scaled from the default font, so a 10 point system font gives a 26 point title.
    grande.setPointSizeF(grande.pointSizeF() * 2.6);
    grande.setBold(true);
    titulo->setFont(grande);
    auto *lema = new QLabel(QStringLiteral("A ferramenta para validação de e-mails"), this);
    auto *desde = new QLabel(QStringLiteral("...Desde 2014"), this);
    lbVersao = new QLabel(textoVersao(), this);
    lbVersao->setObjectName(QStringLiteral("lbVersao"));
    lbStats = new QLabel(this);
    lbStats->setObjectName(QStringLiteral("lbStats"));
    lbStats->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 20);
    for (QLabel *l : {titulo, lema, desde, lbVersao})
        layout->addWidget(l, 0, Qt::AlignHCenter);
    // The stretch takes the spare height and pushes the step line to the bottom edge.
    layout->addStretch(1);
    layout->addWidget(lbStats);
    resize(480, 260);
}

void TfrmSplash::setPasso(const QString &texto)
{
    lbStats->setText(texto);
    QCoreApplication::processEvents();
}

void TfrmSplash::closeEvent(QCloseEvent *event)
{
    // Ignoring the event makes close() return false and leaves the window visible; hide() sends no
    // close event and still works.
    event->ignore();
}

void TfrmSplash::keyPressEvent(QKeyEvent *event)
{
    // Esc would ask to close, which the splash refuses anyway.
    if (event->key() != Qt::Key_Escape)
        QWidget::keyPressEvent(event);
}
