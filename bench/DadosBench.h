#pragma once

// Generated data shared by the benchmarks: realistic addresses, lists of them in memory or
// written straight to a file, the 200 custom rules, rare names topped up to a round count, a
// program folder holding them and the rows of the negative base. Everything comes from fixed
// seeds.

#include <QByteArray>
#include <QCommandLineParser>
#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <span>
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
    // A few capitalised, as some people type them; the chain lowercases.
    QByteArray valido();
    // One of the mistakes seen in real lists (two "@", no dot in the domain, diacritics, a
    // trailing "-" or ".", a blank inside), each one the syntax expression turns down.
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

// Per mil of the distinct addresses drawn for one target; the rest are ordinary valid ones.
struct Mistura {
    Alvo alvo;
    int porMil;
};

// Every filter of the chain gets its share (DadosBench.cpp).
std::span<const Mistura> misturaCompleta();

// Draws a list one line at a time, so a big one can go to a file without being held: exactly a
// tenth of `total` lines (never the first) repeat an earlier line, the rest are distinct
// ignoring case and follow `mistura`. Only the distinct addresses are kept, for the repeats.
class SorteioLista {
public:
    SorteioLista(qint64 total, const ListasBench &listas, quint32 semente,
                 std::span<const Mistura> mistura = misturaCompleta());

    bool terminou() const { return m_feitas == m_total; }
    Endereco proxima();

    const std::array<qint64, kQtdAlvos> &unicas() const { return m_unicas; }
    qint64 repetidas() const { return m_repetidas; }
    // Every distinct address so far, lowercase.
    QSet<QByteArray> &minusculas() { return m_minusculas; }

private:
    Alvo sortearAlvo();

    Gerador m_gerador;
    const ListasBench &m_listas;
    std::vector<Mistura> m_mistura;
    qint64 m_total;
    qint64 m_feitas = 0;
    qint64 m_faltamRepetir;
    std::vector<Endereco> m_distintas; // `origem` holds the line each one stands at
    std::vector<quint32> m_distintaDaLinha;
    std::array<qint64, kQtdAlvos> m_unicas{};
    qint64 m_repetidas = 0;
    QSet<QByteArray> m_minusculas;
};

struct ListaGerada {
    std::vector<Endereco> linhas;
    std::array<qint64, kQtdAlvos> unicas{};
    qint64 repetidas = 0;
    QSet<QByteArray> minusculas; // every distinct address, lowercase
};

// The whole list of SorteioLista with the complete mix, held in memory.
ListaGerada gerarLista(qint64 total, const ListasBench &listas, quint32 semente);

// What gravarLista wrote, per target: the distinct addresses and the lines, repeats included.
struct ListaGravada {
    std::array<qint64, kQtdAlvos> unicas{};
    std::array<qint64, kQtdAlvos> linhas{};
    qint64 repetidas = 0;
};

// Writes the list of SorteioLista to `caminho`, one address a line, in blocks as it is drawn.
// False when the file could not be written.
bool gravarLista(const QString &caminho, qint64 total, const ListasBench &listas, quint32 semente,
                 std::span<const Mistura> mistura, ListaGravada &gravada);

// The negative base, lowercase: every BaseNegativa address of the list, then addresses the
// list does not hold, up to `total` rows.
QStringList gerarBaseNegativa(qint64 total, const ListaGerada &lista, quint32 semente);

// "email;nome;cidade" and then one made-up address, name and city per line, CR LF ended, written
// in blocks: the list of the editor's and the data view's benchmarks.
bool gravarContatosCsv(const QString &caminho, qint64 linhas, quint32 semente);
// An address as gravarContatosCsv writes them, numbered `i`.
QByteArray enderecoContato(QRandomGenerator &rng, qint64 i);

// The whole-number value of a command-line option in [minimo, maximo]; false, with the message
// written on standard error under the program's name, when it is not.
bool lerInteiro(const QCommandLineParser &parser, const QCommandLineOption &opcao, qint64 minimo,
                qint64 maximo, qint64 &valor);

// A field of /proc/self/status in megabytes: "VmHWM" (the peak resident memory so far) or
// "VmRSS" (now); 0 when it cannot be read.
double memoriaMb(const char *campo);

} // namespace bench
