#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The command line as scripts use it: the process, its output and its exit status.
class TstCli : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The MX test is on in these runs; it must not ask the machine's resolver. A loopback
        // port where nothing listens refuses at once, so the test is "not possible" and
        // every address passes it (tst_testemx checks the MX test against a real server).
        QFile ini(m_home.filePath(QStringLiteral("tarvimel.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[dns]\nservers=127.0.0.1:1\n");
    }
    void check_data();
    void check();
    void errosDeUso_data();
    void errosDeUso();
    void entradaIlegivel();
    void validate();
    void validateErros_data();
    void validateErros();
    void extract();

private:
    struct Saida {
        int status;
        QString out;
        QString err;
    };
    Saida rodar(const QStringList &args, const QByteArray &entrada);
    QTemporaryDir m_home;
};

TstCli::Saida TstCli::rodar(const QStringList &args, const QByteArray &entrada)
{
    QProcess p;
    p.start(QStringLiteral(TARVIMEL_CLI), args);
    if (!p.waitForStarted())
        return {-1, {}, p.errorString()};
    p.write(entrada);
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void TstCli::check_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QString>("saida");
    const QByteArray lista = "  Ana@Exemplo.COM \r\nana@exemplo.com\n\nbia@@x.com\nconceição@x.com\n";
    QTest::newRow("unico") << QStringList{} << lista
                           << QStringLiteral("ana@exemplo.com\t\nana@exemplo.com\tE-mail repetido\n\n"
                                             "bia@@x.com\tErro de sintaxe\nconceição@x.com\tErro de sintaxe\n");
    QTest::newRow("grade") << QStringList{QStringLiteral("--grid")} << lista
                           << QStringLiteral("ana@exemplo.com\t\nana@exemplo.com\t(repetido)\n\n"
                                             "bia@@x.com\tErro de sintaxe\nconceição@x.com\tErro de sintaxe\n");
    QTest::newRow("sintaxe desligada") << QStringList{QStringLiteral("--off"), QStringLiteral("sintaxe,mx")}
                                       << QByteArray("bia@@x.com\n") << QStringLiteral("bia@@x.com\t\n");
    // A line that is not UTF-8 is read as Windows-1252.
    QTest::newRow("windows-1252") << QStringList{} << QByteArray("jo\xe3o@x.com\n")
                                  << QStringLiteral("jo\u00e3o@x.com\tErro de sintaxe\n");
    QTest::newRow("ultima linha sem quebra") << QStringList{} << QByteArray("a@b.com")
                                             << QStringLiteral("a@b.com\t\n");
}

void TstCli::check()
{
    QFETCH(QStringList, opcoes);
    QFETCH(QByteArray, entrada);
    QFETCH(QString, saida);
    const Saida s = rodar(QStringList{QStringLiteral("check"), QStringLiteral("--home"), m_home.path()} + opcoes, entrada);
    QCOMPARE(s.err, QString());
    QCOMPARE(s.status, 0);
    QCOMPARE(s.out, saida);
}

void TstCli::errosDeUso_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("opcao") << QStringList{QStringLiteral("check"), QStringLiteral("--rapido")} << QStringLiteral("--rapido");
    QTest::newRow("filtro") << QStringList{QStringLiteral("check"), QStringLiteral("--off"), QStringLiteral("dns")} << QStringLiteral("dns");
    QTest::newRow("falta valor") << QStringList{QStringLiteral("check"), QStringLiteral("--off")} << QStringLiteral("--off");
    QTest::newRow("comando") << QStringList{QStringLiteral("limpar")} << QStringLiteral("limpar");
    QTest::newRow("nada") << QStringList{} << QStringLiteral("uso:");
}

void TstCli::errosDeUso()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mensagem);
    const Saida s = rodar(args, {});
    QCOMPARE(s.status, 2);
    QVERIFY2(s.err.contains(mensagem), qPrintable(s.err));
    QCOMPARE(s.out, QString());
}

void TstCli::entradaIlegivel()
{
    // A folder as standard input cannot be read.
    QProcess p;
    p.setStandardInputFile(m_home.path());
    p.start(QStringLiteral(TARVIMEL_CLI), {QStringLiteral("check")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("entrada padrão")));
}

void TstCli::validate()
{
    QTemporaryDir saida;
    const QString lista = m_home.filePath(QStringLiteral("lista.txt"));
    QFile f(lista);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Ana;ana@exemplo.com;Recife\nbia@@x.com\n");
    f.close();
    const Saida s = rodar({QStringLiteral("validate"), QStringLiteral("--home"), m_home.path(),
                           QStringLiteral("--off"), QStringLiteral("mx"), QStringLiteral("--out"),
                           saida.path(), lista},
                          {});
    QCOMPARE(s.status, 0);
    // Not a terminal: nothing but the two paths.
    QCOMPARE(s.err, QString());
    const QStringList caminhos = s.out.trimmed().split(u'\n');
    QCOMPARE(caminhos.size(), 2);
    QVERIFY(caminhos[0].startsWith(saida.path() + QStringLiteral("/big_validos ")));
    QVERIFY(caminhos[1].startsWith(saida.path() + QStringLiteral("/big_invalidos ")));
    QFile validos(caminhos[0]);
    QVERIFY(validos.open(QIODevice::ReadOnly));
    QCOMPARE(validos.readAll(), QByteArray("\xEF\xBB\xBF" "ana@exemplo.com\r\n"));
    QFile invalidos(caminhos[1]);
    QVERIFY(invalidos.open(QIODevice::ReadOnly));
    QCOMPARE(invalidos.readAll(), QByteArray("\xEF\xBB\xBF" "bia@@x.com\tErro de sintaxe\r\n"));
}

void TstCli::validateErros_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("arquivo ausente") << QStringList{QStringLiteral("/nao/existe.txt")} << QStringLiteral("/nao/existe.txt");
    QTest::newRow("pasta como arquivo") << QStringList{QStringLiteral("/tmp")} << QStringLiteral("\"/tmp\" é uma pasta");
    QTest::newRow("saida impossivel") << QStringList{QStringLiteral("--out"), QStringLiteral("/nao/existe"), QStringLiteral(TARVIMEL_SOURCE_DIR "/README.md")} << QStringLiteral("/nao/existe");
    QTest::newRow("nenhum arquivo") << QStringList{} << QStringLiteral("nenhum arquivo");
}

void TstCli::validateErros()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mensagem);
    QTemporaryDir home;
    const Saida s = rodar(QStringList{QStringLiteral("validate"), QStringLiteral("--home"), home.path(),
                                      QStringLiteral("--off"), QStringLiteral("mx")} + args, {});
    QCOMPARE(s.status, 2);
    QVERIFY2(s.err.contains(mensagem), qPrintable(s.err));
    // Nothing was created before the error.
    QVERIFY(QDir(home.filePath(QStringLiteral("dados"))).entryList({QStringLiteral("big_*")}, QDir::Files).isEmpty());
}

void TstCli::extract()
{
    const Saida s = rodar({QStringLiteral("extract")},
                          QByteArray("Contato: ana@x.com; <a href=\"mailto:bia@y.com.br?subject=sair\">\n"
                                     "Jos\xe9 <jose@z.com>\n"));
    QCOMPARE(s.status, 0);
    QCOMPARE(s.out, QStringLiteral("ana@x.com\nbia@y.com.br\njose@z.com\n"));
}

QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
