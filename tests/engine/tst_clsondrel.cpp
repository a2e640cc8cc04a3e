/*
 * Checks the request and response files through which CLSondrel exchanges line lists, the order of
 * connection attempts when no preset applies, and the presets picked from a mail address. A
 * request or response starts with a number that gives its kind or result, and reading it deletes
 * the file, so it is delivered once. The tests share one temporary program folder, which init
 * creates and cleanup takes away around each data row, so nothing left by one row reaches the
 * next.
 */
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "mail/ProvedoresImap.h"
#include "tester/CLSondrel.h"
#include "tester/ClThSondrel.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>

class TstClSondrel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pedidoPrivado();
    void lerPedido_data();
    void lerPedido();
    void respostaSemValoresVazios();
    void getOutputConfigApaga();
    void tentativasEmOrdem();
    void presets_data();
    void presets();
    void servidorDoPresetEhAjuste();
    void configuravelAutomaticamente_data();
    void configuravelAutomaticamente();

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
};

void TstClSondrel::init()
{
    // Qt Test runs init before each data row as well as each plain test. lerPedido depends on
    // this: its first check expects that no request exists yet.
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
}

void TstClSondrel::cleanup()
{
    // The folder setting is cleared first, so it never names a directory that the next step has
    // already deleted.
    definirPastaPrograma({});
    m_pasta.reset();
}

void TstClSondrel::pedidoPrivado()
{
    // Even where new files are readable by everyone, and over an older file that was.
    const mode_t antes = ::umask(0);
    // The older file matters because a creation mode applies just to new files: writing over this
    // one would keep its wide permissions unless they were narrowed on purpose.
    QFile velho(ArquivosSondrel::caminhoPedido());
    QVERIFY(velho.open(QIODevice::WriteOnly));
    velho.close();
    // In Qt's hex layout the four digits are owner, user, group and other, and 6 is read plus
    // write.
    QVERIFY(velho.setPermissions(QFileDevice::Permissions(0x6666)));
    CLSondrel s;
    s.saveInputRequest(QStringLiteral("IMAP"), QStringLiteral("eu@dominio.test"),
                       QStringLiteral("sênha"));
    ::umask(antes);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(ArquivosSondrel::caminhoPedido()).constData(), &st), 0);
    // st_mode also holds the file type, so the mask keeps the permission bits alone. 0600 lets the
    // owner read and write and gives nobody else access.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    QFile f(ArquivosSondrel::caminhoPedido());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The text is UTF-8, so ê takes two bytes, and each line ends in CRLF, including the last.
    QCOMPARE(f.readAll(), QStringLiteral("1\r\nIMAP\r\neu@dominio.test\r\nsênha\r\n").toUtf8());
    f.close();
    // The close request replaces the earlier one in the same file, so the address and password do
    // not remain. The file is opened again to read the new bytes.
    s.closeSondrel();
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("2\r\n"));
}

void TstClSondrel::lerPedido_data()
{
    using T = ArquivosSondrel::Pedido::Tipo;
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QStringList>("itens");
    QTest::addColumn<bool>("erro");
    // Spaces and tabs around each item are trimmed, the password's included, while letter case is
    // kept.
    QTest::newRow("teste") << QByteArray("1\r\n imap \r\n Eu@Dominio.test\r\n  segredo \t\r\n")
                           << int(T::Teste)
                           << QStringList{QStringLiteral("imap"), QStringLiteral("Eu@Dominio.test"),
                                          QStringLiteral("segredo")}
                           << false;
    // A bare LF ends a line as well as CRLF does.
    QTest::newRow("fechar") << QByteArray("2\n") << int(T::Fechar) << QStringList() << false;
    // A number other than 1 or 2 is no error: the request is ignored and its remaining lines are
    // not handed on.
    QTest::newRow("outro número") << QByteArray("3\r\nIMAP\r\n") << int(T::Ignorado)
                                  << QStringList() << false;
    QTest::newRow("não é número") << QByteArray("x\r\n") << int(T::Nenhum) << QStringList() << true;
    // An empty file is an error, unlike a missing one, which lerPedido reports as Nenhum without
    // throwing.
    QTest::newRow("vazio") << QByteArray() << int(T::Nenhum) << QStringList() << true;
}

