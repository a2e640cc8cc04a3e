#include "FiltroEmails.h"

#include "ComandoBanco.h"
#include "ConexaoBanco.h"
#include "base/Erro.h"

#include <QScopeGuard>
#include <sqlcipher/sqlite3.h>

#include <limits>

namespace {

const QString kApagarFiltro =
    QStringLiteral("DELETE FROM tbconfig WHERE categoria = 'filtro_base_negativa'");
// The blob of the kept filter: a header of eight little-endian words, then the slots of the table
// of the user's own and those of the table of every address. The small table comes first: a look-up
// without the shared records reads only the beginning of the blob.
constexpr quint64 kMarcaFiltro = 0x3330454656544654ull; // "TFTVFE03": layout and hash version
constexpr int kPalavrasCabecalho = 8;
constexpr qint64 kCabecalhoFiltro = kPalavrasCabecalho * sizeof(quint64);
// Rowids this high may be handed out at random, below a kept filter's `ate`.
constexpr qint64 kMaiorAte = qint64(1) << 62;

struct FecharBlob {
    void operator()(sqlite3_blob *b) const { sqlite3_blob_close(b); }
};
using Blob = std::unique_ptr<sqlite3_blob, FecharBlob>;

} // namespace

std::optional<FiltroEmails> FiltroEmails::lerGuardado(ConexaoBanco &banco, qint64 &ate,
                                                      bool comTodos)
{
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return std::nullopt;
    qint64 id = 0;
    {
        // The blob's value is not touched here: a cast of it would read (and decrypt) it whole.
        ComandoBanco c = banco.comando(QStringLiteral(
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
    const int rc = sqlite3_blob_open(banco.banco(), "main", "tbconfig", "valor", id, 0, &bruto);
    Blob blob(bruto);
    // A damaged page stops the run as anywhere else; anything else about the kept filter
    // only means it is built again.
    const auto lido = [&banco](int rc) {
        const int codigo = rc & 0xFF;
        if (codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB)
            banco.falhar(QStringLiteral("ler o filtro da base negativa"));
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

bool FiltroEmails::guardar(ConexaoBanco &banco, qint64 ate) const
{
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN)
        return false;
    if (ate >= kMaiorAte)
        return false;
    quint64 cabecalho[kPalavrasCabecalho] = {kMarcaFiltro};
    qint64 bytes = kCabecalhoFiltro;
    quint64 *campos = cabecalho + 1;
    for (const ConjuntoPlano<quint64> *conjunto : {&proprios, &todos}) {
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
    sqlite3 *db = banco.banco();
    sqlite3_busy_timeout(db, 0);
    const auto restaurar = qScopeGuard([db] { sqlite3_busy_timeout(db, 5000); });
    qint64 id = 0;
    try {
        apagarGuardado(banco);
        ComandoBanco a = banco.comando(QStringLiteral(
            "INSERT INTO tbconfig (categoria, nome, valor) VALUES ('filtro_base_negativa', 'ate', "
            ":aate)"));
        a.ligar(":aate", ate);
        while (a.passo()) {
        }
        ComandoBanco h = banco.comando(QStringLiteral(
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
    for (const ConjuntoPlano<quint64> *conjunto : {&proprios, &todos}) {
        const qint64 n = qint64(conjunto->tabela().size() * sizeof(quint64));
        if (n > 0 && sqlite3_blob_write(blob.get(), conjunto->tabela().data(), int(n),
                                        int(deslocamento)) != SQLITE_OK)
            return false;
        deslocamento += n;
    }
    return true;
}

void FiltroEmails::apagarGuardado(ConexaoBanco &banco)
{
    banco.executar(kApagarFiltro);
}
