#pragma once

#include "LeituraMensagem.h"

#include <QDate>
#include <QLatin1String>
#include <QString>
#include <QStringList>

class TdtmPrincipal;

// What one message is to the negative base: an unsubscribe request, a bounce (a report from
// a bounce sender), or neither; and what it leads to store.
struct ClassificacaoRetorno {
    // Kinds of `tipo_erro`.
    static constexpr int kSemFrase = 0;
    static constexpr int kPermanente = 1;
    static constexpr int kTemporario = 2;
    static constexpr int kDescadastramento = 3;

    static constexpr QLatin1String kAssuntoRemover{"remover"};
    static const QString &textoPedidoRemocao(); // "pedido de remoção"

    static const QStringList &remetentesRetorno();
    static const QStringList &frasesPermanentes();
    static const QStringList &frasesTemporarias();

    bool remocao = false; // the subject asks to be removed from the list
    // The bounce-sender text found in the sender's address; empty when the message is no
    // bounce.
    QString remetenteRetorno;
    int tipo = kSemFrase;
    QString frase;          // stored as texto_retorno
    QString endereco;       // normalised; empty when nothing is to be stored
    QString textoMinusculo; // the message's text in lower case (the body deletion rules)
    bool relatorioEntrega = false;

    bool ehRetorno() const { return !remetenteRetorno.isEmpty(); }
    // Neither bounce nor unsubscribe request.
    bool comum() const { return !remocao && !ehRetorno(); }
    // A bounce handled well enough to delete it: it gave an address or is a delivery report.
    // Any other notification from such a sender may be mail the user still needs.
    bool retornoTratado() const { return ehRetorno() && (!endereco.isEmpty() || relatorioEntrega); }
};

// Classifies a message read from the mailbox of `contaPropria`; that address is never the
// one to store, whatever its letter case.
ClassificacaoRetorno classificarRetorno(const MensagemLida &m, const QString &contaPropria);

// The address a text names as having failed, following the order the reports are read in:
// the last pair of angle brackets (stopping at the account's own address), then the first
// address the extractor finds that is not the account's own; then cleaned. Empty when the
// result is not an address.
QString candidatoRetorno(const QString &textoMinusculo, const QString &contaPropria);

// The angle-bracket pass alone: the text between the last pair of "<" and ">" (empty when
// the ">" comes first), stopping early at a pair that holds the account's own address.
QString candidatoSinais(const QString &texto, const QString &contaPropria);

// Cleans a candidate ("mailto:", brackets, what follows a blank, a final dot) and checks it:
// normalised when it is an address other than the account's own, else empty.
QString limparCandidatoRetorno(QString candidato, const QString &contaPropria);

// Stores what the classification found in the negative base as the user's own row: 1 for a
// new row, 0 when the address was there already (it is overwritten), -1 when there was
// nothing to store.
int armazenarRetorno(TdtmPrincipal &dtm, const ClassificacaoRetorno &c, const QString &conta,
                     qint64 uid);

// The user's deletion rules for messages that are no bounce: the first subject rule the
// subject holds, else the first body rule the text holds (rules lowercased and trimmed; empty
// ones skipped).
struct RegraExclusao {
    QString regra; // empty: no rule matched
    bool noAssunto = false;
};
RegraExclusao regraExclusao(const QString &assunto, const QString &textoMinusculo,
                            const QStringList &regrasAssunto, const QStringList &regrasCorpo);
