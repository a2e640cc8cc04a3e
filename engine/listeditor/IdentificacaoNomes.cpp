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
    if (std::all_of(k.cbegin(), k.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return k;
    // Decomposed, a letter with an accent is the bare letter followed by its marks.
    QString r;
    r.reserve(k.size());
    for (const QChar c : k.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r;
}

namespace {

// The first run of letters of a local part: the first name of "julia.conceicao1", of
// "12julia-x" or of "julia_c".
QString primeiraParte(const QString &local)
{
    const auto letra = [](QChar c) { return c.isLetter(); };
    const auto inicio = std::find_if(local.cbegin(), local.cend(), letra);
    const auto fim = std::find_if_not(inicio, local.cend(), letra);
    return QString(inicio, fim - inicio);
}

// The column "#nome", added after the others when missing. Not criarColunaSeNaoExistir: with
// column 0 blank throughout it gives the title to the last column, which would then be the
// addresses' column of a list whose first column is empty.
int colunaNome(ListGrid &grid)
{
    const QString titulo = QStringLiteral("#nome");
    for (int c = 0; c < grid.colCount(); ++c)
        if (grid.title(c).compare(titulo, Qt::CaseInsensitive) == 0)
            return c;
    const int c = grid.appendColumn(150);
    grid.setCell(0, c, titulo);
    return c;
}

} // namespace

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
    // Rules from here on are surnames.
    const int primeiroSobrenome =
        int(std::lower_bound(candidatoDaRegra.cbegin(), candidatoDaRegra.cend(),
                             int(nomesArquivo.size())) -
            candidatoDaRegra.cbegin());
    // The name in the address's first part is the person's first name, even when a longer name
    // comes later ("julia.conceicao1" is Julia); a surname there gives way to a dictionary name
    // elsewhere ("silva.maria" is Maria).
    const auto regraDoLocal = [&](const QString &local) {
        const int todo = casador.primeiraQueCasa(local);
        if (todo < 0)
            return todo;
        const int primeira = casador.primeiraQueCasa(primeiraParte(local));
        return primeira >= 0 && (primeira < primeiroSobrenome || todo >= primeiroSobrenome)
                   ? primeira
                   : todo;
    };

    Progresso &p = progresso();
    const int linhas = grid.rowCount();
    p.setProgress(QStringLiteral("Identificando os nomes dos contatos..."), linhas / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(linhas - 1), {}, {});
    const int colNome = colunaNome(grid);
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
        const int regra = arroba < 0 ? -1 : regraDoLocal(chaveNome(valor.left(arroba)));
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

namespace {

// The pieces of a text between ";", "," and line breaks outside double quotes (a quoted name
// may hold a comma), trimmed; blank ones dropped.
QStringList entradasLivro(const QString &texto)
{
    QStringList entradas;
    qsizetype inicio = 0;
    bool aspas = false;
    const auto fechar = [&](qsizetype fim) {
        const QString e = texto.mid(inicio, fim - inicio).trimmed();
        if (!e.isEmpty())
            entradas << e;
        inicio = fim + 1;
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'"')
            aspas = !aspas;
        else if (!aspas && (c == u';' || c == u',' || c == u'\n' || c == u'\r'))
            fechar(i);
    }
    fechar(texto.size());
    return entradas;
}

// One address as an entry holds it: text on both sides of an "@", no blank, quote or angle
// bracket.
bool ehEnderecoDeEntrada(QStringView s)
{
    const qsizetype arroba = s.indexOf(u'@');
    return arroba > 0 && arroba < s.size() - 1 && std::none_of(s.begin(), s.end(), [](QChar c) {
               return c.isSpace() || c == u'"' || c == u'<' || c == u'>';
           });
}

// "name <address>" or a bare address as the line "name;address"; empty when the entry is
// neither, as the pieces of a page's source are.
QString linhaDaEntrada(const QString &entrada)
{
    const qsizetype menor = entrada.indexOf(u'<');
    if (menor < 0)
        return ehEnderecoDeEntrada(entrada) ? u';' + entrada : QString();
    const QString endereco = entrada.mid(menor + 1, entrada.size() - menor - 2).trimmed();
    QString nome = entrada.left(menor).trimmed();
    if (!entrada.endsWith(u'>') || nome.contains(u'>') || !ehEnderecoDeEntrada(endereco))
        return {};
    if (nome.size() >= 2 && nome.startsWith(u'"') && nome.endsWith(u'"'))
        nome = nome.mid(1, nome.size() - 2).trimmed();
    return nome + u';' + endereco;
}

} // namespace

QString extrairEmails(const QString &texto, bool bruto, bool *livroEnderecos)
{
    // An address book only when every entry is one: other text with "<", ">" and commas (a
    // page's source) goes to the extractor whole.
    QStringList linhas;
    bool livro = !bruto && texto.contains(u'<');
    if (livro) {
        for (const QString &entrada : entradasLivro(texto)) {
            const QString linha = linhaDaEntrada(entrada);
            if (linha.isEmpty()) {
                livro = false;
                break;
            }
            linhas << linha;
        }
    }
    if (livroEnderecos)
        *livroEnderecos = livro;
    if (!livro)
        return TdtmExtrator().getEmails(texto, true, false);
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
