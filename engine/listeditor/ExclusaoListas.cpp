#include "ExclusaoListas.h"

#include "EditorLista.h"
#include "OperacoesColuna.h"
#include "base/ArquivoTexto.h"
#include "base/ComparadorTexto.h"
#include "base/ConjuntoPlano.h"
#include "base/Erro.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"
#include "validation/FilterChain.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <string>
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

// How a Latin-1 character folds under QString::toCaseFolded; kDobraLenta where it does not
// fold to one character.
constexpr char16_t kDobraLenta = 0xFFFF;
const std::array<char16_t, 256> &dobraLatina()
{
    static const std::array<char16_t, 256> tabela = [] {
        std::array<char16_t, 256> t{};
        for (char16_t c = 0; c < 256; ++c) {
            const QString d = QString(QChar(c)).toCaseFolded();
            t[c] = d.size() == 1 ? d[0].unicode() : kDobraLenta;
        }
        return t;
    }();
    return tabela;
}

char16_t unidade(QChar c)
{
    return c.unicode();
}

// The print of a text looked up ignoring case: the text trimmed (when asked), wrapped in double
// quotes (when asked) and folded to one case exactly as QString's trimmed() and toCaseFolded()
// do, without a QString for the common Latin-1 text.
template <typename Texto>
MemoriaDuplicados::Impressao impressaoBusca(Texto texto, bool aparar, bool aspas)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    if (aparar) {
        while (inicio < fim && QChar::isSpace(unidade(texto[inicio])))
            ++inicio;
        while (fim > inicio && QChar::isSpace(unidade(texto[fim - 1])))
            --fim;
    }
    thread_local std::u16string dobrado;
    dobrado.clear();
    if (aspas)
        dobrado += u'"';
    const std::array<char16_t, 256> &dobra = dobraLatina();
    for (qsizetype i = inicio; i < fim; ++i) {
        const char16_t c = unidade(texto[i]);
        if (c > 0xFF || dobra[c] == kDobraLenta) {
            QString t = texto.sliced(inicio, fim - inicio).toString();
            if (aspas)
                t = u'"' + t + u'"';
            return MemoriaDuplicados::impressao(t.toCaseFolded());
        }
        dobrado += dobra[c];
    }
    if (aspas)
        dobrado += u'"';
    return MemoriaDuplicados::impressao(QStringView(dobrado));
}

MemoriaDuplicados::Impressao impressaoCelula(const ListGrid::CelulaPacotada &celula, bool aspas)
{
    if (celula.utf16)
        return impressaoBusca(QStringView(celula.texto()), true, aspas);
    return impressaoBusca(QLatin1StringView(celula.dados, celula.tamanho), true, aspas);
}

// Whether the text parser gives a cell back as it is when it stands between tabs: no tab, line
// break or double quote in it, and no blank at either end for the parser to trim.
template <typename Texto> bool celulaVoltaIgual(Texto texto)
{
    const qsizetype n = texto.size();
    if (n > 0 && (QChar::isSpace(unidade(texto[0])) || QChar::isSpace(unidade(texto[n - 1]))))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        switch (unidade(texto[i])) {
        case u'\t':
        case u'\n':
        case u'\r':
        case u'"': return false;
        default: break;
        }
    }
    return true;
}

// Whether the text parser gives row `r` back cell for cell from its cells joined by tabs: it
// then holds a cell for every column (the parser makes one per field), each given back as it
// is. `temTexto` is set when a cell is not empty.
bool linhaVoltaIgual(const ListGrid &grid, int r, bool &temTexto)
{
    if (grid.celulasLinha(r) != grid.colCount())
        return false;
    for (int c = 0; c < grid.colCount(); ++c) {
        const ListGrid::CelulaPacotada celula = grid.celulaPacotada(r, c);
        const bool volta = celula.utf16
                               ? celulaVoltaIgual(QStringView(celula.texto()))
                               : celulaVoltaIgual(QLatin1StringView(celula.dados, celula.tamanho));
        if (!volta)
            return false;
        temTexto = temTexto || celula.tamanho > 0;
    }
    return true;
}

// The text parser cuts every line where its first line shows a ";" (else a tab, else a ","):
// the tabs between the cells are where it cuts when the first row shows no ";", nor a "," when
// there is only one column.
bool cortaNosTabs(const ListGrid &grid, int primeira)
{
    for (int c = 0; c < grid.colCount(); ++c) {
        const QString t = grid.cell(primeira, c);
        if (t.contains(u';') || (grid.colCount() == 1 && t.contains(u',')))
            return false;
    }
    return true;
}

