#include "TabelaEmailsInvalidos.h"

#include "ComandoBanco.h"
#include "EsquemaBanco.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Util.h"

#include <QScopeGuard>
#include <QVarLengthArray>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <time.h>
#include <utility>

namespace {

// Fewer rows than this read one by one cost less than keeping the filter again.
constexpr qint64 kLinhasParaGuardar = 10000;

} // namespace

int TabelaEmailsInvalidos::temEmailInvalido(const QString &email, bool compartilha)
{
    // Another program's commits are looked for a few times a second, not at every address. The
    // clock is read at every address, so it is the coarse one: a few milliseconds off is nothing.
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    const qint64 agoraMs = qint64(t.tv_sec) * 1000 + t.tv_nsec / 1'000'000;
    if (m_proximaVersaoMs == 0 || agoraMs >= m_proximaVersaoMs) {
        m_proximaVersaoMs = agoraMs + 250;
        ComandoBanco v = m_banco.comando(QStringLiteral("PRAGMA data_version"));
        const qint64 versao = v.passo() ? v.inteiro(0) : -1;
        if (versao != m_versaoDados) {
            m_versaoDados = versao;
            m_filtroEmails.reset();
        }
    }
    if (m_filtroEmails && compartilha && !m_filtroEmails->comTodos)
        m_filtroEmails.reset();
    if (!m_filtroEmails)
        carregarFiltroEmails(compartilha);
    // Without the shared records only the user's own rows can answer.
    const quint64 hash = hashFixo(email);
    if (!(compartilha ? m_filtroEmails->todos : m_filtroEmails->proprios).contem(hash))
        return 0;
    ComandoBanco c = m_banco.comando(
        compartilha ? QStringLiteral(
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

void TabelaEmailsInvalidos::carregarFiltroEmails(bool compartilha)
{
    // Without the shared records only the user's own rows answer: the table of every address,
    // by far the bigger one, is then left unread in the kept filter.
    if (!lerFiltroEmails(compartilha))
        lerFiltroEmails(true);
}

bool TabelaEmailsInvalidos::lerFiltroEmails(bool comTodos)
{
    // The kept filter and the rows after it are read in one snapshot, and a filter is kept
    // only if nobody wrote in the meantime: its commit then fails instead of keeping a filter
    // that misses their rows.
    const bool transacao = sqlite3_get_autocommit(m_banco.banco()) != 0;
    if (transacao)
        m_banco.executar(QStringLiteral("BEGIN"));
    auto encerrar = qScopeGuard([&] {
        if (transacao)
            sqlite3_exec(m_banco.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    });
    qint64 ate = 0;
    std::optional<FiltroEmails> guardado = FiltroEmails::lerGuardado(m_banco, ate, comTodos);
    FiltroEmails filtro = guardado ? std::move(*guardado) : FiltroEmails();
    qint64 lidas = 0;
    const auto lerLinhas = [&](const QString &sql) {
        ComandoBanco c = m_banco.comando(sql);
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
    if (transacao && lidas >= kLinhasParaGuardar && filtro.guardar(m_banco, ate) &&
        sqlite3_exec(m_banco.handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
        encerrar.dismiss();
    m_filtroEmails = std::move(filtro);
    return true;
}

void TabelaEmailsInvalidos::anotarNoFiltro(const QString &email, bool seu)
{
    if (m_filtroEmails)
        m_filtroEmails->anotar(email, seu);
}

int TabelaEmailsInvalidos::inserirEmailInvalido(const QString &email, const QString &textoRetorno,
                                                bool seu, qint64 uid, int tipoErro,
                                                const QDate &data, const QString &contaEmail)
{
    const auto ligarCampos = [&](ComandoBanco &c) {
        c.ligar(":aemail", email);
        c.ligar(":adata_cadastro", dataParaTexto(data));
        c.ligar(":atexto_retorno", textoRetorno);
        c.ligar(":aconta_email", contaEmail);
        c.ligar(":atipo_erro", tipoErro);
        c.ligar(":auid", uid);
        c.ligar(":aseu", seu);
    };
    {
        ComandoBanco c = m_banco.comando(QStringLiteral(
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
            m_banco.falhar(QStringLiteral("gravar o e-mail"));
    }
    if (!seu)
        return 0;
    ComandoBanco u = m_banco.comando(QStringLiteral(
        "UPDATE OR IGNORE tbemailsinvalidos SET seu = :aseu, data_cadastro = :adata_cadastro, "
        "texto_retorno = :atexto_retorno, conta_email = :aconta_email, tipo_erro = :atipo_erro, "
        "uid = :auid WHERE (email = :aemail)"));
    ligarCampos(u);
    while (u.passo()) {
    }
    anotarNoFiltro(email, true);
    return 0;
}

void TabelaEmailsInvalidos::inserirEmailInvalidoMass(const QStringList &emails)
{
    const QString data = dataParaTexto(hoje());
    m_banco.inserirEmMassa(
        QStringLiteral("INSERT OR IGNORE INTO tbemailsinvalidos (email, data_cadastro, "
                       "seu, tipo_erro) VALUES (:aemail, :adata_cadastro, :aseu, "
                       ":atipo_erro)"),
        emails, QStringLiteral(":aemail"), [&](ComandoBanco &c) {
            c.ligar(":adata_cadastro", data);
            c.ligar(":aseu", false);
            c.ligar(":atipo_erro", 1);
        });
    for (const QString &e : emails)
        anotarNoFiltro(e, false);
}

void TabelaEmailsInvalidos::tabelaApagada(QLatin1String nome)
{
    // Hashes of addresses that are gone would only cost look-ups; with all gone, none is kept.
    if (nome == EsquemaBanco::kTbEmailsInvalidos)
        FiltroEmails::apagarGuardado(m_banco);
    m_filtroEmails.reset();
}

ConexaoBanco::ResultadoConsulta TabelaEmailsInvalidos::consultarEmailsInvalidosProprios()
{
    return m_banco.consultar(
        QStringLiteral("SELECT * FROM tbemailsinvalidos where seu = 1 order by data_cadastro"));
}

QString TabelaEmailsInvalidos::sqlEmailsInvalidosProprios(const QList<int> &tipos)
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

ConexaoBanco::ResultadoConsulta
TabelaEmailsInvalidos::consultarEmailsInvalidosProprios(const QList<int> &tipos)
{
    return m_banco.consultar(sqlEmailsInvalidosProprios(tipos));
}

void TabelaEmailsInvalidos::excluirEmailInvalido(const QString &email)
{
    ComandoBanco c =
        m_banco.comando(QStringLiteral("DELETE FROM tbemailsinvalidos WHERE email = :aemail"));
    c.ligar(":aemail", email);
    while (c.passo()) {
    }
}

void TabelaEmailsInvalidos::apagarEmailsInvalidosProprios()
{
    // The filters keep the hashes of the rows gone: a look-up of one of them only asks the
    // table, whereas building the filter again would read the whole received base.
    m_banco.executar(QStringLiteral("DELETE FROM tbemailsinvalidos WHERE seu = 1"));
}

void TabelaEmailsInvalidos::inserirDescadastramentoManual(const QString &email, const QDate &data)
{
    ComandoBanco c = m_banco.comando(QStringLiteral(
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
        m_banco.falhar(QStringLiteral("gravar o e-mail"));
    anotarNoFiltro(email, true);
}

const QList<TabelaEmailsInvalidos::CampoExibicao> &
TabelaEmailsInvalidos::camposEmailsInvalidosProprios()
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
