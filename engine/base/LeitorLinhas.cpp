#include "LeitorLinhas.h"

#include "Erro.h"

#include <QIODevice>
#include <algorithm>
#include <QtEndian>

qsizetype semSequenciaCortada(const char *b, qsizetype n)
{
    for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
        const uchar c = uchar(b[n - k]);
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype tamanho = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return tamanho > k ? n - k : n;
    }
    return n;
}

bool pareceUtf8(const QByteArray &b, bool cortado)
{
    // Stateless: a character cut at the very end is an error, not a wait for more bytes.
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const qsizetype fim = cortado ? semSequenciaCortada(b.constData(), b.size()) : b.size();
    // The decoder works only when its result becomes a string.
    (void)QString(d.decode(QByteArrayView(b).first(fim)));
    return !d.hasError();
}

namespace {

// UTF-16 without a mark still shows itself: text in it has a zero in every other byte.
LeitorLinhas::Modo modoUtf16(const QByteArray &b, bool &eh)
{
    qsizetype zerosPares = 0, zerosImpares = 0;
    for (qsizetype i = 0; i + 1 < b.size(); i += 2) {
        zerosPares += b[i] == 0;
        zerosImpares += b[i + 1] == 0;
    }
    const qsizetype pares = b.size() / 2;
    eh = pares >= 2 && (zerosImpares * 10 >= pares * 4 || zerosPares * 10 >= pares * 4) &&
         std::min(zerosPares, zerosImpares) * 10 < pares;
    return zerosImpares >= zerosPares ? LeitorLinhas::Modo::Utf16LE : LeitorLinhas::Modo::Utf16BE;
}

bool ehBranco(QChar c)
{
    return c.unicode() <= 32;
}

// The first CR or LF in [p, fim), or fim; `ascii` tells whether every byte before it is below
// 0x80. Eight bytes are looked at a time: for each, a byte equal to the one sought becomes zero,
// and the lowest zero byte of a word is found exactly by the borrow of a subtraction (a borrow
// only flags bytes above the first zero).
const char *quebraDeLinha(const char *p, const char *fim, bool &ascii)
{
    constexpr quint64 kUns = 0x0101010101010101ull;
    constexpr quint64 kAltos = 0x8080808080808080ull;
    quint64 todos = 0;
    for (; fim - p >= 8; p += 8) {
        const quint64 v = qFromLittleEndian<quint64>(p);
        const quint64 lf = v ^ (kUns * '\n');
        const quint64 cr = v ^ (kUns * '\r');
        const quint64 achou = (((lf - kUns) & ~lf) | ((cr - kUns) & ~cr)) & kAltos;
        if (achou) {
            const int antes = qCountTrailingZeroBits(achou) / 8;
            todos |= v & ((quint64(1) << (8 * antes)) - 1);
            ascii = (todos & kAltos) == 0;
            return p + antes;
        }
        todos |= v;
    }
    while (p < fim && *p != '\n' && *p != '\r')
        todos |= uchar(*p++);
    ascii = (todos & kAltos) == 0;
    return p;
}

const char *quebraDeLinha(const char *p, const char *fim)
{
    bool ascii;
    return quebraDeLinha(p, fim, ascii);
}

// Nearly every line of a list is ASCII, whose UTF-16 code is its bytes widened: such a line is
// copied into `linha` in place when the caller reuses a string of its own, instead of being
// decoded into a new string. False, leaving `linha` as it was, for any other text or when `linha`
// is empty or shared: strings grown here, handed to another thread and freed there, made the two
// threads of a bulk run queue on the allocator's lock.
bool lerAscii(QByteArrayView bytes, QString &linha)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    if (!linha.isDetached())
        return false;
    uchar todos = 0;
    for (qsizetype i = 0; i < n; ++i)
        todos |= b[i];
    if (todos >= 0x80)
        return false;
    // Room for the usual line at once, so a reused string seldom grows again.
    constexpr qsizetype kLinhaUsual = 128;
    if (linha.capacity() < n)
        linha.reserve(std::max(n, kLinhaUsual));
    linha.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(linha.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = b[i];
    return true;
}

} // namespace

LeitorLinhas::LeitorLinhas(const QString &caminho)
    : m_arquivo(std::make_unique<QFile>(caminho)), m_dispositivo(m_arquivo.get()),
      m_descricao(QStringLiteral("o arquivo \"%1\"").arg(caminho))
{
    if (!m_arquivo->open(QIODevice::ReadOnly))
        throw ErroTarvimel(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                               .arg(caminho, m_arquivo->errorString()));
    detectarCodificacao();
}

