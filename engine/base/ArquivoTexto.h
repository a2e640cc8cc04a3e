#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

// Text files the program reads and writes (lists, filter lists, configuration files). A
// byte-order mark names the encoding; without one, text that is valid UTF-8 and not plain
// ASCII is UTF-8, and anything else is Windows-1252, the code page of our users' machines (as
// the bulk reader decides). A file is written back in the encoding it was read in.
enum class Codificacao { Ansi, Utf8, Utf16LE, Utf16BE, Utf8SemMarca };

struct TextoLido {
    QStringList linhas;
    Codificacao codificacao = Codificacao::Ansi;
    // See LeitorTexto::binario().
    bool binario = false;
};

// Reads a whole file as text, by the same encoding rule. Throws ErroTarvimel naming the file.
QString lerTexto(const QString &caminho, Codificacao *codificacao = nullptr);

// Reads a file as text a piece at a time, by the same encoding rule, without ever holding the
// whole file: a first pass over its bytes tells the encoding (a rule about the whole file) and
// counts its lines; then each read decodes the next block. The pieces joined are exactly the
// text lerTexto gives.
class LeitorTexto {
public:
    static constexpr qint64 kBloco = qint64(1) << 18;

    // Throws ErroTarvimel naming the file when it cannot be opened or read. `bloco`: the bytes
    // read at a time.
    explicit LeitorTexto(const QString &caminho, qint64 bloco = kBloco);
    LeitorTexto(const LeitorTexto &) = delete;
    LeitorTexto &operator=(const LeitorTexto &) = delete;

    Codificacao codificacao() const { return m_codificacao; }
    // The text holds a NUL character: a workbook (.xlsx, .xls, .ods) or any other binary file
    // does, and no text of ours. Told by the first pass, before anything is read.
    bool binario() const { return m_binario; }
    // The lines of the text without its leading and trailing blanks and blank lines (CR LF, LF
    // or CR end a line), counted on the bytes by the first pass, for a progress bar: bytes that
    // are no valid character may make it differ from the decoded text's.
    qint64 linhas() const { return m_linhas; }
    // Appends the next piece of the text to `texto`; false when the text is over. Throws
    // ErroTarvimel naming the file on a read error.
    bool ler(QString &texto);

private:
    // Up to `tamanho` bytes more of the file; empty at its end.
    QByteArray lerBloco(qint64 tamanho);
    void examinar();
    // How much of the bytes read can be decoded now.
    qsizetype corte(const QByteArray &b) const;

    QString m_caminho;
    QFile m_arquivo;
    qint64 m_bloco;
    Codificacao m_codificacao = Codificacao::Ansi;
    qint64 m_marca = 0;
    qint64 m_linhas = 1;
    bool m_binario = false;
    QStringDecoder m_decodificador;
    QByteArray m_pendente; // bytes read and not decoded yet
};
// What is said when a file chosen to be read as text is binary (LeitorTexto::binario()).
QString mensagemNaoTexto(const QString &nomeArquivo);

// Splits a text at CR LF, LF or CR; a final line break makes no empty last line.
QStringList separarLinhas(const QString &texto);
// The same lines as views into the text, for big texts read once.
QList<QStringView> separarLinhasVista(QStringView texto);

// The byte-order mark a file in that encoding begins with (none for Ansi and Utf8SemMarca).
QByteArray marcaDe(Codificacao codificacao);
QStringEncoder codificadorDe(Codificacao codificacao);
// Whether Windows-1252 has every character of the text.
bool cabeEmAnsi(QStringView texto);
// Whether the text, written in Windows-1252, would pass for UTF-8 (valid UTF-8 beyond ASCII):
// read back without a mark it would be taken for UTF-8 ("JoÃ£o" would come back "João").
bool ansiPassaPorUtf8(QStringView texto);
// Whether the text, written in Windows-1252 at the start of a file, begins like a byte-order
// mark ("þÿ" is FE FF) and would be read back in another encoding.
bool ansiComecaComoMarca(QStringView texto);

// Reads the lines of a file (CR LF, LF or CR endings; no empty last line for a final break).
// Throws ErroTarvimel, naming the file, when it cannot be read.
TextoLido lerArquivoTexto(const QString &caminho);
// Writes the lines, each ended by CR LF, with the byte-order mark of the encoding (none for
// Ansi), through a temporary file renamed into place. Throws ErroTarvimel naming the file.
// Characters Windows-1252 lacks cannot be written as Ansi: the file is then written as UTF-8
// with its mark rather than lose them.
void gravarArquivoTexto(const QString &caminho, const QStringList &linhas, Codificacao codificacao);
