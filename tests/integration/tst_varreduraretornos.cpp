/*
 * Runs the bounce scan over real IMAP mailboxes and checks it by its traces: rows in the database,
 * lines and colours in the messages panel, messages left on the server and requests received by a
 * local HTTP service. caixaCom() fills an unused mailbox and registers it as the account,
 * checagem() builds the scan on first use, and executar() clears the panel and runs it. Settings
 * that the scan needs are therefore written before checagem() is called, and options are changed
 * between that call and executar(). The scan object lasts for one test, so a second run in it
 * continues with the same options and queue.
 */
#include "../servers/ServidorHttpFixture.h"
#include "../servers/ServidorImap.h"
#include "ArquivosTeste.h"
#include "BancoTeste.h"
#include "Mensagens.h"
#include "PortaLivre.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "mail/ChecagemRetornos.h"
#include "mail/NegConta.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Used both for the users created on the server and for the account saved by caixaCom(); the login
// fails if the two differ.
const QString kSenha = QStringLiteral("s3gredo-Retornos");

// What the messages window would show, kept for the test.
class PainelGravado final : public PainelVarredura {
public:
    struct Linha {
        QString texto;
        CorLog cor;
    };
    QList<Linha> linhas;
    int avancos = 0;
    // Stays at -1 until iniciarVarredura() is called, so a scan that never began differs from one
    // that found zero messages.
    int maximo = -1;
    bool terminou = false;

    void log(const QString &texto, CorLog cor) override { linhas << Linha{texto, cor}; }
    void iniciarVarredura(int m) override { maximo = m; }
    void avancar() override { ++avancos; }
    void terminarVarredura() override { terminou = true; }

    QStringList textos() const
    {
        QStringList t;
        for (const Linha &l : linhas)
            t << l.texto;
        return t;
    }
    // Needs a line with exactly this text and colour, but says nothing of its position or how
    // often it occurs; tests that care about order use textos().
    bool tem(const QString &texto, CorLog cor) const
    {
        for (const Linha &l : linhas) {
            if (l.texto == texto && l.cor == cor)
                return true;
        }
        return false;
    }
};

// Builds a minimal message with CRLF line ends and a blank line before the body. An empty sender
// still leaves a "From: " line in the header.
QByteArray mensagemSimples(const QString &de, const QString &assunto, const QString &data,
                           const QString &corpo)
{
    // The four values go in with a single arg() call, which replaces them in one pass, so a
    // percent sign and digit inside a subject or body is left as it is.
    return QStringLiteral("From: %1\r\nTo: contato@minhaempresa.com.br\r\nSubject: %2\r\n"
                          "Date: %3\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n%4\r\n")
        .arg(de, assunto, data, corpo)
        .toUtf8();
}

} // namespace

// Bounce harvesting against a real IMAP server: the scan reads, classifies, stores, deletes.
class TstVarreduraRetornos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (ServidorImap::executavel().isEmpty())
            QSKIP("dovecot não está instalado (/usr/sbin/dovecot, pacote dovecot-imapd)");
        QList<ServidorImap::Usuario> usuarios;
        // Each call to caixaCom() uses up one mailbox, and twelve is exactly what the class needs:
        // six tests with one run and three with two data rows. Another test or row needs a larger
        // number here, or m_caixas.at() goes out of range.
        for (int i = 0; i < 12; ++i) {
            m_caixas << QStringLiteral("caixa%1@minhaempresa.test").arg(i);
            usuarios << ServidorImap::Usuario{m_caixas.last(), kSenha};
        }
        QVERIFY2(m_servidor.iniciar(usuarios), qPrintable(m_servidor.erro()));
    }

    void init()
    {
        m_pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pasta->isValid());
        definirPastaPrograma(m_pasta->path());
        // The account connects to the TLS port of the test server, so the server's own certificate
        // is given as the CA file.
        AjustesInstalacao::definir(QStringLiteral("rede"), QStringLiteral("ca_arquivo"),
                                   m_servidor.certificado());
        // One day after the date of most test messages. limiteDeDias() counts back from here, so
        // its expected date changes with this one.
        instalarRelogio([] { return QDateTime(QDate(2026, 12, 15), QTime(12, 0)); });
        m_msgs = std::make_unique<ScriptedMessages>();
        m_dtm = std::make_unique<TdtmPrincipal>();
        m_dtm->abrirBD();
    }

    // Taken down from user to used: the check holds the sync service and the database, and the
    // service holds the HTTP client and the database. The folder goes last, after the database in
    // it is closed.
    void cleanup()
    {
        m_checagem.reset();
        m_sync.reset();
        m_http.reset();
        m_dtm.reset();
        m_msgs.reset();
        m_fixture.reset();
        instalarRelogio({});
        definirPastaPrograma({});
        m_pasta.reset();
    }

    void varreduraGravaLinhasETipos();
    void marcaDeUid();
    void maximoPorConta();
    void limiteDeDias();
    void exclusaoEExpurgo();
    void remocaoSemRemetenteValido_data();
    void remocaoSemRemetenteValido();
    void envioAoServico_data();
    void envioAoServico();
    void servicoSemResposta_data();
    void servicoSemResposta();
    void cancelar();

