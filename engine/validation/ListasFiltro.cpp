/*
 * Ties each of the five filter lists to its file and lends four of them to the validation chain.
 * carregar is the single way in: carregarTodas and carregarFaltantes both go through it, and it
 * records which lists were loaded. ligar then gives the chain pointers to the lists, which it does
 * only after the rules list has been loaded.
 */
#include "ListasFiltro.h"

#include "FilterChain.h"
#include "base/Ambiente.h"
#include "base/Mensagens.h"
#include "base/Util.h"

#include <QDir>

QString ListasFiltro::nomeArquivo(QualLista qual)
{
    switch (qual) {
    case QualLista::Regras: return QStringLiteral("local_regras.filter");
    case QualLista::Armadilhas: return QStringLiteral("sys_armadilhas.filter");
    case QualLista::Paises: return QStringLiteral("sys_paises.filter");
    case QualLista::NomesRaros: return QStringLiteral("sys_nomesraros.filter");
    case QualLista::SitesIgnorados: return QStringLiteral("local_sitesignorados.filter");
    }
    return {};
}

void ListasFiltro::criarPastas()
{
    QDir pasta(pastaPrograma());
    pasta.mkpath(QStringLiteral("dados/config"));
    pasta.mkpath(QStringLiteral("dados/listas"));
}

QString ListasFiltro::caminho(QualLista qual)
{
    return caminhoPrograma(QStringLiteral("dados/config/") + nomeArquivo(qual));
}

ListaFiltro &ListasFiltro::lista(QualLista qual)
{
    switch (qual) {
    case QualLista::Regras: return gRegras;
    case QualLista::Armadilhas: return gTraps;
    case QualLista::Paises: return gFiltroPaises;
    case QualLista::NomesRaros: return gNomesRaros;
    case QualLista::SitesIgnorados: return gSitesIgnorados;
    }
    return gRegras;
}

void ListasFiltro::carregar(QualLista qual)
{
    const QString problema = lista(qual).carregarArquivo(caminho(qual));
    // Marked even when the file was missing or refused, so carregarFaltantes does not try it again
    // or repeat the warning.
    m_carregada[std::size_t(qual)] = true;
    if (!problema.isEmpty())
        exibirAviso(problema);
    // Validation asks for the rules list before it starts: loaded one by one, as the
    // definitions screen does it, the lists exist from the rules on.
    if (qual == QualLista::Regras)
        m_carregadas = true;
}

namespace {
constexpr QualLista kTodas[] = {QualLista::Regras, QualLista::Armadilhas, QualLista::Paises,
                                QualLista::NomesRaros, QualLista::SitesIgnorados};
} // namespace

void ListasFiltro::carregarTodas()
{
    for (QualLista q : kTodas)
        carregar(q);
}

void ListasFiltro::carregarFaltantes()
{
    for (QualLista q : kTodas) {
        if (!carregada(q))
            carregar(q);
    }
}

// The chain gets pointers to this object's members, so this object must outlive their use, and a
// later reload shows through them without linking again. Before loading, the chain's pointers are
// left as they were. The ignored sites list is not handed over here.
void ListasFiltro::ligar(FilterChain &chain) const
{
    if (!m_carregadas)
        return;
    chain.gRegras = &gRegras;
    chain.gTraps = &gTraps;
    chain.gFiltroPaises = &gFiltroPaises;
    chain.gNomesRaros = &gNomesRaros;
}

QString ListasFiltro::legendaTamanho(const ListaFiltro &lista)
{
    return QStringLiteral("itens: ") + formatarContador(lista.tamanho());
}
