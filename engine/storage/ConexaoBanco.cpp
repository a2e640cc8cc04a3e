/*
 * Owns the encrypted SQLite connection and the statements prepared on it. conectar opens, unlocks
 * and tests the file, and only then publishes the handle; until that point, banco() throws for
 * whoever needs it. Most SQL goes through comando, which prepares a text once, caches it and lends
 * it out as a ComandoBanco, and the queries, bulk inserts and table helpers build on that.
 * Failures of cached commands end in falhar, which turns SQLite's last error into an exception and
 * singles out a damaged file.
 */
#include "ConexaoBanco.h"

#include "ComandoBanco.h"
#include "EsquemaBanco.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"

#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

void ConexaoBanco::FecharBanco::operator()(sqlite3 *db) const
{
    // sqlite3_close_v2 accepts null, and with statements still open it puts off the real close
    // until the last one is finalised.
    sqlite3_close_v2(db);
}

void ConexaoBanco::Finalizar::operator()(sqlite3_stmt *s) const
{
    sqlite3_finalize(s);
}

ConexaoBanco::ConexaoBanco() = default;
ConexaoBanco::~ConexaoBanco() = default;

QString ConexaoBanco::caminhoBD() const
{
    return caminhoPrograma(QStringLiteral("dados/config/tarvimel.bd"));
}

sqlite3 *ConexaoBanco::banco() const
{
    if (!m_db)
        throw ErroTarvimel(
            QStringLiteral("O banco de dados \"%1\" não está aberto.").arg(caminhoBD()));
    return m_db.get();
}

void ConexaoBanco::falhar(const QString &acao) const
{
    const QString detalhe =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QStringLiteral("sem conexão");
    // A page that fails its check (a damaged or overwritten file) reads as "corrupt" or, when
    // it cannot even be decrypted, as "not a database".
    const int codigo = m_db ? sqlite3_errcode(m_db.get()) & 0xFF : SQLITE_OK;
    // The mask reduces an extended code to its primary one: 267 & 0xFF is 11, SQLITE_CORRUPT. The
    // separate exception type matters because a validation run stops on it, whereas other errors
    // only skip the row.
    if (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB)
        throw ErroBancoDanificado(QStringLiteral("O banco de dados \"%1\" está danificado e não "
                                                 "pôde ser lido (%2).")
                                      .arg(caminhoBD(), detalhe));
    throw ErroTarvimel(
        QStringLiteral("Erro ao %1 no banco de dados \"%2\": %3").arg(acao, caminhoBD(), detalhe));
}

void ConexaoBanco::conectar()
{
    const QString caminho = caminhoBD();
    const QFileInfo info(caminho);
    // Noted before the open, which may create the file, so that the error message can tell a
    // failed read from a failed creation.
    const bool existia = info.exists();
    if (info.isDir())
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": há uma "
                                          "pasta com esse nome.")
                               .arg(caminho));
    const QByteArray chave = AjustesInstalacao::chaveBanco().toUtf8();

    sqlite3 *bruto = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &bruto,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can hand back a handle even when the open fails. Owning it here closes it on every
    // throw below, and m_db is not touched until all checks have passed.
    std::unique_ptr<sqlite3, FecharBanco> db(bruto);
    if (rc != SQLITE_OK) {
        const QString detalhe = bruto ? QString::fromUtf8(sqlite3_errmsg(bruto)) : QString();
        throw ErroTarvimel(
            (existia ? QStringLiteral("Não foi possível abrir o banco de dados \"%1\": o arquivo "
                                      "não pôde ser lido (%2).")
                     : QStringLiteral("Não foi possível criar o banco de dados \"%1\": verifique "
                                      "se a pasta existe e permite gravação (%2)."))
                .arg(caminho, detalhe));
    }
    // The key has to be set before anything reads the file, since the first page already needs it
    // for decryption.
    if (sqlite3_key(db.get(), chave.constData(), int(chave.size())) != SQLITE_OK)
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": a chave "
                                          "de criptografia não foi aceita.")
                               .arg(caminho));
    // A lock held by another connection is waited for up to 5 seconds before SQLITE_BUSY is
    // returned.
    sqlite3_busy_timeout(db.get(), 5000);

    // The key is only checked when the first page is read: a wrong key and a file that is not
    // ours look the same from here.
    const int probe =
        sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (probe == SQLITE_NOTADB || probe == SQLITE_CORRUPT)
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": a chave "
                                          "não confere ou o arquivo não é um banco de dados do "
                                          "tarvimel.")
                               .arg(caminho));
    if (probe != SQLITE_OK)
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                               .arg(caminho, QString::fromUtf8(sqlite3_errmsg(db.get()))));
    // SQLite falls back to reading when it may not write, and needs the folder for its
    // journal; the program writes, so both are checked now rather than at the first insert.
    if (sqlite3_db_readonly(db.get(), "main") == 1 || !QFileInfo(info.absolutePath()).isWritable())
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o banco de dados \"%1\" para "
                                          "gravação: verifique as permissões do arquivo e da "
                                          "pasta.")
                               .arg(caminho));
    // A bigger page cache keeps the look-ups of a validation from decrypting the same pages
    // again and again; write-ahead logging lets every verdict commit without waiting for a
    // full sync of the file.
    sqlite3_exec(db.get(), "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    sqlite3_exec(db.get(), "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // In WAL mode, NORMAL syncs at checkpoints and not at each commit: a power cut may lose the
    // latest commits but does not corrupt the file. The results of these three settings are
    // ignored, as the connection also works without them.
    sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    m_db = std::move(db);
}

