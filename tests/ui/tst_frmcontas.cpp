/*
 * Drives the accounts window through its real widgets, then checks three things: what it displays,
 * which messages it raised and what the database holds. init() gives each case a new temporary
 * folder, database, message recorder and window, and cleanup() takes them down again. Most cases
 * save accounts through NegConta, reload the grid, select a row and click, and afterwards compare
 * the fields with a new query. The exchange with the tester goes through a request and a response
 * file, so the cases play the tester by reading one and writing the other. Answers to questions
 * must be queued before the click that raises them.
 */
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "mail/NegConta.h"
#include "mail/TfrmContas.h"
#include "storage/CLContas.h"
#include "storage/TdtmPrincipal.h"
#include "tester/CLSondrel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

// The window keeps working on the database object it was built with, so it is declared after it:
// members are destroyed in reverse order, window first and folder last, the same dependency
// cleanup() respects.
class TstFrmContas : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void avancarSemPreset_data();
    void avancarSemPreset();
    void presetDoProvedor_data();
    void presetDoProvedor();
    void selecionarOutraSaiDaInsercao();
    void detalhesSemContas();
    void respostaDeFalhaDoTestador();
    void respostaDeSucessoDoTestador();
    void gradeAtivaEMostrarSenhas();
    void excluirConta();
    void marcadorPisca();
    void testarContaFalhaGmail();

private:
    CLContas conta(const QString &email, const QString &servidor) const;
    // The recorder is new for each case and the list grows until its end, so a second question
    // sits at index 1, as excluirConta() relies on.
    QStringList textos(TipoMsg tipo) const { return m_msgs->textos(tipo); }

    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TfrmContas> m_frm;
    // Addresses the window asked the desktop to open, filled by the hook set in init().
    QStringList m_abertos;
};

// The program folder is set before the database and the window exist, so that paths they derive
// from it fall in the temporary directory.
void TstFrmContas::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    m_abertos.clear();
    // Stands in for the desktop: the address is recorded and true reports it as opened, so no
    // browser starts. The lambda captures this, which is why cleanup() has to remove it.
    instalarDesktop([this](const QString &endereco) {
        m_abertos << endereco;
        return true;
    });
    m_msgs = std::make_unique<ScriptedMessages>();
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    m_frm = std::make_unique<TfrmContas>(*m_dtm);
    // Nothing here starts the real tester.
    m_frm->gSondrel.definirExecutavel(QStringLiteral("/bin/true"));
    m_frm->mostrar();
}

// The window goes before the database it refers to. The folder is last, because QTemporaryDir
// deletes its directory when destroyed and nothing should still have files open there.
void TstFrmContas::cleanup()
{
    m_frm.reset();
    m_dtm.reset();
    m_msgs.reset();
    instalarDesktop({});
    definirPastaPrograma({});
    m_pasta.reset();
}

CLContas TstFrmContas::conta(const QString &email, const QString &servidor) const
{
    CLContas c;
    c.email = email;
    c.senha = QStringLiteral("senha de ") + email;
    c.ImapServidor = servidor;
    c.ImapPorta = QStringLiteral("993");
    c.ImapNomeUsuario = email;
    c.ImapUsarTLS = QStringLiteral("TLS implícito");
    c.ImapTipoAutenticacao = QStringLiteral("Padrão");
    c.ImapVersaoIp = QStringLiteral("IPV4");
    c.ImapModoSSL = QStringLiteral("Não definido");
    c.ImapMetodoSSL = QStringLiteral("TLSv1_2");
    return c;
}

// The password alone decides whether the account is stored at this point; in both rows the window
// still moves on to the advanced page.
void TstFrmContas::avancarSemPreset_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<bool>("guardada");
    QTest::newRow("com senha") << QStringLiteral("segredo") << true;
    QTest::newRow("sem senha") << QString() << false;
}

