#pragma once

#include "Contadores.h"
#include "ListaFiltro.h"
#include "base/ConjuntoPlano.h"
#include "storage/BaseNegativa.h"

#include <QLatin1StringView>
#include <QString>
#include <functional>
#include <memory>
#include <span>

class ListGrid;
struct FiltrosEndereco;
struct VereditoEndereco;

// The switches of the filters the user can turn off (the duplicate filter is always on).
struct ChavesFiltro {
    bool sintaxe = true;
    bool regras = true;
    bool armadilhas = true;
    bool internacional = true;
    bool empirico = true;
    bool nomesRaros = true;
    bool testeMx = true;
    bool emailsInvalidos = true;

    // Turns off the filters named in a comma-separated list (sintaxe, regras, armadilhas,
    // paises, empirico, nomesraros, mx, negativa). False, with the unknown name in `erro`,
    // when a name is not one of these.
    bool desligar(const QString &lista, QString *erro);
};

// The empirical filter: decides on an address and leaves its detail in `gErro`. The pattern
// checks run only in the grid run.
class FiltroEmpirico {
public:
    virtual ~FiltroEmpirico() = default;
    virtual bool rejeita(const QString &email, bool comPadroes, QString &gErro) = 0;
};

// The MX test of the address's domain: 0 no mail exchanger, 1 has one or is exempt, 2 the
// test was not possible. Verdicts taken from the local tables count in `lbBases`.
class TesteMx {
public:
    virtual ~TesteMx() = default;
    virtual int siteTemMX(const QString &email, ContadoresValidacao &contadores) = 0;
    // A run over many addresses begins and ends (see ExecucaoMx); what the test learns on the
    // way, such as the domains whose query failed, lasts until the next run begins.
    virtual void iniciarExecucao() {}
    virtual void encerrarExecucao() {}
    // How many lines ahead of the one being checked a run announces; 0: none.
    virtual int janelaAntecipacao() const { return 0; }
    // An address (as read) that the chain will check later in the run.
    virtual void anteciparEmail(const QString &) {}
};

// The duplicate memory: the normalised addresses already seen (they are lowercase, so
// "seen before, ignoring case" is plain equality here). Lists run to millions of addresses,
// so each is kept as a 128-bit fingerprint (16 bytes) instead of its text; two different
// addresses sharing one is far less likely than a disk error.
class MemoriaDuplicados {
public:
    struct Impressao {
        quint64 a;
        quint64 b;
        friend bool operator==(const Impressao &x, const Impressao &y) = default;
        friend size_t qHash(const Impressao &i, size_t seed = 0) noexcept { return i.a ^ seed; }
    };
    // The fingerprint of a text; of ASCII bytes, the same as of the same characters as text.
    static Impressao impressao(QStringView email);
    static Impressao impressao(QLatin1StringView email);

    virtual ~MemoriaDuplicados() = default;
    // True when the address was seen before; otherwise records it. May throw std::bad_alloc.
    bool registrar(const QString &email) { return registrar(impressao(email)); }
    // The same, by the address's fingerprint.
    virtual bool registrar(const Impressao &impressao);
    virtual void limpar();
    // Room for `n` addresses without growing, when there is memory for it (a hint only).
    void reservar(qsizetype n);
    // Room for the addresses of list files of `bytes` bytes in all, taken at once instead of
    // growing, and copying the table, step by step (a hint only).
    void reservarParaArquivos(qint64 bytes);
    qsizetype tamanho() const { return m_vistos.tamanho(); }

    // The address of this fingerprint will be registered soon: its slot is fetched meanwhile
    // (see ConjuntoPlano::preBuscar).
    void preBuscar(const Impressao &impressao) const { m_vistos.preBuscar(impressao); }

private:
    ConjuntoPlano<Impressao> m_vistos;
};

// What the grid step did with one row.
struct ResultadoLinha {
    enum Tipo { Vazio, Valido, Invalido, Repetido } tipo = Vazio;
    QString email;  // the normalised address
    QString motivo; // the reason, for an invalid row
};

// The chain of filters an address passes through, in a fixed order; the first filter that
// rejects it names the reason. Lists and services that are not set are skipped.
class FilterChain {
public:
    FilterChain();
    ~FilterChain();

    // Lowercases the address and strips characters of code 32 or below from both ends.
    static QString normalizar(const QString &email);
    static bool sintaxeValida(QStringView email);
    // The same over ASCII bytes (for them QLatin1StringView's bytes are the characters).
    static bool sintaxeValida(QLatin1StringView email);
    // The reason given to an address that fails the syntax test.
    static const QString kErroSintaxe;

    // Checks one address. Exactly one of `motivo` and `valido` is filled, except for a blank
    // address, which fills neither and moves no counter. An unexpected error becomes the
    // reason, except a damaged database (ErroBancoDanificado), which is thrown on: it is not
    // the address's fault and would strike every address after it.
    void validarEmail(const QString &email, QString &motivo, QString &valido);

