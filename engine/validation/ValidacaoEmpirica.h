#pragma once

#include "FilterChain.h"

#include <QChar>
#include <QString>

// Counters over a normalised address. Each returns its figure and leaves in `gErro` the
// detail text that names it, replacing what was there.

// Occurrences of `c` in the whole address; detail e.g. `4ocorrências do caractere "_"`.
int contarCaractere(const QString &email, QChar c, QString &gErro);

// The longest runs over the whole address, domain included. An address without any
// character of the kind counts 1.
int maiorSequenciaNumeros(const QString &email, QString &gErro);
int maiorSequenciaConsoantes(const QString &email, QString &gErro);
int maiorSequenciaVogais(const QString &email, QString &gErro);
// Identical characters in a row, whatever the character.
int maiorSequenciaIguais(const QString &email, QString &gErro);

// The pattern checks: "não" when the address looks ordinary, else the text of the first
// pattern that fires.
QString EhInvalidoFiltroEmpirico(const QString &email);

// Rejects addresses that real people rarely have: too many separators, long runs of one
// kind of character, leading "__" or "_-_", and (with `comPadroes`, in the grid run) the
// pattern checks. On a rejection `gErro` holds the reason.
class ValidacaoEmpirica final : public FiltroEmpirico {
public:
    bool rejeita(const QString &email, bool comPadroes, QString &gErro) override;
};
