#pragma once

#include <QHash>
#include <QString>
#include <vector>

// Matches an address against every entry of a rule list in one pass (an Aho-Corasick
// automaton over the entries' texts), so a list of thousands of entries costs about as much
// as one. Reports the entry that comes first in the list's order, as a scan entry by entry
// would.
class CasadorRegras {
public:
    enum Tipo { Prefixo, Sufixo, Contem };
    struct Regra {
        Tipo tipo;
        QString texto; // lowercase, without its asterisk
    };

    CasadorRegras() = default;
    explicit CasadorRegras(const std::vector<Regra> &regras);

    // Index of the first rule (in the order given) that matches `email`, which must already
    // be lowercase; -1 when none does.
    int primeiraQueCasa(const QString &email) const;

private:
    int simbolo(char16_t c) const;

    std::vector<Regra> m_regras;
    int m_sempre = -1; // first rule with an empty text: it matches every address
    int m_simbolos = 0;
    int16_t m_ascii[128];
    QHash<char16_t, int> m_outros;
    // Node n's move on symbol s is m_transicao[n * m_simbolos + s].
    std::vector<int> m_transicao;
    // The rules whose text ends at node n: m_saidas[m_inicioSaidas[n] .. m_inicioSaidas[n+1]).
    std::vector<int> m_inicioSaidas;
    std::vector<int> m_saidas;
    // The nearest node down the failure chain (n itself included) that ends some rule.
    std::vector<int> m_comSaida;
    std::vector<int> m_proximaSaida; // from a node with rules, the next one down the chain
};
