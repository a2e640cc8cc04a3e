#include "ListaFiltro.h"

#include "shell/Erro.h"
#include "shell/Util.h"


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
    acrescentar(entradas);
}

void ListaFiltro::acrescentar(const QStringList &entradas)
{
    QStringList todas = m_entradas;
    for (const QString &e : entradas) {
        if (!emBranco(e))
            todas << e;
    }
    m_entradas = ordenarSemDuplicados(todas);
    reconstruir();
}

void ListaFiltro::reconstruir()
{
    std::vector<CasadorRegras::Regra> regras;
    regras.reserve(std::size_t(m_entradas.size()));
    m_minusculas.clear();
    for (const QString &e : std::as_const(m_entradas)) {
        const QString minuscula = e.toLower();
        m_minusculas.insert(minuscula);
        regras.push_back(formaDaRegra(minuscula));
    }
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
