#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

// A table of text cells, the shape of every list the program works on. Row 0 holds the
// titles; data rows start at row 1; a grid always has at least one data row (an empty list
// is one blank data row) and at least one column.
class ListGrid {
public:
    // Told about changes, so a view can follow the grid. During a batch (BatchUpdate) nothing
    // is told until the batch ends with one reset.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void gridReset() = 0;
        virtual void rowsAppended(int first, int last) = 0;
        virtual void cellChanged(int row, int col) = 0;
    };

    static constexpr int kDefaultWidth = 64;

    ListGrid();
    ListGrid(const ListGrid &) = delete;
    ListGrid &operator=(const ListGrid &) = delete;

    int rowCount() const { return int(m_rows.size()); }
    int colCount() const { return int(m_widths.size()); }

    // Cells outside the grid read as empty text.
    const QString &cell(int row, int col) const;
    void setCell(int row, int col, const QString &value);
    QString title(int col) const { return cell(0, col); }
    const QStringList &row(int r) const { return m_rows[std::size_t(r)]; }

    int colWidth(int col) const { return m_widths[std::size_t(col)]; }
    void setColWidth(int col, int width);

    // Keeps at least two rows and one column; new cells are empty.
    void setRowCount(int rows);
    void setColCount(int cols);
    // Appends a blank row and returns its index.
    int appendRow();
    // Appends a row with the given cells (missing cells blank, extra cells dropped).
    int appendRow(const QStringList &cells);
    // Appends a blank column and returns its index.
    int appendColumn(int width = kDefaultWidth);
    // Removes a data row; the last data row is blanked instead, so one always remains.
    void removeRow(int row);
    // Removes a column; the last column is blanked instead, so one always remains.
    void removeColumn(int col);
    // Replaces a row's cells (missing cells blank, extra cells dropped).
    void setRow(int row, const QStringList &cells);
    // Back to one blank column, the title row and one blank data row.
    void clear();

    bool rowIsBlank(int row) const;
    bool columnIsBlank(int col) const;

    void addObserver(Observer *o);
    void removeObserver(Observer *o);

    // Holds change notices back while it lives; when the outermost batch ends the observers
    // get one reset (when anything changed).
    class BatchUpdate {
    public:
        explicit BatchUpdate(ListGrid &g) : m_grid(g) { ++m_grid.m_batch; }
        ~BatchUpdate();
        BatchUpdate(const BatchUpdate &) = delete;
        BatchUpdate &operator=(const BatchUpdate &) = delete;

    private:
        ListGrid &m_grid;
    };

private:
    void notifyReset();
    void notifyAppended(int first, int last);

    std::vector<QStringList> m_rows;
    std::vector<int> m_widths;
    std::vector<Observer *> m_observers;
    int m_batch = 0;
    bool m_batchChanged = false;
};

// The first column whose title equals `titulo` ignoring case. When there is none, the first
// column is taken if it is wholly blank, else a column is appended; either way it gets the
// title and the width.
int colunaPorTitulo(ListGrid &grid, const QString &titulo, int largura);
// Writes `valor` in `linha` under the column colunaPorTitulo gives (width 100); does nothing
// when the row does not exist.
void setCelulaPorTitulo(ListGrid &grid, int linha, const QString &valor, const QString &titulo);
// The row a result is written to: a fresh grid's blank row 1 is filled first, then rows are
// appended. Returns the (last) row to write.
int acrescentarLinhaResultado(ListGrid &grid);
// Appends row `linhaOrigem` of `origem` to `destino`, column by column in the same places; the
// titles of `origem` go over those columns of `destino`.
void copiarLinhaGrid(int linhaOrigem, const ListGrid &origem, ListGrid &destino);
// Appends an address and its reason under the columns "E-mail" and "Erro".
void gridAddInvalido(ListGrid &grid, const QString &email, const QString &motivo);
