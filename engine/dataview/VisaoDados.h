#pragma once

#include "ExportacaoTexto.h"
#include "base/ListGrid.h"
#include "storage/TdtmPrincipal.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The table of the data view: what another window handed over or a text file held, cleaned up
// and exported from here. The window only shows it.
class VisaoDados {
public:
    // A block of cells of a source grid, in grid rows (data from 1) and columns, both ends in.
    struct Bloco {
        int linhaInicial = 1;
        int colunaInicial = 0;
        int linhaFinal = 1;
        int colunaFinal = 0;
    };

    ListGrid gridDados;
    // The last file this view saved of this table, and its format. "Salvar em texto" writes it
    // again only when it is a text file; a new table forgets it.
    QString gArquivo;
    FormatoExportacao gFormatoArquivo = FormatoExportacao::Texto;
    // The column last clicked, and the direction of the next sort (flipped before each sort).
    int gCol = 0;
    bool gOrdem = false;

    // A copy of the whole source, or of the block only: the block's column titles, then its rows.
    void carregarGrid(const ListGrid &origem, const std::optional<Bloco> &selecao = {});
    // One column per shown field, titled with its caption, and one row per record.
    void exibirDataset(const TdtmPrincipal::ResultadoConsulta &dados,
                       const QList<TdtmPrincipal::CampoExibicao> &campos);
    // Writes a value under the column of that title (trimmed, ignoring case), appending the
    // column when there is none and rows up to `linha` when it is past the end.
    void inserirValor(int linha, const QString &titulo, const QString &valor);
    // The file a save in that format writes without asking: the last one saved in that format
    // from this table; empty when there is none (the user is asked).
    QString arquivoDoFormato(FormatoExportacao formato) const;
    void lembrarArquivo(const QString &caminho, FormatoExportacao formato);

    // "Abrir texto...": the first line of the file holds the titles. False when the file cannot
    // be read, is empty or is not text (reported, the table unchanged). The file is read a piece
    // at a time and each row packed as it comes, so the table takes about the file's room.
    bool abrirTexto(const QString &caminho);
    // Replaces the table by the lines: titles (trimmed) from the first, a row from each other
    // line (its blanks at both ends taken off, never the delimiter; cells not trimmed), split at
    // tab when the second line holds one, else at ";".
    void loadDados(const QStringList &linhas);

    // Moves a column, cells and width, to another place; the others close up behind it.
    void moverColuna(int de, int para);
    // Sizes every column to its widest text (as `largura` measures it): at least 50, plus 10,
    // at most 410. After each column a blank last row is dropped.
    void AutoSizeGrid(const std::function<int(const QString &)> &largura);
    // A click on a column title: flips the direction and sorts (descending when gOrdem).
    void ordenarPorTitulo(int coluna);

    // The status bar: "pos.: row:column" and "qtd.:count".
    QString textoPosicao(int linha, int coluna) const;
    QString textoQuantidade() const;
};
