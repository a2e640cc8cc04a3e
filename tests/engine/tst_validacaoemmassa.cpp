/*
 * Runs the mass validation over files written to a temporary folder and checks what comes out: the
 * two result files, the figures of the run, the counters of the chain and the messages shown. The
 * chain and the extractor are shared by all the tests, while the lists and databases plugged into
 * the chain belong to single tests and are unplugged by a scope guard. Before each test init
 * empties the folder, fixes the clock and renews the duplicate memory. A RecordingProgress and a
 * ScriptedMessages, made before the run, take the place of the windows.
 */
#include "ArquivosTeste.h"
#include "BancoDanificado.h"
#include "DiscoCheio.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/LeitorLinhas.h"
#include "base/Util.h"
#include "extraction/TdtmExtrator.h"
#include "shell/ValidacaoEmMassa.h"
#include "storage/TdtmPrincipal.h"
#include "validation/FilterChain.h"
#include "validation/FiltrosEndereco.h"
#include "validation/ListaFiltro.h"
#include "validation/ValidacaoEmpirica.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The lines of a result file, after checking its mark and line endings.
QStringList linhasDe(const QString &caminho)
{
    // A broken file gives a one-line list that says what is wrong, so the comparison in the
    // calling test fails and shows the reason.
    QByteArray b = lerBytes(caminho);
    if (!b.startsWith("\xEF\xBB\xBF"))
        return {QStringLiteral("<sem marca UTF-8>")};
    b.remove(0, 3);
    // The mark alone is a result file without lines, which gives an empty list.
    if (b.isEmpty())
        return {};
    if (!b.endsWith("\r\n"))
        return {QStringLiteral("<sem CR LF no fim>")};
    // The last CR LF closes a line and does not separate two; left in, it would make split add an
    // empty line at the end.
    b.chop(2);
    return QString::fromUtf8(b).split(QStringLiteral("\r\n"));
}

} // namespace

class TstValidacaoEmMassa : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linhasEArquivos();
    void codificacoes_data();
    void codificacoes();
    void linhaLonga();
    void repetidoEntreArquivos();
    void segundaExecucao();
    void cancelarDepoisDoPrimeiro();
    void cancelarNoMeio();
    void arquivoBinario();
    void verificarAntesDeComecar();
    void nomesNuncaSobrescrevem();
    void discoCheio_data();
    void discoCheio();
    void bancoDanificado();
    void pastaQueNaoAbre_data();
    void pastaQueNaoAbre();
    void semArquivosDeResultado();
    void filtrosAdianteComoNaCadeia();
    void empiricoComEstadoFicaNaCadeia();
    void listasDoInicioDaExecucao();

private:
    QString escrever(const QString &nome, const QByteArray &bytes);
    ResultadoMassa rodar(const QStringList &arquivos);

    // Stands in for the program folder: inputs go straight into it and results into its "dados"
    // folder.
    QTemporaryDir m_home;
    // Outlives each test, so a pointer to a local object must be taken out of it before that
    // object is destroyed.
    FilterChain m_chain;
    TdtmExtrator m_extrator;
    // Handed by rodar to each run; empty unless a test sets it.
    std::function<void(const EstadoMassa &)> m_aoAvancar;
    QString m_abertoNoDesktop;
};

void TstValidacaoEmMassa::init()
{
    definirPastaPrograma(m_home.path());
    // This removes the folder itself, not just what it holds; the mkpath below makes it again
    // together with "dados".
    QDir(m_home.path()).removeRecursively();
    QDir().mkpath(m_home.filePath(QStringLiteral("dados")));
    // Result names carry the date and time, so a fixed clock makes them predictable: "big_validos
    // 13-12-2026 23_59_59.txt".
    instalarRelogio([] { return QDateTime(QDate(2026, 12, 13), QTime(23, 59, 59)); });
    // Takes the place of opening a folder on the desktop: it notes the path and answers that it
    // opened.
    instalarDesktop([this](const QString &p) {
        m_abertoNoDesktop = p;
        return true;
    });
    m_chain.novaMemoriaDuplicados();
    // The functions of earlier tests hold references to their local progress object, which is gone
    // by now.
    m_aoAvancar = nullptr;
}

void TstValidacaoEmMassa::cleanup()
{
    instalarRelogio(nullptr);
    instalarDesktop(nullptr);
}

