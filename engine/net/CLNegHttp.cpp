/*
 * Sends the HTTP requests and edits the lists of "name=value" lines they are built from. POST and
 * download both run through comCliente, which picks the lent client or a temporary one and clears
 * the loan afterwards. A plain GET goes straight to httpGet and leaves a pending loan in place for
 * the next POST or download.
 */
#include "CLNegHttp.h"

#include "base/ArquivoTexto.h"
#include "base/Util.h"

#include <QSaveFile>
#include <QScopeGuard>
#include <optional>

namespace {

// Joins the entries and splits them again, so an entry that holds a line break gives several
// fields. Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c".
QList<std::pair<QString, QString>> camposDoFormulario(const QStringList &linhas)
{
    QList<std::pair<QString, QString>> campos;
    for (const QString &linha : separarLinhas(apararControles(linhas.join(u'\n')))) {
        const qsizetype igual = linha.indexOf(u'=');
        const QString nome = apararControles(igual < 0 ? linha : linha.left(igual));
        const QString valor = igual < 0 ? QString() : apararControles(linha.mid(igual + 1));
        // A part without a name is no form field at all.
        if (nome.isEmpty() || valor.isEmpty())
            continue;
        campos.append({nome, valor});
    }
    return campos;
}

} // namespace

QString CLNegHttp::valorCampo(const QStringList &campos, const QString &nome)
{
    // The "=" belongs to the prefix, so a search for "id" does not stop at "idade=5".
    const QString prefixo = nome + u'=';
    for (const QString &linha : campos) {
        if (linha.startsWith(prefixo, Qt::CaseInsensitive))
            return linha.mid(prefixo.size());
    }
    return {};
}

void CLNegHttp::definirCampo(QStringList &campos, const QString &nome, const QString &valor)
{
    QString limpo = valor;
    // CR and LF are replaced one by one, so a CR LF pair leaves two blanks, and a value of line
    // breaks alone counts as not empty.
    limpo.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString prefixo = nome + u'=';
    for (qsizetype i = 0; i < campos.size(); ++i) {
        if (!campos.at(i).startsWith(prefixo, Qt::CaseInsensitive))
            continue;
        if (limpo.isEmpty())
            campos.removeAt(i);
        else
            campos[i] = prefixo + limpo;
        // Stops at the first match: later lines of the same name stay, and the loop never goes on
        // with an index shifted by removeAt.
        return;
    }
    if (!limpo.isEmpty())
        campos.append(prefixo + limpo);
}

template <typename Pedido> auto CLNegHttp::comCliente(Pedido &&pedido)
{
    // The loan ends with this request, whatever happens to it.
    const auto fimDoEmprestimo = qScopeGuard([this] {
        gUsarHttp = false;
        gHttp = nullptr;
    });
    // Declared outside the branch so that a client made here lives until `pedido` has returned.
    std::optional<CurlEasy> proprio;
    CurlEasy *cliente = gUsarHttp ? gHttp : nullptr;
    if (!cliente)
        cliente = &proprio.emplace();
    return pedido(*cliente);
}

QString CLNegHttp::navegarHTTPPost(const QString &url, const QStringList &params)
{
    return IDHttpPost(url, params);
}

QString CLNegHttp::IDHttpPost(const QString &url, const QStringList &dados)
{
    return comCliente([&](CurlEasy &cliente) {
        cliente.preparar(url, kConectarMs, kLeituraSegundos);
        cliente.definirFormulario(camposDoFormulario(dados));
        return QString::fromUtf8(cliente.executar());
    });
}

QString CLNegHttp::navegarHTTP(const QString &url)
{
    return IDHttpNavegar(url);
}

QString CLNegHttp::IDHttpNavegar(const QString &url)
{
    return httpGet(url);
}

bool CLNegHttp::IDHttpDownload(const QString &url, const QString &destino)
{
    return comCliente([&](CurlEasy &cliente) {
        QSaveFile arquivo(destino);
        if (!arquivo.open(QIODevice::WriteOnly))
            return false;
        // The lent client outlives the file.
        const auto soltar = qScopeGuard([&] { cliente.definirDestino(nullptr); });
        try {
            cliente.preparar(url, kConectarMs, kLeituraSegundos);
            cliente.definirDestino(&arquivo);
            cliente.executar();
        } catch (const std::exception &) {
            arquivo.cancelWriting();
            return false;
        }
        // commit() also gives false when an earlier write to the temporary file failed.
        return arquivo.commit();
    });
}
