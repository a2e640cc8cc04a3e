#include "base/Erro.h"
#include "base/LeitorLinhas.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTest>
#include <atomic>
#include <cstring>

namespace {

struct Lidas {
    QStringList linhas; // long lines joined again
    qsizetype maiorPedaco = 0;
    bool pedacoCortaCaractere = false;
};

// Every line of the bytes, read from a device; the pieces of a long line are joined again.
Lidas lerTudo(QIODevice &dispositivo)
{
    LeitorLinhas leitor(dispositivo, QStringLiteral("o teste"));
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

Lidas lerTudo(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return lerTudo(buffer);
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

// Hands out its bytes at most `passo` at a time, as a pipe may.
class DispositivoAosPoucos final : public QIODevice {
public:
    DispositivoAosPoucos(QByteArray bytes, qint64 passo) : m_bytes(std::move(bytes)), m_passo(passo)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *dados, qint64 maximo) override
    {
        const qint64 n = std::min({maximo, m_passo, qint64(m_bytes.size()) - m_pos});
        memcpy(dados, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_passo;
    qint64 m_pos = 0;
};

// Endless short lines, counting the bytes it gave (read from any thread).
class DispositivoSemFim final : public QIODevice {
public:
    DispositivoSemFim() { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    std::atomic<qint64> lidos{0};

protected:
    qint64 readData(char *dados, qint64 maximo) override
    {
        for (qint64 i = 0; i < maximo; ++i)
            dados[i] = i % 10 == 9 ? '\n' : 'a';
        lidos += maximo;
        return maximo;
    }
    qint64 writeData(const char *, qint64) override { return -1; }
};

// What a reading on its own thread hands out, written as "kind:text" per item; every line is
// marked by the preparation with its length.
QStringList itensParalelos(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LeituraParalela leitura(std::make_unique<LeitorLinhas>(buffer, QStringLiteral("o teste")),
                            [](LeituraParalela::Item &item) {
                                item.marca = quint8(item.texto.size() % 256);
                                item.texto = item.texto.toUpper();
                            });
    QStringList itens;
    LeituraParalela::Item item;
    while (leitura.proximo(item)) {
        QString texto = item.texto;
        if (texto.size() > 20)
            texto = texto.left(10) + QStringLiteral("…(%1)").arg(texto.size());
        itens << QStringLiteral("%1/%2:%3").arg(int(item.tipo)).arg(item.marca).arg(texto);
    }
    return itens;
}

} // namespace

class TstLeitorLinhas : public QObject {
    Q_OBJECT

private slots:
    void linhas_data();
    void linhas();
    void linhaLongaAparada_data();
    void linhaLongaAparada();
    void erroDeLeitura();
    void leituraParalela_data();
    void leituraParalela();
    void leituraParalelaComErro();
    void leituraParalelaInterrompida();
    void adiantarSoComLoteEsperando();
    void itensDevolvidosSaoReusados();
    void linhasAsciiComoProximaLinha();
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
    // Breaks at every place in and across the eight-byte words the search takes at a time, next
    // to characters one bit away from CR and LF; lines of every length follow longer ones, and
    // ASCII lines follow accented ones.
    QByteArray todas;
    QStringList esperadas;
    const char *const fins[] = {"\n", "\r", "\r\n"};
    for (int n = 0; n < 40; ++n) {
        QByteArray linha;
        const char vizinhos[] = {'\x0b', '\x0c', '\x0e', 'a', '\x09', '\x01', 'b', '\x0f', '\x1a'};
        for (int k = 0; k < n; ++k)
            linha += vizinhos[k % 9];
        if (n % 7 == 3)
            linha += "\xc3\xa9";
        todas += linha + fins[n % 3];
        esperadas << QString::fromUtf8(linha);
    }
    QTest::newRow("quebras em toda posição") << todas << esperadas;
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

void TstLeitorLinhas::leituraParalela_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("esperado");
    constexpr qsizetype kMax = LeitorLinhas::kMaxLinha;
    QTest::newRow("curtas") << QByteArray("ana@x.com\r\n\nbia;b@y.com\rfim")
                            << QStringList{QStringLiteral("0/9:ANA@X.COM"), QStringLiteral("0/0:"),
                                           QStringLiteral("0/11:BIA;B@Y.COM"),
                                           QStringLiteral("0/3:FIM")};
    // A long line comes as its pieces (trimmed, never prepared) between its two marks.
    const QByteArray longa = "  " + QByteArray(kMax + 10, 'x') + " \n";
    QTest::newRow("longa entre curtas") << "a\n" + longa + "b\n"
                                        << QStringList{QStringLiteral("0/1:A"),
                                                       QStringLiteral("1/0:"),
                                                       QStringLiteral("2/0:xxxxxxxxxx…(1048574)"),
                                                       QStringLiteral("2/0:xxxxxxxxxxxx"),
                                                       QStringLiteral("3/0:"),
                                                       QStringLiteral("0/1:B")};
    QTest::newRow("longa em branco")
        << QByteArray(kMax + 1, ' ') + "\nb"
        << QStringList{QStringLiteral("1/0:"), QStringLiteral("4/0:"), QStringLiteral("0/1:B")};
    // Many batches, more than are ever held ahead: all in order, none lost.
    QByteArray muitas;
    QStringList esperadas;
    for (int i = 0; i < 30'000; ++i) {
        const QByteArray l = "p" + QByteArray::number(i) + "@x.com";
        muitas += l + '\n';
        esperadas << QStringLiteral("0/%1:%2").arg(l.size()).arg(QString::fromLatin1(l.toUpper()));
    }
    QTest::newRow("muitos lotes") << muitas << esperadas;
}

// Read on a thread of its own, a text gives the lines a plain reading gives, in order.
void TstLeitorLinhas::leituraParalela()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, esperado);
    QCOMPARE(itensParalelos(bytes), esperado);
}

// An error of the reading thread reaches the caller after the lines read before it.
void TstLeitorLinhas::leituraParalelaComErro()
{
    DispositivoQueFalha dispositivo;
    LeituraParalela leitura(
        std::make_unique<LeitorLinhas>(dispositivo, QStringLiteral("o arquivo \"x\"")));
    LeituraParalela::Item item;
    QVERIFY(leitura.proximo(item));
    QCOMPARE(item.texto, QStringLiteral("ana@x.com"));
    try {
        leitura.proximo(item);
        QFAIL("a falha de leitura não chegou");
    } catch (const ErroTarvimel &e) {
        QCOMPARE(e.mensagem(), QStringLiteral("Erro ao ler o arquivo \"x\": Input/output error"));
    }
    QVERIFY(!leitura.proximo(item));
}

// Given up in the middle (a cancel), the reading stops at once though its thread was waiting
// for room to read further; nothing of the text is read to its end.
void TstLeitorLinhas::leituraParalelaInterrompida()
{
    DispositivoSemFim dispositivo;
    {
        LeituraParalela leitura(
            std::make_unique<LeitorLinhas>(dispositivo, QStringLiteral("o teste")));
        LeituraParalela::Item item;
        QVERIFY(leitura.proximo(item));
        QCOMPARE(item.texto, QStringLiteral("aaaaaaaaa"));
        // The thread fills what it may hold ahead, then waits.
        QTRY_VERIFY(dispositivo.lidos > 20 * 4096);
        QTest::qWait(100);
        const qint64 lidos = dispositivo.lidos;
        QTest::qWait(100);
        QCOMPARE(dispositivo.lidos, lidos);
    }
    // Destroyed, it stopped and joined its thread (else the test would hang here).
    QVERIFY(dispositivo.lidos < 100 * 1024 * 1024);
}

// The optional second preparation runs only while the caller has a whole batch waiting: never
// on the first batch, always while the caller has not taken any.
void TstLeitorLinhas::adiantarSoComLoteEsperando()
{
    constexpr int kLote = 2048; // items the reading thread hands over at once
    QByteArray texto;
    for (int i = 0; i < 4 * kLote; ++i)
        texto += "linha" + QByteArray::number(i) + '\n';
    QBuffer buffer;
    buffer.setData(texto);
    buffer.open(QIODevice::ReadOnly);
    std::atomic<int> adiantados{0};
    LeituraParalela leitura(
        std::make_unique<LeitorLinhas>(buffer, QStringLiteral("o teste")),
        [](LeituraParalela::Item &item) { item.marca = 1; },
        [&adiantados](LeituraParalela::Item &item) {
            item.codigo = 1;
            ++adiantados;
        });
    // Nothing taken yet: the batches after the first one are all made while it waits.
    QTRY_COMPARE(adiantados.load(), 3 * kLote);
    LeituraParalela::Item item;
    for (int i = 0; i < 4 * kLote; ++i) {
        QVERIFY(leitura.proximo(item));
        QCOMPARE(item.texto, QStringLiteral("linha%1").arg(i));
        QCOMPARE(item.marca, 1);
        QCOMPARE(item.codigo, i < kLote ? 0 : 1);
    }
    QVERIFY(!leitura.proximo(item));
}

// The items a caller hands back are filled again by the reading thread: nothing of what they
// held shows in the lines after, and a text the caller still holds a copy of is never written
// over. Lines of every length pass through the same places, a long one among them.
void TstLeitorLinhas::itensDevolvidosSaoReusados()
{
    constexpr int kLinhas = 12 * 2048;
    QStringList esperadas;
    QByteArray texto;
    for (int i = 0; i < kLinhas; ++i) {
        QString linha = QStringLiteral("l%1@x.com").arg(i);
        if (i % 7 == 3)
            linha = linha.repeated(1 + i % 50);
        if (i == 5000)
            linha = QString(2000, u'a');
        if (i % 11 == 5)
            linha += QStringLiteral("ção");
        esperadas << linha;
        texto += linha.toUtf8() + '\n';
    }
    QBuffer buffer;
    buffer.setData(texto);
    buffer.open(QIODevice::ReadOnly);
    // Only every third line is marked: the others must come out as if fresh.
    LeituraParalela leitura(std::make_unique<LeitorLinhas>(buffer, QStringLiteral("o teste")),
                            [](LeituraParalela::Item &item) {
                                if (item.texto.size() % 3 != 0)
                                    return;
                                item.marca = 7;
                                item.codigo = 9;
                                item.anexos[0] = item.texto;
                                item.anexos[1] = QStringLiteral("motivo");
                            });
    QStringList guardadas;
    LeituraParalela::Item item;
    for (int i = 0; i < kLinhas; ++i) {
        QVERIFY(leitura.proximo(item));
        QCOMPARE(item.tipo, LeituraParalela::Item::Linha);
        QCOMPARE(item.texto, esperadas[i]);
        const bool marcada = item.texto.size() % 3 == 0;
        QCOMPARE(item.marca, marcada ? 7 : 0);
        QCOMPARE(item.codigo, marcada ? 9 : 0);
        QCOMPARE(item.anexos[0], marcada ? item.texto : QString());
        QCOMPARE(item.anexos[1].isNull(), !marcada);
        // Every other text stays held here while its item goes back.
        if (i % 2 == 0)
            guardadas << item.texto;
        // The caller writes into what it was handed, as it may.
        item.anexos[1] += QStringLiteral("!");
    }
    QVERIFY(!leitura.proximo(item));
    for (int i = 0; i < guardadas.size(); ++i)
        QCOMPARE(guardadas[i], esperadas[2 * i]);
}

// Lines taken as ASCII bytes, in runs of any length between lines read the usual way, are the
// same lines in the same order, whatever the encoding, the line ends and the cuts of the reads.
void TstLeitorLinhas::linhasAsciiComoProximaLinha()
{
    QRandomGenerator aleatorio(99);
    const QList<QByteArray> fins = {"\n", "\r\n", "\r"};
    const QList<QByteArray> linhas = {
        "ana@x.com",     "",          " B@Y.COM\t",         "jos\xc3\xa9@x.com",
        "jos\xe9@x.com", "a\x01\x7f", QByteArray(3000, 'z')};
    for (int n = 0; n < 200; ++n) {
        QByteArray texto = n % 10 == 0 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        for (int i = int(aleatorio.bounded(0, 200)); i > 0; --i) {
            texto += linhas[aleatorio.bounded(int(linhas.size()))];
            texto += fins[aleatorio.bounded(int(fins.size()))];
        }
        if (n % 7 == 0)
            texto += QByteArray(LeitorLinhas::kMaxLinha + 10, 'q') + "\n";
        if (n % 2 == 0)
            texto += "fim sem quebra";
        // The first read decides the encoding: both readers get the same reads.
        const qint64 passo = 1 + aleatorio.bounded(300) * (n % 3 + 1);
        DispositivoAosPoucos comum(texto, passo);
        const QStringList esperadas = lerTudo(comum).linhas;
        DispositivoAosPoucos dispositivo(texto, passo);
        LeitorLinhas leitor(dispositivo, QStringLiteral("o teste"));
        QStringList lidas;
        QString linha;
        bool juntar = false;
        QLatin1StringView ascii[5];
        for (;;) {
            const qsizetype k = leitor.linhasAscii(ascii, 1 + aleatorio.bounded(5));
            if (k > 0) {
                QVERIFY(!juntar);
                for (qsizetype i = 0; i < k; ++i)
                    lidas << QString(ascii[i]);
                continue;
            }
            if (!leitor.proximaLinha(linha))
                break;
            if (juntar)
                lidas.last() += linha;
            else
                lidas << linha;
            juntar = leitor.continua();
        }
        QCOMPARE(lidas, esperadas);
    }
}

QTEST_GUILESS_MAIN(TstLeitorLinhas)
#include "tst_leitorlinhas.moc"
