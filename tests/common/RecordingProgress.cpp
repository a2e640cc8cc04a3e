/*
 * Keeps what the code under test reports as progress in plain fields that a test can read at once
 * or afterwards. setProgress starts an operation from zero, each step then counts and stores its
 * legends, and both write legends through setLegenda, which also feeds the history. The history
 * runs on across operations.
 */
#include "RecordingProgress.h"

RecordingProgress::RecordingProgress()
{
    instalarProgresso(this);
}

RecordingProgress::~RecordingProgress()
{
    instalarProgresso(nullptr);
}

void RecordingProgress::setProgress(const QString &aOperacao, qint64 aValorMax,
                                    const QString &aLegenda1, const QString &aLegenda2,
                                    const QString &aLegenda3)
{
    // Must come first: it also empties `operacao` and the legends, and takes back an earlier
    // cancel.
    zerarLegendas();
    operacao = aOperacao;
    maximo = aValorMax;
    setLegenda(1, aLegenda1);
    setLegenda(2, aLegenda2);
    setLegenda(3, aLegenda3);
    concluido.clear();
    fechado = false;
}

void RecordingProgress::stepProgress(const QString &aLegenda1, const QString &aLegenda2,
                                     const QString &aLegenda3)
{
    ++passos;
    ++posicao;
    const QString novas[3] = {aLegenda1, aLegenda2, aLegenda3};
    for (int i = 0; i < 3; ++i) {
        // An empty legend in a step leaves that line's text as it was.
        if (!novas[i].isEmpty())
            setLegenda(i + 1, novas[i]);
    }
    // The flag is set before aoPassar runs, so the callback already sees the cancel.
    if (m_cancelarEm > 0 && passos == m_cancelarEm)
        gCancelou = true;
    if (aoPassar)
        aoPassar();
}

void RecordingProgress::setLegenda(int linha, const QString &texto)
{
    legendas[linha - 1] = texto;
    if (!texto.isEmpty())
        historico << QString::number(linha) + u':' + texto;
}

void RecordingProgress::setPosicao(qint64 p)
{
    posicao = p;
}

void RecordingProgress::setConcluido(const QString &legendaPrincipal)
{
    concluido = legendaPrincipal;
}

void RecordingProgress::zerarLegendas()
{
    operacao.clear();
    for (QString &l : legendas)
        l.clear();
    passos = 0;
    posicao = 0;
    gCancelou = false;
}

void RecordingProgress::fechar()
{
    fechado = true;
}
