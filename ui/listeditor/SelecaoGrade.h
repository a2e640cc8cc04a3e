#pragma once

#include <QList>
#include <QRect>

class QTableView;

// The selection of a view over a ListGrid, whose view rows are the grid's data rows (grid row
// = view row + 1, the title row being grid row 0).
namespace SelecaoGrade {

// The rectangle of grid rows and columns selected (the current cell when nothing is; row 1,
// column 0 when there is no current cell either).
QRect retangulo(const QTableView *grade);
// Exactly what is selected, as rectangles of grid rows and columns (rows picked one by one
// give one each); the current cell when nothing is, row 1, column 0 when there is none.
QList<QRect> areas(const QTableView *grade);
void marcarTudo(QTableView *grade);
// Only the first cell stays selected, or its whole row with `linhaInteira`.
void desmarcarTudo(QTableView *grade, bool linhaInteira);
// The view selects whole rows, or single cells; with whole rows, what is selected already grows
// to whole rows.
void aplicarLinhaInteira(QTableView *grade, bool inteira);

} // namespace SelecaoGrade
