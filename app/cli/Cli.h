#pragma once

#include "net/CLNegHttp.h"
#include "sync/ServicoSync.h"
#include "validation/FilterChain.h"
#include "validation/ListasFiltro.h"
#include "validation/TesteMxDominio.h"
#include "validation/ValidacaoEmpirica.h"

#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class TdtmPrincipal;

// Exit statuses of the command line.
inline constexpr int kSaidaOk = 0;
inline constexpr int kSaidaFalha = 1;
inline constexpr int kSaidaUso = 2;
inline constexpr int kSaidaGravacao = 3;        // a result file could not be written (full disk)
inline constexpr int kSaidaBancoDanificado = 4; // the database file is damaged
inline constexpr int kSaidaInterrompida = 130;

// Writes a line to standard output / standard error (UTF-8). Standard output is kept in a
// buffer written out in blocks, before a message to standard error and by descarregarSaida
// (which a command calls before it reads standard input, and main on the way out).
void escreverSaida(QStringView texto);
void escreverErro(const QString &texto);
// Writes text to standard output without ending the line.
void escreverTexto(QStringView texto);
// The same for bytes that are UTF-8 already (as ASCII text is).
void escreverUtf8(QByteArrayView bytes);
void descarregarSaida();

// Standard input as a device for LeitorLinhas. Each read hands over what the pipe or terminal
// has at that moment instead of waiting for a whole block, so an answer never waits for input
// that has not been typed yet (as long as the answers so far are written out before each read:
// LeitorLinhas::antesDeLer).
class EntradaPadrao final : public QIODevice {
public:
    EntradaPadrao();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *dados, qint64 maximo) override;
    qint64 writeData(const char *, qint64) override { return -1; }
};

// The options of a command: `comValor` take the next argument, `marcas` stand alone;
// "--help" is always known. Anything else starting with "-" is an error. An option given more
// than once keeps its last value in `valores` and every value, in order, in `todosOsValores`.
struct OpcoesCli {
    QStringList posicionais;
    QHash<QString, QString> valores;
    QHash<QString, QStringList> todosOsValores;
    QSet<QString> marcas;
    bool ajuda = false;
};
bool lerOpcoes(const QString &comando, const QStringList &args, const QStringList &comValor,
               const QStringList &marcas, OpcoesCli &opcoes);

// The validation engine as the command line runs it: the program folder (--home), the
// switches (--off), the filter lists of "dados/config", the negative base and the MX test with
// the domain tables of the database.
class MotorCli {
public:
    MotorCli();
    ~MotorCli();
    // False, with the message already written, when the options or the folder are unusable.
    bool preparar(const QString &comando, const OpcoesCli &opcoes);

    FilterChain chain;
    ListasFiltro listas;
    ValidacaoEmpirica empirica;
    std::unique_ptr<TdtmPrincipal> banco;
    // Declared after the database it reads, so it goes first.
    std::unique_ptr<TesteMxDominio> testeMx;
    // The collaboration client: verdicts found here go up as the program would send them.
    std::unique_ptr<CLNegHttp> http;
    std::unique_ptr<ServicoSync> sync;
};

int comandoCheck(const QStringList &args);
int comandoValidate(const QStringList &args);
int comandoExtract(const QStringList &args);
int comandoBounces(const QStringList &args);
int comandoLista(const QStringList &args);
