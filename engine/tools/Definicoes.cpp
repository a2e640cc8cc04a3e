/*
 * Keeps the local file of update dates, compares those dates with the ones online and brings newer
 * filter lists and collaborative rows into this computer. checarDefinicoesOnline fills
 * gDefinicoesAtuais and the markers; atualizarDefinicao then walks the chosen rows, handing filter
 * rows to atualizarFiltro and the others to atualizarColaborativa. Both put the new date into one
 * working copy, which is saved after the last row. Progress of m_cliente reaches the caller
 * through m_retorno, which is set just for the span of an update. gCancelou is polled in the
 * progress callback and between steps, and ends the run by throwing Cancelado.
 */
#include "Definicoes.h"

#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "base/ServidorAtualizacao.h"
#include "base/Util.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

namespace {

const QString kArquivoDefinicoes = QStringLiteral("definitions.txt");

// Blank lines carry nothing; a character below the blank other than a tab means the
// download is no text at all.
bool ehTexto(const QStringList &linhas)
{
    // Looks for control characters and nothing else, so an empty list passes too. A caller that
    // needs content has to test semBrancos as well, as atualizarFiltro does.
    for (const QString &linha : linhas) {
        for (const QChar c : linha) {
            if (c.unicode() < 32 && c != u'\t')
                return false;
        }
    }
    return true;
}

// Returns the trimmed form of each line, not the line as received, so the table inserts get
// entries without stray characters at the ends. Order and duplicates are kept.
QStringList semBrancos(const QStringList &linhas)
{
    QStringList r;
    r.reserve(linhas.size());
    for (const QString &linha : linhas) {
        const QString aparada = apararControles(linha);
        if (!aparada.isEmpty())
            r << aparada;
    }
    return r;
}

// Waits in slices of 10 ms with bombear between them, so the interface thread is not held for the
// whole wait. A wait of 0 returns at once, without a single bombear.
void esperarBombeando(int ms)
{
    const QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) {
        bombear();
        QThread::msleep(10);
    }
}

} // namespace

namespace ArquivoDefinicoes {

QString caminho()
{
    return caminhoPrograma(kArquivoDefinicoes);
}

QStringList ler()
{
    // An unreadable file becomes an empty list. Each key is then missing, and data() gives
    // 2020-01-01 for it, so a first run needs no special case.
    try {
        return lerArquivoTexto(caminho()).linhas;
    } catch (const ErroTarvimel &) {
        return {};
    }
}

void gravar(const QStringList &linhas)
{
    gravarArquivoTexto(caminho(), linhas, Codificacao::Ansi);
}

bool apagar()
{
    QFile::remove(caminho());
    // The answer comes from looking at the file again, not from QFile::remove, which also returns
    // false when there was nothing to delete. A file that never existed therefore counts as
    // deleted.
    return !QFile::exists(caminho());
}

// The first line with the key wins, and definirData replaces that same first line, so the two
// agree even if a key is repeated. The split is at the first '=': for "a=b=c" the key is "a" and
// the value "b=c". Lines without '=' are passed over.
QString valor(const QStringList &linhas, const QString &chave)
{
    for (const QString &linha : linhas) {
        const qsizetype igual = linha.indexOf(u'=');
        if (igual < 0)
            continue;
        if (apararControles(linha.left(igual)).compare(chave, Qt::CaseInsensitive) == 0)
            return apararControles(linha.mid(igual + 1));
    }
    return {};
}

QDate data(const QStringList &linhas, const QString &chave)
{
    try {
        // An absent key and a present but unreadable date take the same path: valor hands over its
        // text, and the ErroTarvimel raised for it becomes the fallback date.
        return textoParaData(valor(linhas, chave));
    } catch (const ErroTarvimel &) {
        return QDate(2020, 1, 1);
    }
}

void definirData(QStringList &linhas, const QString &chave, const QDate &data)
{
    // The whole line is rebuilt, so the key takes the spelling passed in and blanks around it
    // disappear. Other lines, even ones without '=', stay where they are; a new key goes to the
    // end.
    const QString linha = chave + u'=' + dataParaTexto(data);
    for (QString &l : linhas) {
        const qsizetype igual = l.indexOf(u'=');
        if (igual >= 0 && apararControles(l.left(igual)).compare(chave, Qt::CaseInsensitive) == 0) {
            l = linha;
            return;
        }
    }
    linhas << linha;
}

} // namespace ArquivoDefinicoes

