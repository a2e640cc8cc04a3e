/*
 * Runs the update window's updateMure against a local HTTP server and checks what the user, the
 * disk and a real child process see afterwards. Qt Test calls init and cleanup around each test
 * and data row, so every run gets its own temporary program folder, server, signing key, scripted
 * message sink and window. A test registers the installer and its signature on the server, calls
 * updateMure, which comes back when the update has ended, and then looks at the messages, the
 * requests and the files. The served installer is a shell script that writes a marker file, and
 * that marker is the proof that it was started.
 */
#include "../servers/ServidorHttpFixture.h"
#include "ChaveTeste.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "tools/AtualizacaoPrograma.h"
#include "tools/TfrmUpdateApps.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The update window against our HTTP fixture: downloads, signature checks and the hand-over to
// a real (shell script) installer.
class TstAtualizacaoPrograma : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void assinadoIniciaEEncerra();
    void falhaNaoDeixaNadaNemInicia_data();
    void falhaNaoDeixaNadaNemInicia();
    void sobraQueNaoSeApagaEhVerificada_data();
    void sobraQueNaoSeApagaEhVerificada();
    void progressoDeDownloadGrande();
    void cliqueDuranteDownloadPedeEspera();

private:
    static constexpr const char *kCaminho = "/tarvimel/download/tarvimel-setup.exe";
    static constexpr const char *kCaminhoSig = "/tarvimel/download/tarvimel-setup.exe.sig";

    // A shell script that writes the marker, followed by `enchimento` bytes it never reads.
    QByteArray instalador(qsizetype enchimento = 0) const;
    // Written by the installer script itself, so its existence tells a started installer from one
    // merely downloaded.
    QString marcador() const { return m_home->filePath(QStringLiteral("instalado.txt")); }
    void servirAssinado(const QByteArray &conteudo);
    QString endereco() const { return m_servidor->base() + QLatin1String(kCaminho); }
    // Nothing was left behind, nothing started, the program goes on.
    void verificarFalha();

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ServidorHttpFixture> m_servidor;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<ChaveTeste> m_chave;
    std::unique_ptr<TfrmUpdateApps> m_frm;
    // Counts calls of the closing callback: 1 is expected after a started installer, 0 after a
    // failure.
    int m_encerrou = 0;
};

QByteArray TstAtualizacaoPrograma::instalador(qsizetype enchimento) const
{
    // The folder's path is part of the script, so the script's length varies from run to run. The
    // path stands in single quotes, and "exit 0" stops the shell before it reaches the padding.
    QByteArray script = QByteArrayLiteral("#!/bin/sh\necho instalado > '") +
                        QFile::encodeName(marcador()) + QByteArrayLiteral("'\nexit 0\n");
    return script + QByteArray(enchimento, '#');
}

void TstAtualizacaoPrograma::servirAssinado(const QByteArray &conteudo)
{
    // The signature covers exactly the bytes passed here. A test that wants a mismatch calls this
    // first and then registers another answer for one of the paths.
    m_servidor->servirArquivo(QLatin1String(kCaminho), conteudo, 200,
                              QByteArrayLiteral("application/octet-stream"));
    m_servidor->servirArquivo(QLatin1String(kCaminhoSig), m_chave->assinar(conteudo), 200,
                              QByteArrayLiteral("application/octet-stream"));
}

void TstAtualizacaoPrograma::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    definirPastaPrograma(m_home->path());
    m_servidor = std::make_unique<ServidorHttpFixture>();
    QVERIFY(m_servidor->rodando());
    m_chave = std::make_unique<ChaveTeste>();
    // The server's address is known once it runs, so this setting has to follow the rodando()
    // check.
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"),
                               m_servidor->base());
    AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("chave_publica"),
                               m_chave->publicaBruta());
    m_msgs = std::make_unique<ScriptedMessages>();
    // Called repeatedly while updateMure is working, this keeps events flowing. A test that
    // installs its own pump replaces this one and has to process events itself.
    instalarBomba([] { QCoreApplication::processEvents(); });
    m_frm = std::make_unique<TfrmUpdateApps>();
    m_encerrou = 0;
    // Stands in for ending the program, which would take the test process with it.
    m_frm->definirEncerramento([this] { ++m_encerrou; });
}

