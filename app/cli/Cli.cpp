/*
 * Holds what the commands share: block-buffered standard output, standard input as a device,
 * option parsing and the set-up of the validation engine. Text and bytes for standard output meet
 * in one static block, which goes out when full, on request and ahead of an error message.
 * lerOpcoes fills an OpcoesCli, from which MotorCli::preparar sets the folder and switches and
 * then joins lists, database and MX test to the chain. The chain is ready for use only after
 * preparar has returned true.
 */
#include "Cli.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "storage/ArquivosPadrao.h"
#include "storage/TdtmPrincipal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <unistd.h>

namespace {

// Standard output goes out in blocks: a write per line would cost more than checking it.
constexpr qsizetype kBlocoSaida = 64 * 1024;

// Between calls `tamanho` stays below kBlocoSaida, because juntarNaSaida empties the block as soon
// as it fills.
struct BufferSaida {
    char dados[kBlocoSaida];
    qsizetype tamanho = 0;
};

BufferSaida &bufferSaida()
{
    static BufferSaida buffer;
    return buffer;
}

// Copies `n` units of `texto` into the block, each made a byte (ASCII UTF-16 units) or as it is
// (bytes), and writes out every block it fills.
template <typename T> void juntarNaSaida(const T *texto, qsizetype n)
{
    BufferSaida &b = bufferSaida();
    while (n > 0) {
        // At least 1, since the block is never full here, so the loop always advances. With 65000
        // bytes held and 1000 to add, the first pass copies 65536 - 65000 = 536 and writes the
        // block out; the second copies the other 464.
        const qsizetype parte = std::min(n, kBlocoSaida - b.tamanho);
        char *destino = b.dados + b.tamanho;
        if constexpr (std::is_same_v<T, char>) {
            std::memcpy(destino, texto, std::size_t(parte));
        } else {
            for (qsizetype i = 0; i < parte; ++i)
                destino[i] = char(texto[i]);
        }
        b.tamanho += parte;
        texto += parte;
        n -= parte;
        if (b.tamanho == kBlocoSaida)
            descarregarSaida();
    }
}

} // namespace

void descarregarSaida()
{
    BufferSaida &b = bufferSaida();
    if (b.tamanho > 0) {
        std::fwrite(b.dados, 1, std::size_t(b.tamanho), stdout);
        b.tamanho = 0;
    }
    std::fflush(stdout);
}

void escreverTexto(QStringView texto)
{
    // ASCII, nearly every address, is copied unit for unit; anything else is encoded.
    const char16_t *c = texto.utf16();
    const qsizetype n = texto.size();
    // Collects the bits of every unit, so one comparison after the loop tells whether all are
    // ASCII. For "aã", 0x61 | 0xE3 = 0xE3, which is not below 0x80, and the text is encoded.
    char16_t todos = 0;
    for (qsizetype i = 0; i < n; ++i)
        todos |= c[i];
    if (todos < 0x80) {
        juntarNaSaida(c, n);
        return;
    }
    const QByteArray utf8 = texto.toUtf8();
    escreverUtf8(utf8);
}

void escreverUtf8(QByteArrayView bytes)
{
    juntarNaSaida(bytes.data(), bytes.size());
}

void escreverSaida(QStringView texto)
{
    escreverTexto(texto);
    escreverTexto(u"\n");
}

void escreverErro(const QString &texto)
{
    // What was printed before the message comes before it.
    descarregarSaida();
    const QByteArray b = texto.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, std::size_t(b.size()), stderr);
    std::fflush(stderr);
}

