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
    // (over a file of that name) and opens nothing. The rows go to the file as they are written
    // (the library's constant-memory mode), so the title row is formatted as it is written. A
    // cancel keeps the rows written so far, without the column fitting, in the saved workbook.
    // The workbook gets the mode the text exports get; hidden workbooks that an export killed
    // half way left in the folder are removed. The path written; empty when
    // nothing was (reported, naming the file; no file is left behind).
    QString exportGridToExcel(const ListGrid &grid, const QString &destino = {});

    // "planilha dd-MM-yyyy HH_mm_ss.xlsx" in the export folder, numbered when that name is taken.
    static QString caminhoNovaPlanilha();
    // A cell's text as the sheet holds it.
    static QString textoDaCelula(const QString &texto);
    // The text as the workbook's XML must carry it for a reader to get it back exactly: a cell
    // is text with "_xHHHH_" standing for character HHHH, so the "_" that begins such a
    // sequence in the text itself is written "_x005F_", and NUL, which the library only takes
    // as the end of a C string, "_x0000_" (it escapes the other control characters itself).
    static QString escaparParaPlanilha(const QString &texto);
};
