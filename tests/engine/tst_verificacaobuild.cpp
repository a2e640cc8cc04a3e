/*
 * Exercises the build check and the release notes lookup without a network: each test passes a
 * lambda that plays the download, recording or counting the requests and answering with fixed text
 * or an exception. The server and site addresses are settings tied to the current program folder,
 * which is global state. Tests that need "no server" switch to an empty temporary folder and must
 * switch back to m_home for those that follow.
 */
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "shell/VerificacaoBuild.h"

#include <QTemporaryDir>
#include <QTest>

class TstVerificacaoBuild : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void build_data();
    void build();
    void semServidorNadaBusca();
    void mensagem();
    void notasOuPaginaDoPrograma_data();
    void notasOuPaginaDoPrograma();

private:
    // Lives as long as the test object, since the settings written once in initTestCase() are
    // needed by the later tests.
    QTemporaryDir m_home;
};

void TstVerificacaoBuild::initTestCase()
{
    // The folder comes first, because the settings below belong to whichever program folder is
    // current.
    definirPastaPrograma(m_home.path());
    // The address ends in a slash, yet the URLs expected below have a single one before
    // "tarvimel", so joining must not double it.
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"), QStringLiteral("http://127.0.0.1:9/"));
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("site"), QStringLiteral("https://tarvimel.example"));
}

void TstVerificacaoBuild::build_data()
{
    QTest::addColumn<QString>("atual"); // "!" = the request fails
    QTest::addColumn<QString>("minimo");
    QTest::addColumn<bool>("nova");
    QTest::addColumn<bool>("desabilitada");
    // 2 means both the current and the minimum build were asked for; 1 means the first answer
    // ended the check.
    QTest::addColumn<int>("buscas");
    QTest::newRow("652 mostra o painel") << QStringLiteral("652") << QString() << true << false << 2;
    // The program is build 651: an equal number is not newer, and a minimum equal to its own build
    // does not disable it.
    QTest::newRow("651 nao") << QStringLiteral("651") << QStringLiteral("651") << false << false << 2;
    QTest::newRow("600 nao") << QStringLiteral("600") << QStringLiteral("600") << false << false << 2;
    QTest::newRow("com brancos e quebra") << QStringLiteral("  652\r\n") << QString() << true << false << 2;
    QTest::newRow("minimo 652 desabilita") << QStringLiteral("652") << QStringLiteral("652") << true << true << 2;
    // A minimum of 999 would disable the program if read, so both flags staying false shows that
    // the check stopped at the first answer.
    QTest::newRow("letras param tudo") << QStringLiteral("abc") << QStringLiteral("999") << false << false << 1;
    QTest::newRow("servidor fora do ar") << QStringLiteral("!") << QStringLiteral("999") << false << false << 1;
    // The second request fails after 700 was accepted as newer; that result is kept and nothing is
    // disabled.
    QTest::newRow("painel fica se o minimo falha") << QStringLiteral("700") << QStringLiteral("!") << true << false << 2;
}

void TstVerificacaoBuild::build()
{
    QFETCH(QString, atual);
    QFETCH(QString, minimo);
    QFETCH(bool, nova);
    QFETCH(bool, desabilitada);
    QFETCH(int, buscas);
    QStringList pedidos;
    const ResultadoBuild r = verificarBuild([&](const QString &url) {
        pedidos << url;
        const QString texto = url.endsWith(QStringLiteral("buildatual.txt")) ? atual : minimo;
        // Stands for a lost connection. No catch surrounds the call, so verificarBuild() has to
        // absorb the error itself.
        if (texto == QLatin1String("!"))
            throw ErroTarvimel(QStringLiteral("sem conexão"));
        return texto;
    });
    QCOMPARE(r.novaVersao, nova);
    QCOMPARE(r.desabilitada, desabilitada);
    QCOMPARE(pedidos.size(), buscas);
    // first() needs a non-empty list; the size comparison above returns on a mismatch, and the
    // table expects at least one request in every row.
    QCOMPARE(pedidos.first(), QStringLiteral("http://127.0.0.1:9/tarvimel/download/buildatual.txt"));
}

void TstVerificacaoBuild::semServidorNadaBusca()
{
    QTemporaryDir outra;
    definirPastaPrograma(outra.path());
    int buscas = 0;
    const ResultadoBuild r = verificarBuild([&](const QString &) {
        ++buscas;
        // 999 would set both flags if it were asked for, so the answer cannot hide a request.
        return QStringLiteral("999");
    });
    QCOMPARE(buscas, 0);
    QVERIFY(!r.novaVersao && !r.desabilitada);
    definirPastaPrograma(m_home.path());
}

void TstVerificacaoBuild::mensagem()
{
    QCOMPARE(mensagemBuildDesabilitada(),
             QStringLiteral("Essa versão do produto foi desabilitada. Favor baixar uma versão mais recente no site https://tarvimel.example ou entre em contato com nosso suporte"));
}

void TstVerificacaoBuild::notasOuPaginaDoPrograma_data()
{
    QTest::addColumn<bool>("servidor");
    QTest::addColumn<QString>("resposta"); // "!" = the request fails
    QTest::addColumn<bool>("notas");
    QTest::newRow("notas do servidor") << true << QStringLiteral("<h1>Build 651</h1>") << true;
    QTest::newRow("sem servidor") << false << QStringLiteral("<h1>Build 651</h1>") << false;
    QTest::newRow("fora do ar") << true << QStringLiteral("!") << false;
    // An answer of blanks and line breaks counts as no notes, just like a failed request.
    QTest::newRow("resposta vazia") << true << QStringLiteral(" \r\n") << false;
}

void TstVerificacaoBuild::notasOuPaginaDoPrograma()
{
    QFETCH(bool, servidor);
    QFETCH(QString, resposta);
    QFETCH(bool, notas);
    QTemporaryDir semServidor;
    if (!servidor)
        definirPastaPrograma(semServidor.path());
    QStringList pedidos;
    const QString pagina = notasDaVersao([&](const QString &url) {
        pedidos << url;
        if (resposta == QLatin1String("!"))
            throw ErroTarvimel(QStringLiteral("sem conexão"));
        return resposta;
    });
    // Restored before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would keep the next rows without a server.
    definirPastaPrograma(m_home.path());
    QCOMPARE(pedidos, servidor ? QStringList{QStringLiteral(
                                     "http://127.0.0.1:9/tarvimel/download/buildnotas.htm")}
                               : QStringList{});
    if (notas) {
        // The server's notes are returned exactly as received.
        QCOMPARE(pagina, resposta);
        return;
    }
    // The page shipped with the program: name, version, what it does, the command line.
    QCOMPARE(pagina, paginaInicial());
    QVERIFY(pagina.contains(QStringLiteral("<h1")));
    QVERIFY(pagina.contains(QStringLiteral("Tarvimel")));
    QVERIFY(pagina.contains(QStringLiteral("Versão 2023 - Build 651")));
    QVERIFY(pagina.contains(QStringLiteral("validação de e-mails")));
    QVERIFY(pagina.contains(QStringLiteral("tarvimel-cli check")));
    QVERIFY(pagina.contains(QStringLiteral("tarvimel-cli validate")));
    // A leftover placeholder would mean the version was never filled in.
    QVERIFY(!pagina.contains(QStringLiteral("{versao}")));
}

QTEST_GUILESS_MAIN(TstVerificacaoBuild)
#include "tst_verificacaobuild.moc"
