#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;
class ComandoBanco;

// The one connection to the local database (dados/config/tarvimel.bd, encrypted with the
// installation's key) and its prepared statements, each compiled once and kept for the life of
// the connection. Used only from the interface thread.
class ConexaoBanco {
public:
    struct ResultadoConsulta {
        QStringList colunas;
        QList<QVariantList> linhas;
    };
    struct Finalizar {
        void operator()(sqlite3_stmt *s) const;
    };
    using Preparado = std::unique_ptr<sqlite3_stmt, Finalizar>;

    ConexaoBanco();
    ~ConexaoBanco();
    ConexaoBanco(const ConexaoBanco &) = delete;
    ConexaoBanco &operator=(const ConexaoBanco &) = delete;

    // Opens the file (created when missing), checking the key and that it may be written.
    // Throws ErroTarvimel naming the file; the file is left as it was.
    void conectar();
    void fechar();
    bool aberto() const { return m_db != nullptr; }
    QString caminhoBD() const;
    // The open connection; throws when it is closed.
    sqlite3 *banco() const;
    // The connection or null, for the roll-backs that must not throw.
    sqlite3 *handle() const { return m_db.get(); }

    // The cached statement for this SQL, reset and without bindings.
    ComandoBanco comando(const QString &sql);
    // A statement of its own, not cached.
    Preparado preparar(const QString &sql);
    void executar(const QString &sql);
    ResultadoConsulta consultar(const QString &sql);
    // Runs `sql` once per key in one transaction, with the other parameters bound by `fixos`.
    void inserirEmMassa(const QString &sql, const QStringList &chaves, const QString &nomeChave,
                        const std::function<void(ComandoBanco &)> &fixos);

    qint64 qtdTabela(const QString &tabela, const QString &indice = {});
    // Deletes every row; the table's name as the schema spells it.
    QLatin1String apagarTabela(const QString &tabela);
    qint64 getNextId(const QString &tabela, const QString &campo);

    // Throws the error of the last call: ErroBancoDanificado for a damaged file, else
    // ErroTarvimel naming the action and the file.
    [[noreturn]] void falhar(const QString &acao) const;

private:
    struct FecharBanco {
        void operator()(sqlite3 *db) const;
    };

    std::unique_ptr<sqlite3, FecharBanco> m_db;
    // Declared after the connection so the statements are finalised first.
    std::unordered_map<QString, Preparado> m_cache;
};
