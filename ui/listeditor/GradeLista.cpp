/*
 * Shows one ListGrid as an editable table and lets the keyboard grow it at its edges. A key in the
 * table goes to the aoPressionar hook, then to teclaNaBorda, then to the table's own handling; a
 * key in a cell editor comes through the delegate, where Enter ends in the same enter(). Row
 * numbers come in two kinds: the grid counts its titles as row 0, so grid row 1 is model row 0,
 * and linhaAtual and irPara convert between them.
 */
#include "GradeLista.h"

#include "DelegadoLista.h"
#include "ListGridModel.h"
#include "TitulosLista.h"
#include "base/ListGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

// Arrow keys of the numeric keypad carry KeypadModifier, so it is ignored here. Shift or Ctrl
// still count, which leaves those combinations to the table's selection and movement.
bool semModificadores(const QKeyEvent *e)
{
    return (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool ehEnter(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

GradeLista::GradeLista(ListGrid &grid, const QString &nome, QWidget *pai)
    : QTableView(pai), m_grid(grid), m_titulos(new TitulosLista(this)),
      m_delegado(new DelegadoLista(this))
{
    setObjectName(nome);
    m_titulos->setSectionsClickable(true);
    m_titulos->setHighlightSections(true);
    setHorizontalHeader(m_titulos);
    setModel(new ListGridModel(grid, this));
    setItemDelegate(m_delegado);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    // No fixed column; rows of one height, so a million of them scroll without being measured.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    // Enter in a cell editor moves on as it does in the grid.
    m_delegado->aoPressionar = [this](QKeyEvent *e) {
        if (ehEnter(e)) {
            enter();
            return true;
        }
        return aoPressionarNoEditor && aoPressionarNoEditor(e);
    };

    // A reset forgets the cursor and the widths; both come back.
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // Saved as plain numbers because a QModelIndex does not survive the reset.
        const QModelIndex i = currentIndex();
        m_cursorSalvo = i.isValid() ? QPoint(i.column(), i.row()) : QPoint(-1, -1);
    });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        // Widths go first, then the cursor. irPara takes a grid row, hence the + 1, and clamps a
        // saved row that no longer exists to the last one.
        aplicarLarguras();
        if (m_cursorSalvo.y() >= 0)
            irPara(m_cursorSalvo.y() + 1, m_cursorSalvo.x());
    });
    connect(m_titulos, &QHeaderView::sectionResized, this,
            [this](int coluna, int, int largura) { m_grid.setColWidth(coluna, largura); });
    aplicarLarguras();
}

int GradeLista::linhaAtual() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 1;
}

void GradeLista::irPara(int linha, int coluna)
{
    const QAbstractItemModel *m = model();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With 3 data rows, linha 9 becomes 3 and selects model row 2.
    linha = std::clamp(linha, 1, std::max(1, m->rowCount()));
    coluna = std::clamp(coluna, 0, std::max(0, m->columnCount() - 1));
    setCurrentIndex(m->index(linha - 1, coluna));
}

void GradeLista::aplicarLarguras()
{
    // Without the block each resizeSection would come back through sectionResized and write to the
    // grid being read.
    const QSignalBlocker bloqueio(m_titulos);
    for (int c = 0; c < m_grid.colCount() && c < m_titulos->count(); ++c)
        m_titulos->resizeSection(c, m_grid.colWidth(c));
}

void GradeLista::terminarEdicao()
{
    if (state() != EditingState)
        return;
    // The text must be committed first, since closing the editor gives it up.
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GradeLista::keyPressEvent(QKeyEvent *event)
{
    if (aoPressionar && aoPressionar(event))
        return;
    if (teclaNaBorda(event))
        return;
    QTableView::keyPressEvent(event);
}

bool GradeLista::teclaNaBorda(QKeyEvent *e)
{
    const QModelIndex atual = currentIndex();
    const int linha = linhaAtual();
    const int coluna = atual.isValid() ? atual.column() : 0;
    // The grid's row count includes the titles: with 4 rows the last data row is 3.
    if (e->key() == Qt::Key_Down && semModificadores(e) && linha == m_grid.rowCount() - 1) {
        acrescentarLinha(coluna);
        return true;
    }
    if (e->key() == Qt::Key_Right && semModificadores(e) && coluna == m_grid.colCount() - 1) {
        // Commits before the new column resets the model, which would drop an open editor.
        terminarEdicao();
        m_grid.appendColumn();
        irPara(linha, m_grid.colCount() - 1);
        return true;
    }
    if (ehEnter(e)) {
        enter();
        return true;
    }
    return false;
}

void GradeLista::enter()
{
    // On the last row a new one is appended and entered at column 0; elsewhere the cursor goes
    // down in its own column.
    terminarEdicao();
    const int linha = linhaAtual();
    if (linha == m_grid.rowCount() - 1)
        acrescentarLinha(0);
    else
        irPara(linha + 1, currentIndex().column());
}

void GradeLista::acrescentarLinha(int coluna)
{
    terminarEdicao();
    const int nova = m_grid.appendRow();
    irPara(nova, coluna);
}

void GradeLista::keyReleaseEvent(QKeyEvent *event)
{
    QTableView::keyReleaseEvent(event);
    if (aoSoltar)
        aoSoltar();
}

void GradeLista::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // A release outside the cells gives an invalid index: aoSoltarMouse is skipped, aoSoltar still
    // runs.
    const QModelIndex i = indexAt(event->position().toPoint());
    if (aoSoltarMouse && i.isValid())
        aoSoltarMouse(i.column(), event->button());
    if (aoSoltar)
        aoSoltar();
}
