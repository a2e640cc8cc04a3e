#pragma once

#include "shell/ValidacaoGrid.h"
#include "validation/FilterChain.h"
#include "validation/ListasFiltro.h"
#include "validation/TesteMxDominio.h"
#include "validation/ValidacaoEmpirica.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class ServicoSync;
class TdtmPrincipal;
class TfrmLista;

// "Filtros de validação": the switches of the filters, the counters, and the run over the
// list editor's main grid. Stays on top; closing hides it (the workspace owns it).
class TfrmTarvimel : public QDialog {
    Q_OBJECT
public:
    TfrmTarvimel(TdtmPrincipal &dtm, ServicoSync &sync, TfrmLista &lista,
                 QWidget *parent = nullptr);
    ~TfrmTarvimel() override;

    // The five filter lists, loaded by the definitions window.
    ListasFiltro &listas() { return m_listas; }
    // The custom-rule list has been loaded.
    bool listasExistem() const { return m_listas.carregadas(); }
    // Loads the lists nothing has loaded yet (the definitions window loads them when it runs,
    // and may be closed halfway): a run never depends on the order the windows came up in.
    void carregarListasSeFaltarem();
    // The chain with the switches, counters, duplicate memory, lists, MX test and negative base.
    FilterChain &chain();
    TesteMxDominio &testeMx() { return m_testeMx; }
    ValidacaoGrid &validacao() { return m_validacao; }

    // "Iniciar validação".
    void executarValidacao();
    void zerarContadores();
    // A run is going (gRodando).
    bool rodando() const { return m_rodando; }
    // Shows the window as the counter board of a bulk run: counters reset, "Total de
    // e-mails:" undefined, start disabled, progress bar hidden.
    void prepararQuadroEmMassa();

    // "(sem colaboração) - alterar": the workspace's "Colaboração de dados".
    std::function<void()> abrirColaboracao;
    // The accounts and messages windows; while not set, their links and icon are hidden.
    std::function<void()> abrirContas, abrirMensagens;
    // Closes the definitions window when this one shows.
    std::function<void()> fecharDefinicoes;

    QLabel *lbTitulo;
    QPushButton *btnValidar;
    QProgressBar *ProgressBar1;
    QPushButton *btnCancelar;

    QCheckBox *ckbRepetidos;
    QCheckBox *ckbSintaxe;
    QCheckBox *ckbRegras;
    QCheckBox *ckbArmadilhas;
    QCheckBox *ckbInternacional;
    QCheckBox *ckbEmpirico;
    QCheckBox *ckbNomesRaros;
    QCheckBox *ckbTesteMX;
    QCheckBox *ckbEmailsInvalidos;

    QToolButton *btnEditarRegras;
    QToolButton *btnEditarPaises;
    QToolButton *btnEditarNomesRaros;
    QToolButton *btnMensagens;
    QLabel *lbColabora;
    QLabel *lbColabora2;
    QLabel *lbConfigurarContas;
    QLabel *lbAtualizarRetorno;
    QLabel *lbSync;

    // The label that shows a counter (lbTotalFinal, lbRepetidos...).
    QLabel *rotulo(Contador c) const { return m_rotulos[std::size_t(c)]; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class MontagemTarvimel;

    void ligarBotoes();
    void ligarChaves();
    // "Fechar" / "Cancelar".
    void fecharOuCancelar();
    void atualizarLinks();
    void mostrarResultados();

    TdtmPrincipal &m_dtm;
    ServicoSync &m_sync;
    TfrmLista &m_lista;

    ListasFiltro m_listas;
    ValidacaoEmpirica m_empirica;
    TesteMxDominio m_testeMx;
    FilterChain m_chain;
    ValidacaoGrid m_validacao;

    std::array<QLabel *, kQtdContadores> m_rotulos{};
    bool m_rodando = false;
    // The window was asked to close during a run: it closes when the run has ended.
    bool m_fecharAoTerminar = false;
};
