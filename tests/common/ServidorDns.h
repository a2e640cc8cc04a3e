#pragma once

#include "PortaLivre.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A UDP socket on 127.0.0.1, on a free port, that takes queries and never answers: a DNS
// server that times out.
class ServidorMudo {
public:
    bool valido() const { return m_socket.valida(); }
    int porta() const { return m_socket.porta(); }
    // "127.0.0.1:PORT", the form of the [dns] servers setting.
    QString endereco() const;

private:
    PortaLivre m_socket{PortaLivre::Udp};
};

// A DNS server of our own on 127.0.0.1 (UDP, a free port), answering from a thread of its own
// while it lives. Each name gets the answer it was given (a mail exchanger, none, a null MX,
// "no such name", a server failure, a refusal, or silence); every answer is held `atrasoMs`
// without holding up the others, and the server records how many queries it held at once.
class ServidorDnsProprio {
public:
    enum class Tipo { Mx, SemMx, MxNulo, Inexistente, FalhaServidor, Recusa, Mudo };

    // `padrao` answers the names that were given nothing.
    explicit ServidorDnsProprio(int atrasoMs = 0, Tipo padrao = Tipo::Inexistente);
    ~ServidorDnsProprio();
    ServidorDnsProprio(const ServidorDnsProprio &) = delete;
    ServidorDnsProprio &operator=(const ServidorDnsProprio &) = delete;

    // What the server answers for `nome` (letter case ignored); may change while it runs.
    // A mail exchanger is "mx." + the name, preference 10.
    void definir(const QString &nome, Tipo tipo);

    bool valido() const { return m_socket.valida(); }
    int porta() const { return m_socket.porta(); }
    // "127.0.0.1:PORT", the form of the [dns] servers setting.
    QString endereco() const;

    // The most queries held at once (taken and not answered yet; silence is not counted).
    int maximoEmVoo() const { return m_maximoEmVoo; }
    // Queries taken for `nome`, of any type, since the start or the last zerar().
    int consultas(const QString &nome) const;
    int consultasTotal() const;
    int respondidas() const { return m_respondidas; }
    void zerar();

private:
    struct Pendente;
    void rodar();
    // The answer to a query; empty for silence or a packet that is no query.
    QByteArray resposta(const QByteArray &consulta);

    int m_atrasoMs;
    Tipo m_padrao;
    PortaLivre m_socket{PortaLivre::Udp};
    mutable std::mutex m_mutex;
    QHash<QString, Tipo> m_tipos;
    QHash<QString, int> m_consultas;
    std::atomic<int> m_maximoEmVoo{0};
    std::atomic<int> m_respondidas{0};
    std::atomic<bool> m_parar{false};
    std::thread m_linha;
};

// dnsmasq on 127.0.0.1, on a free port, answering for the zone "test" only, from a
// configuration file in a temporary folder; stopped when the object goes. Every query is
// logged, so a test can count the ones that reached the server.
class ServidorDns {
public:
    struct Mx {
        QString dominio;
        QString trocador; // "." for a null MX
        int preferencia = 10;
    };
    struct Zona {
        QList<Mx> mx;              // names with mail exchangers
        QStringList semMx;         // names that exist (an address record) but hold no MX
        QStringList semResposta;   // names whose queries go to a server that never answers
        QStringList falhaServidor; // names whose upstream answers with a server failure
    };

    // The dnsmasq executable, or empty when it is not installed.
    static QString executavel();

    ServidorDns();
    ~ServidorDns();
    ServidorDns(const ServidorDns &) = delete;
    ServidorDns &operator=(const ServidorDns &) = delete;

    // Starts the server and waits until it answers. False, with the reason in erro(), when it
    // could not.
    bool iniciar(const Zona &zona);
    void parar();
    QString erro() const { return m_erro; }

    int porta() const { return m_porta; }
    // "127.0.0.1:PORT", the form of the [dns] servers setting.
    QString endereco() const;
    // How many MX queries for `nome` reached the server so far.
    int consultasMx(const QString &nome) const;
    // Every query line of the log (for failure messages).
    QString log() const;

private:
    bool tentar(const Zona &zona, int porta);
    bool esperarResposta(int msPrazo);

    QTemporaryDir m_pasta;
    std::unique_ptr<QProcess> m_processo;
    std::unique_ptr<ServidorMudo> m_mudo;
    std::unique_ptr<ServidorDnsProprio> m_falho;
    int m_porta = 0;
    QString m_erro;
};
