#pragma once

#include <QList>
#include <QString>

// One message read by a folder scan.
class ClMsg {
public:
    QString aData; // "yyyy-MM-dd hh:mm"
    QString email; // the scanned account
    QString assunto;
    QString anexos;
    QString nomeRemetente;
    QString from;
    QString replyTo;
    QString header;
    QString body;
    QString mailFolder;
    QString msgId; // the IMAP UID as decimal text
    bool BCC = false;
    QString tipoSPAM;
    QString lida;
};

// The messages of one scan in the order they were read; each knows its UID (msgId).
using ListaMensagens = QList<ClMsg>;
