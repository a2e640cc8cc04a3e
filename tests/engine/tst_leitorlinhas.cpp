#include "shell/Erro.h"
#include "shell/LeitorLinhas.h"

#include <QBuffer>
#include <QStringEncoder>
#include <QTest>
#include <cstring>

namespace {

struct Lidas {
    QStringList linhas; // long lines joined again
    qsizetype maiorPedaco = 0;
    bool pedacoCortaCaractere = false;
};

// Every line of the bytes, read from a device; the pieces of a long line are joined again.
Lidas lerTudo(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LeitorLinhas leitor(buffer, QStringLiteral("o teste"));
    Lidas r;
    QString pedaco;
    bool juntar = false;
    while (leitor.proximaLinha(pedaco)) {
        r.maiorPedaco = std::max(r.maiorPedaco, pedaco.size());
        if (leitor.continua() &&
            (pedaco.contains(QChar::ReplacementCharacter) || pedaco.back().isHighSurrogate()))
            r.pedacoCortaCaractere = true;
        if (juntar)
            r.linhas.last() += pedaco;
        else
            r.linhas << pedaco;
        juntar = leitor.continua();
    }
    return r;
}

// A device whose reads fail after the first one.
class DispositivoQueFalha final : public QIODevice {
public:
    DispositivoQueFalha() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *dados, qint64 maximo) override
    {
        if (m_leu) {
            setErrorString(QStringLiteral("Input/output error"));
            return -1;
        }
        m_leu = true;
        const QByteArray b = "ana@x.com\ncomeço da";
        const qint64 n = std::min<qint64>(maximo, b.size());
        memcpy(dados, b.constData(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool m_leu = false;
};

} // namespace

class TstLeitorLinhas : public QObject {
    Q_OBJECT

private slots:
    void linhas_data();
    void linhas();
    void linhaLongaAparada_data();
    void linhaLongaAparada();
    void erroDeLeitura();
};

void TstLeitorLinhas::linhas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("esperado");
    constexpr qsizetype kMax = LeitorLinhas::kMaxLinha;
    QTest::newRow("NUL faz parte da linha")
        << QByteArray("ana\0souza@x.com\nbeto@x.com", 26)
        << QStringList{QStringLiteral("ana") + QChar(0) + QStringLiteral("souza@x.com"),
                       QStringLiteral("beto@x.com")};
    QTest::newRow("CR, LF e CR LF")
        << QByteArray("a\rb\nc\r\nd\r\r\ne")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                       QStringLiteral("d"), QString(),           QStringLiteral("e")};
    const QByteArray longa(5 * kMax / 2, 'x');
    QTest::newRow("linha longa") << longa + "\nfim"
                                 << QStringList{QString::fromLatin1(longa), QStringLiteral("fim")};
    // The CR of a long line is the last byte of a block and its LF the first of the next.
    const QByteArray primeira(LeitorLinhas::kBloco - 2, 'y');
    const QByteArray segunda(kMax, 'a');
    QTest::newRow("CR LF dividido no fim de linha longa")
        << primeira + "\n" + segunda + "\r\nb\n"
        << QStringList{QString::fromLatin1(primeira), QString::fromLatin1(segunda),
                       QStringLiteral("b")};
    const QString euros(kMax, QChar(0x20AC));
    QTest::newRow("utf-8 de três bytes") << euros.toUtf8() + "\n" << QStringList{euros};
    QString emojis;
    for (qsizetype i = 0; i < kMax / 3; ++i)
        emojis += QStringLiteral("a\U0001F600");
    QStringEncoder le(QStringEncoder::Utf16LE);
    QTest::newRow("utf-16 com pares substitutos")
        << QByteArray("\xFF\xFE") + QByteArray(le.encode(emojis + QStringLiteral("\r\nfim")))
        << QStringList{emojis, QStringLiteral("fim")};
}

// Lines come out whole, whatever their length: long ones in pieces no longer than the limit,
// never cut inside a character.
void TstLeitorLinhas::linhas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, esperado);
    const Lidas r = lerTudo(bytes);
    QCOMPARE(r.linhas.size(), esperado.size());
    QVERIFY(r.linhas == esperado);
    QVERIFY(r.maiorPedaco <= LeitorLinhas::kMaxLinha);
    QVERIFY(!r.pedacoCortaCaractere);
}

void TstLeitorLinhas::linhaLongaAparada_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("temTexto");
    constexpr qsizetype kMax = LeitorLinhas::kMaxLinha;
    const QByteArray miolo = QByteArray(2 * kMax - 500, 'x') + "  \t y";
    // Blanks at both ends, the ones at the end running across the cut of two pieces.
    QTest::newRow("brancos nas pontas")
        << "  \t" + miolo + QByteArray(1000, ' ') + "\nfim" << QString::fromLatin1(miolo) << true;
    QTest::newRow("só brancos") << QByteArray(3 * kMax, ' ') + "\nfim" << QString() << false;
}

// The pieces of a long line streamed to the caller, trimmed as a short line would be.
void TstLeitorLinhas::linhaLongaAparada()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, esperado);
    QFETCH(bool, temTexto);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LeitorLinhas leitor(buffer, QStringLiteral("o teste"));
    QString pedaco;
    QVERIFY(leitor.proximaLinha(pedaco));
    QVERIFY(leitor.continua());
    QString escrito;
    qsizetype chamadas = 0;
    QCOMPARE(leitor.escoarLinhaLonga(pedaco,
                                     [&](QStringView p) {
                                         escrito += p;
                                         ++chamadas;
                                     }),
             temTexto);
    QVERIFY(escrito == esperado);
    QCOMPARE(chamadas > 1, temTexto);
    QVERIFY(leitor.proximaLinha(pedaco));
    QCOMPARE(pedaco, QStringLiteral("fim"));
}

// A device that fails: the lines before come out, then an error that names the source.
void TstLeitorLinhas::erroDeLeitura()
{
    DispositivoQueFalha dispositivo;
    LeitorLinhas leitor(dispositivo, QStringLiteral("a entrada padrão"));
    QString linha;
    QVERIFY(leitor.proximaLinha(linha));
    QCOMPARE(linha, QStringLiteral("ana@x.com"));
    try {
        leitor.proximaLinha(linha);
        QFAIL("a falha de leitura não foi percebida");
    } catch (const ErroTarvimel &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Erro ao ler a entrada padrão: Input/output error"));
    }
}

QTEST_GUILESS_MAIN(TstLeitorLinhas)
#include "tst_leitorlinhas.moc"
