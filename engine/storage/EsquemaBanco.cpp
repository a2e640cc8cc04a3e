/*
 * Holds the database layout as one constant list of tables and columns, and derives everything
 * else from it. At creation time each entry is turned into a CREATE TABLE statement, the two
 * domain tables also get a date index, and two triggers on the negative base are added last, since
 * a trigger needs its table to exist. The name look-ups search constant lists and hand back the
 * constant's spelling instead of the caller's text. Nothing here changes after first use, and
 * creation needs an open connection.
 */
#include "EsquemaBanco.h"

#include "ConexaoBanco.h"
#include "base/Erro.h"

#include <QStringList>
#include <sqlcipher/sqlite3.h>

namespace {

using Coluna = EsquemaBanco::Coluna;
using Tabela = EsquemaBanco::Tabela;

// One list serves both the valid and the invalid domain tables, so a column changed here changes
// in both.
const QList<Coluna> &colunasDominio()
{
    static const QList<Coluna> c{
        {QLatin1String("dominio"), QLatin1String("VARCHAR PRIMARY KEY NOT NULL")},
        {QLatin1String("data_cadastro"), QLatin1String("date")},
        {QLatin1String("seu"), QLatin1String("BOOLEAN")},
        {QLatin1String("hits"), QLatin1String("integer")},
    };
    return c;
}

// Joins name and type of each column with commas: tbmxvalidos gives "CREATE TABLE IF NOT EXISTS
// tbmxvalidos (dominio VARCHAR PRIMARY KEY NOT NULL, data_cadastro date, seu BOOLEAN, hits
// integer)". Because of IF NOT EXISTS, a table already in the file keeps its old columns: a column
// added to the list reaches new databases only.
QString sqlCriarTabela(const Tabela &t)
{
    QStringList colunas;
    for (const Coluna &c : t.colunas)
        colunas << QString(c.nome) + u' ' + c.tipo;
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + t.nome + QStringLiteral(" (") +
           colunas.join(QStringLiteral(", ")) + u')';
}

} // namespace

// Built on the first call and kept until the program ends, so the references handed out by
// tabelaConhecida stay valid.
const QList<Tabela> &EsquemaBanco::tabelas()
{
    // An INTEGER PRIMARY KEY is the rowid itself in SQLite: FiltroEmails relies on this when it
    // opens the kept blob by id_config. The negative base has a text key instead, so its rowid is
    // a separate number, the one the kept filter counts by.
    static const QList<Tabela> t{
        {kTbConfig,
         {{QLatin1String("id_config"), QLatin1String("INTEGER PRIMARY KEY")},
          {QLatin1String("categoria"), QLatin1String("VARCHAR")},
          {QLatin1String("nome"), QLatin1String("VARCHAR")},
          {QLatin1String("valor"), QLatin1String("VARCHAR")},
          {QLatin1String("tipo"), QLatin1String("VARCHAR")},
          {QLatin1String("descricao"), QLatin1String("VARCHAR")}}},
        {kTbMxValidos, colunasDominio()},
        {kTbMxInvalidos, colunasDominio()},
        {kTbEmailsInvalidos,
         {{QLatin1String("email"), QLatin1String("VARCHAR PRIMARY KEY NOT NULL")},
          {QLatin1String("data_cadastro"), QLatin1String("date")},
          {QLatin1String("seu"), QLatin1String("BOOLEAN")},
          {QLatin1String("tipo_erro"), QLatin1String("integer")},
          {QLatin1String("uid"), QLatin1String("integer")},
          {QLatin1String("texto_retorno"), QLatin1String("VARCHAR")},
          {QLatin1String("conta_email"), QLatin1String("VARCHAR")},
          {QLatin1String("hits"), QLatin1String("integer")}}},
        {kTbContas,
         {{QLatin1String("id_conta"), QLatin1String("INTEGER PRIMARY KEY")},
          {QLatin1String("email"), QLatin1String("VARCHAR(250)")},
          {QLatin1String("senha"), QLatin1String("VARCHAR(250)")},
          {QLatin1String("servidor"), QLatin1String("VARCHAR(250)")},
          {QLatin1String("nome_usuario"), QLatin1String("VARCHAR(250)")},
          {QLatin1String("tipo_autenticacao"), QLatin1String("VARCHAR(50)")},
          {QLatin1String("usar_tls"), QLatin1String("VARCHAR(50)")},
          {QLatin1String("versao_ip"), QLatin1String("VARCHAR(50)")},
          {QLatin1String("modo_ssl"), QLatin1String("VARCHAR(50)")},
          {QLatin1String("metodo_ssl"), QLatin1String("VARCHAR(50)")},
          {QLatin1String("usar_ehlo"), QLatin1String("BOOLEAN")},
          {QLatin1String("porta"), QLatin1String("VARCHAR(50)")},
          {QLatin1String("descricao"), QLatin1String("VARCHAR(250)")},
          {QLatin1String("conta_ativa"), QLatin1String("BOOLEAN")},
          {QLatin1String("inbox_folder"), QLatin1String("VARCHAR(50)")},
          {QLatin1String("mailbox_separator"), QLatin1String("VARCHAR(2)")}}},
    };
    return t;
}

