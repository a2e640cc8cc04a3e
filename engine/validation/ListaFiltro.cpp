/*
 * Keeps a filter list as sorted text entries beside an automaton that matches them. Every change
 * of contents goes through acrescentar, which sorts the entries and then rebuilds the automaton,
 * so the two stay in step. Lookups lowercase the text and ask the automaton; loading and saving go
 * through the shared text file routines and carry the encoding along.
 */
#include "ListaFiltro.h"

#include "base/Erro.h"
#include "base/Util.h"

#include <QFileInfo>

namespace {

// The shortened entry and its kind, inside `regra`, which must already be lowercase.
struct FormaRegra {
    CasadorRegras::Tipo tipo;
    QStringView texto;
};

// The text returned is a view into `regra`, so the string behind it must outlive the result;
// callers hold the lowercased entry in a named variable for this reason.
FormaRegra formaDaRegra(QStringView regra)
{
    // The ending is tested first, so an entry with an asterisk at both ends is a prefix rule that
    // keeps the leading one: "*abc*" gives Prefixo with "*abc".
    if (regra.endsWith(u'*'))
        return {CasadorRegras::Prefixo, regra.chopped(1)};
    if (regra.startsWith(u'*'))
        return {CasadorRegras::Sufixo, regra.sliced(1)};
    return {CasadorRegras::Contem, regra};
}

// Any character beyond ASCII gives false, even one already lowercase such as "é"; contem then
// takes the slower path through toLower.
bool minusculaAscii(QStringView texto)
{
    for (const QChar c : texto) {
        if (c.unicode() >= 0x80 || (c >= u'A' && c <= u'Z'))
            return false;
    }
    return true;
}

bool emBranco(const QString &s)
{
    return s.trimmed().isEmpty();
}

} // namespace

bool casaComRegra(const QString &email, const QString &regra, QString &gErro)
{
    const QString minuscula = regra.toLower();
    const FormaRegra forma = formaDaRegra(minuscula);
    const QString e = email.toLower();
    bool casa = false;
    switch (forma.tipo) {
    case CasadorRegras::Prefixo: casa = e.startsWith(forma.texto); break;
    case CasadorRegras::Sufixo: casa = e.endsWith(forma.texto); break;
    case CasadorRegras::Contem: casa = e.contains(forma.texto); break;
    }
    if (casa)
        gErro = QStringLiteral("caiu na regra ") + forma.texto.toString();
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
    // Sorting must come before the rebuild, because the automaton's rule numbers are positions in
    // this list.
    m_entradas = ordenarSemDuplicados(todas);
    reconstruir();
}

void ListaFiltro::reconstruir()
{
    std::vector<CasadorRegras::Regra> regras;
    regras.reserve(std::size_t(m_entradas.size()));
    // Exactly one rule per entry, in list order: casaComLista uses the number of the rule that
    // matched as an index into m_entradas.
    for (const QString &e : std::as_const(m_entradas)) {
        const QString minuscula = e.toLower();
        const FormaRegra forma = formaDaRegra(minuscula);
        regras.push_back({forma.tipo, forma.texto.toString()});
    }
    // A new automaton replaces the pointer instead of altering the old one, which copies of this
    // list may still be reading.
    m_casador = std::make_shared<const CasadorRegras>(regras);
}

bool ListaFiltro::casaComLista(const QString &email, QString &gErro) const
{
    const int i = m_casador->primeiraQueCasa(email.toLower());
    if (i < 0)
        return false;
    gErro = QStringLiteral(" (") + m_entradas[i] + u')';
    return true;
}

bool ListaFiltro::contem(QStringView texto) const
{
    // Each entry has exactly one form, so the form tells the entry. Most texts asked about are
    // lowercase ASCII already: they are looked up where they are, without a copy.
    if (minusculaAscii(texto)) {
        const FormaRegra forma = formaDaRegra(texto);
        return m_casador->tem(forma.tipo, forma.texto);
    }
    const QString minuscula = texto.toString().toLower();
    const FormaRegra forma = formaDaRegra(minuscula);
    return m_casador->tem(forma.tipo, forma.texto);
}

QString ListaFiltro::carregarArquivo(const QString &caminho)
{
    m_codificacao = Codificacao::Ansi;
    // Emptying the list and resetting the encoding first means that each early return below leaves
    // an empty list behind.
    definir({});
    const qint64 bytes = QFileInfo(caminho).size();
    // A missing file reports size 0 and passes this test; the read below deals with it. A file of
    // exactly the limit is still read.
    if (bytes > kMaxBytes)
        return QStringLiteral("O arquivo \"%1\" tem %2 MB, mais do que uma lista de filtro pode "
                              "ter (%3 MB). A lista ficou vazia.")
            .arg(caminho)
            .arg(bytes / (1024 * 1024))
            .arg(kMaxBytes / (1024 * 1024));
    TextoLido lido;
    try {
        lido = lerArquivoTexto(caminho);
    } catch (const ErroTarvimel &) {
        return {};
    }
    // Text has no NUL characters; a list that has them is some other kind of file.
    for (const QString &linha : std::as_const(lido.linhas)) {
        if (linha.contains(QChar(u'\0')))
            return QStringLiteral("O arquivo \"%1\" não é uma lista de texto. A lista ficou vazia.")
                .arg(caminho);
    }
    definir(lido.linhas);
    // Set only once the contents are accepted, so a refused file leaves the default encoding.
    m_codificacao = lido.codificacao;
    return {};
}

void ListaFiltro::salvarArquivo(const QString &caminho) const
{
    gravarArquivoTexto(caminho, m_entradas, m_codificacao);
}
