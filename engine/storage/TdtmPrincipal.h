#pragma once

#include "BaseNegativa.h"
#include "CLContas.h"
#include "base/ArquivoTexto.h"
#include "base/ConjuntoPlano.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// The local database (dados/config/tarvimel.bd, encrypted with the installation's key), the
// three configuration text files, and a plain HTTP GET. One connection, used only from the
// interface thread.
class TdtmPrincipal : public BaseNegativa {
public:
    // The only table and index names the statements accept; text from elsewhere never
    // reaches the SQL.
    static constexpr QLatin1String kTbConfig{"tbconfig"};
    static constexpr QLatin1String kTbMxValidos{"tbmxvalidos"};
    static constexpr QLatin1String kTbMxInvalidos{"tbmxinvalidos"};
    static constexpr QLatin1String kTbEmailsInvalidos{"tbemailsinvalidos"};
    static constexpr QLatin1String kTbContas{"tbContas"};
    static constexpr QLatin1String kIdxMxValidos{"data_cadastro_index"};
    static constexpr QLatin1String kIdxMxInvalidos{"data_cadastro_invalidos_index"};

    struct ResultadoConsulta {
        QStringList colunas;
        QList<QVariantList> linhas;
    };
    // How a column of a result set is shown: width 0 leaves the grid's default.
    struct CampoExibicao {
        QString titulo;
        QString campo;
        int largura = 0;
        bool visivel = true;
    };

    // Creates the lists and loads the configuration files; the database opens later.
    TdtmPrincipal();
    ~TdtmPrincipal() override;
    TdtmPrincipal(const TdtmPrincipal &) = delete;
    TdtmPrincipal &operator=(const TdtmPrincipal &) = delete;

    // Opens the database (created when missing) and creates what is missing of the schema.
    // Throws ErroTarvimel naming the file when it cannot be opened; the file is left as it was.
    void abrirBD();
    void fecharBD();
    bool aberto() const { return m_db != nullptr; }
    QString caminhoBD() const;
    // Closes, compacts (VACUUM) and opens again.
    void manutencao();

    // 0 when the address is not in the negative base, else its error kind.
    int temEmailInvalido(const QString &email) override;
    bool temDominioMX(const QString &tabela, const QString &dominio);
    // True when stored, or when an existing row was marked as our own.
    bool inserirMX(const QString &tabela, const QString &dominio, bool seu, const QString &data);
    void inserirMXMass(const QString &tabela, const QStringList &dominios, bool seu);
    // 1 for a new row, 0 when the address was already there.
    int inserirEmailInvalido(const QString &email, const QString &textoRetorno, bool seu,
                             qint64 uid, int tipoErro, const QDate &data,
                             const QString &contaEmail);
    void inserirEmailInvalidoMass(const QStringList &emails);
    qint64 qtdTabela(const QString &tabela, const QString &indice = {});
    void apagarTabela(const QString &tabela);
    qint64 getNextId(const QString &tabela, const QString &campo);

    // Mail accounts (tbContas). The accounts window works on the selected account of the
    // account list: the one chosen with selecionarConta, or else the first in order of address.
    std::optional<CLContas> lerConta(const QString &email);
    // A new active account; the description is not written.
    void inserirConta(qint64 idConta, const CLContas &conta);
    // Writes the address, the password and the settings (not the description).
    void atualizarConta(qint64 idConta, const CLContas &conta);
    void selecionarConta(qint64 idConta);
    // None when there are no accounts.
    std::optional<qint64> contaSelecionada();
    void definirContaAtiva(qint64 idConta, bool ativa);
    void excluirConta(qint64 idConta);
    // Addresses of the active accounts, in order of address.
    QStringList contasAtivas();

    ResultadoConsulta consultarContas();
    ResultadoConsulta consultarEmailsInvalidosProprios();
    static const QList<CampoExibicao> &camposEmailsInvalidosProprios();
    // The own rows limited to the kinds of `tipos` (1 permanent, 2 temporary, 3 unsubscribed;
    // other numbers are ignored); all own rows when none is given.
    static QString sqlEmailsInvalidosProprios(const QList<int> &tipos);
    ResultadoConsulta consultarEmailsInvalidosProprios(const QList<int> &tipos);
    void excluirEmailInvalido(const QString &email);
    // A new own row of kind 3 entered by the user. Throws ErroTarvimel, storing nothing, when
    // the address is already in the negative base.
    void inserirDescadastramentoManual(const QString &email, const QDate &data);

