#include "TdtmPrincipal.h"

#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Util.h"
#include "net/CLNegHttp.h"
#include "net/CurlHttp.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <ifaddrs.h>
#include <limits>
#include <net/if.h>
#include <sys/socket.h>
#include <time.h>
#include <utility>

namespace {

struct Coluna {
    QLatin1String nome;
    QLatin1String tipo;
};

struct Tabela {
    QLatin1String nome;
    QList<Coluna> colunas;
};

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

// The schema in creation order; names, column order and types are part of the stored format.
const QList<Tabela> &tabelas()
{
    static const QList<Tabela> t{
        {TdtmPrincipal::kTbConfig,
         {{QLatin1String("id_config"), QLatin1String("INTEGER PRIMARY KEY")},
          {QLatin1String("categoria"), QLatin1String("VARCHAR")},
          {QLatin1String("nome"), QLatin1String("VARCHAR")},
          {QLatin1String("valor"), QLatin1String("VARCHAR")},
          {QLatin1String("tipo"), QLatin1String("VARCHAR")},
          {QLatin1String("descricao"), QLatin1String("VARCHAR")}}},
        {TdtmPrincipal::kTbMxValidos, colunasDominio()},
        {TdtmPrincipal::kTbMxInvalidos, colunasDominio()},
        {TdtmPrincipal::kTbEmailsInvalidos,
         {{QLatin1String("email"), QLatin1String("VARCHAR PRIMARY KEY NOT NULL")},
          {QLatin1String("data_cadastro"), QLatin1String("date")},
          {QLatin1String("seu"), QLatin1String("BOOLEAN")},
          {QLatin1String("tipo_erro"), QLatin1String("integer")},
          {QLatin1String("uid"), QLatin1String("integer")},
          {QLatin1String("texto_retorno"), QLatin1String("VARCHAR")},
          {QLatin1String("conta_email"), QLatin1String("VARCHAR")},
          {QLatin1String("hits"), QLatin1String("integer")}}},
        {TdtmPrincipal::kTbContas,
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

const Tabela &tabelaConhecida(const QString &nome)
{
    for (const Tabela &t : tabelas()) {
        if (nome.compare(t.nome, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw ErroTarvimel(QStringLiteral("Tabela desconhecida no banco de dados: \"%1\".").arg(nome));
}

QString indiceConhecido(const QString &nome, const QString &tabela)
{
    struct Indice {
        QLatin1String nome;
        QLatin1String tabela;
    };
    static const Indice indices[] = {
        {TdtmPrincipal::kIdxMxValidos, TdtmPrincipal::kTbMxValidos},
        {TdtmPrincipal::kIdxMxInvalidos, TdtmPrincipal::kTbMxInvalidos},
    };
    for (const Indice &i : indices) {
        if (nome.compare(i.nome, Qt::CaseInsensitive) == 0 && tabela == i.tabela)
            return i.nome;
    }
    throw ErroTarvimel(
        QStringLiteral("Índice desconhecido na tabela \"%1\": \"%2\".").arg(tabela, nome));
}

QString sqlCriarTabela(const Tabela &t)
{
    QStringList colunas;
    for (const Coluna &c : t.colunas)
        colunas << QString(c.nome) + u' ' + c.tipo;
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + t.nome + QStringLiteral(" (") +
           colunas.join(QStringLiteral(", ")) + u')';
}

std::function<bool()> g_estadoInternet;

} // namespace

// A cached statement lent for one use: bound by name, stepped, and reset when given back so
// it holds no lock between uses.
class TdtmPrincipal::Comando {
public:
    Comando(const TdtmPrincipal &dono, sqlite3_stmt *s) : m_dono(&dono), m_s(s)
    {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    Comando(Comando &&o) noexcept : m_dono(o.m_dono), m_s(std::exchange(o.m_s, nullptr)) {}
    Comando(const Comando &) = delete;
    Comando &operator=(const Comando &) = delete;
    Comando &operator=(Comando &&) = delete;
    ~Comando()
    {
        if (m_s)
            sqlite3_reset(m_s);
    }

    void ligar(const char *nome, const QString &valor)
    {
        const QByteArray utf8 = valor.toUtf8();
        verificar(sqlite3_bind_text(m_s, indice(nome), utf8.constData(), int(utf8.size()),
                                    SQLITE_TRANSIENT));
    }
    void ligar(const char *nome, qint64 valor)
    {
        verificar(sqlite3_bind_int64(m_s, indice(nome), valor));
    }
    void ligar(const char *nome, int valor) { ligar(nome, qint64(valor)); }
    void ligar(const char *nome, bool valor) { ligar(nome, qint64(valor ? 1 : 0)); }

    // SQLITE_ROW or SQLITE_DONE; any other result is returned too, for the callers that
    // take a failed insert as "already there".
    int tentar() { return sqlite3_step(m_s); }
    // True while there is a row; throws on failure.
    bool passo()
    {
        const int rc = tentar();
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            m_dono->falhar(QStringLiteral("executar o comando"));
        return false;
    }
    void reiniciar() { sqlite3_reset(m_s); }
    qint64 inteiro(int coluna) const { return sqlite3_column_int64(m_s, coluna); }
    sqlite3_stmt *stmt() const { return m_s; }

private:
    int indice(const char *nome) const
    {
        const int i = sqlite3_bind_parameter_index(m_s, nome);
        if (i == 0)
            throw ErroTarvimel(QStringLiteral("Parâmetro desconhecido no comando do banco de "
                                              "dados: %1.")
                                   .arg(QLatin1String(nome)));
        return i;
    }
    void verificar(int rc) const
    {
        if (rc != SQLITE_OK)
            m_dono->falhar(QStringLiteral("preparar o comando"));
    }

    const TdtmPrincipal *m_dono;
    sqlite3_stmt *m_s;
};

void TdtmPrincipal::FecharBanco::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

void TdtmPrincipal::Finalizar::operator()(sqlite3_stmt *s) const
{
    sqlite3_finalize(s);
}

TdtmPrincipal::TdtmPrincipal()
{
    loadConfig();
}

TdtmPrincipal::~TdtmPrincipal()
{
    fecharBD();
}

QString TdtmPrincipal::caminhoBD() const
{
    return caminhoPrograma(QStringLiteral("dados/config/tarvimel.bd"));
}

sqlite3 *TdtmPrincipal::banco() const
{
    if (!m_db)
        throw ErroTarvimel(
            QStringLiteral("O banco de dados \"%1\" não está aberto.").arg(caminhoBD()));
    return m_db.get();
}

void TdtmPrincipal::falhar(const QString &acao) const
{
    const QString detalhe =
        m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QStringLiteral("sem conexão");
    // A page that fails its check (a damaged or overwritten file) reads as "corrupt" or, when
    // it cannot even be decrypted, as "not a database".
    const int codigo = m_db ? sqlite3_errcode(m_db.get()) & 0xFF : SQLITE_OK;
    if (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB)
        throw ErroBancoDanificado(QStringLiteral("O banco de dados \"%1\" está danificado e não "
                                                 "pôde ser lido (%2).")
                                      .arg(caminhoBD(), detalhe));
    throw ErroTarvimel(
        QStringLiteral("Erro ao %1 no banco de dados \"%2\": %3").arg(acao, caminhoBD(), detalhe));
}

void TdtmPrincipal::conectar()
{
    const QString caminho = caminhoBD();
    const QFileInfo info(caminho);
    const bool existia = info.exists();
    if (info.isDir())
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": há uma "
                                          "pasta com esse nome.")
                               .arg(caminho));
    const QByteArray chave = AjustesInstalacao::chaveBanco().toUtf8();

    sqlite3 *bruto = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(caminho).constData(), &bruto,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
    if (sqlite3_key(db.get(), chave.constData(), int(chave.size())) != SQLITE_OK)
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": a chave "
                                          "de criptografia não foi aceita.")
                               .arg(caminho));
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
    sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    m_db = std::move(db);
}

void TdtmPrincipal::abrirBD()
{
    QDir pasta(pastaPrograma());
    pasta.mkpath(QStringLiteral("dados"));
    pasta.mkpath(QStringLiteral("dados/config"));
    bombear();

    if (!m_db)
        conectar();
    try {
        criarEsquema();
        // The two standing queries are compiled now, so a schema they cannot run on shows up
        // at opening rather than on the screens that use them.
        comando(QStringLiteral("SELECT * FROM tbcontas order by email"));
        comando(
            QStringLiteral("SELECT * FROM tbemailsinvalidos where seu = 1 order by data_cadastro"));
    } catch (...) {
        fecharBD();
        throw;
    }
}

void TdtmPrincipal::criarEsquema()
{
    for (const Tabela &t : tabelas()) {
        const QString sql = sqlCriarTabela(t);
        if (t.nome == kTbEmailsInvalidos) {
            sqlite3_exec(banco(), sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        } else {
            executar(sql);
        }
        const auto indice = [&](QLatin1String nome) {
            const QString criar = QStringLiteral("CREATE INDEX IF NOT EXISTS ") + nome +
                                  QStringLiteral(" ON ") + t.nome +
                                  QStringLiteral(" (data_cadastro ASC)");
            // Errors ignored: on a second opening the index is already there.
            sqlite3_exec(banco(), criar.toUtf8().constData(), nullptr, nullptr, nullptr);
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
    executar(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS filtro_base_negativa_inserir AFTER INSERT ON "
        "tbemailsinvalidos WHEN NEW.rowid <= (SELECT CAST(valor AS INTEGER) FROM tbconfig WHERE "
        "categoria = 'filtro_base_negativa' AND nome = 'ate') "
        "BEGIN DELETE FROM tbconfig WHERE categoria = 'filtro_base_negativa'; END"));
    executar(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS filtro_base_negativa_alterar AFTER UPDATE OF email, seu "
        "ON tbemailsinvalidos "
        "BEGIN DELETE FROM tbconfig WHERE categoria = 'filtro_base_negativa'; END"));
}

void TdtmPrincipal::fecharBD()
{
    m_filtroEmails.reset();
    m_proximaVersaoMs = 0;
    m_cache.clear();
    m_db.reset();
}

void TdtmPrincipal::manutencao()
{
    fecharBD();
    conectar();
    try {
        executar(QStringLiteral("VACUUM;"));
    } catch (...) {
        // A failed compaction leaves the data as it was; the program goes on with it open.
        abrirBD();
        throw;
    }
    abrirBD();
}

TdtmPrincipal::Preparado TdtmPrincipal::preparar(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(banco(), utf8.constData(), int(utf8.size()), &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        falhar(QStringLiteral("preparar o comando"));
    }
    return Preparado(s);
}

TdtmPrincipal::Comando TdtmPrincipal::comando(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.emplace(sql, preparar(sql)).first;
    return Comando(*this, it->second.get());
}

void TdtmPrincipal::executar(const QString &sql)
{
    Comando c = comando(sql);
    while (c.passo()) {
    }
}

TdtmPrincipal::ResultadoConsulta TdtmPrincipal::consultar(const QString &sql)
{
    Comando c = comando(sql);
    ResultadoConsulta r;
    sqlite3_stmt *s = c.stmt();
    const int n = sqlite3_column_count(s);
    for (int i = 0; i < n; ++i)
        r.colunas << QString::fromUtf8(sqlite3_column_name(s, i));
    while (c.passo()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i) {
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

namespace {

// The kept filter lives in tbconfig, the table of the program's own values: a row "ate" and
// a row "hashes" of the category "filtro_base_negativa".
const QString kApagarFiltro =
    QStringLiteral("DELETE FROM tbconfig WHERE categoria = 'filtro_base_negativa'");
// Its blob: a header of eight little-endian words, then the slots of the table of the user's
// own and those of the table of every address. The small table comes first: a look-up without
// the shared records reads only the beginning of the blob.
constexpr quint64 kMarcaFiltro = 0x3330454656544654ull; // "TFTVFE03": layout and hash version
constexpr int kPalavrasCabecalho = 8;
constexpr qint64 kCabecalhoFiltro = kPalavrasCabecalho * sizeof(quint64);
// Fewer rows than this read one by one cost less than keeping the filter again.
constexpr qint64 kLinhasParaGuardar = 10000;
// Rowids this high may be handed out at random, below a kept filter's `ate`.
constexpr qint64 kMaiorAte = qint64(1) << 62;

struct FecharBlob {
    void operator()(sqlite3_blob *b) const { sqlite3_blob_close(b); }
};
using Blob = std::unique_ptr<sqlite3_blob, FecharBlob>;

} // namespace

void TdtmPrincipal::FiltroEmails::anotar(QStringView email, bool seu)
{
    const quint64 h = hashFixo(email);
    if (comTodos)
        todos.inserir(h);
    if (seu)
        proprios.inserir(h);
}

std::optional<TdtmPrincipal::FiltroEmails> TdtmPrincipal::lerFiltroGuardado(qint64 &ate,
                                                                            bool comTodos)
{
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return std::nullopt;
    qint64 id = 0;
    {
        // The blob's value is not touched here: a cast of it would read (and decrypt) it whole.
        Comando c = comando(QStringLiteral(
            "SELECT nome, id_config, CASE WHEN nome = 'ate' THEN CAST(valor AS INTEGER) END FROM "
            "tbconfig WHERE categoria = 'filtro_base_negativa'"));
        bool temAte = false;
        while (c.passo()) {
            const auto *nome = reinterpret_cast<const char *>(sqlite3_column_text(c.stmt(), 0));
            if (qstrcmp(nome, "hashes") == 0)
                id = c.inteiro(1);
            else if (qstrcmp(nome, "ate") == 0 && !temAte) {
                ate = c.inteiro(2);
                temAte = true;
            }
        }
        if (id == 0 || !temAte || ate < 0 || ate >= kMaiorAte)
            return std::nullopt;
    }
    // Read straight into the tables, without a copy of the whole blob in between.
    sqlite3_blob *bruto = nullptr;
    const int rc = sqlite3_blob_open(banco(), "main", "tbconfig", "valor", id, 0, &bruto);
    Blob blob(bruto);
    // A damaged page stops the run as anywhere else; anything else about the kept filter
    // only means it is built again.
    const auto lido = [this](int rc) {
        const int codigo = rc & 0xFF;
        if (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB)
            falhar(QStringLiteral("ler o filtro da base negativa"));
        return rc == SQLITE_OK;
    };
    const auto ler = [&](void *destino, qint64 bytes, qint64 deslocamento) {
        return lido(sqlite3_blob_read(blob.get(), destino, int(bytes), int(deslocamento)));
    };
    if (!lido(rc))
        return std::nullopt;
    const qint64 tamanho = sqlite3_blob_bytes(blob.get());
    quint64 cabecalho[kPalavrasCabecalho];
    if (tamanho < kCabecalhoFiltro || !ler(cabecalho, kCabecalhoFiltro, 0) ||
        cabecalho[0] != kMarcaFiltro)
        return std::nullopt;
    FiltroEmails filtro;
    filtro.comTodos = comTodos;
    qint64 deslocamento = kCabecalhoFiltro;
    // Each table: its slot count, its value count and whether it holds zero.
    const quint64 *campos = cabecalho + 1;
    for (ConjuntoPlano<quint64> *conjunto : {&filtro.proprios, &filtro.todos}) {
        const quint64 vagas = campos[0];
        if (vagas > quint64(tamanho - deslocamento) / sizeof(quint64) || campos[2] > 1)
            return std::nullopt;
        const qint64 bytes = qint64(vagas * sizeof(quint64));
        deslocamento += bytes;
        if (conjunto == &filtro.todos && !comTodos)
            break;
        ConjuntoPlano<quint64>::Slots tabela(vagas);
        if (bytes > 0 && !ler(tabela.data(), bytes, deslocamento - bytes))
            return std::nullopt;
        const bool vazio = vagas == 0 && campos[1] == 0 && campos[2] == 0;
        if (!vazio && (!conjunto->adotar(std::move(tabela), campos[2] == 1) ||
                       quint64(conjunto->tamanho()) != campos[1]))
            return std::nullopt;
        campos += 3;
    }
    if (deslocamento != tamanho)
        return std::nullopt;
    return filtro;
}

bool TdtmPrincipal::guardarFiltro(const FiltroEmails &filtro, qint64 ate)
{
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return false;
    if (ate >= kMaiorAte)
        return false;
    quint64 cabecalho[kPalavrasCabecalho] = {kMarcaFiltro};
    qint64 bytes = kCabecalhoFiltro;
    quint64 *campos = cabecalho + 1;
    for (const ConjuntoPlano<quint64> *conjunto : {&filtro.proprios, &filtro.todos}) {
        campos[0] = conjunto->tabela().size();
        campos[1] = quint64(conjunto->tamanho());
        campos[2] = conjunto->temZero() ? 1 : 0;
        bytes += qint64(conjunto->tabela().size() * sizeof(quint64));
        campos += 3;
    }
    if (bytes > std::numeric_limits<int>::max())
        return false;
    // Only an aid: another program writing now, a full disk or a read-only file leave the
    // filter unkept, and the next run reads the table again. Nobody is waited for.
    sqlite3 *db = banco();
    sqlite3_busy_timeout(db, 0);
    const auto restaurar = qScopeGuard([db] { sqlite3_busy_timeout(db, 5000); });
    qint64 id = 0;
    try {
        executar(kApagarFiltro);
        Comando a = comando(QStringLiteral(
            "INSERT INTO tbconfig (categoria, nome, valor) VALUES ('filtro_base_negativa', 'ate', "
            ":aate)"));
        a.ligar(":aate", ate);
        while (a.passo()) {
        }
        Comando h = comando(QStringLiteral(
            "INSERT INTO tbconfig (categoria, nome, valor) VALUES ('filtro_base_negativa', "
            "'hashes', zeroblob(:abytes))"));
        h.ligar(":abytes", bytes);
        while (h.passo()) {
        }
        id = sqlite3_last_insert_rowid(db);
    } catch (const ErroTarvimel &) {
        return false;
    }
    sqlite3_blob *bruto = nullptr;
    const int rc = sqlite3_blob_open(db, "main", "tbconfig", "valor", id, 1, &bruto);
    Blob blob(bruto);
    if (rc != SQLITE_OK ||
        sqlite3_blob_write(blob.get(), cabecalho, int(kCabecalhoFiltro), 0) != SQLITE_OK)
        return false;
    qint64 deslocamento = kCabecalhoFiltro;
    for (const ConjuntoPlano<quint64> *conjunto : {&filtro.proprios, &filtro.todos}) {
        const qint64 n = qint64(conjunto->tabela().size() * sizeof(quint64));
        if (n > 0 && sqlite3_blob_write(blob.get(), conjunto->tabela().data(), int(n),
                                        int(deslocamento)) != SQLITE_OK)
            return false;
        deslocamento += n;
    }
    return true;
}

void TdtmPrincipal::carregarFiltroEmails()
{
    // Without the shared records only the user's own rows answer: the table of every address,
    // by far the bigger one, is then left unread in the kept filter.
    if (!carregarFiltroEmails(m_compartilha))
        carregarFiltroEmails(true);
}

bool TdtmPrincipal::carregarFiltroEmails(bool comTodos)
{
    // The kept filter and the rows after it are read in one snapshot, and a filter is kept
    // only if nobody wrote in the meantime: its commit then fails instead of keeping a filter
    // that misses their rows.
    const bool transacao = sqlite3_get_autocommit(banco()) != 0;
    if (transacao)
        executar(QStringLiteral("BEGIN"));
    auto encerrar = qScopeGuard([&] {
        if (transacao)
            sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    });
    qint64 ate = 0;
    std::optional<FiltroEmails> guardado = lerFiltroGuardado(ate, comTodos);
    FiltroEmails filtro = guardado ? std::move(*guardado) : FiltroEmails();
    qint64 lidas = 0;
    const auto lerLinhas = [&](const QString &sql) {
        Comando c = comando(sql);
        if (guardado)
            c.ligar(":aate", ate);
        QVarLengthArray<char16_t, 256> largo;
        while (c.passo()) {
            ++lidas;
            ate = std::max(ate, c.inteiro(0));
            const bool seu = c.inteiro(2) != 0;
            // Addresses are nearly always ASCII: widened here, without SQLite's conversion and
            // its allocation per row; the hash is the same as of the UTF-16 text.
            const auto *utf8 = sqlite3_column_text(c.stmt(), 1);
            const int n = sqlite3_column_bytes(c.stmt(), 1);
            largo.resize(n);
            bool ascii = true;
            for (int i = 0; i < n && ascii; ++i) {
                ascii = utf8[i] < 0x80;
                largo[i] = char16_t(utf8[i]);
            }
            if (ascii) {
                filtro.anotar(QStringView(largo.constData(), n), seu);
                continue;
            }
            const auto *texto = static_cast<const char16_t *>(sqlite3_column_text16(c.stmt(), 1));
            const int bytes = sqlite3_column_bytes16(c.stmt(), 1);
            filtro.anotar(QStringView(texto, bytes / 2), seu);
        }
    };
    // "seu = 1" here is the look-up's own test of a row being the user's.
    if (guardado) {
        lerLinhas(QStringLiteral("SELECT rowid, email, seu = 1 FROM tbemailsinvalidos "
                                 "WHERE rowid > :aate"));
    } else {
        // Every address from the smaller index of the addresses, then the user's own rows.
        lerLinhas(QStringLiteral("SELECT rowid, email, 0 FROM tbemailsinvalidos"));
        lerLinhas(QStringLiteral("SELECT rowid, email, 1 FROM tbemailsinvalidos WHERE seu = 1"));
    }
    // So many new rows are worth keeping a new filter, which needs every address.
    if (!filtro.comTodos && lidas >= kLinhasParaGuardar)
        return false;
    if (transacao && lidas >= kLinhasParaGuardar && guardarFiltro(filtro, ate) &&
        sqlite3_exec(m_db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        encerrar.dismiss();
    m_filtroEmails = std::move(filtro);
    return true;
}

void TdtmPrincipal::anotarNoFiltro(const QString &email, bool seu)
{
    if (m_filtroEmails)
        m_filtroEmails->anotar(email, seu);
}

int TdtmPrincipal::temEmailInvalido(const QString &email)
{
    // Another program's commits are looked for a few times a second, not at every address. The
    // clock is read at every address, so it is the coarse one: a few milliseconds off is nothing.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    const qint64 agoraMs = qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
    if (m_proximaVersaoMs == 0 || agoraMs >= m_proximaVersaoMs) {
        m_proximaVersaoMs = agoraMs + 250;
        Comando v = comando(QStringLiteral("PRAGMA data_version"));
        const qint64 versao = v.passo() ? v.inteiro(0) : -1;
        if (versao != m_versaoDados) {
            m_versaoDados = versao;
            m_filtroEmails.reset();
        }
    }
    if (m_filtroEmails && m_compartilha && !m_filtroEmails->comTodos)
        m_filtroEmails.reset();
    if (!m_filtroEmails)
        carregarFiltroEmails();
    // Without the shared records only the user's own rows can answer.
    const quint64 hash = hashFixo(email);
    if (!(m_compartilha ? m_filtroEmails->todos : m_filtroEmails->proprios).contem(hash))
        return 0;
    Comando c =
        comando(m_compartilha
                    ? QStringLiteral(
                          "SELECT email, tipo_erro from tbemailsinvalidos where (email = :aemail) "
                          "LIMIT 1")
                    : QStringLiteral(
                          "SELECT email, tipo_erro from tbemailsinvalidos where (email = :aemail) "
                          "and (seu = 1) LIMIT 1"));
    c.ligar(":aemail", email);
    if (!c.passo())
        return 0;
    return int(c.inteiro(1));
}

bool TdtmPrincipal::temDominioMX(const QString &tabela, const QString &dominio)
{
    const QString nome = tabelaConhecida(tabela).nome;
    Comando c =
        comando(QStringLiteral("SELECT dominio from ") + nome +
                (m_compartilha ? QStringLiteral(" where (dominio = :adominio) LIMIT 1")
                               : QStringLiteral(" where (dominio = :adominio) and (seu = 1) "
                                                "LIMIT 1")));
    c.ligar(":adominio", dominio);
    return c.passo();
}

bool TdtmPrincipal::inserirMX(const QString &tabela, const QString &dominio, bool seu,
                              const QString &data)
{
    const QString nome = tabelaConhecida(tabela).nome;
    {
        Comando c = comando(QStringLiteral("INSERT INTO ") + nome +
                            QStringLiteral(" (dominio, data_cadastro, seu) VALUES "
                                           "(:adominio, :adata_cadastro, :aseu)"));
        c.ligar(":adominio", dominio);
        c.ligar(":adata_cadastro", data);
        c.ligar(":aseu", seu);
        const int rc = c.tentar();
        if (rc == SQLITE_DONE)
            return true;
        // Only "the domain is already there" leads on; anything else is a real failure.
        if (rc != SQLITE_CONSTRAINT)
            falhar(QStringLiteral("gravar o domínio"));
    }
    if (!seu)
        return false;
    Comando u = comando(QStringLiteral("UPDATE OR IGNORE ") + nome +
                        QStringLiteral(" SET seu = :aseu WHERE (dominio = :adominio)"));
    u.ligar(":aseu", seu);
    u.ligar(":adominio", dominio);
    while (u.passo()) {
    }
    return true;
}

int TdtmPrincipal::inserirEmailInvalido(const QString &email, const QString &textoRetorno, bool seu,
                                        qint64 uid, int tipoErro, const QDate &data,
                                        const QString &contaEmail)
{
    const auto ligarCampos = [&](Comando &c) {
        c.ligar(":aemail", email);
        c.ligar(":adata_cadastro", dataParaTexto(data));
        c.ligar(":atexto_retorno", textoRetorno);
        c.ligar(":aconta_email", contaEmail);
        c.ligar(":atipo_erro", tipoErro);
        c.ligar(":auid", uid);
        c.ligar(":aseu", seu);
    };
    {
        Comando c = comando(QStringLiteral(
            "INSERT INTO tbemailsinvalidos (email, data_cadastro, texto_retorno, conta_email, "
            "tipo_erro, uid, seu) VALUES (:aemail, :adata_cadastro, :atexto_retorno, "
            ":aconta_email, :atipo_erro, :auid, :aseu)"));
        ligarCampos(c);
        const int rc = c.tentar();
        if (rc == SQLITE_DONE) {
            anotarNoFiltro(email, seu);
            return 1;
        }
        if (rc != SQLITE_CONSTRAINT)
            falhar(QStringLiteral("gravar o e-mail"));
    }
    if (!seu)
        return 0;
    Comando u = comando(QStringLiteral(
        "UPDATE OR IGNORE tbemailsinvalidos SET seu = :aseu, data_cadastro = :adata_cadastro, "
        "texto_retorno = :atexto_retorno, conta_email = :aconta_email, tipo_erro = :atipo_erro, "
        "uid = :auid WHERE (email = :aemail)"));
    ligarCampos(u);
    while (u.passo()) {
    }
    anotarNoFiltro(email, true);
    return 0;
}

void TdtmPrincipal::inserirEmMassa(const QString &sql, const QStringList &chaves,
                                   const QString &nomeChave,
                                   const std::function<void(Comando &)> &fixos)
{
    if (chaves.isEmpty())
        return;
    const QByteArray parametro = nomeChave.toLatin1();
    executar(QStringLiteral("BEGIN"));
    try {
        Comando c = comando(sql);
        fixos(c);
        for (const QString &chave : chaves) {
            c.ligar(parametro.constData(), chave);
            while (c.passo()) {
            }
            c.reiniciar();
        }
    } catch (...) {
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    try {
        executar(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void TdtmPrincipal::inserirMXMass(const QString &tabela, const QStringList &dominios, bool seu)
{
    const QString nome = tabelaConhecida(tabela).nome;
    const QString data = dataParaTexto(hoje());
    inserirEmMassa(QStringLiteral("INSERT OR IGNORE INTO ") + nome +
                       QStringLiteral(" (dominio, data_cadastro, seu) VALUES "
                                      "(:adominio, :adata_cadastro, :aseu)"),
                   dominios, QStringLiteral(":adominio"), [&](Comando &c) {
                       c.ligar(":adata_cadastro", data);
                       c.ligar(":aseu", seu);
                   });
}

void TdtmPrincipal::inserirEmailInvalidoMass(const QStringList &emails)
{
    const QString data = dataParaTexto(hoje());
    inserirEmMassa(QStringLiteral("INSERT OR IGNORE INTO tbemailsinvalidos (email, data_cadastro, "
                                  "seu, tipo_erro) VALUES (:aemail, :adata_cadastro, :aseu, "
                                  ":atipo_erro)"),
                   emails, QStringLiteral(":aemail"), [&](Comando &c) {
                       c.ligar(":adata_cadastro", data);
                       c.ligar(":aseu", false);
                       c.ligar(":atipo_erro", 1);
                   });
    for (const QString &e : emails)
        anotarNoFiltro(e, false);
}

qint64 TdtmPrincipal::qtdTabela(const QString &tabela, const QString &indice)
{
    const QString nome = tabelaConhecida(tabela).nome;
    QString sql = QStringLiteral("SELECT count(*) as qtd from ") + nome;
    if (!indice.isEmpty())
        sql += QStringLiteral(" INDEXED BY ") + indiceConhecido(indice, nome);
    Comando c = comando(sql);
    return c.passo() ? c.inteiro(0) : 0;
}

void TdtmPrincipal::apagarTabela(const QString &tabela)
{
    const QLatin1String nome = tabelaConhecida(tabela).nome;
    executar(QStringLiteral("delete from ") + nome);
    // Hashes of addresses that are gone would only cost look-ups; with all gone, none is kept.
    if (nome == kTbEmailsInvalidos)
        executar(kApagarFiltro);
    m_filtroEmails.reset();
}

qint64 TdtmPrincipal::getNextId(const QString &tabela, const QString &campo)
{
    const Tabela &t = tabelaConhecida(tabela);
    QString coluna;
    for (const Coluna &c : t.colunas) {
        if (campo.compare(c.nome, Qt::CaseInsensitive) == 0)
            coluna = c.nome;
    }
    if (coluna.isEmpty())
        throw ErroTarvimel(QStringLiteral("Campo desconhecido na tabela \"%1\": \"%2\".")
                               .arg(QString(t.nome), campo));
    // A read error counts as an empty table.
    qint64 maior = 0;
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

std::optional<CLContas> TdtmPrincipal::lerConta(const QString &email)
{
    Comando c = comando(QStringLiteral("SELECT * FROM TBCONTAS WHERE EMAIL = :EMAIL"));
    c.ligar(":EMAIL", email);
    if (!c.passo())
        return std::nullopt;
    sqlite3_stmt *s = c.stmt();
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

void TdtmPrincipal::ligarConta(Comando &c, const CLContas &conta)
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

void TdtmPrincipal::inserirConta(qint64 idConta, const CLContas &conta)
{
    Comando c = comando(QStringLiteral(
        "INSERT INTO tbContas (id_conta, conta_ativa, email, senha, servidor, nome_usuario, "
        "tipo_autenticacao, usar_tls, versao_ip, modo_ssl, metodo_ssl, porta) VALUES "
        "(:id_conta, :conta_ativa, :email, :senha, :servidor, :nome_usuario, :tipo_autenticacao, "
        ":usar_tls, :versao_ip, :modo_ssl, :metodo_ssl, :porta)"));
    c.ligar(":id_conta", idConta);
    c.ligar(":conta_ativa", true);
    ligarConta(c, conta);
    while (c.passo()) {
    }
}

void TdtmPrincipal::atualizarConta(qint64 idConta, const CLContas &conta)
{
    Comando c = comando(
        QStringLiteral("UPDATE tbContas SET email = :email, senha = :senha, servidor = :servidor, "
                       "nome_usuario = :nome_usuario, tipo_autenticacao = :tipo_autenticacao, "
                       "usar_tls = :usar_tls, versao_ip = :versao_ip, modo_ssl = :modo_ssl, "
                       "metodo_ssl = :metodo_ssl, porta = :porta WHERE id_conta = :id_conta"));
    c.ligar(":id_conta", idConta);
    ligarConta(c, conta);
    while (c.passo()) {
    }
}

void TdtmPrincipal::selecionarConta(qint64 idConta)
{
    m_contaSelecionada = idConta;
}

std::optional<qint64> TdtmPrincipal::contaSelecionada()
{
    if (m_contaSelecionada) {
        Comando c = comando(QStringLiteral("SELECT id_conta FROM tbContas WHERE id_conta = :id"));
        c.ligar(":id", *m_contaSelecionada);
        if (c.passo())
            return m_contaSelecionada;
    }
    // Like a freshly opened list, whose current row is its first.
    Comando c = comando(QStringLiteral("SELECT id_conta FROM tbcontas order by email LIMIT 1"));
    if (c.passo())
        return c.inteiro(0);
    return std::nullopt;
}

void TdtmPrincipal::definirContaAtiva(qint64 idConta, bool ativa)
{
    Comando c = comando(
        QStringLiteral("UPDATE tbContas SET conta_ativa = :ativa WHERE id_conta = :id_conta"));
    c.ligar(":ativa", ativa);
    c.ligar(":id_conta", idConta);
    while (c.passo()) {
    }
}

void TdtmPrincipal::excluirConta(qint64 idConta)
{
    Comando c = comando(QStringLiteral("DELETE FROM tbContas WHERE id_conta = :id_conta"));
    c.ligar(":id_conta", idConta);
    while (c.passo()) {
    }
}

QStringList TdtmPrincipal::contasAtivas()
{
    Comando c =
        comando(QStringLiteral("SELECT email FROM tbcontas WHERE conta_ativa = 1 order by email"));
    QStringList emails;
    sqlite3_stmt *s = c.stmt();
    while (c.passo())
        emails << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                                    sqlite3_column_bytes(s, 0));
    return emails;
}

TdtmPrincipal::ResultadoConsulta TdtmPrincipal::consultarContas()
{
    return consultar(QStringLiteral("SELECT * FROM tbcontas order by email"));
}

TdtmPrincipal::ResultadoConsulta TdtmPrincipal::consultarEmailsInvalidosProprios()
{
    return consultar(
        QStringLiteral("SELECT * FROM tbemailsinvalidos where seu = 1 order by data_cadastro"));
}

QString TdtmPrincipal::sqlEmailsInvalidosProprios(const QList<int> &tipos)
{
    QStringList numeros;
    for (const int t : tipos) {
        if (t >= 1 && t <= 3)
            numeros << QString::number(t);
    }
    if (numeros.isEmpty())
        return QStringLiteral(
            "SELECT * FROM tbemailsinvalidos where seu = 1 order by data_cadastro");
    return QStringLiteral("SELECT * FROM tbemailsinvalidos where (seu = 1) and (tipo_erro in (") +
           numeros.join(u',') + QStringLiteral(")) order by data_cadastro");
}

TdtmPrincipal::ResultadoConsulta
TdtmPrincipal::consultarEmailsInvalidosProprios(const QList<int> &tipos)
{
    return consultar(sqlEmailsInvalidosProprios(tipos));
}

void TdtmPrincipal::excluirEmailInvalido(const QString &email)
{
    Comando c = comando(QStringLiteral("DELETE FROM tbemailsinvalidos WHERE email = :aemail"));
    c.ligar(":aemail", email);
    while (c.passo()) {
    }
}

void TdtmPrincipal::inserirDescadastramentoManual(const QString &email, const QDate &data)
{
    Comando c = comando(QStringLiteral(
        "INSERT INTO tbemailsinvalidos (email, data_cadastro, texto_retorno, tipo_erro, seu) "
        "VALUES (:aemail, :adata_cadastro, :atexto_retorno, 3, 1)"));
    c.ligar(":aemail", email);
    c.ligar(":adata_cadastro", dataParaTexto(data));
    c.ligar(":atexto_retorno", QStringLiteral("descadastramento incluído manualmente"));
    const int rc = c.tentar();
    if (rc == SQLITE_CONSTRAINT)
        throw ErroTarvimel(
            QStringLiteral("O e-mail \"%1\" já está na base negativa de e-mails.").arg(email));
    if (rc != SQLITE_DONE)
        falhar(QStringLiteral("gravar o e-mail"));
    anotarNoFiltro(email, true);
}

const QList<TdtmPrincipal::CampoExibicao> &TdtmPrincipal::camposEmailsInvalidosProprios()
{
    static const QList<CampoExibicao> campos{
        {QStringLiteral("E-mail"), QStringLiteral("email"), 40, true},
        {QStringLiteral("Cadastro"), QStringLiteral("data_cadastro"), 0, true},
        {QStringLiteral("Conta"), QStringLiteral("conta_email"), 25, true},
        {QStringLiteral("Retorno"), QStringLiteral("texto_retorno"), 30, true},
        {QStringLiteral("Tipo erro"), QStringLiteral("tipo_erro"), 0, true},
        {QStringLiteral("seu"), QStringLiteral("seu"), 0, false},
    };
    return campos;
}

namespace {

QString caminhoConfig(const char *nome)
{
    return caminhoPrograma(QLatin1String(nome));
}

void carregar(const char *nome, QStringList &lista, Codificacao &codificacao)
{
    const QString caminho = caminhoConfig(nome);
    if (!QFileInfo::exists(caminho))
        return;
    TextoLido lido = lerArquivoTexto(caminho);
    lista = std::move(lido.linhas);
    codificacao = lido.codificacao;
}

} // namespace

void TdtmPrincipal::loadConfig()
{
    carregar("config.txt", gConfig, m_codConfig);
    carregar("config_subject.txt", gConfigSubject, m_codSubject);
    carregar("config_body.txt", gConfigBody, m_codBody);
    gConfigSubject = ordenarSemDuplicados(gConfigSubject);
    gConfigBody = ordenarSemDuplicados(gConfigBody);
}

void TdtmPrincipal::saveConfig()
{
    gConfigSubject = ordenarSemDuplicados(gConfigSubject);
    gConfigBody = ordenarSemDuplicados(gConfigBody);
    gravarArquivoTexto(caminhoConfig("config.txt"), gConfig, m_codConfig);
    gravarArquivoTexto(caminhoConfig("config_subject.txt"), gConfigSubject, m_codSubject);
    gravarArquivoTexto(caminhoConfig("config_body.txt"), gConfigBody, m_codBody);
}

QString TdtmPrincipal::valorConfig(const QString &nome) const
{
    return CLNegHttp::valorCampo(gConfig, nome);
}

void TdtmPrincipal::definirConfig(const QString &nome, const QString &valor)
{
    CLNegHttp::definirCampo(gConfig, nome, valor);
}

bool TdtmPrincipal::TemInternet()
{
    if (g_estadoInternet)
        return g_estadoInternet();
    ifaddrs *lista = nullptr;
    if (getifaddrs(&lista) != 0)
        return false;
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> dono(lista, &freeifaddrs);
    for (const ifaddrs *i = lista; i; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        const int familia = i->ifa_addr->sa_family;
        if (familia == AF_INET || familia == AF_INET6)
            return true;
    }
    return false;
}

void TdtmPrincipal::instalarEstadoInternet(std::function<bool()> estado)
{
    g_estadoInternet = std::move(estado);
}

QString TdtmPrincipal::navegarHTTP(const QString &url)
{
    return httpGet(url);
}
