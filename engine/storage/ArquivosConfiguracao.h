#pragma once

#include "base/ArquivoTexto.h"

#include <QString>
#include <QStringList>

// The three configuration text files of the program folder: the "name=value" lines of
// config.txt and the subject and body phrases of config_subject.txt and config_body.txt, each
// written back in the encoding it was read in. The lists are plain fields: the program reads
// and edits them in place and saves them with saveConfig.
class ArquivosConfiguracao {
public:
    void loadConfig();
    void saveConfig();
    // A "name=value" line of gConfig: its value, empty when absent.
    QString valorConfig(const QString &nome) const;
    // Replaces or appends the line; an empty value removes it. saveConfig writes the file.
    void definirConfig(const QString &nome, const QString &valor);
    QStringList gConfig;
    QStringList gConfigSubject;
    QStringList gConfigBody;

private:
    Codificacao m_codConfig = Codificacao::Ansi;
    Codificacao m_codSubject = Codificacao::Ansi;
    Codificacao m_codBody = Codificacao::Ansi;
};
