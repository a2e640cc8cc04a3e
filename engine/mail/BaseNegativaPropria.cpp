/*
 * Turns the stored invalid addresses of the user into grid content and adds entries typed by hand.
 * The titles and the row values both walk the same field list and keep its visible fields, so they
 * line up column by column. Filters become a list of type codes that is passed to the database
 * query.
 */
#include "BaseNegativaPropria.h"

#include "ChecagemRetornos.h"
#include "ClassificacaoRetorno.h"
#include "base/Ambiente.h"
#include "storage/TdtmPrincipal.h"
#include "validation/FilterChain.h"

namespace BaseNegativaPropria {

QStringList titulos()
{
    QStringList t;
    for (const auto &c : TdtmPrincipal::camposEmailsInvalidosProprios()) {
        if (c.visivel)
            t << c.titulo;
    }
    return t;
}

QList<int> tiposFiltrados(bool permanentes, bool relativos, bool descadastrados)
{
    QList<int> tipos;
    if (permanentes)
        tipos << ClassificacaoRetorno::kPermanente;
    if (relativos)
        tipos << ClassificacaoRetorno::kTemporario;
    if (descadastrados)
        tipos << ClassificacaoRetorno::kDescadastramento;
    return tipos;
}

QList<QVariantList> linhas(TdtmPrincipal &dtm, const QList<int> &tipos)
{
    const TdtmPrincipal::ResultadoConsulta r = dtm.consultarEmailsInvalidosProprios(tipos);
    QList<int> colunas;
    for (const auto &c : TdtmPrincipal::camposEmailsInvalidosProprios()) {
        // The position is looked up once per field instead of once per row. indexOf gives -1 for a
        // field absent from the result, and the entry is kept so that later values stay under
        // their titles.
        if (c.visivel)
            colunas << int(r.colunas.indexOf(c.campo));
    }
    QList<QVariantList> linhas;
    linhas.reserve(r.linhas.size());
    for (const QVariantList &linha : r.linhas) {
        QVariantList l;
        for (const int c : colunas) {
            if (c < 0)
                l << QVariant();
            else
                l << (linha[c].isNull() ? QVariant(QString()) : linha[c]);
        }
        linhas << l;
    }
    return linhas;
}

Contadores contadores(const QStringList &qtdEmailsOnline)
{
    Contadores c;
    for (const QString &l : qtdEmailsOnline) {
        // "seu=12" gives 12; a line without "=" or without a valid number after it counts as 0.
        const qint64 n = l.section(u'=', 1).toLongLong();
        (l.startsWith(QLatin1String("seu=")) ? c.seu : c.online) = n;
    }
    return c;
}

bool incluirDescadastramento(TdtmPrincipal &dtm, const QString &email)
{
    // Measured after trimming: a line break or spaces around the answer are not characters of
    // the address.
    const QString normal = FilterChain::normalizar(email);
    if (normal.size() < ChecagemRetornos::kMinDescadastramento)
        return false;
    dtm.inserirDescadastramentoManual(normal, hoje());
    return true;
}

} // namespace BaseNegativaPropria
