#include "EditorLista.h"

#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "base/Util.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

const QString kPrefixoArquivo = QStringLiteral("Arquivo: ");

bool emBranco(const QString &s)
{
    // Trimmed as a view: a big pasted text is not copied to be tested.
    return QStringView(s).trimmed().isEmpty();
}

// Counts a load, paste or save under way while it lives.
class Ocupacao {
public:
    explicit Ocupacao(int &contador) : m_contador(contador) { ++m_contador; }
    ~Ocupacao() { --m_contador; }
    Ocupacao(const Ocupacao &) = delete;
    Ocupacao &operator=(const Ocupacao &) = delete;

private:
    int &m_contador;
};

} // namespace

EditorLista::EditorLista()
{
    gridMain.setCell(0, 0, QStringLiteral("emails"));
    for (const int p : {Principal, Validos, Invalidos})
        grid(p).addObserver(&m_vigias[p]);
}

EditorLista::~EditorLista()
{
    for (const int p : {Principal, Validos, Invalidos})
        grid(p).removeObserver(&m_vigias[p]);
}

void EditorLista::setPaginaAtiva(int pagina)
{
    if (pagina >= Principal && pagina <= Invalidos)
        m_pagina = pagina;
}

ListGrid &EditorLista::grid(int pagina)
{
    switch (pagina) {
    case Validos: return gridValidos;
    case Invalidos: return gridInvalidos;
    default: return gridMain;
    }
}

const ListGrid &EditorLista::grid(int pagina) const
{
    return const_cast<EditorLista *>(this)->grid(pagina);
}

int EditorLista::paginaDe(const ListGrid &g) const
{
    if (&g == &gridValidos)
        return Validos;
    if (&g == &gridInvalidos)
        return Invalidos;
    return Principal;
}

void EditorLista::setArquivo(int pagina, const QString &caminho)
{
    gArquivos.insert(QString::number(pagina), caminho);
    if (caminho.isEmpty() && pagina >= Principal && pagina <= Invalidos)
        m_formatos[pagina] = {};
}

void EditorLista::setEditou(int pagina, bool editou)
{
    gEditou.insert(QString::number(pagina), editou ? QStringLiteral("1") : QStringLiteral("0"));
}

bool EditorLista::estaSalvo(int pagina) const
{
    return !arquivoDaPagina(pagina).isEmpty() && editouDaPagina(pagina) == QLatin1String("0");
}

void EditorLista::associarArquivoCarregado(int pagina, const QString &caminho,
                                           bool titulosDoArquivo)
{
    if (pagina < Principal || pagina > Invalidos)
        return;
    setArquivo(pagina, caminho);
    setEditou(pagina, false);
    m_formatos[pagina] = m_formatoLido;
    if (!titulosDoArquivo)
        m_formatos[pagina].titulosDoEditor = grid(pagina).row(0);
}

QString EditorLista::nomePagina(int pagina)
{
    switch (pagina) {
    case Validos: return QStringLiteral("Válidos");
    case Invalidos: return QStringLiteral("Inválidos");
    default: return QStringLiteral("Principal");
    }
}

QList<int> EditorLista::paginasNaoSalvas() const
{
    QList<int> r;
    for (const int p : {Principal, Validos, Invalidos}) {
        const ListGrid &g = grid(p);
        bool temDados = false;
        for (int linha = 1; linha < g.rowCount() && !temDados; ++linha)
            temDados = !g.rowIsBlank(linha);
        if (temDados && !estaSalvo(p))
            r << p;
    }
    return r;
}