void ConexaoBanco::fechar()
{
    // The cached statements belong to this connection, so they are finalised before it closes. No
    // ComandoBanco may still be in use here, because it only borrows its statement.
    m_cache.clear();
    m_db.reset();
}

ConexaoBanco::Preparado ConexaoBanco::preparar(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(banco(), utf8.constData(), int(utf8.size()), &s, nullptr) != SQLITE_OK) {
        // After a failed prepare s is null and this call does nothing, which leaves the error in
        // place for falhar. falhar always throws, so the return below is reached only on success.
        sqlite3_finalize(s);
        falhar(QStringLiteral("preparar o comando"));
    }
    return Preparado(s);
}

ComandoBanco ConexaoBanco::comando(const QString &sql)
{
    // The key is the exact SQL text, and equal texts share one statement. Asking for the same text
    // while an earlier ComandoBanco is still stepping would reset that one, so such uses must not
    // be nested.
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.emplace(sql, preparar(sql)).first;
    return ComandoBanco(*this, it->second.get());
}

void ConexaoBanco::executar(const QString &sql)
{
    ComandoBanco c = comando(sql);
    // Steps to the end and drops any rows, so statements that return some can be run here too.
    while (c.passo()) {
    }
}

ConexaoBanco::ResultadoConsulta ConexaoBanco::consultar(const QString &sql)
{
    ComandoBanco c = comando(sql);
    ResultadoConsulta r;
    sqlite3_stmt *s = c.stmt();
    // The columns are known before the first step, so an empty result still carries its column
    // names.
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i)
        r.colunas << QString::fromUtf8(sqlite3_column_name(s, i));
    while (c.passo()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i) {
            // SQLite types each value, not each column, so the type is asked again in every row.
            // Blob and text are copied because SQLite's buffers last only until the next step.
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER: linha << QVariant(qlonglong(sqlite3_column_int64(s, i))); break;
            case SQLITE_FLOAT: linha << QVariant(sqlite3_column_double(s, i)); break;
            case SQLITE_BLOB:
                linha << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(s, i)),
                                             sqlite3_column_bytes(s, i)));
                break;
            case SQLITE_NULL: linha << QVariant(); break;
            default:
                linha << QVariant(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                      sqlite3_column_bytes(s, i)));
            }
        }
        r.linhas << linha;
    }
    return r;
}

void ConexaoBanco::inserirEmMassa(const QString &sql, const QStringList &chaves,
                                  const QString &nomeChave,
                                  const std::function<void(ComandoBanco &)> &fixos)
{
    if (chaves.isEmpty())
        return;
    // The name must include its prefix, as in ":email", because SQLite looks parameters up with
    // it.
    const QByteArray parametro = nomeChave.toLatin1();
    // One transaction covers the whole list, so 1000 keys cost one commit and a failure undoes
    // them all. SQLite does not nest BEGIN, so the caller must not have a transaction open.
    executar(QStringLiteral("BEGIN"));
    try {
        ComandoBanco c = comando(sql);
        fixos(c);
        for (const QString &chave : chaves) {
            c.ligar(parametro.constData(), chave);
            while (c.passo()) {
            }
            // A reset keeps the bindings, so the values set once by fixos hold for every key and
            // only the key is bound again.
            c.reiniciar();
        }
    } catch (...) {
        // Called directly rather than through executar, so a failing rollback cannot replace the
        // original exception.
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    try {
        executar(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failed COMMIT, for instance on a busy file, can leave the transaction open, and the
        // next BEGIN would then fail.
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

qint64 ConexaoBanco::qtdTabela(const QString &tabela, const QString &indice)
{
    // Table and index names cannot be bound as parameters, so the SQL uses the names the schema
    // returns instead of the caller's text.
    const QString nome = EsquemaBanco::tabelaConhecida(tabela).nome;
    QString sql = QStringLiteral("SELECT count(*) as qtd from ") + nome;
    if (!indice.isEmpty())
        sql += QStringLiteral(" INDEXED BY ") + EsquemaBanco::indiceConhecido(indice, nome);
    ComandoBanco c = comando(sql);
    return c.passo() ? c.inteiro(0) : 0;
}

QLatin1String ConexaoBanco::apagarTabela(const QString &tabela)
{
    const QLatin1String nome = EsquemaBanco::tabelaConhecida(tabela).nome;
    executar(QStringLiteral("delete from ") + nome);
    return nome;
}

qint64 ConexaoBanco::getNextId(const QString &tabela, const QString &campo)
{
    const EsquemaBanco::Tabela &t = EsquemaBanco::tabelaConhecida(tabela);
    QString coluna;
    // The match ignores case, and the schema's own spelling goes into the SQL.
    for (const EsquemaBanco::Coluna &c : t.colunas) {
        if (campo.compare(c.nome, Qt::CaseInsensitive) == 0)
            coluna = c.nome;
    }
    if (coluna.isEmpty())
        throw ErroTarvimel(QStringLiteral("Campo desconhecido na tabela \"%1\": \"%2\".")
                               .arg(QString(t.nome), campo));
    // A read error counts as an empty table.
    qint64 maior = 0;
    // MAX over an empty table is NULL, which reads as 0, so the first id is 1; a highest id of 41
    // gives 42. Nothing is reserved: a second call before the insert returns the same number.
    try {
        Preparado s =
            preparar(QStringLiteral("SELECT MAX(") + coluna + QStringLiteral(") FROM ") + t.nome);
        if (sqlite3_step(s.get()) == SQLITE_ROW)
            maior = sqlite3_column_int64(s.get(), 0);
    } catch (const ErroTarvimel &) {
        maior = 0;
    }
    return maior + 1;
}
