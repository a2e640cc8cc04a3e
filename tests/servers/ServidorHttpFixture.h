#pragma once

#include "PortaLivre.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace httplib {
class Server;
struct Response;
} // namespace httplib

// Our own stand-in for the collaboration service and the update server, listening on
// 127.0.0.1 at a free port while the object lives. The sync endpoint answers the ten actions
// the way the service does unless a test scripts another answer; any other path serves the
// documents a test put there. Every request is recorded with its form fields in the order
// they arrived.
class ServidorHttpFixture {
public:
    static constexpr const char *kCaminhoSync = "/tarvimel/bin/sync.php";

    struct Pedido {
        QString metodo;
        QString caminho;
        // Form fields of a POST, or the query of a GET, in the order received.
        QList<std::pair<QString, QString>> campos;

        QStringList nomes() const;
        bool tem(const QString &nome) const;
        QString campo(const QString &nome) const;
        QString acao() const { return campo(QStringLiteral("action")); }
    };
    // The body may come late, or in pieces with pauses before each (sent chunked); a pause
    // ends early when the fixture goes away, so a server that "never" answers does not hold
    // up the end of a test.
    struct Pedaco {
        int esperaMs = 0;
        QByteArray bytes;
    };
    struct Resposta {
        Resposta(QByteArray c = {}, int s = 200) : corpo(std::move(c)), status(s) {}
        QByteArray corpo;
        int status = 200;
        int atrasoMs = 0;      // before anything is sent
        QList<Pedaco> pedacos; // when not empty, the body instead of corpo
    };
    using Roteiro = std::function<Resposta(const Pedido &)>;

    // Plain HTTP.
    ServidorHttpFixture();
    // HTTPS with this certificate and key (PEM files).
    ServidorHttpFixture(const QString &certificado, const QString &chave);
    ~ServidorHttpFixture();
    ServidorHttpFixture(const ServidorHttpFixture &) = delete;
    ServidorHttpFixture &operator=(const ServidorHttpFixture &) = delete;

    bool rodando() const { return m_porta > 0; }
    int porta() const { return m_porta; }
    // "http://127.0.0.1:PORT" (https with a certificate).
    QString base() const;

    // The next answer to an action, one per request, before the script and the usual answer.
    void responder(int acao, const QByteArray &corpo, int status = 200);
    void responder(int acao, const Resposta &resposta);
    // Answers an action from now on (after the queued answers).
    void roteiro(int acao, Roteiro roteiro);
    // Serves a document at a path (GET), e.g. "/tarvimel/download/buildatual.txt".
    void servirArquivo(const QString &caminho, const QByteArray &conteudo, int status = 200,
                       const QByteArray &tipo = QByteArrayLiteral("text/plain; charset=utf-8"));
    // Serves a document with its size announced, sent in pieces of `pedaco` bytes with a
    // pause of esperaMs before each, so a client sees its progress move and can be acted on
    // meanwhile. With `cortarEm` not negative, the connection drops after that many bytes,
    // short of the size announced.
    void servirEmPedacos(const QString &caminho, const QByteArray &conteudo, qsizetype pedaco,
                         int esperaMs, qsizetype cortarEm = -1);

    // The service's own answers: "inseriu" to uploads, "sim" to action 2, empty pages,
    // the dates 2024-01-01, "compartilha=1" or "=0" as asked.
    static Resposta respostaUsual(const Pedido &pedido);

    QList<Pedido> pedidos() const;
    QList<Pedido> pedidosDaAcao(int acao) const;
    void limparPedidos();

private:
    void iniciar();
    // False when the fixture is going away.
    bool esperar(int ms);
    void enviar(const Resposta &r, httplib::Response &res);
    Resposta responderSync(const Pedido &pedido);
    void registrar(const Pedido &pedido);

    std::unique_ptr<httplib::Server> m_servidor;
    std::thread m_escuta;
    int m_porta = 0;
    bool m_tls = false;

    std::mutex m_travaEspera;
    std::condition_variable m_fim;
    bool m_terminando = false;

    mutable std::mutex m_trava;
    QList<Pedido> m_pedidos;
    QHash<int, QQueue<Resposta>> m_filas;
    QHash<int, Roteiro> m_roteiros;
    struct Documento {
        QByteArray conteudo;
        int status;
        QByteArray tipo;
        qsizetype pedaco = 0; // 0: all at once
        int esperaMs = 0;
        qsizetype cortarEm = -1;
    };
    void enviarEmPedacos(const Documento &doc, httplib::Response &res);
    QMap<QString, Documento> m_documentos;
};

// A port on 127.0.0.1 that takes connections and never answers: the system completes the
// handshake for the listening socket, and nobody ever reads or writes.
class PortaMuda {
public:
    PortaMuda() { m_socket.escutar(16); }
    int porta() const { return m_socket.porta(); }

private:
    PortaLivre m_socket{PortaLivre::Tcp};
};
