/*
 * Asks the user for a text and reports how the window was closed through the dialog result. The
 * constructor picks the input once, a one-line field or the memo; campo and valor then tell the
 * two apart by whether edtValor is null, so that pointer must not be changed later. The typed text
 * stays in the widget after closing, and valor can read it then.
 */
#include "TfrmGetValue.h"

#include "base/Mensagens.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmGetValue::TfrmGetValue(QWidget *parent, bool umaLinha)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmGetValue"));
    setWindowTitle(QStringLiteral("Entrada de valor"));

    lbtitle = new QLabel(this);
    lbtitle->setObjectName(QStringLiteral("lbtitle"));
    lbtitle->setWordWrap(true);
    lbtitle->setMaximumWidth(400);
    QFont negrito = lbtitle->font();
    negrito.setBold(true);
    lbtitle->setFont(negrito);

    mmoValor = new QPlainTextEdit(this);
    mmoValor->setObjectName(QStringLiteral("mmoValor"));
    mmoValor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOk->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbtitle);
    layout->addWidget(mmoValor, 1);
    if (umaLinha) {
        mmoValor->hide();
        edtValor = new QLineEdit(this);
        edtValor->setObjectName(QStringLiteral("edtValor"));
        layout->addWidget(edtValor);
        layout->addStretch(1);
        connect(edtValor, &QLineEdit::returnPressed, this, [this] { done(mrOk); });
    }
    layout->addLayout(botoes);
    resize(440, umaLinha ? 140 : 260);

    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // The second is counted from construction, and the timer dies with the dialog, so a window
    // destroyed early is not touched.
    QTimer::singleShot(1000, this, [this] {
        raise();
        activateWindow();
    });
    campo()->setFocus();
}

QWidget *TfrmGetValue::campo() const
{
    return edtValor ? static_cast<QWidget *>(edtValor) : mmoValor;
}

QString TfrmGetValue::valor() const
{
    if (edtValor)
        return edtValor->text();
    const QString texto = mmoValor->toPlainText();
    if (texto.isEmpty())
        return {};
    // Text "a\nb" becomes "a\r\nb\r\n". Without the early return above, empty text would give one
    // lone CR LF, since split yields one empty item.
    QString r;
    for (const QString &linha : texto.split(u'\n'))
        r += linha + QStringLiteral("\r\n");
    return r;
}

void TfrmGetValue::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QCoreApplication::processEvents();
    raise();
    campo()->setFocus();
}

// Esc and the title bar's close button arrive here; the base version would end with 0 instead of
// the mrCancel that Cancelar gives.
void TfrmGetValue::reject()
{
    done(mrCancel);
}
