#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ListGrid;

// The table written out as text: semicolon lines, an HTML table, or tab lines for the
// clipboard. The loops report through the installed progress; a cancel says "Procedimento
// cancelado" and leaves nothing written.
enum class FormatoExportacao { Texto, Html };

// Long loops step the progress once every this many rows: a step redraws the progress window,
// which costs more than a row.
constexpr int kPassoProgresso = 100;

// The data rows of a table: none when its only data row is blank (an empty table).
int qtdRegistros(const ListGrid &grid);

// The folder exports go to ("dados/arquivos" of the program folder), created when missing.
QString pastaExportacao();

// One line per row, title row first: cells joined by ";" with every CR LF taken out (Texto),
// or a table row with "&", "<" and ">" escaped between the opening and closing lines (Html).
// Empty when the user cancelled.
std::optional<QStringList> montarExportacao(const ListGrid &grid, FormatoExportacao formato);
// Every row's cells each followed by a tab, one row a line; the progress is closed at the end.
// Empty when the user cancelled.
std::optional<QString> montarTextoTabulado(const ListGrid &grid);

// Writes the lines, CR LF each, through a temporary file renamed into place: text in
// Windows-1252 when it holds every character (else UTF-8 with its mark), HTML in UTF-8 with its
// mark. False (reported, naming the file) when it cannot be written.
bool gravarExportacao(const QString &caminho, const QStringList &linhas, FormatoExportacao formato);

// The whole export of a table: the lines, then the file (`alvo`, or the one `escolher` asks
// for; an existing file chosen there is overwritten only when the user agrees, unless
// `silencioso`), then what is opened afterwards (the HTML file; the folder of a text file
// chosen in the dialog). The saved path; empty when nothing was written.
QString exportarTabela(const ListGrid &grid, FormatoExportacao formato, const QString &alvo,
                       bool silencioso, const std::function<QString()> &escolher);

// What is said once the tab text is in the clipboard.
QString avisoTextoCopiado();
