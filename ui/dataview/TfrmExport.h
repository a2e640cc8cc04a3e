#pragma once

#include "dataview/ExportacaoTexto.h"
#include "dataview/VisaoDados.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;

// The data view ("Exportação"): shows a table handed over by another window or read from a
// text file, cleans it up and saves it as text, HTML or a spreadsheet, or lists it as tab
// text. Each opening is a window of its own, with its own task-bar button, freed when closed.
class TfrmExport : public QWidget {
    Q_OBJECT
public:
    TfrmExport();
    ~TfrmExport() override;

    VisaoDados &visao() { return m_visao; }
    ListGrid &grid() { return m_visao.gridDados; }

    // The whole source grid, or only the block when one is given.
    void carregarGrid(const ListGrid &origem,
                      const std::optional<VisaoDados::Bloco> &selecao = std::nullopt);
    void exibirDataset(const TdtmPrincipal::ResultadoConsulta &dados,
                       const QList<TdtmPrincipal::CampoExibicao> &campos);

    // The commands of the data page.
    void btnAbrirClick();
    void saveToText(const QString &alvo, bool silencioso = false);
    void saveToHtml(const QString &alvo, bool silencioso = false);
    void getGridText();
    void salvarParaExcel();
    void AutoSizeGrid();
    // A click on a column title.
    void ordenarColuna(int coluna);
    void copiarDadosColuna(int coluna);
    void showStatus();

    // The column pages.
    void abrirExcluirColunas();
    void excluirColunasSelecionadas();
    void abrirUtilitarios(int coluna = -1);
    void voltarParaDados();

    // The file dialogs (tests replace them): the chosen path(s); empty when cancelled.
    std::function<QString(QWidget *pai, const QString &pasta, const QString &filtro,
                          const QString &extensao)>
        dialogoSalvar;
    std::function<QStringList(QWidget *pai, const QString &pasta, const QString &filtro)>
        dialogoAbrir;

    QStackedWidget *pgcExport;
    QWidget *tsDados;
    QWidget *tsExcluirColunas;
    QWidget *tsUtilitarios;
    QTableView *gridDados;
    QPushButton *btnExcel;
    QPushButton *btnTexto;
    QPushButton *btnHtml;
    QPushButton *btnExibirTexto;
    QPushButton *btnExcluirColunas;
    QPushButton *btnUtilitarios;
    QPushButton *btnAbrir;
    QPushButton *btnFechar;
    QLabel *lbPosicao;
    QLabel *lbQuantidade;
    QTimer *tmStatus;
    QMenu *pmTitulo;

    QListWidget *lstColunas;
    QCheckBox *ckbSelecionarTodas;
    QPushButton *btnExcluirSelecionadas;
    QPushButton *btnCancelarColunas;

    QComboBox *cmbColuna;
    QPushButton *btnExcluirVazias;
    QPushButton *btnEliminarRepetidos;
    QLineEdit *edtSubstituir;
    QLineEdit *edtPor;
    QPushButton *btnSubstituir;
    QPushButton *btnVoltar;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void salvar(FormatoExportacao formato, const QString &alvo, bool silencioso);
    // Runs a long operation with the window out of the user's hands and the grid hidden.
    void trabalhar(const std::function<void()> &operacao);
    void aplicarLarguras();

    VisaoDados m_visao;
    // The column whose title opened the title menu.
    int m_colunaTitulo = -1;
};
