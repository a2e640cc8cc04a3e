#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class EditorLista;
class FilterChain;
class ListGrid;
class ServicoSync;
class TdtmPrincipal;

// The column that holds the addresses: the first whose row-1 cell contains "@", else the first
// whose title, lowercased, contains "email" or "e-mail"; -1 when neither is found.
int colunaEmails(const ListGrid &grid);

// The entries of the column chooser: "Selecione uma coluna", then one per column, title +
// "  [" + the row-1 value + "]". Entry i + 1 stands for column i.
QStringList entradasEscolhaColuna(const ListGrid &grid);
// The column an entry of the chooser stands for; -1 for the first entry (no choice).
inline int colunaDaEntrada(int entrada)
{
    return entrada >= 1 ? entrada - 1 : -1;
}

// Before a run: results of an earlier one, on either result page, would come out twice (the
// run's duplicate memory starts empty), so they are emptied first if the user agrees; when
// the user keeps them (Mantidos), the run does not start.
enum class ResultadosAnteriores { Nenhum, Limpos, Mantidos };
ResultadosAnteriores liberarResultados(EditorLista &editor);

// The run of the validation window over the list editor's main grid: every data row goes
// through the chain and ends in the valid grid, in the invalid grid with its reason, or (a
// repeated address) only in the counters. Window messages are processed every 50 rows, and a
// cancel request is honoured at the next row.
class ValidacaoGrid {
public:
    static constexpr int kLinhasPorBombeio = 50;

    explicit ValidacaoGrid(FilterChain &chain);

    // Where the collaboration service's permission is asked at the start of each run and
    // kept (gPodeSincronizar); either may be null (then nothing is asked).
    TdtmPrincipal *dtm = nullptr;
    ServicoSync *sync = nullptr;

    // Asked when the column cannot be found by itself; the chosen column or -1.
    std::function<int()> escolherColuna;
    // At the start: the progress maximum (the main grid's row count).
    std::function<void(int maximo)> aoIniciar;
    // One row taken (progress advances by one).
    std::function<void()> aoAvancar;
    // After "Processamento finalizado": the window shows the results.
    std::function<void()> aoTerminar;

    // Runs over the rows; the counters and the duplicate memory start empty. Returns false when
    // the run was cancelled.
    bool executar(ListGrid &principal, ListGrid &validos, ListGrid &invalidos);

    // Honoured at the next row.
    void cancelar() { gCancelou = true; }
    bool rodando() const { return m_rodando; }

    // The window's close button: "Cancelar" during a run, else "Fechar".
    static QString textoFechar(bool rodando);
    // "Fechar" / "Cancelar". During a run (`rodando` as the window counts it, from before the
    // run starts until after it ends) asks whether to cancel it, and does if the user agrees:
    // false. Otherwise true, the window closes; once a run has finished, first with the tip
    // about where its results went.
    bool pedirFechamento(bool rodando);
    // The MX test and the negative base lean on the accumulated bases: turning either on shows
    // the tip that they start slow.
    static void avisarFiltroLento();

    bool gCancelou = false;
    // A run has finished since this object was made.
    bool gRodou = false;
    // The column the last run used (-1: none was found).
    int colEmail = -1;
    // The last run rewrote addresses of the main grid (normalised them).
    bool alterouPrincipal = false;

private:
    void executarLinhas(ListGrid &principal, ListGrid &validos, ListGrid &invalidos,
                        bool &cancelada);
    void atualizarPermissaoSync();

    FilterChain &m_chain;
    bool m_rodando = false;
};
