#pragma once

#include "base/LeitorLinhas.h"
#include "validation/ExecucaoMx.h"

#include <QString>
#include <deque>
#include <memory>

class CopiaFiltrosEndereco;
class FilterChain;

// The lines of a text read for a chain's run over many addresses (a bulk run), on a thread of their
// own and a window ahead of the line being checked: the MX test resolves the domains of the coming
// addresses, their places in the duplicate memory are fetched, and what looks at nothing but the
// address (normalising it and, with a copy of the chain's address filters, their verdict) is worked
// out on the reading thread as far as it is ahead.
class LeituraCadeia {
public:
    using Item = LeituraParalela::Item;
    // The mark (Item::marca) of a line whose text is an address to check; `preparar` may give
    // other lines other marks, and they are then only handed out.
    static constexpr quint8 kEndereco = 0;

    struct Linha {
        Item::Tipo tipo = Item::Linha;
        quint8 marca = kEndereco;
        quint8 codigo = 0; // what the address filters decided (CopiaFiltrosEndereco::decidir)
        QString texto;     // as `preparar` left it
        QString normal;    // normalised, when worked out already
        QString motivo;
    };

    // `preparar` runs on the reading thread for every line first (Item::anexos are kept for the
    // address's normal form and reason); `filtros`, when given, must outlive the reading.
    LeituraCadeia(FilterChain &chain, ExecucaoMx &execucaoMx, std::unique_ptr<LeitorLinhas> leitor,
                  LeituraParalela::Preparar preparar, const CopiaFiltrosEndereco *filtros);

    // The next line; false at the end. Throws what the reading threw, in its place. After a line
    // of type Item::InicioLonga the pieces of that line come from proximaParte. The strings
    // `linha` held go back to the reading thread for reuse.
    bool proxima(Linha &linha);
    bool proximaParte(Item &item) { return m_leitura.proximo(item); }

    // The chain's reason for an address line, empty when it is valid or blank, going on from
    // what was worked out ahead; `linha.normal` ends up normalised.
    QString validar(Linha &linha);

private:
    FilterChain &m_chain;
    ExecucaoMx &m_execucaoMx;
    const CopiaFiltrosEndereco *m_filtros;
    LeituraParalela m_leitura;
    Item m_item;               // the strings of the line handed out last, going back to the reading
    std::deque<Linha> m_lidas; // read ahead and not yet handed out, but for their text
    LinhasAntecipadas m_linhas;
};
