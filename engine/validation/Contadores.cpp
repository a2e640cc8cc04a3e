/*
 * Keeps the validation's counts and tells the aoMudar callback, when one is set, about each value
 * written. Zeroing goes through definir, so it notifies once per counter, even for one already at
 * zero.
 */
#include "Contadores.h"

#include "base/Util.h"

void ContadoresValidacao::zerar()
{
    for (int i = 0; i < kQtdContadores; ++i)
        definir(Contador(i), 0);
}

void ContadoresValidacao::incrementar(Contador c)
{
    qint64 &v = m_valores[std::size_t(c)];
    // kIndefinido is -1, so adding one would turn an unknown count into 0; nothing changes here,
    // so aoMudar is not called.
    if (v == kIndefinido)
        return;
    ++v;
    if (aoMudar)
        aoMudar(c);
}

void ContadoresValidacao::definir(Contador c, qint64 valor)
{
    m_valores[std::size_t(c)] = valor;
    if (aoMudar)
        aoMudar(c);
}

QString ContadoresValidacao::legenda(Contador c) const
{
    const qint64 v = valor(c);
    return v == kIndefinido ? QStringLiteral("indefinido") : formatarContador(v);
}

QString ContadoresValidacao::nomeRotulo(Contador c)
{
    // Indexed by the enum's value: a new Contador needs its name at the same position here.
    static const char *const nomes[kQtdContadores] = {
        "lbTotalOriginal", "lbProcessados", "lbTotalInvalidos", "lbTotalFinal", "lbRepetidos",
        "lbSintaxe",       "lbRegras",      "lbArmadilhas",     "lbInternacional", "lbEmpirico",
        "lbNomesRaros",    "lbTesteMx",     "lbEmailsInvalidos", "lbBases",
    };
    return QString::fromLatin1(nomes[int(c)]);
}
