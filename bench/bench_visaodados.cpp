// The data view on a big list: its memory and its exports. A generated CSV of three columns is
// opened by "Abrir texto..." and handed over from the list editor (as "Exportar" does), each in
// a child process that reports its peak memory against the size of the file; then the same rows
// are saved by the editor's own CSV save (the baseline), exported as text and as a workbook, all
// with the program's progress window shown offscreen, in the same child process one after the
// other. Medians of a few rounds. Writes only to a temporary folder.

#include "DadosBench.h"
#include "base/Ambiente.h"
#include "dataview/CLNegOffice.h"
#include "dataview/ExportacaoTexto.h"
#include "dataview/TfrmExport.h"
#include "dataview/VisaoDados.h"
#include "listeditor/EditorLista.h"
#include "shell/TfrmProgress.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr quint32 kSemente = 20230651;
constexpr qint64 kLinhasPadrao = 1'000'000;
// A workbook sheet holds at most 1,048,576 rows.
constexpr qint64 kLinhasMaximo = 1'048'576;
constexpr const char *kModoAbrir = "--medir-abrir";
constexpr const char *kModoOrdenar = "--medir-ordenar";
constexpr const char *kModoCarregar = "--medir-carregar";
constexpr const char *kModoJanela = "--medir-janela";
constexpr const char *kModoExportar = "--medir-exportar";


// Starts the peak over from the memory resident now, so that what follows is measured alone.
void zerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double segundosDesde(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// The memory children: each prints the resident memory before, the peak after and the data rows
// of the table (MB, MB, count).
int medirMemoria(const char *modo, const QString &origem)
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 1;
    definirPastaPrograma(pasta.path());
    if (std::strcmp(modo, kModoAbrir) == 0 || std::strcmp(modo, kModoOrdenar) == 0) {
        const double antes = bench::memoriaMb("VmRSS");
        VisaoDados v;
        if (!v.abrirTexto(origem))
            return 1;
        // A click on the title of the city column, which holds few values: many rows compare
        // equal there and are told apart by their other cells.
        if (std::strcmp(modo, kModoOrdenar) == 0) {
            QElapsedTimer t;
            t.start();
            v.ordenarPorTitulo(2);
            std::fprintf(stderr, "bench_visaodados: ordenado em %.3f s\n", segundosDesde(t));
        }
        std::printf("%.1f %.1f %d\n", antes, bench::memoriaMb("VmHWM"), v.gridDados.rowCount() - 1);
        return 0;
    }
    // Handed over by the list editor: what the data view adds to the editor's own peak.
    EditorLista editor;
    if (!editor.abrirArquivos({origem}))
        return 1;
    zerarPico();
    const double antes = bench::memoriaMb("VmRSS");
    if (std::strcmp(modo, kModoCarregar) == 0) {
        VisaoDados v;
        v.carregarGrid(editor.gridMain);
        std::printf("%.1f %.1f %d\n", antes, bench::memoriaMb("VmHWM"), v.gridDados.rowCount() - 1);
        return 0;
    }
    auto frm = std::make_unique<TfrmExport>();
    frm->carregarGrid(editor.gridMain);
    frm->show();
    QCoreApplication::processEvents();
    std::printf("%.1f %.1f %d\n", antes, bench::memoriaMb("VmHWM"), frm->grid().rowCount() - 1);
    return 0;
}

// The export child: the editor's CSV save, the text export and the workbook of the same rows,
// with the progress window shown. Prints the seconds of each.
int medirExportacoes(const QString &origem)
{
    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 1;
    definirPastaPrograma(pasta.path());
    instalarDesktop([](const QString &) { return true; });
    TfrmProgress janela;
    instalarProgresso(&janela);
    EditorLista editor;
    if (!editor.abrirArquivos({origem}))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!editor.salvarComo(pasta.filePath(QStringLiteral("editor.csv"))))
        return 1;
    const double segEditor = segundosDesde(t);
    VisaoDados v;
    v.carregarGrid(editor.gridMain);
    t.restart();
    const QString texto = pasta.filePath(QStringLiteral("exportado.txt"));
    if (exportarTabela(v.gridDados, FormatoExportacao::Texto, texto, true, {}) != texto)
        return 1;
    const double segTexto = segundosDesde(t);
    t.restart();
    if (CLNegOffice().exportGridToExcel(v.gridDados).isEmpty())
        return 1;
    const double segPlanilha = segundosDesde(t);
    instalarProgresso(nullptr);
    std::printf("%.6f %.6f %.6f\n", segEditor, segTexto, segPlanilha);
    return 0;
}

