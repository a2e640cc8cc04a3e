#include "ExclusaoListas.h"

#include "EditorLista.h"
#include "OperacoesColuna.h"
#include "base/ArquivoTexto.h"
#include "base/ConjuntoPlano.h"
#include "base/Erro.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"
#include "validation/FilterChain.h"

#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace {

const QString kMaisDeUmaColuna = QStringLiteral(
    " tem mais de uma coluna de dados e isso faz a consulta ser muito mais lenta. Para obter "
    "velocidade máxima, os arquivos usados como listas de exclusão devem ter uma única coluna de "
    "dados, contendo um e-mail em cada linha. O procedimeno irá seguir normalmente agora, mas com "
    "um método mais lento de processamento");

bool arquivoDeExclusao(const QString &caminho)
{
    // As written: "X.TXT" is not taken.
    return caminho.contains(QLatin1String(".txt")) || caminho.contains(QLatin1String(".csv"));
}

// Appends a row's cells joined by tabs, read from the packed cells.
void acrescentarLinhaComTabs(QString &destino, const ListGrid &grid, int r)
{
    for (int c = 0; c < grid.colCount(); ++c) {
        if (c > 0)
            destino += u'\t';
        const ListGrid::CelulaPacotada celula = grid.celulaPacotada(r, c);
        if (celula.utf16)
            destino += celula.texto();
        else
            destino += QLatin1StringView(celula.dados, celula.tamanho);
    }
}

constexpr std::array<char16_t, 3> kDelimitadores{u'\t', u';', u','};

// The delimiter of an exclusion file's fields, judged from all its lines: of a tab, ";" and
// ",", the one found (outside double quotes) on the most lines, the first of them on a tie;
// null when no line has any (one value a line). A blank line or a title line decides nothing.
QChar delimitadorDoArquivo(const QList<QStringView> &linhas)
{
    std::array<qsizetype, 3> contagem{};
    for (const QStringView linha : linhas) {
        std::array<bool, 3> tem{};
        bool entreAspas = false;
        for (const QChar c : linha) {
            if (c == u'"')
                entreAspas = !entreAspas;
            else if (!entreAspas)
                for (std::size_t k = 0; k < kDelimitadores.size(); ++k)
                    tem[k] = tem[k] || c == kDelimitadores[k];
        }
        for (std::size_t k = 0; k < kDelimitadores.size(); ++k)
            contagem[k] += tem[k];
    }
    const auto maior = std::max_element(contagem.cbegin(), contagem.cend());
    return *maior == 0 ? QChar() : QChar(kDelimitadores[std::size_t(maior - contagem.cbegin())]);
}

// Calls `campo` with each field of a line cut at the delimiter outside double quotes (the whole
// line when the delimiter is null), trimmed; a field between quotes comes without them, ""
// inside it as one quote.
template <typename Campo> void paraCadaCampo(QStringView linha, QChar delimitador, Campo campo)
{
    const auto entregar = [&](QStringView bruto) {
        const QStringView t = bruto.trimmed();
        if (t.size() < 2 || t.front() != u'"' || t.back() != u'"') {
            campo(t);
            return;
        }
        const QString semAspas = t.sliced(1, t.size() - 2)
                                     .toString()
                                     .replace(QStringLiteral("\"\""), QStringLiteral("\""));
        campo(QStringView(semAspas));
    };
    bool entreAspas = false;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        if (linha[i] == u'"') {
            entreAspas = !entreAspas;
        } else if (!entreAspas && !delimitador.isNull() && linha[i] == delimitador) {
            entregar(linha.sliced(inicio, i - inicio));
            inicio = i + 1;
        }
    }
    entregar(linha.sliced(inicio));
}

