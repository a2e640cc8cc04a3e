/*
 * Checks an e-mail plausibility filter at three levels: the free counting functions, the
 * `ValidacaoEmpirica` object that turns counts into a verdict, and the pattern function that
 * answers with a text. The table tests pair a `_data` slot, which lists addresses with expected
 * results, with a slot of the same base name that runs once per row. A last test has no table: it
 * generates random texts and demands that the object agree with the counters applied one after
 * another. Messages are compared character by character, so rewording one in the engine breaks
 * rows here.
 */
#include "validation/ValidacaoEmpirica.h"

#include <QRandomGenerator>
#include <QTest>

class TstEmpirico : public QObject {
    Q_OBJECT

public:
    // Selects the function that `contadores()` calls for a row. `Q_ENUM` also makes the type known
    // to the meta-type system, which lets it serve as a test data column.
    enum Contador { Sublinhados, Pontos, Numeros, Consoantes, Vogais, Iguais };
    Q_ENUM(Contador)

private slots:
    void contadores_data();
    void contadores();
    void rejeita_data();
    void rejeita();
    void rejeitaComoOsContadores();
    void padroes_data();
    void padroes();
};

// Rows pin both the returned number and the message. The character counts start at 0, while the
// longest-run functions give 1 even when nothing of their class occurs.
void TstEmpirico::contadores_data()
{
    QTest::addColumn<Contador>("contador");
    QTest::addColumn<QString>("email");
    QTest::addColumn<int>("esperado");
    QTest::addColumn<QString>("detalhe");

    // Both sides of the at sign count: two underscores in `a_b_c` and two in `d_e_f` make 4.
    QTest::newRow("sublinhados") << Sublinhados << QStringLiteral("a_b_c@d_e_f.com") << 4
                                 << QStringLiteral("4ocorrências do caractere \"_\"");
    QTest::newRow("sublinhados, nenhum") << Sublinhados << QStringLiteral("ana@x.com") << 0
                                         << QStringLiteral("0ocorrências do caractere \"_\"");
    QTest::newRow("pontos") << Pontos << QStringLiteral("a.b.c.d@x.com.br") << 5
                            << QStringLiteral("5ocorrências do caractere \".\"");
    // The digit runs are 2, 9 and 1 long, and the longest one is reported, not the total of 12.
    QTest::newRow("números") << Numeros << QStringLiteral("ab12c123456789@1.com") << 9
                             << QStringLiteral("9 números seguidos");
    QTest::newRow("números, nenhum")
        << Numeros << QStringLiteral("ana@x.com") << 1 << QStringLiteral("1 números seguidos");
    // The at sign ends a run: 3 digits before it and 4 after it give 4, not 7.
    QTest::newRow("números, arroba separa")
        << Numeros << QStringLiteral("a123@4567.com") << 4 << QStringLiteral("4 números seguidos");
    QTest::newRow("consoantes no domínio") << Consoantes << QStringLiteral("ana@bcdfghj.com") << 7
                                           << QStringLiteral("7 consoantes seguidas");
    QTest::newRow("consoantes, nenhuma") << Consoantes << QStringLiteral("aeiou@ai.io") << 1
                                         << QStringLiteral("1 consoantes seguidas");
    QTest::newRow("vogais") << Vogais << QStringLiteral("baeiou@x.com") << 5
                            << QStringLiteral("5 vogais seguidas");
    // If `y` counted as a vowel, `ayeyi` would give 5; with `y` breaking the run, the longest is
    // 1.
    QTest::newRow("vogais, y não conta")
        << Vogais << QStringLiteral("ayeyi@xyz.br") << 1 << QStringLiteral("1 vogais seguidas");
    QTest::newRow("vogais acentuadas não contam")
        << Vogais << QStringLiteral("áéíóú@x.com") << 1 << QStringLiteral("1 vogais seguidas");
    QTest::newRow("iguais, qualquer caractere") << Iguais << QStringLiteral("ana------@x.com") << 6
                                                << QStringLiteral("6 caracteres iguais seguidos");
    QTest::newRow("iguais, nenhum") << Iguais << QStringLiteral("ab@cd.ef") << 1
                                    << QStringLiteral("1 caracteres iguais seguidos");
    // Empty input still yields 1, the same floor as a text with no repeated neighbours.
    QTest::newRow("iguais, vazio")
        << Iguais << QString() << 1 << QStringLiteral("1 caracteres iguais seguidos");
}

