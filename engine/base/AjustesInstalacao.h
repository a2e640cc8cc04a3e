#pragma once

#include <QString>
#include <QStringList>

// The settings of one installation ("tarvimel.ini" in the program folder): server addresses,
// the database key and the like. The file holds secrets, so only its owner may read it.
class AjustesInstalacao {
public:
    // The stored value, or `padrao` when the key is absent. Throws ErroTarvimel when the file
    // exists but cannot be read.
    static QString valor(const QString &grupo, const QString &chave, const QString &padrao = {});
    // A list value: items separated by commas, blanks around them and empty items dropped.
    // Throws ErroTarvimel when the file exists but cannot be read.
    static QStringList lista(const QString &grupo, const QString &chave);
    // Stores a value and writes the file at once. Throws ErroTarvimel naming the file.
    static void definir(const QString &grupo, const QString &chave, const QString &valor);

    // The database key; the first call of an installation makes a random one and stores it.
    static QString chaveBanco();

    // How many DNS queries the MX test keeps in flight at once ([dns] simultaneas, default
    // 64); 1 asks one domain at a time, when the chain reaches it. A value that is not a
    // number gives the default; others are kept between 1 and kMaxSimultaneasDns. Throws
    // ErroTarvimel when the file exists but cannot be read.
    static int simultaneasDns();
    static constexpr int kSimultaneasDnsPadrao = 64;
    static constexpr int kMaxSimultaneasDns = 512;

    // The program publisher's Ed25519 public key ([atualizacao] chave_publica), which every
    // downloaded installer must be signed with; empty when none is configured. Throws
    // ErroTarvimel when the file exists but cannot be read.
    static QString chavePublicaAtualizacao();

    static QString caminhoArquivo();
    // Tells the user which key of which group of the settings file to fill in, for the
    // features that stay off while a setting is empty.
    static QString comoPreencher(const QString &grupo, const QString &chave);
};
