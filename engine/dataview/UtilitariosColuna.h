#pragma once

#include <QString>
#include <QStringList>

class ListGrid;

// Clean-up operations on a table before it is exported: they work on one column, named by its
// title, and report through the installed progress and message services.

// The first column whose title, trimmed, equals `nome` trimmed, ignoring case; -1 when none.
int temColuna(const ListGrid &grid, const QString &nome);

// Deletes the data rows whose cell in the column is blank. False when the column is missing
// (reported) or the user cancelled before the table changed.
bool excluirLinhasVazias(ListGrid &grid, const QString &coluna);
// Keeps the first data row of every value of the column (trimmed, ignoring case; all blank
// cells count as one value) and deletes the others. False as above.
bool excluirRepetidos(ListGrid &grid, const QString &coluna);
// In every non-blank cell of the column, every occurrence of `de` (ignoring case) becomes
// `por` and the result is trimmed; blank cells stay as they are. A cancel keeps the rows done.
// False when the column is missing or the user cancelled.
bool substituirNaColuna(ListGrid &grid, const QString &coluna, const QString &de,
                        const QString &por);
// For each title in order, the first remaining column with that title is removed.
void excluirColunas(ListGrid &grid, const QStringList &titulos);
// Orders the data rows by the column's text, ignoring case in the user's locale, rows of equal
// text by all their cells in order; descending puts the first of that order in the last row.
// Rows stay whole; the title row stays in place.
void ordenarPorColuna(ListGrid &grid, int coluna, bool descendente);
// The column's cells from the title down, one a line, the whole trimmed.
QString dadosDaColuna(const ListGrid &grid, int coluna);
