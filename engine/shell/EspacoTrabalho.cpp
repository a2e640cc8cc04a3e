/*
 * Holds the decisions behind the main workspace and the bulk file list, apart from the widgets:
 * message texts, checks before a validation or a close, file drops and database maintenance. State
 * lives in the EditorLista and TdtmPrincipal passed in; the functions read or change them and
 * report back by return value. Grids have their titles in row 0 and data from row 1, which the row
 * counts here rely on. Dropped files pass through checks, then go to the bulk queue or are loaded
 * into the current grid, which is tidied after the last load.
 */
#include "EspacoTrabalho.h"

#include "VerificacaoBuild.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"
#include "storage/TdtmPrincipal.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>

namespace EspacoTrabalho {

namespace {
const QString kCheckDefinition = QStringLiteral("check_definition");
} // namespace

QString titulo()
{
    return QStringLiteral("Tarvimel - Build: %1").arg(kBuild);
}

QString mensagemSemColunaEmails()
{
    return QStringLiteral(
        "Não foi identificada uma coluna chamada emails. A coluna que contém os endereços de "
        "email a serem validados precisa se chamar emails. Clique com o botão direito do mouse "
        "no nome da coluna que tem os emails e renomeie");
}

QString perguntaNovaValidacao()
{
    return QStringLiteral(
        "Iniciar uma nova validação irá apagar os dados da seção de e-mails válidos e "
        "inválidos. Se você não tiver salvo essas tabelas após a validação anterior, os dados "
        "serão perdidos. Deseja continuar com a validação?");
}

QString mensagemPlanilha()
{
    return QStringLiteral(
        "Opa, opa opa... Por favor primeiro abra a planilha do Excel e copie os dados. Depois "
        "basta você colar aqui usando CTRL + V ou então pelo menu \"Editar /  Colar\"");
}

QString mensagemValidacaoEmAndamento()
{
    return QStringLiteral("Há uma validação em andamento. Aguarde o término ou cancele a "
                          "validação antes de fechar esta janela.");
}

QString mensagemSolturaDuranteCarga()
{
    return QStringLiteral("Há uma lista sendo carregada ou salva. Aguarde o término antes de "
                          "soltar outros arquivos.");
}

QString mensagemSolturaDuranteValidacao()
{
    return QStringLiteral("Há uma validação em andamento. Aguarde o término antes de soltar "
                          "outros arquivos.");
}

QString perguntaFecharSemSalvar(const QList<int> &paginas)
{
    QStringList nomes;
    for (const int p : paginas)
        nomes << u'"' + EditorLista::nomePagina(p) + u'"';
    // value(0) gives an empty text for an empty list instead of failing. With three pages the
    // names read "A", "B" e "C": commas between all but the last.
    QString abas = nomes.value(0);
    if (nomes.size() > 1)
        abas = nomes.first(nomes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" e ") +
               nomes.last();
    return (nomes.size() > 1 ? QStringLiteral("Os dados das abas ")
                             : QStringLiteral("Os dados da aba ")) +
           abas +
           QStringLiteral(" não foram salvos. Caso você feche sem salvar, eles serão perdidos. "
                          "Deseja fechar assim mesmo?");
}

QList<ItemTutorial> itensTutoriais()
{
    return {
        {QStringLiteral("Documentação (web)"), QStringLiteral("documentacao")},
        {QStringLiteral("Documentação (Google Docs)"), QStringLiteral("documentacao_google")},
        {{}, {}},
        {QStringLiteral("Vídeo 1 - Introdução e tutorial ao software Tarvimel"),
         QStringLiteral("video1")},
        {QStringLiteral(
             "Vídeo 2 - Recursos avançados, exportação e filtro de e-mails inexistentes"),
         QStringLiteral("video2")},
    };
}

bool verificarDefinicoesAoAbrir(const TdtmPrincipal &dtm)
{
    return dtm.valorConfig(kCheckDefinition) == QLatin1String("true");
}

void definirVerificarDefinicoes(TdtmPrincipal &dtm, bool verificar)
{
    // The value has to be set before saveConfig, or the files would be saved with the old choice.
    dtm.definirConfig(kCheckDefinition,
                      verificar ? QStringLiteral("true") : QStringLiteral("false"));
    dtm.saveConfig();
}

// Looser than the message suggests: "Email do cliente" passes because it contains the word, while
// "E-mail" does not, because of the hyphen.
bool tituloTemEmail(const ListGrid &grid)
{
    for (int c = 0; c < grid.colCount(); ++c) {
        if (grid.title(c).contains(QLatin1String("email"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// An emptied grid may still have its title row and one blank row, so two rows prove nothing: the
// first data cell settles it.
bool temResultados(const ListGrid &validos)
{
    return validos.rowCount() > 2 || !validos.cell(1, 0).isEmpty();
}

// The title row is not counted: a grid of 11 rows gives 10.
qint64 totalDeEmails(const ListGrid &principal)
{
    return principal.rowCount() - 1;
}

void limparResultados(EditorLista &editor)
{
    // Not the editor's "new list", which forgets the file of whatever page is active: the
    // main list keeps its file, and an emptied result page keeps none (saving it would write
    // nothing over that file).
    for (ListGrid *g : {&editor.gridValidos, &editor.gridInvalidos}) {
        EditorLista::gridZerar(*g, true);
        editor.setArquivo(editor.paginaDe(*g), {});
    }
}

NovaValidacao prepararNovaValidacao(EditorLista &editor)
{
    if (!tituloTemEmail(editor.gGrid()))
        exibirErro(mensagemSemColunaEmails());
    if (!temResultados(editor.gridValidos))
        return NovaValidacao::SemResultados;
    // Any answer but yes leaves the grids and their files untouched.
    if (perguntar(perguntaNovaValidacao()) != mrYes)
        return NovaValidacao::Desistiu;
    limparResultados(editor);
    return NovaValidacao::Limpou;
}

bool avisarSeValidando(bool validando)
{
    if (validando)
        exibirAviso(mensagemValidacaoEmAndamento());
    return validando;
}

// The running validation is tested first, so the user is never asked about losing data when
// closing is refused anyway. The question appears only if some page is unsaved.
bool podeFechar(const EditorLista &editor, bool validando)
{
    if (avisarSeValidando(validando))
        return false;
    const QList<int> naoSalvas = editor.paginasNaoSalvas();
    return naoSalvas.isEmpty() || perguntar(perguntaFecharSemSalvar(naoSalvas)) == mrYes;
}

// A path of nothing but spaces comes out empty, and soltarArquivos skips it.
QString limparCaminhoSolto(const QString &caminho)
{
    const qsizetype fim = caminho.indexOf(QChar(u'\0'));
    return (fim < 0 ? caminho : caminho.left(fim)).trimmed();
}

// Matching the four characters also catches ".xlsx" and ".xlsm".
bool ehPlanilha(const QString &caminho)
{
    return caminho.contains(QLatin1String(".xls"), Qt::CaseSensitive);
}

ResultadoSoltura soltarArquivos(const QStringList &caminhos, bool paginaMassa, EditorLista &editor,
                                const std::function<void(const QString &)> &enfileirar,
                                const std::function<EditorLista::Carga(const QString &)> &carregar,
                                bool validando)
{
    ResultadoSoltura r;
    // A load or a run lets window messages run, and a drop is one: taken now, its rows would
    // go into the list being loaded or validated.
    if (editor.ocupado() || validando) {
        r.recusado = true;
        exibirAviso(editor.ocupado() ? mensagemSolturaDuranteCarga()
                                     : mensagemSolturaDuranteValidacao());
        return r;
    }
    // Grid, page and emptiness are taken before the loop, because the first load fills the grid
    // and the page would no longer look empty. Empty means no file name and just the titles plus
    // one blank row.
    ListGrid &g = editor.gGrid();
    const int pagina = editor.paginaDe(g);
    // Rows already there are not in the file: only an empty page may take the file's name.
    const bool paginaVazia =
        editor.arquivoDaPagina(pagina).isEmpty() && g.rowCount() == 2 && g.rowIsBlank(1);

    for (const QString &bruto : caminhos) {
        const QString caminho = limparCaminhoSolto(bruto);
        if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
            continue;
        if (ehPlanilha(caminho)) {
            r.planilha = true;
            exibirErro(mensagemPlanilha());
            break;
        }
        // Listed before loading, so a file whose load fails counts too. If two are dropped and one
        // fails, the size is 2 and the page does not take the name of the other.
        r.arquivos << caminho;
        if (paginaMassa) {
            if (enfileirar)
                enfileirar(caminho);
            continue;
        }
        // Without a `carregar` function the editor's own loader is used.
        const EditorLista::Carga carga =
            carregar ? carregar(caminho) : editor.abrirCSVTurbo(caminho);
        // A cancelled load counts as loaded, since it may already have added rows that need
        // tidying. `cancelado` then keeps the page from taking the file's name.
        if (carga != EditorLista::Carga::Falhou)
            r.carregou = true;
        if (carga == EditorLista::Carga::Cancelada) {
            r.cancelado = true;
            break;
        }
    }
    // On the bulk page the files were only queued, so the current grid must stay as it is.
    if (paginaMassa || r.arquivos.isEmpty())
        return r;

    // Files loaded before a spreadsheet or a cancel are in the grid too, so the page is tidied
    // for them as for any drop.
    EditorLista::NomearColunasVazias(g);
    if (r.carregou) {
        // Blank rows are removed from the top only, and the loop stops at two rows so that one
        // data row always remains. With five rows, of which 1 and 2 are blank, three are left.
        ListGrid::BatchUpdate lote(g);
        while (g.rowCount() > 2 && g.rowIsBlank(1))
            g.removeRow(1);
    }
    // After the tidying, which edits the grid: a single file is the page's own, unedited.
    if (r.arquivos.size() == 1 && paginaVazia && r.carregou && !r.cancelado) {
        // A drop never takes the first line as titles.
        editor.associarArquivoCarregado(pagina, r.arquivos.first(), false);
    } else if (r.carregou) {
        // The rows no longer match one whole file, so the page keeps no name: saving under it
        // could overwrite a file with other contents.
        editor.setArquivo(pagina, {});
        editor.setEditou(pagina, true);
    }
    return r;
}

void manutencaoBanco(TdtmPrincipal &dtm)
{
    Progresso &p = progresso();
    // Set up before the window is first used, so that an exception from the maintenance also
    // closes it on the way out.
    const auto fechar = qScopeGuard([&p] { p.fechar(); });
    p.setProgress(QStringLiteral("Fazendo manutenção no banco..."), 1, QStringLiteral("Aguarde..."),
                  {}, {});
    p.stepProgress({}, {}, {});
    dtm.manutencao();
}

} // namespace EspacoTrabalho

namespace ArquivosMassa {

// The division drops the remainder: 2999 bytes show as "2 KB", and anything under 2000, even 0, as
// "1 KB".
QString informacoes(qint64 bytes)
{
    return QStringLiteral("%1 KB").arg(std::max<qint64>(1, bytes / 1000));
}

QString informacoesDoArquivo(const QString &caminho)
{
    return informacoes(tamanhoArquivo(caminho));
}

// The set starts with the listed paths and grows with each one accepted, so it also drops repeats
// among the chosen. With "A.txt" listed and "a.txt", "b.txt" and "B.TXT" chosen, only "b.txt" is
// returned, in its first spelling. The list keeps the order, which a QSet would lose.
QStringList naoListados(const QStringList &listados, const QStringList &escolhidos)
{
    QSet<QString> vistos;
    for (const QString &l : listados)
        vistos.insert(l.toCaseFolded());
    QStringList novos;
    for (const QString &e : escolhidos) {
        const QString chave = e.toCaseFolded();
        if (e.isEmpty() || vistos.contains(chave))
            continue;
        vistos.insert(chave);
        novos << e;
    }
    return novos;
}

QString titulo()
{
    return QStringLiteral("Validação de grandes quantidades de dados");
}

QString chamada()
{
    return QStringLiteral("Precisa validar mais de 1 milhão de e-mails? Use então esta opção");
}

QString dica()
{
    return QStringLiteral("Arraste arquivos para dentro da lista abaixo ou use o botão \"abrir\"");
}

QString textoAjuda()
{
    return QStringLiteral(
        "Validação de listas gigantes\\n\\nNo modo clássico, cada linha validada é exibida no "
        "programa, e por isso o tamanho da lista fica limitado pela memória do seu "
        "computador.\\n\\nNeste modo, os arquivos informados são validados sem que os dados "
        "sejam exibidos, e assim é possível validar milhões de e-mails.\\n\\nAo final, serão "
        "criados dois arquivos com o prefixo \"big_\" (um com os e-mails válidos e outro com "
        "os inválidos), e a pasta onde eles estão será aberta.");
}

QString mensagemSemArquivos()
{
    return QStringLiteral("Assim fica meio difícil, pois nenhum arquivo foi informado!");
}

} // namespace ArquivosMassa
