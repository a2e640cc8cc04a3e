#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the file chooser and the save window decide, without their widgets: the folder
// listing with its filters and order, path pieces, and the names they hand back.

// Columns of the chooser's list, also its sort keys.
namespace ColunaArquivo {
enum : int { Nome = 0, Data = 1, Tamanho = 2 };
}

struct EntradaPasta {
    QString nome;
    bool pasta = false;
    QDate data;       // of the last change, local time; invalid for folders
    qint64 bytes = 0; // 0 for folders
};

// The date as the list shows it: the locale's short date; empty for folders.
QString textoData(const EntradaPasta &e);
// Whole kilobytes (bytes / 1000), at least 1 for a file; 0 for a folder.
qint64 tamanhoKb(const EntradaPasta &e);
// "12 KB".
QString textoTamanho(const EntradaPasta &e);

// The folder with a "/" at the end ("" becomes the root).
QString comBarraFinal(const QString &pasta);
// An absolute, clean folder path ending in "/", the form the chooser keeps in gPath.
QString normalizarPasta(const QString &pasta);
// The folder one level up ("/a/b/" gives "/a/"); the root stays the root.
QString pastaAcima(const QString &pasta);
// Everything up to and including the last "/"; empty when there is none.
QString partePasta(const QString &caminho);
// Everything after the last "/".
QString parteNome(const QString &caminho);

// From the last "." of the name on, dot included; empty without a dot.
QString extensaoArquivo(const QString &nome);
// True when `extensao` is empty or "*.*", or equals the file's own extension ignoring case.
// Any other word ("imagens") matches no file.
bool extensaoAceita(const QString &nome, const QString &extensao);
// True when `filtro` is empty or found in the name, both in lower case.
bool buscaAceita(const QString &nome, const QString &filtro);

// A plain folder: a directory (links followed) whose name does not start with a dot. Our users
// have always seen a hidden folder listed as a file; Linux has no read-only or system flag on
// folders to weigh.
bool ehPastaSimples(bool diretorio, const QString &nome);

// Every entry of the folder, hidden ones included, "." and ".." left out: folders first
// (whatever the filters), then the files the extension and the search let through, each
// group in name order. Entries that cannot be examined (a broken link, no permission) are
// left out. Throws ErroTarvimel, with the path in its message, when the folder does not
// exist or cannot be read.
QList<EntradaPasta> listarPasta(const QString &pasta, const QString &extensao,
                                const QString &filtro);

// <0, 0, >0 comparing two rows by a column: names ignoring case; dates as dates, or as their
// texts when one is a folder (so folders come before every file); sizes by kilobytes.
int compararEntradas(const EntradaPasta &a, const EntradaPasta &b, int coluna);
// The list order: the comparison, reversed when descending.
bool vemAntes(const EntradaPasta &a, const EntradaPasta &b, int coluna, bool descendente);
// Stable: rows that compare equal keep their places.
void ordenarEntradas(QList<EntradaPasta> &entradas, int coluna, bool descendente);

// The order of the chooser's list. Clicking the header of the sorted column reverses the
// order; another header sorts ascending by its column.
struct OrdemLista {
    int SortedColumn = ColunaArquivo::Data;
    bool Descending = true;
    void clicarCabecalho(int coluna);
};

// The chooser reopens the folder of its last use (what its path box holds) and only the first
// time the caller's folder.
QString pastaParaAbrir(const QString &pastaDaCaixa, const QString &aPath);
// The folder followed by each name, one per line (CR LF), no line break after the last.
QString juntarCaminhos(const QString &pasta, const QStringList &nomes);
// The path the save window hands back: empty when the name is; else folder and name, with
// `extensao` appended when it occurs nowhere in that text.
QString caminhoParaSalvar(const QString &pasta, const QString &nome, const QString &extensao);
