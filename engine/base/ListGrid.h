#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A table of text cells, the shape of every list the program works on. Row 0 holds the
// titles; data rows start at row 1; a grid always has at least one data row (an empty list
// is one blank data row) and at least one column.
//
// A list may hold millions of rows, so rows are not kept as QStrings: each row's cells are
// packed one after the other in large shared blocks (one byte a character when every character
// fits in Latin-1, else UTF-16), and a row is only the place of its cells. Cells are unpacked
// when read: cell() and row() return copies, and reading a cell costs a small copy. Rows keep
// the number of cells they were given (a row may hold fewer cells than the grid has columns).
// Reading is safe from several threads while nothing writes.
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
    QString cell(int row, int col) const;
    // A cell given the text it holds already is left alone (no notice).
    void setCell(int row, int col, const QString &value);
    QString title(int col) const { return cell(0, col); }
    // The cells row `r` holds (possibly fewer than colCount()).
    QStringList row(int r) const;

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
    // Removes the columns listed (ascending, within the grid, not all of them) at once: each row
    // is rewritten once, however many columns go.
    void removerColunas(const std::vector<int> &colunas);
    // Moves a column, cells and width, to place `para`; the columns between close up behind
    // it. Places outside the grid, or the same place, change nothing. Observers get one reset.
    void moverColuna(int de, int para);
    // Replaces a row's cells (missing cells blank, extra cells dropped).
    void setRow(int row, const QStringList &cells);
    // Back to one blank column, the title row and one blank data row.
    void clear();

    // Reorders the rows without unpacking them: row i becomes the row that was `ordem[i]`.
    // `ordem` must hold every row index once (0 included: keep ordem[0] == 0 to keep the
    // titles); otherwise nothing changes and false is returned. Observers get one reset.
    bool permutarLinhas(const std::vector<int> &ordem);
    // Keeps only the rows listed, in the order listed, without unpacking them: row i becomes
    // the row that was `linhas[i]`; the others go (e.g. the repeats of a de-duplication). Each
    // index at most once and within the grid, otherwise nothing changes and false is returned.
    // Blank rows are appended while fewer than two rows remain. Observers get one reset.
    bool manterLinhas(const std::vector<int> &linhas);

    bool rowIsBlank(int row) const;
    bool columnIsBlank(int col) const;

    // A cell as it is packed, read without copying: `tamanho` characters, one byte each
    // (Latin-1) or two (UTF-16, not necessarily aligned). Valid until the grid is next written.
    // Two cells hold the same text exactly when their packed forms are equal. Reading a row's
    // cells left to right costs each cell once (the place of the last cell read is kept), so a
    // row of many cells reads in time linear in its size; any other cell is found from the
    // row's start.
    struct CelulaPacotada {
        const char *dados = nullptr;
        qsizetype tamanho = 0;
        bool utf16 = false;
        QString texto() const;
        friend bool operator==(const CelulaPacotada &a, const CelulaPacotada &b);
    };
    // Cells outside the grid read as empty.
    CelulaPacotada celulaPacotada(int row, int col) const;
    // The characters of all the cells row `r` holds, counted without unpacking them.
    qsizetype caracteresLinha(int r) const;
    // The number of cells row `r` holds (possibly fewer than colCount()), without unpacking it.
    int celulasLinha(int r) const;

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
    // Where a row's packed cells begin: a block and an offset in it. A row without cells
    // takes no room (kSemCelulas).
    struct Lugar {
        quint32 bloco;
        quint32 pos;
    };
    static constexpr quint32 kSemCelulas = 0xFFFFFFFFu;
    struct Bloco {
        std::unique_ptr<char[]> dados;
        qsizetype usado = 0;
        qsizetype capacidade = 0;
    };

    void notifyReset();
    void notifyAppended(int first, int last);
    // Packs the first `n` cells of the list (all when n < 0) and returns their place.
    Lugar guardar(const QStringList &cells, int n = -1);
    // Copies packed bytes into the last block, or a new one when they do not fit.
    Lugar alocar(const char *bytes, qsizetype n);
    // The packed bytes of a row and their size.
    const char *inicio(Lugar l) const;
    qsizetype tamanho(Lugar l) const;
    // Replaces the cells of row `r`, counting the old bytes as garbage.
    void regravar(int r, const QStringList &cells);
    // Copies the live rows into fresh blocks when garbage takes more than half of the room.
    void talvezCompactar();
    bool aplicarOrdem(const std::vector<int> &linhas, bool todas);

    // Names the blocks as they are: a fresh value whenever blocks are freed or their rows
    // moved. Packed bytes never change while their blocks live, so a place read under one
    // value holds the same cells while the value lasts.
    quint64 m_versao = 0;
    std::vector<Lugar> m_rows;
    std::vector<Bloco> m_blocos;
    qsizetype m_ocupado = 0; // bytes in blocks, garbage included
    qsizetype m_lixo = 0;    // bytes of rows replaced or removed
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
