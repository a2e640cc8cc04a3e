// tarvimel: the desktop program.
#include "Demonstracao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Idioma.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "dataview/TfrmExport.h"
#include "mail/TfrmContas.h"
#include "mail/TfrmMensagens.h"
#include "shell/DialogosMensagem.h"
#include "shell/TfrmInput.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmPrincipal.h"
#include "shell/TfrmProgress.h"
#include "shell/TfrmSplash.h"
#include "storage/ArquivosPadrao.h"
#include "storage/TdtmPrincipal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <memory>

// The modules and windows are locals of main, destroyed in reverse order, so each must be declared
// after those it refers to.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvimel"));
    usarPortuguesDoBrasil(app);
    // Code that calls the pump during long work lets the windows repaint and react. Event handlers
    // may therefore run in the middle of that work.
    instalarBomba([] { QCoreApplication::processEvents(); });
    instalarDesktop([](const QString &alvo) {
        // An existing path is opened as a local file; parsed as a URL, it would lack the file
        // scheme. Anything else is taken as a URL.
        const QUrl url = QFileInfo::exists(alvo) ? QUrl::fromLocalFile(alvo) : QUrl(alvo);
        return QDesktopServices::openUrl(url);
    });
    DialogosMensagem mensagens;
    const QString demo = qEnvironmentVariable("TARVIMEL_DEMO");
    if (!demo.isEmpty())
        instalarServicoMensagens(nullptr);

    // The shipped lists and dictionary go into the program folder when missing.
    try {
        instalarArquivosPadrao();
    } catch (const ErroTarvimel &e) {
        // Start-up goes on after this failure, while a TdtmPrincipal that cannot be built ends the
        // program with status 1.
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
    TfrmContas frmContas(*dtmPrincipal);
    // Declared empty before frmMain, whose callback captures it by reference, and filled after it,
    // because it needs frmMain's dtm() and sync(). It must be filled before that callback can run.
    std::unique_ptr<TfrmMensagens> frmMensagens;
    TfrmMain frmMain(*dtmPrincipal, &frmSplash,
                     [&frmContas, &frmMensagens](TfrmMain *launcher) -> QWidget * {
                         auto *espaco = new TfrmPrincipal(launcher->dtm(), launcher->sync(),
                                                          launcher->http(), launcher);
                         espaco->setAbrirContas([&frmContas] { frmContas.mostrar(); });
                         espaco->setAbrirMensagens([&frmMensagens] { frmMensagens->abrir(); });
                         return espaco;
    });
    frmSplash.show();
    TfrmProgress frmProgress;
    instalarProgresso(&frmProgress);
    TfrmInput frmInput;
    frmMensagens = std::make_unique<TfrmMensagens>(frmMain.dtm(), frmMain.sync());
    frmMensagens->setAbrirContas([&frmContas] { frmContas.mostrar(); });
    // The account count follows the accounts window.
    QObject::connect(&frmContas, &TfrmContas::fechada, frmMensagens.get(),
                     &TfrmMensagens::atualizarDadosEmails);
    frmMensagens->setAbrirDataView([](const QStringList &titulos, const QList<QStringList> &linhas) {
        ListGrid grade;
        grade.setColCount(int(titulos.size()));
        // Row 0 holds the titles; the data rows are appended below it, each at the index
        // acrescentarLinhaResultado returns.
        grade.setRow(0, titulos);
        for (const QStringList &l : linhas)
            grade.setRow(acrescentarLinhaResultado(grade), l);
        auto *frm = new TfrmExport;
        frm->carregarGrid(grade);
        frm->show();
    });

    frmMain.show();
    if (!demo.isEmpty() && !demonstrar(frmMain, demo))
        std::fprintf(stderr, "tarvimel: TARVIMEL_DEMO desconhecida: %s\n", qPrintable(demo));
    const int r = app.exec();
    frmMensagens.reset(); // before the launcher whose collaboration client it uses
    // frmProgress is a local about to be destroyed, so the installed pointer must not outlive it.
    instalarProgresso(nullptr);
    return r;
}
