#pragma once

#include "base/Ambiente.h"
#include "storage/TdtmPrincipal.h"

#include <QFile>
#include <QStringList>

// Addresses "pessoa00000@negativa.com.br" … in the negative base of the program folder's
// database, which is then damaged as a disk error would: one page in the middle of the file is
// overwritten with garbage. The list is returned in the order it was stored.
inline QStringList criarBancoDanificado(int quantos = 20000)
{
    QStringList emails;
    for (int i = 0; i < quantos; ++i)
        emails << QStringLiteral("pessoa%1@negativa.com.br").arg(i, 5, 10, QLatin1Char('0'));
    {
        TdtmPrincipal dtm;
        dtm.abrirBD();
        dtm.inserirEmailInvalidoMass(emails);
    }
    constexpr qint64 kPagina = 4096;
    QFile f(caminhoPrograma(QStringLiteral("dados/config/tarvimel.bd")));
    if (f.open(QIODevice::ReadWrite) && f.size() >= 8 * kPagina) {
        f.seek(f.size() / kPagina / 2 * kPagina);
        f.write(QByteArray(kPagina, '\x5A'));
    }
    return emails;
}
