/*
 * Runs an HTTP or HTTPS server on its own thread and records each request its handlers receive
 * before working out the answer. A POST to the sync path takes its reply from a queue, then a
 * script, then the built-in answers, while a GET looks its path up in the stored documents. The
 * test thread and the handlers share the request list, queues, scripts and documents under
 * m_trava. Pauses use a separate lock and flag, which the destructor sets so that waiting answers
 * give up before the server is stopped.
 */
#include "ServidorHttpFixture.h"

#include <QUrlQuery>
#include <chrono>
#include <httplib.h>

namespace {

// Takes the length from the string, so an embedded zero byte does not cut the text. Bytes that are
// not valid UTF-8 become replacement characters, so a binary upload is not recorded exactly.
QString texto(const std::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// "a=1&b=2" in order; QUrlQuery leaves "+" alone, forms mean a blank by it.
QList<std::pair<QString, QString>> camposDeConsulta(QString consulta)
{
    QList<std::pair<QString, QString>> campos;
    // This must come before decoding: "a=1+2%2B3" becomes "a=1%202%2B3" and then "1 2+3", so an
    // encoded plus survives.
    consulta.replace(u'+', QStringLiteral("%20"));
    const QUrlQuery q(consulta);
    for (const auto &[nome, valor] : q.queryItems(QUrl::FullyDecoded))
        campos.append({nome, valor});
    return campos;
}

} // namespace

QStringList ServidorHttpFixture::Pedido::nomes() const
{
    QStringList r;
    for (const auto &c : campos)
        r << c.first;
    return r;
}

bool ServidorHttpFixture::Pedido::tem(const QString &nome) const
{
    return nomes().contains(nome);
}

// Gives the first value when a name is repeated. A missing field and an empty one both compare
// equal to an empty string; tem() tells them apart.
QString ServidorHttpFixture::Pedido::campo(const QString &nome) const
{
    for (const auto &c : campos) {
        if (c.first == nome)
            return c.second;
    }
    return {};
}

ServidorHttpFixture::ServidorHttpFixture() : m_servidor(std::make_unique<httplib::Server>())
{
    iniciar();
}

ServidorHttpFixture::ServidorHttpFixture(const QString &certificado, const QString &chave)
    : m_servidor(std::make_unique<httplib::SSLServer>(certificado.toLocal8Bit().constData(),
                                                      chave.toLocal8Bit().constData())),
      m_tls(true)
{
    iniciar();
}

// The flag is set under the lock esperar() waits with, so no waiting handler can miss the wake-up.
// Waking them comes before stop() and join(), since the join would otherwise last as long as the
// pauses still running. If the server never started listening there is no thread to join.
ServidorHttpFixture::~ServidorHttpFixture()
{
    {
        std::lock_guard trava(m_travaEspera);
        m_terminando = true;
    }
    m_fim.notify_all();
    if (m_escuta.joinable()) {
        m_servidor->stop();
        m_escuta.join();
    }
}

void ServidorHttpFixture::iniciar()
{
    // Returning here leaves m_porta at 0, so rodando() is false, for instance when the certificate
    // or key could not be loaded.
    if (!m_servidor->is_valid())
        return;
    // Headers and body go out in separate writes: without this, each answer waits for the
    // client's delayed acknowledgement.
    m_servidor->set_tcp_nodelay(true);
    m_servidor->Post(".*", [this](const httplib::Request &req, httplib::Response &res,
                                  const httplib::ContentReader &leitor) {
        Pedido p;
        p.metodo = QStringLiteral("POST");
        p.caminho = texto(req.path);
        if (req.is_multipart_form_data()) {
            std::vector<httplib::MultipartFormData> partes;
            // The first callback opens a part and the second may run several times for its
            // content, so each piece is appended to the part opened last.
            leitor(
                [&](const httplib::MultipartFormData &parte) {
                    partes.push_back(parte);
                    return true;
                },
                [&](const char *dados, size_t n) {
                    partes.back().content.append(dados, n);
                    return true;
                });
            for (const auto &parte : partes)
                p.campos.append({texto(parte.name), texto(parte.content)});
        } else {
            std::string corpo;
            leitor([&](const char *dados, size_t n) {
                corpo.append(dados, n);
                return true;
            });
            p.campos = camposDeConsulta(texto(corpo));
        }
        // Recorded before the reply is chosen, so a test can see the request while its answer is
        // still delayed, and also when the path ends in a 404.
        registrar(p);
        Resposta r;
        if (p.caminho == QLatin1String(kCaminhoSync))
            r = responderSync(p);
        else
            r = {QByteArrayLiteral("não encontrado"), 404};
        enviar(r, res);
    });
    m_servidor->Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
        Pedido p;
        p.metodo = QStringLiteral("GET");
        p.caminho = texto(req.path);
        // The query is cut from the raw target because req.params is a multimap ordered by name,
        // which would lose the order received.
        const auto interrogacao = req.target.find('?');
        if (interrogacao != std::string::npos)
            p.campos = camposDeConsulta(texto(req.target.substr(interrogacao + 1)));
        // registrar() takes m_trava itself, so it has to run before the lock below; the mutex is
        // not recursive.
        registrar(p);
        std::unique_lock trava(m_trava);
        const auto doc = m_documentos.constFind(p.caminho);
        if (doc == m_documentos.cend()) {
            res.status = 404;
            res.set_content("não encontrado", "text/plain; charset=utf-8");
            return;
        }
        res.status = doc->status;
        if (doc->pedaco > 0) {
            // Copied while locked, since a test may replace the document at this path once the
            // lock is released.
            const Documento copia = *doc;
            trava.unlock();
            enviarEmPedacos(copia, res);
            return;
        }
        res.set_content(doc->conteudo.toStdString(), doc->tipo.toStdString());
    });

    m_porta = m_servidor->bind_to_any_port("127.0.0.1");
    if (m_porta <= 0) {
        m_porta = 0;
        return;
    }
    // listen_after_bind() blocks until the server stops, hence the separate thread.
    m_escuta = std::thread([this] { m_servidor->listen_after_bind(); });
    // stop() before the loop started would be lost, so wait for it.
    while (!m_servidor->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ServidorHttpFixture::esperar(int ms)
{
    std::unique_lock trava(m_travaEspera);
    // wait_for() returns the predicate's value, so the negation is true when the full time passed
    // and false when the fixture is ending. A wait of 0 only checks the flag.
    return !m_fim.wait_for(trava, std::chrono::milliseconds(ms), [this] { return m_terminando; });
}

void ServidorHttpFixture::enviar(const Resposta &r, httplib::Response &res)
{
    if (r.atrasoMs > 0 && !esperar(r.atrasoMs))
        return;
    res.status = r.status;
    if (r.pedacos.isEmpty()) {
        res.set_content(r.corpo.toStdString(), "text/plain; charset=utf-8");
        return;
    }
    // The provider runs after the handler has returned and its Resposta is gone, so the lambda
    // needs its own copy.
    const QList<Pedaco> pedacos = r.pedacos;
    res.set_chunked_content_provider(
        "text/plain; charset=utf-8", [this, pedacos](size_t, httplib::DataSink &sink) {
            for (const Pedaco &p : pedacos) {
                if (!esperar(p.esperaMs))
                    return false;
                // A piece without bytes is only a pause. Returning false here or above abandons
                // the body without the closing chunk that done() sends.
                if (!p.bytes.isEmpty() && !sink.write(p.bytes.constData(), size_t(p.bytes.size())))
                    return false;
            }
            sink.done();
            return true;
        });
}

// The server calls the provider repeatedly, with offset counting the bytes already sent. With 10
// bytes, pedaco 4 and cortarEm 6, it sends 4, then 2, then returns false at offset 6, although 10
// were announced.
void ServidorHttpFixture::enviarEmPedacos(const Documento &doc, httplib::Response &res)
{
    auto pedacos = [this, doc](size_t offset, size_t, httplib::DataSink &sink) {
        const qsizetype inicio = qsizetype(offset);
        const qsizetype fim =
            doc.cortarEm >= 0 ? qMin(doc.cortarEm, doc.conteudo.size()) : doc.conteudo.size();
        // Giving up before the announced size makes the server close the connection.
        if (inicio >= fim || !esperar(doc.esperaMs))
            return false;
        const qsizetype n = qMin(doc.pedaco, fim - inicio);
        return sink.write(doc.conteudo.constData() + inicio, size_t(n));
    };
    res.set_content_provider(size_t(doc.conteudo.size()), doc.tipo.toStdString(), pedacos);
}

QString ServidorHttpFixture::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_porta);
}

