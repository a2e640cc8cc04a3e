#pragma once

#include "base/ListGrid.h"
#include "validation/FilterChain.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

class EditorLista;
class ListGrid;

// The column tools of the list editor: naming, deleting, clearing and rewriting columns,
// copying, sorting and finding. They work on any grid through its public operations.

// Puts the data rows in a new order: `ordem` lists old row numbers (1 = first data row), the
// row that goes first first; rows left out are removed (no row left: one blank data row). The
// title row stays. Every reordering of rows goes through here, inside one batch.
void aplicarOrdemLinhas(ListGrid &grid, const std::vector<int> &ordem);

// Sorts the data rows by a column, ignoring case in Brazilian order; rows with equal keys by
// their cells in column order. Descending is the ascending order read from the end. Rows keep
// their cells as they are. Reports through the progress, without a cancel test.
void SortStringGrid(ListGrid &grid, int coluna, bool desc);

// The print two values of a column share when they are the same address: the text trimmed and
// folded to one case exactly as QString's trimmed() and toCaseFolded() do (the data view's
// repeats compare so), made without a QString for the common Latin-1 cell.
MemoriaDuplicados::Impressao impressaoSemCaixa(QStringView texto);
MemoriaDuplicados::Impressao impressaoSemCaixa(const ListGrid::CelulaPacotada &celula);

// Mouse releases on a grid decide the direction of the title-click sort.
struct CliqueTitulo {
    bool gDesc = false;
    int gSortedColumn = -1;
    // A release in the same column as the previous one flips the direction, one in another
    // column starts ascending; the column becomes the sorted one.
    void soltar(int coluna);
};

// What a tool that needs a column says when none is chosen.
QString textoSemColuna();
// The entry the choosers of "Substituir / alterar dados..." and "Eliminar repetidos" start on:
// two places left of the current column (none when that is before the first entry).
int colunaPreselecionada(int colunaAtual);

// What the column choosers show for each column: the title, or "Coluna " + index ("#,##")
// when blank, then " (" + row 1 + ")" when row 1 holds text.
QString rotuloColuna(const ListGrid &grid, int coluna);
QStringList povoarComboColunas(const ListGrid &grid);
// The example the column naming page shows: row 1 of the column, or "Coluna " + index.
QString exemploColuna(const ListGrid &grid, int coluna);
// The names of the column naming page become titles (normalised); a name that is exactly "#"
// leaves its title as it was.
void setColunas(ListGrid &grid, const QStringList &nomes);

// "Inserir coluna": the normalised name titles the current column when it has no title, else a
// new column at the end. False (nothing changed) for an empty name. Marks the page edited.
bool inserirColuna(EditorLista &editor, ListGrid &grid, int colunaAtual, const QString &nome);
// Deletes a column and marks the page edited.
void eliminarColuna(EditorLista &editor, ListGrid &grid, int coluna);
// Deletes the given columns, the rightmost first.
void eliminarColunas(EditorLista &editor, ListGrid &grid, std::vector<int> colunas);
// Moves a column to a new place and marks the page edited.
void moverColuna(EditorLista &editor, ListGrid &grid, int de, int para);
// Where column `coluna` is after the column at `de` moved to `para`: the ones between the two
// places close up by one.
int colunaAposMover(int coluna, int de, int para);
// What "Ativar exclusão rápida de colunas..." says when it switches the mode on or off.
QString textoExclusaoRapida(bool ativa);
// Empties every data cell of a column and marks the page edited.
void limparColuna(EditorLista &editor, ListGrid &grid, int coluna);

// The whole-column edits of "Substituir / alterar dados...".
enum class AcaoColuna { DefinirTexto, AdicionarNoFinal, AdicionarNoComeco, Substituir, Eliminar };
// The actions' names, in the order of the enumeration.
QStringList nomesAcoesColuna();
// The label of the text box: the replacing text for Substituir, the text applied otherwise.
QString rotuloTextoAcao(AcaoColuna acao);
// Rewrites the data cells of a column; `busca` is the text replaced by `texto` (Substituir).
void editarColuna(ListGrid &grid, int coluna, AcaoColuna acao, const QString &texto,
                  const QString &busca = {});

// Clipboard texts.
QString copiarColuna(const ListGrid &grid, int coluna);
QString copiarTudo(const ListGrid &grid);
// The rectangle of rows `linha1`..`linha2`, columns `coluna1`..`coluna2` (grid rows), cells
// joined by tabs, rows by line breaks.
QString copiarSelecionados(const ListGrid &grid, int linha1, int coluna1, int linha2, int coluna2);
// Exactly the cells of the areas selected (rectangles of grid columns x and rows y, possibly
// overlapping): each row any area covers, in order, with its covered cells in column order
// joined by tabs; rows by line breaks.
QString copiarSelecionados(const ListGrid &grid, const QList<QRect> &areas);

// Finds the next row after `linhaAtual` whose cells hold the text (ignoring case); from the
// last row it starts again at row 1. The row found, or the row after the start when none.
int localizarDados(const ListGrid &grid, const QString &texto, int linhaAtual);
