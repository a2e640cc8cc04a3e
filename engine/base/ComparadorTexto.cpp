#include "ComparadorTexto.h"

#include "Util.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A character of a UTF-16 or a Latin-1 text.
char16_t unidade(QChar c)
{
    return c.unicode();
}

char16_t unidade(char c)
{
    return uchar(c);
}

} // namespace

ComparadorTexto::ComparadorTexto() : m_collator(QLocale(QLocale::Portuguese, QLocale::Brazil))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator ranks the characters itself, so the table follows whatever ICU decides.
    // Characters it ignores (control characters, the tab) are skipped as it skips them.
    std::vector<QString> caracteres;
    for (char16_t c = 1; c < 128; ++c)
        caracteres.emplace_back(QChar(c));
    const QString base = QStringLiteral("a");
    std::erase_if(caracteres, [&](const QString &c) {
        if (m_collator.compare(base + c, base) != 0)
            return false;
        m_ignorado[c.front().unicode()] = true;
        return true;
    });
    std::stable_sort(caracteres.begin(), caracteres.end(), [&](const QString &a, const QString &b) {
        return m_collator.compare(a, b) < 0;
    });
    unsigned char peso = 0;
    for (std::size_t i = 0; i < caracteres.size(); ++i) {
        if (i == 0 || m_collator.compare(caracteres[i - 1], caracteres[i]) != 0)
            ++peso;
        m_peso[caracteres[i].front().unicode()] = peso;
    }

    // The accents: "a" with each mark, in the collator's order; a mark it ignores stays out.
    std::vector<QString> marcas;
    for (char16_t m = 0x300; m < 0x370; ++m) {
        const QString comMarca = base + QChar(m);
        if (m_collator.compare(comMarca, base) > 0)
            marcas.push_back(comMarca);
    }
    std::stable_sort(marcas.begin(), marcas.end(), [&](const QString &a, const QString &b) {
        return m_collator.compare(a, b) < 0;
    });
    unsigned char pesoMarca = 1;
    for (std::size_t i = 0; i < marcas.size(); ++i) {
        if (i == 0 || m_collator.compare(marcas[i - 1], marcas[i]) != 0)
            ++pesoMarca;
        m_marca[marcas[i][1].unicode() - 0x300] = pesoMarca;
    }

    // Accented letters as their decomposition weighs them, so most texts need no decomposing.
    for (char16_t c = kPrimeiraLatina; c < kAposLatinas; ++c) {
        std::string pesos;
        const QString d = QString(QChar(c)).normalized(QString::NormalizationForm_D);
        // One letter and its marks: its weights read [letter, 0, 1, marks...].
        if (d.size() >= 2 && pesarDecomposto(d, pesos) && pesos.size() >= 3 && pesos[1] == 0)
            m_latina[c - kPrimeiraLatina] = pesos.substr(0, 1) + pesos.substr(3);
    }
}

template <typename Texto> bool ComparadorTexto::pesar(Texto texto, std::string &pesos) const
{
    pesos.clear();
    for (const auto ch : texto) {
        const char16_t c = unidade(ch);
        if (c >= 128 || c == 0)
            return c != 0 && pesarAcentos(texto, pesos);
        if (m_peso[c] != 0)
            pesos += char(m_peso[c]);
        else if (!m_ignorado[c])
            return false;
    }
    return true;
}

template <typename Texto> bool ComparadorTexto::pesarAcentos(Texto texto, std::string &pesos) const
{
    // The letters' weights, a 0, then one accent weight per letter (1 for none) followed by
    // the weights of its marks. A plain text needs no second part: its accents are all 1, below
    // anything a text of the same letters with a mark has.
    pesos.clear();
    thread_local std::string acentos;
    acentos.clear();
    for (const auto ch : texto) {
        const char16_t c = unidade(ch);
        if (c < 128 && m_peso[c] != 0) {
            pesos += char(m_peso[c]);
            acentos += char(1);
        } else if (c > 0 && c < 128 && m_ignorado[c]) {
            continue;
        } else if (c >= kPrimeiraLatina && c < kAposLatinas &&
                   !m_latina[c - kPrimeiraLatina].empty()) {
            const std::string &d = m_latina[c - kPrimeiraLatina];
            pesos += d[0];
            acentos += char(1);
            acentos.append(d, 1);
        } else {
            // Loose marks are put in their canonical order by decomposing the whole text.
            return pesarDecomposto(texto.toString().normalized(QString::NormalizationForm_D),
                                   pesos);
        }
    }
    pesos += char(0);
    pesos += acentos;
    return true;
}