QString TstValidacaoEmMassa::escrever(const QString &nome, const QByteArray &bytes)
{
    // The bytes go to the file untouched, so a test decides its encoding and line endings. The
    // file lies beside "dados", not in it, and is not counted among the results.
    const QString caminho = m_home.filePath(nome);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

ResultadoMassa TstValidacaoEmMassa::rodar(const QStringList &arquivos)
{
    // A new runner each time, but on the shared chain: its counters can still be read in m_chain
    // once the run is over.
    ValidacaoEmMassa massa(m_chain, m_extrator);
    massa.aoAvancar = m_aoAvancar;
    return massa.executar(arquivos);
}

void TstValidacaoEmMassa::linhasEArquivos()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    // Nine lines in three groups: three with a good address, three without one, and three that
    // count as blank, namely the empty one, the one of blanks and a tab, and the one holding just
    // a pair of quotes.
    const QString a = escrever(QStringLiteral("lista.txt"), "Ana;\"Ana@Exemplo.com\";Recife\r\n"
                                                            "\r\n"
                                                            "  bia@site.com.br  \n"
                                                            "carlos@@x.com\n"
                                                            " Nome;Telefone \n"
                                                            "Joao;joao@semdominio;RJ\n"
                                                            " \t \n"
                                                            "\"\"\n"
                                                            "dani\t dani@x.com\t 9999\n");
    const ResultadoMassa r = rodar({a});

    QCOMPARE(r.arquivoValidos, m_home.filePath(QStringLiteral("dados/big_validos 13-12-2026 23_59_59.txt")));
    QCOMPARE(r.arquivoInvalidos, m_home.filePath(QStringLiteral("dados/big_invalidos 13-12-2026 23_59_59.txt")));
    // The cleaned line keeps its case; a record without an address is invalid as it was read
    // (trimmed); blank lines are neither written nor counted.
    QCOMPARE(linhasDe(r.arquivoValidos),
             (QStringList{QStringLiteral("Ana@Exemplo.com"), QStringLiteral("bia@site.com.br"),
                          QStringLiteral("dani@x.com")}));
    // A bad address found on its own and a whole record without an address get the same reason,
    // after a tab.
    QCOMPARE(linhasDe(r.arquivoInvalidos),
             (QStringList{QStringLiteral("carlos@@x.com\tErro de sintaxe"),
                          QStringLiteral("Nome;Telefone\tErro de sintaxe"),
                          QStringLiteral("Joao;joao@semdominio;RJ\tErro de sintaxe")}));
    // The figure of lines read takes in the three blank ones; the counter of processed addresses
    // does not, and stands at 3 + 3 = 6.
    QCOMPARE(r.estado.linhas, 9);
    QCOMPARE(r.estado.validos, 3);
    QCOMPARE(r.estado.invalidos, 3);
    QCOMPARE(r.fim, ResultadoMassa::Concluida);
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 6);
    QCOMPARE(m_chain.contadores.valor(Contador::TotalInvalidos), 3);
    QCOMPARE(m_chain.contadores.valor(Contador::Sintaxe), 3);
    QCOMPARE(m_chain.contadores.legenda(Contador::TotalOriginal), QStringLiteral("indefinido"));
    QCOMPARE(p.operacao, QStringLiteral("Lendo arquivos..."));
    QCOMPARE(p.legendas[0], QStringLiteral("arquivo: lista.txt"));
    // At the left, away from the validation window's counters.
    QCOMPARE(p.esquerda, 100);
    QVERIFY(p.fechado);
    QCOMPARE(m_abertoNoDesktop, m_home.filePath(QStringLiteral("dados")));
    // A run that ends well and whose folder opens has nothing to tell.
    QVERIFY(msgs.registros().isEmpty());
}

// A line longer than the reader's piece is one invalid line, written in full (quotes and the
// blanks at its ends left out, as for any line); the lines around it are untouched.
void TstValidacaoEmMassa::linhaLonga()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    // Three bytes a character, so the pieces do not fall on character boundaries by chance.
    const QString meio = QString(1'200'000, QChar(0x20AC)) + QStringLiteral("ana@x.com");
    const QByteArray bytes = "bia@x.com\n  \"" + meio.toUtf8() + "\"  \r\n" +
                             QByteArray(3 * LeitorLinhas::kMaxLinha, ' ') + "\n" + "carla@x.com\n";
    const ResultadoMassa r = rodar({escrever(QStringLiteral("longa.txt"), bytes)});
    QCOMPARE(linhasDe(r.arquivoValidos),
             (QStringList{QStringLiteral("bia@x.com"), QStringLiteral("carla@x.com")}));
    const QStringList invalidas = linhasDe(r.arquivoInvalidos);
    QCOMPARE(invalidas.size(), 1);
    QVERIFY(invalidas[0] == meio + QStringLiteral("\tErro de sintaxe"));
    // Two valid, one invalid and the long blank line, which is read but gives no result.
    QCOMPARE(r.estado.linhas, 4);
    QCOMPARE(r.estado.validos, 2);
    QCOMPARE(r.estado.invalidos, 1);
    QCOMPARE(m_chain.contadores.valor(Contador::Sintaxe), 1);
    QCOMPARE(r.estado.erros, 0);
}

