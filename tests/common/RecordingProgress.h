#pragma once

#include "base/Progresso.h"

#include <QStringList>
#include <functional>

// A progress for tests: records the calls and can set the cancel flag at a chosen step.
// Installed while it lives.
class RecordingProgress final : public Progresso {
public:
    RecordingProgress();
    ~RecordingProgress() override;

    // Sets gCancelou during the n-th stepProgress (counting from 1); 0 never.
    void cancelarNoPasso(qint64 n) { m_cancelarEm = n; }
    // Runs at every stepProgress, where the program's progress window lets window messages run.
    std::function<void()> aoPassar;

    void setProgress(const QString &aOperacao, qint64 aValorMax, const QString &aLegenda1,
                     const QString &aLegenda2, const QString &aLegenda3) override;
    void stepProgress(const QString &aLegenda1, const QString &aLegenda2,
                      const QString &aLegenda3) override;
    void setLegenda(int linha, const QString &texto) override;
    void setPosicao(qint64 posicao) override;
    void setConcluido(const QString &legendaPrincipal) override;
    void zerarLegendas() override;
    void fechar() override;
    void posicionarEsquerda(int e) override { esquerda = e; }

    QString operacao;
    qint64 maximo = 0;
    qint64 passos = 0;
    qint64 posicao = 0;
    // Every legend text set, in order, as "linha:texto" (steps included).
    QStringList historico;
    QString legendas[3];
    QString concluido;
    bool fechado = false;
    int esquerda = -1;

private:
    qint64 m_cancelarEm = 0;
};
