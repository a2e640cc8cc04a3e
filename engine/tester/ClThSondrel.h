#pragma once

#include "storage/CLContas.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>

class ClienteImap;

// Colours of the tester's log lines (0xRRGGBB).
namespace CorSondrel {
inline constexpr quint32 roxo = 0x800080;
inline constexpr quint32 cinza = 0x808080;
inline constexpr quint32 vermelho = 0xFF0000;
inline constexpr quint32 verde = 0x008000;
inline constexpr quint32 marrom = 0x800000;
} // namespace CorSondrel

// The account tester's run: finds IMAP settings that log in for one address, trying the
// provider's preset or walking the candidate servers through three port and TLS passes, asks
// the user for the server when everything failed, and writes the response file.
//
// Runs on its own thread, so a login that takes seconds never freezes the window. Everything it
// shows goes to the window's thread through the functions of Janela (run there, in order); it
// waits for the server question's answer. The stop flag is read between attempts.
class ClThSondrel : public QThread {
    Q_OBJECT
public:
    struct Janela {
        // Adds a coloured log line.
        std::function<void(const QString &texto, quint32 cor)> log;
        // The server the user typed; empty when the user does not know it.
        std::function<QString()> getServidorImap;
        // A Yes/No question: the modal result.
        std::function<int(const QString &texto)> perguntar;
        // The run was cancelled: the program ends.
        std::function<void()> fechar;
    };

    // `contexto` is the window: the functions of `janela` run on its thread, and calls still
    // pending when it is gone are dropped.
    ClThSondrel(QObject *contexto, Janela janela, QString email, QString senha);
    ~ClThSondrel() override;

    // Asks the run to stop at the next attempt (the user pressed "Fechar").
    void parar() { m_parar = true; }
    bool pararPedido() const { return m_parar; }
    // The window is going away: stop, write no response and wait for the thread.
    void abandonar();

    // The settings found (or last tried) and the result: 1 success, 2 failure, 0 not decided.
    const CLContas &conta() const { return gConta; }
    int resultado() const { return gOutputResult; }

    // The attempts, in order, of the passes for an address without a preset: {server, port,
    // TLS}.
    struct Tentativa {
        QString servidor;
        QString porta;
        QString tls;
    };
    static QList<Tentativa> tentativasSemPreset(const QStringList &servidores);

protected:
    void run() override;

private:
    void rodar();
    bool testaContaImap(const QString &email, const QString &senha);
    bool tentar(ClienteImap &imap);
    void saveOutputImapConfig();
    void setLogGeral(const QString &texto, quint32 cor);
    // Runs `f` on the window's thread and waits for it; `seParar` when a stop or abandon comes
    // first.
    template <typename T> T naJanela(std::function<T()> f, T seParar);

    QPointer<QObject> m_contexto;
    Janela m_janela;
    const QString m_email;
    const QString m_senha;
    std::atomic_bool m_parar{false};
    std::atomic_bool m_abandonado{false};
    bool m_cancelado = false;

    // The login name is the whole address (else the part before "@").
    bool gFullEmail = true;
    CLContas gConta;
    int gOutputResult = 0;
    // A server typed by the user; empty at first.
    QString gServidorImap;
};
