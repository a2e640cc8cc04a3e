// Times the list editor on a big list: a generated CSV of three columns is opened and saved
// again through the editor's own code, in a child process that reports its peak memory, and
// compared with `LC_ALL=C sort -u` of the same file, measured in the same run (medians of a few
// rounds). Then the list editor window gets the same list, to show what fitting the columns,
// scrolling and the status line cost with it, and what "Eliminar repetidos" costs there, with
// the program's progress window, against the engine's own call on the same list. Writes only to
// a temporary folder.
//
// First, a list of one wide line: a line of many fields (40,000 by default, about 1 MB) is
// opened, fitted, saved and put through an exclusion list, against the same addresses one per
// line, and against half as many fields (twice the time when the work grows with the fields).

#include "DadosBench.h"
#include "base/Ambiente.h"
#include "base/Progresso.h"
#include "listeditor/EditorLista.h"
#include "listeditor/ExclusaoListas.h"
#include "listeditor/LimpezaLinhas.h"
#include "listeditor/OperacoesColuna.h"
#include "listeditor/TfrmLista.h"
#include "shell/TfrmProgress.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr quint32 kSemente = 20230651;
constexpr qint64 kLinhasPadrao = 1'000'000;
constexpr qint64 kLinhasMaximo = 20'000'000;
constexpr const char *kModoFilho = "--medir-editor";

double picoMb()
{
    return bench::memoriaMb("VmHWM");
}

qint64 linhasDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    qint64 n = 0;
    while (!f.atEnd()) {
        const QByteArray b = f.read(1 << 20);
        n += b.count('\n');
    }
    return n;
}

// Processor seconds (user and system) of this process, or of its children that have ended.
double segundosCpu(int quem)
{
    rusage uso{};
    getrusage(quem, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6;
}

// One open and save of the list through the editor, in a process of its own so that its peak
// memory is its own. Prints the seconds of each step, the resident memory before, the peak after
// the open and the peak after the save (MB), the rows of the grid and the processor seconds of
// both steps.
int medirEditor(const QString &origem, const QString &saida)
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 1;
    definirPastaPrograma(pasta.path());
    EditorLista editor;
    const double antes = bench::memoriaMb("VmRSS");
    const double cpuAntes = segundosCpu(RUSAGE_SELF);
    QElapsedTimer t;
    t.start();
    if (!editor.abrirArquivos({origem}))
        return 1;
    const double segAbrir = double(t.nsecsElapsed()) / 1e9;
    const double picoAberto = picoMb();
    t.restart();
    if (!editor.salvarComo(saida))
        return 1;
    const double segSalvar = double(t.nsecsElapsed()) / 1e9;
    std::printf("%.6f %.6f %.1f %.1f %.1f %d %.6f\n", segAbrir, segSalvar, antes, picoAberto,
                picoMb(), editor.gridMain.rowCount(), segundosCpu(RUSAGE_SELF) - cpuAntes);
    return 0;
}

// The addresses of `campos` fields (about 25 bytes each) on one line, or one a line after a
// title line, CR LF ended.
bool gerarLarga(const QString &caminho, int campos, bool umaLinha)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray texto = umaLinha ? "" : "emails\r\n";
    QRandomGenerator rng(kSemente);
    for (int i = 0; i < campos; ++i) {
        if (i > 0)
            texto += umaLinha ? ";" : "\r\n";
        texto += bench::enderecoContato(rng, i);
    }
    texto += "\r\n";
    return f.write(texto) == texto.size() && f.flush();
}

struct MedidaLarga {
    double abrir = 0;
    double ajustar = 0;
    double salvar = 0;
    double excluir = 0;
    int colunas = 0;
    double total() const { return abrir + ajustar + salvar + excluir; }
};

// Opens the file through the editor, fits the widths (a width a character), saves it and
// applies an exclusion list of one address to the opened list.
MedidaLarga medirLarga(const QString &origem, const QString &saida, const QString &exclusao)
{
    MedidaLarga m;
    EditorLista editor;
    QElapsedTimer t;
    t.start();
    editor.abrirArquivos({origem});
    m.abrir = double(t.nsecsElapsed()) / 1e9;
    m.colunas = editor.gridMain.colCount();
    t.restart();
    EditorLista::ajustarLarguras(editor.gridMain, [](const QString &s) { return int(s.size()); });
    m.ajustar = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    editor.salvarComo(saida);
    m.salvar = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    exclusaoAvancada(editor, 0, {exclusao});
    m.excluir = double(t.nsecsElapsed()) / 1e9;
    return m;
}

