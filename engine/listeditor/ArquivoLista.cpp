#include "ArquivoLista.h"

#include "base/ListGrid.h"
#include "base/Util.h"

#include <algorithm>

namespace {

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

// A line read as lines without quotes always were: trimmed, its quotes dropped, split at every
// delimiter, the blank right after a delimiter absorbed (once the quotes are gone). One pass,
// copying runs of the line.
QStringList camposDaLinha(QStringView linha, QChar d)
{
    qsizetype a = 0;
    qsizetype b = linha.size();
    while (a < b && controle(linha[a]))
        ++a;
    while (b > a && controle(linha[b - 1]))
        --b;
    linha = linha.sliced(a, b - a);
    if (std::all_of(linha.begin(), linha.end(), [](QChar c) { return c == u'"'; }))
        return {};
    QStringList campos;
    QString campo;
    bool aposDelimitador = false;
    qsizetype trecho = 0; // where the run not yet copied begins
    for (qsizetype k = 0; k < linha.size(); ++k) {
        const QChar c = linha[k];
        const bool pular = c == u'"' || (aposDelimitador && c == u' ');
        if (c != u'"')
            aposDelimitador = false;
        if (!pular && c != d)
            continue;
        campo += linha.sliced(trecho, k - trecho);
        trecho = k + 1;
        if (pular)
            continue;
        campos << std::move(campo);
        campo = QString();
        aposDelimitador = true;
    }
    campo += linha.sliced(trecho);
    campos << std::move(campo);
    return campos;
}

// The line break at `i`; empty at the end of the text.
QString quebraEm(QStringView t, qsizetype i)
{
    if (i >= t.size())
        return {};
    if (t[i] == u'\r')
        return i + 1 < t.size() && t[i + 1] == u'\n' ? QStringLiteral("\r\n")
                                                     : QStringLiteral("\r");
    return QStringLiteral("\n");
}

// The first record of a list text: its text outside quotes, where the delimiter is looked for,
// the line break that ends it (empty when there is no other line) and where that break is.
// Quotes that never close leave the first line as it is. `aberto`: the text ended before the
// record did, so more text could change it.
struct PrimeiroRegistro {
    QString fora;
    QString quebra;
    qsizetype fim = 0;
    bool aberto = false;
};

PrimeiroRegistro primeiroRegistro(QStringView t)
{
    qsizetype fim = 0;
    while (fim < t.size() && !fimDeLinha(t[fim]))
        ++fim;
    PrimeiroRegistro r{t.first(fim).toString(), quebraEm(t, fim), fim, fim >= t.size()};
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
        r = {fora, quebraEm(t, i), i, i >= t.size()};
    else
        r.aberto = true;
    return r;
}

// Whether a character above blank follows position `i`.
bool visivelDepois(QStringView t, qsizetype i)
{
    return std::any_of(t.begin() + std::min(i + 1, t.size()), t.end(),
                       [](QChar c) { return !controle(c); });
}

// Tab if the first line holds one, else ";" if it holds one, else ",".
QChar delimitadorDe(const QString &primeiraLinha)
{
    return primeiraLinha.contains(u'\t')  ? QChar(u'\t')
           : primeiraLinha.contains(u';') ? QChar(u';')
                                          : QChar(u',');
}

// A title the editor made of an empty cell is a single blank: written as nothing, as an empty
// cell is.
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
        if (ch == d || ch == u'"' || ch == u'\r' || ch == u'\n' ||
            ((ch == u'\t' || ch == u';' || ch == u',') && proibidos.contains(ch)))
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

LeitorRegistros::LeitorRegistros(LeitorTexto &texto, QChar delimitador) : m_fonte(texto)
{
    // Leading blanks and blank lines are no part of the text.
    for (;;) {
        while (m_pos < m_t.size() && controle(m_t[m_pos]))
            ++m_pos;
        if (m_pos < m_t.size() || !carregar())
            break;
    }
    m_vazio = m_pos >= m_t.size();
    m_d = delimitador.isNull() ? QChar(u',') : delimitador;
    if (m_vazio)
        return;
    // The first record is read whole, and far enough to see whether any text follows it.
    for (;;) {
        if (m_fim) {
            // All of the text is here: it ends at its last character above blank.
            qsizetype fim = m_t.size();
            while (fim > m_pos && controle(m_t[fim - 1]))
                --fim;
            m_t.truncate(fim);
        }
        const QStringView t = QStringView(m_t).sliced(m_pos);
        const PrimeiroRegistro primeiro = primeiroRegistro(t);
        if (m_fim || (!primeiro.aberto && visivelDepois(t, primeiro.fim))) {
            if (delimitador.isNull())
                m_d = delimitadorDe(primeiro.fora);
            m_quebraPrimeiro = primeiro.quebra;
            return;
        }
        garantir(2 * t.size() + 1);
    }
}

FormatoLista LeitorRegistros::formato() const
{
    FormatoLista f;
    f.delimitador = m_d;
    f.quebraNoFim = !m_quebraFinal.isEmpty();
    // A text of one record shows its line break only at its end.
    f.quebra = !m_quebraPrimeiro.isEmpty() ? m_quebraPrimeiro
               : f.quebraNoFim             ? quebraEm(m_quebraFinal, 0)
                                           : QStringLiteral("\r\n");
    return f;
}

bool LeitorRegistros::carregar()
{
    if (m_fim)
        return false;
    if (m_pos > 0 && m_pos >= m_t.size() / 2) {
        m_t.remove(0, m_pos);
        m_visivel = m_visivel >= m_pos ? m_visivel - m_pos : -1;
        m_pos = 0;
    }
    const qsizetype antes = m_t.size();
    if (!m_fonte.ler(m_t)) {
        m_fim = true;
        return false;
    }
    // The line breaks that end the text read so far, for the format.
    const QStringView novo = QStringView(m_t).sliced(antes);
    qsizetype k = novo.size();
    while (k > 0 && fimDeLinha(novo[k - 1]))
        --k;
    if (k > 0)
        m_quebraFinal.clear();
    m_quebraFinal +=
        novo.sliced(k).first(std::min<qsizetype>(2 - m_quebraFinal.size(), novo.size() - k));
    return true;
}

void LeitorRegistros::garantir(qsizetype n)
{
    while (m_t.size() - m_pos < n && carregar()) {
    }
}

// Whether a character above blank lies ahead: the blanks and blank lines that end the text make
// no records.
bool LeitorRegistros::haTextoAdiante()
{
    if (m_visivel >= m_pos)
        return true;
    for (qsizetype i = m_pos;;) {
        while (i < m_t.size() && controle(m_t[i]))
            ++i;
        if (i < m_t.size()) {
            m_visivel = i;
            return true;
        }
        const qsizetype vistos = i - m_pos;
        if (!carregar())
            return false;
        i = m_pos + vistos;
    }
}

bool LeitorRegistros::proximo(QStringList &campos, QList<bool> *entreAspas)
{
    if (entreAspas)
        entreAspas->clear();
    if (m_vazio || !haTextoAdiante())
        return false;
    for (;;) {
        if (entreAspas)
            entreAspas->clear();
        const qsizetype n = m_t.size();
        qsizetype fim = m_pos;
        bool aspas = false;
        for (; fim < n && !fimDeLinha(m_t[fim]); ++fim)
            aspas = aspas || m_t[fim] == u'"';
        // The line is read whole, with the character after a CR (it may be the LF of CR LF).
        if (!m_fim && (fim == n || (fim == n - 1 && m_t[fim] == u'\r'))) {
            garantir(2 * (n - m_pos) + 1);
            continue;
        }
        if (aspas) {
            qsizetype depois = 0;
            const Leitura r = lerComAspas(campos, depois, entreAspas);
            // A record that reaches the end of what was read may go on in what follows.
            if (!m_fim && (r == Leitura::Falta || (r == Leitura::Ok && depois >= n))) {
                garantir(2 * (n - m_pos) + 1);
                continue;
            }
            if (r == Leitura::Ok) {
                m_pos = depois;
                return true;
            }
            if (entreAspas)
                entreAspas->clear();
        }
        campos = camposDaLinha(QStringView(m_t).sliced(m_pos, fim - m_pos), m_d);
        m_pos = depoisDaQuebra(m_t, fim);
        return true;
    }
}

// Only blanks and tabs from `i` to the end of the line: trimming the line takes them all, also a
// tab delimiter among them.
bool LeitorRegistros::soBrancosAteOFim(qsizetype i) const
{
    i = pularControles(m_t, i);
    return i >= m_t.size() || fimDeLinha(m_t[i]);
}

LeitorRegistros::Leitura LeitorRegistros::lerComAspas(QStringList &campos, qsizetype &depois,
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
                    return Leitura::Falta;
                campo += QStringView(m_t).sliced(i, q - i);
                i = q + 1;
                if (i >= n || m_t[i] != u'"')
                    break;
                campo += u'"';
                ++i;
            }
            lidos << campo;
            if (entreAspas)
                *entreAspas << true;
            if (i < n && m_t[i] == m_d && !soBrancosAteOFim(i)) {
                ++i;
                continue;
            }
            i = pularControles(m_t, i);
            if (i < n && !fimDeLinha(m_t[i]))
                return Leitura::SemAspas;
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
            lidos << campo;
            i = j + 1;
            continue;
        }
        // The last field loses the blanks (tabs included) that end the line.
        qsizetype k = campo.size();
        while (k > 0 && controle(campo[k - 1]))
            --k;
        campo.truncate(k);
        lidos << campo;
        i = pularControles(m_t, j);
        break;
    }
    campos = lidos;
    depois = depoisDaQuebra(m_t, i);
    return Leitura::Ok;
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
        const QString celula = g.cell(r, c);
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
            const QString t = g.cell(r, c);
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
