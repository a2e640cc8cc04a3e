#include "VisaoDados.h"

#include "ExportacaoTexto.h"
#include "UtilitariosColuna.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "base/Util.h"

#include <QFileInfo>
#include <algorithm>

QString VisaoDados::arquivoDoFormato(FormatoExportacao formato) const
{
    return formato == gFormatoArquivo ? gArquivo : QString();
}

void VisaoDados::lembrarArquivo(const QString &caminho, FormatoExportacao formato)
{
    gArquivo = caminho;
    gFormatoArquivo = formato;
}

void VisaoDados::carregarGrid(const ListGrid &origem, const std::optional<Bloco> &selecao)
{
    gArquivo.clear();
    const ListGrid::BatchUpdate lote(gridDados);
    if (!selecao) {
        gridDados.setColCount(origem.colCount());
        gridDados.setRowCount(origem.rowCount());
        for (int r = 0; r < origem.rowCount(); ++r)
            gridDados.setRow(r, origem.row(r));
        return;
    }
    const Bloco &b = *selecao;
    const int colunas = b.colunaFinal - b.colunaInicial + 1;
    const auto trecho = [&](int r) {
        QStringList l;
        l.reserve(colunas);
        for (int c = b.colunaInicial; c <= b.colunaFinal; ++c)
            l << origem.cell(r, c);
        return l;
    };
    gridDados.setColCount(colunas);
    gridDados.setRowCount(b.linhaFinal - b.linhaInicial + 2);
    gridDados.setRow(0, trecho(0));
    for (int r = b.linhaInicial; r <= b.linhaFinal; ++r)
        gridDados.setRow(r - b.linhaInicial + 1, trecho(r));
}

void VisaoDados::exibirDataset(const TdtmPrincipal::ResultadoConsulta &dados,
                               const QList<TdtmPrincipal::CampoExibicao> &campos)
{
    gArquivo.clear();
    const ListGrid::BatchUpdate lote(gridDados);
    gridDados.clear();
    QList<const TdtmPrincipal::CampoExibicao *> mostrados;
    for (const auto &campo : campos) {
        if (campo.visivel)
            mostrados << &campo;
    }
    gridDados.setColCount(std::max<int>(1, int(mostrados.size())));
    for (int c = 0; c < mostrados.size(); ++c)
        gridDados.setCell(0, c, mostrados[c]->titulo);
    gridDados.setRowCount(int(dados.linhas.size()) + 1);
    for (int r = 0; r < dados.linhas.size(); ++r) {
        const QVariantList &registro = dados.linhas[r];
        for (const auto *campo : mostrados) {
            const qsizetype i = dados.colunas.indexOf(campo->campo);
            if (i >= 0 && i < registro.size())
                inserirValor(r + 1, campo->titulo, registro[i].toString());
        }
    }
}

void VisaoDados::inserirValor(int linha, const QString &titulo, const QString &valor)
{
    int c = temColuna(gridDados, titulo);
    if (c < 0) {
        c = gridDados.appendColumn();
        gridDados.setCell(0, c, titulo);
    }
    if (linha >= gridDados.rowCount())
        gridDados.setRowCount(linha + 1);
    gridDados.setCell(linha, c, valor);
}

bool VisaoDados::abrirTexto(const QString &caminho)
{
    QStringList linhas;
    try {
        linhas = lerArquivoTexto(caminho).linhas;
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return false;
    }
    const QString nome = QFileInfo(caminho).fileName();
    if (std::all_of(linhas.cbegin(), linhas.cend(),
                    [](const QString &l) { return l.trimmed().isEmpty(); })) {
        exibirErro(QStringLiteral("O arquivo ") + nome + QStringLiteral(" está vazio"));
        return false;
    }
    // A workbook or any other binary file holds NUL bytes, which no text of ours does.
    if (std::any_of(linhas.cbegin(), linhas.cend(),
                    [](const QString &l) { return l.contains(QChar(0)); })) {
        exibirErro(QStringLiteral("O arquivo ") + nome +
                   QStringLiteral(" não é um arquivo de texto. Uma planilha precisa antes ser "
                                  "salva como texto ou CSV no programa de planilhas."));
        return false;
    }
    loadDados(linhas);
    return true;
}

namespace {

// The line without the blanks at its ends, the delimiter kept: a line that begins with a tab
// has an empty first cell.
QString semBrancosNasPontas(const QString &linha, QChar separador)
{
    const auto branco = [separador](QChar c) { return c != separador && c.isSpace(); };
    qsizetype inicio = 0;
    qsizetype fim = linha.size();
    while (inicio < fim && branco(linha[inicio]))
        ++inicio;
    while (fim > inicio && branco(linha[fim - 1]))
        --fim;
    return linha.sliced(inicio, fim - inicio);
}

} // namespace

void VisaoDados::loadDados(const QStringList &linhas)
{
    gArquivo.clear();
    const ListGrid::BatchUpdate lote(gridDados);
    gridDados.clear();
    if (linhas.isEmpty())
        return;
    const QChar separador = linhas.size() > 1 && linhas[1].contains(u'\t') ? u'\t' : u';';
    QStringList titulos = linhas[0].split(separador);
    for (QString &t : titulos)
        t = t.trimmed();
    int colunas = int(titulos.size());
    std::vector<QStringList> registros;
    registros.reserve(std::size_t(linhas.size()));
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        registros.push_back(semBrancosNasPontas(linhas[i], separador).split(separador));
        colunas = std::max(colunas, int(registros.back().size()));
    }
    // A row with more cells than titles keeps them all, in untitled columns.
    gridDados.setColCount(colunas);
    gridDados.setRowCount(int(registros.size()) + 1);
    gridDados.setRow(0, titulos);
    for (std::size_t i = 0; i < registros.size(); ++i)
        gridDados.setRow(int(i) + 1, registros[i]);
}

void VisaoDados::moverColuna(int de, int para)
{
    gridDados.moverColuna(de, para);
}

void VisaoDados::AutoSizeGrid(const std::function<int(const QString &)> &largura)
{
    for (int c = 0; c < gridDados.colCount(); ++c) {
        int maior = 50;
        for (int r = 0; r < gridDados.rowCount(); ++r)
            maior = std::max(maior, largura(gridDados.cell(r, c)));
        gridDados.setColWidth(c, std::min(maior + 10, 410));
        const int ultima = gridDados.rowCount() - 1;
        if (ultima > 1 && gridDados.rowIsBlank(ultima))
            gridDados.removeRow(ultima);
    }
}

void VisaoDados::ordenarPorTitulo(int coluna)
{
    gOrdem = !gOrdem;
    ordenarPorColuna(gridDados, coluna, gOrdem);
}

QString VisaoDados::textoPosicao(int linha, int coluna) const
{
    return QStringLiteral("pos.: ") + formatarContagem(linha) + u':' + formatarContagem(coluna + 1);
}

QString VisaoDados::textoQuantidade() const
{
    return QStringLiteral("qtd.:") + formatarContagem(qtdRegistros(gridDados));
}
