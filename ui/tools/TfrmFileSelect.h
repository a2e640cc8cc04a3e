#pragma once

#include "tools/ListagemPasta.h"

#include <QDialog>
#include <QTreeWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The chooser's list: knows whether the mouse press that selected a row landed on the row's
// check box, so the box is toggled once, not twice.
class ListaArquivos : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;
    bool pressionouCaixa() const { return m_naCaixa; }

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool naCaixa(const QPoint &pos);
    bool m_naCaixa = false;
};

// The program's own file chooser: the entries of one folder with date and size, check boxes to
// take several files at once, a search box, an extension list and folder navigation. One
// instance lives for the whole run and remembers its folder. Results: "OK" 1, "Cancelar" 2.
class TfrmFileSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFileSelect(QWidget *parent = nullptr);

    // The chooser of the run: made on first use, destroyed when the program ends.
    static TfrmFileSelect &instancia();

    // Shows a folder; every navigation goes through here. A folder that cannot be read is
    // reported and leaves the list empty.
    void exibirArquivos(const QString &path, const QString &extension, bool multiSelect,
                        const QString &filtro);
    // Puts the list in the order of `ordem`.
    void ordenar();
    void clicarCabecalho(int coluna);
    // What "OK" hands back: the ticked rows (multi-choice) or the selected-file box.
    QString resultado() const;

    QString gPath;
    QString gExtension;
    QString gFiltro;
    bool gMultiSelect = true;
    OrdemLista ordem; // SortedColumn, Descending

    QLabel *lbTitulo;
    QLineEdit *edtBusca;
    QTimer *tmBusca;
    QLineEdit *edtPath;
    QPushButton *btnAlterarPasta;
    QPushButton *btnSubirPasta;
    QPushButton *btnAbrirLocal;
    QComboBox *cmbExtensao;
    ListaArquivos *lstArquivos;
    QLabel *lbSelecionado;
    QLineEdit *edtSelecionado;
    QPushButton *btnOk;
    QPushButton *btnCancelar;

protected:
    void reject() override;
    // Enter on a focused button presses it ("OK" confirms); elsewhere it does what the
    // focused control does with it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void aoSelecionar();
    void aoClicarDuasVezes(QTreeWidgetItem *item);
    void aoConfirmarPasta();
    void abrirLocal();
    void alterarPasta();

    bool m_caixas = true;
    int m_geracao = 0;
};

// Opens the chooser on the folder of its last use (the first time on aPath) with the given
// extension filter and search text. Empty when cancelled; in multi-choice mode the full paths
// of the ticked rows in list order, one per line (CR LF); otherwise the folder and the name in
// the selected-file box.
QString getFileSelect(const QString &aPath, const QString &aExtension, const QString &aFiltro,
                      bool multiselect);

// The system folder picker behind "Alterar pasta": the chosen folder, empty when cancelled.
// Tests replace it; an empty function restores the system's.
using SeletorPasta = std::function<QString(QWidget *parent, const QString &inicial)>;
void instalarSeletorPasta(SeletorPasta seletor);