EditorLista::Carga EditorLista::abrirCSVTurbo(const QString &caminho, QChar delimitador)
{
    const Ocupacao ocupacao(m_ocupado);
    m_formatoLido = {};
    if (!QFileInfo(caminho).isFile()) {
        exibirErro(QStringLiteral("Não foi possível abrir o arquivo: ") + caminho);
        return Carga::Falhou;
    }
    const auto falhou = [&](const ErroTarvimel &e) {
        exibirErro(QStringLiteral("Não foi possível abrir o arquivo: ") + caminho +
                   QStringLiteral("\\n") + e.mensagem());
        return Carga::Falhou;
    };
    // The file is read a block at a time and made into rows as it goes: the text and the grid
    // are never both whole.
    std::optional<LeitorTexto> texto;
    std::optional<LeitorRegistros> leitor;
    try {
        texto.emplace(caminho);
        leitor.emplace(*texto, delimitador);
    } catch (const ErroTarvimel &e) {
        return falhou(e);
    }
    // A workbook or another binary file would load as rows of bytes, and "Salvar" would write
    // those over it.
    if (texto->binario()) {
        exibirErro(mensagemNaoTexto(QFileInfo(caminho).fileName()) +
                   QStringLiteral(" Para gravar a lista como planilha, use \"Exportar + "
                                  "utilitários\" e depois \"Salvar para Excel\"."));
        return Carga::Falhou;
    }
    if (leitor->vazio()) {
        exibirErro(QStringLiteral("O arquivo ") + QFileInfo(caminho).fileName() +
                   QStringLiteral(" está vazio"));
        return Carga::Falhou;
    }
    delimitador = leitor->delimitador();
    const qint64 linhas = texto->linhas();

    ListGrid &g = gGrid();
    const int linhasAntes = g.rowCount();
    const int colunasAntes = g.colCount();
    Progresso &p = progresso();
    Carga resultado = Carga::Ok;
    std::optional<bool> aspas;
    try {
        QStringList campos;
        QList<bool> entreAspas;
        bool tem = leitor->proximo(campos, &entreAspas);
        // Records are looked at until one tells how the file quotes.
        aspas = todasEntreAspas(campos, entreAspas, delimitador, true);

        p.setProgress(QStringLiteral("Carregando dados..."), linhas / 1000,
                      QStringLiteral("Total de linhas: ") + formatarContagem(linhas),
                      QStringLiteral("Processados: 0"), {});
        ListGrid::BatchUpdate lote(g);
        for (qsizetype i = 0; tem; ++i) {
            if (p.gCancelou) {
                exibirInfo(QStringLiteral("Procedimento cancelado"));
                resultado = Carga::Cancelada;
                break;
            }
            if (i % 1000 == 0)
                p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(i), {}, {});
            // A record longer than the ones before keeps its fields in new columns.
            if (campos.size() > g.colCount())
                g.setColCount(int(campos.size()));
            g.appendRow(campos);
            tem = leitor->proximo(campos, aspas ? nullptr : &entreAspas);
            if (tem && !aspas)
                aspas = todasEntreAspas(campos, entreAspas, delimitador, false);
        }
    } catch (const ErroTarvimel &e) {
        // A file that cannot be read to its end adds nothing: the page is as it was.
        const QString editouAntes = editouDaPagina(paginaDe(g));
        {
            ListGrid::BatchUpdate lote(g);
            g.setRowCount(linhasAntes);
            g.setColCount(colunasAntes);
        }
        gEditou.insert(QString::number(paginaDe(g)), editouAntes);
        p.fechar();
        return falhou(e);
    }
    p.fechar();
    if (resultado == Carga::Ok) {
        m_formatoLido = leitor->formato();
        m_formatoLido.codificacao = texto->codificacao();
        m_formatoLido.todasEntreAspas = aspas.value_or(false);
    }
    return resultado;
}

