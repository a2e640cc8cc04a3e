#pragma once

#include <QString>

// This build of the program; the update server publishes the newest and the lowest allowed.
inline constexpr int kBuild = 651;

// The update server: its base address is an installation setting (group "atualizacao", key
// "servidor"); empty means there is none and every online step is skipped quietly.
namespace ServidorAtualizacao {
QString base();
// The address of a document of its download folder, e.g. "buildatual.txt"; empty without a
// server.
QString documento(const QString &nome);
// The product's site (a setting too).
QString site();
} // namespace ServidorAtualizacao
