/*
 * Rewrites, reorders and reads a ListGrid for the list editor's column tools. Sorting builds byte
 * keys from the packed cells, settles equal keys by whole rows and passes the resulting row
 * numbers to aplicarOrdemLinhas, which has the grid rearrange itself; a text the keys cannot cover
 * switches the sort to collator comparison. The tools that take an EditorLista also mark the
 * grid's page as edited, while sorting, setColunas and editarColuna do not. Loops that write many
 * cells hold a BatchUpdate, so observers get one reset. The copy and find functions leave the grid
 * unchanged.
 */
#include "OperacoesColuna.h"

#include "EditorLista.h"
#include "base/ComparadorTexto.h"
#include "base/ListGrid.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {

// How a Latin-1 character folds under QString::toCaseFolded; kDobraLenta where it does not
// fold to one character.
constexpr char16_t kDobraLenta = 0xFFFF;
// Built once, on first use, from QString's own folding, so the quick path in impressaoDobrada
// agrees with the slow one. A character such as ß, which folds to the two letters "ss", has no
// single-unit entry and gets kDobraLenta.
const std::array<char16_t, 256> &dobraLatina()
{
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t{};
        for (char16_t c = 0; c < 256; ++c) {
            const QString d = QString(QChar(c)).toCaseFolded();
            t[c] = d.size() == 1 ? d[0].unicode() : kDobraLenta;
        }
        return t;
    }();
    return tabela;
}

// Taking a QChar lets the template below read both text types: a Latin-1 character converts to it
// implicitly.
char16_t unidade(QChar c)
{
    return c.unicode();
}

// Trims by moving two indexes and folds unit by unit, so the usual cell needs no temporary
// QString. Both ways out must hash the same folded text, or equal addresses would get different
// prints: " Ana " and "ANA" both reach the hash as "ana".
template <typename Texto> MemoriaDuplicados::Impressao impressaoDobrada(Texto texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && QChar::isSpace(unidade(texto[inicio])))
        ++inicio;
    while (fim > inicio && QChar::isSpace(unidade(texto[fim - 1])))
        --fim;
    // The buffer keeps its capacity between calls, which spares an allocation per cell; being per
    // thread, it needs no lock.
    thread_local std::u16string dobrado;
    dobrado.clear();
    const std::array<char16_t, 256> &dobra = dobraLatina();
    for (qsizetype i = inicio; i < fim; ++i) {
        const char16_t c = unidade(texto[i]);
        // One character outside the table drops the partly folded buffer and sends the whole
        // trimmed text through toCaseFolded, since folding may change the length.
        if (c > 0xFF || dobra[c] == kDobraLenta)
            return MemoriaDuplicados::impressao(
                texto.sliced(inicio, fim - inicio).toString().toCaseFolded());
        dobrado += dobra[c];
    }
    return MemoriaDuplicados::impressao(QStringView(dobrado));
}

bool emBranco(const QString &s)
{
    return s.trimmed().isEmpty();
}

// Appends to the key entry currently open in `destino`. After a false result the entry cannot be
// used for ordering, so both callers stop building keys and compare the texts themselves.
bool acrescentarCelula(const ComparadorTexto &comparador, std::string &destino,
                       const ListGrid::CelulaPacotada &celula)
{
    if (!celula.utf16)
        return comparador.acrescentarChave(destino,
                                           QLatin1StringView(celula.dados, celula.tamanho));
    return comparador.acrescentarChave(destino, celula.texto());
}

// Whether row `a` comes before row `b` by their cells in column order.
bool linhaAntes(const ListGrid &grid, const ComparadorTexto &comparador, int a, int b)
{
    for (int c = 0; c < grid.colCount(); ++c) {
        const int d = comparador.compare(grid.cell(a, c), grid.cell(b, c));
        if (d != 0)
            return d < 0;
    }
    return false;
}

