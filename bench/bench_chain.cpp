// Times the filter chain, with only the syntax filter on, in process and as `tarvimel-cli
// check` (output included), against `grep -P` with the same expression over a generated list
// of addresses. Runs on demand (scripts/bench.sh); it
// writes only to a temporary folder and touches no network.

#include "DadosBench.h"

#include "validation/Contadores.h"
#include "validation/FilterChain.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// Fixed, so every run measures the same list.
constexpr quint32 kSemente = 20230651;
constexpr qint64 kLinhasPadrao = 1'000'000;
constexpr qint64 kLinhasMaximo = 100'000'000;

// The expression FilterChain::sintaxeValida uses; grep must get exactly the same one.
constexpr const char *kExpressao = "^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$";

// Syntax only: a share of the distinct addresses carries the mistakes seen in real lists, the
// rest are valid (a few capitalised, which the chain lowercases and grep's classes take).
const bench::Mistura kMistura[] = {{bench::Alvo::Sintaxe, 40}};

struct Medida {
    qint64 linhas = 0;
    double segundos = 0;
    double cpu = 0; // user + system seconds of a child process
};

// User + system time of the children waited for so far.
double cpuDosFilhos()
{
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    const auto segundos = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return segundos(uso.ru_utime) + segundos(uso.ru_stime);
}

// Runs a child process through `rodar` and adds its CPU time to the measure.
template <typename F> Medida comCpu(F rodar)
{
    const double antes = cpuDosFilhos();
    Medida r = rodar();
    r.cpu = cpuDosFilhos() - antes;
    return r;
}

// The median wall and CPU times (each on its own) of several runs: the machine is shared, and
// one slow run says little. A failed run fails the whole.
Medida mediana(const std::vector<Medida> &rodadas)
{
    for (const Medida &m : rodadas) {
        if (m.linhas < 0)
            return m;
    }
    const auto meio = [&rodadas](double Medida::*campo) {
        std::vector<double> v;
        for (const Medida &m : rodadas)
            v.push_back(m.*campo);
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    Medida r = rodadas.front();
    r.segundos = meio(&Medida::segundos);
    r.cpu = meio(&Medida::cpu);
    return r;
}

Medida rodarCadeia(const QString &caminho, FilterChain &chain)
{
    Medida m;
    QElapsedTimer relogio;
    relogio.start();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {-1, 0};
    QString motivo;
    QString valido;
    for (;;) {
        QByteArray linha = arquivo.readLine();
        if (linha.isEmpty())
            break;
        if (linha.endsWith('\n'))
            linha.chop(1);
        if (linha.endsWith('\r'))
            linha.chop(1);
        chain.validarEmail(QString::fromUtf8(linha), motivo, valido);
        ++m.linhas;
    }
    m.segundos = double(relogio.nsecsElapsed()) / 1e9;
    return m;
}

// The chain as `check` drives it: batches of lines read as text, checked with validarLote.
Medida rodarCadeiaEmLotes(const QString &caminho, FilterChain &chain)
{
    Medida m;
    QElapsedTimer relogio;
    relogio.start();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {-1, 0};
    constexpr qsizetype kLote = 256;
    std::vector<QString> lote;
    qint64 respostas = 0;
    const FilterChain::RespostaLote contar = [&respostas](qsizetype, const QString &,
                                                          const QString &) { ++respostas; };
    for (;;) {
        QByteArray linha = arquivo.readLine();
        if (!linha.isEmpty()) {
            if (linha.endsWith('\n'))
                linha.chop(1);
            if (linha.endsWith('\r'))
                linha.chop(1);
            lote.push_back(QString::fromUtf8(linha));
            ++m.linhas;
        }
        if (qsizetype(lote.size()) == kLote || (linha.isEmpty() && !lote.empty())) {
            chain.validarLote(lote, contar);
            lote.clear();
        }
        if (linha.isEmpty())
            break;
    }
    m.segundos = double(relogio.nsecsElapsed()) / 1e9;
    if (respostas != m.linhas)
        m.linhas = -1;
    return m;
}

// Runs `tarvimel-cli check` with only the syntax filter (and the duplicate one) over the file,
// its output written to a file; `linhas` counts the output lines, -1 when the run failed.
Medida rodarCheck(const QString &cli, const QString &caminho, const QString &pasta, QString &erro)
{
    QProcess check;
    check.setProgram(cli);
    check.setArguments(
        {QStringLiteral("check"), QStringLiteral("--home"), pasta, QStringLiteral("--off"),
         QStringLiteral("regras,armadilhas,paises,empirico,nomesraros,mx,negativa")});
    check.setStandardInputFile(caminho);
    const QString saida = pasta + QStringLiteral("/check.out");
    check.setStandardOutputFile(saida);
    Medida m;
    QElapsedTimer relogio;
    relogio.start();
    check.start();
    const bool terminou = check.waitForFinished(-1);
    m.segundos = double(relogio.nsecsElapsed()) / 1e9;
    if (!terminou || check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0) {
        erro = check.error() == QProcess::FailedToStart
                   ? QStringLiteral("tarvimel-cli não pôde ser executado")
                   : QString::fromLocal8Bit(check.readAllStandardError()).trimmed();
        m.linhas = -1;
        return m;
    }
    QFile f(saida);
    if (!f.open(QIODevice::ReadOnly)) {
        erro = f.errorString();
        m.linhas = -1;
        return m;
    }
    while (!f.atEnd()) {
        const QByteArray bloco = f.read(1 << 20);
        m.linhas += bloco.count('\n');
    }
    return m;
}

// Counts the matching lines with grep; `linhas` is -1 when grep could not run.
Medida rodarGrep(const QString &caminho, QString &erro)
{
    QProcess grep;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    grep.setProcessEnvironment(ambiente);
    grep.setProgram(QStringLiteral("grep"));
    // -E cannot take "[a-zA-Z0-9-.]" (a range ending in "-"), hence -P.
    grep.setArguments({QStringLiteral("-cP"), QString::fromLatin1(kExpressao), caminho});

    Medida m;
    QElapsedTimer relogio;
    relogio.start();
    grep.start();
    const bool terminou = grep.waitForFinished(-1);
    m.segundos = double(relogio.nsecsElapsed()) / 1e9;

    // grep exits 1 when nothing matches, which is still a count.
    if (!terminou || grep.exitStatus() != QProcess::NormalExit || grep.exitCode() > 1) {
        erro = grep.error() == QProcess::FailedToStart
                   ? QStringLiteral("grep não pôde ser executado")
                   : QString::fromLocal8Bit(grep.readAllStandardError()).trimmed();
        m.linhas = -1;
        return m;
    }
    bool ok = false;
    m.linhas = grep.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok) {
        erro = QStringLiteral("saída do grep não é um número");
        m.linhas = -1;
    }
    return m;
}

