#pragma once

#include <QString>
#include <QStringList>

class EditorLista;
class ListGrid;

// Exclusion and suppression lists of the list editor.

// Removes from the current grid the rows whose value in the column is found in the files,
// one file after the other. Only paths holding ".txt" or ".csv" (as written) are used. A file
// of one column is looked up ignoring case; a file of several columns is searched as one text,
// case counting, after a warning. The surviving rows come back through the text parser, sorted
// by their text, with rows equal but for case collapsed.
void exclusaoAvancada(EditorLista &editor, int coluna, const QStringList &arquivos);

struct ParametrosSeletiva {
    int maximo = 5;
    QStringList termos{QStringLiteral("contato@")};
    bool ignorarGratuitos = true;
};

// The parameters as typed on the optimisation page: the maximum (trimmed) must be a whole
// number, else ErroTarvimel says so; the terms are the lines of the trimmed memo.
ParametrosSeletiva lerParametrosSeletiva(const QString &maximo, const QString &termos,
                                         bool ignorarGratuitos);

// The free webmail providers the optimisation spares, each "@" + domain.
const QStringList &provedoresGratuitos();
bool ehProvedorGratuito(const QString &email);

enum class ResultadoSeletiva { Concluida, ColunaInvalida, Cancelada };
// Keeps at most `maximo` addresses of each domain (column "#dominio", filled first), those
// holding a priority term first, sparing the free providers when asked; then sorts by the
// second column, descending. Column 0 must be titled "email" or "emails" (else an error and
// nothing changes). A cancel during the walk removes nothing.
ResultadoSeletiva exclusaoSeletiva(ListGrid &grid, const ParametrosSeletiva &parametros);
