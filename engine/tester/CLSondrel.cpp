/*
 * Passes requests and answers between the main program and the account tester as short lists of
 * text lines. CLSondrel writes a request through gravarPrivado and later collects the answer;
 * lerPedido is the reading end of that request, and the resposta functions build and take apart
 * the answer. A file's existence is the signal that there is something to read, so its reader also
 * deletes it. Writers and readers must agree on the line order: result digit, type, then
 * name=value lines.
 */
#include "CLSondrel.h"

#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Mensagens.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <array>

namespace ArquivosSondrel {

QString caminhoPedido()
{
    return caminhoPrograma(QStringLiteral("input.cfg"));
}

QString caminhoResposta()
{
    return caminhoPrograma(QStringLiteral("output.cfg"));
}

// The target is replaced only by commit, so if an earlier step fails, a file already at this path
// keeps its content and the temporary one is dropped.
void gravarPrivado(const QString &caminho, const QStringList &linhas)
{
    QByteArray bytes;
    for (const QString &l : linhas)
        bytes += l.toUtf8() + "\r\n";
    QSaveFile f(caminho);
    // The temporary file is made private before the first byte (the password) goes in.
    const bool ok = f.open(QIODevice::WriteOnly) &&
                    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                    f.write(bytes) == bytes.size() && f.commit();
    if (!ok)
        throw ErroTarvimel(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                               .arg(QDir::toNativeSeparators(caminho), f.errorString()));
}

Pedido lerPedido()
{
    const QString caminho = caminhoPedido();
    if (!QFile::exists(caminho))
        return {};
    QStringList linhas;
    // A read failure is held as text so that the deletion below still happens; it is thrown again
    // afterwards.
    QString erro;
    try {
        linhas = lerArquivoTexto(caminho).linhas;
    } catch (const ErroTarvimel &e) {
        erro = e.mensagem();
    }
    // The request holds a password: it does not stay on disk once read, whatever it held.
    QFile::remove(caminho);
    if (!erro.isEmpty())
        throw ErroTarvimel(erro);

    // value(0) gives an empty string for an empty file, which fails the conversion and ends in the
    // same error as a non-numeric first line.
    bool numero = false;
    const int primeira = linhas.value(0).trimmed().toInt(&numero);
    if (!numero)
        throw ErroTarvimel(
            QStringLiteral("O pedido recebido em \"%1\" não começa por um número: ignorado.")
                .arg(QDir::toNativeSeparators(caminho)));
    Pedido p;
    if (primeira == 1) {
        p.tipo = Pedido::Tipo::Teste;
        for (qsizetype i = 1; i < linhas.size(); ++i)
            p.itens << linhas.at(i).trimmed();
    } else if (primeira == 2) {
        p.tipo = Pedido::Tipo::Fechar;
    } else {
        // Another number, such as 3, raises no error, and itens stays empty.
        p.tipo = Pedido::Tipo::Ignorado;
    }
    return p;
}

namespace {

// The name=value lines of a success response, each with the property of the account it carries.
template <typename Conta> auto camposResposta(Conta &conta)
{
    using Campo = std::pair<const char *, decltype(&conta.email)>;
    // One table serves both directions: respostaSucesso reads through the pointers of a const
    // account, contaDaResposta writes through those of a mutable one. They point into conta, so
    // the array must not outlive it.
    return std::array<Campo, 9>{{{"Servidor", &conta.ImapServidor},
                                 {"Porta", &conta.ImapPorta},
                                 {"tipoAuth", &conta.ImapTipoAutenticacao},
                                 {"TLS", &conta.ImapUsarTLS},
                                 {"versaoIP", &conta.ImapVersaoIp},
                                 {"ModoSSL", &conta.ImapModoSSL},
                                 {"MetodoSSL", &conta.ImapMetodoSSL},
                                 {"email", &conta.email},
                                 {"username", &conta.ImapNomeUsuario}}};
}

} // namespace

QStringList respostaSucesso(const CLContas &conta)
{
    QStringList r{QStringLiteral("1"), QStringLiteral("IMAP")};
    for (const auto &[nome, valor] : camposResposta(conta)) {
        // An empty setting gets no line; contaDaResposta turns the missing line back into an empty
        // string.
        if (!valor->isEmpty())
            r << QLatin1String(nome) + QLatin1Char('=') + *valor;
    }
    return r;
}

std::optional<CLContas> contaDaResposta(const QStringList &resposta)
{
    if (resposta.value(0) != QStringLiteral("1"))
        return std::nullopt;
    CLContas c;
    for (const auto &[nome, valor] : camposResposta(c))
        *valor = valorResposta(resposta, QLatin1String(nome));
    return c;
}

QString erroDaResposta(const QStringList &resposta)
{
    return resposta.value(2);
}

QStringList respostaFalha(const QString &erro)
{
    return {QStringLiteral("2"), QStringLiteral("IMAP"), QStringLiteral("Erro=") + erro};
}

QString valorResposta(const QStringList &resposta, const QString &nome)
{
    // The "=" belongs to the prefix, so a name matches only as a whole. The search starts at 2 to
    // skip the result and the type. For the name "Porta", the line "Porta=993" gives "993"; the
    // first match wins.
    const QString prefixo = nome + QLatin1Char('=');
    for (qsizetype i = 2; i < resposta.size(); ++i) {
        if (resposta.at(i).startsWith(prefixo))
            return resposta.at(i).mid(prefixo.size());
    }
    return {};
}

} // namespace ArquivosSondrel

CLSondrel::CLSondrel(QString executavel) : m_executavel(std::move(executavel))
{
    if (m_executavel.isEmpty())
        m_executavel =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sondrel"));
}

bool CLSondrel::execSondrel()
{
    qint64 pid = 0;
    if (!QProcess::startDetached(m_executavel, {}, QString(), &pid)) {
        exibirErro(QStringLiteral("Não foi possível iniciar o programa de teste de contas "
                                  "\"%1\". Verifique se ele está na pasta do Tarvimel.")
                       .arg(QDir::toNativeSeparators(m_executavel)));
        return false;
    }
    m_pid = pid;
    return true;
}

void CLSondrel::saveInputRequest(const QString &tipoTeste, const QString &email,
                                 const QString &senha)
{
    ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoPedido(),
                                   {QStringLiteral("1"), tipoTeste, email, senha});
}

bool CLSondrel::getOutputConfig(QStringList &lista)
{
    const QString caminho = ArquivosSondrel::caminhoResposta();
    if (!QFile::exists(caminho))
        return false;
    // Read before the deletion, so a read error reaches the caller with the file still in place.
    lista = lerArquivoTexto(caminho).linhas;
    bombear();
    QThread::msleep(200);
    QFile::remove(caminho);
    return true;
}

void CLSondrel::closeSondrel()
{
    // This replaces a request not read yet, so a test still waiting in the file gives way to the
    // close.
    ArquivosSondrel::gravarPrivado(ArquivosSondrel::caminhoPedido(), {QStringLiteral("2")});
}
