/*
 * Generates a fresh key pair in memory, exports its public half as raw base64 or PEM, and signs
 * bytes with the private half. An OpenSSL call that fails becomes a runtime_error naming the
 * function.
 */
#include "ChaveTeste.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <stdexcept>

void ChaveTeste::Liberar::operator()(EVP_PKEY *k) const
{
    EVP_PKEY_free(k);
}

ChaveTeste::ChaveTeste(Tipo tipo)
    : m_chave(EVP_PKEY_Q_keygen(nullptr, nullptr, tipo == Ed25519 ? "ED25519" : "X25519"))
{
    if (!m_chave)
        throw std::runtime_error("EVP_PKEY_Q_keygen");
}

ChaveTeste::~ChaveTeste() = default;

QString ChaveTeste::publicaBruta() const
{
    // Both key types have 32-byte public keys; n goes in as the capacity and comes back as the
    // length written.
    unsigned char bytes[32];
    size_t n = sizeof bytes;
    if (EVP_PKEY_get_raw_public_key(m_chave.get(), bytes, &n) != 1)
        throw std::runtime_error("EVP_PKEY_get_raw_public_key");
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(n)).toBase64());
}

QString ChaveTeste::publicaPem() const
{
    BIO *bio = BIO_new(BIO_s_mem());
    if (!bio || PEM_write_bio_PUBKEY(bio, m_chave.get()) != 1) {
        BIO_free(bio);
        throw std::runtime_error("PEM_write_bio_PUBKEY");
    }
    char *dados = nullptr;
    // dados points into the BIO's own buffer, so the text is copied before the BIO is freed.
    const long n = BIO_get_mem_data(bio, &dados);
    const QString pem = QString::fromLatin1(dados, qsizetype(n));
    BIO_free(bio);
    return pem;
}

QByteArray ChaveTeste::assinar(QByteArrayView dados) const
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    unsigned char assinatura[64];
    size_t n = sizeof assinatura;
    // An empty view may hold a null pointer; this gives a valid address to pass with length 0.
    static const unsigned char vazio = 0;
    const auto *d =
        dados.isEmpty() ? &vazio : reinterpret_cast<const unsigned char *>(dados.data());
    // Ed25519 does its own hashing, so the digest stays null and the message goes in one call; an
    // X25519 key fails here.
    const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m_chave.get()) == 1 &&
                    EVP_DigestSign(ctx, assinatura, &n, d, size_t(dados.size())) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok)
        throw std::runtime_error("EVP_DigestSign");
    return QByteArray(reinterpret_cast<const char *>(assinatura), qsizetype(n));
}
