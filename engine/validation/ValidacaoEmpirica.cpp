#include "ValidacaoEmpirica.h"

#include "ListaFiltro.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace {

const QString kVogais = QStringLiteral("aeiou");
const QString kConsoantes = QStringLiteral("bcdfghjklmnpqrstvwxyz");
const QString kNumeros = QStringLiteral("0123456789");
const QString kSeparadores = QStringLiteral("._-");
const QString kNao = QStringLiteral("não");

// The longest stretch in which every character continues the one before it, as
// `continua(anterior, atual)` decides. A lone character is a stretch of 1, and so is an
// empty text, so the counters never report 0.
template <typename Continua> int maiorSequencia(const QString &texto, Continua continua)
{
    int sequencia = 1;
    int maior = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (i > 0 && continua(texto.at(i - 1), texto.at(i))) {
            ++sequencia;
        } else {
            maior = std::max(maior, sequencia);
            sequencia = 1;
        }
    }
    return std::max(maior, sequencia);
}

template <typename Pertence> int maiorSequenciaOnde(const QString &texto, Pertence pertence)
{
    return maiorSequencia(
        texto, [&](QChar anterior, QChar atual) { return pertence(anterior) && pertence(atual); });
}

int maiorSequenciaDe(const QString &texto, const QString &conjunto)
{
    return maiorSequenciaOnde(texto, [&](QChar c) { return conjunto.contains(c); });
}

int maiorSequenciaIguaisEm(const QString &texto)
{
    return maiorSequencia(texto, [](QChar anterior, QChar atual) { return anterior == atual; });
}

// Plain ASCII letters only: QChar::toLower would fold the Kelvin sign into a "k".
bool ehConsoanteAscii(QChar c)
{
    char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        u = char16_t(u - u'A' + u'a');
    return u >= u'b' && u <= u'z' && u != u'e' && u != u'i' && u != u'o' && u != u'u';
}

bool ehNumeroAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Text before the first "@"; empty when there is none, so an address without "@" has no
// prefix to speak of.
QString parteLocal(const QString &email)
{
    const qsizetype arroba = email.indexOf(u'@');
    return arroba < 0 ? QString() : email.left(arroba);
}

// Letters and digits alternating over and over, as in generated addresses ("a1b2c3").
bool temSequenciasAtipicas(const QString &email)
{
    // ASCII classes on purpose: other scripts' digits and letters are not what this hunts.
    static const QRegularExpression numerosELetras(
        QStringLiteral("([0-9]+[a-zA-Z]+)|([a-zA-Z]+[0-9]+)"));
    int achados = 0;
    auto it = numerosELetras.globalMatch(email);
    while (it.hasNext()) {
        it.next();
        if (++achados > 2)
            return true;
    }
    return false;
}

} // namespace

int contarCaractere(const QString &email, QChar c, QString &gErro)
{
    const int total = int(email.count(c));
    gErro = QString::number(total) + QStringLiteral("ocorrências do caractere \"") + c + u'"';
    return total;
}

int maiorSequenciaNumeros(const QString &email, QString &gErro)
{
    const int maior = maiorSequenciaDe(email, kNumeros);
    gErro = QString::number(maior) + QStringLiteral(" números seguidos");
    return maior;
}

int maiorSequenciaConsoantes(const QString &email, QString &gErro)
{
    const int maior = maiorSequenciaDe(email, kConsoantes);
    gErro = QString::number(maior) + QStringLiteral(" consoantes seguidas");
    return maior;
}

int maiorSequenciaVogais(const QString &email, QString &gErro)
{
    const int maior = maiorSequenciaDe(email, kVogais);
    gErro = QString::number(maior) + QStringLiteral(" vogais seguidas");
    return maior;
}

int maiorSequenciaIguais(const QString &email, QString &gErro)
{
    const int maior = maiorSequenciaIguaisEm(email);
    gErro = QString::number(maior) + QStringLiteral(" caracteres iguais seguidos");
    return maior;
}

