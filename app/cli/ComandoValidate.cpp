#include "Cli.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Progresso.h"
#include "base/Util.h"
#include "extraction/TdtmExtrator.h"
#include "shell/ValidacaoEmMassa.h"

#include <QElapsedTimer>
#include <csignal>
#include <unistd.h>

namespace {

const QString kAjuda = QStringLiteral(
    "uso: tarvimel-cli validate [--home PASTA] [--off LISTA] [--out PASTA] ARQUIVO...\n"
    "Valida os arquivos linha a linha e grava dois arquivos de resultado, \"big_validos\"\n"
    "e \"big_invalidos\", cujos caminhos são escritos na saída padrão.\n"
    "  --off LISTA    desliga filtros, separados por vírgula: sintaxe, regras,\n"
    "                 armadilhas, paises, empirico, nomesraros, mx, negativa\n"
    "  --out PASTA    pasta dos resultados, criada quando não existe\n"
    "                 (padrão: \"dados\" da pasta do programa)\n"
    "  --home PASTA   pasta do programa (dados e configurações)\n"
    "Ctrl+C cancela: o que foi validado até ali fica nos arquivos de resultado.\n"
    "Saída: 0 quando terminou, 2 em erro de uso ou arquivo ilegível, 3 quando um arquivo\n"
    "de resultado não pôde ser gravado (disco cheio), 4 quando o banco de dados está\n"
    "danificado, 130 quando cancelada. Nos casos 3 e 4 a validação para no primeiro erro\n"
    "e os arquivos de resultado guardam, em linhas inteiras, o que foi gravado até ali.");

volatile std::sig_atomic_t g_interrompido = 0;

void aoInterromper(int)
{
    g_interrompido = 1;
}

// The progress line on a terminal: lines read, valid, invalid and speed.
class BarraTerminal {
public:
    void mostrar(const EstadoMassa &e)
    {
        if (m_ultima.isValid() && m_ultima.elapsed() < 200)
            return;
        if (!m_ultima.isValid())
            m_inicio.start();
        m_ultima.start();
        const double segundos = std::max(0.001, m_inicio.elapsed() / 1000.0);
        const QString texto =
            QStringLiteral("\r[%1/%2] linhas: %3  válidos: %4  inválidos: %5  %6 linhas/s   ")
                .arg(e.indiceArquivo)
                .arg(e.totalArquivos)
                .arg(formatarContador(e.linhas), formatarContador(e.validos),
                     formatarContador(e.invalidos), formatarContador(qint64(e.linhas / segundos)));
        const QByteArray b = texto.toUtf8();
        std::fwrite(b.constData(), 1, std::size_t(b.size()), stderr);
        std::fflush(stderr);
    }
    void terminar()
    {
        if (m_ultima.isValid())
            std::fputs("\n", stderr);
    }

private:
    QElapsedTimer m_inicio;
    QElapsedTimer m_ultima;
};

} // namespace

int comandoValidate(const QStringList &args)
{
    OpcoesCli opcoes;
    if (!lerOpcoes(QStringLiteral("validate"), args,
                   {QStringLiteral("--off"), QStringLiteral("--home"), QStringLiteral("--out")}, {},
                   opcoes))
        return kSaidaUso;
    if (opcoes.ajuda) {
        escreverSaida(kAjuda);
        return kSaidaOk;
    }
    if (opcoes.posicionais.isEmpty()) {
        escreverErro(QStringLiteral("tarvimel-cli validate: nenhum arquivo informado\n") + kAjuda);
        return kSaidaUso;
    }
    MotorCli motor;
    if (!motor.preparar(QStringLiteral("validate"), opcoes))
        return kSaidaUso;
    const QString pastaSaida =
        opcoes.valores.value(QStringLiteral("--out"), caminhoPrograma(QStringLiteral("dados")));
    try {
        ValidacaoEmMassa::verificar(opcoes.posicionais, pastaSaida);
    } catch (const ErroTarvimel &e) {
        escreverErro(QStringLiteral("tarvimel-cli validate: %1").arg(e.mensagem()));
        return kSaidaUso;
    }

    // Ctrl+C asks the run to stop at the next line, as the progress window's "Cancelar" does;
    // a second one ends the program at once.
    struct sigaction acao {};
    acao.sa_handler = aoInterromper;
    acao.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &acao, nullptr);
    // Past a file size limit (ulimit -f) a write fails like on a full disk, and is reported so,
    // instead of the signal ending the program with half a line in the files.
    std::signal(SIGXFSZ, SIG_IGN);
    instalarBomba([] {
        if (g_interrompido)
            progresso().gCancelou = true;
    });

    TdtmExtrator extrator;
    ValidacaoEmMassa massa(motor.chain, extrator);
    massa.abrirPasta = false; // the paths are printed
    BarraTerminal barra;
    if (isatty(STDERR_FILENO))
        massa.aoAvancar = [&barra](const EstadoMassa &e) { barra.mostrar(e); };
    ResultadoMassa r;
    try {
        r = massa.executar(opcoes.posicionais, pastaSaida);
    } catch (const ErroTarvimel &e) {
        barra.terminar();
        escreverErro(QStringLiteral("tarvimel-cli validate: %1").arg(e.mensagem()));
        return kSaidaFalha;
    }
    barra.terminar();
    // Also after a failure: the files hold what was validated until then (the message, on
    // standard error, says how many lines).
    escreverSaida(r.arquivoValidos);
    escreverSaida(r.arquivoInvalidos);
    switch (r.fim) {
    case ResultadoMassa::Concluida: return kSaidaOk;
    case ResultadoMassa::Cancelada: return kSaidaInterrompida;
    case ResultadoMassa::FalhaGravacao: return kSaidaGravacao;
    case ResultadoMassa::BancoDanificado: return kSaidaBancoDanificado;
    }
    return kSaidaFalha;
}
