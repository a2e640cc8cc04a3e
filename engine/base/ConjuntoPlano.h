#pragma once

#include "Util.h"

#include <QLatin1StringView>
#include <QStringView>
#include <QtEndian>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Storage for big flat tables. A look-up lands anywhere in tens of megabytes: with ordinary
// 4 KiB pages nearly every one also misses the processor's page cache (TLB), and the first
// touch of every page faults. Tables of 2 MiB and more are aligned for, and asked to be backed
// by, 2 MiB pages instead.
template <typename T> struct AlocadorTabela {
    using value_type = T;
    static constexpr std::size_t kPaginaGrande = 2 * 1024 * 1024;

    AlocadorTabela() = default;
    template <typename U> AlocadorTabela(const AlocadorTabela<U> &) {}

    T *allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kPaginaGrande)
            return std::allocator<T>().allocate(n);
        const std::size_t inteiro = (bytes + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
        void *p = std::aligned_alloc(kPaginaGrande, inteiro);
        if (!p)
            throw std::bad_alloc();
        pedirPaginasGrandes(p, inteiro);
        return static_cast<T *>(p);
    }
    void deallocate(T *p, std::size_t n)
    {
        if (n * sizeof(T) < kPaginaGrande)
            std::allocator<T>().deallocate(p, n);
        else
            std::free(p);
    }
    friend bool operator==(const AlocadorTabela &, const AlocadorTabela &) { return true; }
};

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

    // Brings the slot where a look-up of `v` starts into the processor's cache without waiting
    // for it: a batch of values announced this way costs about one memory wait, not one each.
    void preBuscar(const T &v) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[casa(v, m_slots.size() - 1)]);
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

    // The table as it is laid out, so it can be kept and taken back with adotar (by the same
    // program: the layout is this class's own).
    using Slots = std::vector<T, AlocadorTabela<T>>;
    const Slots &tabela() const { return m_slots; }
    bool temZero() const { return m_temZero; }

    // Takes over a table laid out by tabela(). False, leaving the set empty, unless it is one:
    // a power of two in size, at most three quarters full, and every value reachable from its
    // own slot without crossing an empty one.
    bool adotar(Slots t, bool temZero)
    {
        *this = {};
        const std::size_t n = t.size();
        if (n < kMinimo || (n & (n - 1)) != 0)
            return false;
        // Runs of full slots may wrap around the end; start right after an empty slot.
        std::size_t inicio = 0;
        while (inicio < n && !(t[inicio] == T{}))
            ++inicio;
        if (inicio == n)
            return false;
        const std::size_t mascara = n - 1;
        std::size_t cheios = 0, corrida = 0;
        for (std::size_t k = 1; k <= n; ++k) {
            const std::size_t i = (inicio + k) & mascara;
            if (t[i] == T{}) {
                corrida = 0;
                continue;
            }
            ++cheios;
            ++corrida;
            if (((i - casa(t[i], mascara)) & mascara) >= corrida)
                return false;
        }
        if (cheios * 4 > n * 3)
            return false;
        m_slots = std::move(t);
        m_tamanho = qsizetype(cheios);
        m_temZero = temZero;
        return true;
    }

private:
    static constexpr std::size_t kMinimo = 1024;

    static std::size_t casa(const T &v, std::size_t mascara)
    {
        // Fibonacci hashing spreads values whose low bits look alike.
        return std::size_t((chave(v) * 0x9E3779B97F4A7C15ull) >> 32) & mascara;
    }

    static quint64 chave(quint64 v) { return v; }
    template <typename U> static quint64 chave(const U &v) { return v.a; }

    // The slot holding `v`, or the empty one where it would go.
    std::size_t posicao(const T &v) const
    {
        const std::size_t mascara = m_slots.size() - 1;
        std::size_t i = casa(v, mascara);
        while (!(m_slots[i] == T{}) && !(m_slots[i] == v))
            i = (i + 1) & mascara;
        return i;
    }

    void crescer() { redistribuir(m_slots.empty() ? kMinimo : m_slots.size() * 2); }

    void redistribuir(std::size_t vagas)
    {
        Slots antigos(vagas); // allocated first: a failure leaves the set intact
        antigos.swap(m_slots);
        for (const T &v : antigos) {
            if (!(v == T{}))
                m_slots[posicao(v)] = v;
        }
    }

    Slots m_slots;           // a power of two in size, at most three quarters full
    qsizetype m_tamanho = 0; // values in m_slots
    bool m_temZero = false;
};

// Hands a text to `misturar` four UTF-16 units at a time as 64-bit numbers, the last block
// (perhaps empty) padded with zeros: the walk every hash of a text here shares.
template <typename F> inline void blocosDoTexto(QStringView texto, F &&misturar)
{
    const char16_t *p = texto.utf16();
    qsizetype n = texto.size();
    for (; n >= 4; p += 4, n -= 4)
        misturar(qFromLittleEndian<quint64>(p));
    quint64 resto = 0;
    for (qsizetype i = 0; i < n; ++i)
        resto |= quint64(p[i]) << (16 * i);
    misturar(resto);
}

// The same walk over a text of Latin-1 bytes (each byte its UTF-16 unit): the same numbers as
// over its UTF-16 form, with each byte widened where it stands.
template <typename F> inline void blocosDoTexto(QLatin1StringView texto, F &&misturar)
{
    const auto alargar = [](quint64 x) {
        x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
        return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
    };
    const char *p = texto.data();
    qsizetype n = texto.size();
    for (; n >= 4; p += 4, n -= 4)
        misturar(alargar(qFromLittleEndian<quint32>(p)));
    quint64 resto = 0;
    for (qsizetype i = 0; i < n; ++i)
        resto |= quint64(uchar(p[i])) << (16 * i);
    misturar(resto);
}

// The final mix of MurmurHash3: every bit of the input moves every bit of the hash.
inline quint64 misturaFinal(quint64 h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

// A 64-bit hash of a text that is the same in every process, on every machine and in every
// build (qHash is seeded and picks its method by processor), so it can be stored.
inline quint64 hashFixo(QStringView texto)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(texto.size());
    blocosDoTexto(texto, [&h](quint64 k) {
        h = (h ^ k) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    });
    return misturaFinal(h);
}
