#include "ArquivoLista.h"

#include "ListGrid.h"
#include "shell/Util.h"

#include <algorithm>

namespace {

// A line read as lines without quotes always were: trimmed, its quotes dropped, split at every
// delimiter.
QStringList camposDaLinha(QString linha, QChar delimitador)
{
    linha = apararControles(linha);
    linha.remove(u'"');
    if (linha.isEmpty())
        return {};
    // Only the blank right after a delimiter is absorbed.
    linha.replace(QString(delimitador) + u' ', QString(delimitador));
    QStringList campos = linha.split(delimitador);
    for (QString &c : campos) {
        if (c.isEmpty())
            c = QStringLiteral(" ");
    }
    return campos;
}

bool controle(QChar c)
{
    return c.unicode() <= 32;
}

bool fimDeLinha(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Blanks and control characters that end a line (what trimming a line removes), line breaks
// excluded.
qsizetype pularControles(const QString &t, qsizetype i)
{
    while (i < t.size() && controle(t[i]) && !fimDeLinha(t[i]))
        ++i;
    return i;
}

// Past one line break (CR LF, LF or CR) at `i`.
qsizetype depoisDaQuebra(const QString &t, qsizetype i)
{
    if (i < t.size() && t[i] == u'\r')
        ++i;
    else if (i < t.size() && t[i] == u'\n')
        return i + 1;
    if (i < t.size() && t[i] == u'\n')
        ++i;
    return i;
}

QString campoOuBranco(QString c)
{
    return c.isEmpty() ? QStringLiteral(" ") : c;
}

// The line break at `i`; empty at the end of the text.
QString quebraEm(const QString &t, qsizetype i)
{
    if (i >= t.size())
        return {};
    if (t[i] == u'\r')
        return i + 1 < t.size() && t[i + 1] == u'\n' ? QStringLiteral("\r\n")
                                                     : QStringLiteral("\r");
    return QStringLiteral("\n");
}

// The first record of a list text: its text outside quotes, where the delimiter is looked for,
// and the line break that ends it (empty when there is no other line). Quotes that never close
// leave the first line as it is.
struct PrimeiroRegistro {
    QString fora;
    QString quebra;
};

PrimeiroRegistro primeiroRegistro(const QString &t)
{
    qsizetype fim = 0;
    while (fim < t.size() && !fimDeLinha(t[fim]))
        ++fim;
    PrimeiroRegistro r{t.left(fim), quebraEm(t, fim)};
    if (!r.fora.contains(u'"'))
        return r;
    QString fora;
    bool dentro = false;
    qsizetype i = 0;
    for (; i < t.size() && (dentro || !fimDeLinha(t[i])); ++i) {
        if (t[i] == u'"')
            dentro = !dentro;
        else if (!dentro)
            fora += t[i];
    }
    if (!dentro)
        r = {fora, quebraEm(t, i)};
    return r;
}

// Tab if the first line holds one, else ";" if it holds one, else ",".
QChar delimitadorDe(const QString &primeiraLinha)
{
    return primeiraLinha.contains(u'\t')  ? QChar(u'\t')
           : primeiraLinha.contains(u';') ? QChar(u';')
                                          : QChar(u',');
}

bool vazia(const QString &celula)
{
    return celula.isEmpty() || celula == QLatin1String(" ");
}

// The last of `n` cells whose end is the end of its line: with tabs between the cells, the
// empty cells after it are blanks that loading trims away with the line's end.
template <typename Celula> int fimDaLinha(int n, QChar d, Celula celula)
{
    int fim = n - 1;
    while (controle(d) && fim > 0 && vazia(celula(fim)))
        --fim;
    return fim;
}

// Whether a cell goes between quotes so that the loader reads it back as it is. `noFim`: nothing
// but blanks and tabs follows it on its line.
bool precisaAspas(const QString &c, int coluna, bool noFim, bool umaColuna, QChar d,
                  bool primeiraLinha)
{
    // The loader takes the first of tab, ";" and "," that the first line shows as the
    // delimiter; a single column shows none there, so the loader takes ",".
    const QStringView candidatos = u"\t;,";
    const qsizetype ordem = candidatos.indexOf(d);
    const QStringView proibidos = umaColuna        ? candidatos
                                  : !primeiraLinha ? QStringView()
                                                   : candidatos.first(ordem < 0 ? 3 : ordem);
    for (const QChar ch : c) {
        if (ch == d || ch == u'"' || ch == u'\r' || ch == u'\n' || proibidos.contains(ch))
            return true;
    }
    // A byte-order mark opening the file is taken for the file's own.
    if (primeiraLinha && coluna == 0 && c.front() == QChar(0xFEFF))
        return true;
    // A line loses its leading and trailing blanks, and a field the blank after its delimiter.
    if (coluna == 0 ? controle(c.front()) : c.front() == u' ')
        return true;
    return noFim && controle(c.back());
}

} // namespace

FormatoLista prepararTexto(QString &texto, QChar delimitador)
{
    FormatoLista f;
    // A text of one line shows its line break only at its end.
    qsizetype fim = texto.size();
    while (fim > 0 && fimDeLinha(texto[fim - 1]))
        --fim;
    const QString quebraDoFim = quebraEm(texto, fim);
    f.quebraNoFim = !quebraDoFim.isEmpty();
    texto = apararControles(texto);
    const PrimeiroRegistro primeiro = primeiroRegistro(texto);
    f.delimitador = delimitador.isNull() ? delimitadorDe(primeiro.fora) : delimitador;
    f.quebra = !primeiro.quebra.isEmpty() ? primeiro.quebra
               : f.quebraNoFim            ? quebraDoFim
                                          : QStringLiteral("\r\n");
    return f;
}

qsizetype contarLinhas(const QString &t)
{
    qsizetype n = 1;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'\n' || (t[i] == u'\r' && (i + 1 == t.size() || t[i + 1] != u'\n')))
            ++n;
    }
    return n;
}