void TstClSondrel::lerPedido()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(int, tipo);
    QFETCH(QStringList, itens);
    QFETCH(bool, erro);
    QCOMPARE(int(ArquivosSondrel::lerPedido().tipo), int(ArquivosSondrel::Pedido::Tipo::Nenhum));
    QFile f(ArquivosSondrel::caminhoPedido());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    bool lancou = false;
    // When lerPedido throws, the assignment never happens and p keeps its defaults. That is why
    // the error rows expect Nenhum and an empty list.
    ArquivosSondrel::Pedido p;
    try {
        p = ArquivosSondrel::lerPedido();
    } catch (const ErroTarvimel &) {
        lancou = true;
    }
    QCOMPARE(lancou, erro);
    QCOMPARE(int(p.tipo), tipo);
    QCOMPARE(p.itens, itens);
    // Whatever it held, the request (and its password) is gone once read.
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoPedido()));
}

void TstClSondrel::respostaSemValoresVazios()
{
    CLContas c;
    c.ImapServidor = QStringLiteral("imap.dominio.test");
    c.ImapPorta = QStringLiteral("993");
    c.ImapUsarTLS = QStringLiteral("TLS implícito");
    c.email = QStringLiteral("eu@dominio.test");
    c.ImapNomeUsuario = QStringLiteral("eu");
    // The password is set here but has no line in the expected response, so the answer must not
    // carry it. Fields left empty, such as ImapModoSSL, get no line either.
    c.senha = QStringLiteral("segredo");
    const QStringList r = ArquivosSondrel::respostaSucesso(c);
    QCOMPARE(r,
             (QStringList{QStringLiteral("1"), QStringLiteral("IMAP"),
                          QStringLiteral("Servidor=imap.dominio.test"), QStringLiteral("Porta=993"),
                          QStringLiteral("TLS=TLS implícito"),
                          QStringLiteral("email=eu@dominio.test"), QStringLiteral("username=eu")}));
    QCOMPARE(ArquivosSondrel::valorResposta(r, QStringLiteral("TLS")),
             QStringLiteral("TLS implícito"));
    // A key with no line gives an empty string, so the reader cannot tell a missing value from an
    // empty one.
    QCOMPARE(ArquivosSondrel::valorResposta(r, QStringLiteral("ModoSSL")), QString());
    QCOMPARE(ArquivosSondrel::respostaFalha(QStringLiteral("O processamento foi cancelado")),
             (QStringList{QStringLiteral("2"), QStringLiteral("IMAP"),
                          QStringLiteral("Erro=O processamento foi cancelado")}));
}

void TstClSondrel::getOutputConfigApaga()
{
    CLSondrel s;
    QStringList r;
    QVERIFY(!s.getOutputConfig(r));
    ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoResposta(),
                                   ArquivosSondrel::respostaFalha(QStringLiteral("Não deu")));
    // Reading consumes the response: the file is gone afterwards and the next call returns false,
    // just as it did before any response existed. Index 2 follows the result number and the
    // protocol.
    QVERIFY(s.getOutputConfig(r));
    QCOMPARE(r.value(2), QStringLiteral("Erro=Não deu"));
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoResposta()));
    QVERIFY(!s.getOutputConfig(r));
}

void TstClSondrel::tentativasEmOrdem()
{
    QStringList ordem;
    // The security mode changes slowest and the server fastest: two servers and three modes give
    // six attempts. Both servers are tried with explicit and then implicit TLS before any attempt
    // without encryption.
    for (const auto &t : ClThSondrel::tentativasSemPreset(
             {QStringLiteral("imap.d.test"), QStringLiteral("mail.d.test")}))
        ordem << t.servidor + u':' + t.porta + u' ' + t.tls;
    QCOMPARE(ordem, (QStringList{QStringLiteral("imap.d.test:143 TLS explícito"),
                                 QStringLiteral("mail.d.test:143 TLS explícito"),
                                 QStringLiteral("imap.d.test:993 TLS implícito"),
                                 QStringLiteral("mail.d.test:993 TLS implícito"),
                                 QStringLiteral("imap.d.test:143 Sem suporte a TLS"),
                                 QStringLiteral("mail.d.test:143 Sem suporte a TLS")}));
}