void TstEmpirico::contadores()
{
    QFETCH(Contador, contador);
    QFETCH(QString, email);
    QFETCH(int, esperado);
    QFETCH(QString, detalhe);

    // The old text must be gone afterwards, which shows that a counter replaces the message
    // instead of appending to it or leaving it alone.
    QString gErro = QStringLiteral("anterior");
    // No row expects -1, so a `Contador` value without a case in the switch fails the comparison.
    int obtido = -1;
    switch (contador) {
    case Sublinhados: obtido = contarCaractere(email, u'_', gErro); break;
    case Pontos: obtido = contarCaractere(email, u'.', gErro); break;
    case Numeros: obtido = maiorSequenciaNumeros(email, gErro); break;
    case Consoantes: obtido = maiorSequenciaConsoantes(email, gErro); break;
    case Vogais: obtido = maiorSequenciaVogais(email, gErro); break;
    case Iguais: obtido = maiorSequenciaIguais(email, gErro); break;
    }
    QCOMPARE(obtido, esperado);
    QCOMPARE(gErro, detalhe);
}

// Each address is tried in the bulk run and in the grid run; `detalhe` is checked whenever
// it is defined: on a rejection, and on a pass in the grid run (where it must be empty).
void TstEmpirico::rejeita_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("comPadroes");
    QTest::addColumn<bool>("rejeitado");
    QTest::addColumn<QString>("detalhe");

    // For addresses stopped by a counter or a leading rule: turning the patterns on must change
    // neither the verdict nor the message.
    auto ambos = [](const char *nome, const QString &email, const QString &detalhe) {
        QTest::addRow("%s, lote", nome) << email << false << true << detalhe;
        QTest::addRow("%s, grade", nome) << email << true << true << detalhe;
    };
    // Passes the counters and rules; in the grid run, `padrao` ("" when none fires).
    auto soNaGrade = [](const char *nome, const QString &email, const QString &padrao) {
        // The bulk row's empty detail is only a filler, since `rejeita()` doesn't compare it for a
        // pass without patterns.
        QTest::addRow("%s, lote", nome) << email << false << false << QString();
        // The expected verdict comes from the text itself: a non-empty `padrao` means rejection,
        // an empty one means the address passes and the detail must be empty.
        QTest::addRow("%s, grade", nome) << email << true << !padrao.isEmpty() << padrao;
    };

    // The counters, in their order.
    ambos("quatro sublinhados", QStringLiteral("a_b_c@d_e_f.com"),
          QStringLiteral("4ocorrências do caractere \"_\""));
    soNaGrade("três sublinhados", QStringLiteral("a_b_c_d@x.com"),
              QStringLiteral("Tem muitos hífens ou underlines"));
    ambos("seis pontos", QStringLiteral("a.b.c.d.e@x.com.br"),
          QStringLiteral("6ocorrências do caractere \".\""));
    soNaGrade("cinco pontos", QStringLiteral("a.b.c.d@x.com.br"),
              QStringLiteral("Tem muitos pontos"));
    // Four underscores and six dots reach both limits at once, so the message reveals which
    // counter ran first.
    ambos("sublinhados antes de pontos", QStringLiteral("a_b_c_d_e.f.g.h.i.j@x.com"),
          QStringLiteral("4ocorrências do caractere \"_\""));
    ambos("nove números", QStringLiteral("ana123456789@x.com"),
          QStringLiteral("9 números seguidos"));
    soNaGrade("oito números e letras", QStringLiteral("12345678ana@x.com"), QString());
    ambos("sete consoantes no domínio", QStringLiteral("ana@bcdfghj.com"),
          QStringLiteral("7 consoantes seguidas"));
    // The same six consonants are rejected in the grid run when they stand before the at sign; in
    // the domain they pass both runs.
    soNaGrade("seis consoantes no domínio", QStringLiteral("ana@bcdfgh.com"), QString());
    ambos("cinco vogais", QStringLiteral("aeiou@x.com"), QStringLiteral("5 vogais seguidas"));
    ambos("seis iguais", QStringLiteral("ana------x@y.com"),
          QStringLiteral("6 caracteres iguais seguidos"));

    // The rules apply to the beginning only.
    ambos("começa com __", QStringLiteral("__x@y.com"), QStringLiteral("caiu na regra __"));
    ambos("começa com _-_", QStringLiteral("_-_x@y.com"), QStringLiteral("caiu na regra _-_"));
    // One character in front is enough to escape the leading `_-_` rule, yet the grid run still
    // objects to the mix of hyphens and underscores.
    soNaGrade("_-_ no meio", QStringLiteral("a_-_x@y.com"),
              QStringLiteral("Uso atípio de hífens e underlines"));

    // The pattern checks.
    soNaGrade("um sublinhado no começo", QStringLiteral("_ana@x.com"),
              QStringLiteral("Termina ou começa com caracteres atípicos"));
    soNaGrade("ponto antes da arroba", QStringLiteral("ana.@x.com"),
              QStringLiteral("Termina ou começa com caracteres atípicos"));
    soNaGrade("prefixo de oito números", QStringLiteral("12345678@x.com"),
              QStringLiteral("Só números e símbolos no prefixo"));
    soNaGrade("prefixo de números e símbolos", QStringLiteral("12.34-5@x.com"),
              QStringLiteral("Só números e símbolos no prefixo"));
    soNaGrade("prefixo de números arábicos", QStringLiteral("١٢٣@x.com"),
              QStringLiteral("Só números e símbolos no prefixo"));
    soNaGrade("três alternâncias", QStringLiteral("a1b2c3@x.com"),
              QStringLiteral("Sequências atípicas de números e letras"));
    soNaGrade("alternâncias pelo domínio", QStringLiteral("ana1@b2c3.com"),
              QStringLiteral("Sequências atípicas de números e letras"));
    soNaGrade("duas alternâncias", QStringLiteral("a1b2@x.com"), QString());
    soNaGrade("três hífens", QStringLiteral("a-b-c-d@x.com"),
              QStringLiteral("Tem muitos hífens ou underlines"));
    soNaGrade("seis consoantes no prefixo", QStringLiteral("bcdfgh@x.com"),
              QStringLiteral("Sequência atípica de consoantes"));
    // Four equal characters are enough for the pattern, whereas the counter lets up to five
    // through, so the bulk run accepts this address.
    soNaGrade("quatro iguais no prefixo", QStringLiteral("annnna@x.com"),
              QStringLiteral("Muitos caracteres iguais seguidos"));
    soNaGrade("hífen e ponto no domínio", QStringLiteral("ana@x-.com"),
              QStringLiteral("Uso atípio de hífens e underlines"));
    soNaGrade("comum", QStringLiteral("maria.silva@empresa.com.br"), QString());
}

