#include "ValidacaoEmMassa.h"

#include "LeituraCadeia.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/LeitorLinhas.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"
#include "extraction/TdtmExtrator.h"
#include "validation/ExecucaoMx.h"
#include "validation/FilterChain.h"
#include "validation/FiltrosEndereco.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr qint64 kPasso = 100;
constexpr int kEsquerdaProgresso = 100;

const QString kCancelado = QStringLiteral(
    "O processamento foi cancelado por sua solicitação. Os dados processados até agora serão "
    "salvos nos arquivos com início \"big_\"");

// A write that failed: the run ends at once.
class ErroGravacao : public ErroTarvimel {
public:
    using ErroTarvimel::ErroTarvimel;
};

// A result file: UTF-8 with its mark, CR LF, written straight to its final name (a cancel or a
// crash keeps what was validated) and flushed at every progress step. It always ends on a whole
// line: when a write fails (a full disk), the file is cut back to the end of its last whole line.
class Saida {
public:
    explicit Saida(const QString &caminho) : m_arquivo(caminho)
    {
        // Never over an existing file: two runs in the same second keep both results.
        // Unbuffered, so a failed write is seen here and not lost in a buffer of QFile.
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            throw ErroTarvimel(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2")
                                   .arg(caminho, m_arquivo.errorString()));
        if (m_arquivo.write("\xEF\xBB\xBF", 3) != 3) {
            const QString motivo = m_arquivo.errorString();
            m_arquivo.remove();
            throw ErroTarvimel(
                QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(caminho, motivo));
        }
        m_emDisco = m_inteiroEmDisco = 3;
    }
    // Whatever ended the run, what was validated stays, in whole lines.
    ~Saida()
    {
        try {
            descartarLinhaAberta();
            descarregar();
        } catch (...) {
        }
    }
    // Part of a line; long lines come in pieces, so a big buffer is written out at once.
    void escrever(QStringView texto)
    {
        // Nearly every line is ASCII: copied straight in, without a converted copy of its own.
        const qsizetype antes = m_buffer.size();
        m_buffer.resize(antes + texto.size());
        char *destino = m_buffer.data() + antes;
        for (const QChar c : texto) {
            if (c.unicode() >= 0x80) {
                m_buffer.resize(antes);
                m_buffer += texto.toUtf8();
                break;
            }
            *destino++ = char(c.unicode());
        }
        if (m_buffer.size() >= kLimiteBuffer)
            descarregar();
    }
    void terminarLinha() { m_buffer += "\r\n"; }
    void escreverLinha(const QString &linha)
    {
        escrever(linha);
        terminarLinha();
    }
    // Forgets a line that was begun and will not be ended (its input could not be read).
    void descartarLinhaAberta()
    {
        const qsizetype fim = m_buffer.lastIndexOf('\n') + 1;
        if (fim > 0 || m_emDisco == m_inteiroEmDisco) {
            m_buffer.truncate(fim);
            return;
        }
        m_buffer.clear();
        voltarAoInteiro();
    }
    // Throws ErroGravacao naming the file and the system's reason, with the file cut back.
    void descarregar()
    {
        if (m_falhou || m_buffer.isEmpty())
            return;
        qsizetype feito = 0;
        while (feito < m_buffer.size()) {
            const qint64 n = m_arquivo.write(m_buffer.constData() + feito, m_buffer.size() - feito);
            if (n <= 0)
                break;
            feito += n;
        }
        const qsizetype ultima = feito > 0 ? m_buffer.lastIndexOf('\n', feito - 1) : -1;
        if (ultima >= 0) {
            m_inteiroEmDisco = m_emDisco + ultima + 1;
            m_linhas += std::count(m_buffer.cbegin(), m_buffer.cbegin() + feito, '\n');
        }
        m_emDisco += feito;
        const bool completo = feito == m_buffer.size();
        // Emptied, not freed: the next lines fill the same memory.
        m_buffer.resize(0);
        if (completo)
            return;
        m_falhou = true;
        const QString motivo = m_arquivo.errorString();
        voltarAoInteiro();
        throw ErroGravacao(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                               .arg(m_arquivo.fileName(), motivo));
    }
    // Whole lines in the file.
    qint64 linhas() const { return m_linhas; }
    QString nome() const { return m_arquivo.fileName(); }

private:
    static constexpr qsizetype kLimiteBuffer = 256 * 1024;

