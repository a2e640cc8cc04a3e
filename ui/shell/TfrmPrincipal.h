#pragma once

#include "extraction/TdtmExtrator.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class CLNegHttp;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;
class ServicoSync;
class TdtmPrincipal;
class TfrmDefinicoes;
class TfrmLista;
class TfrmTarvimel;

// The main workspace: the list editor on its first page, the bulk validation of big files on
// the second, the settings on the third, and the validation window, created hidden, for both
// kinds of run. A new one is made at each opening; closing it destroys it and brings the
// launcher back.
class TfrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    TfrmPrincipal(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http,
                  QWidget *launcher = nullptr);
    ~TfrmPrincipal() override;

    TfrmLista *frmLista() const { return formDestinatarios; }
    TfrmTarvimel *frmTarvimel() const { return m_tarvimel; }

    // "Validar e-mails".
    void abrirValidacao();
    // Opens a new definitions window, which loads the filter lists of the validation window.
    TfrmDefinicoes *abrirDefinicoes();
    // The definitions windows of this workspace still open.
    QList<TfrmDefinicoes *> janelasDefinicoes() const;
    // The start check, two seconds after the workspace opens.
    void verificacaoInicial();
    // "Manutenção no banco de dados".
    void manutencaoBanco();
    // Files dropped on the window.
    void soltarArquivos(const QStringList &caminhos);
    // Lays the highlight over a button.
    void showDestaque(QWidget *botao);

    // The bulk page.
    void abrirArquivosMassa();
    void adicionarArquivoMassa(const QString &caminho);
    void excluirArquivosMassa();
    QStringList arquivosMassa() const;
    void iniciarValidacaoMassa();
    bool validandoMassa() const { return m_emMassa; }

    // What opens the messages and the accounts windows, given by whoever creates them; until
    // then their buttons are disabled and the validation window hides its links to them.
    void setAbrirMensagens(std::function<void()> abrir);
    void setAbrirContas(std::function<void()> abrir);

    // Top bar.
    QPushButton *imgLogo;
    QPushButton *btnTutoriais;
    QMenu *pmTutoriais;
    // Button bar.
    QPushButton *btnValidarEmails;
    QPushButton *btnConfiguracoes;
    QPushButton *btnDefinicoes;
    QFrame *shpDestaque;
    // Left column.
    QPushButton *btnClassico;
    QPushButton *btnGrandes;
    QButtonGroup *grpModo;
    // Pages.
    QTabWidget *pgcMain;
    QWidget *tsLista;
    QWidget *pnFrmLista;
    TfrmLista *formDestinatarios;
    QWidget *tsValidacao;
    QWidget *tsConfiguracoes;
    // Bulk page.
    QLabel *lbTituloMassa;
    QPushButton *btnAjudaMassa;
    QLabel *lbDicaArquivos;
    QTreeWidget *lstFiles;
    QPushButton *btnAbrirArquivos;
    QPushButton *btnExcluir;
    QPushButton *btnIniciarMassa;
    // Settings page.
    QPushButton *btnBaixarErros;
    QPushButton *btnConfigurarContas;
    QPushButton *btnManutencao;
    QPushButton *btnColaboracao;
    QCheckBox *ckbVerificarDefinicoes;
    QPushButton *btnVoltar;
    // Bottom bar.
    QPushButton *btnFechar;

    QTimer *tmInicio;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void irParaPagina(int pagina);
    void posicionarDestaque();
    bool rodando() const;

    TdtmPrincipal &m_dtm;
    ServicoSync &m_sync;
    CLNegHttp &m_http;
    QPointer<QWidget> m_launcher;
    TfrmTarvimel *m_tarvimel = nullptr;
    TdtmExtrator m_extrator;
    std::function<void()> m_abrirMensagens;
    std::function<void()> m_abrirContas;
    QPointer<QWidget> m_destacado;
    bool m_mostrado = false;
    bool m_emMassa = false;
};
