// Times the list editor's tools on a big list of three columns (address, name, city): sorting
// by a column, removing repeats, an exclusion run with a one-column file of as many addresses,
// pasting the list's text, and identifying names with a 600-name dictionary. Each is compared
// with `LC_ALL=C sort -u` of the same data, measured in the same run, both in wall time and in
// processor time (all threads, and the child for `sort`). Writes only to a temporary folder.

#include "base/Ambiente.h"
#include "listeditor/EditorLista.h"
#include "listeditor/ExclusaoListas.h"
#include "listeditor/IdentificacaoNomes.h"
#include "listeditor/LimpezaLinhas.h"
#include "listeditor/OperacoesColuna.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

// The list uses this seed as it stands, while other generators add 1, 2 or 3 to it. Runs of the
// same build with the same --lines therefore time the same data, and the generators do not share
// one sequence.
constexpr quint32 kSemente = 20230652;

const char *const kNomes[] = {"ana",     "maria",  "joao",  "jose",    "pedro",   "paulo",
                              "carlos",  "lucas",  "bruno", "camila",  "beatriz", "rafael",
                              "juliana", "thiago", "aline", "marcelo", "renata",  "diego"};
const char *const kSobrenomes[] = {"silva", "santos",   "oliveira", "souza", "rodrigues",
                                   "lima",  "ferreira", "alves",    "costa", "gomes"};
const char *const kDominios[] = {"gmail.com",  "hotmail.com", "yahoo.com.br", "outlook.com",
                                 "uol.com.br", "bol.com.br",  "acme.com.br",  "grupo-sul.net"};
const char *const kCidades[] = {"São Paulo", "Rio de Janeiro", "Belo Horizonte", "Curitiba",
                                "Recife",    "Florianópolis",  "Goiânia"};

// N comes from the array's type, so tables can grow without touching this. For the 18 entries of
// kNomes, bounded gives 0 to 17.
template <std::size_t N> const char *sortear(QRandomGenerator &rng, const char *const (&l)[N])
{
    return l[rng.bounded(quint32(N))];
}

QByteArray endereco(QRandomGenerator &rng, qint64 i)
{
    return QByteArray(sortear(rng, kNomes)) + '.' + sortear(rng, kSobrenomes) +
           QByteArray::number(i) + '@' + sortear(rng, kDominios);
}

