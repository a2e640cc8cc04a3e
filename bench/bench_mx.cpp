// Times the MX test (filter 8) in the bulk run against a DNS server of our own on loopback
// that holds every answer 50 ms without holding up the others, with only the MX filter on.
// The first pass meets new domains only (about half with a mail exchanger, two addresses
// each, shuffled); its baseline is the time the queries need when [dns] simultaneas of them
// are always in flight: domains x 50 ms / simultaneas. A second, bigger list of addresses of
// the same domains then finds every verdict in the database; its baseline is the same list
// with the MX test off. Runs on demand (scripts/bench.sh); it touches nothing off 127.0.0.1
// and writes only to temporary folders.

#include "DadosBench.h"
#include "ServidorDns.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "extraction/TdtmExtrator.h"
#include "shell/ValidacaoEmMassa.h"
#include "storage/TdtmPrincipal.h"
#include "validation/FilterChain.h"
#include "validation/TesteMxDominio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr quint32 kSemente = 20230651;
constexpr int kAtrasoMs = 50;
constexpr int kDominiosPadrao = 1000;
constexpr int kDominiosMaximo = 20000;
constexpr int kEnderecosPorDominio = 2;
constexpr qint64 kEnderecosCachePadrao = 200'000;
constexpr qint64 kEnderecosCacheMaximo = 10'000'000;
// The goals: the first pass within this many times its baseline, with at least this many
// queries in flight at once.
constexpr double kFatorMeta = 3.0;
constexpr int kEmVooMeta = 32;

// Domain i: with mail exchangers when even; otherwise a name with no MX record (i % 4 == 1)
// or a name that does not exist (i % 4 == 3).
QString dominio(int i)
{
    return QStringLiteral("d%1.bench.test").arg(i, 5, 10, QLatin1Char('0'));
}
bool temMx(int i)
{
    return i % 2 == 0;
}

bool gravarLista(const QString &caminho, const QStringList &enderecos)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray dados =
        (enderecos.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    return f.write(dados) == dados.size();
}

struct Passada {
    double segundos = 0;
    qint64 validos = 0;
    qint64 rejeitadosMx = 0;
    qint64 bases = 0;
};

