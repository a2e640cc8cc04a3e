#include "UtilitariosColuna.h"

#include "ExportacaoTexto.h"

#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <QCollator>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <numeric>
#include <vector>

namespace {

const QString kSemColuna = QStringLiteral(
    "Houve uma inconsistência no processamento. Você precisa definir a coluna que servirá de "
    "base para essa operação");

// The column an operation works on; -1 (reported) when there is none by that name.
int colunaDaOperacao(const ListGrid &grid, const QString &nome)
{
    const int c = temColuna(grid, nome);
    if (c < 0)
        exibirErro(kSemColuna);
    return c;
}

// Whether the user cancelled in the progress window; the flag is taken and the window closed.
bool cancelou(Progresso &p)
{
    if (!p.gCancelou)
        return false;
    p.gCancelou = false;
    p.fechar();
    return true;
}

// Keeps only the rows listed, in order, without unpacking them. The progress runs over the
// rows first and the table changes only at the end, so a cancel leaves it as it was.
bool reconstruir(ListGrid &grid, const std::vector<int> &mantidas)
{
    const int n = int(mantidas.size());
    Progresso &p = progresso();
    p.setProgress(QStringLiteral("Atualizando tabela de dados.."), n, {}, {}, {});
    for (int r = 0; r < n; ++r) {
        // A step at every row would cost more than the row in the progress window.
        if (r % kPassoProgresso != 0 && r != n - 1)
            continue;
        p.setPosicao(r);
        p.stepProgress({}, {}, {});
        if (cancelou(p))
            return false;
    }
    grid.manterLinhas(mantidas);
    p.setConcluido(QStringLiteral("Fim da operação"));
    return true;
}

// Runs through the data rows keeping those `manter` accepts, then rebuilds the table from them.
// `legenda3` gives the third legend after a row from the kept and dropped counts so far.
template <typename Manter, typename Legenda>
bool filtrarLinhas(ListGrid &grid, const QString &operacao, const QString &rotulo3, Manter manter,
                   Legenda legenda3)
{
    const int total = grid.rowCount() - 1;
    Progresso &p = progresso();
    p.setProgress(operacao, total, QStringLiteral("Total de linhas: ") + formatarContagem(total),
                  QStringLiteral("Processadas: 0"), rotulo3 + QStringLiteral("0"));
    std::vector<int> mantidas{0};
    for (int r = 1; r <= total; ++r) {
        if (manter(r))
            mantidas.push_back(r);
        p.stepProgress({}, QStringLiteral("Processadas: ") + formatarContagem(r),
                       rotulo3 + formatarContagem(legenda3(int(mantidas.size()) - 1, r)));
        if (cancelou(p))
            return false;
    }
    return reconstruir(grid, mantidas);
}

} // namespace

int temColuna(const ListGrid &grid, const QString &nome)
{
    const QString procurado = nome.trimmed();
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.title(c).trimmed().compare(procurado, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

bool excluirLinhasVazias(ListGrid &grid, const QString &coluna)
{
    const int c = colunaDaOperacao(grid, coluna);
    if (c < 0)
        return false;
    return filtrarLinhas(
        grid,
        QStringLiteral("Eliminando linhas quando a coluna ") + coluna +
            QStringLiteral(" estiver vazia"),
        QStringLiteral("Lista final: "),
        [&](int r) { return !grid.cell(r, c).trimmed().isEmpty(); },
        [](int mantidas, int) { return mantidas; });
}

bool excluirRepetidos(ListGrid &grid, const QString &coluna)
{
    const int c = colunaDaOperacao(grid, coluna);
    if (c < 0)
        return false;
    QSet<QString> vistos;
    return filtrarLinhas(
        grid, QStringLiteral("Eliminando repetidos pela coluna ") + coluna,
        QStringLiteral("Repetidos: "),
        [&](int r) {
            const QString chave = grid.cell(r, c).trimmed().toCaseFolded();
            if (vistos.contains(chave))
                return false;
            vistos.insert(chave);
            return true;
        },
        [](int mantidas, int processadas) { return processadas - mantidas; });
}

bool substituirNaColuna(ListGrid &grid, const QString &coluna, const QString &de,
                        const QString &por)
{
    const int c = colunaDaOperacao(grid, coluna);
    if (c < 0)
        return false;
    const int total = grid.rowCount() - 1;
    Progresso &p = progresso();
    p.setProgress(QStringLiteral("Substituindo valores na coluna ") + coluna +
                      QStringLiteral("..."),
                  total, QStringLiteral("Processadas: 0"), {}, {});
    const ListGrid::BatchUpdate lote(grid);
    for (int r = 1; r <= total; ++r) {
        QString valor = grid.cell(r, c);
        if (!valor.trimmed().isEmpty()) {
            // An empty text to find matches nowhere (QString would insert between letters).
            if (!de.isEmpty())
                valor.replace(de, por, Qt::CaseInsensitive);
            grid.setCell(r, c, valor.trimmed());
        }
        p.stepProgress(QStringLiteral("Processadas: ") + formatarContagem(r), {}, {});
        if (cancelou(p))
            return false;
    }
    p.setConcluido(QStringLiteral("Fim da operação"));
    return true;
}

void excluirColunas(ListGrid &grid, const QStringList &titulos)
{
    const ListGrid::BatchUpdate lote(grid);
    for (const QString &t : titulos) {
        const int c = temColuna(grid, t);
        if (c >= 0)
            grid.removeColumn(c);
    }
}

void ordenarPorColuna(ListGrid &grid, int coluna, bool descendente)
{
    if (coluna < 0 || coluna >= grid.colCount())
        return;
    const int n = grid.rowCount() - 1;
    // The cells are read as they are compared and the rows then put in order without unpacking
    // them: the sort holds no copy of the table.
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const int colunas = grid.colCount();
    std::vector<int> ordem(static_cast<std::size_t>(n));
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        if (const int d = collator.compare(grid.cell(a + 1, coluna), grid.cell(b + 1, coluna)))
            return d < 0;
        for (int c = 0; c < colunas; ++c) {
            if (const int d = collator.compare(grid.cell(a + 1, c), grid.cell(b + 1, c)))
                return d < 0;
        }
        return false;
    });
    if (descendente)
        std::reverse(ordem.begin(), ordem.end());
    std::vector<int> linhas{0};
    linhas.reserve(std::size_t(n) + 1);
    for (int i : ordem)
        linhas.push_back(i + 1);
    grid.permutarLinhas(linhas);
}

QString dadosDaColuna(const ListGrid &grid, int coluna)
{
    QStringList linhas;
    linhas.reserve(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        linhas << grid.cell(r, coluna);
    return linhas.join(u'\n').trimmed();
}
