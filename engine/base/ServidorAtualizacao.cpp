/*
 * Builds the update addresses from installation settings, which are asked for on each call.
 */
#include "ServidorAtualizacao.h"

#include "AjustesInstalacao.h"

namespace ServidorAtualizacao {

QString base()
{
    return AjustesInstalacao::valor(QStringLiteral("atualizacao"), QStringLiteral("servidor")).trimmed();
}

QString documento(const QString &nome)
{
    QString b = base();
    if (b.isEmpty())
        return {};
    // Trailing slashes go first, since the path added below begins with one.
    while (b.endsWith(u'/'))
        b.chop(1);
    return b + QStringLiteral("/tarvimel/download/") + nome;
}

QString site()
{
    return AjustesInstalacao::valor(QStringLiteral("atualizacao"), QStringLiteral("site"));
}

} // namespace ServidorAtualizacao
