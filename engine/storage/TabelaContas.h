#pragma once

#include "CLContas.h"
#include "ConexaoBanco.h"

#include <QString>
#include <QStringList>
#include <optional>

class ComandoBanco;

// The mail accounts (tbContas). The accounts window works on the selected account of the
// account list: the one chosen with selecionarConta, or else the first in order of address.
class TabelaContas {
public:
    explicit TabelaContas(ConexaoBanco &banco) : m_banco(banco) {}

    std::optional<CLContas> lerConta(const QString &email);
    // A new active account; the description is not written.
    void inserirConta(qint64 idConta, const CLContas &conta);
    // Writes the address, the password and the settings (not the description).
    void atualizarConta(qint64 idConta, const CLContas &conta);
    void selecionarConta(qint64 idConta);
    // None when there are no accounts.
    std::optional<qint64> contaSelecionada();
    void definirContaAtiva(qint64 idConta, bool ativa);
    void excluirConta(qint64 idConta);
    // Addresses of the active accounts, in order of address.
    QStringList contasAtivas();
    ConexaoBanco::ResultadoConsulta consultarContas();

private:
    static void ligarConta(ComandoBanco &c, const CLContas &conta);

    ConexaoBanco &m_banco;
    std::optional<qint64> m_contaSelecionada;
};