// The prints of an exclusion file's fields (a file of several columns is warned about first).
// Every field is looked up whole, ignoring case: a value inside a longer one is not the same
// address. One blank line of a file of one value a line takes out the blank values; blank
// fields of a file of several columns take out nothing.
ConjuntoPlano<MemoriaDuplicados::Impressao> chavesDoArquivo(QStringView texto, const QString &nome)
{
    const QList<QStringView> linhas = separarLinhasVista(texto);
    const QChar delimitador = delimitadorDoArquivo(linhas);
    if (!delimitador.isNull())
        exibirAviso(QStringLiteral("O arquivo de exclusão ") + nome + kMaisDeUmaColuna);
    ConjuntoPlano<MemoriaDuplicados::Impressao> chaves;
    chaves.reservar(linhas.size());
    for (const QStringView linha : linhas) {
        paraCadaCampo(linha, delimitador, [&](QStringView campo) {
            if (delimitador.isNull() || !campo.isEmpty())
                chaves.inserir(impressaoSemCaixa(campo));
        });
    }
    return chaves;
}

// Applies one file to the grid; false when the file cannot be read (reported).
bool aplicarArquivo(EditorLista &editor, int coluna, const QString &caminho, int numero, int total)
{
    ListGrid &grid = editor.gGrid();
    Progresso &p = progresso();
    const QString nome = QFileInfo(caminho).fileName();
    p.setProgress(QStringLiteral("Preparando o arquivo ") + nome, 1,
                  QStringLiteral("Essa operação pode demorar um pouco. Aguarde..."), {}, {});
    p.stepProgress({}, {}, {});
    // The file's text stays whole and its lines are views into it.
    QString texto;
    try {
        texto = lerTexto(caminho);
    } catch (const ErroTarvimel &e) {
        p.fechar();
        exibirErro(e.mensagem());
        return false;
    }
    ConjuntoPlano<MemoriaDuplicados::Impressao> chaves = chavesDoArquivo(texto, nome);
    texto = QString();

    const int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Exclusão avançada via arquivo"), linhas / 10,
                  QStringLiteral("Total de arquivos: ") + QString::number(numero) +
                      QStringLiteral(" / ") + QString::number(total) + QStringLiteral(" -> ") +
                      nome,
                  QStringLiteral("Processando: 0"), QStringLiteral("Identificados: 0"));
    // The surviving rows; their texts are made from the grid when needed, not kept.
    std::vector<int> ficam;
    ficam.reserve(std::size_t(linhas));
    int identificados = 0;
    for (int r = 1; r < linhas; ++r) {
        const bool sai = chaves.contem(impressaoSemCaixa(grid.celulaPacotada(r, coluna)));
        if (sai)
            ++identificados;
        else
            ficam.push_back(r);
        if (r % 10 == 0)
            p.stepProgress({}, QStringLiteral("Processando: ") + formatarContagem(r),
                           QStringLiteral("Identificados: ") + formatarContagem(identificados));
    }
    // The file's entries are done with: their room goes back before the sort takes its own.
    chaves = ConjuntoPlano<MemoriaDuplicados::Impressao>();
    const int pagina = editor.paginaDe(grid);
    if (identificados == 0) {
        // Nothing to take out: the list stays as it was, unsorted, its file kept.
        p.fechar();
        exibirInfo(QStringLiteral("Nenhum valor da lista foi encontrado no arquivo de exclusão ") +
                   nome + QStringLiteral(". A lista não foi alterada."));
        return true;
    }
    // The rows that stay go in the order of their text, rows equal but for case once, and keep
    // their cells exactly as they were packed. The list ends as pasting rows leaves it: its
    // progress and its cancel, no file, default widths, blank columns removed.
    const std::vector<int> ordem =
        ordemSemDuplicados(int(ficam.size()), [&](int i, QString &texto) {
            // resize() keeps the buffer, where clear() would free it.
            texto.resize(0);
            acrescentarLinhaComTabs(texto, grid, ficam[std::size_t(i)]);
        });
    ListGrid::BatchUpdate lote(grid);
    const qsizetype n = qsizetype(ordem.size());
    EditorLista::iniciarColagem(p, n);
    std::vector<int> manter{0};
    manter.reserve(ordem.size() + 1);
    bool cancelado = false;
    for (qsizetype i = 0; i < n && !cancelado; ++i) {
        manter.push_back(ficam[std::size_t(ordem[std::size_t(i)])]);
        cancelado = EditorLista::passoDeColagem(p, i);
    }
    grid.manterLinhas(manter);
    if (cancelado) {
        // A cancelled paste leaves the emptied list's blank row first.
        std::vector<int> comBranca{0, grid.appendRow()};
        for (int r = 1; r + 1 < grid.rowCount(); ++r)
            comBranca.push_back(r);
        grid.permutarLinhas(comBranca);
    }
    // No row left: the one blank row of an emptied list.
    if (grid.rowCount() < 2)
        grid.appendRow();
    for (int c = 0; c < grid.colCount(); ++c)
        grid.setColWidth(c, ListGrid::kDefaultWidth);
    editor.setEditou(pagina, true);
    p.fechar();
    editor.setArquivo(pagina, {});
    EditorLista::removerColunasEmBranco(grid);
    return true;
}

} // namespace

