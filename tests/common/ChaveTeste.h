#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

#include <openssl/types.h>

// A throw-away key pair made with OpenSSL for the tests of signed downloads.
class ChaveTeste {
public:
    enum Tipo { Ed25519, X25519 };
    explicit ChaveTeste(Tipo tipo = Ed25519);
    ~ChaveTeste();
    ChaveTeste(const ChaveTeste &) = delete;
    ChaveTeste &operator=(const ChaveTeste &) = delete;

    // The public key as base64 of its 32 bytes.
    QString publicaBruta() const;
    // The public key as the PEM text `openssl pkey -pubout` writes.
    QString publicaPem() const;
    // The detached signature of the bytes (Ed25519 keys only).
    QByteArray assinar(QByteArrayView dados) const;

private:
    struct Liberar {
        void operator()(EVP_PKEY *k) const;
    };
    std::unique_ptr<EVP_PKEY, Liberar> m_chave;
};