bool ComparadorTexto::pesarDecomposto(const QString &decomposto, std::string &pesos) const
{
    pesos.clear();
    std::string acentos;
    for (const QChar ch : decomposto) {
        const char16_t c = ch.unicode();
        if (c < 128 && m_peso[c] != 0) {
            pesos += char(m_peso[c]);
            acentos += char(1);
        } else if (c > 0 && c < 128 && m_ignorado[c]) {
            continue;
        } else if (c >= 0x300 && c < 0x370 && m_marca[c - 0x300] != 0 && !acentos.empty()) {
            acentos += char(m_marca[c - 0x300]);
        } else {
            return false;
        }
    }
    pesos += char(0);
    pesos += acentos;
    return true;
}

template <typename Texto> bool ComparadorTexto::acrescentar(std::string &destino, Texto texto) const
{
    // An empty text is 0, before anything else (even a text the collator wholly ignores); any
    // other is its weights raised by 2 and ended by 1, which is below every raised weight, so a
    // key that begins another comes first and keys set one after the other compare in turn.
    if (texto.isEmpty()) {
        destino += char(0);
        return true;
    }
    thread_local std::string pesos;
    if (!pesar(texto, pesos))
        return false;
    const std::size_t antes = destino.size();
    destino.resize(antes + pesos.size() + 1);
    char *d = destino.data() + antes;
    for (const char p : pesos)
        *d++ = char(uchar(p) + 2);
    *d = char(1);
    return true;
}

bool ComparadorTexto::acrescentarChave(std::string &destino, QStringView texto) const
{
    return acrescentar(destino, texto);
}

bool ComparadorTexto::acrescentarChave(std::string &destino, QLatin1StringView texto) const
{
    return acrescentar(destino, texto);
}

ComparadorTexto::Chave ComparadorTexto::chave(const QString &texto) const
{
    Chave k;
    k.texto = texto;
    k.tabela = pesar(QStringView(texto), k.pesos);
    if (!k.tabela)
        k.pesos = std::string();
    return k;
}

int ComparadorTexto::compare(const QString &a, const QString &b) const
{
    // As QCollator: an empty text comes before any other, even one the collator ignores.
    if (a.isEmpty() || b.isEmpty())
        return int(!a.isEmpty()) - int(!b.isEmpty());
    thread_local std::string pa;
    thread_local std::string pb;
    if (pesar(QStringView(a), pa) && pesar(QStringView(b), pb))
        return pa.compare(pb);
    return m_collator.compare(a, b);
}

int ComparadorTexto::compare(const Chave &a, const Chave &b) const
{
    if (a.texto.isEmpty() || b.texto.isEmpty())
        return int(!a.texto.isEmpty()) - int(!b.texto.isEmpty());
    if (a.tabela && b.tabela)
        return a.pesos.compare(b.pesos);
    return m_collator.compare(a.texto, b.texto);
}

int ComparadorTexto::compare(const Chave &a, const QString &b) const
{
    if (a.texto.isEmpty() || b.isEmpty())
        return int(!a.texto.isEmpty()) - int(!b.isEmpty());
    thread_local std::string pb;
    if (a.tabela && pesar(QStringView(b), pb))
        return a.pesos.compare(pb);
    return m_collator.compare(a.texto, b);
}

namespace {

// Below this many entries a second thread costs more than it saves.
constexpr std::size_t kMetadeMinima = 50000;

// Runs `primeira` on a second thread while `segunda` runs on this one; false, having run
// neither, when no thread is to be had. An exception in either is thrown here once both end.
bool emDuasLinhas(const std::function<void()> &primeira, const std::function<void()> &segunda)
{
    std::exception_ptr erroOutra;
    std::thread outra;
    try {
        outra = std::thread([&] {
            try {
                primeira();
            } catch (...) {
                erroOutra = std::current_exception();
            }
        });
    } catch (const std::system_error &) {
        return false;
    }
    std::exception_ptr erro;
    try {
        segunda();
    } catch (...) {
        erro = std::current_exception();
    }
    outra.join();
    if (erro)
        std::rethrow_exception(erro);
    if (erroOutra)
        std::rethrow_exception(erroOutra);
    return true;
}

} // namespace

void ChavesOrdenacao::reservar(qsizetype entradas, qsizetype bytes)
{
    reservarGrande(m_partes.back().inicios, std::size_t(entradas));
    reservarGrande(m_partes.back().bytes, std::size_t(bytes));
}

int ChavesOrdenacao::size() const
{
    std::size_t n = 0;
    for (const Parte &p : m_partes)
        n += p.inicios.size();
    return int(n);
}

