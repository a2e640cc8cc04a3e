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

namespace {

// The line without the blanks at its ends, the delimiter kept: a line that begins with a tab
// has an empty first cell.
QStringView semBrancosNasPontas(QStringView linha, QChar separador)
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

// Hands each line of the file to `porLinha` (false stops), read a piece at a time: the lines
// lerArquivoTexto would give, without ever holding the whole text. Throws ErroTarvimel.
template <typename PorLinha> void percorrerLinhas(LeitorTexto &leitor, PorLinha porLinha)
{
    QString texto;
    for (bool mais = true; mais;) {
        mais = leitor.ler(texto);
        qsizetype inicio = 0;
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const QChar c = texto[i];
            if (c != u'\n' && c != u'\r')
                continue;
            // A CR at the end of the piece may be the first half of a CR LF.
            if (c == u'\r' && i + 1 == texto.size() && mais)
                break;
            if (!porLinha(QStringView(texto).sliced(inicio, i - inicio)))
                return;
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
                ++i;
            inicio = i + 1;
        }
        if (!mais && inicio < texto.size()) {
            porLinha(QStringView(texto).sliced(inicio));
            return;
        }
        texto.remove(0, inicio);
    }
}

// Builds the table a line at a time, packing each row as it comes: the titles (trimmed) from
// the first line, a row from each other line (trimmed of blanks, cells not), split at tab when
// the second line holds one, else at ";". A row with more cells than titles keeps them all, in
// untitled columns.
class MontagemTabela {
public:
    explicit MontagemTabela(ListGrid &grid) : m_grid(grid), m_lote(grid) { m_grid.clear(); }
    ~MontagemTabela()
    {
        // A file of one line: its titles, split at ";".
        if (m_linhas == 1)
            gravarTitulos(u';');
    }
    MontagemTabela(const MontagemTabela &) = delete;
    MontagemTabela &operator=(const MontagemTabela &) = delete;

    void linha(QStringView l)
    {
        if (++m_linhas == 1) {
            m_primeira = l.toString();
            return;
        }
        if (m_linhas == 2) {
            m_separador = l.contains(u'\t') ? u'\t' : u';';
            gravarTitulos(m_separador);
        }
        m_celulas.clear();
        const QStringView resto = semBrancosNasPontas(l, m_separador);
        qsizetype inicio = 0;
        for (qsizetype fim; (fim = resto.indexOf(m_separador, inicio)) >= 0; inicio = fim + 1)
            m_celulas << resto.sliced(inicio, fim - inicio).toString();
        m_celulas << resto.sliced(inicio).toString();
        if (m_celulas.size() > m_grid.colCount())
            m_grid.setColCount(int(m_celulas.size()));
        // The first row goes where the empty table's blank row is.
        if (m_linhas == 2)
            m_grid.setRow(1, m_celulas);
        else
            m_grid.appendRow(m_celulas);
    }

private:
    void gravarTitulos(QChar separador)
    {
        QStringList titulos = m_primeira.split(separador);
        for (QString &t : titulos)
            t = t.trimmed();
        m_grid.setColCount(int(titulos.size()));
        m_grid.setRow(0, titulos);
        m_primeira.clear();
    }

    ListGrid &m_grid;
    const ListGrid::BatchUpdate m_lote;
    qsizetype m_linhas = 0;
    QString m_primeira;
    QChar m_separador = u';';
    QStringList m_celulas;
};

} // namespace

bool VisaoDados::abrirTexto(const QString &caminho)
{
    const QString nome = QFileInfo(caminho).fileName();
    try {
        // An empty or binary file is told before the table is touched.
        LeitorTexto primeiro(caminho);
        if (primeiro.binario()) {
            exibirErro(mensagemNaoTexto(nome));
            return false;
        }
        bool vazio = true;
        percorrerLinhas(primeiro, [&](QStringView l) {
            vazio = l.trimmed().isEmpty();
            return vazio;
        });
        if (vazio) {
            exibirErro(QStringLiteral("O arquivo ") + nome + QStringLiteral(" está vazio"));
            return false;
        }
        gArquivo.clear();
        MontagemTabela montagem(gridDados);
        LeitorTexto leitor(caminho);
        percorrerLinhas(leitor, [&](QStringView l) {
            montagem.linha(l);
            return true;
        });
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return false;
    }
    return true;
}

void VisaoDados::loadDados(const QStringList &linhas)
{
    gArquivo.clear();
    MontagemTabela montagem(gridDados);
    for (const QString &l : linhas)
        montagem.linha(l);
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
