#pragma once

#include "ConexaoBanco.h"
#include "base/Erro.h"

#include <QByteArray>
#include <QLatin1String>
#include <sqlcipher/sqlite3.h>

#include <utility>

// A cached statement lent for one use: bound by name, stepped, and reset when given back so
// it holds no lock between uses.
class ComandoBanco {
public:
    ComandoBanco(const ConexaoBanco &dono, sqlite3_stmt *s) : m_dono(&dono), m_s(s)
    {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    ComandoBanco(ComandoBanco &&o) noexcept : m_dono(o.m_dono), m_s(std::exchange(o.m_s, nullptr))
    {
    }
    ComandoBanco(const ComandoBanco &) = delete;
    ComandoBanco &operator=(const ComandoBanco &) = delete;
    ComandoBanco &operator=(ComandoBanco &&) = delete;
    ~ComandoBanco()
    {
        if (m_s)
            sqlite3_reset(m_s);
    }

    void ligar(const char *nome, const QString &valor)
    {
        const QByteArray utf8 = valor.toUtf8();
        verificar(sqlite3_bind_text(m_s, indice(nome), utf8.constData(), int(utf8.size()),
                                    SQLITE_TRANSIENT));
    }
    void ligar(const char *nome, qint64 valor)
    {
        verificar(sqlite3_bind_int64(m_s, indice(nome), valor));
    }
    void ligar(const char *nome, int valor) { ligar(nome, qint64(valor)); }
    void ligar(const char *nome, bool valor) { ligar(nome, qint64(valor ? 1 : 0)); }

    // SQLITE_ROW or SQLITE_DONE; any other result is returned too, for the callers that
    // take a failed insert as "already there".
    int tentar() { return sqlite3_step(m_s); }
    // True while there is a row; throws on failure.
    bool passo()
    {
        const int rc = tentar();
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_dono->falhar(QStringLiteral("executar o comando"));
        return false;
    }
    void reiniciar() { sqlite3_reset(m_s); }
    qint64 inteiro(int coluna) const { return sqlite3_column_int64(m_s, coluna); }
    sqlite3_stmt *stmt() const { return m_s; }

private:
    int indice(const char *nome) const
    {
        const int i = sqlite3_bind_parameter_index(m_s, nome);
        if (i == 0)
            throw ErroTarvimel(QStringLiteral("Parâmetro desconhecido no comando do banco de "
                                              "dados: %1.")
                                   .arg(QLatin1String(nome)));
        return i;
    }
    void verificar(int rc) const
    {
        if (rc != SQLITE_OK)
            m_dono->falhar(QStringLiteral("preparar o comando"));
    }

    const ConexaoBanco *m_dono;
    sqlite3_stmt *m_s;
};