double porSegundo(qint64 n, double segundos)
{
    return segundos > 0 ? double(n) / segundos : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_chain"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Mede a cadeia de filtros (só sintaxe) contra grep -P."));
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"),
                                      QStringLiteral("Quantidade de endereços gerados."),
                                      QStringLiteral("N"), QString::number(kLinhasPadrao));
    const QCommandLineOption opCli(
        QStringLiteral("cli"),
        QStringLiteral("Caminho do tarvimel-cli (padrão: ../app/tarvimel-cli ao lado deste)."),
        QStringLiteral("CAMINHO"));
    const QCommandLineOption opLista(
        QStringLiteral("list"),
        QStringLiteral("Grava a lista gerada neste caminho e a mantém (para perfis)."),
        QStringLiteral("CAMINHO"));
    parser.addOption(opLinhas);
    parser.addOption(opCli);
    parser.addOption(opLista);
    parser.process(app);
    const QString cli = parser.isSet(opCli)
                            ? parser.value(opCli)
                            : QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../app/tarvimel-cli"));

    qint64 total = 0;
    if (!bench::lerInteiro(parser, opLinhas, 1, kLinhasMaximo, total))
        return 2;

    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "bench_chain: sem pasta temporária: %s\n",
                     qPrintable(pasta.errorString()));
        return 1;
    }
    const QString caminho = parser.isSet(opLista) ? parser.value(opLista)
                                                  : pasta.filePath(QStringLiteral("enderecos.txt"));

    // Repeats are a tenth of the lines and distinct from the rest even ignoring case, so the
    // chain's repeat count must equal ours.
    bench::ListaGravada g;
    QElapsedTimer relogioGeracao;
    relogioGeracao.start();
    if (!bench::gravarLista(caminho, total, {}, kSemente, kMistura, g)) {
        std::fprintf(stderr, "bench_chain: não foi possível gravar %s\n", qPrintable(caminho));
        return 1;
    }
    std::fprintf(stderr, "bench_chain: %lld endereços gerados em %.2f s (semente %u)\n",
                 static_cast<long long>(total), double(relogioGeracao.elapsed()) / 1000, kSemente);

    FilterChain chain, chainEmLotes;
    for (FilterChain *c : {&chain, &chainEmLotes}) {
        c->chaves.sintaxe = true;
        c->chaves.regras = false;
        c->chaves.armadilhas = false;
        c->chaves.internacional = false;
        c->chaves.empirico = false;
        c->chaves.nomesRaros = false;
        c->chaves.testeMx = false;
        c->chaves.emailsInvalidos = false;
    }

    const Medida cadeia = rodarCadeia(caminho, chain);
    const Medida emLotes = rodarCadeiaEmLotes(caminho, chainEmLotes);
    if (cadeia.linhas < 0 || emLotes.linhas < 0) {
        std::fprintf(stderr, "bench_chain: não foi possível ler %s\n", qPrintable(caminho));
        return 1;
    }
    QString erroGrep, erroCheck;
    const QString home = pasta.filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    // grep and check take turns, so a busy moment of the machine weighs on both alike.
    constexpr int kRodadas = 3;
    std::vector<Medida> grepRodadas, checkRodadas;
    for (int i = 0; i < kRodadas; ++i) {
        grepRodadas.push_back(comCpu([&] { return rodarGrep(caminho, erroGrep); }));
        checkRodadas.push_back(comCpu([&] { return rodarCheck(cli, caminho, home, erroCheck); }));
    }
    const Medida grep = mediana(grepRodadas);
    const Medida check = mediana(checkRodadas);

    const qint64 validos = chain.contadores.valor(Contador::TotalFinal);
    const qint64 repetidos = chain.contadores.valor(Contador::Repetidos);
    const qint64 invalidos = chain.contadores.valor(Contador::TotalInvalidos) - repetidos;

    std::printf("%-22s %14lld\n", "lines", static_cast<long long>(cadeia.linhas));
    std::printf("%-22s %14lld\n", "valid", static_cast<long long>(validos));
    std::printf("%-22s %14lld\n", "invalid (syntax)", static_cast<long long>(invalidos));
    std::printf("%-22s %14lld\n", "repeated", static_cast<long long>(repetidos));
    std::printf("%-22s %14s %16s\n", "", "seconds", "per second");
    std::printf("%-22s %14.3f %16.0f addresses\n", "chain (syntax only)", cadeia.segundos,
                porSegundo(cadeia.linhas, cadeia.segundos));
    std::printf("%-22s %14.3f %16.0f addresses\n", "chain in batches", emLotes.segundos,
                porSegundo(emLotes.linhas, emLotes.segundos));
    if (grep.linhas < 0) {
        std::printf("%-22s %14s\n", "grep -P", "failed");
        std::fprintf(stderr, "bench_chain: grep: %s\n", qPrintable(erroGrep));
        return 1;
    }
    std::printf("%-22s %14.3f %16.0f lines (median of %d; CPU %.3f s)\n", "grep -cP", grep.segundos,
                porSegundo(cadeia.linhas, grep.segundos), kRodadas, grep.cpu);
    std::printf("%-22s %14.1fx\n", "chain / grep",
                grep.segundos > 0 ? cadeia.segundos / grep.segundos : 0);
    std::printf("%-22s %14lld\n", "grep matches", static_cast<long long>(grep.linhas));
    if (check.linhas < 0) {
        std::printf("%-22s %14s\n", "tarvimel-cli check", "failed");
        std::fprintf(stderr, "bench_chain: tarvimel-cli check: %s\n", qPrintable(erroCheck));
        return 1;
    }
    std::printf("%-22s %14.3f %16.0f lines (output included; median of %d; CPU %.3f s)\n",
                "tarvimel-cli check", check.segundos, porSegundo(cadeia.linhas, check.segundos),
                kRodadas, check.cpu);
    std::printf("%-22s %14.1fx (target 3x)\n", "check / grep",
                grep.segundos > 0 ? check.segundos / grep.segundos : 0);
    std::printf("%-22s %14.1fx\n", "check / grep (CPU)", grep.cpu > 0 ? check.cpu / grep.cpu : 0);

    // The figures only mean something if both sides judged the list as it was built.
    bool coerente = true;
    auto conferir = [&](const char *o_que, qint64 obtido, qint64 esperado) {
        if (obtido != esperado) {
            std::fprintf(stderr, "bench_chain: %s: %lld, esperado %lld\n", o_que,
                         static_cast<long long>(obtido), static_cast<long long>(esperado));
            coerente = false;
        }
    };
    const auto valido = std::size_t(bench::Alvo::Valido);
    const auto sintaxe = std::size_t(bench::Alvo::Sintaxe);
    conferir("linhas lidas", cadeia.linhas, total);
    conferir("válidos", validos, g.unicas[valido]);
    conferir("inválidos", invalidos, g.unicas[sintaxe]);
    conferir("repetidos", repetidos, g.repetidas);
    for (int c = 0; c < kQtdContadores; ++c)
        conferir("contador em lotes", chainEmLotes.contadores.valor(Contador(c)),
                 chain.contadores.valor(Contador(c)));
    conferir("linhas casadas pelo grep", grep.linhas, g.linhas[valido]);
    conferir("linhas escritas pelo check", check.linhas, total);
    return coerente ? 0 : 1;
}
