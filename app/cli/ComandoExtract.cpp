#include "Cli.h"

#include "base/Erro.h"
#include "base/LeitorLinhas.h"
#include "extraction/TdtmExtrator.h"

namespace {

const QString kAjuda = QStringLiteral(
    "uso: tarvimel-cli extract < texto\n"
    "Lê um texto da entrada padrão (UTF-8, UTF-16 ou Windows-1252, como o comando check)\n"
    "e escreve os endereços de e-mail encontrados, um por linha, na ordem em que aparecem.");

} // namespace

int comandoExtract(const QStringList &args)
{
    OpcoesCli opcoes;
    if (!lerOpcoes(QStringLiteral("extract"), args, {}, {}, opcoes))
        return kSaidaUso;
    if (opcoes.ajuda) {
        escreverSaida(kAjuda);
        return kSaidaOk;
    }
    if (!opcoes.posicionais.isEmpty()) {
        escreverErro(QStringLiteral("tarvimel-cli extract: argumento inesperado \"%1\"")
                         .arg(opcoes.posicionais.first()));
        return kSaidaUso;
    }
    EntradaPadrao dispositivo;
    TdtmExtrator extrator;
    try {
        LeitorLinhas entrada(dispositivo, QStringLiteral("a entrada padrão"));
        // Whoever types the input sees the answers to what was typed before being waited on.
        entrada.antesDeLer = descarregarSaida;
        QString linha;
        while (entrada.proximaLinha(linha)) {
            // An address may cross the cut of a very long line: the pieces are joined again.
            for (QString parte; entrada.continua() && entrada.proximaLinha(parte);)
                linha += parte;
            for (const QString &e : extrator.extrair(linha, true, true))
                escreverSaida(e);
        }
    } catch (const ErroTarvimel &e) {
        escreverErro(QStringLiteral("tarvimel-cli extract: %1").arg(e.mensagem()));
        return kSaidaUso;
    }
    return kSaidaOk;
}
