/*
 * Runs HTTP and HTTPS requests on one libcurl easy handle and turns failures into ErroTarvimel
 * with a text in Portuguese. A request starts with preparar, may then get a form or a destination
 * device, and ends in executar, which blocks until the transfer is over. Meanwhile libcurl calls
 * receber with body bytes and informarProgresso to watch the read time-out; both reach the object
 * through the pointer preparar registered. preparar has to come first each time, because it drops
 * the previous form, destination, body and status.
 */
#include "CurlHttp.h"

#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"

#include <QDir>
#include <QIODevice>
#include <QUrl>
#include <algorithm>
#include <mutex>
#include <utility>

// The phrases start in lower case and carry no full stop because executar sets them after a colon
// and closes the sentence itself.
QString motivoCurl(CURLcode codigo)
{
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o endereço do servidor não foi encontrado");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("o servidor recusou a conexão ou está inacessível");
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("o servidor não respondeu a tempo");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("o certificado de segurança do servidor não pôde ser verificado");
    case CURLE_SSL_CONNECT_ERROR: return QStringLiteral("a conexão segura falhou");
    case CURLE_TOO_MANY_REDIRECTS: return QStringLiteral("redirecionamentos demais");
    case CURLE_UNSUPPORTED_PROTOCOL: return QStringLiteral("o endereço não é http nem https");
    case CURLE_URL_MALFORMAT: return QStringLiteral("o endereço é inválido");
    // Also what a transfer ends with when receber reports a short write to the destination device.
    case CURLE_WRITE_ERROR: return QStringLiteral("os dados recebidos não puderam ser gravados");
    case CURLE_LOGIN_DENIED: return QStringLiteral("o servidor recusou o acesso");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("o servidor não oferece conexão segura (STARTTLS)");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return QStringLiteral("a conexão com o servidor caiu");
    case CURLE_WEIRD_SERVER_REPLY: return QStringLiteral("o servidor deu uma resposta inesperada");
    case CURLE_QUOTE_ERROR: return QStringLiteral("o servidor recusou o comando");
    case CURLE_REMOTE_FILE_NOT_FOUND: return QStringLiteral("o item pedido não existe no servidor");
    // An abort caused by an exception in the progress function ends here too, as
    // CURLE_ABORTED_BY_CALLBACK has no text of its own.
    default: return QStringLiteral("falha na comunicação");
    }
}

