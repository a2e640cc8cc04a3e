/*
 * Turns stored account values into the text of the list's cells.
 */
#include "GradeContas.h"

namespace GradeContas {

const QList<Coluna> &colunas()
{
    // kColunaAtiva and kColunaSenha are positions in this list, so reordering it means changing
    // them too.
    static const QList<Coluna> c{{QStringLiteral("Ativa"), QStringLiteral("conta_ativa")},
                                 {QStringLiteral("E-mail"), QStringLiteral("email")},
                                 {QStringLiteral("Servidor"), QStringLiteral("servidor")},
                                 {QStringLiteral("Senha"), QStringLiteral("senha")}};
    return c;
}

bool ativa(const QVariant &valor)
{
    // Text is active only as "true" in any letter case or as "1", with blanks allowed around the
    // "1" alone. Other types go by number: 2 is active, the text "2" is not, and a null value is
    // inactive.
    if (valor.typeId() == QMetaType::QString)
        return valor.toString().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
               valor.toString().trimmed() == QStringLiteral("1");
    return valor.toLongLong() != 0;
}

QString texto(const QVariant &valor, bool colunaAtiva)
{
    if (colunaAtiva)
        return ativa(valor) ? QStringLiteral("Sim") : QStringLiteral("Não");
    const QString t = valor.toString();
    if (t == QStringLiteral("True"))
        return QStringLiteral("Sim");
    if (t == QStringLiteral("False"))
        return QStringLiteral("Não");
    return t;
}

} // namespace GradeContas
