/*
 * Decides whether a message is a removal request, a bounce or ordinary mail, and which address it
 * condemns. classificarRetorno tests the subject, then the sender, then searches the lowercased
 * text for known phrases; for a bounce, candidatoRetorno proposes an address and
 * limparCandidatoRetorno cleans or rejects it. The result goes to armazenarRetorno, and its
 * lowercased text suits the body rules of regraExclusao. Searches are case-sensitive, so phrases
 * and text must both be in lower case.
 */
#include "ClassificacaoRetorno.h"

#include "base/Ambiente.h"
#include "extraction/TdtmExtrator.h"
#include "storage/TdtmPrincipal.h"
#include "validation/FilterChain.h"

namespace {

QStringList lista(std::initializer_list<const char16_t *> textos)
{
    QStringList l;
    for (const char16_t *t : textos)
        l << QString::fromUtf16(t);
    return l;
}

// The order of the list decides, not the position in the text: the first phrase listed that occurs
// anywhere wins.
QString primeiraContida(const QString &texto, const QStringList &frases)
{
    for (const QString &f : frases) {
        if (texto.contains(f))
            return f;
    }
    return {};
}

// propriaNormal must already be normalised, as only endereco is normalised here. An empty one
// matches nothing.
bool ehPropria(const QString &endereco, const QString &propriaNormal)
{
    return !propriaNormal.isEmpty() && FilterChain::normalizar(endereco) == propriaNormal;
}

} // namespace

const QString &ClassificacaoRetorno::textoPedidoRemocao()
{
    static const QString t = QStringLiteral("pedido de remoção");
    return t;
}

const QStringList &ClassificacaoRetorno::remetentesRetorno()
{
    static const QStringList l = lista({u"mailer-daemon@", u"postmaster@", u"noreply@"});
    return l;
}

const QStringList &ClassificacaoRetorno::frasesPermanentes()
{
    static const QStringList l = lista({
        u"wasn't found at",
        u"invalid recipient",
        u"account is unavailable",
        u"mailbox is unavailable",
        u"mailbox unavailable",
        u"address rejected",
        u"address not found",
        u"no such user here",
        u"not our customer",
        u"account not available",
        u"user unknown",
        u"550 rcpt to",
        u"said: 550",
        u"permanent error",
        u"#550 5.1.1",
        u"550 5.5.",
        u"error 550",
        u".recipnotfound",
        u".nonexistentdomain",
        u".mailbox unavailable",
        u"may not exist",
        u"não existe esta caixa postal",
        u"endereço não encontrado",
    });
    return l;
}

const QStringList &ClassificacaoRetorno::frasesTemporarias()
{
    static const QStringList l = lista({
        u"quota exceeded",
        u"mailbox is full",
        u"over quota",
        u"due to spam classification",
        u"spam message",
        u"said: 554",
        u"554 5.",
        u"hours on the queue",
        u"loops back to",
        u"entrega incompleta",
        u"attached returned message",
        u"did not accept our requests",
        u"message as spam",
        u"smtp error from remote",
        u"24 hours on the queue",
        u"48 hours on the queue",
        u"72 hours on the queue",
    });
    return l;
}

QString limparCandidatoRetorno(QString candidato, const QString &contaPropria)
{
    static const QString mailto = QStringLiteral("mailto:");
    const auto tirarMailto = [&] {
        const qsizetype i = candidato.indexOf(mailto);
        if (i >= 0)
            candidato.remove(i, mailto.size());
    };
    tirarMailto();
    candidato.remove(u'<').remove(u'>');
    for (qsizetype i = 0; i < candidato.size(); ++i) {
        if (candidato.at(i).isSpace()) {
            // A candidate that begins with a blank is cut to nothing here.
            candidato.truncate(i);
            break;
        }
    }
    // Again, for a second prefix or one that only became whole when the brackets were removed.
    tirarMailto();
    if (candidato.endsWith(u'.'))
        candidato.chop(1);
    const QString normal = FilterChain::normalizar(candidato);
    if (normal == FilterChain::normalizar(contaPropria) || !FilterChain::sintaxeValida(normal))
        return {};
    return normal;
}

