/*
 * Asks for a file name and a folder and hands back the joined path. getFileSave() builds a fresh
 * window for each call, fills it from the proposed path or the default folder, runs it and passes
 * both parts to caminhoParaSalvar(). The two widgets edtNome and pnPasta are the only store for
 * the answer: the system dialog's choice is split back into them, so "&Ok" reads the same place
 * whichever way the path was chosen.
 */
#include "TfrmSalvarFile.h"

#include "base/Mensagens.h"
#include "tools/ListagemPasta.h"

#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

DialogoSalvar g_dialogo;

// A dialog object is used because the static QFileDialog::getSaveFileName() offers no default
// suffix. With it, "notas" typed without an extension comes back as "notas.txt". Cancelling gives
// an empty string, which the caller takes as "no change".
QString dialogoDoSistema(QWidget *pai, const QString &proposto)
{
    QFileDialog dlg(pai, QStringLiteral("Salvar..."), proposto, QStringLiteral("*.txt"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("txt"));
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles().value(0);
}

} // namespace

TfrmSalvarFile::TfrmSalvarFile(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmSalvarFile"));
    setWindowTitle(QStringLiteral("Salvar..."));

    lbTitulo = new QLabel(QStringLiteral("Salvar arquivo..."), this);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont grande = lbTitulo->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    lbTitulo->setFont(grande);

    lbNome = new QLabel(QStringLiteral("Salvar com o seguinte nome:"), this);
    lbNome->setObjectName(QStringLiteral("lbNome"));
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    lbNome->setBuddy(edtNome);

    pnPasta = new QLabel(this);
    pnPasta->setObjectName(QStringLiteral("pnPasta"));
    pnPasta->setFrameShape(QFrame::StyledPanel);
    pnPasta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pnPasta->setWordWrap(true);

    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnOutroLocal = new QPushButton(QStringLiteral("Prefiro salvar em outro local..."), this);
    btnOutroLocal->setObjectName(QStringLiteral("btnOutroLocal"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Enter is "&Ok" wherever the focus is, also right after the system dialog came back.
    btnOutroLocal->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnOk);
    botoes->addWidget(btnOutroLocal);
    botoes->addStretch(1);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTitulo);
    layout->addWidget(lbNome);
    layout->addWidget(edtNome);
    layout->addWidget(pnPasta);
    layout->addStretch(1);
    layout->addLayout(botoes);
    resize(520, 200);

    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(btnOutroLocal, &QPushButton::clicked, this, &TfrmSalvarFile::salvarEmOutroLocal);
    edtNome->setFocus();
}

// The label's text is the folder itself and not a copy for display, so anything put in pnPasta
// becomes part of the result.
QString TfrmSalvarFile::pasta() const
{
    return pnPasta->text();
}

// If the dialog returns "D:/notas/lista.txt", the name box gets "lista.txt" and the label
// "D:/notas/". The window stays open, so the choice still has to be confirmed with "&Ok".
void TfrmSalvarFile::salvarEmOutroLocal()
{
    // Joined without a separator, which is why the folder must already end in one.
    const QString proposto = pasta() + edtNome->text();
    const QString escolhido =
        g_dialogo ? g_dialogo(this, proposto) : dialogoDoSistema(this, proposto);
    if (escolhido.isEmpty())
        return;
    edtNome->setText(parteNome(escolhido));
    pnPasta->setText(partePasta(escolhido));
    edtNome->setFocus();
}

// Gives Esc and the window's close button the same code as "&Cancelar"; QDialog's own version
// would return 0.
void TfrmSalvarFile::reject()
{
    done(mrCancel);
}

QString getFileSave(const QString &aPastaPadrao, const QString &aFilePath,
                    const QString &aExtension)
{
    QString resultado;
    auto frm = std::make_unique<TfrmSalvarFile>();
    // A given file path wins and aPastaPadrao is then ignored. With the default folder alone the
    // name box starts empty.
    if (!aFilePath.isEmpty()) {
        frm->pnPasta->setText(partePasta(aFilePath));
        frm->edtNome->setText(parteNome(aFilePath));
    } else {
        // partePasta() is not used on this path, so the final slash that pasta() promises has to
        // be ensured here.
        frm->pnPasta->setText(comBarraFinal(aPastaPadrao));
    }
    const int r = frm->exec();
    if (r == mrOk)
        resultado = caminhoParaSalvar(frm->pasta(), frm->edtNome->text(), aExtension);
    return resultado;
}

void instalarDialogoSalvar(DialogoSalvar dialogo)
{
    g_dialogo = std::move(dialogo);
}
