/*
 * Carries the account settings between the window's fields and a CLContas record, where choices
 * travel as their visible text and escolher finds them again in the lists.
 */
#include "CamposConta.h"

#include "TfrmContas.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// A stored choice back into its list: empty leaves the list as it is, a text the list does not
// have leaves it on its last item.
void escolher(QComboBox *c, const QString &texto)
{
    if (texto.isEmpty())
        return;
    const int i = c->findText(texto);
    // With four items, an unknown text selects index 3; an empty list gives -1, no choice.
    c->setCurrentIndex(i >= 0 ? i : c->count() - 1);
}

} // namespace

namespace CamposConta {

CLContas ler(const TfrmContas &f)
{
    // Members without a field, such as the description, keep the defaults of a new record.
    CLContas c;
    c.email = f.edtEmail->text();
    c.senha = f.edtSenha->text();
    c.ImapServidor = f.edtImapServidor->text();
    c.ImapPorta = f.edtImapPorta->text();
    c.ImapNomeUsuario = f.edtImapUsuario->text();
    // Stored as text, not as an index: items can be reordered freely, but a renamed one no longer
    // matches and loads as the last item.
    c.ImapUsarTLS = f.cmbImapUsarTLS->currentText();
    c.ImapTipoAutenticacao = f.cmbImapTipoAutenticacao->currentText();
    c.ImapVersaoIp = f.cmbImapVersaoIP->currentText();
    c.ImapModoSSL = f.cmbImapModoSSL->currentText();
    c.ImapMetodoSSL = f.cmbImapMetodoSSL->currentText();
    return c;
}

void preencherConfiguracoes(TfrmContas &f, const CLContas &conta)
{
    if (!conta.ImapServidor.isEmpty())
        f.edtImapServidor->setText(conta.ImapServidor);
    if (!conta.ImapPorta.isEmpty())
        f.edtImapPorta->setText(conta.ImapPorta);
    escolher(f.cmbImapUsarTLS, conta.ImapUsarTLS);
    escolher(f.cmbImapTipoAutenticacao, conta.ImapTipoAutenticacao);
    escolher(f.cmbImapVersaoIP, conta.ImapVersaoIp);
    escolher(f.cmbImapModoSSL, conta.ImapModoSSL);
    escolher(f.cmbImapMetodoSSL, conta.ImapMetodoSSL);
}

void limpar(TfrmContas &f)
{
    for (QLineEdit *e :
         {f.edtEmail, f.edtSenha, f.edtImapServidor, f.edtImapPorta, f.edtImapUsuario})
        e->clear();
    for (QComboBox *c : {f.cmbImapUsarTLS, f.cmbImapTipoAutenticacao, f.cmbImapVersaoIP,
                         f.cmbImapModoSSL, f.cmbImapMetodoSSL})
        c->setCurrentIndex(0);
}

} // namespace CamposConta
