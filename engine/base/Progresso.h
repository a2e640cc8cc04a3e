#pragma once

#include <QString>
#include <QtGlobal>

// The progress of a long loop. The program's progress window implements it; loops take
// the installed one. Calling order: setProgress, then stepProgress at each step followed by
// a look at gCancelou (reset it and leave the loop when set), then setConcluido or nothing.
// Implementations never throw: a failing update must not interrupt the caller's loop.
class Progresso {
public:
    virtual ~Progresso() = default;
    virtual void setProgress(const QString &aOperacao, qint64 aValorMax, const QString &aLegenda1,
                             const QString &aLegenda2, const QString &aLegenda3) = 0;
    // An empty legend leaves its line as it was.
    virtual void stepProgress(const QString &aLegenda1, const QString &aLegenda2,
                              const QString &aLegenda3) = 0;
    // Replaces one legend line (1 to 3); an empty text clears it.
    virtual void setLegenda(int linha, const QString &texto) = 0;
    // Puts the bar at a position without stepping.
    virtual void setPosicao(qint64 posicao) = 0;
    virtual void setConcluido(const QString &legendaPrincipal) = 0;
    virtual void zerarLegendas() = 0;
    // Closes the progress window without a closing text.
    virtual void fechar() = 0;
    // Moves the window to this distance from the left of the screen, out of the way of what
    // the loop shows elsewhere; nothing to move by default.
    virtual void posicionarEsquerda(int esquerda) { Q_UNUSED(esquerda) }

    // Set when the user confirmed cancelling; read and reset by the running loop.
    bool gCancelou = false;
};

// The progress the program installed at start-up; a silent one until then.
Progresso &progresso();
void instalarProgresso(Progresso *p);
