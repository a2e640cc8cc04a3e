#pragma once

#include "base/Erro.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// An IMAP failure: the text says what went wrong in Portuguese and carries the server's own
// answer when there was one ("[AUTHENTICATIONFAILED] Authentication failed."), because the
// login messages of the account windows are chosen from that answer.
class ErroImap : public ErroTarvimel {
public:
    ErroImap(const QString &mensagem, int codigoCurl, const QString &respostaServidor)
        : ErroTarvimel(mensagem), m_codigo(codigoCurl), m_resposta(respostaServidor)
    {
    }
    // The CURLcode of the transfer that failed (0 when the failure came from the answer).
    int codigoCurl() const { return m_codigo; }
    // The last tagged answer of the server, empty when none came.
    const QString &respostaServidor() const { return m_resposta; }
    // The server or a certificate check refused the login (wrong password, untrusted or
    // mismatching certificate, no TLS when it was required).
    bool loginRecusado() const;

private:
    int m_codigo;
    QString m_resposta;
};

// How a session reaches its server. A new client starts from the library's defaults: no TLS,
// LOGIN command, any IP version, the library's minimum TLS version.
struct ConfiguracaoImap {
    enum class Tls {
        Nenhum,    // plain IMAP
        Explicito, // STARTTLS when the server offers it
        Requerido, // STARTTLS or fail
        Implicito, // TLS from the first byte (imaps)
    };
    enum class Autenticacao { Login, Sasl };
    enum class VersaoIp { Qualquer, V4, V6 };
    // Kept with the account and shown back; a client is always the client side of TLS.
    enum class ModoSsl { NaoDefinido, ClienteServidor, Cliente, Servidor };
    // The lowest TLS version accepted; Padrao leaves it to OpenSSL.
    enum class VersaoTls { Padrao, V1_0, V1_1, V1_2 };

    QString servidor;
    int porta = 143;
    QString usuario;
    QString senha;
    Autenticacao autenticacao = Autenticacao::Login;
    Tls tls = Tls::Nenhum;
    VersaoIp versaoIp = VersaoIp::Qualquer;
    ModoSsl modoSsl = ModoSsl::NaoDefinido;
    VersaoTls versaoTls = VersaoTls::Padrao;
    // 0 leaves libcurl's own connect time-out.
    long conectarMs = 0;
    // A command fails when the server sends nothing for this long.
    int leituraSegundos = 120;
};

// Our IMAP client over libcurl: one session, one connection, reused by every command until
// desconectar() (after a failed command libcurl drops the connection, and the next command
// opens and logs in another). Certificates are checked against the system store plus the CA file of
// the installation settings; "[imap] connect_to" (host:port:host:port, comma separated) redirects
// connections without touching the names the certificates are checked against.
// Commands throw ErroImap.
class ClienteImap {
public:
    ClienteImap();
    ~ClienteImap();
    ClienteImap(const ClienteImap &) = delete;
    ClienteImap &operator=(const ClienteImap &) = delete;

    // Changes take effect at the next conectar().
    ConfiguracaoImap &configuracao() { return m_config; }
    const ConfiguracaoImap &configuracao() const { return m_config; }

    // Protocol trace of the client (never the password or the login exchange).
    using FuncaoLog = std::function<void(const QString &linha)>;
    void definirLog(FuncaoLog log);
    // Notes for the user about how the settings were applied ("SSLv3 no longer exists, ...");
    // they go to the trace as well.
    void definirAvisos(FuncaoLog avisos);
    void anotar(const QString &linha) const;

    // Connects and logs in, dropping any earlier connection.
    void conectar();
    bool conectado() const { return m_conectado; }
    // Logs out and closes the connection; never throws.
    void desconectar();
    // How many connections the client opened so far (a session that keeps its connection
    // opens one).
    int conexoesAbertas() const { return m_conexoes; }

    // Selects a folder (printable ASCII name) and returns its number of messages. Later
    // commands work in this folder.
    int selecionar(const QString &pasta);
    const QString &pastaSelecionada() const { return m_pasta; }

    // The UID of message number `seq` (1 = oldest) of the selected folder; 0 when the answer
    // names none. A number beyond the folder is refused by the server (ErroImap).
    qint64 uidDaMensagem(int seq);
    // UID SEARCH of the selected folder (criteria in IMAP syntax, e.g. "ALL" or
    // "SINCE 1-Jan-2026"), newest first.
    QList<qint64> buscarUids(const QString &criterio = QStringLiteral("ALL"));
    // The whole message (headers and body) as the server stores it.
    QByteArray baixarMensagem(qint64 uid);
    // UID STORE +FLAGS (\Deleted): nothing is removed before expurgar().
    void marcarApagada(qint64 uid);
    void expurgar();
    // APPEND of a whole message to a folder.
    void anexar(const QString &pasta, const QByteArray &mensagem);

private:
    class Sessao;
    Sessao &sessao();
    void entrar(Sessao &sessao);
    QByteArray comandoNaPasta(const QString &acao, const QByteArray &comando);

    ConfiguracaoImap m_config;
    FuncaoLog m_log;
    FuncaoLog m_avisos;
    std::unique_ptr<Sessao> m_sessao;
    QString m_pasta;
    bool m_conectado = false;
    int m_conexoes = 0;
};
