/*
 * Brings the running program to one named scene by working its own windows and buttons, then
 * prints a ready line on standard output. demonstrar checks the name and puts itself off until the
 * launcher has started and its database is open; montarCena then builds the scene, handing
 * accounts and saved messages to cenaContas and mostrarRetornos. The later scenes share a path:
 * the workspace opens, the sample list is loaded and validated, and a page is chosen, so the order
 * of the steps matters. If the workspace or the accounts window is not found, the scene ends
 * without the ready line.
 */
#include "Demonstracao.h"

#include "base/Ambiente.h"
#include "dataview/TfrmExport.h"
#include "listeditor/TfrmLista.h"
#include "mail/ClassificacaoRetorno.h"
#include "mail/NegConta.h"
#include "mail/TfrmContas.h"
#include "mail/TfrmMensagens.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmPrincipal.h"
#include "storage/TdtmPrincipal.h"
#include "tools/TfrmUpdateApps.h"
#include "validation/TfrmTarvimel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

// demonstrar refuses a name that is not listed here, so a new scene needs an entry as well as its
// steps in montarCena. "lista" has no branch of its own there: it passes through the common steps
// and stops at the final ready line.
const QStringList kCenas{QStringLiteral("lancador"),    QStringLiteral("lista"),
                         QStringLiteral("grandes"),     QStringLiteral("configuracoes"),
                         QStringLiteral("validos"),     QStringLiteral("invalidos"),
                         QStringLiteral("colaboracao"), QStringLiteral("massa"),
                         QStringLiteral("atualizacao"), QStringLiteral("exportacao"),
                         QStringLiteral("contas"),      QStringLiteral("contas-avancadas"),
                         QStringLiteral("retornos"),    QStringLiteral("ferramentas")};

// Flushed at once because output sent to a pipe or a file is held in a block, and the program goes
// on running after this line; a script waiting for it would see nothing.
void pronta()
{
    std::puts("tarvimel: demonstração pronta");
    std::fflush(stdout);
}

// The sample list many times over, so a bulk run lasts long enough to be seen.
QString listaGrande(const QString &amostra)
{
    const QString caminho = caminhoPrograma(QStringLiteral("dados/lista-grande.txt"));
    QFile entrada(amostra);
    QFile saida(caminho);
    // Opening with WriteOnly empties the file first, so a list left by an earlier run is replaced
    // and the size stays at 1000 copies of the sample.
    if (entrada.open(QIODevice::ReadOnly) && saida.open(QIODevice::WriteOnly)) {
        const QByteArray linhas = entrada.readAll();
        for (int i = 0; i < 1000; ++i)
            saida.write(linhas);
    }
    return caminho;
}

// Two accounts of a small company, the second one switched off, in the accounts window; the
// second scene shows the settings page of the first with everything unfolded.
void cenaContas(TfrmMain &launcher, TfrmPrincipal *espaco, bool avancadas)
{
    NegConta neg(launcher.dtm());
    const auto conta = [](const char *email, const char *servidor, const char *porta,
                          const char *tls) {
        CLContas c;
        c.email = QLatin1String(email);
        c.senha = QStringLiteral("exemplo-123");
        c.ImapServidor = QLatin1String(servidor);
        c.ImapPorta = QLatin1String(porta);
        c.ImapNomeUsuario = c.email;
        // Decoded as UTF-8, unlike the fields above, because "TLS implícito" holds an accented
        // letter that takes two bytes; read as Latin-1 it would become two wrong characters.
        c.ImapUsarTLS = QString::fromUtf8(tls);
        c.ImapTipoAutenticacao = QStringLiteral("Padrão");
        c.ImapVersaoIp = QStringLiteral("IPV4");
        c.ImapModoSSL = QStringLiteral("Não definido");
        c.ImapMetodoSSL = QStringLiteral("TLSv1_2");
        return c;
    };
    neg.newContaSave(
        conta("contato@empresa.com.br", "imap.empresa.com.br", "993", "TLS implícito"));
    neg.newContaSave(conta("vendas@empresa.com.br", "mail.empresa.com.br", "143", "TLS explícito"));
    // Switches off the account in the second row (index 1) of the query, finding its id through
    // the column's name rather than a fixed position. The id that was selected beforehand is
    // selected again afterwards. With no account selected the whole step is skipped.
    if (const auto id = launcher.dtm().contaSelecionada()) {
        const auto contas = launcher.dtm().consultarContas();
        const int iId = int(contas.colunas.indexOf(QStringLiteral("id_conta")));
        launcher.dtm().definirContaAtiva(contas.linhas.value(1).value(iId).toLongLong(), false);
        launcher.dtm().selecionarConta(*id);
    }
    espaco->btnConfigurarContas->click();
    TfrmContas *contas = nullptr;
    // The click hands back no pointer, so the window is looked for among the top-level ones. The
    // loop does not stop at the first match: with several, the last one is used.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *c = qobject_cast<TfrmContas *>(w))
            contas = c;
    }
    if (!contas)
        return;
    contas->carregarSelecionada();
    if (avancadas) {
        contas->pgcContas->setCurrentIndex(TfrmContas::PaginaAvancadas);
        contas->ckbMostrarAvancadas->setChecked(true);
    }
    pronta();
}

