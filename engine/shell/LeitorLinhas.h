#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// Whether the bytes are valid UTF-8. `cortado`: they are the first block of a longer text, so a
// character cut at their end still counts as valid.
bool pareceUtf8(const QByteArray &b, bool cortado = true);

// Reads a text file line by line without holding more than a block of it. The encoding is
// told by a byte-order mark; without one, the first block decides: UTF-16 when it is full of
// zero bytes in alternate places, UTF-8 when it is valid UTF-8, else Windows-1252. In a UTF-8
// file a line that is not valid UTF-8 is read as Windows-1252, so no line is lost. Lines end at
// CR LF, LF or CR; a line longer than kMaxLinha is handed out in pieces.
class LeitorLinhas {
public:
    enum class Modo { Utf8, Ansi, Utf16LE, Utf16BE };
    static constexpr qsizetype kBloco = 64 * 1024;
    static constexpr qsizetype kMaxLinha = 1024 * 1024;

    // Throws ErroTarvimel, naming the file, when it cannot be opened.
    explicit LeitorLinhas(const QString &caminho);

    // The next line, without its line ending; false at the end of the file. Throws
    // ErroTarvimel on a read error.
    bool proximaLinha(QString &linha);
    Modo modo() const { return m_modo; }

private:
    bool encher();
    bool proximaLinha8(QString &linha);
    bool proximaLinha16(QString &linha);

    QFile m_arquivo;
    Modo m_modo = Modo::Utf8;
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_fim = false;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    QStringDecoder m_ansi{"windows-1252"};
    QStringDecoder m_utf16;
    QString m_texto; // UTF-16 files: decoded text not yet handed out
    qsizetype m_posTexto = 0;
};
