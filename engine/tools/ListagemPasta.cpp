/*
 * Lists a folder for a file dialog and supplies the path, text and sorting rules that go with the
 * list. listarPasta reads the disk and returns the entries in name order, folders first;
 * ordenarEntradas reorders them by the column and direction kept in OrdemLista. The path functions
 * work on text with '/', and those that join a folder and a name expect the folder to end in one,
 * as normalizarPasta leaves it.
 */
#include "ListagemPasta.h"

#include "base/Erro.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>

QString textoData(const EntradaPasta &e)
{
    if (e.pasta || !e.data.isValid())
        return {};
    return QLocale().toString(e.data, QLocale::ShortFormat);
}

// A KB is 1000 bytes, rounded down but never below 1 for a file: 2500 bytes give 2, while 999 and
// 0 give 1. Folders give 0 and so sort below every file.
qint64 tamanhoKb(const EntradaPasta &e)
{
    if (e.pasta)
        return 0;
    return std::max<qint64>(e.bytes / 1000, 1);
}

QString textoTamanho(const EntradaPasta &e)
{
    return QString::number(tamanhoKb(e)) + QStringLiteral(" KB");
}

QString comBarraFinal(const QString &pasta)
{
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

QString normalizarPasta(const QString &pasta)
{
    if (pasta.isEmpty())
        return QStringLiteral("/");
    // cleanPath drops the final slash except for the root, so it is put back after cleaning. A
    // relative path is taken from the current directory; an empty one was already sent to the root
    // above.
    return comBarraFinal(QDir::cleanPath(QFileInfo(pasta).absoluteFilePath()));
}

QString pastaAcima(const QString &pasta)
{
    const QString p = comBarraFinal(pasta);
    // The search starts before the final slash: "/home/docs/" finds the slash at index 5 and gives
    // "/home/". The root, and a name with no other slash, give "/".
    const qsizetype penultima = p.lastIndexOf(u'/', p.size() - 2);
    if (p.size() < 2 || penultima < 0)
        return QStringLiteral("/");
    return p.left(penultima + 1);
}

QString partePasta(const QString &caminho)
{
    // Without a slash lastIndexOf gives -1, so this part is empty and parteNome returns the whole
    // text. The two parts joined always give the path back.
    return caminho.left(caminho.lastIndexOf(u'/') + 1);
}

QString parteNome(const QString &caminho)
{
    return caminho.mid(caminho.lastIndexOf(u'/') + 1);
}

QString extensaoArquivo(const QString &nome)
{
    // The dot is part of the result: "a.tar.gz" gives ".gz". A name without a dot gives an empty
    // text.
    const qsizetype ponto = nome.lastIndexOf(u'.');
    return ponto < 0 ? QString() : nome.mid(ponto);
}

bool extensaoAceita(const QString &nome, const QString &extensao)
{
    if (extensao.isEmpty() || extensao == QStringLiteral("*.*"))
        return true;
    return extensao.compare(extensaoArquivo(nome), Qt::CaseInsensitive) == 0;
}

bool buscaAceita(const QString &nome, const QString &filtro)
{
    return filtro.isEmpty() || nome.toLower().contains(filtro.toLower());
}

bool ehPastaSimples(bool diretorio, const QString &nome)
{
    return diretorio && !nome.startsWith(u'.');
}

QList<EntradaPasta> listarPasta(const QString &pasta, const QString &extensao,
                                const QString &filtro)
{
    // Tested in this order so that each cause gets its own message; a path that does not exist
    // would also fail isDir.
    const QFileInfo infoPasta(pasta);
    if (!infoPasta.exists())
        throw ErroTarvimel(QStringLiteral("A pasta \"%1\" não existe.").arg(pasta));
    if (!infoPasta.isDir())
        throw ErroTarvimel(QStringLiteral("\"%1\" não é uma pasta.").arg(pasta));
    if (!infoPasta.isReadable())
        throw ErroTarvimel(
            QStringLiteral("Não foi possível ler a pasta \"%1\": sem permissão de leitura.")
                .arg(pasta));

    // The system hands the names in no particular order; name order keeps the list the same
    // from one look to the next.
    QStringList nomes;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext())
        nomes << it.nextFileInfo().fileName();
    // Names equal but for case are ordered by their exact characters, so "A.txt" always comes
    // before "a.txt" and no tie is left to the unstable std::sort.
    std::sort(nomes.begin(), nomes.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    QList<EntradaPasta> pastas;
    QList<EntradaPasta> arquivos;
    const QDir dir(pasta);
    for (const QString &nome : std::as_const(nomes)) {
        // A fresh look at each entry: links are followed, and one that leads nowhere (or an
        // entry we may not examine) fails here and stays out.
        const QFileInfo fi(dir.filePath(nome));
        if (!fi.exists())
            continue;
        if (ehPastaSimples(fi.isDir(), nome)) {
            pastas.append({nome, true, {}, 0});
            continue;
        }
        // Reached after the folder branch, so plain folders stay in the list whatever the
        // extension or search text.
        if (!extensaoAceita(nome, extensao) || !buscaAceita(nome, filtro))
            continue;
        const QDateTime alterado = fi.lastModified();
        if (!alterado.isValid())
            continue;
        arquivos.append({nome, false, alterado.toLocalTime().date(), fi.size()});
    }
    return pastas + arquivos;
}

int compararEntradas(const EntradaPasta &a, const EntradaPasta &b, int coluna)
{
    switch (coluna) {
    case ColunaArquivo::Data:
        // At least one text is empty here, and an empty text sorts before a date; two undated
        // entries are equal. Real dates are compared as dates below, since their short local text
        // does not sort by time.
        if (a.pasta || b.pasta || !a.data.isValid() || !b.data.isValid())
            return QString::compare(textoData(a), textoData(b));
        return a.data < b.data ? -1 : (a.data > b.data ? 1 : 0);
    case ColunaArquivo::Tamanho: {
        // Compared in the KB shown, not in bytes: 2100 and 2900 bytes are both 2 KB and count as
        // equal.
        const qint64 ka = tamanhoKb(a);
        const qint64 kb = tamanhoKb(b);
        return ka < kb ? -1 : (ka > kb ? 1 : 0);
    }
    default: return QString::compare(a.nome, b.nome, Qt::CaseInsensitive);
    }
}

bool vemAntes(const EntradaPasta &a, const EntradaPasta &b, int coluna, bool descendente)
{
    const int c = compararEntradas(a, b, coluna);
    // Equal entries give false in both directions, as the sort requires; negating the ascending
    // result would break that.
    return descendente ? c > 0 : c < 0;
}

void ordenarEntradas(QList<EntradaPasta> &entradas, int coluna, bool descendente)
{
    // Stable, so ties keep their previous order, in descending order too. Folders are not held at
    // the top: descending by size they end up last.
    std::stable_sort(entradas.begin(), entradas.end(),
                     [&](const EntradaPasta &a, const EntradaPasta &b) {
                         return vemAntes(a, b, coluna, descendente);
                     });
}

void OrdemLista::clicarCabecalho(int coluna)
{
    // A second click on the same column reverses it; another column starts ascending.
    if (coluna == SortedColumn) {
        Descending = !Descending;
    } else {
        SortedColumn = coluna;
        Descending = false;
    }
}

QString pastaParaAbrir(const QString &pastaDaCaixa, const QString &aPath)
{
    return pastaDaCaixa.isEmpty() ? aPath : pastaDaCaixa;
}

// The folder is put before each name as it stands, so it must already end in a slash. Lines are
// separated by CR LF with none after the last, and no names give an empty text.
QString juntarCaminhos(const QString &pasta, const QStringList &nomes)
{
    QStringList linhas;
    linhas.reserve(nomes.size());
    for (const QString &nome : nomes)
        linhas << pasta + nome;
    return linhas.join(QStringLiteral("\r\n"));
}

QString caminhoParaSalvar(const QString &pasta, const QString &nome, const QString &extensao)
{
    // Without a name there is nothing to save, and the empty result keeps the bare folder from
    // passing as a file path.
    if (nome.isEmpty())
        return {};
    QString r = pasta + nome;
    if (!r.contains(extensao))
        r += extensao;
    return r;
}
