#pragma once

#include "listeditor/EditorLista.h"
#include "listeditor/FerramentasListaUi.h"
#include "listeditor/OperacoesColuna.h"

#include <QRect>
#include <QWidget>
#include <functional>

class TfrmExport;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QHBoxLayout;
class QVBoxLayout;

// The list editor ("Lista de trabalho"): the three data pages of the working list, each a view
// over one of the editor's grids, the tool bar that loads, pastes and saves, and the status
// line. The main workspace embeds it as its first page; the validation window and the data
// view work on its grids through editor().
class TfrmLista : public QWidget, public FerramentasListaUi {
    Q_OBJECT
public:
    explicit TfrmLista(QWidget *parent = nullptr);
    ~TfrmLista() override;

    EditorLista &editor() { return m_editor; }
    ListGrid &gGrid() { return m_editor.gGrid(); }
    // The view that shows a grid of the editor.
    QTableView *view(const ListGrid &grid) const;

    // Re-reads the active data page: its grid becomes current, the tool bar moves onto it, the
    // open buttons work only on "Principal", the status line follows.
    void pgcDadosChangeCheck();
    void mudarGGrid(ListGrid &grid);
    void showStatus(ListGrid &grid);
    void AutoSizeGrid(ListGrid &grid);
    void NomearColunasVazias();
    // Empties the grid, clears the active page's file; returns 1. An edited list goes only
    // when the user agrees (0 otherwise).
    int novaLista(ListGrid &grid, bool removerColunas);
    // Appends a file's lines to the current grid (dropped files); the caller tidies up.
    EditorLista::Carga abrirCSVTurbo(const QString &caminho, QChar delimitador = {});
    void colarCheck(const QString &texto);

    // The commands of the tool bar and its menus.
    void abrirLista();
    void inserirInput();
    void executarColar();
    void abrirMenuNovaLista();
    void zerarTodasAsListas();
    void salvar();
    void salvarComo();
    void listarDados();
    // "Exportar + utilitários": a data view window of its own over the current grid, or over
    // the selected block when more than one cell is selected. Returns the window, already shown.
    TfrmExport *exportarUtilitarios();
    void obterCaminhoArquivo();
    // Row `linha` of the current grid (1 = first data row) becomes the title row.
    void linhaComNomeDasColunas(int linha);
    // "Renomear coluna" of the title menu: asks for the name and gives it to the column.
    void renomearColuna(ListGrid &grid, int coluna);
    void copiarCaminhoArquivo();

    // The open dialog behind "Obter caminho de arquivo...": the chosen path, empty when
    // cancelled. Tests replace it.
    std::function<QString(QWidget *pai, const QString &filtro)> dialogoAbrir;

    QStackedWidget *pgcLista;
    QWidget *tsDados;
    QTabWidget *pgcDados;
    QTableView *gridMain;
    QTableView *gridValidos;
    QTableView *gridInvalidos;

    QWidget *pnToolbar;
    QPushButton *btnAbrirLista;
    QPushButton *btnAbrirInserir;
    QPushButton *btnDigitar;
    QPushButton *btnColar;
    QPushButton *btnNovaLista;
    QPushButton *btnSalvar;
    QPushButton *btnSalvarComo;
    QPushButton *btnSalvarExportar;
    QPushButton *btnEditar;

    QMenu *pmAbrirInserir;
    QMenu *pmNovaLista;
    QMenu *pmSalvarExportar;
    QMenu *pmEditar;
    QMenu *pmGrid;
    // Opens on a right click on a column title.
    QMenu *pmTitulo;

    QLabel *lbItens;
    QLabel *lbPosicao;
    QLabel *lbSalvo;
    QLabel *lbArquivo;

    // --- Tools: columns, clean-up, exclusion lists, names (TfrmListaFerramentas.cpp) --------

    void inserirColuna();
    void abrirDefinirColunas();
    void setColunas();
    void abrirEliminarColunas();
    void aplicarEliminarColunas();
    void excluirColuna(int coluna);
    void alternarExclusaoRapida();
    void excluirDadosColuna(int coluna);
    void copiarColuna(int coluna);
    void copiarTudo();
    void copiarSelecionados();
    void abrirSubstituir();
    void aplicarSubstituir();
    void localizar();
    void localizarDados();
    void irParaLinha();
    // A mouse release on a grid: `titulo` when on the title row.
    void soltarNaGrade(QTableView *grade, int coluna, Qt::MouseButton botao, bool titulo);
    void SortStringGrid(ListGrid &grid, int coluna, bool desc);
    // A column of a view dragged to a new place: it moves in the grid, the cursor with it.
    void moverColuna(QTableView *grade, int de, int para);
    void abrirRepetidos();
    void aplicarRepetidos();
    void excluirRepetidos(int coluna, bool segundaOrdenacao);
    void excluirLinhaSeColunaBranco(int coluna);
    void excluirColunasSemConteudo();
    void deletarConteudoSelecionado();
    void deletarSelecionados();
    void marcarTudo();
    void desmarcarTudo();
    void abrirExclusao();
    void selecionarArquivosExclusao();
    void abrirOtimizacao();
    void executarOtimizacao();
    void abrirNomes();
    void aplicarNomes();
    void abrirGerarEmail();
    void gerarEmails();
    void abrirExtrator();
    void rodarExtrator();
    // Back to the data page from a tool page.
    void mostrarDados();
    // The current grid selects whole rows while "Selecionar linha inteira" is ticked.
    void aplicarLinhaInteira();

    CliqueTitulo gClique;
    // A column was just dragged to a new place: the mouse release that ends the drag is no
    // click.
    bool gMoveuColuna = false;
    bool gExclusaoRapida = false;
    // The rectangle of grid rows and columns selected in a view (the current cell when none).
    QRect selecao(QTableView *grade) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Builds the tool buttons, menus and pages and wires them.
    void criarFerramentas(QHBoxLayout *barra);
    // A chooser of column labels, preset to `indice` (-1: none).
    void povoarCombo(QComboBox *cmb, int indice);
    // The column chosen in a tool chooser; -1 (after the error message) when none.
    int colunaEscolhida(QComboBox *cmb);
    // A tool page comes up, its column chooser (if any) filled and preset to `indice`.
    void abrirPagina(QWidget *pagina, QComboBox *cmb = nullptr, int indice = 0);
    // The column of the current cell, 0 when none.
    int colunaAtual(const QTableView *grade) const;
    // Hides the current grid while an operation reworks it.
    void comGradeOculta(const std::function<void()> &operacao);
    QTableView *criarGrade(ListGrid &grid, const QString &nome);
    void abrirMenu(QPushButton *botao, QMenu *menu);
    // The window's commands on keys in a grid and in its cell editor; true when handled.
    bool teclaNaGrade(QKeyEvent *event);
    bool teclaNoEditor(QTableView *grade, QKeyEvent *event);
    // Commits any cell being edited, before a command works on the lists.
    void concluirEdicao();
    QTableView *gradeAtual() const;
    ListGrid &gridDaView(const QTableView *grade);
    int linhaAtual(const QTableView *grade) const;
    void irPara(QTableView *grade, int linha, int coluna);

    EditorLista m_editor;
    QList<QVBoxLayout *> m_layoutsPaginas;
    // The grid and column whose title opened the title menu.
    QTableView *m_gradeTitulo = nullptr;
    int m_colunaTitulo = -1;
    bool m_mostrado = false;

    // Builds the window's widgets onto it.
    friend class MontagemLista;
};
