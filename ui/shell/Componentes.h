#pragma once

#include <QString>
#include <QStyle>

class QLabel;
class QPushButton;
class QWidget;

// The small pieces every window builds alike. Widgets that tests or the window look up carry
// their control name as object name.
namespace Componentes {

template <typename T> T *nomeado(T *widget, const QString &nome)
{
    widget->setObjectName(nome);
    return widget;
}

// A button that Enter in a field of its window does not press; with a tip and an icon of the
// style when they are given.
QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto,
                   const QString &dica = {}, QStyle::StandardPixmap icone = QStyle::SP_CustomBase);
// A button of a tool bar: it never takes the focus away from the grid or field being worked on.
QPushButton *botaoBarra(QWidget *pai, const QString &nome, const QString &texto,
                        const QString &dica, QStyle::StandardPixmap icone);

struct FormaRotulo {
    bool quebra = false;  // long texts wrap
    bool soTexto = false; // shown as written, never as rich text
    bool negrito = false;
    bool titulo = false; // bold and larger: the heading of a window
};
// A label; without a name it gets none.
QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto, FormaRotulo forma = {});

} // namespace Componentes
