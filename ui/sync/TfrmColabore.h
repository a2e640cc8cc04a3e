#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
class ServicoSync;

// "Autorização para colaboração": where the user switches data sharing on or off. Modeless,
// always on top; frees itself when closed, also on Esc. Exactly one of the two status panels
// shows, chosen by the current consent, and the window is as tall as what it shows.
class TfrmColabore : public QWidget {
    Q_OBJECT
public:
    explicit TfrmColabore(ServicoSync &sync, QWidget *parent = nullptr);

    // Creates and shows a new window.
    static TfrmColabore *abrir(ServicoSync &sync);

    // The links "(sem colaboração) - alterar" of other windows: on close, each one that still
    // exists is shown exactly when sharing is off.
    static void registrarLinkSemColaboracao(QWidget *link);
    static void atualizarLinksSemColaboracao(bool compartilha);

    QLabel *lbTitulo;
    QLabel *lbExplicacao;
    QPushButton *btnMaisInformacoes;
    QFrame *pnAtivado;
    QLabel *lbStatusAtivado;
    QLabel *lbTextoAtivado;
    QPushButton *btnDesativar;
    QFrame *pnDesativado;
    QLabel *lbStatusDesativado;
    QLabel *lbTextoDesativado;
    QPushButton *btnAtivar;
    QPushButton *btnFechar;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void mostrarPainel();
    void alterar(bool desejo);

    ServicoSync &m_sync;
};
