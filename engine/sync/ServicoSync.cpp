/*
 * Exchanges MX verdicts and invalid addresses with a collaboration server through form posts,
 * where the "action" field picks the operation. Requests go out only while ativo() holds. Uploads
 * take the callers' queues through enviar, which reports success only on the server's exact
 * confirmation, so a failed batch stays queued. Downloads are gathered page by page in
 * baixarPaginas. The sharing switch lives in TdtmPrincipal, where the look-ups read it, and is
 * also kept in the configuration.
 */
#include "ServicoSync.h"

#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Util.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"

#include <QScopeGuard>

namespace {

const QString kGrupo = QStringLiteral("sync");
// Names the configuration entry and also the key looked for in the server's answer in
// setCompartilha.
const QString kConfigCompartilha = QStringLiteral("compartilha");

} // namespace

ServicoSync::ServicoSync(TdtmPrincipal &dtm, CLNegHttp &http) : m_dtm(dtm), m_http(http)
{
    gEmail = AjustesInstalacao::valor(kGrupo, QStringLiteral("email"));
    gChave = AjustesInstalacao::valor(kGrupo, QStringLiteral("chave"));
    QString servidor =
        apararControles(AjustesInstalacao::valor(kGrupo, QStringLiteral("servidor")));
    // Trailing slashes go before the path is added: a setting that ends in two loses both. An
    // empty setting leaves m_endereco unset.
    while (servidor.endsWith(u'/'))
        servidor.chop(1);
    if (!servidor.isEmpty())
        m_endereco = servidor + kCaminho;
    // Sharing starts on only for the exact text "true"; a missing or different value means off.
    m_dtm.setCompartilha(m_dtm.valorConfig(kConfigCompartilha) == QLatin1String("true"));
}

QString ServicoSync::textoLbSync()
{
    return QStringLiteral("Sincronizando domínios no banco de dados online");
}

QString ServicoSync::mensagemSemServidor()
{
    return QStringLiteral("A colaboração não pode ser ativada: nenhum servidor de colaboração "
                          "foi configurado nesta instalação. ") +
           AjustesInstalacao::comoPreencher(kGrupo, QStringLiteral("servidor"));
}

bool ServicoSync::compartilha() const
{
    return m_dtm.compartilha();
}

// Lines inside an entry become fields, and each entry is closed with a semicolon: the entries
// "a\nb" and "c" give "a;b;c;".
QString ServicoSync::empacotar(const QStringList &fila)
{
    QString dados;
    for (const QString &entrada : fila) {
        dados += separarLinhas(entrada).join(u';');
        dados += u';';
    }
    return dados;
}

QStringList ServicoSync::camposBase() const
{
    QStringList campos;
    CLNegHttp::definirCampo(campos, QStringLiteral("email"), gEmail);
    CLNegHttp::definirCampo(campos, QStringLiteral("chave"), gChave);
    return campos;
}

// A failure thrown by the post is caught only in enviar; the other callers let it through to their
// own caller.
QString ServicoSync::postar(const QStringList &campos)
{
    return m_http.navegarHTTPPost(m_endereco, campos);
}

bool ServicoSync::exatamente(const QString &resposta, QLatin1String esperado)
{
    // The whole trimmed answer must match, so an error page that merely contains the word is not
    // taken for a yes.
    return apararControles(resposta) == esperado;
}

// False covers an inactive service, a failed request and an unexpected answer alike. If only the
// reply was lost, the next try sends the same entries again.
bool ServicoSync::enviar(const QString &acao, const QStringList &fila)
{
    if (!ativo())
        return false;
    QStringList campos = camposBase();
    CLNegHttp::definirCampo(campos, QStringLiteral("action"), acao);
    CLNegHttp::definirCampo(campos, QStringLiteral("dados"), empacotar(fila));
    // An upload that fails goes again with the next batch: the caller keeps the queue.
    try {
        return exatamente(postar(campos), QLatin1String("inseriu"));
    } catch (const std::exception &) {
        return false;
    }
}

