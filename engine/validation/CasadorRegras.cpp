#include "CasadorRegras.h"

#include <algorithm>
#include <deque>

CasadorRegras::CasadorRegras(const std::vector<Regra> &regras) : m_regras(regras)
{
    std::fill(std::begin(m_ascii), std::end(m_ascii), int16_t(-1));
    for (std::size_t i = 0; i < m_regras.size(); ++i) {
        const QString &t = m_regras[i].texto;
        if (t.isEmpty()) {
            if (m_sempre < 0)
                m_sempre = int(i);
            continue;
        }
        for (QChar qc : t) {
            const char16_t c = qc.unicode();
            if (c < 128) {
                if (m_ascii[c] < 0)
                    m_ascii[c] = int16_t(m_simbolos++);
            } else if (!m_outros.contains(c)) {
                m_outros.insert(c, m_simbolos++);
            }
        }
    }
    if (m_simbolos == 0)
        return;

    // The trie: -1 marks a missing child until the automaton is completed below.
    std::vector<std::vector<int>> fimDe(1);
    m_transicao.assign(std::size_t(m_simbolos), -1);
    for (std::size_t i = 0; i < m_regras.size(); ++i) {
        const QString &t = m_regras[i].texto;
        if (t.isEmpty())
            continue;
        int no = 0;
        for (QChar qc : t) {
            const int s = simbolo(qc.unicode());
            int &filho = m_transicao[std::size_t(no * m_simbolos + s)];
            if (filho < 0) {
                filho = int(fimDe.size());
                fimDe.emplace_back();
                m_transicao.resize(m_transicao.size() + std::size_t(m_simbolos), -1);
            }
            no = m_transicao[std::size_t(no * m_simbolos + s)];
        }
        fimDe[std::size_t(no)].push_back(int(i));
    }

    const int nos = int(fimDe.size());
    std::vector<int> falha(std::size_t(nos), 0);
    m_comSaida.assign(std::size_t(nos), -1);
    m_proximaSaida.assign(std::size_t(nos), -1);
    m_comSaida[0] = fimDe[0].empty() ? -1 : 0;

    // Breadth first: a node's failure is already complete when its children are reached.
    std::deque<int> fila;
    for (int s = 0; s < m_simbolos; ++s) {
        int &t = m_transicao[std::size_t(s)];
        if (t < 0) {
            t = 0;
        } else {
            falha[std::size_t(t)] = 0;
            fila.push_back(t);
        }
    }
    while (!fila.empty()) {
        const int no = fila.front();
        fila.pop_front();
        const int f = falha[std::size_t(no)];
        m_proximaSaida[std::size_t(no)] = m_comSaida[std::size_t(f)];
        m_comSaida[std::size_t(no)] =
            fimDe[std::size_t(no)].empty() ? m_comSaida[std::size_t(f)] : no;
        for (int s = 0; s < m_simbolos; ++s) {
            int &t = m_transicao[std::size_t(no * m_simbolos + s)];
            const int viaFalha = m_transicao[std::size_t(f * m_simbolos + s)];
            if (t < 0) {
                t = viaFalha;
            } else {
                falha[std::size_t(t)] = viaFalha;
                fila.push_back(t);
            }
        }
    }

    m_inicioSaidas.reserve(std::size_t(nos) + 1);
    for (const auto &lista : fimDe) {
        m_inicioSaidas.push_back(int(m_saidas.size()));
        m_saidas.insert(m_saidas.end(), lista.begin(), lista.end());
    }
    m_inicioSaidas.push_back(int(m_saidas.size()));
}

int CasadorRegras::simbolo(char16_t c) const
{
    if (c < 128)
        return m_ascii[c];
    return m_outros.value(c, -1);
}

int CasadorRegras::primeiraQueCasa(const QString &email) const
{
    int melhor = m_sempre;
    if (m_simbolos == 0 || melhor == 0)
        return melhor;
    const qsizetype n = email.size();
    int no = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int s = simbolo(email.at(i).unicode());
        no = s < 0 ? 0 : m_transicao[std::size_t(no * m_simbolos + s)];
        for (int o = m_comSaida[std::size_t(no)]; o >= 0; o = m_proximaSaida[std::size_t(o)]) {
            for (int k = m_inicioSaidas[std::size_t(o)]; k < m_inicioSaidas[std::size_t(o) + 1];
                 ++k) {
                const int r = m_saidas[std::size_t(k)];
                if (melhor >= 0 && r >= melhor)
                    continue;
                const Regra &regra = m_regras[std::size_t(r)];
                const bool casa = regra.tipo == Contem
                                  || (regra.tipo == Prefixo && i + 1 == regra.texto.size())
                                  || (regra.tipo == Sufixo && i + 1 == n);
                if (casa)
                    melhor = r;
            }
        }
        if (melhor == 0)
            break;
    }
    return melhor;
}
