/*
 * Checks the small shared helpers: dates to and from text, file size, line breaks typed as text,
 * message titles, tips the user has silenced, and counts written with digit groups. The tip tests
 * share one file in a temporary program folder, which init removes before each test so that none
 * sees the tips of another. The messages a helper would show are caught by a ScriptedMessages
 * object, which has to exist before the call.
 */
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "base/Util.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

class TstUtil : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void textoParaData_data();
    void textoParaData();
    void textoParaDataImpossivel();
    void dataParaTexto();
    void tamanhoArquivo();
    void quebrarLinhas_data();
    void quebrarLinhas();
    void titulos();
    void dicaSilenciadaNaoAparece();
    void gravarDicaMantemOutrasLinhas();
    void formatarContador_data();
    void formatarContador();

private:
    QTemporaryDir m_home;
};

void TstUtil::initTestCase()
{
    QVERIFY(m_home.isValid());
    definirPastaPrograma(m_home.path());
}

void TstUtil::init()
{
    // Runs before each test and each table row; a tip left silenced would make the next test miss
    // its message.
    QFile::remove(ArquivoDicas::caminho());
}

void TstUtil::textoParaData_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDate>("data");
    QTest::newRow("normal") << QStringLiteral("2021-03-25") << QDate(2021, 3, 25);
    // What follows the date is ignored.
    QTest::newRow("com hora") << QStringLiteral("2021-03-25 10:00") << QDate(2021, 3, 25);
    // From here on the text lacks the shape of a date, and the answer is a fixed day, 2020-01-01,
    // not an error.
    QTest::newRow("vazio") << QString() << QDate(2020, 1, 1);
    QTest::newRow("letras") << QStringLiteral("abc") << QDate(2020, 1, 1);
    QTest::newRow("curto") << QStringLiteral("2021-03") << QDate(2020, 1, 1);
    QTest::newRow("mes com letra") << QStringLiteral("2021-0x-25") << QDate(2020, 1, 1);
}

void TstUtil::textoParaData()
{
    QFETCH(QString, texto);
    QFETCH(QDate, data);
    QCOMPARE(::textoParaData(texto), data);
}

// Digits in the right places that name no real day throw, unlike malformed text: there is no month
// 13 and no 30 February.
void TstUtil::textoParaDataImpossivel()
{
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel, ::textoParaData(QStringLiteral("2021-13-01")));
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel, ::textoParaData(QStringLiteral("2021-02-30")));
}

void TstUtil::dataParaTexto()
{
    // The time is cut off, not rounded: one minute to midnight stays on the same day.
    QCOMPARE(::dataParaTexto(QDateTime(QDate(2026, 1, 5), QTime(23, 59))), QStringLiteral("2026-01-05"));
    QCOMPARE(::textoParaData(::dataParaTexto(QDate(1999, 12, 31))), QDate(1999, 12, 31));
}

void TstUtil::tamanhoArquivo()
{
    const QString dir = m_home.path();
    // -1 stands for no file at all and also for a folder, which keeps both apart from an empty
    // file, whose size is 0.
    QCOMPARE(::tamanhoArquivo(dir + QStringLiteral("/nao-existe.txt")), -1);
    QCOMPARE(::tamanhoArquivo(dir), -1);

    QFile vazio(dir + QStringLiteral("/vazio.txt"));
    QVERIFY(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    QCOMPARE(::tamanhoArquivo(vazio.fileName()), 0);

    // Beyond 2 GiB (a sparse file: no disk is used).
    QFile grande(dir + QStringLiteral("/grande.bin"));
    QVERIFY(grande.open(QIODevice::WriteOnly));
    // The cast comes before the shift: 3 << 30 is 3221225472, which does not fit in a 32-bit int.
    const qint64 tres = qint64(3) << 30;
    QVERIFY(grande.resize(tres));
    grande.close();
    QCOMPARE(::tamanhoArquivo(grande.fileName()), tres);
    grande.remove();
}

void TstUtil::quebrarLinhas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    // In the source "\\n" is two characters, a backslash and an n; the pair becomes a real CR LF.
    QTest::newRow("minusculo") << QStringLiteral("um\\ndois") << QStringLiteral("um\r\ndois");
    QTest::newRow("maiusculo") << QStringLiteral("um\\Ndois") << QStringLiteral("um\r\ndois");
    QTest::newRow("dois seguidos") << QStringLiteral("Teste MX \\n\\nEsse") << QStringLiteral("Teste MX \r\n\r\nEsse");
    // A backslash before another letter, here the t of temp, is ordinary text.
    QTest::newRow("barra sozinha fica") << QStringLiteral("c:\\temp") << QStringLiteral("c:\\temp");
}

