#pragma once

#include "storage/CLContas.h"

#include <QString>
#include <optional>

// The IMAP settings of the providers most of our users have, so an account there is set up
// without asking anything. The server hosts are installation settings ([imap] servidor_globo,
// servidor_yahoo, servidor_gmail, servidor_bol, servidor_outlook), with the hosts known today as
// defaults.
struct PresetImap {
    QString servidor;
    QString porta;
    QString tipoAuth;
    QString tls;
    QString versaoIp;
    QString modoSsl;
    QString metodoSsl;
};

// The settings of the first provider the address belongs to ("@globo.", "@yahoo.", "@gmail.",
// "@bol.", then "@hotmail.", "@outlook." or "@msn."), matched in lower case; none for any
// other address.
std::optional<PresetImap> presetProvedor(const QString &email);
// What an address of another provider starts from: port 143, implicit TLS, no server.
PresetImap presetGenerico();
// The preset's settings into the account (its address, password and user name untouched).
void aplicarPreset(const PresetImap &p, CLContas &conta);

// The full domains the account windows recognise (matched in lower case after "@").
namespace DominiosProvedor {
inline constexpr char16_t globo[] = u"globo.com";
inline constexpr char16_t gmail[] = u"gmail.com";
inline constexpr char16_t yahoo[] = u"yahoo.com";
} // namespace DominiosProvedor

// Whether the address belongs to a provider the accounts window can set up by itself.
bool configuravelAutomaticamente(const QString &email);
// The address is at that full domain ("@gmail.com" in "eu@gmail.com.br" counts).
bool noDominio(const QString &email, const char16_t *dominio);

// The providers' pages where third-party mail programs are allowed ([imap] pagina_yahoo and
// pagina_gmail).
QString paginaSegurancaYahoo();
QString paginaAppsGmail();