// The set's first entry in order: the smallest line, the first of equal ones.
QStringView primeiraEmOrdem(const QList<QStringView> &linhas)
{
    if (linhas.isEmpty())
        return {};
    const ComparadorTexto comparador;
    qsizetype menor = 0;
    std::string chaveMenor;
    bool cobertaMenor = comparador.acrescentarChave(chaveMenor, linhas[0]);
    std::string chave;
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        chave.clear();
        const bool coberta = comparador.acrescentarChave(chave, linhas[i]);
        const int d = coberta && cobertaMenor
                          ? chave.compare(chaveMenor)
                          : comparador.compare(linhas[i].toString(), linhas[menor].toString());
        if (d < 0) {
            menor = i;
            chaveMenor.swap(chave);
            cobertaMenor = coberta;
        }
    }
    return linhas[menor];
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
    // The format is told by the set's first entry in order: a file without any of the
    // characters that tell it needs no looking for that entry.
    QList<QStringView> conjunto = separarLinhasVista(texto);
    const bool temMarcas = std::any_of(texto.cbegin(), texto.cend(), [](QChar c) {
        return c == u'"' || c == u'\t' || c == u';' || c == u',';
    });
    const QStringView primeira = temMarcas ? primeiraEmOrdem(conjunto) : QStringView();
    const bool entreAspas = primeira.contains(u'"');
    const bool variasColunas =
        primeira.contains(u'\t') || primeira.contains(u';') || primeira.contains(u',');
    QString textoArquivo;
    ConjuntoPlano<MemoriaDuplicados::Impressao> chaves;
    if (variasColunas) {
        exibirAviso(QStringLiteral("O arquivo de exclusão ") + nome + kMaisDeUmaColuna);
        QStringList linhasArquivo;
        for (const QStringView l : std::as_const(conjunto))
            linhasArquivo << l.toString();
        textoArquivo = ordenarSemDuplicados(linhasArquivo).join(u'\n');
    } else {
        // Looked up ignoring case: the set needs no order, only the prints of the folded lines.
        chaves.reservar(conjunto.size());
        for (const QStringView l : std::as_const(conjunto))
            chaves.inserir(impressaoBusca(l, false, false));
    }
    conjunto = QList<QStringView>();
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
    // Whether the rows that stay can come back as they are, without a text to parse.
    bool voltamIguais = true;
    bool temTexto = false;
    int identificados = 0;
    for (int r = 1; r < linhas; ++r) {
        bool sai;
        if (variasColunas) {
            QString valor = grid.cell(r, coluna).trimmed();
            if (entreAspas)
                valor = u'"' + valor + u'"';
            sai = !valor.isEmpty() && textoArquivo.contains(valor);
        } else {
            sai = chaves.contem(impressaoCelula(grid.celulaPacotada(r, coluna), entreAspas));
        }
        if (sai) {
            ++identificados;
        } else {
            ficam.push_back(r);
            voltamIguais = voltamIguais && linhaVoltaIgual(grid, r, temTexto);
        }
        if (r % 10 == 0)
            p.stepProgress({}, QStringLiteral("Processando: ") + formatarContagem(r),
                           QStringLiteral("Identificados: ") + formatarContagem(identificados));
    }
    // The file's entries are done with: their room goes back before the sort takes its own.
    chaves = ConjuntoPlano<MemoriaDuplicados::Impressao>();
    textoArquivo = QString();
    const std::vector<int> ordem =
        ordemSemDuplicados(int(ficam.size()), [&](int i, QString &texto) {
            // resize() keeps the buffer, where clear() would free it.
            texto.resize(0);
            acrescentarLinhaComTabs(texto, grid, ficam[std::size_t(i)]);
        });
    if (voltamIguais && temTexto && cortaNosTabs(grid, ficam[std::size_t(ordem.front())])) {
        // The parser would give each row back as it is: the rows are kept as they are packed, in
        // their new order, and the list ends as pasting their text leaves it, its progress and
        // its cancel included.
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
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setColWidth(c, ListGrid::kDefaultWidth);
        const int pagina = editor.paginaDe(grid);
        editor.setEditou(pagina, true);
        p.fechar();
        editor.setArquivo(pagina, {});
        EditorLista::removerColunasEmBranco(grid);
        return true;
    }
    qsizetype tamanho = 0;
    for (const int r : ficam)
        tamanho += grid.caracteresLinha(r) + grid.colCount();
    QString resultado;
    resultado.reserve(tamanho);
    // The lines joined by line breaks, as the text parser takes them.
    for (std::size_t k = 0; k < ordem.size(); ++k) {
        if (k > 0)
            resultado += u'\n';
        acrescentarLinhaComTabs(resultado, grid, ficam[std::size_t(ordem[k])]);
    }
    editor.novaLista(grid, false);
    editor.colarCheck(resultado);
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
    const QString titulo0 = grid.title(0);
    if (titulo0 != QLatin1String("email") && titulo0 != QLatin1String("emails")) {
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
    std::vector<int> prioridade;
    std::vector<int> comuns;
    const auto fechar = [&] {
        qsizetype tomadas = 0;
        for (const std::vector<int> *parte : {&prioridade, &comuns}) {
            for (const int r : *parte) {
                if (tomadas >= parametros.maximo)
                    break;
                ++tomadas;
                if (!fica[std::size_t(r)]) {
                    fica[std::size_t(r)] = true;
                    ++mantidas;
                }
            }
        }
        prioridade.clear();
        comuns.clear();
    };
    QString dominioAtual = grid.cell(1, colDominio).trimmed();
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
        const QString email = grid.cell(r, 0).trimmed();
        const QString dominio = grid.cell(r, colDominio).trimmed();
        if (parametros.ignorarGratuitos && ehProvedorGratuito(grid.cell(r, 0))) {
            if (!fica[std::size_t(r)]) {
                fica[std::size_t(r)] = true;
                ++mantidas;
            }
            dominioAtual = dominio;
            continue;
        }
        if (dominio != dominioAtual) {
            fechar();
            dominioAtual = dominio;
        }
        bool temTermo = false;
        for (const QString &t : termos) {
            if (email.contains(t)) {
                prioridade.push_back(r);
                temTermo = true;
            }
        }
        if (!temTermo)
            comuns.push_back(r);
    }
    fechar();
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
    if (ordem.size() >= 2)
        aplicarOrdemLinhas(grid, ordem);
    p.setProgress(QStringLiteral("Ordenando dados para exclusão"), 0, QStringLiteral("Aguarde... "),
                  {}, {});
    SortStringGrid(grid, 1, true);
    p.fechar();
    return ResultadoSeletiva::Concluida;
}
