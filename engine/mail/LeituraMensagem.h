#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// What the bounce classification reads of one message. Fields that could not be read stay
// empty; a message that could not be parsed at all has every field empty.
struct MensagemLida {
    QDateTime data; // invalid when the message carries no date
    QString assunto;
    QString remetente;     // the sender's address as written
    QString nomeRemetente; // the sender's display name, trimmed
    // The first Reply-To address, trimmed; without one, Return-Path without "<" and ">".
    QString replyTo;
    QString cabecalho; // the header block as it came
    // The decoded bodies of the text leaf parts (text/plain, text/html, text/rfc822-headers,
    // ...) in document order, attached messages left out, and the body of a multipart whose
    // boundary never appears; when there are none, the decoded body of a single-part message.
    QString texto;
    // A delivery-status report (RFC 3464) rides along: its first Final-Recipient address.
    bool relatorioEntrega = false;
    QString destinatarioFinal;
};

// Parses one message (RFC 5322 with MIME). Never throws for bad input: what cannot be read
// stays empty.
MensagemLida lerMensagem(const QByteArray &bruto);

// Reads the messages saved at `caminho`, handing each to `cada` with its label: a message
// file (.eml) labelled by its path; an mbox file (begins with a "From " line), each message
// labelled "path#n" (n from 1), one that cannot be parsed named in `erros` ("path#n: reason")
// and the next one read; a folder, each of its files in name order (a maildir: the
// files of its "cur" and "new"), labelled by their paths. Files that cannot be read are
// skipped and named in `erros` ("path: reason"), as is a path that does not exist; false
// when there was any.
bool lerMensagensSalvas(const QString &caminho,
                        const std::function<void(const QString &, const MensagemLida &)> &cada,
                        QStringList *erros);