QString EhInvalidoFiltroEmpirico(const QString &email)
{
    if (temSequenciasAtipicas(email))
        return QStringLiteral("Sequências atípicas de números e letras");

    const qsizetype arroba = email.indexOf(u'@');
    if (arroba >= 0 && (kSeparadores.contains(email.front()) ||
                        (arroba > 0 && kSeparadores.contains(email.at(arroba - 1)))))
        return QStringLiteral("Termina ou começa com caracteres atípicos");

    const QString local = parteLocal(email);
    if (local.count(u'-') >= 3 || local.count(u'_') >= 3)
        return QStringLiteral("Tem muitos hífens ou underlines");
    if (maiorSequenciaOnde(local, ehNumeroAscii) >= 10)
        return QStringLiteral("Quantidade atípica de números");
    if (maiorSequenciaOnde(local, ehConsoanteAscii) >= 6)
        return QStringLiteral("Sequência atípica de consoantes");
    if (maiorSequenciaIguaisEm(local) >= 4)
        return QStringLiteral("Muitos caracteres iguais seguidos");
    if (email.count(u'.') >= 5)
        return QStringLiteral("Tem muitos pontos");
    for (qsizetype i = 1; i < email.size(); ++i) {
        if (kSeparadores.contains(email.at(i - 1)) && kSeparadores.contains(email.at(i)))
            return QStringLiteral("Uso atípio de hífens e underlines");
    }
    const bool soNumerosESimbolos = std::all_of(local.cbegin(), local.cend(), [](QChar c) {
        return c.isDigit() || kSeparadores.contains(c);
    });
    if (soNumerosESimbolos) // an empty prefix counts too
        return QStringLiteral("Só números e símbolos no prefixo");
    return kNao;
}

namespace {

// All six counters in one pass over the address, for the common case where none of them
// rejects; the detail text is only written for the one that does.
struct Contagens {
    int sublinhados = 0;
    int pontos = 0;
    int numeros = 1;
    int consoantes = 1;
    int vogais = 1;
    int iguais = 1;
};

enum Classe : unsigned char { Outro, Numero, Vogal, Consoante };

constexpr std::array<Classe, 128> kClasses = [] {
    std::array<Classe, 128> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[std::size_t(c)] = Numero;
    for (int c = 'b'; c <= 'z'; ++c)
        t[std::size_t(c)] = Consoante;
    for (const char c : {'a', 'e', 'i', 'o', 'u'})
        t[std::size_t(c)] = Vogal;
    return t;
}();

Contagens contar(const QString &email)
{
    // The longest run of each class (that of Outro is not used).
    int maior[4] = {0, 1, 1, 1};
    int corrida = 0;      // run of the current class
    int corridaIgual = 0; // run of the same character
    int sublinhados = 0;
    int pontos = 0;
    int iguais = 1;
    Classe anterior = Outro;
    char32_t anteriorChar = 0x110000; // no character: the first one starts its runs
    for (const QChar qc : email) {
        const char16_t ch = qc.unicode();
        sublinhados += ch == u'_';
        pontos += ch == u'.';
        const Classe k = ch < 128 ? kClasses[ch] : Outro;
        corrida = k != Outro && k == anterior ? corrida + 1 : 1;
        maior[k] = std::max(maior[k], corrida);
        corridaIgual = ch == anteriorChar ? corridaIgual + 1 : 1;
        iguais = std::max(iguais, corridaIgual);
        anterior = k;
        anteriorChar = ch;
    }
    Contagens r;
    r.sublinhados = sublinhados;
    r.pontos = pontos;
    r.numeros = maior[Numero];
    r.vogais = maior[Vogal];
    r.consoantes = maior[Consoante];
    r.iguais = iguais;
    return r;
}

} // namespace

bool ValidacaoEmpirica::rejeita(const QString &email, bool comPadroes, QString &gErro)
{
    // In their order, the first counter over its limit rejects and names the rejection.
    const Contagens n = contar(email);
    if (n.sublinhados >= 4)
        return contarCaractere(email, u'_', gErro) >= 4;
    if (n.pontos >= 6)
        return contarCaractere(email, u'.', gErro) >= 6;
    if (n.numeros >= 9)
        return maiorSequenciaNumeros(email, gErro) >= 9;
    if (n.consoantes >= 7)
        return maiorSequenciaConsoantes(email, gErro) >= 7;
    if (n.vogais >= 5)
        return maiorSequenciaVogais(email, gErro) >= 5;
    if (n.iguais >= 6)
        return maiorSequenciaIguais(email, gErro) >= 6;

    if (email.startsWith(QLatin1String("__")) || email.startsWith(QLatin1String("_-_"))) {
        gErro =
            QStringLiteral("caiu na regra ") +
            (email.startsWith(QLatin1String("__")) ? QStringLiteral("__") : QStringLiteral("_-_"));
        return true;
    }

    if (!comPadroes)
        return false;
    const QString padrao = EhInvalidoFiltroEmpirico(email);
    if (padrao != kNao) {
        gErro = padrao;
        return true;
    }
    gErro.clear();
    return false;
}
