#include "Janelas.h"

#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

void centralizarNaTela(QWidget *janela)
{
    const QScreen *tela = janela->screen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    // The window manager's frame is known only once the window is up; until then a title
    // bar's height is kept free for it.
    QSize moldura = janela->frameGeometry().size() - janela->size();
    if (moldura.isNull())
        moldura = QSize(0, janela->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    const QSize tamanho = janela->size().boundedTo(area.size() - moldura);
    if (tamanho != janela->size())
        janela->resize(tamanho);
    QRect externo(QPoint(), tamanho + moldura);
    externo.moveCenter(area.center());
    janela->move(externo.topLeft());
}

void manterLugarQuandoOculto(QWidget *w)
{
    QSizePolicy politica = w->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    w->setSizePolicy(politica);
}

void mostrarFocoDosBotoesPlanos(QWidget *janela)
{
    for (QPushButton *b : janela->findChildren<QPushButton *>()) {
        if (!b->isFlat())
            continue;
        // The frame is there, transparent, in every state, so the focus does not move the text.
        b->setStyleSheet(b->styleSheet() +
                         QStringLiteral("QPushButton { border: 2px solid transparent; "
                                        "border-radius: 4px; padding: 4px 10px; }"
                                        "QPushButton:hover { background: palette(midlight); }"
                                        "QPushButton:pressed { background: palette(mid); }"
                                        "QPushButton:focus { border-color: palette(highlight); }"));
    }
}
