// A rule list read from any file, and an address: the automaton names the same entry as a
// scan entry by entry, the exact look-up agrees with the entries, and the chain gives the
// reason that scan implies.
//
// Input: the list file, then a line "--", then the address.

#include "Fuzz.h"

#include "validation/FilterChain.h"
#include "validation/ListaFiltro.h"

#include <QDir>
#include <QSet>

namespace {

int primeiraPorVarredura(const QStringList &entradas, const QString &email)
{
    for (int i = 0; i < entradas.size(); ++i) {
        QString lixo;
        if (casaComRegra(email, entradas.at(i), lixo))
            return i;
    }
    return -1;
}

void conferir(const ListaFiltro &lista, const QString &email)
{
    // The chain never asks about an empty address (and to Qt an empty text may not even
    // begin with an empty one).
    if (email.isEmpty())
        return;
    const int esperado = primeiraPorVarredura(lista.entradas(), email);
    QString gErro;
    const bool casou = lista.casaComLista(email.toLower(), gErro);
    const QString detalhe = lista.entradas().join(u'\n') + QStringLiteral("\n-- ") + email +
                            QStringLiteral(" -> ") + gErro;
    VERIFICAR(casou == (esperado >= 0), detalhe);
    if (casou)
        VERIFICAR(gErro == QStringLiteral(" (") + lista.entradas().at(esperado) + u')', detalhe);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    const QList<QByteArray> p = fuzz::partes(fuzz::bytes(dados, tamanho), 2);
    const QString arquivo = QDir(fuzz::pasta()).filePath(QStringLiteral("local_regras.filter"));
    fuzz::gravar(arquivo, p[0]);
    ListaFiltro lista;
    const QString problema = lista.carregarArquivo(arquivo);
    VERIFICAR(problema.isEmpty() || lista.tamanho() == 0, problema);
    const QString email = QString::fromUtf8(p[1]);

    // The address, and each entry's own text, which hits at least that entry.
    conferir(lista, email);
    QSet<QString> minusculas;
    for (const QString &e : lista.entradas()) {
        minusculas.insert(e.toLower());
        conferir(lista, QString(e).remove(u'*'));
    }
    for (const QString &texto : {email, email.toUpper(), email.right(3)})
        VERIFICAR(lista.contem(texto) == minusculas.contains(texto.toLower()), texto);

    FilterChain chain;
    chain.chaves.armadilhas = chain.chaves.internacional = chain.chaves.empirico = false;
    chain.chaves.nomesRaros = chain.chaves.testeMx = chain.chaves.emailsInvalidos = false;
    chain.gRegras = &lista;
    QString motivo, valido;
    chain.validarEmail(email, motivo, valido);
    const QString normalizado = FilterChain::normalizar(email);
    QString esperado;
    if (normalizado.isEmpty())
        esperado.clear();
    else if (!FilterChain::sintaxeValida(normalizado))
        esperado = QStringLiteral("Erro de sintaxe");
    else if (const int i = primeiraPorVarredura(lista.entradas(), normalizado); i >= 0)
        esperado = QStringLiteral("Regra personalizada (") + lista.entradas().at(i) + u')';
    VERIFICAR(motivo == esperado, normalizado + QStringLiteral(" -> ") + motivo);
    VERIFICAR(valido.isEmpty() == (!esperado.isEmpty() || normalizado.isEmpty()), valido);
    return 0;
}