// The wide line against the same addresses one a line, and against half its fields.
int medirLinhaLarga(const QString &pasta, int campos)
{
    const QString larga = pasta + QStringLiteral("/larga.csv");
    const QString metade = pasta + QStringLiteral("/metade.csv");
    const QString alta = pasta + QStringLiteral("/alta.csv");
    const QString exclusao = pasta + QStringLiteral("/exclusao.txt");
    const QString saida = pasta + QStringLiteral("/larga-saida.csv");
    QFile ex(exclusao);
    if (!gerarLarga(larga, campos, true) || !gerarLarga(metade, campos / 2, true) ||
        !gerarLarga(alta, campos, false) || !ex.open(QIODevice::WriteOnly) ||
        ex.write("ninguem@x.com\r\n") < 0) {
        std::fprintf(stderr, "bench_editor: não foi possível gravar as listas largas\n");
        return 1;
    }
    ex.close();
    const MedidaLarga a = medirLarga(alta, saida, exclusao);
    const MedidaLarga m = medirLarga(metade, saida, exclusao);
    const MedidaLarga l = medirLarga(larga, saida, exclusao);
    if (l.colunas != campos || m.colunas != campos / 2) {
        std::fprintf(stderr, "bench_editor: %d colunas na linha larga, esperado %d\n", l.colunas,
                     campos);
        return 1;
    }
    std::printf("%-28s %d fields on one line (%.2f MB), against one a line\n", "wide line", campos,
                double(QFileInfo(larga).size()) / (1024.0 * 1024.0));
    std::printf("%-28s %12s %12s %12s %10s\n", "", "one a line", "half", "wide", "wide/tall");
    const auto linha = [](const char *nome, double alta, double metade, double larga) {
        std::printf("%-28s %12.3f %12.3f %12.3f %9.2fx\n", nome, alta, metade, larga,
                    larga / std::max(alta, 1e-6));
    };
    linha("open (abrirArquivos)", a.abrir, m.abrir, l.abrir);
    linha("fit widths", a.ajustar, m.ajustar, l.ajustar);
    linha("save (salvarComo)", a.salvar, m.salvar, l.salvar);
    linha("exclusion list", a.excluir, m.excluir, l.excluir);
    linha("all (target 1 s wide)", a.total(), m.total(), l.total());
    std::printf("%-28s %12s %12s %12s %9.2fx (linear: 2x)\n\n", "wide / half", "", "", "",
                l.total() / std::max(m.total(), 1e-6));
    return 0;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty()      ? 0
           : v.size() % 2 ? v[v.size() / 2]
                          : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], kModoFilho) == 0)
        return medirEditor(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Abre e salva uma lista CSV grande pelo editor de listas e compara com sort -u."));
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"),
                                      QStringLiteral("Linhas do arquivo (padrão 1000000)."),
                                      QStringLiteral("n"), QString::number(kLinhasPadrao));
    const QCommandLineOption opRodadas(QStringLiteral("runs"),
                                       QStringLiteral("Rodadas medidas (padrão 3; medianas)."),
                                       QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption opSemJanela(QStringLiteral("no-window"),
                                         QStringLiteral("Só o motor, sem a janela do editor."));
    const QCommandLineOption opCampos(
        QStringLiteral("fields"),
        QStringLiteral("Campos da linha larga (padrão 40000; 0: não medir)."), QStringLiteral("n"),
        QStringLiteral("40000"));
    const QCommandLineOption opSoLarga(QStringLiteral("wide-only"),
                                       QStringLiteral("Só a linha larga."));
    parser.addOption(opLinhas);
    parser.addOption(opRodadas);
    parser.addOption(opSemJanela);
    parser.addOption(opCampos);
    parser.addOption(opSoLarga);
    // scripts/bench.sh hands every benchmark the same arguments: the others' options are fine.
    parser.parse(app.arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    qint64 linhas = 0, rodadas = 0, campos = 0;
    if (!bench::lerInteiro(parser, opLinhas, 2, kLinhasMaximo, linhas) ||
        !bench::lerInteiro(parser, opRodadas, 1, 20, rodadas) ||
        !bench::lerInteiro(parser, opCampos, 0, 1'000'000, campos))
        return 2;

    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "bench_editor: sem pasta temporária: %s\n",
                     qPrintable(pasta.errorString()));
        return 1;
    }
    definirPastaPrograma(pasta.path());
    if (campos > 1 && medirLinhaLarga(pasta.path(), int(campos)) != 0)
        return 1;
    if (parser.isSet(opSoLarga))
        return 0;
    const QString origem = pasta.filePath(QStringLiteral("lista.csv"));
    const QString ordenada = pasta.filePath(QStringLiteral("ordenada.csv"));
    const QString saida = pasta.filePath(QStringLiteral("saida.csv"));

    QElapsedTimer t;
    t.start();
    if (!bench::gravarContatosCsv(origem, linhas, kSemente)) {
        std::fprintf(stderr, "bench_editor: não foi possível gravar %s\n", qPrintable(origem));
        return 1;
    }
    const double tamanhoMb = double(QFileInfo(origem).size()) / (1024.0 * 1024.0);
    std::fprintf(stderr, "bench_editor: %lld linhas (%.1f MB) geradas em %.2f s\n",
                 static_cast<long long>(linhas), tamanhoMb, double(t.nsecsElapsed()) / 1e9);

    // Each round: the baseline (sort -u of the same file, warm cache) and then the editor, each
    // in a process of its own, one right after the other.
    std::vector<double> segSort, segAbrir, segSalvar, razaoTempo, razaoCpu, razaoAbrir, razaoSalvar;
    for (int i = 0; i < rodadas; ++i) {
        QProcess sort;
        QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
        amb.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        sort.setProcessEnvironment(amb);
        const double cpuFilhos = segundosCpu(RUSAGE_CHILDREN);
        t.restart();
        sort.start(QStringLiteral("sort"),
                   {QStringLiteral("-u"), origem, QStringLiteral("-o"), ordenada});
        if (!sort.waitForFinished(-1) || sort.exitCode() != 0) {
            std::fprintf(stderr, "bench_editor: sort -u falhou\n");
            return 1;
        }
        segSort.push_back(double(t.nsecsElapsed()) / 1e9);
        const double cpuSort = segundosCpu(RUSAGE_CHILDREN) - cpuFilhos;

        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kModoFilho), origem, saida});
        const bool terminou = filho.waitForFinished(-1);
        const QList<QByteArray> m = filho.readAllStandardOutput().trimmed().split(' ');
        if (!terminou || filho.exitCode() != 0 || m.size() != 7) {
            std::fprintf(stderr, "bench_editor: o editor falhou: %s\n",
                         filho.readAllStandardError().constData());
            return 1;
        }
        // What was saved is the list: the title row and every data row.
        const qint64 linhasSaida = linhasDoArquivo(saida);
        if (linhasSaida != linhas || m[5].toLongLong() != linhas) {
            std::fprintf(stderr, "bench_editor: %lld linhas salvas, %lld na grade, esperado %lld\n",
                         static_cast<long long>(linhasSaida), m[5].toLongLong(),
                         static_cast<long long>(linhas));
            return 1;
        }
        segAbrir.push_back(m[0].toDouble());
        segSalvar.push_back(m[1].toDouble());
        razaoTempo.push_back((m[0].toDouble() + m[1].toDouble()) / segSort.back());
        // The machine may be shared: processor time tells the same without the waits.
        razaoCpu.push_back(m[6].toDouble() / cpuSort);
        razaoAbrir.push_back((m[3].toDouble() - m[2].toDouble()) / tamanhoMb);
        razaoSalvar.push_back((m[4].toDouble() - m[2].toDouble()) / tamanhoMb);
        std::fprintf(stderr,
                     "bench_editor: rodada %d: sort -u %.3f s, abrir %.3f s, salvar %.3f s, "
                     "memória %.0f MB antes, pico %.0f MB aberto, %.0f MB salvo\n",
                     i + 1, segSort.back(), segAbrir.back(), segSalvar.back(), m[2].toDouble(),
                     m[3].toDouble(), m[4].toDouble());
    }

    std::printf("%-28s %12lld lines, %.1f MB, 3 columns, medians of %d runs\n", "list",
                static_cast<long long>(linhas), tamanhoMb, int(rodadas));
    std::printf("%-28s %12s %10s\n", "", "seconds", "ratio");
    std::printf("%-28s %12.3f %9.2fx\n", "LC_ALL=C sort -u", mediana(segSort), 1.0);
    std::printf("%-28s %12.3f\n", "open (abrirArquivos)", mediana(segAbrir));
    std::printf("%-28s %12.3f\n", "save (salvarComo)", mediana(segSalvar));
    std::printf("%-28s %12s %9.2fx (target 2x)\n", "open + save", "", mediana(razaoTempo));
    std::printf("%-28s %12s %9.2fx\n", "open + save, processor time", "", mediana(razaoCpu));
    std::printf("%-28s %12s %9.2fx the file (target 3x)\n", "peak memory growth, open", "",
                mediana(razaoAbrir));
    std::printf("%-28s %12s %9.2fx the file\n", "peak memory growth, save", "",
                mediana(razaoSalvar));

    if (parser.isSet(opSemJanela))
        return 0;

    // The window with the same list: what its user waits for once the rows are there.
    auto frm = std::make_unique<TfrmLista>();
    frm->resize(1000, 700);
    frm->show();
    QCoreApplication::processEvents();
    t.restart();
    frm->editor().abrirArquivos({origem});
    QCoreApplication::processEvents();
    const double segCarregaJanela = double(t.nsecsElapsed()) / 1e9;
    ListGrid &g = frm->editor().gridMain;
    t.restart();
    frm->AutoSizeGrid(g);
    const double segAjuste = double(t.nsecsElapsed()) / 1e9;
    QTableView *v = frm->gridMain;
    t.restart();
    for (int i = 0; i < 50; ++i) {
        v->verticalScrollBar()->setValue(v->verticalScrollBar()->maximum() * i / 49);
        v->viewport()->repaint();
    }
    const double segRolar = double(t.nsecsElapsed()) / 1e9 / 50;
    t.restart();
    for (int i = 0; i < 1000; ++i)
        frm->showStatus(g);
    const double segStatus = double(t.nsecsElapsed()) / 1e9 / 1000;
    t.restart();
    v->setCurrentIndex(v->model()->index(v->model()->rowCount() - 1, 0));
    v->model()->setData(v->currentIndex(), QStringLiteral("fim@x.com"), Qt::EditRole);
    v->viewport()->repaint();
    const double segEdicao = double(t.nsecsElapsed()) / 1e9;

    std::printf("\n%-28s %12s\n", "window, same list", "seconds");
    std::printf("%-28s %12.3f\n", "open into the window", segCarregaJanela);
    std::printf("%-28s %12.3f\n", "AutoSizeGrid", segAjuste);
    std::printf("%-28s %12.6f per page\n", "scroll and repaint", segRolar);
    std::printf("%-28s %12.6f per call\n", "showStatus", segStatus);
    std::printf("%-28s %12.6f\n", "edit of the last cell", segEdicao);

    // "Eliminar repetidos" by the e-mail column: the engine's call on a list of its own (the
    // silent progress), then the window's page with the progress window the program installs.
    // The page's command sorts the kept rows by the second column afterwards, as the engine's
    // whole command shows.
    double segRepetidosMotor = 0;
    double segComandoMotor = 0;
    {
        EditorLista e;
        e.abrirArquivos({origem});
        t.restart();
        excluirRepetidos(e.gridMain, 0);
        segRepetidosMotor = double(t.nsecsElapsed()) / 1e9;
        SortStringGrid(e.gridMain, 1, true);
        segComandoMotor = double(t.nsecsElapsed()) / 1e9;
    }
    TfrmProgress frmProgress;
    instalarProgresso(&frmProgress);
    frm->abrirRepetidos();
    frm->cmbColunaRepetidos->setCurrentIndex(0);
    t.restart();
    frm->aplicarRepetidos();
    QCoreApplication::processEvents();
    const double segRepetidosJanela = double(t.nsecsElapsed()) / 1e9;
    instalarProgresso(nullptr);

    std::printf("%-28s %12.0f MB\n", "peak memory (whole run)", picoMb());
    std::printf("\n%-28s %12s %10s\n", "Eliminar repetidos", "seconds", "ratio");
    std::printf("%-28s %12.3f %9.2fx\n", "engine (excluirRepetidos)", segRepetidosMotor, 1.0);
    std::printf("%-28s %12.3f %9.2fx\n", "engine, + sort by column 1", segComandoMotor,
                segComandoMotor / segRepetidosMotor);
    std::printf("%-28s %12.3f %9.2fx\n", "window, progress shown", segRepetidosJanela,
                segRepetidosJanela / segRepetidosMotor);
    return 0;
}
