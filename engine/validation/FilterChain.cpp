#include "FilterChain.h"

#include "FiltrosEndereco.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Util.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

const QString kAvisoMemoria = QStringLiteral(
    "ATENÇÃO: a checagem de e-mails repetidos está comprometida, pois acabou de haver um "
    "estouro de memória e esse filtro precisou ser zerado nesse momento. A validação irá "
    "continuar, mas leve essa informação em consideração.");

} // namespace

const QString FilterChain::kErroSintaxe = QStringLiteral("Erro de sintaxe");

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

namespace {

template <typename Texto> MemoriaDuplicados::Impressao impressaoDe(Texto email)
{
    // Two 64-bit hashes of the text, each with its own seed and multiplier, taken in one pass
    // four characters at a time: this runs for every line of a list. For a given block each
    // step is a bijection of its state, so texts of one length that differ in a single block
    // never share a fingerprint.
    quint64 a = 0x9E3779B97F4A7C15ull ^ quint64(email.size());
    quint64 b = 0xC2B2AE3D27D4EB4Full ^ quint64(email.size());
    blocosDoTexto(email, [&a, &b](quint64 k) {
        a = (a ^ k) * 0xBF58476D1CE4E5B9ull;
        a ^= a >> 31;
        b = (b ^ k) * 0x94D049BB133111EBull;
        b ^= b >> 29;
    });
    return {misturaFinal(a), misturaFinal(b)};
}

} // namespace

MemoriaDuplicados::Impressao MemoriaDuplicados::impressao(QStringView email)
{
    return impressaoDe(email);
}

MemoriaDuplicados::Impressao MemoriaDuplicados::impressao(QLatin1StringView email)
{
    return impressaoDe(email);
}

bool MemoriaDuplicados::registrar(const Impressao &impressao)
{
    return !m_vistos.inserir(impressao);
}

void MemoriaDuplicados::reservar(qsizetype n)
{
    try {
        m_vistos.reservar(n);
    } catch (const std::bad_alloc &) {
        // The table grows as addresses come instead.
    }
}

void MemoriaDuplicados::reservarParaArquivos(qint64 bytes)
{
    // An address line takes some 25 to 30 bytes; too small a guess costs only the growth it
    // would have saved, and the cap keeps a huge file from asking for memory it may never use.
    constexpr qint64 kBytesPorEndereco = 32;
    constexpr qint64 kMaxReserva = qint64(1) << 22;
    reservar(qsizetype(std::min(bytes / kBytesPorEndereco, kMaxReserva)));
}

void MemoriaDuplicados::limpar()
{
    m_vistos = {};
}

FilterChain::FilterChain() : m_processados(std::make_unique<MemoriaDuplicados>()) {}

FilterChain::~FilterChain() = default;

QString FilterChain::normalizar(const QString &email)
{
    const QChar *c = email.constData();
    qsizetype inicio = 0, fim = email.size();
    while (inicio < fim && c[inicio].unicode() <= 32)
        ++inicio;
    while (fim > inicio && c[fim - 1].unicode() <= 32)
        --fim;
    // Most addresses arrive lowercase ASCII already: then the text is only trimmed, with no
    // pass through the Unicode case tables. The whole text is looked at without stopping
    // early, a loop the compiler runs many characters at a time.
    const char16_t *u = reinterpret_cast<const char16_t *>(c);
    char16_t mudaria = 0;
    for (qsizetype i = inicio; i < fim; ++i)
        mudaria |= char16_t(u[i] & 0xFF80) | char16_t(char16_t(u[i] - u'A') < 26 ? 1 : 0);
    if (mudaria != 0)
        return apararControles(email.toLower());
    return inicio == 0 && fim == email.size() ? email : email.mid(inicio, fim - inicio);
}

