#include "Cli.h"

#include "listeditor/ListGrid.h"
#include "shell/Erro.h"
#include "shell/LeitorLinhas.h"
#include "validation/ExecucaoMx.h"

#include <poll.h>
#include <unistd.h>

namespace {

const QString kAjuda = QStringLiteral(
    "uso: tarvimel-cli check [--grid] [--off LISTA] [--home PASTA]\n"
    "Lê endereços da entrada padrão, um por linha, e escreve para cada linha o endereço\n"
    "normalizado, uma tabulação e o motivo da rejeição (vazio quando é válido).\n"
    "A entrada pode ser UTF-8, UTF-16 ou Windows-1252, com linhas terminadas em LF,\n"
    "CR LF ou CR.\n"
    "  --grid         valida como a grade do editor (filtro empírico completo;\n"
    "                 um endereço repetido escreve \"(repetido)\")\n"
    "  --off LISTA    desliga filtros, separados por vírgula: sintaxe, regras,\n"
    "                 armadilhas, paises, empirico, nomesraros, mx, negativa\n"
    "  --home PASTA   pasta do programa (dados e configurações)\n"
    "Saída: 0 quando todas as linhas foram verificadas, 2 em erro de uso ou entrada\n"
    "ilegível, 4 quando o banco de dados está danificado.");

} // namespace

int comandoCheck(const QStringList &args)
{
    OpcoesCli opcoes;
    if (!lerOpcoes(QStringLiteral("check"), args,
                   {QStringLiteral("--off"), QStringLiteral("--home")}, {QStringLiteral("--grid")},
                   opcoes))
        return kSaidaUso;
    if (opcoes.ajuda) {
        escreverSaida(kAjuda);
        return kSaidaOk;
    }
    if (!opcoes.posicionais.isEmpty()) {
        escreverErro(QStringLiteral("tarvimel-cli check: argumento inesperado \"%1\"")
                         .arg(opcoes.posicionais.first()));
        return kSaidaUso;
    }
    MotorCli motor;
    if (!motor.preparar(QStringLiteral("check"), opcoes))
        return kSaidaUso;
    const bool modoGrid = opcoes.marcas.contains(QStringLiteral("--grid"));
    FilterChain &chain = motor.chain;

    // The grid mode runs the real row step over a one-row list; the result grids are
    // emptied after every row so memory stays flat.
    ListGrid principal, validos, invalidos;
    principal.setCell(0, 0, QStringLiteral("E-mail"));

    // Exactly one output line per input line, whatever the input holds. The coming lines are
    // read ahead, as far as they have arrived, so the MX test can resolve their domains;
    // someone typing still gets each answer at once.
    ExecucaoMx execucaoMx(chain);
    EntradaPadrao dispositivo;
    try {
        LeitorLinhas entrada(dispositivo, QStringLiteral("a entrada padrão"));
        LinhasAntecipadas linhas([&entrada](QString &l) { return entrada.proximaLinha(l); },
                                 [&execucaoMx](const QString &l) { execucaoMx.antecipar(l); },
                                 execucaoMx.janela(),
                                 [] {
                                     pollfd pf{STDIN_FILENO, POLLIN, 0};
                                     return ::poll(&pf, 1, 0) > 0;
                                 },
                                 [&entrada] { return entrada.continua(); });
        QString linha, motivo, valido;
        while (linhas.proxima(linha)) {
            if (linhas.continua()) {
                // Longer than any address: printed as it goes, never held whole.
                const bool escreveu = entrada.escoarLinhaLonga(
                    linha, [](QStringView parte) { escreverTexto(parte.toString().toLower()); });
                if (escreveu) {
                    escreverTexto(u"\t");
                    escreverTexto(chain.contarErroSintaxe());
                }
                escreverSaida({});
                continue;
            }
            if (!modoGrid) {
                chain.validarEmail(linha, motivo, valido);
                // A valid address comes back normalised already.
                const QString normal = valido.isEmpty() ? FilterChain::normalizar(linha) : valido;
                if (!normal.isEmpty()) {
                    escreverTexto(normal);
                    escreverTexto(u"\t");
                    escreverTexto(motivo);
                }
                escreverSaida({});
                continue;
            }
            principal.setCell(1, 0, linha);
            const ResultadoLinha r = chain.validarLinhaGrid(principal, 1, 0, validos, invalidos);
            validos.clear();
            invalidos.clear();
            switch (r.tipo) {
            case ResultadoLinha::Vazio: escreverSaida(QString()); break;
            case ResultadoLinha::Valido: escreverSaida(r.email + u'\t'); break;
            case ResultadoLinha::Invalido: escreverSaida(r.email + u'\t' + r.motivo); break;
            case ResultadoLinha::Repetido:
                escreverSaida(r.email + QStringLiteral("\t(repetido)"));
                break;
            }
        }
    } catch (const ErroBancoDanificado &e) {
        escreverErro(QStringLiteral("tarvimel-cli check: %1").arg(e.mensagem()));
        return kSaidaBancoDanificado;
    } catch (const ErroTarvimel &e) {
        escreverErro(QStringLiteral("tarvimel-cli check: %1").arg(e.mensagem()));
        return kSaidaUso;
    }
    return kSaidaOk;
}
