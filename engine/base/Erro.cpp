/*
 * Picks an exception's text by its dynamic type.
 */
#include "Erro.h"

QString textoDoErro(const std::exception &e)
{
    // Its what() holds UTF-8, which fromLocal8Bit could garble.
    if (const auto *t = dynamic_cast<const ErroTarvimel *>(&e))
        return t->mensagem();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("memória insuficiente");
    return QString::fromLocal8Bit(e.what());
}
