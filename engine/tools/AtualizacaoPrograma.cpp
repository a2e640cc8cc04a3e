/*
 * Fetches the program's installer, checks its signature and starts it. The steps keep no state
 * between them, so the order is up to the caller: baixar into caminhoTemporario, baixarAssinatura,
 * verificarInstalador on the downloaded file, and iniciarInstalador last, since it starts whatever
 * file it is given without checking it. Failed steps throw ErroTarvimel.
 */
#include "AtualizacaoPrograma.h"

#include "VerificacaoAssinatura.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/ServidorAtualizacao.h"

#include <QFile>
#include <QProcess>

namespace AtualizacaoPrograma {

namespace {

void prepararCliente(CurlEasy &cliente, const QString &url)
{
    cliente.preparar(url, kConectarMs, kLeituraSegundos);
    // An empty name switches libcurl's cookie engine on without reading any file.
    curl_easy_setopt(cliente.handle(), CURLOPT_COOKIEFILE, "");
}

} // namespace

QString nomeInstalador()
{
    return QStringLiteral("tarvimel-setup.exe");
}

QString caminhoInstalador()
{
    return caminhoPrograma(nomeInstalador());
}

QString caminhoTemporario()
{
    // In the same folder as the final path, so a plain rename puts the file in place.
    return caminhoInstalador() + QStringLiteral(".parcial");
}

QString enderecoInstalador()
{
    return ServidorAtualizacao::documento(nomeInstalador());
}

QString mensagemFalha()
{
    return QStringLiteral("Houve um problema ao baixar /  instalar os arquivos necessários. Por "
                          "favor tente novamente ou entre em contato conosco pela seção de "
                          "Suporte Técnico");
}

QString mensagemReinicio()
{
    return QStringLiteral("O Tarvimel será fechado e reaberto automaticamente, para que a "
                          "atualização seja aplicada. Clique no botão OK para continuar");
}

QString mensagemAguarde()
{
    return QStringLiteral("Por favor aguarde o término da instalação");
}

QString textoBaixando(const QString &endereco, qint64 recebidos)
{
    // Integer division at 1000 bytes to the kb: 1999 bytes show as 1 kb, 999 as 0.
    return QStringLiteral("baixando %1: %2 kb").arg(endereco).arg(recebidos / 1000);
}

void baixar(const QString &url, const QString &destino, CurlEasy::FuncaoProgresso progresso)
{
    // enderecoInstalador gives an empty address when no server is configured. The check comes
    // before the file is opened because opening truncates what destino already holds.
    if (url.isEmpty())
        throw ErroTarvimel(QStringLiteral("Nenhum servidor de atualização foi configurado. ") +
                           AjustesInstalacao::comoPreencher(QStringLiteral("atualizacao"),
                                                            QStringLiteral("servidor")));
    QFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErroTarvimel(QStringLiteral("Não foi possível criar \"%1\": %2")
                               .arg(destino, arquivo.errorString()));
    CurlEasy cliente;
    prepararCliente(cliente, url);
    cliente.definirDestino(&arquivo);
    cliente.definirProgresso(std::move(progresso));
    cliente.executar();
    // QFile buffers its writes, so a full disk may show only when the rest is flushed.
    if (!arquivo.flush())
        throw ErroTarvimel(QStringLiteral("Não foi possível gravar \"%1\": %2")
                               .arg(destino, arquivo.errorString()));
}

QByteArray baixarAssinatura(const QString &enderecoInstalador)
{
    if (enderecoInstalador.isEmpty())
        throw ErroTarvimel(QStringLiteral("Nenhum servidor de atualização foi configurado."));
    CurlEasy cliente;
    prepararCliente(cliente, enderecoInstalador + QStringLiteral(".sig"));
    // Both counts are tested: the announced size can end the transfer early, and the bytes
    // received stop an answer that announces none. 4096 bytes pass, 4097 do not.
    cliente.definirProgresso([](qint64 recebidos, qint64 total) {
        // Thrown inside the transfer, it ends it.
        if (recebidos > kMaxAssinatura || total > kMaxAssinatura)
            throw ErroTarvimel(QStringLiteral("assinatura grande demais"));
    });
    return cliente.executar();
}

void verificarInstalador(const QString &caminho, const QByteArray &assinatura)
{
    verificarAssinaturaArquivo(caminho, assinatura, AjustesInstalacao::chavePublicaAtualizacao());
}

void iniciarInstalador(const QString &caminho)
{
    // Adds the owner's execute right to the permissions already there, since a newly downloaded
    // file normally lacks it on Unix systems.
    QFile::setPermissions(caminho, QFile::permissions(caminho) | QFileDevice::ExeOwner);
    if (!QProcess::startDetached(caminho, {}, pastaPrograma()))
        throw ErroTarvimel(
            QStringLiteral("Não foi possível iniciar o instalador \"%1\".").arg(caminho));
}

} // namespace AtualizacaoPrograma