void TstAtualizacaoPrograma::cleanup()
{
    m_frm.reset();
    // Some tests install pumps that capture their own local variables by reference; those locals
    // are gone once the test function has returned.
    instalarBomba({});
    m_msgs.reset();
    m_servidor.reset();
    definirPastaPrograma({});
    m_home.reset();
}

void TstAtualizacaoPrograma::verificarFalha()
{
    // The comparison is with the whole list, so a second error message fails too. A failed check
    // returns from this helper alone, not from the test that called it, so the call belongs at the
    // end of a test.
    QCOMPARE(m_msgs->textos(MsgErro), QStringList{AtualizacaoPrograma::mensagemFalha()});
    QVERIFY(m_msgs->textos(MsgInformacao).isEmpty());
    QVERIFY(!QFile::exists(AtualizacaoPrograma::caminhoInstalador()));
    QVERIFY(!QFile::exists(AtualizacaoPrograma::caminhoTemporario()));
    QVERIFY(!m_frm->isVisible());
    QCOMPARE(m_encerrou, 0);
    // Had anything been started, its marker would be there by now.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(marcador()));
}

void TstAtualizacaoPrograma::assinadoIniciaEEncerra()
{
    // What an earlier run left is replaced by the new download.
    QFile sobra(AtualizacaoPrograma::caminhoInstalador());
    QVERIFY(sobra.open(QIODevice::WriteOnly));
    sobra.write("velho");
    sobra.close();
    const QByteArray conteudo = instalador();
    servirAssinado(conteudo);

    m_frm->updateMure();

    QCOMPARE(m_msgs->textos(MsgErro), QStringList());
    QCOMPARE(m_msgs->textos(MsgInformacao), QStringList{AtualizacaoPrograma::mensagemReinicio()});
    // The script runs in another process and may still be starting when updateMure returns, hence
    // the wait of up to 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marcador()), 10000);
    QCOMPARE(m_encerrou, 1);
    QFile baixado(AtualizacaoPrograma::caminhoInstalador());
    QVERIFY(baixado.open(QIODevice::ReadOnly));
    QCOMPARE(baixado.readAll(), conteudo);
    QVERIFY(baixado.permissions() & QFileDevice::ExeOwner);
    QVERIFY(!QFile::exists(AtualizacaoPrograma::caminhoTemporario()));
    QVERIFY(!m_frm->isVisible());
    QCOMPARE(m_frm->btnAcao->text(), QStringLiteral("Fechar"));
    QCOMPARE(m_frm->lbStatus->text(), QStringLiteral("Processamento concluído!!"));
    QCOMPARE(m_frm->gFileName, endereco());
    // The installer, then its signature; nothing else.
    QStringList caminhos;
    for (const auto &p : m_servidor->pedidos())
        caminhos << p.caminho;
    QCOMPARE(caminhos, (QStringList{QLatin1String(kCaminho), QLatin1String(kCaminhoSig)}));
}

void TstAtualizacaoPrograma::falhaNaoDeixaNadaNemInicia_data()
{
    QTest::addColumn<QString>("caso");
    // The row name is also the value the test branches on. A name that matches no branch would
    // leave the server with nothing to serve.
    for (const char *caso : {"sem assinatura", "adulterado", "assinado por outro", "sem chave",
                             "resposta 404", "erro do servidor", "arquivo curto", "sem servidor"})
        QTest::newRow(caso) << QString::fromLatin1(caso);
}

