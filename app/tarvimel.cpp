// tarvimel: the desktop program.
#include "shell/Ambiente.h"
#include "shell/DialogosMensagem.h"
#include "shell/TfrmProgress.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarvimel"));
    instalarBomba([] { QCoreApplication::processEvents(); });

    DialogosMensagem mensagens;
    TfrmProgress frmProgress;
    instalarProgresso(&frmProgress);

    // The launcher window is not part of this build yet; the program has nothing to open.
    return 0;
}
