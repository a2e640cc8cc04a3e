// The list editor's exclusion lists: whatever the list and the exclusion file hold, the rows
// that stay are rows of the list with their cells as they were, and a file that removes
// nothing leaves the list as it was.

#include "Fuzz.h"

#include "listeditor/EditorLista.h"
#include "listeditor/ExclusaoListas.h"

#include <QDir>
#include <QSet>

namespace {

// A row by the texts of its cells that hold any: the exclusion may drop blank columns.
QString celulasComTexto(const ListGrid &g, int r)
{
    QString s;
    for (int c = 0; c < g.colCount(); ++c) {
        const QString t = g.cell(r, c);
        if (!t.trimmed().isEmpty())
            s += u'[' + t + u']';
    }
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    const QList<QByteArray> partes = fuzz::partes(fuzz::bytes(dados, tamanho), 2);
    const QString lista = QDir(fuzz::pasta()).filePath(QStringLiteral("lista.csv"));
    const QString exclusao = QDir(fuzz::pasta()).filePath(QStringLiteral("exclusao.txt"));
    fuzz::gravar(lista, partes[0]);
    fuzz::gravar(exclusao, partes[1]);

    fuzz::limparMensagens();
    EditorLista editor;
    if (!editor.abrirArquivos({lista}))
        return 0;
    for (const fuzz::Mensagem &m : fuzz::mensagens()) {
        if (m.tipo == MsgErro)
            return 0;
    }
    const ListGrid &g = editor.gridMain;
    QList<QStringList> antes;
    QSet<QString> linhas;
    for (int r = 0; r < g.rowCount(); ++r) {
        antes << g.row(r);
        linhas.insert(celulasComTexto(g, r));
    }

    fuzz::limparMensagens();
    exclusaoAvancada(editor, 0, {exclusao});
    bool nadaSaiu = false;
    for (const fuzz::Mensagem &m : fuzz::mensagens())
        nadaSaiu = nadaSaiu || m.texto.startsWith(QLatin1String("Nenhum valor da lista"));
    if (nadaSaiu) {
        VERIFICAR(g.rowCount() == antes.size(), QStringLiteral("a lista mudou sem exclusão"));
        for (int r = 0; r < g.rowCount(); ++r)
            VERIFICAR(g.row(r) == antes[r], QStringLiteral("linha mudou: ") + g.row(r).join(u'|'));
        return 0;
    }
    for (int r = 1; r < g.rowCount(); ++r) {
        const QString t = celulasComTexto(g, r);
        VERIFICAR(t.isEmpty() || linhas.contains(t), QStringLiteral("linha nova: ") + t);
    }
    return 0;
}
