/*
 * Moves a table's current cell down one row on Enter, whether the key reaches the grid itself or
 * an open editor.
 */
#include "DelegadoNomesColunas.h"

#include <QKeyEvent>
#include <QTableWidget>

DelegadoNomesColunas::DelegadoNomesColunas(QTableWidget *grade)
    : QStyledItemDelegate(grade), m_grade(grade)
{
    grade->installEventFilter(this);
}

bool DelegadoNomesColunas::eventFilter(QObject *objeto, QEvent *event)
{
    const bool enter = event->type() == QEvent::KeyPress &&
                       (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    if (objeto == m_grade) {
        if (enter)
            proximaLinha();
        // False lets other grid events go on to the grid.
        return enter;
    }
    if (!enter)
        return QStyledItemDelegate::eventFilter(objeto, event);
    auto *editor = static_cast<QWidget *>(objeto);
    // The name must be committed before the editor closes; NoHint leaves the move to proximaLinha,
    // which stays put on the last row.
    emit commitData(editor);
    emit closeEditor(editor, NoHint);
    proximaLinha();
    return true;
}

void DelegadoNomesColunas::proximaLinha()
{
    const int linha = m_grade->currentRow() + 1;
    if (linha < m_grade->rowCount())
        m_grade->setCurrentCell(linha, 1);
}