// Ties m_cliente to this object for good: the header list and the progress callback are set once
// here and serve every later update. The callback captures this, which is one reason the class
// cannot be copied.
Definicoes::Definicoes(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http, ListasFiltro &listas)
    : esperar(esperarBombeando), m_dtm(dtm), m_sync(sync), m_http(http), m_listas(listas)
{
    // libcurl keeps the pointer to this list and does not copy it, so the list has to live as long
    // as the handle may use it. m_cabecalhos is declared before m_cliente and is therefore
    // destroyed after it; keep that order.
    m_cabecalhos.lista = curl_slist_append(
        nullptr, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    curl_easy_setopt(m_cliente.handle(), CURLOPT_HTTPHEADER, m_cabecalhos.lista);
    m_cliente.definirProgresso([this](qint64 recebidos, qint64 total) {
        // Throwing here makes the client give the transfer up.
        if (gCancelou)
            throw Cancelado{};
        // No update is running, so there is nobody to report to. The scope guard in
        // atualizarDefinicao puts the pointer back to null.
        if (!m_retorno)
            return;
        // Each page of a collaborative download is a transfer of its own.
        if (recebidos < m_ultimoRecebido)
            m_retorno->inicioTransferencia();
        // Remembered to spot the next page: after 5000 bytes a report of 300 can only be a new
        // transfer, so the bar starts over. Both download paths set it to 0 first, or the last
        // count of the previous row would be taken for a page change.
        m_ultimoRecebido = recebidos;
        m_retorno->transferencia(recebidos, total);
        bombear();
    });
}

QList<LinhaDefinicao> Definicoes::linhas()
{
    return {LinhaDefinicao::Regras,         LinhaDefinicao::Armadilhas,
            LinhaDefinicao::NomesRaros,     LinhaDefinicao::MxValidos,
            LinhaDefinicao::Paises,         LinhaDefinicao::MxInvalidos,
            LinhaDefinicao::SitesIgnorados, LinhaDefinicao::EmailsInvalidos};
}

QString Definicoes::legenda(LinhaDefinicao linha)
{
    switch (linha) {
    case LinhaDefinicao::Regras: return QStringLiteral("Regras personalizadas...");
    case LinhaDefinicao::Armadilhas: return QStringLiteral("Armadilhas...");
    case LinhaDefinicao::NomesRaros: return QStringLiteral("Nomes raros...");
    case LinhaDefinicao::MxValidos: return QStringLiteral("Base de testes MX válidos");
    case LinhaDefinicao::Paises: return QStringLiteral("Extensões de outros países...");
    case LinhaDefinicao::MxInvalidos: return QStringLiteral("Base de testes MX inválidos");
    case LinhaDefinicao::SitesIgnorados: return QStringLiteral("Domínios ignorados");
    case LinhaDefinicao::EmailsInvalidos: return QStringLiteral("Base negativa de E-mails");
    }
    return {};
}

QString Definicoes::chave(LinhaDefinicao linha)
{
    switch (linha) {
    case LinhaDefinicao::Regras: return {};
    case LinhaDefinicao::Armadilhas: return QStringLiteral("armadilhas");
    case LinhaDefinicao::NomesRaros: return QStringLiteral("nomes_raros");
    case LinhaDefinicao::MxValidos: return QStringLiteral("sites_validos_mx");
    case LinhaDefinicao::Paises: return QStringLiteral("paises");
    case LinhaDefinicao::MxInvalidos: return QStringLiteral("sites_invalidos_mx");
    case LinhaDefinicao::SitesIgnorados: return QStringLiteral("sites_ignorados");
    case LinhaDefinicao::EmailsInvalidos: return QStringLiteral("emails_invalidos");
    }
    return {};
}

bool Definicoes::colaborativa(LinhaDefinicao linha)
{
    return linha == LinhaDefinicao::MxValidos || linha == LinhaDefinicao::MxInvalidos ||
           linha == LinhaDefinicao::EmailsInvalidos;
}

// Together with tabela this splits the rows in two: a row has either a filter list here or a table
// there. carregar relies on that, taking nullopt to mean that tabela has a name to count. A new
// row must be added to one of the two.
std::optional<QualLista> Definicoes::lista(LinhaDefinicao linha)
{
    switch (linha) {
    case LinhaDefinicao::Regras: return QualLista::Regras;
    case LinhaDefinicao::Armadilhas: return QualLista::Armadilhas;
    case LinhaDefinicao::NomesRaros: return QualLista::NomesRaros;
    case LinhaDefinicao::Paises: return QualLista::Paises;
    case LinhaDefinicao::SitesIgnorados: return QualLista::SitesIgnorados;
    default: return std::nullopt;
    }
}

QString Definicoes::tabela(LinhaDefinicao linha)
{
    switch (linha) {
    case LinhaDefinicao::MxValidos: return TdtmPrincipal::kTbMxValidos;
    case LinhaDefinicao::MxInvalidos: return TdtmPrincipal::kTbMxInvalidos;
    case LinhaDefinicao::EmailsInvalidos: return TdtmPrincipal::kTbEmailsInvalidos;
    default: return {};
    }
}

QString Definicoes::arquivoOnline(LinhaDefinicao linha)
{
    switch (linha) {
    case LinhaDefinicao::Armadilhas: return QStringLiteral("sys_armadilhas.filter");
    case LinhaDefinicao::Paises: return QStringLiteral("sys_paises.filter");
    case LinhaDefinicao::NomesRaros: return QStringLiteral("sys_nomesraros.filter");
    case LinhaDefinicao::SitesIgnorados: return QStringLiteral("sys_sitesignorados.filter");
    // The custom rules and the collaborative rows have no file to download, so they get an empty
    // name; atualizarFiltro is called just for the four rows above.
    default: return {};
    }
}

QString Definicoes::tituloCarregando()
{
    return QStringLiteral("Carregando as definições atuais. Aguarde...");
}

QString Definicoes::tituloCarregadas()
{
    return QStringLiteral("Definições carregadas!");
}

QString Definicoes::tituloVerificando()
{
    return QStringLiteral("Verificando atualizações online...");
}

QString Definicoes::tituloChecagem(const QDateTime &quando)
{
    return QStringLiteral("Definições de checagem - ") +
           QLocale().toString(quando, QLocale::ShortFormat);
}

QString Definicoes::textoMarcador(const QDate &data)
{
    return QLocale().toString(data, QLocale::ShortFormat);
}

QString Definicoes::textoKb(qint64 bytes)
{
    // A KB is 1000 bytes here and the division drops the rest: 2999 bytes show as 2 KB, and less
    // than 1000 as 0 KB.
    return formatarContador(bytes / 1000) + QStringLiteral(" KB");
}

QString Definicoes::textoSemColaboracao()
{
    return QStringLiteral("A colaboração online está desativada. Nada será sincronizado");
}

QString Definicoes::textoConcluido()
{
    return QStringLiteral("As definições online foram atualizadas nesse computador");
}

bool Definicoes::servidorConfigurado()
{
    // An error while reading the address counts as no server, so the window can ask this question
    // without handling exceptions.
    try {
        return !ServidorAtualizacao::base().isEmpty();
    } catch (const ErroTarvimel &) {
        return false;
    }
}

QString Definicoes::textoSemServidor()
{
    return QStringLiteral("Nenhum servidor de atualização foi configurado nesta instalação, por "
                          "isso as definições online não são verificadas. ") +
           AjustesInstalacao::comoPreencher(QStringLiteral("atualizacao"),
                                            QStringLiteral("servidor"));
}

QString Definicoes::carregar(LinhaDefinicao linha)
{
    if (const auto qual = lista(linha)) {
        m_listas.carregar(*qual);
        return ListasFiltro::legendaTamanho(m_listas.lista(*qual));
    }
    return QStringLiteral("itens: ") + formatarContador(m_dtm.qtdTabela(tabela(linha)));
}

std::optional<QDate> Definicoes::marcador(LinhaDefinicao linha) const
{
    const auto i = m_marcadores.constFind(linha);
    if (i == m_marcadores.cend())
        return std::nullopt;
    return *i;
}

void Definicoes::mostrarMarcador(LinhaDefinicao linha, const QDate &data)
{
    m_marcadores.insert(linha, data);
    // One marker is enough to show the panel. Hiding markers does not clear the flag; the end of
    // atualizarDefinicao does that.
    m_painelVisivel = true;
}

void Definicoes::ocultarMarcador(LinhaDefinicao linha)
{
    m_marcadores.remove(linha);
}

void Definicoes::checarDefinicoesOnline()
{
    // Read afresh on each check, so dates deleted by forcarAtualizacao are noticed here. The same
    // copy later gives atualizarColaborativa its "since" date.
    gDefinicoesAtuais = ArquivoDefinicoes::ler();
    try {
        const QString endereco = ServidorAtualizacao::documento(kArquivoDefinicoes);
        // An empty address means no server: the filter rows are skipped, but the collaborative
        // ones below are still compared.
        if (!endereco.isEmpty()) {
            const QStringList online = separarLinhas(TdtmPrincipal::navegarHTTP(endereco));
            for (LinhaDefinicao linha :
                 {LinhaDefinicao::Armadilhas, LinhaDefinicao::Paises, LinhaDefinicao::NomesRaros,
                  LinhaDefinicao::SitesIgnorados}) {
                const QDate dataOnline =
                    textoParaData(ArquivoDefinicoes::valor(online, chave(linha)));
                // Strictly older: a row already updated on the online date, or later, gets no
                // marker.
                if (ArquivoDefinicoes::data(gDefinicoesAtuais, chave(linha)) < dataOnline)
                    mostrarMarcador(linha, dataOnline);
            }
        }

        if (m_sync.ativo()) {
            QDate mxValidos;
            QDate mxInvalidos;
            try {
                // The two MX dates have a try of their own, so losing them does not end the check
                // as the outer handler would.
                const QStringList datas = m_sync.getSitesMXDatas();
                mxValidos =
                    textoParaData(ArquivoDefinicoes::valor(datas, QStringLiteral("mx_validos")));
                mxInvalidos =
                    textoParaData(ArquivoDefinicoes::valor(datas, QStringLiteral("mx_invalidos")));
            } catch (const std::exception &) {
                // Without online dates both are taken as today, even if the first had been read.
                // Both rows are then offered unless their local date is already today.
                mxValidos = mxInvalidos = hoje();
            }
            const auto comparar = [this](LinhaDefinicao linha, const QDate &dataOnline) {
                if (ArquivoDefinicoes::data(gDefinicoesAtuais, chave(linha)) < dataOnline ||
                    gForcarAtualizacoes)
                    mostrarMarcador(linha, dataOnline);
            };
            comparar(LinhaDefinicao::MxValidos, mxValidos);
            comparar(LinhaDefinicao::MxInvalidos, mxInvalidos);
            // Outside the inner try on purpose of order: the MX markers are set by now, so a
            // failure of this date leaves them shown and skips just the assignment of gSyncCheck
            // below.
            comparar(LinhaDefinicao::EmailsInvalidos, textoParaData(m_sync.getOnlineEmailData()));
        }
        m_dtm.gSyncCheck = !m_painelVisivel;
    } catch (const std::exception &) {
        // Offline or a broken answer: the check ends here and what it found stays shown.
    }
}

bool Definicoes::escolhida(LinhaDefinicao linha, const QString &nomeDefinicao) const
{
    // A name picks its row even without a marker, while an empty name leaves the choice to the
    // markers. The empty test matters because chave(Regras) is empty too. Unlike the lookup in the
    // date file, this comparison is case-sensitive.
    return m_marcadores.contains(linha) ||
           (!nomeDefinicao.isEmpty() && chave(linha) == nomeDefinicao);
}

void Definicoes::verificarCancelamento() const
{
    if (gCancelou)
        throw Cancelado{};
}

// With 250 lines and kLote at 100, the batch closes at index 100 with 101 lines, again at index
// 200 with 100, and the last 49 follow. The test i > 0 keeps index 0 from closing a batch of one
// line. With exactly 101 lines nothing is left over, so no empty batch is added; an empty input
// gives no batches.
QList<QStringList> Definicoes::lotes(const QStringList &linhas)
{
    QList<QStringList> r;
    QStringList lote;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        lote << linhas.at(i);
        if (i > 0 && i % kLote == 0) {
            r << lote;
            lote.clear();
        }
    }
    if (!lote.isEmpty())
        r << lote;
    return r;
}

