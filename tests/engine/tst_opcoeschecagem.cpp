/*
 * Puts settings into a TdtmPrincipal, reads them back as an OpcoesChecagem and compares what was
 * read with what was expected, setting by setting. The table-driven test gives raw key and value
 * pairs through definirConfig, while the other one goes the whole way round: gravar on one object,
 * ler on another. Both work under a temporary program folder, set before any test runs.
 */
#include "base/Ambiente.h"
#include "mail/OpcoesChecagem.h"
#include "storage/TdtmPrincipal.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Reading the options of the messages window stops at the first setting missing or unreadable,
// except the maximum, whose empty field is kept as no line.
class TstOpcoesChecagem : public QObject {
    Q_OBJECT

private slots:
    // The program folder is a setting outside this class, so it has to point at the temporary
    // folder before the first TdtmPrincipal is built.
    void initTestCase()
    {
        QVERIFY(m_pasta.isValid());
        definirPastaPrograma(m_pasta.path());
    }
    // m_pasta deletes its folder when the test object goes, so the path is withdrawn here first.
    void cleanupTestCase() { definirPastaPrograma({}); }

    void ler_data()
    {
        QTest::addColumn<QStringList>("config");
        // What was read, "-" for a setting left unset.
        QTest::addColumn<QStringList>("lido");
        const QStringList nada{u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s};
        // In check_delete, -1 reads as true and, in the last row, 0 reads as false.
        QTest::newRow("tudo") << QStringList{u"check_minutes=2"_s, u"check_max=40"_s,
                                             u"check_days=8"_s, u"check_delete=-1"_s,
                                             u"check_unsubscribe=s@x.com"_s}
                              << QStringList{u"2"_s, u"40"_s, u"8"_s, u"sim"_s, u"s@x.com"_s};
        QTest::newRow("nada") << QStringList{} << nada;
        // 6 is refused, and although 40 is a good maximum it stays unset too, because reading has
        // already stopped.
        QTest::newRow("tempo fora da lista")
            << QStringList{u"check_minutes=6"_s, u"check_max=40"_s} << nada;
        QTest::newRow("tempo sem número")
            << QStringList{u"check_minutes=x"_s, u"check_max=40"_s} << nada;
        // A maximum left empty is kept as no line at all: it reads as no limit, and the
        // settings after it are still read.
        QTest::newRow("falta o máximo")
            << QStringList{u"check_minutes=1"_s, u"check_days=3"_s, u"check_delete=-1"_s,
                           u"check_unsubscribe=s@x.com"_s}
            << QStringList{u"1"_s, u"0"_s, u"3"_s, u"sim"_s, u"s@x.com"_s};
        // The two settings before the bad 9 are kept; check_delete=-1 comes after it and is not
        // reached.
        QTest::newRow("dias fora da lista") << QStringList{u"check_minutes=1"_s, u"check_max=0"_s,
                                                           u"check_days=9"_s, u"check_delete=-1"_s}
                                            << QStringList{u"1"_s, u"0"_s, u"-"_s, u"-"_s, u"-"_s};
        // Zeros are values here, not absences: minutes and days give "0" and delete gives "não",
        // and just the missing e-mail gives "-".
        QTest::newRow("sem e-mail") << QStringList{u"check_minutes=0"_s, u"check_max=5"_s,
                                                   u"check_days=0"_s, u"check_delete=0"_s}
                                    << QStringList{u"0"_s, u"5"_s, u"0"_s, u"não"_s, u"-"_s};
    }
    void ler()
    {
        QFETCH(QStringList, config);
        QFETCH(QStringList, lido);
        // A new object for each row: "nada" follows "tudo" and still expects every setting unset.
        TdtmPrincipal dtm;
        // The key is what comes before the first "=", the value all that follows it, so a value
        // may hold "=" itself.
        for (const QString &linha : config)
            dtm.definirConfig(linha.section(u'=', 0, 0), linha.section(u'=', 1));
        const OpcoesChecagem o = OpcoesChecagem::ler(dtm);
        // The test is on the optional having a value, not on the value, so 0 and false are not
        // taken for "-".
        const auto texto = [](const auto &v, auto comoTexto) { return v ? comoTexto(*v) : u"-"_s; };
        const auto numero = [](int i) { return QString::number(i); };
        const auto mesmo = [](const QString &s) { return s; };
        QCOMPARE((QStringList{texto(o.tempo, numero), texto(o.maximo, mesmo), texto(o.dias, numero),
                              texto(o.apagar, [](bool b) { return b ? u"sim"_s : u"não"_s; }),
                              texto(o.emailDescadastramento, mesmo)}),
                 lido);
    }

    // An empty maximum is written as no limit and loses none of the other settings.
    void gravarMaximoVazio()
    {
        TdtmPrincipal dtm;
        // The maximum is a single blank, not an empty text, and counts as empty all the same.
        const OpcoesChecagem o{.tempo = 3,
                               .maximo = u" "_s,
                               .dias = 4,
                               .apagar = true,
                               .emailDescadastramento = u"s@x.com"_s,
                               .assuntos = {},
                               .corpo = {}};
        o.gravar(dtm);
        QCOMPARE(dtm.valorConfig(u"check_max"_s), u"0"_s);
        // A second object has to find what the first one stored, so these checks do not rest on
        // values kept in dtm.
        TdtmPrincipal outro;
        const OpcoesChecagem lido = OpcoesChecagem::ler(outro);
        QCOMPARE(lido.maximo, std::optional<QString>(u"0"_s));
        QCOMPARE(lido.dias, std::optional<int>(4));
        QCOMPARE(lido.apagar, std::optional<bool>(true));
        QCOMPARE(lido.emailDescadastramento, std::optional<QString>(u"s@x.com"_s));
    }

private:
    QTemporaryDir m_pasta;
};

QTEST_GUILESS_MAIN(TstOpcoesChecagem)
#include "tst_opcoeschecagem.moc"
