/*
 * Exercises the account helpers behind the accounts window: settings derived from an address, the
 * less-secure-access warning, the tester's reply lines and lookups in an account list. Qt Test
 * calls init and cleanup around every test function and every data row, so a row runs with its own
 * empty program folder. The two tests with a _data partner read their rows through QFETCH, while
 * the other two build their input inline.
 */
#include "base/Ambiente.h"
#include "mail/CadastroContas.h"
#include "mail/GradeContas.h"
#include "mail/ListaContas.h"
#include "tester/CLSondrel.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The rules the accounts window asks the engine for.
class TstCadastroContas : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void configuracaoAutomatica_data();
    void configuracaoAutomatica();
    void avisoAcessoMenosSeguro_data();
    void avisoAcessoMenosSeguro();
    void respostaDoTestador();
    void listaPorIdEEndereco();

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
};

void TstCadastroContas::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
}

void TstCadastroContas::cleanup()
{
    // The setting is replaced before the directory object goes, because destroying a QTemporaryDir
    // deletes the folder and the setting would still name it.
    definirPastaPrograma({});
    m_pasta.reset();
}

void TstCadastroContas::configuracaoAutomatica_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("porta");
    QTest::newRow("provedor") << QStringLiteral("Fulano@Yahoo.com")
                              << QStringLiteral("imap.mail.yahoo.com") << QStringLiteral("993");
    // An unknown domain still gets port 143 and a user name; the missing server alone must make
    // faltaConfiguracao true.
    QTest::newRow("outro") << QStringLiteral("Fulano@Empresa.test") << QString()
                           << QStringLiteral("143");
}

void TstCadastroContas::configuracaoAutomatica()
{
    QFETCH(QString, email);
    QFETCH(QString, servidor);
    QFETCH(QString, porta);
    const CLContas c = CadastroContas::configuracaoAutomatica(email);
    QCOMPARE(c.ImapServidor, servidor);
    QCOMPARE(c.ImapPorta, porta);
    QCOMPARE(c.ImapNomeUsuario, email.toLower());
    QCOMPARE(CadastroContas::faltaConfiguracao(c), servidor.isEmpty());
}

void TstCadastroContas::avisoAcessoMenosSeguro_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("provedor");
    QTest::addColumn<QString>("pagina");
    QTest::newRow("gmail") << QStringLiteral("eu@GMAIL.com") << QStringLiteral("Gmail")
                           << QStringLiteral("https://myaccount.google.com/lesssecureapps");
    QTest::newRow("yahoo") << QStringLiteral("eu@yahoo.com.br") << QStringLiteral("Yahoo")
                           << QStringLiteral("https://login.yahoo.com/account/security");
    // An empty provider marks an address that must produce no warning, so the checks on text and
    // page are skipped for this row.
    QTest::newRow("outro") << QStringLiteral("eu@bol.com.br") << QString() << QString();
}

void TstCadastroContas::avisoAcessoMenosSeguro()
{
    QFETCH(QString, email);
    QFETCH(QString, provedor);
    QFETCH(QString, pagina);
    const auto aviso = CadastroContas::avisoAcessoMenosSeguro(email);
    QCOMPARE(bool(aviso), !provedor.isEmpty());
    if (aviso) {
        QVERIFY(aviso->texto.contains(QStringLiteral("contas do ") + provedor + u','));
        QCOMPARE(aviso->pagina, pagina);
    }
}

void TstCadastroContas::respostaDoTestador()
{
    CLContas c = CadastroContas::configuracaoAutomatica(QStringLiteral("eu@gmail.com"));
    c.email = QStringLiteral("eu@gmail.com");
    // Round trip: the account written as a success reply must come back equal under CLContas's own
    // comparison.
    QVERIFY(ArquivosSondrel::contaDaResposta(ArquivosSondrel::respostaSucesso(c)) == c);

    const QStringList falha = ArquivosSondrel::respostaFalha(QStringLiteral("Não deu"));
    QVERIFY(!ArquivosSondrel::contaDaResposta(falha));
    // The error keeps its "Erro=" prefix when read back, so callers get the marker along with the
    // message.
    QCOMPARE(ArquivosSondrel::erroDaResposta(falha), QStringLiteral("Erro=Não deu"));
}

void TstCadastroContas::listaPorIdEEndereco()
{
    TdtmPrincipal::ResultadoConsulta r;
    r.colunas = QStringList{QStringLiteral("ID_CONTA"), QStringLiteral("email"),
                            QStringLiteral("conta_ativa"), QStringLiteral("senha")};
    // The ids are out of order and two rows share an address, so confusing an id with a row index,
    // or the first match with the last, changes a result.
    r.linhas = {{7, QStringLiteral("a@um.test"), 1, QStringLiteral("x")},
                {9, QStringLiteral("b@dois.test"), 0, QStringLiteral("y")},
                {4, QStringLiteral("b@dois.test"), 0, QStringLiteral("z")}};
    const ListaContas lista(r);
    QCOMPARE(lista.qtd(), 3);
    QCOMPARE(lista.linhaDoId(9), 1);
    QCOMPARE(lista.linhaDoId(8), -1);
    // Column lookup ignores case here: "SENHA" finds the column declared as "senha".
    QCOMPARE(lista.campo(2, QStringLiteral("SENHA")), QStringLiteral("z"));
    QCOMPARE(lista.valor(0, GradeContas::kColunaAtiva), QVariant(1));
    QVERIFY(!lista.valor(0, 2).isValid()); // no "servidor" field
    // Rows run from 0 to 2, so index 3 is just past the end and must give no id.
    QVERIFY(!lista.id(3));

    // The id of the last row with the address, the columns named exactly.
    r.colunas.first() = QStringLiteral("id_conta");
    // Rows 1 and 2 both match, with ids 9 and 4; the later row wins. The -1 turns a missing result
    // into a failed comparison.
    QCOMPARE(ListaContas::idDoEmail(r, QStringLiteral("b@dois.test")).value_or(-1), 4);
    QVERIFY(!ListaContas::idDoEmail(r, QStringLiteral("c@tres.test")));
}

QTEST_GUILESS_MAIN(TstCadastroContas)
#include "tst_cadastrocontas.moc"
