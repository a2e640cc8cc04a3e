#pragma once

#include "ArquivoLista.h"
#include "base/ListGrid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Progresso;

// The working list of the list editor: three data pages (main, valid, invalid), each with its
// grid, its associated file and its edit flag, and the operations that turn files and text into
// rows and rows into files. The editor window only shows it.
class EditorLista {
public:
    enum Pagina { Principal = 0, Validos = 1, Invalidos = 2 };

    EditorLista();
    ~EditorLista();
    EditorLista(const EditorLista &) = delete;
    EditorLista &operator=(const EditorLista &) = delete;

    ListGrid gridMain;
    ListGrid gridValidos;
    ListGrid gridInvalidos;

    // Per page (keys "0", "1", "2"): the associated file, and "1" once edited / "0" after a
    // save or a clean single-file load. Any change of a page's grid (rows, cells, titles, by
    // any command) marks the page edited: the editor watches its grids.
    QHash<QString, QString> gArquivos;
    QHash<QString, QString> gEditou;

    int paginaAtiva() const { return m_pagina; }
    void setPaginaAtiva(int pagina);
    ListGrid &gGrid() { return grid(m_pagina); }
    ListGrid &grid(int pagina);
    const ListGrid &grid(int pagina) const;
    // The page a grid belongs to.
    int paginaDe(const ListGrid &grid) const;

    QString arquivoDaPagina(int pagina) const { return gArquivos.value(QString::number(pagina)); }
    QString editouDaPagina(int pagina) const { return gEditou.value(QString::number(pagina)); }
    // An empty path also forgets the page's file format.
    void setArquivo(int pagina, const QString &caminho);
    void setEditou(int pagina, bool editou);
    // "Está salvo:": the page has its file and was not edited since.
    bool estaSalvo(int pagina) const;
    // The file just loaded onto an empty page becomes the page's file, with its format, and the
    // page is not edited. `titulosDoArquivo`: the title row came from the file's first line.
    void associarArquivoCarregado(int pagina, const QString &caminho, bool titulosDoArquivo);
    const FormatoLista &formatoDaPagina(int pagina) const { return m_formatos[pagina]; }
    // The caption of a data page's tab ("Principal", "Válidos", "Inválidos").
    static QString nomePagina(int pagina);
    // The pages holding data that no file has as it is (edited, pasted, results of a run).
    QList<int> paginasNaoSalvas() const;
    // A load, a paste or a save is under way (they let window messages run).
    bool ocupado() const { return m_ocupado > 0; }

    enum class Carga { Ok, Falhou, Cancelada };
    // Appends the lines of a file as rows of the current grid. `delimitador` null: the first
    // line decides (tab, then ";", then ","). A field that opens with a double quote runs to its
    // closing quote, delimiters and line breaks included, with "" for a quote (RFC 4180); lines
    // without quotes are split at every delimiter. Reports a missing or blank file itself.
    Carga abrirCSVTurbo(const QString &caminho, QChar delimitador = {});
    // Opens chosen files onto the main page, one after the other, and tidies the list as a
    // load does (association, blank first rows, titles). When no file could be read the page
    // stays as it was. False when cancelled.
    bool abrirArquivos(const QStringList &caminhos);
    // Appends the lines of a text as rows of the current grid (";" first, then tab, then ",").
    void colarCheck(const QString &texto);
    // How pasting `n` rows reports its progress, and each row's step: true when the user
    // cancelled at that row (reported; the rows before it stay).
    static void iniciarColagem(Progresso &p, qsizetype n);
    static bool passoDeColagem(Progresso &p, qsizetype i);
    // Writes the list of the current page in the page's format through a temporary file: a
    // cell holding the delimiter, a double quote or a line break goes between quotes, its
    // quotes doubled, as does any cell the loader would otherwise read back differently. False
    // when cancelled or when it cannot be written (reported, naming the file); the file on
    // disk, the association and the edit flag then stay as they were.
    bool salvarComo(const QString &caminho);
    // Empties a grid (keeping its titles unless `removerColunas`), clears the active page's
    // file association; the emptied page counts as not edited. Returns 1.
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

    // The questions and tips around the editor window's commands. Leaving a page's list that
    // was edited since its save, or saving onto an existing file, goes on only when the user
    // agrees; "Nova lista" off the main page reminds that a run reads the main page.
    bool confirmarDescarte(int pagina) const;
    static bool confirmarSobrepor(const QString &arquivo);
    void dicaNovaLista() const;
    static void dicaExportar();
    // The file types "Obter caminho de arquivo..." offers.
    static QString filtroMidias();
    // Empties the three pages, titles included, and forgets their files: an emptied list keeps
    // no file, or "Salvar" would overwrite that file with nothing.
    void zerarTodasAsListas();
    // Widths that fit the texts as `largura` measures them: 10 more than the widest, which
    // counts as at least 60 and at most 400; columns 2 and 3 at least 200.
    static void ajustarLarguras(ListGrid &grid, const std::function<int(const QString &)> &largura);
    // The path in the status line's file text.
    static QString caminhoDoStatus(const QString &texto);

    // What the status line shows for a grid.
    struct Status {
        QString itens;
        QString salvo;
        QString arquivo;
    };
    Status status(const ListGrid &grid) const;

private:
    // Marks its page edited at every change of the page's grid.
    class Vigia : public ListGrid::Observer {
    public:
        Vigia(EditorLista &editor, int pagina) : m_editor(editor), m_pagina(pagina) {}
        void gridReset() override { m_editor.setEditou(m_pagina, true); }
        void rowsAppended(int, int) override { m_editor.setEditou(m_pagina, true); }
        void cellChanged(int, int) override { m_editor.setEditou(m_pagina, true); }

    private:
        EditorLista &m_editor;
        int m_pagina;
    };
    Vigia m_vigias[3] = {{*this, Principal}, {*this, Validos}, {*this, Invalidos}};

    int m_pagina = Principal;
    FormatoLista m_formatos[3];
    // The format of the file the last load read.
    FormatoLista m_formatoLido;
    int m_ocupado = 0;
};
