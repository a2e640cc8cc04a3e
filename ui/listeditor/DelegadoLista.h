#pragma once

#include "listeditor/DestaqueBusca.h"

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class QKeyEvent;

// Cell editors of a list editor grid: Enter and a multi-line paste go to the window before the
// editor sees them; every edit that changed the cell is reported. Cells carry the search mark.
class DelegadoLista : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    std::function<bool(QKeyEvent *)> aoPressionar;
    std::function<void()> aoConcluir;
    // The text "Localizar" highlights; none when empty.
    std::function<QString()> destaque;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // Where the cell's text is drawn, as the style lays it out.
    std::optional<DestaqueBusca> destaqueDaCelula(const QStyleOptionViewItem &option,
                                                  const QModelIndex &index,
                                                  const QString &busca) const;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *objeto, QEvent *event) override;
};
