#pragma once

#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC
#endif
#include <sqlcipher/sqlite3.h>

// A connection of its own to the database file of the program folder, the way another
// program sees it.
class OutraConexao {
public:
    OutraConexao()
    {
        const QString caminho = caminhoPrograma(QStringLiteral("dados/config/tarvimel.bd"));
        if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &m_db, SQLITE_OPEN_READWRITE,
                            nullptr) != SQLITE_OK)
            return;
        const QByteArray chave = AjustesInstalacao::chaveBanco().toUtf8();
        sqlite3_key(m_db, chave.constData(), int(chave.size()));
    }
    ~OutraConexao() { sqlite3_close(m_db); }
    OutraConexao(const OutraConexao &) = delete;
    OutraConexao &operator=(const OutraConexao &) = delete;

    bool executar(const char *sql)
    {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // Each cell as text; NULL as "<null>".
    QList<QStringList> ler(const QString &sql)
    {
        QList<QStringList> linhas;
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                QStringList linha;
                for (int i = 0; i < sqlite3_column_count(s); ++i) {
                    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
                    linha << (t ? QString::fromUtf8(t) : QStringLiteral("<null>"));
                }
                linhas << linha;
            }
        }
        sqlite3_finalize(s);
        return linhas;
    }

private:
    sqlite3 *m_db = nullptr;
};

// The rows of a domain table, as (dominio, data_cadastro, seu), in domain order.
inline QList<QStringList> linhasTabelaMx(const QString &tabela)
{
    OutraConexao c;
    return c.ler(QStringLiteral("SELECT dominio, data_cadastro, seu FROM ") + tabela +
                 QStringLiteral(" ORDER BY dominio"));
}
