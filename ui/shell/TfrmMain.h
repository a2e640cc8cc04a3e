#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class CLNegHttp;
class QPushButton;
class QTextBrowser;
class ServicoSync;
class TdtmPrincipal;
class TfrmSplash;
class TfrmUpdateApps;

// The launcher: the program's main window. On its first show it fetches the release notes,
// checks the published builds, opens the database and hides the splash; then it opens the
// main workspace or ends the program.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    // `criarEspaco` makes the main workspace (it shows the launcher again when it closes).
    TfrmMain(TdtmPrincipal &dtm, TfrmSplash *splash,
             std::function<QWidget *(TfrmMain *)> criarEspaco, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // "Abrir o tarvimel".
    void abrirEspaco();
    // "Sair": asks, closes the database and ends the program.
    void sair();
    // The start-up work of the first show; later shows do nothing.
    void iniciar();

    QWidget *espaco() const { return m_espaco; }
    TdtmPrincipal &dtm() { return m_dtm; }
    // The collaboration client and its HTTP layer live as long as the launcher.
    CLNegHttp &http() { return *m_http; }
    ServicoSync &sync() { return *m_sync; }
    // The update window, run from the update panel.
    TfrmUpdateApps &frmUpdateApps() { return *m_frmUpdateApps; }
    bool gJaRodou = false;

    QPushButton *btnWhatsapp;
    QPushButton *SpeedButton4;
    QPushButton *btnSair;
    QPushButton *pnUpdate;
    QTextBrowser *WebBrowser1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TdtmPrincipal &m_dtm;
    TfrmSplash *m_splash;
    std::function<QWidget *(TfrmMain *)> m_criarEspaco;
    std::unique_ptr<CLNegHttp> m_http;
    std::unique_ptr<ServicoSync> m_sync;
    std::unique_ptr<TfrmUpdateApps> m_frmUpdateApps;
    QPointer<QWidget> m_espaco;
};
