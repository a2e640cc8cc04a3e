#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

// The colours of the lines of the account log. Padrao is the list's own text colour.
enum class CorLog { Padrao, Verde, Laranja, Marrom, Vermelho, Marinho, Fucsia };

// 0xRRGGBB of a colour; Padrao gives 0 (the window keeps its own colour for it).
quint32 rgbDaCor(CorLog cor);

// Receives one line of the account log; the window adds the date and time.
using FuncaoLogConta = std::function<void(const QString &texto, CorLog cor)>;
