/*
 * Holds one pointer to the installed progress and falls back to a silent object, so loops report
 * without testing for null; installing null brings the silent one back.
 */
#include "Progresso.h"

namespace {

class ProgressoMudo final : public Progresso {
public:
    void setProgress(const QString &, qint64, const QString &, const QString &,
                     const QString &) override
    {
        // Otherwise a cancel left set would end the next loop.
        gCancelou = false;
    }
    void stepProgress(const QString &, const QString &, const QString &) override {}
    void setLegenda(int, const QString &) override {}
    void setPosicao(qint64) override {}
    void setConcluido(const QString &) override {}
    void zerarLegendas() override { gCancelou = false; }
    void fechar() override {}
};

ProgressoMudo g_mudo;
Progresso *g_progresso = nullptr;

} // namespace

Progresso &progresso()
{
    return g_progresso ? *g_progresso : g_mudo;
}

void instalarProgresso(Progresso *p)
{
    g_progresso = p;
}
