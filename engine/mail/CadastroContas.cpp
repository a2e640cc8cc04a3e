/*
 * Prepares, checks and tests the settings of a mail account and supplies the texts shown around
 * them. A provider's preset, or the generic one, fills a new configuration, which
 * faltaConfiguracao can check before testarLogin tries the stored account.
 */
#include "CadastroContas.h"

#include "NegConta.h"
#include "ProvedoresImap.h"
#include "base/Erro.h"
#include "net/ClienteImap.h"

namespace CadastroContas {

QString textoAjuda()
{
    return QStringLiteral(
        "Contas de e-mail \n\nO Tarvimel pode checar suas contas de e-mail para identificar "
        "mensagens de erro retornadas quando o e-mail de destino não existe ou tem algum "
        "outro problema. \n\nIsso permitirá que validações futuras descartem com segurança "
        "esses e-mails inválidos que foram identificados.");
}

CLContas configuracaoAutomatica(const QString &email)
{
    const QString e = email.toLower();
    CLContas c;
    // The user name is set after the preset, so nothing the preset writes can replace it.
    aplicarPreset(presetProvedor(e).value_or(presetGenerico()), c);
    c.ImapNomeUsuario = e;
    return c;
}

bool faltaConfiguracao(const CLContas &conta)
{
    return conta.ImapServidor.isEmpty() || conta.ImapPorta.isEmpty() ||
           conta.ImapNomeUsuario.isEmpty();
}

QString testarLogin(NegConta &neg, const QString &email)
{
    // This text remains when no account is stored for the address; otherwise the result of
    // ImapConnect replaces it.
    QString erro = QStringLiteral("Erro");
    try {
        if (const std::optional<CLContas> conta = neg.getConta(email)) {
            ClienteImap imap;
            NegConta::configMailComponents(imap, *conta);
            erro = NegConta::ImapConnect(imap, *conta, false);
            imap.desconectar();
        }
    } catch (const std::exception &e) {
        // A failure while reading the account or connecting becomes the returned text, so callers
        // need not catch std::exception.
        erro = textoDoErro(e);
    }
    return erro;
}

std::optional<AvisoProvedor> avisoAcessoMenosSeguro(const QString &email)
{
    QString provedor, pagina;
    if (noDominio(email, DominiosProvedor::gmail)) {
        provedor = QStringLiteral("Gmail");
        pagina = paginaAppsGmail();
    } else if (noDominio(email, DominiosProvedor::yahoo)) {
        provedor = QStringLiteral("Yahoo");
        pagina = paginaSegurancaYahoo();
    }
    // Addresses outside the two provider domains leave the name empty and get no notice.
    if (provedor.isEmpty())
        return std::nullopt;
    return AvisoProvedor{
        QStringLiteral("Atenção: para poder trabalhar com contas do %1, é necessário ativar o "
                       "acesso a aplicativos menos seguros, senão o Tarvimel e alguns outros "
                       "clientes de e-mail não conseguirão acessar sua conta. Clique no botão "
                       "\"Ok\" para acessar esta configuração")
            .arg(provedor),
        pagina};
}

} // namespace CadastroContas
