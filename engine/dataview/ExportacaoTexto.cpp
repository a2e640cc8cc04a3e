#include "ExportacaoTexto.h"

#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString linhaTexto(const ListGrid &grid, int r)
{
    QString linha;
    for (int c = 0; c < grid.colCount(); ++c) {
        if (c > 0)
            linha += u';';
        linha += grid.cell(r, c);
    }
    return linha.remove(QStringLiteral("\r\n"));
}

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
    const int registros = qtdRegistros(grid);
    progresso().setProgress(QStringLiteral("Preparando dados..."), registros,
                            QStringLiteral("Total de registros: ") + formatarContagem(registros), {}, {});
}

// Steps the progress for row `r`; true (told, the window closed) when the user cancelled.
bool passoCancelado(int r)
{
    Progresso &p = progresso();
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

} // namespace

int qtdRegistros(const ListGrid &grid)
{
    return grid.rowCount() == 2 && grid.rowIsBlank(1) ? 0 : grid.rowCount() - 1;
}

QString pastaExportacao()
{
    const QString pasta = caminhoPrograma(QStringLiteral("dados/arquivos"));
    QDir().mkpath(pasta);
    return pasta;
}

std::optional<QStringList> montarExportacao(const ListGrid &grid, FormatoExportacao formato)
{
    iniciarProgresso(grid);
    const bool html = formato == FormatoExportacao::Html;
    QStringList linhas;
    linhas.reserve(grid.rowCount() + 2);
    if (html)
        linhas << QStringLiteral(
            "<html><head></head><body><table border=\"1\" cellspacing=\"2\" cellpadding=\"5\">");
    for (int r = 0; r < grid.rowCount(); ++r) {
        if (passoCancelado(r))
            return std::nullopt;
        linhas << (html ? linhaHtml(grid, r) : linhaTexto(grid, r));
        progresso().setLegenda(3, copiados(r + 1));
    }
    if (html)
        linhas << QStringLiteral("</table></body></html>");
    return linhas;
}

std::optional<QString> montarTextoTabulado(const ListGrid &grid)
{
    iniciarProgresso(grid);
    QString texto;
    for (int r = 0; r < grid.rowCount(); ++r) {
        if (passoCancelado(r))
            return std::nullopt;
        for (int c = 0; c < grid.colCount(); ++c)
            texto += grid.cell(r, c) + u'\t';
        texto += u'\n';
        if ((r + 1) % 10 == 0)
            progresso().setLegenda(3, copiados(r + 1));
    }
    progresso().setLegenda(3, copiados(grid.rowCount()));
    progresso().fechar();
    return texto;
}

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
    const std::optional<QStringList> linhas = montarExportacao(grid, formato);
    if (!linhas)
        return {};
    QString caminho = alvo;
    const bool escolhido = caminho.isEmpty();
    if (escolhido) {
        caminho = escolher ? escolher() : QString();
        if (caminho.isEmpty()) {
            p.fechar();
            return {};
        }
        if (!silencioso && QFileInfo::exists(caminho) &&
            perguntar(QStringLiteral("O arquivo já existe. Deseja sobrepor?")) != mrYes) {
            p.fechar();
            return {};
        }
    }
    const bool gravado = gravarExportacao(caminho, *linhas, formato);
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
