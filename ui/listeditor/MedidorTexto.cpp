#include "MedidorTexto.h"

#include <QTextLayout>
#include <QtMath>

MedidorTexto::MedidorTexto(const QFont &fonte)
    : m_fonte(fonte), m_fm(fonte), m_larguras(0x10000, -1)
{
}

int MedidorTexto::largura(const QString &s)
{
    int total = 0;
    for (const QChar ch : s) {
        // A tab jumps to the next tab stop and a surrogate pair is one glyph: such a text is
        // laid out as the grid paints it.
        if (ch.isSurrogate() || ch == u'\t')
            return larguraDisposta(s);
        int &l = m_larguras[ch.unicode()];
        if (l < 0)
            l = m_fm.horizontalAdvance(ch);
        total += l;
    }
    return total;
}

int MedidorTexto::larguraDisposta(const QString &s) const
{
    QTextLayout disposicao(s, m_fonte);
    disposicao.beginLayout();
    const QTextLine linha = disposicao.createLine();
    disposicao.endLayout();
    return qCeil(linha.naturalTextWidth());
}
