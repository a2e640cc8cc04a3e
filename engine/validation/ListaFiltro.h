#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// One rule entry against an address: "texto*" matches addresses beginning with the text,
// "*texto" those ending with it, anything else those containing it; letter case is ignored.
// On a hit `gErro` becomes "caiu na regra " + the entry without its asterisk.
bool casaComRegra(const QString &email, const QString &regra, QString &gErro);

// A filter list in memory: entries as written, sorted ignoring case in the user's locale,
// duplicates (ignoring case) dropped. Each entry is kept lowercased beside it, so matching
// an address never lowercases the list again.
class ListaFiltro {
public:
    ListaFiltro() = default;
    explicit ListaFiltro(const QStringList &entradas) { definir(entradas); }

    // Replaces the contents.
    void definir(const QStringList &entradas);
    // Adds entries, keeping the list sorted and free of duplicates.
    void acrescentar(const QStringList &entradas);

    const QStringList &entradas() const { return m_entradas; }
    int tamanho() const { return int(m_entradas.size()); }

    // The first entry, in sorted order, that matches the address by the rule syntax. On a hit
    // `gErro` becomes " (" + the entry as written + ")"; otherwise it is left as it was.
    bool casaComLista(const QString &email, QString &gErro) const;
    // True when the list holds `texto` exactly, ignoring case.
    bool contem(const QString &texto) const;

    // An entry taken apart: its kind and its lowercased text without the asterisk.
    struct Regra {
        enum Tipo { Prefixo, Sufixo, Contem } tipo;
        QString texto;
    };

private:
    QStringList m_entradas;
    std::vector<Regra> m_regras; // one per entry; blank entries are never tried
    QSet<QString> m_minusculas;
};