bool gravar(const QString &caminho, const QByteArray &bytes)
{
    // QFile buffers its writes, so a full disk may show up only at the flush; a short write counts
    // as failure too.
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// "email;nome;cidade" and `linhas` data lines; every tenth address repeats an earlier one.
QByteArray lista(qint64 linhas, quint32 semente)
{
    QRandomGenerator rng(semente);
    QByteArray b = "email;nome;cidade\r\n";
    for (qint64 i = 1; i <= linhas; ++i) {
        const qint64 n = i % 10 == 0 ? qint64(rng.bounded(quint32(i))) : i;
        // The name column is drawn anew, so a row's name need not match the one in its address.
        b += endereco(rng, n) + ';' + sortear(rng, kNomes) + ' ' + sortear(rng, kSobrenomes) + ';' +
             sortear(rng, kCidades) + "\r\n";
    }
    return b;
}

// Both figures are in seconds. cpu can exceed parede when several threads work at once.
struct Tempo {
    double parede = 0;
    double cpu = 0;
};

// User and system time of this process and of its children already waited for.
double cpu()
{
    double total = 0;
    for (const int quem : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage u{};
        getrusage(quem, &u);
        // Seconds and microseconds are added up apart: 2 s 300,000 us of user time and 1 s 900,000
        // us of system time give 3 + 1.2 = 4.2.
        total += double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                 double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

Tempo segundos(const std::function<void()> &f)
{
    QElapsedTimer t;
    // Read before the clock starts, so this call is not part of the wall time.
    const double antes = cpu();
    t.start();
    f();
    // Braces evaluate from left to right: the wall clock is read before the second cpu() call,
    // which stays out of it as well.
    return {double(t.nsecsElapsed()) / 1e9, cpu() - antes};
}

// The time includes starting the process and reading the file, whereas the editor's tools are
// timed on data already in memory, apart from the exclusion and dictionary files.
Tempo sortU(const QString &caminho)
{
    return segundos([&] {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes sort compare bytes instead of following the collation of the user's locale.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        p.setProcessEnvironment(env);
        // Discarding the output keeps the cost of storing it, or of passing it through a pipe, out
        // of the baseline.
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(QStringLiteral("sort"), {QStringLiteral("-u"), caminho});
        // Waits with no time limit. It has to happen inside the timed function, because the
        // child's processor time reaches RUSAGE_CHILDREN only once it has been waited for.
        p.waitForFinished(-1);
    });
}

// Ratios are tool over baseline, so above 1 means slower than sort: 2.4 s against 0.8 s prints
// 3.00x.
void linha(const char *nome, Tempo t, Tempo base)
{
    std::printf("%-34s %10.3f %9.2fx %10.3f %9.2fx\n", nome, t.parede, t.parede / base.parede,
                t.cpu, t.cpu / base.cpu);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"), QStringLiteral("Linhas da lista."),
                                      QStringLiteral("n"), QStringLiteral("1000000"));
    const QCommandLineOption opSo(QStringLiteral("only"),
                                  QStringLiteral("Só esta ferramenta: ordenar, repetidos, "
                                                 "exclusao, colar ou nomes."),
                                  QStringLiteral("ferramenta"));
    parser.addOption(opLinhas);
    parser.addOption(opSo);
    // Unlike process, parse does not end the program on an unknown option, and it leaves --help to
    // be handled below.
    parser.parse(app.arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    // Text that is not a number converts to 0 and is raised to 100, so a bad value gives a small
    // run, not an error.
    const qint64 n = std::clamp<qint64>(parser.value(opLinhas).toLongLong(), 100, 20'000'000);
    // A tenth of the list, but at least 100 rows: 1,000,000 gives 100,000 and 500 gives 100.
    const qint64 nNomes = std::max<qint64>(100, n / 10);

    QTemporaryDir pasta;
    definirPastaPrograma(pasta.path());
    const QString arqLista = pasta.filePath(QStringLiteral("lista.csv"));
    const QString arqExclusao = pasta.filePath(QStringLiteral("exclusao.txt"));
    const QString arqNomes = pasta.filePath(QStringLiteral("nomes.csv"));
    const QString arqDicionario = pasta.filePath(QStringLiteral("sys_nomes.txt"));
    {
        // Half of the exclusion file is in the list, the other half is not.
        QRandomGenerator rngLista(kSemente);
        QRandomGenerator rng(kSemente + 1);
        QByteArray exclusao;
        // Even entries are numbered from n + 2 up, beyond the highest number in the list, so none
        // of them can match a row.
        for (qint64 i = 1; i <= n; ++i)
            exclusao += endereco(i % 2 ? rngLista : rng, i % 2 ? i : n + i) + "\r\n";
        QByteArray dicionario;
        QRandomGenerator rngDic(kSemente + 2);
        for (int i = 0; i < 600; ++i) {
            // Lengths run from 4 to 8 letters, and the loop below overwrites the filler 'a'.
            QByteArray nome(4 + int(rngDic.bounded(5)), 'a');
            for (char &c : nome)
                c = char('a' + rngDic.bounded(26));
            dicionario += nome + "\r\n";
        }
        if (!gravar(arqLista, lista(n, kSemente)) || !gravar(arqExclusao, exclusao) ||
            !gravar(arqNomes, lista(nNomes, kSemente + 3)) || !gravar(arqDicionario, dicionario)) {
            std::fprintf(stderr, "bench_ferramentas: não foi possível gravar os dados\n");
            return 1;
        }
    }
    const Tempo base = sortU(arqLista);
    // The names list is smaller, so it needs its own baseline; against the big list's time its
    // ratio would look too good.
    const Tempo baseNomes = sortU(arqNomes);

    const QString so = parser.value(opSo);
    // Without --only everything runs. A word that matches no tool leaves just the headings and the
    // two baselines.
    const auto roda = [&](const char *ferramenta) {
        return so.isEmpty() || so == QLatin1String(ferramenta);
    };
    // Loading stays outside the timed calls, and a new editor per tool keeps one tool's result
    // from becoming the next one's input.
    const auto carregar = [](EditorLista &e, const QString &arquivo) {
        if (!e.abrirArquivos({arquivo}))
            std::exit(1);
    };
    std::printf("%-34s %10lld rows, 3 columns\n", "list", static_cast<long long>(n));
    std::printf("%-34s %10s %10s %10s %10s\n", "", "wall s", "ratio", "cpu s", "ratio");
    linha("LC_ALL=C sort -u", base, base);
    if (roda("ordenar")) {
        EditorLista e;
        carregar(e, arqLista);
        linha("SortStringGrid (email)", segundos([&] { SortStringGrid(e.gridMain, 0, false); }),
              base);
    }
    if (roda("repetidos")) {
        EditorLista e;
        carregar(e, arqLista);
        linha("excluirRepetidos (email)", segundos([&] { excluirRepetidos(e.gridMain, 0); }), base);
    }
    if (roda("exclusao")) {
        EditorLista e;
        carregar(e, arqLista);
        linha("exclusaoAvancada (1 column)",
              segundos([&] { exclusaoAvancada(e, 0, {arqExclusao}); }), base);
    }
    if (roda("colar")) {
        QFile f(arqLista);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        // Read and decoded before the clock starts, so the figure covers the paste alone, into an
        // editor that is still empty.
        const QString texto = QString::fromUtf8(f.readAll());
        EditorLista e;
        linha("colarCheck (list text)", segundos([&] { e.colarCheck(texto); }), base);
    }
    std::printf("%-34s %10lld rows, 600 names\n", "names", static_cast<long long>(nNomes));
    linha("LC_ALL=C sort -u", baseNomes, baseNomes);
    if (roda("nomes")) {
        EditorLista e;
        carregar(e, arqNomes);
        linha("identificarNomes",
              segundos([&] { identificarNomes(e.gridMain, 0, false, arqDicionario); }), baseNomes);
    }
    return 0;
}
