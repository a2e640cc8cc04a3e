/*
 * Looks up and stores domains in whichever MX table the caller names. The name that goes into the
 * SQL is the one EsquemaBanco::tabelaConhecida gives back, since SQLite cannot bind a table name;
 * the other values are bound. A row with seu = 1 is the user's own, and the two ways of inserting
 * treat a row that already exists differently: inserirMX can turn it into an own one,
 * inserirMXMass leaves it alone.
 */
#include "TabelasMX.h"

#include "ComandoBanco.h"
#include "EsquemaBanco.h"
#include "base/Ambiente.h"
#include "base/Util.h"

#include <sqlcipher/sqlite3.h>

bool TabelasMX::temDominioMX(const QString &tabela, const QString &dominio, bool compartilha)
{
    const QString nome = EsquemaBanco::tabelaConhecida(tabela).nome;
    ComandoBanco c =
        m_banco.comando(QStringLiteral("SELECT dominio from ") + nome +
                        (compartilha ? QStringLiteral(" where (dominio = :adominio) LIMIT 1")
                                     : QStringLiteral(" where (dominio = :adominio) and (seu = 1) "
                                                      "LIMIT 1")));
    c.ligar(":adominio", dominio);
    return c.passo();
}

bool TabelasMX::inserirMX(const QString &tabela, const QString &dominio, bool seu,
                          const QString &data)
{
    const QString nome = EsquemaBanco::tabelaConhecida(tabela).nome;
    {
        ComandoBanco c = m_banco.comando(QStringLiteral("INSERT INTO ") + nome +
                                         QStringLiteral(" (dominio, data_cadastro, seu) VALUES "
                                                        "(:adominio, :adata_cadastro, :aseu)"));
        c.ligar(":adominio", dominio);
        c.ligar(":adata_cadastro", data);
        c.ligar(":aseu", seu);
        // The result code is taken here, not thrown, so that a domain already stored can go on to
        // the update below.
        const int rc = c.tentar();
        if (rc == SQLITE_DONE)
            return true;
        // Only "the domain is already there" leads on; anything else is a real failure.
        if (rc != SQLITE_CONSTRAINT)
            m_banco.falhar(QStringLiteral("gravar o domínio"));
    }
    // A received domain never takes the mark off an own row: with seu false an existing row stays
    // as it is and the answer is false.
    if (!seu)
        return false;
    ComandoBanco u =
        m_banco.comando(QStringLiteral("UPDATE OR IGNORE ") + nome +
                        QStringLiteral(" SET seu = :aseu WHERE (dominio = :adominio)"));
    u.ligar(":aseu", seu);
    u.ligar(":adominio", dominio);
    // An UPDATE gives back no rows; the loop just runs it to its end.
    while (u.passo()) {
    }
    return true;
}

void TabelasMX::inserirMXMass(const QString &tabela, const QStringList &dominios, bool seu)
{
    const QString nome = EsquemaBanco::tabelaConhecida(tabela).nome;
    const QString data = dataParaTexto(hoje());
    // OR IGNORE skips a domain already stored, which keeps its old date and its old seu even when
    // this batch comes with seu true.
    m_banco.inserirEmMassa(QStringLiteral("INSERT OR IGNORE INTO ") + nome +
                               QStringLiteral(" (dominio, data_cadastro, seu) VALUES "
                                              "(:adominio, :adata_cadastro, :aseu)"),
                           dominios, QStringLiteral(":adominio"), [&](ComandoBanco &c) {
                               c.ligar(":adata_cadastro", data);
                               c.ligar(":aseu", seu);
                           });
}
