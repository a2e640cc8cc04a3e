// The IMAP side of an account: kept apart from the account store so that programs that only
// test a server (sondrel) do not bring in the database.
#include "NegConta.h"

#include "ProvedoresImap.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "net/ClienteImap.h"

namespace {

QString conselhoProvedor(const QString &provedor, const QString &pagina)
{
    return QStringLiteral("Erro: Para usar aplicativos de terceiros com sua cota do %1, é "
                          "necessário autorizar o acesso de \"aplicativos menos seguros\" em sua "
                          "conta. Clique no botão \"OK\" para abrir a página onde essa "
                          "configuração é feita, ou acesse %2")
        .arg(provedor, pagina);
}

} // namespace

// Writes straight into the client's own configuration, so it must run before conectar. The texts
// are compared exactly, accents and letter case included. When the port is refused the server has
// already been replaced, while the port and everything after it keep their former values.
void NegConta::configMailComponents(ClienteImap &imap, const QString &UserName,
                                    const QString &Password, const QString &servidor,
                                    const QString &porta, const QString &tipoAuth,
                                    const QString &TLS, const QString &versaoIP,
                                    const QString &ModoSSL, const QString &MetodoSSL)
{
    using C = ConfiguracaoImap;
    C &c = imap.configuracao();
    c.servidor = servidor;
    bool ok = false;
    // " 993 " reads as 993; an empty text or "99a" leaves ok false.
    const int numero = porta.trimmed().toInt(&ok);
    if (!ok)
        throw ErroTarvimel(QStringLiteral("\"%1\" não é um número de porta válido.").arg(porta));
    c.porta = numero;
    c.usuario = UserName;
    c.senha = Password;
    // This setting has no third outcome: only the exact "Padrão" gives Login, and any other text
    // gives Sasl.
    c.autenticacao =
        tipoAuth == QStringLiteral("Padrão") ? C::Autenticacao::Login : C::Autenticacao::Sasl;

    // None of these chains ends in a plain else, so an unknown text keeps what the client had.
    if (TLS == QStringLiteral("Sem suporte a TLS"))
        c.tls = C::Tls::Nenhum;
    else if (TLS == QStringLiteral("TLS implícito"))
        c.tls = C::Tls::Implicito;
    else if (TLS == QStringLiteral("TLS requerido"))
        c.tls = C::Tls::Requerido;
    else if (TLS == QStringLiteral("TLS explícito"))
        c.tls = C::Tls::Explicito;

    if (versaoIP == QStringLiteral("IPV4"))
        c.versaoIp = C::VersaoIp::V4;
    else if (versaoIP == QStringLiteral("IPV6"))
        c.versaoIp = C::VersaoIp::V6;

    if (ModoSSL == QStringLiteral("Não definido"))
        c.modoSsl = C::ModoSsl::NaoDefinido;
    else if (ModoSSL == QStringLiteral("Cliente e Servidor"))
        c.modoSsl = C::ModoSsl::ClienteServidor;
    else if (ModoSSL == QStringLiteral("Cliente"))
        c.modoSsl = C::ModoSsl::Cliente;
    else if (ModoSSL == QStringLiteral("Servidor"))
        c.modoSsl = C::ModoSsl::Servidor;

    if (MetodoSSL == QStringLiteral("TLSv1"))
        c.versaoTls = C::VersaoTls::V1_0;
    else if (MetodoSSL == QStringLiteral("TLSv1_1"))
        c.versaoTls = C::VersaoTls::V1_1;
    else if (MetodoSSL == QStringLiteral("TLSv1_2"))
        c.versaoTls = C::VersaoTls::V1_2;
    else if (MetodoSSL == QStringLiteral("SSLv23")) {
        // "Any version" in OpenSSL's old naming: what the library negotiates by itself.
        c.versaoTls = C::VersaoTls::Padrao;
    } else if (MetodoSSL == QStringLiteral("SSLv2") || MetodoSSL == QStringLiteral("SSLv3")) {
        // The connection still goes ahead, with a note to the client instead of an error.
        c.versaoTls = C::VersaoTls::Padrao;
        imap.anotar(QStringLiteral("O método SSL \"%1\" não existe mais no OpenSSL; a conexão "
                                   "usa as versões de TLS padrão da biblioteca.")
                        .arg(MetodoSSL));
    }
}

void NegConta::configMailComponents(ClienteImap &imap, const CLContas &conta)
{
    // All nine arguments are QString, so two of them swapped would still compile; keep the order
    // of the declaration.
    configMailComponents(imap, conta.ImapNomeUsuario, conta.senha, conta.ImapServidor,
                         conta.ImapPorta, conta.ImapTipoAutenticacao, conta.ImapUsarTLS,
                         conta.ImapVersaoIp, conta.ImapModoSSL, conta.ImapMetodoSSL);
}

QString NegConta::ImapConnect(ClienteImap &imap, const CLContas &conta, bool silent)
{
    // Turns the exception of a failed login into text, so callers test for an empty string instead
    // of catching.
    try {
        imap.conectar();
        return {};
    } catch (const std::exception &e) {
        return mensagemDeLogin(textoDoErro(e), conta, silent);
    }
}

QString NegConta::mensagemDeLogin(const QString &mensagem, const CLContas &conta, bool silent)
{
    // Returns before any page can be opened, which is what SessaoConta relies on when it logs in
    // without the user.
    if (silent)
        return QStringLiteral("Erro: ") + mensagem;
    // Tested before "ALERT", so a message carrying both gets the password advice. Letter case
    // counts: "Login failed" matches, "LOGIN FAILED" does not.
    if (mensagem.contains(QStringLiteral("AUTHENTICATIONFAIL")) ||
        mensagem.contains(QStringLiteral("failed"))) {
        // The login name decides here, not the account's address or server.
        if (conta.ImapNomeUsuario.toLower().contains(QStringLiteral("yahoo"))) {
            const QString pagina = paginaSegurancaYahoo();
            abrirNoDesktop(pagina);
            return conselhoProvedor(QStringLiteral("Yahoo"), pagina);
        }
        return QStringLiteral("Erro: Verifique se digitou o e-mail e a senha corretamente.");
    }
    if (mensagem.contains(QStringLiteral("ALERT"))) {
        const QString pagina = paginaAppsGmail();
        abrirNoDesktop(pagina);
        return conselhoProvedor(QStringLiteral("Gmail"), pagina);
    }
    return QStringLiteral("Erro: ") + mensagem;
}

int NegConta::getFolderQtd(ClienteImap &imap, const QString &pasta)
{
    return imap.selecionar(pasta);
}

bool NegConta::deleteByMsgID(ClienteImap &imap, const QString &uid)
{
    bool ok = false;
    const qint64 numero = uid.trimmed().toLongLong(&ok);
    // IMAP UIDs start at 1, so zero and negative numbers are refused without asking the server.
    // The scan passes 0 when it could not learn a message's UID.
    if (!ok || numero <= 0)
        return false;
    // The message is only flagged here; in IMAP it leaves the folder when the folder is expunged.
    imap.marcarApagada(numero);
    return true;
}
