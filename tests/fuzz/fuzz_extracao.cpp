// Address extraction over any text: every address found has the shape the cleaning rules
// promise, there are never more addresses than "@", the first-only call gives the first of
// the full list, and the text form is the list.

#include "Fuzz.h"

#include "base/Util.h"
#include "extraction/TdtmExtrator.h"

namespace {

bool temProibido(const QString &e)
{
    static const QString proibidos = QStringLiteral("!*{}%()[]\\=|$/#");
    for (qsizetype i = 0; i < e.size(); ++i) {
        if (proibidos.contains(e.at(i)))
            return true;
        if (e.at(i) == u'.' && i + 2 < e.size() && e.at(i + 1) >= u'0' && e.at(i + 1) <= u'9' &&
            e.at(i + 2) == u'.')
            return true;
    }
    return e.contains(QStringLiteral("..."));
}

bool temSeparador(const QString &e)
{
    for (const QChar c : e) {
        if (QStringView(u";, \r\n\t\"<>").contains(c))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    const QString texto = QString::fromUtf8(fuzz::bytes(dados, tamanho));
    TdtmExtrator extrator;
    const QStringList todos = extrator.extrair(texto, true, true);

    VERIFICAR(todos.size() <= texto.count(u'@'), texto);
    for (const QString &e : todos) {
        // A label cut at ":" may leave the "@" first ("Email:@x.com"), as the rules go.
        const qsizetype arroba = e.indexOf(u'@');
        VERIFICAR(arroba >= 0, e);
        VERIFICAR(e.indexOf(u'.', arroba) > arroba, e);
        VERIFICAR(!temProibido(e), e);
        VERIFICAR(!temSeparador(e), e);
        VERIFICAR(e == apararControles(e), e);
        // A window of 200 characters, and one letter completing a cut ending.
        VERIFICAR(e.size() <= 201, e);
    }
    const QString primeiro = extrator.primeiroEmail(texto);
    VERIFICAR(primeiro == (todos.isEmpty() ? QString() : todos.first()), primeiro);
    QString comoTexto;
    for (const QString &e : todos)
        comoTexto += e + QStringLiteral("\r\n");
    VERIFICAR(extrator.getEmails(texto, true, true) == comoTexto, comoTexto);
    return 0;
}
