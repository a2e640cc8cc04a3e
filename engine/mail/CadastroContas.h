#pragma once

#include "storage/CLContas.h"

#include <QString>
#include <optional>

class NegConta;

// What the accounts window decides about the account in its fields, apart from its widgets.
namespace CadastroContas {

// The text of the window's help button.
QString textoAjuda();

// The settings "configurar automaticamente" fills in for the address: its provider's, or the
// generic ones without a server when no provider is known; the user name is the address in
// lower case.
CLContas configuracaoAutomatica(const QString &email);
// The basic settings are not all filled in (server, port or user name).
bool faltaConfiguracao(const CLContas &conta);

// Logs in to the stored account with this address and out again: empty on success, else the
// text of NegConta::ImapConnect or of the error, or "Erro" when no account has the address.
QString testarLogin(NegConta &neg, const QString &email);

// After a failed test, for the providers that refuse less secure programs until the user allows
// them: the advice and the provider's page where it is done.
struct AvisoProvedor {
    QString texto;
    QString pagina;
};
std::optional<AvisoProvedor> avisoAcessoMenosSeguro(const QString &email);

} // namespace CadastroContas