private:
    // A new mailbox holding these messages, registered as the account kContaMensagens.
    QString caixaCom(const QList<QByteArray> &mensagens);
    ChecagemRetornos &checagem();
    // A check run with a clean log.
    void executar();
    QList<QStringList> linhasBase();

    ServidorImap m_servidor;
    QStringList m_caixas;
    // Never set back, because the server and its mailboxes outlive each test: a mailbox used twice
    // would still hold old messages and its UIDs would not start at 1.
    int m_proxima = 0;
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<ServidorHttpFixture> m_fixture;
    std::unique_ptr<CLNegHttp> m_http;
    std::unique_ptr<ServicoSync> m_sync;
    // A plain member and not a pointer made for each run, since the check keeps a reference to it.
    PainelGravado m_painel;
    std::unique_ptr<ChecagemRetornos> m_checagem;
};

QString TstVarreduraRetornos::caixaCom(const QList<QByteArray> &mensagens)
{
    const QString caixa = m_caixas.at(m_proxima++);
    for (const QByteArray &m : mensagens) {
        // Only a warning, as this helper returns a value and cannot use the QVERIFY macros; the
        // reason is then in the output above the count that fails.
        if (!m_servidor.anexar(caixa, m))
            qWarning() << m_servidor.erro();
    }
    CLContas c;
    c.email = kContaMensagens;
    c.senha = kSenha;
    c.ImapServidor = QStringLiteral("127.0.0.1");
    c.ImapPorta = QString::number(m_servidor.portaTls());
    // The login is the mailbox on the test server, while c.email is the account name that appears
    // in the log, in the conta_email column and in the configuration keys. The two differ on
    // purpose.
    c.ImapNomeUsuario = caixa;
    c.ImapUsarTLS = QStringLiteral("TLS implícito");
    c.ImapTipoAutenticacao = QStringLiteral("Padrão");
    c.ImapVersaoIp = QStringLiteral("IPV4");
    c.ImapModoSSL = QStringLiteral("Não definido");
    c.ImapMetodoSSL = QStringLiteral("TLSv1_2");
    // The account goes through the database and is not handed to the check, so this has to happen
    // before executar().
    NegConta(*m_dtm).newContaSave(c);
    return caixa;
}

// Built once for each test and kept, so options set through it hold for later runs, and the
// session and the queue can still be read after a scan.
ChecagemRetornos &TstVarreduraRetornos::checagem()
{
    if (!m_checagem) {
        m_http = std::make_unique<CLNegHttp>();
        m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_http);
        m_checagem = std::make_unique<ChecagemRetornos>(*m_dtm, m_painel, m_sync.get());
        // Lifts the day limit, so that the dates of the sample messages do not matter;
        // limiteDeDias() puts a limit back.
        m_checagem->opcoes().diasLimite = QStringLiteral("não limitar dias");
    }
    return *m_checagem;
}

void TstVarreduraRetornos::executar()
{
    // Assigns over the existing object, which empties the log while the reference held by the
    // check stays valid.
    m_painel = PainelGravado();
    checagem().executar();
}

