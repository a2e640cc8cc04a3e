#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// Dovecot on 127.0.0.1, in a temporary folder of its own: users from a password file, their
// mail in maildir folders, and a throw-away certificate for "localhost" and 127.0.0.1. One
// port speaks plain IMAP and offers STARTTLS, the other TLS from the first byte. Stopped when
// the object goes.
class ServidorImap {
public:
    struct Usuario {
        QString login;
        QString senha;
    };

    // The dovecot executable, or empty when it is not installed.
    static QString executavel();

    ServidorImap();
    ~ServidorImap();
    ServidorImap(const ServidorImap &) = delete;
    ServidorImap &operator=(const ServidorImap &) = delete;

    // Starts the server and waits until both ports take connections. False, with the reason
    // in erro(), when it could not.
    bool iniciar(const QList<Usuario> &usuarios);
    void parar();
    QString erro() const { return m_erro; }

    int porta() const { return m_porta; }       // plain IMAP, STARTTLS offered
    int portaTls() const { return m_portaTls; } // implicit TLS
    // The certificate (PEM) the server shows: the CA file a client must trust.
    QString certificado() const;

    // APPEND of a whole message to a user's folder, straight through libcurl. False, with
    // the reason in erro(), when it failed.
    bool anexar(const QString &login, const QByteArray &mensagem,
                const QString &pasta = QStringLiteral("INBOX"));
    // Messages stored in the user's INBOX, read from the maildir itself (expunged ones are
    // gone from it).
    int qtdMensagens(const QString &login) const;
    // Successful logins of the user so far, from the server's log.
    int logins(const QString &login) const;
    QString log() const;

private:
    bool tentar(const QList<Usuario> &usuarios, int porta, int portaTls);
    bool gerarCertificado();
    bool esperarPortas(int msPrazo);
    QString caminho(const QString &nome) const { return m_pasta.filePath(nome); }

    QTemporaryDir m_pasta;
    QList<Usuario> m_usuarios;
    int m_porta = 0;
    int m_portaTls = 0;
    std::unique_ptr<QProcess> m_processo;
    QString m_erro;
};
