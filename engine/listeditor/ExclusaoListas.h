#pragma once

#include <QString>
#include <QStringList>

class EditorLista;
class ListGrid;

// Exclusion and suppression lists of the list editor.

// Removes from the current grid the rows whose value in the column (trimmed) is a whole field
// of the files, ignoring case, one file after the other. Only paths holding ".txt" or ".csv"
// (as written) are used. A file's delimiter is judged from all its lines; a file of several
// columns gives a warning first. The rows that stay keep their cells exactly, sorted by their
// text, rows equal but for case once. A file that matches no row leaves the list as it was
// and says so.
void exclusaoAvancada(EditorLista &editor, int coluna, const QStringList &arquivos);

struct ParametrosSeletiva {
    int maximo = 5;
    QStringList termos{QStringLiteral("contato@")};
    bool ignorarGratuitos = true;
};

// The parameters as typed on the optimisation page: the maximum (trimmed) must be a whole
// number of 1 or more, else ErroTarvimel says so; the terms are the lines of the trimmed memo.
ParametrosSeletiva lerParametrosSeletiva(const QString &maximo, const QString &termos,
                                         bool ignorarGratuitos);

// The free webmail providers the optimisation spares, each "@" + domain.
const QStringList &provedoresGratuitos();
bool ehProvedorGratuito(const QString &email);

enum class ResultadoSeletiva { Concluida, ColunaInvalida, Cancelada };
// Keeps at most `maximo` addresses of each domain (column "#dominio", filled first; domains
// compared ignoring case), those holding a priority term first, sparing the free providers
// when asked; then sorts by the second column, descending. Column 0 must be titled "email",
// "emails", "e-mail" or "e-mails", in any case (else an error and nothing changes). A cancel
// during the walk removes nothing.
ResultadoSeletiva exclusaoSeletiva(ListGrid &grid, const ParametrosSeletiva &parametros);