// Reads through a connection of its own, so it sees what was really committed and not a state held
// by m_dtm. The order by address makes the result independent of the order in which the messages
// were read.
QList<QStringList> TstVarreduraRetornos::linhasBase()
{
    return OutraConexao().ler(QStringLiteral(
        "SELECT email, tipo_erro, texto_retorno, conta_email, seu FROM tbemailsinvalidos "
        "ORDER BY email"));
}

void TstVarreduraRetornos::varreduraGravaLinhasETipos()
{
    QList<QByteArray> mensagens;
    for (const QString &nome : nomesMensagens())
        mensagens << lerBytes(caminhoMensagem(nome));
    const QString caixa = caixaCom(mensagens);
    // Turns deletion off; exclusaoEExpurgo() sets "-1" to turn it on.
    m_dtm->definirConfig(QStringLiteral("check_delete"), QStringLiteral("0"));
    executar();

    // The last two columns are the same in all the expected rows: the account that received the
    // message, and "1" for a record of our own.
    const auto linha = [](const char *email, const char *tipo, const QString &frase) {
        return QStringList{QString::fromLatin1(email), QString::fromLatin1(tipo), frase,
                           kContaMensagens, QStringLiteral("1")};
    };
    // The types as the rows show them: 1 for an address unknown or refused, 2 for a full mailbox,
    // 3 for a removal request, and 0 when no known phrase was found, in which case the phrase is
    // empty.
    QCOMPARE(
        linhasBase(),
        (QList<QStringList>{
            linha("atendimento@loja.exemplo.com.br", "0", QString()),
            linha("beatriz.costa@exemplo.com.br", "2", QStringLiteral("mailbox is full")),
            linha("carlos.lima@empresa.com.br", "1", QStringLiteral("wasn't found at")),
            linha("fulano.tal@correio.exemplo.com", "3", QStringLiteral("pedido de remoção")),
            linha("joao.silva@destino.com.br", "1", QStringLiteral("address rejected")),
            linha("lucas@destino.com.br", "1", QStringLiteral("mailbox unavailable")),
            linha("maria.souza@exemplo.net", "2", QStringLiteral("mailbox is full")),
            linha("pedro.alves@provedor.com.br", "1", QStringLiteral("endereço não encontrado")),
        }));
    const QStringList t = m_painel.textos();
    QCOMPARE(t.first(),
             QStringLiteral("Iniciando conta ") + kContaMensagens + QStringLiteral("..."));
    QCOMPARE(t.last(), kContaMensagens + QStringLiteral(" CHECAGEM - Checagem concluída!"));
    QVERIFY(m_painel.tem(QStringLiteral("ADICIONADO: joao.silva@destino.com.br - mailer-daemon@ - "
                                        "address rejected"),
                         CorLog::Verde));
    QVERIFY(
        m_painel.tem(QStringLiteral("ADICIONADO: atendimento@loja.exemplo.com.br - noreply@ - "),
                     CorLog::Verde));
    // The log keeps the capitals of the sender, while the table holds the same address in lower
    // case.
    QVERIFY(m_painel.tem(QStringLiteral("Pedido de remoção: Fulano.Tal@Correio.Exemplo.com"),
                         CorLog::Marinho));
    QVERIFY(m_painel.tem(QStringLiteral("IGNORADO: (roberto@parceiro.com.br) não é um retorno de "
                                        "erro -> Reunião de quinta"),
                         CorLog::Marrom));
    // Newest first: the last message appended is the first one read.
    QVERIFY(t.indexOf(QStringLiteral("ADICIONADO: lucas@destino.com.br - mailer-daemon@ - mailbox "
                                     "unavailable")) <
            t.indexOf(QStringLiteral("ADICIONADO: joao.silva@destino.com.br - mailer-daemon@ - "
                                     "address rejected")));
    // The progress bar covers all the messages, removal requests included, although those are
    // missing from the session list.
    QCOMPARE(m_painel.maximo, mensagens.size());
    QCOMPARE(m_painel.avancos, mensagens.size());
    QVERIFY(m_painel.terminou);
    // The unsubscribe requests are not in the list of messages read.
    QCOMPARE(checagem().sessao().gLista.size(), mensagens.size() - 2);
    // Without "check_delete" nothing was deleted but the stored unsubscribe request, and without
    // the option nothing was expunged.
    QCOMPARE(m_servidor.qtdMensagens(caixa), mensagens.size());
}

