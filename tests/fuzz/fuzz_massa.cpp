// The line reader with the bulk run: a file of any bytes gives exactly one result line (valid
// or invalid) per input line that is not blank, and the run's counters say the same.

#include "Fuzz.h"

#include "base/ArquivoTexto.h"
#include "base/LeitorLinhas.h"
#include "base/Util.h"
#include "extraction/TdtmExtrator.h"
#include "shell/ValidacaoEmMassa.h"
#include "validation/FilterChain.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace {

// The lines of the file, counted from its bytes in the encoding the reader settled on: CR LF,
// LF and CR end a line; a final line break makes no empty last line.
QStringList linhasEsperadas(const QByteArray &b, LeitorLinhas::Modo modo)
{
    QStringList linhas;
    if (modo == LeitorLinhas::Modo::Utf16LE || modo == LeitorLinhas::Modo::Utf16BE) {
        const bool marca =
            b.startsWith(modo == LeitorLinhas::Modo::Utf16LE ? "\xFF\xFE" : "\xFE\xFF");
        QStringDecoder d(modo == LeitorLinhas::Modo::Utf16LE ? QStringDecoder::Utf16LE
                                                             : QStringDecoder::Utf16BE);
        return separarLinhas(d.decode(QByteArrayView(b).sliced(marca ? 2 : 0)));
    }
    const QByteArrayView resto = modo == LeitorLinhas::Modo::Utf8 && b.startsWith("\xEF\xBB\xBF")
                                     ? QByteArrayView(b).sliced(3)
                                     : QByteArrayView(b);
    // Line by line, as the reader decodes: a line that is not UTF-8 is Windows-1252.
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= resto.size(); ++i) {
        const bool fim = i == resto.size();
        if (!fim && resto[i] != '\r' && resto[i] != '\n')
            continue;
        if (fim && inicio == i)
            break;
        const QByteArrayView linha = resto.sliced(inicio, i - inicio);
        // Stateless: a line ending inside a character is no UTF-8 line.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(linha);
        if (modo == LeitorLinhas::Modo::Ansi || utf8.hasError())
            s = QStringDecoder("windows-1252").decode(linha);
        linhas << s;
        if (!fim && resto[i] == '\r' && i + 1 < resto.size() && resto[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    return linhas;
}

qsizetype linhasGravadas(const QString &caminho)
{
    return fuzz::ler(caminho).count('\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    const QByteArray b = fuzz::bytes(dados, tamanho);
    const QString entrada = QDir(fuzz::pasta()).filePath(QStringLiteral("entrada.txt"));
    const QString saida = QDir(fuzz::pasta()).filePath(QStringLiteral("resultados"));
    fuzz::gravar(entrada, b);
    QDir(saida).removeRecursively();
    QDir().mkpath(saida);

    const QStringList linhas = linhasEsperadas(b, LeitorLinhas(entrada).modo());
    qsizetype esperadas = 0;
    // A record line (";", tab or ",") is written even without an address; any other line is
    // blank when nothing is left of it without quotes and trimmed.
    for (QString l : linhas) {
        const bool registro = l.contains(u';') || l.contains(u'\t') || l.contains(u',');
        if (!registro)
            l.remove(u'"');
        if (!apararControles(l).isEmpty())
            ++esperadas;
    }

    FilterChain chain;
    chain.chaves.testeMx = false;
    chain.chaves.emailsInvalidos = false;
    TdtmExtrator extrator;
    ValidacaoEmMassa massa(chain, extrator);
    const ResultadoMassa r = massa.executar({entrada}, saida);
    const qsizetype validas = linhasGravadas(r.arquivoValidos);
    const qsizetype invalidas = linhasGravadas(r.arquivoInvalidos);
    const QString detalhe = QStringLiteral("%1 linhas, %2 não brancas; %3 válidas + %4 "
                                           "inválidas gravadas, contadores %5 + %6")
                                .arg(linhas.size())
                                .arg(esperadas)
                                .arg(validas)
                                .arg(invalidas)
                                .arg(r.estado.validos)
                                .arg(r.estado.invalidos);
    VERIFICAR(validas + invalidas == esperadas, detalhe);
    VERIFICAR(r.estado.validos == validas && r.estado.invalidos == invalidas, detalhe);
    return 0;
}
