/*
 * Reads text files into strings and writes lists of lines back, choosing the encoding from the
 * content. On reading, a byte-order mark decides. Without one, bytes from 0x80 up that pass as
 * UTF-8 make the file unmarked UTF-8, and the rest is Windows-1252. On writing, Ansi gives way to
 * marked UTF-8 whenever those reading rules would bring back a different text, so a change to the
 * detection needs the matching change in the checks before writing. Failures to open, read or
 * write are thrown as ErroTarvimel.
 */
#include "ArquivoTexto.h"

#include "Erro.h"
#include "LeitorLinhas.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

// CR, LF and CR LF each end one line, and blank lines are kept: "a\r\n\nb" gives "a", "" and "b".
QStringList separarLinhas(const QString &texto)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        linhas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < n && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    // A final line break opens no extra line, so a file written with CR LF after its last line
    // reads back with the same number of lines.
    if (inicio < n)
        linhas << texto.mid(inicio);
    return linhas;
}

QString lerTexto(const QString &caminho, Codificacao *codificacao)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroTarvimel(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                               .arg(caminho, f.errorString()));
    const QByteArray bytes = f.readAll();
    // A read that fails midway still returns the bytes read so far; without this check a cut text
    // would pass as the whole file.
    if (f.error() != QFileDevice::NoError)
        throw ErroTarvimel(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                               .arg(caminho, f.errorString()));

    Codificacao lida = Codificacao::Ansi;
    qsizetype marca = 0;
    // Only encodings that have a mark are tried, since an empty mark would match the start of any
    // file.
    for (const Codificacao c : {Codificacao::Utf8, Codificacao::Utf16LE, Codificacao::Utf16BE}) {
        if (bytes.startsWith(marcaDe(c))) {
            lida = c;
            marca = marcaDe(c).size();
            break;
        }
    }
    // Plain ASCII reads alike either way; it stays Ansi, as the program has always written it.
    if (marca == 0 &&
        std::any_of(bytes.cbegin(), bytes.cend(), [](char b) { return uchar(b) >= 0x80; }) &&
        pareceUtf8(bytes, false))
        lida = Codificacao::Utf8SemMarca;
    QStringDecoder d = lida == Codificacao::Ansi      ? QStringDecoder("windows-1252")
                       : lida == Codificacao::Utf16LE ? QStringDecoder(QStringDecoder::Utf16LE)
                       : lida == Codificacao::Utf16BE ? QStringDecoder(QStringDecoder::Utf16BE)
                                                      : QStringDecoder(QStringDecoder::Utf8);
    QString texto = d.decode(QByteArrayView(bytes).sliced(marca));
    if (codificacao)
        *codificacao = lida;
    return texto;
}

QByteArray marcaDe(Codificacao codificacao)
{
    switch (codificacao) {
    case Codificacao::Utf8: return QByteArrayLiteral("\xEF\xBB\xBF");
    case Codificacao::Utf16LE: return QByteArrayLiteral("\xFF\xFE");
    case Codificacao::Utf16BE: return QByteArrayLiteral("\xFE\xFF");
    case Codificacao::Ansi:
    case Codificacao::Utf8SemMarca: break;
    }
    return {};
}

QStringEncoder codificadorDe(Codificacao codificacao)
{
    switch (codificacao) {
    case Codificacao::Ansi: return QStringEncoder("windows-1252");
    case Codificacao::Utf16LE: return QStringEncoder(QStringEncoder::Utf16LE);
    case Codificacao::Utf16BE: return QStringEncoder(QStringEncoder::Utf16BE);
    case Codificacao::Utf8:
    case Codificacao::Utf8SemMarca: break;
    }
    return QStringEncoder(QStringEncoder::Utf8);
}

bool cabeEmAnsi(QStringView texto)
{
    // Windows-1252 holds ASCII and U+00A0 to U+00FF as they are: only other characters need
    // the encoder, which is slow to make.
    if (std::all_of(texto.begin(), texto.end(), [](QChar c) {
            return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
        }))
        return true;
    // The encoder is lazy: only the conversion to QByteArray runs it and sets the error that
    // hasError() reports.
    QStringEncoder e = codificadorDe(Codificacao::Ansi);
    (void)QByteArray(e.encode(texto));
    return !e.hasError();
}

// Expects a text that fits Windows-1252. "Ã©" becomes the bytes C3 A9, which are also the UTF-8
// form of "é". Pure ASCII gives false, as both readings agree on it.
bool ansiPassaPorUtf8(QStringView texto)
{
    QStringEncoder e = codificadorDe(Codificacao::Ansi);
    const QByteArray bytes(e.encode(texto));
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }) &&
           pareceUtf8(bytes, false);
}

// These openings are the bytes of the three marks seen as Windows-1252 characters: FF FE, for one,
// is "ÿþ".
bool ansiComecaComoMarca(QStringView texto)
{
    const QStringView inicio = texto.first(std::min<qsizetype>(3, texto.size()));
    return inicio.startsWith(u"\u00EF\u00BB\u00BF") || inicio.startsWith(u"\u00FF\u00FE") ||
           inicio.startsWith(u"\u00FE\u00FF");
}

TextoLido lerArquivoTexto(const QString &caminho)
{
    TextoLido r;
    r.linhas = separarLinhas(lerTexto(caminho, &r.codificacao));
    return r;
}

void gravarArquivoTexto(const QString &caminho, const QStringList &linhas,
                        Codificacao codificacao)
{
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    // Text that Windows-1252 would not bring back as it is goes as UTF-8 with its mark.
    if (codificacao == Codificacao::Ansi && (!cabeEmAnsi(texto) || ansiComecaComoMarca(texto) ||
                                                ansiPassaPorUtf8(texto)))
        codificacao = Codificacao::Utf8;
    // Encoder and mark both come from the encoding as settled above, which may no longer be the
    // one asked for.
    QStringEncoder e = codificadorDe(codificacao);
    const QByteArray bytes = marcaDe(codificacao) + QByteArray(e.encode(texto));

    QSaveFile f(caminho);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure at
    // any of the three steps leaves the old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErroTarvimel(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                               .arg(caminho, f.errorString()));
}
