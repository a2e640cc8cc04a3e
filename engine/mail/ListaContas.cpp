/*
 * Holds the result of one account query and answers lookups by grid cell, field name and account
 * id. The constructor finds the positions of the grid columns and of id_conta once, so valor and
 * id use stored indexes, while campo searches the names at each call.
 */
#include "ListaContas.h"

#include "GradeContas.h"

ListaContas::ListaContas(TdtmPrincipal::ResultadoConsulta r) : m_r(std::move(r))
{
    for (const GradeContas::Coluna &c : GradeContas::colunas())
        m_indices << indiceDe(c.campo);
    m_idConta = indiceDe(QStringLiteral("id_conta"));
}

QVariant ListaContas::valor(int linha, int coluna) const
{
    // A column past the grid and a field absent from the result both end up as -1.
    const int i = m_indices.value(coluna, -1);
    return i < 0 ? QVariant() : m_r.linhas.value(linha).value(i);
}

QString ListaContas::campo(int linha, const QString &nome) const
{
    const int i = indiceDe(nome);
    return i < 0 ? QString() : m_r.linhas.value(linha).value(i).toString();
}

std::optional<qint64> ListaContas::id(int linha) const
{
    if (linha < 0 || linha >= m_r.linhas.size() || m_idConta < 0)
        return std::nullopt;
    return m_r.linhas.at(linha).value(m_idConta).toLongLong();
}

int ListaContas::linhaDoId(qint64 id) const
{
    for (int i = 0; i < qtd(); ++i) {
        // A row without an id gives nullopt, which equals no number.
        if (this->id(i) == id)
            return i;
    }
    return -1;
}

std::optional<qint64> ListaContas::idDoEmail(const TdtmPrincipal::ResultadoConsulta &r,
                                             const QString &email)
{
    const int iEmail = int(r.colunas.indexOf(QStringLiteral("email")));
    const int iId = int(r.colunas.indexOf(QStringLiteral("id_conta")));
    std::optional<qint64> id;
    for (const QVariantList &linha : r.linhas) {
        // There is no break, so with ids 3 and 8 under one address the result is 8.
        if (linha.value(iEmail).toString() == email)
            id = linha.value(iId).toLongLong();
    }
    return id;
}

int ListaContas::indiceDe(const QString &nome) const
{
    for (int i = 0; i < m_r.colunas.size(); ++i) {
        if (m_r.colunas.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
