/*
 * Classifies saved messages and stores the outcome in the negative base, writing one tab-separated
 * line for each message. Options are checked first, then the folder is set and the database
 * opened, and only then are the files read. Each message goes from lerMensagensSalvas through
 * classificarRetorno to armazenarRetorno and the output. Unreadable input is reported and
 * remembered while the remaining files are still handled; an exception ends the run.
 */
#include "Cli.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "mail/ClassificacaoRetorno.h"
#include "storage/ArquivosPadrao.h"
#include "storage/TdtmPrincipal.h"

namespace {

const QString kAjuda = QStringLiteral(
    "uso: tarvimel-cli bounces --conta ENDERECO [--home PASTA] [--simular] ARQUIVO...\n"
    "Classifica mensagens salvas como a checagem de retornos faz e grava na base negativa\n"
    "os endereços que falharam e os pedidos de remoção. Cada ARQUIVO é uma mensagem (.eml),\n"
    "uma pasta (maildir ou pasta de arquivos .eml) ou um arquivo mbox.\n"
    "Para cada mensagem escreve: arquivo (no mbox, \"arquivo#N\"), tipo (0 a 3; vazio quando\n"
    "não é retorno nem pedido de remoção), endereço gravado e texto do retorno, separados\n"
    "por tabulação.\n"
    "  --conta ENDERECO  a conta que recebeu as mensagens (nunca é gravada como falha)\n"
    "  --home PASTA      pasta do programa (dados e configurações)\n"
    "  --simular         só mostra o que seria gravado\n"
    "Saída: 0 quando tudo foi lido, 2 em erro de uso ou quando um arquivo ou uma mensagem de\n"
    "um mbox (\"arquivo#N\") não pôde ser lido (os outros são tratados antes), 4 quando o banco\n"
    "de dados está danificado.");

} // namespace

int comandoBounces(const QStringList &args)
{
    OpcoesCli opcoes;
    if (!lerOpcoes(QStringLiteral("bounces"), args,
                   {QStringLiteral("--conta"), QStringLiteral("--home")},
                   {QStringLiteral("--simular")}, opcoes))
        return kSaidaUso;
    // Answered before the required arguments are checked, so "--help" works on its own.
    if (opcoes.ajuda) {
        escreverSaida(kAjuda);
        return kSaidaOk;
    }
    // Trimmed so that an account made only of spaces counts as missing.
    const QString conta = opcoes.valores.value(QStringLiteral("--conta")).trimmed();
    if (conta.isEmpty()) {
        escreverErro(QStringLiteral("tarvimel-cli bounces: informe a conta com --conta\n") +
                     kAjuda);
        return kSaidaUso;
    }
    if (opcoes.posicionais.isEmpty()) {
        escreverErro(QStringLiteral("tarvimel-cli bounces: nenhum arquivo informado\n") + kAjuda);
        return kSaidaUso;
    }
    if (opcoes.valores.contains(QStringLiteral("--home")))
        definirPastaPrograma(opcoes.valores.value(QStringLiteral("--home")));
    const bool simular = opcoes.marcas.contains(QStringLiteral("--simular"));

    // Stays null with --simular, and the null pointer is what later keeps results from being
    // stored. In that mode the default files are not installed either.
    std::unique_ptr<TdtmPrincipal> banco;
    if (!simular) {
        try {
            instalarArquivosPadrao();
            banco = std::make_unique<TdtmPrincipal>();
            banco->abrirBD();
        } catch (const ErroTarvimel &e) {
            escreverErro(QStringLiteral("tarvimel-cli bounces: %1").arg(e.mensagem()));
            return kSaidaUso;
        }
    }

    bool ilegivel = false;
    // The try encloses the whole loop, so an exception raised in one file also leaves out the
    // files after it. Lines already produced are kept: escreverErro writes them out before its
    // message.
    try {
        for (const QString &arquivo : opcoes.posicionais) {
            QStringList erros;
            lerMensagensSalvas(
                arquivo,
                [&](const QString &rotulo, const MensagemLida &m) {
                    const ClassificacaoRetorno c = classificarRetorno(m, conta);
                    if (banco)
                        armazenarRetorno(*banco, c, conta, 0);
                    // A message of type 2 in "a.eml" gives "a.eml", "2", the address and the
                    // phrase. When comum() holds, the type and phrase columns are empty but their
                    // tabs remain, so each line still has its four columns.
                    escreverSaida(rotulo + u'\t' +
                                  (c.comum() ? QString() : QString::number(c.tipo)) + u'\t' +
                                  c.endereco + u'\t' + (c.comum() ? QString() : c.frase));
                },
                &erros);
            for (const QString &erro : erros)
                escreverErro(
                    QStringLiteral("tarvimel-cli bounces: não foi possível ler %1").arg(erro));
            // Keeps an earlier failure: with the first file unreadable and the second read well,
            // the command still ends with kSaidaUso.
            ilegivel = ilegivel || !erros.isEmpty();
        }
    } catch (const ErroBancoDanificado &e) {
        // This handler stands before the one for ErroTarvimel because handlers are tried in order;
        // a general one placed first would also take errors of derived types, and the separate
        // exit status for a damaged database would be lost.
        escreverErro(QStringLiteral("tarvimel-cli bounces: %1").arg(e.mensagem()));
        return kSaidaBancoDanificado;
    } catch (const ErroTarvimel &e) {
        escreverErro(QStringLiteral("tarvimel-cli bounces: %1").arg(e.mensagem()));
        return kSaidaFalha;
    }
    return ilegivel ? kSaidaUso : kSaidaOk;
}