void ServidorHttpFixture::responder(int acao, const QByteArray &corpo, int status)
{
    std::lock_guard trava(m_trava);
    m_filas[acao].enqueue({corpo, status});
}

void ServidorHttpFixture::responder(int acao, const Resposta &resposta)
{
    std::lock_guard trava(m_trava);
    m_filas[acao].enqueue(resposta);
}

// Replaces an earlier script for the action; an empty function brings back the usual answer.
void ServidorHttpFixture::roteiro(int acao, Roteiro roteiro)
{
    std::lock_guard trava(m_trava);
    m_roteiros[acao] = std::move(roteiro);
}

void ServidorHttpFixture::servirArquivo(const QString &caminho, const QByteArray &conteudo,
                                        int status, const QByteArray &tipo)
{
    std::lock_guard trava(m_trava);
    m_documentos[caminho] = {conteudo, status, tipo};
}

void ServidorHttpFixture::servirEmPedacos(const QString &caminho, const QByteArray &conteudo,
                                          qsizetype pedaco, int esperaMs, qsizetype cortarEm)
{
    std::lock_guard trava(m_trava);
    Documento doc{conteudo, 200, QByteArrayLiteral("application/octet-stream")};
    // At least 1, because 0 marks a document sent all at once and would skip the pauses and the
    // cut.
    doc.pedaco = qMax<qsizetype>(1, pedaco);
    doc.esperaMs = esperaMs;
    doc.cortarEm = cortarEm;
    m_documentos[caminho] = doc;
}

