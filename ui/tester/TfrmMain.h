#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>

class ClThSondrel;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace sondrel {

// The account tester's window: waits for a request file, shows the address being tested and the
// coloured log of every attempt, and answers through the response file. Closing it ends the
// program.
class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // One log line: date and time, " - ", the text, in its colour (0xRRGGBB; 0 = the list's
    // own colour).
    void setLogGeral(const QString &texto, quint32 cor);
    // Polls the request file (the timer's work).
    void readInput();
    void processarTeste();
    // The server the user knows for the account; empty when not.
    QString getServidorImap();
    // "Fechar".
    void fecharClick();

    // A test is under way (started and not finished).
    bool testando() const;

    QLabel *lbTitulo;
    QLabel *lbTexto;
    QLabel *lbEmail;
    QListWidget *lstLog;
    QPushButton *btnFechar;
    QTimer *tmListen;

    bool gTerminou = false;
    bool gParar = false;
    QString gInputEmail;
    QString gInputsenha;
    QString gInputTipoTeste;
    QStringList gInputInfo;

signals:
    // The window closed for good: the program ends.
    void encerrado();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void encerrar();

    std::unique_ptr<ClThSondrel> m_th;
    bool m_encerrando = false;
};

} // namespace sondrel