// Runs the filter rows first and the collaborative rows after, each to its end before the next.
// Dates gather in the local copy and reach the disk once, so after a failure the file still has
// the old dates and finished rows can be offered again by a later check.
int Definicoes::atualizarDefinicao(const QString &nomeDefinicao, RetornoAtualizacao &retorno)
{
    m_concluida = false;
    m_retorno = &retorno;
    // The panel goes away at the end whatever happened; a loan never outlives the update.
    const auto fim = qScopeGuard([this] {
        // The object belongs to the caller and may be gone after the return, while the progress
        // callback lives on in m_cliente. Null tells it to stay silent.
        m_retorno = nullptr;
        m_http.emprestar(nullptr);
        m_painelVisivel = false;
    });
    const auto avisar = [&] { retorno.estadoMudou(); };

    QStringList definicoes = ArquivoDefinicoes::ler();
    retorno.zerarBarras();
    try {
        for (LinhaDefinicao linha : {LinhaDefinicao::Armadilhas, LinhaDefinicao::Paises,
                                     LinhaDefinicao::NomesRaros, LinhaDefinicao::SitesIgnorados}) {
            verificarCancelamento();
            if (!escolhida(linha, nomeDefinicao))
                continue;
            atualizarFiltro(linha, definicoes);
            avisar();
        }
        for (LinhaDefinicao linha : {LinhaDefinicao::MxValidos, LinhaDefinicao::MxInvalidos,
                                     LinhaDefinicao::EmailsInvalidos}) {
            verificarCancelamento();
            // Tested before the choice of row, so with sharing off the notice and the wait come
            // for each of the three rows, about 3 × 1000 ms in all. The date of the row is not
            // touched.
            if (!m_sync.compartilha()) {
                retorno.zerarBarras();
                retorno.linhaProgresso(textoSemColaboracao());
                bombear();
                esperar(kEsperaSemColaboracaoMs);
                ocultarMarcador(linha);
                avisar();
                continue;
            }
            if (!escolhida(linha, nomeDefinicao))
                continue;
            atualizarColaborativa(linha, definicoes);
            avisar();
        }
        retorno.zerarBarras();
        // The dates are written before the user is told, so a failure here is not reported
        // as done.
        ArquivoDefinicoes::gravar(definicoes);
        gDefinicoesAtuais = definicoes;
        m_painelVisivel = false;
        avisar();
        retorno.linhaProgresso({});
        m_concluida = true;
        exibirInfo(textoConcluido());
    } catch (const Cancelado &) {
        // The window is closing: nothing to tell anyone.
    } catch (const ErroTarvimel &e) {
        // Cleared before avisar, since the scope guard runs only on leaving the method. Otherwise
        // the window would redraw with the panel still visible behind the error message.
        m_painelVisivel = false;
        avisar();
        exibirErro(e.mensagem());
    } catch (const std::exception &e) {
        m_painelVisivel = false;
        avisar();
        exibirErro(textoDoErro(e));
    }
    return 0;
}

