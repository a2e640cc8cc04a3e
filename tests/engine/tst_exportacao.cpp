#include "ArquivosTeste.h"
#include "ListaTeste.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "base/ListGrid.h"
#include "dataview/CLNegOffice.h"
#include "dataview/ExportacaoTexto.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Turns a UTF-8 literal into a QString. It stops at the first NUL, which is why texts holding one
// are put together with QChar(0) instead.
QString S(const char *texto)
{
    return QString::fromUtf8(texto);
}

// Builds expected bytes with one byte per character. It is meant for text that fits Windows-1252;
// the cases outside it are compared with UTF-8.
QByteArray cp1252(const QString &texto)
{
    QStringEncoder e("windows-1252");
    return e.encode(texto);
}

// What a Python reader prints (JSON) about the file.
QJsonObject rodarLeitor(const char *leitor, const QString &caminho)
{
    QProcess p;
    // The script goes in through -c, so the path is the first argument after it, sys.argv[1] in
    // the scripts.
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), S(leitor), caminho});
    // A missing interpreter, a script error or a run longer than 60 seconds gives an empty object
    // with the error text in the log. The caller then fails at its first comparison, for example
    // with 0 rows instead of 4.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// The sheet of an .xlsx file as a real reader sees it: per cell its value, bold, solid fill
// colour and whether all four sides have a thin border; and the column widths.
QJsonObject lerPlanilha(const QString &caminho)
{
    // Just the columns with a width of their own are listed under "widths", so an empty object
    // there means that no column was fitted. An empty cell has the value None, which arrives as a
    // JSON null and reads as an empty string.
    static const char *kLeitor = R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
cells = {}
for row in ws.iter_rows():
    for c in row:
        cells[c.coordinate] = {
            "v": c.value,
            "bold": bool(c.font.b),
            "fill": c.fill.fgColor.rgb if c.fill.fill_type == "solid" else "",
            "border": all(getattr(c.border, s).style == "thin"
                          for s in ("left", "right", "top", "bottom")),
        }
widths = {k: (d.width or 0) for k, d in ws.column_dimensions.items() if d.customWidth}
print(json.dumps({"rows": ws.max_row, "cols": ws.max_column, "cells": cells, "widths": widths}))
)";
    return rodarLeitor(kLeitor, caminho);
}

// Each cell's text exactly as the file holds it, read from the sheet's XML (inline or shared
// strings) and with the "_xHHHH_" escapes of the format decoded: ref -> text.
QJsonObject textosDaPlanilha(const QString &caminho)
{
    // Tags are compared without their XML namespace. The escapes are decoded in one pass from left
    // to right: "_x005F_x005F_" in the file becomes "_" followed by "x005F_", which is the cell
    // text "_x005F_" and is not decoded a second time.
    static const char *kLeitor = R"(
import json, re, sys, zipfile
import xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
def filhos(no, nome):
    return [f for f in no if f.tag.split("}")[-1] == nome]
def texto(no):
    return "".join(t.text or "" for t in no.iter() if t.tag.split("}")[-1] == "t")
comuns = []
if "xl/sharedStrings.xml" in z.namelist():
    comuns = [texto(si) for si in filhos(ET.fromstring(z.read("xl/sharedStrings.xml")), "si")]
cells = {}
for c in ET.fromstring(z.read("xl/worksheets/sheet1.xml")).iter():
    if c.tag.split("}")[-1] != "c":
        continue
    t = c.get("t")
    if t == "s":
        v = comuns[int(filhos(c, "v")[0].text)]
    elif t == "inlineStr":
        v = texto(filhos(c, "is")[0])
    else:
        v = ""
    cells[c.get("r")] = re.sub("_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), v)
print(json.dumps(cells))
)";
    return rodarLeitor(kLeitor, caminho);
}

} // namespace

// The two fields are the state that init() sets up and the tests read: the folder the program
// works in and the list of targets handed to the desktop.
class TstExportacao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linhas_data();
    void linhas();
    void textoGravado_data();
    void textoGravado();
    void htmlGravadoEAberto();
    void escolhaDoArquivo_data();
    void escolhaDoArquivo();
    void cancelarNaoGravaNada();
    void falhaAoGravar();
    void progressoSemRegistros();
    void textoTabulado();

    void planilha();
    void planilhaCancelada();
    void planilhaNoMesmoSegundo();
    void planilhaSemPasta();
    void planilhaTextoExato_data();
    void planilhaTextoExato();
    void planilhaComoAsOutras();
    void planilhaSemRestos();
    void vaziasFicamVazias();