void TstValidacaoEmMassa::codificacoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The accented letters are in the names and not in the addresses, so all the rows share one
    // expected result.
    const QString texto = QStringLiteral("José da Conceição;jose@x.com\r\nMüller;muller@y.de\r\n");
    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    QStringEncoder cp("windows-1252");
    QTest::newRow("utf-8") << texto.toUtf8();
    QTest::newRow("utf-8 com marca") << QByteArray("\xEF\xBB\xBF") + texto.toUtf8();
    // A lone byte for é is not valid UTF-8, which is what tells this row from the first one.
    QTest::newRow("windows-1252") << QByteArray(cp.encode(texto));
    // The encoder writes no mark unless asked to, so it is put in front by hand.
    QTest::newRow("utf-16le com marca") << QByteArray("\xFF\xFE") + QByteArray(le.encode(texto));
    QTest::newRow("utf-16be com marca") << QByteArray("\xFE\xFF") + QByteArray(be.encode(texto));
    // Without a mark the encoding has to be told from the bytes themselves: in UTF-16LE each ASCII
    // letter is followed by a zero byte.
    QTest::newRow("utf-16le sem marca") << QByteArray(le.encode(texto));
    // A CR alone also ends a line; taken as plain text, it would join the two addresses.
    QTest::newRow("so CR") << QByteArray("jose@x.com\rmuller@y.de\r");
}

void TstValidacaoEmMassa::codificacoes()
{
    QFETCH(QByteArray, bytes);
    RecordingProgress p;
    ScriptedMessages msgs;
    const ResultadoMassa r = rodar({escrever(QStringLiteral("nomes.csv"), bytes)});
    // linhasDe accepts nothing but UTF-8 with its mark, so this also checks that the output
    // encoding does not follow the input.
    QCOMPARE(linhasDe(r.arquivoValidos), (QStringList{QStringLiteral("jose@x.com"), QStringLiteral("muller@y.de")}));
    QCOMPARE(r.estado.erros, 0);
}

void TstValidacaoEmMassa::repetidoEntreArquivos()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    const QString a = escrever(QStringLiteral("a.txt"), "ana@x.com\n");
    const QString b = escrever(QStringLiteral("b.txt"), "ANA@x.com\n");
    const ResultadoMassa r = rodar({a, b});
    QCOMPARE(linhasDe(r.arquivoValidos), QStringList{QStringLiteral("ana@x.com")});
    // The duplicate memory spans all the files of a run and ignores letter case, but the line is
    // written as it was typed.
    QCOMPARE(linhasDe(r.arquivoInvalidos), QStringList{QStringLiteral("ANA@x.com\tE-mail repetido")});
}

// The same file validated again with the validation window still open: the second run
// starts with an empty duplicate memory and gives the same results as the first.
void TstValidacaoEmMassa::segundaExecucao()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    const QString a = escrever(QStringLiteral("a.txt"), "ana@x.com\nbia@x.com\nANA@x.com\n");
    // init renews the memory once for the whole test, so the second run can start empty only if
    // executar sees to it.
    const ResultadoMassa r1 = rodar({a});
    const ResultadoMassa r2 = rodar({a});
    // The files are read after both runs, so the first pair must also have survived the second
    // run.
    for (const ResultadoMassa &r : {r1, r2}) {
        QCOMPARE(linhasDe(r.arquivoValidos),
                 (QStringList{QStringLiteral("ana@x.com"), QStringLiteral("bia@x.com")}));
        QCOMPARE(linhasDe(r.arquivoInvalidos),
                 QStringList{QStringLiteral("ANA@x.com\tE-mail repetido")});
    }
}

void TstValidacaoEmMassa::cancelarDepoisDoPrimeiro()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    const QString a = escrever(QStringLiteral("a.txt"), "a@x.com\nb@x.com\n");
    const QString b = escrever(QStringLiteral("b.txt"), "c@x.com\n");
    // The cancel arrives as the first file ends.
    m_aoAvancar = [&p](const EstadoMassa &e) {
        if (e.indiceArquivo == 1)
            p.gCancelou = true;
    };
    const ResultadoMassa r = rodar({a, b});
    QCOMPARE(r.fim, ResultadoMassa::Cancelada);
    QCOMPARE(r.estado.indiceArquivo, 1);
    QCOMPARE(linhasDe(r.arquivoValidos), (QStringList{QStringLiteral("a@x.com"), QStringLiteral("b@x.com")}));
    QCOMPARE(linhasDe(r.arquivoInvalidos), QStringList{});
    // A cancelled run keeps what it wrote and tells the user once.
    QCOMPARE(msgs.textos(MsgInformacao).size(), 1);
    QVERIFY(msgs.textos(MsgInformacao).first().startsWith(QStringLiteral("O processamento foi cancelado por sua solicitação.")));
    QVERIFY(!m_abertoNoDesktop.isEmpty());
}

