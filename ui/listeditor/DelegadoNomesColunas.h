#pragma once

#include <QStyledItemDelegate>

class QTableWidget;

// Enter goes to the next row of the column naming grid, in a name being typed (which it
// finishes) as well as outside one. Watches the grid's editors and the grid itself.
class DelegadoNomesColunas : public QStyledItemDelegate {
public:
    explicit DelegadoNomesColunas(QTableWidget *grade);

protected:
    bool eventFilter(QObject *objeto, QEvent *event) override;

private:
    void proximaLinha();

    QTableWidget *m_grade;
};