    // Whether records received from the collaboration service count in the lookups.
    void setCompartilha(bool compartilha) { m_compartilha = compartilha; }
    bool compartilha() const { return m_compartilha; }

    void loadConfig();
    void saveConfig();
    // A "name=value" line of gConfig: its value, empty when absent.
    QString valorConfig(const QString &nome) const;
    // Replaces or appends the line; an empty value removes it. saveConfig writes the file.
    void definirConfig(const QString &nome, const QString &valor);
    QStringList gConfig;
    QStringList gConfigSubject;
    QStringList gConfigBody;

    bool gPodeSincronizar = false;
    bool gSyncCheck = false;

    // A network interface other than loopback is up and has an address.
    static bool TemInternet();
    // Tests decide the answer; an empty function restores the real check.
    static void instalarEstadoInternet(std::function<bool()> estado);

    // HTTP GET; the body as text. Throws ErroTarvimel naming the URL.
    static QString navegarHTTP(const QString &url);

private:
    class Comando;
    struct FecharBanco {
        void operator()(sqlite3 *db) const;
    };
    struct Finalizar {
        void operator()(sqlite3_stmt *s) const;
    };
    using Preparado = std::unique_ptr<sqlite3_stmt, Finalizar>;

    void conectar();
    void ligarConta(Comando &c, const CLContas &conta);
    void criarEsquema();
    // The cached statement for this SQL, reset and without bindings.
    Comando comando(const QString &sql);
    Preparado preparar(const QString &sql);
    void executar(const QString &sql);
    ResultadoConsulta consultar(const QString &sql);
    void inserirEmMassa(const QString &sql, const QStringList &chaves, const QString &nomeChave,
                        const std::function<void(Comando &)> &fixos);
    [[noreturn]] void falhar(const QString &acao) const;
    sqlite3 *banco() const;

    std::unique_ptr<sqlite3, FecharBanco> m_db;
    // Declared after the connection so the statements are finalised first.
    std::unordered_map<QString, Preparado> m_cache;
    bool m_compartilha = false;
    std::optional<qint64> m_contaSelecionada;

    // Hashes of every address of the negative base, loaded at the first look-up: most
    // addresses of a list are not there, and they are answered without reading the (encrypted)
    // table. A hash that is present still asks the table, which applies the own-records rule.
    // Another connection's commit (data_version) makes it load again.
    //
    // Reading a big base row by row takes longer than validating a list, so the filter itself
    // is kept in the database too (in tbconfig: the table's hashes up to a rowid, `ate`) and
    // only the rows added after it are read. Triggers drop the kept filter whenever a row could
    // be missing from it (an address changed, a row numbered at or below `ate`), so a filter
    // that is there is never stale; a filter that is absent or unreadable is built again from
    // the table.
    void carregarFiltroEmails();
    // False, loading nothing, when without `comTodos` so many rows came after the kept filter
    // that it should be kept again.
    bool carregarFiltroEmails(bool comTodos);
    // Two sets of hashes: of every address, and of the user's own (seu = 1), which alone
    // answer when the shared records are not used: a shared address then costs no look-up.
    // Without `comTodos` the first set was not loaded and stays empty.
    struct FiltroEmails {
        ConjuntoPlano<quint64> todos;
        ConjuntoPlano<quint64> proprios;
        bool comTodos = true;
        void anotar(QStringView email, bool seu);
    };
    // The kept filter and its `ate`; nullopt when there is none (or it is not one of ours).
    // Without `comTodos` only the user's own part of it is read.
    std::optional<FiltroEmails> lerFiltroGuardado(qint64 &ate, bool comTodos);
    // False when it could not be kept (the caller rolls back).
    bool guardarFiltro(const FiltroEmails &filtro, qint64 ate);
    void anotarNoFiltro(const QString &email, bool seu);
    std::optional<FiltroEmails> m_filtroEmails;
    qint64 m_versaoDados = -1;
    qint64 m_proximaVersaoMs = 0; // 0: look at the next look-up
    Codificacao m_codConfig = Codificacao::Ansi;
    Codificacao m_codSubject = Codificacao::Ansi;
    Codificacao m_codBody = Codificacao::Ansi;
};
