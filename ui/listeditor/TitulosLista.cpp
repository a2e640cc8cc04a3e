/*
 * Extends Qt's header in two ways: it reports each mouse release on a title through aoSoltarMouse,
 * and it paints the search mark over a title that Qt has already drawn.
 */
#include "TitulosLista.h"

#include "listeditor/DestaqueBusca.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeaderV2>

TitulosLista::TitulosLista(QWidget *pai) : QHeaderView(Qt::Horizontal, pai) {}

void TitulosLista::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    // Gives the column's own number whatever order the titles are shown in, and -1 beyond the last
    // title, which is not reported.
    const int coluna = logicalIndexAt(event->position().toPoint());
    if (aoSoltarMouse && coluna >= 0)
        aoSoltarMouse(coluna, event->button());
}

void TitulosLista::paintSection(QPainter *painter, const QRect &rect, int coluna) const
{
    // Whatever the base class sets on the painter is undone before the mark is drawn.
    painter->save();
    QHeaderView::paintSection(painter, rect, coluna);
    painter->restore();
    const QString busca = destaque ? destaque() : QString();
    if (busca.isEmpty())
        return;
    // Measured as the style draws the title: in its label's room, bold when its column
    // holds the selection.
    QStyleOptionHeaderV2 opcao;
    initStyleOptionForIndex(&opcao, coluna);
    opcao.rect = rect;
    QFont fonte = font();
    if (opcao.state & QStyle::State_On)
        fonte.setBold(true);
    const QRect area = style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, this);
    if (const auto d = calcularDestaque(fonte, rect, area, opcao.textAlignment, opcao.textElideMode,
                                        opcao.text, busca))
        HighlightGridText(painter, rect, fonte, *d);
}
