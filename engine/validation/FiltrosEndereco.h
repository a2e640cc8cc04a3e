#pragma once

#include "FilterChain.h"
#include "ListaFiltro.h"
#include "ValidacaoEmpirica.h"

#include <QString>
#include <optional>

// What the address filters decided on an address: the first that rejects it, with its reason.
struct VereditoEndereco {
    enum Filtro : quint8 { Nenhum, Sintaxe, Regras, Armadilhas, Paises, Empirico, NomesRaros };
    Filtro filtro = Nenhum;
    QString motivo; // empty when none rejects

    // Moves the counters the chain moves when this filter rejects.
    void contar(ContadoresValidacao &contadores) const;
};

// The filters of the chain that look at nothing but the address itself (syntax, custom rules,
// spam traps, country endings, the empirical filter, rare names), in the chain's order; lists
// that are not set are skipped. What they decide depends on the address alone, so it can be
// worked out apart from the chain, which counts it and goes on with the filters after them.
struct FiltrosEndereco {
    ChavesFiltro chaves;
    const ListaFiltro *regras = nullptr;
    const ListaFiltro *traps = nullptr;
    const ListaFiltro *paises = nullptr;
    const ListaFiltro *nomesRaros = nullptr;
    FiltroEmpirico *empirico = nullptr;

    // Over a normalised, non-blank address. `gErro` gets the detail of the filter that rejects,
    // as the chain's own does. Throws on unexpected errors.
    VereditoEndereco avaliar(const QString &email, bool comPadroes, QString &gErro) const;
    // Some filter past the syntax is on: avaliar passes every address of good syntax otherwise.
    bool alemDaSintaxe() const
    {
        return (chaves.regras && regras) || (chaves.armadilhas && traps) ||
               (chaves.internacional && paises) || (chaves.empirico && empirico) ||
               (chaves.nomesRaros && nomesRaros);
    }
};

// A chain's address filters as they are at one moment, for use on another thread while the chain
// works on: the switches and lists are copies (a list's copy shares its automaton), so the chain's
// own may be changed or reloaded meanwhile. It takes whole cache lines, so what the chain's thread
// changes never lies in the lines the other thread reads.
class alignas(64) CopiaFiltrosEndereco {
public:
    explicit CopiaFiltrosEndereco(const FilterChain &chain);
    CopiaFiltrosEndereco(const CopiaFiltrosEndereco &) = delete;
    CopiaFiltrosEndereco &operator=(const CopiaFiltrosEndereco &) = delete;

    // False when the chain's empirical filter is not one known to keep no state of its own:
    // then it may only run on the chain's thread.
    bool disponivel() const { return m_disponivel; }
    // The verdict on an address of a single-address check, normalised (FilterChain::normalizar)
    // and not blank; nothing when it could not be worked out (the chain then decides as usual).
    std::optional<VereditoEndereco> avaliar(const QString &normal) const;
    // The verdict on the address of a line as read (`texto`), normalised into `normal` when that
    // is null: 1 + the filter that rejects it (VereditoEndereco::Filtro, Nenhum when none does),
    // with its reason in `motivo`; 0 when the address is blank or the verdict could not be worked
    // out. A small number, so a line read ahead carries it in a byte.
    quint8 decidir(const QString &texto, QString &normal, QString &motivo) const noexcept;

private:
    ListaFiltro m_regras;
    ListaFiltro m_traps;
    ListaFiltro m_paises;
    ListaFiltro m_nomesRaros;
    mutable ValidacaoEmpirica m_empirica;
    FiltrosEndereco m_filtros;
    bool m_disponivel = false;
};

// The chain's reason for the address of a line as read (`texto`), empty when it is valid or blank:
// it goes on from what CopiaFiltrosEndereco::decidir worked out (`codigo`, `normal`, `motivo`), or
// decides as validarEmail does when `codigo` is 0. `normal` ends up normalised either way.
QString validarDecidido(FilterChain &chain, const QString &texto, quint8 codigo, QString &normal,
                        QString &motivo);