// Orders rows of equal sort keys (listed in ascending row order) by their whole rows, the
// first in the grid first among equal ones.
void ordenarEmpates(const ListGrid &grid, const ComparadorTexto &comparador,
                    std::vector<int>::iterator inicio, std::vector<int>::iterator fim)
{
    // Each row's key is the keys of its cells one after the other, so a single byte comparison
    // stands for the cell-by-cell one in linhaAntes.
    ChavesOrdenacao chaves;
    bool coberta = true;
    for (auto it = inicio; it != fim && coberta; ++it) {
        chaves.novaEntrada();
        for (int c = 0; c < grid.colCount() && coberta; ++c)
            coberta = acrescentarCelula(comparador, chaves.bytes(), grid.celulaPacotada(*it, c));
    }
    // One uncovered cell is enough to give up the keys for this run only; the stable sort keeps
    // fully equal rows in the ascending order they came in.
    if (!coberta) {
        std::stable_sort(inicio, fim,
                         [&](int a, int b) { return linhaAntes(grid, comparador, a, b); });
        return;
    }
    // The loop overwrites the range it reads from, so the row numbers are copied first. With rows
    // 4, 7, 9 and a key order of 2, 0, 1, the range becomes 9, 4, 7.
    const std::vector<int> linhas(inicio, fim);
    for (const int i : chaves.ordem())
        *inicio++ = linhas[std::size_t(i)];
}

} // namespace

void aplicarOrdemLinhas(ListGrid &grid, const std::vector<int> &ordem)
{
    // The grid moves its packed rows without unpacking them; the titles stay first.
    std::vector<int> linhas;
    // One place more than `ordem`, for the title row: an order of 3, 1 becomes 0, 3, 1, and a row
    // 2 left out of it disappears.
    linhas.reserve(ordem.size() + 1);
    linhas.push_back(0);
    linhas.insert(linhas.end(), ordem.cbegin(), ordem.cend());
    // A refusal means the list repeats a row or names one outside the grid. That is a caller's
    // mistake, hence a logic_error and not a return value.
    if (!grid.manterLinhas(linhas))
        throw std::logic_error("aplicarOrdemLinhas: linha repetida ou fora da grade");
}

void SortStringGrid(ListGrid &grid, int coluna, bool desc)
{
    Progresso &p = progresso();
    const int linhas = grid.rowCount();
    const int n = linhas - 1;
    p.setProgress(QStringLiteral("Ordenando coluna..."), qint64(linhas) * 3 / 10,
                  QStringLiteral("Aguarde..."), {}, {});
    const ComparadorTexto comparador;
    // A column outside the grid is accepted: every key stays empty, all rows form one run of
    // equals, and the sort is then by whole rows.
    const bool existe = coluna >= 0 && coluna < grid.colCount();
    // The keys as bytes in one block, read straight from the packed cells; a text the table
    // does not cover sends the whole sort to the collator.
    ChavesOrdenacao chaves;
    chaves.reservar(n, qsizetype(n) * 64);
    bool coberta = true;
    for (int r = 1; r <= n; ++r) {
        // An entry is opened for each row even when nothing will be appended, which keeps entry i
        // matched to grid row i + 1.
        chaves.novaEntrada();
        if (coberta && existe)
            coberta = acrescentarCelula(comparador, chaves.bytes(), grid.celulaPacotada(r, coluna));
        if (r % 10 == 0)
            p.stepProgress(QStringLiteral("Etapa 1/3"), {}, {});
    }
    std::vector<int> ordem;
    if (coberta) {
        // The keys number their entries from 0 and the grid its data rows from 1, so the order is
        // shifted up here and shifted back wherever `iguais` is asked.
        ordem = chaves.ordem();
        for (int &r : ordem)
            ++r;
        // Runs of equal keys are put in the order of their whole rows.
        for (std::size_t i = 0; i < ordem.size();) {
            // `j` ends one past the run that starts at `i`. For sorted keys a, b, b, c the run at
            // 1 ends at 3, and only those two rows are handed to ordenarEmpates.
            std::size_t j = i + 1;
            while (j < ordem.size() && chaves.iguais(ordem[i] - 1, ordem[j] - 1))
                ++j;
            if (j - i > 1)
                ordenarEmpates(grid, comparador, ordem.begin() + std::ptrdiff_t(i),
                               ordem.begin() + std::ptrdiff_t(j));
            i = j;
        }
    } else {
        // Releases the unfinished byte keys before the collator keys are allocated. This branch is
        // reached only with an existing column, because `coberta` can turn false only after a cell
        // was read.
        chaves = ChavesOrdenacao();
        // Sized n + 1 so that it can be indexed by row number; slot 0, the title row, stays
        // unused.
        std::vector<ComparadorTexto::Chave> textos(std::size_t(n + 1));
        for (int r = 1; r <= n; ++r)
            textos[std::size_t(r)] = comparador.chave(grid.cell(r, coluna));
        ordem.resize(std::size_t(n));
        for (int r = 1; r <= n; ++r)
            ordem[std::size_t(r - 1)] = r;
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            const int k = comparador.compare(textos[std::size_t(a)], textos[std::size_t(b)]);
            return k != 0 ? k < 0 : linhaAntes(grid, comparador, a, b);
        });
    }
    // The sorting is already done here; this loop only moves the progress forward.
    for (int r = 10; r <= n; r += 10)
        p.stepProgress(QStringLiteral("Etapa 2/3"), {}, {});
    // Ties are reversed along with the rest. If rows 2 and 5 are identical, ascending order gives
    // 2, 5 and descending gives 5, 2.
    if (desc)
        std::reverse(ordem.begin(), ordem.end());
    for (int r = 100; r <= n; r += 100)
        p.stepProgress(QStringLiteral("Etapa 3/3 ") + formatarContagem(r) + QStringLiteral(" de ") +
                           formatarContagem(linhas),
                       {}, {});
    // Comes last because `ordem` holds row numbers from before the move; reading cells by them
    // afterwards would hit other rows.
    aplicarOrdemLinhas(grid, ordem);
}

