#pragma once

#include "storage/TdtmPrincipal.h"

#include <QString>
#include <QVariant>
#include <optional>

// The account list of the accounts window as read from tbContas: its cells by the columns of
// GradeContas, its fields by name (letter case ignored) and its rows by id_conta.
class ListaContas {
public:
    ListaContas() = default;
    explicit ListaContas(TdtmPrincipal::ResultadoConsulta r);

    int qtd() const { return int(m_r.linhas.size()); }
    // The stored value of that column of GradeContas::colunas(); invalid when the row or the
    // field does not exist.
    QVariant valor(int linha, int coluna) const;
    // The field of that name as text; empty when the row or the field does not exist.
    QString campo(int linha, const QString &nome) const;
    std::optional<qint64> id(int linha) const;
    // The first row of that account; -1 when none.
    int linhaDoId(qint64 id) const;

    // The id of the last row of `r` with this address, the columns matched as named (letter
    // case and all); none when no row has it.
    static std::optional<qint64> idDoEmail(const TdtmPrincipal::ResultadoConsulta &r,
                                           const QString &email);

private:
    int indiceDe(const QString &nome) const;

    TdtmPrincipal::ResultadoConsulta m_r;
    QList<int> m_indices;
    int m_idConta = -1;
};
