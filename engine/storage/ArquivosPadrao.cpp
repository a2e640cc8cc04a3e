/*
 * Prepares the data folders on disk and fills in the shipped files that are not there yet, taking
 * them from the resources embedded in the program. The folders are made first because the copies
 * land in one of them. The first failure throws and ends the installation; files copied before it
 * stay, and a later call skips them and carries on with the rest.
 */
#include "ArquivosPadrao.h"

#include "base/Ambiente.h"
#include "base/Erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString &pastaRecursos()
{
    static const QString pasta = QStringLiteral(":/padrao/config");
    return pasta;
}

void criarPasta(const QString &relativa)
{
    const QString caminho = caminhoPrograma(relativa);
    // mkpath also succeeds when the folder already exists, so repeated calls do no harm.
    if (!QDir().mkpath(caminho))
        throw ErroTarvimel(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(caminho));
}

void copiar(const QString &nome, const QString &destino)
{
    QFile origem(pastaRecursos() + u'/' + nome);
    if (!origem.open(QIODevice::ReadOnly))
        throw ErroTarvimel(QStringLiteral("Não foi possível ler o arquivo padrão \"%1\": %2")
                               .arg(nome, origem.errorString()));
    const QByteArray bytes = origem.readAll();

    // Written beside the target and renamed, so a failure never leaves half a file.
    QSaveFile f(destino);
    // A short write counts as a failure too. Without a successful commit the target is not
    // replaced, and QSaveFile discards its temporary file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErroTarvimel(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                               .arg(destino, f.errorString()));

    // The user edits these files; never let them inherit a read-only mode.
    const QFileDevice::Permissions modo = QFile::permissions(destino);
    if (!(modo & QFileDevice::WriteOwner) &&
        !QFile::setPermissions(destino, modo | QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ErroTarvimel(
            QStringLiteral("Não foi possível liberar a gravação do arquivo \"%1\".").arg(destino));
}

} // namespace

QStringList arquivosPadrao()
{
    return QDir(pastaRecursos()).entryList(QDir::Files, QDir::Name);
}

void instalarArquivosPadrao()
{
    criarPasta(QStringLiteral("dados"));
    criarPasta(QStringLiteral("dados/config"));
    criarPasta(QStringLiteral("dados/listas"));

    for (const QString &nome : arquivosPadrao()) {
        const QString destino = caminhoPrograma(QStringLiteral("dados/config/") + nome);
        // exists() follows links and is false for one whose target is gone; the isSymLink test
        // keeps such a link from being taken for a missing file.
        if (QFileInfo(destino).exists() || QFileInfo(destino).isSymLink())
            continue;
        copiar(nome, destino);
    }
}
