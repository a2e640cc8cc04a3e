#include "ListaFiltro.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {

using FormaRegra = ListaFiltro::Regra;

// The shortened entry and its kind; `regra` must already be lowercase.
FormaRegra formaDaRegra(const QString &regra)
{
    if (regra.endsWith(u'*'))
        return {FormaRegra::Prefixo, regra.left(regra.size() - 1)};
    if (regra.startsWith(u'*'))
        return {FormaRegra::Sufixo, regra.mid(1)};
    return {FormaRegra::Contem, regra};
}

// `email` and the rule text are lowercase.
bool casa(const QString &email, const FormaRegra &r)
{
    const QString &texto = r.texto;
    switch (r.tipo) {
    case FormaRegra::Prefixo: return email.startsWith(texto);
    case FormaRegra::Sufixo: return email.endsWith(texto);
    case FormaRegra::Contem: return email.contains(texto);
    }
    return false;
}

bool emBranco(const QString &s)
{
    return s.trimmed().isEmpty();
}

} // namespace

bool casaComRegra(const QString &email, const QString &regra, QString &gErro)
{
    const FormaRegra forma = formaDaRegra(regra.toLower());
    if (!casa(email.toLower(), forma))
        return false;
    gErro = QStringLiteral("caiu na regra ") + forma.texto;
    return true;
}

void ListaFiltro::definir(const QStringList &entradas)
{
    m_entradas.clear();
    m_regras.clear();
    m_minusculas.clear();
    acrescentar(entradas);
}

void ListaFiltro::acrescentar(const QStringList &entradas)
{
    for (const QString &e : entradas) {
        if (emBranco(e))
            continue;
        const QString minuscula = e.toLower();
        if (m_minusculas.contains(minuscula))
            continue;
        m_minusculas.insert(minuscula);
        m_entradas << e;
    }
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_entradas.begin(), m_entradas.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    m_regras.clear();
    m_regras.reserve(std::size_t(m_entradas.size()));
    for (const QString &e : std::as_const(m_entradas))
        m_regras.push_back(formaDaRegra(e.toLower()));
}

bool ListaFiltro::casaComLista(const QString &email, QString &gErro) const
{
    const QString minusculo = email.toLower();
    for (std::size_t i = 0; i < m_regras.size(); ++i) {
        if (casa(minusculo, m_regras[i])) {
            gErro = QStringLiteral(" (") + m_entradas[qsizetype(i)] + u')';
            return true;
        }
    }
    return false;
}

bool ListaFiltro::contem(const QString &texto) const
{
    return m_minusculas.contains(texto.toLower());
}
