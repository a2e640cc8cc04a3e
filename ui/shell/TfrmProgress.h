#pragma once

#include "base/Progresso.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

// The single progress window of the program: modeless, on top, hidden (never destroyed)
// when closed. Running: caption "Aguarde...", button "Cancelar"; finished: caption
// "Processamento concluído!", button "Fechar", no bar.
class TfrmProgress : public QDialog, public Progresso {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget *parent = nullptr);

    void setProgress(const QString &aOperacao, qint64 aValorMax, const QString &aLegenda1,
                     const QString &aLegenda2, const QString &aLegenda3) override;
    void stepProgress(const QString &aLegenda1, const QString &aLegenda2,
                      const QString &aLegenda3) override;
    void setLegenda(int linha, const QString &texto) override;
    void setPosicao(qint64 posicao) override;
    void setConcluido(const QString &legendaPrincipal) override;
    void zerarLegendas() override;
    void fechar() override;
    void posicionarEsquerda(int esquerda) override;

    qint64 posicao() const { return m_posicao; }
    qint64 maximo() const { return m_maximo; }

    QLabel *lbOperacao;
    QProgressBar *Gauge1;
    QLabel *lbLegenda1;
    QLabel *lbLegenda2;
    QLabel *lbLegenda3;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *event) override;
    // Esc does what the button does: asks before cancelling, so a running loop is never left
    // going on out of sight.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void clicarBotao();
    void atualizarBarra();

    qint64 m_maximo = 0;
    qint64 m_posicao = 0;
    // Since window messages last ran: a loop steps far more often than the window can show.
    QElapsedTimer m_desdeBombeio;
};
