/*
 * Turns a grid into semicolon-separated lines, an HTML table or tab-separated text, and writes the
 * first two to files. percorrerExportacao hands the lines in order to a callback, which collects
 * them for montarExportacao or encodes them for montarBytes. exportarTabela builds all the bytes
 * before it settles the target, so a cancel or an empty choice writes nothing. The progress window
 * stays open after a completed walk, so the code that follows must close it; a cancelled walk has
 * closed it already.
 */
#include "ExportacaoTexto.h"

#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/LeitorLinhas.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>
#include <algorithm>

namespace {

QString linhaTexto(const ListGrid &grid, int r)
{
    QString linha;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (c > 0)
            linha += u';';
        linha += grid.cell(r, c);
    }
    // A CR LF inside a cell would split the record: cells "a\r\nb" and "c" give "ab;c". Only the
    // pair is removed, not a lone CR or LF.
    return linha.remove(QStringLiteral("\r\n"));
}

// One pass over the source, so the "&" of an entity just added is not escaped again: "a<b&c" gives
// "a&lt;b&amp;c". Quotes can stay because the text goes between tags, not into attributes.
QString escaparHtml(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar ch : texto) {
        switch (ch.unicode()) {
        case u'&': r += QStringLiteral("&amp;"); break;
        case u'<': r += QStringLiteral("&lt;"); break;
        case u'>': r += QStringLiteral("&gt;"); break;
        default: r += ch;
        }
    }
    return r;
}

QString linhaHtml(const ListGrid &grid, int r)
{
    QString linha = QStringLiteral("<tr>");
    for (int c = 0; c < grid.colCount(); ++c)
        linha += QStringLiteral("<td>") + escaparHtml(grid.cell(r, c)) + QStringLiteral("</td>");
    return linha + QStringLiteral("</tr>");
}

// Opens the progress of an export of the table.
void iniciarProgresso(const ListGrid &grid)
{
    // The maximum leaves out the title row, which fits positions counted from 0: 101 rows give a
    // maximum of 100, and the last row is position 100.
    const int registros = qtdRegistros(grid);
    progresso().setProgress(QStringLiteral("Preparando dados..."), registros,
                            QStringLiteral("Total de registros: ") + formatarContagem(registros), {}, {});
}

// Steps the progress for row `r` (of `total`), once every `cada` rows and at the last; true
// (told, the window closed) when the user cancelled.
bool passoCancelado(int r, int total, int cada = kPassoProgresso)
{
    // With cada 10 and total 25, rows 0, 10, 20 and 24 report; a cancel is noticed only at these.
    if (r % cada != 0 && r != total - 1)
        return false;
    Progresso &p = progresso();
    p.setPosicao(r);
    p.stepProgress({}, QStringLiteral("Processados: ") + formatarContagem(r), {});
    if (!p.gCancelou)
        return false;
    p.gCancelou = false;
    p.fechar();
    exibirInfo(QStringLiteral("Procedimento cancelado"));
    return true;
}

QString copiados(qint64 n)
{
    return QStringLiteral("Copiados: ") + formatarContagem(n);
}

const QString kAberturaHtml = QStringLiteral(
    "<html><head></head><body><table border=\"1\" cellspacing=\"2\" cellpadding=\"5\">");
const QString kFechamentoHtml = QStringLiteral("</table></body></html>");

// Goes through the lines of the export in order (the HTML opening and closing lines
// included), stepping the progress; false when the user cancelled.
template <typename PorLinha>
bool percorrerExportacao(const ListGrid &grid, FormatoExportacao formato, PorLinha porLinha)
{
    iniciarProgresso(grid);
    const bool html = formato == FormatoExportacao::Html;
    if (html)
        porLinha(kAberturaHtml);
    const int total = grid.rowCount();
    for (int r = 0; r < total; ++r) {
        // Asked before the row is made, so a cancel leaves the output without its remaining lines
        // and callers must discard it.
        if (passoCancelado(r, total))
            return false;
        porLinha(html ? linhaHtml(grid, r) : linhaTexto(grid, r));
        // Row r is in the output by now, hence r + 1, whereas passoCancelado shows the count
        // before it.
        if ((r + 1) % kPassoProgresso == 0 || r == total - 1)
            progresso().setLegenda(3, copiados(r + 1));
    }
    if (html)
        porLinha(kFechamentoHtml);
    return true;
}

