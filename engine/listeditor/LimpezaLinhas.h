#pragma once

#include <QList>
#include <QRect>

class EditorLista;
class ListGrid;

// Row clean-up of the list editor: repeated values, blank values, columns without data and
// the selected cells and rows.

// Sorts the grid by the column, then keeps one row of every group of rows whose cells in that
// column are the same address (ignoring case and outer blanks, as the data view's repeats):
// the one holding the most characters, the last in the sorted order of equally long ones, in
// the place of the group's first row. A cancel reports "Operação cancelada" as an error, keeps
// what was removed so far and returns false. `removidas`: how many rows went.
bool excluirRepetidos(ListGrid &grid, int coluna, int *removidas = nullptr);
// Removes the rows whose cell in the column is blank; one blank row stays when none is left.
void excluirLinhaSeColunaBranco(ListGrid &grid, int coluna);
// Deletes, from the left, the columns whose data cells are all blank, while more than one is
// left (the page is marked edited for each).
void excluirColunasSemConteudo(EditorLista &editor, ListGrid &grid);
// Empties the cells of the rectangle (grid rows and columns).
void deletarConteudoSelecionado(ListGrid &grid, int linha1, int coluna1, int linha2, int coluna2);
// Empties exactly the cells of the areas selected (rectangles of grid columns x and rows y,
// possibly overlapping, as rows picked one by one give).
void deletarConteudoSelecionado(ListGrid &grid, const QList<QRect> &areas);
// Deletes the data rows `linha1`..`linha2` (the last data row is emptied instead). Returns
// the row the cursor goes to: the one above the former selection, row 1 at least.
int deletarSelecionados(ListGrid &grid, int linha1, int linha2);
// Deletes exactly the data rows the areas cover, the rows between them staying. Returns the
// row above the first area, row 1 at least.
int deletarSelecionados(ListGrid &grid, const QList<QRect> &areas);
