#pragma once

#include <QString>
#include <QStringList>

// One mail account as stored in tbContas. Every IMAP setting is kept as the text the set-up
// window offers for it ("TLS implícito", "Padrão", ...); NegConta::configMailComponents turns
// those texts into client settings.
class CLContas {
public:
    QString email;
    QString senha;
    QString descricao;
    QString ImapServidor;
    QString ImapPorta;
    QString ImapNomeUsuario;
    QString ImapUsarTLS;
    QString ImapTipoAutenticacao;
    QString ImapVersaoIp;
    QString ImapModoSSL;
    QString ImapMetodoSSL;

    bool operator==(const CLContas &) const = default;
};

// The choices of each setting, in the order the set-up window lists them; the first is the
// default of a new account.
namespace OpcoesConta {
const QStringList &usarTls();
const QStringList &tipoAutenticacao();
const QStringList &versaoIp();
const QStringList &modoSsl();
const QStringList &metodoSsl();
} // namespace OpcoesConta