bool ServicoSync::sincronizarSitesValidos(const QStringList &fila)
{
    return enviar(QStringLiteral("1"), fila);
}

bool ServicoSync::sincronizarSitesInValidos(const QStringList &fila)
{
    return enviar(QStringLiteral("4"), fila);
}

bool ServicoSync::sincronizarEmailsInValidos(const QStringList &fila)
{
    if (!compartilha())
        return false;
    return enviar(QStringLiteral("8"), fila);
}

bool ServicoSync::podeSincronizar()
{
    if (!ativo())
        return false;
    QStringList campos = camposBase();
    CLNegHttp::definirCampo(campos, QStringLiteral("action"), QStringLiteral("2"));
    return exatamente(postar(campos), QLatin1String("sim"));
}

QStringList ServicoSync::baixarPaginas(const QString &acao, const QString &data)
{
    // A client lent for this download serves every page; the loan ends with the download.
    CurlEasy *emprestado = m_http.gUsarHttp ? m_http.gHttp : nullptr;
    // Set before the ativo() test, so the loan also ends when nothing is downloaded or a page
    // throws.
    const auto fim = qScopeGuard([this] { m_http.emprestar(nullptr); });
    // Lines gathered so far are lost when a later page throws; the caller gets the whole download
    // or the exception.
    QStringList linhas;
    if (!ativo())
        return linhas;
    // Pages count from 0. kMaxPaginas ends the loop even if the service keeps sending full pages,
    // and the lines gathered by then are returned.
    for (int pagina = 0; pagina < kMaxPaginas; ++pagina) {
        QStringList campos = camposBase();
        CLNegHttp::definirCampo(campos, QStringLiteral("page"), QString::number(pagina));
        CLNegHttp::definirCampo(campos, QStringLiteral("date"), data);
        CLNegHttp::definirCampo(campos, QStringLiteral("action"), acao);
        // The loan is renewed before each post, from the pointer saved at the start.
        m_http.emprestar(emprestado);
        const QStringList daPagina = separarLinhas(apararControles(postar(campos)));
        linhas += daPagina;
        // A full page means the service has more.
        if (daPagina.size() < kLinhasPorPagina)
            break;
    }
    return linhas;
}

QStringList ServicoSync::getSitesMXValidos(const QString &data)
{
    return baixarPaginas(QStringLiteral("3"), data);
}

QStringList ServicoSync::getSitesMXInValidos(const QString &data)
{
    return baixarPaginas(QStringLiteral("5"), data);
}

QStringList ServicoSync::getOnlineEmailsInvalidos(const QString &data)
{
    return baixarPaginas(QStringLiteral("9"), data);
}

// An empty list can mean an inactive service as well as an empty answer.
QStringList ServicoSync::getSitesMXDatas()
{
    if (!ativo())
        return {};
    QStringList campos = camposBase();
    CLNegHttp::definirCampo(campos, QStringLiteral("action"), QStringLiteral("6"));
    return separarLinhas(apararControles(postar(campos)));
}

QString ServicoSync::getOnlineEmailData()
{
    if (!ativo())
        return {};
    QStringList campos = camposBase();
    CLNegHttp::definirCampo(campos, QStringLiteral("action"), QStringLiteral("10"));
    return apararControles(postar(campos));
}

// The result is what the server confirmed, not what was asked for. With no active service, sharing
// is switched off and saved that way. If the post throws, nothing is applied and the previous
// setting stays.
bool ServicoSync::setCompartilha(bool desejo)
{
    if (!ativo()) {
        aplicarCompartilha(false);
        return false;
    }
    QStringList campos = camposBase();
    CLNegHttp::definirCampo(campos, QStringLiteral("compartilha"),
                            desejo ? QStringLiteral("true") : QStringLiteral("false"));
    CLNegHttp::definirCampo(campos, QStringLiteral("action"), QStringLiteral("7"));
    const QString resposta = postar(campos);

    // Stays off unless the answer says otherwise, so an unrecognised reply turns sharing off even
    // when desejo was true.
    bool ligado = false;
    for (const QString &linha : separarLinhas(apararControles(resposta))) {
        const QString aparada = apararControles(linha);
        // For "compartilha=1" the sign is at 11: the first 11 characters are the key and the text
        // from 12 on is the value. The request says "true" or "false", but the answer must say
        // "1". The first line with the key decides.
        const qsizetype igual = aparada.indexOf(u'=');
        if (igual < 0 || aparada.left(igual) != kConfigCompartilha)
            continue;
        ligado = aparada.mid(igual + 1) == QLatin1String("1");
        break;
    }
    aplicarCompartilha(ligado);
    return ligado;
}