LeitorLinhas::LeitorLinhas(QIODevice &dispositivo, const QString &descricao)
    : m_dispositivo(&dispositivo), m_descricao(descricao)
{
    detectarCodificacao();
}

LeitorLinhas::~LeitorLinhas() = default;

void LeitorLinhas::detectarCodificacao()
{
    // A pipe may bring the first bytes in a trickle; the marks and the UTF-16 test need a few.
    while (m_bytes.size() < 4 && encher()) {
    }
    if (m_bytes.startsWith("\xEF\xBB\xBF")) {
        m_modo = Modo::Utf8;
        m_pos = 3;
    } else if (m_bytes.startsWith("\xFF\xFE")) {
        m_modo = Modo::Utf16LE;
        m_pos = 2;
    } else if (m_bytes.startsWith("\xFE\xFF")) {
        m_modo = Modo::Utf16BE;
        m_pos = 2;
    } else {
        bool utf16 = false;
        const Modo m16 = modoUtf16(m_bytes, utf16);
        m_modo = utf16 ? m16 : pareceUtf8(m_bytes) ? Modo::Utf8 : Modo::Ansi;
    }
    if (m_modo == Modo::Utf16LE || m_modo == Modo::Utf16BE)
        m_utf16 = QStringDecoder(m_modo == Modo::Utf16LE ? QStringDecoder::Utf16LE
                                                         : QStringDecoder::Utf16BE);
}

bool LeitorLinhas::encher()
{
    if (m_fim)
        return false;
    if (m_pos > 0) {
        m_bytes.remove(0, m_pos);
        m_pos = 0;
    }
    if (antesDeLer)
        antesDeLer();
    const qsizetype antes = m_bytes.size();
    m_bytes.resize(antes + kBloco);
    const qint64 lidos = m_dispositivo->read(m_bytes.data() + antes, kBloco);
    if (lidos < 0) {
        m_bytes.resize(antes);
        throw ErroTarvimel(
            QStringLiteral("Erro ao ler %1: %2").arg(m_descricao, m_dispositivo->errorString()));
    }
    m_bytes.resize(antes + lidos);
    if (lidos == 0)
        m_fim = true;
    return lidos > 0;
}

bool LeitorLinhas::proximaLinha(QString &linha)
{
    const bool leu =
        m_modo == Modo::Utf8 || m_modo == Modo::Ansi ? proximaLinha8(linha) : proximaLinha16(linha);
    if (!leu)
        m_continua = false;
    return leu;
}

qsizetype LeitorLinhas::linhasAscii(QLatin1StringView *linhas, qsizetype maximo)
{
    // The rest of a line handed out in pieces is no line of its own.
    if ((m_modo != Modo::Utf8 && m_modo != Modo::Ansi) || m_continua)
        return 0;
    const char *base = m_bytes.constData();
    const char *fim = base + m_bytes.size();
    qsizetype n = 0;
    while (n < maximo) {
        const char *inicio = base + m_pos;
        bool ascii;
        const char *p = quebraDeLinha(inicio, fim, ascii);
        // The last line of what was read, a CR that an LF may follow in the next block, and a
        // line long enough to come in pieces are left to proximaLinha.
        if (!ascii || p == fim || (*p == '\r' && p + 1 == fim) || p - inicio > kMaxLinha)
            break;
        linhas[n++] = QLatin1StringView(inicio, p - inicio);
        m_pos = p + 1 - base;
        if (*p == '\r' && p + 1 < fim && p[1] == '\n')
            ++m_pos;
    }
    if (n > 0)
        m_continua = false;
    return n;
}

