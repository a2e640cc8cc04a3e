#pragma once

#include "net/DnsMxCheck.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <deque>
#include <memory>

// Asks DNS for the MX records of domains before the chain reaches them, keeping up to
// `simultaneas` queries in flight on one channel. It only finds verdicts out: storing,
// queueing and counting stay with the MX test, at the moment the chain reaches the address.
class ResolvedorAntecipado {
public:
    explicit ResolvedorAntecipado(int simultaneas);
    ~ResolvedorAntecipado();
    ResolvedorAntecipado(const ResolvedorAntecipado &) = delete;
    ResolvedorAntecipado &operator=(const ResolvedorAntecipado &) = delete;

    // A domain the chain will probably reach later; asked as soon as a place is free.
    void antecipar(const QString &dominio);
    // Takes in the answers that came and sends waiting domains into the free places, without
    // waiting.
    void avancar();
    // The verdict for `dominio`: the one found ahead, or the answer of its query in flight, or
    // of a query sent now, ahead of every waiting domain. The resolver forgets it then.
    ResultadoMx resolver(const QString &dominio);

    int simultaneas() const { return m_simultaneas; }
    // The most queries that were in flight at once.
    int maximoEmVoo() const { return m_maximoEmVoo; }

private:
    void colher();
    void preencher();
    void enviar(const QString &dominio);

    int m_simultaneas;
    int m_maximoEmVoo = 0;
    std::unique_ptr<ConsultasMx> m_consultas; // opened at the first query
    std::deque<QString> m_fila;               // may hold domains sent meanwhile: skipped
    QSet<QString> m_naFila;
    QSet<QString> m_emVoo;
    QHash<QString, ResultadoMx> m_prontos;
};