void TstValidacaoEmMassa::cancelarNoMeio()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    // The number makes each address different, so none is refused as a repeat.
    QByteArray linhas;
    for (int i = 0; i < 250; ++i)
        linhas += "pessoa" + QByteArray::number(i) + "@x.com\n";
    // Cancelling is a flag on the progress object, which the run looks at between lines.
    m_aoAvancar = [&p](const EstadoMassa &e) {
        if (e.linhasArquivo == 200)
            p.gCancelou = true;
    };
    const ResultadoMassa r = rodar({escrever(QStringLiteral("a.txt"), linhas)});
    QCOMPARE(r.fim, ResultadoMassa::Cancelada);
    // The step of line 200 runs before that line is checked; the cancel is seen at the next.
    QCOMPARE(linhasDe(r.arquivoValidos).size(), 200);
    QVERIFY(p.historico.contains(QStringLiteral("2:Linhas processadas: 200")));
    QVERIFY(p.historico.contains(QStringLiteral("3:Válidos: 99 / Inválidos: 0")));
}

void TstValidacaoEmMassa::arquivoBinario()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    // A fixed seed gives the same bytes in each run of the test.
    QRandomGenerator rng(7);
    QByteArray lixo(300'000, '\0');
    // Only the even positions are filled; the zeros between them give the bytes the look of UTF-16
    // text.
    for (qsizetype i = 0; i < lixo.size(); i += 2)
        lixo[i] = char(rng.bounded(256));
    lixo += "\nana@x.com\n";
    const ResultadoMassa r = rodar({escrever(QStringLiteral("lixo.bin"), lixo)});
    // How such bytes are split and decoded is left open: the run has to get to the end and leave
    // its file.
    QVERIFY(r.estado.linhas > 0);
    QVERIFY(QFile::exists(r.arquivoValidos));
}

void TstValidacaoEmMassa::verificarAntesDeComecar()
{
    const QString ok = escrever(QStringLiteral("ok.txt"), "a@x.com\n");
    const QString dados = m_home.filePath(QStringLiteral("dados"));
    // Gives the message of the refusal, or an empty text when the files and the folder are
    // accepted.
    auto falha = [&](const QStringList &arquivos, const QString &pasta) -> QString {
        try {
            ValidacaoEmMassa::verificar(arquivos, pasta);
        } catch (const ErroTarvimel &e) {
            return e.mensagem();
        }
        return {};
    };
    QCOMPARE(falha({ok}, dados), QString());
    // One bad file among good ones is enough to refuse the lot, and the message names it.
    QVERIFY(falha({ok, m_home.filePath(QStringLiteral("falta.txt"))}, dados).contains(QStringLiteral("falta.txt")));
    QVERIFY(falha({dados}, dados).contains(QStringLiteral("é uma pasta")));
    // A missing folder is created; one that cannot be (under a file) is refused.
    QCOMPARE(falha({ok}, m_home.filePath(QStringLiteral("nova/pasta"))), QString());
    QVERIFY(QFileInfo(m_home.filePath(QStringLiteral("nova/pasta"))).isDir());
    QVERIFY(falha({ok}, ok + QStringLiteral("/sub")).contains(ok + QStringLiteral("/sub")));
    // Checking leaves no result file behind, not even when it accepts.
    QCOMPARE(QDir(dados).entryList(QDir::Files), QStringList{});
}

void TstValidacaoEmMassa::nomesNuncaSobrescrevem()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    const QString a = escrever(QStringLiteral("a.txt"), "a@x.com\n");
    const ResultadoMassa r1 = rodar({a});
    const ResultadoMassa r2 = rodar({a});
    // The clock stands still, so both runs ask for the same name and the second one has to get a
    // number.
    QVERIFY(r1.arquivoValidos != r2.arquivoValidos);
    QVERIFY(r2.arquivoValidos.endsWith(QStringLiteral("23_59_59 (2).txt")));
    // The first file keeps its content after the second run.
    QCOMPARE(linhasDe(r1.arquivoValidos), QStringList{QStringLiteral("a@x.com")});
    QCOMPARE(linhasDe(r2.arquivoValidos), QStringList{QStringLiteral("a@x.com")});
}

void TstValidacaoEmMassa::discoCheio_data()
{
    QTest::addColumn<int>("modo");
    QTest::newRow("limite de tamanho") << int(DiscoCheio::LimiteTamanho);
    QTest::newRow("tmpfs") << int(DiscoCheio::Tmpfs);
}