    void voltarAoInteiro()
    {
        if (m_emDisco != m_inteiroEmDisco && m_arquivo.resize(m_inteiroEmDisco))
            m_emDisco = m_inteiroEmDisco;
    }

    QFile m_arquivo;
    QByteArray m_buffer;
    qint64 m_emDisco = 0;        // bytes in the file
    qint64 m_inteiroEmDisco = 0; // the file holds whole lines up to here
    qint64 m_linhas = 0;
    bool m_falhou = false;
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

// What a line read stands for, told on the reading thread (in the item's `marca`).
enum MarcaLinha : quint8 {
    // `texto`: the address the line stands for, to be validated (maybe empty)
    Endereco = LeituraCadeia::kEndereco,
    SemEndereco, // a record without an address: `texto` is the record, kept as read
    Falhou,      // the address could not be picked out
};

// The address a line stands for: the first one of a record line (empty when it has none),
// without quotes, trimmed; a record without one is kept as it was read.
void prepararLinha(const TdtmExtrator &extrator, LeituraParalela::Item &item)
{
    try {
        const bool registro = temSeparadorDeCampo(item.texto);
        QString linha = registro ? extrator.primeiroEmail(item.texto) : item.texto;
        linha.remove(u'"');
        linha = apararControles(linha);
        if (linha.isEmpty() && registro) {
            item.marca = SemEndereco;
            item.texto = apararControles(item.texto);
        } else {
            item.marca = Endereco;
            item.texto = std::move(linha);
        }
    } catch (const std::exception &) {
        item.marca = Falhou;
        item.texto.clear();
    }
}

QString linhasEm(qint64 n, const QString &arquivo)
{
    return (n == 1 ? QStringLiteral("1 linha") : formatarContador(n) + QStringLiteral(" linhas")) +
           QStringLiteral(" em \"%1\"").arg(arquivo);
}

// One run over the files: what every line moves.
class Execucao {
public:
    Execucao(FilterChain &chain, TdtmExtrator &extrator,
             const std::function<void(const EstadoMassa &)> &aoAvancar, Saida &validos,
             Saida &invalidos, ResultadoMassa &r, bool filtrosAdiante)
        : m_chain(chain), m_extrator(extrator), m_aoAvancar(aoAvancar), m_validos(validos),
          m_invalidos(invalidos), m_r(r), e(r.estado), p(progresso()), m_execucaoMx(chain)
    {
        // The address filters, which look at nothing but the address, decide on the reading
        // thread, lines ahead of the chain, whenever it is ahead of the chain, and on this one
        // otherwise; either way as they were when the run began.
        if (filtrosAdiante) {
            m_filtros = std::make_unique<CopiaFiltrosEndereco>(chain);
            if (!m_filtros->disponivel())
                m_filtros.reset();
        }
    }

    // Every file in order, until the end or a cancel. Write errors (ErroGravacao) and a damaged
    // database (ErroBancoDanificado) go to the caller: they end the run.
    void lerArquivos(const QStringList &arquivos)
    {
        e.totalArquivos = int(arquivos.size());
        for (const QString &caminho : arquivos) {
            // A cancel asked during the last lines of a file must not be lost when the next
            // file starts the progress afresh.
            if (cancelou())
                return;
            lerArquivo(caminho);
            if (m_aoAvancar)
                m_aoAvancar(e);
            if (m_r.fim == ResultadoMassa::Cancelada)
                return;
        }
        m_validos.descarregar();
        m_invalidos.descarregar();
    }

private:
    bool cancelou()
    {
        if (!p.gCancelou)
            return false;
        p.gCancelou = false;
        m_r.fim = ResultadoMassa::Cancelada;
        exibirInfo(kCancelado);
        return true;
    }

