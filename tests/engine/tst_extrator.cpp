/*
 * Checks the e-mail extractor against literal texts: which addresses come out, in what order, and
 * what becomes of the characters around them. A data table supplies the small cases and one slot
 * runs them, while the other slots cover the edges of the search window, large inputs, progress
 * captions and cancelling. The progress and message recorders are not passed to the extractor.
 * They only have to be alive while it runs, so each is built before the call whose effects it
 * records.
 */
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "extraction/TdtmExtrator.h"

#include <QElapsedTimer>
#include <QTest>

class TstExtrator : public QObject {
    Q_OBJECT

private slots:
    void extrair_data();
    void extrair();
    void pegarTodosFalso();
    void resultadoEmLinhas();
    void janelaCortada();
    void textosLongos();
    void legendaACada100();
    void cancelar();
};

void TstExtrator::extrair_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    const QString a = QStringLiteral("ana@exemplo.com");
    const QString b = QStringLiteral("bia@site.com.br");
    QTest::newRow("rotulo e ponto e virgula") << QStringLiteral("Contato: ") + a + QStringLiteral("; ") + b << QStringList{a, b};
    QTest::newRow("link mailto entre aspas") << QStringLiteral("<a href=\"mailto:") + a + QStringLiteral("\">fale</a>") << QStringList{a};
    // The question mark ends the address, so the mailto subject is dropped and the candidate stays
    // valid.
    QTest::newRow("mailto com assunto") << QStringLiteral("<a href=\"mailto:ana@x.com?subject=remover\">") << QStringList{QStringLiteral("ana@x.com")};
    QTest::newRow("interrogacao no fim") << QStringLiteral("ana@x.com?x") << QStringList{QStringLiteral("ana@x.com")};
    QTest::newRow("seguido de ponto") << a + QStringLiteral(". Obrigado") << QStringList{a};
    QTest::newRow("seguido de virgula") << a + QStringLiteral(", ") + b << QStringList{a, b};
    QTest::newRow("registro com virgulas") << QStringLiteral("Ana,ana@x.com,Sao Paulo") << QStringList{QStringLiteral("ana@x.com")};
    // A parenthesis touching the address rejects it instead of being trimmed, unlike the
    // semicolon, comma and double quotation mark in the rows above.
    QTest::newRow("entre parenteses") << QStringLiteral("(") + a + u')' << QStringList{};
    QTest::newRow("barra depois") << a + QStringLiteral("/contato") << QStringList{};
    QTest::newRow("ip") << QStringLiteral("root@192.168.0.1") << QStringList{};
    QTest::newRow("aspas simples") << u'\'' + a + u'\'' << QStringList{};
    QTest::newRow("dominio sem ponto") << QStringLiteral("ana@localhost") << QStringList{};
    QTest::newRow("rotulo colado") << QStringLiteral("Email:") + a << QStringList{a};
    // Repeats are kept here, so a caller that wants distinct addresses has to remove them itself.
    QTest::newRow("repetido fica") << a + u' ' + a << QStringList{a, a};
    QTest::newRow("caixa fica") << QStringLiteral("Ana@Exemplo.COM") << QStringList{QStringLiteral("Ana@Exemplo.COM")};
    QTest::newRow("reticencias") << QStringLiteral("ana...x@exemplo.com") << QStringList{};
    QTest::newRow("termina em arroba") << QStringLiteral("ana@ x") << QStringList{};
    QTest::newRow("comeca com arroba") << QStringLiteral("@ana.com") << QStringList{};
    // Endings the window did not cut stay as found.
    QTest::newRow(".de fica") << QStringLiteral("hans@firma.de") << QStringList{QStringLiteral("hans@firma.de")};
    QTest::newRow(".co fica") << QStringLiteral("ana@empresa.co trabalho") << QStringList{QStringLiteral("ana@empresa.co")};
    QTest::newRow(".io fica") << QStringLiteral("<dev@app.io>") << QStringList{QStringLiteral("dev@app.io")};
    QTest::newRow(".c nada acrescenta") << QStringLiteral("ana@x.c") << QStringList{QStringLiteral("ana@x.c")};
    QTest::newRow("sem arroba") << QStringLiteral("nenhum endereço aqui") << QStringList{};
    QTest::newRow("vazio") << QString() << QStringList{};
}

