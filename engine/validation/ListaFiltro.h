#pragma once

#include "CasadorRegras.h"
#include "base/ArquivoTexto.h"

#include <QString>
#include <QStringList>
#include <memory>

// One rule entry against an address: "texto*" matches addresses beginning with the text,
// "*texto" those ending with it, anything else those containing it; letter case is ignored.
// On a hit `gErro` becomes "caiu na regra " + the entry without its asterisk.
bool casaComRegra(const QString &email, const QString &regra, QString &gErro);

// A filter list in memory: entries as written, in Brazilian alphabetical order ignoring case,
// duplicates (ignoring case) and blank lines dropped. The entries are matched all at once by
// an automaton built when the list changes, so an address costs the same however long the
// list is. A copy shares the automaton, which is never changed in place: a copy may be read on
// another thread while the original is changed or reloaded.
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
    bool contem(QStringView texto) const;

    // A list file larger than this is no list: it is not read at all.
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

    // Loads a list file; a missing or unreadable file leaves the list empty. The file's
    // encoding is remembered for saving. A file too large to be a list, or one that is not
    // text at all, leaves it empty too, and the returned text says why (empty otherwise).
    QString carregarArquivo(const QString &caminho);
    // Writes the entries in the encoding the list was read in. Throws ErroTarvimel.
    void salvarArquivo(const QString &caminho) const;
    Codificacao codificacao() const { return m_codificacao; }

private:
    void reconstruir();

    QStringList m_entradas;
    std::shared_ptr<const CasadorRegras> m_casador = std::make_shared<const CasadorRegras>();
    Codificacao m_codificacao = Codificacao::Ansi;
};