void exclusaoAvancada(EditorLista &editor, int coluna, const QStringList &arquivos)
{
    int numero = 0;
    for (const QString &caminho : arquivos) {
        ++numero;
        if (arquivoDeExclusao(caminho))
            aplicarArquivo(editor, coluna, caminho, numero, int(arquivos.size()));
    }
    progresso().fechar();
}

ParametrosSeletiva lerParametrosSeletiva(const QString &maximo, const QString &termos,
                                         bool ignorarGratuitos)
{
    bool ok = false;
    ParametrosSeletiva parametros;
    parametros.maximo = maximo.trimmed().toInt(&ok);
    if (!ok)
        throw ErroTarvimel(QStringLiteral("\"") + maximo +
                           QStringLiteral("\" não é um número inteiro válido"));
    // Now that a domain keeps exactly N rows, 0 would empty the list.
    if (parametros.maximo < 1)
        throw ErroTarvimel(
            QStringLiteral("O número de e-mails de cada domínio precisa ser 1 ou mais"));
    parametros.termos = separarLinhas(termos.trimmed());
    parametros.ignorarGratuitos = ignorarGratuitos;
    return parametros;
}

const QStringList &provedoresGratuitos()
{
    static const QStringList provedores{
        QStringLiteral("@gmail.com"),     QStringLiteral("@yahoo.com"),
        QStringLiteral("@yahoo.com.br"),  QStringLiteral("@outlook.com"),
        QStringLiteral("@hotmail.com"),   QStringLiteral("@msn.com"),
        QStringLiteral("@live.com"),      QStringLiteral("@uol.com.br"),
        QStringLiteral("@bol.com.br"),    QStringLiteral("@terra.com.br"),
        QStringLiteral("@globo.com"),     QStringLiteral("@r7.com"),
        QStringLiteral("@ig.com.br"),     QStringLiteral("@oi.com.br"),
        QStringLiteral("@zipmail.com.br")};
    return provedores;
}

bool ehProvedorGratuito(const QString &email)
{
    const QString baixo = email.toLower();
    for (const QString &p : provedoresGratuitos()) {
        if (baixo.contains(p))
            return true;
    }
    return false;
}

