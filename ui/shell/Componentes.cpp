/*
 * Builds buttons and labels with the same settings for every window. The tool bar button is the
 * plain button with its focus policy changed, and the parent widget given to each owns and deletes
 * it.
 */
#include "Componentes.h"

#include <QLabel>
#include <QPushButton>

namespace Componentes {

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto, const QString &dica,
                   QStyle::StandardPixmap icone)
{
    // SP_CustomBase serves as the mark for no icon; other values are looked up in the parent's
    // style.
    auto *b = icone == QStyle::SP_CustomBase
                  ? new QPushButton(texto, pai)
                  : new QPushButton(pai->style()->standardIcon(icone), texto, pai);
    b->setObjectName(nome);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    b->setAutoDefault(false);
    return b;
}

QPushButton *botaoBarra(QWidget *pai, const QString &nome, const QString &texto,
                        const QString &dica, QStyle::StandardPixmap icone)
{
    QPushButton *b = botao(pai, nome, texto, dica, icone);
    // Clicking it leaves the focus where it was, and Tab skips it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto, FormaRotulo forma)
{
    auto *l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    l->setWordWrap(forma.quebra);
    if (forma.soTexto)
        l->setTextFormat(Qt::PlainText);
    if (forma.negrito || forma.titulo) {
        QFont f = l->font();
        // Scales the label's own font, so a 12 point font gives a 16.8 point title; a title is
        // bold even without negrito.
        if (forma.titulo)
            f.setPointSizeF(f.pointSizeF() * 1.4);
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace Componentes