bool ChavesOrdenacao::montar(int n, const std::function<bool(int, std::string &)> &chave)
{
    const int metade = std::size_t(n) / 2 >= kMetadeMinima ? n / 2 : n;
    m_partes.assign(metade < n ? 2 : 1, Parte{});
    // Room reserved generously: room never touched costs nothing, growing costs copies.
    const auto fazer = [&](Parte &parte, int de, int ate) {
        reservarGrande(parte.inicios, std::size_t(ate - de));
        reservarGrande(parte.bytes, std::size_t(ate - de) * 128);
        for (int i = de; i < ate; ++i) {
            parte.inicios.push_back(qsizetype(parte.bytes.size()));
            if (!chave(i, parte.bytes))
                return false;
        }
        return true;
    };
    if (metade < n) {
        bool primeira = false;
        bool segunda = false;
        if (emDuasLinhas([&] { primeira = fazer(m_partes[0], 0, metade); },
                         [&] { segunda = fazer(m_partes[1], metade, n); }))
            return primeira && segunda;
        m_partes.assign(1, Parte{});
    }
    return fazer(m_partes[0], 0, n);
}

std::string_view ChavesOrdenacao::chave(int i) const
{
    std::size_t k = std::size_t(i);
    const Parte *parte = &m_partes.front();
    while (k >= parte->inicios.size()) {
        k -= parte->inicios.size();
        ++parte;
    }
    const qsizetype inicio = parte->inicios[k];
    const qsizetype fim =
        k + 1 < parte->inicios.size() ? parte->inicios[k + 1] : qsizetype(parte->bytes.size());
    return std::string_view(parte->bytes.data() + inicio, std::size_t(fim - inicio));
}

std::vector<int> ChavesOrdenacao::ordem() const
{
    // Most comparisons are settled by the first 24 bytes, held in the item itself as three
    // numbers (list texts often share their first eight or sixteen: names, then digits); only
    // equal beginnings look at the block.
    constexpr std::size_t kPartes = 3;
    constexpr std::size_t kParte = sizeof(quint64);
    constexpr std::size_t kInicio = kPartes * kParte;
    struct Item {
        std::array<quint64, kPartes> inicio;
        int entrada;
    };
    std::vector<Item> itens;
    reservarGrande(itens, std::size_t(size()));
    itens.resize(std::size_t(size()));
    const auto antes = [this](const Item &a, const Item &b) {
        // Word by word: comparing the arrays whole calls memcmp, most of the sort's time.
        for (std::size_t w = 0; w < kPartes; ++w) {
            if (a.inicio[w] != b.inicio[w])
                return a.inicio[w] < b.inicio[w];
        }
        // Equal beginnings (short keys padded with zeros): a key that ends there comes first.
        const std::string_view ka = chave(a.entrada);
        const std::string_view kb = chave(b.entrada);
        if (ka.size() > kInicio && kb.size() > kInicio) {
            const int d = ka.substr(kInicio).compare(kb.substr(kInicio));
            if (d != 0)
                return d < 0;
        } else if (ka.size() != kb.size()) {
            return ka.size() < kb.size();
        }
        return a.entrada < b.entrada;
    };
    // Each part of the items is filled and sorted by the thread that sorts it.
    const auto ordenar = [&](std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i) {
            const std::string_view k = chave(int(i));
            Item &it = itens[i];
            it.inicio.fill(0);
            for (std::size_t b = 0; b < kInicio; ++b)
                it.inicio[b / kParte] =
                    (it.inicio[b / kParte] << 8) | (b < k.size() ? uchar(k[b]) : 0u);
            it.entrada = int(i);
        }
        std::sort(itens.begin() + std::ptrdiff_t(de), itens.begin() + std::ptrdiff_t(ate), antes);
    };
    const std::size_t meio = itens.size() / 2;
    std::vector<int> r;
    reservarGrande(r, itens.size());
    if (meio >= kMetadeMinima &&
        emDuasLinhas([&] { ordenar(0, meio); }, [&] { ordenar(meio, itens.size()); })) {
        // Merged straight into the entries: a second array of items would cost its room.
        auto a = itens.cbegin();
        auto b = itens.cbegin() + std::ptrdiff_t(meio);
        const auto fimA = b;
        while (a != fimA && b != itens.cend())
            r.push_back(antes(*b, *a) ? (b++)->entrada : (a++)->entrada);
        for (; a != fimA; ++a)
            r.push_back(a->entrada);
        for (; b != itens.cend(); ++b)
            r.push_back(b->entrada);
        return r;
    }
    ordenar(0, itens.size());
    for (const Item &it : itens)
        r.push_back(it.entrada);
    return r;
}