QString candidatoSinais(const QString &texto, const QString &contaPropria)
{
    const QString propria = FilterChain::normalizar(contaPropria);
    QString candidato;
    // Walks the pairs by position rather than copying what remains after each.
    qsizetype inicio = 0;
    for (;;) {
        const qsizetype abre = texto.indexOf(u'<', inicio);
        const qsizetype fecha = texto.indexOf(u'>', inicio);
        if (abre < 0 || fecha < 0)
            break;
        candidato = fecha < abre ? QString() : texto.mid(abre + 1, fecha - abre - 1);
        if (candidato.contains(u'@') && ehPropria(candidato, propria))
            break;
        inicio = fecha + 1;
    }
    return candidato;
}

QString candidatoRetorno(const QString &texto, const QString &contaPropria)
{
    const QString propria = FilterChain::normalizar(contaPropria);
    QString candidato = candidatoSinais(texto, contaPropria);
    TdtmExtrator extrator;
    // An address found here replaces the one in brackets, which remains only as the fallback when
    // the extractor finds none but the account's own.
    for (const QString &e : extrator.extrair(texto, true, true)) {
        if (!ehPropria(e, propria)) {
            candidato = e;
            break;
        }
    }
    return limparCandidatoRetorno(candidato, contaPropria);
}

ClassificacaoRetorno classificarRetorno(const MensagemLida &m, const QString &contaPropria)
{
    ClassificacaoRetorno c;
    // The whole subject must match: " Remover " counts, "Re: remover" does not. This branch
    // returns early, so textoMinusculo stays empty for a request, and an invalid sender leaves
    // endereco empty.
    if (m.assunto.trimmed().toLower() == ClassificacaoRetorno::kAssuntoRemover) {
        c.remocao = true;
        c.tipo = ClassificacaoRetorno::kDescadastramento;
        c.frase = ClassificacaoRetorno::textoPedidoRemocao();
        const QString remetente = FilterChain::normalizar(m.remetente);
        if (FilterChain::sintaxeValida(remetente))
            c.endereco = remetente;
        return c;
    }
    c.remetenteRetorno =
        primeiraContida(m.remetente.toLower(), ClassificacaoRetorno::remetentesRetorno());
    c.textoMinusculo = m.texto.toLower();
    c.relatorioEntrega = m.relatorioEntrega;
    // Permanent phrases go first, so a text with both "user unknown" and "over quota" gets
    // kPermanente. Phrase and kind are filled in for ordinary mail too; they alone do not make it
    // a bounce.
    c.frase = primeiraContida(c.textoMinusculo, ClassificacaoRetorno::frasesPermanentes());
    if (!c.frase.isEmpty()) {
        c.tipo = ClassificacaoRetorno::kPermanente;
    } else {
        c.frase = primeiraContida(c.textoMinusculo, ClassificacaoRetorno::frasesTemporarias());
        c.tipo =
            c.frase.isEmpty() ? ClassificacaoRetorno::kSemFrase : ClassificacaoRetorno::kTemporario;
    }
    if (!c.ehRetorno())
        return c;
    c.endereco = candidatoRetorno(c.textoMinusculo, contaPropria);
    // The report's Final-Recipient field serves only when the text gave no usable address; it
    // passes the same cleaning, so the account's own address is refused here too.
    if (c.endereco.isEmpty() && m.relatorioEntrega)
        c.endereco = limparCandidatoRetorno(m.destinatarioFinal.toLower(), contaPropria);
    return c;
}

int armazenarRetorno(TdtmPrincipal &dtm, const ClassificacaoRetorno &c, const QString &conta,
                     qint64 uid)
{
    if (c.endereco.isEmpty() || c.comum())
        return -1;
    return dtm.inserirEmailInvalido(c.endereco, c.frase, true, uid, c.tipo, hoje(), conta);
}

// textoMinusculo must arrive in lower case, while the subject is lowered here. With the rule "
// Promo ", the subject "PROMO de hoje" gives {"promo", true}. noAssunto is false both for a body
// match and for no match, so look at regra first.
RegraExclusao regraExclusao(const QString &assunto, const QString &textoMinusculo,
                            const QStringList &regrasAssunto, const QStringList &regrasCorpo)
{
    const auto procurar = [](const QString &onde, const QStringList &regras) -> QString {
        for (const QString &r : regras) {
            const QString regra = r.trimmed().toLower();
            // Every string contains the empty one, so without this test a blank rule would match
            // all messages.
            if (!regra.isEmpty() && onde.contains(regra))
                return regra;
        }
        return {};
    };
    const QString assuntoMinusculo = assunto.toLower();
    if (QString r = procurar(assuntoMinusculo, regrasAssunto); !r.isEmpty())
        return {r, true};
    return {procurar(textoMinusculo, regrasCorpo), false};
}
