// The Brazilian order of list texts: the comparer's table gives, for every pair of lines of the
// input, the sign the collator gives, whether the texts are compared as they are or as keys;
// byte keys, when the table covers both texts, give it too, also followed by other keys.

#include "Fuzz.h"

#include "base/ComparadorTexto.h"

#include <QCollator>
#include <QLocale>
#include <optional>
#include <string>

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
    const auto bytes = [&](const QString &t) {
        std::string k;
        return comparador.acrescentarChave(k, t) ? std::optional<std::string>(k) : std::nullopt;
    };
    for (qsizetype i = 0; i < linhas.size() && i < 64; ++i) {
        const ComparadorTexto::Chave a = comparador.chave(linhas[i]);
        const std::optional<std::string> ka = bytes(linhas[i]);
        for (qsizetype j = 0; j < linhas.size() && j < 64; ++j) {
            const int esperado = sinal(collator.compare(linhas[i], linhas[j]));
            const std::optional<std::string> kb = bytes(linhas[j]);
            if (ka && kb) {
                VERIFICAR(sinal(ka->compare(*kb)) == esperado,
                          linhas[i] + QStringLiteral(" | ") + linhas[j]);
                // Followed by other keys: the first text decides, and a tie leaves it to the next.
                VERIFICAR(sinal((*ka + *ka).compare(*kb + *ka)) == esperado,
                          linhas[i] + QStringLiteral(" | ") + linhas[j]);
                VERIFICAR(sinal((*ka + *kb).compare(*ka + *ka)) == -esperado,
                          linhas[i] + QStringLiteral(" | ") + linhas[j]);
            }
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
