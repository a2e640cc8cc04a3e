// Times the list editor on a big list: a generated CSV of three columns is opened and saved
// again through the editor's own code, and compared with `cp` of the same file, measured in the
// same run. Then the list editor window gets the same list, to show what fitting the columns,
// scrolling and the status line cost with it. Writes only to a temporary folder.

#include "listeditor/EditorLista.h"
#include "listeditor/TfrmLista.h"
#include "shell/Ambiente.h"

#include <QApplication>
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

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr quint32 kSemente = 20230651;
constexpr qint64 kLinhasPadrao = 1'000'000;
constexpr qint64 kLinhasMaximo = 20'000'000;

const char *const kNomes[] = {"ana",     "maria",  "joao",  "jose",    "pedro",   "paulo",
                              "carlos",  "lucas",  "bruno", "camila",  "beatriz", "rafael",
                              "juliana", "thiago", "aline", "marcelo", "renata",  "diego"};
const char *const kSobrenomes[] = {"silva", "santos",   "oliveira", "souza", "rodrigues",
                                   "lima",  "ferreira", "alves",    "costa", "gomes",
                                   "nunes", "ribeiro",  "martins",  "rocha", "carvalho"};
const char *const kDominios[] = {"gmail.com",    "hotmail.com", "yahoo.com.br",
                                 "outlook.com",  "uol.com.br",  "bol.com.br",
                                 "terra.com.br", "acme.com.br", "grupo-sul.net"};
const char *const kCidades[] = {"São Paulo",     "Rio de Janeiro", "Belo Horizonte", "Curitiba",
                                "Porto Alegre",  "Salvador",       "Recife",         "Fortaleza",
                                "Florianópolis", "Goiânia"};

template <std::size_t N> const char *sortear(QRandomGenerator &rng, const char *const (&l)[N])
{
    return l[rng.bounded(quint32(N))];
}

// "email;nome;cidade" and then one address, name and city per line, CR LF ended.
bool gerarLista(const QString &caminho, qint64 linhas)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator rng(kSemente);
    QByteArray bloco = "email;nome;cidade\r\n";
    for (qint64 i = 1; i < linhas; ++i) {
        const QByteArray nome = sortear(rng, kNomes);
        const QByteArray sobrenome = sortear(rng, kSobrenomes);
        bloco += nome + '.' + sobrenome + QByteArray::number(i) + '@' + sortear(rng, kDominios) +
                 ';' + nome + ' ' + sobrenome + ';' + sortear(rng, kCidades) + "\r\n";
        if (bloco.size() > (1 << 20)) {
            if (f.write(bloco) != bloco.size())
                return false;
            bloco.clear();
        }
    }
    return f.write(bloco) == bloco.size() && f.flush();
}

double picoMb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0; // kilobytes on Linux
}

qint64 contarLinhas(const QString &caminho)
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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Abre e salva uma lista CSV grande pelo editor de listas e compara com cp."));
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"),
                                      QStringLiteral("Linhas do arquivo (padrão 1000000)."),
                                      QStringLiteral("n"), QString::number(kLinhasPadrao));
    const QCommandLineOption opSemJanela(QStringLiteral("no-window"),
                                         QStringLiteral("Só o motor, sem a janela do editor."));
    parser.addOption(opLinhas);
    parser.addOption(opSemJanela);
    // scripts/bench.sh hands every benchmark the same arguments: the others' options are fine.
    parser.parse(app.arguments());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp();
    bool ok = false;
    const qint64 linhas = parser.value(opLinhas).toLongLong(&ok);
    if (!ok || linhas < 2 || linhas > kLinhasMaximo) {
        std::fprintf(stderr, "bench_editor: --lines deve ser um inteiro entre 2 e %lld\n",
                     static_cast<long long>(kLinhasMaximo));
        return 2;
    }

    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        std::fprintf(stderr, "bench_editor: sem pasta temporária: %s\n",
                     qPrintable(pasta.errorString()));
        return 1;
    }
    definirPastaPrograma(pasta.path());
    const QString origem = pasta.filePath(QStringLiteral("lista.csv"));
    const QString copia = pasta.filePath(QStringLiteral("copia.csv"));
    const QString saida = pasta.filePath(QStringLiteral("dados/saida.csv"));

    QElapsedTimer t;
    t.start();
    if (!gerarLista(origem, linhas)) {
        std::fprintf(stderr, "bench_editor: não foi possível gravar %s\n", qPrintable(origem));
        return 1;
    }
    const double tamanhoMb = double(QFileInfo(origem).size()) / (1024.0 * 1024.0);
    std::fprintf(stderr, "bench_editor: %lld linhas (%.1f MB) geradas em %.2f s\n",
                 static_cast<long long>(linhas), tamanhoMb, double(t.nsecsElapsed()) / 1e9);

    // The baseline: the same bytes copied by cp, warm cache, same run.
    t.restart();
    const int rc = QProcess::execute(QStringLiteral("cp"), {origem, copia});
    const double segCp = double(t.nsecsElapsed()) / 1e9;
    if (rc != 0) {
        std::fprintf(stderr, "bench_editor: cp falhou (%d)\n", rc);
        return 1;
    }

    const double rssAntes = picoMb();
    double segAbrir = 0, segSalvar = 0, rssCarregado = 0;
    int linhasGrid = 0;
    {
        EditorLista editor;
        t.restart();
        if (!editor.abrirArquivos({origem}))
            return 1;
        segAbrir = double(t.nsecsElapsed()) / 1e9;
        rssCarregado = picoMb();
        linhasGrid = editor.gridMain.rowCount();
        t.restart();
        if (!editor.salvarComo(saida))
            return 1;
        segSalvar = double(t.nsecsElapsed()) / 1e9;
    }
    const double rssPico = picoMb();

    // What was saved is the list: the title row and every data row.
    const qint64 linhasSaida = contarLinhas(saida);
    if (linhasSaida != linhas || linhasGrid != linhas) {
        std::fprintf(stderr, "bench_editor: %lld linhas salvas, %d na grade, esperado %lld\n",
                     static_cast<long long>(linhasSaida), linhasGrid,
                     static_cast<long long>(linhas));
        return 1;
    }

    std::printf("%-28s %12lld lines, %.1f MB, 3 columns\n", "list", static_cast<long long>(linhas),
                tamanhoMb);
    std::printf("%-28s %12s %10s\n", "", "seconds", "ratio");
    std::printf("%-28s %12.3f %9.1fx\n", "cp", segCp, 1.0);
    std::printf("%-28s %12.3f %9.1fx\n", "open (abrirArquivos)", segAbrir, segAbrir / segCp);
    std::printf("%-28s %12.3f %9.1fx\n", "save (salvarComo)", segSalvar, segSalvar / segCp);
    std::printf("%-28s %12.3f %9.1fx\n", "open + save", segAbrir + segSalvar,
                (segAbrir + segSalvar) / segCp);
    std::printf("%-28s %12.0f MB (%.0f MB before, %.0f MB after the open)\n", "peak memory",
                rssPico, rssAntes, rssCarregado);
    std::printf("%-28s %12.1fx the file\n", "peak growth", (rssPico - rssAntes) / tamanhoMb);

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
    std::printf("%-28s %12.0f MB\n", "peak memory (whole run)", picoMb());
    return 0;
}
