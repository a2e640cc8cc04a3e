/*
 * Feeds the accounts table from a query result: carregar swaps the result in, m_lista supplies the
 * cell values, and GradeContas supplies the columns and their display text.
 */
#include "ModeloContas.h"

#include "mail/GradeContas.h"

#include <QApplication>
#include <QStyle>

void ModeloContas::carregar(TdtmPrincipal::ResultadoConsulta r)
{
    // The swap happens inside a reset, so views drop their old indexes and read the counts again.
    beginResetModel();
    m_lista = ListaContas(std::move(r));
    endResetModel();
}

int ModeloContas::rowCount(const QModelIndex &pai) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return pai.isValid() ? 0 : m_lista.qtd();
}

int ModeloContas::columnCount(const QModelIndex &pai) const
{
    return pai.isValid() ? 0 : int(GradeContas::colunas().size());
}

QVariant ModeloContas::data(const QModelIndex &indice, int papel) const
{
    const bool ativa = indice.column() == GradeContas::kColunaAtiva;
    const QVariant v = m_lista.valor(indice.row(), indice.column());
    if (papel == Qt::DisplayRole)
        return GradeContas::texto(v, ativa);
    if (papel == Qt::DecorationRole && ativa) {
        const QStyle *s = QApplication::style();
        return s->standardIcon(GradeContas::ativa(v) ? QStyle::SP_DialogApplyButton
                                                     : QStyle::SP_DialogCancelButton);
    }
    return {};
}

QVariant ModeloContas::headerData(int secao, Qt::Orientation o, int papel) const
{
    // An out-of-range section gets a default entry from value().
    if (o == Qt::Horizontal && papel == Qt::DisplayRole)
        return GradeContas::colunas().value(secao).titulo;
    return {};
}
