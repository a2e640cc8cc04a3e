/*
 * Checks two rules given as free functions: where a column ends up after another one is moved, and
 * how the typed number and terms of the selective tool are read or refused. Each rule has a table
 * of rows and one test body that runs once a row.
 */
#include "base/Erro.h"
#include "listeditor/ExclusaoListas.h"
#include "listeditor/OperacoesColuna.h"

#include <QTest>

// The small rules the list editor's tool pages ask the engine for.
class TstRegrasFerramentas : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the one of the same name ending in _data, so the two must be
    // renamed together.
    void colunaAposMover_data();
    void colunaAposMover();
    void parametrosSeletiva_data();
    void parametrosSeletiva();
};

void TstRegrasFerramentas::colunaAposMover_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<int>("de");
    QTest::addColumn<int>("para");
    QTest::addColumn<int>("depois");
    // The moved column goes from 1 to 3 and is followed there.
    QTest::newRow("a movida") << 1 << 1 << 3 << 3;
    // Taking column 1 out shifts 2 and 3 one place left, to 1 and 2.
    QTest::newRow("entre, para a direita") << 2 << 1 << 3 << 1;
    QTest::newRow("no destino, para a direita") << 3 << 1 << 3 << 2;
    // Going left it is the reverse: 1 and 2 make room and become 2 and 3.
    QTest::newRow("entre, para a esquerda") << 2 << 3 << 1 << 3;
    QTest::newRow("no destino, para a esquerda") << 1 << 3 << 1 << 2;
    // Columns outside the span from 1 to 3 keep their place.
    QTest::newRow("antes") << 0 << 1 << 3 << 0;
    QTest::newRow("depois") << 4 << 1 << 3 << 4;
}

void TstRegrasFerramentas::colunaAposMover()
{
    QFETCH(int, coluna);
    QFETCH(int, de);
    QFETCH(int, para);
    QFETCH(int, depois);
    // The leading :: reaches the free function; without it the name would mean this slot.
    QCOMPARE(::colunaAposMover(coluna, de, para), depois);
}

void TstRegrasFerramentas::parametrosSeletiva_data()
{
    QTest::addColumn<QString>("maximo");
    QTest::addColumn<QString>("termos");
    QTest::addColumn<int>("esperado"); // -1: rejected
    QTest::addColumn<QStringList>("termosLidos");
    QTest::newRow("padrão") << QStringLiteral("5") << QStringLiteral("contato@") << 5
                            << QStringList{QStringLiteral("contato@")};
    // Blanks around the number and the empty line among the terms are dropped, leaving 12 and two
    // terms.
    QTest::newRow("brancos em volta")
        << QStringLiteral(" 12 ") << QStringLiteral("\r\ncontato@\r\nsac@\r\n\r\n") << 12
        << QStringList{QStringLiteral("contato@"), QStringLiteral("sac@")};
    QTest::newRow("texto") << QStringLiteral("cinco") << QString() << -1 << QStringList{};
    QTest::newRow("vazio") << QString() << QString() << -1 << QStringList{};
    // A domain keeps exactly N: 0 or less would empty the list.
    QTest::newRow("zero") << QStringLiteral("0") << QString() << -1 << QStringList{};
    QTest::newRow("negativo") << QStringLiteral("-3") << QString() << -1 << QStringList{};
}

void TstRegrasFerramentas::parametrosSeletiva()
{
    QFETCH(QString, maximo);
    QFETCH(QString, termos);
    QFETCH(int, esperado);
    QFETCH(QStringList, termosLidos);
    try {
        // A row expecting -1 must throw: if it returned, the comparison with the maximum read
        // would fail.
        const ParametrosSeletiva p = lerParametrosSeletiva(maximo, termos, false);
        QCOMPARE(p.maximo, esperado);
        QCOMPARE(p.termos, termosLidos);
        QVERIFY(!p.ignorarGratuitos);
    } catch (const ErroTarvimel &e) {
        // An error is right only in the rows marked -1.
        QCOMPARE(esperado, -1);
        bool inteiro = false;
        // The same parse picks the message: "0" and "-3" are integers out of range, while "cinco"
        // and the empty text are not integers and are quoted as typed.
        maximo.trimmed().toInt(&inteiro);
        QCOMPARE(e.mensagem(),
                 inteiro
                     ? QStringLiteral("O número de e-mails de cada domínio precisa ser 1 ou mais")
                     : QStringLiteral("\"") + maximo +
                           QStringLiteral("\" não é um número inteiro válido"));
    }
}

QTEST_GUILESS_MAIN(TstRegrasFerramentas)
#include "tst_regrasferramentas.moc"
