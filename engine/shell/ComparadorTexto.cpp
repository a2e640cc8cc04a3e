#include "ComparadorTexto.h"

#include <QLocale>
#include <algorithm>
#include <vector>

ComparadorTexto::ComparadorTexto() : m_collator(QLocale(QLocale::Portuguese, QLocale::Brazil))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator ranks the characters itself, so the table follows whatever ICU decides.
    // Characters it ignores (they would vanish from a comparison) stay out of the table.
    std::vector<QString> caracteres;
    caracteres.emplace_back(QChar(u'\t'));
    for (char16_t c = 0x20; c < 0x7f; ++c)
        caracteres.emplace_back(QChar(c));
    const QString base = QStringLiteral("a");
    std::erase_if(caracteres,
                  [&](const QString &c) { return m_collator.compare(base + c, base) == 0; });
    std::stable_sort(caracteres.begin(), caracteres.end(), [&](const QString &a, const QString &b) {
        return m_collator.compare(a, b) < 0;
    });
    unsigned char peso = 0;
    for (std::size_t i = 0; i < caracteres.size(); ++i) {
        if (i == 0 || m_collator.compare(caracteres[i - 1], caracteres[i]) != 0)
            ++peso;
        m_peso[caracteres[i].front().unicode()] = peso;
    }
}

bool ComparadorTexto::pesar(const QString &texto, std::string &pesos) const
{
    pesos.resize(std::size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c >= 128 || m_peso[c] == 0)
            return false;
        pesos[std::size_t(i)] = char(m_peso[c]);
    }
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
    thread_local std::string pa;
    thread_local std::string pb;
    if (pesar(a, pa) && pesar(b, pb))
        return pa.compare(pb);
    return m_collator.compare(a, b);
}

int ComparadorTexto::compare(const Chave &a, const Chave &b) const
{
    if (a.tabela && b.tabela)
        return a.pesos.compare(b.pesos);
    return m_collator.compare(a.texto, b.texto);
}
