/*
 * Holds the fixed option texts for the account settings. Accounts store the chosen text itself,
 * not its position, so rewording an entry here leaves accounts saved earlier with a text that is
 * no longer in the list.
 */
#include "CLContas.h"

namespace OpcoesConta {

const QStringList &usarTls()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QStringList l{QStringLiteral("Sem suporte a TLS"), QStringLiteral("TLS explícito"),
                               QStringLiteral("TLS implícito"), QStringLiteral("TLS requerido")};
    return l;
}

const QStringList &tipoAutenticacao()
{
    static const QStringList l{QStringLiteral("Padrão"), QStringLiteral("SASL")};
    return l;
}

const QStringList &versaoIp()
{
    static const QStringList l{QStringLiteral("IPV4"), QStringLiteral("IPV6")};
    return l;
}

const QStringList &modoSsl()
{
    static const QStringList l{QStringLiteral("Não definido"), QStringLiteral("Cliente e Servidor"),
                               QStringLiteral("Cliente"), QStringLiteral("Servidor")};
    return l;
}

const QStringList &metodoSsl()
{
    static const QStringList l{QStringLiteral("TLSv1"),   QStringLiteral("TLSv1_1"),
                               QStringLiteral("TLSv1_2"), QStringLiteral("SSLv2"),
                               QStringLiteral("SSLv23"),  QStringLiteral("SSLv3")};
    return l;
}

} // namespace OpcoesConta
