#include "FilterChain.h"

#include "listeditor/ListGrid.h"
#include "shell/Ambiente.h"
#include "shell/Erro.h"
#include "shell/Mensagens.h"
#include "shell/Util.h"

#include <new>

namespace {

const QString kAvisoMemoria = QStringLiteral(
    "ATENÇÃO: a checagem de e-mails repetidos está comprometida, pois acabou de haver um "
    "estouro de memória e esse filtro precisou ser zerado nesse momento. A validação irá "
    "continuar, mas leve essa informação em consideração.");

const QString kErroSintaxe = QStringLiteral("Erro de sintaxe");

} // namespace

bool ChavesFiltro::desligar(const QString &lista, QString *erro)
{
    const auto nomes = lista.split(u',', Qt::SkipEmptyParts);
    for (const QString &bruto : nomes) {
        const QString nome = bruto.trimmed().toLower();
        if (nome == QLatin1String("sintaxe"))
            sintaxe = false;
        else if (nome == QLatin1String("regras"))
            regras = false;
        else if (nome == QLatin1String("armadilhas"))
            armadilhas = false;
        else if (nome == QLatin1String("paises"))
            internacional = false;
        else if (nome == QLatin1String("empirico"))
            empirico = false;
        else if (nome == QLatin1String("nomesraros"))
            nomesRaros = false;
        else if (nome == QLatin1String("mx"))
            testeMx = false;
        else if (nome == QLatin1String("negativa"))
            emailsInvalidos = false;
        else {
            if (erro)
                *erro = bruto.trimmed();
            return false;
        }
    }
    return true;
}

MemoriaDuplicados::Impressao MemoriaDuplicados::impressao(QStringView email)
{
    // Two independently seeded 64-bit hashes of the text.
    return {quint64(qHash(email, size_t(0x9E3779B97F4A7C15ull))),
            quint64(qHash(email, size_t(0xC2B2AE3D27D4EB4Full)))};
}

bool MemoriaDuplicados::registrar(const QString &email)
{
    return !m_vistos.inserir(impressao(email));
}

void MemoriaDuplicados::limpar()
{
    m_vistos = {};
}

FilterChain::FilterChain() : m_processados(std::make_unique<MemoriaDuplicados>()) {}

FilterChain::~FilterChain() = default;

QString FilterChain::normalizar(const QString &email)
{
    // Most addresses arrive lowercase ASCII already: then the text is only trimmed, with no
    // pass through the Unicode case tables.
    for (const QChar c : email) {
        if (c.unicode() >= 0x80 || (c.unicode() >= u'A' && c.unicode() <= u'Z'))
            return apararControles(email.toLower());
    }
    return apararControles(email);
}

namespace {

bool alfanumerico(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z');
}

bool deLocal(char16_t c)
{
    return alfanumerico(c) || c == u'_' || c == u'.' || c == u'+' || c == u'-';
}

} // namespace

