#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// How many pixels of a widget, as it paints now, have exactly this colour.
inline int pixelsDaCor(QWidget *w, const QColor &cor)
{
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) == cor;
    }
    return n;
}