void TstVarreduraRetornos::marcaDeUid()
{
    const QString data = QStringLiteral("Mon, 14 Dec 2026 10:00:00 -0300");
    caixaCom({mensagemSimples(QStringLiteral("MAILER-DAEMON@x.test"), QStringLiteral("falha"), data,
                              QStringLiteral("<ana@destino.test>: user unknown")),
              mensagemSimples(QStringLiteral("amigo@x.test"), QStringLiteral("oi"), data,
                              QStringLiteral("tudo bem?"))});
    executar();
    // The mailbox is new, so its two messages have UIDs 1 and 2; the highest one read is stored
    // under the name of the account.
    QCOMPARE(m_dtm->valorConfig(QStringLiteral("max_uid_") + kContaMensagens), QStringLiteral("2"));
    QCOMPARE(checagem().sessao().gLista.size(), 2);

    executar();
    // The second scan starts above UID 2 and finds nothing, so the ordinary message is not
    // reported as ignored again.
    QVERIFY(m_painel.tem(QStringLiteral("Não há mensagens recentes"), CorLog::Marrom));
    QVERIFY(!m_painel.textos().join(u'\n').contains(QStringLiteral("IGNORADO")));

    // Reads from the start in spite of the mark. The bounce is then met a second time and reported
    // as already in the database, instead of being added twice.
    checagem().opcoes().forcarCompleta = true;
    executar();
    QVERIFY(
        m_painel.tem(QStringLiteral("IGNORADO: ana@destino.test - mailer-daemon@ - já existia no "
                                    "banco."),
                     CorLog::Laranja));
    // Two and not four: the list is filled anew by each scan.
    QCOMPARE(checagem().sessao().gLista.size(), 2);
}

void TstVarreduraRetornos::maximoPorConta()
{
    QList<QByteArray> mensagens;
    for (int i = 1; i <= 5; ++i)
        mensagens << mensagemSimples(QStringLiteral("amigo@x.test"), QStringLiteral("M%1").arg(i),
                                     QStringLiteral("Mon, 14 Dec 2026 10:00:00 -0300"),
                                     QStringLiteral("oi"));
    caixaCom(mensagens);
    checagem().opcoes().maximoPorConta = QStringLiteral("3");
    executar();
    // The scan goes from the newest to the oldest, so with a limit of 3 it lists M5, M4 and M3 and
    // never reaches M1.
    QCOMPARE(checagem().sessao().gLista.size(), 3);
    QCOMPARE(checagem().sessao().gLista.first().assunto, QStringLiteral("M5"));
    // The logged number is one above the option: 4 for a limit of 3.
    QVERIFY(m_painel.tem(QStringLiteral("Limite de mensagens por conta: 4"), CorLog::Marrom));
}

void TstVarreduraRetornos::limiteDeDias()
{
    caixaCom(
        {mensagemSimples(QStringLiteral("amigo@x.test"), QStringLiteral("Antiga"),
                         QStringLiteral("Sun, 01 Nov 2026 10:00:00 +0000"), QStringLiteral("oi")),
         mensagemSimples(QStringLiteral("amigo@x.test"), QStringLiteral("Nova 1"),
                         QStringLiteral("Mon, 14 Dec 2026 10:00:00 +0000"), QStringLiteral("oi")),
         mensagemSimples(QStringLiteral("amigo@x.test"), QStringLiteral("Nova 2"),
                         QStringLiteral("Mon, 14 Dec 2026 11:00:00 +0000"), QStringLiteral("oi"))});
    // Five days before the test clock's 15/12/2026 is 10/12/2026: the message of 1 November is too
    // old and the two of 14 December are kept.
    checagem().opcoes().diasLimite = QStringLiteral("5 dias");
    executar();
    QCOMPARE(checagem().sessao().gLista.size(), 2);
    const QStringList t = m_painel.textos();
    const qsizetype i =
        t.indexOf(QStringLiteral("%1 CHECAGEM - Checagem concluída!").arg(kContaMensagens));
    // indexOf() gives -1 when the line is missing, and 0 would leave nothing before it, so this
    // guards the t.at(i - 1) below.
    QVERIFY(i > 0);
    // The line on the date limit comes just before the closing one, so the scan ends at the old
    // message. Only the start and the end are compared, which leaves the hour within the brackets
    // open.
    QVERIFY2(t.at(i - 1).startsWith(
                 QStringLiteral("Data limite da mensagem: 10/12/2026 - [01/11/2026 ")) &&
                 t.at(i - 1).endsWith(QStringLiteral("] -> Antiga")),
             qPrintable(t.at(i - 1)));
}

