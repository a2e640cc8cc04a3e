#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <functional>

// The colours of the lines of the account log. Padrao is the list's own text colour.
enum class CorLog { Padrao, Verde, Laranja, Marrom, Vermelho, Marinho, Fucsia };

// 0xRRGGBB of a colour; Padrao gives 0 (the window keeps its own colour for it).
quint32 rgbDaCor(CorLog cor);

// Receives one line of the account log; the window shows it as linhaDoLog gives it.
using FuncaoLogConta = std::function<void(const QString &texto, CorLog cor)>;

// "15/12/2026 10:00 - texto": the line with its date and time, as the log shows it.
QString linhaDoLog(const QString &texto, const QDateTime &quando);
