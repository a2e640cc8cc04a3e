#pragma once

#include "mail/NegConta.h"
#include "storage/CLContas.h"
#include "tester/CLSondrel.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class ModeloContas;
class TdtmPrincipal;

// "Contas de e-mail cadastradas": the mail accounts the bounce check reads. Lists them, adds,
// edits, activates and deletes them, fills in the settings of well-known providers, tests the
// login and can start the account tester to find the settings by itself. Created once at
// start-up and only hidden when closed.
class TfrmContas : public QWidget {
    Q_OBJECT
public:
    explicit TfrmContas(TdtmPrincipal &dtm, QWidget *parent = nullptr);
    ~TfrmContas() override;

    // Shows the window and brings it to the front (the buttons and links that open it).
    void mostrar();

    // The pages.
    enum Pagina { PaginaContas = 0, PaginaDetalhes = 1, PaginaAvancadas = 2 };
    int paginaAtual() const;

    // Buttons and timers of the window, by what they do.
    void novaConta();
    void excluirConta();
    void cancelar();
    void avancar();
    void salvarConta();
    void testarConta();
    void tentarConfigurar();
    void configurarAutomaticamente();
    void tmConfigTimer();
    // Loads the selected account of the list into the fields.
    void carregarSelecionada();
    // Reads the account list again, keeping the selected account.
    void recarregar();
    // Number of accounts in the list.
    int qtdContas() const;
    // Selects the account of that row of the list, as a click does.
    void selecionarLinha(int linha);

    int gMode = 0;
    NegConta gNegConta;
    CLSondrel gSondrel;

    // Header.
    QLabel *lbTitulo;
    QLabel *lbSubtitulo;
    QPushButton *btnAjuda;
    QPushButton *btnFechar;
    QTabWidget *pgcContas;
    // "Contas cadastradas".
    QTableView *gridContas;
    QPushButton *btnNovaConta;
    QPushButton *btnExcluirConta;
    QCheckBox *ckbMostrarSenhas;
    // "Detalhes".
    QLineEdit *edtEmail;
    QLineEdit *edtSenha;
    QCheckBox *ckbContaAtiva;
    QPushButton *btnAvancar;
    QPushButton *btnCancelar;
    // "Configurações avançadas".
    QLineEdit *edtImapServidor;
    QLineEdit *edtImapPorta;
    QLineEdit *edtImapUsuario;
    QComboBox *cmbImapUsarTLS;
    QCheckBox *ckbMostrarAvancadas;
    QFrame *pnAvancadas;
    QComboBox *cmbImapTipoAutenticacao;
    QComboBox *cmbImapVersaoIP;
    QComboBox *cmbImapModoSSL;
    QComboBox *cmbImapMetodoSSL;
    QPushButton *btnConfigurarAuto;
    QPushButton *btnSalvar;
    QPushButton *btnTestar;
    QLabel *shpMarcador;
    QTimer *tmConfig;
    QTimer *tmMarcador;

signals:
    // The window was closed: the account list of other windows should be read again.
    void fechada();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void irPara(int pagina);
    void paginaMudou(int pagina);
    void clicarGrid(const QModelIndex &indice);
    // Selects that row of the grid without the effects of a click; its index.
    QModelIndex marcarLinha(int linha);
    void mudarAtiva(qint64 id, bool ativa);
    void sairDaInsercao();
    std::optional<qint64> idSelecionado() const;
    void piscarMarcador();
    void atualizarMarcador();
    // The marker blinks on the advanced page while a basic setting is missing.
    bool marcadorAtivo() const;

    TdtmPrincipal &m_dtm;
    ModeloContas *m_modelo;
    bool m_mudandoPagina = false;
    bool m_recarregando = false;
};