LeitorRegistros::LeitorRegistros(QString texto, QChar delimitador) : m_d(delimitador)
{
    // Without quotes every line is a record: the text goes now and each line goes as its row
    // comes, so the text and the grid are never both whole.
    if (texto.contains(u'"'))
        m_t = std::move(texto);
    else
        m_linhas = separarLinhas(texto);
}

bool LeitorRegistros::proximo(QStringList &campos, QList<bool> *entreAspas)
{
    if (entreAspas)
        entreAspas->clear();
    if (m_t.isEmpty()) {
        if (m_linha >= m_linhas.size())
            return false;
        campos = camposDaLinha(std::move(m_linhas[m_linha++]), m_d);
        return true;
    }
    if (m_pos >= m_t.size())
        return false;
    qsizetype fim = m_pos;
    bool aspas = false;
    for (; fim < m_t.size() && !fimDeLinha(m_t[fim]); ++fim)
        aspas = aspas || m_t[fim] == u'"';
    qsizetype depois = 0;
    if (aspas && lerComAspas(campos, depois, entreAspas)) {
        m_pos = depois;
        return true;
    }
    if (entreAspas)
        entreAspas->clear();
    campos = camposDaLinha(m_t.mid(m_pos, fim - m_pos), m_d);
    m_pos = depoisDaQuebra(m_t, fim);
    return true;
}

// Only blanks and tabs from `i` to the end of the line: trimming the line takes them all, also a
// tab delimiter among them.
bool LeitorRegistros::soBrancosAteOFim(qsizetype i) const
{
    i = pularControles(m_t, i);
    return i >= m_t.size() || fimDeLinha(m_t[i]);
}