MemoriaDuplicados::Impressao impressaoSemCaixa(QStringView texto)
{
    return impressaoDobrada(texto);
}

MemoriaDuplicados::Impressao impressaoSemCaixa(const ListGrid::CelulaPacotada &celula)
{
    if (celula.utf16)
        return impressaoDobrada(QStringView(celula.texto()));
    return impressaoDobrada(QLatin1StringView(celula.dados, celula.tamanho));
}

void CliqueTitulo::soltar(int coluna)
{
    // The direction must be worked out before gSortedColumn is overwritten, or every release would
    // look like a repeat. From the initial state, releases on columns 3, 3, 3, 5 give ascending,
    // descending, ascending, ascending.
    gDesc = coluna == gSortedColumn ? !gDesc : false;
    gSortedColumn = coluna;
}

QString textoSemColuna()
{
    return QStringLiteral("É preciso selecionar uma coluna para realizar essa operação");
}

int colunaPreselecionada(int colunaAtual)
{
    // The result is not clamped: columns 0 and 1 give -2 and -1, so callers must accept a negative
    // index as no choice.
    return colunaAtual - 2;
}

QString rotuloColuna(const ListGrid &grid, int coluna)
{
    // The fallback uses the zero-based column index. A blank title in column 2 over a first row of
    // "Recife" reads "Coluna 2 (Recife)"; with the title "Cidade" it reads "Cidade (Recife)".
    QString rotulo = grid.title(coluna).trimmed();
    if (rotulo.isEmpty())
        rotulo = QStringLiteral("Coluna ") + formatarContagem(coluna);
    const QString valor = grid.cell(1, coluna).trimmed();
    if (!valor.isEmpty())
        rotulo += QStringLiteral(" (") + valor + u')';
    return rotulo;
}

QStringList povoarComboColunas(const ListGrid &grid)
{
    QStringList rotulos;
    // Labels are added without skipping a column, so an entry's position in the chooser is the
    // column's index.
    for (int c = 0; c < grid.colCount(); ++c)
        rotulos << rotuloColuna(grid, c);
    return rotulos;
}

QString exemploColuna(const ListGrid &grid, int coluna)
{
    const QString &valor = grid.cell(1, coluna);
    return emBranco(valor) ? QStringLiteral("Coluna ") + formatarContagem(coluna) : valor;
}

void setColunas(ListGrid &grid, const QStringList &nomes)
{
    ListGrid::BatchUpdate lote(grid);
    // Surplus names are ignored, and columns past the end of the list keep their titles.
    for (int c = 0; c < grid.colCount() && c < nomes.size(); ++c) {
        const QString nome = EditorLista::formatColumnName(nomes[c]);
        if (nome.trimmed() != QLatin1String("#"))
            grid.setCell(0, c, nome);
    }
}

bool inserirColuna(EditorLista &editor, ListGrid &grid, int colunaAtual, const QString &nome)
{
    const QString titulo = EditorLista::formatColumnName(nome.simplified());
    // Tested before the page is marked, so a name that normalises to nothing leaves both the grid
    // and the edited state alone.
    if (titulo.isEmpty())
        return false;
    editor.setEditou(editor.paginaDe(grid), true);
    // The range test matters because a title outside the grid also reads as blank. Without it, a
    // current column of -1 would try to write there instead of appending a column.
    if (emBranco(grid.title(colunaAtual)) && colunaAtual >= 0 && colunaAtual < grid.colCount())
        grid.setCell(0, colunaAtual, titulo);
    else
        grid.setCell(0, grid.appendColumn(), titulo);
    return true;
}

