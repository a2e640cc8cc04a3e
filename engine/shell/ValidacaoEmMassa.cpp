#include "ValidacaoEmMassa.h"

#include "Ambiente.h"
#include "Erro.h"
#include "LeitorLinhas.h"
#include "Mensagens.h"
#include "Progresso.h"
#include "Util.h"
#include "extraction/TdtmExtrator.h"
#include "validation/FilterChain.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr qint64 kPasso = 100;
constexpr int kEsquerdaProgresso = 100;

const QString kCancelado = QStringLiteral(
    "O processamento foi cancelado por sua solicitação. Os dados processados até agora serão "
    "salvos nos arquivos com início \"big_\"");

// A result file: UTF-8 with its mark, CR LF, written straight to its final name (a cancel or a
// crash keeps what was validated) and flushed at every progress step.
class Saida {
public:
    explicit Saida(const QString &caminho) : m_arquivo(caminho)
    {
        // Never over an existing file: two runs in the same second keep both results.
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw ErroTarvimel(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                                   .arg(caminho, m_arquivo.errorString()));
        m_buffer = "\xEF\xBB\xBF";
    }
    ~Saida()
    {
        try {
            descarregar();
        } catch (...) {
        }
    }
    void escrever(const QString &linha)
    {
        m_buffer += linha.toUtf8();
        m_buffer += "\r\n";
    }
    void descarregar()
    {
        if (m_buffer.isEmpty())
            return;
        const QByteArray dados = std::exchange(m_buffer, {});
        if (m_arquivo.write(dados) != dados.size() || !m_arquivo.flush())
            throw ErroTarvimel(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                   .arg(m_arquivo.fileName(), m_arquivo.errorString()));
    }

private:
    QFile m_arquivo;
    QByteArray m_buffer;
};

QString nomeLivre(const QDir &pasta, const QString &base)
{
    QString nome = base + QStringLiteral(".txt");
    for (int n = 2; pasta.exists(nome); ++n)
        nome = base + QStringLiteral(" (%1).txt").arg(n);
    return pasta.filePath(nome);
}

bool temSeparadorDeCampo(const QString &linha)
{
    for (QChar c : linha) {
        if (c == u';' || c == u'\t' || c == u',')
            return true;
    }
    return false;
}

} // namespace

ValidacaoEmMassa::ValidacaoEmMassa(FilterChain &chain, TdtmExtrator &extrator)
    : m_chain(chain), m_extrator(extrator)
{
}

QString ValidacaoEmMassa::carimbo(const QDateTime &quando)
{
    return quando.toString(QStringLiteral("dd-MM-yyyy HH_mm_ss"));
}

void ValidacaoEmMassa::verificar(const QStringList &arquivos, const QString &pastaSaida)
{
    for (const QString &a : arquivos) {
        const QFileInfo info(a);
        if (!info.exists())
            throw ErroTarvimel(QStringLiteral("O arquivo \"%1\" não existe.").arg(a));
        if (info.isDir())
            throw ErroTarvimel(QStringLiteral("\"%1\" é uma pasta, não um arquivo.").arg(a));
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly))
            throw ErroTarvimel(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                   .arg(a, f.errorString()));
    }
    const QFileInfo pasta(pastaSaida);
    if (!pasta.isDir() || !pasta.isWritable())
        throw ErroTarvimel(
            QStringLiteral("Não é possível gravar os resultados na pasta \"%1\".").arg(pastaSaida));
}

