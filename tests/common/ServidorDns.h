#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <thread>

// A UDP socket on 127.0.0.1, on a free port, that takes queries and never answers: a DNS
// server that times out.
class ServidorMudo {
public:
    ServidorMudo();
    ~ServidorMudo();
    ServidorMudo(const ServidorMudo &) = delete;
    ServidorMudo &operator=(const ServidorMudo &) = delete;

    bool valido() const { return m_fd >= 0; }
    int porta() const { return m_porta; }
    // "127.0.0.1:PORT", the form of the [dns] servers setting.
    QString endereco() const;

private:
    int m_fd = -1;
    int m_porta = 0;
};

// A UDP DNS server on 127.0.0.1, on a free port, that answers every query at once with one
// response code and no records (2, a server failure, unless told otherwise). Answers from a
// thread of its own while it lives.
class ServidorFalho {
public:
    explicit ServidorFalho(int codigoResposta = 2);
    ~ServidorFalho();
    ServidorFalho(const ServidorFalho &) = delete;
    ServidorFalho &operator=(const ServidorFalho &) = delete;

    bool valido() const { return m_fd >= 0; }
    int porta() const { return m_porta; }
    QString endereco() const;

private:
    void responder();

    int m_codigo;
    int m_fd = -1;
    int m_porta = 0;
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
    std::unique_ptr<ServidorFalho> m_falho;
    int m_porta = 0;
    QString m_erro;
};