// The messages window: the negative base holds what the saved messages of "dados/retornos"
// gave (classified as tarvimel-cli bounces does), and a check run over an account whose
// server does not answer has just ended.
void mostrarRetornos(TfrmMain &launcher, TfrmPrincipal &espaco)
{
    TdtmPrincipal &dtm = launcher.dtm();
    const QString conta = QStringLiteral("contato@minhaempresa.com.br");
    QStringList erros;
    // Each message is classified and stored as it is read, before the messages window is asked
    // for, so the base is already filled when that window appears.
    lerMensagensSalvas(
        caminhoPrograma(QStringLiteral("dados/retornos")),
        [&](const QString &, const MensagemLida &m) {
            armazenarRetorno(dtm, classificarRetorno(m, conta), conta, 0);
        },
        &erros);
    CLContas c;
    c.email = conta;
    // Port 1 of the loopback address, where normally nothing listens: the connection attempt fails
    // on this machine and no traffic goes out to a real server.
    c.ImapServidor = QStringLiteral("127.0.0.1");
    c.ImapPorta = QStringLiteral("1");
    c.ImapNomeUsuario = conta;
    c.ImapUsarTLS = QStringLiteral("Sem suporte a TLS");
    c.ImapTipoAutenticacao = QStringLiteral("Padrão");
    c.ImapVersaoIp = QStringLiteral("IPV4");
    c.ImapModoSSL = QStringLiteral("Não definido");
    c.ImapMetodoSSL = QStringLiteral("TLSv1_2");
    // Saved before the buttons below are clicked, so that the check has this account to work on.
    NegConta(dtm).newContaSave(c);
    espaco.btnConfiguracoes->click();
    espaco.btnBaixarErros->click();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *mensagens = qobject_cast<TfrmMensagens *>(w)) {
            mensagens->move(40, 40);
            mensagens->btnChecar->click();
        }
    }
    pronta();
}

