/*
 * Tries IMAP logins for one address until one works and leaves the outcome in the response file.
 * rodar drives up to four rounds of testaContaImap, which takes a preset or a list of attempts and
 * hands each to tentar; saveOutputImapConfig then turns gOutputResult and gConta into the
 * response. gConta holds the settings of the latest attempt, so trying must stop at the first
 * success. The window's functions are reached through calls queued to its thread, while m_parar
 * and m_abandonado carry its wishes back.
 */
#include "ClThSondrel.h"

#include "CLSondrel.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "mail/NegConta.h"
#include "mail/ProvedoresImap.h"
#include "net/ClienteImap.h"

#include <QMetaObject>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace {

// A connect attempt never waits longer than this for a server that does not answer.
constexpr long kConectarMs = 10000;

} // namespace

ClThSondrel::ClThSondrel(QObject *contexto, Janela janela, QString email, QString senha)
    : m_contexto(contexto), m_janela(std::move(janela)), m_email(std::move(email)),
      m_senha(std::move(senha))
{
}

ClThSondrel::~ClThSondrel()
{
    abandonar();
}

void ClThSondrel::abandonar()
{
    // Set before m_parar because testaContaImap reads them in the opposite order: if it saw the
    // stop without the abandonment, it would take the run for cancelled, write a response and
    // queue fechar.
    m_abandonado = true;
    m_parar = true;
    // The thread uses this object's members, so they must outlive it.
    wait();
}

QList<ClThSondrel::Tentativa> ClThSondrel::tentativasSemPreset(const QStringList &servidores)
{
    // The passes form the outer loop, so all servers are tried with one port and TLS mode before
    // the next, and the mode without TLS comes last. Two servers give six attempts: both on 143,
    // both on 993, both on 143 again.
    static const std::pair<const char *, const char *> passes[] = {
        {"143", "TLS explícito"}, {"993", "TLS implícito"}, {"143", "Sem suporte a TLS"}};
    QList<Tentativa> r;
    for (const auto &[porta, tls] : passes) {
        for (const QString &s : servidores)
            r.append({s, QLatin1String(porta), QString::fromUtf8(tls)});
    }
    return r;
}

