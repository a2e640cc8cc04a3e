#include "Cli.h"

#include "base/Erro.h"
#include "base/LeitorLinhas.h"
#include "base/ListGrid.h"
#include "validation/ExecucaoMx.h"

#include <exception>
#include <poll.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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
    // read ahead, as far as they have arrived, so the MX test can resolve their domains.
    ExecucaoMx execucaoMx(chain);
    EntradaPadrao dispositivo;

    // A list in a file tells its size: the duplicate memory takes room for its addresses.
    struct stat estado;
    if (::fstat(STDIN_FILENO, &estado) == 0 && S_ISREG(estado.st_mode))
        chain.gProcessados().reservarParaArquivos(qint64(estado.st_size));

    // The grid mode answers row by row as the list editor checks them.
    auto responderGrid = [&](const QString &linha) {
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
    };

    // Lines are answered in batches, so the chain can fetch the duplicate memory ahead. A batch
    // is answered when full, and before any read of standard input: someone typing gets each
    // answer at once. An error met there (a damaged database) stops the batch, with the answers
    // before it written, and is raised on the way out of the read.
    // The strings of a batch stay from one batch to the next, so a line read into one reuses
    // its room instead of taking new memory.
    constexpr qsizetype kLote = 256;
    std::vector<QString> lote(kLote);
    qsizetype naLote = 0;
    std::exception_ptr erroLote;
    const FilterChain::RespostaLote anotar = [](qsizetype, const QString &normal,
                                                const QString &motivo) {
        if (!normal.isEmpty()) {
            escreverTexto(normal);
            escreverTexto(u"\t");
            escreverTexto(motivo);
        }
        escreverTexto(u"\n");
    };
    auto responderLote = [&] {
        if (naLote == 0 || erroLote)
            return;
        const std::span<const QString> linhas(lote.data(), std::size_t(naLote));
        naLote = 0;
        try {
            if (modoGrid) {
                for (const QString &l : linhas)
                    responderGrid(l);
            } else {
                chain.validarLote(linhas, anotar);
            }
        } catch (...) {
            erroLote = std::current_exception();
        }
    };
    auto conferirLote = [&] {
        if (erroLote)
            std::rethrow_exception(std::exchange(erroLote, nullptr));
    };
    // Whole ASCII lines, the way nearly every line of a list comes, are checked as the bytes
    // they are in the reader's block. Only while no line is read ahead for the MX test, which
    // takes the coming lines from the reader itself.
    const bool porBytes = !modoGrid && execucaoMx.janela() == 0;
    std::vector<QLatin1StringView> linhasAscii(kLote);
    const FilterChain::RespostaLoteAscii anotarAscii = [](qsizetype, QLatin1StringView normal,
                                                          const QString &motivo) {
        if (!normal.isEmpty()) {
            escreverUtf8(QByteArrayView(normal.data(), normal.size()));
            escreverUtf8("\t");
            escreverTexto(motivo);
        }
        escreverUtf8("\n");
    };
    try {
        LeitorLinhas entrada(dispositivo, QStringLiteral("a entrada padrão"));
        // Whoever types the input sees the answers to what was typed before being waited on.
        entrada.antesDeLer = [&] {
            responderLote();
            descarregarSaida();
        };
        LinhasAntecipadas linhas([&entrada](QString &l) { return entrada.proximaLinha(l); },
                                 [&execucaoMx](const QString &l) { execucaoMx.antecipar(l); },
                                 execucaoMx.janela(),
                                 [] {
                                     pollfd pf{STDIN_FILENO, POLLIN, 0};
                                     return ::poll(&pf, 1, 0) > 0;
                                 },
                                 [&entrada] { return entrada.continua(); });
        QString linha;
        for (;;) {
            const qsizetype ascii = porBytes ? entrada.linhasAscii(linhasAscii.data(), kLote) : 0;
            if (ascii > 0) {
                responderLote();
                conferirLote();
                chain.validarLoteAscii(std::span(linhasAscii.data(), std::size_t(ascii)),
                                       anotarAscii);
                continue;
            }
            bool leu;
            try {
                leu = linhas.proxima(linha);
            } catch (...) {
                // What was read before the failure is answered before it is told.
                responderLote();
                conferirLote();
                throw;
            }
            conferirLote();
            if (!leu)
                break;
            if (linhas.continua()) {
                responderLote();
                conferirLote();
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
            // The line's string takes the place of the one there, whose room the next read reuses.
            std::swap(lote[std::size_t(naLote++)], linha);
            if (naLote == kLote) {
                responderLote();
                conferirLote();
            }
        }
        responderLote();
        conferirLote();
    } catch (const ErroBancoDanificado &e) {
        escreverErro(QStringLiteral("tarvimel-cli check: %1").arg(e.mensagem()));
        return kSaidaBancoDanificado;
    } catch (const ErroTarvimel &e) {
        escreverErro(QStringLiteral("tarvimel-cli check: %1").arg(e.mensagem()));
        return kSaidaUso;
    }
    return kSaidaOk;
}
