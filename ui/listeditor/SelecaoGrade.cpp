#include "SelecaoGrade.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>
#include <climits>

namespace SelecaoGrade {

QRect retangulo(const QTableView *grade)
{
    const QItemSelection s = grade->selectionModel()->selection();
    if (s.isEmpty()) {
        const QModelIndex i = grade->currentIndex();
        return i.isValid() ? QRect(i.column(), i.row() + 1, 1, 1) : QRect(0, 1, 1, 1);
    }
    int topo = INT_MAX, base = -1, esquerda = INT_MAX, direita = -1;
    for (const QItemSelectionRange &r : s) {
        topo = std::min(topo, r.top());
        base = std::max(base, r.bottom());
        esquerda = std::min(esquerda, r.left());
        direita = std::max(direita, r.right());
    }
    return QRect(QPoint(esquerda, topo + 1), QPoint(direita, base + 1));
}

void marcarTudo(QTableView *grade)
{
    const QAbstractItemModel *m = grade->model();
    grade->selectionModel()->select(
        QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void desmarcarTudo(QTableView *grade, bool linhaInteira)
{
    grade->selectionModel()->setCurrentIndex(
        grade->model()->index(0, 0),
        QItemSelectionModel::ClearAndSelect |
            (linhaInteira ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
}

void aplicarLinhaInteira(QTableView *grade, bool inteira)
{
    grade->setSelectionBehavior(inteira ? QAbstractItemView::SelectRows
                                        : QAbstractItemView::SelectItems);
    if (inteira)
        grade->selectionModel()->select(grade->selectionModel()->selection(),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace SelecaoGrade
