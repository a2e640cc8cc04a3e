#pragma once

#include "ClMsg.h"
#include "LogConta.h"
#include "storage/CLContas.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ClienteImap;
class NegConta;
class TdtmPrincipal;

// The session of one account in the messages window: set-up (configPegarTodos) and the run
// around one folder scan (checkMessages). The objects of a session live until the next
// account's set-up replaces them.
class SessaoConta {
public:
    // The folder scan: messages `de` to `ate` (sequence numbers) of `pasta`, newest first.
    using FuncaoVarredura =
        std::function<ListaMensagens(NegConta &neg, ClienteImap &imap, const CLContas &conta,
                                     const QString &pasta, int de, int ate)>;
    // Called with each new client once the account's settings are applied, before it
    // connects (time-outs, trace).
    using FuncaoPrepararCliente = std::function<void(ClienteImap &imap)>;

    SessaoConta(TdtmPrincipal &dtm, FuncaoLogConta log, FuncaoVarredura varredura);
    ~SessaoConta();
    SessaoConta(const SessaoConta &) = delete;
    SessaoConta &operator=(const SessaoConta &) = delete;

    void definirPrepararCliente(FuncaoPrepararCliente preparar);

    // Sets up the session of the account `email` and selects `pasta`; true when logged in.
    bool configPegarTodos(const QString &email, const QString &pasta);
    // Runs the session of gEmailConta in gFolder, with its log lines.
    void checkMessages();

    std::optional<CLContas> gConta;
    std::unique_ptr<ClienteImap> gImap;
    std::unique_ptr<NegConta> gNegConta;
    QString gEmailConta;
    QString gFolder = QStringLiteral("INBOX");
    int gQtdMsg = 0;
    QString gStatus;
    bool gTerminou = false;
    ListaMensagens gLista;

private:
    void liberar();

    TdtmPrincipal &m_dtm;
    FuncaoLogConta m_log;
    FuncaoVarredura m_varredura;
    FuncaoPrepararCliente m_preparar;
};
