#include "ValidacaoGrid.h"

#include "EspacoTrabalho.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "validation/ExecucaoMx.h"
#include "validation/FilterChain.h"

#include <QScopeGuard>
#include <optional>

namespace {

const QString kDicaFimValidacao = QStringLiteral(
    "Ao final da validação, os e-mails válidos são enviados para a aba \"Válidos\" e os "
    "inválidos para a aba \"Inválidos\".\\n\\nOs dados da aba \"Principal\" não são alterados e "
    "permanecem como estavam antes da validação.\\n\\nPara salvar e exportar os e-mails válidos "
    "ou inválidos, vá até a respectiva aba e use as funções do menu ou da barra de "
    "ferramentas, que atuam sobre a lista aberta na aba ativa.");

const QString kDicaFiltroLento = QStringLiteral(
    "Esse filtro vai ficando mais rápido na medida em que você vai usando ele. No começo, sem "
    "ter uma base extensa de domínios analisados, a checagem pode ficar bem mais lenta");

} // namespace

int colunaEmails(const ListGrid &grid)
{
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.cell(1, c).contains(u'@'))
            return c;
    }
    for (int c = 0; c < grid.colCount(); ++c) {
        const QString titulo = grid.title(c).toLower();
        if (titulo.contains(QLatin1String("email")) || titulo.contains(QLatin1String("e-mail")))
            return c;
    }
    return -1;
}

QStringList entradasEscolhaColuna(const ListGrid &grid)
{
    QStringList entradas{QStringLiteral("Selecione uma coluna")};
    for (int c = 0; c < grid.colCount(); ++c)
        entradas << grid.title(c) + QStringLiteral("  [") + grid.cell(1, c) + u']';
    return entradas;
}

ResultadosAnteriores liberarResultados(EditorLista &editor)
{
    if (!EspacoTrabalho::temResultados(editor.gridValidos) &&
        !EspacoTrabalho::temResultados(editor.gridInvalidos))
        return ResultadosAnteriores::Nenhum;
    if (perguntar(EspacoTrabalho::perguntaNovaValidacao()) != mrYes)
        return ResultadosAnteriores::Mantidos;
    EspacoTrabalho::limparResultados(editor);
    return ResultadosAnteriores::Limpos;
}

ValidacaoGrid::ValidacaoGrid(FilterChain &chain) : m_chain(chain) {}

QString ValidacaoGrid::textoFechar(bool rodando)
{
    return rodando ? QStringLiteral("Cancelar") : QStringLiteral("Fechar");
}

bool ValidacaoGrid::pedirFechamento(bool rodando)
{
    if (rodando) {
        if (perguntar(QStringLiteral("Quer cancelar a validação?")) == mrYes)
            cancelar();
        return false;
    }
    if (gRodou) {
        try {
            exibirDica(QStringLiteral("160421"), kDicaFimValidacao, 350);
        } catch (...) {
            // A tip is not worth stopping the close for.
        }
    }
    return true;
}

void ValidacaoGrid::avisarFiltroLento()
{
    exibirDica(QStringLiteral("260320213"), kDicaFiltroLento, 250);
}

void ValidacaoGrid::atualizarPermissaoSync()
{
    if (!dtm)
        return;
    bool pode = false;
    // An unreachable or unwilling service means no uploads during this run.
    try {
        pode = sync && sync->podeSincronizar();
    } catch (...) {
        pode = false;
    }
    dtm->gPodeSincronizar = pode;
}

bool ValidacaoGrid::executar(ListGrid &principal, ListGrid &validos, ListGrid &invalidos)
{
    if (m_rodando)
        return false;
    m_rodando = true;
    bool cancelada = false;
    std::optional<QString> erro;
    try {
        executarLinhas(principal, validos, invalidos, cancelada);
    } catch (const std::exception &e) {
        erro = textoDoErro(e);
    } catch (...) {
        erro = QStringLiteral("erro desconhecido");
    }
    m_rodando = false;
    // A cancel asked for after the last row must not stop the next run at its first row.
    gCancelou = false;
    gRodou = true;
    exibirInfo(QStringLiteral("Processamento finalizado"));
    if (aoTerminar)
        aoTerminar();
    if (erro)
        exibirErro(*erro);
    return !cancelada;
}

void ValidacaoGrid::executarLinhas(ListGrid &principal, ListGrid &validos, ListGrid &invalidos,
                                   bool &cancelada)
{
    m_chain.contadores.zerar();
    // Addresses of an earlier run are no repeats of this one.
    m_chain.gProcessados().limpar();
    alterouPrincipal = false;

    colEmail = colunaEmails(principal);
    if (colEmail < 0 && escolherColuna)
        colEmail = escolherColuna();
    if (colEmail < 0)
        exibirErro(QStringLiteral("A coluna de e-mails não foi identificada"));

    if (aoIniciar)
        aoIniciar(principal.rowCount());
    m_chain.contadores.definir(Contador::TotalOriginal, principal.rowCount() - 1);

    atualizarPermissaoSync();

    // The result grids are not shown during the run: their views hear of the new rows once,
    // at the end, instead of once a row.
    ListGrid::BatchUpdate loteValidos(validos);
    ListGrid::BatchUpdate loteInvalidos(invalidos);
    ExecucaoMx execucaoMx(m_chain);
    int proximaAntecipada = 1;
    // The row count is read again each time: the list stays editable while messages are
    // processed.
    for (int linha = 1; linha < principal.rowCount(); ++linha) {
        if (gCancelou) {
            gCancelou = false;
            cancelada = true;
            exibirInfo(QStringLiteral("A validação foi cancelada"));
            return;
        }
        if (linha % kLinhasPorBombeio == 0)
            bombear();
        // The addresses of the coming rows, so the MX test can resolve their domains ahead.
        for (; colEmail >= 0 && proximaAntecipada < principal.rowCount() &&
               proximaAntecipada <= linha + execucaoMx.janela();
             ++proximaAntecipada)
            execucaoMx.antecipar(principal.cell(proximaAntecipada, colEmail));
        try {
            if (aoAvancar)
                aoAvancar();
            m_chain.contadores.incrementar(Contador::Processados);
            if (colEmail >= 0) {
                const QString antes = principal.cell(linha, colEmail);
                m_chain.validarLinhaGrid(principal, linha, colEmail, validos, invalidos);
                alterouPrincipal = alterouPrincipal || principal.cell(linha, colEmail) != antes;
            }
        } catch (const ErroBancoDanificado &) {
            throw; // ends the run with its message
        } catch (...) {
            // The row is left as it is; the run goes on with the next one.
        }
    }
}
