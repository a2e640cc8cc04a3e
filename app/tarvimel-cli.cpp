// tarvimel-cli: the program's engine from the command line, for scripts and batch work.
#include "Cli.h"

#include <QCoreApplication>

namespace {

const QString kUso = QStringLiteral(
    "uso: tarvimel-cli COMANDO [opções]\n"
    "Comandos:\n"
    "  check     valida endereços lidos da entrada padrão, um por linha\n"
    "  validate  valida arquivos grandes, gravando os arquivos de resultado \"big_\"\n"
    "  extract   extrai os endereços de e-mail de um texto lido da entrada padrão\n"
    "  bounces   classifica mensagens salvas (retornos de erro e pedidos de remoção)\n"
    "  lista     abre uma lista como o editor de listas, aplica suas ferramentas e a grava\n"
    "            ou exporta (texto, HTML ou planilha .xlsx)\n"
    "Use \"tarvimel-cli COMANDO --help\" para as opções de cada comando.");

// The arguments are taken by value because takeFirst removes the command name, leaving each
// command only its own options. A missing command is an error with the usage on standard error;
// help that was asked for goes to standard output and succeeds.
int executar(QStringList args)
{
    if (args.isEmpty()) {
        escreverErro(kUso);
        return kSaidaUso;
    }
    const QString comando = args.takeFirst();
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h")
        || comando == QLatin1String("help")) {
        escreverSaida(kUso);
        return kSaidaOk;
    }
    if (comando == QLatin1String("check"))
        return comandoCheck(args);
    if (comando == QLatin1String("validate"))
        return comandoValidate(args);
    if (comando == QLatin1String("extract"))
        return comandoExtract(args);
    if (comando == QLatin1String("bounces"))
        return comandoBounces(args);
    if (comando == QLatin1String("lista"))
        return comandoLista(args);
    // The two-argument arg() fills both places in one pass, so a "%2" typed inside the command
    // name is not replaced.
    escreverErro(QStringLiteral("tarvimel-cli: comando desconhecido \"%1\"\n%2").arg(comando, kUso));
    return kSaidaUso;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int status = executar(app.arguments().mid(1));
    // Commands return here instead of exiting, so output still held back is written before the
    // program ends.
    descarregarSaida();
    return status;
}