ServidorHttpFixture::Resposta ServidorHttpFixture::respostaUsual(const Pedido &pedido)
{
    bool ok = false;
    const int acao = pedido.acao().toInt(&ok);
    // An action that is missing or not a number becomes 0 and falls to the default, status 400.
    switch (ok ? acao : 0) {
    case 1:
    case 4:
    case 8: return {QByteArrayLiteral("inseriu")};
    case 2: return {QByteArrayLiteral("sim")};
    case 3:
    case 5:
    // An empty body with status 200, from the defaults of Resposta.
    case 9: return {};
    case 6: return {QByteArrayLiteral("mx_validos=2024-01-01\r\nmx_invalidos=2024-01-01\r\n")};
    case 7:
        return {pedido.campo(QStringLiteral("compartilha")) == QLatin1String("true")
                    ? QByteArrayLiteral("compartilha=1")
                    : QByteArrayLiteral("compartilha=0")};
    case 10: return {QByteArrayLiteral("2024-01-01")};
    default: return {QByteArrayLiteral("ação desconhecida"), 400};
    }
}

// A queued answer is used up by one request, while a script stays. An action that is not a number
// counts as 0 here, so answers queued for 0 also serve such requests.
ServidorHttpFixture::Resposta ServidorHttpFixture::responderSync(const Pedido &pedido)
{
    const int acao = pedido.acao().toInt();
    Roteiro roteiro;
    {
        std::lock_guard trava(m_trava);
        auto fila = m_filas.find(acao);
        if (fila != m_filas.end() && !fila->isEmpty())
            return fila->dequeue();
        roteiro = m_roteiros.value(acao);
    }
    // Called with m_trava released, so a script may itself call pedidos() or responder() without
    // deadlock.
    return roteiro ? roteiro(pedido) : respostaUsual(pedido);
}

void ServidorHttpFixture::registrar(const Pedido &pedido)
{
    std::lock_guard trava(m_trava);
    m_pedidos.append(pedido);
}

// Returns a copy, so the caller can go through it while new requests are being recorded.
QList<ServidorHttpFixture::Pedido> ServidorHttpFixture::pedidos() const
{
    std::lock_guard trava(m_trava);
    return m_pedidos;
}

QList<ServidorHttpFixture::Pedido> ServidorHttpFixture::pedidosDaAcao(int acao) const
{
    QList<Pedido> r;
    for (const Pedido &p : pedidos()) {
        // Compares text, so a request with "02" is not listed under 2, though responderSync()
        // answers it as 2. Method and path are not checked.
        if (p.acao() == QString::number(acao))
            r << p;
    }
    return r;
}

// Forgets only the recorded requests; queued answers, scripts and documents stay.
void ServidorHttpFixture::limparPedidos()
{
    std::lock_guard trava(m_trava);
    m_pedidos.clear();
}