private:
    // Builds a path and creates nothing; tests use it for files that must not exist yet as well.
    QString arquivo(const QString &nome) const { return m_pasta->filePath(nome); }
    QStringList arquivosExportados() const
    {
        // Hidden files are listed too, so a temporary file with a leading dot left in the export
        // folder makes a comparison fail.
        return QDir(caminhoPrograma(QStringLiteral("dados/arquivos")))
            .entryList(QDir::Files | QDir::Hidden);
    }

    // Held by pointer so that every test gets a new directory: init() replaces it, and cleanup()
    // deletes it with its contents.
    std::unique_ptr<QTemporaryDir> m_pasta;
    // Targets passed to the desktop, in order. Empty after an export means that nothing was
    // opened.
    QStringList m_abertos;
};

void TstExportacao::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    // Workbook names carry the date and time. With the clock fixed they are known beforehand,
    // "planilha 15-03-2024 10_20_30.xlsx", and two exports in one test fall in the same second.
    instalarRelogio([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)); });
    m_abertos.clear();
    // Records the target and answers true without opening anything. It captures this, so cleanup()
    // has to remove it before the test object goes away.
    instalarDesktop([this](const QString &alvo) {
        m_abertos << alvo;
        return true;
    });
}

// Qt Test calls this after a failed test as well, so the replaced clock, desktop and program
// folder do not leak into the next one. The directory goes last, once the program no longer points
// to it.
void TstExportacao::cleanup()
{
    instalarDesktop({});
    instalarRelogio({});
    definirPastaPrograma({});
    m_pasta.reset();
}

// The same grid in both formats. Text drops the line break inside a cell, giving "JoãoSilva", and
// leaves "<b>&" alone; HTML keeps the break and escapes the markup. A blank row is still written,
// as ";" or as two empty cells.
void TstExportacao::linhas_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QStringList>("esperado");

    QTest::newRow("texto") << false
                           << QStringList{S("email;nome"), S("a;b@x.com;JoãoSilva"),
                                          S("c@x.com;<b>&"), S(";")};
    QTest::newRow("html") << true
                          << QStringList{S("<html><head></head><body><table border=\"1\" "
                                           "cellspacing=\"2\" cellpadding=\"5\">"),
                                         S("<tr><td>email</td><td>nome</td></tr>"),
                                         S("<tr><td>a;b@x.com</td><td>João\r\nSilva</td></tr>"),
                                         S("<tr><td>c@x.com</td><td>&lt;b&gt;&amp;</td></tr>"),
                                         S("<tr><td></td><td></td></tr>"),
                                         S("</table></body></html>")};
}

void TstExportacao::linhas()
{
    QFETCH(bool, html);
    QFETCH(QStringList, esperado);
    RecordingProgress prog;
    ListGrid g;
    // The first string is the title row, and a bar separates the cells, so "|" stands for a row of
    // two empty ones.
    preencherLinhas(g, {"email|nome", "a;b@x.com|João\r\nSilva", "c@x.com|<b>&", "|"});
    const auto linhas =
        montarExportacao(g, html ? FormatoExportacao::Html : FormatoExportacao::Texto);
    // The result is an optional, empty when the user cancels; it must be tested before it is
    // dereferenced.
    QVERIFY(linhas.has_value());
    QCOMPARE(*linhas, esperado);
    QCOMPARE(prog.operacao, S("Preparando dados..."));
    // The maximum counts the records without the titles, 3 here, while the "Copiados" line below
    // counts the lines copied, titles included, and reaches 4.
    QCOMPARE(prog.maximo, 3);
    QCOMPARE(prog.historico.first(), S("1:Total de registros: 3"));
    QVERIFY(prog.historico.contains(S("2:Processados: 3")));
    QCOMPARE(prog.legendas[2], S("Copiados: 4"));
}