void eliminarColuna(EditorLista &editor, ListGrid &grid, int coluna)
{
    // Removing the only column blanks it instead, and the page is marked edited in that case as
    // well.
    grid.removeColumn(coluna);
    editor.setEditou(editor.paginaDe(grid), true);
}

void eliminarColunas(EditorLista &editor, ListGrid &grid, std::vector<int> colunas)
{
    // The rightmost first, so the indexes of the others stay valid.
    std::sort(colunas.begin(), colunas.end(), std::greater<>());
    // A repeated index would delete a neighbour: with 2, 2 the second removal would take the
    // column that was at 3 and has just moved into place 2.
    colunas.erase(std::unique(colunas.begin(), colunas.end()), colunas.end());
    ListGrid::BatchUpdate lote(grid);
    for (const int c : colunas)
        eliminarColuna(editor, grid, c);
}

void moverColuna(EditorLista &editor, ListGrid &grid, int de, int para)
{
    grid.moverColuna(de, para);
    editor.setEditou(editor.paginaDe(grid), true);
}

int colunaAposMover(int coluna, int de, int para)
{
    // Lets a caller keep pointing at the same column after a move. Moving 1 to 4 sends column 1 to
    // 4, column 3 to 2 and leaves 0 alone; moving 4 to 1 sends column 2 to 3.
    if (coluna == de)
        return para;
    if (de < coluna && coluna <= para)
        return coluna - 1;
    if (para <= coluna && coluna < de)
        return coluna + 1;
    return coluna;
}

QString textoExclusaoRapida(bool ativa)
{
    return ativa ? QStringLiteral("Você ativou essa função. Com um clique no nome da coluna, você "
                                  "irá excluir ela. Desative essa função após apagar as colunas "
                                  "que deseja")
                 : QStringLiteral("Você desativou o modo de exclusão de colunas com um clique");
}

void limparColuna(EditorLista &editor, ListGrid &grid, int coluna)
{
    ListGrid::BatchUpdate lote(grid);
    // Starts at row 1, so the column keeps its title.
    for (int r = 1; r < grid.rowCount(); ++r)
        grid.setCell(r, coluna, QString());
    editor.setEditou(editor.paginaDe(grid), true);
}

QStringList nomesAcoesColuna()
{
    return {QStringLiteral("Definir um texto"), QStringLiteral("Adicionar texto no final"),
            QStringLiteral("Adicionar texto no começo"),
            QStringLiteral("Substituir um texto por outro"),
            QStringLiteral("Eliminar um trecho de texto")};
}

QString rotuloTextoAcao(AcaoColuna acao)
{
    return acao == AcaoColuna::Substituir ? QStringLiteral("Por este:")
                                          : QStringLiteral("Informe o texto a ser aplicado:");
}

void editarColuna(ListGrid &grid, int coluna, AcaoColuna acao, const QString &texto,
                  const QString &busca)
{
    Progresso &p = progresso();
    const int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Editando a coluna ") + grid.title(coluna), linhas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(linhas), {}, {});
    // Lives until the function returns, so observers get their single reset after the progress has
    // been closed.
    ListGrid::BatchUpdate lote(grid);
    for (int r = 1; r < linhas; ++r) {
        QString valor = grid.cell(r, coluna);
        switch (acao) {
        case AcaoColuna::DefinirTexto: valor = texto; break;
        // The trim covers the joined text, so spaces at either end of the old value go too, while
        // those at the seam stay: "Rua" plus " 5 " gives "Rua 5".
        case AcaoColuna::AdicionarNoFinal: valor = (valor + texto).trimmed(); break;
        case AcaoColuna::AdicionarNoComeco: valor = (texto + valor).trimmed(); break;
        case AcaoColuna::Substituir:
            // An empty search text would match between all the characters and scatter `texto`
            // through the cell, so it leaves the value unchanged.
            if (!busca.isEmpty())
                valor.replace(busca, texto, Qt::CaseInsensitive);
            break;
        case AcaoColuna::Eliminar:
            if (!texto.isEmpty())
                valor.remove(texto, Qt::CaseInsensitive);
            break;
        }
        grid.setCell(r, coluna, valor);
        if (r % 10 == 0)
            p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(r), {}, {});
    }
    p.fechar();
}

