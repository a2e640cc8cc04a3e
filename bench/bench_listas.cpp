// Times the filter chain with every list on (custom rules, traps, countries, empirical, rare
// names) and with the encrypted negative base, against the chain with syntax and duplicates
// only, over the same generated addresses in one run. The MX test stays off: nothing here
// touches the network. Runs on demand (scripts/bench.sh) inside a temporary folder.

#include "DadosBench.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "storage/TdtmPrincipal.h"
#include "validation/Contadores.h"
#include "validation/FilterChain.h"
#include "validation/ListasFiltro.h"
#include "validation/ValidacaoEmpirica.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Fixed seeds, one for the addresses and one for the negative base; both are printed with the
// generation time so that a run can be matched to its data.
constexpr quint32 kSementeLista = 20230651;
constexpr quint32 kSementeBase = 20230652;
constexpr qint64 kLinhasPadrao = 1'000'000;
constexpr qint64 kBasePadrao = 1'000'000;
constexpr int kNomesRarosPadrao = 1'000;
constexpr int kRodadasPadrao = 2;
// Upper bound for --lines and for --base alike.
constexpr qint64 kMaximo = 50'000'000;
// The lists may cost the chain this many times its syntax-and-duplicates time.
constexpr double kLimite = 3.0;

// One row of the comparison. `listas` switches five filters and their links together, `base` the
// negative base; the syntax filter is on in every configuration.
struct Configuracao {
    const char *nome;
    bool listas;
    bool base;
};

// One configuration's result. Over several rounds the two times become the lowest seen, while the
// counters stay those of the first round.
struct Medida {
    double segundos = 0;
    double cpu = 0; // less swayed than the wall clock when others share the machine
    ContadoresValidacao contadores;
};

// Processor time of the whole process, all threads included, in seconds; only differences between
// two readings are used.
double segundosCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the whole address list once through a newly built chain. The lists, `empirica` and `db`
// belong to main and are shared by all the passes.
Medida rodar(const std::vector<QString> &enderecos, const Configuracao &c,
             const ListasFiltro &listas, ValidacaoEmpirica &empirica, TdtmPrincipal &db)
{
    // A chain per pass, so the counters copied at the end belong to this pass alone.
    FilterChain chain;
    chain.chaves.sintaxe = true;
    chain.chaves.regras = c.listas;
    chain.chaves.armadilhas = c.listas;
    chain.chaves.internacional = c.listas;
    chain.chaves.empirico = c.listas;
    chain.chaves.nomesRaros = c.listas;
    chain.chaves.testeMx = false;
    chain.chaves.emailsInvalidos = c.base;
    // The same flag sets the keys above and the links here, so the two stay in step. The chain is
    // given the address of `empirica`, which outlives it because the chain ends with this
    // function.
    if (c.listas) {
        listas.ligar(chain);
        chain.empirico = &empirica;
    }
    if (c.base)
        chain.baseNegativa = &db;

    Medida m;
    QString motivo;
    QString valido;
    QElapsedTimer relogio;
    // Started after the chain is set up, so linking the lists is not timed.
    relogio.start();
    const double cpu0 = segundosCpu();
    // The outcome of each call is not looked at here; what the filters decided is read from the
    // chain's counters afterwards.
    for (const QString &e : enderecos)
        chain.validarEmail(e, motivo, valido);
    m.cpu = segundosCpu() - cpu0;
    m.segundos = double(relogio.nsecsElapsed()) / 1e9;
    m.contadores = chain.contadores;
    return m;
}

double porSegundo(qint64 n, double segundos)
{
    // A time of zero gives 0 instead of a division by zero; 1,000,000 addresses in 0.5 s give
    // 2,000,000.
    return segundos > 0 ? double(n) / segundos : 0;
}

