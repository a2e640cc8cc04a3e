// Reading lines ahead for the MX test's look-ahead: the lines come out in order and whole,
// each is shown once, no further ahead than the window, and a read error comes in its place.

#include "base/Erro.h"
#include "validation/ExecucaoMx.h"

#include <QTest>

class TstLinhasAntecipadas : public QObject {
    Q_OBJECT

private:
    struct Fonte {
        QStringList linhas;
        int lidas = 0;
        int erroNa = -1; // the read of this line (from 0) throws
        bool ler(QString &l)
        {
            if (lidas == erroNa) {
                ++lidas;
                throw ErroTarvimel(QStringLiteral("falha de leitura"));
            }
            if (lidas >= linhas.size())
                return false;
            l = linhas[lidas++];
            return true;
        }
    };

    static QStringList numeradas(int n, int tamanho = 1)
    {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QString(tamanho - 1, u'x') + QString::number(i % 10);
        return l;
    }

private slots:
    void janela_data()
    {
        QTest::addColumn<int>("janela");
        QTest::addColumn<bool>("semEspera"); // everything can be read without waiting
        QTest::newRow("sem janela") << 0 << true;
        QTest::newRow("janela 1") << 1 << true;
        QTest::newRow("janela 3") << 3 << true;
        QTest::newRow("janela maior que o arquivo") << 100 << true;
        QTest::newRow("nada pronto para ler") << 3 << false;
    }

    void janela()
    {
        QFETCH(int, janela);
        QFETCH(bool, semEspera);
        Fonte f{numeradas(10)};
        QStringList vistas;
        LinhasAntecipadas linhas([&f](QString &l) { return f.ler(l); },
                                 [&vistas](const QString &l) { vistas << l; }, janela,
                                 [semEspera] { return semEspera; });
        QStringList saida;
        QString l;
        while (linhas.proxima(l)) {
            saida << l;
            const int alcance = janela == 0 || !semEspera ? 1 : 1 + janela;
            QCOMPARE(f.lidas, std::min<int>(10, int(saida.size()) - 1 + alcance));
        }
        QCOMPARE(saida, f.linhas);
        QCOMPARE(vistas, janela == 0 ? QStringList() : f.linhas);
        QVERIFY(!linhas.proxima(l));
    }

    // An error met ahead: the lines before it come out first, then the error, in its place.
    void erroNoLugar()
    {
        Fonte f{numeradas(10)};
        f.erroNa = 4;
        LinhasAntecipadas linhas([&f](QString &l) { return f.ler(l); }, [](const QString &) {},
                                 100);
        QStringList saida;
        QString l;
        bool erro = false;
        try {
            while (linhas.proxima(l))
                saida << l;
        } catch (const ErroTarvimel &e) {
            erro = true;
            QCOMPARE(e.mensagem(), QStringLiteral("falha de leitura"));
        }
        QVERIFY(erro);
        QCOMPARE(saida, f.linhas.mid(0, 4));
    }

    // A look that fails costs nothing: every line still comes out.
    void olharQueFalha()
    {
        Fonte f{numeradas(5)};
        LinhasAntecipadas linhas([&f](QString &l) { return f.ler(l); },
                                 [](const QString &) { throw ErroTarvimel(QStringLiteral("x")); },
                                 3);
        QStringList saida;
        QString l;
        while (linhas.proxima(l))
            saida << l;
        QCOMPARE(saida, f.linhas);
    }

    // A piece that does not end its line stops the reading ahead: the caller then takes the
    // rest of that line from the reader itself, and only that piece says it goes on.
    void pedacoQueContinua_data()
    {
        QTest::addColumn<int>("janela");
        QTest::newRow("sem janela") << 0;
        QTest::newRow("janela 5") << 5;
    }

    void pedacoQueContinua()
    {
        QFETCH(int, janela);
        Fonte f{{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("longo"),
                 QStringLiteral("resto"), QStringLiteral("c")}};
        QStringList vistas;
        LinhasAntecipadas linhas([&f](QString &l) { return f.ler(l); },
                                 [&vistas](const QString &l) { vistas << l; }, janela, {},
                                 [&f] { return f.lidas == 3; });
        QString l;
        QStringList saida;
        while (linhas.proxima(l)) {
            saida << l + (linhas.continua() ? QStringLiteral("+") : QString());
            if (linhas.continua()) {
                QCOMPARE(f.lidas, 3); // nothing read past the piece
                QString resto;
                QVERIFY(f.ler(resto));
                saida << resto;
            }
        }
        QCOMPARE(saida, (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                     QStringLiteral("longo+"), QStringLiteral("resto"),
                                     QStringLiteral("c")}));
        if (janela > 0)
            QCOMPARE(vistas, (QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                          QStringLiteral("c")}));
    }

    // Long lines: no more than a few megabytes of text are held ahead, whatever the window.
    void limiteDeCaracteres()
    {
        const int tamanho = int(LinhasAntecipadas::kMaxCaracteres / 4);
        Fonte f{numeradas(12, tamanho)};
        LinhasAntecipadas linhas([&f](QString &l) { return f.ler(l); }, [](const QString &) {},
                                 1000);
        QString l;
        int n = 0;
        while (linhas.proxima(l)) {
            ++n;
            QCOMPARE(l.size(), tamanho);
            QVERIFY2(f.lidas - n <= 4, qPrintable(QString::number(f.lidas - n)));
        }
        QCOMPARE(n, 12);
    }
};

QTEST_GUILESS_MAIN(TstLinhasAntecipadas)
#include "tst_linhasantecipadas.moc"
