#pragma once

// Generated data shared by the list and bulk-validation benchmarks: realistic addresses, the
// 200 custom rules, rare names topped up to a round count, a program folder holding them and
// the rows of the negative base. Everything comes from fixed seeds.

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace bench {

// What a generated address is meant to trip, in the order of the chain.
enum class Alvo { Valido, Sintaxe, Regra, Armadilha, Pais, Empirico, NomeRaro, BaseNegativa };
inline constexpr int kQtdAlvos = 8;
const char *nomeAlvo(Alvo alvo);

struct Regra {
    enum Familia {
        SufixoTld,
        SufixoDominio,
        PrefixoPalavra,
        PrefixoConta,
        ContemPalavra,
        ContemDominio
    };
    Familia familia;
    QByteArray texto; // the entry without its asterisk
    QByteArray entrada() const;
};

// The 200 custom rules: "*.tld" and "*@domain" suffixes, "word*" and "word@*" prefixes,
// words and "@domain." fragments contained anywhere.
std::vector<Regra> regrasPersonalizadas();

// What the generated addresses draw on, as written in the program folder.
struct ListasBench {
    std::vector<Regra> regras;
    QList<QByteArray> armadilhas;
    QList<QByteArray> paises; // the ".xx" endings of the country list
    QList<QByteArray> nomesRaros;
    int nomesRarosEnviados = 0; // how many came with the program
};

// Makes `pasta` the program folder, installs the shipped files there, writes the custom rules
// and tops the rare-name list up to `nomesRaros` generated names. Throws ErroTarvimel.
ListasBench prepararPasta(const QString &pasta, int nomesRaros);

class Gerador {
public:
    explicit Gerador(quint32 semente) : m_rng(semente) {}

    quint32 ate(quint32 limite) { return m_rng.bounded(limite); }

    QByteArray dominio();
    QByteArray dominioEmpresa();
    QByteArray numero();
    QByteArray local();
    QByteArray valido();
    QByteArray comErro();
    QByteArray endereco(Alvo alvo, const ListasBench &listas);
    QByteArray nome();
    QByteArray sobrenome();

private:
    QRandomGenerator m_rng;
};

struct Endereco {
    QByteArray texto;
    Alvo alvo;
    qint64 origem = -1; // for a repeat, the line it copies
};

struct ListaGerada {
    std::vector<Endereco> linhas;
    std::array<qint64, kQtdAlvos> unicas{};
    qint64 repetidas = 0;
    QSet<QByteArray> minusculas; // every distinct address, lowercase
};

// `total` addresses; exactly a tenth of them (never the first) repeat an earlier line, the
// rest are distinct ignoring case and follow the mix of targets in DadosBench.cpp.
ListaGerada gerarLista(qint64 total, const ListasBench &listas, quint32 semente);

// The negative base, lowercase: every BaseNegativa address of the list, then addresses the
// list does not hold, up to `total` rows.
QStringList gerarBaseNegativa(qint64 total, const ListaGerada &lista, quint32 semente);

} // namespace bench