bool EditorLista::abrirArquivos(const QStringList &caminhos)
{
    const Ocupacao ocupacao(m_ocupado);
    // Rows already there (pasted, typed) are not in the file: the list cannot pass for it.
    const bool semArquivo =
        arquivoDaPagina(Principal).isEmpty() && gridMain.rowCount() == 2 && gridMain.rowIsBlank(1);
    const int linhasAntes = gridMain.rowCount();
    setPaginaAtiva(Principal);
    bool carregou = false;
    for (const QString &c : caminhos) {
        carregou = abrirCSVTurbo(c) == Carga::Ok || carregou;
        bombear();
        if (progresso().gCancelou) {
            exibirInfo(QStringLiteral("Processamento cancelado"));
            // The rows loaded before the cancel stay, and no file holds them.
            if (gridMain.rowCount() != linhasAntes) {
                setArquivo(Principal, {});
                setEditou(Principal, true);
            }
            return false;
        }
    }
    // Files that could not be read (reported) leave the page, its file and its flag as they
    // were: no failed file becomes the page's.
    if (!carregou)
        return true;
    ListGrid &g = gridMain;
    bool titulosDoArquivo = false;
    {
        ListGrid::BatchUpdate lote(g);
        while (g.rowCount() > 2 && g.rowIsBlank(1))
            g.removeRow(1);
        if (g.colCount() == 1 && emBranco(g.title(0)))
            g.setCell(0, 0, QStringLiteral("e-mails"));
        NomearColunasVazias(g);
        if (!g.row(1).join(QString()).contains(u'@') && !g.rowIsBlank(1)) {
            setColunaPrimeiraLinha(g, 1);
            titulosDoArquivo = true;
        }
    }
    // Opening never discards the list: a single file onto a page without one is the page's
    // file; anything else is an edited list of no file.
    if (caminhos.size() == 1 && semArquivo) {
        associarArquivoCarregado(Principal, caminhos.first(), titulosDoArquivo);
    } else {
        setArquivo(Principal, {});
        setEditou(Principal, true);
    }
    return true;
}

void EditorLista::iniciarColagem(Progresso &p, qsizetype n)
{
    p.setProgress(QStringLiteral("Carregando dados..."), n / 10,
                  QStringLiteral("Total de registros: ") + formatarContagem(n), {}, {});
}

bool EditorLista::passoDeColagem(Progresso &p, qsizetype i)
{
    if (i % 10 == 0)
        p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(i), {}, {});
    if (!p.gCancelou)
        return false;
    exibirInfo(QStringLiteral("Operação cancelada"));
    p.gCancelou = false;
    return true;
}

void EditorLista::colarCheck(const QString &texto)
{
    const Ocupacao ocupacao(m_ocupado);
    ListGrid &g = gGrid();
    const int pagina = paginaDe(g);
    Progresso &p = progresso();
    {
        ListGrid::BatchUpdate lote(g);
        if (!emBranco(texto)) {
            // Lines and fields are views into the text: a field is copied once, as it is kept.
            const QList<QStringView> linhas = separarLinhasVista(texto);
            const QStringView primeira = linhas.first();
            QChar delimitador;
            if (primeira.contains(u';'))
                delimitador = u';';
            else if (primeira.contains(u'\t'))
                delimitador = u'\t';
            else if (primeira.contains(u','))
                delimitador = u',';
            iniciarColagem(p, linhas.size());
            bool cancelado = false;
            QStringList campos;
            const auto acrescentar = [&campos](QStringView campo) {
                if (campo.contains(u'"'))
                    campos << campo.toString().remove(u'"').trimmed();
                else
                    campos << campo.trimmed().toString();
            };
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                campos.clear();
                if (delimitador.isNull()) {
                    acrescentar(linhas[i]);
                } else {
                    // Cut at each delimiter without making a list of the pieces.
                    const QStringView linha = linhas[i];
                    qsizetype inicio = 0;
                    for (qsizetype fim; (fim = linha.indexOf(delimitador, inicio)) >= 0;
                         inicio = fim + 1)
                        acrescentar(linha.sliced(inicio, fim - inicio));
                    acrescentar(linha.sliced(inicio));
                }
                if (campos.size() > g.colCount())
                    g.setColCount(int(campos.size()));
                g.appendRow(campos);
                if (i == 0)
                    setEditou(pagina, true);
                if (passoDeColagem(p, i)) {
                    cancelado = true;
                    break;
                }
            }
            if (!cancelado && emBranco(g.cell(1, 0)) && g.rowCount() > 2)
                g.removeRow(1);
        }
        p.fechar();
        setArquivo(pagina, {});
        removerColunasEmBranco(g);
    }
}

