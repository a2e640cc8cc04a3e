/*
 * Tests how a raw mail is parsed, judged to be a bounce, an unsubscribe request or neither, and
 * finally stored as an invalid address. Most cases go through lerMensagem and then
 * classificarRetorno, with kContaMensagens as the account whose own address must not be reported.
 * Input comes from sample .eml files or from small messages built in memory, and the smaller steps
 * (bracket search, candidate cleaning, exclusion rules) are also tested directly. The storage test
 * is the one that touches global state: it sets a program folder and a fixed clock, writes through
 * TdtmPrincipal, then reads the table back with OutraConexao.
 */
#include "ArquivosTeste.h"
#include "BancoTeste.h"
#include "Mensagens.h"
#include "base/Ambiente.h"
#include "mail/ClassificacaoRetorno.h"
#include "storage/TdtmPrincipal.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <memory>

namespace {

// Runs a sample file through the full path of reading, parsing and classifying, so the file tests
// and the storage test share the same input.
ClassificacaoRetorno classificarArquivo(const QString &nome)
{
    return classificarRetorno(lerMensagem(lerBytes(caminhoMensagem(nome))), kContaMensagens);
}

// A message from `de` with `assunto` and a plain text body.
QByteArray mensagem(const QString &de, const QString &assunto, const QString &corpo)
{
    // The empty line after Content-Type separates headers from body, and the declared charset has
    // to agree with the toUtf8 call for accented text to survive.
    return (QStringLiteral("From: ") + de + QStringLiteral("\nTo: contato@minhaempresa.com.br\n") +
            QStringLiteral("Subject: ") + assunto +
            QStringLiteral("\nContent-Type: text/plain; charset=utf-8\n\n") + corpo)
        .toUtf8();
}

} // namespace

// Slots ending in _data supply the rows for the slot of the same name without the suffix; Qt Test
// pairs them by name, so both must be renamed together.
class TstClassificacaoRetorno : public QObject {
    Q_OBJECT

private slots:
    void leitura()
    {
        const MensagemLida m =
            lerMensagem(lerBytes(caminhoMensagem(QStringLiteral("03-exchange.eml"))));
        QCOMPARE(m.remetente, QStringLiteral("postmaster@outlook.exemplo.com"));
        QCOMPARE(m.assunto, QStringLiteral("Não entregue: Ofertas de dezembro"));
        // QDateTime equality compares instants, so this fixes the moment and not the time zone in
        // which the parser keeps it.
        QCOMPARE(m.data, QDateTime(QDate(2026, 12, 15), QTime(8, 40, 2), Qt::UTC));
        // Quoted-printable undone; the attached original message is not read.
        QVERIFY(m.texto.contains(QStringLiteral("Carlos.Lima wasn't found at empresa.com.br.")));
        QVERIFY(m.texto.contains(QStringLiteral("<a href=\"mailto:Carlos.Lima@Empresa.com.br\">")));
        QVERIFY(!m.texto.contains(QStringLiteral("vendas@loja-anexada.com.br")));
        QVERIFY(m.relatorioEntrega);
        QCOMPARE(m.destinatarioFinal, QStringLiteral("Carlos.Lima@Empresa.com.br"));
        QVERIFY(m.cabecalho.contains(QStringLiteral("Message-ID: <ex-0001@outlook.exemplo.com>")));

        const MensagemLida pt =
            lerMensagem(lerBytes(caminhoMensagem(QStringLiteral("04-relatorio-pt.eml"))));
        QCOMPARE(pt.nomeRemetente, QStringLiteral("Administrador do correio"));
        QCOMPARE(pt.assunto, QStringLiteral("Falha na entrega da mensagem"));
        // Base64 in ISO-8859-1.
        QVERIFY(pt.texto.contains(QStringLiteral("Motivo: endereço não encontrado")));

        // Every text part in order, headers of the undelivered message included.
        const MensagemLida postfix =
            lerMensagem(lerBytes(caminhoMensagem(QStringLiteral("01-postfix.eml"))));
        // indexOf gives -1 for text that is absent. Requiring the first position to be at least 0
        // and the second to be greater proves that both are present and in order.
        const qsizetype aviso = postfix.texto.indexOf(QStringLiteral("This is the mail system"));
        const qsizetype cabecalhos =
            postfix.texto.indexOf(QStringLiteral("Subject: Ofertas de dezembro"));
        QVERIFY(aviso >= 0 && cabecalhos > aviso);
        QCOMPARE(postfix.replyTo, QString());
    }

