/*
 * Binds IPv4 loopback sockets and reads back the port each one got. An object keeps its port until
 * it is closed or destroyed, and a failed step leaves it without socket or port. portaLivre()
 * builds such objects only to learn a number, so the port is released again as it returns.
 */
#include "PortaLivre.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

sockaddr_in enderecoLoopback(int porta)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<in_port_t>(porta));
    return a;
}

PortaLivre::PortaLivre(Protocolo protocolo, int porta, int opcoes)
{
    const int tipo = (protocolo == Tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC | opcoes;
    m_fd = ::socket(AF_INET, tipo, 0);
    if (m_fd < 0)
        return;
    sockaddr_in a = enderecoLoopback(porta);
    socklen_t n = sizeof a;
    // With port 0 the system picks one during bind; getsockname then writes it into `a`, where
    // m_porta is read from.
    if (::bind(m_fd, reinterpret_cast<sockaddr *>(&a), n) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&a), &n) != 0) {
        fechar();
        return;
    }
    m_porta = ntohs(a.sin_port);
}

PortaLivre::~PortaLivre()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool PortaLivre::escutar(int fila)
{
    if (m_fd >= 0 && ::listen(m_fd, fila) != 0)
        fechar();
    return valida();
}

void PortaLivre::fechar()
{
    ::close(m_fd);
    m_fd = -1;
    m_porta = 0;
}

int portaLivre(int protocolos)
{
    const bool ambos = protocolos == (PortaLivre::Tcp | PortaLivre::Udp);
    for (int vez = 0; vez < 20; ++vez) {
        // The system picks the port for the first protocol; the second must take the same one.
        const PortaLivre primeira(protocolos & PortaLivre::Udp ? PortaLivre::Udp : PortaLivre::Tcp);
        if (!primeira.valida())
            continue;
        // For Tcp | Udp, if UDP got 40001, TCP must bind 40001 too; otherwise the next round
        // starts with a new port.
        if (!ambos || PortaLivre(PortaLivre::Tcp, primeira.porta()).valida())
            return primeira.porta();
    }
    return 0;
}
