/*
 * Supplies the connection settings of known mail providers and recognises their addresses.
 * presetProvedor or presetGenerico builds a preset, and aplicarPreset copies it into an account.
 * Server hosts and help pages pass through ajuste, so an installation can replace them.
 */
#include "ProvedoresImap.h"

#include "base/AjustesInstalacao.h"
#include "base/Erro.h"

namespace {

// A value that is blank after trimming, or a read that throws ErroTarvimel, gives the built-in
// default, so these settings cannot stop an account from being set up. Other exceptions pass
// through.
QString ajuste(const char *chave, const char *padrao)
{
    try {
        const QString v = AjustesInstalacao::valor(QStringLiteral("imap"), QLatin1String(chave),
                                                   QLatin1String(padrao))
                              .trimmed();
        return v.isEmpty() ? QLatin1String(padrao) : v;
    } catch (const ErroTarvimel &) {
        return QLatin1String(padrao);
    }
}

PresetImap preset(const char *chaveServidor, const char *servidorPadrao, const char *porta,
                  const char *tipoAuth, const char *tls, const char *versaoIp)
{
    // The authentication and TLS texts hold accented letters and need fromUtf8; read as Latin-1,
    // "Padrão" would no longer equal the text configMailComponents compares with.
    return {ajuste(chaveServidor, servidorPadrao),
            QLatin1String(porta),
            QString::fromUtf8(tipoAuth),
            QString::fromUtf8(tls),
            QLatin1String(versaoIp),
            QStringLiteral("Não definido"),
            QStringLiteral("TLSv1")};
}

} // namespace

std::optional<PresetImap> presetProvedor(const QString &email)
{
    const QString e = email.toLower();
    const auto tem = [&e](const char *parte) { return e.contains(QLatin1String(parte)); };
    if (tem("@globo."))
        return preset("servidor_globo", "imap.globo.com", "993", "SASL", "TLS implícito", "IPV6");
    if (tem("@yahoo."))
        return preset("servidor_yahoo", "imap.mail.yahoo.com", "993", "Padrão", "TLS implícito",
                      "IPV4");
    if (tem("@gmail."))
        return preset("servidor_gmail", "imap.gmail.com", "143", "Padrão", "TLS implícito", "IPV4");
    if (tem("@bol."))
        return preset("servidor_bol", "imap.bol.com.br", "993", "Padrão", "Sem suporte a TLS",
                      "IPV4");
    // Three domains share one setting, so replacing servidor_outlook changes the host for all of
    // them.
    if (tem("@hotmail.") || tem("@outlook.") || tem("@msn."))
        return preset("servidor_outlook", "outlook.office365.com", "993", "Padrão", "TLS implícito",
                      "IPV4");
    return std::nullopt;
}

PresetImap presetGenerico()
{
    return {QString(),
            QStringLiteral("143"),
            QStringLiteral("Padrão"),
            QStringLiteral("TLS implícito"),
            QStringLiteral("IPV4"),
            QStringLiteral("Não definido"),
            QStringLiteral("TLSv1")};
}

void aplicarPreset(const PresetImap &p, CLContas &conta)
{
    // Replaces whatever connection settings the account had, even with the empty server of
    // presetGenerico.
    conta.ImapServidor = p.servidor;
    conta.ImapPorta = p.porta;
    conta.ImapTipoAutenticacao = p.tipoAuth;
    conta.ImapUsarTLS = p.tls;
    conta.ImapVersaoIp = p.versaoIp;
    conta.ImapModoSSL = p.modoSsl;
    conta.ImapMetodoSSL = p.metodoSsl;
}

bool noDominio(const QString &email, const char16_t *dominio)
{
    // Only the address is lowered, so the domain must be given in lower case.
    return email.toLower().contains(QLatin1Char('@') + QString::fromUtf16(dominio));
}

bool configuravelAutomaticamente(const QString &email)
{
    const QString e = email.toLower();
    for (const char *p : {"@gmail", "@yahoo", "@outlook", "@hotmail", "@msn", "@bol"}) {
        if (e.contains(QLatin1String(p)))
            return true;
    }
    return noDominio(e, DominiosProvedor::globo);
}

QString paginaSegurancaYahoo()
{
    return ajuste("pagina_yahoo", "https://login.yahoo.com/account/security");
}

QString paginaAppsGmail()
{
    return ajuste("pagina_gmail", "https://myaccount.google.com/lesssecureapps");
}