// A write that fails (full disk) ends the run at once with a message naming the file, the
// system's reason and the lines written; both files end on whole lines and the counts say what
// they hold.
void TstValidacaoEmMassa::discoCheio()
{
    QFETCH(int, modo);
    RecordingProgress p;
    ScriptedMessages msgs;
    QByteArray linhas;
    constexpr int kTotal = 20000;
    // One address in ten is bad, 2000 of the 20000, so both result files are growing when the
    // space ends.
    for (int i = 0; i < kTotal; ++i)
        linhas += (i % 10 == 0 ? "ruim" : "pessoa") + QByteArray::number(i) +
                  (i % 10 == 0 ? "@@x.com\n" : "@x.com\n");
    const QString a = escrever(QStringLiteral("grande.txt"), linhas);
    // Made after the input is written, so the limit of 65536 bytes falls on the results and not on
    // the list; the results would need several times that.
    DiscoCheio disco(DiscoCheio::Modo(modo), 64 * 1024);
    // Where this kind of full disk cannot be set up, the row is skipped and not failed.
    if (!disco.disponivel())
        QSKIP(qPrintable(disco.motivo()));

    ValidacaoEmMassa massa(m_chain, m_extrator);
    const ResultadoMassa r = massa.executar({a}, disco.pasta());
    QCOMPARE(r.fim, ResultadoMassa::FalhaGravacao);
    QVERIFY(r.estado.linhas < kTotal);
    const QStringList validos = linhasDe(r.arquivoValidos);
    const QStringList invalidos = linhasDe(r.arquivoInvalidos);
    QVERIFY(!validos.isEmpty());
    // The figures must match the lines really in the files, although a write failed halfway.
    QCOMPARE(validos.size(), r.estado.validos);
    QCOMPARE(invalidos.size(), r.estado.invalidos);
    // A line cut by the full disk, such as "pessoa123@x", does not match; linhasDe has already
    // asked for the CR LF at the end.
    static const QRegularExpression inteira(QStringLiteral("^pessoa\\d+@x\\.com$"));
    QVERIFY2(inteira.match(validos.last()).hasMatch(), qPrintable(validos.last()));
    QCOMPARE(m_chain.contadores.valor(Contador::TotalFinal), r.estado.validos);
    QCOMPARE(m_chain.contadores.valor(Contador::TotalInvalidos), r.estado.invalidos);

    // The text returned in the result is the one shown, and it is shown once.
    QCOMPARE(msgs.textos(MsgErro), QStringList{r.erro});
    // Either file can be the one that meets the limit, so both names are accepted.
    QVERIFY2(r.erro.contains(r.arquivoValidos) || r.erro.contains(r.arquivoInvalidos),
             qPrintable(r.erro));
    QVERIFY2(r.erro.contains(disco.erroEsperado()), qPrintable(r.erro));
    // The count is looked for as formatarContador writes it, with the groups of the locale in use.
    QVERIFY2(r.erro.contains(formatarContador(r.estado.validos) + QStringLiteral(" linhas em")),
             qPrintable(r.erro));
    QVERIFY(r.erro.contains(QStringLiteral("A validação foi interrompida")));
    QVERIFY(p.fechado);
}

// A damaged database ends the run at its first look-up, with a message naming the database;
// what was written before stays. No address is blamed for it.
void TstValidacaoEmMassa::bancoDanificado()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    // The damaged file has to be there before abrirBD; opening it raises nothing, and the damage
    // shows at the first look-up.
    criarBancoDanificado();
    TdtmPrincipal banco;
    banco.abrirBD();
    banco.setCompartilha(true);
    m_chain.baseNegativa = &banco;
    // Declared after banco and so run before banco is destroyed, even when a check fails and
    // leaves the test early.
    const auto semBanco = qScopeGuard([this] { m_chain.baseNegativa = nullptr; });
    // The first line falls to the syntax check before the database is asked; the second is the
    // first look-up; the third is not reached.
    const QString a = escrever(QStringLiteral("a.txt"), "bia@@x.com\nana@x.com\ncarla@x.com\n");
    const ResultadoMassa r = rodar({a});
    QCOMPARE(r.fim, ResultadoMassa::BancoDanificado);
    QCOMPARE(msgs.textos(MsgErro), QStringList{r.erro});
    QVERIFY2(r.erro.contains(banco.caminhoBD()), qPrintable(r.erro));
    QVERIFY2(r.erro.contains(QStringLiteral("está danificado")), qPrintable(r.erro));
    QVERIFY(r.erro.contains(QStringLiteral("A validação foi interrompida")));
    QCOMPARE(linhasDe(r.arquivoInvalidos),
             QStringList{QStringLiteral("bia@@x.com\tErro de sintaxe")});
    QCOMPARE(linhasDe(r.arquivoValidos), QStringList{});
    QCOMPARE(r.estado.linhas, 2);
    QVERIFY(p.fechado);
}

