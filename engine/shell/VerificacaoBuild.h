#pragma once

#include "base/ServidorAtualizacao.h"

#include <QString>
#include <functional>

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
