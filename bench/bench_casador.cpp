// Measures what a rule list costs to load and to match: the processor time to read it and
// build its automaton, the memory that takes (peak and kept), and the addresses matched per second.
// Each list is loaded in a child process of its own, so its peak memory is its own. The lists:
// 200,000 trap addresses (in any order, and sorted as the program saves them), 10,000 and 20,000
// entries of three characters of another script (CJK), and the 200 custom rules of the other
// benchmarks. Runs on demand (scripts/bench.sh) inside a temporary folder; nothing touches the
// network.

#include "DadosBench.h"

#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "validation/ListaFiltro.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr quint32 kSemente = 20230671;
constexpr int kArmadilhas = 200'000;
constexpr int kEnderecos = 200'000;
// What a big list may cost at most.
constexpr double kLimiteSegundos = 1.0;
constexpr double kLimiteMb = 100.0;

struct Cenario {
    const char *nome;
    const char *descricao;
};

const Cenario kCenarios[] = {
    {"regras", "200 custom rules"},
    {"armadilhas", "200,000 trap addresses, as downloaded"},
    {"salva", "the same, as the program saves them"},
    {"cjk10k", "10,000 CJK entries of 3 characters"},
    {"cjk20k", "20,000 CJK entries of 3 characters"},
};

double segundosCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
qint64 statusKb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefixo = QByteArray(campo) + ':';
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.startsWith(prefixo))
            return linha.mid(prefixo.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QStringList armadilhas(bench::Gerador &g)
{
    static const char kLetras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QSet<QString> vistas;
    QStringList r;
    while (r.size() < kArmadilhas) {
        // Traps are made to look like people, with a random tail no real list shares.
        QByteArray local = g.nome() + (g.ate(2) ? "." : "") + g.sobrenome();
        for (quint32 i = 0, n = 3 + g.ate(6); i < n; ++i)
            local += kLetras[g.ate(36)];
        const QString a = QString::fromLatin1(local + '@' + g.dominio());
        if (!vistas.contains(a)) {
            vistas.insert(a);
            r << a;
        }
    }
    return r;
}

QStringList cjk(bench::Gerador &g, int quantas)
{
    QSet<QString> vistas;
    QStringList r;
    while (r.size() < quantas) {
        QString e;
        for (int i = 0; i < 3; ++i)
            e += QChar(char16_t(0x4E00 + g.ate(0x9FA5 - 0x4E00)));
        if (!vistas.contains(e)) {
            vistas.insert(e);
            r << e;
        }
    }
    return r;
}

// The list a scenario loads, and addresses to match against it: ordinary ones with a few of
// the list's own entries among them, so hits are counted too.
void gerar(const QString &cenario, const QString &lista, const QString &enderecos)
{
    bench::Gerador g(kSemente);
    QStringList entradas;
    if (cenario == QLatin1String("regras")) {
        for (const bench::Regra &r : bench::regrasPersonalizadas())
            entradas << QString::fromLatin1(r.entrada());
    } else if (cenario == QLatin1String("armadilhas") || cenario == QLatin1String("salva")) {
        entradas = armadilhas(g);
    } else {
        entradas = cjk(g, cenario == QLatin1String("cjk10k") ? 10'000 : 20'000);
    }
    QStringList e;
    for (int i = 0; i < kEnderecos; ++i) {
        if (i % 100 == 0 && !cenario.startsWith(u'r'))
            e << QString(entradas.at(qsizetype(g.ate(quint32(entradas.size()))))).remove(u'*');
        else
            e << QString::fromUtf8(g.valido().toLower());
    }
    // A list the program saved is sorted; a download comes in any order.
    if (cenario == QLatin1String("salva"))
        entradas = ListaFiltro(entradas).entradas();
    gravarArquivoTexto(lista, entradas, Codificacao::Utf8);
    gravarArquivoTexto(enderecos, e, Codificacao::Utf8);
}

// In the child: loads the list and matches the addresses; prints one line of figures.
int medir(const QString &lista, const QString &enderecos)
{
    const QStringList e = lerArquivoTexto(enderecos).linhas;
    const qint64 antes = statusKb("VmRSS");
    // Processor time: others share the machine, and their work is not the list's.
    const double cpu0 = segundosCpu();
    ListaFiltro l;
    l.carregarArquivo(lista);
    const double carga = segundosCpu() - cpu0;
    const qint64 pico = statusKb("VmHWM");
    const qint64 depois = statusKb("VmRSS");

    QString motivo;
    qint64 acertos = 0;
    const double cpu1 = segundosCpu();
    for (const QString &a : e)
        acertos += l.casaComLista(a, motivo);
    const double busca = segundosCpu() - cpu1;
    std::printf("%d %.3f %lld %lld %.3f %lld %lld\n", l.tamanho(), carga,
                static_cast<long long>(pico - antes), static_cast<long long>(depois - antes), busca,
                static_cast<long long>(e.size()), static_cast<long long>(acertos));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_casador"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Mede a carga e a busca de listas de regras grandes."));
    parser.addHelpOption();
    const QCommandLineOption opMedir(QStringLiteral("medir"),
                                     QStringLiteral("(uso interno) mede uma lista já gerada."),
                                     QStringLiteral("LISTA"));
    const QCommandLineOption opEnderecos(QStringLiteral("enderecos"),
                                         QStringLiteral("(uso interno) endereços da medida."),
                                         QStringLiteral("ARQUIVO"));
    parser.addOption(opMedir);
    parser.addOption(opEnderecos);
    // scripts/bench.sh hands every benchmark the same arguments; others' options are not ours.
    parser.parse(app.arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();

    try {
        if (parser.isSet(opMedir))
            return medir(parser.value(opMedir), parser.value(opEnderecos));

        QTemporaryDir pasta;
        if (!pasta.isValid()) {
            std::fprintf(stderr, "bench_casador: sem pasta temporária\n");
            return 1;
        }
        std::printf("%-12s %-36s %8s %11s %9s %9s %12s %8s\n", "list", "", "entries", "load cpu s",
                    "peak MB", "kept MB", "addresses/s", "hits");
        bool cumpriu = true;
        for (const Cenario &c : kCenarios) {
            const QString nome = QString::fromLatin1(c.nome);
            const QString lista = pasta.filePath(nome + QStringLiteral(".filter"));
            const QString enderecos = pasta.filePath(nome + QStringLiteral(".txt"));
            gerar(nome, lista, enderecos);

            QProcess filho;
            filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            filho.start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--medir"), lista, QStringLiteral("--enderecos"), enderecos});
            filho.waitForFinished(-1);
            const QList<QByteArray> f = filho.readAllStandardOutput().trimmed().split(' ');
            if (filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0 ||
                f.size() != 7) {
                std::printf("%-12s %-36s failed (exit %d)\n", c.nome, c.descricao,
                            filho.exitStatus() == QProcess::NormalExit ? filho.exitCode() : -1);
                cumpriu = false;
                continue;
            }
            const double carga = f[1].toDouble();
            const double picoMb = f[2].toDouble() / 1024.0;
            const double busca = f[4].toDouble();
            std::printf("%-12s %-36s %8s %11.3f %9.1f %9.1f %12.0f %8s\n", c.nome, c.descricao,
                        f[0].constData(), carga, picoMb, f[3].toDouble() / 1024.0,
                        busca > 0 ? f[5].toDouble() / busca : 0, f[6].constData());
            if (carga > kLimiteSegundos || picoMb > kLimiteMb)
                cumpriu = false;
        }
        std::printf("\nevery list under %.0f s and %.0f MB to load: %s\n", kLimiteSegundos,
                    kLimiteMb, cumpriu ? "met" : "missed");
        return cumpriu ? 0 : 1;
    } catch (const ErroTarvimel &e) {
        std::fprintf(stderr, "bench_casador: %s\n", qPrintable(e.mensagem()));
        return 1;
    }
}
