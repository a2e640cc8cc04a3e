#include "ArquivoTexto.h"

#include "Erro.h"
#include "LeitorLinhas.h"
#include "Util.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

QList<QStringView> separarLinhasVista(QStringView texto)
{
    QList<QStringView> linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        linhas << texto.sliced(inicio, i - inicio);
        if (c == u'\r' && i + 1 < n && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas << texto.sliced(inicio);
    return linhas;
}

QStringList separarLinhas(const QString &texto)
{
    QStringList linhas;
    const QList<QStringView> vistas = separarLinhasVista(texto);
    linhas.reserve(vistas.size());
    for (const QStringView l : vistas)
        linhas << l.toString();
    return linhas;
}

namespace {

QString lerTudo(LeitorTexto &leitor, const QString &caminho)
{
    QString texto;
    // The text never has more characters than the file has bytes: its room is taken at once,
    // with the room a decoder asks for beyond the text it writes (up to twice a block's bytes).
    reservarGrande(texto, std::size_t(std::max<qint64>(0, QFileInfo(caminho).size()) +
                                      2 * LeitorTexto::kBloco));
    while (leitor.ler(texto)) {
    }
    return texto;
}

} // namespace

QString lerTexto(const QString &caminho, Codificacao *codificacao)
{
    LeitorTexto leitor(caminho);
    QString texto = lerTudo(leitor, caminho);
    if (codificacao)
        *codificacao = leitor.codificacao();
    return texto;
}

QString mensagemNaoTexto(const QString &nomeArquivo)
{
    return QStringLiteral("O arquivo ") + nomeArquivo +
           QStringLiteral(" não é um arquivo de texto. Uma planilha precisa antes ser salva como "
                          "texto ou CSV no programa de planilhas.");
}

namespace {

QString erroDeLeitura(const QString &caminho, const QFile &f)
{
    return QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
        .arg(caminho, f.errorString());
}

// Counts the lines of a text seen a code unit at a time: the breaks between its first and its
// last unit above blank, plus one.
class ContadorLinhas {
public:
    void unidade(char16_t u)
    {
        if (u > 32) {
            m_linhas += m_pendentes;
            m_pendentes = 0;
        } else if (u == u'\n' ? !m_cr : u == u'\r') {
            m_pendentes += m_visto ? 1 : 0;
        }
        m_visto = m_visto || u > 32;
        m_cr = u == u'\r';
    }
    qint64 linhas() const { return m_linhas; }

private:
    qint64 m_linhas = 1;
    qint64 m_pendentes = 0;
    bool m_visto = false;
    bool m_cr = false;
};

} // namespace

LeitorTexto::LeitorTexto(const QString &caminho, qint64 bloco)
    : m_caminho(caminho), m_arquivo(caminho), m_bloco(std::max<qint64>(bloco, 1))
{
    if (!m_arquivo.open(QIODevice::ReadOnly))
        throw ErroTarvimel(erroDeLeitura(caminho, m_arquivo));
    examinar();
    m_decodificador =
        m_codificacao == Codificacao::Ansi      ? QStringDecoder("windows-1252")
        : m_codificacao == Codificacao::Utf16LE ? QStringDecoder(QStringDecoder::Utf16LE)
        : m_codificacao == Codificacao::Utf16BE ? QStringDecoder(QStringDecoder::Utf16BE)
                                                : QStringDecoder(QStringDecoder::Utf8);
    if (!m_arquivo.seek(m_marca))
        throw ErroTarvimel(erroDeLeitura(caminho, m_arquivo));
}

QByteArray LeitorTexto::lerBloco(qint64 tamanho)
{
    // No more than the file holds: a read takes room for all it asks.
    const qint64 resta = m_arquivo.size() - m_arquivo.pos();
    QByteArray b = m_arquivo.read(std::clamp<qint64>(resta, 1, tamanho));
    if (m_arquivo.error() != QFileDevice::NoError)
        throw ErroTarvimel(erroDeLeitura(m_caminho, m_arquivo));
    return b;
}

void LeitorTexto::examinar()
{
    // Enough for a mark and a second one right after it, which the decoder drops as well.
    QByteArray b = lerBloco(std::max<qint64>(m_bloco, 6));
    for (const Codificacao c : {Codificacao::Utf8, Codificacao::Utf16LE, Codificacao::Utf16BE}) {
        if (b.startsWith(marcaDe(c))) {
            m_codificacao = c;
            m_marca = marcaDe(c).size();
            break;
        }
    }
    b.remove(0, m_marca);
    // Without a mark the text is UTF-8 when it holds bytes beyond ASCII and all of it is valid
    // UTF-8; the bytes go through in blocks, each checked up to its last whole character.
    const bool utf16 =
        m_codificacao == Codificacao::Utf16LE || m_codificacao == Codificacao::Utf16BE;
    bool alemAscii = false;
    bool valido = true;
    QByteArray resto; // the start of a character cut at the end of a block
    ContadorLinhas contador;
    char impar = 0; // a UTF-16 byte waiting for its pair
    bool temImpar = false;
    const auto examinarBloco = [&](QByteArrayView b) {
        if (utf16) {
            for (const char c : b) {
                if (!temImpar) {
                    impar = c;
                    temImpar = true;
                    continue;
                }
                temImpar = false;
                const char16_t alto = uchar(m_codificacao == Codificacao::Utf16LE ? c : impar);
                const char16_t baixo = uchar(m_codificacao == Codificacao::Utf16LE ? impar : c);
                const char16_t u = char16_t(alto << 8 | baixo);
                m_binario = m_binario || u == 0;
                contador.unidade(u);
            }
            return;
        }
        // A NUL byte is a NUL character in Windows-1252 and in UTF-8 alike.
        m_binario = m_binario || b.contains('\0');
        for (const char c : b)
            contador.unidade(char16_t(uchar(c)));
        if (m_marca > 0 || !valido)
            return;
        const bool altos =
            std::any_of(b.cbegin(), b.cend(), [](char c) { return uchar(c) >= 0x80; });
        alemAscii = alemAscii || altos;
        if (!altos && resto.isEmpty())
            return;
        resto += b.toByteArray();
        const qsizetype inteiros = semSequenciaCortada(resto.constData(), resto.size());
        valido = pareceUtf8(resto.first(inteiros), false);
        resto.remove(0, inteiros);
    };
    examinarBloco(QByteArrayView(b).sliced(
        m_marca > 0 && b.startsWith(marcaDe(m_codificacao)) ? m_marca : 0));
    while (!(b = lerBloco(m_bloco)).isEmpty())
        examinarBloco(b);
    if (m_marca == 0 && alemAscii && valido && pareceUtf8(resto, false))
        m_codificacao = Codificacao::Utf8SemMarca;
    m_linhas = contador.linhas();
}

qsizetype LeitorTexto::corte(const QByteArray &b) const
{
    switch (m_codificacao) {
    case Codificacao::Ansi: return b.size();
    case Codificacao::Utf16LE:
    case Codificacao::Utf16BE: {
        const bool le = m_codificacao == Codificacao::Utf16LE;
        qsizetype n = b.size() & ~qsizetype(1);
        for (; n >= 2; n -= 2) {
            const char16_t u =
                char16_t(uchar(b[n - (le ? 1 : 2)]) << 8 | uchar(b[n - (le ? 2 : 1)]));
            if (!QChar::isHighSurrogate(u))
                break;
        }
        return n;
    }
    case Codificacao::Utf8:
    case Codificacao::Utf8SemMarca: break;
    }
    qsizetype n = b.size();
    while (n > 0 && uchar(b[n - 1]) >= 0x80)
        --n;
    return n;
}

bool LeitorTexto::ler(QString &texto)
{
    const QByteArray b = lerBloco(m_bloco);
    if (b.isEmpty() && m_pendente.isEmpty())
        return false;
    m_pendente += b;
    // Decoded up to where the decoder holds nothing back (after an ASCII byte in UTF-8, after
    // a unit that is no high surrogate in UTF-16): bytes that are no valid character would
    // otherwise come out differently when a block boundary falls among them.
    const qsizetype n = b.isEmpty() ? m_pendente.size() : corte(m_pendente);
    // Decoded straight into the end of the text.
    const QByteArrayView bytes = QByteArrayView(m_pendente).first(n);
    const qsizetype antes = texto.size();
    texto.resize(antes + m_decodificador.requiredSpace(bytes.size()));
    const QChar *fim = m_decodificador.appendToBuffer(texto.data() + antes, bytes);
    texto.truncate(fim - texto.constData());
    m_pendente.remove(0, n);
    return true;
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
    QStringEncoder e = codificadorDe(Codificacao::Ansi);
    (void)QByteArray(e.encode(texto));
    return !e.hasError();
}

bool ansiPassaPorUtf8(QStringView texto)
{
    QStringEncoder e = codificadorDe(Codificacao::Ansi);
    const QByteArray bytes(e.encode(texto));
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; }) &&
           pareceUtf8(bytes, false);
}

