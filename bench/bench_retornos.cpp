// Times the bounce classification of saved messages: GMime parsing plus the classification
// (sender, text, phrases, candidate, extractor, clean-up), without network or database, over
// the sample messages of the tests repeated up to the count asked for, each with an address
// of its own. Runs on demand (scripts/bench.sh).

#include "mail/ClassificacaoRetorno.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>

namespace {

constexpr int kMensagensPadrao = 10'000;
constexpr double kMetaPorSegundo = 5'000;
const QString kConta = QStringLiteral("Contato@MinhaEmpresa.com.br");

double segundosCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Classificação de retornos salvos"));
    p.addHelpOption();
    const QCommandLineOption optMensagens(QStringLiteral("mensagens"),
                                          QStringLiteral("quantas mensagens classificar"),
                                          QStringLiteral("N"), QString::number(kMensagensPadrao));
    p.addOption(optMensagens);
    p.process(app);
    const int total = std::max(1, p.value(optMensagens).toInt());

    const QDir pasta(QStringLiteral(TARVIMEL_SOURCE_DIR "/tests/common/mensagens"));
    QList<QByteArray> amostras;
    for (const QString &nome :
         pasta.entryList({QStringLiteral("*.eml")}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            amostras << f.readAll();
    }
    if (amostras.isEmpty()) {
        std::fprintf(stderr, "bench_retornos: nenhuma mensagem em %s\n", qPrintable(pasta.path()));
        return 1;
    }
    // Every copy names another recipient, so nothing can be answered from a repeat.
    QList<QByteArray> mensagens;
    mensagens.reserve(total);
    for (int i = 0; i < total; ++i) {
        QByteArray m = amostras.at(i % amostras.size());
        m.replace("destino.com.br", "destino" + QByteArray::number(i) + ".com.br");
        mensagens << m;
    }

    QElapsedTimer relogio;
    relogio.start();
    const double cpu0 = segundosCpu();
    int retornos = 0, enderecos = 0, remocoes = 0;
    for (const QByteArray &m : mensagens) {
        const ClassificacaoRetorno c = classificarRetorno(lerMensagem(m), kConta);
        retornos += c.ehRetorno();
        remocoes += c.remocao;
        enderecos += !c.endereco.isEmpty();
    }
    const double segundos = relogio.nsecsElapsed() / 1e9;
    const double cpu = segundosCpu() - cpu0;
    const double porSegundo = total / segundos;
    std::printf("mensagens: %d (retornos %d, pedidos de remoção %d, endereços %d)\n", total,
                retornos, remocoes, enderecos);
    std::printf("tempo: %.3f s (CPU %.3f s)\n", segundos, cpu);
    std::printf("mensagens por segundo: %.0f (CPU: %.0f); meta %.0f: %s\n", porSegundo, total / cpu,
                kMetaPorSegundo, porSegundo >= kMetaPorSegundo ? "atingida" : "NÃO atingida");
    return 0;
}
