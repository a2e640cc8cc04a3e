#pragma once

#include <QByteArray>
#include <QString>
#include <curl/curl.h>
#include <memory>

// libcurl set up the way every request of the program wants it: time-outs, redirects, and
// certificates checked against the system store plus the optional CA file of the installation
// settings (group "rede", key "ca_arquivo").

// Starts libcurl once per process; every CurlEasy does it for you.
void iniciarCurl();

// One easy handle, owned. A new one per request keeps requests independent of each other.
class CurlEasy {
public:
    // Throws ErroTarvimel when libcurl cannot make a handle.
    CurlEasy();
    CURL *handle() const { return m_handle.get(); }

    // Sets the URL and the common options. Later options may be added through handle().
    void preparar(const QString &url, long conectarMs = 5000, long leituraSegundos = 5);
    // Runs the request, collecting the body. Throws ErroTarvimel naming the URL when the
    // transfer fails or the server answers with a status of 400 or more.
    QByteArray executar();
    long status() const { return m_status; }

    // The URL as it may be shown: no user name, password or query.
    static QString urlParaExibir(const QString &url);

private:
    struct Liberar {
        void operator()(CURL *c) const { curl_easy_cleanup(c); }
    };
    static size_t receber(char *dados, size_t tamanho, size_t n, void *destino);

    std::unique_ptr<CURL, Liberar> m_handle;
    QByteArray m_url;
    QByteArray m_caArquivo;
    QByteArray m_caPasta;
    QByteArray m_corpo;
    char m_erro[CURL_ERROR_SIZE] = {};
    long m_status = 0;
};

// GET of a URL; the body as text (UTF-8). Throws ErroTarvimel naming the URL.
QString httpGet(const QString &url);
