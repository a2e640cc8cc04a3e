#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The account list of the accounts window: which columns of tbContas it shows and how a cell
// reads.
namespace GradeContas {

struct Coluna {
    QString titulo;
    QString campo;
};
// "Ativa", "E-mail", the server and the password (shown on request), in this order.
const QList<Coluna> &colunas();
inline constexpr int kColunaAtiva = 0;
inline constexpr int kColunaSenha = 3;

// Whether a stored conta_ativa value means active (1, true or "True").
bool ativa(const QVariant &valor);
// The text of a cell: the active flag reads "Sim"/"Não", and so does any other cell holding
// "True"/"False"; anything else as it is.
QString texto(const QVariant &valor, bool colunaAtiva);

} // namespace GradeContas