void TstUtil::quebrarLinhas()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(::quebrarLinhas(texto), esperado);
}

void TstUtil::titulos()
{
    // The position in the list is the message type, so 1 to 5 and 6 have titles, while 0 and 7 at
    // either end give an empty one.
    const QStringList esperados = {QString(), QStringLiteral("Informação"), QStringLiteral("Erro"),
                                   QStringLiteral("Aviso"), QStringLiteral("Pergunta"),
                                   QStringLiteral("Dica"), QStringLiteral("Ajuda"), QString()};
    for (int t = 0; t < esperados.size(); ++t)
        QCOMPARE(tituloTipoMsg(t), esperados[t]);
}

void TstUtil::dicaSilenciadaNaoAparece()
{
    ScriptedMessages msgs;
    exibirDica(QStringLiteral("210323"), QStringLiteral("texto"), 450);
    QCOMPARE(msgs.registros().size(), 1);
    QCOMPARE(msgs.registros().first().tipId, QStringLiteral("210323"));
    QCOMPARE(msgs.registros().first().altura, 450);

    ArquivoDicas::gravar(QStringLiteral("210323"), true);
    exibirDica(QStringLiteral("210323"), QStringLiteral("texto"), 450);
    // Still 1: the silenced tip adds no message.
    QCOMPARE(msgs.registros().size(), 1);

    // Silencing can be undone, and the tip then shows again as the second message.
    ArquivoDicas::gravar(QStringLiteral("210323"), false);
    exibirDica(QStringLiteral("210323"), QStringLiteral("texto"), 450);
    QCOMPARE(msgs.registros().size(), 2);
}

void TstUtil::gravarDicaMantemOutrasLinhas()
{
    QFile f(ArquivoDicas::caminho());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("160421=true\r\noutra coisa\r\n210323=false\r\n");
    f.close();
    QVERIFY(ArquivoDicas::silenciada(QStringLiteral("160421")));
    QVERIFY(!ArquivoDicas::silenciada(QStringLiteral("210323")));
    // The whole number must match: 16042 is just the beginning of the silenced 160421.
    QVERIFY(!ArquivoDicas::silenciada(QStringLiteral("16042")));

    // A known tip is changed on its own line; the unknown one after it is added at the end.
    ArquivoDicas::gravar(QStringLiteral("210323"), true);
    ArquivoDicas::gravar(QStringLiteral("260320213"), true);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The unrelated line survives in its place, and the CR LF endings come out as LF.
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QStringLiteral("160421=true\noutra coisa\n210323=true\n260320213=true\n"));
    f.close();

    // A value other than exactly "true" shows the tip.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("210323=TRUE\n");
    f.close();
    QVERIFY(!ArquivoDicas::silenciada(QStringLiteral("210323")));
}

void TstUtil::formatarContador_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil);
    QTest::newRow("C") << QLocale::c();
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("es_ES") << QLocale(QLocale::Spanish, QLocale::Spain);
    QTest::newRow("hi_IN") << QLocale(QLocale::Hindi, QLocale::India);
    QTest::newRow("ar_EG") << QLocale(QLocale::Arabic, QLocale::Egypt);
}

void TstUtil::formatarContador()
{
    // Counts read exactly as the locale in use writes them with its groups, whichever it is.
    QFETCH(QLocale, locale);
    // formatarContador takes no locale and follows the default, which is set for the whole
    // process.
    QLocale::setDefault(locale);
    QLocale referencia = locale;
    // The C locale leaves groups out by default, so the option is cleared for the reference to
    // show them.
    referencia.setNumberOptions(referencia.numberOptions() & ~QLocale::OmitGroupSeparator);
    // The values sit on both sides of the first group, 999 and 1000, and reach the smallest
    // qint64, whose positive counterpart does not fit in the type.
    for (const qint64 v : {qint64(0), qint64(5), qint64(999), qint64(1000), qint64(1234),
                           qint64(12345), qint64(1234567), qint64(-1000), qint64(-98765432),
                           qint64(1) << 62, std::numeric_limits<qint64>::min()})
        QCOMPARE(::formatarContador(v), referencia.toString(v));

    // Fixed texts as well, so the result is not checked against QLocale alone.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCOMPARE(::formatarContador(0), QStringLiteral("0"));
    QCOMPARE(::formatarContador(1234567), QStringLiteral("1.234.567"));
    QLocale::setDefault(QLocale::c());
    QCOMPARE(::formatarContador(1234), QStringLiteral("1,234"));
}

QTEST_GUILESS_MAIN(TstUtil)
#include "tst_util.moc"
