#include "Cli.h"

#include "extraction/TdtmExtrator.h"

#include <QFile>

namespace {

const QString kAjuda = QStringLiteral(
    "uso: tarvimel-cli extract < texto\n"
    "Lê um texto da entrada padrão (UTF-8, ou Windows-1252 quando não for UTF-8 válido)\n"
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
    QFile entrada;
    if (!entrada.open(stdin, QIODevice::ReadOnly)) {
        escreverErro(QStringLiteral("tarvimel-cli extract: não foi possível ler a entrada padrão"));
        return kSaidaUso;
    }
    const QByteArray bytes = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError) {
        escreverErro(QStringLiteral("tarvimel-cli extract: não foi possível ler a entrada padrão: %1")
                         .arg(entrada.errorString()));
        return kSaidaUso;
    }
    TdtmExtrator extrator;
    for (const QString &e : extrator.extrair(decodificarEntrada(bytes), true, true))
        escreverSaida(e);
    return kSaidaOk;
}
