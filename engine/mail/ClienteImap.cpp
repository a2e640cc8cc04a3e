/*
 * Keeps the client's log function and its connected flag.
 */
#include "ClienteImap.h"

class ClienteImap::Sessao {};

bool ErroImap::loginRecusado() const
{
    return false;
}

ClienteImap::ClienteImap() = default;
ClienteImap::~ClienteImap() = default;

// Replaces the function set before; an empty one turns the log off.
void ClienteImap::definirLog(FuncaoLog log)
{
    m_log = std::move(log);
}

void ClienteImap::anotar(const QString &linha) const
{
    // Calling an empty std::function throws, so without a log function the line is dropped.
    if (m_log)
        m_log(linha);
}

void ClienteImap::conectar()
{
    throw ErroImap(QStringLiteral("Cliente IMAP ainda em construção."), 0, {});
}

void ClienteImap::desconectar()
{
    m_conectado = false;
}

int ClienteImap::selecionar(const QString &)
{
    throw ErroImap(QStringLiteral("Cliente IMAP ainda em construção."), 0, {});
}

qint64 ClienteImap::uidDaMensagem(int)
{
    return 0;
}

QList<qint64> ClienteImap::buscarUids(const QString &)
{
    return {};
}

QByteArray ClienteImap::baixarMensagem(qint64)
{
    return {};
}

void ClienteImap::marcarApagada(qint64) {}
void ClienteImap::expurgar() {}
void ClienteImap::anexar(const QString &, const QByteArray &) {}
