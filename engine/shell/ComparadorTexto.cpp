#include "ComparadorTexto.h"

#include <QLocale>
#include <algorithm>
#include <vector>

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

bool ComparadorTexto::pesar(const QString &texto, std::string &pesos) const
{
    pesos.clear();
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
        if (c >= 128 || c == 0)
            return c != 0 && pesarAcentos(texto, pesos);
        if (m_peso[c] != 0)
            pesos += char(m_peso[c]);
        else if (!m_ignorado[c])
            return false;
    }
    return true;
}

bool ComparadorTexto::pesarAcentos(const QString &texto, std::string &pesos) const
{
    // The letters' weights, a 0, then one accent weight per letter (1 for none) followed by
    // the weights of its marks. A plain text needs no second part: its accents are all 1, below
    // anything a text of the same letters with a mark has.
    pesos.clear();
    thread_local std::string acentos;
    acentos.clear();
    for (const QChar ch : texto) {
        const char16_t c = ch.unicode();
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
            return pesarDecomposto(texto.normalized(QString::NormalizationForm_D), pesos);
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

ComparadorTexto::Chave ComparadorTexto::chave(const QString &texto) const
{
    Chave k;
    k.texto = texto;
    k.tabela = pesar(texto, k.pesos);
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
    if (pesar(a, pa) && pesar(b, pb))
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
    if (a.tabela && pesar(b, pb))
        return a.pesos.compare(pb);
    return m_collator.compare(a.texto, b);
}
