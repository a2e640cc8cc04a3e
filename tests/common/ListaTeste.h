#pragma once

#include "base/ListGrid.h"

#include <QStringList>
#include <algorithm>
#include <initializer_list>

// Fills the grid with rows written "a|b" (row 0 first, the titles); the grid grows to the widest.
inline void preencherLinhas(ListGrid &g, std::initializer_list<const char *> linhas)
{
    g.clear();
    int r = 0;
    for (const char *l : linhas) {
        const QStringList cells = QString::fromUtf8(l).split(u'|');
        g.setColCount(std::max(g.colCount(), int(cells.size())));
        if (r >= g.rowCount())
            g.appendRow();
        g.setRow(r++, cells);
    }
}

// A list of `n` rows (name, address) in a grid: every 10th address has a syntax error, every
// 7th repeats the address of row 1, the rest are distinct and valid (written with capitals and
// blanks around them, which normalisation removes).
inline void lista(ListGrid &g, int n)
{
    ListGrid::BatchUpdate lote(g);
    g.clear();
    g.setColCount(2);
    g.setRowCount(n + 1);
    g.setCell(0, 0, QStringLiteral("nome"));
    g.setCell(0, 1, QStringLiteral("contato"));
    for (int i = 1; i <= n; ++i) {
        QString email = QStringLiteral(" Pessoa%1@Empresa.com.br ").arg(i);
        if (i % 10 == 0)
            email = QStringLiteral("pessoa%1@@empresa.com.br").arg(i);
        else if (i % 7 == 0)
            email = QStringLiteral("pessoa1@empresa.com.br");
        g.setRow(i, {QStringLiteral("Nome %1").arg(i), email});
    }
}

// What lista() sends where.
struct Esperado {
    int validos = 0, sintaxe = 0, repetidos = 0;
};

inline Esperado esperadoDe(int n)
{
    Esperado e;
    for (int i = 1; i <= n; ++i) {
        if (i % 10 == 0)
            ++e.sintaxe;
        else if (i % 7 == 0)
            ++e.repetidos;
        else
            ++e.validos;
    }
    return e;
}