void TstAtualizacaoPrograma::falhaNaoDeixaNadaNemInicia()
{
    QFETCH(QString, caso);
    // With 2000 bytes of padding, damage to the end of the file leaves the script runnable. If the
    // check let it through, the marker would appear and the test would notice.
    const QByteArray conteudo = instalador(2000);
    const QString caminho = QLatin1String(kCaminho);
    const QString caminhoSig = QLatin1String(kCaminhoSig);
    if (caso == QLatin1String("sem assinatura")) {
        m_servidor->servirArquivo(caminho, conteudo);
    } else if (caso == QLatin1String("adulterado")) {
        servirAssinado(conteudo);
        QByteArray outro = conteudo;
        // The last byte is padding after "exit 0", so the altered script would still write its
        // marker; the signature is what no longer matches.
        outro[outro.size() - 1] = 'x';
        m_servidor->servirArquivo(caminho, outro);
    } else if (caso == QLatin1String("assinado por outro")) {
        const ChaveTeste outra;
        m_servidor->servirArquivo(caminho, conteudo);
        // A well-formed signature of the right bytes, but made with a key other than the
        // configured one.
        m_servidor->servirArquivo(caminhoSig, outra.assinar(conteudo));
    } else if (caso == QLatin1String("sem chave")) {
        servirAssinado(conteudo);
        AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("chave_publica"),
                                   {});
    } else if (caso == QLatin1String("resposta 404")) {
        m_servidor->servirArquivo(caminhoSig, m_chave->assinar(conteudo));
    } else if (caso == QLatin1String("erro do servidor")) {
        servirAssinado(conteudo);
        m_servidor->servirArquivo(caminho, "falhou", 500);
    } else if (caso == QLatin1String("arquivo curto")) {
        // The server announces the whole installer and drops the connection half-way.
        servirAssinado(conteudo);
        // The file is over 2037 bytes, so the half sent is at least 1018 and normally holds the
        // whole working script: a cut file would run if it were started.
        m_servidor->servirEmPedacos(caminho, conteudo, 512, 0, conteudo.size() / 2);
    } else if (caso == QLatin1String("sem servidor")) {
        AjustesInstalacao::definir(QStringLiteral("atualizacao"), QStringLiteral("servidor"), {});
    }

    m_frm->updateMure();
    verificarFalha();
}

void TstAtualizacaoPrograma::sobraQueNaoSeApagaEhVerificada_data()
{
    QTest::addColumn<bool>("assinada");
    QTest::newRow("assinada") << true;
    QTest::newRow("sem assinatura válida") << false;
}

void TstAtualizacaoPrograma::sobraQueNaoSeApagaEhVerificada()
{
    QFETCH(bool, assinada);
    // An installer of an earlier run that cannot be deleted (immutable) is not fetched again:
    // it goes through the same check.
    const QString caminho = AtualizacaoPrograma::caminhoInstalador();
    const QByteArray conteudo = instalador();
    QFile sobra(caminho);
    QVERIFY(sobra.open(QIODevice::WriteOnly));
    sobra.write(conteudo);
    sobra.close();
    // Content and permissions must be set before chattr +i, since an immutable file accepts no
    // change of either.
    sobra.setPermissions(sobra.permissions() | QFileDevice::ExeOwner);
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), caminho}) != 0)
        QSKIP("chattr +i não é possível aqui");
    // Runs on early returns from failed checks too; while the file is immutable, the temporary
    // folder cannot be removed.
    const auto soltar = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), caminho});
    });
    // Both rows serve a genuine signature by the configured key; in the second it belongs to other
    // bytes. The installer's path is not registered, as it should not be requested.
    m_servidor->servirArquivo(QLatin1String(kCaminhoSig),
                              assinada ? m_chave->assinar(conteudo)
                                       : m_chave->assinar(QByteArrayLiteral("outro")));

    m_frm->updateMure();

    QCOMPARE(m_servidor->pedidos().size(), 1);
    QCOMPARE(m_servidor->pedidos().first().caminho, QLatin1String(kCaminhoSig));
    if (assinada) {
        QCOMPARE(m_msgs->textos(MsgErro), QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marcador()), 10000);
        QCOMPARE(m_encerrou, 1);
    } else {
        // verificarFalha does not fit here: it demands that the installer file be gone, and this
        // one cannot be deleted.
        QCOMPARE(m_msgs->textos(MsgErro), QStringList{AtualizacaoPrograma::mensagemFalha()});
        QVERIFY(m_msgs->textos(MsgInformacao).isEmpty());
        QCOMPARE(m_encerrou, 0);
        QTest::qWait(300);
        QVERIFY(!QFile::exists(marcador()));
    }
}