bool LeitorLinhas::proximaLinha8(QString &linha)
{
    qsizetype busca = m_pos;
    for (;;) {
        const char *inicio = m_bytes.constData() + busca;
        const char *fim = m_bytes.constData() + m_bytes.size();
        const char *p = quebraDeLinha(inicio, fim);
        const qsizetype quebra = p - m_bytes.constData();
        const bool achou = p < fim;
        // A CR at the end of the block may be followed by an LF in the next one.
        const bool crNoFim = achou && *p == '\r' && quebra + 1 == m_bytes.size();
        if (!m_fim && (crNoFim || (!achou && quebra - m_pos < kMaxLinha))) {
            const qsizetype feito = quebra - m_pos;
            encher();
            busca = m_pos + feito;
            continue;
        }
        if (!achou && m_pos >= m_bytes.size())
            return false;
        qsizetype fimLinha = std::min(quebra, m_pos + kMaxLinha);
        m_continua = fimLinha < quebra || (!achou && !m_fim);
        // A piece never ends inside a character, so each piece decodes on its own.
        if (m_continua && m_modo == Modo::Utf8) {
            const qsizetype inteiro =
                semSequenciaCortada(m_bytes.constData() + m_pos, fimLinha - m_pos);
            if (inteiro > 0)
                fimLinha = m_pos + inteiro;
        }
        const QByteArrayView bytes(m_bytes.constData() + m_pos, fimLinha - m_pos);
        if (lerAscii(bytes, linha)) {
            // Both encodings agree on ASCII.
        } else if (m_modo == Modo::Utf8) {
            m_utf8.resetState();
            linha = m_utf8.decode(bytes);
            if (m_utf8.hasError())
                linha = m_ansi.decode(bytes);
        } else {
            linha = m_ansi.decode(bytes);
        }
        m_pos = fimLinha;
        if (!m_continua && achou) {
            m_pos = quebra + 1;
            if (m_bytes[quebra] == '\r' && m_pos < m_bytes.size() && m_bytes[m_pos] == '\n')
                ++m_pos;
        }
        return true;
    }
}

bool LeitorLinhas::proximaLinha16(QString &linha)
{
    qsizetype busca = m_posTexto;
    for (;;) {
        qsizetype quebra = -1;
        for (qsizetype i = busca; i < m_texto.size(); ++i) {
            const QChar c = m_texto.at(i);
            if (c == u'\n' || c == u'\r') {
                quebra = i;
                break;
            }
        }
        const bool crNoFim =
            quebra >= 0 && m_texto.at(quebra) == u'\r' && quebra + 1 == m_texto.size();
        if (!m_fim && (crNoFim || (quebra < 0 && m_texto.size() - m_posTexto < kMaxLinha))) {
            m_texto.remove(0, m_posTexto);
            busca = quebra < 0 ? m_texto.size() : quebra - m_posTexto;
            m_posTexto = 0;
            encher();
            m_texto += m_utf16.decode(QByteArrayView(m_bytes).sliced(m_pos));
            m_pos = m_bytes.size();
            continue;
        }
        if (quebra < 0 && m_posTexto >= m_texto.size())
            return false;
        const qsizetype fimTexto = quebra < 0 ? m_texto.size() : quebra;
        qsizetype fimLinha = std::min(fimTexto, m_posTexto + kMaxLinha);
        m_continua = fimLinha < fimTexto || (quebra < 0 && !m_fim);
        // Nor between the two halves of a surrogate pair.
        if (m_continua && fimLinha - 1 > m_posTexto && m_texto.at(fimLinha - 1).isHighSurrogate())
            --fimLinha;
        linha = m_texto.mid(m_posTexto, fimLinha - m_posTexto);
        m_posTexto = fimLinha;
        if (!m_continua && quebra >= 0) {
            m_posTexto = quebra + 1;
            if (m_texto.at(quebra) == u'\r' && m_posTexto < m_texto.size() &&
                m_texto.at(m_posTexto) == u'\n')
                ++m_posTexto;
        }
        return true;
    }
}

bool LeitorLinhas::escoarLinhaLonga(const QString &primeira,
                                    const std::function<void(QStringView)> &escrever)
{
    bool comecou = false;
    // Blanks at the end of what was handed out so far: they are left out if the line ends there.
    QString pendente;
    QString parte = primeira;
    for (;;) {
        QStringView v(parte);
        if (!comecou) {
            while (!v.isEmpty() && ehBranco(v.front()))
                v = v.sliced(1);
            comecou = !v.isEmpty();
        }
        qsizetype fim = v.size();
        while (fim > 0 && ehBranco(v[fim - 1]))
            --fim;
        if (fim > 0) {
            if (!pendente.isEmpty())
                escrever(std::exchange(pendente, {}));
            escrever(v.first(fim));
        }
        pendente += v.sliced(fim);
        // A run of blanks this long is part of the line, not its end.
        if (pendente.size() > kMaxLinha)
            escrever(std::exchange(pendente, {}));
        if (!m_continua || !proximaLinha(parte))
            break;
    }
    return comecou;
}

namespace {

constexpr std::size_t kItensLote = 2048;
constexpr qsizetype kCaracteresLote = 256 * 1024;
constexpr std::size_t kLotes = 4;

// Thrown on the reading thread when the reader is being destroyed.
struct Parado {};

} // namespace

LeituraParalela::LeituraParalela(std::unique_ptr<LeitorLinhas> leitor, Preparar preparar,
                                 Preparar adiantar)
    : m_leitor(std::move(leitor)), m_preparar(std::move(preparar)), m_adiantar(std::move(adiantar)),
      m_thread([this] { ler(); })
{
}