ResultadoSeletiva exclusaoSeletiva(ListGrid &grid, const ParametrosSeletiva &parametros)
{
    // The titles an address column has in the editor: its own "e-mails" (extractor) as well as
    // "email" and "emails", in any case.
    static const QStringList titulosDeEmails{QStringLiteral("email"), QStringLiteral("emails"),
                                             QStringLiteral("e-mail"), QStringLiteral("e-mails")};
    if (!titulosDeEmails.contains(grid.title(0).trimmed(), Qt::CaseInsensitive)) {
        exibirErro(
            QStringLiteral("A primeira coluna necessariamente precisa se chamar \"emails\""));
        return ResultadoSeletiva::ColunaInvalida;
    }
    QStringList termos;
    for (const QString &t : parametros.termos) {
        if (!t.trimmed().isEmpty())
            termos << t.trimmed();
    }
    Progresso &p = progresso();
    const int colDominio =
        EditorLista::criarColunaSeNaoExistir(grid, QStringLiteral("#dominio"), 150);
    int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Identificando domínios..."), linhas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(linhas - 1), {}, {});
    {
        ListGrid::BatchUpdate lote(grid);
        for (int r = 1; r < linhas; ++r) {
            const QString email = grid.cell(r, 0).trimmed();
            const qsizetype arroba = email.indexOf(u'@');
            grid.setCell(r, colDominio, arroba < 0 ? email : email.mid(arroba + 1).trimmed());
            if (r % 10 == 0)
                p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(r), {}, {});
        }
        p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(linhas - 1), {}, {});
    }

    p.setProgress(QStringLiteral("Ordenando dados"), 0, QStringLiteral("Aguarde... "), {}, {});
    SortStringGrid(grid, colDominio, false);

    linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Analisando dados..."), linhas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(linhas - 1), {}, {});
    std::vector<bool> fica(std::size_t(linhas), false);
    qsizetype mantidas = 0;
    // The rows of each domain (ignoring case), those holding a priority term apart, in the
    // sorted order; a domain's group is looked up, so that rows need not be neighbours.
    struct Grupo {
        std::vector<int> prioridade;
        std::vector<int> comuns;
    };
    std::vector<Grupo> grupos;
    QHash<QString, std::size_t> grupoDoDominio;
    const auto manter = [&](int r) {
        if (!fica[std::size_t(r)]) {
            fica[std::size_t(r)] = true;
            ++mantidas;
        }
    };
    const auto fechar = [&](const Grupo &grupo) {
        qsizetype tomadas = 0;
        for (const std::vector<int> *parte : {&grupo.prioridade, &grupo.comuns}) {
            for (const int r : *parte) {
                if (tomadas >= parametros.maximo)
                    break;
                ++tomadas;
                manter(r);
            }
        }
    };
    for (int r = 1; r < linhas; ++r) {
        if (p.gCancelou) {
            exibirInfo(QStringLiteral("Operação cancelada"));
            p.gCancelou = false;
            p.fechar();
            return ResultadoSeletiva::Cancelada;
        }
        if (r % 10 == 0)
            p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(r), {},
                           QStringLiteral("Total da lista final: ") + formatarContagem(mantidas));
        if (parametros.ignorarGratuitos && ehProvedorGratuito(grid.cell(r, 0))) {
            manter(r);
            continue;
        }
        const QString email = grid.cell(r, 0).trimmed();
        const QString dominio = grid.cell(r, colDominio).trimmed().toCaseFolded();
        auto lugar = grupoDoDominio.constFind(dominio);
        if (lugar == grupoDoDominio.cend()) {
            lugar = grupoDoDominio.insert(dominio, grupos.size());
            grupos.emplace_back();
        }
        Grupo &grupo = grupos[lugar.value()];
        bool temTermo = false;
        for (const QString &t : termos) {
            if (email.contains(t)) {
                grupo.prioridade.push_back(r);
                temTermo = true;
            }
        }
        if (!temTermo)
            grupo.comuns.push_back(r);
    }
    for (const Grupo &grupo : grupos)
        fechar(grupo);
    p.stepProgress({}, formatarContagem(linhas - 1), formatarContagem(linhas - 1));

    p.setProgress(QStringLiteral("Identificando lista resultante..."), mantidas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(mantidas - 1), {}, {});
    std::vector<int> ordem;
    ordem.reserve(std::size_t(mantidas));
    for (int r = 1; r < linhas; ++r) {
        if (fica[std::size_t(r)]) {
            ordem.push_back(r);
            if (ordem.size() % 10 == 0)
                p.stepProgress(QStringLiteral("Processados: ") +
                                   formatarContagem(qint64(ordem.size())),
                               {}, {});
        }
    }
    p.setProgress(QStringLiteral("Finalizando operação"), 0, QStringLiteral("Aguarde... "), {}, {});
    // A domain keeps its N rows whatever N is; with no row removed the order stays.
    if (int(ordem.size()) < linhas - 1)
        aplicarOrdemLinhas(grid, ordem);
    p.setProgress(QStringLiteral("Ordenando dados para exclusão"), 0, QStringLiteral("Aguarde... "),
                  {}, {});
    SortStringGrid(grid, 1, true);
    p.fechar();
    return ResultadoSeletiva::Concluida;
}
