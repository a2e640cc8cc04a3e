#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of a file as it is on disk; empty when it cannot be read.
inline QByteArray lerBytes(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
