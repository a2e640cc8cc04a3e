#include "TfrmInput.h"

#include "shell/Mensagens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmInput::TfrmInput(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));

    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont grande = lbTitle->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    lbTitle->setFont(grande);

    lbDesc = new QLabel(this);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setWordWrap(true);

    mmoInput = new QPlainTextEdit(this);
    mmoInput->setObjectName(QStringLiteral("mmoInput"));
    mmoInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoInput->installEventFilter(this);

    auto *dica = new QLabel(QStringLiteral("Pressione ESC para fechar"), this);
    dica->setObjectName(QStringLiteral("lbEsc"));
    btnFechar = new QPushButton(QStringLiteral("Ok"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(dica);
    rodape->addStretch(1);
    rodape->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTitle);
    layout->addWidget(lbDesc);
    layout->addWidget(mmoInput, 1);
    layout->addLayout(rodape);
    resize(640, 520);

    connect(btnFechar, &QPushButton::clicked, this, [this] { done(mrOk); });
}

bool TfrmInput::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the text selects all of it, so a paste replaces it.
    if (watched == mmoInput && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, mmoInput, &QPlainTextEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

void TfrmInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    mmoInput->setFocus();
}
