#include "IdentificacaoNomes.h"

#include "EditorLista.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/ComparadorTexto.h"
#include "base/ListGrid.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"
#include "extraction/TdtmExtrator.h"
#include "validation/CasadorRegras.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <vector>

QStringList sortByLength(const QString &texto)
{
    const QString aparado = texto.trimmed();
    QStringList linhas = separarLinhas(aparado);
    if (aparado.isEmpty())
        linhas.clear();
    const ComparadorTexto comparador;
    std::vector<ComparadorTexto::Chave> chaves;
    chaves.reserve(std::size_t(linhas.size()));
    for (const QString &l : linhas)
        chaves.push_back(
            comparador.chave(QStringLiteral("%1|").arg(l.size(), 4, 10, QChar(u'0')) + l));
    std::stable_sort(chaves.begin(), chaves.end(),
                     [&](const ComparadorTexto::Chave &a, const ComparadorTexto::Chave &b) {
                         return comparador.compare(a, b) < 0;
                     });
    QStringList r;
    r.reserve(linhas.size());
    for (auto it = chaves.crbegin(); it != chaves.crend(); ++it)
        r << it->texto.mid(5).trimmed();
    return r;
}

const QStringList &sobrenomesEmbutidos()
{
    static const QStringList nomes =
        QStringLiteral(
            "Alves Monteiro Novaes Mendes Barros Freitas Barbosa Pinto Moura Cavalcanti Dias "
            "Castro "
            "Campos Cardoso Silva Souza Soares Costa Santos Oliveira Pereira Rodrigues Almeida "
            "Nascimento Lima Araújo Fernandes Carvalho Gomes Martins Rocha Ribeiro Rezende Sales "
            "Peixoto Fogaça Porto Duarte Moraes Ramos Ferreira Silveira Moreira Teixeira Caldeira "
            "Vieira Nogueira Cunha Neves Gonçalves Lopes Nunes Melo Pires Jesus Aragão Viana "
            "Farias")
            .split(u' ');
    return nomes;
}

QString chaveNome(const QString &nome)
{
    QString k = nome.toLower();
    for (QChar &c : k) {
        switch (c.unicode()) {
        case u'á':
        case u'ã': c = u'a'; break;
        case u'ç': c = u'c'; break;
        case u'ô': c = u'o'; break;
        case u'é':
        case u'ê': c = u'e'; break;
        case u'í': c = u'i'; break;
        default: break;
        }
    }
    return k;
}

int identificarNomes(ListGrid &grid, int coluna, bool amigavel, const QString &dicionario)
{
    // The dictionary is put in order on disk before anything else: a file that cannot be
    // written stops the command here.
    TextoLido lido;
    if (QFileInfo::exists(dicionario))
        lido = lerArquivoTexto(dicionario);
    else
        lido.codificacao = Codificacao::Utf8;
    const QStringList nomesArquivo = sortByLength(lido.linhas.join(u'\n'));
    gravarArquivoTexto(dicionario, nomesArquivo, lido.codificacao);

    // Candidates in their order; the automaton gives the first one whose key the local part
    // holds, as trying them one by one would.
    QStringList candidatos = nomesArquivo;
    candidatos << sortByLength(sobrenomesEmbutidos().join(u'\n'));
    std::vector<CasadorRegras::Regra> regras;
    std::vector<int> candidatoDaRegra;
    for (int i = 0; i < candidatos.size(); ++i) {
        const QString chave = chaveNome(candidatos[i]);
        // An empty key would name every row with nothing.
        if (chave.isEmpty())
            continue;
        regras.push_back({CasadorRegras::Contem, chave});
        candidatoDaRegra.push_back(i);
    }
    const CasadorRegras casador(regras);

    Progresso &p = progresso();
    const int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Identificando os nomes dos contatos..."), linhas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(linhas - 1), {}, {});
    const int colNome = EditorLista::criarColunaSeNaoExistir(grid, QStringLiteral("#nome"), 150);
    int encontrados = 0;
    ListGrid::BatchUpdate lote(grid);
    for (int r = 1; r < linhas; ++r) {
        if (p.gCancelou) {
            exibirInfo(QStringLiteral("Operação cancelada"));
            p.gCancelou = false;
            break;
        }
        if (r % 10 == 0)
            p.stepProgress(QStringLiteral("Analisados: ") + formatarContagem(r), {}, {});
        if (!grid.cell(r, colNome).trimmed().isEmpty())
            continue;
        const QString valor = grid.cell(r, coluna);
        const qsizetype arroba = valor.indexOf(u'@');
        const QString local = arroba < 0 ? QString() : valor.left(arroba).toLower();
        const int regra = casador.primeiraQueCasa(local);
        QString nome;
        if (regra >= 0)
            nome = candidatos[candidatoDaRegra[std::size_t(regra)]];
        else if (amigavel)
            nome = u'@' + (arroba < 0 ? QString() : valor.left(arroba));
        if (nome.isEmpty())
            continue;
        grid.setCell(r, colNome, nome);
        ++encontrados;
        p.setLegenda(3, QStringLiteral("Encontrados: ") + formatarContagem(encontrados));
    }
    p.stepProgress(QStringLiteral("Analisados: ") + formatarContagem(linhas), {}, {});
    p.fechar();
    return encontrados;
}