void TstValidacaoEmMassa::pastaQueNaoAbre_data()
{
    // The columns are: whether the run is told to open the folder, whether the desktop manages to,
    // and whether a message is due.
    QTest::addColumn<bool>("abrirPasta");
    QTest::addColumn<bool>("abre");
    QTest::addColumn<bool>("mensagem");
    QTest::newRow("aberta") << true << true << false;
    QTest::newRow("sem gerenciador de arquivos") << true << false << true;
    QTest::newRow("linha de comando") << false << false << false;
}

void TstValidacaoEmMassa::pastaQueNaoAbre()
{
    QFETCH(bool, abrirPasta);
    QFETCH(bool, abre);
    QFETCH(bool, mensagem);
    RecordingProgress p;
    ScriptedMessages msgs;
    QStringList pedidos;
    // Replaces the function set by init and refers to local variables; cleanup uninstalls it
    // before another test can call it.
    instalarDesktop([&](const QString &pasta) {
        pedidos << pasta;
        return abre;
    });
    ValidacaoEmMassa massa(m_chain, m_extrator);
    massa.abrirPasta = abrirPasta;
    const ResultadoMassa r = massa.executar({escrever(QStringLiteral("a.txt"), "a@x.com\n")});
    const QString dados = m_home.filePath(QStringLiteral("dados"));
    // With opening turned off the desktop is not even asked, so there is no failure to report.
    QCOMPARE(pedidos, abrirPasta ? QStringList{dados} : QStringList{});
    const QStringList textos = msgs.textos(MsgInformacao);
    QCOMPARE(textos.size(), mensagem ? 1 : 0);
    if (!mensagem)
        return;
    // Where the results are: the folder and the two file names.
    QCOMPARE(textos.first(), ValidacaoEmMassa::mensagemPastaNaoAberta(dados, r));
    QVERIFY(textos.first().contains(dados));
    QVERIFY(textos.first().contains(QStringLiteral("big_validos 13-12-2026 23_59_59.txt")));
    QVERIFY(textos.first().contains(QStringLiteral("big_invalidos 13-12-2026 23_59_59.txt")));
    QVERIFY(textos.first().contains(QStringLiteral("gerenciador de arquivos")));
}

void TstValidacaoEmMassa::semArquivosDeResultado()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    const QString a = escrever(QStringLiteral("a.txt"), "a@x.com\n");
    // A file where the folder should be: not even root can create the results there.
    QFile bloqueio(m_home.filePath(QStringLiteral("saida")));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    int criados = 0;
    ValidacaoEmMassa massa(m_chain, m_extrator);
    massa.aoCriarArquivos = [&] { ++criados; };
    QVERIFY_THROWS_EXCEPTION(ErroTarvimel, massa.executar({a}, bloqueio.fileName()));
    QCOMPARE(criados, 0);
    // The failure comes before the progress window is given its operation.
    QVERIFY(p.operacao.isEmpty());

    // Called once, with both files there, before any line is read.
    bool existiam = false;
    // The same runner is used again after its failure, now with the default folder; criados was
    // still 0, so 1 means a single call.
    massa.aoCriarArquivos = [&] {
        ++criados;
        existiam =
            QDir(m_home.filePath(QStringLiteral("dados"))).entryList(QDir::Files).size() == 2;
    };
    massa.executar({a});
    QCOMPARE(criados, 1);
    QVERIFY(existiam);
}

namespace {

// A list that rouses every filter of the chain, in every way a line can come: records, quotes,
// letter case, blanks, repeats of addresses that a filter would also turn down.
QByteArray listaDeTodosOsFiltros(int linhas)
{
    const char *const locais[] = {
        "ana",         "bia.souza",     "carlos_1",      "vendas", "contato", "qwrtzx", "__dani",
        "eee.iii.ooo", "joao123456789", "a.b.c.d.e.f.g", "x-y_z",  "ZZrara",  "Maria"};
    const char *const dominios[] = {"x.com",      "site.com.br", "exemplo.ar", "spam.com",
                                    "empresa.de", "uol.com.br",  "gov.br",     "sem-ponto",
                                    "B.COM",      "a..b.com",    "mail.net"};
    // The seed is fixed, so a shorter list is the exact beginning of a longer one.
    QRandomGenerator g(20261215);
    QList<QByteArray> vistas;
    QByteArray texto;
    for (int i = 0; i < linhas; ++i) {
        QByteArray endereco;
        // About one line in eight brings back an earlier address, half of those in capitals.
        if (!vistas.isEmpty() && g.bounded(8) == 0) {
            endereco = vistas[g.bounded(int(vistas.size()))];
            if (g.bounded(2) == 0)
                endereco = endereco.toUpper();
        } else {
            endereco = QByteArray(locais[g.bounded(int(std::size(locais)))]);
            if (g.bounded(3) == 0)
                endereco += QByteArray::number(g.bounded(1000));
            // About one address in forty gets a doubled @, to feed the syntax check.
            endereco += g.bounded(40) == 0 ? "@@" : "@";
            endereco += dominios[g.bounded(int(std::size(dominios)))];
            // Noted even when the line below leaves the address out, so a "repeat" may turn out to
            // be its first appearance.
            vistas << endereco;
        }
        // Half the lines are a bare address; the rest are split evenly between quoted records,
        // blanks around the address, and lines without one, of which about a quarter are a record
        // and the others are empty.
        switch (g.bounded(6)) {
        case 0: texto += "Nome;\"" + endereco + "\";Cidade"; break;
        case 1: texto += "  " + endereco + " \t"; break;
        case 2: texto += g.bounded(4) == 0 ? QByteArray("Nome;Telefone") : QByteArray(); break;
        default: texto += endereco;
        }
        texto += g.bounded(2) == 0 ? "\n" : "\r\n";
    }
    return texto;
}

} // namespace

