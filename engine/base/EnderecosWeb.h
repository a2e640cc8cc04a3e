#pragma once

#include <QString>

// Web addresses kept in the installation settings (the product's site, the tutorials, the
// documentation), opened with the desktop's browser.

// Opens the address of a setting. Nothing fails silently: an empty setting tells which key to
// fill in, and an address the desktop cannot open is shown so the user can copy it. `nome` is
// how the user knows the link ("Tutoriais"). True when the browser took the address.
bool abrirEnderecoDoAjuste(const QString &grupo, const QString &chave, const QString &nome);
