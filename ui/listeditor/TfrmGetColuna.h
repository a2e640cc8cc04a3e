#pragma once

#include <QDialog>

class ListGrid;
class QComboBox;
class QLabel;
class QPushButton;

// "Selecionar uma coluna": asks which column of a grid holds the addresses, when the
// validation cannot tell by itself.
class TfrmGetColuna : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGetColuna(const ListGrid &grid, QWidget *parent = nullptr);

    // Shows the chooser modally over the grid's columns; the chosen column, or -1 when the
    // user left "Selecione uma coluna" or cancelled.
    static int escolherColuna(const ListGrid &grid, QWidget *parent = nullptr);

    // Fills the list from the grid and preselects its first entry.
    void povoarColunas();
    // The column of the selected entry; -1 for the first entry.
    int colunaEscolhida() const;

    QLabel *lbColuna;
    QComboBox *cmbColunas;
    QPushButton *btnOk;
    QPushButton *btnCancelar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    const ListGrid &m_grid;
};
