#pragma once

#include "shell/ArquivoTexto.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ListGrid;

// The delimited text of list files: how a file's lines become rows and rows become lines, so
// that what the editor saves opens as the same cells.

// How a list is written to its file: as the file it came from was written, so that a list opened
// and saved unchanged goes back byte for byte. A list of no file gets quoted CSV, UTF-8 with its
// mark, CR LF.
struct FormatoLista {
    Codificacao codificacao = Codificacao::Utf8;
    QChar delimitador = u',';
    QString quebra = QStringLiteral("\r\n");
    // Every non-empty cell between quotes; otherwise only the cells that need them.
    bool todasEntreAspas = true;
    bool quebraNoFim = true;
    // The titles the editor gave a file that has no title line. While the title row is still
    // these, it is not written. Empty: the title row is written.
    QStringList titulosDoEditor;
};

// Trims a list text as read from its file (its leading and trailing blanks and blank lines go)
// and tells its format, the encoding aside: the delimiter when none is given (tab if the first
// line holds one outside quotes, else ";", else ","), the line break that ends the first line,
// and whether the text ends with a line break. The quoting is told by the records
// (todasEntreAspas).
FormatoLista prepararTexto(QString &texto, QChar delimitador = {});
// The lines of a text (CR LF, LF or CR), for the progress.
qsizetype contarLinhas(const QString &texto);

// The records of a trimmed list text, one after the other. A line without quotes is one record,
// trimmed and split at every delimiter, quotes dropped, the blank after a delimiter absorbed, an
// empty field a single blank. A field that opens with a double quote runs to its closing quote
// (RFC 4180: "" inside is a quote), delimiters and line breaks included; when that quote is not
// followed by a delimiter or the end of the record, its line is read as a line without quotes.
class LeitorRegistros {
public:
    LeitorRegistros(QString texto, QChar delimitador);

    // The next record; false at the end. `entreAspas`, when given, tells which fields were
    // between quotes.
    bool proximo(QStringList &campos, QList<bool> *entreAspas = nullptr);

private:
    bool lerComAspas(QStringList &campos, qsizetype &depois, QList<bool> *entreAspas) const;
    bool soBrancosAteOFim(qsizetype i) const;

    const QChar m_d;
    QString m_t;
    qsizetype m_pos = 0;
    QStringList m_linhas;
    qsizetype m_linha = 0;
};

// What a record tells of how its file quotes: every cell (a quote where none was needed), only
// where needed (a cell without quotes), or nothing.
std::optional<bool> todasEntreAspas(const QStringList &campos, const QList<bool> &entreAspas,
                                    QChar delimitador, bool primeiroRegistro);

// Appends row `r` of the grid to the text as a line of the format, without its line break. A
// cell goes between quotes (its quotes doubled) when it holds the delimiter, a quote or a line
// break, or when the loader would otherwise read it back differently.
void acrescentarLinhaCsv(QString &texto, const ListGrid &grid, int r, const FormatoLista &formato,
                         bool primeiraLinha, bool ultimaLinha);

// Whether the grid, written in Windows-1252, reads back as it is: Windows-1252 has every
// character, the cells beyond ASCII do not all pass for UTF-8, and the file does not begin
// like a byte-order mark.
bool gradeVoltaEmAnsi(const ListGrid &grid);
