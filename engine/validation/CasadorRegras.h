#pragma once

#include <QString>
#include <cstdint>
#include <vector>

// Matches an address against every entry of a rule list in one pass (an Aho-Corasick
// automaton over the entries' texts), so a list of thousands of entries costs about as much
// as one. Reports the entry that comes first in the list's order, as a scan entry by entry
// would.
//
// The trie keeps only the edges it has, children of a node side by side and sorted by their
// character, with failure links instead of a full transition table: memory grows with the
// number of characters in the list, whatever script they come from.
//
// Read by several threads at once (a list's copies share it), it takes whole cache lines, so no
// other object that some thread keeps changing lies in the lines it reads at every step.
class alignas(64) CasadorRegras {
public:
    enum Tipo { Prefixo, Sufixo, Contem };
    struct Regra {
        Tipo tipo;
        QString texto; // lowercase, without its asterisk
    };

    CasadorRegras() = default;
    // Throws ErroTarvimel for a list of more than about four billion characters.
    explicit CasadorRegras(const std::vector<Regra> &regras);

    // Index of the first rule (in the order given) that matches `email`, which must already
    // be lowercase; -1 when none does.
    int primeiraQueCasa(const QString &email) const;
    // Whether one of the rules is exactly this one (same kind, same text).
    bool tem(const Regra &regra) const { return tem(regra.tipo, regra.texto); }
    bool tem(Tipo tipo, QStringView texto) const;

private:
    // The rules whose text ends at one node: the first of each kind, -1 for none.
    struct Saida {
        int prefixo = -1;
        int sufixo = -1;
        int contem = -1;
        qsizetype comprimento = 0; // of the text, for the prefix rule and the exact look-up
        int32_t proxima = -1;      // the next node's Saida down the failure chain

        int &primeira(Tipo tipo)
        {
            return tipo == Prefixo ? prefixo : tipo == Sufixo ? sufixo : contem;
        }
        int primeira(Tipo tipo) const { return const_cast<Saida *>(this)->primeira(tipo); }
    };

    // The child of a node by a character; 0 when there is none.
    uint32_t filho(uint32_t no, char16_t c) const;
    // The move of the automaton: the child, or the child of the nearest node down the failure
    // chain that has one, or the root.
    uint32_t proximo(uint32_t no, char16_t c) const;

    // Rules with an empty text match every address; m_sempre is the first of them.
    Saida m_vazias;
    int m_sempre = -1;
    // Nodes are numbered breadth first, so the children of node n are the nodes
    // m_primeiroFilho[n] .. m_primeiroFilho[n + 1] - 1, sorted by m_rotulo, the character on
    // the edge into each. Node 0 is the root.
    std::vector<char16_t> m_rotulo;
    std::vector<uint32_t> m_primeiroFilho;
    std::vector<uint32_t> m_falha;
    // The nearest node down the failure chain (the node itself first) where a rule ends, as
    // an index in m_saidas, -1 when there is none. Few nodes have one, so only those are
    // kept: bit n of m_comSaida tells whether node n has one, and it is in m_cadeiaSaida after
    // those of the nodes before n (m_postoSaida counts them up to each word of bits).
    int32_t saidaDe(uint32_t no) const;
    std::vector<uint64_t> m_comSaida;
    std::vector<uint32_t> m_postoSaida;
    std::vector<int32_t> m_cadeiaSaida;
    std::vector<Saida> m_saidas;

    // Whole moves of the first m_densos nodes: m_movimento[n * m_colunas + m_colunaAscii[c]]
    // for an ASCII character c, the node moved to, with kTemSaida set when a rule is found
    // there (saidaDe is not -1), so a step that finds none reads nothing else. Bounded, so a big
    // list costs no more than a small one here.
    static constexpr std::size_t kMaxCelulasDensas = 256 * 1024;
    static constexpr uint32_t kTemSaida = uint32_t(1) << 31;
    int16_t m_colunaAscii[128] = {}; // -1 for a character no rule has
    uint32_t m_colunas = 0;
    uint32_t m_densos = 0;
    std::vector<uint32_t> m_movimento;
};