// Downloads one filter file, checks it, merges it and only then sets the date and drops the
// marker. Each failure throws before those last two steps, so the row stays marked. m_retorno must
// be set, which atualizarDefinicao sees to.
void Definicoes::atualizarFiltro(LinhaDefinicao linha, QStringList &definicoes)
{
    static const QMap<LinhaDefinicao, QString> textos = {
        {LinhaDefinicao::Armadilhas, QStringLiteral("Atualizando definiçõoes de armadilhas...")},
        {LinhaDefinicao::Paises, QStringLiteral("Atualizando definiçõoes de países...")},
        {LinhaDefinicao::NomesRaros, QStringLiteral("Atualizando definiçõoes de nomes raros...")},
        {LinhaDefinicao::SitesIgnorados,
         QStringLiteral("Atualizando definiçõoes de domínios ignorados...")},
    };
    m_retorno->linhaProgresso(textos.value(linha));

    const QString endereco = ServidorAtualizacao::documento(arquivoOnline(linha));
    if (endereco.isEmpty())
        throw ErroTarvimel(QStringLiteral("Nenhum servidor de atualização está configurado: as "
                                          "definições não podem ser baixadas."));
    const QString exibir = CurlEasy::urlParaExibir(endereco);

    // The download lands in a folder of our own; the list file is only touched once the
    // whole download has been read and found to be a list.
    QTemporaryDir temporaria;
    if (!temporaria.isValid())
        throw ErroTarvimel(
            QStringLiteral("Não foi possível criar uma pasta temporária para baixar \"%1\".")
                .arg(exibir));
    const QString destino = temporaria.filePath(QStringLiteral("download.filter"));
    m_ultimoRecebido = 0;
    m_retorno->inicioTransferencia();
    // Lending the client routes the download through the progress callback, and so through its
    // gCancelou test. The loan is taken back by the guard in atualizarDefinicao, also when this
    // method throws.
    m_http.emprestar(&m_cliente);
    const bool baixou = m_http.IDHttpDownload(endereco, destino);
    // Asked before looking at baixou: an abandoned transfer may look like a failed one, and
    // closing the window must not bring up an error message.
    verificarCancelamento();
    if (!baixou)
        throw ErroTarvimel(QStringLiteral("Não foi possível baixar \"%1\" do servidor de "
                                          "atualização. Nada foi alterado neste computador.")
                               .arg(exibir));
    const QStringList baixadas = lerArquivoTexto(destino).linhas;
    if (!ehTexto(baixadas))
        throw ErroTarvimel(QStringLiteral("O arquivo baixado de \"%1\" não é uma lista de texto. "
                                          "Nada foi alterado neste computador.")
                               .arg(exibir));
    // A file of nothing but blank lines passes ehTexto, so it is caught here; otherwise the row
    // would get today's date without any new entry.
    if (semBrancos(baixadas).isEmpty())
        throw ErroTarvimel(QStringLiteral("O arquivo baixado de \"%1\" está vazio. Nada foi "
                                          "alterado neste computador.")
                               .arg(exibir));

    // Merged, not replaced: what the user added stays.
    const QualLista qual = *lista(linha);
    // The maximum and the advance use the same count, blank lines included, so the bar goes from
    // empty to full in one step around the merge.
    m_retorno->maximoLinhas(baixadas.size());
    m_listas.lista(qual).acrescentar(baixadas);
    m_retorno->avancarLinhas(baixadas.size());
    m_listas.lista(qual).salvarArquivo(ListasFiltro::caminho(qual));

    // Today's date is stored, not the online date of the marker. It goes into the working copy and
    // follows the save of the list, so a list that could not be saved never gets a new date.
    ArquivoDefinicoes::definirData(definicoes, chave(linha), hoje());
    ocultarMarcador(linha);
}

