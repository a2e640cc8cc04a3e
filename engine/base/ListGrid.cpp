/*
 * Keeps a table of text packed as bytes in growing blocks, each row being a place inside one of
 * them. Writes unpack a row, change the list, pack it again at the end of the last block and leave
 * the old bytes behind as garbage, which a compaction later drops. Reads walk the packed cells
 * from the row's start or from a per-thread cursor that is tied to the grid's current version.
 * Changes end in a notice to the observers, held back while a batch is open. The functions after
 * the class build result lists by column title on top of these methods.
 */
#include "ListGrid.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace {

// Shared by all grids, so no two of them carry the same version. It is incremented before use, so
// the first version given is 1 and a fresh Cursor, with 0, matches no grid.
std::atomic<quint64> g_versoes{0};

// Where the last cell read lies in its row's packed bytes, per thread: the next cell of the
// same row is read from there.
struct Cursor {
    quint64 versao = 0;
    quint32 bloco = 0;
    quint32 pos = 0;
    quint64 celulas = 0;
    int coluna = 0;
    const char *p = nullptr; // the header of cell `coluna`
};
// One cursor per thread lets const reads run side by side without sharing state. It serves all
// grids, so switching between two rows makes each read start again from its row's beginning.
thread_local Cursor t_cursor;

// A block holds many rows; a row bigger than this gets a block of its own.
constexpr qsizetype kTamanhoBloco = qsizetype(1) << 20;
constexpr qsizetype kMenorBloco = qsizetype(1) << 12;

// An empty text counts as blank, since all_of is true over nothing.
bool textoEmBranco(const QString &s)
{
    return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSpace(); });
}

// Numbers are packed seven bits a byte, low bits first; the high bit says another byte follows.
void escreverNumero(std::string &b, quint64 v)
{
    // For 300 the loop writes 0xAC (the low seven bits, 0x2C, plus the high bit) and leaves 2,
    // which is written last as 0x02. Values under 128 take a single byte.
    for (; v >= 0x80; v >>= 7)
        b.push_back(char(v | 0x80));
    b.push_back(char(v));
}

quint64 lerNumero(const char *&p)
{
    quint64 v = 0;
    for (int deslocamento = 0;; deslocamento += 7) {
        const uchar c = uchar(*p++);
        v |= quint64(c & 0x7F) << deslocamento;
        if (c < 0x80)
            return v;
    }
}

// A packed cell is its length in characters, doubled, plus one when it is kept as UTF-16, and
// then its characters: one byte each when all fit in Latin-1, else two.
void empacotar(std::string &b, QStringView s)
{
    // "abc" gets the header 6 and three bytes; a lone U+20AC gets the header 3 and two bytes. An
    // empty text is the single byte 0.
    const bool largo = std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0xFF; });
    escreverNumero(b, (quint64(s.size()) << 1) | quint64(largo));
    if (largo) {
        b.append(reinterpret_cast<const char *>(s.utf16()), std::size_t(s.size()) * 2);
        return;
    }
    const std::size_t antes = b.size();
    b.resize(antes + std::size_t(s.size()));
    // The pointer is taken after the resize, which may move the string's buffer.
    char *d = b.data() + antes;
    for (const QChar c : s)
        *d++ = char(c.unicode());
}

// Reads a packed cell's header and leaves `p` after its characters.
ListGrid::CelulaPacotada lerCelula(const char *&p)
{
    const quint64 cabecalho = lerNumero(p);
    const ListGrid::CelulaPacotada c{p, qsizetype(cabecalho >> 1), bool(cabecalho & 1)};
    // The length counts characters, so UTF-16 cells advance by twice as many bytes.
    p += c.tamanho * (c.utf16 ? 2 : 1);
    return c;
}

void pularCelula(const char *&p)
{
    lerCelula(p);
}

// The bytes a packed row takes: its number of cells and the cells.
qsizetype tamanhoEmpacotado(const char *inicio)
{
    // No byte size is stored with a row, so it is found by walking every cell header.
    const char *p = inicio;
    for (quint64 n = lerNumero(p); n > 0; --n)
        pularCelula(p);
    return p - inicio;
}

} // namespace

ListGrid::ListGrid()
{
    clear();
}

const char *ListGrid::inicio(Lugar l) const
{
    return m_blocos[l.bloco].dados.get() + l.pos;
}

qsizetype ListGrid::tamanho(Lugar l) const
{
    return l.bloco == kSemCelulas ? 0 : tamanhoEmpacotado(inicio(l));
}

