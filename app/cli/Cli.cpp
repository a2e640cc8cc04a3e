#include "Cli.h"

#include <QStringDecoder>
#include <cerrno>
#include <cstdio>
#include <cstring>

void escreverSaida(const QString &texto)
{
    const QByteArray b = texto.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, std::size_t(b.size()), stdout);
}

void escreverErro(const QString &texto)
{
    const QByteArray b = texto.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, std::size_t(b.size()), stderr);
    std::fflush(stderr);
}

EntradaPadrao::EntradaPadrao() = default;
EntradaPadrao::~EntradaPadrao() = default;

bool EntradaPadrao::lerLinha(QString &linha)
{
    if (falhou())
        return false;
    QByteArray bytes;
    char buffer[8192];
    bool leuAlgo = false;
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        leuAlgo = true;
        bytes.append(buffer);
        if (bytes.endsWith('\n'))
            break;
    }
    if (std::ferror(stdin)) {
        m_erro = QStringLiteral("não foi possível ler a entrada padrão: %1")
                     .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!leuAlgo)
        return false;
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    QStringDecoder utf8(QStringDecoder::Utf8);
    linha = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        linha = cp1252.decode(bytes);
    }
    return true;
}