// Runs this program as a child in one of the modes; its printed numbers, empty when it failed.
QList<double> filho(const char *modo, const QString &origem)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(modo), origem});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "bench_visaodados: %s falhou: %s\n", modo,
                     p.readAllStandardError().constData());
        return {};
    }
    QList<double> numeros;
    for (const QByteArray &n : p.readAllStandardOutput().trimmed().split(' '))
        numeros << n.toDouble();
    return numeros;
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
    if (argc == 3) {
        for (const char *modo : {kModoAbrir, kModoOrdenar, kModoCarregar, kModoJanela}) {
            if (std::strcmp(argv[1], modo) == 0)
                return medirMemoria(modo, QString::fromLocal8Bit(argv[2]));
        }
        if (std::strcmp(argv[1], kModoExportar) == 0)
            return medirExportacoes(QString::fromLocal8Bit(argv[2]));
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Memória da visão de dados e tempo das suas exportações numa lista CSV grande."));
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"),
                                      QStringLiteral("Linhas do arquivo (padrão 1000000)."),
                                      QStringLiteral("n"), QString::number(kLinhasPadrao));
    const QCommandLineOption opRodadas(QStringLiteral("runs"),
                                       QStringLiteral("Rodadas medidas (padrão 3; medianas)."),
                                       QStringLiteral("n"), QStringLiteral("3"));
    parser.addOption(opLinhas);
    parser.addOption(opRodadas);
    // scripts/bench.sh hands every benchmark the same arguments: the others' options are fine.
    parser.parse(app.arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    qint64 linhas = 0, rodadas = 0;
    if (!bench::lerInteiro(parser, opLinhas, 2, kLinhasMaximo, linhas) ||
        !bench::lerInteiro(parser, opRodadas, 1, 20, rodadas))
        return 2;

    QTemporaryDir pasta;
    if (!pasta.isValid())
        return 1;
    const QString origem = pasta.filePath(QStringLiteral("lista.csv"));
    if (!bench::gravarContatosCsv(origem, linhas, kSemente)) {
        std::fprintf(stderr, "bench_visaodados: não foi possível gravar %s\n", qPrintable(origem));
        return 1;
    }
    const double tamanhoMb = double(QFileInfo(origem).size()) / (1024.0 * 1024.0);

    // Peak growth over the resident memory before, as a multiple of the file.
    std::vector<double> abrir, ordenar, carregar, janela, segEditor, segTexto, segPlanilha,
        razaoTexto, razaoPlanilha;
    const auto crescimento = [&](const QList<double> &m, std::vector<double> &destino) {
        if (m.size() != 3 || qint64(m[2]) != linhas - 1)
            return false;
        destino.push_back((m[1] - m[0]) / tamanhoMb);
        return true;
    };
    for (int i = 0; i < rodadas; ++i) {
        if (!crescimento(filho(kModoAbrir, origem), abrir) ||
            !crescimento(filho(kModoOrdenar, origem), ordenar) ||
            !crescimento(filho(kModoCarregar, origem), carregar) ||
            !crescimento(filho(kModoJanela, origem), janela))
            return 1;
        const QList<double> e = filho(kModoExportar, origem);
        if (e.size() != 3)
            return 1;
        segEditor.push_back(e[0]);
        segTexto.push_back(e[1]);
        segPlanilha.push_back(e[2]);
        razaoTexto.push_back(e[1] / e[0]);
        razaoPlanilha.push_back(e[2] / e[0]);
        std::fprintf(stderr,
                     "bench_visaodados: rodada %d: memória %.2fx / %.2fx / %.2fx / %.2fx; editor "
                     "%.3f s, texto %.3f s, planilha %.3f s\n",
                     i + 1, abrir.back(), ordenar.back(), carregar.back(), janela.back(), e[0],
                     e[1], e[2]);
    }

    std::printf("%-34s %12lld lines, %.1f MB, 3 columns, medians of %d runs\n", "list",
                static_cast<long long>(linhas), tamanhoMb, int(rodadas));
    std::printf("%-34s %9.2fx the file (target 2x)\n", "peak growth, Abrir texto", mediana(abrir));
    std::printf("%-34s %9.2fx the file (target 2x)\n", "peak growth, Abrir texto + sort",
                mediana(ordenar));
    std::printf("%-34s %9.2fx the file (target 2x)\n", "peak growth, from the editor",
                mediana(carregar));
    std::printf("%-34s %9.2fx the file (target 2x)\n", "peak growth, window from the editor",
                mediana(janela));
    std::printf("%-34s %12s %10s\n", "", "seconds", "ratio");
    std::printf("%-34s %12.3f %9.2fx\n", "editor CSV save (salvarComo)", mediana(segEditor), 1.0);
    std::printf("%-34s %12.3f %9.2fx (target 2x)\n", "Salvar em texto", mediana(segTexto),
                mediana(razaoTexto));
    std::printf("%-34s %12.3f %9.2fx (target 5x)\n", "Salvar para Excel", mediana(segPlanilha),
                mediana(razaoPlanilha));
    return 0;
}
