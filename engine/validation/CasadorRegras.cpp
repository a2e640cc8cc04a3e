#include "CasadorRegras.h"

#include "base/Erro.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>
#include <utility>

namespace {

bool antesEmCodigo(QStringView a, QStringView b)
{
    return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(),
                                        b.utf16() + b.size());
}

} // namespace

CasadorRegras::CasadorRegras(const std::vector<Regra> &regras)
{
    // The texts in code-unit order. Walked in that order, each text adds to the trie only what
    // it does not share with the one before, and within one depth the new nodes come in the
    // order of their paths: breadth-first numbers can be handed out as the texts go by, which
    // puts the children of a node side by side, sorted.
    std::vector<int> ordem;
    for (std::size_t i = 0; i < regras.size(); ++i) {
        if (!regras[i].texto.isEmpty()) {
            ordem.push_back(int(i));
        } else {
            int &primeira = m_vazias.primeira(regras[i].tipo);
            if (primeira < 0)
                primeira = int(i);
            if (m_sempre < 0)
                m_sempre = int(i);
        }
    }
    if (ordem.empty())
        return;
    std::sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const QString &ta = regras[std::size_t(a)].texto;
        const QString &tb = regras[std::size_t(b)].texto;
        return antesEmCodigo(ta, tb) || (ta == tb && a < b);
    });
    const auto comum = [](QStringView a, QStringView b) {
        const qsizetype limite = std::min(a.size(), b.size());
        qsizetype n = 0;
        while (n < limite && a[n] == b[n])
            ++n;
        return n;
    };

    // Nodes per depth: a text adds one at each depth past what it shares with the previous.
    std::vector<uint32_t> proximo(2, 0); // then the next free number of each depth
    std::size_t nos = 1;
    QStringView anterior;
    for (const int r : ordem) {
        const QStringView t = regras[std::size_t(r)].texto;
        const qsizetype c = comum(anterior, t);
        if (std::size_t(t.size()) + 2 > proximo.size())
            proximo.resize(std::size_t(t.size()) + 2, 0);
        ++proximo[std::size_t(c) + 1];
        --proximo[std::size_t(t.size()) + 1];
        nos += std::size_t(t.size() - c);
        anterior = t;
    }
    // Node numbers take 31 bits (see kTemSaida); list files are kept far below that.
    if (nos >= kTemSaida)
        throw ErroTarvimel(QStringLiteral("A lista de regras é grande demais."));
    std::partial_sum(proximo.begin(), proximo.end(), proximo.begin()); // nodes at each depth
    uint32_t inicio = 1;
    for (std::size_t d = 1; d < proximo.size(); ++d)
        inicio += std::exchange(proximo[d], inicio);
    proximo[0] = 0;

    constexpr uint32_t kSemFilho = std::numeric_limits<uint32_t>::max();
    m_rotulo.assign(nos, 0);
    m_primeiroFilho.assign(nos + 1, kSemFilho);
    std::vector<std::pair<uint32_t, int32_t>> proprias; // (node, its Saida)
    std::vector<uint32_t> caminho{0};                   // the nodes of the current text, by depth
    anterior = {};
    for (const int r : ordem) {
        const QStringView t = regras[std::size_t(r)].texto;
        const qsizetype c = comum(anterior, t);
        caminho.resize(std::size_t(c) + 1);
        for (qsizetype k = c; k < t.size(); ++k) {
            const uint32_t novo = proximo[std::size_t(k) + 1]++;
            m_rotulo[novo] = t[k].unicode();
            uint32_t &primeiro = m_primeiroFilho[caminho.back()];
            if (primeiro == kSemFilho)
                primeiro = novo;
            caminho.push_back(novo);
        }
        // Rules of one text (of different kinds) come one after the other.
        if (c < t.size() || t.size() != anterior.size()) {
            proprias.emplace_back(caminho.back(), int32_t(m_saidas.size()));
            m_saidas.push_back({});
            m_saidas.back().comprimento = t.size();
        }
        anterior = t;
        int &primeira = m_saidas.back().primeira(regras[std::size_t(r)].tipo);
        if (primeira < 0 || r < primeira)
            primeira = r;
    }
    std::vector<uint32_t>().swap(caminho);
    std::vector<uint32_t>().swap(proximo);
    std::sort(proprias.begin(), proprias.end());
    // A node without children gets an empty range where the next node's children begin.
    m_primeiroFilho[nos] = uint32_t(nos);
    for (std::size_t n = nos; n-- > 0;) {
        if (m_primeiroFilho[n] == kSemFilho)
            m_primeiroFilho[n] = m_primeiroFilho[n + 1];
    }

    // Failure links, breadth first: a node's failure is shallower, so it is complete by then,
    // and so are the rules found down its chain. The nodes come in increasing order, so their
    // bits and the compact array of chains fill from the front.
    m_falha.assign(nos, 0);
    m_comSaida.assign((nos + 63) / 64, 0);
    m_postoSaida.assign(m_comSaida.size(), 0);
    auto propria = proprias.cbegin();
    for (std::size_t p = 0; p < nos; ++p) {
        for (uint32_t n = m_primeiroFilho[p]; n < m_primeiroFilho[p + 1]; ++n) {
            if (n % 64 == 0)
                m_postoSaida[n / 64] = uint32_t(m_cadeiaSaida.size());
            if (p != 0) {
                for (uint32_t f = m_falha[p];; f = m_falha[f]) {
                    const uint32_t x = filho(f, m_rotulo[n]);
                    if (x != 0 || f == 0) {
                        m_falha[n] = x;
                        break;
                    }
                }
            }
            int32_t cadeia = saidaDe(m_falha[n]);
            if (propria != proprias.cend() && propria->first == n) {
                m_saidas[std::size_t(propria->second)].proxima = cadeia;
                cadeia = propria->second;
                ++propria;
            }
            if (cadeia >= 0) {
                m_comSaida[n / 64] |= uint64_t(1) << (n % 64);
                m_cadeiaSaida.push_back(cadeia);
            }
        }
    }

    // The shallowest nodes, where matching spends most of its steps, also get a row of whole
    // moves (failures already followed) over the ASCII characters the rules use.
    std::fill(std::begin(m_colunaAscii), std::end(m_colunaAscii), int16_t(-1));
    std::vector<char16_t> caractere;
    for (std::size_t n = 1; n < nos; ++n) {
        const char16_t c = m_rotulo[n];
        if (c < 128 && m_colunaAscii[c] < 0) {
            m_colunaAscii[c] = int16_t(caractere.size());
            caractere.push_back(c);
        }
    }
    const std::size_t colunas = caractere.size();
    if (colunas == 0)
        return;
    m_colunas = uint32_t(colunas);
    m_densos = uint32_t(std::min(nos, kMaxCelulasDensas / colunas));
    m_movimento.assign(std::size_t(m_densos) * colunas, 0);
    for (std::size_t n = 0; n < m_densos; ++n) {
        for (std::size_t c = 0; c < colunas; ++c) {
            const uint32_t x = filho(uint32_t(n), caractere[c]);
            m_movimento[n * colunas + c] =
                x != 0 || n == 0 ? x : m_movimento[std::size_t(m_falha[n]) * colunas + c];
        }
    }
    for (uint32_t &x : m_movimento) {
        if (saidaDe(x) >= 0)
            x |= kTemSaida;
    }
}

