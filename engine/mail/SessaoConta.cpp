#include "SessaoConta.h"

#include "mail/ClienteImap.h"
#include "mail/NegConta.h"

SessaoConta::SessaoConta(TdtmPrincipal &dtm, FuncaoLogConta log, FuncaoVarredura varredura)
    : m_dtm(dtm), m_log(std::move(log)), m_varredura(std::move(varredura))
{
}

SessaoConta::~SessaoConta() = default;

void SessaoConta::definirPrepararCliente(FuncaoPrepararCliente preparar)
{
    m_preparar = std::move(preparar);
}

bool SessaoConta::configPegarTodos(const QString &, const QString &)
{
    return false;
}

void SessaoConta::checkMessages() {}

void SessaoConta::liberar() {}