// One bulk run over `arquivo` with a fresh duplicate memory.
Passada passar(FilterChain &chain, TdtmExtrator &extrator, const QString &arquivo,
               const QString &saida)
{
    chain.novaMemoriaDuplicados();
    ValidacaoEmMassa massa(chain, extrator);
    QElapsedTimer relogio;
    relogio.start();
    massa.executar({arquivo}, saida);
    Passada p;
    p.segundos = double(relogio.nsecsElapsed()) / 1e9;
    p.validos = chain.contadores.valor(Contador::TotalFinal);
    p.rejeitadosMx = chain.contadores.valor(Contador::TesteMx);
    p.bases = chain.contadores.valor(Contador::Bases);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Mede o teste MX na validação em massa contra um servidor DNS local."));
    parser.addHelpOption();
    const QCommandLineOption opDominios(QStringLiteral("domains"),
                                        QStringLiteral("Quantos domínios novos (padrão 1000)."),
                                        QStringLiteral("n"), QString::number(kDominiosPadrao));
    const QCommandLineOption opSimultaneas(
        QStringLiteral("simultaneous"),
        QStringLiteral("Consultas DNS em andamento ao mesmo tempo (padrão 64)."),
        QStringLiteral("n"), QString::number(AjustesInstalacao::kSimultaneasDnsPadrao));
    const QCommandLineOption opCache(
        QStringLiteral("cached-addresses"),
        QStringLiteral("Endereços da passada com todos os domínios guardados (padrão 200000)."),
        QStringLiteral("n"), QString::number(kEnderecosCachePadrao));
    parser.addOptions({opDominios, opSimultaneas, opCache});
    // scripts/bench.sh hands the same arguments to every benchmark: options meant for the
    // others are let through.
    if (!parser.parse(app.arguments()))
        std::fprintf(stderr, "bench_mx: ignorado: %s\n", qPrintable(parser.errorText()));
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    qint64 qtdDominios = 0, simultaneas = 0, enderecosCache = 0;
    if (!bench::lerInteiro(parser, opDominios, 1, kDominiosMaximo, qtdDominios) ||
        !bench::lerInteiro(parser, opSimultaneas, 1, AjustesInstalacao::kMaxSimultaneasDns,
                           simultaneas) ||
        !bench::lerInteiro(parser, opCache, 1, kEnderecosCacheMaximo, enderecosCache))
        return 2;

    ServidorDnsProprio dns(kAtrasoMs);
    if (!dns.valido()) {
        std::fprintf(stderr, "bench_mx: não foi possível abrir o servidor DNS em 127.0.0.1\n");
        return 1;
    }
    for (int i = 0; i < qtdDominios; ++i) {
        if (temMx(i))
            dns.definir(dominio(i), ServidorDnsProprio::Tipo::Mx);
        else if (i % 4 == 1)
            dns.definir(dominio(i), ServidorDnsProprio::Tipo::SemMx);
    }

    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "bench_mx: sem pasta temporária: %s\n",
                     qPrintable(pasta.errorString()));
        return 1;
    }
    definirPastaPrograma(pasta.path());
    const QString saida = pasta.filePath(QStringLiteral("saida"));
    QDir().mkpath(saida);
    // The queries go to our server only, and the network state of the machine does not
    // decide whether the test runs.
    TdtmPrincipal::instalarEstadoInternet([] { return true; });
    TdtmPrincipal banco;
    try {
        AjustesInstalacao::definir(QStringLiteral("dns"), QStringLiteral("servers"),
                                   dns.endereco());
        AjustesInstalacao::definir(QStringLiteral("dns"), QStringLiteral("simultaneas"),
                                   QString::number(simultaneas));
        banco.abrirBD();
    } catch (const ErroTarvimel &e) {
        std::fprintf(stderr, "bench_mx: %s\n", qPrintable(e.mensagem()));
        return 1;
    }

    // Two addresses per domain, in a fixed shuffled order; then the bigger list of the same
    // domains.
    QRandomGenerator gerador(kSemente);
    QStringList primeira;
    for (int i = 0; i < qtdDominios; ++i) {
        for (int n = 0; n < kEnderecosPorDominio; ++n)
            primeira << QStringLiteral("pessoa%1@").arg(n) + dominio(i);
    }
    std::shuffle(primeira.begin(), primeira.end(), gerador);
    QStringList guardados;
    guardados.reserve(enderecosCache);
    for (qint64 k = 0; k < enderecosCache; ++k)
        guardados << QStringLiteral("contato%1@").arg(k) + dominio(int(k % qtdDominios));
    std::shuffle(guardados.begin(), guardados.end(), gerador);
    const QString arquivoNovos = pasta.filePath(QStringLiteral("novos.txt"));
    const QString arquivoGuardados = pasta.filePath(QStringLiteral("guardados.txt"));
    if (!gravarLista(arquivoNovos, primeira) || !gravarLista(arquivoGuardados, guardados)) {
        std::fprintf(stderr, "bench_mx: não foi possível gravar as listas\n");
        return 1;
    }

    TesteMxDominio mx(banco, nullptr);
    FilterChain chain;
    chain.chaves = ChavesFiltro{false, false, false, false, false, false, true, false};
    chain.testeMx = &mx;
    TdtmExtrator extrator;

    const Passada novos = passar(chain, extrator, arquivoNovos, saida);
    const int consultas = dns.consultasTotal();
    const int emVooServidor = dns.maximoEmVoo();
    const int emVooResolvedor = mx.maximoEmVoo();
    const Passada cache = passar(chain, extrator, arquivoGuardados, saida);
    const int consultasDepois = dns.consultasTotal();
    chain.chaves.testeMx = false;
    const Passada semMx = passar(chain, extrator, arquivoGuardados, saida);

    const double base = double(qtdDominios) * kAtrasoMs / 1000.0 / double(simultaneas);
    const qint64 total = primeira.size();
    const bool metaAtingida = novos.segundos < kFatorMeta * base && emVooServidor >= kEmVooMeta;
    std::printf("%-42s %12lld\n", "domains (new), 50 ms per answer",
                static_cast<long long>(qtdDominios));
    std::printf("%-42s %12lld\n", "addresses, first pass", static_cast<long long>(total));
    std::printf("%-42s %12lld\n", "[dns] simultaneas", static_cast<long long>(simultaneas));
    std::printf("%-42s %12d\n", "DNS queries, first pass", consultas);
    std::printf("%-42s %12d\n", "look-ups in flight, most seen by server", emVooServidor);
    std::printf("%-42s %12d\n", "look-ups in flight, most sent at once", emVooResolvedor);
    std::printf("%-42s %12.3f s\n", "first pass", novos.segundos);
    std::printf("%-42s %12.3f s\n", "  baseline: domains x 50 ms / simultaneas", base);
    std::printf("%-42s %12.2fx  (goal < %.0fx with %d+ in flight: %s)\n",
                "  first pass / baseline", novos.segundos / base, kFatorMeta, kEmVooMeta,
                metaAtingida ? "met" : "NOT met");
    std::printf("%-42s %12lld\n", "addresses, all domains cached",
                static_cast<long long>(enderecosCache));
    std::printf("%-42s %12d\n", "DNS queries, cached pass", consultasDepois - consultas);
    std::printf("%-42s %12.3f s\n", "cached pass (MX on)", cache.segundos);
    std::printf("%-42s %12.3f s\n", "  baseline: same list, MX test off", semMx.segundos);
    std::printf("%-42s %12.2fx\n", "  cached / MX off", cache.segundos / semMx.segundos);

    // The figures only mean something if every domain got the verdict it was built with.
    bool coerente = true;
    auto conferir = [&](const char *o_que, qint64 obtido, qint64 esperado) {
        if (obtido != esperado) {
            std::fprintf(stderr, "bench_mx: %s: %lld, esperado %lld\n", o_que,
                         static_cast<long long>(obtido), static_cast<long long>(esperado));
            coerente = false;
        }
    };
    const qint64 comMx = (qtdDominios + 1) / 2;
    qint64 cacheValidos = 0;
    for (qint64 k = 0; k < enderecosCache; ++k)
        cacheValidos += temMx(int(k % qtdDominios)) ? 1 : 0;
    conferir("consultas na primeira passada", consultas, qtdDominios);
    conferir("consultas na passada guardada", consultasDepois - consultas, 0);
    conferir("válidos, primeira passada", novos.validos, comMx * kEnderecosPorDominio);
    conferir("rejeitados, primeira passada", novos.rejeitadosMx,
             total - comMx * kEnderecosPorDominio);
    conferir("decididos pelas tabelas, primeira passada", novos.bases, total - qtdDominios);
    conferir("válidos, passada guardada", cache.validos, cacheValidos);
    conferir("decididos pelas tabelas, passada guardada", cache.bases, enderecosCache);
    conferir("válidos sem o teste MX", semMx.validos, enderecosCache);
    conferir("domínios com MX gravados", banco.qtdTabela(QString(TdtmPrincipal::kTbMxValidos)),
             comMx);
    conferir("domínios sem MX gravados", banco.qtdTabela(QString(TdtmPrincipal::kTbMxInvalidos)),
             qtdDominios - comMx);
    return coerente ? 0 : 1;
}