void ServicoSync::aplicarCompartilha(bool ligado)
{
    // The look-ups follow the new value at once; the saved copy is what the constructor reads at
    // the next start.
    m_dtm.setCompartilha(ligado);
    m_dtm.definirConfig(kConfigCompartilha,
                        ligado ? QStringLiteral("true") : QStringLiteral("false"));
    m_dtm.saveConfig();
}

// Sends a queue when it holds at least `minimo` and at most kMaxLote entries, and empties it only
// after the server confirmed. In every other case the queue is left untouched for a later call.
void ServicoSync::enviarLote(QStringList &fila, bool permitido, qsizetype minimo,
                             const QString &acao, const std::function<void(bool)> &mostrarLbSync)
{
    if (!ativo() || !permitido || fila.size() < minimo)
        return;
    const auto mostrar = [&](bool visivel) {
        if (mostrarLbSync)
            mostrarLbSync(visivel);
        // So the label is painted before the request blocks, and cleared after it.
        bombear();
    };
    mostrar(true);
    // The guard hides the label on each way out, an exception included.
    const auto esconder = qScopeGuard([&] { mostrar(false); });
    // A queue that grew past a batch after failed uploads waits for a sender that takes it
    // whole (the end of a folder scan); a batch trigger leaves it.
    if (fila.size() <= kMaxLote && enviar(acao, fila))
        fila.clear();
}

void ServicoSync::passoUploadDominios(QStringList &gSyncValidos, QStringList &gSyncInvalidos,
                                      const std::function<void(bool)> &mostrarLbSync)
{
    // With sharing off the domains are dropped, not kept, so they are not uploaded if sharing is
    // turned on later.
    if (!compartilha()) {
        gSyncValidos.clear();
        gSyncInvalidos.clear();
        return;
    }
    // Domains need gSyncCheck as well; the step for addresses does not look at it.
    const bool permitido = m_dtm.gPodeSincronizar && m_dtm.gSyncCheck;
    enviarLote(gSyncValidos, permitido, kMinLoteDominios, QStringLiteral("1"), mostrarLbSync);
    enviarLote(gSyncInvalidos, permitido, kMinLoteDominios, QStringLiteral("4"), mostrarLbSync);
}

void ServicoSync::passoUploadEmails(QStringList &gEmailsInvalidos,
                                    const std::function<void(bool)> &mostrarLbSync)
{
    const bool permitido = m_dtm.gPodeSincronizar && compartilha();
    enviarLote(gEmailsInvalidos, permitido, kMinLoteEmails, QStringLiteral("8"), mostrarLbSync);
}

// Sends whatever is left in one request, with neither the minimum nor the kMaxLote limit of
// enviarLote, so it also takes queues that grew too long there. On failure the queue stays.
void ServicoSync::uploadFimVarredura(QStringList &gEmailsInvalidos)
{
    if (!gEmailsInvalidos.isEmpty() && sincronizarEmailsInValidos(gEmailsInvalidos))
        gEmailsInvalidos.clear();
}

QStringList ServicoSync::qtdEmailsOnline()
{
    const qint64 total = m_dtm.qtdTabela(TdtmPrincipal::kTbEmailsInvalidos);
    // The own rows are read in full just to be counted. The rest counts as received: 100 rows with
    // 30 own give "seu=30" and "online=70".
    const qint64 seu = m_dtm.consultarEmailsInvalidosProprios().linhas.size();
    return {QStringLiteral("seu=%1").arg(seu), QStringLiteral("online=%1").arg(total - seu)};
}
