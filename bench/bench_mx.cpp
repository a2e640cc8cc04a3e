// Times the MX test (filter 8) against a real DNS server: dnsmasq on loopback with a zone of
// new domains (about half with a mail exchanger), two addresses per domain, through the
// filter chain with only the MX filter on. The first pass asks DNS once per domain and
// stores the verdicts; the second pass over the same list finds every verdict in the
// database. Runs on demand (scripts/bench.sh); it touches nothing off 127.0.0.1 and writes
// only to temporary folders.

#include "ServidorDns.h"
#include "shell/AjustesInstalacao.h"
#include "shell/Ambiente.h"
#include "shell/Erro.h"
#include "storage/TdtmPrincipal.h"
#include "validation/FilterChain.h"
#include "validation/TesteMxDominio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr quint32 kSemente = 20230651;
constexpr int kDominiosPadrao = 1000;
constexpr int kDominiosMaximo = 20000;
constexpr int kEnderecosPorDominio = 2;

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

struct Passada {
    double segundos = 0;
    qint64 validos = 0;
    qint64 rejeitadosMx = 0;
    qint64 bases = 0;
};

Passada passar(FilterChain &chain, const QStringList &enderecos)
{
    chain.novaMemoriaDuplicados();
    chain.contadores.zerar();
    QElapsedTimer relogio;
    relogio.start();
    QString motivo, valido;
    for (const QString &e : enderecos)
        chain.validarEmail(e, motivo, valido);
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
    parser.setApplicationDescription(QStringLiteral("Mede o teste MX contra um dnsmasq local."));
    parser.addHelpOption();
    const QCommandLineOption opDominios(QStringLiteral("domains"),
                                        QStringLiteral("Quantos domínios novos (padrão 1000)."),
                                        QStringLiteral("n"), QString::number(kDominiosPadrao));
    parser.addOption(opDominios);
    // scripts/bench.sh hands the same arguments to every benchmark: options meant for the
    // others are let through.
    if (!parser.parse(app.arguments()))
        std::fprintf(stderr, "bench_mx: ignorado: %s\n", qPrintable(parser.errorText()));
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    bool ok = false;
    const int qtdDominios = parser.value(opDominios).toInt(&ok);
    if (!ok || qtdDominios < 1 || qtdDominios > kDominiosMaximo) {
        std::fprintf(stderr, "bench_mx: --domains deve ser um inteiro entre 1 e %d\n",
                     kDominiosMaximo);
        return 2;
    }
    if (ServidorDns::executavel().isEmpty()) {
        std::fprintf(stderr, "bench_mx: dnsmasq não está instalado (/usr/sbin/dnsmasq, pacote "
                             "dnsmasq-base)\n");
        return 1;
    }

    ServidorDns::Zona zona;
    for (int i = 0; i < qtdDominios; ++i) {
        if (temMx(i))
            zona.mx.append({dominio(i), QStringLiteral("mx.") + dominio(i), 10});
        else if (i % 4 == 1)
            zona.semMx << dominio(i);
    }
    ServidorDns dns;
    if (!dns.iniciar(zona)) {
        std::fprintf(stderr, "bench_mx: %s\n", qPrintable(dns.erro()));
        return 1;
    }

    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "bench_mx: sem pasta temporária: %s\n",
                     qPrintable(pasta.errorString()));
        return 1;
    }
    definirPastaPrograma(pasta.path());
    // The queries go to our dnsmasq only, and the network state of the machine does not
    // decide whether the test runs.
    TdtmPrincipal::instalarEstadoInternet([] { return true; });
    TdtmPrincipal banco;
    try {
        AjustesInstalacao::definir(QStringLiteral("dns"), QStringLiteral("servers"),
                                   dns.endereco());
        banco.abrirBD();
    } catch (const ErroTarvimel &e) {
        std::fprintf(stderr, "bench_mx: %s\n", qPrintable(e.mensagem()));
        return 1;
    }

    // Two addresses per domain, in a fixed shuffled order.
    QStringList enderecos;
    enderecos.reserve(qsizetype(qtdDominios) * kEnderecosPorDominio);
    for (int i = 0; i < qtdDominios; ++i) {
        for (int n = 0; n < kEnderecosPorDominio; ++n)
            enderecos << QStringLiteral("pessoa%1@").arg(n) + dominio(i);
    }
    QRandomGenerator gerador(kSemente);
    std::shuffle(enderecos.begin(), enderecos.end(), gerador);

    TesteMxDominio mx(banco, nullptr);
    // The DNS share of the first pass, timed apart; the rest is mostly storing the verdict.
    qint64 nsDns = 0;
    mx.consultaDns = [&nsDns](const QString &d) {
        QElapsedTimer t;
        t.start();
        const ResultadoMx r = temRegistroMX(d);
        nsDns += t.nsecsElapsed();
        return r;
    };
    FilterChain chain;
    chain.chaves = ChavesFiltro{false, false, false, false, false, false, true, false};
    chain.testeMx = &mx;

    const Passada primeira = passar(chain, enderecos);
    const int consultas = int(dns.log().count(QStringLiteral("query[MX] ")));
    const Passada segunda = passar(chain, enderecos);
    const int consultasDepois = int(dns.log().count(QStringLiteral("query[MX] ")));

    const int dominiosComMx = (qtdDominios + 1) / 2;
    const qint64 total = enderecos.size();
    std::printf("%-34s %12d\n", "domains (new)", qtdDominios);
    std::printf("%-34s %12lld\n", "addresses", static_cast<long long>(total));
    std::printf("%-34s %12d\n", "DNS queries, first pass", consultas);
    std::printf("%-34s %12d\n", "DNS queries, second pass", consultasDepois - consultas);
    std::printf("%-34s %12s %14s %14s\n", "", "seconds", "ms/domain", "us/address");
    std::printf("%-34s %12.3f %14.3f %14.1f\n", "first pass (DNS + store)", primeira.segundos,
                primeira.segundos * 1e3 / qtdDominios, primeira.segundos * 1e6 / double(total));
    std::printf("%-34s %12.3f %14.3f\n", "  of which DNS queries", double(nsDns) / 1e9,
                double(nsDns) / 1e6 / qtdDominios);
    std::printf("%-34s %12.3f %14.3f\n", "  of which the rest (store...)",
                primeira.segundos - double(nsDns) / 1e9,
                (primeira.segundos - double(nsDns) / 1e9) * 1e3 / qtdDominios);
    std::printf("%-34s %12.3f %14.3f %14.1f\n", "second pass (all cached)", segunda.segundos,
                segunda.segundos * 1e3 / qtdDominios, segunda.segundos * 1e6 / double(total));
    std::printf("%-34s %12.1fx\n", "first / second",
                segunda.segundos > 0 ? primeira.segundos / segunda.segundos : 0);

    // The figures only mean something if every domain got the verdict it was built with.
    bool coerente = true;
    auto conferir = [&](const char *o_que, qint64 obtido, qint64 esperado) {
        if (obtido != esperado) {
            std::fprintf(stderr, "bench_mx: %s: %lld, esperado %lld\n", o_que,
                         static_cast<long long>(obtido), static_cast<long long>(esperado));
            coerente = false;
        }
    };
    const qint64 validosEsperados = qint64(dominiosComMx) * kEnderecosPorDominio;
    conferir("consultas na primeira passada", consultas, qtdDominios);
    conferir("consultas na segunda passada", consultasDepois - consultas, 0);
    for (const Passada &p : {primeira, segunda}) {
        conferir("válidos", p.validos, validosEsperados);
        conferir("rejeitados pelo teste MX", p.rejeitadosMx, total - validosEsperados);
    }
    conferir("decididos pelas tabelas, primeira passada", primeira.bases, total - qtdDominios);
    conferir("decididos pelas tabelas, segunda passada", segunda.bases, total);
    conferir("domínios com MX gravados", banco.qtdTabela(QString(TdtmPrincipal::kTbMxValidos)),
             dominiosComMx);
    conferir("domínios sem MX gravados", banco.qtdTabela(QString(TdtmPrincipal::kTbMxInvalidos)),
             qtdDominios - dominiosComMx);
    return coerente ? 0 : 1;
}