// Must not be called on the window's thread: the queued call could not run while that thread waits
// here.
template <typename T> T ClThSondrel::naJanela(std::function<T()> f, T seParar)
{
    struct Estado {
        std::mutex m;
        std::condition_variable cv;
        std::optional<T> resposta;
    };
    if (!f)
        return seParar;
    // Shared with the queued call, which may still run after this method has given up waiting and
    // its locals are gone.
    auto estado = std::make_shared<Estado>();
    QMetaObject::invokeMethod(
        m_contexto.data(),
        [estado, f = std::move(f)] {
            // f runs before the lock is taken, so a question left open for minutes does not keep
            // the waiting thread from checking m_abandonado.
            T r = f();
            std::lock_guard trava(estado->m);
            estado->resposta = std::move(r);
            estado->cv.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock trava(estado->m);
    // The window may be going away meanwhile (it abandons the run): then nobody answers.
    while (!estado->resposta) {
        if (m_abandonado)
            return seParar;
        // The time limit is needed because abandonar does not notify the condition; the thread
        // notices it within about 100 ms.
        estado->cv.wait_for(trava, std::chrono::milliseconds(100));
    }
    return *estado->resposta;
}

void ClThSondrel::setLogGeral(const QString &texto, quint32 cor)
{
    if (m_abandonado || !m_janela.log)
        return;
    QMetaObject::invokeMethod(
        m_contexto.data(), [log = m_janela.log, texto, cor] { log(texto, cor); },
        Qt::QueuedConnection);
}

void ClThSondrel::run()
{
    rodar();
}

void ClThSondrel::rodar()
{
    try {
        // Without a preset, a run that keeps failing makes 6 attempts with the whole address, 6
        // with the part before "@", then 3 and 3 with the server the user typed: 18 in all.
        gServidorImap.clear();
        gFullEmail = true;
        bool ok = testaContaImap(m_email, m_senha);
        if (!ok && !m_cancelado) {
            setLogGeral(QStringLiteral("Configura inicial falhou. Tentando modificação no "
                                       "identificador de usuário..."),
                        CorSondrel::roxo);
            gFullEmail = false;
            ok = testaContaImap(m_email, m_senha);
        }
        if (!ok && !m_cancelado) {
            const QString servidor =
                naJanela<QString>(m_janela.getServidorImap, QString()).trimmed();
            if (!servidor.isEmpty() && !m_abandonado) {
                gServidorImap = servidor;
                gFullEmail = true;
                setLogGeral(QStringLiteral("Tentando configurar com servidor que você forneceu"),
                            CorSondrel::roxo);
                ok = testaContaImap(m_email, m_senha);
                if (!ok && !m_cancelado) {
                    setLogGeral(QStringLiteral("Tentando variação com servidor que você forneceu"),
                                CorSondrel::roxo);
                    gFullEmail = false;
                    testaContaImap(m_email, m_senha);
                }
            }
        }
    } catch (const std::exception &e) {
        setLogGeral(textoDoErro(e), CorSondrel::vermelho);
    }
    // A cancelled run has been answered by testaContaImap and an abandoned one gets no response.
    // An exception alone does not end the run here, so the main program still receives an answer.
    if (m_cancelado || m_abandonado)
        return;
    try {
        saveOutputImapConfig();
    } catch (const std::exception &e) {
        setLogGeral(textoDoErro(e), CorSondrel::vermelho);
    }
}

bool ClThSondrel::tentar(ClienteImap &imap)
{
    setLogGeral(
        QStringLiteral("Tentando com %1 na porta %2").arg(gConta.ImapServidor, gConta.ImapPorta),
        CorSondrel::cinza);
    NegConta::configMailComponents(imap, gConta);
    // Not silent: the advice for Yahoo and Gmail accounts applies here too.
    const QString erro = NegConta::ImapConnect(imap, gConta, false).trimmed();
    if (erro.isEmpty())
        return true;
    setLogGeral(erro, CorSondrel::vermelho);
    // Disconnected so that the same client can serve the next attempt; after a success the
    // connection stays up until testaContaImap closes it.
    imap.desconectar();
    return false;
}

bool ClThSondrel::testaContaImap(const QString &email, const QString &senha)
{
    const QString usuario = gFullEmail ? email : email.section(QLatin1Char('@'), 0, 0).trimmed();
    gConta.senha = senha;
    gConta.ImapNomeUsuario = usuario;
    gConta.email = email;

    ClienteImap imap;
    imap.configuracao().conectarMs = kConectarMs;

    const QString dominio = email.section(QLatin1Char('@'), 1).trimmed();
    const QStringList servidores =
        gServidorImap.isEmpty()
            ? QStringList{QStringLiteral("imap.") + dominio, QStringLiteral("mail.") + dominio}
            : QStringList{gServidorImap};

    bool ok = false;
    if (const std::optional<PresetImap> p = presetProvedor(email)) {
        // A provider we know gets its own settings, once.
        aplicarPreset(*p, gConta);
        ok = tentar(imap);
    } else {
        PresetImap tentativa = presetGenerico();
        for (const Tentativa &t : tentativasSemPreset(servidores)) {
            if (m_parar)
                break;
            tentativa.servidor = t.servidor;
            tentativa.porta = t.porta;
            tentativa.tls = t.tls;
            aplicarPreset(tentativa, gConta);
            ok = tentar(imap);
            if (ok)
                break;
        }
    }

    // A stop wins even over a login that has just succeeded, and gOutputResult is left as it was.
    if (m_parar) {
        imap.desconectar();
        if (m_abandonado)
            return false;
        // Set before the file is written: should the writing throw, rodar still sees a cancelled
        // run and writes no failure response over it.
        m_cancelado = true;
        ArquivosSondrel::gravarPrivado(
            ArquivosSondrel::caminhoResposta(),
            ArquivosSondrel::respostaFalha(QStringLiteral("O processamento foi cancelado")));
        if (m_janela.fechar)
            QMetaObject::invokeMethod(m_contexto.data(), m_janela.fechar, Qt::QueuedConnection);
        return false;
    }
    if (ok)
        setLogGeral(QStringLiteral("conta %1 configurada com sucesso").arg(email),
                    CorSondrel::verde);
    else
        setLogGeral(QStringLiteral("Não foi possível configurar a conta %1").arg(email),
                    CorSondrel::marrom);
    gOutputResult = ok ? 1 : 2;
    imap.desconectar();
    return ok;
}

void ClThSondrel::saveOutputImapConfig()
{
    if (gOutputResult == 1) {
        ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoResposta(),
                                       ArquivosSondrel::respostaSucesso(gConta));
        return;
    }
    const QStringList resposta = ArquivosSondrel::respostaFalha(
        QStringLiteral("Não foi possível configurar a conta ") + m_email);
    QString provedor, pagina;
    if (m_email.contains(QStringLiteral("@gmail."))) {
        provedor = QStringLiteral("Gmail");
        pagina = paginaAppsGmail();
    } else if (m_email.contains(QStringLiteral("@yahoo."))) {
        provedor = QStringLiteral("Yahoo");
        pagina = paginaSegurancaYahoo();
    }
    if (!provedor.isEmpty() && m_janela.perguntar) {
        const QString texto =
            QStringLiteral("IMPORTANTE: Contas do %1 precisam de uma configuração especial para "
                           "permitir que outros aplicativos acessem a conta. Você quer ativar "
                           "esta permissão?")
                .arg(provedor);
        const auto perguntarNaJanela = [f = m_janela.perguntar, texto] { return f(texto); };
        // mrNo stands in for the answer when the window goes away, so no page is opened then.
        if (naJanela<int>(perguntarNaJanela, int(mrNo)) == mrYes)
            abrirNoDesktop(pagina);
    }
    // Written once the question is answered: the main program closes us when it sees it.
    if (!m_abandonado)
        ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoResposta(), resposta);
}