void TstFrmContas::avancarSemPreset()
{
    QFETCH(QString, senha);
    QFETCH(bool, guardada);
    m_frm->btnNovaConta->click();
    // Mode 1 is insertion: the address can be typed, and testing is off because there is no stored
    // account yet.
    QCOMPARE(m_frm->gMode, 1);
    QVERIFY(m_frm->edtEmail->isEnabled());
    QVERIFY(!m_frm->btnTestar->isEnabled());
    QCOMPARE(m_frm->paginaAtual(), int(TfrmContas::PaginaDetalhes));
    m_frm->edtEmail->setText(QStringLiteral("eu@empresa.test"));
    m_frm->edtSenha->setText(senha);
    m_frm->btnAvancar->click();

    // The domain has no preset, so no automatic setup is offered and only the advice on manual
    // setup appears.
    QCOMPARE(textos(MsgPergunta), QStringList());
    QCOMPARE(textos(MsgInformacao),
             QStringList{QStringLiteral(
                 "Configure os dados de acesso da conta conforme fornecidos por seu provedor. "
                 "Evite alterar configurações que não foram expressamente recomendadas por seu "
                 "provedor.")});
    QCOMPARE(m_frm->paginaAtual(), int(TfrmContas::PaginaAvancadas));
    NegConta neg(*m_dtm);
    const auto guardadaConta = neg.getConta(QStringLiteral("eu@empresa.test"));
    QCOMPARE(bool(guardadaConta), guardada);
    // Mode drops to 0 only when the account was stored; without a password the window stays in
    // insertion.
    QCOMPARE(m_frm->gMode, guardada ? 0 : 1);
    // getConta() comes back empty in the row without a password, so it may be dereferenced only
    // here.
    if (guardada) {
        QCOMPARE(guardadaConta->senha, senha);
        // The user has not touched the advanced fields yet. These are the defaults saved along
        // with the account, and later edits start from them.
        QCOMPARE(guardadaConta->ImapUsarTLS, QStringLiteral("Sem suporte a TLS"));
        QCOMPARE(guardadaConta->ImapTipoAutenticacao, QStringLiteral("Padrão"));
        QCOMPARE(guardadaConta->ImapVersaoIp, QStringLiteral("IPV4"));
        QCOMPARE(guardadaConta->ImapModoSSL, QStringLiteral("Não definido"));
        QCOMPARE(guardadaConta->ImapMetodoSSL, QStringLiteral("TLSv1"));
        QCOMPARE(m_frm->qtdContas(), 1);
        QVERIFY(m_frm->btnTestar->isEnabled());
    }
}

// The rows cover different ways a preset can vary: the first has mixed case in the address and is
// the only one with SASL and IPV6, "bol" is the only one without TLS, and "msn" has a server that
// cannot be derived from the domain.
void TstFrmContas::presetDoProvedor_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("servidor");
    QTest::addColumn<QString>("porta");
    QTest::addColumn<QString>("auth");
    QTest::addColumn<QString>("tls");
    QTest::addColumn<QString>("ip");
    QTest::newRow("globo") << QStringLiteral("Fulano@Globo.com") << QStringLiteral("imap.globo.com")
                           << QStringLiteral("993") << QStringLiteral("SASL")
                           << QStringLiteral("TLS implícito") << QStringLiteral("IPV6");
    QTest::newRow("gmail") << QStringLiteral("fulano@gmail.com") << QStringLiteral("imap.gmail.com")
                           << QStringLiteral("143") << QStringLiteral("Padrão")
                           << QStringLiteral("TLS implícito") << QStringLiteral("IPV4");
    QTest::newRow("bol") << QStringLiteral("fulano@bol.com.br") << QStringLiteral("imap.bol.com.br")
                         << QStringLiteral("993") << QStringLiteral("Padrão")
                         << QStringLiteral("Sem suporte a TLS") << QStringLiteral("IPV4");
    QTest::newRow("msn") << QStringLiteral("fulano@msn.com")
                         << QStringLiteral("outlook.office365.com") << QStringLiteral("993")
                         << QStringLiteral("Padrão") << QStringLiteral("TLS implícito")
                         << QStringLiteral("IPV4");
}

