#pragma once

#include <QString>

namespace sondrel {
class TfrmMain;
}

// TARVIMEL_DEMO=sondrel (scripts/screenshot.sh): a real test of an address whose servers do not
// answer, every candidate redirected to a closed port of loopback (so nothing leaves the
// machine); once every attempt has failed and the server question is on the screen, prints
// "sondrel: demonstração pronta". False for a scene it does not know.
bool demonstrarSondrel(sondrel::TfrmMain &janela, const QString &cena);
