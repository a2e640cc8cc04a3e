#pragma once

#include "base/ListGrid.h"

#include <QAbstractTableModel>
#include <functional>

class QHeaderView;

// A table model over a ListGrid: its data rows are the model's rows, its title row the
// horizontal header. Follows the grid's changes; cells are editable.
class ListGridModel : public QAbstractTableModel, private ListGrid::Observer {
    Q_OBJECT
public:
    explicit ListGridModel(ListGrid &grid, QObject *parent = nullptr);
    ~ListGridModel() override;

    ListGrid &grid() { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void gridReset() override;
    void rowsAppended(int first, int last) override;
    void cellChanged(int row, int col) override;

    ListGrid &m_grid;
    // The shape the views know; it moves only inside begin/end notifications.
    int m_linhas = 0;
    int m_colunas = 0;
};

// Lets the user drag the columns of a view to new places. `mover` moves the column in the grid
// itself, so that what is saved is what is seen; the header goes back to showing the grid's own
// order.
void arrastarColunas(QHeaderView *titulos, const std::function<void(int de, int para)> &mover);
