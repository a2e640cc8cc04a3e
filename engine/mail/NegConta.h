#pragma once

#include "storage/CLContas.h"

#include <QString>
#include <optional>

class ClienteImap;
class TdtmPrincipal;

// Accounts in tbContas and the IMAP session of one account: loading and saving, the client
// set up from the stored texts, login with messages the user can act on.
class NegConta {
public:
    explicit NegConta(TdtmPrincipal &dtm);

    // The stored account with this address, or none.
    std::optional<CLContas> getConta(const QString &email);
    // Stores a new active account with the next id (the description is not written). Shows the
    // error and stores nothing on failure.
    bool newContaSave(const CLContas &conta);
    // Writes the settings into the selected account of the account list (see
    // TdtmPrincipal::contaSelecionada) when the address is stored; false, changing nothing,
    // when it is not. Errors propagate.
    bool editConta(const CLContas &conta);

    // Applies the settings' texts to the client. A text outside its list leaves that setting as
    // it was; a port that is not a number throws ErroTarvimel.
    static void configMailComponents(ClienteImap &imap, const QString &UserName,
                                     const QString &Password, const QString &servidor,
                                     const QString &porta, const QString &tipoAuth,
                                     const QString &TLS, const QString &versaoIP,
                                     const QString &ModoSSL, const QString &MetodoSSL);
    // The same, each setting taken from its own property of the account.
    static void configMailComponents(ClienteImap &imap, const CLContas &conta);
    // Connects and logs in: empty on success, else the text for the user (mensagemDeLogin).
    static QString ImapConnect(ClienteImap &imap, const CLContas &conta, bool silent);
    // The text ImapConnect gives for a failed login with this error message (matched letter
    // case and all): silent, the message itself; otherwise advice for a refused password, and
    // for Yahoo or a server alert the provider's settings page, which is opened at once.
    static QString mensagemDeLogin(const QString &mensagem, const CLContas &conta, bool silent);
    // Selects the folder; its number of messages.
    static int getFolderQtd(ClienteImap &imap, const QString &pasta);
    // Marks the message with this UID deleted; false when the UID is not a number.
    static bool deleteByMsgID(ClienteImap &imap, const QString &uid);

    TdtmPrincipal &dtm() const { return m_dtm; }

    // The running scan should stop; the scan clears it when it stops.
    bool gCancelou = false;
    // Messages read by the running scan.
    int gTotalMensagens = 0;

private:
    TdtmPrincipal &m_dtm;
};