void TstFrmContas::presetDoProvedor()
{
    QFETCH(QString, email);
    QFETCH(QString, servidor);
    QFETCH(QString, porta);
    QFETCH(QString, auth);
    QFETCH(QString, tls);
    QFETCH(QString, ip);
    m_frm->btnNovaConta->click();
    m_frm->edtEmail->setText(email);
    m_frm->edtSenha->setText(QStringLiteral("segredo"));
    // The question is asked inside click(), so the answer has to be waiting before it.
    m_msgs->responder(mrYes);
    m_frm->btnAvancar->click();

    QCOMPARE(textos(MsgPergunta),
             QStringList{QStringLiteral("Detectamos que essa conta de e-mail pode ser "
                                        "configurada automaticamente pelo Tarvimel. Você "
                                        "aceita?")});
    // A single success message: accepting the preset replaces the advice on manual setup that
    // avancarSemPreset() expects.
    QCOMPARE(textos(MsgInformacao), QStringList{QStringLiteral("Conta salva com sucesso!")});
    QCOMPARE(m_frm->edtImapServidor->text(), servidor);
    QCOMPARE(m_frm->edtImapPorta->text(), porta);
    QCOMPARE(m_frm->cmbImapTipoAutenticacao->currentText(), auth);
    QCOMPARE(m_frm->cmbImapUsarTLS->currentText(), tls);
    QCOMPARE(m_frm->cmbImapVersaoIP->currentText(), ip);
    QCOMPARE(m_frm->cmbImapModoSSL->currentText(), QStringLiteral("Não definido"));
    QCOMPARE(m_frm->cmbImapMetodoSSL->currentText(), QStringLiteral("TLSv1"));
    QCOMPARE(m_frm->edtImapUsuario->text(), email.toLower());
    QCOMPARE(m_frm->paginaAtual(), int(TfrmContas::PaginaAvancadas));

    NegConta neg(*m_dtm);
    // Looked up as typed, not in lower case: the search has to find the account whichever case was
    // stored.
    const auto c = neg.getConta(email);
    QVERIFY(c);
    QCOMPARE(c->ImapServidor, servidor);
    QCOMPARE(c->ImapPorta, porta);
    QCOMPARE(c->ImapTipoAutenticacao, auth);
    QCOMPARE(c->ImapUsarTLS, tls);
    QCOMPARE(c->ImapVersaoIp, ip);
    QCOMPARE(m_frm->gMode, 0);
}

// Choosing another row during insertion drops the unsaved account, tells the user and loads the
// chosen one.
void TstFrmContas::selecionarOutraSaiDaInsercao()
{
    NegConta neg(*m_dtm);
    QVERIFY(neg.newContaSave(conta(QStringLiteral("a@um.test"), QStringLiteral("imap.um.test"))));
    QVERIFY(
        neg.newContaSave(conta(QStringLiteral("b@dois.test"), QStringLiteral("mail.dois.test"))));
    // The accounts were saved behind the window's back, so the grid learns of them only by
    // reloading.
    m_frm->recarregar();
    QCOMPARE(m_frm->qtdContas(), 2);

    m_frm->btnNovaConta->click();
    m_frm->edtEmail->setText(QStringLiteral("novo@tres.test"));
    m_frm->selecionarLinha(1);

    QCOMPARE(textos(MsgInformacao),
             QStringList{QStringLiteral("A tabela de contas saiu do modo de inserção. Você pode "
                                        "agora editar a conta que selecionou")});
    QCOMPARE(m_frm->gMode, 0);
    // The address can be edited during insertion only; for a stored account it is locked.
    QVERIFY(!m_frm->edtEmail->isEnabled());
    QCOMPARE(m_frm->edtEmail->text(), QStringLiteral("b@dois.test"));
    QCOMPARE(m_frm->edtSenha->text(), QStringLiteral("senha de b@dois.test"));
    QCOMPARE(m_frm->edtImapServidor->text(), QStringLiteral("mail.dois.test"));
    QCOMPARE(m_frm->cmbImapMetodoSSL->currentText(), QStringLiteral("TLSv1_2"));
    // The abandoned address must not have reached the database.
    QVERIFY(!neg.getConta(QStringLiteral("novo@tres.test")));
    QCOMPARE(m_frm->qtdContas(), 2);
}

// With no account to show, the details page is refused: an error is given and the window returns
// to the list. Setting the index emits the same change signal as a click on the tab.
void TstFrmContas::detalhesSemContas()
{
    m_frm->pgcContas->setCurrentIndex(TfrmContas::PaginaDetalhes);
    QCOMPARE(textos(MsgErro),
             QStringList{QStringLiteral("Você ainda não cadastrou nenhuma conta de e-mail para "
                                        "monitorar. Clique no botão \"Nova conta de e-mail\"")});
    QCOMPARE(m_frm->paginaAtual(), int(TfrmContas::PaginaContas));
    QCOMPARE(m_frm->qtdContas(), 0);
}

