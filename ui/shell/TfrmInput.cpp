/*
 * Lets the user edit a longer text under a large heading. The constructor builds the widgets and
 * leaves title, description and text empty for the caller to set before showing; the edited text
 * stays in mmoInput after closing, so it can be read then. The button ends with mrOk, while Esc
 * takes QDialog's own path and ends with 0.
 */
#include "TfrmInput.h"

#include "base/Mensagens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInput::TfrmInput(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInput"));

    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont grande = lbTitle->font();
    // Scales the style's own size, so a 10-point font becomes 16.
    grande.setPointSizeF(grande.pointSizeF() * 1.6);
    grande.setBold(true);
    lbTitle->setFont(grande);

    lbDesc = new QLabel(this);
    lbDesc->setObjectName(QStringLiteral("lbDesc"));
    lbDesc->setWordWrap(true);

    mmoInput = new QPlainTextEdit(this);
    mmoInput->setObjectName(QStringLiteral("mmoInput"));
    mmoInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *dica = new QLabel(QStringLiteral("Pressione ESC para fechar"), this);
    dica->setObjectName(QStringLiteral("lbEsc"));
    btnFechar = new QPushButton(QStringLiteral("Ok"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    // The button does not act as default, so Enter is no shortcut for Ok.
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

void TfrmInput::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // All the text is selected as the window opens, so a paste replaces it; coming back to
    // the text later leaves the cursor where the user puts it.
    mmoInput->setFocus();
    mmoInput->selectAll();
}
