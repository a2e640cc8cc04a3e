/*
 * Reads and writes the mail accounts through the connection's cached statements, with values bound
 * as parameters. Rows are changed by id_conta, while a full account is read by its address. The
 * only state held here is the id of the chosen account, which lives in memory and is checked
 * against the table each time it is asked for. Table names appear in several spellings, which
 * SQLite treats as the same.
 */
#include "TabelaContas.h"

#include "ComandoBanco.h"

#include <sqlcipher/sqlite3.h>

// The address must match exactly, case included, as the column has SQLite's default collation.
// Neither id_conta nor conta_ativa is copied to the result, so an inactive account is read like an
// active one.
std::optional<CLContas> TabelaContas::lerConta(const QString &email)
{
    ComandoBanco c = m_banco.comando(QStringLiteral("SELECT * FROM TBCONTAS WHERE EMAIL = :EMAIL"));
    c.ligar(":EMAIL", email);
    if (!c.passo())
        return std::nullopt;
    sqlite3_stmt *s = c.stmt();
    // Finds the column by name, ignoring case, so the result does not depend on the column order
    // behind SELECT *. A column that is absent or NULL gives a null string.
    const auto texto = [s](const char *coluna) {
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            if (qstricmp(sqlite3_column_name(s, i), coluna) == 0)
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                         sqlite3_column_bytes(s, i));
        }
        return QString();
    };
    CLContas conta;
    conta.email = texto("email");
    conta.senha = texto("senha");
    conta.descricao = texto("descricao");
    conta.ImapServidor = texto("servidor");
    conta.ImapPorta = texto("porta");
    conta.ImapNomeUsuario = texto("nome_usuario");
    conta.ImapUsarTLS = texto("usar_tls");
    conta.ImapTipoAutenticacao = texto("tipo_autenticacao");
    conta.ImapVersaoIp = texto("versao_ip");
    conta.ImapModoSSL = texto("modo_ssl");
    conta.ImapMetodoSSL = texto("metodo_ssl");
    return conta;
}

// Binds the ten parameters that the INSERT and the UPDATE share; the names must be the same in
// both statements. The caller binds :id_conta itself.
void TabelaContas::ligarConta(ComandoBanco &c, const CLContas &conta)
{
    c.ligar(":email", conta.email);
    c.ligar(":senha", conta.senha);
    c.ligar(":servidor", conta.ImapServidor);
    c.ligar(":nome_usuario", conta.ImapNomeUsuario);
    c.ligar(":tipo_autenticacao", conta.ImapTipoAutenticacao);
    c.ligar(":usar_tls", conta.ImapUsarTLS);
    c.ligar(":versao_ip", conta.ImapVersaoIp);
    c.ligar(":modo_ssl", conta.ImapModoSSL);
    c.ligar(":metodo_ssl", conta.ImapMetodoSSL);
    c.ligar(":porta", conta.ImapPorta);
}

// The caller chooses the id, which must not be in use as it is the primary key. Columns not named
// here, such as descricao and inbox_folder, stay NULL.
void TabelaContas::inserirConta(qint64 idConta, const CLContas &conta)
{
    ComandoBanco c = m_banco.comando(QStringLiteral(
        "INSERT INTO tbContas (id_conta, conta_ativa, email, senha, servidor, nome_usuario, "
        "tipo_autenticacao, usar_tls, versao_ip, modo_ssl, metodo_ssl, porta) VALUES "
        "(:id_conta, :conta_ativa, :email, :senha, :servidor, :nome_usuario, :tipo_autenticacao, "
        ":usar_tls, :versao_ip, :modo_ssl, :metodo_ssl, :porta)"));
    c.ligar(":id_conta", idConta);
    c.ligar(":conta_ativa", true);
    ligarConta(c, conta);
    // An INSERT returns no rows, so the loop body stays empty: stepping is what runs the
    // statement.
    while (c.passo()) {
    }
}

// Finds the row by id, so the address itself can change. The active flag is kept, and an id
// without a row changes nothing.
void TabelaContas::atualizarConta(qint64 idConta, const CLContas &conta)
{
    ComandoBanco c = m_banco.comando(
        QStringLiteral("UPDATE tbContas SET email = :email, senha = :senha, servidor = :servidor, "
                       "nome_usuario = :nome_usuario, tipo_autenticacao = :tipo_autenticacao, "
                       "usar_tls = :usar_tls, versao_ip = :versao_ip, modo_ssl = :modo_ssl, "
                       "metodo_ssl = :metodo_ssl, porta = :porta WHERE id_conta = :id_conta"));
    c.ligar(":id_conta", idConta);
    ligarConta(c, conta);
    while (c.passo()) {
    }
}

// Accepts any id; whether the account exists is checked in contaSelecionada.
void TabelaContas::selecionarConta(qint64 idConta)
{
    m_contaSelecionada = idConta;
}

std::optional<qint64> TabelaContas::contaSelecionada()
{
    // The chosen row may be gone, since excluirConta does not clear the choice. With accounts 3
    // and 7, choosing 7 and deleting it makes this return 3.
    if (m_contaSelecionada) {
        ComandoBanco c =
            m_banco.comando(QStringLiteral("SELECT id_conta FROM tbContas WHERE id_conta = :id"));
        c.ligar(":id", *m_contaSelecionada);
        if (c.passo())
            return m_contaSelecionada;
    }
    // Like a freshly opened list, whose current row is its first.
    ComandoBanco c =
        m_banco.comando(QStringLiteral("SELECT id_conta FROM tbcontas order by email LIMIT 1"));
    if (c.passo())
        return c.inteiro(0);
    return std::nullopt;
}

// Sets the flag that contasAtivas filters on; the selection is not affected.
void TabelaContas::definirContaAtiva(qint64 idConta, bool ativa)
{
    ComandoBanco c = m_banco.comando(
        QStringLiteral("UPDATE tbContas SET conta_ativa = :ativa WHERE id_conta = :id_conta"));
    c.ligar(":ativa", ativa);
    c.ligar(":id_conta", idConta);
    while (c.passo()) {
    }
}

void TabelaContas::excluirConta(qint64 idConta)
{
    ComandoBanco c =
        m_banco.comando(QStringLiteral("DELETE FROM tbContas WHERE id_conta = :id_conta"));
    c.ligar(":id_conta", idConta);
    while (c.passo()) {
    }
}

// A row whose conta_ativa is NULL is left out, because the comparison with 1 is then not true.
QStringList TabelaContas::contasAtivas()
{
    ComandoBanco c = m_banco.comando(
        QStringLiteral("SELECT email FROM tbcontas WHERE conta_ativa = 1 order by email"));
    QStringList emails;
    sqlite3_stmt *s = c.stmt();
    while (c.passo())
        emails << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                    sqlite3_column_bytes(s, 0));
    return emails;
}

// Returns each column of each account, inactive ones and the senha column included.
ConexaoBanco::ResultadoConsulta TabelaContas::consultarContas()
{
    return m_banco.consultar(QStringLiteral("SELECT * FROM tbcontas order by email"));
}