void TstExportacao::textoGravado_data()
{
    QTest::addColumn<QString>("celula");
    QTest::addColumn<QByteArray>("bytes");

    // Every character fits Windows-1252, the euro sign included, so the file is written in that
    // encoding with no mark.
    QTest::newRow("Windows-1252") << S("Joãoé€")
                                  << QByteArray("nome\r\n" + cp1252(S("Joãoé€")) + "\r\n");
    // One character outside Windows-1252 moves the whole file to UTF-8, with the mark EF BB BF in
    // front. The "ã" is then two bytes as well, so the encoding is chosen per file and not per
    // cell.
    QTest::newRow("caractere fora: UTF-8 com marca")
        << S("João ✓") << QByteArray("\xEF\xBB\xBFnome\r\n" + S("João ✓").toUtf8() + "\r\n");
}

void TstExportacao::textoGravado()
{
    QFETCH(QString, celula);
    QFETCH(QByteArray, bytes);
    RecordingProgress prog;
    ScriptedMessages msgs;
    ListGrid g;
    preencherLinhas(g, {"nome"});
    g.setCell(1, 0, celula);
    const QString alvo = arquivo(S("lista.txt"));
    QCOMPARE(exportarTabela(g, FormatoExportacao::Texto, alvo, false, {}), alvo);
    QCOMPARE(lerBytes(alvo), bytes);
    // A given target is neither asked for nor opened.
    QVERIFY(m_abertos.isEmpty());
    QVERIFY(msgs.registros().isEmpty());
    QVERIFY(prog.fechado);
}

void TstExportacao::htmlGravadoEAberto()
{
    RecordingProgress prog;
    ListGrid g;
    preencherLinhas(g, {"nome", "Zoë ✓"});
    const QString alvo = arquivo(S("lista.html"));
    // With an empty target the path comes from the function in the last argument, which plays the
    // part of the save dialog.
    QCOMPARE(exportarTabela(g, FormatoExportacao::Html, {}, false, [&] { return alvo; }), alvo);
    QCOMPARE(
        lerBytes(alvo),
        QByteArray("\xEF\xBB\xBF<html><head></head><body><table border=\"1\" cellspacing=\"2\" "
                   "cellpadding=\"5\">\r\n<tr><td>nome</td></tr>\r\n<tr><td>") +
            S("Zoë ✓").toUtf8() + "</td></tr>\r\n</table></body></html>\r\n");
    // An HTML file chosen this way is opened itself, whereas a text export opens the folder of
    // exported files.
    QCOMPARE(m_abertos, QStringList{alvo});
}

// Covers when the overwrite question is asked. An answer of 0 means that none is scripted, because
// no question is expected; silent mode overwrites an existing file without asking.
void TstExportacao::escolhaDoArquivo_data()
{
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("silencioso");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("gravado");
    QTest::addColumn<int>("perguntas");

    QTest::newRow("novo") << false << false << 0 << true << 0;
    QTest::newRow("existe, sim") << true << false << int(mrYes) << true << 1;
    QTest::newRow("existe, não") << true << false << int(mrNo) << false << 1;
    QTest::newRow("existe, silencioso") << true << true << 0 << true << 0;
}

