#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <unordered_map>

// What a DNS query for the MX records of a domain found out.
enum class ResultadoMx {
    Tem,         // at least one real mail exchanger
    NaoTem,      // the name does not exist, has no MX record, or publishes a null MX
    NaoPossivel, // no verdict: time-out, server failure, refusal or any other error
};

// Asks DNS for the MX records of `dominio`. The servers are those of the system's resolver
// configuration, unless the installation setting [dns] servers names others (a
// comma-separated list of address:port, for tests). The whole query is bounded to a few
// seconds. Blocks the calling thread meanwhile.
ResultadoMx temRegistroMX(const QString &dominio);
// The same, also leaving the c-ares status of the query in `statusAres` (ARES_SUCCESS,
// ARES_ENOTFOUND, ARES_ETIMEOUT...), for tests and diagnostics.
ResultadoMx consultarRegistroMX(const QString &dominio, int &statusAres);

// The name of a result, for messages and test output.
QString textoResultadoMx(ResultadoMx r);

// Many MX queries in flight at once on one c-ares channel (servers as for temRegistroMX).
// Each query is bounded on its own: one that gets no answer ends as not possible after a few
// seconds and holds up none of the others. Used from one thread.
class ConsultasMx {
public:
    struct Resposta {
        QString dominio;
        ResultadoMx resultado = ResultadoMx::NaoPossivel;
        int statusAres = 0;
    };

    ConsultasMx();
    ~ConsultasMx();
    ConsultasMx(const ConsultasMx &) = delete;
    ConsultasMx &operator=(const ConsultasMx &) = delete;

    // Sends the query. When the channel could not be opened (servers setting unreadable or
    // wrong) the answer, not possible, is there at once.
    void enviar(const QString &dominio);
    // Hands in what the servers answered and ends the queries that ran out of time, waiting
    // at most `msMaximo` for something to happen (0: only what is there already).
    void processar(int msMaximo);
    // Queries sent and not answered yet.
    int emVoo() const { return m_emVoo; }
    // The answers that came in since the last call, in the order they came.
    QList<Resposta> colher();

private:
    struct Pedido;
    struct Canal;
    static void aoResponder(void *arg, int status, int timeouts, unsigned char *abuf, int alen);
    void encerrarVencidos();
    void responder(Pedido &p, ResultadoMx resultado, int status);

    int m_statusAbertura = 0;
    int m_emVoo = 0;
    QList<Resposta> m_respostas;
    // Every query c-ares still holds, also the ones given up on by their deadline: c-ares
    // calls each back once, at the latest when the channel goes.
    std::unordered_map<Pedido *, std::unique_ptr<Pedido>> m_pedidos;
    // Last: destroying the channel calls back the queries above.
    std::unique_ptr<Canal> m_canal;
};