LeituraParalela::~LeituraParalela()
{
    {
        const std::lock_guard trava(m_mutex);
        m_parar = true;
    }
    m_temEspaco.notify_all();
    m_thread.join();
}

bool LeituraParalela::proximo(Item &item)
{
    if (m_posAtual == m_atual.tamanho) {
        std::unique_lock trava(m_mutex);
        m_temLote.wait(trava, [this] { return !m_lotes.empty() || m_fim; });
        if (m_lotes.empty()) {
            if (m_erro)
                std::rethrow_exception(std::exchange(m_erro, nullptr));
            return false;
        }
        if (!m_atual.itens.empty())
            m_usados.push_back(std::move(m_atual.itens));
        m_atual = std::move(m_lotes.front());
        m_lotes.pop_front();
        m_folga.store(!m_lotes.empty(), std::memory_order_relaxed);
        m_posAtual = 0;
        trava.unlock();
        m_temEspaco.notify_one();
    }
    // The texts of the items a little ahead were written by the reading thread, on another core:
    // they are fetched meanwhile.
    constexpr std::size_t kAdiante = 8;
    if (m_posAtual + kAdiante < m_atual.tamanho)
        __builtin_prefetch(m_atual.itens[m_posAtual + kAdiante].texto.constData());
    std::swap(item, m_atual.itens[m_posAtual++]);
    return true;
}

LeituraParalela::Item &LeituraParalela::vaga()
{
    std::vector<Item> &itens = m_enchendo.itens;
    if (m_enchendo.tamanho == itens.size())
        itens.emplace_back();
    Item &item = itens[m_enchendo.tamanho];
    item.tipo = Item::Linha;
    item.marca = 0;
    item.codigo = 0;
    item.anexos[0] = QString();
    item.anexos[1] = QString();
    // The room of a piece of a very long line is not kept for the short lines after it.
    constexpr qsizetype kEspacoGuardado = 1024;
    if (item.texto.capacity() > kEspacoGuardado)
        item.texto = QString();
    return item;
}

void LeituraParalela::juntar()
{
    m_caracteres += m_enchendo.itens[m_enchendo.tamanho++].texto.size();
    if (m_enchendo.tamanho >= kItensLote || m_caracteres >= kCaracteresLote)
        entregar();
}

void LeituraParalela::entregar()
{
    if (m_enchendo.tamanho == 0)
        return;
    std::unique_lock trava(m_mutex);
    m_temEspaco.wait(trava, [this] { return m_lotes.size() < kLotes || m_parar; });
    if (m_parar)
        throw Parado{};
    m_lotes.push_back(std::exchange(m_enchendo, {}));
    if (!m_usados.empty()) {
        m_enchendo.itens = std::move(m_usados.back());
        m_usados.pop_back();
    }
    m_folga.store(true, std::memory_order_relaxed);
    trava.unlock();
    m_temLote.notify_one();
    m_enchendo.itens.reserve(kItensLote);
    m_caracteres = 0;
}

void LeituraParalela::ler()
{
    std::exception_ptr erro;
    try {
        m_enchendo.itens.reserve(kItensLote);
        // Read into a string of its own, which then changes places with the room of the item it
        // fills, for the next line.
        QString linha;
        while (m_leitor->proximaLinha(linha)) {
            Item &item = vaga();
            std::swap(item.texto, linha);
            if (!m_leitor->continua()) {
                if (m_preparar)
                    m_preparar(item);
                if (m_adiantar && m_folga.load(std::memory_order_relaxed))
                    m_adiantar(item);
                juntar();
                continue;
            }
            const QString primeira = std::exchange(item.texto, {});
            item.tipo = Item::InicioLonga;
            juntar();
            const bool escreveu = m_leitor->escoarLinhaLonga(primeira, [this](QStringView parte) {
                Item &p = vaga();
                p.tipo = Item::Parte;
                p.texto = parte.toString();
                juntar();
            });
            vaga().tipo = escreveu ? Item::FimLonga : Item::FimLongaEmBranco;
            juntar();
        }
    } catch (const Parado &) {
        return;
    } catch (...) {
        erro = std::current_exception();
    }
    {
        const std::lock_guard trava(m_mutex);
        if (m_enchendo.tamanho > 0) {
            m_lotes.push_back(std::move(m_enchendo));
            m_folga.store(true, std::memory_order_relaxed);
        }
        m_erro = erro;
        m_fim = true;
    }
    m_temLote.notify_one();
}
