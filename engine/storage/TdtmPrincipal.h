#pragma once

#include "ArquivosConfiguracao.h"
#include "BaseNegativa.h"
#include "CLContas.h"
#include "ConexaoBanco.h"
#include "EsquemaBanco.h"
#include "TabelaContas.h"
#include "TabelaEmailsInvalidos.h"
#include "TabelasMX.h"

#include <QDate>
#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The data module: the local database (its connection, the negative base, the MX verdicts and
// the mail accounts), the three configuration text files, and a plain HTTP GET. One
// connection, used only from the interface thread. The configuration files are a base, not a
// member, because the program reads and edits their lists in place (dtm.gConfig).
class TdtmPrincipal : public BaseNegativa, public ArquivosConfiguracao {
public:
    // The only table and index names the statements accept; text from elsewhere never
    // reaches the SQL.
    static constexpr QLatin1String kTbConfig = EsquemaBanco::kTbConfig;
    static constexpr QLatin1String kTbMxValidos = EsquemaBanco::kTbMxValidos;
    static constexpr QLatin1String kTbMxInvalidos = EsquemaBanco::kTbMxInvalidos;
    static constexpr QLatin1String kTbEmailsInvalidos = EsquemaBanco::kTbEmailsInvalidos;
    static constexpr QLatin1String kTbContas = EsquemaBanco::kTbContas;
    static constexpr QLatin1String kIdxMxValidos = EsquemaBanco::kIdxMxValidos;
    static constexpr QLatin1String kIdxMxInvalidos = EsquemaBanco::kIdxMxInvalidos;

    using ResultadoConsulta = ConexaoBanco::ResultadoConsulta;
    using CampoExibicao = TabelaEmailsInvalidos::CampoExibicao;

    // Creates the lists and loads the configuration files; the database opens later.
    TdtmPrincipal();
    ~TdtmPrincipal() override;
    TdtmPrincipal(const TdtmPrincipal &) = delete;
    TdtmPrincipal &operator=(const TdtmPrincipal &) = delete;

    // Opens the database (created when missing) and creates what is missing of the schema.
    // Throws ErroTarvimel naming the file when it cannot be opened; the file is left as it was.
    void abrirBD();
    void fecharBD();
    bool aberto() const { return m_conexao.aberto(); }
    QString caminhoBD() const { return m_conexao.caminhoBD(); }
    // Closes, compacts (VACUUM) and opens again.
    void manutencao();

    // 0 when the address is not in the negative base, else its error kind.
    int temEmailInvalido(const QString &email) override
    {
        return m_emailsInvalidos.temEmailInvalido(email, m_compartilha);
    }
    bool temDominioMX(const QString &tabela, const QString &dominio)
    {
        return m_mx.temDominioMX(tabela, dominio, m_compartilha);
    }
    // True when stored, or when an existing row was marked as our own.
    bool inserirMX(const QString &tabela, const QString &dominio, bool seu, const QString &data)
    {
        return m_mx.inserirMX(tabela, dominio, seu, data);
    }
    void inserirMXMass(const QString &tabela, const QStringList &dominios, bool seu)
    {
        m_mx.inserirMXMass(tabela, dominios, seu);
    }
    // 1 for a new row, 0 when the address was already there.
    int inserirEmailInvalido(const QString &email, const QString &textoRetorno, bool seu,
                             qint64 uid, int tipoErro, const QDate &data, const QString &contaEmail)
    {
        return m_emailsInvalidos.inserirEmailInvalido(email, textoRetorno, seu, uid, tipoErro, data,
                                                      contaEmail);
    }
    void inserirEmailInvalidoMass(const QStringList &emails)
    {
        m_emailsInvalidos.inserirEmailInvalidoMass(emails);
    }
    qint64 qtdTabela(const QString &tabela, const QString &indice = {})
    {
        return m_conexao.qtdTabela(tabela, indice);
    }
    void apagarTabela(const QString &tabela);
    qint64 getNextId(const QString &tabela, const QString &campo)
    {
        return m_conexao.getNextId(tabela, campo);
    }

    // Mail accounts (tbContas). The accounts window works on the selected account of the
    // account list: the one chosen with selecionarConta, or else the first in order of address.
    std::optional<CLContas> lerConta(const QString &email) { return m_contas.lerConta(email); }
    // A new active account; the description is not written.
    void inserirConta(qint64 idConta, const CLContas &conta)
    {
        m_contas.inserirConta(idConta, conta);
    }
    // Writes the address, the password and the settings (not the description).
    void atualizarConta(qint64 idConta, const CLContas &conta)
    {
        m_contas.atualizarConta(idConta, conta);
    }
    void selecionarConta(qint64 idConta) { m_contas.selecionarConta(idConta); }
    // None when there are no accounts.
    std::optional<qint64> contaSelecionada() { return m_contas.contaSelecionada(); }
    void definirContaAtiva(qint64 idConta, bool ativa)
    {
        m_contas.definirContaAtiva(idConta, ativa);
    }
    void excluirConta(qint64 idConta) { m_contas.excluirConta(idConta); }
    // Addresses of the active accounts, in order of address.
    QStringList contasAtivas() { return m_contas.contasAtivas(); }

    ResultadoConsulta consultarContas() { return m_contas.consultarContas(); }
    ResultadoConsulta consultarEmailsInvalidosProprios()
    {
        return m_emailsInvalidos.consultarEmailsInvalidosProprios();
    }
    static const QList<CampoExibicao> &camposEmailsInvalidosProprios()
    {
        return TabelaEmailsInvalidos::camposEmailsInvalidosProprios();
    }
    // The own rows limited to the kinds of `tipos` (1 permanent, 2 temporary, 3 unsubscribed;
    // other numbers are ignored); all own rows when none is given.
    static QString sqlEmailsInvalidosProprios(const QList<int> &tipos)
    {
        return TabelaEmailsInvalidos::sqlEmailsInvalidosProprios(tipos);
    }
    ResultadoConsulta consultarEmailsInvalidosProprios(const QList<int> &tipos)
    {
        return m_emailsInvalidos.consultarEmailsInvalidosProprios(tipos);
    }
    void excluirEmailInvalido(const QString &email)
    {
        m_emailsInvalidos.excluirEmailInvalido(email);
    }
    // Deletes the user's own rows (seu = 1); the rows received from the service stay.
    void apagarEmailsInvalidosProprios() { m_emailsInvalidos.apagarEmailsInvalidosProprios(); }
    // A new own row of kind 3 entered by the user. Throws ErroTarvimel, storing nothing, when
    // the address is already in the negative base.
    void inserirDescadastramentoManual(const QString &email, const QDate &data)
    {
        m_emailsInvalidos.inserirDescadastramentoManual(email, data);
    }

    // Whether records received from the collaboration service count in the lookups.
    void setCompartilha(bool compartilha) { m_compartilha = compartilha; }
    bool compartilha() const { return m_compartilha; }

    bool gPodeSincronizar = false;
    bool gSyncCheck = false;

    // A network interface other than loopback is up and has an address.
    static bool TemInternet();
    // Tests decide the answer; an empty function restores the real check.
    static void instalarEstadoInternet(std::function<bool()> estado);

    // HTTP GET; the body as text. Throws ErroTarvimel naming the URL.
    static QString navegarHTTP(const QString &url);

private:
    // The connection first: the tables use it, and it outlives them.
    ConexaoBanco m_conexao;
    TabelaEmailsInvalidos m_emailsInvalidos{m_conexao};
    TabelasMX m_mx{m_conexao};
    TabelaContas m_contas{m_conexao};
    bool m_compartilha = false;
};