double megas(qint64 bytes)
{
    // Binary megabytes: 52,428,800 bytes give 50.
    return double(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_listas"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Mede a cadeia com as listas e a base negativa contra a cadeia só com sintaxe e "
        "repetidos."));
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"),
                                      QStringLiteral("Quantidade de endereços gerados."),
                                      QStringLiteral("N"), QString::number(kLinhasPadrao));
    const QCommandLineOption opBase(QStringLiteral("base"),
                                    QStringLiteral("Linhas da base negativa."), QStringLiteral("N"),
                                    QString::number(kBasePadrao));
    const QCommandLineOption opRaros(QStringLiteral("rare"),
                                     QStringLiteral("Tamanho da lista de nomes raros."),
                                     QStringLiteral("N"), QString::number(kNomesRarosPadrao));
    const QCommandLineOption opRodadas(
        QStringLiteral("rounds"),
        QStringLiteral("Rodadas alternadas; vale o menor tempo de cada configuração."),
        QStringLiteral("N"), QString::number(kRodadasPadrao));
    parser.addOption(opLinhas);
    parser.addOption(opBase);
    parser.addOption(opRaros);
    parser.addOption(opRodadas);
    // Answers --help and ends the program on an unknown option, so what remains to check below is
    // the values.
    parser.process(app);

    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const qint64 total = parser.value(opLinhas).toLongLong(&ok1);
    const qint64 linhasBase = parser.value(opBase).toLongLong(&ok2);
    const int raros = parser.value(opRaros).toInt(&ok3);
    const int rodadas = parser.value(opRodadas).toInt(&ok4);
    // The ok flags catch text that is not a number, which would otherwise pass as 0 for --base,
    // where 0 is allowed. Bad arguments exit with 2; a failed run or a failed check exits with 1.
    if (!ok1 || !ok2 || !ok3 || !ok4 || total < 10 || total > kMaximo || linhasBase < 0 ||
        linhasBase > kMaximo || raros < 1 || raros > 100'000 || rodadas < 1 || rodadas > 20) {
        std::fprintf(stderr,
                     "bench_listas: --lines entre 10 e %lld, --base entre 0 e %lld, "
                     "--rare entre 1 e 100000, --rounds entre 1 e 20\n",
                     static_cast<long long>(kMaximo), static_cast<long long>(kMaximo));
        return 2;
    }

    // Declared outside the try block so that the database object, which lives inside it, is
    // destroyed before the folder is removed.
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "bench_listas: sem pasta temporária: %s\n",
                     qPrintable(pasta.errorString()));
        return 1;
    }

    try {
        QElapsedTimer relogio;
        relogio.start();
        // Comes before carregarTodas and abrirBD, neither of which is handed a path; keep this
        // order.
        const bench::ListasBench dados = bench::prepararPasta(pasta.path(), raros);
        ListasFiltro listas;
        listas.carregarTodas();
        // Besides the addresses, the result carries the expected counts that the checks at the end
        // rely on.
        const bench::ListaGerada lista = bench::gerarLista(total, dados, kSementeLista);
        std::vector<QString> enderecos;
        enderecos.reserve(lista.linhas.size());
        // Decoded to QString beforehand, so the conversion does not weigh on the timed passes.
        for (const bench::Endereco &e : lista.linhas)
            enderecos.push_back(QString::fromUtf8(e.texto));
        QStringList base = bench::gerarBaseNegativa(linhasBase, lista, kSementeBase);
        std::fprintf(stderr, "bench_listas: dados gerados em %.2f s (sementes %u, %u)\n",
                     double(relogio.elapsed()) / 1000, kSementeLista, kSementeBase);

        TdtmPrincipal db;
        db.abrirBD();
        // The generated rows are not the user's own; they count only when shared ones do.
        db.setCompartilha(true);
        // The same timer starts again here, leaving data generation and the opening of the
        // database out of the fill time.
        relogio.start();
        db.inserirEmailInvalidoMass(base);
        const double segundosBase = double(relogio.nsecsElapsed()) / 1e9;
        // Counted from the table itself and compared with --base at the end, so rows lost or
        // merged on the way in would show.
        const qint64 linhasNaBase = db.qtdTabela(QString(TdtmPrincipal::kTbEmailsInvalidos));
        // Releases the generated rows, up to 50 million strings, before the passes are measured.
        base = QStringList();
        const qint64 bytesBase = QFileInfo(db.caminhoBD()).size();

        // The order matters: the code below takes entry 0 as the reference, entry 1 as the lists
        // alone and entry 3 as the whole chain, all by index.
        const Configuracao configs[] = {
            {"syntax + duplicates", false, false},
            {"lists, no base", true, false},
            {"syntax + base", false, true},
            {"whole chain, no MX", true, true},
        };
        // Rounds alternate the configurations, so a burst of other work on the machine does
        // not land on one of them only.
        ValidacaoEmpirica empirica;
        std::vector<Medida> medidas(std::size(configs));
        for (int r = 0; r < rodadas; ++r) {
            for (std::size_t i = 0; i < std::size(configs); ++i) {
                const Medida m = rodar(enderecos, configs[i], listas, empirica, db);
                if (r == 0) {
                    medidas[i] = m;
                } else {
                    // The two minima are taken apart and may come from different rounds: 2.0 s
                    // wall with 1.9 s cpu, then 1.8 s with 2.0 s, leaves 1.8 and 1.9.
                    medidas[i].segundos = std::min(medidas[i].segundos, m.segundos);
                    medidas[i].cpu = std::min(medidas[i].cpu, m.cpu);
                }
            }
        }

        const double referencia = medidas[0].segundos;
        const double referenciaCpu = medidas[0].cpu;
        std::printf("%-24s %12lld\n", "addresses", static_cast<long long>(total));
        std::printf("%-24s %12d\n", "custom rules", listas.gRegras.tamanho());
        std::printf("%-24s %12d (%d shipped)\n", "rare names", listas.gNomesRaros.tamanho(),
                    dados.nomesRarosEnviados);
        std::printf("%-24s %12lld rows, %.0f MB, filled in %.2f s (%.0f rows/s)\n", "negative base",
                    static_cast<long long>(linhasNaBase), megas(bytesBase), segundosBase,
                    porSegundo(linhasNaBase, segundosBase));
        std::printf("\nbest of %d rounds\n%-24s %10s %14s %10s %10s %10s\n", rodadas, "chain",
                    "seconds", "addresses/s", "ratio", "cpu s", "cpu ratio");
        for (std::size_t i = 0; i < medidas.size(); ++i) {
            // Ratios are against the first configuration, which therefore shows 1.00x; a reference
            // of zero prints 0 instead of dividing.
            std::printf("%-24s %10.3f %14.0f %9.2fx %10.3f %9.2fx\n", configs[i].nome,
                        medidas[i].segundos, porSegundo(total, medidas[i].segundos),
                        referencia > 0 ? medidas[i].segundos / referencia : 0, medidas[i].cpu,
                        referenciaCpu > 0 ? medidas[i].cpu / referenciaCpu : 0);
        }

        // What each filter turned down, so the figures are known to come from real hits.
        const struct {
            const char *nome;
            // Picks the same counter out of each configuration's column. The last entry,
            // TotalFinal, is what passed, not a rejection.
            Contador c;
        } linhas[] = {
            {"repeated", Contador::Repetidos},      {"syntax", Contador::Sintaxe},
            {"custom rules", Contador::Regras},     {"traps", Contador::Armadilhas},
            {"countries", Contador::Internacional}, {"empirical", Contador::Empirico},
            {"rare names", Contador::NomesRaros},   {"negative base", Contador::EmailsInvalidos},
            {"valid", Contador::TotalFinal},
        };
        std::printf("\n%-16s", "rejected by");
        for (const Configuracao &c : configs)
            std::printf(" %20s", c.nome);
        std::printf("\n");
        for (const auto &l : linhas) {
            std::printf("%-16s", l.nome);
            for (const Medida &m : medidas)
                std::printf(" %20lld", static_cast<long long>(m.contadores.valor(l.c)));
            std::printf("\n");
        }
        std::printf("\ngenerated:");
        // The cast and the index into `unicas` rely on the Alvo values running from 0 to kQtdAlvos
        // - 1 without gaps.
        for (int a = 0; a < bench::kQtdAlvos; ++a)
            std::printf(" %s %lld;", bench::nomeAlvo(bench::Alvo(a)),
                        static_cast<long long>(lista.unicas[std::size_t(a)]));
        std::printf(" repeats %lld\n", static_cast<long long>(lista.repetidas));

        const double razaoListas = medidas[1].segundos / referencia;
        const double razaoTudo = medidas[3].segundos / referencia;
        // The verdict looks at wall time only and tests the whole chain first: 2.9x for it prints
        // "met", while 3.4x with the lists at 2.8x prints the middle text. Missing the limit does
        // not change the exit code.
        std::printf("\nlists / syntax+dups %.2fx (cpu %.2fx), whole / syntax+dups %.2fx (cpu "
                    "%.2fx), limit %.0fx: %s\n",
                    razaoListas, medidas[1].cpu / referenciaCpu, razaoTudo,
                    medidas[3].cpu / referenciaCpu, kLimite,
                    razaoTudo <= kLimite     ? "met"
                    : razaoListas <= kLimite ? "met by the lists, missed with the negative base"
                                             : "missed");

        bool coerente = true;
        // Reports a mismatch and carries on, so one run shows all the wrong counts; any of them
        // makes the exit code 1.
        auto conferir = [&](const char *o_que, qint64 obtido, qint64 esperado) {
            if (obtido != esperado) {
                std::fprintf(stderr, "bench_listas: %s: %lld, esperado %lld\n", o_que,
                             static_cast<long long>(obtido), static_cast<long long>(esperado));
                coerente = false;
            }
        };
        // All configurations are held to the same two figures, because turning on the lists or the
        // base must not change what counts as a repeat or a syntax error.
        for (const Medida &m : medidas) {
            conferir("repetidos", m.contadores.valor(Contador::Repetidos), lista.repetidas);
            conferir("sintaxe", m.contadores.valor(Contador::Sintaxe),
                     lista.unicas[std::size_t(bench::Alvo::Sintaxe)]);
        }
        conferir("linhas da base", linhasNaBase, linhasBase);
        return coerente ? 0 : 1;
    } catch (const ErroTarvimel &e) {
        // Reached when preparing, loading or measuring throws ErroTarvimel; the exit code is the
        // same as for a failed check, and the message on stderr tells them apart.
        std::fprintf(stderr, "bench_listas: %s\n", qPrintable(e.mensagem()));
        return 1;
    }
}