bool EditorLista::salvarComo(const QString &caminho)
{
    const Ocupacao ocupacao(m_ocupado);
    QDir().mkpath(caminhoPrograma(QStringLiteral("dados")));
    ListGrid &g = gGrid();
    const int pagina = paginaDe(g);
    // "Salvar" writes the page's file as it was read; another file named .csv ("Salvar como")
    // gets quoted CSV, whatever file the list came from.
    const QString proprio = arquivoDaPagina(pagina);
    const bool outroArquivo = proprio.isEmpty() || QFileInfo(proprio).absoluteFilePath() !=
                                                       QFileInfo(caminho).absoluteFilePath();
    FormatoLista formato =
        outroArquivo && caminho.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
            ? FormatoLista()
            : m_formatos[pagina];
    // A list Windows-1252 would not bring back as it is (characters it lacks, or bytes that pass
    // for UTF-8) goes as UTF-8 with its mark.
    if (formato.codificacao == Codificacao::Ansi && !gradeVoltaEmAnsi(g))
        formato.codificacao = Codificacao::Utf8;
    const int primeira =
        !formato.titulosDoEditor.isEmpty() && g.row(0) == formato.titulosDoEditor ? 1 : 0;
    Progresso &p = progresso();
    p.setProgress(QStringLiteral("Preparando dados..."), (g.rowCount() - 1) / 100,
                  QStringLiteral("Total de registros: ") + formatarContagem(g.rowCount() - 1),
                  {}, {});
    // Written as it goes into a temporary file that only replaces the old one at the end: a
    // cancel or a failure leaves the old file whole and the page as it was.
    QSaveFile f(caminho);
    bool ok = f.open(QIODevice::WriteOnly);
    // Encoded a block at a time: a call to the encoder per line costs more than the line.
    constexpr qsizetype kBloco = 1 << 19;
    QStringEncoder codificador = codificadorDe(formato.codificacao);
    const QByteArray marca = marcaDe(formato.codificacao);
    ok = ok && f.write(marca) == marca.size();
    QString texto;
    auto gravar = [&] {
        const QByteArray bytes = codificador.encode(texto);
        ok = ok && f.write(bytes) == bytes.size();
        texto.resize(0);
    };
    qint64 escritas = 0;
    const int ultima = g.rowCount() - 1;
    for (int r = 0; ok && r <= ultima; ++r) {
        if (r % 100 == 0)
            p.stepProgress(QStringLiteral("Processados: ") + formatarContagem(r), {}, {});
        if (p.gCancelou) {
            exibirInfo(QStringLiteral("Procedimento cancelado"));
            f.cancelWriting();
            p.fechar();
            return false;
        }
        if (r < primeira)
            continue;
        acrescentarLinhaCsv(texto, g, r, formato, r == primeira, r == ultima);
        if (r < ultima || formato.quebraNoFim)
            texto += formato.quebra;
        if (texto.size() >= kBloco)
            gravar();
        if (++escritas % 100 == 0)
            p.setLegenda(3, QStringLiteral("Copiados: ") + formatarContagem(escritas));
    }
    p.setLegenda(3, QStringLiteral("Copiados: ") + formatarContagem(escritas));
    gravar();
    ok = ok && f.commit();
    p.fechar();
    if (!ok) {
        exibirErro(QStringLiteral("Não foi possível salvar o arquivo \"%1\": %2")
                       .arg(caminho, f.errorString()));
        return false;
    }
    setEditou(pagina, false);
    setArquivo(pagina, caminho);
    m_formatos[pagina] = formato;
    return true;
}

int EditorLista::novaLista(ListGrid &g, bool removerColunas)
{
    gridZerar(g, removerColunas);
    setArquivo(m_pagina, {});
    // An empty list has nothing to lose.
    setEditou(paginaDe(g), false);
    return 1;
}

