#pragma once

#include <QString>

// What a DNS query for the MX records of a domain found out.
enum class ResultadoMx {
    Tem,         // at least one real mail exchanger
    NaoTem,      // the name does not exist, has no MX record, or publishes a null MX
    NaoPossivel, // no verdict: time-out, server failure, refusal or any other error
};

// Asks DNS for the MX records of `dominio`. The servers are those of the system's resolver
// configuration, unless the installation setting [dns] servers names others (a
// comma-separated list of address:port, for tests). The whole query is bounded to a few
// seconds. Blocks the calling thread meanwhile.
ResultadoMx temRegistroMX(const QString &dominio);
// The same, also leaving the c-ares status of the query in `statusAres` (ARES_SUCCESS,
// ARES_ENOTFOUND, ARES_ETIMEOUT...), for tests and diagnostics.
ResultadoMx consultarRegistroMX(const QString &dominio, int &statusAres);

// The name of a result, for messages and test output.
QString textoResultadoMx(ResultadoMx r);