void TstExportacao::escolhaDoArquivo()
{
    QFETCH(bool, existe);
    QFETCH(bool, silencioso);
    QFETCH(int, resposta);
    QFETCH(bool, gravado);
    QFETCH(int, perguntas);
    RecordingProgress prog;
    ScriptedMessages msgs;
    if (resposta)
        msgs.responder(resposta);
    ListGrid g;
    preencherLinhas(g, {"email", "a@x.com"});
    const QString alvo = arquivo(S("escolhido.txt"));
    // The old content shows whether the file was replaced or left alone. The QFile is closed at
    // the end of this block, before the export touches the same path.
    if (existe) {
        QFile f(alvo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    const QString salvo =
        exportarTabela(g, FormatoExportacao::Texto, {}, silencioso, [&] { return alvo; });
    // A refused overwrite returns an empty path, the same result as a cancelled export, and the
    // old bytes stay.
    QCOMPARE(salvo, gravado ? alvo : QString());
    QCOMPARE(lerBytes(alvo), gravado ? QByteArray("email\r\na@x.com\r\n") : QByteArray("antigo"));
    const QStringList questoes = msgs.textos(MsgPergunta);
    QCOMPARE(questoes.size(), perguntas);
    if (perguntas)
        QCOMPARE(questoes.first(), S("O arquivo já existe. Deseja sobrepor?"));
    // A text file chosen in the dialog shows its folder.
    QCOMPARE(m_abertos,
             gravado ? QStringList{caminhoPrograma(S("dados/arquivos"))} : QStringList{});
    QVERIFY(prog.fechado);
}

void TstExportacao::cancelarNaoGravaNada()
{
    RecordingProgress prog;
    ScriptedMessages msgs;
    // Cancels at the second progress step, while the lines are still being put together.
    prog.cancelarNoPasso(2);
    ListGrid g;
    preencherLinhas(g, {"email", "a@x.com", "b@x.com"});
    const QString existente = arquivo(S("existente.txt"));
    {
        QFile f(existente);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    bool perguntado = false;
    // The existing file must keep its bytes although no question was asked about it: the target is
    // not touched until the lines are complete.
    QCOMPARE(exportarTabela(g, FormatoExportacao::Texto, existente, false, {}), QString());
    QCOMPARE(exportarTabela(g, FormatoExportacao::Html, {}, false,
                            [&] {
                                perguntado = true;
                                return arquivo(S("novo.html"));
                            }),
             QString());
    // The lines are prepared before the dialog comes up, so a cancelled export never gets as far
    // as asking for a name.
    QVERIFY(!perguntado);
    QCOMPARE(lerBytes(existente), QByteArray("antigo"));
    QVERIFY(!QFile::exists(arquivo(S("novo.html"))));
    QCOMPARE(msgs.textos(MsgInformacao),
             (QStringList{S("Procedimento cancelado"), S("Procedimento cancelado")}));
    QVERIFY(prog.fechado);
    QVERIFY(m_abertos.isEmpty());
    // The dialog cancelled: nothing either.
    QCOMPARE(exportarTabela(g, FormatoExportacao::Texto, {}, false, [] { return QString(); }),
             QString());
}

void TstExportacao::falhaAoGravar()
{
    RecordingProgress prog;
    ScriptedMessages msgs;
    ListGrid g;
    preencherLinhas(g, {"email", "a@x.com"});
    // The parent folder does not exist and is not created for a given target. The export then
    // returns an empty path, shows a single error that names the file, and still closes the
    // progress.
    const QString alvo = arquivo(S("nao-existe/lista.txt"));
    QCOMPARE(exportarTabela(g, FormatoExportacao::Texto, alvo, false, {}), QString());
    const QStringList erros = msgs.textos(MsgErro);
    QCOMPARE(erros.size(), 1);
    QVERIFY2(erros.first().contains(alvo), qPrintable(erros.first()));
    QVERIFY(!QFile::exists(alvo));
    QVERIFY(prog.fechado);
    QVERIFY(m_abertos.isEmpty());
}

void TstExportacao::progressoSemRegistros()
{
    RecordingProgress prog;
    ListGrid g;
    preencherLinhas(g, {"email"});
    QVERIFY(montarExportacao(g, FormatoExportacao::Texto).has_value());
    // With no records the figure is left out and the caption ends after the colon, where a "0"
    // might be expected.
    QCOMPARE(prog.historico.first(), S("1:Total de registros: "));
    QCOMPARE(prog.maximo, 0);
}

void TstExportacao::textoTabulado()
{
    RecordingProgress prog;
    ListGrid g;
    g.setColCount(2);
    g.setRow(0, {S("email"), S("nome")});
    // One title row and eleven records, enough to pass the first counter update at 10 and to end
    // on a number that is not a multiple of it.
    g.setRowCount(12);
    for (int r = 1; r < 12; ++r)
        g.setRow(r, {QStringLiteral("p%1@x.com").arg(r), {}});
    const auto texto = montarTextoTabulado(g);
    QVERIFY(texto.has_value());
    // Each cell is followed by a tab, the last one included, and lines end in a bare LF. The empty
    // second cell of p1 therefore shows as two tabs before the line end.
    QVERIFY(texto->startsWith(S("email\tnome\t\np1@x.com\t\t\np2@x.com\t\t\n")));
    QVERIFY(texto->endsWith(S("p11@x.com\t\t\n")));
    // The counter is shown at 10 and once more at the end, so the final 12 appears although it is
    // no round number. It includes the title row.
    QCOMPARE(prog.historico.filter(S("3:Copiados")),
             (QStringList{S("3:Copiados: 10"), S("3:Copiados: 12")}));

    prog.cancelarNoPasso(3);
    ScriptedMessages msgs;
    // A cancelled run returns no text at all, not the part already copied.
    QVERIFY(!montarTextoTabulado(g).has_value());
    QCOMPARE(msgs.textos(MsgInformacao), QStringList{S("Procedimento cancelado")});
}

void TstExportacao::planilha()
{
    RecordingProgress prog;
    ScriptedMessages msgs;
    ListGrid g;
    preencherLinhas(g, {"email|nome", "a@x.com|Ana", "b@x.com|Bia\r\nMaria", "c@x.com|"});
    // Made from the fixed clock, with underscores in the time because a colon is not allowed in
    // Windows file names.
    const QString esperado = caminhoPrograma(S("dados/arquivos/planilha 15-03-2024 10_20_30.xlsx"));
    QCOMPARE(CLNegOffice().exportGridToExcel(g), esperado);
    QCOMPARE(m_abertos, QStringList{esperado});
    // Nothing but the workbook is left in the folder.
    QCOMPARE(arquivosExportados(), QStringList{S("planilha 15-03-2024 10_20_30.xlsx")});
    QVERIFY(msgs.registros().isEmpty());
    QCOMPARE(prog.operacao, S("Exportando para o Excel..."));
    // Unlike the text export, the workbook counts the title row in its total: 4 lines for 3
    // records.
    QCOMPARE(prog.maximo, 4);
    QCOMPARE(prog.historico.first(), S("1:Total de linhas: 4"));
    QCOMPARE(prog.historico.last(), S("2:Processadas: 3"));
    QVERIFY(prog.fechado);

    const QJsonObject p = lerPlanilha(esperado);
    QCOMPARE(p.value(S("rows")).toInt(), 4);
    QCOMPARE(p.value(S("cols")).toInt(), 2);
    const QJsonObject cells = p.value(S("cells")).toObject();
    // The last cell is empty but still present in the sheet, with its border, so two columns by
    // four rows give 8.
    QCOMPARE(cells.size(), 8);
    const QStringList valores{S("email"),   S("nome"),      S("a@x.com"), S("Ana"),
                              S("b@x.com"), S("Bia Maria"), S("c@x.com"), QString()};
    for (int i = 0; i < 8; ++i) {
        // Walks the values row by row: i = 5 gives column A + 1 and row 5 / 2 + 1, the cell B3,
        // whose line break has become one space, "Bia Maria".
        const QString ref = QString(QChar(u'A' + i % 2)) + QString::number(i / 2 + 1);
        const QJsonObject c = cells.value(ref).toObject();
        QCOMPARE(c.value(S("v")).toString(), valores[i]);
        QVERIFY2(c.value(S("border")).toBool(), qPrintable(ref));
        const bool titulo = i < 2;
        QCOMPARE(c.value(S("bold")).toBool(), titulo);
        QCOMPARE(c.value(S("fill")).toString(), titulo ? S("FFF4F4F4") : QString());
    }
    // Fitted to the content: the wider column is wider.
    const QJsonObject larguras = p.value(S("widths")).toObject();
    QVERIFY(larguras.value(S("A")).toDouble() > 0);
    QVERIFY(larguras.value(S("B")).toDouble() > larguras.value(S("A")).toDouble());
}

void TstExportacao::planilhaCancelada()
{
    RecordingProgress prog;
    ScriptedMessages msgs;
    // The progress steps once every hundred rows: the second step is at row 100.
    prog.cancelarNoPasso(2);
    ListGrid g;
    g.setColCount(2);
    g.setRowCount(300);
    g.setRow(0, {S("email"), S("nome")});
    for (int r = 1; r < 300; ++r)
        g.setRow(r, {QStringLiteral("p%1@x.com").arg(r), S("Ana")});
    // A cancelled workbook is not thrown away as a cancelled text export is: the rows written so
    // far are saved, the path is returned and the file is opened.
    const QString caminho = CLNegOffice().exportGridToExcel(g);
    QVERIFY(!caminho.isEmpty());
    QCOMPARE(msgs.textos(MsgErro), QStringList{S("O processamento foi interrompido")});
    QCOMPARE(m_abertos, QStringList{caminho});
    QVERIFY(prog.fechado);
    // The cancel flag is down again afterwards, so it cannot stop the next operation.
    QVERIFY(!prog.gCancelou);

    const QJsonObject p = lerPlanilha(caminho);
    // Rows 0 to 100 of the grid were written, which makes 101 rows and 202 cells. Sheets count
    // from 1, so grid row 100 is found at A101.
    QCOMPARE(p.value(S("rows")).toInt(), 101);
    const QJsonObject cells = p.value(S("cells")).toObject();
    QCOMPARE(cells.size(), 202);
    QCOMPARE(cells.value(S("A101")).toObject().value(S("v")).toString(), S("p100@x.com"));
    // The rows go to the file as they are written, the title row formatted with them; the
    // fitting of the columns never came.
    const QJsonObject a1 = cells.value(S("A1")).toObject();
    QCOMPARE(a1.value(S("v")).toString(), S("email"));
    QVERIFY(a1.value(S("border")).toBool());
    QVERIFY(a1.value(S("bold")).toBool());
    QVERIFY(p.value(S("widths")).toObject().isEmpty());
}

// The clock stands still, so both exports ask for the same name. The second gets " (2)" before the
// extension and the first file is kept.
void TstExportacao::planilhaNoMesmoSegundo()
{
    RecordingProgress prog;
    ListGrid g;
    preencherLinhas(g, {"email", "a@x.com"});
    const QString primeira = CLNegOffice().exportGridToExcel(g);
    const QString segunda = CLNegOffice().exportGridToExcel(g);
    QVERIFY(segunda.endsWith(S("planilha 15-03-2024 10_20_30 (2).xlsx")));
    QCOMPARE(arquivosExportados().size(), 2);
    QVERIFY(primeira != segunda);
}

void TstExportacao::planilhaSemPasta()
{
    RecordingProgress prog;
    ScriptedMessages msgs;
    // "dados/arquivos" is a file: the folder cannot be made.
    QVERIFY(QDir().mkpath(caminhoPrograma(S("dados"))));
    QFile f(caminhoPrograma(S("dados/arquivos")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    ListGrid g;
    preencherLinhas(g, {"email", "a@x.com"});
    QCOMPARE(CLNegOffice().exportGridToExcel(g), QString());
    const QStringList erros = msgs.textos(MsgErro);
    QCOMPARE(erros.size(), 1);
    QVERIFY2(erros.first().startsWith(S("Não foi possível gravar a planilha \"")) &&
                 erros.first().contains(S("planilha 15-03-2024 10_20_30.xlsx")),
             qPrintable(erros.first()));
    QVERIFY(m_abertos.isEmpty());
    // A failed export leaves nothing beside the blocking file, not even a hidden temporary one.
    QCOMPARE(QDir(caminhoPrograma(S("dados"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{S("arquivos")});
}

// Cell text must come back unchanged, control characters included. Text that merely looks like an
// escape is the hard case: stored as it is, "a_x0041_b" would be read as "aAb" and "_x005F_" as
// "_". Line breaks are the one exception and become a space.
void TstExportacao::planilhaTextoExato_data()
{
    QTest::addColumn<QString>("celula");
    QTest::addColumn<QString>("lida");

    const QChar nul(0);
    QTest::newRow("NUL no meio") << (S("a") + nul + S("b@x.com")) << (S("a") + nul + S("b@x.com"));
    QTest::newRow("NUL no início") << (nul + S("fim")) << (nul + S("fim"));
    const QString controle = S("a") + QChar(1) + S("b") + QChar(0x1F);
    QTest::newRow("controle") << controle << controle;
    QTest::newRow("escape de sublinhado") << S("_x005F_") << S("_x005F_");
    QTest::newRow("escape de letra") << S("a_x0041_b") << S("a_x0041_b");
    QTest::newRow("minúsculas") << S("_x00e9_") << S("_x00e9_");
    QTest::newRow("seguidos") << S("_x0041__x0042_") << S("_x0041__x0042_");
    // None of these is a valid escape: G is not a hexadecimal digit, and "_x41_" has two digits
    // where the format needs four.
    QTest::newRow("quase escape") << S("_x00G1_ _x41_ x_y") << S("_x00G1_ _x41_ x_y");
    QTest::newRow("quebra vira espaço") << S("a\r\nb") << S("a b");
}

void TstExportacao::planilhaTextoExato()
{
    QFETCH(QString, celula);
    QFETCH(QString, lida);
    RecordingProgress prog;
    ScriptedMessages msgs;
    ListGrid g;
    g.setColCount(2);
    // The text goes once into the title row and once into a data row, in different columns, so
    // both kinds of row are checked in A1 and B2.
    g.setRow(0, {celula, S("nome")});
    g.setRow(1, {S("a@x.com"), celula});
    const QString caminho = CLNegOffice().exportGridToExcel(g);
    QVERIFY(!caminho.isEmpty());
    QVERIFY(msgs.registros().isEmpty());
    // Reads the raw XML here, so that the decoding under test is spelled out in the script and
    // does not depend on how a spreadsheet library treats escapes.
    const QJsonObject cells = textosDaPlanilha(caminho);
    QCOMPARE(cells.value(S("A1")).toString(), lida);
    QCOMPARE(cells.value(S("B2")).toString(), lida);
    QCOMPARE(cells.value(S("A2")).toString(), S("a@x.com"));
}

void TstExportacao::planilhaComoAsOutras()
{
    RecordingProgress prog;
    ListGrid g;
    preencherLinhas(g, {"email", "a@x.com"});
    const QString texto =
        exportarTabela(g, FormatoExportacao::Texto, arquivo(S("lista.txt")), true, {});
    QVERIFY(!texto.isEmpty());
    const QString planilha = CLNegOffice().exportGridToExcel(g);
    QVERIFY(!planilha.isEmpty());
    // Temporary files are commonly created readable by their owner alone. The finished workbook
    // must instead have the same permissions as a text export written in the same folder tree.
    QCOMPARE(QFile::permissions(planilha), QFile::permissions(texto));
}

void TstExportacao::planilhaSemRestos()
{
    RecordingProgress prog;
    // What an export killed half way left behind.
    const QString pasta = pastaExportacao();
    for (const char *nome : {".planilha-a1B2c3.xlsx", ".planilha-zzzzzz.xlsx"}) {
        QFile f(pasta + u'/' + S(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Another hidden workbook whose name does not begin with ".planilha-". It must survive, which
    // shows that the clearing goes by the name pattern and not by being hidden.
    QFile outro(pasta + S("/.outro.xlsx"));
    QVERIFY(outro.open(QIODevice::WriteOnly));
    outro.close();
    ListGrid g;
    preencherLinhas(g, {"email", "a@x.com"});
    QVERIFY(!CLNegOffice().exportGridToExcel(g).isEmpty());
    // The new workbook and the unrelated file remain, while both leftovers are gone.
    QCOMPARE(arquivosExportados(),
             (QStringList{S(".outro.xlsx"), S("planilha 15-03-2024 10_20_30.xlsx")}));
}

// Runs one grid with empty cells at the start, middle and end of a row through all four outputs.
// The separators must stay, as in ";Ana;", or the later columns would shift to the left.
void TstExportacao::vaziasFicamVazias()
{
    RecordingProgress prog;
    ListGrid g;
    preencherLinhas(g, {"email|nome|cidade", "|Ana|", "b@x.com||Rio"});
    const QString texto =
        exportarTabela(g, FormatoExportacao::Texto, arquivo(S("l.txt")), true, {});
    QCOMPARE(lerBytes(texto), QByteArray("email;nome;cidade\r\n;Ana;\r\nb@x.com;;Rio\r\n"));
    const QString html = exportarTabela(g, FormatoExportacao::Html, arquivo(S("l.html")), true, {});
    QVERIFY(lerBytes(html).contains("<tr><td></td><td>Ana</td><td></td></tr>"));
    QCOMPARE(*montarTextoTabulado(g), S("email\tnome\tcidade\t\n\tAna\t\t\nb@x.com\t\tRio\t\n"));
    const QJsonObject cells = textosDaPlanilha(CLNegOffice().exportGridToExcel(g));
    // The fallback "ausente" tells a cell that is missing from the sheet from one that is there
    // and empty; just the second passes.
    for (const char *ref : {"A2", "C2", "B3"})
        QCOMPARE(cells.value(S(ref)).toString(S("ausente")), QString());
    QCOMPARE(cells.value(S("B2")).toString(), S("Ana"));
}

QTEST_GUILESS_MAIN(TstExportacao)
#include "tst_exportacao.moc"
