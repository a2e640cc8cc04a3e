#pragma once

#include "net/CurlHttp.h"

#include <QByteArray>
#include <QString>

// The program's installer: where it comes from, where it goes, how it is checked and started.
// The update server publishes "tarvimel-setup.exe" and, beside it, its Ed25519 signature
// "tarvimel-setup.exe.sig"; the publisher's public key is an installation setting
// ([atualizacao] chave_publica, see VerificacaoAssinatura.h for its form).
namespace AtualizacaoPrograma {

// Downloads wait up to a minute to connect and a minute for each read.
inline constexpr long kConectarMs = 60000;
inline constexpr long kLeituraSegundos = 60;
// A signature is 64 bytes; an answer much longer than that is no signature.
inline constexpr qint64 kMaxAssinatura = 4096;

QString nomeInstalador();
// The installer in the program folder.
QString caminhoInstalador();
// Where a download goes until its check passes, so nothing unchecked ever carries the
// installer's name.
QString caminhoTemporario();
// The installer's address on the update server; empty when no server is configured.
QString enderecoInstalador();

QString mensagemFalha();
QString mensagemReinicio();
QString mensagemAguarde();
// "baixando ADDRESS: N kb", N the whole kilobytes received.
QString textoBaixando(const QString &endereco, qint64 recebidos);

// Downloads url into destino, created anew, through a client set up for downloads (the time-outs
// above, redirects followed, cookies kept for the transfer). `progresso` is told the bytes
// received and the announced size as they move. Throws ErroTarvimel naming the address; a
// partly written file stays for the caller to delete.
void baixar(const QString &url, const QString &destino, CurlEasy::FuncaoProgresso progresso);

// Downloads the signature published beside the installer at `enderecoInstalador`. Throws
// ErroTarvimel when there is none.
QByteArray baixarAssinatura(const QString &enderecoInstalador);

// Throws ErroTarvimel saying why when the file is not the installer the publisher signed
// (no key configured, a wrong or missing signature, a short or altered file).
void verificarInstalador(const QString &caminho, const QByteArray &assinatura);

// Makes the installer executable and starts it on its own, in the program folder, so it
// outlives the program it replaces. Throws ErroTarvimel when it cannot be started.
void iniciarInstalador(const QString &caminho);

} // namespace AtualizacaoPrograma