    // Checks addresses (as read) in their order exactly as validarEmail does one at a time,
    // handing `resposta` the position, the normalised address (empty for a blank one) and the
    // reason (empty when valid) of each as soon as it is checked. The places in the duplicate
    // memory of the addresses a little ahead, which lie anywhere in a table of tens of
    // megabytes, are fetched meanwhile, so a batch waits on memory about once instead of once
    // per address. Errors are raised as validarEmail raises them, after the answers of the
    // addresses before.
    using RespostaLote = std::function<void(qsizetype, const QString &, const QString &)>;
    void validarLote(std::span<const QString> emails, const RespostaLote &resposta);

    // validarLote over lines that are all ASCII, given as their bytes: exactly the same verdicts,
    // counters and errors as over the same lines as text, with `resposta` getting the normalised
    // address as bytes (in the line itself or, when it had capitals, in room valid until
    // `resposta` returns). Nearly every line of a list is such a line: the address is never made
    // into text unless a filter past the syntax has to look at it.
    using RespostaLoteAscii = std::function<void(qsizetype, QLatin1StringView, const QString &)>;
    void validarLoteAscii(std::span<const QLatin1StringView> linhas,
                          const RespostaLoteAscii &resposta);

    // validarEmail over an address normalised already (normalizar). With `previo`, what its
    // address filters (FiltrosEndereco) decided beforehand, e.g. on another thread by a copy of
    // this chain's (CopiaFiltrosEndereco): the chain goes on from there as validarEmail does,
    // with the same counters and errors, without running those filters here (nor writing
    // `gErro`). Returns the reason, empty when the address is valid or blank.
    QString validarNormal(const QString &normal, const VereditoEndereco *previo = nullptr);

    // Counts a text that cannot be an address at all (a record without one, a line longer
    // than any address) as a syntax error, and returns that reason.
    QString contarErroSintaxe();

    // Checks row `linha` of the main grid: the normalised address replaces the cell, then
    // the row is copied to `validos`, or appended with its reason to `invalidos`, or (a
    // repeated address) only counted. A damaged database is thrown on, as above.
    ResultadoLinha validarLinhaGrid(ListGrid &principal, int linha, int colEmail,
                                    ListGrid &validos, ListGrid &invalidos);

    MemoriaDuplicados &gProcessados() { return *m_processados; }
    // A fresh, empty duplicate memory (the validation window makes one each time it shows).
    void novaMemoriaDuplicados(std::unique_ptr<MemoriaDuplicados> memoria = {});

    ChavesFiltro chaves;
    ContadoresValidacao contadores;
    QString gErro;

    const ListaFiltro *gRegras = nullptr;
    const ListaFiltro *gTraps = nullptr;
    const ListaFiltro *gFiltroPaises = nullptr;
    const ListaFiltro *gNomesRaros = nullptr;
    FiltroEmpirico *empirico = nullptr;
    TesteMx *testeMx = nullptr;
    BaseNegativa *baseNegativa = nullptr;

private:
    enum class Entrada { Unico, Grid };
    // What the chain decided on an address (which the caller holds).
    struct Veredito {
        ResultadoLinha::Tipo tipo = ResultadoLinha::Vazio;
        QString motivo;
    };
    // validarEmail over an address normalised already.
    // `previo`: what the address filters decided, when that is known already.
    Veredito verificarNormal(const QString &normal, const VereditoEndereco *previo = nullptr);
    // `avaliar()` as a single-address check runs it: an unexpected error becomes the reason.
    template <typename F> Veredito protegido(F avaliar);
    // Runs the chain over a normalised, non-blank address whose fingerprint is `impressao`.
    // Throws on unexpected errors. `email` is not looked at when `previo` rejects it, or tells
    // that it passed the address filters and no filter past them is on (filtrosAlemDaSintaxe).
    Veredito avaliar(const QString &email, const MemoriaDuplicados::Impressao &impressao,
                     Entrada entrada, const VereditoEndereco *previo = nullptr);
    // avaliar over a normalised, non-blank address of ASCII bytes.
    Veredito avaliarAscii(QLatin1StringView email, const MemoriaDuplicados::Impressao &impressao);
    ResultadoLinha::Tipo registrarNaMemoria(const MemoriaDuplicados::Impressao &impressao,
                                            Entrada entrada);
    // The address filters with this chain's switches and lists.
    FiltrosEndereco filtrosEndereco() const;
    // Some filter past the syntax is on: deciding on an address takes its text.
    bool filtrosAlemDaSintaxe() const;
    // The reason when a filter after the duplicate one rejects, else empty.
    QString primeiraRejeicao(const QString &email, Entrada entrada,
                             const VereditoEndereco *previo);
    Veredito falha(const QString &erro);

    std::unique_ptr<MemoriaDuplicados> m_processados;
};
