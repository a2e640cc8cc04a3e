/*
 * Exercises the encrypted SQLite database behind TdtmPrincipal from the outside, together with the
 * installation's key, the text configuration files and the HTTP fetch. Most tests write through a
 * TdtmPrincipal and then check the result twice over: through its own look-ups, and through a
 * separate raw connection that sees what really reached the file. All of them work inside a
 * temporary program folder and under a fixed clock, which init() sets up and cleanup() takes away.
 * Inner blocks in the tests matter: leaving one closes a connection, and the next step counts on
 * that.
 */
#include "ArquivosTeste.h"
#include "BancoDanificado.h"
#include "BancoTeste.h"
#include "PortaLivre.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "storage/TdtmPrincipal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <httplib.h>
#include <memory>
#include <thread>

#define SQLITE_HAS_CODEC
#include <sqlcipher/sqlite3.h>

namespace {

// Has to stay the same day as the clock installed in init(): rows inserted without a date of their
// own are expected to carry it.
const QString kHoje = QStringLiteral("2024-03-15");

// Reads the database with a connection of its own, the way another program would see the
// file. Each cell comes back as text; NULL as "<null>".
QList<QStringList> lerCru(const QString &sql)
{
    // The connection is a temporary that ends with this statement, so every call looks at the file
    // afresh and holds nothing open between two checks.
    return OutraConexao().ler(sql);
}

// A port on loopback that is bound but not listening: connecting to it is refused at once.
class PortaRecusada {
public:
    int porta() const { return m_socket.porta(); }

private:
    // A member, so that the port stays taken for as long as the object lives; a test must keep the
    // object until its last attempt to connect.
    PortaLivre m_socket{PortaLivre::Tcp};
};

} // namespace

// Qt Test runs init() and cleanup() around every test function and, for those with a _data
// function, around every row. No row can therefore count on a database left by another one.
class TstBanco : public QObject {
    Q_OBJECT

private:
    // Owns the program folder of the running test. The directory and everything in it are deleted
    // when the pointer is reset, so connections have to be gone by then.
    std::unique_ptr<QTemporaryDir> m_pasta;

    // Goes through caminhoPrograma(), so it follows the folder chosen by definirPastaPrograma()
    // and gives the path inside m_pasta only after init() has run.
    QString caminhoBD() const
    {
        return caminhoPrograma(QStringLiteral("dados/config/tarvimel.bd"));
    }

    // A failed opening leaves as an exception, so a pointer that comes back holds an open
    // database. The caller owns the connection and decides by scope or reset() when it closes;
    // calling abrir() twice gives two independent connections to the same file.
    std::unique_ptr<TdtmPrincipal> abrir()
    {
        auto dtm = std::make_unique<TdtmPrincipal>();
        dtm->abrirBD();
        return dtm;
    }

