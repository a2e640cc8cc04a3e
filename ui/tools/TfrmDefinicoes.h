#pragma once

#include "tools/Definicoes.h"

#include <QDialog>
#include <QMap>
#include <memory>

class CLNegHttp;
class ListasFiltro;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class ServicoSync;
class TdtmPrincipal;

// "Definições de checagem": loads the five filter lists of the validation, counts the three
// collaborative tables, shows what is newer online and brings it home on request. Modeless
// and always on top; it frees itself when closed. The loading steps start when it is shown,
// one per tick of a 10 ms timer so the window paints between them.
class TfrmDefinicoes : public QDialog {
    Q_OBJECT
public:
    TfrmDefinicoes(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http, ListasFiltro &listas,
                   QWidget *parent = nullptr);
    ~TfrmDefinicoes() override;

    // Creates and shows a new window.
    static TfrmDefinicoes *abrir(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http,
                                 ListasFiltro &listas, QWidget *parent = nullptr);

    // The current loading step; 0 when idle.
    int gEtapa = 0;

    // Downloads and stores the rows whose marker shows, plus the row of that key.
    int atualizarDefinicao(const QString &nomeDefinicao);
    void checarDefinicoesOnline();

    Definicoes &definicoes() { return *m_def; }

    QLabel *lbTitle;
    // Shown when no update server is configured.
    QLabel *lbSemServidor;
    QTimer *tmCheck;
    QFrame *pnAtualizar;
    QLabel *lbDefinicao;
    QProgressBar *progressbar1;
    QProgressBar *progressbar2;
    QLabel *lbKb;
    QPushButton *btnAtualizar;
    QLabel *lbEsc;
    QPushButton *btnFechar;
    QPushButton *btnForcarAtualizacao;

public slots:
    // Esc and every other way of dismissing the dialog close it.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    class Retorno;
    struct Linha {
        QLabel *legenda = nullptr;
        QLabel *carregando = nullptr;
        QLabel *feito = nullptr;
        QLabel *qtd = nullptr;
        QLabel *semColaboracao = nullptr;
        QFrame *marcador = nullptr;
        QLabel *data = nullptr;
    };

    void passo();
    void executarEtapa(int etapa);
    void mostrarEstado();
    void atualizarClicado();
    void forcarClicado();
    void ocupar(bool ocupado);

    TdtmPrincipal &m_dtm;
    ServicoSync &m_sync;
    std::unique_ptr<Definicoes> m_def;
    QMap<LinhaDefinicao, Linha> m_linhas;
    bool m_ocupado = false;
    bool m_fecharDepois = false;
    bool m_iniciado = false;
};
