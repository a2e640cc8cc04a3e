#pragma once

#include "ClMsg.h"
#include "LogConta.h"
#include "storage/CLContas.h"

#include <QString>
#include <QStringList>

class ClienteImap;
class NegConta;
class ServicoSync;
class TdtmPrincipal;

// What a folder scan shows while it runs; the messages window implements it.
class PainelVarredura {
public:
    virtual ~PainelVarredura() = default;
    virtual void log(const QString &texto, CorLog cor) = 0;
    // The gauge (from 0 to `maximo`) and the button that cancels appear.
    virtual void iniciarVarredura(int maximo) { Q_UNUSED(maximo) }
    virtual void avancar() {}
    virtual void terminarVarredura() {}
    // A row of the negative base was written.
    virtual void baseNegativaAtualizada() {}
    // An upload to the collaboration service starts (true) or ends (false).
    virtual void mostrarLbSync(bool visivel) { Q_UNUSED(visivel) }
};

// The options of the messages window that a scan reads, as the window holds them.
struct OpcoesVarredura {
    bool forcarCompleta = false;                    // ignore the UID mark
    QString maximoPorConta = QStringLiteral("500"); // "0" or no number: no limit
    QString diasLimite;         // the chosen item, "5 dias"; not a number: no limit
    bool apagarAoFinal = false; // expunge the folder at the end
};

// The scan of one folder of one account, newest message first: unsubscribe requests and
// bounces go into the negative base, handled messages and those the user's rules name are
// deleted, new permanent failures are queued for the collaboration service.
class VarreduraRetornos {
public:
    // `sync` may be null (no collaboration service); `gEmailsInvalidos` is the upload queue,
    // which outlives the scan.
    VarreduraRetornos(TdtmPrincipal &dtm, PainelVarredura &painel, ServicoSync *sync,
                      QStringList &gEmailsInvalidos);

    OpcoesVarredura opcoes;

    // Messages `de` to `ate` (sequence numbers) of `pasta`. Returns the messages read that
    // were no unsubscribe request. Errors end the scan after its closing steps and are
    // thrown on; a may-sync question that fails only turns the uploads off.
    ListaMensagens getMessages(NegConta &neg, ClienteImap &imap, const CLContas &conta,
                               const QString &pasta, int de, int ate);

    static QString chaveMarcaUid(const QString &email)
    {
        return QStringLiteral("max_uid_") + email;
    }

private:
    // Reads and handles message `n`; false when the scan stops here.
    bool tratarMensagem(NegConta &neg, ClienteImap &imap, const CLContas &conta,
                        const QString &pasta, qint64 uid, ListaMensagens &lista);
    void excluir(ClienteImap &imap, qint64 uid, const QString &linhaLog);

    TdtmPrincipal &m_dtm;
    PainelVarredura &m_painel;
    ServicoSync *m_sync;
    QStringList &m_fila;
    int m_dias = 0;
};
