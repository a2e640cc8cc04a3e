#pragma once

// What every fuzz harness shares. A harness defines LLVMFuzzerTestOneInput and checks a
// property with VERIFICAR: a broken property aborts, so libFuzzer keeps the input that did it
// and the replay test fails on it.

#include "base/Mensagens.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho);

namespace fuzz {

// Once per process: a QCoreApplication, a throw-away program folder (TARVIMEL_HOME is set to
// it), and a message service that keeps the messages instead of showing them.
void preparar();
QString pasta();

// The messages shown since the last limparMensagens().
struct Mensagem {
    TipoMsg tipo;
    QString texto;
};
const QList<Mensagem> &mensagens();
void limparMensagens();

// The input as bytes, and cut into `partes` pieces at the separator line "\n--\n" (missing
// pieces are empty), so one input can feed several answers or files.
QByteArray bytes(const uint8_t *dados, size_t tamanho);
QList<QByteArray> partes(const QByteArray &entrada, int partes);

// Writes a file whole; aborts when it cannot (the harness's own folder, so never expected).
void gravar(const QString &caminho, const QByteArray &conteudo);
QByteArray ler(const QString &caminho);

[[noreturn]] void falhou(const char *condicao, const char *arquivo, int linha,
                         const QString &detalhe);

} // namespace fuzz

#define VERIFICAR(condicao, detalhe)                                                               \
    do {                                                                                           \
        if (!(condicao))                                                                           \
            ::fuzz::falhou(#condicao, __FILE__, __LINE__, (detalhe));                              \
    } while (false)