ListGrid::Lugar ListGrid::guardar(const QStringList &cells, int n)
{
    // A count beyond the list, or a negative one, means the whole list; a smaller one drops the
    // cells at the end.
    if (n < 0 || n > cells.size())
        n = int(cells.size());
    if (n == 0)
        return {kSemCelulas, 0};
    // The buffer keeps its capacity between calls, so packing many rows does not allocate for each
    // one. The bytes are copied into a block before it is used again.
    thread_local std::string pacote;
    pacote.clear();
    escreverNumero(pacote, quint64(n));
    for (int c = 0; c < n; ++c)
        empacotar(pacote, cells[c]);
    return alocar(pacote.data(), qsizetype(pacote.size()));
}

ListGrid::Lugar ListGrid::alocar(const char *bytes, qsizetype n)
{
    // A row is never split between blocks, which lets readers walk it with a plain pointer. Only
    // the last block is filled; room left in earlier ones stays unused.
    if (m_blocos.empty() || m_blocos.back().capacidade - m_blocos.back().usado < n) {
        // Blocks grow with the grid, so that the many small grids stay small.
        const qsizetype capacidade = std::max(n, std::clamp(m_ocupado, kMenorBloco, kTamanhoBloco));
        // The first block takes 4096 bytes, or more for a bigger row. With 100000 bytes already
        // stored the next one takes 100000, and from 1 MiB on the size stays there unless one row
        // needs more.
        m_blocos.push_back(
            {std::make_unique_for_overwrite<char[]>(std::size_t(capacidade)), 0, capacidade});
    }
    Bloco &b = m_blocos.back();
    const Lugar l{quint32(m_blocos.size() - 1), quint32(b.usado)};
    std::memcpy(b.dados.get() + b.usado, bytes, std::size_t(n));
    b.usado += n;
    m_ocupado += n;
    return l;
}

void ListGrid::regravar(int r, const QStringList &cells)
{
    // The old size has to be read before the place is overwritten, or the garbage count would miss
    // it.
    m_lixo += tamanho(m_rows[std::size_t(r)]);
    // The limit is the current column count, so callers that narrow the grid must shrink m_widths
    // first.
    m_rows[std::size_t(r)] = guardar(cells, colCount());
    // This may move every row, so places, pointers and packed cells obtained before the call must
    // not be used after it.
    talvezCompactar();
}

void ListGrid::talvezCompactar()
{
    // With 3 MiB stored, 1 MiB of garbage is left alone and 1.5 MiB starts a compaction. The fixed
    // minimum keeps small grids from being copied over and over.
    if (m_lixo < kTamanhoBloco || m_lixo * 2 < m_ocupado)
        return;
    // Row by row into fresh blocks, in row order; the old blocks go at the end.
    std::vector<Bloco> velhos;
    velhos.swap(m_blocos);
    // A new version makes cursors into the old blocks stop matching before those blocks are freed.
    m_versao = ++g_versoes;
    m_ocupado = 0;
    m_lixo = 0;
    for (Lugar &l : m_rows) {
        if (l.bloco == kSemCelulas)
            continue;
        // The place still refers to the old blocks here; the next line replaces it with the new
        // one.
        const char *origem = velhos[l.bloco].dados.get() + l.pos;
        l = alocar(origem, tamanhoEmpacotado(origem));
    }
}

QString ListGrid::cell(int row, int col) const
{
    return celulaPacotada(row, col).texto();
}

QStringList ListGrid::row(int r) const
{
    QStringList celulas;
    if (r < 0 || r >= rowCount() || m_rows[std::size_t(r)].bloco == kSemCelulas)
        return celulas;
    const char *p = inicio(m_rows[std::size_t(r)]);
    const quint64 n = lerNumero(p);
    celulas.reserve(qsizetype(n));
    for (quint64 c = 0; c < n; ++c)
        celulas << lerCelula(p).texto();
    return celulas;
}

ListGrid::CelulaPacotada ListGrid::celulaPacotada(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0)
        return {};
    const Lugar l = m_rows[std::size_t(row)];
    if (l.bloco == kSemCelulas)
        return {};
    Cursor &k = t_cursor;
    const char *p;
    quint64 n;
    int c = 0;
    // The cursor can only move forward: after column 4, column 6 skips two cells, while column 3
    // starts from the row's beginning. Block and offset identify the bytes, so reordering rows
    // does not spoil a cursor.
    if (k.versao == m_versao && k.bloco == l.bloco && k.pos == l.pos && k.coluna <= col) {
        p = k.p;
        n = k.celulas;
        c = k.coluna;
    } else {
        p = inicio(l);
        n = lerNumero(p);
    }
    if (quint64(col) >= n)
        return {};
    for (; c < col; ++c)
        pularCelula(p);
    // Stored before lerCelula moves `p` past the cell, so that reading the same column again still
    // finds its header.
    k = {m_versao, l.bloco, l.pos, n, col, p};
    return lerCelula(p);
}

