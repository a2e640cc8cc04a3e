/*
 * Runs the session of one account: checkMessages calls configPegarTodos, which drops the old
 * objects, loads the account, logs in and counts the folder, and then hands everything to the scan
 * function. The caller sets gEmailConta and gFolder first and reads gStatus, gTerminou and gLista
 * for the outcome. After a run the client is disconnected, but the objects stay until the next
 * set-up.
 */
#include "SessaoConta.h"

#include "NegConta.h"
#include "net/ClienteImap.h"

SessaoConta::SessaoConta(TdtmPrincipal &dtm, FuncaoLogConta log, FuncaoVarredura varredura)
    : m_dtm(dtm), m_log(std::move(log)), m_varredura(std::move(varredura))
{
}

SessaoConta::~SessaoConta()
{
    liberar();
}

void SessaoConta::definirPrepararCliente(FuncaoPrepararCliente preparar)
{
    m_preparar = std::move(preparar);
}

void SessaoConta::liberar()
{
    // Ending the old session must never stop the next one.
    try {
        gImap.reset();
    } catch (...) {
    }
    gNegConta.reset();
    gConta.reset();
}

bool SessaoConta::configPegarTodos(const QString &email, const QString &pasta)
{
    liberar();
    gImap = std::make_unique<ClienteImap>();
    gNegConta = std::make_unique<NegConta>(m_dtm);
    // The callback holds this session's address, so the client must not outlive the session.
    gImap->definirAvisos([this](const QString &aviso) {
        if (m_log)
            m_log(aviso, CorLog::Padrao);
    });
    gImap->desconectar();
    // A count left from the previous account must not drive this one's scan.
    gQtdMsg = 0;
    // Kept apart from the folder count: when the login works but selecting the folder throws, the
    // result is still true and gQtdMsg stays 0.
    bool conectou = false;
    try {
        gConta = gNegConta->getConta(email);
        gFolder = pasta;
        if (!gConta)
            return false;
        // The account's settings go in before the hook, so the hook can still change them, and
        // both come before the connection.
        NegConta::configMailComponents(*gImap, *gConta);
        if (m_preparar)
            m_preparar(*gImap);
        QString erro;
        if (!gImap->conectado())
            erro = NegConta::ImapConnect(*gImap, *gConta, true);
        conectou = erro.isEmpty();
        if (!conectou)
            return false;
        gQtdMsg = NegConta::getFolderQtd(*gImap, gFolder);
    } catch (const std::exception &) {
        // The result is what the login decided; a failure before it leaves false.
    }
    return conectou;
}

void SessaoConta::checkMessages()
{
    // A copy, so the log lines name the same account even if gEmailConta changes during the run.
    const QString conta = gEmailConta;
    gTerminou = false;
    gStatus = QStringLiteral("Configurando a conta ") + conta;
    const auto log = [this](const QString &texto) {
        if (m_log)
            m_log(texto, CorLog::Padrao);
    };
    // Whatever happens, the session ends here.
    struct Encerrar {
        SessaoConta &s;
        ~Encerrar()
        {
            s.gTerminou = true;
            // The set-up can fail before a client exists, hence the test. This also runs on the
            // early return after a failed login.
            if (s.gImap)
                s.gImap->desconectar();
            s.gStatus = QStringLiteral("Finalizado");
        }
    } encerrar{*this};
    log(QStringLiteral("Iniciando conta ") + conta + QStringLiteral("..."));
    if (!configPegarTodos(conta, gFolder)) {
        log(conta +
            QStringLiteral(": CHECAGEM - Falha ao conectar. Verifique as configurações da conta"));
        return;
    }
    log(QStringLiteral("Conta ") + conta + QStringLiteral(" conectada com sucesso!"));
    log(QStringLiteral("Iniciando checagem de retornos..."));
    try {
        // An empty folder gives the range 1 to 0, which holds no message.
        if (m_varredura)
            gLista = m_varredura(*gNegConta, *gImap, *gConta, gFolder, 1, gQtdMsg);
    } catch (const std::exception &) {
        // The scan logged what it did; the previous list stays.
    }
    log(conta + QStringLiteral(" CHECAGEM - Checagem concluída!"));
}
