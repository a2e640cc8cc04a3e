// The list editor's loader with a save: whatever file is opened, saving the list and opening
// the saved file gives back the same cells.

#include "Fuzz.h"

#include "listeditor/EditorLista.h"

#include <QDir>
#include <QFile>

namespace {

// Cells between brackets, control characters as \xNN, so blanks and NULs show.
QString descrever(const ListGrid &g)
{
    QString s;
    for (int r = 0; r < g.rowCount() && r < 20; ++r) {
        for (int c = 0; c < g.colCount(); ++c) {
            s += u'[';
            for (const QChar ch : g.cell(r, c)) {
                if (ch.unicode() < 32)
                    s += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QChar(u'0'));
                else
                    s += ch;
            }
            s += u']';
        }
        s += u'\n';
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    const QString original = QDir(fuzz::pasta()).filePath(QStringLiteral("lista.csv"));
    const QString salva = QDir(fuzz::pasta()).filePath(QStringLiteral("salva.csv"));
    fuzz::gravar(original, fuzz::bytes(dados, tamanho));
    QFile::remove(salva);

    fuzz::limparMensagens();
    EditorLista a;
    VERIFICAR(a.abrirArquivos({original}), original);
    // An empty file is refused with a message: there is no list to save then.
    for (const fuzz::Mensagem &m : fuzz::mensagens()) {
        if (m.tipo == MsgErro)
            return 0;
    }
    VERIFICAR(a.salvarComo(salva), salva);

    EditorLista b;
    VERIFICAR(b.abrirArquivos({salva}), salva);
    const ListGrid &ga = a.gridMain;
    const ListGrid &gb = b.gridMain;
    const QString detalhe =
        QStringLiteral("aberta:\n") + descrever(ga) + QStringLiteral("reaberta:\n") + descrever(gb);
    VERIFICAR(ga.rowCount() == gb.rowCount() && ga.colCount() == gb.colCount(), detalhe);
    // The loader stores an empty field as a single blank, so the two are the same cell.
    const auto celula = [](const ListGrid &g, int r, int c) {
        const QString t = g.cell(r, c);
        return t == QLatin1String(" ") ? QString() : t;
    };
    for (int r = 0; r < ga.rowCount(); ++r) {
        for (int c = 0; c < ga.colCount(); ++c)
            VERIFICAR(celula(ga, r, c) == celula(gb, r, c), detalhe);
    }
    return 0;
}
