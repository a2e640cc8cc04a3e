/*
 * Draws item view cells with a search mark on top and reports what happens in their editors
 * through callbacks. Painting asks for the search text, works out where the match lies and hands
 * that to the mark's painter. Editor keys are offered to the window before the base delegate
 * handles them. An unset callback leaves the base behaviour as it is.
 */
#include "DelegadoLista.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStyle>

void DelegadoLista::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    // The base draws first because the mark is opaque and repaints the matched characters over the
    // finished cell.
    QStyledItemDelegate::paint(painter, option, index);
    // Most cells hold no match: they are not laid out again.
    const QString busca = destaque ? destaque() : QString();
    if (busca.isEmpty() || !index.data().toString().contains(busca, Qt::CaseInsensitive))
        return;
    if (const auto d = destaqueDaCelula(option, index, busca))
        HighlightGridText(painter, option.rect, option.font, *d);
}

std::optional<DestaqueBusca> DelegadoLista::destaqueDaCelula(const QStyleOptionViewItem &option,
                                                             const QModelIndex &index,
                                                             const QString &busca) const
{
    QStyleOptionViewItem opcao = option;
    initStyleOption(&opcao, index);
    const QWidget *w = opcao.widget;
    QStyle *estilo = w ? w->style() : QApplication::style();
    // Qt's common style insets item text by this same margin, so a frame margin of 2 takes 3
    // pixels off each side.
    const int margem = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect area = estilo->subElementRect(QStyle::SE_ItemViewItemText, &opcao, w)
                           .adjusted(margem, 0, -margem, 0);
    return calcularDestaque(opcao.font, opcao.rect, area, opcao.displayAlignment,
                            opcao.textElideMode, opcao.text, busca);
}

void DelegadoLista::setModelData(QWidget *editor, QAbstractItemModel *model,
                                 const QModelIndex &index) const
{
    // Read before the base call, which overwrites the value it is compared with.
    const QVariant antes = index.data(Qt::EditRole);
    QStyledItemDelegate::setModelData(editor, model, index);
    // Leaving a cell as it was is no edit.
    if (aoConcluir && index.data(Qt::EditRole) != antes)
        aoConcluir();
}

bool DelegadoLista::eventFilter(QObject *objeto, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && aoPressionar &&
        aoPressionar(static_cast<QKeyEvent *>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(objeto, event);
}
