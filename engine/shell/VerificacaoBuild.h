#pragma once

#include <QString>
#include <functional>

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

struct ResultadoBuild {
    bool novaVersao = false;  // a newer build is published
    bool desabilitada = false; // this build is below the lowest allowed
};

// GET with the launcher's client: redirects followed, browser-like headers, and time-outs so a
// server that does not answer cannot hold start-up for more than a few seconds.
QString buscarDocumentoAtualizacao(const QString &url);

// Reads "buildatual.txt" and then "buildminimo.txt"; the first failure (no server, no
// connection, an HTTP error, a text that is not a whole number) ends the check silently and
// keeps what was found before it.
ResultadoBuild verificarBuild(const std::function<QString(const QString &)> &buscar =
                                  buscarDocumentoAtualizacao);

// The message shown when this build may no longer run.
QString mensagemBuildDesabilitada();

// "Versão 2023 - Build 651".
QString textoVersao();
// What the launcher shows: the release notes of the update server, or, when they cannot be
// fetched (no server, offline, an empty answer), the page shipped with the program.
QString
notasDaVersao(const std::function<QString(const QString &)> &buscar = buscarDocumentoAtualizacao);
// The shipped page: what the program is and does, its version and its command line.
QString paginaInicial();