namespace {

// What each ASCII character may be in an address; anything else is none of these.
enum : quint8 { kLocal = 1, kDominio = 2, kFimDominio = 4 };

constexpr std::array<quint8, 128> kClasses = [] {
    std::array<quint8, 128> t{};
    for (int c = 0; c < 128; ++c) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alnum)
            t[c] = kLocal | kDominio | kFimDominio;
    }
    t['_'] = kLocal;
    t['+'] = kLocal;
    t['.'] = kLocal;
    t['-'] = kLocal | kDominio;
    return t;
}();

template <typename C> bool eh(C c, quint8 classe)
{
    const auto u = std::make_unsigned_t<C>(c);
    return u < 128 && (kClasses[u] & classe);
}

// Decides exactly as ^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$ does in PCRE,
// in one pass and without a match object: this runs once for every line of a list. As there,
// "$" also matches before one final "\n".
template <typename C> bool sintaxeDe(const C *c, qsizetype n)
{
    if (n > 0 && c[n - 1] == C('\n'))
        --n;
    qsizetype i = 0;
    while (i < n && eh(c[i], kLocal))
        ++i;
    if (i == 0 || i == n || c[i] != C('@'))
        return false;
    // The domain's first dot is the one the expression requires: before it only letters,
    // digits and hyphens, at least one; after it letters, digits, dots and hyphens ending in
    // a letter or digit.
    const qsizetype dominio = ++i;
    while (i < n && eh(c[i], kDominio))
        ++i;
    if (i == dominio || i + 1 >= n || c[i] != C('.'))
        return false;
    for (++i; i < n; ++i) {
        if (!eh(c[i], kDominio) && c[i] != C('.'))
            return false;
    }
    return eh(c[n - 1], kFimDominio);
}

} // namespace

bool FilterChain::sintaxeValida(QStringView email)
{
    return sintaxeDe(email.utf16(), email.size());
}

#ifdef __SSE2__
namespace {

// Bit i set when byte i at `c` is of the class, for the first `n` bytes (up to 64; bytes past
// them are read, and may set bits), sixteen bytes at a time.
struct ClassesBytes {
    quint64 local = 0, dominioOuPonto = 0, alnum = 0, arroba = 0, ponto = 0;
};

ClassesBytes classesBytes(const char *c, qsizetype n)
{
    const auto menorSemSinal = [](__m128i v, char k) {
        // Unsigned v < k, by signed compares with both sides moved by 128.
        const __m128i desvio = _mm_set1_epi8(char(0x80));
        return _mm_cmplt_epi8(_mm_xor_si128(v, desvio), _mm_set1_epi8(char(k ^ 0x80)));
    };
    const auto igual = [](__m128i v, char k) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(k)); };
    ClassesBytes r;
    for (int parte = 0; 16 * parte < n; ++parte) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + 16 * parte));
        const __m128i letra = menorSemSinal(
            _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a')), 26);
        const __m128i digito = menorSemSinal(_mm_sub_epi8(v, _mm_set1_epi8('0')), 10);
        const __m128i alnum = _mm_or_si128(letra, digito);
        const __m128i ponto = igual(v, '.');
        const __m128i dominioOuPonto = _mm_or_si128(_mm_or_si128(alnum, igual(v, '-')), ponto);
        const __m128i local =
            _mm_or_si128(dominioOuPonto, _mm_or_si128(igual(v, '_'), igual(v, '+')));
        const auto bits = [parte](__m128i m) {
            return quint64(quint16(_mm_movemask_epi8(m))) << (16 * parte);
        };
        r.local |= bits(local);
        r.dominioOuPonto |= bits(dominioOuPonto);
        r.alnum |= bits(alnum);
        r.arroba |= bits(igual(v, '@'));
        r.ponto |= bits(ponto);
    }
    return r;
}

} // namespace
#endif