void TstFrmContas::respostaDeFalhaDoTestador()
{
    NegConta neg(*m_dtm);
    QVERIFY(neg.newContaSave(conta(QStringLiteral("a@um.test"), QStringLiteral("imap.um.test"))));
    m_frm->recarregar();
    m_frm->selecionarLinha(0);
    m_frm->btnConfigurarAuto->click();
    QVERIFY(m_frm->tmConfig->isActive());
    QFile pedido(ArquivosSondrel::caminhoPedido());
    QVERIFY(pedido.open(QIODevice::ReadOnly));
    // The request is four CRLF lines: the code 1, the protocol, the address and the password.
    QCOMPARE(pedido.readAll(), QByteArray("1\r\nIMAP\r\na@um.test\r\nsenha de a@um.test\r\n"));
    // Closed here because the window rewrites this file, and because open() below fails on a QFile
    // that is still open.
    pedido.close();

    const QString erro = QStringLiteral("Erro=Não foi possível configurar a conta a@um.test");
    // Plays the tester's failure reply: the code 2, the protocol and the message line.
    ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoResposta(),
                                   {QStringLiteral("2"), QStringLiteral("IMAP"), erro});
    // Calling the handler directly reads the reply at once, with no wait for the timer to fire.
    m_frm->tmConfigTimer();

    // The reply line is shown whole, "Erro=" included.
    QCOMPARE(textos(MsgErro), QStringList{erro});
    QCOMPARE(textos(MsgInformacao), QStringList());
    QVERIFY(!m_frm->tmConfig->isActive());
    QVERIFY(!QFile::exists(ArquivosSondrel::caminhoResposta()));
    QVERIFY(pedido.open(QIODevice::ReadOnly));
    QCOMPARE(pedido.readAll(), QByteArray("2\r\n"));
    // A failure leaves the fields and the stored account as they were.
    QCOMPARE(m_frm->edtImapServidor->text(), QStringLiteral("imap.um.test"));
    QCOMPARE(m_frm->edtImapPorta->text(), QStringLiteral("993"));
    QCOMPARE(m_frm->edtImapUsuario->text(), QStringLiteral("a@um.test"));
    QCOMPARE(m_frm->cmbImapUsarTLS->currentText(), QStringLiteral("TLS implícito"));
    QCOMPARE(m_frm->cmbImapMetodoSSL->currentText(), QStringLiteral("TLSv1_2"));
    QCOMPARE(neg.getConta(QStringLiteral("a@um.test")),
             conta(QStringLiteral("a@um.test"), QStringLiteral("imap.um.test")));
}

void TstFrmContas::respostaDeSucessoDoTestador()
{
    NegConta neg(*m_dtm);
    QVERIFY(neg.newContaSave(conta(QStringLiteral("a@um.test"), QStringLiteral("imap.um.test"))));
    m_frm->recarregar();
    m_frm->selecionarLinha(0);
    // What the tester claims to have found; server, port, TLS, user name and SSL method all differ
    // from the stored account, so each one shows whether it was taken over.
    CLContas achada = conta(QStringLiteral("a@um.test"), QStringLiteral("mail.um.test"));
    achada.ImapPorta = QStringLiteral("143");
    achada.ImapUsarTLS = QStringLiteral("TLS explícito");
    achada.ImapNomeUsuario = QStringLiteral("a");
    achada.ImapMetodoSSL = QStringLiteral("TLSv1");
    ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoResposta(),
                                   ArquivosSondrel::respostaSucesso(achada));
    // Started by hand because the configure button is not pressed here. QTRY_COMPARE runs the
    // event loop until the timer has fired and the reply was handled.
    m_frm->tmConfig->start();
    QTRY_COMPARE(textos(MsgInformacao),
                 QStringList{QStringLiteral("Oba! Consegui configurar a conta")});
    QVERIFY(!m_frm->tmConfig->isActive());
    const auto guardada = neg.getConta(QStringLiteral("a@um.test"));
    QVERIFY(guardada);
    QCOMPARE(guardada->ImapServidor, QStringLiteral("mail.um.test"));
    QCOMPARE(guardada->ImapPorta, QStringLiteral("143"));
    QCOMPARE(guardada->ImapUsarTLS, QStringLiteral("TLS explícito"));
    QCOMPARE(guardada->ImapNomeUsuario, QStringLiteral("a"));
    QCOMPARE(guardada->ImapMetodoSSL, QStringLiteral("TLSv1"));
    QCOMPARE(guardada->senha, QStringLiteral("senha de a@um.test"));
}

