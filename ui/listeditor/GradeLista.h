#pragma once

#include <QPoint>
#include <QTableView>
#include <functional>

class DelegadoLista;
class ListGrid;
class TitulosLista;

// A view over one grid of the list editor. The column widths live in the grid and, with the
// cursor, come back after a reset of the model (load, paste, new column); the keys that grow
// the list at its edges (Down on the last row, Right on the last column, Enter) are its own.
// Every other key goes to the window first. A key marks nothing edited by itself: the editor
// marks its page when the grid changes.
class GradeLista : public QTableView {
public:
    GradeLista(ListGrid &grid, const QString &nome, QWidget *pai);

    ListGrid &grid() const { return m_grid; }
    TitulosLista *titulos() const { return m_titulos; }
    DelegadoLista *delegado() const { return m_delegado; }

    // The current grid row (1 = first data row; 1 when none).
    int linhaAtual() const;
    // Grid row `linha` and column `coluna`, clamped into the grid, become current.
    void irPara(int linha, int coluna);
    void aplicarLarguras();
    // Commits the cell being edited and closes its editor.
    void terminarEdicao();
    bool editando() const { return state() == EditingState; }

    // A key in the grid, and one in a cell editor: true when the window handled it.
    std::function<bool(QKeyEvent *)> aoPressionar;
    std::function<bool(QKeyEvent *)> aoPressionarNoEditor;
    std::function<void()> aoSoltar;
    // A mouse release on a cell: its column and the button.
    std::function<void(int, Qt::MouseButton)> aoSoltarMouse;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The keys that grow the list; true when handled.
    bool teclaNaBorda(QKeyEvent *event);
    void enter();
    void acrescentarLinha(int coluna);

    ListGrid &m_grid;
    TitulosLista *m_titulos;
    DelegadoLista *m_delegado;
    // The cursor (column, row) from before a reset of the model; row -1 for none.
    QPoint m_cursorSalvo{-1, -1};
};
