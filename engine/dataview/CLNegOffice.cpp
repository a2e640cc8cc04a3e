/*
 * Streams a grid row by row into a hidden temporary workbook beside the target, then renames it
 * into place. Size limits are checked before any file is made, and each cell passes through
 * textoDaCelula and then escaparParaPlanilha before libxlsxwriter takes it. A failure up to the
 * rename shows an error and returns an empty path, while a cancel still closes and renames what
 * was written. The names in emGravacao are shared by the exports of this program, so that clearing
 * leftovers spares files still being written.
 */
#include "CLNegOffice.h"

#include "ExportacaoTexto.h"
#include "base/Ambiente.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>
#include <xlsxwriter.h>

namespace {

// A workbook that is dropped unwritten unless it is closed (written) first.
struct LiberarPasta {
    // Runs only on the early returns: the normal path releases the pointer to workbook_close,
    // which frees the workbook itself.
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
    // Ten characters give 10 * 1.1 + 2 = 13; from 230 on the width stays at 255, the widest column
    // Excel takes.
    return std::min(double(caracteres) * 1.1 + 2.0, 255.0);
}

// Both the temporary's name and the clean-up pattern use this prefix, so they change together; the
// leading dot is what hides the file.
constexpr auto kPrefixoTemporario = ".planilha-";

// The hidden workbooks being written now by this program, which must not be taken for leftovers.
QSet<QString> &emGravacao()
{
    static QSet<QString> nomes;
    return nomes;
}

// Removes the hidden workbooks a killed export left behind in the folder.
void removerRestos(const QString &pasta)
{
    QDir d(pasta);
    // Without QDir::Hidden, names that begin with a dot would not be listed.
    const QStringList restos =
        d.entryList({QString::fromLatin1(kPrefixoTemporario) + QStringLiteral("*.xlsx")},
                    QDir::Files | QDir::Hidden);
    for (const QString &nome : restos) {
        // Whole paths are compared as text, so both sides must come from the same absolute folder.
        if (!emGravacao().contains(d.filePath(nome)))
            d.remove(nome);
    }
}

// The permissions a new file gets from the user's file mode mask, as the text exports have. The
// mask is read from /proc (setting it to read it would change it for the other threads a while).
QFileDevice::Permissions permissoesDeArquivoNovo()
{
    // Stands when the status file cannot be read or has no Umask line; new files then get mode
    // 0644.
    mode_t mascara = 022;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &l : status.readAll().split('\n')) {
            bool ok = false;
            const uint m = l.startsWith("Umask:") ? l.mid(6).trimmed().toUInt(&ok, 8) : 0;
            if (ok)
                mascara = mode_t(m);
        }
    }
    // A mask of 0027 gives 0666 & ~0027 = 0640: the owner reads and writes, the group reads,
    // others get nothing.
    const mode_t modo = 0666 & ~mascara;
    QFileDevice::Permissions p;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto &[bit, permissoes] : bits) {
        if (modo & bit)
            p |= permissoes;
    }
    return p;
}

bool ehHex(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

QString CLNegOffice::caminhoNovaPlanilha()
{
    const QString base = pastaExportacao() + QStringLiteral("/planilha ") +
                         agora().toString(QStringLiteral("dd-MM-yyyy HH_mm_ss"));
    QString caminho = base + QStringLiteral(".xlsx");
    // A second export within the same second gets " (2)", the next " (3)".
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = base + QStringLiteral(" (%1).xlsx").arg(n);
    return caminho;
}

QString CLNegOffice::textoDaCelula(const QString &texto)
{
    if (!texto.contains(u'\r') && !texto.contains(u'\n'))
        return texto;
    QString t = texto;
    // The pair must go before the single characters, or "a\r\nb" would end up with two blanks
    // instead of one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

QString CLNegOffice::escaparParaPlanilha(const QString &texto)
{
    // Tests the six characters after position i; the caller has already seen the "_" at i. The
    // length test comes first and keeps the indexing inside the text.
    const auto comecaEscape = [&](qsizetype i) {
        return i + 6 < texto.size() && texto[i + 1] == u'x' && ehHex(texto[i + 2]) &&
               ehHex(texto[i + 3]) && ehHex(texto[i + 4]) && ehHex(texto[i + 5]) &&
               texto[i + 6] == u'_';
    };
    if (!texto.contains(QChar(0)) && !texto.contains(QStringLiteral("_x")))
        return texto;
    QString r;
    r.reserve(texto.size() + 14);
    // "_x0041_" becomes "_x005F_x0041_", which a reader turns back into the original. Moving on
    // one character at a time also catches a "_" that closes one sequence and opens the next, as
    // in "_x0041_x0042_".
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i].isNull())
            r += QStringLiteral("_x0000_");
        else if (texto[i] == u'_' && comecaEscape(i))
            r += QStringLiteral("_x005F_");
        else
            r += texto[i];
    }
    return r;
}

