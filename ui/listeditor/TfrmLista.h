#pragma once

#include "listeditor/EditorLista.h"

#include <QWidget>
#include <functional>

class ListGridModel;
class TfrmExport;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QVBoxLayout;

// The list editor ("Lista de trabalho"): the three data pages of the working list, each a view
// over one of the editor's grids, the tool bar that loads, pastes and saves, and the status
// line. The main workspace embeds it as its first page; the validation window and the data
// view work on its grids through editor().
class TfrmLista : public QWidget {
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
    // Empties the grid, clears the active page's file; returns 1.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTableView *criarGrade(ListGrid &grid, const QString &nome);
    void abrirMenu(QPushButton *botao, QMenu *menu);
    // Keys in a grid, in their order; true when handled.
    bool teclaNaGrade(QTableView *grade, QKeyEvent *event);
    bool teclaNoEditor(QTableView *grade, QKeyEvent *event);
    void enterNaGrade(QTableView *grade);
    void acrescentarLinha(QTableView *grade, int coluna);
    void edicaoConcluida(QTableView *grade);
    // Commits any cell being edited, before a command works on the lists.
    void concluirEdicao();
    void aplicarLarguras(QTableView *grade);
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
};