bool FilterChain::sintaxeValida(QStringView email)
{
    // Decides exactly as ^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$ does in
    // PCRE, without a match object per address: this runs once for every line of a list.
    // As there, "$" also matches before one final "\n".
    if (email.endsWith(u'\n'))
        email.chop(1);
    const qsizetype arroba = email.indexOf(u'@');
    if (arroba < 1)
        return false;
    for (qsizetype i = 0; i < arroba; ++i) {
        if (!deLocal(email[i].unicode()))
            return false;
    }
    // The domain's first dot is the one the expression requires: nothing before it may be a
    // dot, and after it come letters, digits, dots and hyphens ending in a letter or digit.
    const QStringView dominio = email.sliced(arroba + 1);
    const qsizetype ponto = dominio.indexOf(u'.');
    if (ponto < 1 || ponto + 1 >= dominio.size() || !alfanumerico(dominio.back().unicode()))
        return false;
    for (const QChar c : dominio) {
        if (!alfanumerico(c.unicode()) && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

void FilterChain::novaMemoriaDuplicados(std::unique_ptr<MemoriaDuplicados> memoria)
{
    m_processados = memoria ? std::move(memoria) : std::make_unique<MemoriaDuplicados>();
}

void FilterChain::validarEmail(const QString &email, QString &motivo, QString &valido)
{
    motivo.clear();
    valido.clear();
    const QString normal = normalizar(email);
    if (normal.isEmpty())
        return;
    ResultadoLinha r;
    try {
        r = avaliar(normal, Entrada::Unico);
    } catch (const ErroBancoDanificado &) {
        throw;
    } catch (const std::exception &e) {
        r = falha(normal, textoDoErro(e));
    } catch (...) {
        r = falha(normal, QStringLiteral("erro desconhecido"));
    }
    if (r.tipo == ResultadoLinha::Valido)
        valido = r.email;
    else
        motivo = r.motivo;
}

ResultadoLinha FilterChain::validarLinhaGrid(ListGrid &principal, int linha, int colEmail,
                                            ListGrid &validos, ListGrid &invalidos)
{
    const QString normal = normalizar(principal.cell(linha, colEmail));
    if (normal.isEmpty())
        return {};
    principal.setCell(linha, colEmail, normal);
    ResultadoLinha r;
    try {
        r = avaliar(normal, Entrada::Grid);
        if (r.tipo == ResultadoLinha::Valido)
            copiarLinhaGrid(linha, principal, validos);
        else if (r.tipo == ResultadoLinha::Invalido)
            gridAddInvalido(invalidos, normal, r.motivo);
        return r;
    } catch (const ErroBancoDanificado &) {
        throw;
    } catch (const std::exception &e) {
        r = falha(normal, textoDoErro(e));
    } catch (...) {
        r = falha(normal, QStringLiteral("erro desconhecido"));
    }
    try {
        gridAddInvalido(invalidos, normal, r.motivo);
    } catch (...) {
        // Nothing more can be done for this row; the run goes on with the next one.
    }
    return r;
}

QString FilterChain::contarErroSintaxe()
{
    contadores.incrementar(Contador::Sintaxe);
    contadores.incrementar(Contador::TotalInvalidos);
    return kErroSintaxe;
}

ResultadoLinha FilterChain::falha(const QString &email, const QString &erro)
{
    contadores.incrementar(Contador::TotalInvalidos);
    return {ResultadoLinha::Invalido, email, QStringLiteral("Erro na validação: ") + erro};
}

ResultadoLinha::Tipo FilterChain::registrarNaMemoria(const QString &email, Entrada entrada)
{
    try {
        return m_processados->registrar(email) ? ResultadoLinha::Repetido : ResultadoLinha::Valido;
    } catch (const std::bad_alloc &) {
        if (entrada == Entrada::Grid)
            throw;
    }
    // Out of memory in a single-address check: start the memory afresh, warn and go on.
    m_processados->limpar();
    bombear();
    novaMemoriaDuplicados();
    exibirAviso(kAvisoMemoria);
    return ResultadoLinha::Valido;
}

ResultadoLinha FilterChain::avaliar(const QString &email, Entrada entrada)
{
    if (registrarNaMemoria(email, entrada) == ResultadoLinha::Repetido) {
        contadores.incrementar(Contador::TotalInvalidos);
        contadores.incrementar(Contador::Repetidos);
        return {ResultadoLinha::Repetido, email, QStringLiteral("E-mail repetido")};
    }
    const QString motivo = primeiraRejeicao(email, entrada);
    if (!motivo.isEmpty()) {
        contadores.incrementar(Contador::TotalInvalidos);
        return {ResultadoLinha::Invalido, email, motivo};
    }
    contadores.incrementar(Contador::TotalFinal);
    return {ResultadoLinha::Valido, email, {}};
}

QString FilterChain::primeiraRejeicao(const QString &email, Entrada entrada)
{
    if (chaves.sintaxe && !sintaxeValida(email)) {
        contadores.incrementar(Contador::Sintaxe);
        return kErroSintaxe;
    }
    if (chaves.regras && gRegras) {
        gErro.clear();
        if (gRegras->casaComLista(email, gErro)) {
            contadores.incrementar(Contador::Regras);
            contadores.incrementar(Contador::Bases);
            return QStringLiteral("Regra personalizada") + gErro;
        }
    }
    if (chaves.armadilhas && gTraps && gTraps->casaComLista(email, gErro)) {
        contadores.incrementar(Contador::Armadilhas);
        return QStringLiteral("Armadilha");
    }
    if (chaves.internacional && gFiltroPaises) {
        const QString fim = email.right(3);
        if (fim.contains(u'.') && gFiltroPaises->contem(fim)) {
            contadores.incrementar(Contador::Internacional);
            return QStringLiteral("Filtro de países: ") + fim;
        }
    }
    if (chaves.empirico && empirico) {
        gErro.clear();
        if (empirico->rejeita(email, entrada == Entrada::Grid, gErro)) {
            contadores.incrementar(Contador::Empirico);
            return QStringLiteral("Filtro empírico - ") + gErro;
        }
    }
    if (chaves.nomesRaros && gNomesRaros) {
        gErro.clear();
        // Brazilian addresses are never tested (the rule "*.br").
        if (!email.endsWith(QLatin1String(".br"), Qt::CaseInsensitive)
            && gNomesRaros->casaComLista(email, gErro)) {
            contadores.incrementar(Contador::NomesRaros);
            return QStringLiteral("Nomes raros: ") + gErro;
        }
    }
    if (chaves.testeMx && testeMx && testeMx->siteTemMX(email, contadores) == 0) {
        contadores.incrementar(Contador::TesteMx);
        return QStringLiteral("Teste MX - ") + email.mid(email.indexOf(u'@') + 1);
    }
    if (chaves.emailsInvalidos && baseNegativa) {
        const int tipo = baseNegativa->temEmailInvalido(email);
        if (tipo > 0) {
            contadores.incrementar(Contador::Bases);
            contadores.incrementar(Contador::EmailsInvalidos);
            return tipo == 1 ? QStringLiteral("Base negativa: e-mail inexistente")
                             : QStringLiteral("Base negativa: e-mail indisponível para recebimento");
        }
    }
    return {};
}