QString CLNegOffice::exportGridToExcel(const ListGrid &grid, const QString &destino)
{
    const QString caminho = destino.isEmpty() ? caminhoNovaPlanilha() : destino;
    // A table of exactly the maximum size still passes.
    if (grid.rowCount() > LXW_ROW_MAX || grid.colCount() > LXW_COL_MAX) {
        exibirErro(naoGravada(
            caminho, QStringLiteral("uma planilha comporta no máximo %1 linhas "
                                    "e %2 colunas")
                         .arg(formatarContador(LXW_ROW_MAX), formatarContador(LXW_COL_MAX))));
        return {};
    }
    // Written beside its final name and renamed at the end, so no half workbook is ever seen
    // under that name.
    const QString pastaFinal = QFileInfo(caminho).absolutePath();
    removerRestos(pastaFinal);
    // The same folder also means the same file system, without which rename(2) would fail.
    QTemporaryFile temporario(pastaFinal + u'/' + QString::fromLatin1(kPrefixoTemporario) +
                              QStringLiteral("XXXXXX.xlsx"));
    if (!temporario.open()) {
        exibirErro(naoGravada(caminho, temporario.errorString()));
        return {};
    }
    // The library opens the path by itself; the object still owns the file and removes it on an
    // early return.
    temporario.close();
    emGravacao().insert(temporario.fileName());
    // Declared after temporario, so it runs while that object still exists to give the name. The
    // name stays the hidden one even after std::rename, which Qt knows nothing of.
    const auto liberarNome = qScopeGuard([&] { emGravacao().remove(temporario.fileName()); });
    // Each row goes to the file when the next begins: the memory stays that of one row.
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    Pasta pasta(workbook_new_opt(QFile::encodeName(temporario.fileName()).constData(), &opcoes));
    // A null workbook leaves the sheet null too, so one test covers both failures.
    lxw_worksheet *planilha = pasta ? workbook_add_worksheet(pasta.get(), nullptr) : nullptr;
    if (!planilha) {
        exibirErro(naoGravada(caminho, QStringLiteral("falta de memória")));
        return {};
    }
    // Formats belong to the workbook and are freed with it.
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
    bool cancelado = false;
    // Rows must be the outer loop and go upward: in constant-memory mode a row already passed
    // cannot be written again.
    for (int r = 0; r < linhas && !cancelado; ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            const QString texto = textoDaCelula(grid.cell(r, c));
            const QByteArray utf8 = escaparParaPlanilha(texto).toUtf8();
            // An empty text still gets its border, because the library writes a formatted blank
            // cell for it.
            const lxw_error erro = worksheet_write_string(
                planilha, lxw_row_t(r), lxw_col_t(c), utf8.constData(), r == 0 ? titulo : borda);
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
            // Measured before escaping and not in UTF-8 bytes: "é" counts as one character, and an
            // escape does not widen the column.
            maiores[std::size_t(c)] = std::max(maiores[std::size_t(c)], texto.size());
        }
        if (r % kPassoProgresso != 0 && r != linhas - 1)
            continue;
        p.setPosicao(r);
        p.stepProgress({}, QStringLiteral("Processadas: ") + formatarContagem(r), {});
        if (p.gCancelou) {
            p.gCancelou = false;
            cancelado = true;
        }
    }
    // A cancel does not return: the code below still saves the rows written, and fechar is then
    // called a second time.
    if (cancelado) {
        p.fechar();
        exibirErro(QStringLiteral("O processamento foi interrompido"));
    } else {
        for (int c = 0; c < grid.colCount(); ++c)
            worksheet_set_column(planilha, lxw_col_t(c), lxw_col_t(c),
                                 larguraPara(maiores[std::size_t(c)]), nullptr);
    }
    // Ownership is given up first because workbook_close frees the workbook even when it fails;
    // keeping the pointer would free it twice.
    const lxw_error erro = workbook_close(pasta.release());
    // The first step that fails sets the reason and the later ones are skipped. Permissions are
    // set before the rename, so the workbook never appears under its final name with the temporary
    // file's narrower mode.
    QString motivo;
    if (erro != LXW_NO_ERROR)
        motivo = QString::fromUtf8(lxw_strerror(erro));
    else if (!temporario.setPermissions(permissoesDeArquivoNovo()))
        motivo = temporario.errorString();
    // rename(2) replaces a workbook of that name in one step (QFile::rename refuses to).
    else if (std::rename(QFile::encodeName(temporario.fileName()).constData(),
                         QFile::encodeName(caminho).constData()) != 0)
        motivo = QString::fromLocal8Bit(std::strerror(errno));
    if (!motivo.isEmpty()) {
        p.fechar();
        exibirErro(naoGravada(caminho, motivo));
        return {};
    }
    // The hidden name is gone after the rename, so there is nothing left for the destructor to
    // remove.
    temporario.setAutoRemove(false);
    p.fechar();
    if (destino.isEmpty() && !abrirNoDesktop(caminho))
        exibirInfo(QStringLiteral("A planilha foi gravada em \"%1\".").arg(caminho));
    return caminho;
}
