#include "Cli.h"

#include "shell/Ambiente.h"
#include "shell/Erro.h"
#include "storage/ArquivosPadrao.h"
#include "storage/TdtmPrincipal.h"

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

QString decodificarEntrada(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp1252("windows-1252");
        texto = cp1252.decode(bytes);
    }
    return texto;
}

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
    linha = decodificarEntrada(bytes);
    return true;
}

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
            opcoes.valores.insert(a, args[++i]);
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

MotorCli::MotorCli() = default;
MotorCli::~MotorCli() = default;

bool MotorCli::preparar(const QString &comando, const OpcoesCli &opcoes)
{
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
        testeMx = std::make_unique<TesteMxDominio>(*banco, &listas.gSitesIgnorados);
        chain.testeMx = testeMx.get();
        http = std::make_unique<CLNegHttp>();
        try {
            sync = std::make_unique<ServicoSync>(*banco, *http);
        } catch (const ErroTarvimel &e) {
            escreverErro(QStringLiteral("tarvimel-cli %1: %2").arg(comando, e.mensagem()));
            return false;
        }
        testeMx->passoUpload = [this] {
            sync->passoUploadDominios(testeMx->gSyncValidos, testeMx->gSyncInvalidos);
        };
    }
    return true;
}
