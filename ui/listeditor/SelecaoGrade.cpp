/*
 * Reads and sets a table view's selection, giving positions as grid rows and columns. areas does
 * the reading and retangulo unites its pieces into one bounding box, while the remaining functions
 * write through the selection model.
 */
#include "SelecaoGrade.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace SelecaoGrade {

QRect retangulo(const QTableView *grade)
{
    QRect r;
    // A null QRect is ignored by united, so the empty start does not stretch the result to the
    // origin.
    for (const QRect &a : areas(grade))
        r = r.united(a);
    return r;
}

QList<QRect> areas(const QTableView *grade)
{
    const QItemSelection s = grade->selectionModel()->selection();
    if (s.isEmpty()) {
        const QModelIndex i = grade->currentIndex();
        // QRect takes x first, so the column comes before the row: view row 4, column 2 gives
        // QRect(2, 5, 1, 1).
        return {i.isValid() ? QRect(i.column(), i.row() + 1, 1, 1) : QRect(0, 1, 1, 1)};
    }
    QList<QRect> r;
    r.reserve(s.size());
    for (const QItemSelectionRange &a : s)
        r << QRect(QPoint(a.left(), a.top() + 1), QPoint(a.right(), a.bottom() + 1));
    return r;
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
    // The new behaviour governs later selections only, so the existing one is selected again with
    // the Rows flag.
    if (inteira)
        grade->selectionModel()->select(grade->selectionModel()->selection(),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace SelecaoGrade
