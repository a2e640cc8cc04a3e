#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <curl/curl.h>
#include <functional>
#include <memory>
#include <utility>

class QIODevice;

// libcurl set up the way every request of the program wants it: time-outs, redirects, and
// certificates checked against the system store plus the optional CA file of the installation
// settings (group "rede", key "ca_arquivo").

// Starts libcurl once per process; every CurlEasy does it for you.
void iniciarCurl();

// What a failed transfer means, in words for the user ("o servidor não respondeu a tempo").
QString motivoCurl(CURLcode codigo);

// Certificates checked against the system store plus the optional CA file of the installation
// settings. Keeps the paths it hands libcurl, so it lives as long as the handle it set up.
class CertificadosCurl {
public:
    // Throws ErroTarvimel when the installation settings cannot be read.
    void aplicar(CURL *c);

private:
    QByteArray m_caArquivo;
    QByteArray m_caPasta;
};

// One easy handle, owned. A new one per request keeps requests independent of each other.
class CurlEasy {
public:
    // Throws ErroTarvimel when libcurl cannot make a handle.
    CurlEasy();
    // libcurl keeps pointers into the object, so it stays where it was made.
    CurlEasy(const CurlEasy &) = delete;
    CurlEasy &operator=(const CurlEasy &) = delete;
    CURL *handle() const { return m_handle.get(); }

    // Sets the URL and the common options, and makes the request a GET that keeps its body
    // again. Later options may be added through handle(). The request fails when connecting
    // takes longer than conectarMs, or when no byte moves for leituraSegundos from the moment
    // it was sent or from the last byte.
    void preparar(const QString &url, long conectarMs = 5000, long leituraSegundos = 5);
    // After preparar: makes the request a multipart/form-data POST of these text fields, in
    // this order, each value as UTF-8.
    void definirFormulario(const QList<std::pair<QString, QString>> &campos);
    // After preparar: the body goes to this device as it arrives instead of being kept; a
    // failed write stops the transfer.
    void definirDestino(QIODevice *destino);
    // Told the bytes received so far and the announced size (0 when unknown) while a transfer
    // runs. Stays with the handle for all its later requests; an empty function stops it.
    using FuncaoProgresso = std::function<void(qint64 recebidos, qint64 total)>;
    void definirProgresso(FuncaoProgresso progresso);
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
    struct LiberarMime {
        void operator()(curl_mime *m) const { curl_mime_free(m); }
    };
    static size_t receber(char *dados, size_t tamanho, size_t n, void *eu);
    static int informarProgresso(void *eu, curl_off_t total, curl_off_t recebidos, curl_off_t,
                                 curl_off_t);

    std::unique_ptr<CURL, Liberar> m_handle;
    // After the handle, so a form is released while the handle still exists.
    std::unique_ptr<curl_mime, LiberarMime> m_formulario;
    QIODevice *m_destino = nullptr;
    FuncaoProgresso m_progresso;
    std::chrono::seconds m_leitura{5};
    std::chrono::steady_clock::time_point m_inicio;
    std::chrono::steady_clock::time_point m_ultimoDado;
    curl_off_t m_recebidos = 0;
    curl_off_t m_enviados = 0;
    bool m_esgotado = false; // the read time-out ended the transfer
    QByteArray m_url;
    CertificadosCurl m_certificados;
    QByteArray m_corpo;
    char m_erro[CURL_ERROR_SIZE] = {};
    long m_status = 0;
};

// GET of a URL; the body as text (UTF-8). Throws ErroTarvimel naming the URL.
QString httpGet(const QString &url);
