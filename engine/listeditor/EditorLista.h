#pragma once

#include "ListGrid.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The working list of the list editor: three data pages (main, valid, invalid), each with its
// grid, its associated file and its edit flag, and the operations that turn files and text into
// rows and rows into files. The editor window only shows it.
class EditorLista {
public:
    enum Pagina { Principal = 0, Validos = 1, Invalidos = 2 };

    EditorLista();

    ListGrid gridMain;
    ListGrid gridValidos;
    ListGrid gridInvalidos;

    // Per page (keys "0", "1", "2"): the associated file, and "1" once edited / "0" after a
    // save or a clean single-file load.
    QHash<QString, QString> gArquivos;
    QHash<QString, QString> gEditou;

    int paginaAtiva() const { return m_pagina; }
    void setPaginaAtiva(int pagina);
    ListGrid &gGrid() { return grid(m_pagina); }
    ListGrid &grid(int pagina);
    // The page a grid belongs to.
    int paginaDe(const ListGrid &grid) const;

    QString arquivoDaPagina(int pagina) const { return gArquivos.value(QString::number(pagina)); }
    QString editouDaPagina(int pagina) const { return gEditou.value(QString::number(pagina)); }
    void setArquivo(int pagina, const QString &caminho);
    void setEditou(int pagina, bool editou);
    // "Está salvo:": the page has its file and was not edited since.
    bool estaSalvo(int pagina) const;

    enum class Carga { Ok, Falhou, Cancelada };
    // Appends the lines of a file as rows of the current grid. `delimitador` null: the first
    // line decides (tab, then ";", then ","). Reports a missing or blank file itself.
    Carga abrirCSVTurbo(const QString &caminho, QChar delimitador = {});
    // Opens chosen files onto the main page, one after the other, and tidies the list as a
    // load does (association, blank first rows, titles). False when cancelled.
    bool abrirArquivos(const QStringList &caminhos);
    // Appends the lines of a text as rows of the current grid (";" first, then tab, then ",").
    void colarCheck(const QString &texto);
    // Writes the list of the current page as quoted CSV (UTF-8 with a mark, CR LF) through a
    // temporary file. False when cancelled or when it cannot be written (reported, naming the
    // file); the file on disk, the association and the edit flag then stay as they were.
    bool salvarComo(const QString &caminho);
    // Empties a grid (keeping its titles unless `removerColunas`), clears the active page's
    // file association; returns 1.
    int novaLista(ListGrid &grid, bool removerColunas);

    // The user's answer to "Defina o nome desta coluna", normalised (formatColumnName, line
    // breaks and runs of blanks as one blank), becomes the column's title; an empty answer
    // changes nothing. The edit flag is not touched. True when renamed.
    static bool renomearColuna(ListGrid &grid, int coluna, const QString &resposta);
    // Row `linha` becomes the title row (an empty cell becomes a single blank title).
    void setColunaPrimeiraLinha(ListGrid &grid, int linha = 1);
    // Titles "Coluna N" on the columns without a title.
    static void NomearColunasVazias(ListGrid &grid);
    // Deletes the columns that are blank throughout, title included, while more than one is left.
    static void removerColunasEmBranco(ListGrid &grid);
    static void gridZerar(ListGrid &grid, bool removerColunas);
    // The first column titled `titulo` (ignoring case); when none, one is added at the end,
    // except when column 0 holds no text at all: then the last column takes the title.
    static int criarColunaSeNaoExistir(ListGrid &grid, const QString &titulo, int largura);
    static void colunaSetValue(ListGrid &grid, int linha, const QString &valor, const QString &titulo);
    // Titles the editor writes: blanks become "-", the text is lowercased.
    static QString formatColumnName(const QString &titulo);
    // "Listar dados": one line per row, cells joined by ";".
    static QStringList listarDados(const ListGrid &grid);

    // What the status line shows for a grid.
    struct Status {
        QString itens;
        QString salvo;
        QString arquivo;
    };
    Status status(const ListGrid &grid) const;

private:
    int m_pagina = Principal;
};