ResultadoMassa ValidacaoEmMassa::executar(const QStringList &arquivos, const QString &pastaSaida)
{
    const QString pasta = pastaSaida.isEmpty() ? caminhoPrograma(QStringLiteral("dados")) : pastaSaida;
    QDir().mkpath(pasta);
    const QString stamp = carimbo(agora());
    ResultadoMassa r;
    r.arquivoValidos = nomeLivre(QDir(pasta), QStringLiteral("big_validos ") + stamp);
    r.arquivoInvalidos = nomeLivre(QDir(pasta), QStringLiteral("big_invalidos ") + stamp);
    Saida validos(r.arquivoValidos);
    Saida invalidos(r.arquivoInvalidos);
    if (aoCriarArquivos)
        aoCriarArquivos();

    m_chain.contadores.zerar();
    m_chain.contadores.definir(Contador::TotalOriginal, ContadoresValidacao::kIndefinido);
    bombear();

    EstadoMassa &e = r.estado;
    e.totalArquivos = int(arquivos.size());
    Progresso &p = progresso();
    for (const QString &caminho : arquivos) {
        // A cancel asked during the last lines of a file must not be lost when the next file
        // starts the progress afresh.
        if (p.gCancelou) {
            p.gCancelou = false;
            r.cancelado = true;
            exibirInfo(kCancelado);
            break;
        }
        ++e.indiceArquivo;
        e.arquivo = caminho;
        e.linhasArquivo = e.validosArquivo = e.invalidosArquivo = 0;
        p.setProgress(QStringLiteral("Lendo arquivos..."), e.totalArquivos,
                      QStringLiteral("arquivo: ") + QFileInfo(caminho).fileName(), {}, {});
        p.setPosicao(e.indiceArquivo);
        // Left of the screen: the validation window shows its counters at the right.
        p.posicionarEsquerda(kEsquerdaProgresso);
        bombear();

        try {
            LeitorLinhas leitor(caminho);
            QString bruta;
            while (leitor.proximaLinha(bruta)) {
                if (p.gCancelou) {
                    p.gCancelou = false;
                    r.cancelado = true;
                    exibirInfo(kCancelado);
                    break;
                }
                ++e.linhasArquivo;
                ++e.linhas;
                const bool passo = e.linhasArquivo % kPasso == 0;
                if (passo) {
                    p.setLegenda(2, QStringLiteral("Linhas processadas: ")
                                        + formatarContador(e.linhasArquivo));
                    p.setLegenda(3, QStringLiteral("Válidos: ") + formatarContador(e.validosArquivo)
                                        + QStringLiteral(" / Inválidos: ")
                                        + formatarContador(e.invalidosArquivo));
                    validos.descarregar();
                    invalidos.descarregar();
                    if (aoAvancar)
                        aoAvancar(e);
                    bombear();
                }
                try {
                    QString linha = temSeparadorDeCampo(bruta) ? m_extrator.primeiroEmail(bruta) : bruta;
                    linha.remove(u'"');
                    linha = apararControles(linha);
                    QString motivo, valido;
                    m_chain.validarEmail(linha, motivo, valido);
                    if (!motivo.isEmpty() && !linha.isEmpty()) {
                        invalidos.escrever(linha + u'\t' + motivo);
                        ++e.invalidosArquivo;
                        ++e.invalidos;
                    } else {
                        validos.escrever(linha);
                        ++e.validosArquivo;
                        ++e.validos;
                    }
                    if (!linha.isEmpty())
                        m_chain.contadores.incrementar(Contador::Processados);
                } catch (const std::exception &) {
                    ++e.erros;
                    p.stepProgress({}, {}, QStringLiteral("Erro em: ")
                                               + m_chain.contadores.legenda(Contador::Processados));
                }
                if (passo)
                    p.setLegenda(3, {});
            }
        } catch (const ErroTarvimel &erro) {
            // The file could not be read (any more): say so and go on with the next one.
            ++e.erros;
            p.stepProgress({}, {}, QStringLiteral("Erro em: ")
                                       + m_chain.contadores.legenda(Contador::Processados));
            exibirErro(erro.mensagem());
        }
        if (aoAvancar)
            aoAvancar(e);
        if (r.cancelado)
            break;
    }
    try {
        validos.descarregar();
        invalidos.descarregar();
    } catch (const ErroTarvimel &erro) {
        exibirErro(erro.mensagem());
    }
    p.fechar();
    if (abrirPasta && !abrirNoDesktop(pasta))
        exibirInfo(mensagemPastaNaoAberta(pasta, r));
    return r;
}

QString ValidacaoEmMassa::mensagemPastaNaoAberta(const QString &pasta, const ResultadoMassa &r)
{
    return QStringLiteral("Os resultados foram gravados na pasta \"%1\", que não pôde ser aberta "
                          "no gerenciador de arquivos:\\n\\n%2\\n%3")
        .arg(QDir::toNativeSeparators(pasta), QFileInfo(r.arquivoValidos).fileName(),
             QFileInfo(r.arquivoInvalidos).fileName());
}