EntradaPadrao::EntradaPadrao()
{
    // Unbuffered keeps QIODevice from filling a buffer of its own ahead of what the reader asks
    // for.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 EntradaPadrao::readData(char *dados, qint64 maximo)
{
    // A read interrupted by a signal is tried again instead of counting as a failure. End of input
    // comes back as 0, apart from the -1 of an error.
    ssize_t n;
    do {
        n = ::read(STDIN_FILENO, dados, std::size_t(maximo));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    return n;
}

// Parsing goes on after "--help", so a bad option later in the line still fails. A lone "-" is a
// positional argument. On false, `opcoes` may be partly filled.
bool lerOpcoes(const QString &comando, const QStringList &args, const QStringList &comValor,
               const QStringList &marcas, OpcoesCli &opcoes)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            opcoes.ajuda = true;
        } else if (comValor.contains(a)) {
            if (i + 1 >= args.size()) {
                escreverErro(QStringLiteral("tarvimel-cli %1: falta o valor de %2").arg(comando, a));
                return false;
            }
            // The next argument is taken whatever it looks like: in "--off --grid", "--grid"
            // becomes the value and is not read as a switch. The increment also makes the loop
            // skip it.
            opcoes.valores.insert(a, args[++i]);
            opcoes.todosOsValores[a] << args[i];
        } else if (marcas.contains(a)) {
            opcoes.marcas.insert(a);
        } else if (a.startsWith(u'-') && a.size() > 1) {
            escreverErro(QStringLiteral("tarvimel-cli %1: opção desconhecida \"%2\"").arg(comando, a));
            return false;
        } else {
            opcoes.posicionais << a;
        }
    }
    return true;
}

// Defined here, where TdtmPrincipal is a complete type; the header only declares it, and
// destroying its unique_ptr needs the full definition.
MotorCli::MotorCli() = default;
MotorCli::~MotorCli() = default;

bool MotorCli::preparar(const QString &comando, const OpcoesCli &opcoes)
{
    // Comes first, because the default files, the lists and the database below belong to the
    // program folder.
    if (opcoes.valores.contains(QStringLiteral("--home")))
        definirPastaPrograma(opcoes.valores.value(QStringLiteral("--home")));
    QString desconhecido;
    if (!chain.chaves.desligar(opcoes.valores.value(QStringLiteral("--off")), &desconhecido)) {
        escreverErro(QStringLiteral("tarvimel-cli %1: filtro desconhecido \"%2\"").arg(comando, desconhecido));
        return false;
    }
    try {
        instalarArquivosPadrao();
    } catch (const ErroTarvimel &e) {
        escreverErro(QStringLiteral("tarvimel-cli %1: %2").arg(comando, e.mensagem()));
        return false;
    }
    listas.carregarTodas();
    listas.ligar(chain);
    // The chain is given addresses of members of this object and owns none of them, so it must not
    // be used after the MotorCli is gone.
    chain.empirico = &empirica;
    // The negative base and the MX test's domain tables both live in the database.
    if (chain.chaves.emailsInvalidos || chain.chaves.testeMx) {
        try {
            banco = std::make_unique<TdtmPrincipal>();
            banco->abrirBD();
        } catch (const ErroTarvimel &e) {
            escreverErro(QStringLiteral("tarvimel-cli %1: %2").arg(comando, e.mensagem()));
            return false;
        }
    }
    if (chain.chaves.emailsInvalidos)
        chain.baseNegativa = banco.get();
    if (chain.chaves.testeMx) {
        // `banco` is set here: the condition that opened it above includes testeMx.
        testeMx = std::make_unique<TesteMxDominio>(*banco, &listas.gSitesIgnorados);
        chain.testeMx = testeMx.get();
        http = std::make_unique<CLNegHttp>();
        try {
            sync = std::make_unique<ServicoSync>(*banco, *http);
        } catch (const ErroTarvimel &e) {
            escreverErro(QStringLiteral("tarvimel-cli %1: %2").arg(comando, e.mensagem()));
            return false;
        }
        // Installed once `sync` exists, as the callback uses it through `this` each time it is
        // called.
        testeMx->passoUpload = [this] {
            sync->passoUploadDominios(testeMx->gSyncValidos, testeMx->gSyncInvalidos);
        };
    }
    return true;
}
