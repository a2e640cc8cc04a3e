#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The saved messages the bounce tests read: delivery reports of several mail servers, replies,
// unsubscribe requests and ordinary mail, addressed to the account kContaMensagens.
inline const QString kContaMensagens = QStringLiteral("Contato@MinhaEmpresa.com.br");

inline QString pastaMensagens()
{
    return QStringLiteral(TARVIMEL_SOURCE_DIR "/tests/common/mensagens");
}

inline QString caminhoMensagem(const QString &nome)
{
    return pastaMensagens() + u'/' + nome;
}

inline QStringList nomesMensagens()
{
    return QDir(pastaMensagens()).entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name);
}
