#pragma once

#include <QList>
#include <QStringList>
#include <vector>

class ListGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The list editor's tool pages, each with its fields, its command button and "Voltar".
// montarPaginas builds them with their object names; the window wires the buttons to its
// commands. Only what stays inside one page is wired here: ticking every column, clearing the
// extractor's memo, the fields of the whole-column edit that show with the chosen action.
class PaginasFerramentasUi {
public:
    void montarPaginas(QStackedWidget *pgcLista);

    // The column naming page over the grid's columns: each one's example and title; the names
    // typed, one per column.
    void mostrarNomesColunas(const ListGrid &grid);
    QStringList nomesColunas() const;
    // The column deletion page: one unticked entry per column label; the ticked ones.
    void mostrarColunasEliminar(const QStringList &rotulos);
    std::vector<int> colunasEliminar() const;

    QWidget *tsDefinirColunas;
    QTableWidget *gridColunas;
    QPushButton *btnSalvarColunas;
    QWidget *tsEliminarColuna;
    QListWidget *lstEliminarColunas;
    QCheckBox *ckbMarcarTodas;
    QPushButton *btnAplicarEliminar;
    QWidget *tsSubstituir;
    QComboBox *cmbColunaSubstituir;
    QListWidget *lstAcoes;
    QLineEdit *edtBusca;
    QLineEdit *edtTexto;
    QPushButton *btnAplicarSubstituir;
    QWidget *tsRepetidos;
    QComboBox *cmbColunaRepetidos;
    QPushButton *btnAplicarRepetidos;
    QWidget *tsExclusao;
    QComboBox *cmbColunaExclusao;
    QPushButton *btnSelecionarArquivos;
    QWidget *tsOtimizacao;
    QLineEdit *edtMaximo;
    QPlainTextEdit *mmoTermos;
    QCheckBox *ckbGratuitos;
    QPushButton *btnOtimizar;
    QWidget *tsNomes;
    QComboBox *cmbColunaNomes;
    QRadioButton *rbDeixarEmBranco;
    QRadioButton *rbAmigavel;
    QPushButton *btnAplicarNomes;
    QWidget *tsGerarEmail;
    QComboBox *cmbColunaGerar;
    QPlainTextEdit *mmoPrefixos;
    QCheckBox *ckbPadrao;
    QPushButton *btnGerarEmails;
    QWidget *tsExtrator;
    QPlainTextEdit *mmoExtrator;
    QCheckBox *ckbBruto;
    QPushButton *btnRodarExtrator;
    // The "Voltar" button of every page.
    QList<QPushButton *> botoesVoltar;

private:
    void montarSubstituir(QStackedWidget *pgcLista);
    QPushButton *acaoEVoltar(QVBoxLayout *layout, const QString &nome, const QString &texto);
};