QStringList Definicoes::baixarColaborativa(LinhaDefinicao linha, const QString &data)
{
    m_ultimoRecebido = 0;
    m_retorno->inicioTransferencia();
    m_http.emprestar(&m_cliente);
    switch (linha) {
    case LinhaDefinicao::MxValidos: return m_sync.getSitesMXValidos(data);
    case LinhaDefinicao::MxInvalidos: return m_sync.getSitesMXInValidos(data);
    default: return m_sync.getOnlineEmailsInvalidos(data);
    }
}

// Downloads everything newer than the "since" date, checks it and stores it in batches. That date
// comes from gDefinicoesAtuais, which changes only when a whole update has been saved, and not
// from definicoes, the copy being prepared. The new date is set after the last batch, so a row
// that fails halfway keeps its old date and asks for the same period again.
void Definicoes::atualizarColaborativa(LinhaDefinicao linha, QStringList &definicoes)
{
    m_retorno->zerarBarras();
    switch (linha) {
    case LinhaDefinicao::MxValidos:
        m_retorno->linhaProgresso(QStringLiteral("Baixando definições de sites MX válidos..."));
        break;
    case LinhaDefinicao::MxInvalidos:
        m_retorno->linhaProgresso(QStringLiteral("Baixando definições de sites MX inválidos ..."));
        break;
    default:
        m_retorno->linhaProgresso(QStringLiteral("Baixando definições de e-mails inválidos ..."));
        break;
    }
    bombear();

    // "Never" is sent as its date rather than as a missing field.
    const QString desde =
        gForcarAtualizacoes
            ? QString(kDataForcada)
            : dataParaTexto(ArquivoDefinicoes::data(gDefinicoesAtuais, chave(linha)));
    QStringList recebidas;
    try {
        recebidas = baixarColaborativa(linha, desde);
    } catch (const std::exception &) {
        // A transfer given up by the callback may surface here as an ordinary error. With
        // gCancelou set it is turned into Cancelado, which is not a std::exception and so ends the
        // update without a message; other errors go on unchanged.
        verificarCancelamento();
        throw;
    }
    verificarCancelamento();
    if (!ehTexto(recebidas))
        throw ErroTarvimel(QStringLiteral("O serviço de colaboração respondeu com algo que não é "
                                          "texto. Nada foi gravado neste computador."));
    // A blank line is no domain and no address.
    const QStringList linhas = semBrancos(recebidas);

    switch (linha) {
    case LinhaDefinicao::MxValidos:
        m_retorno->linhaProgresso(
            QStringLiteral("Atualizando sites MX válidos... (%1)").arg(linhas.size()));
        break;
    case LinhaDefinicao::MxInvalidos:
        m_retorno->linhaProgresso(QStringLiteral("Atualizando sites MX inválidos..."));
        break;
    default: m_retorno->linhaProgresso(QStringLiteral("Atualizando e-mails inválidos...")); break;
    }
    // Counted after the blank lines are gone, so the batch sizes add up to this maximum: 101 + 100
    // + 49 for 250 lines.
    m_retorno->maximoLinhas(linhas.size());
    for (const QStringList &lote : lotes(linhas)) {
        // Received from the service, not found here.
        if (linha == LinhaDefinicao::EmailsInvalidos)
            m_dtm.inserirEmailInvalidoMass(lote);
        else
            m_dtm.inserirMXMass(tabela(linha), lote, false);
        // There is no cancel test between batches: once storing has begun, the row is finished,
        // and gCancelou is looked at again before the next row.
        m_retorno->avancarLinhas(lote.size());
        bombear();
    }

    ArquivoDefinicoes::definirData(definicoes, chave(linha), hoje());
    ocultarMarcador(linha);
}

// Works in two ways. Without the file, the filter rows fall back to 2020-01-01 at the next check,
// so a later online date marks them. The flag marks the collaborative rows whatever their dates
// say, and makes their download start from kDataForcada.
void Definicoes::forcarAtualizacao()
{
    ArquivoDefinicoes::apagar();
    gForcarAtualizacoes = true;
}
