// sondrel: the account tester the main program starts to find an account's IMAP settings.
#include "DemonstracaoSondrel.h"
#include "base/Ambiente.h"
#include "base/Idioma.h"
#include "tester/ServicoMensagensSondrel.h"
#include "tester/TfrmMain.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QUrl>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("sondrel"));
    usarPortuguesDoBrasil(app);
    // The run's thread asks for pages too (the providers' advice): they open on this thread.
    instalarDesktop([&app](const QString &endereco) {
        QMetaObject::invokeMethod(
            &app, [endereco] { QDesktopServices::openUrl(QUrl(endereco)); }, Qt::QueuedConnection);
        return true;
    });

    sondrel::TfrmMain frmMain;
    sondrel::ServicoMensagensSondrel mensagens(&frmMain);
    QObject::connect(&frmMain, &sondrel::TfrmMain::encerrado, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    frmMain.show();
    const QString demo = qEnvironmentVariable("TARVIMEL_DEMO");
    if (!demo.isEmpty() && !demonstrarSondrel(frmMain, demo))
        std::fprintf(stderr, "sondrel: TARVIMEL_DEMO desconhecida: %s\n", qPrintable(demo));
    return app.exec();
}