    void leituraDeLixo_data()
    {
        QTest::addColumn<QByteArray>("bruto");
        QTest::newRow("vazio") << QByteArray();
        // The explicit length is needed because the data starts with a zero byte, where a plain C
        // string would end. Nine written bytes plus the literal's own terminator make ten.
        QTest::newRow("binario") << QByteArray("\x00\x01\xff\xfe\x00\x00MZ\x90", 10);
        QTest::newRow("so cabecalho") << QByteArray("Subject: oi");
        // The part opened by --x has no closing --x-- line, so the parser must accept the end of
        // input as the end of the part.
        QTest::newRow("multipart sem fim")
            << QByteArray("From: a@b.com\nContent-Type: multipart/mixed; "
                          "boundary=x\n\n--x\nContent-Type: text/plain\n\nparte");
    }
    void leituraDeLixo()
    {
        QFETCH(QByteArray, bruto);
        const MensagemLida m = lerMensagem(bruto);
        const ClassificacaoRetorno c = classificarRetorno(m, kContaMensagens);
        // Just the address is checked: broken input must get through both steps without yielding
        // one, whatever type comes out.
        QVERIFY(c.endereco.isEmpty());
    }

    // A declared boundary that never appears in the body: the body is read as it stands.
    void semFronteira_data()
    {
        QTest::addColumn<QByteArray>("bruto");
        // The body is delimited by "outra", while the headers below declare "abc" or "dentro", so
        // splitting on the declared boundary finds no part at all.
        const QByteArray corpo = "--outra\nContent-Type: text/plain\n\n"
                                 "<joao@destino.com.br>: user unknown\n--outra--\n";
        QTest::newRow("mensagem") << "From: MAILER-DAEMON@mx.exemplo.com\nSubject: falha\n"
                                     "Content-Type: multipart/report; boundary=\"abc\"\n\n" +
                                         corpo;
        // The outer boundary "fora" does match. The mismatch sits one level down, which checks
        // that the fallback to the unsplit body also works for a nested multipart.
        QTest::newRow("parte interna")
            << "From: MAILER-DAEMON@mx.exemplo.com\nSubject: falha\n"
               "Content-Type: multipart/mixed; boundary=\"fora\"\n\n--fora\n"
               "Content-Type: multipart/alternative; boundary=\"dentro\"\n\n" +
                   corpo + "--fora--\n";
    }
    void semFronteira()
    {
        QFETCH(QByteArray, bruto);
        const ClassificacaoRetorno c = classificarRetorno(lerMensagem(bruto), kContaMensagens);
        // The address and the phrase can come solely from the unsplit body, since neither appears
        // in the headers.
        QCOMPARE(c.endereco, QStringLiteral("joao@destino.com.br"));
        QCOMPARE(c.tipo, 1);
        QCOMPARE(c.frase, QStringLiteral("user unknown"));
    }

    void respostaAoRetorno()
    {
        // Reply-To is reduced to the bare address, without the display name or surrounding blanks,
        // and is preferred to From.
        const QByteArray bruto =
            "From: Fulano <fulano@x.com.br>\nReply-To:  Outro <outro@x.com.br> \n"
            "Subject: oi\n\ncorpo";
        QCOMPARE(lerMensagem(bruto).replyTo, QStringLiteral("outro@x.com.br"));
        // With no Reply-To, Return-Path is used before From, and its angle brackets are removed.
        const QByteArray semReply = "From: a@x.com\nReturn-Path: <volta@x.com>\nSubject: s\n\nc";
        QCOMPARE(lerMensagem(semReply).replyTo, QStringLiteral("volta@x.com"));
    }

