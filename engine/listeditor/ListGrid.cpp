/*
 * Holds a table of text as one string list per row, row 0 being the titles, and tells its
 * observers of changes. There are at least two rows and one column at any time, so removing the
 * last data row or the last column empties it instead. A row may be shorter than the column count;
 * reading past its end gives a blank, and writing fills it up. While a `BatchUpdate` lives,
 * notifications are held back and end as a single reset.
 */
#include "ListGrid.h"

#include <algorithm>

namespace {
// Outlives every call, so `cell` can return a reference to it for positions that hold nothing.
const QString kVazio;

// True for an empty text as well, since `all_of` over no characters holds.
bool textoEmBranco(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSpace(); });
}
} // namespace

ListGrid::ListGrid()
{
    clear();
}

const QString &ListGrid::cell(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0)
        return kVazio;
    const QStringList &r = m_rows[std::size_t(row)];
    return col < r.size() ? r[col] : kVazio;
}

void ListGrid::setCell(int row, int col, const QString &value)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return;
    QStringList &r = m_rows[std::size_t(row)];
    // A short row is padded to the full width first, so that `r[col]` exists.
    if (r.size() < colCount())
        r.resize(colCount());
    r[col] = value;
    if (m_batch > 0) {
        m_batchChanged = true;
        return;
    }
    for (Observer *o : m_observers)
        o->cellChanged(row, col);
}

void ListGrid::setColWidth(int col, int width)
{
    if (col >= 0 && col < colCount())
        m_widths[std::size_t(col)] = width;
}

void ListGrid::setRowCount(int rows)
{
    rows = std::max(rows, 2);
    if (rows == rowCount())
        return;
    const int antes = rowCount();
    m_rows.resize(std::size_t(rows));
    // Going from 2 to 5 rows reports rows 2 to 4 as appended; shrinking cuts from the bottom and
    // needs a full reset.
    if (rows > antes)
        notifyAppended(antes, rows - 1);
    else
        notifyReset();
}

void ListGrid::setColCount(int cols)
{
    cols = std::max(cols, 1);
    if (cols == colCount())
        return;
    m_widths.resize(std::size_t(cols), kDefaultWidth);
    // Longer rows are cut; short rows grow when written, and reading past them gives blanks.
    for (QStringList &r : m_rows) {
        if (r.size() > cols)
            r.resize(cols);
    }
    notifyReset();
}

int ListGrid::appendRow()
{
    m_rows.emplace_back();
    const int r = rowCount() - 1;
    notifyAppended(r, r);
    return r;
}

int ListGrid::appendRow(const QStringList &cells)
{
    QStringList linha = cells;
    if (linha.size() > colCount())
        linha.resize(colCount());
    m_rows.push_back(std::move(linha));
    const int r = rowCount() - 1;
    notifyAppended(r, r);
    return r;
}

int ListGrid::appendColumn(int width)
{
    // The rows are not touched: the new column reads as blank until a cell of it is written.
    m_widths.push_back(width);
    notifyReset();
    return colCount() - 1;
}

void ListGrid::removeRow(int row)
{
    // The title row cannot be removed.
    if (row < 1 || row >= rowCount())
        return;
    if (rowCount() == 2)
        m_rows[1] = QStringList();
    else
        m_rows.erase(m_rows.begin() + row);
    notifyReset();
}

void ListGrid::removeColumn(int col)
{
    if (col < 0 || col >= colCount())
        return;
    if (colCount() == 1) {
        // Row 0 is emptied too, so the title goes while the column and its width stay.
        for (QStringList &r : m_rows)
            r = QStringList();
    } else {
        m_widths.erase(m_widths.begin() + col);
        for (QStringList &r : m_rows) {
            // A row too short to reach the column has nothing to remove.
            if (col < r.size())
                r.removeAt(col);
        }
    }
    notifyReset();
}

void ListGrid::setRow(int row, const QStringList &cells)
{
    if (row < 0 || row >= rowCount())
        return;
    QStringList linha = cells;
    if (linha.size() > colCount())
        linha.resize(colCount());
    m_rows[std::size_t(row)] = std::move(linha);
    notifyReset();
}