// The export as the bytes of its file, CR LF after each line, in the encoding
// gravarArquivoTexto would choose for the same lines; empty when the user cancelled. Encoded a
// block at a time: only the bytes are kept, never the whole text.
std::optional<QByteArray> montarBytes(const ListGrid &grid, FormatoExportacao formato)
{
    // Walks the whole export once in the given encoding. Without comProgresso it makes plain text
    // lines only and cannot be cancelled, so HTML has to pass true.
    const auto codificar = [&](Codificacao codificacao, bool comProgresso,
                               bool *semPerda) -> std::optional<QByteArray> {
        constexpr qsizetype kBloco = 1 << 19;
        // One encoder serves all the blocks, so its error flag at the end covers the whole export.
        QStringEncoder codificador = codificadorDe(codificacao);
        QByteArray bytes = marcaDe(codificacao);
        QString bloco;
        const auto descarregar = [&] {
            bytes += codificador.encode(bloco);
            // resize(0) keeps the allocated room for the next block, which clear() would give
            // back.
            bloco.resize(0);
        };
        const auto porLinha = [&](const QString &linha) {
            bloco += linha;
            bloco += QStringLiteral("\r\n");
            if (bloco.size() >= kBloco)
                descarregar();
        };
        if (comProgresso) {
            if (!percorrerExportacao(grid, formato, porLinha))
                return std::nullopt;
        } else {
            for (int r = 0; r < grid.rowCount(); ++r)
                porLinha(linhaTexto(grid, r));
        }
        // Encodes the last partial block; the error flag is complete only after this.
        descarregar();
        if (semPerda)
            *semPerda = !codificador.hasError();
        return bytes;
    };
    if (formato == FormatoExportacao::Html)
        return codificar(Codificacao::Utf8, true, nullptr);
    bool semPerda = false;
    std::optional<QByteArray> bytes = codificar(Codificacao::Ansi, true, &semPerda);
    if (!bytes)
        return std::nullopt;
    // Text that Windows-1252 would not bring back as it is goes as UTF-8 with its mark.
    const bool alto =
        std::any_of(bytes->cbegin(), bytes->cend(), [](char c) { return uchar(c) >= 0x80; });
    // Any one of three reasons leads to UTF-8: a character was lost, the first line would begin
    // like an encoding mark, or the high bytes could pass for UTF-8. The text "Ã©", for instance,
    // is C3 A9 in Windows-1252, which is "é" in UTF-8. Pure ASCII skips the last test, being the
    // same in both.
    if (!semPerda || ansiComecaComoMarca(grid.rowCount() ? linhaTexto(grid, 0) : QString()) ||
        (alto && pareceUtf8(*bytes, false)))
        bytes = codificar(Codificacao::Utf8, false, nullptr);
    return bytes;
}

// Writes the bytes through a temporary file renamed into place; false (reported, naming the
// file) when it cannot be written.
bool gravarBytes(const QString &caminho, const QByteArray &bytes)
{
    QSaveFile f(caminho);
    // A short write counts as a failure. Without commit, QSaveFile drops its temporary file and an
    // existing target keeps its content.
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    exibirErro(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                   .arg(caminho, f.errorString()));
    return false;
}

} // namespace

int qtdRegistros(const ListGrid &grid)
{
    // The title row is not a record, and a single blank row under it stands for an empty table:
    // title plus five rows gives 5, title plus one blank row gives 0.
    return grid.rowCount() == 2 && grid.rowIsBlank(1) ? 0 : grid.rowCount() - 1;
}

QString pastaExportacao()
{
    const QString pasta = caminhoPrograma(QStringLiteral("dados/arquivos"));
    // Creates missing parents as well, and does nothing when the folder is already there.
    QDir().mkpath(pasta);
    return pasta;
}

std::optional<QStringList> montarExportacao(const ListGrid &grid, FormatoExportacao formato)
{
    QStringList linhas;
    // Two more for the opening and closing lines of HTML.
    linhas.reserve(grid.rowCount() + 2);
    if (!percorrerExportacao(grid, formato, [&](const QString &l) { linhas << l; }))
        return std::nullopt;
    return linhas;
}

// Every cell is followed by a tab, the last one too, so a row reads "a\tb\t\n". Unlike
// montarExportacao, it closes the progress window itself.
std::optional<QString> montarTextoTabulado(const ListGrid &grid)
{
    iniciarProgresso(grid);
    QString texto;
    for (int r = 0; r < grid.rowCount(); ++r) {
        // A step of 1 looks for a cancel at each row.
        if (passoCancelado(r, grid.rowCount(), 1))
            return std::nullopt;
        for (int c = 0; c < grid.colCount(); ++c)
            texto += grid.cell(r, c) + u'\t';
        texto += u'\n';
        if ((r + 1) % 10 == 0)
            progresso().setLegenda(3, copiados(r + 1));
    }
    // The loop shows only multiples of ten: for 25 rows it stops at 20, and this sets 25.
    progresso().setLegenda(3, copiados(grid.rowCount()));
    progresso().fechar();
    return texto;
}

// Only ErroTarvimel becomes a message and false; other exceptions reach the caller.
bool gravarExportacao(const QString &caminho, const QStringList &linhas, FormatoExportacao formato)
{
    try {
        // HTML declares no encoding: the mark tells the browser it is UTF-8.
        gravarArquivoTexto(caminho, linhas,
                           formato == FormatoExportacao::Html ? Codificacao::Utf8
                                                              : Codificacao::Ansi);
        return true;
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return false;
    }
}

QString exportarTabela(const ListGrid &grid, FormatoExportacao formato, const QString &alvo,
                       bool silencioso, const std::function<QString()> &escolher)
{
    const QString pasta = pastaExportacao();
    Progresso &p = progresso();
    const std::optional<QByteArray> bytes = montarBytes(grid, formato);
    // No fechar here: passoCancelado has closed the window and told the user.
    if (!bytes)
        return {};
    QString caminho = alvo;
    // Kept apart because caminho is filled in below. A given alvo is overwritten without a
    // question.
    const bool escolhido = caminho.isEmpty();
    if (escolhido) {
        // A missing escolher counts as choosing nothing.
        caminho = escolher ? escolher() : QString();
        if (caminho.isEmpty()) {
            p.fechar();
            return {};
        }
        // silencioso drops only this question; a failed write is still reported.
        if (!silencioso && QFileInfo::exists(caminho) &&
            perguntar(QStringLiteral("O arquivo já existe. Deseja sobrepor?")) != mrYes) {
            p.fechar();
            return {};
        }
    }
    const bool gravado = gravarBytes(caminho, *bytes);
    p.fechar();
    if (!gravado)
        return {};
    if (formato == FormatoExportacao::Html)
        abrirNoDesktop(caminho);
    else if (escolhido)
        abrirNoDesktop(pasta);
    return caminho;
}

QString avisoTextoCopiado()
{
    return QStringLiteral("Os dados foram copiados para a área de transferência. Para colar, "
                          "pressione CTRL + V dentro de qualquer editor de texto.");
}
