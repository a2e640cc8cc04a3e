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
    zerarLegendas();
    operacao = aOperacao;
    maximo = aValorMax;
    legendas[0] = aLegenda1;
    legendas[1] = aLegenda2;
    legendas[2] = aLegenda3;
    concluido.clear();
    fechado = false;
}

void RecordingProgress::stepProgress(const QString &aLegenda1, const QString &aLegenda2,
                                     const QString &aLegenda3)
{
    ++passos;
    const QString novas[3] = {aLegenda1, aLegenda2, aLegenda3};
    for (int i = 0; i < 3; ++i) {
        if (!novas[i].isEmpty())
            legendas[i] = novas[i];
    }
    if (m_cancelarEm > 0 && passos == m_cancelarEm)
        gCancelou = true;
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
    gCancelou = false;
}

void RecordingProgress::fechar()
{
    fechado = true;
}