void TstEmpirico::rejeita()
{
    QFETCH(QString, email);
    QFETCH(bool, comPadroes);
    QFETCH(bool, rejeitado);
    QFETCH(QString, detalhe);

    ValidacaoEmpirica filtro;
    // Starting from a non-empty text proves that a pass in the grid run clears the detail, rather
    // than merely leaving it untouched.
    QString gErro = QStringLiteral("anterior");
    QCOMPARE(filtro.rejeita(email, comPadroes, gErro), rejeitado);
    if (rejeitado || comPadroes)
        QCOMPARE(gErro, detalhe);
}

// The checks the counters would never let through, and the order between checks.
void TstEmpirico::padroes_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("resultado");

    // The pattern function returns its verdict as text: `não` when no pattern fires, otherwise the
    // reason.
    QTest::newRow("comum") << QStringLiteral("maria.silva@empresa.com.br") << QStringLiteral("não");
    // This address also begins with an underscore, which alone would give the message about
    // atypical first or last characters. The alternation check has to win.
    QTest::newRow("alternâncias antes do começo")
        << QStringLiteral("_a1b2c3@x.com")
        << QStringLiteral("Sequências atípicas de números e letras");
    // Reachable only by calling the pattern function directly, because the digit counter already
    // rejects runs of nine.
    QTest::newRow("dez números") << QStringLiteral("ana1234567890@x.com")
                                 << QStringLiteral("Quantidade atípica de números");
    QTest::newRow("consoantes maiúsculas")
        << QStringLiteral("BCDFGH@x.com") << QStringLiteral("Sequência atípica de consoantes");
    // U+212A lowercases to a plain `k`. Were it folded before the test, the run would grow from
    // five to six consonants and be rejected like `bcdfgh`.
    QTest::newRow("sinal de Kelvin não é consoante")
        << QStringLiteral("bcdfg") + QChar(0x212A) + QStringLiteral("a@x.com")
        << QStringLiteral("não");
    QTest::newRow("consoantes só no domínio")
        << QStringLiteral("ana@bcdfghjklm.com") << QStringLiteral("não");
    QTest::newRow("prefixo vazio")
        << QStringLiteral("@x.com") << QStringLiteral("Só números e símbolos no prefixo");
    // Without an at sign the result matches that of an empty prefix, even though the text is all
    // letters.
    QTest::newRow("sem arroba") << QStringLiteral("anaxcom")
                                << QStringLiteral("Só números e símbolos no prefixo");
}

