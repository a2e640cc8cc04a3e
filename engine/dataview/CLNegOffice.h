#pragma once

#include <QString>

class ListGrid;

// Writes a table into a new spreadsheet workbook (.xlsx): grid row r becomes sheet row r + 1,
// grid column c sheet column c + 1, line breaks inside a cell become blanks, every written
// cell has a thin continuous border, and the title row is bold on light grey with the columns
// fitted to their content. Holds no state.
class CLNegOffice {
public:
    // Writes the workbook into "dados/arquivos" under a name made from the date and time and
    // opens it with the desktop's program for it; or, when `destino` is given, writes it there
    // (over a file of that name) and opens nothing. A cancel keeps the rows written so far,
    // without the title formatting, in the saved workbook. The path written; empty when
    // nothing was (reported, naming the file; no file is left behind).
    QString exportGridToExcel(const ListGrid &grid, const QString &destino = {});

    // "planilha dd-MM-yyyy HH_mm_ss.xlsx" in the export folder, numbered when that name is taken.
    static QString caminhoNovaPlanilha();
    // A cell's text as the sheet holds it.
    static QString textoDaCelula(const QString &texto);
};
