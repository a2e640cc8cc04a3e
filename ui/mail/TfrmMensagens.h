#pragma once

#include "mail/ChecagemRetornos.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class ServicoSync;
class TdtmPrincipal;

// "Checagem de e-mails": runs bounce harvesting over the mail accounts, by hand or on a timer,
// with a coloured log; shows and edits the user's part of the negative base; holds the
// harvesting options and deletion rules; builds unsubscribe links. Lives as long as the
// program; closing only hides it.
class TfrmMensagens : public QWidget, private PainelVarredura {
    Q_OBJECT
public:
    TfrmMensagens(TdtmPrincipal &dtm, ServicoSync &sync, QWidget *parent = nullptr);
    ~TfrmMensagens() override;

    // What opens the accounts window and the data view; their buttons are disabled until set.
    void setAbrirContas(std::function<void()> abrir);
    using FuncaoDataView =
        std::function<void(const QStringList &titulos, const QList<QStringList> &linhas)>;
    void setAbrirDataView(FuncaoDataView abrir);

    // Shows the window and brings it to the front.
    void abrir();

    void btnChecarClick();
    void executarValidacao();
    void salvarConfigs(bool silencioso);
    void setLogGeral(const QString &mensagem, CorLog cor);
    void atualizarDadosEmails();
    // The query behind the negative-base grid.
    QString sqlGrid() const;
    ChecagemRetornos &checagem() { return m_checagem; }

    QDateTime gLastCheck;

    // Top bar.
    QPushButton *btnChecar;
    QPushButton *btnCancelar;
    QCheckBox *ckbForcar;
    QToolButton *btnAjudaForcar;
    QProgressBar *pbProgresso;
    QLabel *lbSync;
    QLabel *pnTrabalhando;
    QPushButton *btnFechar;
    QTabWidget *pgcMain;
    // Page "Base negativa de e-mails".
    QLabel *lbSeu;
    QLabel *lbOnline;
    QLabel *lbTotalContas;
    QToolButton *btnAjudaBase;
    QPushButton *btnConfigurarContas;
    QPushButton *btnApagarTudo;
    QCheckBox *ckbPermanentes;
    QCheckBox *ckbRelativos;
    QCheckBox *ckbDescadastrados;
    QToolButton *btnAjudaFiltros;
    QLineEdit *edtPesquisa;
    QTableWidget *gridEmails;
    QPushButton *btnExcluir;
    QPushButton *btnNovoDescadastramento;
    QPushButton *btnSalvar;
    QCheckBox *ckbGridRolar;
    QListWidget *lstLog;
    // Page "Configurações".
    QComboBox *cmbTempo;
    QLineEdit *edtMaximoMsg;
    QComboBox *cmbDias;
    QCheckBox *ckbApagar;
    QPushButton *btnSalvarConfiguracoes;
    QPlainTextEdit *mmoAssuntos;
    QPlainTextEdit *mmoCorpo;
    // Page "Descadastramentos".
    QLineEdit *edtEmail;
    QPlainTextEdit *mmoOpcao1;
    QLineEdit *edtOpcao2;
    QToolButton *btnAjudaDescadastramento;

    QTimer *tmAutoCheck;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // PainelVarredura
    void log(const QString &texto, CorLog cor) override { setLogGeral(texto, cor); }
    void iniciarVarredura(int maximo) override;
    void avancar() override;
    void terminarVarredura() override;
    void baseNegativaAtualizada() override;
    void mostrarLbSync(bool visivel) override;

    void carregarConfigs();
    QList<int> tiposFiltrados() const;
    void abrirGrid();
    void excluirSelecionado();
    void apagarTudo();
    void novoDescadastramento();
    // The grid as it shows, sorted as it is, for the data view.
    void abrirNoDataView();
    void pesquisar();
    void ordenarPor(int coluna);
    void atualizarTextosDescadastramento();
    void autoCheck();

    TdtmPrincipal &m_dtm;
    ServicoSync &m_sync;
    ChecagemRetornos m_checagem;
    std::function<void()> m_abrirContas;
    FuncaoDataView m_abrirDataView;
    int m_colunaOrdem = -1;
    bool m_ordemDescendente = false;
};
