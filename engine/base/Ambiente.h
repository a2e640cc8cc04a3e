#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

// Where the program keeps its files, how long loops keep the windows alive, and what
// "today" is. Each is a small injectable function so tests can fix them.

// The program folder: TARVIMEL_HOME when set, else the folder of the executable.
QString pastaPrograma();
// A path inside the program folder; `relativo` uses "/" ("dados/config/x.filter").
QString caminhoPrograma(const QString &relativo);
// Tests point the program at a folder of their own; an empty text restores the default.
void definirPastaPrograma(const QString &pasta);

// Processes pending window messages in the program; does nothing in programs without windows.
void bombear();
void instalarBomba(std::function<void()> bomba);

// Opens a folder or a page with the desktop's own program. False when it could not be opened:
// no desktop was installed (the command line) or the desktop has no program for it.
bool abrirNoDesktop(const QString &caminhoOuEndereco);
void instalarDesktop(std::function<bool(const QString &)> abridor);

QDate hoje();
QDateTime agora();
// Replaces the clock; an empty function restores the system clock.
void instalarRelogio(std::function<QDateTime()> relogio);
