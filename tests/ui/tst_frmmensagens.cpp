/*
 * Exercises a mail-checking window against a database kept in a temporary program folder, with
 * scripted answers in place of message boxes and a clock that stands at 15 December 2026, 10:00.
 * Qt Test runs init() and cleanup() around each data row, so the whole chain of objects is built
 * anew and taken down in reverse. Tests seed rows through m_dtm or act on the widgets, then look
 * at the widgets, at the texts recorded by m_msgs, or at the table read through OutraConexao.
 * Answers must be queued in m_msgs before the click that raises the question.
 */
#include "BancoTeste.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "mail/TfrmMensagens.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class TstFrmMensagens : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder per row keeps the database and settings of one test away from the next. It
        // has to exist before the program is pointed at it.
        m_pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pasta->isValid());
        definirPastaPrograma(m_pasta->path());
        // Expected texts are built on this moment, such as the log prefix "15/12/2026 10:00 - "
        // and the stored date "2026-12-15".
        m_agora = QDateTime(QDate(2026, 12, 15), QTime(10, 0));
        // The lambda reads m_agora at the time of the call, so a test moves the clock just by
        // assigning the field, as timer() does.
        instalarRelogio([this] { return m_agora; });
        m_msgs = std::make_unique<ScriptedMessages>();
        m_dtm = std::make_unique<TdtmPrincipal>();
        m_dtm->abrirBD();
        m_http = std::make_unique<CLNegHttp>();
        // The service is built on the database and HTTP objects, and the window on the database
        // and the service, so this order cannot be changed.
        m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_http);
        m_janela = std::make_unique<TfrmMensagens>(*m_dtm, *m_sync);
    }

    void cleanup()
    {
        // Reverse order of init(): the window goes before the service and the database it was
        // built on. The scripted messages go after them, so they are still in place while the
        // others are destroyed.
        m_janela.reset();
        m_sync.reset();
        m_http.reset();
        m_dtm.reset();
        m_msgs.reset();
        // The installed clock holds a lambda that captured this object, so it is replaced here.
        // The program folder is unset before m_pasta deletes the directory from disk.
        instalarRelogio({});
        definirPastaPrograma({});
        m_pasta.reset();
    }

    // The first display must raise exactly one message, the tip with id 20202604 and height 450.
    // The doubled backslashes in the expected text mean that the characters \n reach the message
    // service literally, not as line breaks.
    void mostrar()
    {
        m_janela->show();
        QCOMPARE(m_janela->windowTitle(), QStringLiteral("Checagem de e-mails"));
        QCOMPARE(m_msgs->registros().size(), 1);
        QCOMPARE(m_msgs->registros().first().tipId, QStringLiteral("20202604"));
        QCOMPARE(m_msgs->registros().first().altura, 450);
        QVERIFY(m_msgs->registros().first().texto.startsWith(
            QStringLiteral("Checagem de retornos \\n\\nAtenção: nem toda conta")));
        // Checked after show(), because a child of a hidden window reports isVisible() as false
        // whatever its own state, and the test would then prove nothing.
        QVERIFY(!m_janela->btnCancelar->isVisible());
        QVERIFY(m_janela->ckbGridRolar->isChecked());
        QCOMPARE(m_janela->edtMaximoMsg->text(), QStringLiteral("500"));
        // Closing only hides it.
        m_janela->close();
        QVERIFY(!m_janela->isVisible());
    }

    // Pins the exact RGB of six log colours. CorLog::Padrao, used in logDesligado(), has no row
    // here. The enum travels as int, a type that Qt Test columns take without further
    // registration.
    void coresDoLog_data()
    {
        QTest::addColumn<int>("cor");
        QTest::addColumn<QColor>("esperada");
        QTest::newRow("verde") << int(CorLog::Verde) << QColor(0, 128, 0);
        QTest::newRow("laranja") << int(CorLog::Laranja) << QColor(255, 128, 64);
        QTest::newRow("marrom") << int(CorLog::Marrom) << QColor(128, 0, 0);
        QTest::newRow("vermelho") << int(CorLog::Vermelho) << QColor(255, 0, 0);
        QTest::newRow("marinho") << int(CorLog::Marinho) << QColor(0, 0, 128);
        QTest::newRow("fucsia") << int(CorLog::Fucsia) << QColor(255, 0, 255);
    }
    void coresDoLog()
    {
        QFETCH(int, cor);
        QFETCH(QColor, esperada);
        m_janela->setLogGeral(QStringLiteral("ADICIONADO: a@b.com"), CorLog(cor));
        QCOMPARE(m_janela->lstLog->count(), 1);
        const QListWidgetItem *item = m_janela->lstLog->item(0);
        QCOMPARE(item->text(), QStringLiteral("15/12/2026 10:00 - ADICIONADO: a@b.com"));
        QCOMPARE(item->foreground().color(), esperada);
    }

    // With the box off a line is dropped, not held back for later: after switching it on again and
    // logging once, the count is 1 and not 2.
    void logDesligado()
    {
        m_janela->ckbGridRolar->setChecked(false);
        m_janela->setLogGeral(QStringLiteral("Não há mensagens recentes"), CorLog::Marrom);
        QCOMPARE(m_janela->lstLog->count(), 0);
        m_janela->ckbGridRolar->setChecked(true);
        m_janela->setLogGeral(QStringLiteral("Iniciando conta a@b.com..."), CorLog::Padrao);
        QCOMPARE(m_janela->lstLog->count(), 1);
    }

    void filtros_data()
    {
        QTest::addColumn<bool>("permanentes");
        QTest::addColumn<bool>("relativos");
        QTest::addColumn<bool>("descadastrados");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("linhas");
        const QString todos =
            QStringLiteral("SELECT * FROM tbemailsinvalidos where seu = 1 order by data_cadastro");
        // Builds the filtered form of the query. It puts seu = 1 in parentheses, unlike the
        // unfiltered text, and filtros() compares the whole string, so brackets and blanks count.
        const auto com = [](const char *tipos) {
            return QStringLiteral(
                       "SELECT * FROM tbemailsinvalidos where (seu = 1) and (tipo_erro in (") +
                   QLatin1String(tipos) + QStringLiteral(")) order by data_cadastro");
        };
        QTest::newRow("nenhum") << false << false << false << todos << 4;
        QTest::newRow("permanentes") << true << false << false << com("1") << 1;
        QTest::newRow("permanentes e descadastrados") << true << false << true << com("1,3") << 2;
        QTest::newRow("todos") << true << true << true << com("1,2,3") << 3;
        QTest::newRow("relativos") << false << true << false << com("2") << 1;
    }
    void filtros()
    {
        QFETCH(bool, permanentes);
        QFETCH(bool, relativos);
        QFETCH(bool, descadastrados);
        QFETCH(QString, sql);
        QFETCH(int, linhas);
        const QDate d(2026, 12, 1);
        m_dtm->inserirEmailInvalido(QStringLiteral("p@x.com"), {}, true, 1, 1, d, {});
        m_dtm->inserirEmailInvalido(QStringLiteral("r@x.com"), {}, true, 2, 2, d, {});
        m_dtm->inserirEmailInvalido(QStringLiteral("d@x.com"), {}, true, 3, 3, d, {});
        m_dtm->inserirEmailInvalido(QStringLiteral("z@x.com"), {}, true, 4, 0, d, {});
        m_dtm->inserirEmailInvalido(QStringLiteral("online@x.com"), {}, false, 0, 1, d, {});
        m_janela->show();
        QCOMPARE(m_janela->gridEmails->rowCount(), 4);
        // A click toggles, so this relies on the three boxes starting unticked in the new window.
        // Only the state after the last click is compared.
        for (auto [c, marcar] : {std::pair{m_janela->ckbPermanentes, permanentes},
                                 std::pair{m_janela->ckbRelativos, relativos},
                                 std::pair{m_janela->ckbDescadastrados, descadastrados}}) {
            // A check box reacts only on its indicator and label, so a click in the centre of a
            // stretched one could miss. Four pixels from the left edge lands on the indicator.
            if (marcar)
                QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(4, c->height() / 2));
        }
        QCOMPARE(m_janela->sqlGrid(), sql);
        QCOMPARE(m_janela->gridEmails->rowCount(), linhas);
        // Both counters are totals that the type filters leave alone: 4 and 1 in every data row.
        QCOMPARE(m_janela->lbSeu->text(), QStringLiteral("4"));
        QCOMPARE(m_janela->lbOnline->text(), QStringLiteral("1"));
    }

    void novoDescadastramento_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("7 caracteres") << QStringLiteral("a@b.com") << QString();
        QTest::newRow("7 caracteres e quebra de linha")
            << QStringLiteral("a@b.com\r\n") << QString();
        QTest::newRow("6 caracteres entre espaços") << QStringLiteral(" a@b.co ") << QString();
        QTest::newRow("8 caracteres") << QStringLiteral("ab@c.com") << QStringLiteral("ab@c.com");
        QTest::newRow("aparado e minusculo")
            << QStringLiteral("  Fulano@X.com ") << QStringLiteral("fulano@x.com");
    }
    void novoDescadastramento()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, gravado);
        m_janela->show();
        // Queued first, because the question is asked and answered while click() is still running.
        m_msgs->responderValor(resposta);
        m_janela->btnNovoDescadastramento->click();
        // Reads the table itself, so the test sees what was stored and not merely what the window
        // shows.
        const QList<QStringList> linhas = OutraConexao().ler(QStringLiteral(
            "SELECT email, tipo_erro, texto_retorno, seu, data_cadastro FROM tbemailsinvalidos"));
        if (gravado.isEmpty()) {
            QVERIFY(linhas.isEmpty());
            return;
        }
        QCOMPARE(linhas,
                 (QList<QStringList>{{gravado, QStringLiteral("3"),
                                      QStringLiteral("descadastramento incluído manualmente"),
                                      QStringLiteral("1"), QStringLiteral("2026-12-15")}}));
        QCOMPARE(m_janela->gridEmails->rowCount(), 1);
        // The same address again is refused with a message.
        m_msgs->responderValor(resposta);
        m_janela->btnNovoDescadastramento->click();
        QVERIFY(
            m_msgs->textos(MsgErro).last().contains(QStringLiteral("já está na base negativa")));
    }

    // Searching, deleting one row and deleting all of them run in sequence on the same data, so
    // each step depends on the one before: a and b are the user's own rows, c is not.
    void excluirEApagarTudo()
    {
        m_dtm->inserirEmailInvalido(QStringLiteral("a@x.com"), {}, true, 1, 1, QDate(2026, 1, 1),
                                    {});
        m_dtm->inserirEmailInvalido(QStringLiteral("b@x.com"), {}, true, 1, 1, QDate(2026, 1, 2),
                                    {});
        m_dtm->inserirEmailInvalido(QStringLiteral("c@x.com"), {}, false, 1, 1, QDate(2026, 1, 2),
                                    {});
        m_janela->show();
        m_janela->edtPesquisa->setText(QStringLiteral("B@"));
        QTest::keyClick(m_janela->edtPesquisa, Qt::Key_Return);
        QCOMPARE(m_janela->gridEmails->currentRow(), 1);
        // Scripts one Yes. A question without a scripted answer counts as No, which the first
        // click on btnApagarTudo below makes use of.
        m_msgs->responder(mrYes);
        QTest::keyClick(m_janela->gridEmails, Qt::Key_Delete);
        QCOMPARE(m_msgs->textos(MsgPergunta).last(),
                 QStringLiteral("Apagar o registro selecionado?"));
        QCOMPARE(m_janela->gridEmails->rowCount(), 1);
        QCOMPARE(m_janela->gridEmails->item(0, 0)->text(), QStringLiteral("a@x.com"));

        m_janela->btnApagarTudo->click(); // answered No
        QCOMPARE(m_dtm->qtdTabela(TdtmPrincipal::kTbEmailsInvalidos), 2);
        m_msgs->responder(mrYes);
        m_janela->btnApagarTudo->click();
        QCOMPARE(m_msgs->textos(MsgPergunta).last(),
                 QStringLiteral("Tem certeza? Todos os e-mails inválidos detectados por suas "
                                "contas de e-mail serão descartados"));
        // Only what the user's accounts found goes: the row received from the service stays.
        QCOMPARE(OutraConexao().ler(QStringLiteral("SELECT email FROM tbemailsinvalidos")),
                 QList<QStringList>{{QStringLiteral("c@x.com")}});
        QCOMPARE(m_janela->gridEmails->rowCount(), 0);
        QCOMPARE(m_janela->lbSeu->text(), QStringLiteral("0"));
        QCOMPARE(m_janela->lbOnline->text(), QStringLiteral("1"));
    }

    // Date order is b, a, c, so the first row tells the sort states apart: b before a click, a
    // after an ascending sort, c after a descending one. The third click goes back to ascending,
    // not to the date order.
    void ordenarPeloTitulo()
    {
        m_dtm->inserirEmailInvalido(QStringLiteral("b@x.com"), {}, true, 1, 1, QDate(2026, 1, 1),
                                    {});
        m_dtm->inserirEmailInvalido(QStringLiteral("a@x.com"), {}, true, 1, 1, QDate(2026, 1, 2),
                                    {});
        m_dtm->inserirEmailInvalido(QStringLiteral("c@x.com"), {}, true, 1, 1, QDate(2026, 1, 3),
                                    {});
        m_janela->show();
        const auto primeira = [this] { return m_janela->gridEmails->item(0, 0)->text(); };
        QCOMPARE(primeira(), QStringLiteral("b@x.com")); // by date
        QHeaderView *h = m_janela->gridEmails->horizontalHeader();
        // Section positions are relative to the header's viewport, which is also the widget that
        // has to receive the click.
        const QPoint titulo(h->sectionViewportPosition(0) + 5, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titulo);
        QCOMPARE(primeira(), QStringLiteral("a@x.com"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titulo);
        QCOMPARE(primeira(), QStringLiteral("c@x.com"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titulo);
        QCOMPARE(primeira(), QStringLiteral("a@x.com"));
    }

    void opcoesGuardadas_data()
    {
        QTest::addColumn<QString>("maximo");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("40") << QStringLiteral("40") << QStringLiteral("40");
        // The tool tip's "0 (zero)": no limit, and the other options are kept.
        QTest::newRow("vazio") << QString() << QStringLiteral("0");
    }
    // Makes the full round trip: set the widgets, save, check the stored values, then read them
    // back in a second window.
    void opcoesGuardadas()
    {
        QFETCH(QString, maximo);
        QFETCH(QString, gravado);
        m_janela->show();
        // The settings hold list positions, not values: index 2 is "5 minutos" and is stored as
        // "2", and index 8 of cmbDias is "não limitar dias", stored as "8". Reordering either list
        // would change the meaning of settings already saved.
        m_janela->cmbTempo->setCurrentIndex(2);
        m_janela->edtMaximoMsg->setText(maximo);
        m_janela->cmbDias->setCurrentIndex(8);
        m_janela->ckbApagar->setChecked(true);
        m_janela->edtEmail->setText(QStringLiteral("sair@minhaempresa.com.br"));
        // Two subjects out of order, the second with blanks around it. The new window must show
        // them trimmed and sorted, "férias" first.
        m_janela->mmoAssuntos->setPlainText(QStringLiteral("Resposta automática\n  férias "));
        m_janela->btnSalvarConfiguracoes->click();
        QCOMPARE(m_msgs->textos(MsgInformacao),
                 QStringList{QStringLiteral("Configurações de checagem atualizadas")});
        QCOMPARE(m_dtm->valorConfig(QStringLiteral("check_minutes")), QStringLiteral("2"));
        QCOMPARE(m_dtm->valorConfig(QStringLiteral("check_max")), gravado);
        QCOMPARE(m_dtm->valorConfig(QStringLiteral("check_days")), QStringLiteral("8"));
        // A ticked box is stored as -1, not as 1.
        QCOMPARE(m_dtm->valorConfig(QStringLiteral("check_delete")), QStringLiteral("-1"));
        QCOMPARE(m_dtm->valorConfig(QStringLiteral("check_unsubscribe")),
                 QStringLiteral("sair@minhaempresa.com.br"));

        // Read back by a window of a new start.
        TdtmPrincipal outro;
        // The second window has its own data object and service over the same program folder, so
        // what it shows must come from storage and not from m_janela.
        ServicoSync sync(outro, *m_http);
        TfrmMensagens nova(outro, sync);
        nova.show();
        QCOMPARE(nova.cmbTempo->currentText(), QStringLiteral("5 minutos"));
        QCOMPARE(nova.edtMaximoMsg->text(), gravado);
        QCOMPARE(nova.cmbDias->currentText(), QStringLiteral("não limitar dias"));
        QVERIFY(nova.ckbApagar->isChecked());
        QCOMPARE(nova.mmoAssuntos->toPlainText(), QStringLiteral("férias\nResposta automática"));
        QCOMPARE(nova.edtOpcao2->text(),
                 QStringLiteral("mailto:sair@minhaempresa.com.br?subject=remover"));
    }

    void textosDeDescadastramento()
    {
        m_janela->show();
        QCOMPARE(
            m_janela->mmoOpcao1->toPlainText(),
            QStringLiteral(
                "Para se descadastrar de nossa lista, <a href=\"mailto:#email\">clique aqui</a>"));
        // Keys are sent one at a time and the field is never left, so both texts must follow the
        // typing itself. The placeholder #email gives way to the complete address plus
        // "?subject=remover".
        QTest::keyClicks(m_janela->edtEmail, QStringLiteral("s@x.com"));
        QCOMPARE(m_janela->mmoOpcao1->toPlainText(),
                 QStringLiteral("Para se descadastrar de nossa lista, <a "
                                "href=\"mailto:s@x.com?subject=remover\">clique aqui</a>"));
        QCOMPARE(m_janela->edtOpcao2->text(), QStringLiteral("mailto:s@x.com?subject=remover"));
    }

    // With no account, a run only asks whether to configure one: that question shows that
    // the timer pressed the button.
    void timer_data()
    {
        // The limit is strict: with 1 minute chosen, 60 s are not enough and 61 s are. Index 2
        // stands for 5 minutes, so 299 s fall short, and index 0 does not run even after 86400 s.
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("checou");
        QTest::newRow("1 minuto, 60 s") << 1 << 60 << false;
        QTest::newRow("1 minuto, 61 s") << 1 << 61 << true;
        QTest::newRow("5 minutos, 299 s") << 2 << 299 << false;
        QTest::newRow("manual, um dia") << 0 << 86400 << false;
    }
    void timer()
    {
        QFETCH(int, tempo);
        QFETCH(int, segundos);
        QFETCH(bool, checou);
        QCOMPARE(m_janela->tmAutoCheck->interval(), 10000);
        QVERIFY(m_janela->tmAutoCheck->isActive());
        m_janela->cmbTempo->setCurrentIndex(tempo);
        // Only the installed clock moves, so a row that stands for a whole day still takes
        // milliseconds.
        m_agora = m_agora.addSecs(segundos);
        // The timer itself runs in real time. At 1 ms instead of 10000 ms it has ample room to
        // fire during the 50 ms wait, possibly more than once, which is why only the first
        // question is compared.
        m_janela->tmAutoCheck->setInterval(1);
        QTest::qWait(50);
        const QStringList perguntas = m_msgs->textos(MsgPergunta);
        QCOMPARE(!perguntas.isEmpty(), checou);
        if (checou)
            QCOMPARE(perguntas.first(),
                     QStringLiteral("Você ainda não configurou nenhuma conta de e-mail para ser "
                                    "checada. Deseja configurar agora?"));
    }

private:
    // The members are declared in the order of their creation, so if cleanup() did not reset them
    // they would still be destroyed from the window back to the folder.
    std::unique_ptr<QTemporaryDir> m_pasta;
    QDateTime m_agora;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<CLNegHttp> m_http;
    std::unique_ptr<ServicoSync> m_sync;
    std::unique_ptr<TfrmMensagens> m_janela;
};

QTEST_MAIN(TstFrmMensagens)
#include "tst_frmmensagens.moc"
