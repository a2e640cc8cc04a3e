// How often "Identificar nomes" gives the right first name on addresses shaped as Brazilian
// people write them: a first name and a surname (both as written, accents included) joined by
// ".", "_", "-" or nothing, sometimes with digits, sometimes the surname first, the local part
// mostly without its accents, at the common providers. Uses the name dictionary shipped in
// data/. Prints the share of rows whose "#nome" is the address's first name, in all and per
// shape. Writes only to a temporary folder.

#include "base/Ambiente.h"
#include "base/ListGrid.h"
#include "listeditor/IdentificacaoNomes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace {

constexpr quint32 kSemente = 20250425;

const char16_t *const kNomes[] = {
    u"Maria",     u"José",     u"Ana",     u"João",     u"Antônio",   u"Francisco", u"Carlos",
    u"Paulo",     u"Pedro",    u"Lucas",   u"Luiz",     u"Marcos",    u"Luís",      u"Gabriel",
    u"Rafael",    u"Daniel",   u"Marcelo", u"Bruno",    u"Eduardo",   u"Felipe",    u"Raimundo",
    u"Rodrigo",   u"Júlia",    u"Lúcia",   u"Ângela",   u"Márcia",    u"Cláudia",   u"Patrícia",
    u"Vitória",   u"Débora",   u"Fábio",   u"Márcio",   u"Sérgio",    u"Inês",      u"Mônica",
    u"Flávia",    u"Célia",    u"Tânia",   u"Sônia",    u"Vânia",     u"Lívia",     u"Natália",
    u"Letícia",   u"Beatriz",  u"Juliana", u"Fernanda", u"Camila",    u"Amanda",    u"Bruna",
    u"Larissa",   u"Aline",    u"Jéssica", u"Mariana",  u"Vanessa",   u"Gabriela",  u"Renata",
    u"Adriana",   u"Luciana",  u"Heloísa", u"Otávio",   u"Vinícius",  u"Caio",      u"Davi",
    u"Guilherme", u"Leonardo", u"Heitor",  u"Cauã",     u"Sebastião", u"Rogério",   u"Rosângela",
    u"Cecília",   u"André",    u"Simone",  u"Thiago",   u"Conceição", u"Aparecida", u"Emília"};
const char16_t *const kSobrenomes[] = {
    u"Silva",   u"Santos",  u"Oliveira", u"Souza",      u"Rodrigues", u"Ferreira",  u"Alves",
    u"Pereira", u"Lima",    u"Gomes",    u"Costa",      u"Ribeiro",   u"Martins",   u"Carvalho",
    u"Araújo",  u"Rocha",   u"Almeida",  u"Nascimento", u"Gonçalves", u"Conceição", u"Magalhães",
    u"Simões",  u"Brandão", u"Assunção", u"Falcão",     u"Barbosa",   u"Cardoso",   u"Teixeira",
    u"Moreira", u"Mendes",  u"Nogueira", u"Medeiros",   u"Guimarães", u"Peixoto"};
const char *const kDominios[] = {"gmail.com",  "hotmail.com", "yahoo.com.br", "outlook.com",
                                 "uol.com.br", "bol.com.br",  "terra.com.br", "ig.com.br",
                                 "globo.com",  "live.com"};

// Shapes of the local part, with their weights: N the first name, S and T surnames, I the
// surname's initial, D a number from 1 to 99, Y a year of birth.
struct Forma {
    const char *molde;
    int peso;
};
const Forma kFormas[] = {{"N.S", 25}, {"N_S", 10}, {"N-S", 5},   {"NS", 15}, {"N.SD", 15},
                         {"NY", 10},  {"N", 5},    {"N.S.T", 5}, {"S.N", 5}, {"NI", 5}};

template <std::size_t N> auto sortear(QRandomGenerator &rng, const auto(&l)[N])
{
    return l[rng.bounded(quint32(N))];
}

// Without accents, as most providers want the local part written.
QString semAcentos(const QString &s)
{
    QString r;
    for (const QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption opLinhas(QStringLiteral("lines"), QStringLiteral("Linhas da lista."),
                                      QStringLiteral("n"), QStringLiteral("5000"));
    parser.addOption(opLinhas);
    parser.process(app);
    const int n = std::clamp(parser.value(opLinhas).toInt(), 100, 1'000'000);

    QTemporaryDir pasta;
    definirPastaPrograma(pasta.path());
    const QString dicionario = pasta.filePath(QStringLiteral("sys_nomes.txt"));
    if (!QFile::copy(QStringLiteral(TARVIMEL_SOURCE_DIR "/data/config/sys_nomes.txt"),
                     dicionario)) {
        std::fprintf(stderr, "bench_nomes: não foi possível copiar o dicionário\n");
        return 1;
    }

    int pesoTotal = 0;
    for (const Forma &f : kFormas)
        pesoTotal += f.peso;
    QRandomGenerator rng(kSemente);
    ListGrid grid;
    grid.setCell(0, 0, QStringLiteral("emails"));
    grid.setRowCount(n + 1);
    QStringList esperados{QString()};
    QStringList formas{QString()};
    for (int r = 1; r <= n; ++r) {
        const QString nome = QString::fromUtf16(sortear(rng, kNomes));
        const QString sobrenome = QString::fromUtf16(sortear(rng, kSobrenomes));
        const QString outro = QString::fromUtf16(sortear(rng, kSobrenomes));
        int sorteio = int(rng.bounded(quint32(pesoTotal)));
        const Forma *forma = kFormas;
        while (sorteio >= forma->peso)
            sorteio -= (forma++)->peso;
        const QString f = QString::fromLatin1(forma->molde);
        QString local;
        for (const QChar c : f) {
            switch (c.unicode()) {
            case u'N': local += nome; break;
            case u'S': local += sobrenome; break;
            case u'T': local += outro; break;
            case u'I': local += sobrenome.front(); break;
            case u'D': local += QString::number(rng.bounded(1, 100)); break;
            case u'Y': local += QString::number(rng.bounded(1950, 2010)); break;
            default: local += c; break;
            }
        }
        // Mostly without accents and in lower case, as the providers write them.
        if (rng.bounded(100) >= 15)
            local = semAcentos(local);
        if (rng.bounded(100) >= 10)
            local = local.toLower();
        grid.setCell(r, 0, local + u'@' + QString::fromLatin1(sortear(rng, kDominios)));
        esperados << nome;
        formas << f;
    }

    identificarNomes(grid, 0, false, dicionario);

    std::map<QString, std::pair<int, int>> porForma; // right, rows
    int certos = 0;
    for (int r = 1; r <= n; ++r) {
        const bool certo = grid.cell(r, 1) == esperados[r];
        certos += certo;
        auto &[c, t] = porForma[formas[r]];
        c += certo;
        ++t;
    }
    std::printf("%-28s %8s %8s %8s\n", "shape", "rows", "right", "share");
    for (const auto &[f, ct] : porForma)
        std::printf("%-28s %8d %8d %7.1f%%\n", qPrintable(f), ct.second, ct.first,
                    100.0 * ct.first / ct.second);
    std::printf("%-28s %8d %8d %7.1f%%\n", "all", n, certos, 100.0 * certos / n);
    return 0;
}
