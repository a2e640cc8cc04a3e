/*
 * Applies the list editor's tools to one list without a window. The options are read and checked
 * first. The list is then opened in an EditorLista, and its grid passes through generation,
 * exclusion, repeats, optimisation and naming in that fixed order, whatever order the options came
 * in. Only after the tools are done is anything written: the saved list first, then the export,
 * with each path printed once its write has succeeded. The tools report through a message service
 * installed for the run, and its error flag is read as well as return values and exceptions.
 */
#include "Cli.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "dataview/CLNegOffice.h"
#include "dataview/ExportacaoTexto.h"
#include "dataview/VisaoDados.h"
#include "listeditor/EditorLista.h"
#include "listeditor/ExclusaoListas.h"
#include "listeditor/IdentificacaoNomes.h"
#include "listeditor/LimpezaLinhas.h"
#include "storage/ArquivosPadrao.h"

#include <csignal>
#include <optional>

namespace {

const QString kAjuda = QStringLiteral(
    "uso: tarvimel-cli lista ENTRADA [--home PASTA] [--coluna N | --titulo TÍTULO]\n"
    "       [--gerar PREFIXOS [--sem-padrao]] [--exclusao ARQUIVO]... [--repetidos]\n"
    "       [--otimizar N [--termos TERMOS] [--incluir-gratuitos]] [--nomes [--amigavel]]\n"
    "       [--salvar | --salvar-como SAIDA] [--exportar texto|html|xlsx --saida ARQUIVO]\n"
    "Abre ENTRADA como \"Abrir lista\" do editor de listas, aplica as ferramentas pedidas,\n"
    "sempre nesta ordem, e grava o resultado. Os caminhos gravados são escritos na saída\n"
    "padrão; avisos e erros, na saída de erros.\n"
    "  --coluna N           a coluna em que as ferramentas trabalham, a partir de 1 (padrão: 1)\n"
    "  --titulo TÍTULO      a coluna de título TÍTULO (sem diferenciar maiúsculas)\n"
    "  --gerar PREFIXOS     \"Gerar e-mails\": para cada domínio da coluna, o endereço padrão\n"
    "                       do domínio e um endereço por prefixo (separados por vírgula)\n"
    "  --sem-padrao         não gera o endereço padrão do domínio\n"
    "  --exclusao ARQUIVO   \"Usar lista de exclusão\": tira as linhas cujo valor está no\n"
    "                       arquivo (.txt ou .csv); pode ser repetida, um arquivo por vez\n"
    "  --repetidos          \"Excluir linhas se o valor for repetido\" na coluna\n"
    "  --otimizar N         \"Otimizar\": no máximo N endereços por domínio (a primeira coluna\n"
    "                       deve ser a dos e-mails)\n"
    "  --termos TERMOS      os termos que têm prioridade ao otimizar, separados por vírgula\n"
    "                       (padrão: %1)\n"
    "  --incluir-gratuitos  otimiza também os endereços dos provedores gratuitos\n"
    "  --nomes              \"Identificar nomes\": os nomes dos contatos na coluna \"#nome\"\n"
    "  --amigavel           sem nome identificado, \"@\" e o que vem antes da arroba\n"
    "  --salvar             grava sobre ENTRADA, como \"Salvar\" (no formato do arquivo lido)\n"
    "  --salvar-como SAIDA  grava em SAIDA, como \"Salvar como\"\n"
    "  --exportar FORMATO   exporta como a exportação de dados: texto (\";\"), html ou xlsx,\n"
    "                       no arquivo dado por --saida\n"
    "  --home PASTA         pasta do programa (dados e configurações)\n"
    "Um arquivo que já existe é substituído; cada resultado é gravado num arquivo temporário\n"
    "que só toma o lugar do arquivo no fim, e nunca fica pela metade.\n"
    "Saída: 0 quando tudo foi gravado, 1 em outra falha, 2 em erro de uso, arquivo ilegível\n"
    "ou lista que a ferramenta recusa (nada é gravado), 3 quando um resultado não pôde ser\n"
    "gravado (os resultados anteriores ficam).");

// The default terms are the engine's.
QString ajuda()
{
    // A default-constructed ParametrosSeletiva supplies these terms, and comandoLista uses the
    // same ones when --termos is missing, so the help shows what really applies.
    return kAjuda.arg(ParametrosSeletiva().termos.join(u','));
}

// A run without anyone to answer: every message goes to standard error, a question is
// answered "Não" (nothing is discarded or overwritten on a guess), tips are for the windows.
class MensagensLista final : public ServicoMensagens {
public:
    // A question gets mrNo and anything else mrOk, so the tool that asked goes on as if the user
    // had declined. An error also sets houveErro, which stays set for the rest of the run and lets
    // comandoLista notice a failure that was only shown.
    int mostrar(TipoMsg tipo, const QString &texto, int, int) override
    {
        QString linha = QStringLiteral("tarvimel-cli lista: ") + quebrarLinhas(texto);
        linha.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The answer is printed after the question, so the log shows what was decided.
        if (tipo == MsgPergunta)
            linha += QStringLiteral(" Não (sem interação)");
        escreverErro(linha);
        houveErro = houveErro || tipo == MsgErro;
        return tipo == MsgPergunta ? mrNo : mrOk;
    }
    void mostrarDica(const QString &, const QString &, int) override {}
    // Nobody can type a value here, so the caller gets an empty string at once instead of waiting.
    QString lerValor(const QString &, const QString &) override { return {}; }

