#include "ResolvedorAntecipado.h"

#include <algorithm>

namespace {

// How long one round of waiting for the domain the chain needs may block; the queries' own
// deadlines end the wait sooner when nothing answers.
constexpr int kEsperaMs = 1000;

} // namespace

ResolvedorAntecipado::ResolvedorAntecipado(int simultaneas)
    : m_simultaneas(std::max(simultaneas, 1))
{
}

// Destroying the channel ends every query still in flight.
ResolvedorAntecipado::~ResolvedorAntecipado() = default;

void ResolvedorAntecipado::antecipar(const QString &dominio)
{
    if (m_prontos.contains(dominio) || m_emVoo.contains(dominio) || m_naFila.contains(dominio))
        return;
    m_fila.push_back(dominio);
    m_naFila.insert(dominio);
    preencher();
}

void ResolvedorAntecipado::avancar()
{
    if (m_emVoo.isEmpty() && m_fila.empty())
        return;
    if (m_consultas)
        m_consultas->processar(0);
    colher();
    preencher();
}

ResultadoMx ResolvedorAntecipado::resolver(const QString &dominio)
{
    colher();
    if (!m_prontos.contains(dominio) && !m_emVoo.contains(dominio)) {
        // The chain waits for this one: it goes before every domain asked ahead.
        m_fila.push_front(dominio);
        m_naFila.insert(dominio);
    }
    while (!m_prontos.contains(dominio)) {
        preencher();
        m_consultas->processar(kEsperaMs);
        colher();
    }
    return m_prontos.take(dominio);
}

void ResolvedorAntecipado::colher()
{
    if (!m_consultas)
        return;
    const QList<ConsultasMx::Resposta> respostas = m_consultas->colher();
    for (const ConsultasMx::Resposta &r : respostas) {
        m_emVoo.remove(r.dominio);
        m_prontos.insert(r.dominio, r.resultado);
    }
}

void ResolvedorAntecipado::preencher()
{
    while (m_emVoo.size() < m_simultaneas && !m_fila.empty()) {
        const QString dominio = m_fila.front();
        m_fila.pop_front();
        // A domain the chain asked for was put before its older place in the line.
        if (m_naFila.remove(dominio))
            enviar(dominio);
    }
}

void ResolvedorAntecipado::enviar(const QString &dominio)
{
    if (!m_consultas)
        m_consultas = std::make_unique<ConsultasMx>();
    m_emVoo.insert(dominio);
    m_maximoEmVoo = std::max(m_maximoEmVoo, int(m_emVoo.size()));
    m_consultas->enviar(dominio);
}