void TstFrmContas::gradeAtivaEMostrarSenhas()
{
    NegConta neg(*m_dtm);
    // The server is deliberately the text "True", to show that the grid displays such a cell as
    // "Sim" outside the first column too.
    QVERIFY(neg.newContaSave(conta(QStringLiteral("a@um.test"), QStringLiteral("True"))));
    m_frm->recarregar();
    QAbstractItemModel *m = m_frm->gridContas->model();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ativa"));
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("E-mail"));
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Sim"));
    QVERIFY(!m->index(0, 0).data(Qt::DecorationRole).isNull());
    QCOMPARE(m->index(0, 1).data().toString(), QStringLiteral("a@um.test"));
    QCOMPARE(m->index(0, 2).data().toString(), QStringLiteral("Sim")); // a "True" cell
    QVERIFY(m_frm->gridContas->isColumnHidden(3));
    m_frm->ckbMostrarSenhas->click();
    QVERIFY(!m_frm->gridContas->isColumnHidden(3));
    QCOMPARE(m->index(0, 3).data().toString(), QStringLiteral("senha de a@um.test"));

    // A click on "Ativa" switches the flag.
    QTest::mouseClick(m_frm->gridContas->viewport(), Qt::LeftButton, {},
                      m_frm->gridContas->visualRect(m->index(0, 0)).center());
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Não"));
    // The click must reach the database and the form's check box; the lines after it go the other
    // way, from the check box to the grid.
    QCOMPARE(m_dtm->contasAtivas(), QStringList());
    QVERIFY(!m_frm->ckbContaAtiva->isChecked());
    m_frm->ckbContaAtiva->click();
    QCOMPARE(m_dtm->contasAtivas(), QStringList{QStringLiteral("a@um.test")});
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Sim"));
}

void TstFrmContas::excluirConta()
{
    NegConta neg(*m_dtm);
    QVERIFY(neg.newContaSave(conta(QStringLiteral("a@um.test"), QStringLiteral("imap.um.test"))));
    QVERIFY(
        neg.newContaSave(conta(QStringLiteral("b@dois.test"), QStringLiteral("imap.dois.test"))));
    m_frm->recarregar();
    m_frm->selecionarLinha(1);
    m_frm->btnExcluirConta->click(); // answered No
    QCOMPARE(m_frm->qtdContas(), 2);
    m_msgs->responder(mrYes);
    m_frm->btnExcluirConta->click();
    // Index 1 is the question of the second click, since the refused one was recorded too. value()
    // yields an empty string when there are fewer, so the comparison fails cleanly.
    QCOMPARE(textos(MsgPergunta).value(1), QStringLiteral("Deseja excluir a conta selecionada?"));
    QCOMPARE(m_frm->qtdContas(), 1);
    QVERIFY(!neg.getConta(QStringLiteral("b@dois.test")));
    QVERIFY(neg.getConta(QStringLiteral("a@um.test")));
}

void TstFrmContas::marcadorPisca()
{
    m_frm->btnNovaConta->click();
    m_frm->edtEmail->setText(QStringLiteral("eu@empresa.test"));
    m_frm->btnAvancar->click();
    QCOMPARE(m_frm->paginaAtual(), int(TfrmContas::PaginaAvancadas));
    // Waiting for the marker to be seen and then to vanish again shows that it blinks while the
    // server data are still blank.
    QTRY_VERIFY_WITH_TIMEOUT(m_frm->shpMarcador->isVisible(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_frm->shpMarcador->isVisible(), 3000);
    m_frm->edtImapServidor->setText(QStringLiteral("imap.empresa.test"));
    m_frm->edtImapPorta->setText(QStringLiteral("143"));
    m_frm->edtImapUsuario->setText(QStringLiteral("eu"));
    // qWait() keeps the event loop running, so the window has time to react to the three filled
    // fields before the marker is checked.
    QTest::qWait(2500);
    QVERIFY(!m_frm->shpMarcador->isVisible());
}

void TstFrmContas::testarContaFalhaGmail()
{
    NegConta neg(*m_dtm);
    // Nothing listens on port 1 of loopback: the login fails at once.
    CLContas c = conta(QStringLiteral("eu@gmail.com"), QStringLiteral("127.0.0.1"));
    c.ImapPorta = QStringLiteral("1");
    c.ImapUsarTLS = QStringLiteral("Sem suporte a TLS");
    QVERIFY(neg.newContaSave(c));
    m_frm->recarregar();
    m_frm->selecionarLinha(0);
    m_frm->btnTestar->click();
    QCOMPARE(textos(MsgErro),
             QStringList{QStringLiteral("Não foi possível acessar a conta. Verifique se a senha e "
                                        "demais configurações estão corretas.")});
    QCOMPARE(textos(MsgInformacao).size(), 1);
    QVERIFY(textos(MsgInformacao)
                .at(0)
                .startsWith(QStringLiteral(
                    "Atenção: para poder trabalhar com contas do Gmail, é necessário")));
    // The advice also opens a page, which the hook from init() caught.
    QCOMPARE(m_abertos, QStringList{QStringLiteral("https://myaccount.google.com/lesssecureapps")});
}

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TstFrmContas)
#include "tst_frmcontas.moc"
