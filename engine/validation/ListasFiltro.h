#pragma once

#include "ListaFiltro.h"

#include <array>

class FilterChain;

enum class QualLista { Regras, Armadilhas, Paises, NomesRaros, SitesIgnorados };

// The five filter lists of the validation, each with its file in "dados/config". They do not
// exist for the chain until they are loaded (the definitions screen loads them).
class ListasFiltro {
public:
    ListaFiltro gRegras;
    ListaFiltro gTraps;
    ListaFiltro gFiltroPaises;
    ListaFiltro gNomesRaros;
    ListaFiltro gSitesIgnorados;

    static QString nomeArquivo(QualLista qual);
    // The folders where the lists ("dados/config") and the editors' lists ("dados/listas")
    // keep their files.
    static void criarPastas();
    static QString caminho(QualLista qual);
    ListaFiltro &lista(QualLista qual);

    // Loads one list from its file; a missing or unreadable file leaves it empty. A file that
    // is no list (too large, not text) leaves it empty as well, with a warning that says so.
    void carregar(QualLista qual);
    void carregarTodas();
    // Loads the lists not loaded yet (the definitions screen may have been closed halfway).
    void carregarFaltantes();
    bool carregadas() const { return m_carregadas; }
    bool carregada(QualLista qual) const { return m_carregada[std::size_t(qual)]; }

    // Points the chain at the lists (only once they are loaded).
    void ligar(FilterChain &chain) const;

    // How the definitions screen reports a list's size: "itens: " + the count.
    static QString legendaTamanho(const ListaFiltro &lista);

private:
    bool m_carregadas = false;
    std::array<bool, 5> m_carregada{};
};
