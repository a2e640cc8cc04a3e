#pragma once

#include <QString>
#include <QStringList>

class ConexaoBanco;

// The verdicts of the MX check, one table each: the domains found with a mail server
// (tbmxvalidos) and those found without (tbmxinvalidos).
class TabelasMX {
public:
    explicit TabelasMX(ConexaoBanco &banco) : m_banco(banco) {}

    // Without `compartilha` only the user's own rows count.
    bool temDominioMX(const QString &tabela, const QString &dominio, bool compartilha);
    // True when stored, or when an existing row was marked as our own.
    bool inserirMX(const QString &tabela, const QString &dominio, bool seu, const QString &data);
    void inserirMXMass(const QString &tabela, const QStringList &dominios, bool seu);

private:
    ConexaoBanco &m_banco;
};