qsizetype ListGrid::caracteresLinha(int r) const
{
    if (r < 0 || r >= rowCount() || m_rows[std::size_t(r)].bloco == kSemCelulas)
        return 0;
    const char *p = inicio(m_rows[std::size_t(r)]);
    qsizetype total = 0;
    for (quint64 n = lerNumero(p); n > 0; --n)
        total += lerCelula(p).tamanho;
    return total;
}

int ListGrid::celulasLinha(int r) const
{
    if (r < 0 || r >= rowCount() || m_rows[std::size_t(r)].bloco == kSemCelulas)
        return 0;
    const char *p = inicio(m_rows[std::size_t(r)]);
    return int(lerNumero(p));
}

QString ListGrid::CelulaPacotada::texto() const
{
    // A cell outside the grid, or past the end of its row, has no data pointer.
    if (!dados)
        return {};
    if (!utf16)
        return QString::fromLatin1(dados, tamanho);
    QString s(tamanho, Qt::Uninitialized);
    // Copied as bytes because a packed cell may start at an odd address.
    std::memcpy(s.data(), dados, std::size_t(tamanho) * 2);
    return s;
}

// The length test comes before memcmp because a missing cell has a null pointer. It also makes a
// missing cell equal to a stored empty one.
bool operator==(const ListGrid::CelulaPacotada &a, const ListGrid::CelulaPacotada &b)
{
    // A text is packed as UTF-16 only when Latin-1 cannot hold it, so one text has one form.
    return a.tamanho == b.tamanho && a.utf16 == b.utf16 &&
           (a.tamanho == 0 ||
            std::memcmp(a.dados, b.dados, std::size_t(a.tamanho) * (a.utf16 ? 2 : 1)) == 0);
}

void ListGrid::setCell(int row, int col, const QString &value)
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= colCount())
        return;
    // Writing a cell's own text again changes nothing, and observers hear of nothing.
    if (col < celulasLinha(row) && cell(row, col) == value)
        return;
    // A short row is grown to the full column count, so `col` exists in the list and the cells
    // between become empty.
    QStringList r = this->row(row);
    if (r.size() < colCount())
        r.resize(colCount());
    r[col] = value;
    regravar(row, r);
    if (m_batch > 0) {
        m_batchChanged = true;
        return;
    }
    for (Observer *o : m_observers)
        o->cellChanged(row, col);
}

void ListGrid::setColWidth(int col, int width)
{
    // Widths are not part of the packed rows, and changing one sends no notice.
    if (col >= 0 && col < colCount())
        m_widths[std::size_t(col)] = width;
}

void ListGrid::setRowCount(int rows)
{
    rows = std::max(rows, 2);
    if (rows == rowCount())
        return;
    const int antes = rowCount();
    // Rows about to go are counted as garbage while their places are still known. They must be out
    // of m_rows before talvezCompactar, which copies every row it finds there.
    for (int r = rows; r < antes; ++r)
        m_lixo += tamanho(m_rows[std::size_t(r)]);
    m_rows.resize(std::size_t(rows), Lugar{kSemCelulas, 0});
    talvezCompactar();
    // Growing from 3 to 5 rows reports rows 3 to 4 as appended; shrinking is told as a reset.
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
    const bool menos = cols < colCount();
    m_widths.resize(std::size_t(cols), kDefaultWidth);
    // Longer rows are cut; short rows grow when written, and reading past them gives blanks.
    // No row holds more cells than there were columns.
    for (int r = 0; menos && r < rowCount(); ++r) {
        // Read anew on each turn, because regravar may have compacted the grid and moved this row.
        // Only the cell count is unpacked to decide whether the row needs cutting.
        const Lugar l = m_rows[std::size_t(r)];
        const char *p = l.bloco == kSemCelulas ? nullptr : inicio(l);
        if (p && lerNumero(p) > quint64(cols))
            regravar(r, row(r));
    }
    notifyReset();
}

