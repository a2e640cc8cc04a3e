/*
 * Decides on an address by the tests that need only its text, stopping at the first that rejects
 * it, and hands the decision to the chain. FiltrosEndereco::avaliar moves no counter itself;
 * contar does that afterwards from the verdict. CopiaFiltrosEndereco runs the same tests over its
 * own lists and switches, decidir packs the verdict into one byte with the reason beside it, and
 * validarDecidido unpacks both and lets the chain continue from there.
 */
#include "FiltrosEndereco.h"

void VereditoEndereco::contar(ContadoresValidacao &contadores) const
{
    switch (filtro) {
    case Nenhum: return;
    case Sintaxe: contadores.incrementar(Contador::Sintaxe); return;
    // A custom rule counts twice: under its own filter and in the total for the local tables.
    case Regras:
        contadores.incrementar(Contador::Regras);
        contadores.incrementar(Contador::Bases);
        return;
    case Armadilhas: contadores.incrementar(Contador::Armadilhas); return;
    case Paises: contadores.incrementar(Contador::Internacional); return;
    case Empirico: contadores.incrementar(Contador::Empirico); return;
    case NomesRaros: contadores.incrementar(Contador::NomesRaros); return;
    }
}

VereditoEndereco FiltrosEndereco::avaliar(const QString &email, bool comPadroes,
                                          QString &gErro) const
{
    if (chaves.sintaxe && !FilterChain::sintaxeValida(email))
        return {VereditoEndereco::Sintaxe, FilterChain::kErroSintaxe};
    if (chaves.regras && regras) {
        // casaComLista leaves the text alone on a miss, so clearing it here keeps an earlier
        // address's detail from lingering.
        gErro.clear();
        if (regras->casaComLista(email, gErro))
            return {VereditoEndereco::Regras, QStringLiteral("Regra personalizada") + gErro};
    }
    if (chaves.armadilhas && traps && traps->casaComLista(email, gErro))
        return {VereditoEndereco::Armadilhas, QStringLiteral("Armadilha")};
    if (chaves.internacional && paises) {
        const QStringView fim = QStringView(email).right(3);
        if (fim.contains(u'.') && paises->contem(fim))
            return {VereditoEndereco::Paises,
                    QStringLiteral("Filtro de países: ") + fim.toString()};
    }
    if (chaves.empirico && empirico) {
        gErro.clear();
        if (empirico->rejeita(email, comPadroes, gErro))
            return {VereditoEndereco::Empirico, QStringLiteral("Filtro empírico - ") + gErro};
    }
    if (chaves.nomesRaros && nomesRaros) {
        gErro.clear();
        // Brazilian addresses are never tested (the rule "*.br").
        if (!email.endsWith(QLatin1String(".br"), Qt::CaseInsensitive) &&
            nomesRaros->casaComLista(email, gErro))
            return {VereditoEndereco::NomesRaros, QStringLiteral("Nomes raros: ") + gErro};
    }
    return {};
}

CopiaFiltrosEndereco::CopiaFiltrosEndereco(const FilterChain &chain)
{
    // The filters get pointers to the copies held in this object, not to the chain's lists. That
    // is why the object itself cannot be copied. A list that is not set stays null, so its filter
    // is skipped.
    const auto copiar = [](const ListaFiltro *lista, ListaFiltro &copia) -> const ListaFiltro * {
        if (!lista)
            return nullptr;
        copia = *lista;
        return &copia;
    };
    m_filtros.chaves = chain.chaves;
    m_filtros.regras = copiar(chain.gRegras, m_regras);
    m_filtros.traps = copiar(chain.gTraps, m_traps);
    m_filtros.paises = copiar(chain.gFiltroPaises, m_paises);
    m_filtros.nomesRaros = copiar(chain.gNomesRaros, m_nomesRaros);
    // ValidacaoEmpirica decides on the address alone; any other kind may keep state.
    m_disponivel = !chain.empirico || dynamic_cast<const ValidacaoEmpirica *>(chain.empirico);
    // The copy uses its own instance, even when the chain's is of another kind; disponivel() is
    // false then, and callers must ask it first.
    if (chain.empirico)
        m_filtros.empirico = &m_empirica;
}

std::optional<VereditoEndereco> CopiaFiltrosEndereco::avaliar(const QString &normal) const
{
    try {
        QString gErro;
        // Pattern checks stay off, as they belong to the grid run, and the detail goes to a local
        // text because the chain's gErro is not this thread's to write.
        return m_filtros.avaliar(normal, false, gErro);
    } catch (...) {
        return std::nullopt;
    }
}

quint8 CopiaFiltrosEndereco::decidir(const QString &texto, QString &normal,
                                     QString &motivo) const noexcept
{
    try {
        if (normal.isNull())
            normal = FilterChain::normalizar(texto);
        if (normal.isEmpty())
            return 0;
        if (std::optional<VereditoEndereco> v = avaliar(normal)) {
            motivo = std::move(v->motivo);
            // Shifted by one so that 0 stays free for "not decided": Nenhum gives 1, Sintaxe 2,
            // NomesRaros 7.
            return quint8(1 + v->filtro);
        }
    } catch (...) {
    }
    return 0;
}

QString validarDecidido(FilterChain &chain, const QString &texto, quint8 codigo, QString &normal,
                        QString &motivo)
{
    if (normal.isNull())
        normal = FilterChain::normalizar(texto);
    // With no verdict to go on, the chain runs the address filters itself.
    if (codigo == 0)
        return chain.validarNormal(normal);
    // Undoes the shift made by decidir: 4 becomes 3, Armadilhas. The reason is moved out, so the
    // caller must not rely on `motivo` afterwards.
    const VereditoEndereco previo{VereditoEndereco::Filtro(codigo - 1), std::move(motivo)};
    return chain.validarNormal(normal, &previo);
}
