#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Ed25519 detached signatures, checked with OpenSSL.
//
// The public key is written as text: base64 of the 32 bytes of the key, or of its DER
// SubjectPublicKeyInfo (the body of the PEM file `openssl pkey -pubout` writes; the BEGIN and
// END lines and blanks may stay). The signature is the 64 raw bytes `openssl pkeyutl -sign
// -rawin` writes.

inline constexpr qsizetype kTamanhoAssinaturaEd25519 = 64;

// Throws ErroTarvimel saying why when the key cannot be used or the signature is not the key
// owner's signature of exactly these bytes.
void verificarAssinaturaEd25519(QByteArrayView dados, QByteArrayView assinatura,
                                const QString &chavePublica);

// The same for a whole file, read without copying it into memory.
void verificarAssinaturaArquivo(const QString &caminho, QByteArrayView assinatura,
                                const QString &chavePublica);