    void arquivos_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("tipo"); // empty: neither bounce nor unsubscribe request
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("frase");
        // In these rows it is true for a bounce of type 0, 1 or 2 with an address, and false for
        // type 3, for ordinary mail and for a bounce whose address is empty.
        QTest::addColumn<bool>("tratado");
        // The phrase is passed as a QString because some contain accents; the other arguments are
        // plain ASCII, which fromLatin1 converts correctly.
        const auto linha = [](const char *arquivo, const char *tipo, const char *endereco,
                              const QString &frase, bool tratado) {
            QTest::newRow(arquivo) << QString::fromLatin1(arquivo) << QString::fromLatin1(tipo)
                                   << QString::fromLatin1(endereco) << frase << tratado;
        };
        linha("01-postfix.eml", "1", "joao.silva@destino.com.br",
              QStringLiteral("address rejected"), true);
        linha("02-exim.eml", "2", "maria.souza@exemplo.net", QStringLiteral("mailbox is full"),
              true);
        linha("03-exchange.eml", "1", "carlos.lima@empresa.com.br",
              QStringLiteral("wasn't found at"), true);
        linha("04-relatorio-pt.eml", "1", "pedro.alves@provedor.com.br",
              QStringLiteral("endereço não encontrado"), true);
        linha("05-caixa-cheia-pt.eml", "2", "beatriz.costa@exemplo.com.br",
              QStringLiteral("mailbox is full"), true);
        linha("06-autoresposta.eml", "", "", QString(), false);
        linha("07-remover.eml", "3", "fulano.tal@correio.exemplo.com",
              QStringLiteral("pedido de remoção"), false);
        linha("08-remover-sem-remetente.eml", "3", "", QStringLiteral("pedido de remoção"), false);
        linha("09-comum.eml", "", "", QString(), false);
        // Type 0 is not the same as the empty type: the sender marks the message as a bounce, but
        // no known phrase was found in it.
        linha("10-noreply.eml", "0", "atendimento@loja.exemplo.com.br", QString(), true);
        linha("11-noreply-sem-endereco.eml", "0", "", QString(), false);
        // Only the account's own address (in other letters) and tags: nothing to store.
        linha("12-html-somente-propria.eml", "1", "", QStringLiteral("mailbox unavailable"), false);
        // The recipient named by display name; the server name in brackets is no address.
        linha("13-nome-exibicao.eml", "1", "", QStringLiteral("user unknown"), false);
        // No address in the text: the delivery report's Final-Recipient, normalised.
        linha("14-dsn-final-recipient.eml", "1", "lucas@destino.com.br",
              QStringLiteral("mailbox unavailable"), true);
    }
    void arquivos()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, tipo);
        QFETCH(QString, endereco);
        QFETCH(QString, frase);
        QFETCH(bool, tratado);
        const ClassificacaoRetorno c = classificarArquivo(arquivo);
        // comum() is asked first because type 0 is also a valid bounce result; comparing the
        // number alone could not tell such a bounce from ordinary mail.
        QCOMPARE(c.comum() ? QString() : QString::number(c.tipo), tipo);
        QCOMPARE(c.endereco, endereco);
        // The phrase is compared just for bounces and requests, since it may be filled in for
        // other mail too: the row "nao e retorno" in classificacao_data expects "user unknown"
        // from an ordinary sender.
        if (!c.comum())
            QCOMPARE(c.frase, frase);
        QCOMPARE(c.retornoTratado(), tratado);
    }

    void classificacao_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<QString>("corpo");
        // The sender pattern that matched, in lower case, or empty when the sender is not one that
        // sends bounces.
        QTest::addColumn<QString>("remetenteRetorno");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("frase");
        QTest::addColumn<QString>("endereco");

        // Case is ignored throughout: the sender, the phrase and the address are written in mixed
        // or upper case and are reported in lower case.
        QTest::newRow("remetente em maiusculas, ordem da lista permanente")
            << "MAILER-DAEMON@MX.EXEMPLO.COM"
            << "falha"
            << "<Zeca@Destino.com>: #550 5.1.1 User Unknown"
            << "mailer-daemon@" << 1 << "user unknown"
            << "zeca@destino.com";
        QTest::newRow("temporario") << "postmaster@x.com"
                                    << "aviso"
                                    << "destino@y.com.br - Mailbox is FULL"
                                    << "postmaster@" << 2 << "mailbox is full"
                                    << "destino@y.com.br";
        // "over quota" comes first in the text, yet "permanent error" decides the type. A
        // permanent phrase wins by its kind, not by its position.
        QTest::newRow("permanente vence temporario") << "postmaster@x.com"
                                                     << "aviso"
                                                     << "a@y.com over quota; permanent error"
                                                     << "postmaster@" << 1 << "permanent error"
                                                     << "a@y.com";
        // The pattern is found in the middle of the sender, so matching is not tied to its start.
        // With no known phrase the type stays 0, but the address in the body is still picked up.
        QTest::newRow("primeiro da lista mailer-daemon") << "postmaster-mailer-daemon@x.com"
                                                         << "s"
                                                         << "a@y.com"
                                                         << "mailer-daemon@" << 0 << ""
                                                         << "a@y.com";
        QTest::newRow("noreply sem frase") << "Loja <NOREPLY@loja.com>"
                                           << "pedido"
                                           << "fale com sac@loja.com"
                                           << "noreply@" << 0 << ""
                                           << "sac@loja.com";
        QTest::newRow("mailto e ponto final entre sinais")
            << "mailer-daemon@x.com"
            << "s"
            << "falha para <mailto:Rita@Exemplo.org.> user unknown"
            << "mailer-daemon@" << 1 << "user unknown"
            << "rita@exemplo.org";
        // The sole address is the account's own in capitals, so it is discarded; the type and the
        // phrase are kept all the same.
        QTest::newRow("propria em outras letras nunca")
            << "mailer-daemon@x.com"
            << "s"
            << "CONTATO@MINHAEMPRESA.COM.BR: mailbox unavailable"
            << "mailer-daemon@" << 1 << "mailbox unavailable"
            << "";
        // The bracket search stops at the account's own address (see "para na propria" in
        // sinais_data) and cleaning then empties it, so the second address has to be found by
        // looking further.
        QTest::newRow("propria antes de outra")
            << "mailer-daemon@x.com"
            << "s"
            << "de <contato@minhaempresa.com.br> para <outra@destino.com>"
            << "mailer-daemon@" << 0 << ""
            << "outra@destino.com";
        // The body holds both a phrase and an address, but the sender matches no pattern. Phrase
        // and type are still reported, while the address is held back so that ordinary mail cannot
        // mark someone as invalid.
        QTest::newRow("nao e retorno") << "amigo@x.com"
                                       << "s"
                                       << "user unknown a@b.com"
                                       << "" << 1 << "user unknown"
                                       << "";
        // The subject is compared after trimming and without regard to case. The address is the
        // sender's, since here it is the sender who asks to be removed.
        QTest::newRow("remover com maiusculas") << "Cliente <CLIENTE@Exemplo.COM>"
                                                << "  ReMoVeR "
                                                << ""
                                                << "" << 3 << "pedido de remoção"
                                                << "cliente@exemplo.com";
        // The whole subject must be the word; "remover da lista" merely starts with it and is not
        // a request.
        QTest::newRow("assunto com remover a mais") << "cliente@exemplo.com"
                                                    << "remover da lista"
                                                    << ""
                                                    << "" << 0 << ""
                                                    << "";
    }
    void classificacao()
    {
        QFETCH(QString, de);
        QFETCH(QString, assunto);
        QFETCH(QString, corpo);
        QFETCH(QString, remetenteRetorno);
        QFETCH(int, tipo);
        QFETCH(QString, frase);
        QFETCH(QString, endereco);
        const ClassificacaoRetorno c =
            classificarRetorno(lerMensagem(mensagem(de, assunto, corpo)), kContaMensagens);
        QCOMPARE(c.remetenteRetorno, remetenteRetorno);
        QCOMPARE(c.tipo, tipo);
        QCOMPARE(c.frase, frase);
        QCOMPARE(c.endereco, endereco);
    }

    void sinais_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("candidato");
        QTest::newRow("ultimo par") << "<a@b.com> e <c@d.com> fim"
                                    << "c@d.com";
        // The second "<" has no ">" after it, which ends the search; the result of the last
        // complete pair, "um", is kept.
        QTest::newRow("menor sem maior encerra") << "x <um> y <dois@d.com sem fim"
                                                 << "um";
        // A ">" ahead of the first "<" is passed over and does not close anything.
        QTest::newRow("maior antes do menor") << "> a <b>"
                                              << "b";
        QTest::newRow("maior antes sem par depois") << "a> b <c"
                                                    << "";
        // The account's own address ends the search, so <z> is not reached. The candidate is
        // returned in its original letters; rejecting it is left to the cleaning step.
        QTest::newRow("para na propria") << "<x@y.com> <CONTATO@minhaempresa.com.br> <z>"
                                         << "CONTATO@minhaempresa.com.br";
        QTest::newRow("sem sinais") << "nada aqui"
                                    << "";
    }
    void sinais()
    {
        QFETCH(QString, texto);
        QFETCH(QString, candidato);
        QCOMPARE(candidatoSinais(texto, kContaMensagens), candidato);
    }

    void limpeza_data()
    {
        QTest::addColumn<QString>("candidato");
        QTest::addColumn<QString>("limpo");
        QTest::newRow("mailto e ponto") << "<mailto:rita@exemplo.org.>"
                                        << "rita@exemplo.org";
        // The candidate is cut at the first blank, so server text after the address is lost.
        QTest::newRow("corta no branco") << "rita@exemplo.org said: 550"
                                         << "rita@exemplo.org";
        QTest::newRow("mailto depois do corte") << "mailto:mailto:a@b.com"
                                                << "a@b.com";
        QTest::newRow("so um ponto") << "a@b.com.."
                                     << "";
        QTest::newRow("tag html") << "/html"
                                  << "";
        // A server name passes for an address apart from the missing at sign, and must not end up
        // stored as a recipient.
        QTest::newRow("nome de servidor") << "mx2.destino.org"
                                          << "";
        // The final dot has to go before the comparison with the account, otherwise the own
        // address would not be recognised and would be returned.
        QTest::newRow("propria") << "contato@MINHAEMPRESA.com.br."
                                 << "";
        QTest::newRow("vazio") << ""
                               << "";
    }
    void limpeza()
    {
        QFETCH(QString, candidato);
        QFETCH(QString, limpo);
        QCOMPARE(limparCandidatoRetorno(candidato, kContaMensagens), limpo);
    }

    void regras_data()
    {
        QTest::addColumn<QString>("assunto");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("regra");
        QTest::addColumn<bool>("noAssunto");
        // Subject and body both match a rule here; the subject is tried first and noAssunto tells
        // which list matched.
        QTest::newRow("assunto primeiro") << "Resposta Automática: oi"
                                          << "estou de férias"
                                          << "resposta automática" << true;
        // "férias" is in the subject list and also occurs in this body, but the result is "de
        // férias" from the body list, so the two lists are not mixed.
        QTest::newRow("corpo") << "oi"
                               << "estou de férias até janeiro"
                               << "de férias" << false;
        QTest::newRow("nenhuma") << "oi"
                                 << "olá"
                                 << "" << false;
    }
    void regras()
    {
        QFETCH(QString, assunto);
        QFETCH(QString, texto);
        QFETCH(QString, regra);
        QFETCH(bool, noAssunto);
        // Rules are trimmed and lowered before use, and the result carries that form: "  Resposta
        // Automática " is reported as "resposta automática". The default QString must be skipped,
        // because an empty string is contained in any subject and would match before the body is
        // looked at.
        const QStringList regrasAssunto{QString(), QStringLiteral("  Resposta Automática "),
                                        QStringLiteral("férias")};
        const QStringList regrasCorpo{QStringLiteral(""), QStringLiteral("De Férias"),
                                      QStringLiteral("olá mundo")};
        const RegraExclusao r = regraExclusao(assunto, texto, regrasAssunto, regrasCorpo);
        QCOMPARE(r.regra, regra);
        QCOMPARE(r.noAssunto, noAssunto);
    }

    // The negative base gets the normalised address as the user's own row; a second store
    // overwrites it and says it was there.
    void armazenamento()
    {
        QTemporaryDir pasta;
        definirPastaPrograma(pasta.path());
        // A fixed clock makes data_cadastro predictable; the rows read back below expect
        // 2026-12-15.
        instalarRelogio([] { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); });
        {
            // The inner scope destroys dtm before the table is read back, so the comparison sees
            // what was really written.
            TdtmPrincipal dtm;
            dtm.abrirBD();
            const ClassificacaoRetorno remover =
                classificarArquivo(QStringLiteral("07-remover.eml"));
            // The result is 1 for a new address, 0 for one already present and -1 when nothing is
            // stored. The last argument ends up in the uid column, and temEmailInvalido then
            // answers with the stored type, 3.
            QCOMPARE(armazenarRetorno(dtm, remover, kContaMensagens, 7), 1);
            QCOMPARE(dtm.temEmailInvalido(QStringLiteral("fulano.tal@correio.exemplo.com")), 3);
            const ClassificacaoRetorno postfix =
                classificarArquivo(QStringLiteral("01-postfix.eml"));
            QCOMPARE(armazenarRetorno(dtm, postfix, kContaMensagens, 8), 1);
            QCOMPARE(armazenarRetorno(dtm, postfix, kContaMensagens, 9), 0);
            // An unsubscribe request counts for nothing without a sender address to store, hence
            // -1 and no row.
            QCOMPARE(armazenarRetorno(
                         dtm, classificarArquivo(QStringLiteral("08-remover-sem-remetente.eml")),
                         kContaMensagens, 10),
                     -1);
            QCOMPARE(armazenarRetorno(dtm, classificarArquivo(QStringLiteral("09-comum.eml")),
                                      kContaMensagens, 11),
                     -1);
        }
        // Five calls leave two rows: the two -1 results add none, and the second postfix store
        // replaced uid 8 with 9 in place. ORDER BY gives the comparison a stable order.
        QCOMPARE(OutraConexao().ler(QStringLiteral(
                     "SELECT email, texto_retorno, conta_email, tipo_erro, uid, data_cadastro, seu "
                     "FROM tbemailsinvalidos ORDER BY email")),
                 (QList<QStringList>{
                     {QStringLiteral("fulano.tal@correio.exemplo.com"),
                      QStringLiteral("pedido de remoção"), kContaMensagens, QStringLiteral("3"),
                      QStringLiteral("7"), QStringLiteral("2026-12-15"), QStringLiteral("1")},
                     {QStringLiteral("joao.silva@destino.com.br"),
                      QStringLiteral("address rejected"), kContaMensagens, QStringLiteral("1"),
                      QStringLiteral("9"), QStringLiteral("2026-12-15"), QStringLiteral("1")},
                 }));
        // Clock and program folder are global, so both are put back before pasta goes out of scope
        // and deletes its folder.
        instalarRelogio({});
        definirPastaPrograma({});
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display. Because the Q_OBJECT
// class is defined in a .cpp file, its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstClassificacaoRetorno)
#include "tst_classificacaoretorno.moc"
