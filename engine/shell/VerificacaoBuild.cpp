/*
 * Tells whether this build is outdated or disabled by comparing its number with two figures
 * published on the update server, and supplies the version texts and the start page. Both readers
 * of the server take the fetch function as a parameter, so the same logic can run over another
 * source. Neither passes on a std::exception: a failed check leaves its remaining flags false, and
 * notes that cannot be fetched give way to the embedded page.
 */
#include "VerificacaoBuild.h"

#include "base/Erro.h"
#include "net/CurlHttp.h"

#include <QFile>

namespace {

// A whole number, blanks and line breaks around it allowed; throws otherwise.
int numeroDoBuild(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    // toInt gives 0 for unreadable text, so only ok tells a real "0" from "abc". An empty text
    // fails too, which is why verificarBuild tests for it before calling.
    if (!ok)
        throw ErroTarvimel(QStringLiteral("número de versão inválido: \"%1\"").arg(texto.trimmed()));
    return n;
}

} // namespace

QString buscarDocumentoAtualizacao(const QString &url)
{
    CurlEasy curl;
    curl.preparar(url, 3000, 3);
    curl_easy_setopt(curl.handle(), CURLOPT_USERAGENT, "Chrome 43.0.2357.124 Safari/537.36");
    // libcurl keeps a pointer to this list and does not copy it, so it has to live until
    // executar() has returned; the destructor also frees it when executar() throws.
    struct Cabecalhos {
        curl_slist *lista = nullptr;
        ~Cabecalhos() { curl_slist_free_all(lista); }
    } cabecalhos;
    cabecalhos.lista = curl_slist_append(
        nullptr, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    curl_easy_setopt(curl.handle(), CURLOPT_HTTPHEADER, cabecalhos.lista);
    return QString::fromUtf8(curl.executar());
}

ResultadoBuild verificarBuild(const std::function<QString(const QString &)> &buscar)
{
    ResultadoBuild r;
    if (ServidorAtualizacao::base().isEmpty())
        return r;
    try {
        const QString atual = buscar(ServidorAtualizacao::documento(QStringLiteral("buildatual.txt"))).trimmed();
        // The comparison is strict: with a kBuild of 651, a published 651 sets nothing and 652
        // sets novaVersao. An empty answer is skipped and does not stop the second read.
        if (!atual.isEmpty() && numeroDoBuild(atual) > kBuild)
            r.novaVersao = true;
        const QString minimo = buscar(ServidorAtualizacao::documento(QStringLiteral("buildminimo.txt"))).trimmed();
        if (!minimo.isEmpty() && numeroDoBuild(minimo) > kBuild)
            r.desabilitada = true;
    } catch (const std::exception &) {
        // Unreachable or unexpected: the program simply runs.
    }
    return r;
}

QString mensagemBuildDesabilitada()
{
    return QStringLiteral("Essa versão do produto foi desabilitada. Favor baixar uma versão mais "
                          "recente no site ")
           + ServidorAtualizacao::site() + QStringLiteral(" ou entre em contato com nosso suporte");
}

QString textoVersao()
{
    return QStringLiteral("Versão 2023 - Build %1").arg(kBuild);
}

QString notasDaVersao(const std::function<QString(const QString &)> &buscar)
{
    QString notas;
    try {
        const QString endereco = ServidorAtualizacao::documento(QStringLiteral("buildnotas.htm"));
        if (!endereco.isEmpty())
            notas = buscar(endereco);
    } catch (const std::exception &) {
        // The notes are a courtesy: offline, the shipped page says what the program is.
    }
    return notas.trimmed().isEmpty() ? paginaInicial() : notas;
}

QString paginaInicial()
{
    QFile f(QStringLiteral(":/paginas/inicio.html"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("{versao}"), textoVersao());
}
