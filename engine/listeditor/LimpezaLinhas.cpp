/*
 * Removes rows, columns and cell contents from a grid. The row removals share one pattern: they
 * gather the numbers of the data rows that stay in `ficam`, starting at row 1 because row 0 holds
 * the titles, and hand that list to `aplicarOrdemLinhas`. Emptying cells and dropping blank
 * columns work on the grid directly, inside a batch that merges their notifications.
 */
#include "LimpezaLinhas.h"

#include "OperacoesColuna.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <QHash>
#include <algorithm>
#include <vector>

bool excluirRepetidos(ListGrid &grid, int coluna, int *removidasFora)
{
    Progresso &p = progresso();
    p.setProgress(
        QStringLiteral("Identificando repetidos..."), 1,
        QStringLiteral("Ordenando a coluna ") + grid.title(coluna) + QStringLiteral("..."), {}, {});
    p.stepProgress({}, {}, {});
    SortStringGrid(grid, coluna, false);

    const int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Identificando repetidos..."), linhas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(linhas), {}, {});
    // The rows that stay, in order, and for each value (by its print, so that case and outer
    // blanks do not count) its place among them, with the characters of the row kept there.
    std::vector<int> ficam;
    ficam.reserve(std::size_t(linhas));
    std::vector<qsizetype> tamanhos;
    tamanhos.reserve(std::size_t(linhas));
    QHash<MemoriaDuplicados::Impressao, std::size_t> lugares;
    lugares.reserve(linhas);
    int removidas = 0;
    bool cancelado = false;
    int r = 1;
    for (; r < linhas; ++r) {
        if (p.gCancelou) {
            exibirErro(QStringLiteral("Operação cancelada"));
            // Clearing the flag keeps the next command from stopping at once on this cancel.
            p.gCancelou = false;
            cancelado = true;
            break;
        }
        const MemoriaDuplicados::Impressao impressao =
            impressaoSemCaixa(grid.celulaPacotada(r, coluna));
        const auto lugar = lugares.constFind(impressao);
        const qsizetype tamanho = grid.caracteresLinha(r);
        if (lugar == lugares.cend()) {
            // The index is taken before the push, so it is the place the row is about to get in
            // `ficam`.
            lugares.insert(impressao, ficam.size());
            ficam.push_back(r);
            tamanhos.push_back(tamanho);
        } else {
            const std::size_t i = lugar.value();
            // A longer or equally long row takes over the place of the one kept so far. With rows
            // 1, 2 and 3 alike and holding 10, 14 and 14 characters, that place goes from 1 to 2
            // to 3, and two rows count as removed.
            if (tamanho >= tamanhos[i]) {
                ficam[i] = r;
                tamanhos[i] = tamanho;
            }
            ++removidas;
            p.setLegenda(3, QStringLiteral("Repetidos: ") + formatarContagem(removidas));
        }
        if (r % 10 == 0)
            p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(r), {}, {});
    }
    // After a cancel the rows not walked yet stay as they are.
    for (; r < linhas; ++r)
        ficam.push_back(r);
    if (removidas > 0)
        aplicarOrdemLinhas(grid, ficam);
    p.fechar();
    if (removidasFora)
        *removidasFora = removidas;
    return !cancelado;
}

void excluirLinhaSeColunaBranco(ListGrid &grid, int coluna)
{
    std::vector<int> ficam;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (!grid.cell(r, coluna).trimmed().isEmpty())
            ficam.push_back(r);
    }
    // Row 0 is not in `ficam`, hence the minus one; when no row was blank the grid is left
    // untouched.
    if (int(ficam.size()) != grid.rowCount() - 1)
        aplicarOrdemLinhas(grid, ficam);
}

void excluirColunasSemConteudo(EditorLista &editor, ListGrid &grid)
{
    ListGrid::BatchUpdate lote(grid);
    int c = 0;
    // `c` moves on only past a column that stays, since a deletion brings the next one to the same
    // index. Titles are not looked at, so a column with a title but no data goes too.
    while (c < grid.colCount() && grid.colCount() > 1) {
        bool vazia = true;
        for (int r = 1; r < grid.rowCount() && vazia; ++r)
            vazia = grid.cell(r, c).trimmed().isEmpty();
        if (vazia)
            eliminarColuna(editor, grid, c);
        else
            ++c;
    }
}

void deletarConteudoSelecionado(ListGrid &grid, int linha1, int coluna1, int linha2, int coluna2)
{
    // The two-point form of QRect takes both corners as inclusive, so a single cell is a rectangle
    // whose corners are equal.
    deletarConteudoSelecionado(grid, {QRect(QPoint(coluna1, linha1), QPoint(coluna2, linha2))});
}

void deletarConteudoSelecionado(ListGrid &grid, const QList<QRect> &areas)
{
    ListGrid::BatchUpdate lote(grid);
    for (const QRect &a : areas) {
        // Starting at 1 at the lowest spares the titles; positions past the end are ignored by
        // `setCell`.
        for (int r = std::max(a.top(), 1); r <= a.bottom(); ++r) {
            for (int c = a.left(); c <= a.right(); ++c)
                grid.setCell(r, c, QString());
        }
    }
}

int deletarSelecionados(ListGrid &grid, int linha1, int linha2)
{
    return deletarSelecionados(grid, {QRect(QPoint(0, linha1), QPoint(0, linha2))});
}

int deletarSelecionados(ListGrid &grid, const QList<QRect> &areas)
{
    // One flag per row, so overlapping areas mark a row only once.
    std::vector<char> sai(std::size_t(grid.rowCount()), 0);
    int primeira = grid.rowCount();
    for (const QRect &a : areas) {
        primeira = std::min(primeira, std::max(a.top(), 1));
        for (int r = std::max(a.top(), 1); r <= std::min(a.bottom(), grid.rowCount() - 1); ++r)
            sai[std::size_t(r)] = 1;
    }
    std::vector<int> ficam;
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (!sai[std::size_t(r)])
            ficam.push_back(r);
    }
    aplicarOrdemLinhas(grid, ficam);
    // Areas covering rows 5 to 7 give 4; one starting at row 1 gives 1, as row 0 is no data row.
    return std::max(primeira - 1, 1);
}