    void lerArquivo(const QString &caminho)
    {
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
            LeituraCadeia leitura(
                m_chain, m_execucaoMx, std::make_unique<LeitorLinhas>(caminho),
                [this](LeituraParalela::Item &item) { prepararLinha(m_extrator, item); },
                m_filtros.get());
            LeituraCadeia::Linha lida;
            while (leitura.proxima(lida)) {
                if (cancelou())
                    return;
                ++e.linhasArquivo;
                ++e.linhas;
                const bool passo = e.linhasArquivo % kPasso == 0;
                if (passo)
                    mostrarPasso();
                if (lida.tipo == LeituraParalela::Item::InicioLonga)
                    tratarLinhaLonga(leitura);
                else
                    tratarLinha(leitura, lida);
                if (passo)
                    p.setLegenda(3, {});
            }
        } catch (const ErroGravacao &) {
            throw;
        } catch (const ErroBancoDanificado &) {
            throw;
        } catch (const ErroTarvimel &erro) {
            // The file could not be read (any more): say so and go on with the next one.
            m_invalidos.descartarLinhaAberta();
            contarErro();
            exibirErro(erro.mensagem());
        }
    }

    void mostrarPasso()
    {
        p.setLegenda(2, QStringLiteral("Linhas processadas: ") + formatarContador(e.linhasArquivo));
        p.setLegenda(3, QStringLiteral("Válidos: ") + formatarContador(e.validosArquivo) +
                            QStringLiteral(" / Inválidos: ") +
                            formatarContador(e.invalidosArquivo));
        m_validos.descarregar();
        m_invalidos.descarregar();
        if (m_aoAvancar)
            m_aoAvancar(e);
        bombear();
    }

    void tratarLinha(LeituraCadeia &leitura, LeituraCadeia::Linha &lida)
    {
        if (lida.marca == Falhou) {
            contarErro();
            return;
        }
        const QString &linha = lida.texto;
        // A blank line is neither written nor counted.
        if (linha.isEmpty())
            return;
        QString motivo;
        try {
            motivo =
                lida.marca == SemEndereco ? m_chain.contarErroSintaxe() : leitura.validar(lida);
        } catch (const ErroBancoDanificado &) {
            throw;
        } catch (const std::exception &) {
            contarErro();
            return;
        }
        if (motivo.isEmpty())
            escreverValida(linha);
        else
            escreverInvalida(linha, motivo);
    }

    // A line longer than the reader's piece is no address: it goes whole to the invalid file,
    // streamed piece by piece.
    void tratarLinhaLonga(LeituraCadeia &leitura)
    {
        LeituraParalela::Item item;
        while (leitura.proximaParte(item)) {
            if (item.tipo == LeituraParalela::Item::Parte) {
                m_invalidos.escrever(item.texto.remove(u'"'));
                continue;
            }
            if (item.tipo == LeituraParalela::Item::FimLonga)
                escreverInvalida({}, m_chain.contarErroSintaxe());
            return;
        }
    }

    void escreverValida(const QString &linha)
    {
        m_validos.escreverLinha(linha);
        ++e.validosArquivo;
        ++e.validos;
        m_chain.contadores.incrementar(Contador::Processados);
    }

    // `linha` goes after what was already written of it.
    void escreverInvalida(const QString &linha, const QString &motivo)
    {
        m_invalidos.escrever(linha);
        m_invalidos.escrever(u"\t");
        m_invalidos.escreverLinha(motivo);
        ++e.invalidosArquivo;
        ++e.invalidos;
        m_chain.contadores.incrementar(Contador::Processados);
    }

