#include "ExecucaoMx.h"

#include "FilterChain.h"

ExecucaoMx::ExecucaoMx(FilterChain &chain)
{
    if (chain.chaves.testeMx && chain.testeMx) {
        m_teste = chain.testeMx;
        m_teste->iniciarExecucao();
    }
}

ExecucaoMx::~ExecucaoMx()
{
    if (m_teste)
        m_teste->encerrarExecucao();
}

int ExecucaoMx::janela() const
{
    return m_teste ? m_teste->janelaAntecipacao() : 0;
}

void ExecucaoMx::antecipar(const QString &email)
{
    if (!m_teste)
        return;
    try {
        m_teste->anteciparEmail(email);
    } catch (...) {
        // A failed look-up ahead is asked again when the chain reaches the address.
    }
}

LinhasAntecipadas::LinhasAntecipadas(Ler ler, Ver ver, int janela, Disponivel disponivel,
                                     Continua continua)
    : m_ler(std::move(ler)), m_ver(std::move(ver)), m_janela(janela),
      m_disponivel(std::move(disponivel)), m_continua(std::move(continua))
{
}

bool LinhasAntecipadas::proxima(QString &linha)
{
    if (m_janela <= 0) {
        const bool leu = m_ler(linha);
        m_ultimaContinua = leu && m_continua && m_continua();
        return leu;
    }
    encher();
    if (m_linhas.empty()) {
        if (m_erro)
            std::rethrow_exception(std::exchange(m_erro, nullptr));
        return false;
    }
    linha = std::move(m_linhas.front());
    m_linhas.pop_front();
    m_caracteres -= linha.size();
    m_ultimaContinua = m_barrado && m_linhas.empty();
    if (m_ultimaContinua)
        m_barrado = false;
    return true;
}

void LinhasAntecipadas::encher()
{
    // The line handed out now plus the window behind it.
    while (!m_fim && !m_erro && !m_barrado && qsizetype(m_linhas.size()) <= m_janela &&
           (m_linhas.empty() ||
            (m_caracteres < kMaxCaracteres && (!m_disponivel || m_disponivel())))) {
        QString lida;
        try {
            if (!m_ler(lida)) {
                m_fim = true;
                break;
            }
        } catch (...) {
            m_erro = std::current_exception();
            break;
        }
        m_barrado = m_continua && m_continua();
        try {
            // A piece of an over-long line is no address worth resolving.
            if (m_ver && !m_barrado)
                m_ver(lida);
        } catch (...) {
            // Only a look ahead: the line itself is handled when its turn comes.
        }
        m_caracteres += lida.size();
        m_linhas.push_back(std::move(lida));
    }
}
