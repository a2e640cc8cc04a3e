#pragma once

#include <QString>
#include <optional>

class TdtmPrincipal;

// The options of the messages window as config.txt keeps them (the ChecagemRetornos::kCheck*
// settings) and its deletion rules (the subject and body lists).
struct OpcoesChecagem {
    std::optional<int> tempo; // item of ChecagemRetornos::itensTempo()
    std::optional<QString> maximo;
    std::optional<int> dias; // item of ChecagemRetornos::itensDias()
    std::optional<bool> apagar;
    std::optional<QString> emailDescadastramento;
    QString assuntos; // one rule a line
    QString corpo;

    // The settings are read in their order and the first one missing or unreadable ends the
    // reading: it and those after it stay unset. The maximum is the exception: missing or
    // empty, it reads as "0" (no limit) and the reading goes on. The rules come trimmed.
    static OpcoesChecagem ler(const TdtmPrincipal &dtm);
    // Writes the settings that are set (an empty maximum as "0"), the rules, and saves config.txt;
    // throws what the database throws.
    void gravar(TdtmPrincipal &dtm) const;
};