void iniciarCurl()
{
    // Threads that arrive together wait for the one initialisation to finish, so none goes on to
    // make a handle before it.
    static std::once_flag feito;
    std::call_once(feito, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlEasy::CurlEasy()
{
    iniciarCurl();
    m_handle.reset(curl_easy_init());
    if (!m_handle)
        throw ErroTarvimel(QStringLiteral("Não foi possível iniciar a comunicação pela internet."));
}

QString CurlEasy::urlParaExibir(const QString &url)
{
    const QUrl u(url);
    if (!u.isValid())
        return url.section(u'?', 0, 0);
    return u.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

void CurlEasy::preparar(const QString &url, long conectarMs, long leituraSegundos)
{
    CURL *c = handle();
    m_url = url.toUtf8();
    m_corpo.clear();
    m_status = 0;
    // executar looks at the first byte to tell whether libcurl wrote a detail for this request.
    m_erro[0] = '\0';
    // A handle may serve several requests: what the last one set up must not leak into this.
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    // Freed only after the switch back to GET above, so the handle is no longer set to post a form
    // that is gone.
    m_formulario.reset();
    m_destino = nullptr;
    curl_easy_setopt(c, CURLOPT_URL, m_url.constData());
    // Keeps libcurl from using signals for its time-outs, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_erro);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect cannot lead to another scheme such as file or ftp; it fails with
    // CURLE_UNSUPPORTED_PROTOCOL.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, conectarMs);
    // The read time-out is kept by the progress function (see informarProgresso).
    m_leitura = std::chrono::seconds(leituraSegundos);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CurlEasy::informarProgresso);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // libcurl skips the progress function unless this is 0, and the read time-out would go with
    // it.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "tarvimel");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlEasy::receber);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
    m_certificados.aplicar(c);
}

void CertificadosCurl::aplicar(CURL *c)
{
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate name the host being contacted.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // A relative path is taken from pastaPrograma(); an absolute one stays as it is.
    const QString ca =
        AjustesInstalacao::valor(QStringLiteral("rede"), QStringLiteral("ca_arquivo"));
    if (ca.isEmpty())
        return;
    // The extra file replaces libcurl's bundle, so the system store comes back through the
    // hashed certificate folder, which OpenSSL consults as well.
    m_caArquivo = QDir(pastaPrograma()).absoluteFilePath(ca).toLocal8Bit();
    curl_easy_setopt(c, CURLOPT_CAINFO, m_caArquivo.constData());
    // capath is the folder this libcurl was built with, and may be null.
    const curl_version_info_data *info = curl_version_info(CURLVERSION_NOW);
    m_caPasta =
        (info && info->capath) ? QByteArray(info->capath) : QByteArrayLiteral("/etc/ssl/certs");
    curl_easy_setopt(c, CURLOPT_CAPATH, m_caPasta.constData());
}

void CurlEasy::definirFormulario(const QList<std::pair<QString, QString>> &campos)
{
    CURL *c = handle();
    m_formulario.reset(curl_mime_init(c));
    if (!m_formulario)
        throw ErroTarvimel(QStringLiteral("Não foi possível montar o formulário do pedido."));
    // libcurl copies name and value, so the temporaries may die at each turn. The value goes with
    // its length, so a zero byte does not cut it short.
    for (const auto &[nome, valor] : campos) {
        curl_mimepart *parte = curl_mime_addpart(m_formulario.get());
        const QByteArray n = nome.toUtf8();
        const QByteArray v = valor.toUtf8();
        if (!parte || curl_mime_name(parte, n.constData()) != CURLE_OK ||
            curl_mime_data(parte, v.constData(), size_t(v.size())) != CURLE_OK ||
            curl_mime_type(parte, "text/plain; charset=UTF-8") != CURLE_OK)
            throw ErroTarvimel(QStringLiteral("Não foi possível montar o formulário do pedido."));
    }
    // libcurl keeps just the pointer, so m_formulario must outlive the transfer. Attached last, so
    // a form that failed halfway is never sent.
    curl_easy_setopt(c, CURLOPT_MIMEPOST, m_formulario.get());
}

// The device is not owned: it must stay open and alive until executar returns. Null goes back to
// collecting the body in memory.
void CurlEasy::definirDestino(QIODevice *destino)
{
    m_destino = destino;
}

void CurlEasy::definirProgresso(FuncaoProgresso progresso)
{
    m_progresso = std::move(progresso);
}

int CurlEasy::informarProgresso(void *eu, curl_off_t total, curl_off_t recebidos, curl_off_t,
                                curl_off_t enviados)
{
    auto *self = static_cast<CurlEasy *>(eu);
    // The read time-out counts from the moment the request went out (connecting has a
    // time-out of its own) and starts again at every byte that moves either way. libcurl's
    // low-speed rule averages over a window instead, and lets a server that says nothing for
    // longer get away with it.
    const auto agora = std::chrono::steady_clock::now();
    if (recebidos != self->m_recebidos || enviados != self->m_enviados) {
        self->m_recebidos = recebidos;
        self->m_enviados = enviados;
        self->m_ultimoDado = agora;
    }
    // Microseconds from the start until the request was about to go out; 0 while still resolving
    // or connecting.
    curl_off_t pedidoUs = 0;
    curl_easy_getinfo(self->handle(), CURLINFO_PRETRANSFER_TIME_T, &pedidoUs);
    if (pedidoUs > 0) {
        const auto pedido = self->m_inicio + std::chrono::microseconds(pedidoUs);
        // With a 5 s limit, a request sent at 0.8 s and no byte since is stopped from 5.8 s on; if
        // the last byte came at 3 s, from 8 s on.
        if (agora - std::max(pedido, self->m_ultimoDado) >= self->m_leitura) {
            // Lets executar tell this abort from one caused by an exception below, since libcurl
            // reports both with the same code.
            self->m_esgotado = true;
            return 1;
        }
    }
    // An exception must not cross libcurl's C frames: it ends the transfer instead.
    try {
        if (self->m_progresso)
            self->m_progresso(qint64(recebidos), qint64(total));
    } catch (...) {
        return 1;
    }
    return 0;
}

size_t CurlEasy::receber(char *dados, size_t tamanho, size_t n, void *eu)
{
    auto *self = static_cast<CurlEasy *>(eu);
    const qint64 bytes = qint64(tamanho * n);
    // Returning a count other than the one received makes libcurl stop with CURLE_WRITE_ERROR.
    if (self->m_destino)
        return self->m_destino->write(dados, bytes) == bytes ? size_t(bytes) : 0;
    self->m_corpo.append(dados, qsizetype(bytes));
    return size_t(bytes);
}

QByteArray CurlEasy::executar()
{
    // With both equal, informarProgresso counts from the sending of the request until a first byte
    // moves.
    m_inicio = m_ultimoDado = std::chrono::steady_clock::now();
    m_recebidos = m_enviados = 0;
    m_esgotado = false;
    CURLcode codigo = curl_easy_perform(handle());
    if (codigo == CURLE_ABORTED_BY_CALLBACK && m_esgotado)
        codigo = CURLE_OPERATION_TIMEDOUT;
    const QString exibir = urlParaExibir(QString::fromUtf8(m_url));
    if (codigo != CURLE_OK) {
        QString texto =
            QStringLiteral("Não foi possível acessar \"%1\": %2.").arg(exibir, motivoCurl(codigo));
        const QString detalhe =
            QString::fromLocal8Bit(m_erro[0] ? m_erro : curl_easy_strerror(codigo));
        if (!detalhe.isEmpty())
            texto += QStringLiteral(" (%1)").arg(detalhe.trimmed());
        throw ErroTarvimel(texto);
    }
    curl_easy_getinfo(handle(), CURLINFO_RESPONSE_CODE, &m_status);
    // To libcurl an HTTP error is a completed transfer, so the status is checked here; by then the
    // error page has already gone to the body or the device.
    if (m_status >= 400)
        throw ErroTarvimel(QStringLiteral("O servidor respondeu ao pedido de \"%1\" com o erro "
                                          "HTTP %2.")
                               .arg(exibir)
                               .arg(m_status));
    // Hands the body over without a copy and leaves the member empty; with a destination device
    // the result is empty.
    return std::exchange(m_corpo, {});
}

QString httpGet(const QString &url)
{
    CurlEasy curl;
    curl.preparar(url);
    curl_easy_setopt(curl.handle(), CURLOPT_HTTPGET, 1L);
    return QString::fromUtf8(curl.executar());
}