void TstExtrator::extrair()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    TdtmExtrator x;
    QCOMPARE(x.extrair(texto, true, true), esperado);
}

void TstExtrator::pegarTodosFalso()
{
    TdtmExtrator x;
    QCOMPARE(x.extrair(QStringLiteral("x ana@a.com bia@b.com"), false, true), QStringList{QStringLiteral("ana@a.com")});
    // The rejected candidate lixo@x does not end the search: it goes on to the next address.
    QCOMPARE(x.primeiroEmail(QStringLiteral("Ana;(lixo@x);ana@a.com")), QStringLiteral("ana@a.com"));
}

void TstExtrator::resultadoEmLinhas()
{
    TdtmExtrator x;
    // CR LF follows each address, the last one included.
    QCOMPARE(x.getEmails(QStringLiteral("a@b.com c@d.com"), true, true), QStringLiteral("a@b.com\r\nc@d.com\r\n"));
}

void TstExtrator::janelaCortada()
{
    // With 100 characters before the "@", the window keeps 99 after it: a domain longer than
    // that is cut, and its ending completed.
    TdtmExtrator x;
    const QString local100 = QString(100, u'c');
    // 96 + 3 = 99 characters, exactly what the window keeps after the "@". The cut therefore falls
    // between ".co" and "m.br": the ending is completed to ".com" and the ".br" is lost.
    const QString dominio = QString(96, u'b') + QStringLiteral(".co");
    QCOMPARE(x.extrair(local100 + u'@' + dominio + QStringLiteral("m.br e mais"), true, true),
             QStringList{local100 + u'@' + dominio + u'm'});
    // Cut by the window at the end of the text: nothing is missing, nothing is added.
    QCOMPARE(x.extrair(local100 + u'@' + dominio, true, true), QStringList{local100 + u'@' + dominio});
    // And 100 before it: a longer local part loses its beginning.
    const QString local = QStringLiteral("x") + QString(120, u'c');
    // The local part has 121 characters, so the leading "x" and 20 of the "c" fall outside the
    // window.
    QCOMPARE(x.extrair(local + QStringLiteral("@d.com"), true, true),
             QStringList{QString(100, u'c') + QStringLiteral("@d.com")});
}

void TstExtrator::textosLongos()
{
    TdtmExtrator x;
    QCOMPARE(x.extrair(QString(5'000'000, u'a'), true, true), QStringList{});
    // Thousands of "@" in a row: one short pass each, so this is quick.
    QElapsedTimer t;
    t.start();
    QCOMPARE(x.extrair(QString(200'000, u'@'), true, true), QStringList{});
    const QString muitos = QStringLiteral("ana@x.com ").repeated(20'000);
    // Ten characters per address and 20,000 addresses: counting them shows that no window swallows
    // or repeats a neighbour.
    QCOMPARE(x.extrair(muitos, true, true).size(), 20'000);
}

void TstExtrator::legendaACada100()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    TdtmExtrator x;
    const QStringList r = x.extrair(QStringLiteral("e@x.com ").repeated(250), true, false);
    QCOMPARE(r.size(), 250);
    QCOMPARE(p.operacao, QStringLiteral("Extraindo e-mails..."));
    QCOMPARE(p.maximo, 1);
    QCOMPARE(p.posicao, 1);
    // The count is reported at 0, 100 and 200. The final 250 is not a multiple of 100, so it gets
    // no caption.
    QCOMPARE(p.historico, (QStringList{QStringLiteral("1:E-mails encontrados: 0"),
                                       QStringLiteral("1:E-mails encontrados: 100"),
                                       QStringLiteral("1:E-mails encontrados: 200")}));
    QVERIFY(!p.fechado); // left open for the caller
}

void TstExtrator::cancelar()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    // The flag is already set when the extractor starts. It is honoured after an address has been
    // stored, which is why the first of the three still comes back.
    p.gCancelou = true;
    TdtmExtrator x;
    QCOMPARE(x.extrair(QStringLiteral("a@b.com c@d.com e@f.com"), true, true), QStringList{QStringLiteral("a@b.com")});
    QCOMPARE(msgs.textos(MsgInformacao), QStringList{QStringLiteral("Processamento cancelado")});
    // The extractor leaves the flag set, so the caller can still see that the run was cancelled.
    QVERIFY(p.gCancelou);
}

QTEST_GUILESS_MAIN(TstExtrator)
#include "tst_extrator.moc"