void montarCena(TfrmMain &launcher, const QString &cena)
{
    if (cena == QLatin1String("lancador")) {
        pronta();
        return;
    }
    // Needs only the launcher, so it is handled before the workspace is opened, as "lancador" is.
    if (cena == QLatin1String("atualizacao")) {
        // Half-way through a 12 MB installer, as the window's own progress event leaves it.
        launcher.pnUpdate->show();
        TfrmUpdateApps &janela = launcher.frmUpdateApps();
        janela.zerarProgresso(QStringLiteral("Tarvimel"), QStringLiteral("Baixando atualização..."),
                              0, 1, {});
        janela.stepTotal(1);
        janela.gFileName = QStringLiteral(
            "https://atualizacao.tarvimel.example/tarvimel/download/tarvimel-setup.exe");
        janela.show();
        // The byte counts are passed in by hand: 6172839 is exactly half of 12345678, so the
        // progress stands at 50%. It comes after zerarProgresso and stepTotal, which would
        // otherwise act on progress already shown.
        janela.dadosRecebidos(6172839, 12345678);
        pronta();
        return;
    }
    launcher.abrirEspaco();
    // The cast gives null when there is no workspace or it is of another type; everything below
    // uses this pointer.
    auto *espaco = qobject_cast<TfrmPrincipal *>(launcher.espaco());
    if (!espaco)
        return;
    espaco->move(10, 10);
    TfrmTarvimel *validacao = espaco->frmTarvimel();
    // Unticked before a run is started below; done after btnValidar is clicked, it would come too
    // late for that run.
    validacao->ckbTesteMX->setChecked(false);
    const QString lista = caminhoPrograma(QStringLiteral("dados/lista-exemplo.txt"));

    // The prefix catches both "contas" and "contas-avancadas"; no other scene name starts with it.
    if (cena.startsWith(QLatin1String("contas"))) {
        cenaContas(launcher, espaco, cena == QLatin1String("contas-avancadas"));
        return;
    }
    if (cena == QLatin1String("retornos")) {
        mostrarRetornos(launcher, *espaco);
        return;
    }
    if (cena == QLatin1String("massa")) {
        espaco->btnGrandes->click();
        espaco->adicionarArquivoMassa(listaGrande(lista));
        // Slowed down so the board is caught while the run goes; the scene is ready once the
        // board has been painted.
        instalarBomba([] {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        });
        // Started before the run because iniciarValidacaoMassa may keep control while it works;
        // the timer then fires from the processEvents call above. At 5 ms of sleep a call, at most
        // 300 calls fit into these 1500 ms, so the list must be long enough to outlast them.
        QTimer::singleShot(1500, espaco, &pronta);
        espaco->iniciarValidacaoMassa();
        return;
    }

    espaco->soltarArquivos({lista});
    if (cena == QLatin1String("ferramentas")) {
        espaco->frmLista()->abrirNomes();
        pronta();
        return;
    }
    if (cena == QLatin1String("exportacao")) {
        TfrmExport *frm = espaco->frmLista()->exportarUtilitarios();
        frm->move(60, 60);
        pronta();
        return;
    }
    espaco->abrirValidacao();
    // Puts the window 10 pixels from the right edge, frame included. On a screen whose available
    // area ends at x = 1919, a window 500 wide goes to 1919 - 500 - 10 = 1409. Without a screen it
    // stays where it is.
    if (const QScreen *tela = validacao->screen())
        validacao->move(tela->availableGeometry().right() - validacao->frameGeometry().width() - 10,
                        10);
    validacao->btnValidar->click();
    espaco->adicionarArquivoMassa(lista);
    if (cena == QLatin1String("grandes"))
        espaco->btnGrandes->click();
    else if (cena == QLatin1String("configuracoes"))
        espaco->btnConfiguracoes->click();
    else if (cena == QLatin1String("validos") || cena == QLatin1String("invalidos")) {
        // Closed only after btnValidar has been clicked above, as the result page chosen next
        // shows what that run produced.
        validacao->close();
        espaco->frmLista()->pgcDados->setCurrentIndex(
            cena == QLatin1String("validos") ? EditorLista::Validos : EditorLista::Invalidos);
    } else if (cena == QLatin1String("colaboracao")) {
        validacao->close();
        espaco->btnConfiguracoes->click();
        espaco->btnColaboracao->click();
    }
    pronta();
}

} // namespace

bool demonstrar(TfrmMain &launcher, const QString &cena)
{
    if (!kCenas.contains(cena))
        return false;
    // The launcher opens the database during its first show, pumping messages meanwhile.
    if (!launcher.gJaRodou || !launcher.dtm().aberto()) {
        // The scene name is captured by copy, since the caller's string may be gone when the timer
        // fires. The launcher is captured by reference but is also the timer's context object, so
        // the call is dropped if it is destroyed first. True here means the scene was accepted,
        // not that it is on the screen.
        QTimer::singleShot(50, &launcher, [&launcher, cena] { demonstrar(launcher, cena); });
        return true;
    }
    montarCena(launcher, cena);
    return true;
}
