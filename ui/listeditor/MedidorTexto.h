#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <vector>

// Text width as the sum of the characters' advances: one look-up per character, so fitting the
// columns of a million rows stays quick.
class MedidorTexto {
public:
    explicit MedidorTexto(const QFont &fonte);

    int largura(const QString &s);

private:
    int larguraDisposta(const QString &s) const;

    QFont m_fonte;
    QFontMetrics m_fm;
    std::vector<int> m_larguras;
};