QString copiarColuna(const ListGrid &grid, int coluna)
{
    QStringList celulas;
    celulas.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        celulas << grid.cell(r, coluna);
    // Starts with the title. The trim works on the joined text, so blank cells at the two ends
    // vanish but blank ones in between keep their line: "", "a", "", "b", "" gives "a", an empty
    // line, "b".
    return celulas.join(QStringLiteral("\r\n")).trimmed();
}

QString copiarTudo(const ListGrid &grid)
{
    Progresso &p = progresso();
    const int dados = grid.rowCount() - 1;
    p.setProgress(QStringLiteral("Copiando dados..."), dados / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(dados), {}, {});
    QString texto;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            if (c > 0)
                texto += u'\t';
            texto += grid.cell(r, c);
        }
        // The last row ends with a line break too and nothing is trimmed, so blank cells still
        // hold their place between the tabs.
        texto += QStringLiteral("\r\n");
        if (r > 0 && r % 10 == 0)
            p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(r), {},
                           QStringLiteral("Copiados: ") + formatarContagem(r));
    }
    p.setLegenda(3, QStringLiteral("Copiados: ") + formatarContagem(grid.rowCount()));
    p.fechar();
    return texto;
}

QString copiarSelecionados(const ListGrid &grid, int linha1, int coluna1, int linha2, int coluna2)
{
    // QRect takes x first, hence column before row, and includes both corners. Corners given in
    // reverse, such as rows 5 to 3, make an empty rectangle and so an empty text.
    return copiarSelecionados(grid, {QRect(QPoint(coluna1, linha1), QPoint(coluna2, linha2))});
}

QString copiarSelecionados(const ListGrid &grid, const QList<QRect> &areas)
{
    // A sweep down the rows with the areas that cover the current one: rows picked one by one
    // give many small areas, a whole list one big one.
    QList<QRect> porTopo = areas;
    porTopo.removeIf([](const QRect &a) { return a.isEmpty(); });
    std::sort(porTopo.begin(), porTopo.end(),
              [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    QStringList linhas;
    QList<QRect> ativas;
    std::vector<int> colunas;
    qsizetype proxima = 0;
    for (int r = porTopo.isEmpty() ? 0 : porTopo.first().top();
         proxima < porTopo.size() || !ativas.isEmpty(); ++r) {
        // Jumps over rows that no area covers, so they add no blank lines: after areas on rows 2-3
        // and 10, row 3 is followed directly by row 10. The loop condition guarantees that a next
        // area exists here.
        if (ativas.isEmpty())
            r = std::max(r, porTopo[proxima].top());
        while (proxima < porTopo.size() && porTopo[proxima].top() == r)
            ativas << porTopo[proxima++];
        colunas.clear();
        for (const QRect &a : std::as_const(ativas)) {
            for (int c = a.left(); c <= a.right(); ++c)
                colunas.push_back(c);
        }
        std::sort(colunas.begin(), colunas.end());
        // Overlapping areas would otherwise copy a cell twice. Columns 0-1 and 1-2 on the same row
        // give 0, 1, 2.
        colunas.erase(std::unique(colunas.begin(), colunas.end()), colunas.end());
        QStringList celulas;
        for (const int c : colunas)
            celulas << grid.cell(r, c);
        linhas << celulas.join(u'\t');
        // Areas ending on this row are retired after it is written; this is also what lets the
        // loop end.
        ativas.removeIf([r](const QRect &a) { return a.bottom() <= r; });
    }
    return linhas.join(QStringLiteral("\r\n"));
}

int localizarDados(const ListGrid &grid, const QString &texto, int linhaAtual)
{
    const int ultima = grid.rowCount() - 1;
    // With data rows 1 to 4, a current row of 2 starts the search at 3 and a current row of 4
    // starts it at 1.
    const int inicio = linhaAtual >= ultima ? 1 : linhaAtual + 1;
    for (int r = inicio; r <= ultima; ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            if (grid.cell(r, c).contains(texto, Qt::CaseInsensitive))
                return r;
        }
    }
    // The search does not wrap within one call, so a match lying only above the start is not found
    // and the caller is moved on by one row.
    return inicio;
}