void ListGrid::clear()
{
    m_rows.assign(2, QStringList());
    m_widths.assign(1, kDefaultWidth);
    notifyReset();
}

bool ListGrid::rowIsBlank(int row) const
{
    if (row < 0 || row >= rowCount())
        return true;
    const QStringList &r = m_rows[std::size_t(row)];
    return std::all_of(r.cbegin(), r.cend(), textoEmBranco);
}

// The title counts here: a column with a title and no data is not blank.
bool ListGrid::columnIsBlank(int col) const
{
    for (int r = 0; r < rowCount(); ++r) {
        if (!textoEmBranco(cell(r, col)))
            return false;
    }
    return true;
}

// Only the pointer is kept, so an observer has to be removed before it is destroyed.
void ListGrid::addObserver(Observer *o)
{
    m_observers.push_back(o);
}

void ListGrid::removeObserver(Observer *o)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), o), m_observers.end());
}

ListGrid::BatchUpdate::~BatchUpdate()
{
    // With nested batches only the outermost one notifies, and only if something changed. The flag
    // is cleared first, so a batch opened by an observer during the reset starts clean.
    if (--m_grid.m_batch == 0 && m_grid.m_batchChanged) {
        m_grid.m_batchChanged = false;
        m_grid.notifyReset();
    }
}

void ListGrid::notifyReset()
{
    if (m_batch > 0) {
        m_batchChanged = true;
        return;
    }
    for (Observer *o : m_observers)
        o->gridReset();
}

void ListGrid::notifyAppended(int first, int last)
{
    if (m_batch > 0) {
        m_batchChanged = true;
        return;
    }
    for (Observer *o : m_observers)
        o->rowsAppended(first, last);
}

// Finds the column by title, ignoring case, or creates it. A wholly blank column 0, as in a
// cleared grid, is used before a new column is added; the width is set only on a column titled
// here.
int colunaPorTitulo(ListGrid &grid, const QString &titulo, int largura)
{
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.title(c).compare(titulo, Qt::CaseInsensitive) == 0)
            return c;
    }
    const int col = grid.columnIsBlank(0) ? 0 : grid.appendColumn(largura);
    grid.setCell(0, col, titulo);
    grid.setColWidth(col, largura);
    return col;
}

void setCelulaPorTitulo(ListGrid &grid, int linha, const QString &valor, const QString &titulo)
{
    if (linha < 0 || linha >= grid.rowCount())
        return;
    grid.setCell(linha, colunaPorTitulo(grid, titulo, 100), valor);
}

int acrescentarLinhaResultado(ListGrid &grid)
{
    // A cleared grid already has a blank row 1, which takes the first result; after that each
    // result gets a new row.
    if (grid.rowCount() > 2 || !grid.rowIsBlank(1))
        grid.appendRow();
    return grid.rowCount() - 1;
}

void copiarLinhaGrid(int linhaOrigem, const ListGrid &origem, ListGrid &destino)
{
    // Column by column, by position: two columns whose titles differ only in letter case each
    // keep their own.
    for (int c = destino.colCount(); c < origem.colCount(); ++c)
        destino.appendColumn(100);
    for (int c = 0; c < origem.colCount(); ++c) {
        // Titles that already match are not written again, which spares the observers a
        // notification for each copied row.
        if (destino.title(c) != origem.title(c))
            destino.setCell(0, c, origem.title(c));
    }
    const int linha = acrescentarLinhaResultado(destino);
    for (int c = 0; c < origem.colCount(); ++c)
        destino.setCell(linha, c, origem.cell(linhaOrigem, c));
}

void gridAddInvalido(ListGrid &grid, const QString &email, const QString &motivo)
{
    // In a cleared grid the first call fills row 1, with "E-mail" taking column 0 and "Erro" added
    // as column 1; later calls find both by title.
    const int linha = acrescentarLinhaResultado(grid);
    setCelulaPorTitulo(grid, linha, email, QStringLiteral("E-mail"));
    setCelulaPorTitulo(grid, linha, motivo, QStringLiteral("Erro"));
}