void TstVarreduraRetornos::exclusaoEExpurgo()
{
    QList<QByteArray> mensagens;
    for (const QString &nome : nomesMensagens())
        mensagens << lerBytes(caminhoMensagem(nome));
    const QString caixa = caixaCom(mensagens);
    m_dtm->definirConfig(QStringLiteral("check_delete"), QStringLiteral("-1"));
    // Given with outer spaces and capitals; the log line below shows the phrase trimmed and in
    // lower case, and it matches a subject written in yet another case.
    m_dtm->gConfigSubject = QStringList{QStringLiteral("  Resposta AUTOMÁTICA ")};
    m_dtm->gConfigBody = QStringList{QStringLiteral("não existe em mensagem nenhuma")};
    // Deleted messages are only marked until the expunge, and the server goes on counting them, as
    // varreduraGravaLinhasETipos() shows. Without this option the count below would not drop.
    checagem().opcoes().apagarAoFinal = true;
    executar();
    // Left: the ordinary message, the notification that gave nothing, the two reports that
    // named no address and are no delivery report, and the unsubscribe request with no sender.
    QCOMPARE(m_servidor.qtdMensagens(caixa), 5);
    QVERIFY(m_painel.tem(QStringLiteral("Excluída: Undelivered Mail Returned to Sender"),
                         CorLog::Vermelho));
    QVERIFY(m_painel.tem(QStringLiteral("Excluída (contém \"resposta automática\" no assunto): "
                                        "Resposta automática: Ofertas de dezembro"),
                         CorLog::Vermelho));
    // Searches the whole log as one text, so a line with this subject fails the check whatever its
    // colour or wording.
    QVERIFY(!m_painel.textos().join(u'\n').contains(QStringLiteral("Sua senha foi alterada")));
    QVERIFY(
        m_painel.tem(kContaMensagens + QStringLiteral(" - Consolidando mensagens excluídas... "),
                     CorLog::Fucsia));
    QVERIFY(m_painel.tem(kContaMensagens + QStringLiteral(" - Concluído "), CorLog::Fucsia));
}

void TstVarreduraRetornos::remocaoSemRemetenteValido_data()
{
    QTest::addColumn<QString>("de");
    // What the log shows between the parentheses: empty without a From header, and otherwise the
    // text found where the address should be.
    QTest::addColumn<QString>("remetenteLog");
    QTest::newRow("sem From") << QString() << QString();
    QTest::newRow("From sem endereço")
        << QStringLiteral("Fulano <fulano.exemplo.com>") << QStringLiteral("fulano.exemplo.com");
}