// "TBCONTAS" finds the entry spelled "tbContas"; an empty name matches no entry and throws.
const Tabela &EsquemaBanco::tabelaConhecida(const QString &nome)
{
    for (const Tabela &t : tabelas()) {
        if (nome.compare(t.nome, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw ErroTarvimel(QStringLiteral("Tabela desconhecida no banco de dados: \"%1\".").arg(nome));
}

// The index name may come in any case, but the table must be spelled exactly as in the constants,
// as tabelaConhecida returns it. "DATA_CADASTRO_INDEX" with "tbmxvalidos" gives
// "data_cadastro_index"; the same name with "tbmxinvalidos" throws, since both halves of a pair
// must match.
QString EsquemaBanco::indiceConhecido(const QString &nome, const QString &tabela)
{
    struct Indice {
        QLatin1String nome;
        QLatin1String tabela;
    };
    static const Indice indices[] = {
        {kIdxMxValidos, kTbMxValidos},
        {kIdxMxInvalidos, kTbMxInvalidos},
    };
    for (const Indice &i : indices) {
        if (nome.compare(i.nome, Qt::CaseInsensitive) == 0 && tabela == i.tabela)
            return i.nome;
    }
    throw ErroTarvimel(
        QStringLiteral("Índice desconhecido na tabela \"%1\": \"%2\".").arg(tabela, nome));
}

// Can run at each opening, as each statement skips what exists; for the same reason, a trigger
// whose text changes under the same name is not replaced in an existing file. With a kept `ate` of
// 5000, inserting row 5001 leaves the filter alone and row 4990 deletes it. With no filter kept
// the subquery is NULL, so the insert trigger does not fire.
void EsquemaBanco::criar(ConexaoBanco &banco)
{
    for (const Tabela &t : tabelas()) {
        const QString sql = sqlCriarTabela(t);
        if (t.nome == kTbEmailsInvalidos) {
            sqlite3_exec(banco.banco(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        } else {
            banco.executar(sql);
        }
        // Index names are unique in the whole database, not per table: with one name for both, IF
        // NOT EXISTS would skip the second index.
        const auto indice = [&](QLatin1String nome) {
            const QString criar = QStringLiteral("CREATE INDEX IF NOT EXISTS ") + nome +
                                  QStringLiteral(" ON ") + t.nome +
                                  QStringLiteral(" (data_cadastro ASC)");
            // Errors ignored: on a second opening the index is already there.
            sqlite3_exec(banco.banco(), criar.toUtf8().constData(), nullptr, nullptr, nullptr);
        };
        if (t.nome == kTbMxValidos)
            indice(kIdxMxValidos);
        else if (t.nome == kTbMxInvalidos)
            indice(kIdxMxInvalidos);
    }
    // The kept filter of the negative base. New rows are numbered above every row it holds
    // and are read after it; a row that could be numbered within it (rowids are handed out
    // again after a VACUUM or when the last rows were deleted) or an address that changes
    // drops it, as does a row becoming (or ceasing to be) the user's own: inside the same
    // transaction, whoever writes.
    banco.executar(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS filtro_base_negativa_inserir AFTER INSERT ON "
        "tbemailsinvalidos WHEN NEW.rowid <= (SELECT CAST(valor AS INTEGER) FROM tbconfig WHERE "
        "categoria = 'filtro_base_negativa' AND nome = 'ate') "
        "BEGIN DELETE FROM tbconfig WHERE categoria = 'filtro_base_negativa'; END"));
    // SQLite fires this when email or seu is named in the SET list, even if the value stays the
    // same. An update of other columns, such as hits, keeps the filter.
    banco.executar(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS filtro_base_negativa_alterar AFTER UPDATE OF email, seu "
        "ON tbemailsinvalidos "
        "BEGIN DELETE FROM tbconfig WHERE categoria = 'filtro_base_negativa'; END"));
}
