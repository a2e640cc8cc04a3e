/*
 * Moves the options between the configuration held by TdtmPrincipal and the fields of
 * OpcoesChecagem. Both directions work on optional values: what ler could not read stays unset,
 * and gravar skips it, so the stored setting is not overwritten by a guess. The rule lists travel
 * as one text with a line for each rule.
 */
#include "OpcoesChecagem.h"

#include "ChecagemRetornos.h"
#include "storage/TdtmPrincipal.h"

namespace {

QString juntarAparadas(const QStringList &l)
{
    QStringList r;
    for (const QString &s : l)
        r << s.trimmed();
    return r.join(u'\n');
}

// An empty maximum is no limit, as the scan takes it; written as the field's "0" so that the
// setting is kept (an empty value would remove its line and end the reading there).
QString maximoOuSemLimite(const QString &maximo)
{
    return maximo.trimmed().isEmpty() ? QStringLiteral("0") : maximo;
}

} // namespace

OpcoesChecagem OpcoesChecagem::ler(const TdtmPrincipal &dtm)
{
    const auto valor = [&dtm](QLatin1String nome) -> std::optional<QString> {
        QString v = dtm.valorConfig(nome);
        // An empty value counts as missing, so it ends the reading too.
        if (v.isEmpty())
            return std::nullopt;
        return v;
    };
    const auto item = [&valor](QLatin1String nome, const QStringList &itens) -> std::optional<int> {
        const std::optional<QString> v = valor(nome);
        bool ok = false;
        const int i = v ? v->toInt(&ok) : 0;
        // With five items "4" is accepted, while "5", "-1" and "x" give none. A missing value
        // leaves ok false and fails the same test.
        if (!ok || i < 0 || i >= itens.size())
            return std::nullopt;
        return i;
    };
    OpcoesChecagem o;
    o.assuntos = juntarAparadas(dtm.gConfigSubject);
    o.corpo = juntarAparadas(dtm.gConfigBody);
    o.tempo = item(ChecagemRetornos::kCheckMinutes, ChecagemRetornos::itensTempo());
    if (!o.tempo)
        return o;
    // Read without valor, so a missing maximum does not end the reading.
    o.maximo = maximoOuSemLimite(dtm.valorConfig(ChecagemRetornos::kCheckMax));
    o.dias = item(ChecagemRetornos::kCheckDays, ChecagemRetornos::itensDias());
    if (!o.dias)
        return o;
    const std::optional<QString> apagar = valor(ChecagemRetornos::kCheckDelete);
    if (!apagar)
        return o;
    // Any other text that is not empty means false; gravar writes "-1" or "0".
    o.apagar = *apagar == QLatin1String("-1");
    o.emailDescadastramento = valor(ChecagemRetornos::kCheckUnsubscribe);
    return o;
}

void OpcoesChecagem::gravar(TdtmPrincipal &dtm) const
{
    if (tempo)
        dtm.definirConfig(ChecagemRetornos::kCheckMinutes, QString::number(*tempo));
    if (maximo)
        dtm.definirConfig(ChecagemRetornos::kCheckMax, maximoOuSemLimite(*maximo));
    if (dias)
        dtm.definirConfig(ChecagemRetornos::kCheckDays, QString::number(*dias));
    if (apagar)
        dtm.definirConfig(ChecagemRetornos::kCheckDelete,
                          *apagar ? QStringLiteral("-1") : QStringLiteral("0"));
    if (emailDescadastramento)
        dtm.definirConfig(ChecagemRetornos::kCheckUnsubscribe, *emailDescadastramento);
    // Blank lines are kept: "a", an empty line and "b" give three entries.
    dtm.gConfigSubject = assuntos.split(u'\n');
    dtm.gConfigBody = corpo.split(u'\n');
    dtm.saveConfig();
}