bool FilterChain::sintaxeValida(QLatin1StringView email)
{
#ifdef __SSE2__
    // The same decision over the classes of up to 64 bytes at once, with no branch per byte: the
    // first "@" has only local characters before it, and after it come letters, digits, hyphens
    // and dots, the first dot not right after the "@", the last character a letter or digit.
    qsizetype n = email.size();
    if (n > 0 && email.back() == QLatin1Char('\n'))
        --n;
    constexpr qsizetype kMax = 64;
    if (n <= kMax) {
        alignas(16) char bytes[kMax] = {};
        std::memcpy(bytes, email.data(), std::size_t(n));
        const ClassesBytes k = classesBytes(bytes, n);
        const quint64 todos = n == kMax ? ~quint64(0) : (quint64(1) << n) - 1;
        const quint64 arroba = k.arroba & todos;
        if (arroba == 0)
            return false;
        const int p = qCountTrailingZeroBits(arroba);
        const quint64 antes = (quint64(1) << p) - 1;
        const quint64 depois = todos & ~antes & ~(quint64(1) << p);
        const quint64 pontos = k.ponto & depois;
        return p > 0 && (~k.local & antes) == 0 && (~k.dominioOuPonto & depois) == 0 &&
               pontos != 0 && qCountTrailingZeroBits(pontos) > p + 1 &&
               (k.alnum >> (n - 1) & 1) != 0;
    }
#endif
    return sintaxeDe(email.data(), email.size());
}

void FilterChain::novaMemoriaDuplicados(std::unique_ptr<MemoriaDuplicados> memoria)
{
    m_processados = memoria ? std::move(memoria) : std::make_unique<MemoriaDuplicados>();
}

void FilterChain::validarEmail(const QString &email, QString &motivo, QString &valido)
{
    const QString normal = normalizar(email);
    Veredito v = verificarNormal(normal);
    motivo = std::move(v.motivo);
    valido = v.tipo == ResultadoLinha::Valido ? normal : QString();
}

QString FilterChain::validarNormal(const QString &normal, const VereditoEndereco *previo)
{
    return verificarNormal(normal, previo).motivo;
}

FilterChain::Veredito FilterChain::verificarNormal(const QString &normal,
                                                   const VereditoEndereco *previo)
{
    if (normal.isEmpty())
        return {};
    return protegido([&] {
        return avaliar(normal, MemoriaDuplicados::impressao(normal), Entrada::Unico, previo);
    });
}

template <typename F> FilterChain::Veredito FilterChain::protegido(F avaliar)
{
    try {
        return avaliar();
    } catch (const ErroBancoDanificado &) {
        throw;
    } catch (const std::exception &e) {
        return falha(textoDoErro(e));
    } catch (...) {
        return falha(QStringLiteral("erro desconhecido"));
    }
}

ResultadoLinha FilterChain::validarLinhaGrid(ListGrid &principal, int linha, int colEmail,
                                             ListGrid &validos, ListGrid &invalidos)
{
    const QString normal = normalizar(principal.cell(linha, colEmail));
    if (normal.isEmpty())
        return {};
    principal.setCell(linha, colEmail, normal);
    Veredito v;
    try {
        v = avaliar(normal, MemoriaDuplicados::impressao(normal), Entrada::Grid);
        if (v.tipo == ResultadoLinha::Valido)
            copiarLinhaGrid(linha, principal, validos);
        else if (v.tipo == ResultadoLinha::Invalido)
            gridAddInvalido(invalidos, normal, v.motivo);
        return {v.tipo, normal, v.motivo};
    } catch (const ErroBancoDanificado &) {
        throw;
    } catch (const std::exception &e) {
        v = falha(textoDoErro(e));
    } catch (...) {
        v = falha(QStringLiteral("erro desconhecido"));
    }
    try {
        gridAddInvalido(invalidos, normal, v.motivo);
    } catch (...) {
        // Nothing more can be done for this row; the run goes on with the next one.
    }
    return {v.tipo, normal, v.motivo};
}

