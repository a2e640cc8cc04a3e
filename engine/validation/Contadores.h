#pragma once

#include <QString>
#include <array>
#include <functional>

// The fourteen counters of a validation, in the order the validation window lists them.
enum class Contador : int {
    TotalOriginal,
    Processados,
    TotalInvalidos,
    TotalFinal,
    Repetidos,
    Sintaxe,
    Regras,
    Armadilhas,
    Internacional,
    Empirico,
    NomesRaros,
    TesteMx,
    EmailsInvalidos,
    Bases,
};
inline constexpr int kQtdContadores = 14;

// The counts of a validation. A counter may be "indefinido" (a bulk run does not know its
// total); incrementing it then leaves it so.
class ContadoresValidacao {
public:
    static constexpr qint64 kIndefinido = -1;

    void zerar();
    void incrementar(Contador c);
    void definir(Contador c, qint64 valor);
    qint64 valor(Contador c) const { return m_valores[std::size_t(c)]; }
    // The caption a window shows: "#,##0", or "indefinido".
    QString legenda(Contador c) const;
    // Object name of the label that shows the counter ("lbTotalFinal").
    static QString nomeRotulo(Contador c);

    // Called after every change of a counter.
    std::function<void(Contador)> aoMudar;

private:
    std::array<qint64, kQtdContadores> m_valores{};
};
