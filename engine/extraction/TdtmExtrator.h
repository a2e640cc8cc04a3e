#pragma once

#include <QString>
#include <QStringList>

// Pulls e-mail addresses out of arbitrary text (web pages, documents, mailboxes, records with
// several fields). It walks from one "@" to the next and cuts each candidate out of a window
// of at most 100 characters before the "@" and 99 after it, then cleans it by fixed rules.
class TdtmExtrator {
public:
    // One address per line, each ended by CR LF, in the order found; duplicates and letter
    // case as found. `pegarTodos` false stops at the first address. Unless `silent`, the
    // progress window shows the count. The progress window's cancel flag is checked after
    // every candidate; a cancel returns what was found so far (the flag stays set).
    QString getEmails(const QString &source, bool pegarTodos, bool silent);

    // The same, as a list.
    QStringList extrair(const QString &source, bool pegarTodos, bool silent);

    // The first address of a text, or empty text. Touches neither the progress window nor its
    // cancel flag, so any thread may call it.
    static QString primeiroEmail(const QString &source);
};