// The filters that look only at the address decide on the reading thread; the results files,
// every counter and the run's figures are those of the chain deciding each line on its own.
void TstValidacaoEmMassa::filtrosAdianteComoNaCadeia()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    TdtmPrincipal banco;
    banco.abrirBD();
    // Both addresses can be made from the names and domains of the generator; the second comes out
    // there as "Maria", with a capital.
    banco.inserirEmailInvalido(QStringLiteral("ana@x.com"), QString(), true, 0, 1,
                               QDate(2024, 1, 2), QString());
    banco.inserirEmailInvalido(QStringLiteral("maria@mail.net"), QString(), true, 0, 2,
                               QDate(2024, 1, 2), QString());
    // The rules come in three shapes: a star at the end, a star at the start, and no star at all,
    // the last being a piece of the generator's "contato".
    const ListaFiltro regras(
        {QStringLiteral("vendas*"), QStringLiteral("*gov.br"), QStringLiteral("ontat")});
    const ListaFiltro traps({QStringLiteral("*@spam.com"), QStringLiteral("bia.souza@x.com")});
    const ListaFiltro paises({QStringLiteral(".ar"), QStringLiteral(".de")});
    const ListaFiltro raros({QStringLiteral("zzrara"), QStringLiteral("carlos_1")});
    ValidacaoEmpirica empirica;
    // The chain keeps plain pointers, so the lists, the filter and the database must stay alive
    // through both runs.
    m_chain.gRegras = &regras;
    m_chain.gTraps = &traps;
    m_chain.gFiltroPaises = &paises;
    m_chain.gNomesRaros = &raros;
    m_chain.empirico = &empirica;
    m_chain.baseNegativa = &banco;
    // Declared after the objects the chain points to, so it runs before any of them is destroyed.
    const auto semFiltros = qScopeGuard([this] {
        m_chain.gRegras = m_chain.gTraps = m_chain.gFiltroPaises = m_chain.gNomesRaros = nullptr;
        m_chain.empirico = nullptr;
        m_chain.baseNegativa = nullptr;
    });
    // More lines than the reader hands over at once.
    const QString a = escrever(QStringLiteral("todos.txt"), listaDeTodosOsFiltros(6000));
    // Same seed, so these are the first 300 lines of the other file again: its addresses come back
    // as repeats across files.
    const QString b = escrever(QStringLiteral("mais.txt"), listaDeTodosOsFiltros(300));

    // A copy of all that one run leaves: the counters belong to the shared chain, and the next run
    // changes them.
    struct Execucao {
        QStringList validos, invalidos;
        std::array<qint64, kQtdContadores> contadores{};
        EstadoMassa estado;
    };
    const auto executar = [&](bool adiante) {
        ValidacaoEmMassa massa(m_chain, m_extrator);
        massa.filtrosAdiante = adiante;
        const ResultadoMassa r = massa.executar({a, b});
        Execucao e{linhasDe(r.arquivoValidos), linhasDe(r.arquivoInvalidos), {}, r.estado};
        for (int c = 0; c < kQtdContadores; ++c)
            e.contadores[std::size_t(c)] = m_chain.contadores.valor(Contador(c));
        // The files are removed once read, so the second run finds the folder as the first one
        // did.
        QFile::remove(r.arquivoValidos);
        QFile::remove(r.arquivoInvalidos);
        return e;
    };
    // The run with the chain deciding alone is the reference; the other one has to equal it line
    // by line and in the same order.
    const Execucao naCadeia = executar(false);
    const Execucao adiante = executar(true);

    QCOMPARE(adiante.validos, naCadeia.validos);
    QCOMPARE(adiante.invalidos, naCadeia.invalidos);
    for (int c = 0; c < kQtdContadores; ++c)
        QCOMPARE(adiante.contadores[std::size_t(c)], naCadeia.contadores[std::size_t(c)]);
    QCOMPARE(adiante.estado.linhas, naCadeia.estado.linhas);
    QCOMPARE(adiante.estado.validos, naCadeia.estado.validos);
    QCOMPARE(adiante.estado.invalidos, naCadeia.estado.invalidos);
    QCOMPARE(adiante.estado.erros, naCadeia.estado.erros);
    // Every filter turned something down, so each was compared.
    for (const Contador c : {Contador::Repetidos, Contador::Sintaxe, Contador::Regras,
                             Contador::Armadilhas, Contador::Internacional, Contador::Empirico,
                             Contador::NomesRaros, Contador::EmailsInvalidos})
        QVERIFY2(adiante.contadores[std::size_t(c)] > 0,
                 qPrintable(ContadoresValidacao::nomeRotulo(c)));
    // The lists must also let something through, or the valid files would be equal just by being
    // empty.
    QVERIFY(adiante.estado.validos > 0);
    QVERIFY(msgs.textos(MsgErro).isEmpty());
}

