#pragma once

#include <QCollator>
#include <QString>
#include <string>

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

private:
    // Fills `pesos` with the table weights of the text; false when a character is not in it.
    bool pesar(const QString &texto, std::string &pesos) const;
    bool pesarAcentos(const QString &texto, std::string &pesos) const;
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
