#pragma once

#include <QtGlobal>
#include <vector>

// A set of hash values (64-bit, or wider types with a 64-bit member `a`), kept in one flat
// table with linear probing. Lists run to millions of entries, and looking one up costs a
// single memory access where a node-based set costs several. The zero value marks an empty
// slot, so it is remembered apart.
template <typename T> class ConjuntoPlano {
public:
    // True when `v` was not there and is now; false when it already was. May throw
    // std::bad_alloc while growing, leaving the set as it was.
    bool inserir(const T &v)
    {
        if (v == T{}) {
            const bool novo = !m_temZero;
            m_temZero = true;
            return novo;
        }
        if ((m_tamanho + 1) * 4 > qsizetype(m_slots.size()) * 3)
            crescer();
        T &slot = m_slots[posicao(v)];
        if (slot == v)
            return false;
        slot = v;
        ++m_tamanho;
        return true;
    }

    bool contem(const T &v) const
    {
        if (v == T{})
            return m_temZero;
        return !m_slots.empty() && m_slots[posicao(v)] == v;
    }

    // Room for `n` values without growing.
    void reservar(qsizetype n)
    {
        std::size_t vagas = m_slots.empty() ? kMinimo : m_slots.size();
        while (std::size_t(n) * 4 > vagas * 3)
            vagas *= 2;
        if (vagas != m_slots.size())
            redistribuir(vagas);
    }

    qsizetype tamanho() const { return m_tamanho + (m_temZero ? 1 : 0); }

private:
    static constexpr std::size_t kMinimo = 1024;

    static quint64 chave(quint64 v) { return v; }
    template <typename U> static quint64 chave(const U &v) { return v.a; }

    // The slot holding `v`, or the empty one where it would go.
    std::size_t posicao(const T &v) const
    {
        const std::size_t mascara = m_slots.size() - 1;
        // Fibonacci hashing spreads values whose low bits look alike.
        std::size_t i = std::size_t((chave(v) * 0x9E3779B97F4A7C15ull) >> 32) & mascara;
        while (!(m_slots[i] == T{}) && !(m_slots[i] == v))
            i = (i + 1) & mascara;
        return i;
    }

    void crescer() { redistribuir(m_slots.empty() ? kMinimo : m_slots.size() * 2); }

    void redistribuir(std::size_t vagas)
    {
        std::vector<T> antigos(vagas); // allocated first: a failure leaves the set intact
        antigos.swap(m_slots);
        for (const T &v : antigos) {
            if (!(v == T{}))
                m_slots[posicao(v)] = v;
        }
    }

    std::vector<T> m_slots;  // a power of two in size, at most three quarters full
    qsizetype m_tamanho = 0; // values in m_slots
    bool m_temZero = false;
};
