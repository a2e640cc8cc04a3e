#include "CLNegOffice.h"

#include "ExportacaoTexto.h"
#include "base/Ambiente.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include <xlsxwriter.h>

namespace {

// A workbook that is dropped unwritten unless it is closed (written) first.
struct LiberarPasta {
    void operator()(lxw_workbook *w) const { lxw_workbook_free(w); }
};
using Pasta = std::unique_ptr<lxw_workbook, LiberarPasta>;

QString naoGravada(const QString &caminho, const QString &motivo)
{
    return QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(caminho, motivo);
}

// Column width in characters of the sheet's default font, for the longest text of a column.
double larguraPara(qsizetype caracteres)
{
    return std::min(double(caracteres) * 1.1 + 2.0, 255.0);
}

} // namespace

QString CLNegOffice::caminhoNovaPlanilha()
{
    const QString base = pastaExportacao() + QStringLiteral("/planilha ") +
                         agora().toString(QStringLiteral("dd-MM-yyyy HH_mm_ss"));
    QString caminho = base + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = base + QStringLiteral(" (%1).xlsx").arg(n);
    return caminho;
}

QString CLNegOffice::textoDaCelula(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

QString CLNegOffice::exportGridToExcel(const ListGrid &grid, const QString &destino)
{
    const QString caminho = destino.isEmpty() ? caminhoNovaPlanilha() : destino;
    if (grid.rowCount() > LXW_ROW_MAX || grid.colCount() > LXW_COL_MAX) {
        exibirErro(naoGravada(
            caminho, QStringLiteral("uma planilha comporta no máximo %1 linhas "
                                    "e %2 colunas")
                         .arg(formatarContador(LXW_ROW_MAX), formatarContador(LXW_COL_MAX))));
        return {};
    }
    // Written beside its final name and renamed at the end, so no half workbook is ever seen
    // under that name.
    QTemporaryFile temporario(QFileInfo(caminho).absolutePath() +
                              QStringLiteral("/.planilha-XXXXXX.xlsx"));
    if (!temporario.open()) {
        exibirErro(naoGravada(caminho, temporario.errorString()));
        return {};
    }
    temporario.close();
    Pasta pasta(workbook_new(QFile::encodeName(temporario.fileName()).constData()));
    lxw_worksheet *planilha = pasta ? workbook_add_worksheet(pasta.get(), nullptr) : nullptr;
    if (!planilha) {
        exibirErro(naoGravada(caminho, QStringLiteral("falta de memória")));
        return {};
    }
    lxw_format *borda = workbook_add_format(pasta.get());
    format_set_border(borda, LXW_BORDER_THIN);
    lxw_format *titulo = workbook_add_format(pasta.get());
    format_set_border(titulo, LXW_BORDER_THIN);
    format_set_bold(titulo);
    format_set_pattern(titulo, LXW_PATTERN_SOLID);
    format_set_bg_color(titulo, 0xF4F4F4);

    Progresso &p = progresso();
    const int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Exportando para o Excel..."), linhas,
                  QStringLiteral("Total de linhas: ") + formatarContagem(linhas), {}, {});
    std::vector<qsizetype> maiores(std::size_t(grid.colCount()), 0);
    std::vector<QByteArray> titulos(std::size_t(grid.colCount()));
    bool cancelado = false;
    for (int r = 0; r < linhas && !cancelado; ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            const QString texto = textoDaCelula(grid.cell(r, c));
            const QByteArray utf8 = texto.toUtf8();
            const lxw_error erro = worksheet_write_string(planilha, lxw_row_t(r), lxw_col_t(c),
                                                          utf8.constData(), borda);
            if (erro != LXW_NO_ERROR) {
                p.fechar();
                exibirErro(naoGravada(
                    caminho, erro == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED
                                 ? QStringLiteral("a célula da linha %1, coluna %2, passa de "
                                                  "32.767 caracteres")
                                       .arg(r + 1)
                                       .arg(c + 1)
                                 : QString::fromUtf8(lxw_strerror(erro))));
                return {};
            }
            maiores[std::size_t(c)] = std::max(maiores[std::size_t(c)], texto.size());
            if (r == 0)
                titulos[std::size_t(c)] = utf8;
        }
        p.stepProgress({}, QStringLiteral("Processadas: ") + formatarContagem(r), {});
        if (p.gCancelou) {
            p.gCancelou = false;
            cancelado = true;
        }
    }
    if (cancelado) {
        p.fechar();
        exibirErro(QStringLiteral("O processamento foi interrompido"));
    } else {
        for (int c = 0; c < grid.colCount(); ++c) {
            worksheet_set_column(planilha, lxw_col_t(c), lxw_col_t(c),
                                 larguraPara(maiores[std::size_t(c)]), nullptr);
            worksheet_write_string(planilha, 0, lxw_col_t(c), titulos[std::size_t(c)].constData(),
                                   titulo);
        }
    }
    const lxw_error erro = workbook_close(pasta.release());
    // rename(2) replaces a workbook of that name in one step (QFile::rename refuses to).
    if (erro != LXW_NO_ERROR || std::rename(QFile::encodeName(temporario.fileName()).constData(),
                                            QFile::encodeName(caminho).constData()) != 0) {
        const QString motivo = erro != LXW_NO_ERROR ? QString::fromUtf8(lxw_strerror(erro))
                                                    : QString::fromLocal8Bit(std::strerror(errno));
        p.fechar();
        exibirErro(naoGravada(caminho, motivo));
        return {};
    }
    temporario.setAutoRemove(false);
    p.fechar();
    if (destino.isEmpty() && !abrirNoDesktop(caminho))
        exibirInfo(QStringLiteral("A planilha foi gravada em \"%1\".").arg(caminho));
    return caminho;
}
