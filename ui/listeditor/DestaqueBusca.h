#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <optional>

class QPainter;

// The pale green mark "Localizar" puts on the first occurrence of the text searched for in a
// cell or title, where that occurrence is drawn.
struct DestaqueBusca {
    QRect retangulo;
    // The characters drawn again on the mark, as they appear in the cell.
    QString trecho;
};

// Where the mark goes for `texto` drawn with `fonte` in `areaTexto` (aligned by `alinhamento`,
// elided by `elisao` when too wide) inside `celula`: from one pixel right of the text before the
// match, as wide as the match plus one pixel, one pixel inside the cell's top and bottom and
// clipped to its right edge. In an elided text a match cut by the ellipsis is marked up to the
// ellipsis, ellipsis included; a match wholly elided away marks the whole text drawn. None when
// the search text is empty or absent (case is ignored).
std::optional<DestaqueBusca> calcularDestaque(const QFont &fonte, const QRect &celula,
                                              const QRect &areaTexto, Qt::Alignment alinhamento,
                                              Qt::TextElideMode elisao, const QString &texto,
                                              const QString &busca);

// Paints the mark over a cell already drawn.
void HighlightGridText(QPainter *painter, const QRect &celula, const QFont &fonte,
                       const DestaqueBusca &destaque);
