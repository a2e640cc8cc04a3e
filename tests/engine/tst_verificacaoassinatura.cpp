/*
 * Checks detached Ed25519 signature verification with two key pairs made for the run: m_chave
 * signs and verifies in the normal cases, and m_outra plays the stranger whose key or signature
 * must not match. A data table feeds content, signature and key text through resultado(), which
 * turns a refusal into its message so that one string comparison covers acceptance and refusal
 * alike. The last test repeats the check on a file that is first large, then emptied, then absent.
 */
#include "ChaveTeste.h"
#include "base/Erro.h"
#include "tools/VerificacaoAssinatura.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Ed25519 detached signatures against keys made here with OpenSSL.
class TstVerificacaoAssinatura : public QObject {
    Q_OBJECT

private slots:
    void verificar_data();
    void verificar();
    void arquivo();

private:
    ChaveTeste m_chave;
    ChaveTeste m_outra;
};

namespace {

const QByteArray kDados = QByteArrayLiteral("#!/bin/sh\necho instalado\n");

// Empty when it passes, else the reason given.
QString resultado(QByteArrayView dados, QByteArrayView assinatura, const QString &chave)
{
    // Only ErroTarvimel becomes text; another exception type passes through instead of being taken
    // for a reason.
    try {
        verificarAssinaturaEd25519(dados, assinatura, chave);
        return {};
    } catch (const ErroTarvimel &e) {
        return e.mensagem();
    }
}

} // namespace

void TstVerificacaoAssinatura::verificar_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<QByteArray>("assinatura");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("motivo"); // empty: valid

    const QByteArray assinatura = m_chave.assinar(kDados);
    const QString pem = m_chave.publicaPem();
    // Works on a copy because remove() edits in place, and pem is still needed for its own row.
    const QString corpoPem = QString(pem)
                                 .remove(QStringLiteral("-----BEGIN PUBLIC KEY-----"))
                                 .remove(QStringLiteral("-----END PUBLIC KEY-----"))
                                 .simplified();
    const QString naoConfere = QStringLiteral("a assinatura não confere com o conteúdo");
    const QString chaveInvalida =
        QStringLiteral("a chave pública do fornecedor não é uma chave Ed25519 válida");
    // Writing through [] detaches the copy, so kDados keeps its bytes. Index 5 is the "n" of
    // "#!/bin/sh", giving "#!/biX/sh" at the same length: only the content differs.
    QByteArray alterado = kDados;
    alterado[5] = 'X';

    QTest::newRow("chave de 32 bytes")
        << kDados << assinatura << m_chave.publicaBruta() << QString();
    QTest::newRow("chave PEM") << kDados << assinatura << pem << QString();
    QTest::newRow("corpo do PEM numa linha") << kDados << assinatura << corpoPem << QString();
    // Ed25519 can sign an empty message, so no content with a matching signature is valid, not an
    // error.
    QTest::newRow("vazio assinado")
        << QByteArray() << m_chave.assinar({}) << m_chave.publicaBruta() << QString();
    QTest::newRow("conteúdo alterado")
        << alterado << assinatura << m_chave.publicaBruta() << naoConfere;
    QTest::newRow("conteúdo curto")
        << kDados.left(kDados.size() - 1) << assinatura << m_chave.publicaBruta() << naoConfere;
    // This row and the next are well formed on both sides, so only the mismatch between key and
    // signer can refuse them.
    QTest::newRow("outra chave") << kDados << assinatura << m_outra.publicaBruta() << naoConfere;
    QTest::newRow("assinatura de outro")
        << kDados << m_outra.assinar(kDados) << m_chave.publicaBruta() << naoConfere;
    QTest::newRow("assinatura curta") << kDados << assinatura.left(63) << m_chave.publicaBruta()
                                      << QStringLiteral("a assinatura tem 63 bytes em vez de 64");
    QTest::newRow("sem assinatura") << kDados << QByteArray() << m_chave.publicaBruta()
                                    << QStringLiteral("a assinatura tem 0 bytes em vez de 64");
    QTest::newRow("sem chave") << kDados << assinatura << QString()
                               << QStringLiteral(
                                      "a chave pública do fornecedor não foi configurada");
    QTest::newRow("chave que não é base64")
        << kDados << assinatura << QStringLiteral("não!") << chaveInvalida;
    // Decodes, cuts to 31 bytes and encodes again, so the text is still proper base64 and just the
    // key length is wrong.
    QTest::newRow("chave de 31 bytes")
        << kDados << assinatura
        << QString::fromLatin1(
               QByteArray::fromBase64(m_chave.publicaBruta().toLatin1()).left(31).toBase64())
        << chaveInvalida;
    // An X25519 key also has 32 bytes and a readable PEM, so the refusal has to come from the
    // key's algorithm.
    const ChaveTeste x25519(ChaveTeste::X25519);
    QTest::newRow("chave X25519") << kDados << assinatura << x25519.publicaPem() << chaveInvalida;
}

void TstVerificacaoAssinatura::verificar()
{
    QFETCH(QByteArray, dados);
    QFETCH(QByteArray, assinatura);
    QFETCH(QString, chave);
    QFETCH(QString, motivo);
    QCOMPARE(resultado(dados, assinatura, chave), motivo);
}

void TstVerificacaoAssinatura::arquivo()
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("instalador"));
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // 3 MiB plus 7 bytes is no multiple of a usual buffer size, so reading in blocks ends on a
    // partial one.
    const QByteArray grande(3 * 1024 * 1024 + 7, 'z');
    f.write(grande);
    f.close();
    verificarAssinaturaArquivo(caminho, m_chave.assinar(grande), m_chave.publicaBruta());
    // The signature is genuine for the first 100 bytes; accepting it would mean the rest of the
    // file was not covered.
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel,
                             verificarAssinaturaArquivo(caminho, m_chave.assinar(grande.left(100)),
                                                        m_chave.publicaBruta()));
    // An empty file is checked like any other, and a missing one is named.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    verificarAssinaturaArquivo(caminho, m_chave.assinar({}), m_chave.publicaBruta());
    QVERIFY_THROWS_EXCEPTION(
        ErroTarvimel,
        verificarAssinaturaArquivo(caminho, m_chave.assinar(grande), m_chave.publicaBruta()));
    try {
        verificarAssinaturaArquivo(pasta.filePath(QStringLiteral("falta")), m_chave.assinar({}),
                                   m_chave.publicaBruta());
        // Reached only when nothing was thrown, so a silent return for the absent file fails the
        // test.
        QFAIL("sem erro");
    } catch (const ErroTarvimel &e) {
        QVERIFY(e.mensagem().contains(QStringLiteral("falta")));
    }
}

QTEST_GUILESS_MAIN(TstVerificacaoAssinatura)
#include "tst_verificacaoassinatura.moc"
