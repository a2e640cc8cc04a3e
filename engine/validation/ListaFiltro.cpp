#include "ListaFiltro.h"

#include "shell/Erro.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

namespace {

// The shortened entry and its kind; `regra` must already be lowercase.
CasadorRegras::Regra formaDaRegra(const QString &regra)
{
    if (regra.endsWith(u'*'))
        return {CasadorRegras::Prefixo, regra.left(regra.size() - 1)};
    if (regra.startsWith(u'*'))
        return {CasadorRegras::Sufixo, regra.mid(1)};
    return {CasadorRegras::Contem, regra};
}

bool emBranco(const QString &s)
{
    return s.trimmed().isEmpty();
}

} // namespace

bool casaComRegra(const QString &email, const QString &regra, QString &gErro)
{
    const CasadorRegras::Regra forma = formaDaRegra(regra.toLower());
    const QString e = email.toLower();
    bool casa = false;
    switch (forma.tipo) {
    case CasadorRegras::Prefixo: casa = e.startsWith(forma.texto); break;
    case CasadorRegras::Sufixo: casa = e.endsWith(forma.texto); break;
    case CasadorRegras::Contem: casa = e.contains(forma.texto); break;
    }
    if (casa)
        gErro = QStringLiteral("caiu na regra ") + forma.texto;
    return casa;
}

void ListaFiltro::definir(const QStringList &entradas)
{
    m_entradas.clear();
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
    // Our users' lists are in Portuguese: one order for everyone, whatever the machine's locale.
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_entradas.begin(), m_entradas.end(),
                     [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    reconstruir();
}

void ListaFiltro::reconstruir()
{
    std::vector<CasadorRegras::Regra> regras;
    regras.reserve(std::size_t(m_entradas.size()));
    for (const QString &e : std::as_const(m_entradas))
        regras.push_back(formaDaRegra(e.toLower()));
    m_casador = CasadorRegras(regras);
}

bool ListaFiltro::casaComLista(const QString &email, QString &gErro) const
{
    const int i = m_casador.primeiraQueCasa(email.toLower());
    if (i < 0)
        return false;
    gErro = QStringLiteral(" (") + m_entradas[i] + u')';
    return true;
}

bool ListaFiltro::contem(const QString &texto) const
{
    return m_minusculas.contains(texto.toLower());
}

void ListaFiltro::carregarArquivo(const QString &caminho)
{
    try {
        const TextoLido lido = lerArquivoTexto(caminho);
        m_codificacao = lido.codificacao;
        definir(lido.linhas);
    } catch (const ErroTarvimel &) {
        m_codificacao = Codificacao::Ansi;
        definir({});
    }
}

void ListaFiltro::salvarArquivo(const QString &caminho) const
{
    gravarArquivoTexto(caminho, m_entradas, m_codificacao);
}