void TstAtualizacaoPrograma::progressoDeDownloadGrande()
{
    const qsizetype tamanho = 12345678;
    // Subtracting the bare script's length makes the total exact whatever the folder's path: a
    // 90-byte script gets 12345588 bytes of padding.
    const QByteArray conteudo = instalador(tamanho - instalador().size());
    QCOMPARE(conteudo.size(), tamanho);
    servirAssinado(conteudo);
    // Pieces of 262144 bytes make 48 of them, enough for the more than 10 distinct progress texts
    // expected below.
    m_servidor->servirEmPedacos(QLatin1String(kCaminho), conteudo, 256 * 1024, 2);

    QList<int> maximos;
    QStringList textos;
    instalarBomba([&] {
        const int maximo = m_frm->Gauge2->maximum();
        // Records a value only when it differs from the last one, so the lists hold changes and
        // not one entry per pump call.
        if (maximos.isEmpty() || maximos.last() != maximo)
            maximos << maximo;
        const QString texto = m_frm->lbDescricao->text();
        if (texto.startsWith(QLatin1String("baixando ")) &&
            (textos.isEmpty() || textos.last() != texto))
            textos << texto;
        QCoreApplication::processEvents();
    });
    m_frm->updateMure();

    QCOMPARE(m_msgs->textos(MsgErro), QStringList());
    QCOMPARE(m_frm->gMaxAtual, qint64(tamanho));
    // The gauge counts in tens of bytes: 12345678 / 10 gives 1234567, the rest dropped.
    QVERIFY(maximos.contains(1234567));
    QVERIFY2(textos.size() > 10, qPrintable(QString::number(textos.size())));
    // A kb here is 1000 bytes: 12345678 gives 12345, where division by 1024 would give 12056.
    QCOMPARE(textos.last(), QStringLiteral("baixando %1: 12345 kb").arg(endereco()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marcador()), 10000);
    QCOMPARE(m_encerrou, 1);
}

void TstAtualizacaoPrograma::cliqueDuranteDownloadPedeEspera()
{
    const QByteArray conteudo = instalador(400000);
    servirAssinado(conteudo);
    m_servidor->servirEmPedacos(QLatin1String(kCaminho), conteudo, 16 * 1024, 5);

    bool clicou = false;
    bool fechou = false;
    bool visivelDepois = false;
    QString botao;
    instalarBomba([&] {
        QCoreApplication::processEvents();
        // Stays 0 until the download's size is known, so the click falls in the middle of the
        // transfer.
        if (m_frm->gMaxAtual == 0)
            return;
        if (!clicou) {
            // Set before the click, because the click and the nested updateMure may run the pump
            // again, and that inner call must not click a second time.
            clicou = true;
            botao = m_frm->btnAcao->text();
            QTest::mouseClick(m_frm->btnAcao, Qt::LeftButton);
            // Asked again meanwhile (the launcher's panel stays clickable), it does not start over.
            m_frm->updateMure();
        } else if (!fechou) {
            // The close box asks the same.
            fechou = true;
            m_frm->close();
            // Read right after close(), since the window is hidden anyway once the update ends.
            visivelDepois = m_frm->isVisible();
        }
    });
    m_frm->updateMure();

    QVERIFY(clicou && fechou);
    QCOMPARE(botao, QStringLiteral("Cancelar"));
    QVERIFY(visivelDepois);
    // Two messages for three attempts: one for the button, one for the close box, none for the
    // nested updateMure.
    QCOMPARE(m_msgs->textos(MsgErro), (QStringList{QStringLiteral("Por favor aguarde o término da "
                                                                  "instalação"),
                                                   QStringLiteral("Por favor aguarde o término da "
                                                                  "instalação")}));
    // The download went on to the end and the installer ran, once.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marcador()), 10000);
    QCOMPARE(m_encerrou, 1);
    // One request for the installer and one for its signature; a second start would have added
    // more.
    QCOMPARE(m_servidor->pedidos().size(), 2);
    QCOMPARE(m_msgs->textos(MsgInformacao).size(), 1);
}

QTEST_MAIN(TstAtualizacaoPrograma)
#include "tst_atualizacaoprograma.moc"