void TstClSondrel::presets_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("esperado"); // porta auth tls ip; empty = none
    QTest::newRow("globo") << QStringLiteral("a@GLOBO.com")
                           << QStringLiteral("993 SASL TLS implícito IPV6");
    QTest::newRow("yahoo") << QStringLiteral("a@yahoo.com.br")
                           << QStringLiteral("993 Padrão TLS implícito IPV4");
    QTest::newRow("gmail") << QStringLiteral("a@gmail.com")
                           << QStringLiteral("143 Padrão TLS implícito IPV4");
    QTest::newRow("bol") << QStringLiteral("a@bol.com.br")
                         << QStringLiteral("993 Padrão Sem suporte a TLS IPV4");
    QTest::newRow("hotmail") << QStringLiteral("a@hotmail.com")
                             << QStringLiteral("993 Padrão TLS implícito IPV4");
    QTest::newRow("outlook") << QStringLiteral("a@outlook.com.br")
                             << QStringLiteral("993 Padrão TLS implícito IPV4");
    // The address holds both provider names and globo wins, so the search is not limited to the
    // text after the last @.
    QTest::newRow("o primeiro vale")
        << QStringLiteral("a@globo.x@gmail.com") << QStringLiteral("993 SASL TLS implícito IPV6");
    // The provider name must be followed by a dot, so gmailx does not pass for gmail.
    QTest::newRow("sem ponto") << QStringLiteral("a@gmailx.com") << QString();
    QTest::newRow("outro") << QStringLiteral("a@dominio.test") << QString();
}

void TstClSondrel::presets()
{
    QFETCH(QString, email);
    QFETCH(QString, esperado);
    const auto p = presetProvedor(email);
    QCOMPARE(bool(p), !esperado.isEmpty());
    // Rows that expect no preset end here, because the checks below dereference p.
    if (!p)
        return;
    QCOMPARE(QStringList({p->porta, p->tipoAuth, p->tls, p->versaoIp}).join(u' '), esperado);
    QCOMPARE(p->modoSsl, QStringLiteral("Não definido"));
    QCOMPARE(p->metodoSsl, QStringLiteral("TLSv1"));
    QVERIFY(!p->servidor.isEmpty());
}

void TstClSondrel::servidorDoPresetEhAjuste()
{
    QCOMPARE(presetProvedor(QStringLiteral("a@gmail.com"))->servidor,
             QStringLiteral("imap.gmail.com"));
    // The setting replaces the built-in server on the very next call, so a preset's server is
    // looked up each time and not fixed at first use.
    AjustesInstalacao::definir(QStringLiteral("imap"), QStringLiteral("servidor_gmail"),
                               QStringLiteral("imap.dominio.test"));
    QCOMPARE(presetProvedor(QStringLiteral("a@gmail.com"))->servidor,
             QStringLiteral("imap.dominio.test"));
}

void TstClSondrel::configuravelAutomaticamente_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("sim");
    QTest::newRow("gmail") << QStringLiteral("a@Gmail.com") << true;
    QTest::newRow("bol") << QStringLiteral("a@bol.com.br") << true;
    QTest::newRow("msn") << QStringLiteral("a@msn.com") << true;
    QTest::newRow("globo") << QStringLiteral("a@globo.com") << true;
    // This check wants the whole globo.com, whereas presetProvedor already accepts globo followed
    // by another ending.
    QTest::newRow("globo sem domínio inteiro") << QStringLiteral("a@globo.net") << false;
    QTest::newRow("outro") << QStringLiteral("a@dominio.test") << false;
}

void TstClSondrel::configuravelAutomaticamente()
{
    QFETCH(QString, email);
    QFETCH(bool, sim);
    // The leading :: is needed because the test slot has the same name and would hide the free
    // function.
    QCOMPARE(::configuravelAutomaticamente(email), sim);
}

QTEST_GUILESS_MAIN(TstClSondrel)
#include "tst_clsondrel.moc"
