/*
 * Runs the program's start-up from a launcher window and then hands over to the workspace. The
 * first show queues iniciar, which works once the event loop is running; it reports its steps on
 * the splash, and at its end enables the button that leads to abrirEspaco. The flag gJaRodou marks
 * the start-up as run, and both showEvent and iniciar test it. The workspace is created on first
 * use by the function passed to the constructor.
 */
#include "TfrmMain.h"

#include "Janelas.h"
#include "TfrmSplash.h"
#include "base/Ambiente.h"
#include "base/EnderecosWeb.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "net/CLNegHttp.h"
#include "shell/VerificacaoBuild.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "tools/TfrmUpdateApps.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

// Members are initialised in the order the header declares them, so m_http has to stay ahead of
// m_sync, which is built on it; on destruction m_sync goes first.
TfrmMain::TfrmMain(TdtmPrincipal &dtm, TfrmSplash *splash,
                   std::function<QWidget *(TfrmMain *)> criarEspaco, QWidget *parent)
    : QWidget(parent), m_dtm(dtm), m_splash(splash), m_criarEspaco(std::move(criarEspaco)),
      m_http(std::make_unique<CLNegHttp>()), m_sync(std::make_unique<ServicoSync>(dtm, *m_http)),
      m_frmUpdateApps(std::make_unique<TfrmUpdateApps>())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Tarvimel - Validação avançada de e-mails"));

    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenExternalLinks(true);

    btnWhatsapp = new QPushButton(QStringLiteral("Abrir o tarvimel"), this);
    btnWhatsapp->setObjectName(QStringLiteral("btnWhatsapp"));
    SpeedButton4 = new QPushButton(QStringLiteral("Tutoriais"), this);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    for (QPushButton *b : {btnWhatsapp, SpeedButton4, btnSair}) {
        b->setFlat(true);
        b->setMinimumHeight(40);
    }
    pnUpdate = new QPushButton(
        QStringLiteral("Há uma nova versão do Tarvimel disponível. Clique aqui para atualizar"),
        this);
    pnUpdate->setObjectName(QStringLiteral("pnUpdate"));
    pnUpdate->setStyleSheet(QStringLiteral("background: #ffe08a; padding: 8px;"));
    pnUpdate->setVisible(false);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnWhatsapp);
    botoes->addWidget(SpeedButton4);
    botoes->addStretch(1);
    botoes->addWidget(btnSair);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(botoes);
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(pnUpdate);
    resize(900, 600);
    mostrarFocoDosBotoesPlanos(this);

    // The start-up work pumps messages while the database is still closed; a workspace opened
    // then would validate without the database.
    btnWhatsapp->setEnabled(false);
    connect(btnWhatsapp, &QPushButton::clicked, this, &TfrmMain::abrirEspaco);
    connect(btnSair, &QPushButton::clicked, this, &TfrmMain::sair);
    connect(SpeedButton4, &QPushButton::clicked, this, [] {
        abrirEnderecoDoAjuste(QStringLiteral("web"), QStringLiteral("tutoriais"),
                              QStringLiteral("Tutoriais"));
    });
    connect(pnUpdate, &QPushButton::clicked, this, [this] {
        if (perguntar(QStringLiteral(
                "Deseja efetuar a atualização do Tarvimel agora? (recomendado)")) == mrYes)
            m_frmUpdateApps->updateMure();
    });

    // The folders are created before iniciar opens the database; mkpath also succeeds when they
    // are already there.
    QDir pasta(pastaPrograma());
    pasta.mkpath(QStringLiteral("dados"));
    pasta.mkpath(QStringLiteral("dados/listas"));
}

// If the workspace is a child of this window, Qt would otherwise delete it in the base destructor,
// after m_sync and m_http are gone. When it was never opened the pointer is null and the delete
// does nothing.
TfrmMain::~TfrmMain()
{
    // The workspace works with the collaboration client; it goes first.
    delete m_espaco;
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (gJaRodou)
        return;
    centralizarNaTela(this);
    // Queued with a zero delay, so the show completes before the long work begins.
    QTimer::singleShot(0, this, &TfrmMain::iniciar);
}

void TfrmMain::iniciar()
{
    if (gJaRodou)
        return;
    // Set before the work, not after: the steps below pump messages, and a second call arriving
    // meanwhile has to return at once.
    gJaRodou = true;
    auto passo = [this](const QString &texto) {
        if (m_splash)
            m_splash->setPasso(texto);
    };

    WebBrowser1->setHtml(notasDaVersao());

    passo(QStringLiteral("Verificando se há atualização..."));
    const ResultadoBuild build = verificarBuild();
    if (build.novaVersao)
        pnUpdate->setVisible(true);
    if (build.desabilitada) {
        exibirErro(mensagemBuildDesabilitada());
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    passo(QString());

    passo(QStringLiteral("Abrindo o banco de dados..."));
    try {
        m_dtm.abrirBD();
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
    }
    if (m_splash)
        m_splash->hide();
    btnWhatsapp->setEnabled(true);
}

void TfrmMain::abrirEspaco()
{
    QCoreApplication::processEvents();
    hide();
    if (m_splash)
        m_splash->hide();
    // m_espaco is a QPointer and turns null if the workspace is destroyed, so the next opening
    // creates a new one; otherwise the same one is shown again.
    if (!m_espaco && m_criarEspaco)
        m_espaco = m_criarEspaco(this);
    if (m_espaco)
        m_espaco->show();
}

void TfrmMain::sair()
{
    // Only mrYes goes on; any other result leaves the program running.
    if (perguntar(QStringLiteral("Deseja encerrar o Tarvimel?")) != mrYes)
        return;
    m_dtm.fecharBD();
    QCoreApplication::quit();
}
