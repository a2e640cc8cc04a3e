#include "ArquivoTexto.h"

#include "Erro.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

QStringList separarLinhas(const QString &texto)
{
    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        linhas << texto.mid(inicio, i - inicio);
        if (c == u'\r' && i + 1 < n && texto.at(i + 1) == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        linhas << texto.mid(inicio);
    return linhas;
}

QString lerTexto(const QString &caminho, Codificacao *codificacao)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroTarvimel(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                               .arg(caminho, f.errorString()));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw ErroTarvimel(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                               .arg(caminho, f.errorString()));

    Codificacao lida = Codificacao::Ansi;
    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        lida = Codificacao::Utf8;
        texto = QString::fromUtf8(bytes.mid(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        lida = Codificacao::Utf16LE;
        QStringDecoder d(QStringDecoder::Utf16LE);
        texto = d.decode(bytes.mid(2));
    } else if (bytes.startsWith("\xFE\xFF")) {
        lida = Codificacao::Utf16BE;
        QStringDecoder d(QStringDecoder::Utf16BE);
        texto = d.decode(bytes.mid(2));
    } else {
        QStringDecoder d("windows-1252");
        texto = d.decode(bytes);
    }
    if (codificacao)
        *codificacao = lida;
    return texto;
}

TextoLido lerArquivoTexto(const QString &caminho)
{
    TextoLido r;
    r.linhas = separarLinhas(lerTexto(caminho, &r.codificacao));
    return r;
}

void gravarArquivoTexto(const QString &caminho, const QStringList &linhas,
                        Codificacao codificacao)
{
    QString texto;
    for (const QString &l : linhas)
        texto += l + QStringLiteral("\r\n");

    QByteArray bytes;
    if (codificacao == Codificacao::Ansi) {
        QStringEncoder e("windows-1252");
        bytes = e.encode(texto);
        if (e.hasError())
            codificacao = Codificacao::Utf8;
    }
    switch (codificacao) {
    case Codificacao::Ansi: break;
    case Codificacao::Utf8: bytes = "\xEF\xBB\xBF" + texto.toUtf8(); break;
    case Codificacao::Utf16LE: {
        QStringEncoder e(QStringEncoder::Utf16LE);
        bytes = QByteArray("\xFF\xFE", 2) + QByteArray(e.encode(texto));
        break;
    }
    case Codificacao::Utf16BE: {
        QStringEncoder e(QStringEncoder::Utf16BE);
        bytes = QByteArray("\xFE\xFF", 2) + QByteArray(e.encode(texto));
        break;
    }
    }

    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw ErroTarvimel(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                               .arg(caminho, f.errorString()));
}
