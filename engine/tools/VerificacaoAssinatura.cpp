/*
 * Checks Ed25519 signatures with OpenSSL; a plain return means the signature matched, and failures
 * are thrown as ErroTarvimel. The file check maps the file and hands its bytes to the in-memory
 * check, which turns the key text into an OpenSSL key, tests the signature's length and then
 * verifies. The OpenSSL objects sit in unique_ptrs, so a throw at a later step still frees them.
 */
#include "VerificacaoAssinatura.h"

#include "base/Erro.h"

#include <QFile>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

constexpr qsizetype kTamanhoChaveBruta = 32;

struct LiberarChave {
    void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct LiberarContexto {
    void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberarChave>;

const unsigned char *bytes(QByteArrayView v)
{
    return reinterpret_cast<const unsigned char *>(v.data());
}

// Lines starting with dashes are dropped and the rest joined, so a PEM body and a bare base64 line
// take the same route. The decoded size then picks the format: 32 bytes are the raw key, any other
// size is parsed as DER.
Chave lerChave(const QString &texto)
{
    QByteArray base64;
    for (const QString &linha : texto.split(u'\n')) {
        if (!linha.trimmed().startsWith(QLatin1String("-----")))
            base64 += linha.toLatin1();
    }
    // Turns tabs, runs of blanks and the CR that a CR LF text keeps after the split into single
    // spaces, then removes those; the strict decoding below would fail on them.
    base64 = base64.simplified().replace(' ', QByteArray());
    if (base64.isEmpty())
        throw ErroTarvimel(QStringLiteral("a chave pública do fornecedor não foi configurada"));
    const auto decodificada =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    const QString invalida = QStringLiteral("a chave pública do fornecedor não é uma chave "
                                            "Ed25519 válida");
    if (!decodificada)
        throw ErroTarvimel(invalida);
    const QByteArray &der = *decodificada;
    Chave chave;
    if (der.size() == kTamanhoChaveBruta) {
        chave.reset(
            EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, bytes(der), size_t(der.size())));
    } else {
        // d2i_PUBKEY moves p past what it consumed, so p reaches the end of der only when nothing
        // follows the key.
        const unsigned char *p = bytes(der);
        chave.reset(d2i_PUBKEY(nullptr, &p, long(der.size())));
        // Another kind of key, or bytes left over, is not the key we were given.
        if (chave &&
            (EVP_PKEY_get_id(chave.get()) != EVP_PKEY_ED25519 || p != bytes(der) + der.size()))
            chave.reset();
    }
    if (!chave)
        throw ErroTarvimel(invalida);
    return chave;
}

} // namespace

void verificarAssinaturaEd25519(QByteArrayView dados, QByteArrayView assinatura,
                                const QString &chavePublica)
{
    const Chave chave = lerChave(chavePublica);
    // A signature given as base64 text, 88 characters for 64 bytes, stops here with both sizes in
    // the message.
    if (assinatura.size() != kTamanhoAssinaturaEd25519)
        throw ErroTarvimel(QStringLiteral("a assinatura tem %1 bytes em vez de %2")
                               .arg(assinatura.size())
                               .arg(kTamanhoAssinaturaEd25519));
    const std::unique_ptr<EVP_MD_CTX, LiberarContexto> contexto(EVP_MD_CTX_new());
    // Ed25519 signs the message itself, in one pass: no digest is named.
    if (!contexto ||
        EVP_DigestVerifyInit(contexto.get(), nullptr, nullptr, nullptr, chave.get()) != 1)
        throw ErroTarvimel(QStringLiteral("a verificação da assinatura não pôde ser iniciada"));
    // An empty view may have no data pointer; OpenSSL wants one anyway.
    static const unsigned char vazio = 0;
    const unsigned char *d = dados.isEmpty() ? &vazio : bytes(dados);
    // Only 1 means a match; 0 and negative results both end in the throw.
    if (EVP_DigestVerify(contexto.get(), bytes(assinatura), size_t(assinatura.size()), d,
                         size_t(dados.size())) != 1)
        throw ErroTarvimel(QStringLiteral("a assinatura não confere com o conteúdo"));
}

void verificarAssinaturaArquivo(const QString &caminho, QByteArrayView assinatura,
                                const QString &chavePublica)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ErroTarvimel(
            QStringLiteral("não foi possível ler \"%1\": %2").arg(caminho, arquivo.errorString()));
    const qint64 tamanho = arquivo.size();
    // A zero-length mapping fails, so an empty file is checked as an empty view; its signature
    // must still match.
    if (tamanho == 0) {
        verificarAssinaturaEd25519({}, assinatura, chavePublica);
        return;
    }
    // The mapping lasts only as long as `arquivo`, so the view must not be kept after this
    // function returns.
    const uchar *mapa = arquivo.map(0, tamanho);
    if (!mapa)
        throw ErroTarvimel(
            QStringLiteral("não foi possível ler \"%1\": %2").arg(caminho, arquivo.errorString()));
    verificarAssinaturaEd25519(QByteArrayView(mapa, qsizetype(tamanho)), assinatura, chavePublica);
}
