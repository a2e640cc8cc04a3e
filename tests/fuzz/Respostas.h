#pragma once

// How the collaboration client reads an answer, restated on the raw bytes for the harnesses
// that check it: blanks and control characters (code 32 or below) trimmed at both ends, lines
// split at CR LF, LF or CR.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace fuzz {

inline QByteArray aparar(const QByteArray &b)
{
    qsizetype inicio = 0;
    qsizetype fim = b.size();
    while (inicio < fim && uchar(b[inicio]) <= 32)
        ++inicio;
    while (fim > inicio && uchar(b[fim - 1]) <= 32)
        --fim;
    return b.mid(inicio, fim - inicio);
}

inline QList<QByteArray> linhasBrutas(const QByteArray &b)
{
    QList<QByteArray> r;
    if (b.isEmpty())
        return r;
    QByteArray n = b;
    n.replace("\r\n", "\n").replace('\r', '\n');
    r = n.split('\n');
    if (r.last().isEmpty())
        r.removeLast();
    return r;
}

inline QStringList linhas(const QByteArray &b)
{
    QStringList r;
    for (const QByteArray &l : linhasBrutas(b))
        r << QString::fromUtf8(l);
    return r;
}

} // namespace fuzz