int ListGrid::appendRow()
{
    m_rows.push_back({kSemCelulas, 0});
    const int r = rowCount() - 1;
    notifyAppended(r, r);
    return r;
}

int ListGrid::appendRow(const QStringList &cells)
{
    m_rows.push_back(guardar(cells, colCount()));
    const int r = rowCount() - 1;
    notifyAppended(r, r);
    return r;
}

int ListGrid::appendColumn(int width)
{
    // No row is rewritten: cells past a row's end already read as empty.
    m_widths.push_back(width);
    notifyReset();
    return colCount() - 1;
}

void ListGrid::removeRow(int row)
{
    // The title row cannot be removed.
    if (row < 1 || row >= rowCount())
        return;
    m_lixo += tamanho(m_rows[std::size_t(row)]);
    if (rowCount() == 2)
        m_rows[1] = {kSemCelulas, 0};
    else
        m_rows.erase(m_rows.begin() + row);
    talvezCompactar();
    notifyReset();
}

void ListGrid::removeColumn(int col)
{
    if (col < 0 || col >= colCount())
        return;
    if (colCount() == 1) {
        // With one column left, every row loses its cells, titles included, so the blocks are
        // freed outright instead of being counted as garbage. The column keeps its width.
        m_rows.assign(m_rows.size(), Lugar{kSemCelulas, 0});
        m_blocos.clear();
        m_versao = ++g_versoes;
        m_ocupado = 0;
        m_lixo = 0;
    } else {
        m_widths.erase(m_widths.begin() + col);
        for (int r = 0; r < rowCount(); ++r) {
            QStringList celulas = row(r);
            if (col < celulas.size()) {
                celulas.removeAt(col);
                regravar(r, celulas);
            }
        }
    }
    notifyReset();
}

void ListGrid::removerColunas(const std::vector<int> &colunas)
{
    if (colunas.empty())
        return;
    // One flag per old column lets each row be filtered in a single pass: removing 1 and 3 from a,
    // b, c, d, e leaves a, c, e.
    std::vector<bool> sai(m_widths.size(), false);
    for (const int c : colunas)
        sai[std::size_t(c)] = true;
    std::vector<int> larguras;
    for (std::size_t c = 0; c < m_widths.size(); ++c) {
        if (!sai[c])
            larguras.push_back(m_widths[c]);
    }
    m_widths.swap(larguras);
    for (int r = 0; r < rowCount(); ++r) {
        const QStringList celulas = row(r);
        // A row that ends before the first column to go keeps its cells as they are.
        if (celulas.size() <= colunas.front())
            continue;
        QStringList ficam;
        ficam.reserve(celulas.size());
        for (qsizetype c = 0; c < celulas.size(); ++c) {
            if (!sai[std::size_t(c)])
                ficam << celulas[c];
        }
        regravar(r, ficam);
    }
    notifyReset();
}

void ListGrid::moverColuna(int de, int para)
{
    const int colunas = colCount();
    if (de == para || de < 0 || para < 0 || de >= colunas || para >= colunas)
        return;
    for (int r = 0; r < rowCount(); ++r) {
        QStringList celulas = row(r);
        // A row that ends before both places only has blanks there.
        if (celulas.size() <= std::min(de, para))
            continue;
        // The row is padded so that both places exist in the list before the move.
        while (celulas.size() < colunas)
            celulas << QString();
        celulas.move(de, para);
        regravar(r, celulas);
    }
    const int largura = m_widths[std::size_t(de)];
    // Erasing and then inserting matches what move does to the cells: widths 10, 20, 30 with
    // column 0 moved to 2 become 20, 30, 10.
    m_widths.erase(m_widths.begin() + de);
    m_widths.insert(m_widths.begin() + para, largura);
    notifyReset();
}

void ListGrid::setRow(int row, const QStringList &cells)
{
    if (row < 0 || row >= rowCount())
        return;
    regravar(row, cells);
    notifyReset();
}

void ListGrid::clear()
{
    // The constructor relies on this to set up the two rows, the single column and the first
    // version.
    m_rows.assign(2, Lugar{kSemCelulas, 0});
    m_blocos.clear();
    m_versao = ++g_versoes;
    m_ocupado = 0;
    m_lixo = 0;
    m_widths.assign(1, kDefaultWidth);
    notifyReset();
}

bool ListGrid::permutarLinhas(const std::vector<int> &ordem)
{
    // Equal sizes together with the refusal of repeats in aplicarOrdem prove that each row appears
    // once: for three rows {0, 2, 1} passes and {0, 1, 1} does not.
    return ordem.size() == m_rows.size() && aplicarOrdem(ordem, true);
}

