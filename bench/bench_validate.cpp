// Times `tarvimel-cli validate` (every filter on but the MX test) over a generated file against
// `LC_ALL=C sort -u` of the same file, and reports the peak memory of both, each as a child
// process measured by wait4. Runs on demand (scripts/bench.sh) inside a temporary folder; the
// MX test stays off, so nothing touches the network.

#include "DadosBench.h"

#include "base/Erro.h"
#include "storage/TdtmPrincipal.h"
#include "validation/FilterChain.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Generates one seeded list, writes it whole, as its first tenth and as a short prefix, fills a
// negative base, then runs the commands over those files. A command goes through rodar, which
// starts this same program again in its helper mode; there medirFilho starts the real command and
// leaves the figures in a file that rodar reads back. lerResultado turns the result files into
// counts, mediana merges repeated runs, and main prints the table and the targets. The files and
// the base have to be ready before the first run, which is the one reported as reading the whole
// base.
extern char **environ;

namespace {

// The list, the base and the record formatting take separate seeds, so draws made for the format
// don't shift the addresses of the list. The seeds are printed once the data is ready.
constexpr quint32 kSementeLista = 20230661;
constexpr quint32 kSementeBase = 20230662;
constexpr quint32 kSementeFormato = 20230663;
constexpr qint64 kLinhasPadrao = 1'000'000;
constexpr qint64 kBasePadrao = 1'000'000;
// An upper bound: main takes the smaller of this and the total, because gravar indexes the list
// directly and must not go past its end.
constexpr qint64 kLinhasPequeno = 1'000;
constexpr qint64 kMaximo = 50'000'000;
constexpr int kNomesRaros = 1'000;
// Rows of the negative base marked as the user's own: only these reject in the command line,
// and each one is a separate commit, so they are few.
constexpr int kProprias = 200;
// Against sort -u: with the negative base, and without it.
constexpr double kLimiteTempo = 2.0;
constexpr double kLimiteTempoSemBase = 1.5;
constexpr double kLimiteMemoriaMb = 200.0;

// Read with kUfs by one shared index (São Paulo with SP, Manaus with AM), so both arrays must keep
// the same length and order; registro draws the index from the size of this one.
const char *const kCidades[] = {"São Paulo",    "Rio de Janeiro", "Belo Horizonte", "Curitiba",
                                "Porto Alegre", "Salvador",       "Recife",         "Fortaleza",
                                "Brasília",     "Goiânia",        "Florianópolis",  "Manaus"};
const char *const kUfs[] = {"SP", "RJ", "MG", "PR", "RS", "BA", "PE", "CE", "DF", "GO", "SC", "AM"};

// Takes its argument by value, so the caller's bytes stay as they were. Only a first byte from a
// to z changes: "ana" becomes "Ana", while a name starting with an accented UTF-8 letter, or an
// empty one, comes back unchanged.
QByteArray capitalizar(QByteArray s)
{
    if (!s.isEmpty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = char(s[0] - 'a' + 'A');
    return s;
}

// A line of a spreadsheet export: the address among other fields, separated by ";".
QByteArray registro(bench::Gerador &g, const QByteArray &email)
{
    const QByteArray nome = capitalizar(g.nome()) + ' ' + capitalizar(g.sobrenome());
    const quint32 cidade = g.ate(std::size(kCidades));
    // The four layouts put the address in different fields, quoted in one of them, so the
    // extractor can't count on a fixed column. All four contain ";", which gravar relies on to
    // count records. Days stop at 28 so that the date exists in any month.
    switch (g.ate(4)) {
    case 0: return nome + ';' + email + ';' + kCidades[cidade] + ';' + kUfs[cidade];
    case 1:
        return '"' + email + "\";\"" + nome + "\";\"(" + QByteArray::number(11 + g.ate(88)) +
               ") 9" + QByteArray::number(1000 + g.ate(9000)) + '-' +
               QByteArray::number(1000 + g.ate(9000)) + '"';
    case 2:
        return QByteArray::number(1 + g.ate(999'999)) + ';' + nome + ';' + email + ';' +
               QByteArray::number(1 + g.ate(28)) + '/' + QByteArray::number(1 + g.ate(12)) + '/' +
               QByteArray::number(1990 + g.ate(34));
    default: return email + ';' + nome + ";ativo";
    }
}

bool cabeEmRegistro(bench::Alvo a)
{
    // The extractor drops broken addresses and ones beginning with "_", which would make the
    // record a blank line rather than the address it stands for.
    return a != bench::Alvo::Sintaxe && a != bench::Alvo::Empirico;
}

// What gravar wrote. It increments registros instead of setting it, so a file needs a fresh
// object.
struct Arquivo {
    QString caminho;
    qint64 linhas = 0;
    qint64 registros = 0;
    qint64 bytes = 0;
};

// Writes the first `linhas` lines of the list; record lines are chosen per distinct address,
// so a repeat copies its line as it was.
bool gravar(const bench::ListaGerada &lista, const std::vector<QByteArray> &formatadas,
            qint64 linhas, const QString &caminho, Arquivo &a)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Lines are gathered into blocks of a little over 1 MiB (1 << 20 bytes) to keep the number of
    // writes low; what remains after the loop is written below.
    QByteArray bloco;
    for (qint64 i = 0; i < linhas; ++i) {
        const bench::Endereco &e = lista.linhas[std::size_t(i)];
        const QByteArray &l = formatadas[std::size_t(e.origem >= 0 ? e.origem : i)];
        if (l.contains(';'))
            ++a.registros;
        bloco += l;
        bloco += '\n';
        if (bloco.size() > (1 << 20)) {
            if (f.write(bloco) != bloco.size())
                return false;
            bloco.clear();
        }
    }
    // The flush comes before the size is read and brings out a write error, such as a full disk,
    // while the function can still return false.
    if (f.write(bloco) != bloco.size() || !f.flush())
        return false;
    a.caminho = caminho;
    a.linhas = linhas;
    a.bytes = f.size();
    return true;
}

// Figures of one command. Test ok and not status: when the helper can't be started or its figures
// can't be read, status may stay 0 while ok is false.
struct Filho {
    bool ok = false;
    int status = 0;
    double segundos = 0;
    double cpu = 0;
    double picoMb = 0;
};

// Seconds as a fraction: 2 s and 500,000 µs give 2.5.
double tempo(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// Must be the first argument, followed by the figures file and the command. main compares argv[1]
// with it before the option parser exists, since the parser doesn't know this word.
constexpr const char *kModoMedidor = "--medir-filho";

// The measuring helper: this program started afresh, small, which starts the command and
// waits for it with wait4. A child exec'd straight from the benchmark would inherit the
// benchmark's own resident size into its peak (Linux keeps the larger of the two at exec), so
// the command is started from here instead. Writes "status seconds cpu peak_kb" to `medidas`.
int medirFilho(const char *medidas, char **comando)
{
    // A monotonic clock, so an adjustment of the system time during the run can't distort the
    // figure. The interval covers starting the command as well as running it.
    timespec t0{}, t1{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    // Searches PATH, which lets rodar name "sort" and "true" without a folder. The command
    // inherits this helper's standard streams, already redirected by rodar, and its environment.
    if (posix_spawnp(&pid, comando[0], nullptr, nullptr, comando, environ) != 0)
        return 127;
    // wait4 fills this with the usage of the command just waited for, so neither the helper's nor
    // the benchmark's own time is added.
    rusage uso{};
    int status = 0;
    if (wait4(pid, &status, 0, &uso) != pid)
        return 127;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    std::FILE *f = std::fopen(medidas, "w");
    if (!f)
        return 127;
    // A command killed by a signal is reported as a shell would: signal 9 gives 128 + 9 = 137.
    // That code goes into the file; the helper itself still returns 0, because it did measure. Its
    // 127 means that there are no figures.
    const int codigo = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::fprintf(f, "%d %.6f %.6f %ld\n", codigo,
                 double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9,
                 tempo(uso.ru_utime) + tempo(uso.ru_stime), uso.ru_maxrss);
    // The text is buffered until here, so a failed write may only show when the file is closed.
    return std::fclose(f) == 0 ? 0 : 127;
}

// Runs a program through the helper, with its output in files, and reads its own figures.
Filho rodar(const QStringList &args, const QStringList &ambienteExtra, const QString &saida,
            const QString &erros, const QString &medidas)
{
    QStringList todos{QCoreApplication::applicationFilePath(), QString::fromLatin1(kModoMedidor),
                      medidas};
    todos += args;
    // The encoded strings have to outlive the spawn call, because argv holds bare pointers into
    // them. The vector is filled completely before any pointer is taken.
    std::vector<QByteArray> bytesArgs;
    for (const QString &a : std::as_const(todos))
        bytesArgs.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytesArgs)
        argv.push_back(b.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> bytesAmbiente;
    for (const QString &e : ambienteExtra)
        bytesAmbiente.push_back(e.toLocal8Bit());
    // Inherited variables are copied unless ambienteExtra sets the same name, which avoids two
    // entries for one variable. With "LC_ALL=C" the prefix compared is "LC_ALL=", so an inherited
    // LC_ALL=pt_BR.UTF-8 is dropped; the "=" keeps a longer name with the same beginning from
    // matching.
    for (char **e = environ; *e; ++e) {
        const QByteArray v(*e);
        bool trocado = false;
        for (const QString &x : ambienteExtra)
            trocado = trocado || v.startsWith(x.section(u'=', 0, 0).toLocal8Bit() + '=');
        if (!trocado)
            bytesAmbiente.push_back(v);
    }
    std::vector<char *> envp;
    for (QByteArray &b : bytesAmbiente)
        envp.push_back(b.data());
    envp.push_back(nullptr);

    const QByteArray out = QFile::encodeName(saida);
    const QByteArray err = QFile::encodeName(erros);
    // The redirections are applied to the helper and pass on to the command. Input comes from
    // /dev/null, so a command that reads it gets end of file instead of waiting on the terminal.
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&acoes, 2, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    Filho f;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    if (rc != 0)
        return f;
    int status = 0;
    // Any nonzero exit of the helper stops here, before the figures are read. The sort runs share
    // one figures file, so without this check a run that failed to start could return the numbers
    // of the previous one.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        f.status = 127;
        return f;
    }
    QFile m(medidas);
    if (!m.open(QIODevice::ReadOnly))
        return f;
    const QList<QByteArray> campos = m.readAll().trimmed().split(' ');
    // Exactly the four fields that medirFilho prints; a change to its format has to be made here
    // too.
    if (campos.size() != 4)
        return f;
    f.status = campos[0].toInt();
    f.segundos = campos[1].toDouble();
    f.cpu = campos[2].toDouble();
    f.picoMb = campos[3].toDouble() / 1024.0; // kilobytes on Linux
    f.ok = f.status == 0;
    return f;
}

// An unreadable file gives the same empty string as an empty one. For the command line's output,
// lerResultado then finds no paths.
QString conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed() : QString();
}

// The verdicts the command line wrote: lines of each result file and the invalid ones by the
// filter that turned them down.
struct Resultado {
    qint64 validos = 0;
    qint64 invalidos = 0;
    QList<QPair<QString, qint64>> porMotivo;
};

// The command line's output must name exactly two files, the valid lines first and the invalid
// ones second. With any other number the counts stay at zero, and main notices because they don't
// add up to the lines of the list.
Resultado lerResultado(const QString &saidaCli)
{
    Resultado r;
    const QStringList caminhos = conteudo(saidaCli).split(u'\n', Qt::SkipEmptyParts);
    if (caminhos.size() != 2)
        return r;
    // Returns -1 for a file that can't be opened, which differs from an empty file's 0 and also
    // spoils the total that main checks.
    const auto contar = [](const QString &caminho, auto &&cadaLinha) {
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly))
            return qint64(-1);
        qint64 n = 0;
        while (!f.atEnd()) {
            cadaLinha(f.readLine());
            ++n;
        }
        return n;
    };
    r.validos = contar(caminhos[0], [](const QByteArray &) {});
    // Beginnings of the reasons, matched in order against the text after the first tab. They are
    // cut off while still plain ASCII, so the byte comparison doesn't depend on how later accented
    // letters are encoded.
    const char *const motivos[] = {"E-mail repetido", "Erro de sintaxe", "Regra personalizada",
                                   "Armadilha",       "Filtro de pa",    "Filtro emp",
                                   "Nomes raros",     "Base negativa",   "Erro na valida"};
    // One counter more than there are reasons: a line without a tab, or with a reason that matches
    // nothing, leaves i at 9 and lands in the last one, "other".
    std::vector<qint64> contagem(std::size(motivos) + 1, 0);
    r.invalidos = contar(caminhos[1], [&](const QByteArray &linha) {
        const qsizetype tab = linha.indexOf('\t');
        const QByteArray motivo = tab < 0 ? QByteArray() : linha.mid(tab + 1);
        std::size_t i = 0;
        while (i < std::size(motivos) && !motivo.startsWith(motivos[i]))
            ++i;
        ++contagem[i];
    });
    // Parallel to motivos by position, plus the final "other"; a new reason must be added at the
    // same place in both arrays.
    const char *const nomes[] = {"repeated",  "syntax",     "custom rules",  "traps",  "countries",
                                 "empirical", "rare names", "negative base", "errors", "other"};
    for (std::size_t i = 0; i < contagem.size(); ++i)
        r.porMotivo.append({QString::fromLatin1(nomes[i]), contagem[i]});
    return r;
}

// Bytes the duplicate memory takes for these addresses, as the heap sees it.
double memoriaDuplicadosMb(const bench::ListaGerada &lista)
{
    // The list is already allocated at this point, so it cancels out of the difference. Only first
    // occurrences are registered, in lower case, and the object is still alive when the second
    // reading is taken.
    const std::size_t antes = mallinfo2().uordblks;
    auto memoria = std::make_unique<MemoriaDuplicados>();
    for (const bench::Endereco &e : lista.linhas) {
        if (e.origem < 0)
            memoria->registrar(QString::fromUtf8(e.texto.toLower()));
    }
    const std::size_t depois = mallinfo2().uordblks;
    return double(depois - antes) / (1024.0 * 1024.0);
}

// The median time and the median CPU time of several runs (each on its own), the largest peak.
Filho mediana(std::vector<Filho> medidas)
{
    // Needs at least one run, which main ensures by refusing a --repeat below 1. The status kept
    // is that of the first run, while ok becomes false if any run failed.
    Filho m = medidas.front();
    const auto meio = [&](double Filho::*campo) {
        std::vector<double> v;
        for (const Filho &f : medidas)
            v.push_back(f.*campo);
        // Works on a copy, as nth_element reorders it. Runs of 0.9, 1.4 and 1.1 s give index 3 / 2
        // = 1, so 1.1 s; with an even number the upper of the two middle values is taken.
        std::nth_element(v.begin(), v.begin() + qsizetype(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    for (const Filho &f : medidas) {
        m.ok = m.ok && f.ok;
        m.picoMb = std::max(m.picoMb, f.picoMb);
    }
    m.segundos = meio(&Filho::segundos);
    m.cpu = meio(&Filho::cpu);
    return m;
}

// A zero divisor gives 0 instead of infinity, so a run without a measured time can still be
// printed.
double razao(double a, double b)
{
    return b > 0 ? a / b : 0;
}

} // namespace

// Returns 2 for bad options, 1 when the setup or a run fails or the results disagree, and 0
// otherwise. A missed time or memory target is only printed and doesn't change the exit code.
int main(int argc, char *argv[])
{
    // Before anything else, so the helper stays as small as it can be.
    if (argc >= 4 && std::strcmp(argv[1], kModoMedidor) == 0)
        return medirFilho(argv[2], argv + 3);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_validate"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Mede tarvimel-cli validate contra LC_ALL=C sort -u sobre o mesmo arquivo gerado."));
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"),
                                      QStringLiteral("Linhas do arquivo gerado."),
                                      QStringLiteral("N"), QString::number(kLinhasPadrao));
    const QCommandLineOption opBase(QStringLiteral("base"),
                                    QStringLiteral("Linhas da base negativa."), QStringLiteral("N"),
                                    QString::number(kBasePadrao));
    const QCommandLineOption opCli(
        QStringLiteral("cli"),
        QStringLiteral("Caminho do tarvimel-cli (padrão: ../app/tarvimel-cli ao lado deste)."),
        QStringLiteral("CAMINHO"));
    const QCommandLineOption opVezes(
        QStringLiteral("repeat"),
        QStringLiteral("Vezes de cada medida principal (sort -u e validate com e sem base); "
                       "vale a mediana."),
        QStringLiteral("N"), QStringLiteral("3"));
    const QCommandLineOption opManter(
        QStringLiteral("keep"),
        QStringLiteral("Mantém a pasta gerada (lista, base) para medir à mão, e diz onde está."));
    parser.addOption(opLinhas);
    parser.addOption(opBase);
    parser.addOption(opCli);
    parser.addOption(opVezes);
    parser.addOption(opManter);
    parser.process(app);