void TstEmpirico::padroes()
{
    QFETCH(QString, email);
    QFETCH(QString, resultado);

    QCOMPARE(EhInvalidoFiltroEmpirico(email), resultado);
}

// Outside the grid run, the verdict and detail are those of the counters one by one, in their
// order, then the leading "__" or "_-_", over texts full of runs of every kind.
void TstEmpirico::rejeitaComoOsContadores()
{
    // Reference version of the verdict, built from the public counters. The limits are inclusive:
    // four underscores are rejected, three are not.
    const auto pelosContadores = [](const QString &email, QString &detalhe) {
        // The order of the calls matters. Each counter overwrites `detalhe`, and `||` stops at the
        // first limit reached, so the message left behind belongs to the counter that decided.
        // Swapping two operands would change the expected detail for texts that break several
        // limits.
        if (contarCaractere(email, u'_', detalhe) >= 4 ||
            contarCaractere(email, u'.', detalhe) >= 6 ||
            maiorSequenciaNumeros(email, detalhe) >= 9 ||
            maiorSequenciaConsoantes(email, detalhe) >= 7 ||
            maiorSequenciaVogais(email, detalhe) >= 5 || maiorSequenciaIguais(email, detalhe) >= 6)
            return true;
        for (const QString &inicio : {QStringLiteral("__"), QStringLiteral("_-_")}) {
            if (email.startsWith(inicio)) {
                detalhe = QStringLiteral("caiu na regra ") + inicio;
                return true;
            }
        }
        // Here `detalhe` still holds the last counter's message, which is why the caller compares
        // details only after a rejection.
        return false;
    };
    // Mixes plain vowels, consonants and digits in with the separators and the borderline
    // characters `y`, `ç`, `é` and the Kelvin sign, where two classifications could most easily
    // disagree.
    const QString alfabeto = QStringLiteral("aeiouAEbcdxyzBZ0123456789_.-@ç\u00e9\u212a");
    // The fixed seed makes the texts the same on every run, so a failure can be reproduced.
    QRandomGenerator g(20261215);
    int rejeitados = 0;
    for (int n = 0; n < 20000; ++n) {
        QString email;
        // The upper bound is exclusive: 1 to 7 pieces of 1 to 7 characters, hence texts of 1 to 49
        // characters and never an empty one.
        const int pedacos = int(g.bounded(1, 8));
        for (int p = 0; p < pedacos; ++p) {
            // Runs of one character, of one class, or anything.
            const QChar c = alfabeto.at(int(g.bounded(alfabeto.size())));
            // Each position has one chance in three of drawing a fresh character instead of
            // repeating `c`. Runs thus often grow near the limits but also get interrupted. A
            // piece has at most 7 characters, so nine digits in a row need neighbouring pieces to
            // join.
            const int vezes = int(g.bounded(1, 8));
            for (int v = 0; v < vezes; ++v)
                email += g.bounded(3) == 0 ? alfabeto.at(int(g.bounded(alfabeto.size()))) : c;
        }
        QString esperado;
        const bool rejeita = pelosContadores(email, esperado);
        // A new object for each text keeps a result from depending on the texts before it.
        ValidacaoEmpirica filtro;
        QString detalhe;
        QVERIFY2(filtro.rejeita(email, false, detalhe) == rejeita, qPrintable(email));
        if (rejeita)
            QCOMPARE(detalhe, esperado);
        rejeitados += rejeita;
    }
    // Guards the test itself: of the 20000 texts, more than 1000 must be rejected and more than
    // 1000 accepted. Otherwise a change to the generator could leave one verdict almost untested
    // while the comparisons still succeed.
    QVERIFY(rejeitados > 1000 && rejeitados < 19000);
}

// Runs the tests with a core application only, so no display is needed. The `.moc` include after
// it supplies the meta-object code for a `Q_OBJECT` class defined in a source file.
QTEST_GUILESS_MAIN(TstEmpirico)
#include "tst_empirico.moc"