    void contarErro()
    {
        ++e.erros;
        p.stepProgress({}, {},
                       QStringLiteral("Erro em: ") +
                           m_chain.contadores.legenda(Contador::Processados));
    }

    FilterChain &m_chain;
    TdtmExtrator &m_extrator;
    const std::function<void(const EstadoMassa &)> &m_aoAvancar;
    Saida &m_validos;
    Saida &m_invalidos;
    ResultadoMassa &m_r;
    EstadoMassa &e;
    Progresso &p;
    ExecucaoMx m_execucaoMx;
    std::unique_ptr<CopiaFiltrosEndereco> m_filtros; // none: the chain runs them itself
};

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
    QDir().mkpath(pastaSaida);
    const QFileInfo pasta(pastaSaida);
    if (!pasta.isDir() || !pasta.isWritable())
        throw ErroTarvimel(
            QStringLiteral("Não é possível gravar os resultados na pasta \"%1\".").arg(pastaSaida));
}

ResultadoMassa ValidacaoEmMassa::executar(const QStringList &arquivos, const QString &pastaSaida)
{
    const QString pasta =
        pastaSaida.isEmpty() ? caminhoPrograma(QStringLiteral("dados")) : pastaSaida;
    QDir().mkpath(pasta);
    const QString stamp = carimbo(agora());
    ResultadoMassa r;
    r.arquivoValidos = nomeLivre(QDir(pasta), QStringLiteral("big_validos ") + stamp);
    r.arquivoInvalidos = nomeLivre(QDir(pasta), QStringLiteral("big_invalidos ") + stamp);
    Saida validos(r.arquivoValidos);
    Saida invalidos(r.arquivoInvalidos);
    if (aoCriarArquivos)
        aoCriarArquivos();

    // A run never finds the addresses of an earlier run "repeated" (the same file validated
    // again with the window still open).
    m_chain.novaMemoriaDuplicados();
    // The files tell their size: the duplicate memory takes room for their addresses.
    qint64 bytes = 0;
    for (const QString &a : arquivos)
        bytes += QFileInfo(a).size();
    m_chain.gProcessados().reservarParaArquivos(bytes);
    m_chain.contadores.zerar();
    m_chain.contadores.definir(Contador::TotalOriginal, ContadoresValidacao::kIndefinido);
    bombear();

    Execucao execucao(m_chain, m_extrator, aoAvancar, validos, invalidos, r, filtrosAdiante);
    try {
        execucao.lerArquivos(arquivos);
    } catch (const ErroGravacao &erro) {
        r.fim = ResultadoMassa::FalhaGravacao;
        r.erro = erro.mensagem();
    } catch (const ErroBancoDanificado &erro) {
        r.fim = ResultadoMassa::BancoDanificado;
        r.erro = erro.mensagem();
    }
    if (!r.erro.isEmpty()) {
        // What was validated before the failure stays, in whole lines, in both files.
        for (Saida *s : {&validos, &invalidos}) {
            try {
                s->descartarLinhaAberta();
                s->descarregar();
            } catch (const ErroGravacao &) {
            }
        }
        // The counts say what the files hold, not what was validated before the failure.
        r.estado.validos = validos.linhas();
        r.estado.invalidos = invalidos.linhas();
        m_chain.contadores.definir(Contador::TotalFinal, validos.linhas());
        m_chain.contadores.definir(Contador::TotalInvalidos, invalidos.linhas());
        m_chain.contadores.definir(Contador::Processados, validos.linhas() + invalidos.linhas());
        r.erro += QStringLiteral("\\nA validação foi interrompida. Os arquivos de resultado "
                                 "guardam o que foi gravado até aqui: %1 e %2.")
                      .arg(linhasEm(validos.linhas(), validos.nome()),
                           linhasEm(invalidos.linhas(), invalidos.nome()));
    }
    progresso().fechar();
    if (!r.erro.isEmpty())
        exibirErro(r.erro);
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