    bool houveErro = false;
};

// Installed for the run, so the engine's tools report here.
class ServicoInstalado {
public:
    // Only the pointer is handed over: the service must outlive this object. The destructor
    // installs nullptr, not whatever service was there before, so two of these should not be
    // nested.
    explicit ServicoInstalado(ServicoMensagens &s) { instalarServicoMensagens(&s); }
    ~ServicoInstalado() { instalarServicoMensagens(nullptr); }
    // A copy's destructor would remove the service while the first object still counts on it.
    ServicoInstalado(const ServicoInstalado &) = delete;
    ServicoInstalado &operator=(const ServicoInstalado &) = delete;
};

// Returns the exit code, so a caller can report and leave in a single return statement.
int erroDeUso(const QString &texto)
{
    escreverErro(QStringLiteral("tarvimel-cli lista: ") + texto);
    return kSaidaUso;
}

// Empty pieces are dropped but blanks stay: "a,,b," gives "a" and "b", while "a, b" gives "a" and
// " b".
QStringList separarVirgulas(const QString &texto)
{
    return texto.split(u',', Qt::SkipEmptyParts);
}

} // namespace

// The exit code tells how far the run got. kSaidaUso and kSaidaFalha come before any result is
// written; kSaidaGravacao means a save or an export failed, and a list saved before a failed
// export stays in place.
int comandoLista(const QStringList &args)
{
    const QString kColuna = QStringLiteral("--coluna"), kTitulo = QStringLiteral("--titulo"),
                  kGerar = QStringLiteral("--gerar"), kSemPadrao = QStringLiteral("--sem-padrao"),
                  kExclusao = QStringLiteral("--exclusao"),
                  kRepetidos = QStringLiteral("--repetidos"),
                  kOtimizar = QStringLiteral("--otimizar"), kTermos = QStringLiteral("--termos"),
                  kGratuitos = QStringLiteral("--incluir-gratuitos"),
                  kNomes = QStringLiteral("--nomes"), kAmigavel = QStringLiteral("--amigavel"),
                  kSalvar = QStringLiteral("--salvar"),
                  kSalvarComo = QStringLiteral("--salvar-como"),
                  kExportar = QStringLiteral("--exportar"), kSaida = QStringLiteral("--saida"),
                  kHome = QStringLiteral("--home");
    OpcoesCli opcoes;
    if (!lerOpcoes(QStringLiteral("lista"), args,
                   {kHome, kColuna, kTitulo, kGerar, kExclusao, kOtimizar, kTermos, kSalvarComo,
                    kExportar, kSaida},
                   {kSemPadrao, kRepetidos, kGratuitos, kNomes, kAmigavel, kSalvar}, opcoes))
        return kSaidaUso;
    if (opcoes.ajuda) {
        escreverSaida(ajuda());
        return kSaidaOk;
    }
    // Options with a value and bare flags are kept apart by lerOpcoes; this asks for either kind,
    // so the checks below need not know which one they have.
    const auto tem = [&](const QString &o) {
        return opcoes.valores.contains(o) || opcoes.marcas.contains(o);
    };
    // An option that was not given yields an empty string, so tem() has to be asked wherever
    // absence matters.
    const auto valor = [&](const QString &o) { return opcoes.valores.value(o); };

    // The options are checked before anything is read or written.
    if (opcoes.posicionais.isEmpty())
        return erroDeUso(QStringLiteral("nenhum arquivo informado\n") + ajuda());
    if (opcoes.posicionais.size() > 1)
        return erroDeUso(
            QStringLiteral("argumento inesperado \"%1\"").arg(opcoes.posicionais.at(1)));
    const QString entrada = opcoes.posicionais.first();
    if (tem(kColuna) && tem(kTitulo))
        return erroDeUso(QStringLiteral("use --coluna ou --titulo, não os dois"));
    int numeroColuna = 1;
    if (tem(kColuna)) {
        bool ok = false;
        // toInt also clears ok for a number too large for an int, so "abc", "0" and an overflowing
        // value all end in the same message.
        numeroColuna = valor(kColuna).toInt(&ok);
        if (!ok || numeroColuna < 1)
            return erroDeUso(QStringLiteral("--coluna pede um número a partir de 1, não \"%1\"")
                                 .arg(valor(kColuna)));
    }
    // Each pair reads "the first needs the second": --termos alone is refused with "--termos pede
    // --otimizar". --exportar and --saida are listed both ways round, so neither is accepted
    // without the other.
    for (const auto &[depende, de] :
         {std::pair{kSemPadrao, kGerar}, std::pair{kTermos, kOtimizar},
          std::pair{kGratuitos, kOtimizar}, std::pair{kAmigavel, kNomes},
          std::pair{kSaida, kExportar}, std::pair{kExportar, kSaida}}) {
        if (tem(depende) && !tem(de))
            return erroDeUso(QStringLiteral("%1 pede %2").arg(depende, de));
    }
    if (tem(kSalvar) && tem(kSalvarComo))
        return erroDeUso(QStringLiteral("use --salvar ou --salvar-como, não os dois"));
    const QString formato = valor(kExportar);
    if (tem(kExportar) && formato != QLatin1String("texto") && formato != QLatin1String("html") &&
        formato != QLatin1String("xlsx"))
        return erroDeUso(
            QStringLiteral("formato desconhecido \"%1\" (texto, html ou xlsx)").arg(formato));
    // Without an output the tools would do their work and the result would be thrown away.
    if (!tem(kSalvar) && !tem(kSalvarComo) && !tem(kExportar))
        return erroDeUso(
            QStringLiteral("nada a gravar: use --salvar, --salvar-como ou --exportar"));
    // Holds a value only when --otimizar was given. It is parsed here, before the list is opened,
    // so a bad number is reported as a usage error.
    std::optional<ParametrosSeletiva> otimizacao;
    if (tem(kOtimizar)) {
        try {
            // The terms are passed one per line, so the comma list is split and joined again:
            // "a,b" becomes "a" and "b" on two lines.
            otimizacao =
                lerParametrosSeletiva(valor(kOtimizar),
                                      tem(kTermos) ? separarVirgulas(valor(kTermos)).join(u'\n')
                                                   : ParametrosSeletiva().termos.join(u'\n'),
                                      !tem(kGratuitos));
        } catch (const ErroTarvimel &e) {
            return erroDeUso(QStringLiteral("--otimizar: ") + e.mensagem());
        }
    }

    // This has to precede instalarArquivosPadrao, which puts its files into the program folder.
    if (tem(kHome))
        definirPastaPrograma(valor(kHome));
    try {
        // The name dictionary and the folders the editor saves into.
        instalarArquivosPadrao();
    } catch (const ErroTarvimel &e) {
        return erroDeUso(e.mensagem());
    }
    // Past a file size limit (ulimit -f) a write fails like on a full disk, and is reported so.
    std::signal(SIGXFSZ, SIG_IGN);
    // The order of these declarations matters, since destruction runs backwards: the editor goes
    // first, then the service is uninstalled, and only then does the object it pointed to
    // disappear.
    MensagensLista mensagens;
    const ServicoInstalado instalado(mensagens);

    EditorLista editor;
    // Either sign ends the run: a false return, or an error message shown on the way even though
    // the call returned true.
    if (!editor.abrirArquivos({entrada}) || mensagens.houveErro)
        return kSaidaUso;
    ListGrid &grid = editor.gridMain;
    // A column chosen by its title is looked up again after each tool: a tool may remove
    // columns left blank.
    const auto coluna = [&]() -> std::optional<int> {
        // The range is tested at each call, because the column count may have changed. With two
        // columns, --coluna 2 gives index 1 and --coluna 3 gives no column.
        if (!tem(kTitulo))
            return numeroColuna - 1 < grid.colCount() ? std::optional(numeroColuna - 1)
                                                      : std::nullopt;
        // Titles are compared without outer blanks or case, and the leftmost match wins when two
        // columns share a title.
        for (int c = 0; c < grid.colCount(); ++c) {
            if (grid.title(c).trimmed().compare(valor(kTitulo).trimmed(), Qt::CaseInsensitive) == 0)
                return c;
        }
        return std::nullopt;
    };
    // The count is taken when the message is built, so after a tool has removed columns it tells
    // how many are left, not how many the file had.
    const auto semColuna = [&] {
        return erroDeUso(tem(kTitulo)
                             ? QStringLiteral("a lista não tem a coluna \"%1\"").arg(valor(kTitulo))
                             : QStringLiteral("a lista tem %1 coluna(s), não %2")
                                   .arg(grid.colCount())
                                   .arg(numeroColuna));
    };
    // Asked once before the tools, so a wrong column is refused even when the run only saves or
    // exports.
    if (!coluna())
        return semColuna();

    // Generated addresses go through the exclusion lists and the repeats like the others.
    try {
        if (tem(kGerar))
            gerarEmailPadrao(grid, *coluna(), separarVirgulas(valor(kGerar)), !tem(kSemPadrao));
        if (tem(kExclusao))
            exclusaoAvancada(editor, *coluna(), opcoes.todosOsValores.value(kExclusao));
        // Generation and exclusion may report a failure as a message and still return normally;
        // stopping here keeps such a list from being saved.
        if (mensagens.houveErro)
            return kSaidaUso;
        if (tem(kRepetidos)) {
            if (!coluna())
                return semColuna();
            excluirRepetidos(grid, *coluna());
        }
        // No column is passed: the addresses must be in the first one, whatever --coluna or
        // --titulo says. A result other than Concluida ends the run with nothing written.
        if (otimizacao && exclusaoSeletiva(grid, *otimizacao) != ResultadoSeletiva::Concluida)
            return kSaidaUso;
        // Naming comes last, so it works only on the rows the other tools have left.
        if (tem(kNomes)) {
            if (!coluna())
                return semColuna();
            identificarNomes(grid, *coluna(), tem(kAmigavel), dicionarioNomes());
        }
    } catch (const ErroTarvimel &e) {
        escreverErro(QStringLiteral("tarvimel-cli lista: ") + e.mensagem());
        return kSaidaFalha;
    }

    // Where the window's "Salvar" would ask for a name (a tool left the list without its
    // file), the name is ENTRADA.
    if (tem(kSalvar) || tem(kSalvarComo)) {
        const QString arquivo = tem(kSalvarComo) ? valor(kSalvarComo) : entrada;
        if (!editor.salvarComo(arquivo))
            return kSaidaGravacao;
        escreverSaida(arquivo);
    }
    if (tem(kExportar)) {
        // What "Exportar + utilitários" hands the data view.
        VisaoDados visao;
        visao.carregarGrid(grid);
        // Both exporters return the path they wrote, and an empty one means failure. That returned
        // path is printed, not the value of --saida.
        const QString gravado =
            formato == QLatin1String("xlsx")
                ? CLNegOffice().exportGridToExcel(visao.gridDados, valor(kSaida))
                : exportarTabela(visao.gridDados,
                                 formato == QLatin1String("html") ? FormatoExportacao::Html
                                                                  : FormatoExportacao::Texto,
                                 valor(kSaida), true, {});
        if (gravado.isEmpty())
            return kSaidaGravacao;
        escreverSaida(gravado);
    }
    return kSaidaOk;
}
