#include "LeituraCadeia.h"

#include "validation/FilterChain.h"
#include "validation/FiltrosEndereco.h"

#include <algorithm>

namespace {

// Lines read ahead of the one being checked, at least: far enough to cover a wait on memory.
constexpr int kAdianteMemoria = 16;

LeituraParalela::Preparar filtrarAdiante(const CopiaFiltrosEndereco *filtros)
{
    if (!filtros)
        return {};
    return [filtros](LeituraParalela::Item &item) {
        if (item.marca == LeituraCadeia::kEndereco && !item.texto.isEmpty())
            item.codigo = filtros->decidir(item.texto, item.anexos[0], item.anexos[1]);
    };
}

} // namespace

LeituraCadeia::LeituraCadeia(FilterChain &chain, ExecucaoMx &execucaoMx,
                             std::unique_ptr<LeitorLinhas> leitor,
                             LeituraParalela::Preparar preparar,
                             const CopiaFiltrosEndereco *filtros)
    : m_chain(chain), m_execucaoMx(execucaoMx), m_filtros(filtros),
      m_leitura(std::move(leitor), std::move(preparar), filtrarAdiante(filtros)),
      m_linhas(
          [this](QString &texto) {
              if (!m_leitura.proximo(m_item))
                  return false;
              m_lidas.push_back({m_item.tipo,
                                 m_item.marca,
                                 m_item.codigo,
                                 {},
                                 std::move(m_item.anexos[0]),
                                 std::move(m_item.anexos[1])});
              texto = std::move(m_item.texto);
              return true;
          },
          [this](const QString &texto) {
              Linha &lida = m_lidas.back();
              if (lida.tipo != Item::Linha || lida.marca != kEndereco)
                  return;
              m_execucaoMx.antecipar(texto);
              // Its place in the duplicate memory, which lies anywhere in a table of tens of
              // megabytes, is fetched meanwhile.
              if (lida.normal.isNull())
                  lida.normal = FilterChain::normalizar(texto);
              m_chain.gProcessados().preBuscar(MemoriaDuplicados::impressao(lida.normal));
          },
          std::max(m_execucaoMx.janela(), kAdianteMemoria), [this] { return m_leitura.pronto(); },
          // Nothing is read past the start of an over-long line: its pieces are taken straight
          // from the reading.
          [this] { return m_lidas.back().tipo == Item::InicioLonga; })
{
}

bool LeituraCadeia::proxima(Linha &linha)
{
    m_item.texto = std::move(linha.texto);
    m_item.anexos[0] = std::move(linha.normal);
    m_item.anexos[1] = std::move(linha.motivo);
    QString texto;
    if (!m_linhas.proxima(texto))
        return false;
    linha = std::move(m_lidas.front());
    m_lidas.pop_front();
    linha.texto = std::move(texto);
    return true;
}

QString LeituraCadeia::validar(Linha &linha)
{
    // The lines the reading thread left undecided are decided here, with the same copy of the
    // filters, so the whole run sees them as they were when it began.
    if (linha.codigo == 0 && m_filtros && !linha.texto.isEmpty())
        linha.codigo = m_filtros->decidir(linha.texto, linha.normal, linha.motivo);
    return validarDecidido(m_chain, linha.texto, linha.codigo, linha.normal, linha.motivo);
}
