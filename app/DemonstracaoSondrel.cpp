/*
 * Sets up an IMAP test that is bound to fail and reports when its outcome shows. It writes the
 * redirections and the test request to where the program keeps them, then a timer polls the open
 * windows until the server question is visible.
 */
#include "DemonstracaoSondrel.h"

#include "base/AjustesInstalacao.h"
#include "tester/CLSondrel.h"
#include "tester/TfrmMain.h"
#include "tester/TfrmServidorImap.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

bool demonstrarSondrel(sondrel::TfrmMain &janela, const QString &cena)
{
    if (cena != QLatin1String("sondrel"))
        return false;
    QStringList destinos;
    for (const char *h : {"imap.empresa.com.br:143", "mail.empresa.com.br:143",
                          "imap.empresa.com.br:993", "mail.empresa.com.br:993"})
        destinos << QLatin1String(h) + QStringLiteral(":127.0.0.1:1");
    AjustesInstalacao::definir(QStringLiteral("imap"), QStringLiteral("connect_to"),
                               destinos.join(u','));
    ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoPedido(),
                                   {QStringLiteral("1"), QStringLiteral("IMAP"),
                                    QStringLiteral("contato@empresa.com.br"),
                                    QStringLiteral("exemplo-123")});
    // Owned by the window, so it goes with it. Stopping it at the first sighting keeps later ticks
    // from printing again.
    auto *espera = new QTimer(&janela);
    QObject::connect(espera, &QTimer::timeout, &janela, [espera] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<sondrel::TfrmServidorImap *>(w) && w->isVisible()) {
                espera->stop();
                std::puts("sondrel: demonstração pronta");
                std::fflush(stdout);
            }
        }
    });
    espera->start(200);
    return true;
}
