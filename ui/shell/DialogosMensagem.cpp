/*
 * Answers message and value requests by opening a modal window on the stack and waiting for it to
 * close. The object registers itself when built and unregisters when destroyed, so it must outlive
 * the requests made through it.
 */
#include "DialogosMensagem.h"

#include "TfrmGetValue.h"
#include "TfrmMsg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

DialogosMensagem::DialogosMensagem()
{
    instalarServicoMensagens(this);
}

DialogosMensagem::~DialogosMensagem()
{
    instalarServicoMensagens(nullptr);
}

int DialogosMensagem::mostrar(TipoMsg tipo, const QString &texto, int tempoSeg, int altura)
{
    TfrmMsg frm;
    // Zero keeps the window's own height.
    if (altura != 0)
        frm.gAltura = altura;
    frm.exibirMensagem(texto, tipo, tempoSeg);
    return frm.exec();
}

void DialogosMensagem::mostrarDica(const QString &tipId, const QString &texto, int altura)
{
    TfrmMsg frm;
    // A false result means the tip is not to be shown, so no window opens.
    if (!frm.showTip(tipId, texto, MsgDica))
        return;
    frm.gAltura = altura;
    frm.exec();
}

QString DialogosMensagem::lerValor(const QString &titulo, const QString &textoInicial)
{
    TfrmGetValue frm;
    frm.lbtitle->setText(titulo);
    frm.mmoValor->setPlainText(textoInicial);
    // Cancelling gives an empty string, which callers cannot tell from an accepted empty text by
    // isEmpty alone.
    return frm.exec() == mrOk ? frm.valor() : QString();
}

QString DialogosMensagem::lerLinha(const QString &titulo, const QString &textoInicial)
{
    // The flag goes with the single-line field, filled here instead of the multi-line one.
    TfrmGetValue frm(nullptr, true);
    frm.lbtitle->setText(titulo);
    frm.edtValor->setText(textoInicial);
    return frm.exec() == mrOk ? frm.valor() : QString();
}
