/*
 * Asks for one server name in a small modal dialog and returns it as a string. perguntar builds
 * the dialog, waits in exec() and reads the field only if the dialog was accepted; the other
 * button, Esc and the title bar's close button all end in an empty string.
 */
#include "TfrmServidorImap.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sondrel {

TfrmServidorImap::TfrmServidorImap(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmServidorImap"));
    setWindowTitle(QStringLiteral("Servidor Imap"));
    // setWindowFlags replaces the flags given by QDialog, so the title and the close button have
    // to be named here. It also hides a visible window, which does no harm before exec().
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto *titulo = new QLabel(QStringLiteral("Servidor IMAP"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    auto *texto = new QLabel(
        QStringLiteral("A configuração desta conta está mais difícil do que o esperado. Você "
                       "sabe qual é o servidor IMAP da sua conta de e-mail? Normalmente ele tem "
                       "a forma imap.seudominio.com.br. A ajuda ou o suporte do seu provedor "
                       "de e-mail costuma informar esse endereço."),
        this);
    texto->setWordWrap(true);
    edtServidor = new QLineEdit(this);
    edtServidor->setObjectName(QStringLiteral("edtServidor"));

    auto *botoes = new QDialogButtonBox(this);
    QPushButton *usar =
        botoes->addButton(QStringLiteral("Use este servidor"), QDialogButtonBox::AcceptRole);
    usar->setObjectName(QStringLiteral("btnUsar"));
    // Enter in the text field then works like a click on this button.
    usar->setDefault(true);
    QPushButton *naoSei = botoes->addButton(QStringLiteral("Não sei como obter essa informação"),
                                            QDialogButtonBox::RejectRole);
    naoSei->setObjectName(QStringLiteral("btnNaoSei"));
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *l = new QVBoxLayout(this);
    l->addWidget(titulo);
    l->addWidget(texto);
    l->addWidget(edtServidor);
    l->addWidget(botoes);
    // Comes after the layout is filled, since sizeHint() takes the height from the widgets in it.
    resize(460, sizeHint().height());
}

QString TfrmServidorImap::perguntar(QWidget *parent)
{
    TfrmServidorImap dlg(parent);
    // The text is copied out before dlg is destroyed. It is returned as typed, without trimming;
    // accepting an empty field gives the same result as rejecting, so callers need only test for
    // empty.
    return dlg.exec() == QDialog::Accepted ? dlg.edtServidor->text() : QString();
}

} // namespace sondrel
