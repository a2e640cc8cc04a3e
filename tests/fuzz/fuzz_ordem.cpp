// The Brazilian order of list texts: the comparer's table gives, for every pair of lines of the
// input, the sign the collator gives, whether the texts are compared as they are or as keys.

#include "Fuzz.h"

#include "shell/ComparadorTexto.h"

#include <QCollator>
#include <QLocale>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    static const ComparadorTexto comparador;
    static QCollator collator = [] {
        QCollator c{QLocale(QLocale::Portuguese, QLocale::Brazil)};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const auto sinal = [](int x) { return x < 0 ? -1 : x > 0 ? 1 : 0; };
    const QStringList linhas = QString::fromUtf8(fuzz::bytes(dados, tamanho)).split(u'\n');
    for (qsizetype i = 0; i < linhas.size() && i < 64; ++i) {
        const ComparadorTexto::Chave a = comparador.chave(linhas[i]);
        for (qsizetype j = 0; j < linhas.size() && j < 64; ++j) {
            const int esperado = sinal(collator.compare(linhas[i], linhas[j]));
            VERIFICAR(sinal(comparador.compare(linhas[i], linhas[j])) == esperado,
                      linhas[i] + QStringLiteral(" | ") + linhas[j]);
            VERIFICAR(sinal(comparador.compare(a, comparador.chave(linhas[j]))) == esperado,
                      linhas[i] + QStringLiteral(" | ") + linhas[j]);
            VERIFICAR(sinal(comparador.compare(a, linhas[j])) == esperado,
                      linhas[i] + QStringLiteral(" | ") + linhas[j]);
        }
    }
    return 0;
}
