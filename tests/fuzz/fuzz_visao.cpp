// The data view's text loader with its text export: whatever file is opened, every line of it
// is one row, and when its cells were split at ";" the exported file opens as the same cells.

#include "Fuzz.h"

#include "base/ArquivoTexto.h"
#include "dataview/ExportacaoTexto.h"
#include "dataview/VisaoDados.h"

#include <QDir>
#include <QFile>

namespace {

QString descrever(const ListGrid &g)
{
    QString s;
    for (int r = 0; r < g.rowCount() && r < 20; ++r) {
        for (int c = 0; c < g.colCount(); ++c)
            s += u'[' + g.cell(r, c) + u']';
        s += u'\n';
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    const QString original = QDir(fuzz::pasta()).filePath(QStringLiteral("dados.txt"));
    const QString exportado = QDir(fuzz::pasta()).filePath(QStringLiteral("exportado.txt"));
    fuzz::gravar(original, fuzz::bytes(dados, tamanho));
    QFile::remove(exportado);

    fuzz::limparMensagens();
    VisaoDados a;
    if (!a.abrirTexto(original)) {
        // Refused: a message says why and the table stays empty.
        VERIFICAR(!fuzz::mensagens().isEmpty(), original);
        VERIFICAR(a.gridDados.rowCount() == 2 && a.gridDados.rowIsBlank(0) &&
                      a.gridDados.rowIsBlank(1),
                  descrever(a.gridDados));
        return 0;
    }
    const QStringList linhas = lerArquivoTexto(original).linhas;
    VERIFICAR(a.gridDados.rowCount() == std::max<int>(2, int(linhas.size())),
              descrever(a.gridDados));
    const bool tab = linhas.size() > 1 && linhas[1].contains(u'\t');
    if (tab)
        return 0; // the export separates with ";", which the cells may hold then

    VERIFICAR(exportarTabela(a.gridDados, FormatoExportacao::Texto, exportado, true, {}) ==
                  exportado,
              exportado);
    VisaoDados b;
    VERIFICAR(b.abrirTexto(exportado), exportado);
    const QString detalhe = QStringLiteral("aberta:\n") + descrever(a.gridDados) +
                            QStringLiteral("reaberta:\n") + descrever(b.gridDados);
    VERIFICAR(a.gridDados.rowCount() == b.gridDados.rowCount() &&
                  a.gridDados.colCount() == b.gridDados.colCount(),
              detalhe);
    for (int r = 0; r < a.gridDados.rowCount(); ++r) {
        for (int c = 0; c < a.gridDados.colCount(); ++c)
            VERIFICAR(a.gridDados.cell(r, c) == b.gridDados.cell(r, c), detalhe);
    }
    return 0;
}
