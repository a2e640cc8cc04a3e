/*
 * Gives the RGB number of a log colour and the dated form of a log line.
 */
#include "LogConta.h"

#include <QLocale>

quint32 rgbDaCor(CorLog cor)
{
    switch (cor) {
    case CorLog::Padrao: return 0;
    case CorLog::Verde: return 0x008000;
    case CorLog::Laranja: return 0xFF8040;
    case CorLog::Marrom: return 0x800000;
    case CorLog::Vermelho: return 0xFF0000;
    case CorLog::Marinho: return 0x000080;
    case CorLog::Fucsia: return 0xFF00FF;
    }
    return 0;
}

QString linhaDoLog(const QString &texto, const QDateTime &quando)
{
    // The locale is fixed, so the date looks the same whatever the system's settings.
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    return local.toString(quando, QLocale::ShortFormat) + QStringLiteral(" - ") + texto;
}
