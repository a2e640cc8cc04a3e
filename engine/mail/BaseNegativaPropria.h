#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class TdtmPrincipal;

// The user's part of the negative base as the messages window shows and edits it: the columns
// of its grid, what each filter shows, the counters above it, the entries typed by hand.
namespace BaseNegativaPropria {

// Titles of the visible columns of TdtmPrincipal::camposEmailsInvalidosProprios, in order.
QStringList titulos();
// The error types of the ticked filters (none ticked: every row).
QList<int> tiposFiltrados(bool permanentes, bool relativos, bool descadastrados);
// The rows of those types, one value per visible column: a null value reads as an empty
// text, a column the query lacks as an invalid value (the cell stays empty).
QList<QVariantList> linhas(TdtmPrincipal &dtm, const QList<int> &tipos);

// The counts of ServicoSync::qtdEmailsOnline: a "seu=N" line is the user's, any other the
// online base's; the last line of each wins.
struct Contadores {
    std::optional<qint64> seu;
    std::optional<qint64> online;
};
Contadores contadores(const QStringList &qtdEmailsOnline);

// Adds an unsubscribe request typed by the user, normalised and dated today; false (nothing
// done) when, trimmed, it is shorter than ChecagemRetornos::kMinDescadastramento. Throws what the
// database throws (an address already there, too).
bool incluirDescadastramento(TdtmPrincipal &dtm, const QString &email);

} // namespace BaseNegativaPropria
