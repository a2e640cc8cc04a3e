#include "ExclusaoListas.h"

#include "EditorLista.h"
#include "ListGrid.h"
#include "OperacoesColuna.h"
#include "shell/ArquivoTexto.h"
#include "shell/ComparadorTexto.h"
#include "shell/Erro.h"
#include "shell/Mensagens.h"
#include "shell/Progresso.h"
#include "shell/Util.h"

#include <QFileInfo>
#include <QSet>
#include <set>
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

QString linhaComTabs(const ListGrid &grid, int r)
{
    qsizetype tamanho = grid.colCount();
    for (int c = 0; c < grid.colCount(); ++c)
        tamanho += grid.cell(r, c).size();
    QString s;
    s.reserve(tamanho);
    for (int c = 0; c < grid.colCount(); ++c) {
        if (c > 0)
            s += u'\t';
        s += grid.cell(r, c);
    }
    return s;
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
    QStringList conjunto;
    try {
        conjunto = lerArquivoTexto(caminho).linhas;
    } catch (const ErroTarvimel &e) {
        p.fechar();
        exibirErro(e.mensagem());
        return false;
    }
    // The format is told by the set's first entry in order: the smallest line, the first of
    // equal ones.
    const ComparadorTexto comparador;
    ComparadorTexto::Chave menor = comparador.chave(conjunto.value(0));
    for (qsizetype i = 1; i < conjunto.size(); ++i) {
        if (comparador.compare(menor, conjunto[i]) > 0)
            menor = comparador.chave(conjunto[i]);
    }
    const QString primeira = menor.texto;
    const bool entreAspas = primeira.contains(u'"');
    const bool variasColunas =
        primeira.contains(u'\t') || primeira.contains(u';') || primeira.contains(u',');
    QString textoArquivo;
    QSet<QString> chaves;
    if (variasColunas) {
        exibirAviso(QStringLiteral("O arquivo de exclusão ") + nome + kMaisDeUmaColuna);
        textoArquivo = ordenarSemDuplicados(conjunto).join(u'\n');
    } else {
        // Looked up ignoring case: the set needs no order.
        chaves.reserve(conjunto.size());
        for (const QString &l : std::as_const(conjunto))
            chaves.insert(l.toCaseFolded());
    }
    conjunto = QStringList();

    const int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Exclusão avançada via arquivo"), linhas / 10,
                  QStringLiteral("Total de arquivos: ") + QString::number(numero) +
                      QStringLiteral(" / ") + QString::number(total) + QStringLiteral(" -> ") +
                      nome,
                  QStringLiteral("Processando: 0"), QStringLiteral("Identificados: 0"));
    QStringList ficam;
    ficam.reserve(linhas);
    int identificados = 0;
    for (int r = 1; r < linhas; ++r) {
        QString valor = grid.cell(r, coluna).trimmed();
        if (entreAspas)
            valor = u'"' + valor + u'"';
        const bool sai = variasColunas ? !valor.isEmpty() && textoArquivo.contains(valor)
                                       : chaves.contains(valor.toCaseFolded());
        if (sai)
            ++identificados;
        else
            ficam << linhaComTabs(grid, r);
        if (r % 10 == 0)
            p.stepProgress({}, QStringLiteral("Processando: ") + formatarContagem(r),
                           QStringLiteral("Identificados: ") + formatarContagem(identificados));
    }
    editor.novaLista(grid, false);
    editor.colarCheck(ordenarSemDuplicados(ficam).join(u'\n'));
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