void EditorLista::setColunaPrimeiraLinha(ListGrid &g, int linha)
{
    if (linha < 1 || linha >= g.rowCount())
        return;
    QStringList titulos = g.row(linha);
    titulos.resize(g.colCount());
    for (QString &v : titulos) {
        if (v.isEmpty())
            v = QStringLiteral(" ");
    }
    ListGrid::BatchUpdate lote(g);
    g.setRow(0, titulos);
    g.removeRow(linha);
}

bool EditorLista::renomearColuna(ListGrid &g, int coluna, const QString &resposta)
{
    const QString titulo = formatColumnName(resposta.simplified());
    if (titulo.isEmpty() || coluna < 0 || coluna >= g.colCount())
        return false;
    g.setCell(0, coluna, titulo);
    return true;
}

void EditorLista::NomearColunasVazias(ListGrid &g)
{
    // The title row is written once: a cell at a time would rewrite it for every column.
    QStringList titulos = g.row(0);
    titulos.resize(g.colCount());
    bool mudou = false;
    for (qsizetype c = 0; c < titulos.size(); ++c) {
        if (titulos[c].isEmpty()) {
            titulos[c] = QStringLiteral("Coluna %1").arg(c + 1);
            mudou = true;
        }
    }
    if (mudou)
        g.setRow(0, titulos);
}

void EditorLista::removerColunasEmBranco(ListGrid &g)
{
    // Row by row, each row's cells read in one pass, until every column has shown a text; then
    // the blank columns go at once. The scan from the last column stops when one is left: a grid
    // blank throughout keeps its first column.
    std::vector<bool> comTexto(std::size_t(g.colCount()), false);
    int faltam = g.colCount();
    for (int r = 0; r < g.rowCount() && faltam > 0; ++r) {
        const int n = std::min(g.celulasLinha(r), g.colCount());
        for (int c = 0; c < n; ++c) {
            if (comTexto[std::size_t(c)])
                continue;
            const ListGrid::CelulaPacotada celula = g.celulaPacotada(r, c);
            if (celula.tamanho > 0 && !emBranco(celula.texto())) {
                comTexto[std::size_t(c)] = true;
                --faltam;
            }
        }
    }
    std::vector<int> brancas;
    for (int c = 0; c < g.colCount(); ++c) {
        if (!comTexto[std::size_t(c)])
            brancas.push_back(c);
    }
    if (int(brancas.size()) == g.colCount())
        brancas.erase(brancas.begin());
    g.removerColunas(brancas);
}

void EditorLista::gridZerar(ListGrid &g, bool removerColunas)
{
    const QStringList titulos = g.row(0);
    const int colunas = g.colCount();
    ListGrid::BatchUpdate lote(g);
    g.clear();
    if (!removerColunas) {
        g.setColCount(colunas);
        g.setRow(0, titulos);
    }
}

int EditorLista::criarColunaSeNaoExistir(ListGrid &g, const QString &titulo, int largura)
{
    for (int c = 0; c < g.colCount(); ++c) {
        if (g.title(c).compare(titulo, Qt::CaseInsensitive) == 0)
            return c;
    }
    bool coluna0Vazia = true;
    for (int r = 0; r < g.rowCount() && coluna0Vazia; ++r)
        coluna0Vazia = g.cell(r, 0).isEmpty();
    const int col = coluna0Vazia ? g.colCount() - 1 : g.appendColumn(largura);
    g.setCell(0, col, titulo);
    g.setColWidth(col, largura);
    return col;
}

void EditorLista::colunaSetValue(ListGrid &g, int linha, const QString &valor,
                                 const QString &titulo)
{
    if (linha < 0 || linha >= g.rowCount())
        return;
    g.setCell(linha, criarColunaSeNaoExistir(g, titulo, 100), valor);
}

QString EditorLista::formatColumnName(const QString &titulo)
{
    QString t = titulo;
    return t.replace(u' ', u'-').toLower();
}

QStringList EditorLista::listarDados(const ListGrid &g)
{
    QStringList linhas;
    linhas.reserve(g.rowCount());
    for (int r = 0; r < g.rowCount(); ++r) {
        QStringList celulas;
        for (int c = 0; c < g.colCount(); ++c)
            celulas << g.cell(r, c);
        linhas << celulas.join(u';');
    }
    return linhas;
}

