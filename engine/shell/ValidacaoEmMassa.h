#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

class FilterChain;
class TdtmExtrator;

// What a bulk run has done so far; handed to the caller every 100 lines and at the end.
struct EstadoMassa {
    QString arquivo;       // the input file being read
    int indiceArquivo = 0; // from 1
    int totalArquivos = 0;
    qint64 linhasArquivo = 0; // lines read from this file
    qint64 validosArquivo = 0;
    qint64 invalidosArquivo = 0;
    qint64 linhas = 0; // over all files
    qint64 validos = 0;
    qint64 invalidos = 0;
    qint64 erros = 0;
};

struct ResultadoMassa {
    enum Fim {
        Concluida,
        Cancelada,
        FalhaGravacao,   // a result file could not be written (a full disk)
        BancoDanificado, // the database could not be read
    };
    QString arquivoValidos;
    QString arquivoInvalidos;
    Fim fim = Concluida;
    // Why the run stopped early (already shown to the user); empty otherwise.
    QString erro;
    // After a failure, `validos` and `invalidos` are the lines the result files hold.
    EstadoMassa estado;
};

// Validates text files of any size line by line through the single-address check and writes
// the "big_validos" and "big_invalidos" result files. A thread of its own reads each file a
// bounded stretch ahead, and there the filters that look at nothing but the address decide
// on it; the rest of the chain runs on the caller's thread, in the order of the lines.
// Nothing but that stretch stays in memory besides the chain's own duplicate memory and
// verdict cache. One line in gives at most one line out, and the result files always end on
// whole lines: a write error or a damaged database ends the run at once with a message saying
// how many lines were written.
class ValidacaoEmMassa {
public:
    ValidacaoEmMassa(FilterChain &chain, TdtmExtrator &extrator);

    // The files must exist, be files and be readable; the folder is created when missing and
    // must be writable. Throws ErroTarvimel naming the path, before any result is written.
    static void verificar(const QStringList &arquivos, const QString &pastaSaida);

    // Runs over the files in order; `pastaSaida` empty means "dados" in the program folder.
    // Every run starts with an empty duplicate memory. Throws ErroTarvimel when a result file
    // cannot be created (nothing is read then).
    ResultadoMassa executar(const QStringList &arquivos, const QString &pastaSaida = {});

    // Called every 100 lines and at the end of each file.
    std::function<void(const EstadoMassa &)> aoAvancar;
    // Called once both result files exist, before the first line is read: a run that cannot
    // write its results changes nothing on the screen.
    std::function<void()> aoCriarArquivos;
    // At the end the result folder opens in the file manager; where it cannot, the user is
    // told the folder and the two file names. The command line prints the paths instead.
    bool abrirPasta = true;
    // The filters that look at nothing but the address decide on the reading thread, ahead of
    // the chain (the verdicts are the same); off, the chain runs them all on the caller's thread.
    bool filtrosAdiante = true;

    // What the user reads when the result folder could not be opened.
    static QString mensagemPastaNaoAberta(const QString &pasta, const ResultadoMassa &r);

    // The start time's stamp in the result names: "13-12-2026 23_59_59".
    static QString carimbo(const QDateTime &quando);

private:
    FilterChain &m_chain;
    TdtmExtrator &m_extrator;
};
