#pragma once

#include "CurlHttp.h"

#include <QString>
#include <QStringList>

// The HTTP layer of the collaboration service and the update checks. Every request waits at
// most 5000 ms to connect and 5000 ms for each read, and checks certificates (see CurlEasy).
//
// A caller may lend its own client for the next request (gHttp, gUsarHttp), so that request
// goes through the lender's progress function; the loan covers that one request and the layer
// never frees the lent client.
class CLNegHttp {
public:
    static constexpr long kConectarMs = 5000;
    static constexpr long kLeituraSegundos = 5;

    // Lent client, not owned; used by the next request while gUsarHttp is true.
    CurlEasy *gHttp = nullptr;
    bool gUsarHttp = false;

    // Lends a client for the next request.
    void emprestar(CurlEasy *cliente)
    {
        gHttp = cliente;
        gUsarHttp = cliente != nullptr;
    }

    // Lists of "name=value" lines, as requests and config.txt are built (names ignore case).
    // The value of the first line of that name; empty when there is none.
    static QString valorCampo(const QStringList &campos, const QString &nome);
    // Replaces the first line of that name or appends one; an empty value removes the line. A
    // line break has no place in a line, so one in the value becomes a blank.
    static void definirCampo(QStringList &campos, const QString &nome, const QString &valor);

    // POST of the field lines as multipart/form-data; the answer as text (UTF-8). Each line
    // gives a field: the name before the first "=", the value after it, both trimmed; a field
    // whose value is empty is not sent. Throws ErroTarvimel naming the URL (no connection,
    // time-out, HTTP status of 400 or more). Ends any loan, also when it fails.
    QString navegarHTTPPost(const QString &url, const QStringList &params);
    QString IDHttpPost(const QString &url, const QStringList &dados);

    // GET through a client of its own; the answer as text. Throws ErroTarvimel naming the URL.
    QString navegarHTTP(const QString &url);
    QString IDHttpNavegar(const QString &url);

    // GET into the file destino, replacing it only when the whole body arrived: the body goes
    // to a temporary file that is then renamed, so a failed download leaves whatever was there
    // before. Goes through a lent client like a POST does. False on any failure.
    bool IDHttpDownload(const QString &url, const QString &destino);

private:
    template <typename Pedido> auto comCliente(Pedido &&pedido);
};
