#pragma once

#include <QStringList>

// The files the program ships (default filter lists, name dictionary) travel inside it as
// resources under ":/padrao/config" and are copied into "dados/config" of the program folder.

// Names of the shipped files, in alphabetical order.
QStringList arquivosPadrao();

// Creates "dados", "dados/config" and "dados/listas" and copies each shipped file that is
// missing there. An existing file is never touched, so the user's edits survive. Throws
// ErroTarvimel naming the folder or file that failed.
void instalarArquivosPadrao();