inline int32_t CasadorRegras::saidaDe(uint32_t no) const
{
    const uint64_t palavra = m_comSaida[no / 64];
    const uint64_t bit = uint64_t(1) << (no % 64);
    if (!(palavra & bit))
        return -1;
    return m_cadeiaSaida[m_postoSaida[no / 64] + uint32_t(std::popcount(palavra & (bit - 1)))];
}

inline uint32_t CasadorRegras::filho(uint32_t no, char16_t c) const
{
    const char16_t *base = m_rotulo.data();
    const char16_t *inicio = base + m_primeiroFilho[no];
    const char16_t *fim = base + m_primeiroFilho[no + 1];
    const char16_t *p = std::lower_bound(inicio, fim, c);
    return p != fim && *p == c ? uint32_t(p - base) : 0;
}

inline uint32_t CasadorRegras::proximo(uint32_t no, char16_t c) const
{
    const int coluna = c < 128 ? m_colunaAscii[c] : -1;
    if (c < 128 && coluna < 0)
        return 0; // no rule has this character
    for (;;) {
        if (coluna >= 0 && no < m_densos)
            return m_movimento[std::size_t(no) * m_colunas + std::size_t(coluna)] & ~kTemSaida;
        const uint32_t f = filho(no, c);
        if (f != 0 || no == 0)
            return f;
        no = m_falha[no];
    }
}

int CasadorRegras::primeiraQueCasa(const QString &email) const
{
    int melhor = m_sempre;
    if (m_rotulo.empty() || melhor == 0)
        return melhor;
    const auto considerar = [&melhor](int r) {
        if (r >= 0 && (melhor < 0 || r < melhor))
            melhor = r;
    };
    const char16_t *s = QStringView(email).utf16();
    const qsizetype n = email.size();
    uint32_t no = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // The common step, an ASCII character from a node of the dense rows, in one read.
        if (c < 128 && no < m_densos) {
            const int coluna = m_colunaAscii[c];
            if (coluna < 0) {
                no = 0; // no rule has this character; the root is no rule's end
                continue;
            }
            const uint32_t x = m_movimento[std::size_t(no) * m_colunas + std::size_t(coluna)];
            no = x & ~kTemSaida;
            if (!(x & kTemSaida))
                continue;
        } else {
            no = proximo(no, c);
        }
        for (int32_t o = saidaDe(no); o >= 0; o = m_saidas[std::size_t(o)].proxima) {
            const Saida &saida = m_saidas[std::size_t(o)];
            considerar(saida.contem);
            if (saida.comprimento == i + 1)
                considerar(saida.prefixo);
            if (i + 1 == n)
                considerar(saida.sufixo);
        }
        if (melhor == 0)
            break;
    }
    return melhor;
}

bool CasadorRegras::tem(Tipo tipo, QStringView texto) const
{
    if (texto.isEmpty())
        return m_vazias.primeira(tipo) >= 0;
    if (m_rotulo.empty())
        return false;
    uint32_t no = 0;
    for (const QChar c : texto) {
        no = filho(no, c.unicode());
        if (no == 0)
            return false;
    }
    // The rules found at a node may end there or at a shorter text down its failure chain.
    const int32_t s = saidaDe(no);
    return s >= 0 && m_saidas[std::size_t(s)].comprimento == texto.size() &&
           m_saidas[std::size_t(s)].primeira(tipo) >= 0;
}
