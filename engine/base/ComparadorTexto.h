#pragma once

#include <QCollator>
#include <QLatin1StringView>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Compares texts in the order our users' lists are sorted: Brazilian alphabetical order
// ignoring case (QCollator, pt_BR), whatever the machine's locale. Texts made only of printable
// ASCII and tabs compare through a table of the collator's own order of those characters, one
// look-up a character, which gives the same answer at a fraction of the cost; any other text
// goes to the collator. Accented letters are weighed as the collator weighs them: the letters
// of the text first, then, when those are all equal, its accents (the text decomposed, each
// combining mark in the collator's order of marks).
class ComparadorTexto {
public:
    ComparadorTexto();

    // A text ready for many comparisons: its table weights when the table covers it.
    struct Chave {
        QString texto;
        std::string pesos;
        bool tabela = false;
    };
    Chave chave(const QString &texto) const;

    int compare(const QString &a, const QString &b) const;
    int compare(const Chave &a, const Chave &b) const;
    int compare(const Chave &a, const QString &b) const;

    // Appends the text's sort key to `destino`: two keys compared byte by byte (the shorter one
    // first when it begins the other) give the sign compare() gives, and the keys of several
    // texts set one after the other compare as the texts do one by one. False, with nothing
    // appended, when the table does not cover the text (compare() then asks the collator).
    bool acrescentarChave(std::string &destino, QStringView texto) const;
    bool acrescentarChave(std::string &destino, QLatin1StringView texto) const;

private:
    // Fills `pesos` with the table weights of the text; false when a character is not in it.
    template <typename Texto> bool pesar(Texto texto, std::string &pesos) const;
    template <typename Texto> bool pesarAcentos(Texto texto, std::string &pesos) const;
    template <typename Texto> bool acrescentar(std::string &destino, Texto texto) const;
    bool pesarDecomposto(const QString &decomposto, std::string &pesos) const;

    QCollator m_collator;
    // Weight of each ASCII character in the collator's order (equal for the two cases of a
    // letter); 0 for characters the table does not cover.
    unsigned char m_peso[128] = {};
    // ASCII characters the collator ignores altogether.
    bool m_ignorado[128] = {};
    // Weight of each combining mark (U+0300 to U+036F) among the accents, above the plain
    // letter's 1; 0 for marks the table does not cover.
    unsigned char m_marca[0x70] = {};
    // The accented Latin letters (U+00C0 to U+024F) already decomposed: the letter's weight,
    // then its marks' weights; empty for letters the table does not cover.
    static constexpr char16_t kPrimeiraLatina = 0xC0;
    static constexpr char16_t kAposLatinas = 0x250;
    std::string m_latina[kAposLatinas - kPrimeiraLatina];
};

// The sort keys of many entries (ComparadorTexto::acrescentarChave) kept in blocks, so that
// sorting compares bytes and moves small items. An entry's key is whatever is appended to
// bytes() after its novaEntrada() and before the next one.
class ChavesOrdenacao {
public:
    void reservar(qsizetype entradas, qsizetype bytes);
    void novaEntrada()
    {
        m_partes.back().inicios.push_back(qsizetype(m_partes.back().bytes.size()));
    }
    std::string &bytes() { return m_partes.back().bytes; }
    int size() const;

    // Makes the keys of entries 0..n-1 afresh: `chave(i, destino)` appends entry i's key to
    // `destino` and returns false when it cannot (then so does this, leaving the keys
    // incomplete). Big sets are made in two halves on two threads, so `chave` must be safe to
    // call from two threads at once for different entries.
    bool montar(int n, const std::function<bool(int, std::string &)> &chave);

    // The entries 0..size()-1 in the order of their keys, equal keys in entry order. Big sets
    // are sorted in two halves on two threads and merged.
    std::vector<int> ordem() const;
    bool iguais(int a, int b) const { return chave(a) == chave(b); }

private:
    std::string_view chave(int i) const;

    // The keys of consecutive entries: the entries of a part follow those of the part before.
    struct Parte {
        std::string bytes;
        std::vector<qsizetype> inicios;
    };
    std::vector<Parte> m_partes{1};
};