bool LeitorRegistros::lerComAspas(QStringList &campos, qsizetype &depois,
                                  QList<bool> *entreAspas) const
{
    const qsizetype n = m_t.size();
    QStringList lidos;
    qsizetype i = pularControles(m_t, m_pos);
    for (;;) {
        // The blank after a delimiter is absorbed, as in a line without quotes.
        if (!lidos.isEmpty() && i < n && m_t[i] == u' ')
            ++i;
        if (i < n && m_t[i] == u'"') {
            QString campo;
            for (++i;;) {
                const qsizetype q = m_t.indexOf(u'"', i);
                if (q < 0)
                    return false;
                campo += QStringView(m_t).sliced(i, q - i);
                i = q + 1;
                if (i >= n || m_t[i] != u'"')
                    break;
                campo += u'"';
                ++i;
            }
            lidos << campoOuBranco(campo);
            if (entreAspas)
                *entreAspas << true;
            if (i < n && m_t[i] == m_d && !soBrancosAteOFim(i)) {
                ++i;
                continue;
            }
            i = pularControles(m_t, i);
            if (i < n && !fimDeLinha(m_t[i]))
                return false;
            break;
        }
        qsizetype j = i;
        while (j < n && m_t[j] != m_d && !fimDeLinha(m_t[j]))
            ++j;
        QString campo = m_t.mid(i, j - i);
        campo.remove(u'"');
        if (entreAspas)
            *entreAspas << false;
        if (j < n && m_t[j] == m_d && !soBrancosAteOFim(j)) {
            lidos << campoOuBranco(campo);
            i = j + 1;
            continue;
        }
        // The last field loses the blanks (tabs included) that end the line.
        qsizetype k = campo.size();
        while (k > 0 && controle(campo[k - 1]))
            --k;
        campo.truncate(k);
        lidos << campoOuBranco(campo);
        i = pularControles(m_t, j);
        break;
    }
    campos = lidos;
    depois = depoisDaQuebra(m_t, i);
    return true;
}

void acrescentarLinhaCsv(QString &texto, const ListGrid &g, int r, const FormatoLista &f,
                         bool primeira, bool ultima)
{
    const qsizetype inicio = texto.size();
    const int ultimaColuna = g.colCount() - 1;
    const int fim = fimDaLinha(g.colCount(), f.delimitador, [&](int c) { return g.cell(r, c); });
    for (int c = 0; c <= ultimaColuna; ++c) {
        if (c > 0)
            texto += f.delimitador;
        const QString &celula = g.cell(r, c);
        // An empty field loads as a single blank: either is written as nothing.
        if (vazia(celula))
            continue;
        if (!f.todasEntreAspas &&
            !precisaAspas(celula, c, c >= fim, ultimaColuna == 0, f.delimitador, primeira)) {
            texto += celula;
            continue;
        }
        texto += u'"';
        if (celula.contains(u'"'))
            texto += QString(celula).replace(u'"', QStringLiteral("\"\""));
        else
            texto += celula;
        texto += u'"';
    }
    // Loading trims a line: the tabs that open it (an empty first cell) and a blank first or
    // last line would be lost, and so would the tabs that end the first line, which tell the
    // number of columns.
    const bool vaziaLinha = texto.size() == inicio;
    if (vaziaLinha ? primeira || ultima : controle(texto[inicio]))
        texto.insert(inicio, QStringLiteral("\"\""));
    if (primeira && ultimaColuna > 0 && controle(texto.back()))
        texto += QStringLiteral("\"\"");
}

std::optional<bool> todasEntreAspas(const QStringList &campos, const QList<bool> &entreAspas,
                                    QChar d, bool primeiro)
{
    const int n = int(campos.size());
    const int fim = fimDaLinha(n, d, [&](int k) { return campos[k]; });
    std::optional<bool> r;
    for (int k = 0; k < n; ++k) {
        if (vazia(campos[k]))
            continue;
        if (k >= entreAspas.size() || !entreAspas[k])
            return false;
        if (!precisaAspas(campos[k], k, k >= fim, n == 1, d, primeiro))
            r = true;
    }
    return r;
}

bool gradeVoltaEmAnsi(const ListGrid &g)
{
    // The file begins with the first cell of the title row, or of the first data row when the
    // titles are not written.
    for (int r = 0; r < std::min(2, g.rowCount()); ++r) {
        if (g.colCount() > 0 && ansiComecaComoMarca(g.cell(r, 0)))
            return false;
    }
    // Separators and line ends are ASCII, so the file passes for UTF-8 exactly when every cell
    // beyond ASCII does.
    bool temNaoAscii = false;
    bool passaPorUtf8 = true;
    for (int r = 0; r < g.rowCount(); ++r) {
        for (int c = 0; c < g.colCount(); ++c) {
            const QString &t = g.cell(r, c);
            if (!cabeEmAnsi(t))
                return false;
            if (passaPorUtf8 &&
                std::any_of(t.begin(), t.end(), [](QChar ch) { return ch.unicode() >= 0x80; })) {
                temNaoAscii = true;
                passaPorUtf8 = ansiPassaPorUtf8(t);
            }
        }
    }
    return !(temNaoAscii && passaPorUtf8);
}
