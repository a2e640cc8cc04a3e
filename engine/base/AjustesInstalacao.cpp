/*
 * Reads and writes an installation's INI file, holding nothing in memory between calls: valor,
 * lista and definir each open their own QSettings on the path from caminhoArquivo and check its
 * status before using it. The typed getters are built on valor, which returns text that they trim,
 * convert or limit. chaveBanco also writes, through definir, when no key is stored yet.
 */
#include "AjustesInstalacao.h"

#include "Ambiente.h"
#include "Erro.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>

namespace {

constexpr QFileDevice::Permissions kSoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr int kTamanhoChave = 19;

void exigirLeitura(const QSettings &s)
{
    // A file that does not exist yet leaves the status at NoError, so a new installation passes
    // here and its reads fall back to the defaults.
    if (s.status() != QSettings::NoError)
        throw ErroTarvimel(QStringLiteral("Não foi possível ler as configurações da instalação "
                                          "em \"%1\": o arquivo está danificado ou sem permissão "
                                          "de leitura.")
                               .arg(AjustesInstalacao::caminhoArquivo()));
}

QString chaveCompleta(const QString &grupo, const QString &chave)
{
    // QSettings separates group and key with a slash: "dns" and "simultaneas" give
    // "dns/simultaneas".
    return grupo.isEmpty() ? chave : grupo + u'/' + chave;
}

QString gerarChave()
{
    static const QString alfabeto =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString chave;
    chave.reserve(kTamanhoChave);
    auto *gerador = QRandomGenerator::system();
    // bounded excludes its upper limit, so the index stays between 0 and 61 for the 62 characters.
    for (int i = 0; i < kTamanhoChave; ++i)
        chave += alfabeto.at(int(gerador->bounded(quint32(alfabeto.size()))));
    return chave;
}

} // namespace

QString AjustesInstalacao::caminhoArquivo()
{
    return caminhoPrograma(QStringLiteral("tarvimel.ini"));
}

QString AjustesInstalacao::comoPreencher(const QString &grupo, const QString &chave)
{
    return QStringLiteral("Preencha a chave \"%1\" do grupo [%2] no arquivo de configurações "
                          "da instalação \"%3\".")
        .arg(chave, grupo, caminhoArquivo());
}

QString AjustesInstalacao::valor(const QString &grupo, const QString &chave, const QString &padrao)
{
    const QSettings s(caminhoArquivo(), QSettings::IniFormat);
    exigirLeitura(s);
    return s.value(chaveCompleta(grupo, chave), padrao).toString();
}

QStringList AjustesInstalacao::lista(const QString &grupo, const QString &chave)
{
    const QSettings s(caminhoArquivo(), QSettings::IniFormat);
    exigirLeitura(s);
    // QSettings reads an unquoted value with commas as a list of its own.
    const QVariant v = s.value(chaveCompleta(grupo, chave));
    // A quoted value arrives as one string and is split here; either way "a, ,b" ends as "a" and
    // "b".
    const QStringList brutos =
        v.typeId() == QMetaType::QStringList ? v.toStringList() : v.toString().split(u',');
    QStringList itens;
    for (const QString &b : brutos) {
        const QString item = b.trimmed();
        if (!item.isEmpty())
            itens << item;
    }
    return itens;
}

void AjustesInstalacao::definir(const QString &grupo, const QString &chave, const QString &valor)
{
    const QString caminho = caminhoArquivo();
    // Created private before the first secret goes in, so it is never readable by others.
    if (!QFile::exists(caminho)) {
        QFile novo(caminho);
        // NewOnly makes the open fail if the file has appeared since the check, so existing
        // settings are not truncated.
        if (novo.open(QIODevice::WriteOnly | QIODevice::NewOnly, kSoDono))
            novo.close();
    }
    {
        QSettings s(caminho, QSettings::IniFormat);
        exigirLeitura(s);
        s.setValue(chaveCompleta(grupo, chave), valor);
        // setValue only changes the copy in memory; without this sync a failed write would not
        // show in the status tested next.
        s.sync();
        if (s.status() != QSettings::NoError)
            throw ErroTarvimel(QStringLiteral("Não foi possível gravar as configurações da "
                                              "instalação em \"%1\": verifique se a pasta "
                                              "permite gravação.")
                                   .arg(caminho));
    }
    // Covers a file that already existed with wider permissions, which skipped the creation above.
    QFile::setPermissions(caminho, kSoDono);
}

QString AjustesInstalacao::chaveBanco()
{
    const QString grupo = QStringLiteral("banco");
    const QString nome = QStringLiteral("chave");
    QString chave = valor(grupo, nome);
    if (chave.isEmpty()) {
        chave = gerarChave();
        // Stored before it is returned: if the write throws, the caller gets no key that the next
        // run could not find again.
        definir(grupo, nome, chave);
    }
    return chave;
}

int AjustesInstalacao::simultaneasDns()
{
    bool ok = false;
    const int n = valor(QStringLiteral("dns"), QStringLiteral("simultaneas")).trimmed().toInt(&ok);
    // An absent key reads as empty text, which fails the conversion and gives 64; 0 becomes 1 and
    // 900 becomes 512.
    return ok ? std::clamp(n, 1, kMaxSimultaneasDns) : kSimultaneasDnsPadrao;
}

QString AjustesInstalacao::chavePublicaAtualizacao()
{
    return valor(QStringLiteral("atualizacao"), QStringLiteral("chave_publica")).trimmed();
}