bool EditorLista::confirmarDescarte(int pagina) const
{
    return editouDaPagina(pagina) != QLatin1String("1") ||
           perguntar(QStringLiteral("Os dados foram editados. Caso você prossiga sem salvar, as "
                                    "alterações serão perdidas. Deseja prosseguir?")) == mrYes;
}

bool EditorLista::confirmarSobrepor(const QString &arquivo)
{
    return !QFileInfo::exists(arquivo) ||
           perguntar(QStringLiteral("Esse arquivo já existe. Deseja sobrepor?")) == mrYes;
}

void EditorLista::dicaNovaLista() const
{
    if (m_pagina != Principal)
        exibirDica(
            QStringLiteral("230609"),
            QStringLiteral("Atenção: Você NÃO está na aba \"Principal\". Ao validar uma lista, os "
                           "dados da aba principal é que são processados, resultando o conteúdo da "
                           "aba \"válidos\" e \"inválidos\". Se você quer carregar uma nova lista "
                           "para validar, vá para a aba \"Principal\""),
            0);
}

void EditorLista::dicaExportar()
{
    exibirDica(QStringLiteral("2007081806"),
               QStringLiteral("Os dados que estão sendo listados serão exibidos e "
                              "disponibilizados para exportação"),
               250);
}

QString EditorLista::filtroMidias()
{
    return QStringLiteral(
        "Todos os formatos (*.gif *.png *.jpg *.jpeg *.bmp *.ico *.emf *.wmf *.tif *.tiff *.pdf "
        "*.mp3 *.wav *.avi *.mp4);;GIF (*.gif);;PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp);;"
        "Ícone (*.ico);;Metarquivo avançado (*.emf);;Metarquivo (*.wmf);;TIFF (*.tif *.tiff);;"
        "PDF (*.pdf);;MP3 (*.mp3);;WAV (*.wav);;AVI (*.avi);;MP4 (*.mp4)");
}

void EditorLista::zerarTodasAsListas()
{
    for (int p : {Principal, Validos, Invalidos}) {
        novaLista(grid(p), true);
        setArquivo(p, {});
    }
}

void EditorLista::ajustarLarguras(ListGrid &g, const std::function<int(const QString &)> &largura)
{
    // Row by row: a row's cells are read in one pass, a column's cells each from its row's start.
    const int colunas = g.colCount();
    std::vector<int> maior(std::size_t(colunas), 60);
    int menorLinha = colunas; // the columns from here on have an empty cell past a row's end
    for (int r = 0; r < g.rowCount(); ++r) {
        const int n = std::min(g.celulasLinha(r), colunas);
        menorLinha = std::min(menorLinha, n);
        for (int c = 0; c < n; ++c) {
            int &m = maior[std::size_t(c)];
            m = std::max(m, largura(g.cell(r, c)));
        }
    }
    if (menorLinha < colunas) {
        const int vazia = largura(QString());
        for (int c = menorLinha; c < colunas; ++c)
            maior[std::size_t(c)] = std::max(maior[std::size_t(c)], vazia);
    }
    for (int c = 0; c < colunas; ++c)
        g.setColWidth(c, maior[std::size_t(c)] <= 400 ? maior[std::size_t(c)] + 10 : 410);
    for (int c : {2, 3}) {
        if (c < g.colCount() && g.colWidth(c) < 200)
            g.setColWidth(c, 200);
    }
}

QString EditorLista::caminhoDoStatus(const QString &texto)
{
    return (texto.startsWith(kPrefixoArquivo) ? texto.mid(kPrefixoArquivo.size()) : texto)
        .trimmed();
}

EditorLista::Status EditorLista::status(const ListGrid &g) const
{
    const int pagina = paginaDe(g);
    return {formatarContador(g.rowCount() - 1),
            estaSalvo(pagina) ? QStringLiteral("Sim") : QStringLiteral("Não"),
            kPrefixoArquivo + arquivoDaPagina(pagina)};
}
