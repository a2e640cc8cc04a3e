#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The program update window: downloads the installer from the update server, shows the
// download's progress, checks the publisher's signature and hands over to the installer,
// which replaces the program, so the program then ends. Created once and hidden when closed.
// The download runs on the interface thread; the window stays alive through the message
// processing at each progress event, and the download cannot be cancelled.
class TfrmUpdateApps : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUpdateApps(QWidget *parent = nullptr);

    // The whole update: download, check, hand-over. A failure shows its message and leaves
    // the program running and no installer behind.
    void updateMure();
    // Downloads aURL into aDestino, created anew; throws ErroTarvimel.
    void baixarArquivo(const QString &aURL, const QString &aDestino);
    void zerarProgresso(const QString &titulo, const QString &status, qint64 maxAtual,
                        qint64 maxTotal, const QString &descricao);
    void setMaxTotal(qint64 valor);
    void stepTotal(qint64 valor);
    void setMaxAtual(qint64 valor);
    // Also shows the detail and processes pending window messages.
    void stepAtual(qint64 valor, const QString &descricao);
    // The data-received event of a download: bytes received so far and the announced size.
    void dadosRecebidos(qint64 recebidos, qint64 total);

    // What asks the program to end once the installer runs (by default, leaving the event loop).
    void definirEncerramento(std::function<void()> encerrar);

    QString gFileName;
    qint64 gMaxAtual = 0;

    QLabel *lbTitle;
    QLabel *lbStatus;
    QProgressBar *Gauge1;
    QProgressBar *Gauge2;
    QLabel *lbDescricao;
    QProgressBar *ActivityIndicator1;
    QPushButton *btnAcao;

public slots:
    // Esc and the close box: while a download runs the window cannot go away, it asks the
    // user to wait.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clicarAcao();
    bool baixando() const;
    // Deletes what a failed run left and tells the user.
    void falhar();

    std::function<void()> m_encerrar;
    bool m_rodando = false;
};
