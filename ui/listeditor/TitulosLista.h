#pragma once

#include <QHeaderView>
#include <functional>

// The column titles of a list editor grid, with the search mark.
class TitulosLista : public QHeaderView {
public:
    explicit TitulosLista(QWidget *pai);

    // The text "Localizar" highlights; none when empty.
    std::function<QString()> destaque;
    // A mouse release on a title, told after the header has handled it (a drag has then
    // already moved its column).
    std::function<void(int, Qt::MouseButton)> aoSoltarMouse;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int coluna) const override;
};