namespace {

// An empirical filter that remembers what it saw: not one to run on another thread.
class EmpiricoQueAnota final : public FiltroEmpirico {
public:
    QStringList vistos;
    bool rejeita(const QString &email, bool, QString &gErro) override
    {
        vistos << email;
        // Set even for an address that is accepted; the text matters only when true is returned.
        gErro = QStringLiteral("anotado");
        return email.startsWith(u'z');
    }
};

} // namespace

// An empirical filter of another kind may keep state: the chain's thread runs it, in order,
// and only for the addresses that reach it.
void TstValidacaoEmMassa::empiricoComEstadoFicaNaCadeia()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EmpiricoQueAnota anota;
    m_chain.empirico = &anota;
    const auto semEmpirico = qScopeGuard([this] { m_chain.empirico = nullptr; });
    // With such a filter in the chain no copy of the address filters can be made for the reading
    // thread.
    QVERIFY(!CopiaFiltrosEndereco(m_chain).disponivel());
    const QString a = escrever(QStringLiteral("a.txt"), "bia@x.com\nzeca@x.com\nbia@x.com\nx@@y\n"
                                                        "ana@x.com\n");
    const ResultadoMassa r = rodar({a});
    QCOMPARE(anota.vistos, (QStringList{QStringLiteral("bia@x.com"), QStringLiteral("zeca@x.com"),
                                        QStringLiteral("ana@x.com")}));
    // The invalid lines keep the order of the input, and the filter's own reason follows the name
    // of the filter.
    QCOMPARE(linhasDe(r.arquivoInvalidos),
             (QStringList{QStringLiteral("zeca@x.com\tFiltro empírico - anotado"),
                          QStringLiteral("bia@x.com\tE-mail repetido"),
                          QStringLiteral("x@@y\tErro de sintaxe")}));
}

// A list changed while a run goes on (the definitions screen stays usable) changes nothing of
// that run: all its lines are filtered by the lists as they were when it began.
void TstValidacaoEmMassa::listasDoInicioDaExecucao()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    ListaFiltro regras({QStringLiteral("vendas*")});
    ValidacaoEmpirica empirica;
    m_chain.gRegras = &regras;
    m_chain.empirico = &empirica;
    const auto semFiltros = qScopeGuard([this] {
        m_chain.gRegras = nullptr;
        m_chain.empirico = nullptr;
    });
    QByteArray texto;
    // Even numbers give "ana" and odd ones "vendas", 2500 of each, all different.
    for (int i = 0; i < 5000; ++i)
        texto += (i % 2 ? "vendas" : "ana") + QByteArray::number(i) + "@x.com\n";
    const QString a = escrever(QStringLiteral("a.txt"), texto);
    m_aoAvancar = [&regras](const EstadoMassa &e) {
        if (e.linhas == 100)
            regras.definir({QStringLiteral("ana*")});
    };
    const ResultadoMassa r = rodar({a});
    // Shows that the change did take place while the run was going on; otherwise the checks below
    // would prove nothing.
    QCOMPARE(regras.entradas(), QStringList{QStringLiteral("ana*")});
    QCOMPARE(r.estado.validos, 2500);
    QCOMPARE(r.estado.invalidos, 2500);
    // This line is the telling one. Each list refuses half the addresses, so a switch halfway
    // would hardly move the totals, but vendas4999 would then pass and the last refusal would be
    // ana4998, by the rule ana*.
    QCOMPARE(linhasDe(r.arquivoInvalidos).constLast(),
             QStringLiteral("vendas4999@x.com\tRegra personalizada (vendas*)"));
}

QTEST_GUILESS_MAIN(TstValidacaoEmMassa)
#include "tst_validacaoemmassa.moc"
