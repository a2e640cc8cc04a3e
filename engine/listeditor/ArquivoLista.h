#pragma once

#include "base/ArquivoTexto.h"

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

// The records of a list file, read from its text a block at a time, so that the text is never
// whole in memory. The text's leading and trailing blanks and blank lines make no records. A
// line without quotes is one record, trimmed and split at every delimiter, quotes dropped, the
// blank after a delimiter absorbed, an empty field empty. A field that opens with a
// double quote runs to its closing quote (RFC 4180: "" inside is a quote), delimiters and line
// breaks included; when that quote is not followed by a delimiter or the end of the record, its
// line is read as a line without quotes.
class LeitorRegistros {
public:
    // Reads up to the first record, which tells the delimiter when none is given: tab if the
    // first line holds one outside quotes, else ";", else ",".
    explicit LeitorRegistros(LeitorTexto &texto, QChar delimitador = {});
    LeitorRegistros(const LeitorRegistros &) = delete;
    LeitorRegistros &operator=(const LeitorRegistros &) = delete;

    // The text holds nothing but blanks.
    bool vazio() const { return m_vazio; }
    QChar delimitador() const { return m_d; }
    // The format of the text, its encoding and quoting aside: the delimiter, the line break
    // that ends the first record and whether the text ends with a line break. Whole once
    // proximo() has returned false.
    FormatoLista formato() const;

    // The next record; false at the end. `entreAspas`, when given, tells which fields were
    // between quotes.
    bool proximo(QStringList &campos, QList<bool> *entreAspas = nullptr);

private:
    enum class Leitura { Ok, SemAspas, Falta };
    // Appends the next piece of text, first dropping what was read when it is most of the
    // buffer. False at the end of the text.
    bool carregar();
    // Reads on until at least `n` characters lie ahead, or the text ends.
    void garantir(qsizetype n);
    bool haTextoAdiante();
    Leitura lerComAspas(QStringList &campos, qsizetype &depois, QList<bool> *entreAspas) const;
    bool soBrancosAteOFim(qsizetype i) const;

    LeitorTexto &m_fonte;
    QChar m_d;
    QString m_t; // text read and not yet made into records, from m_pos on
    qsizetype m_pos = 0;
    qsizetype m_visivel = -1; // where a character above blank was seen ahead, or -1
    bool m_fim = false;
    bool m_vazio = false;
    QString m_quebraPrimeiro; // the line break ending the first record; empty when none follows
    QString m_quebraFinal;    // the first two of the line breaks that end the text read so far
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