    // Opening must fail with a message naming the file and leave its bytes as they were.
    void verificarRecusa()
    {
        // Taken before the attempt, because an opening that rewrites the file and then fails could
        // not be noticed otherwise.
        const QByteArray antes = lerBytes(caminhoBD());
        TdtmPrincipal dtm;
        try {
            dtm.abrirBD();
            // QFAIL and the other macros return from this helper only; the test that called it
            // goes on with its next statement, although it is already marked as failed.
            QFAIL("o banco abriu");
        } catch (const ErroTarvimel &e) {
            QVERIFY2(e.mensagem().contains(caminhoBD()), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(QStringLiteral("a chave não confere")),
                     qPrintable(e.mensagem()));
        }
        // The object outlives the exception, so it must not go on claiming to be open after the
        // refusal.
        QVERIFY(!dtm.aberto());
        QCOMPARE(lerBytes(caminhoBD()), antes);
    }

private slots:
    void init()
    {
        m_pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pasta->isValid());
        // Comes before anything that resolves a path: the database, the ini file and the
        // configuration files are all looked for under this folder.
        definirPastaPrograma(m_pasta->path());
        // The time of day is arbitrary, but the date is that of kHoje, which the expected rows are
        // compared with.
        instalarRelogio([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    }

    // Qt Test calls this after a failed test too, so a test that installs a clock or an Internet
    // state need not undo it. The folder goes last, once the program path no longer points into
    // it.
    void cleanup()
    {
        instalarRelogio({});
        TdtmPrincipal::instalarEstadoInternet({});
        definirPastaPrograma({});
        m_pasta.reset();
    }

    // The look-up answers from memory for addresses that are not there, and still sees what is
    // written: by this connection, by another one, and after the table is emptied.
    void baseNegativaSempreAtual()
    {
        auto dtm = abrir();
        dtm->setCompartilha(true);
        // Asked before the insertion on purpose: the address is first answered as absent, so a
        // remembered answer that is not brought up to date would show in the next check. The
        // result is the row's tipo_erro, 0 standing for not found.
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("a@x.com")), 0);
        dtm->inserirEmailInvalido(QStringLiteral("a@x.com"), QString(), true, 0, 2, QDate(2024, 1, 2), QString());
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("a@x.com")), 2);
        dtm->inserirEmailInvalidoMass({QStringLiteral("b@x.com")});
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("b@x.com")), 1);

        // Opened while dtm is still alive, so the row below reaches the file without passing
        // through the memory of dtm.
        auto outra = abrir();
        outra->inserirEmailInvalido(QStringLiteral("c@x.com"), QString(), true, 0, 3, QDate(2024, 1, 2), QString());
        // Another connection's commit is noticed within a fraction of a second.
        QTRY_COMPARE(dtm->temEmailInvalido(QStringLiteral("c@x.com")), 3);
        outra.reset();

        // Addresses outside ASCII are found as well (the hashes of the table are taken from
        // its UTF-16 text, like the look-up's).
        dtm->inserirEmailInvalidoMass({QStringLiteral("joão@x.com")});
        // A fresh connection has seen none of the insertions, so whatever it knows must come from
        // the table and not from its own bookkeeping.
        auto terceira = abrir();
        terceira->setCompartilha(true);
        QCOMPARE(terceira->temEmailInvalido(QStringLiteral("joão@x.com")), 1);
        QCOMPARE(terceira->temEmailInvalido(QStringLiteral("b@x.com")), 1);
        QCOMPARE(terceira->temEmailInvalido(QStringLiteral("joao@x.com")), 0);
        terceira.reset();

        // Emptying the table has to reach the look-up's memory as well. The steps after it check
        // that maintenance on the emptied table leaves the connection able to insert and find
        // again.
        dtm->apagarTabela(QString(TdtmPrincipal::kTbEmailsInvalidos));
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("a@x.com")), 0);
        dtm->manutencao();
        dtm->inserirEmailInvalido(QStringLiteral("d@x.com"), QString(), true, 0, 1, QDate(2024, 1, 2), QString());
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("d@x.com")), 1);
    }

    // Clearing the user's part of the negative base leaves the rows received from the service,
    // and the look-up answers as the table does afterwards.
    void apagarEmailsInvalidosProprios()
    {
        auto dtm = abrir();
        dtm->setCompartilha(true);
        dtm->inserirEmailInvalido(QStringLiteral("meu@x.com"), QString(), true, 0, 1,
                                  QDate(2024, 1, 2), QString());
        dtm->inserirEmailInvalidoMass({QStringLiteral("recebido@x.com")});
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("meu@x.com")), 1);
        dtm->apagarEmailsInvalidosProprios();
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("meu@x.com")), 0);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("recebido@x.com")), 1);
        // Counted in the table itself: of the two rows only the received one is left, so the
        // look-ups above are not merely hiding a row that still exists.
        QCOMPARE(dtm->qtdTabela(QString(TdtmPrincipal::kTbEmailsInvalidos)), 1);
        QVERIFY(dtm->consultarEmailsInvalidosProprios().linhas.isEmpty());
    }

    // A big negative base keeps its filter in the database, and a connection opened later
    // answers from it plus the rows added after it. Whatever another program does to the
    // table, the answers stay those of the table itself.
    void filtroGuardado_data()
    {
        // "sql" is run by another connection after the filter was kept; "mantido" says whether the
        // two tbconfig rows of the filter are still there right afterwards; "email" and "tipo" are
        // a look-up and its expected answer on the next opening.
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<bool>("mantido");
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("tipo");
        QTest::newRow("nada mudou") << QStringList{} << true << QStringLiteral("p1@x.com") << 2;
        // A plain insertion takes a row number above those the filter covers, so the filter stays
        // valid and only the newer rows have to be added to it.
        QTest::newRow("linha nova")
            << QStringList{QStringLiteral("INSERT INTO tbemailsinvalidos (email, seu, tipo_erro) "
                                          "VALUES ('novo@x.com', 1, 3)")}
            << true << QStringLiteral("novo@x.com") << 3;
        // The last row goes, and its number is given to the next one (so does a VACUUM).
        QTest::newRow("número de linha reaproveitado")
            << QStringList{QStringLiteral("DELETE FROM tbemailsinvalidos WHERE rowid = (SELECT "
                                          "max(rowid) FROM tbemailsinvalidos)"),
                           QStringLiteral("INSERT INTO tbemailsinvalidos (email, seu, tipo_erro) "
                                          "VALUES ('novo@x.com', 1, 3)")}
            << false << QStringLiteral("novo@x.com") << 3;
        QTest::newRow("endereço trocado")
            << QStringList{QStringLiteral("UPDATE tbemailsinvalidos SET email = 'novo@x.com', "
                                          "seu = 1, tipo_erro = 3 WHERE email = 'b00005@base.com'")}
            << false << QStringLiteral("novo@x.com") << 3;
        // The address was in the filter already, but as a received one. With sharing off only the
        // user's own part answers, so an old filter would say 0 where the table now says 3.
        QTest::newRow("recebido que passa a ser próprio")
            << QStringList{QStringLiteral("UPDATE tbemailsinvalidos SET seu = 1, tipo_erro = 3 "
                                          "WHERE email = 'b00007@base.com'")}
            << false << QStringLiteral("b00007@base.com") << 3;
        // "mantido" is true because the row is still there, only with two bytes in place of its
        // contents. The next connection has to notice that the value is unusable and still answer
        // as the table does.
        QTest::newRow("filtro guardado ilegível")
            << QStringList{QStringLiteral("UPDATE tbconfig SET valor = x'0102' WHERE categoria = "
                                          "'filtro_base_negativa' AND nome = 'hashes'")}
            << true << QStringLiteral("p1@x.com") << 2;
    }

    void filtroGuardado()
    {
        QFETCH(QStringList, sql);
        QFETCH(bool, mantido);
        QFETCH(QString, email);
        QFETCH(int, tipo);
        QStringList base;
        for (int i = 0; i < 12000; ++i)
            base << QStringLiteral("b%1@base.com").arg(i, 5, 10, QLatin1Char('0'));
        // Reads only the names, so it tells which parts of the filter exist, not whether their
        // contents are good.
        const auto guardado = [] {
            return lerCru(QStringLiteral("SELECT nome FROM tbconfig WHERE categoria = "
                                         "'filtro_base_negativa' ORDER BY nome"));
        };
        {
            auto dtm = abrir();
            dtm->inserirEmailInvalidoMass(base);
            // Inserted last, so this address holds the highest row number, and the row that
            // deletes max(rowid) removes it. SQLite then numbers the next insertion max + 1, which
            // is the same number again.
            dtm->inserirEmailInvalido(QStringLiteral("p1@x.com"), QString(), true, 0, 2,
                                      QDate(2024, 1, 2), QString());
            // The insertions alone do not store the filter; it must be there only after the
            // look-up below and the closing of the connection.
            QVERIFY(guardado().isEmpty());
            QCOMPARE(dtm->temEmailInvalido(QStringLiteral("p1@x.com")), 2);
        }
        const QList<QStringList> kept{{QStringLiteral("ate")}, {QStringLiteral("hashes")}};
        QCOMPARE(guardado(), kept);
        {
            // The connection ends with the block, so its changes are complete before the filter's
            // rows are read again.
            OutraConexao outra;
            for (const QString &comando : sql)
                QVERIFY2(outra.executar(comando.toUtf8().constData()), qPrintable(comando));
        }
        // No TdtmPrincipal is open at this point, so where the filter is expected to be gone, the
        // other program's own statement must have removed it. Leaving that to the next opening
        // would fail here.
        QCOMPARE(guardado(), mantido ? kept : QList<QStringList>{});

        auto dtm = abrir();
        QCOMPARE(dtm->temEmailInvalido(email), tipo);
        // This address is in the table, but as a received row, and sharing is still off. The 0
        // comes from that rule and not from a failed search; after setCompartilha(true) the same
        // address gives 1.
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("b00001@base.com")), 0);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("ninguem@x.com")), 0);
        dtm->setCompartilha(true);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("b00001@base.com")), 1);
        // The last of the mass insertion, checked along with one near the start so that a filter
        // cut short would be noticed.
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("b11999@base.com")), 1);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("ninguem@x.com")), 0);
        // Read again, the filter is kept once more.
        QCOMPARE(guardado(), kept);
    }

    // Without the shared records a connection answers from the user's own part of the kept
    // filter; when many rows came after it, the filter is kept again, whole, for the next runs.
    void filtroGuardadoSemColaboracao()
    {
        QStringList base;
        for (int i = 0; i < 12000; ++i)
            base << QStringLiteral("b%1@base.com").arg(i, 5, 10, QLatin1Char('0'));
        // The value stored as "ate" is the highest row number that the kept filter covers, which
        // is why the checks below compare it with ultima().
        const auto ate = [] {
            return lerCru(QStringLiteral("SELECT valor FROM tbconfig WHERE categoria = "
                                         "'filtro_base_negativa' AND nome = 'ate'"));
        };
        // Comes back as text, like every cell of lerCru(), so it can be compared directly with the
        // stored value.
        const auto ultima = [] {
            return lerCru(QStringLiteral("SELECT max(rowid) FROM tbemailsinvalidos"));
        };
        {
            auto dtm = abrir();
            dtm->inserirEmailInvalidoMass(base);
            dtm->inserirEmailInvalido(QStringLiteral("p1@x.com"), QString(), true, 0, 2,
                                      QDate(2024, 1, 2), QString());
            QCOMPARE(dtm->temEmailInvalido(QStringLiteral("p1@x.com")), 2);
        }
        // 12000 received rows and one of the user's own went into an empty table, so both sides
        // are 12001.
        QCOMPARE(ate(), ultima());
        {
            OutraConexao outra;
            QVERIFY(outra.executar("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                   "FROM n WHERE i < 10500) INSERT INTO tbemailsinvalidos "
                                   "(email, seu, tipo_erro) SELECT 'n' || i || '@novo.com', 1, 3 "
                                   "FROM n"));
        }
        // The filter still ends at 12001 while the table now reaches 22501, so the next connection
        // has 10500 rows to read on top of it.
        QVERIFY(ate() != ultima());
        {
            // Sharing is left off here, so this connection needs only the user's own part to
            // answer; the filter it stores on the way must cover the received rows nonetheless.
            auto dtm = abrir();
            QCOMPARE(dtm->temEmailInvalido(QStringLiteral("n10400@novo.com")), 3);
            QCOMPARE(dtm->temEmailInvalido(QStringLiteral("p1@x.com")), 2);
            QCOMPARE(dtm->temEmailInvalido(QStringLiteral("b00001@base.com")), 0);
        }
        // The limit has moved up to 22501, which shows the filter was stored again and not just
        // completed in memory.
        QCOMPARE(ate(), ultima());
        {
            // Two more rows past the new limit, one received and one the user's own, so that the
            // rows read after the filter are also told apart by seu.
            OutraConexao outra;
            QVERIFY(outra.executar("INSERT INTO tbemailsinvalidos (email, seu, tipo_erro) VALUES "
                                   "('r@x.com', 0, 1), ('s@x.com', 1, 2)"));
        }
        auto dtm = abrir();
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("s@x.com")), 2);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("r@x.com")), 0);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("n1@novo.com")), 3);
        // Sharing switched on, every address answers: the rest of the filter is read then.
        dtm->setCompartilha(true);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("r@x.com")), 1);
        // A received address from the first batch. It would be lost here if the connection without
        // sharing had stored only the user's own part as the whole filter.
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("b11999@base.com")), 1);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("ninguem@x.com")), 0);
    }

    // The full truth table of the rule that a row answers when it is the user's own or when
    // sharing is on. Only a received row without sharing stays hidden.
    void regraSeu_data()
    {
        QTest::addColumn<bool>("seu");
        QTest::addColumn<bool>("compartilha");
        QTest::addColumn<bool>("achado");
        QTest::newRow("recebido, sem colaboração") << false << false << false;
        QTest::newRow("recebido, com colaboração") << false << true << true;
        QTest::newRow("próprio, sem colaboração") << true << false << true;
        QTest::newRow("próprio, com colaboração") << true << true << true;
    }

    // Applies the same rule to the three tables, because the addresses and the two domain tables
    // are looked up by different calls that must agree.
    void regraSeu()
    {
        QFETCH(bool, seu);
        QFETCH(bool, compartilha);
        QFETCH(bool, achado);
        auto dtm = abrir();
        // The row goes in and is counted as new whatever the value of seu: the rule filters
        // look-ups, not insertions.
        QCOMPARE(dtm->inserirEmailInvalido(QStringLiteral("ana@exemplo.com.br"),
                                           QStringLiteral("550 user unknown"), seu, 10, 2,
                                           QDate(2024, 1, 2), QStringLiteral("conta@x.com")),
                 1);
        QVERIFY(dtm->inserirMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("comx.com.br"),
                               seu, kHoje));
        QVERIFY(dtm->inserirMX(QString(TdtmPrincipal::kTbMxInvalidos), QStringLiteral("semx.com"),
                               seu, kHoje));

        // Sharing starts off on a new connection; several other tests rely on this default when
        // they expect a received row to give 0.
        QVERIFY(!dtm->compartilha());
        dtm->setCompartilha(compartilha);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("ana@exemplo.com.br")), achado ? 2 : 0);
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("outra@exemplo.com.br")), 0);
        QCOMPARE(
            dtm->temDominioMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("comx.com.br")),
            achado);
        QCOMPARE(
            dtm->temDominioMX(QString(TdtmPrincipal::kTbMxInvalidos), QStringLiteral("semx.com")),
            achado);
        // semx.com went only into the invalid domains, so finding it here would mean that the two
        // tables are being mixed up.
        QVERIFY(
            !dtm->temDominioMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("semx.com")));
    }

    // "resultado" is what the second inserirMX() for a domain already present returns: true if it
    // changed the row, false if there was nothing to do.
    void inserirMXExistente_data()
    {
        QTest::addColumn<bool>("proprio");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<QString>("seuFinal");
        QTest::newRow("próprio marca a linha") << true << true << QStringLiteral("1");
        QTest::newRow("recebido não muda nada") << false << false << QStringLiteral("0");
    }

    void inserirMXExistente()
    {
        QFETCH(bool, proprio);
        QFETCH(bool, resultado);
        QFETCH(QString, seuFinal);
        auto dtm = abrir();
        const QString tb = TdtmPrincipal::kTbMxValidos;
        QVERIFY(
            dtm->inserirMX(tb, QStringLiteral("dominio.com"), false, QStringLiteral("2020-05-05")));
        // An insertion as the user's own turns seu from 0 to 1, and a received one changes
        // nothing. In both cases the first registration date survives: 2020-05-05 stays, although
        // kHoje is passed here.
        QCOMPARE(dtm->inserirMX(tb, QStringLiteral("dominio.com"), proprio, kHoje), resultado);
        const QList<QStringList> linhas =
            lerCru(QStringLiteral("SELECT dominio, data_cadastro, seu, hits FROM tbmxvalidos"));
        QCOMPARE(linhas,
                 (QList<QStringList>{{QStringLiteral("dominio.com"), QStringLiteral("2020-05-05"),
                                      seuFinal, QStringLiteral("<null>")}}));
    }

    // "resultado" counts new rows, so an overwritten row gives 0 just like an untouched one.
    // Callers cannot tell these two apart by the return value; the test does it by comparing the
    // whole row.
    void inserirEmailInvalido_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("proprio");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QStringList>("linha");
        // The cells follow the column order of the SELECT in inserirEmailInvalido(): address,
        // date, seu, tipo_erro, uid, returned text, account. Changing one means changing the
        // other.
        const QStringList antiga{QStringLiteral("jose@x.com"), QStringLiteral("2020-01-01"),
                                 QStringLiteral("0"),          QStringLiteral("1"),
                                 QStringLiteral("5"),          QStringLiteral("antigo"),
                                 QStringLiteral("velha@x.com")};
        const QStringList nova{
            QStringLiteral("jose@x.com"), kHoje,
            QStringLiteral("1"),          QStringLiteral("4"),
            QStringLiteral("77"),         QStringLiteral("Caixa cheia — não entregue"),
            QStringLiteral("nova@x.com")};
        QTest::newRow("novo") << false << true << 1 << nova;
        QTest::newRow("existente, próprio: sobrescreve") << true << true << 0 << nova;
        QTest::newRow("existente, recebido: mantém") << true << false << 0 << antiga;
    }

    void inserirEmailInvalido()
    {
        QFETCH(bool, existe);
        QFETCH(bool, proprio);
        QFETCH(int, resultado);
        QFETCH(QStringList, linha);
        auto dtm = abrir();
        // The earlier row is a received one. A new insertion as the user's own replaces all of its
        // data, date included, while another received one must leave it alone.
        if (existe)
            QCOMPARE(dtm->inserirEmailInvalido(QStringLiteral("jose@x.com"),
                                               QStringLiteral("antigo"), false, 5, 1,
                                               QDate(2020, 1, 1), QStringLiteral("velha@x.com")),
                     1);
        QCOMPARE(dtm->inserirEmailInvalido(QStringLiteral("jose@x.com"),
                                           QStringLiteral("Caixa cheia — não entregue"), proprio,
                                           77, 4, hoje(), QStringLiteral("nova@x.com")),
                 resultado);
        QCOMPARE(lerCru(QStringLiteral("SELECT email, data_cadastro, seu, tipo_erro, uid, "
                                       "texto_retorno, conta_email FROM tbemailsinvalidos")),
                 QList<QStringList>{linha});
    }

    void insercoesEmMassa()
    {
        auto dtm = abrir();
        const QString tb = TdtmPrincipal::kTbMxInvalidos;
        // Already in the table as the user's own, with an old date, so that the mass insertion
        // below meets an existing row.
        QVERIFY(dtm->inserirMX(tb, QStringLiteral("ja.com"), true, QStringLiteral("2019-09-09")));
        // Four names for two new rows: a.com is repeated inside the list and ja.com is in the
        // table. Neither may raise an error or undo the rest of the batch, and ja.com keeps its
        // 2019 date and seu = 1.
        dtm->inserirMXMass(tb,
                           {QStringLiteral("a.com"), QStringLiteral("b.com"),
                            QStringLiteral("a.com"), QStringLiteral("ja.com")},
                           false);
        QCOMPARE(lerCru(QStringLiteral("SELECT dominio, data_cadastro, seu FROM tbmxinvalidos "
                                       "ORDER BY dominio")),
                 (QList<QStringList>{{QStringLiteral("a.com"), kHoje, QStringLiteral("0")},
                                     {QStringLiteral("b.com"), kHoje, QStringLiteral("0")},
                                     {QStringLiteral("ja.com"), QStringLiteral("2019-09-09"),
                                      QStringLiteral("1")}}));

        QCOMPARE(dtm->inserirEmailInvalido(QStringLiteral("meu@x.com"), QStringLiteral("r"), true,
                                           3, 2, QDate(2021, 2, 3), QStringLiteral("c@x.com")),
                 1);
        dtm->inserirEmailInvalidoMass({QStringLiteral("z@x.com"), QStringLiteral("meu@x.com"),
                                       QStringLiteral("z@x.com"), QStringLiteral("y@x.com")});
        QCOMPARE(
            lerCru(QStringLiteral("SELECT email, data_cadastro, seu, tipo_erro FROM "
                                  "tbemailsinvalidos ORDER BY email")),
            (QList<QStringList>{
                {QStringLiteral("meu@x.com"), QStringLiteral("2021-02-03"), QStringLiteral("1"),
                 QStringLiteral("2")},
                {QStringLiteral("y@x.com"), kHoje, QStringLiteral("0"), QStringLiteral("1")},
                {QStringLiteral("z@x.com"), kHoje, QStringLiteral("0"), QStringLiteral("1")}}));
        // The statements are reusable after the transactions.
        dtm->inserirMXMass(tb, {QStringLiteral("c.com")}, true);
        // ja.com, a.com and b.com from before plus c.com make four.
        QCOMPARE(dtm->qtdTabela(tb), 4);
    }

    void contarApagarProximoId()
    {
        auto dtm = abrir();
        const QString validos = TdtmPrincipal::kTbMxValidos;
        const QString invalidos = TdtmPrincipal::kTbMxInvalidos;
        // On an empty table the next number is 1, so callers need no special case for the first
        // row.
        QCOMPARE(dtm->getNextId(QString(TdtmPrincipal::kTbEmailsInvalidos), QStringLiteral("uid")),
                 1);
        QCOMPARE(dtm->getNextId(QString(TdtmPrincipal::kTbContas), QStringLiteral("id_conta")), 1);
        dtm->inserirMXMass(validos, {QStringLiteral("a.com"), QStringLiteral("b.com")}, true);
        dtm->inserirMXMass(invalidos, {QStringLiteral("c.com")}, true);
        QCOMPARE(dtm->qtdTabela(validos), 2);
        // With an index name the count has to be the same as without one; the index is only
        // another way to get to it.
        QCOMPARE(dtm->qtdTabela(validos, QString(TdtmPrincipal::kIdxMxValidos)), 2);
        QCOMPARE(dtm->qtdTabela(invalidos, QString(TdtmPrincipal::kIdxMxInvalidos)), 1);

        // The higher uid goes in first, so the expected 42 comes from the maximum, 41 + 1, and not
        // from the last row inserted, which would give 8.
        dtm->inserirEmailInvalido(QStringLiteral("a@x.com"), {}, true, 41, 1, hoje(), {});
        dtm->inserirEmailInvalido(QStringLiteral("b@x.com"), {}, true, 7, 1, hoje(), {});
        QCOMPARE(dtm->getNextId(QString(TdtmPrincipal::kTbEmailsInvalidos), QStringLiteral("uid")),
                 42);

        dtm->apagarTabela(validos);
        QCOMPARE(dtm->qtdTabela(validos), 0);
        QCOMPARE(dtm->qtdTabela(invalidos), 1);

        // Names that are not ours never reach the SQL.
        QVERIFY_THROWS_EXCEPTION(
            ErroTarvimel, dtm->qtdTabela(QStringLiteral("tbmxvalidos; drop table tbcontas")));
        // The index exists but belongs to the other table, so a known name is not enough: table
        // and index have to match.
        QVERIFY_THROWS_EXCEPTION(ErroTarvimel,
                                 dtm->qtdTabela(validos, QString(TdtmPrincipal::kIdxMxInvalidos)));
        // A real table of SQLite, refused all the same because it is not one of the program's.
        QVERIFY_THROWS_EXCEPTION(ErroTarvimel, dtm->apagarTabela(QStringLiteral("sqlite_master")));
        QVERIFY_THROWS_EXCEPTION(ErroTarvimel, dtm->getNextId(validos, QStringLiteral("1); --")));
        // The row of invalid domains is still there after all the refused calls.
        QCOMPARE(dtm->qtdTabela(invalidos), 1);
    }

    void reaberturaEManutencao()
    {
        {
            auto dtm = abrir();
            dtm->inserirEmailInvalido(QStringLiteral("fica@x.com"), QStringLiteral("ç"), true, 1, 1,
                                      hoje(), {});
            // Opening again on an object that is already open must work, and the insertion after
            // it shows that the object is usable on the new opening.
            dtm->abrirBD();
            dtm->inserirMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("fica.com"), true,
                           kHoje);
            // Maintenance has to leave the connection open and its look-ups working, since the
            // caller goes on using the same object.
            dtm->manutencao();
            QVERIFY(dtm->aberto());
            QCOMPARE(dtm->temEmailInvalido(QStringLiteral("fica@x.com")), 1);
        }
        auto dtm = abrir();
        QCOMPARE(dtm->temEmailInvalido(QStringLiteral("fica@x.com")), 1);
        QVERIFY(
            dtm->temDominioMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("fica.com")));
        const auto proprios = dtm->consultarEmailsInvalidosProprios();
        QCOMPARE(proprios.colunas.first(), QStringLiteral("email"));
        QCOMPARE(proprios.linhas.size(), 1);
        // The column is found by name, because only the position of "email" is fixed by this test.
        // The accented text checks that the value returns unchanged from a closed and reopened
        // file.
        QCOMPARE(
            proprios.linhas.first().at(proprios.colunas.indexOf(QStringLiteral("texto_retorno"))),
            QVariant(QStringLiteral("ç")));
        // The column names are available even when there are no accounts. Sixteen is the number
        // listed for tbContas in esquema_data(), so a new column has to be added in both places.
        QCOMPARE(dtm->consultarContas().colunas.size(), 16);
        QVERIFY(dtm->consultarContas().linhas.isEmpty());
    }

    // Each column is written as name:type, in table order and with the declared spelling, so a
    // change of order or of upper and lower case fails as well.
    void esquema_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("colunas");
        // The two domain tables share one layout, which lets the same calls work on either of
        // them.
        const QStringList dominio{QStringLiteral("dominio:VARCHAR"),
                                  QStringLiteral("data_cadastro:date"),
                                  QStringLiteral("seu:BOOLEAN"), QStringLiteral("hits:integer")};
        QTest::newRow("tbconfig") << QStringLiteral("tbconfig")
                                  << QStringList{QStringLiteral("id_config:INTEGER"),
                                                 QStringLiteral("categoria:VARCHAR"),
                                                 QStringLiteral("nome:VARCHAR"),
                                                 QStringLiteral("valor:VARCHAR"),
                                                 QStringLiteral("tipo:VARCHAR"),
                                                 QStringLiteral("descricao:VARCHAR")};
        QTest::newRow("tbmxvalidos") << QStringLiteral("tbmxvalidos") << dominio;
        QTest::newRow("tbmxinvalidos") << QStringLiteral("tbmxinvalidos") << dominio;
        QTest::newRow("tbemailsinvalidos")
            << QStringLiteral("tbemailsinvalidos")
            << QStringList{
                   QStringLiteral("email:VARCHAR"),       QStringLiteral("data_cadastro:date"),
                   QStringLiteral("seu:BOOLEAN"),         QStringLiteral("tipo_erro:integer"),
                   QStringLiteral("uid:integer"),         QStringLiteral("texto_retorno:VARCHAR"),
                   QStringLiteral("conta_email:VARCHAR"), QStringLiteral("hits:integer")};
        QTest::newRow("tbContas") << QStringLiteral("tbContas")
                                  << QStringList{QStringLiteral("id_conta:INTEGER"),
                                                 QStringLiteral("email:VARCHAR(250)"),
                                                 QStringLiteral("senha:VARCHAR(250)"),
                                                 QStringLiteral("servidor:VARCHAR(250)"),
                                                 QStringLiteral("nome_usuario:VARCHAR(250)"),
                                                 QStringLiteral("tipo_autenticacao:VARCHAR(50)"),
                                                 QStringLiteral("usar_tls:VARCHAR(50)"),
                                                 QStringLiteral("versao_ip:VARCHAR(50)"),
                                                 QStringLiteral("modo_ssl:VARCHAR(50)"),
                                                 QStringLiteral("metodo_ssl:VARCHAR(50)"),
                                                 QStringLiteral("usar_ehlo:BOOLEAN"),
                                                 QStringLiteral("porta:VARCHAR(50)"),
                                                 QStringLiteral("descricao:VARCHAR(250)"),
                                                 QStringLiteral("conta_ativa:BOOLEAN"),
                                                 QStringLiteral("inbox_folder:VARCHAR(50)"),
                                                 QStringLiteral("mailbox_separator:VARCHAR(2)")};
    }

    void esquema()
    {
        QFETCH(QString, tabela);
        QFETCH(QStringList, colunas);
        // The pointer returned is dropped at once: opening is enough to create the tables, and the
        // file is closed again before it is read.
        abrir();
        QStringList lidas;
        // In the result of table_info the cell 0 is the column's position, 1 its name and 2 its
        // declared type.
        const auto info = lerCru(QStringLiteral("PRAGMA table_info('%1')").arg(tabela));
        for (const QStringList &c : info)
            lidas << c.at(1) + u':' + c.at(2);
        QCOMPARE(lidas, colunas);
        QCOMPARE(lerCru(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                       "name = '%1'")
                            .arg(tabela)),
                 QList<QStringList>{{tabela}});
    }

    void indicesEOrdemDasTabelas()
    {
        abrir();
        // Indexes that SQLite makes by itself for a PRIMARY KEY or UNIQUE have no SQL text, so the
        // condition leaves only those created by name.
        QCOMPARE(
            lerCru(QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = "
                                  "'index' AND sql IS NOT NULL ORDER BY tbl_name")),
            (QList<QStringList>{
                {QStringLiteral("data_cadastro_invalidos_index"), QStringLiteral("tbmxinvalidos")},
                {QStringLiteral("data_cadastro_index"), QStringLiteral("tbmxvalidos")}}));
        // The inner query sorts by row number, which gives the tables in the order they were
        // created, and the outer one joins them into one string. An additional table would fail
        // this check as much as a changed order.
        QCOMPARE(lerCru(QStringLiteral("SELECT group_concat(name, ' ') FROM (SELECT name FROM "
                                       "sqlite_master WHERE type = 'table' ORDER BY rowid)")),
                 QList<QStringList>{{QStringLiteral("tbconfig tbmxvalidos tbmxinvalidos "
                                                    "tbemailsinvalidos tbContas")}});
    }

    void arquivoCifrado()
    {
        {
            auto dtm = abrir();
            dtm->inserirEmailInvalido(QStringLiteral("segredo.claro@exemplo.com.br"),
                                      QStringLiteral("texto do retorno visível"), true, 1, 1,
                                      hoje(), {});
        }
        // Read after the block has closed the connection, so the inserted row is already in the
        // file.
        const QByteArray bytes = lerBytes(caminhoBD());
        // An empty file would pass all the checks that follow, which only look for things that
        // must not be there.
        QVERIFY(bytes.size() > 0);
        QVERIFY(!bytes.contains("segredo.claro"));
        QVERIFY(!bytes.contains("tbemailsinvalidos"));
        // An SQLite file that is not encrypted starts with exactly this text.
        QVERIFY(!bytes.startsWith("SQLite format 3"));
    }

    void chaveErrada()
    {
        {
            auto dtm = abrir();
            dtm->inserirMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("guardado.com"),
                           true, kHoje);
        }
        // Must be read before definir() overwrites it, or there would be no way back to the key
        // that the file was written with.
        const QString chaveBoa = AjustesInstalacao::chaveBanco();
        AjustesInstalacao::definir(QStringLiteral("banco"), QStringLiteral("chave"),
                                   QStringLiteral("OutraChave123456789"));
        // Uses a TdtmPrincipal of its own, which takes the key from the settings as they stand
        // now.
        verificarRecusa();
        // Nothing was lost: the right key opens it again.
        AjustesInstalacao::definir(QStringLiteral("banco"), QStringLiteral("chave"), chaveBoa);
        auto dtm = abrir();
        QVERIFY(dtm->temDominioMX(QString(TdtmPrincipal::kTbMxValidos),
                                  QStringLiteral("guardado.com")));
    }

    // A page overwritten in the middle of the file: the file still opens (its first page is
    // sound), and the first look-up that reads the page says that the database is damaged, naming
    // it, with an error of its own kind.
    void paginaDanificada()
    {
        const QStringList emails = criarBancoDanificado();
        auto dtm = abrir();
        // Makes received rows answer too, so that no address is passed over merely because of its
        // seu.
        dtm->setCompartilha(true);
        QString mensagem;
        int encontrados = 0;
        for (const QString &e : emails) {
            // Only the specific kind is caught. An ErroTarvimel of another kind would escape and
            // fail the test, which is what tells damage apart from an ordinary error.
            try {
                encontrados += dtm->temEmailInvalido(e) > 0;
            } catch (const ErroBancoDanificado &erro) {
                mensagem = erro.mensagem();
                break;
            }
        }
        // The loop also ends quietly when every look-up succeeds; an empty message is how that
        // case is recognised.
        QVERIFY2(!mensagem.isEmpty(), "nenhuma consulta percebeu a página danificada");
        QVERIFY2(mensagem.contains(caminhoBD()), qPrintable(mensagem));
        QVERIFY2(mensagem.contains(QStringLiteral("está danificado")), qPrintable(mensagem));
        QVERIFY(encontrados < emails.size());
    }

    void arquivoQueNaoEBanco_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("texto") << QByteArray("não sou um banco de dados\r\n").repeated(300);
        // The bytes come from a formula, so each run tests the same content: the first is 13, the
        // second (7919 + 13) % 251 = 151, and none goes above 250.
        QByteArray aleatorio(8192, '\0');
        for (int i = 0; i < aleatorio.size(); ++i)
            aleatorio[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("binário") << aleatorio;
    }

    void arquivoQueNaoEBanco()
    {
        QFETCH(QByteArray, conteudo);
        // Nothing has opened the database yet, so its folder does not exist, and QFile does not
        // create folders.
        QVERIFY(QDir(m_pasta->path()).mkpath(QStringLiteral("dados/config")));
        QFile f(caminhoBD());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        // Closing writes out what QFile still holds in its buffer; verificarRecusa() reads the
        // file from disk right after.
        f.close();
        // The same refusal as with a wrong key, down to the words of the message.
        verificarRecusa();
    }

    void pastaSomenteLeitura_data()
    {
        QTest::addColumn<bool>("comArquivo");
        QTest::newRow("banco novo") << false;
        QTest::newRow("banco existente") << true;
    }

    void pastaSomenteLeitura()
    {
        QFETCH(bool, comArquivo);
        // Permission bits do not hold back root, so the opening would succeed and the test would
        // say nothing.
        if (::geteuid() == 0)
            QSKIP("como root a pasta sempre permite gravação");
        // Creates the key while everything can still be written, so that the failure below comes
        // from the database folder alone.
        AjustesInstalacao::chaveBanco();
        // The connection is a temporary, closed at the end of the statement and so before the
        // folder loses its write permission.
        if (comArquivo)
            abrir()->inserirMX(QString(TdtmPrincipal::kTbMxValidos), QStringLiteral("a.com"), true,
                               kHoje);
        const QString pasta = caminhoPrograma(QStringLiteral("dados/config"));
        // Needed for the new database, where nothing has created the folder; with an existing one
        // it does nothing.
        QVERIFY(QDir().mkpath(pasta));
        const QByteArray antes = lerBytes(caminhoBD());
        QVERIFY(QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Runs on every way out, including the early returns of the test macros. Without write
        // permission on the folder, QTemporaryDir could not delete the files in it.
        const auto restaurar = qScopeGuard([&] {
            QFile::setPermissions(pasta, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
        });
        TdtmPrincipal dtm;
        try {
            dtm.abrirBD();
            QFAIL("o banco abriu");
        } catch (const ErroTarvimel &e) {
            QVERIFY2(e.mensagem().contains(caminhoBD()), qPrintable(e.mensagem()));
        }
        // The failed opening must not leave an empty database behind where there was none, nor
        // lose the one that was there.
        QCOMPARE(QFile::exists(caminhoBD()), comArquivo);
        QCOMPARE(lerBytes(caminhoBD()), antes);
    }

    void chaveDaInstalacao()
    {
        const QString chave = AjustesInstalacao::chaveBanco();
        // Exactly 19 letters and digits without accents, which need no quoting in the ini file.
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{19}$")).match(chave).hasMatch(),
                 "formato da chave");
        // The first call creates the key and later ones must return it unchanged, since a database
        // written with one key cannot be opened with another.
        QCOMPARE(AjustesInstalacao::chaveBanco(), chave);
        QCOMPARE(AjustesInstalacao::valor(QStringLiteral("banco"), QStringLiteral("chave")), chave);
        const QString ini = caminhoPrograma(QStringLiteral("tarvimel.ini"));
        const auto soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        // Qt reports the rights of the current user besides those of the owner. They are masked
        // out so that what remains can be compared with the owner's alone; any right for group or
        // others would fail.
        QCOMPARE(QFile::permissions(ini) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 soDono);
        // Writing an unrelated setting touches the same file, so both the restricted permissions
        // and the key have to survive it.
        AjustesInstalacao::definir(QStringLiteral("rede"), QStringLiteral("servidor"),
                                   QStringLiteral("http://127.0.0.1:1/"));
        QCOMPARE(QFile::permissions(ini) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 soDono);
        QCOMPARE(AjustesInstalacao::chaveBanco(), chave);
        QCOMPARE(AjustesInstalacao::valor(QStringLiteral("rede"), QStringLiteral("ausente"),
                                          QStringLiteral("padrão")),
                 QStringLiteral("padrão"));
        // Another installation gets a key of its own.
        QTemporaryDir outra;
        // The key belongs to the folder: with an empty one there is no ini to read it from, and a
        // new key is made. cleanup() takes the path back afterwards.
        definirPastaPrograma(outra.path());
        QVERIFY(AjustesInstalacao::chaveBanco() != chave);
    }

    void arquivosDeConfiguracao()
    {
        {
            // No database is opened in this test; the lists work on text files alone and start
            // empty when there are none.
            TdtmPrincipal dtm;
            QVERIFY(dtm.gConfig.isEmpty() && dtm.gConfigSubject.isEmpty());
            QVERIFY(!dtm.gPodeSincronizar && !dtm.gSyncCheck);
            dtm.gConfig = {QStringLiteral("check_definition=true"),
                           QStringLiteral("max_uid_joão@exemplo.com.br=120")};
            // The last entry differs from the first only in case and is dropped; the three left
            // come back sorted without regard to case, so "Ação necessária" goes before
            // "devolvida".
            dtm.gConfigSubject = {QStringLiteral("Não entregue"), QStringLiteral("devolvida"),
                                  QStringLiteral("Ação necessária"),
                                  QStringLiteral("NÃO ENTREGUE")};
            // "Échec" must land between "alfa" and "zeta". An order by character code would put
            // the accented letter after z.
            dtm.gConfigBody = {QStringLiteral("zeta"), QStringLiteral("Échec"),
                               QStringLiteral("alfa"), QStringLiteral("zeta")};
            dtm.saveConfig();
        }
        // The constructor alone reads the files back; no call to load them is needed.
        TdtmPrincipal dtm;
        QCOMPARE(dtm.gConfig, (QStringList{QStringLiteral("check_definition=true"),
                                           QStringLiteral("max_uid_joão@exemplo.com.br=120")}));
        // The sorting and the removal of duplicates apply to the subject and body lists, while
        // gConfig above keeps its order.
        QCOMPARE(dtm.gConfigSubject,
                 (QStringList{QStringLiteral("Ação necessária"), QStringLiteral("devolvida"),
                              QStringLiteral("Não entregue")}));
        QCOMPARE(dtm.gConfigBody, (QStringList{QStringLiteral("alfa"), QStringLiteral("Échec"),
                                               QStringLiteral("zeta")}));
        QVERIFY(QFile::exists(caminhoPrograma(QStringLiteral("config_body.txt"))));
        // Written as the files of our users' machines are: Windows-1252, CR LF.
        QVERIFY(lerBytes(caminhoPrograma(QStringLiteral("config.txt"))).contains("jo\xe3o@"));
    }

    void estadoInternet()
    {
        // Replaces the real check, so the result does not depend on the machine's network. Both
        // values are tried because a single one could match the true state by chance; cleanup()
        // removes the function.
        TdtmPrincipal::instalarEstadoInternet([] { return false; });
        QVERIFY(!TdtmPrincipal::TemInternet());
        TdtmPrincipal::instalarEstadoInternet([] { return true; });
        QVERIFY(TdtmPrincipal::TemInternet());
    }

    void navegarHTTP()
    {
        httplib::Server servidor;
        servidor.Get("/texto", [](const httplib::Request &, httplib::Response &r) {
            r.set_content("definições=2024-03-15\n", "text/plain; charset=utf-8");
        });
        // An address that only redirects: the caller should get the text of /texto and not the
        // empty body of the 302 reply.
        servidor.Get("/antigo", [](const httplib::Request &, httplib::Response &r) {
            r.set_redirect("/texto");
        });
        // Binding happens here and not in the thread, so the port is known before the addresses
        // are built, and a failure ends the test before any thread exists.
        const int porta = servidor.bind_to_any_port("127.0.0.1");
        QVERIFY(porta > 0);
        std::thread escuta([&] { servidor.listen_after_bind(); });
        // Declared after the thread, so it runs before the thread is destroyed, also when a check
        // returns early. The order inside counts as well: join() would wait for ever without
        // stop(), and destroying a thread that was not joined ends the program.
        const auto parar = qScopeGuard([&] {
            servidor.stop();
            escuta.join();
        });
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(porta);

        QCOMPARE(TdtmPrincipal::navegarHTTP(base + QStringLiteral("/texto")),
                 QStringLiteral("definições=2024-03-15\n"));
        QCOMPARE(TdtmPrincipal::navegarHTTP(base + QStringLiteral("/antigo")),
                 QStringLiteral("definições=2024-03-15\n"));

        const QString faltando = base + QStringLiteral("/faltando");
        try {
            // The query carries a value that must not appear in the error text: the message names
            // the address up to the question mark and the status, and nothing after it.
            TdtmPrincipal::navegarHTTP(faltando + QStringLiteral("?chave=segredo"));
            QFAIL("um 404 passou");
        } catch (const ErroTarvimel &e) {
            QVERIFY2(e.mensagem().contains(faltando), qPrintable(e.mensagem()));
            QVERIFY2(e.mensagem().contains(QStringLiteral("404")), qPrintable(e.mensagem()));
            QVERIFY(!e.mensagem().contains(QStringLiteral("segredo")));
        }

        // Kept in a variable until the end of the test, so that no other program can take the port
        // and answer on it.
        const PortaRecusada recusada;
        const QString fechado = QStringLiteral("http://127.0.0.1:%1/").arg(recusada.porta());
        try {
            TdtmPrincipal::navegarHTTP(fechado);
            QFAIL("a porta fechada respondeu");
        } catch (const ErroTarvimel &e) {
            QVERIFY2(e.mensagem().contains(fechado), qPrintable(e.mensagem()));
        }
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstBanco)
#include "tst_banco.moc"