// A request whose sender cannot go to the negative base stays in the mailbox, even with
// the expunge at the end, so the user can still act on it; a valid one is stored and deleted.
void TstVarreduraRetornos::remocaoSemRemetenteValido()
{
    QFETCH(QString, de);
    QFETCH(QString, remetenteLog);
    const QString data = QStringLiteral("Tue, 15 Dec 2026 09:20:00 -0300");
    QByteArray invalido =
        mensagemSimples(de, QStringLiteral("REMOVER"), data, QStringLiteral("me tirem da lista"));
    // mensagemSimples() writes the From line even for an empty sender, so the line is cut out to
    // get a message that truly lacks the header.
    if (de.isEmpty())
        invalido.replace("From: \r\n", "");
    const QString caixa =
        caixaCom({invalido, mensagemSimples(QStringLiteral("ana@x.test"), QStringLiteral("remover"),
                                            data, QStringLiteral("tchau"))});
    checagem().opcoes().apagarAoFinal = true;
    executar();
    // Only the valid sender is stored. The two subjects, "REMOVER" and "remover", also show that
    // the request is recognised in either case.
    QCOMPARE(linhasBase(), (QList<QStringList>{{QStringLiteral("ana@x.test"), QStringLiteral("3"),
                                                QStringLiteral("pedido de remoção"),
                                                kContaMensagens, QStringLiteral("1")}}));
    QVERIFY(m_painel.tem(QStringLiteral("Pedido de remoção: ana@x.test"), CorLog::Marinho));
    QVERIFY2(m_painel.tem(QStringLiteral("Pedido de remoção mantido na caixa: remetente (") +
                              remetenteLog + QStringLiteral(") não é um e-mail válido"),
                          CorLog::Laranja),
             qPrintable(m_painel.textos().join(u'\n')));
    // Two messages went in and one is left: the valid request was deleted and expunged, the other
    // was kept.
    QCOMPARE(m_servidor.qtdMensagens(caixa), 1);
}

void TstVarreduraRetornos::envioAoServico_data()
{
    QTest::addColumn<bool>("compartilha");
    QTest::newRow("colaboração ligada") << true;
    QTest::newRow("colaboração desligada") << false;
}

// 23 permanent failures: the first 20 go up as they are found, the other 3 at the end.
void TstVarreduraRetornos::envioAoServico()
{
    QFETCH(bool, compartilha);
    m_fixture = std::make_unique<ServidorHttpFixture>();
    QVERIFY(m_fixture->rodando());
    // Points the service at the local fixture, ahead of the checagem() call that builds the HTTP
    // client and the sync service.
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                               m_fixture->base());
    QList<QByteArray> mensagens;
    for (int i = 1; i <= 23; ++i)
        mensagens << mensagemSimples(QStringLiteral("mailer-daemon@x.test"),
                                     QStringLiteral("falha"),
                                     QStringLiteral("Mon, 14 Dec 2026 10:00:00 -0300"),
                                     QStringLiteral("<dest%1@destino.test>: user unknown").arg(i));
    caixaCom(mensagens);
    ChecagemRetornos &c = checagem();
    m_dtm->setCompartilha(compartilha);
    executar();
    // Action 2 is the question whether sending is allowed. It is asked once for the scan, whether
    // sharing is on or off.
    QCOMPARE(m_fixture->pedidosDaAcao(2).size(), 1);
    const QList<ServidorHttpFixture::Pedido> envios = m_fixture->pedidosDaAcao(8);
    if (!compartilha) {
        QVERIFY(envios.isEmpty());
        // With sharing off nothing is sent, but the queue is neither dropped nor cut to 20: all 23
        // addresses stay in it.
        QCOMPARE(c.gEmailsInvalidos().size(), 23);
        return;
    }
    QCOMPARE(envios.size(), 2);
    // Each address is followed by a semicolon, so the count of semicolons is the count of
    // addresses.
    QCOMPARE(envios.at(0).campo(QStringLiteral("dados")).count(u';'), 20);
    // The newest message is read first, so the first batch runs from dest23 down to dest4, and
    // dest3, dest2 and dest1 are left for the second.
    QVERIFY(envios.at(0)
                .campo(QStringLiteral("dados"))
                .startsWith(QStringLiteral("dest23@destino.test;")));
    QCOMPARE(envios.at(1).campo(QStringLiteral("dados")),
             QStringLiteral("dest3@destino.test;dest2@destino.test;dest1@destino.test;"));
    // What was sent leaves the queue, so a later scan would not send it again.
    QVERIFY(c.gEmailsInvalidos().isEmpty());
}

void TstVarreduraRetornos::servicoSemResposta_data()
{
    QTest::addColumn<bool>("foraDoAr");
    QTest::newRow("HTTP 500") << false;
    QTest::newRow("serviço fora do ar") << true;
}

