// tarvimel: the desktop program.
#include "shell/Ambiente.h"
#include "shell/DialogosMensagem.h"
#include "shell/Erro.h"
#include "shell/Mensagens.h"
#include "shell/TfrmInput.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmPrincipal.h"
#include "shell/TfrmProgress.h"
#include "shell/TfrmSplash.h"
#include "storage/ArquivosPadrao.h"
#include "storage/TdtmPrincipal.h"
#include "validation/TfrmTarvimel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// TARVIMEL_DEMO=0, 1 or 2 (used by scripts/screenshot.sh to show the program without anyone at
// the desktop): once the launcher has started, opens the workspace on that page with
// "dados/lista-exemplo.txt" of the program folder loaded and validated (MX test off, so no DNS
// query leaves the machine), queues the same file on the bulk page, and prints one line on
// standard output. Messages go to standard error meanwhile.
void demonstrar(TfrmMain &launcher, int pagina)
{
    // The launcher opens the database during its first show, pumping messages meanwhile.
    if (!launcher.gJaRodou || !launcher.dtm().aberto()) {
        QTimer::singleShot(50, &launcher, [&launcher, pagina] { demonstrar(launcher, pagina); });
        return;
    }
    launcher.abrirEspaco();
    auto *espaco = qobject_cast<TfrmPrincipal *>(launcher.espaco());
    if (!espaco)
        return;
    espaco->move(10, 10);
    TfrmTarvimel *validacao = espaco->frmTarvimel();
    validacao->listas().carregarTodas();
    validacao->ckbTesteMX->setChecked(false);
    const QString lista = caminhoPrograma(QStringLiteral("dados/lista-exemplo.txt"));
    espaco->soltarArquivos({lista});
    espaco->abrirValidacao();
    if (const QScreen *tela = validacao->screen())
        validacao->move(tela->geometry().width() - validacao->frameGeometry().width() - 10, 10);
    validacao->btnValidar->click();
    espaco->adicionarArquivoMassa(lista);
    QPushButton *botoes[] = {espaco->btnClassico, espaco->btnGrandes, espaco->btnConfiguracoes};
    botoes[std::clamp(pagina, 0, 2)]->click();
    std::puts("tarvimel: demonstração pronta");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvimel"));
    instalarBomba([] { QCoreApplication::processEvents(); });
    instalarDesktop([](const QString &alvo) {
        const QUrl url = QFileInfo::exists(alvo) ? QUrl::fromLocalFile(alvo) : QUrl(alvo);
        QDesktopServices::openUrl(url);
    });
    DialogosMensagem mensagens;
    bool demoOk = false;
    const int demo = qEnvironmentVariableIntValue("TARVIMEL_DEMO", &demoOk);
    if (demoOk)
        instalarServicoMensagens(nullptr);

    // The shipped lists and dictionary go into the program folder when missing.
    try {
        instalarArquivosPadrao();
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }

    // The long-lived modules and windows, in start-up order.
    std::unique_ptr<TdtmPrincipal> dtmPrincipal;
    try {
        dtmPrincipal = std::make_unique<TdtmPrincipal>();
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return 1;
    }
    TfrmSplash frmSplash;
    TfrmMain frmMain(*dtmPrincipal, &frmSplash, [](TfrmMain *launcher) -> QWidget * {
        return new TfrmPrincipal(launcher->dtm(), launcher->sync(), launcher->http(), launcher);
    });
    frmSplash.show();
    TfrmProgress frmProgress;
    instalarProgresso(&frmProgress);
    TfrmInput frmInput;

    frmMain.show();
    if (demoOk)
        QTimer::singleShot(0, &frmMain, [&frmMain, demo] { demonstrar(frmMain, demo); });
    const int r = app.exec();
    instalarProgresso(nullptr);
    return r;
}
