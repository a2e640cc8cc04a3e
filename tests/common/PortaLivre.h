#pragma once

#include <netinet/in.h>

// 127.0.0.1 at `porta`, for bind, connect and sendto.
sockaddr_in enderecoLoopback(int porta);

// A socket bound to 127.0.0.1 on a port the system picked (or on the one asked for), held while
// the object lives: the small servers of the tests and of the benchmarks sit on one, so no
// other program can take their port.
class PortaLivre {
public:
    enum Protocolo { Tcp = 1, Udp = 2 };

    // `opcoes` are socket type flags such as SOCK_NONBLOCK; the socket is never inherited by
    // the programs a test starts. valida() says whether the port could be bound.
    explicit PortaLivre(Protocolo protocolo, int porta = 0, int opcoes = 0);
    ~PortaLivre();
    PortaLivre(const PortaLivre &) = delete;
    PortaLivre &operator=(const PortaLivre &) = delete;

    // TCP: starts taking connections, up to `fila` waiting. When the socket refuses, it is
    // closed and the port given up.
    bool escutar(int fila);

    bool valida() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int porta() const { return m_porta; }

private:
    void fechar();

    int m_fd = -1;
    int m_porta = 0;
};

// A port free on 127.0.0.1 just now for every protocol of `protocolos` (Tcp | Udp for
// dnsmasq), for a server that binds it itself; 0 when none was found. Another program may take
// it before the server does, so the caller tries again with another.
int portaLivre(int protocolos);