    bool ok1 = false, ok2 = false, ok3 = false;
    const qint64 total = parser.value(opLinhas).toLongLong(&ok1);
    const qint64 linhasBase = parser.value(opBase).toLongLong(&ok2);
    const int vezes = parser.value(opVezes).toInt(&ok3);
    // At least 10 lines are needed so that the tenth written as the middle file has one line or
    // more.
    if (!ok1 || !ok2 || !ok3 || total < 10 || total > kMaximo || linhasBase < 0 ||
        linhasBase > kMaximo || vezes < 1 || vezes > 99) {
        std::fprintf(stderr,
                     "bench_validate: --lines entre 10 e %lld, --base entre 0 e %lld, --repeat "
                     "entre 1 e 99\n",
                     static_cast<long long>(kMaximo), static_cast<long long>(kMaximo));
        return 2;
    }
    // The default is resolved from the folder of this program and not from the current one, so the
    // benchmark can be started from anywhere.
    const QString cli = parser.isSet(opCli)
                            ? parser.value(opCli)
                            : QDir(QCoreApplication::applicationDirPath())
                                  .absoluteFilePath(QStringLiteral("../app/tarvimel-cli"));
    if (!QFileInfo(cli).isExecutable()) {
        std::fprintf(stderr, "bench_validate: tarvimel-cli não encontrado em %s (use --cli)\n",
                     qPrintable(cli));
        return 1;
    }

    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "bench_validate: sem pasta temporária: %s\n",
                     qPrintable(pasta.errorString()));
        return 1;
    }
    if (parser.isSet(opManter)) {
        pasta.setAutoRemove(false);
        std::fprintf(stderr, "bench_validate: pasta mantida em %s\n", qPrintable(pasta.path()));
    }
    const QString home = pasta.filePath(QStringLiteral("home"));

    bench::ListaGerada lista;
    Arquivo grande, medio, pequeno;
    double segundosBase = 0;
    qint64 proprias = 0;
    try {
        QElapsedTimer relogio;
        relogio.start();
        const bench::ListasBench dados = bench::prepararPasta(home, kNomesRaros);
        lista = bench::gerarLista(total, dados, kSementeLista);

        bench::Gerador g(kSementeFormato);
        // Only first occurrences get a text here. About 21.1% of those that fit a record become
        // one, slightly more than the 20% wanted, to make up for the addresses that cannot be
        // records.
        std::vector<QByteArray> formatadas(lista.linhas.size());
        for (std::size_t i = 0; i < lista.linhas.size(); ++i) {
            const bench::Endereco &e = lista.linhas[i];
            // 20% of all lines, drawn among the addresses a record can carry.
            if (e.origem < 0)
                formatadas[i] =
                    cabeEmRegistro(e.alvo) && g.ate(1000) < 211 ? registro(g, e.texto) : e.texto;
        }
        const qint64 medioLinhas = total / 10;
        if (!gravar(lista, formatadas, total, pasta.filePath(QStringLiteral("lista.txt")),
                    grande) ||
            !gravar(lista, formatadas, medioLinhas, pasta.filePath(QStringLiteral("lista-10.txt")),
                    medio) ||
            !gravar(lista, formatadas, std::min(total, kLinhasPequeno),
                    pasta.filePath(QStringLiteral("lista-pequena.txt")), pequeno)) {
            std::fprintf(stderr, "bench_validate: não foi possível gravar os arquivos\n");
            return 1;
        }
        formatadas = {};

        // The base the command line opens from --home: shared rows in bulk, then a few of the
        // list's addresses as the user's own.
        QStringList base = bench::gerarBaseNegativa(linhasBase, lista, kSementeBase);
        // Lives only inside this try block, so it is destroyed before the command line first runs
        // over the same base.
        TdtmPrincipal db;
        db.abrirBD();
        QElapsedTimer relogioBase;
        relogioBase.start();
        db.inserirEmailInvalidoMass(base);
        // Read before the loop below, so the reported filling time covers the bulk insertion and
        // leaves out the user's own rows, which are inserted singly.
        segundosBase = double(relogioBase.nsecsElapsed()) / 1e9;
        // Only base rows that also occur in the list are marked as own, as the others could reject
        // nothing in this run. Numbering starts at 1 and the loop inserts nothing more after
        // kProprias rows; an empty base leaves the count at 0.
        for (const QString &b : std::as_const(base)) {
            if (proprias >= kProprias || !lista.minusculas.contains(b.toUtf8()))
                continue;
            db.inserirEmailInvalido(b, QStringLiteral("550 user unknown"), true, proprias + 1, 1,
                                    QDate(2023, 6, 1), QStringLiteral("bench@localhost"));
            ++proprias;
        }
        std::fprintf(stderr, "bench_validate: dados gerados em %.2f s (sementes %u, %u, %u)\n",
                     double(relogio.elapsed()) / 1000, kSementeLista, kSementeBase,
                     kSementeFormato);
    } catch (const ErroTarvimel &e) {
        std::fprintf(stderr, "bench_validate: %s\n", qPrintable(e.mensagem()));
        return 1;
    }

    // Each run writes into a folder of its own, so the result files can be read back.
    int numero = 0;
    // Output file of the latest validar call. lerResultado has to read it before the next call
    // replaces the path and before the result folder it points to is removed.
    QString saidaUltima;
    const auto validar = [&](const Arquivo &a, const QString &desligados) {
        const QString n = QString::number(++numero);
        const QString out = pasta.filePath(QStringLiteral("out") + n);
        QDir().mkpath(out);
        saidaUltima = pasta.filePath(QStringLiteral("cli") + n + QStringLiteral(".out"));
        const QString erros = pasta.filePath(QStringLiteral("cli") + n + QStringLiteral(".err"));
        const Filho f =
            rodar({cli, QStringLiteral("validate"), QStringLiteral("--home"), home,
                   QStringLiteral("--off"), desligados, QStringLiteral("--out"), out, a.caminho},
                  {}, saidaUltima, erros,
                  pasta.filePath(QStringLiteral("cli") + n + QStringLiteral(".medidas")));
        if (!f.ok)
            std::fprintf(stderr, "bench_validate: tarvimel-cli terminou com %d: %s\n", f.status,
                         qPrintable(conteudo(erros)));
        return f;
    };

    const QString soMx = QStringLiteral("mx");
    // The first run after the base was filled reads every row of it and keeps its filter in
    // the database; the runs after it read the kept filter.
    const Filho primeiro = validar(grande, soMx);
    const Resultado resultado = lerResultado(saidaUltima);
    QDir(pasta.filePath(QStringLiteral("out1"))).removeRecursively();
    // Repeats the first run with the kept filter so that the two results can be compared at the
    // end. Its times appear nowhere; of its figures only ok is used.
    const Filho cheioPrimeiro = validar(grande, soMx);
    const Resultado deNovo = lerResultado(saidaUltima);
    // Removes the result folder of the latest validar call only, so it has to run before the next
    // one. Otherwise copies of the whole list would pile up in the temporary folder with every
    // repetition.
    const auto limparSaida = [&] {
        QDir(pasta.filePath(QStringLiteral("out") + QString::number(numero))).removeRecursively();
    };
    limparSaida();
    const auto ordenar = [&] {
        // LC_ALL=C makes sort compare plain bytes instead of following the collation rules of the
        // user's language, which would be slower and would change the baseline.
        const Filho f =
            rodar({QStringLiteral("sort"), QStringLiteral("-u"), grande.caminho,
                   QStringLiteral("-o"), pasta.filePath(QStringLiteral("sort.txt"))},
                  {QStringLiteral("LC_ALL=C")}, pasta.filePath(QStringLiteral("sort.out")),
                  pasta.filePath(QStringLiteral("sort.err")),
                  pasta.filePath(QStringLiteral("sort.medidas")));
        if (!f.ok)
            std::fprintf(stderr, "bench_validate: sort -u falhou (%d): %s\n", f.status,
                         qPrintable(conteudo(pasta.filePath(QStringLiteral("sort.err")))));
        return f;
    };
    // The main figures, taken in turns so a busy moment of the machine weighs on all of them.
    std::vector<Filho> sorts, cheios, semBases;
    for (int i = 0; i < vezes; ++i) {
        sorts.push_back(ordenar());
        cheios.push_back(validar(grande, soMx));
        limparSaida();
        semBases.push_back(validar(grande, QStringLiteral("mx,negativa")));
        limparSaida();
    }
    const Filho sort = mediana(sorts);
    const Filho cheio = mediana(cheios);
    const Filho semBase = mediana(semBases);
    // This run and the next are single ones, not medians. They switch off filters step by step to
    // show what remains: first syntax with duplicates, then duplicates alone.
    const Filho soSintaxe =
        validar(grande, QStringLiteral("mx,negativa,regras,armadilhas,paises,empirico,nomesraros"));
    limparSaida();
    const Filho nenhum = validar(
        grande, QStringLiteral("mx,negativa,regras,armadilhas,paises,empirico,nomesraros,sintaxe"));
    limparSaida();
    const Filho cheioMedio = validar(medio, soMx);
    const Filho cheioPequeno = validar(pequeno, soMx);
    // What the helper itself leaves in a child's peak: a program that does nothing.
    const Filho piso = rodar(
        {QStringLiteral("true")}, {}, pasta.filePath(QStringLiteral("true.out")),
        pasta.filePath(QStringLiteral("true.err")), pasta.filePath(QStringLiteral("true.medidas")));
    const double dupMb = memoriaDuplicadosMb(lista);

    qint64 unicas = 0;
    for (qint64 u : lista.unicas)
        unicas += u;
    std::printf("%-34s %12lld (%lld records with \";\", %lld repeats, %.1f MB)\n", "lines",
                static_cast<long long>(grande.linhas), static_cast<long long>(grande.registros),
                static_cast<long long>(lista.repetidas), double(grande.bytes) / 1048576.0);
    std::printf("%-34s %12lld rows (%lld own), filled in %.2f s\n", "negative base",
                static_cast<long long>(linhasBase), static_cast<long long>(proprias), segundosBase);
    std::printf("\n%-34s %9s %9s %10s %9s %9s %9s\n", "", "seconds", "cpu s", "lines/s", "vs sort",
                "cpu vs", "peak MB");
    // A failed run prints "failed" instead of figures. Rows with another number of lines than
    // sort's pass comparar as false and leave both ratio columns blank, because a ratio between
    // different inputs would mean nothing.
    const auto linha = [&](const char *nome, const Filho &f, qint64 linhas, bool comparar) {
        if (!f.ok) {
            std::printf("%-34s %9s\n", nome, "failed");
            return;
        }
        char vs[32] = "";
        char vsCpu[32] = "";
        if (comparar) {
            std::snprintf(vs, sizeof vs, "%.1fx", razao(f.segundos, sort.segundos));
            std::snprintf(vsCpu, sizeof vsCpu, "%.1fx", razao(f.cpu, sort.cpu));
        }
        std::printf("%-34s %9.3f %9.3f %10.0f %9s %9s %9.1f\n", nome, f.segundos, f.cpu,
                    razao(double(linhas), f.segundos), vs, vsCpu, f.picoMb);
    };
    linha("LC_ALL=C sort -u", sort, grande.linhas, true);
    linha("validate --off mx, base read whole", primeiro, grande.linhas, true);
    linha("validate --off mx", cheio, grande.linhas, true);
    linha("  ... --off mx,negativa", semBase, grande.linhas, true);
    linha("  ... syntax + duplicates only", soSintaxe, grande.linhas, true);
    linha("  ... duplicates only (no filter)", nenhum, grande.linhas, true);
    linha("validate --off mx, 1/10 of lines", cheioMedio, medio.linhas, false);
    linha("validate --off mx, 1,000 lines", cheioPequeno, pequeno.linhas, false);
    linha("true (floor of the measure)", piso, 0, false);

    std::printf("\n%-34s %9.1f MB for %lld distinct addresses (in this process)\n",
                "duplicate memory", dupMb, static_cast<long long>(unicas));
    if (cheio.ok && cheioMedio.ok) {
        // Subtracting the two peaks cancels the memory that doesn't grow with the list. With
        // 900,000 distinct addresses in all, 95,000 in the first tenth and peaks of 150 and 60 MB,
        // 90 × 900,000 / 805,000 gives about 100.6 MB. The minimum of 1 avoids a division by zero.
        qint64 unicasMedio = 0;
        for (qint64 i = 0; i < medio.linhas; ++i)
            unicasMedio += lista.linhas[std::size_t(i)].origem < 0 ? 1 : 0;
        std::printf("%-34s %9.1f MB (peak growth from 1/10 to all lines, scaled)\n", "",
                    (cheio.picoMb - cheioMedio.picoMb) * double(unicas) /
                        double(std::max<qint64>(1, unicas - unicasMedio)));
    }
    std::printf("%-34s", "rejected by (full run)");
    for (const auto &[nome, n] : resultado.porMotivo) {
        if (n > 0)
            std::printf(" %s %lld;", qPrintable(nome), static_cast<long long>(n));
    }
    std::printf(" valid lines %lld\n", static_cast<long long>(resultado.validos));

    // Only elapsed time decides; the CPU ratio is printed for information. With sort at 1.00 s and
    // validate at 1.90 s, the ratio 1.90 meets a limit of 2.0.
    const auto meta = [&](const char *nome, const Filho &f, double limite) {
        const double r = razao(f.segundos, sort.segundos);
        std::printf("time: %s / sort -u %.2fx, cpu %.2fx (target %.1fx, medians of %d): %s\n", nome,
                    r, razao(f.cpu, sort.cpu), limite, vezes, r <= limite ? "met" : "missed");
    };
    std::printf("\n");
    meta("validate", cheio, kLimiteTempo);
    meta("validate without the base", semBase, kLimiteTempoSemBase);
    // Takes the largest peak of the repeated full runs less the duplicate memory measured in this
    // process, so it is an estimate. A peak of 260 MB with 75 MB of duplicates leaves 185 MB,
    // within the target.
    const double semDuplicados = cheio.picoMb - dupMb;
    std::printf("memory: peak %.1f MB - duplicate memory %.1f MB = %.1f MB (target %.0f MB): %s\n",
                cheio.picoMb, dupMb, semDuplicados, kLimiteMemoriaMb,
                semDuplicados <= kLimiteMemoriaMb ? "met" : "missed");

    bool coerente = primeiro.ok && cheioPrimeiro.ok && cheio.ok && semBase.ok && soSintaxe.ok &&
                    nenhum.ok && cheioMedio.ok && cheioPequeno.ok && sort.ok && piso.ok;
    // The kept filter must give the same verdicts as reading the whole base, reason by reason and
    // not just in total.
    if (deNovo.validos != resultado.validos || deNovo.porMotivo != resultado.porMotivo) {
        std::fprintf(stderr, "bench_validate: a segunda validação deu outro resultado\n");
        coerente = false;
    }
    // Each input line has to end up in one of the two result files, for example 900,000 valid and
    // 100,000 invalid out of 1,000,000. This also catches output that couldn't be read, where the
    // comparison above would find two equally empty results.
    if (resultado.validos + resultado.invalidos != grande.linhas) {
        std::fprintf(stderr, "bench_validate: resultado com %lld linhas, esperado %lld\n",
                     static_cast<long long>(resultado.validos + resultado.invalidos),
                     static_cast<long long>(grande.linhas));
        coerente = false;
    }
    return coerente ? 0 : 1;
}