namespace {

// Hands addresses to `responder` in their order, their places in the duplicate memory fetched
// together a group ahead of the one being checked: a fetch that has to look up its page first
// holds up the processor until it has, and fetches issued one right after the other look up
// their pages at the same time. `preparar(j, sala)` works address j out into a room of its
// own (a Sala, with `impressao` and `vazio`); `responder(i, sala)` checks address i from it.
template <typename Sala, typename Preparar, typename Responder>
void emGruposAdiante(const MemoriaDuplicados &memoria, std::size_t n, Preparar preparar,
                     Responder responder)
{
    constexpr std::size_t kGrupo = 8;
    std::array<Sala, 2 * kGrupo> salas; // of the group being checked and the next one
    const auto anteciparGrupo = [&](std::size_t inicio) {
        const std::size_t fim = std::min(inicio + kGrupo, n);
        for (std::size_t j = inicio; j < fim; ++j)
            preparar(j, salas[j % salas.size()]);
        for (std::size_t j = inicio; j < fim; ++j) {
            const Sala &sala = salas[j % salas.size()];
            if (!sala.vazio)
                memoria.preBuscar(sala.impressao);
        }
    };
    anteciparGrupo(0);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % kGrupo == 0 && i + kGrupo < n)
            anteciparGrupo(i + kGrupo);
        responder(i, salas[i % salas.size()]);
    }
}

// Whether ASCII text has a capital, eight characters at a time: a byte from 'A' to 'Z' is the
// one that passes 0x80 when 0x80 - 'A' is added and not when 0x80 - 'Z' - 1 is (ASCII bytes
// carry nothing into the next byte).
bool temMaiuscula(QLatin1StringView texto)
{
    constexpr quint64 kUns = 0x0101010101010101ull;
    const auto maiusculas = [](quint64 v) {
        return (v + kUns * (0x80 - 'A')) & ~(v + kUns * (0x80 - 'Z' - 1));
    };
    const char *p = texto.data();
    qsizetype n = texto.size();
    quint64 achou = 0;
    for (; n >= 8; p += 8, n -= 8)
        achou |= maiusculas(qFromUnaligned<quint64>(p));
    quint64 resto = 0;
    for (qsizetype i = 0; i < n; ++i)
        resto |= quint64(uchar(p[i])) << (8 * i);
    return ((achou | maiusculas(resto)) & (kUns * 0x80)) != 0;
}

} // namespace

void FilterChain::validarLote(std::span<const QString> emails, const RespostaLote &resposta)
{
    struct Sala {
        QString normal;
        MemoriaDuplicados::Impressao impressao;
        bool vazio;
    };
    emGruposAdiante<Sala>(
        *m_processados, emails.size(),
        [&](std::size_t j, Sala &sala) {
            sala.normal = normalizar(emails[j]);
            sala.vazio = sala.normal.isEmpty();
            if (!sala.vazio)
                sala.impressao = MemoriaDuplicados::impressao(sala.normal);
        },
        [&](std::size_t i, Sala &sala) {
            const QString normal = std::move(sala.normal);
            QString motivo;
            if (!sala.vazio)
                motivo = protegido([&] {
                             return avaliar(normal, sala.impressao, Entrada::Unico);
                         }).motivo;
            resposta(qsizetype(i), normal, motivo);
        });
}

void FilterChain::validarLoteAscii(std::span<const QLatin1StringView> linhas,
                                   const RespostaLoteAscii &resposta)
{
    struct Sala {
        QLatin1StringView normal;
        std::string minusculas; // the normal form of a line with capitals
        MemoriaDuplicados::Impressao impressao;
        bool vazio;
    };
    emGruposAdiante<Sala>(
        *m_processados, linhas.size(),
        [&](std::size_t j, Sala &sala) {
            // normalizar's steps: ASCII characters of code 32 or below at both ends go, and
            // capitals become small letters, which ASCII keeps ASCII.
            QLatin1StringView v = linhas[j];
            while (!v.isEmpty() && v.front().unicode() <= 32)
                v = v.sliced(1);
            while (!v.isEmpty() && v.back().unicode() <= 32)
                v.chop(1);
            if (temMaiuscula(v)) {
                sala.minusculas.assign(v.data(), std::size_t(v.size()));
                for (char &c : sala.minusculas)
                    c = uchar(c - 'A') < 26 ? char(c + ('a' - 'A')) : c;
                v = QLatin1StringView(sala.minusculas.data(), v.size());
            }
            sala.normal = v;
            sala.vazio = v.isEmpty();
            if (!sala.vazio)
                sala.impressao = MemoriaDuplicados::impressao(v);
        },
        [&](std::size_t i, Sala &sala) {
            QString motivo;
            if (!sala.vazio)
                motivo =
                    protegido([&] { return avaliarAscii(sala.normal, sala.impressao); }).motivo;
            resposta(qsizetype(i), sala.normal, motivo);
        });
}

