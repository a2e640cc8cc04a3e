#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <functional>

class CLNegHttp;
class TdtmPrincipal;

// The client of the collaboration service: every exchange is a form post to one endpoint,
// its action chosen by the field "action" (1 to 10), answered by plain text. Domains and
// addresses found here are uploaded in bounded batches; what all installations found comes
// back in pages.
//
// The service's address and the account's e-mail and key are installation settings (group
// "sync": "servidor", "email", "chave"); with no address the service is off and nothing is
// asked of it. The sharing consent is the data module's flag, kept in config.txt as
// "compartilha" ("true" or "false"; off when absent).
class ServicoSync {
public:
    static constexpr QLatin1String kCaminho{"/tarvimel/bin/sync.php"};
    static constexpr int kLinhasPorPagina = 500000;
    static constexpr int kMaxPaginas = 11;
    static constexpr qsizetype kMinLoteDominios = 50;
    static constexpr qsizetype kMinLoteEmails = 20;
    static constexpr qsizetype kMaxLote = 250;
    // What the windows show while a batch goes up.
    static QString textoLbSync();
    // Why sharing cannot be switched on while no service address is set, and which setting
    // to fill in.
    static QString mensagemSemServidor();

    // Reads the settings and the persisted consent into the data module.
    ServicoSync(TdtmPrincipal &dtm, CLNegHttp &http);

    QString gEmail;
    QString gChave;

    // False when no service address is set.
    bool ativo() const { return !m_endereco.isEmpty(); }
    // The endpoint's full URL; empty when off.
    QString endereco() const { return m_endereco; }
    // The sharing consent (gCompartilha).
    bool compartilha() const;

    // Uploads (actions 1, 4, 8): the queue's entries, each followed by ";". True only for the
    // answer "inseriu"; every failure is false, and the caller keeps its queue.
    bool sincronizarSitesValidos(const QStringList &fila);
    bool sincronizarSitesInValidos(const QStringList &fila);
    // False at once, asking nothing, while sharing is off.
    bool sincronizarEmailsInValidos(const QStringList &fila);

    // The rest pass their errors (ErroTarvimel) on to the caller.
    // Action 2: whether this account may upload now; true only for the answer "sim".
    bool podeSincronizar();
    // Actions 3, 5, 9: every line added online since `data` ("yyyy-MM-dd"), page after page.
    // A client lent through CLNegHttp before the call serves all the pages.
    QStringList getSitesMXValidos(const QString &data);
    QStringList getSitesMXInValidos(const QString &data);
    QStringList getOnlineEmailsInvalidos(const QString &data);
    // Action 6: the lines "mx_validos=yyyy-MM-dd" and "mx_invalidos=yyyy-MM-dd".
    QStringList getSitesMXDatas();
    // Action 10: the date of the newest invalid address online.
    QString getOnlineEmailData();
    // Action 7: asks to switch sharing on or off; the answer's line "compartilha=1" switches
    // it on, anything else off. Stores and persists the result and returns it. With the
    // service off, sharing goes off without asking.
    bool setCompartilha(bool desejo);

    // After every domain decided by a new DNS look-up (the caller has already queued it).
    // With sharing off both queues are emptied. Otherwise each queue of 50 entries or more is
    // uploaded while the service allows it and the definitions are current, unless it grew
    // past 250; an accepted queue is emptied. The label shows meanwhile.
    void passoUploadDominios(QStringList &gSyncValidos, QStringList &gSyncInvalidos,
                             const std::function<void(bool)> &mostrarLbSync = {});
    // After every address stored by a folder scan: a queue of 20 to 250 entries is uploaded
    // while the service allows it and sharing is on; emptied when accepted.
    void passoUploadEmails(QStringList &gEmailsInvalidos,
                           const std::function<void(bool)> &mostrarLbSync = {});
    // At the end of a folder scan: whatever is queued goes, whatever its size.
    void uploadFimVarredura(QStringList &gEmailsInvalidos);

    // Counts of the negative base, asking nothing online: "seu=N" (found here) and
    // "online=N" (received from the service).
    QStringList qtdEmailsOnline();

    // The value of "dados": every entry followed by ";" (a line break inside one, too).
    static QString empacotar(const QStringList &fila);

private:
    QStringList camposBase() const;
    QString postar(const QStringList &campos);
    bool enviar(const QString &acao, const QStringList &fila);
    QStringList baixarPaginas(const QString &acao, const QString &data);
    static bool exatamente(const QString &resposta, QLatin1String esperado);
    void enviarLote(QStringList &fila, bool permitido, qsizetype minimo, const QString &acao,
                    const std::function<void(bool)> &mostrarLbSync);
    void aplicarCompartilha(bool ligado);

    TdtmPrincipal &m_dtm;
    CLNegHttp &m_http;
    QString m_endereco;
};
