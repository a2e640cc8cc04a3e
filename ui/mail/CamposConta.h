#pragma once

#include "storage/CLContas.h"

class TfrmContas;

// The account's fields of the accounts window, to and from the account record.
namespace CamposConta {

// The account as the fields hold it (the description is not a field).
CLContas ler(const TfrmContas &f);
// The IMAP settings of the account into their fields; an empty server, port or choice leaves
// its field as it is (the address, password and user name are not touched).
void preencherConfiguracoes(TfrmContas &f, const CLContas &conta);
// Every field empty and every list on its first choice, for a new account.
void limpar(TfrmContas &f);

} // namespace CamposConta