bool ListGrid::manterLinhas(const std::vector<int> &linhas)
{
    return aplicarOrdem(linhas, false);
}

bool ListGrid::aplicarOrdem(const std::vector<int> &linhas, bool todas)
{
    // The whole list is checked before anything changes, so a refusal leaves the grid as it was.
    std::vector<bool> usada(m_rows.size(), false);
    for (const int r : linhas) {
        if (r < 0 || r >= rowCount() || usada[std::size_t(r)])
            return false;
        usada[std::size_t(r)] = true;
    }
    // A full permutation drops no row, so there is no garbage to count.
    if (!todas) {
        for (int r = 0; r < rowCount(); ++r) {
            if (!usada[std::size_t(r)])
                m_lixo += tamanho(m_rows[std::size_t(r)]);
        }
    }
    std::vector<Lugar> novas;
    novas.reserve(std::max<std::size_t>(linhas.size(), 2));
    for (const int r : linhas)
        novas.push_back(m_rows[std::size_t(r)]);
    while (novas.size() < 2)
        novas.push_back({kSemCelulas, 0});
    // Only places change hands; the packed bytes stay put. The swap comes before the compaction so
    // that dropped rows are not copied.
    m_rows.swap(novas);
    talvezCompactar();
    notifyReset();
    return true;
}

bool ListGrid::rowIsBlank(int row) const
{
    if (row < 0 || row >= rowCount())
        return true;
    const QStringList r = this->row(row);
    // A row without cells is blank, as is a row outside the grid.
    return std::all_of(r.cbegin(), r.cend(), textoEmBranco);
}

bool ListGrid::columnIsBlank(int col) const
{
    // The title row is included, so a column with a title is not blank even when its data is.
    for (int r = 0; r < rowCount(); ++r) {
        if (!textoEmBranco(cell(r, col)))
            return false;
    }
    return true;
}

void ListGrid::addObserver(Observer *o)
{
    // The grid does not own the pointer; an observer has to be removed before it is destroyed.
    m_observers.push_back(o);
}

void ListGrid::removeObserver(Observer *o)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), o), m_observers.end());
}

ListGrid::BatchUpdate::~BatchUpdate()
{
    // The count drops first, since notifyReset would otherwise only set the flag again. Ending an
    // inner batch leaves the count above zero and tells nothing.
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
    // The range is not kept during a batch; the final reset covers it.
    if (m_batch > 0) {
        m_batchChanged = true;
        return;
    }
    for (Observer *o : m_observers)
        o->rowsAppended(first, last);
}

int colunaPorTitulo(ListGrid &grid, const QString &titulo, int largura)
{
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.title(c).compare(titulo, Qt::CaseInsensitive) == 0)
            return c;
    }
    // On a fresh grid the first title takes column 0 and the next new one is appended as column 1.
    const int col = grid.columnIsBlank(0) ? 0 : grid.appendColumn(largura);
    grid.setCell(0, col, titulo);
    grid.setColWidth(col, largura);
    return col;
}

void setCelulaPorTitulo(ListGrid &grid, int linha, const QString &valor, const QString &titulo)
{
    // Checked before the title lookup, which could otherwise add a column for a row that does not
    // exist.
    if (linha < 0 || linha >= grid.rowCount())
        return;
    grid.setCell(linha, colunaPorTitulo(grid, titulo, 100), valor);
}

int acrescentarLinhaResultado(ListGrid &grid)
{
    // The blank row is reused only while it is the sole data row; with more rows, one is appended
    // even if the last is blank.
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
        if (destino.title(c) != origem.title(c))
            destino.setCell(0, c, origem.title(c));
    }
    // Chosen once, before any cell is written, because the first text written would make a second
    // call append another row.
    const int linha = acrescentarLinhaResultado(destino);
    for (int c = 0; c < origem.colCount(); ++c)
        destino.setCell(linha, c, origem.cell(linhaOrigem, c));
}

void gridAddInvalido(ListGrid &grid, const QString &email, const QString &motivo)
{
    // Both cells use this one index; asking again after the address is written would give a new
    // row.
    const int linha = acrescentarLinhaResultado(grid);
    setCelulaPorTitulo(grid, linha, email, QStringLiteral("E-mail"));
    setCelulaPorTitulo(grid, linha, motivo, QStringLiteral("Erro"));
}
