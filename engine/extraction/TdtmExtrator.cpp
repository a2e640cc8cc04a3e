#include "TdtmExtrator.h"

#include "base/Ambiente.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <functional>

namespace {

constexpr qsizetype kAntes = 100;  // characters kept before the "@"
constexpr qsizetype kJanela = 200; // the whole window, "@" included

bool ehSeparador(QChar c)
{
    switch (c.unicode()) {
    case u';':
    case u',':
    case u' ':
    case u'\r':
    case u'\n':
    case u'\t':
    case u'"':
    case u'<':
    case u'>': return true;
    default: return false;
    }
}

bool temConteudoProibido(const QString &w)
{
    static const QString proibidos = QStringLiteral("!*{}%()[]\\=|$/#");
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QChar c = w.at(i);
        if (proibidos.contains(c))
            return true;
        // A digit between two dots: numeric domains (IP addresses) and version numbers.
        if (c == u'.' && i + 2 < w.size() && w.at(i + 1).isDigit() && w.at(i + 1).unicode() < 128 &&
            w.at(i + 2) == u'.')
            return true;
    }
    return w.contains(QStringLiteral("..."));
}

bool ehLetraOuDigitoAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Cleans the candidate cut around one "@"; empty when it is dropped. `cortado` tells that the
// window ended inside the address while the text goes on, so its ending may be incomplete.
QString limparCandidato(QString w, bool cortado)
{
    const qsizetype mailto = w.indexOf(QStringLiteral("mailto:"), 0, Qt::CaseInsensitive);
    if (mailto >= 0)
        w.remove(mailto, 7);
    // Query strings of links ("?subject=...") go before the content test, which would
    // otherwise drop the whole link for its "=".
    const qsizetype interrogacao = w.indexOf(u'?');
    if (interrogacao >= 0)
        w.truncate(interrogacao);
    if (temConteudoProibido(w))
        return {};
    w = apararControles(w);
    if (w.startsWith(u'@') || w.isEmpty())
        return {};
    if (!ehLetraOuDigitoAscii(w.front()))
        return {};
    if (w.endsWith(u'@'))
        return {};
    while (!w.isEmpty() &&
           (w.endsWith(u'.') || w.endsWith(u',') || w.endsWith(u'\'') || w.endsWith(u'"')))
        w.chop(1);
    if (cortado && !w.isEmpty()) {
        // The window cut a domain such as ".co", ".com.b" or ".ne": complete it.
        const QChar ultimo = w.back();
        if (ultimo == u'o')
            w += u'm';
        else if (ultimo == u'b')
            w += u'r';
        else if (ultimo == u'e')
            w += u't';
    }
    const qsizetype doisPontos = w.indexOf(u':');
    if (doisPontos >= 0)
        w = w.mid(doisPontos + 1);
    const qsizetype arroba = w.indexOf(u'@');
    if (arroba < 0 || !w.contains(u'.') || !QStringView(w).mid(arroba).contains(u'.'))
        return {};
    return w;
}

// Every candidate of the text in order, each as cleaned (empty when it is no address), until
// `cadaUm` asks to stop.
void procurar(const QString &source, const std::function<bool(const QString &)> &cadaUm)
{
    const qsizetype n = source.size();
    qsizetype inicioS = 0; // S is source[inicioS ..]
    for (;;) {
        const qsizetype arroba = source.indexOf(u'@', inicioS);
        if (arroba < 0)
            return;
        if (arroba - inicioS > kAntes)
            inicioS = arroba - kAntes;
        const qsizetype fimJanela = std::min(inicioS + kJanela, n);

        qsizetype esquerda = arroba;
        while (esquerda > inicioS && !ehSeparador(source.at(esquerda - 1)))
            --esquerda;
        qsizetype direita = arroba + 1;
        while (direita < fimJanela && !ehSeparador(source.at(direita)))
            ++direita;
        const bool cortado = direita == fimJanela && fimJanela < n;

        const QString w = limparCandidato(source.mid(esquerda, direita - esquerda), cortado);

        const bool ultima = source.indexOf(u'@', arroba + 1) < 0;
        inicioS = arroba + 1;
        if (cadaUm(apararControles(w)) || ultima)
            return;
    }
}

} // namespace

QStringList TdtmExtrator::extrair(const QString &source, bool pegarTodos, bool silent)
{
    QStringList achados;
    if (!silent) {
        progresso().setProgress(QStringLiteral("Extraindo e-mails..."), 1,
                                QStringLiteral("E-mails encontrados: 0"), {}, {});
        progresso().setPosicao(1);
    }
    procurar(source, [&](const QString &endereco) {
        bool parar = false;
        if (!endereco.isEmpty()) {
            achados << endereco;
            if (!pegarTodos)
                parar = true;
            if (achados.size() % 100 == 0) {
                if (!silent)
                    progresso().setLegenda(1, QStringLiteral("E-mails encontrados: ") +
                                                  formatarContador(achados.size()));
                bombear();
            }
        }
        if (progresso().gCancelou) {
            exibirInfo(QStringLiteral("Processamento cancelado"));
            return true;
        }
        return parar;
    });
    return achados;
}

QString TdtmExtrator::getEmails(const QString &source, bool pegarTodos, bool silent)
{
    QString r;
    for (const QString &e : extrair(source, pegarTodos, silent))
        r += e + QStringLiteral("\r\n");
    return r;
}

QString TdtmExtrator::primeiroEmail(const QString &source)
{
    QString primeiro;
    procurar(source, [&primeiro](const QString &endereco) {
        primeiro = endereco;
        return !endereco.isEmpty();
    });
    return primeiro;
}