QString FilterChain::contarErroSintaxe()
{
    contadores.incrementar(Contador::Sintaxe);
    contadores.incrementar(Contador::TotalInvalidos);
    return kErroSintaxe;
}

FilterChain::Veredito FilterChain::falha(const QString &erro)
{
    contadores.incrementar(Contador::TotalInvalidos);
    return {ResultadoLinha::Invalido, QStringLiteral("Erro na validação: ") + erro};
}

ResultadoLinha::Tipo FilterChain::registrarNaMemoria(const MemoriaDuplicados::Impressao &impressao,
                                                     Entrada entrada)
{
    try {
        return m_processados->registrar(impressao) ? ResultadoLinha::Repetido
                                                   : ResultadoLinha::Valido;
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

FilterChain::Veredito FilterChain::avaliar(const QString &email,
                                           const MemoriaDuplicados::Impressao &impressao,
                                           Entrada entrada, const VereditoEndereco *previo)
{
    if (registrarNaMemoria(impressao, entrada) == ResultadoLinha::Repetido) {
        contadores.incrementar(Contador::TotalInvalidos);
        contadores.incrementar(Contador::Repetidos);
        return {ResultadoLinha::Repetido, QStringLiteral("E-mail repetido")};
    }
    QString motivo = primeiraRejeicao(email, entrada, previo);
    if (!motivo.isEmpty()) {
        contadores.incrementar(Contador::TotalInvalidos);
        return {ResultadoLinha::Invalido, std::move(motivo)};
    }
    contadores.incrementar(Contador::TotalFinal);
    return {ResultadoLinha::Valido, {}};
}

FilterChain::Veredito FilterChain::avaliarAscii(QLatin1StringView email,
                                                const MemoriaDuplicados::Impressao &impressao)
{
    // The syntax test reads the bytes; only a filter past it makes the address into text.
    if (chaves.sintaxe && !sintaxeValida(email)) {
        const VereditoEndereco sintaxe{VereditoEndereco::Sintaxe, kErroSintaxe};
        return avaliar({}, impressao, Entrada::Unico, &sintaxe);
    }
    if (filtrosAlemDaSintaxe())
        return avaliar(QString(email), impressao, Entrada::Unico);
    const VereditoEndereco passou;
    return avaliar({}, impressao, Entrada::Unico, &passou);
}

FiltrosEndereco FilterChain::filtrosEndereco() const
{
    return {chaves, gRegras, gTraps, gFiltroPaises, gNomesRaros, empirico};
}

bool FilterChain::filtrosAlemDaSintaxe() const
{
    return filtrosEndereco().alemDaSintaxe() || (chaves.testeMx && testeMx) ||
           (chaves.emailsInvalidos && baseNegativa);
}

QString FilterChain::primeiraRejeicao(const QString &email, Entrada entrada,
                                      const VereditoEndereco *previo)
{
    VereditoEndereco proprio;
    if (!previo) {
        proprio = filtrosEndereco().avaliar(email, entrada == Entrada::Grid, gErro);
        previo = &proprio;
    }
    if (previo->filtro != VereditoEndereco::Nenhum) {
        previo->contar(contadores);
        return previo->motivo;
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
            return tipo == 1
                       ? QStringLiteral("Base negativa: e-mail inexistente")
                       : QStringLiteral("Base negativa: e-mail indisponível para recebimento");
        }
    }
    return {};
}
