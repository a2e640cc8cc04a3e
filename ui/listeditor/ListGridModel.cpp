/*
 * Translates between a ListGrid, which keeps its titles in row 0, and a Qt table model, where row
 * 0 is the first data row. Edits go down to the grid through setData, and changes come up through
 * the observer methods, which send the signals to the views. The model registers itself on
 * construction and leaves on destruction, so the grid must outlive it.
 */
#include "ListGridModel.h"

#include <QHeaderView>

ListGridModel::ListGridModel(ListGrid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid), m_linhas(grid.rowCount() - 1),
      m_colunas(grid.colCount())
{
    m_grid.addObserver(this);
}

ListGridModel::~ListGridModel()
{
    m_grid.removeObserver(this);
}

int ListGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_linhas;
}

int ListGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_colunas;
}

QVariant ListGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_grid.cell(index.row() + 1, index.column());
}

bool ListGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Sends no signal itself; dataChanged is emitted from cellChanged.
    m_grid.setCell(index.row() + 1, index.column(), value.toString());
    return true;
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid.title(section);
    return section + 1;
}

Qt::ItemFlags ListGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

void ListGridModel::gridReset()
{
    beginResetModel();
    m_linhas = m_grid.rowCount() - 1;
    m_colunas = m_grid.colCount();
    endResetModel();
}

void ListGridModel::rowsAppended(int first, int last)
{
    // Grid rows 5 to 7 are model rows 4 to 6.
    beginInsertRows({}, first - 1, last - 1);
    m_linhas = m_grid.rowCount() - 1;
    endInsertRows();
}

void ListGridModel::cellChanged(int row, int col)
{
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    const QModelIndex i = index(row - 1, col);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void arrastarColunas(QHeaderView *titulos, const std::function<void(int de, int para)> &mover)
{
    titulos->setSectionsMovable(true);
    QObject::connect(titulos, &QHeaderView::sectionMoved, titulos,
                     [titulos, mover](int, int deVisual, int paraVisual) {
                         {
                             // The header's move is undone before the grid makes its own: a drag
                             // from 0 to 2 is moved back from 2 to 0, then mover(0, 2) runs. This
                             // keeps visual positions equal to grid columns. Unblocked, the move
                             // back would fire sectionMoved again.
                             const QSignalBlocker bloqueio(titulos);
                             titulos->moveSection(paraVisual, deVisual);
                         }
                         mover(deVisual, paraVisual);
                     });
}
