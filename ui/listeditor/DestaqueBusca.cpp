/*
 * Works out which drawn characters of a text match a search and paints a coloured mark over them.
 * The calculation needs no painter, and its result is passed to the painting function.
 */
#include "DestaqueBusca.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

std::optional<DestaqueBusca> calcularDestaque(const QFont &fonte, const QRect &celula,
                                              const QRect &areaTexto, Qt::Alignment alinhamento,
                                              Qt::TextElideMode elisao, const QString &texto,
                                              const QString &busca)
{
    if (busca.isEmpty())
        return std::nullopt;
    const qsizetype pos = texto.indexOf(busca, 0, Qt::CaseInsensitive);
    if (pos < 0)
        return std::nullopt;
    const QFontMetrics fm(fonte);
    // The text as the view draws it: elided to the room it has.
    const QString desenhado = fm.elidedText(texto, elisao, areaTexto.width());
    const int esquerda =
        QStyle::alignedRect(Qt::LeftToRight, alinhamento,
                            QSize(fm.horizontalAdvance(desenhado), fm.height()), areaTexto)
            .left();
    // How many leading characters of the text are drawn as they are.
    const QChar reticencias(0x2026);
    // Stays -1 when the text is cut other than at its right end, so both tests below fail and the
    // whole drawn text is marked.
    qsizetype visiveis = -1;
    if (desenhado == texto)
        visiveis = texto.size();
    else if (elisao == Qt::ElideRight && desenhado.endsWith(reticencias) &&
             texto.startsWith(desenhado.chopped(1)))
        visiveis = desenhado.size() - 1;

    qsizetype inicio = 0;
    QString trecho = desenhado;
    // With "abcdefgh" drawn as "abcd…", four characters are visible: "cd" is marked alone, "de"
    // gives "d…", and "gh" marks all that is drawn.
    if (pos + busca.size() <= visiveis) {
        inicio = pos;
        trecho = texto.mid(pos, busca.size());
    } else if (pos < visiveis) {
        inicio = pos;
        trecho = desenhado.mid(pos);
    }
    QRect r(esquerda + fm.horizontalAdvance(desenhado.left(inicio)) + 1, celula.top() + 1,
            fm.horizontalAdvance(trecho) + 1, celula.height() - 2);
    r.setRight(std::min(r.right(), celula.right()));
    // Nothing is left to mark when the match starts beyond the cell's right edge or the cell is
    // under 3 pixels high.
    if (r.width() <= 0 || r.height() <= 0)
        return std::nullopt;
    return DestaqueBusca{r, trecho};
}

void HighlightGridText(QPainter *painter, const QRect &celula, const QFont &fonte,
                       const DestaqueBusca &destaque)
{
    // Saved and restored so the clip, font and pen do not carry over to the next cell.
    painter->save();
    painter->setClipRect(celula);
    painter->fillRect(destaque.retangulo, QColor(0xC0, 0xDC, 0xC0)); // 12639424
    painter->setFont(fonte);
    painter->setPen(Qt::black);
    painter->drawText(destaque.retangulo, Qt::AlignLeft | Qt::AlignVCenter, destaque.trecho);
    painter->restore();
}