bool ansiComecaComoMarca(QStringView texto)
{
    const QStringView inicio = texto.first(std::min<qsizetype>(3, texto.size()));
    return inicio.startsWith(u"\u00EF\u00BB\u00BF") || inicio.startsWith(u"\u00FF\u00FE") ||
           inicio.startsWith(u"\u00FE\u00FF");
}

TextoLido lerArquivoTexto(const QString &caminho)
{
    LeitorTexto leitor(caminho);
    TextoLido r;
    r.linhas = separarLinhas(lerTudo(leitor, caminho));
    r.codificacao = leitor.codificacao();
    r.binario = leitor.binario();
    return r;
}

void gravarArquivoTexto(const QString &caminho, const QStringList &linhas, Codificacao codificacao)
{
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");
    // Text that Windows-1252 would not bring back as it is goes as UTF-8 with its mark.
    if (codificacao == Codificacao::Ansi &&
        (!cabeEmAnsi(texto) || ansiComecaComoMarca(texto) || ansiPassaPorUtf8(texto)))
        codificacao = Codificacao::Utf8;
    QStringEncoder e = codificadorDe(codificacao);
    const QByteArray bytes = marcaDe(codificacao) + QByteArray(e.encode(texto));

    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErroTarvimel(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                               .arg(caminho, f.errorString()));
}