QString dicionarioNomes()
{
    QDir().mkpath(caminhoPrograma(QStringLiteral("dados/config")));
    return caminhoPrograma(QStringLiteral("dados/config/sys_nomes.txt"));
}

namespace {

// Whether a domain can take generated addresses: a dot after its first label and before its
// end, no "@" and no blank in it.
bool dominioComPonto(const QString &dominio)
{
    const qsizetype ponto = dominio.indexOf(u'.');
    return ponto > 0 && !dominio.endsWith(u'.') && !dominio.contains(u'@') &&
           std::none_of(dominio.cbegin(), dominio.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

int gerarEmailPadrao(ListGrid &grid, int coluna, const QStringList &prefixos, bool padrao)
{
    Progresso &p = progresso();
    const int linhas = grid.rowCount();
    const QString titulo = grid.title(coluna);
    p.setProgress(QStringLiteral("Gerando e-mails..."), linhas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(linhas), {}, {});
    QSet<QString> vistos;
    int gerados = 0;
    ListGrid::BatchUpdate lote(grid);
    const auto acrescentar = [&](const QString &email) {
        EditorLista::colunaSetValue(grid, grid.appendRow(), email, titulo);
        ++gerados;
    };
    for (int r = 1; r < linhas; ++r) {
        if (r % 10 == 0)
            p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(r), {},
                           QStringLiteral("E-mails gerados: ") + formatarContagem(gerados));
        if (p.gCancelou) {
            exibirInfo(QStringLiteral("Operação cancelada"));
            p.gCancelou = false;
            break;
        }
        const QString valor = grid.cell(r, coluna).trimmed();
        const qsizetype arroba = valor.indexOf(u'@');
        const QString dominio = arroba < 0 ? valor : valor.mid(arroba + 1).trimmed();
        // A blank cell, or a value without a dotted domain, has no domain to write to.
        if (!dominioComPonto(dominio))
            continue;
        const QString chave = dominio.toCaseFolded();
        if (vistos.contains(chave))
            continue;
        vistos.insert(chave);
        if (padrao)
            acrescentar(dominio.left(dominio.indexOf(u'.')) + u'@' + dominio);
        for (const QString &prefixo : prefixos) {
            // A blank prefix line would give "@" + domain, which is no address.
            if (!prefixo.trimmed().isEmpty())
                acrescentar(prefixo.trimmed() + u'@' + dominio);
        }
    }
    p.fechar();
    return gerados;
}

QString extrairEmails(const QString &texto, bool bruto, bool *livroEnderecos)
{
    const bool livro = !bruto && texto.contains(u'<') && texto.contains(u'>') &&
                       (texto.contains(u';') || texto.contains(u','));
    if (livroEnderecos)
        *livroEnderecos = livro;
    if (!livro)
        return TdtmExtrator().getEmails(texto, true, false);
    QStringList linhas;
    QString t = texto;
    t.replace(u',', u';').remove(u'>');
    for (const QString &parte : t.split(u';')) {
        const QString entrada = parte.trimmed();
        const qsizetype menor = entrada.indexOf(u'<');
        if (menor < 0)
            linhas << u';' + entrada;
        else
            linhas << entrada.left(menor).trimmed() + u';' + entrada.mid(menor + 1).trimmed();
    }
    return linhas.join(QStringLiteral("\r\n"));
}

bool extratorDescartaDados(const EditorLista &editor)
{
    return editor.gridMain.rowCount() > 2;
}

void rodarExtrator(EditorLista &editor, const QString &texto, bool bruto)
{
    ListGrid &grid = editor.gGrid();
    editor.novaLista(grid, true);
    bool livro = false;
    const QString linhas = extrairEmails(texto, bruto, &livro);
    if (livro) {
        grid.setColCount(2);
        grid.setCell(0, 0, QStringLiteral("nome"));
        grid.setCell(0, 1, QStringLiteral("e-mails"));
    } else {
        grid.setCell(0, 0, QStringLiteral("e-mails"));
    }
    editor.colarCheck(linhas);
}