// The may-sync question fails: the folder is still read and stored, nothing goes up, and the
// queue waits for a scan that can ask.
void TstVarreduraRetornos::servicoSemResposta()
{
    QFETCH(bool, foraDoAr);
    m_fixture = std::make_unique<ServidorHttpFixture>();
    QVERIFY(m_fixture->rodando());
    // Bound but not listening: connections are refused.
    PortaLivre fechada(PortaLivre::Tcp);
    // The object holds the port until the end of the test, so no other program can start to listen
    // there in the meantime.
    QVERIFY(fechada.valida());
    AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                               foraDoAr ? QStringLiteral("http://127.0.0.1:%1").arg(fechada.porta())
                                        : m_fixture->base());
    // The body says "sim" although the status is 500, so a client that looked only at the text
    // would take this for permission.
    m_fixture->roteiro(2, [](const ServidorHttpFixture::Pedido &) {
        return ServidorHttpFixture::Resposta(QByteArrayLiteral("sim"), 500);
    });
    QList<QByteArray> mensagens;
    for (int i = 1; i <= 3; ++i)
        mensagens << mensagemSimples(QStringLiteral("mailer-daemon@x.test"),
                                     QStringLiteral("falha"),
                                     QStringLiteral("Mon, 14 Dec 2026 10:00:00 -0300"),
                                     QStringLiteral("<dest%1@destino.test>: user unknown").arg(i));
    caixaCom(mensagens);
    ChecagemRetornos &c = checagem();
    m_dtm->setCompartilha(true);
    executar();
    // With the service out of reach the fixture never sees the question; with HTTP 500 it sees it
    // once, so the failure is not followed by another try.
    QCOMPARE(m_fixture->pedidosDaAcao(2).size(), foraDoAr ? 0 : 1);
    QVERIFY(m_fixture->pedidosDaAcao(8).isEmpty());
    QVERIFY(!m_dtm->gPodeSincronizar);
    QCOMPARE(linhasBase().size(), 3);
    QCOMPARE(c.sessao().gLista.size(), 3);
    // The three addresses are stored and also remain queued, which is what lets a later scan send
    // them.
    QCOMPARE(c.gEmailsInvalidos().size(), 3);
    QVERIFY(m_painel.tem(QStringLiteral("Não foi possível consultar o banco de dados online: "
                                        "nada será enviado nesta checagem"),
                         CorLog::Laranja));
    QCOMPARE(m_painel.textos().last(),
             kContaMensagens + QStringLiteral(" CHECAGEM - Checagem concluída!"));
}

// "Cancelar" during the scan: the window's messages are pumped before each message, and the
// scan stops at the next one, clearing the request.
void TstVarreduraRetornos::cancelar()
{
    QList<QByteArray> mensagens;
    for (int i = 1; i <= 5; ++i)
        mensagens << mensagemSimples(QStringLiteral("amigo@x.test"), QStringLiteral("M%1").arg(i),
                                     QStringLiteral("Mon, 14 Dec 2026 10:00:00 -0300"),
                                     QStringLiteral("oi"));
    caixaCom(mensagens);
    int bombeadas = 0;
    // The pump stands in for the window's event loop, the place from which a click on the button
    // would arrive.
    instalarBomba([&] {
        if (++bombeadas == 3)
            checagem().cancelar();
    });
    executar();
    // The pump captures a local variable by reference and cleanup() does not remove it in this
    // class, so it has to go before the function returns.
    instalarBomba({});
    // The pump runs once before each message. The third call asks to cancel, so messages one and
    // two are in the list, the third is not read and there is no fourth call.
    QCOMPARE(bombeadas, 3);
    QCOMPARE(checagem().sessao().gLista.size(), 2);
    // If the request stayed set, the next scan would stop before it read anything.
    QVERIFY(!checagem().sessao().gNegConta->gCancelou);
    // A cancelled scan still closes the progress display and writes the usual last line, so the
    // window is not left waiting.
    QVERIFY(m_painel.terminou);
    QCOMPARE(m_painel.textos().last(),
             kContaMensagens + QStringLiteral(" CHECAGEM - Checagem concluída!"));
}

QTEST_GUILESS_MAIN(TstVarreduraRetornos)
#include "tst_varreduraretornos.moc"
