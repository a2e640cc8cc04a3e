/*
 * Gives the harnesses one process-wide state, built on first use: a Qt application, a temporary
 * folder and a message service that records instead of asking. preparar() has to run before
 * pasta(), since the folder doesn't exist until then. The remaining functions cut an input into
 * pieces, move bytes to and from files, and end the process when a property breaks.
 */
#include "Fuzz.h"

#include "base/Ambiente.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

class MensagensGuardadas final : public ServicoMensagens {
public:
    QList<Mensagem> lista;

    int mostrar(TipoMsg tipo, const QString &texto, int, int) override
    {
        // Only the last few matter to a harness; a long run must not grow without end.
        if (lista.size() > 100)
            lista.removeFirst();
        // Trimming comes before the append, so the list levels off at 101: at 100 nothing is
        // dropped, at 101 the oldest goes first.
        lista.append({tipo, texto});
        return tipo == MsgPergunta ? mrNo : mrOk;
    }
    void mostrarDica(const QString &, const QString &, int) override {}
    QString lerValor(const QString &, const QString &) override { return {}; }
};

struct Estado {
    // QCoreApplication keeps references to argc and argv, so they live here beside it, not in a
    // local of preparar().
    int argc = 1;
    char nome[16] = "fuzz";
    char *argv[2] = {nome, nullptr};
    // Never destroyed: Qt's own globals go away first at exit.
    QCoreApplication *app = nullptr;
    std::unique_ptr<QTemporaryDir> pasta;
    MensagensGuardadas mensagens;
};

Estado &estado()
{
    static Estado e;
    return e;
}

} // namespace

void preparar()
{
    Estado &e = estado();
    // The application pointer doubles as the "already prepared" mark, so a harness can call this
    // for each input.
    if (e.app)
        return;
    e.app = new QCoreApplication(e.argc, e.argv);
    e.pasta = std::make_unique<QTemporaryDir>();
    if (!e.pasta->isValid()) {
        std::fprintf(stderr, "fuzz: sem pasta temporária\n");
        std::abort();
    }
    qputenv("TARVIMEL_HOME", e.pasta->path().toLocal8Bit());
    definirPastaPrograma(e.pasta->path());
    instalarServicoMensagens(&e.mensagens);
}

QString pasta()
{
    return estado().pasta->path();
}

const QList<Mensagem> &mensagens()
{
    // A reference to the live list, not a snapshot: later messages and limparMensagens() change
    // what the caller sees.
    return estado().mensagens.lista;
}

void limparMensagens()
{
    estado().mensagens.lista.clear();
}

QByteArray bytes(const uint8_t *dados, size_t tamanho)
{
    return QByteArray(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
}

QList<QByteArray> partes(const QByteArray &entrada, int n)
{
    static const QByteArray kSeparador("\n--\n");
    QList<QByteArray> r;
    qsizetype inicio = 0;
    // Stops after n - 1 cuts, so the last piece keeps further separators: "a\n--\nb\n--\nc" with n
    // = 2 gives "a" and "b\n--\nc".
    while (r.size() < n - 1) {
        const qsizetype fim = entrada.indexOf(kSeparador, inicio);
        if (fim < 0)
            break;
        r << entrada.mid(inicio, fim - inicio);
        inicio = fim + kSeparador.size();
    }
    r << entrada.mid(inicio);
    while (r.size() < n)
        r << QByteArray();
    return r;
}

void gravar(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        falhou("gravar", __FILE__, __LINE__, caminho);
}

QByteArray ler(const QString &caminho)
{
    QFile f(caminho);
    // An unreadable file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void falhou(const char *condicao, const char *arquivo, int linha, const QString &detalhe)
{
    std::fprintf(stderr, "%s:%d: propriedade violada: %s\n%s\n", arquivo, linha, condicao,
                 detalhe.toLocal8Bit().constData());
    std::abort();
}

} // namespace fuzz
