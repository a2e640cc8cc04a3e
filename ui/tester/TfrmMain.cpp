/*
 * Polls for a request file once a second and runs the mail account test it asks for on a worker
 * thread, while the window shows the log. readInput fetches a request and processarTeste starts
 * the thread with callbacks that lead back to this window. m_th and gTerminou together tell
 * whether a test is under way, and both the button and the title bar go by that before they close
 * anything. encerrar is the way out that asks no question, used by a close request and by the
 * thread's own callback.
 */
#include "TfrmMain.h"

#include "base/Erro.h"
#include "base/Mensagens.h"
#include "tester/CLSondrel.h"
#include "tester/ClThSondrel.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace sondrel {

TfrmMain::TfrmMain(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QStringLiteral("Velqor Teste de e-mail"));
    resize(780, 460);

    auto *cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("pnCabecalho"));
    // A plain child widget paints no background of its own; without this the white palette set
    // below would not show.
    cabecalho->setAutoFillBackground(true);
    QPalette p = cabecalho->palette();
    p.setColor(QPalette::Window, Qt::white);
    cabecalho->setPalette(p);
    lbTitulo = new QLabel(QStringLiteral("Configuração de e-mail"), cabecalho);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont f = lbTitulo->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    lbTitulo->setFont(f);
    lbTexto = new QLabel(
        QStringLiteral("Este sistema tentará encontrar as configurações da seguinte conta de "
                       "e-mail:"),
        cabecalho);
    lbTexto->setObjectName(QStringLiteral("lbTexto"));
    lbTexto->setWordWrap(true);
    lbEmail = new QLabel(QStringLiteral("aguarde..."), cabecalho);
    lbEmail->setObjectName(QStringLiteral("lbEmail"));
    QFont negrito = lbEmail->font();
    negrito.setBold(true);
    lbEmail->setFont(negrito);
    auto *lc = new QVBoxLayout(cabecalho);
    lc->addWidget(lbTitulo);
    lc->addWidget(lbTexto);
    lc->addWidget(lbEmail);

    lstLog = new QListWidget(this);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    lstLog->setSelectionMode(QAbstractItemView::NoSelection);

    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    connect(btnFechar, &QPushButton::clicked, this, &TfrmMain::fecharClick);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *l = new QVBoxLayout(this);
    // No margin at the top and sides, so the white header reaches the window's edges. The body
    // layout below brings its own 8 pixels left and right.
    l->setContentsMargins(0, 0, 0, 8);
    l->addWidget(cabecalho);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 0, 8, 0);
    corpo->addWidget(lstLog, 1);
    corpo->addLayout(botoes);
    l->addLayout(corpo, 1);

    // The first poll comes a second after construction, once the event loop runs.
    tmListen = new QTimer(this);
    tmListen->setObjectName(QStringLiteral("tmListen"));
    tmListen->setInterval(1000);
    connect(tmListen, &QTimer::timeout, this, &TfrmMain::readInput);
    tmListen->start();
}

TfrmMain::~TfrmMain()
{
    // Stops a run still going (the close request came in the middle) and waits for its
    // thread, which then writes nothing.
    if (m_th)
        m_th->abandonar();
}

void TfrmMain::setLogGeral(const QString &texto, quint32 cor)
{
    const QString linha =
        QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
        QStringLiteral(" - ") + texto;
    // Giving the list as parent also appends the item, so no addItem is needed.
    auto *item = new QListWidgetItem(linha, lstLog);
    // The colour needs no alpha byte: fromRgb ignores it, so 0xFF0000 gives an opaque red.
    if (cor != 0)
        item->setForeground(QColor::fromRgb(QRgb(cor)));
    lstLog->scrollToItem(item);
    lstLog->viewport()->update();
}

void TfrmMain::readInput()
{
    // Stopped while a request is handled, so that no second poll can start inside this one if the
    // handling lets events run.
    tmListen->stop();
    try {
        const ArquivosSondrel::Pedido p = ArquivosSondrel::lerPedido();
        switch (p.tipo) {
        case ArquivosSondrel::Pedido::Tipo::Teste:
            gInputInfo = p.itens;
            processarTeste();
            break;
        // Returns at once, past the removal and the restart below: a closing window must not poll
        // again.
        case ArquivosSondrel::Pedido::Tipo::Fechar: encerrar(); return;
        case ArquivosSondrel::Pedido::Tipo::Nenhum:
        case ArquivosSondrel::Pedido::Tipo::Ignorado: break;
        }
    } catch (const std::exception &e) {
        setLogGeral(textoDoErro(e), CorSondrel::vermelho);
    }
    // Reached after a test request, an ignored one and an error alike. Were the file left in
    // place, the next poll would read the same request again.
    QFile::remove(ArquivosSondrel::caminhoPedido());
    tmListen->start();
}

void TfrmMain::processarTeste()
{
    // One test at a time: a request that comes while one runs is dropped.
    if (testando())
        return;
    // value() gives an empty string for an item that is not there, so a short request needs no
    // length check. Case and outer spaces do not matter for the type: " imap " becomes "IMAP" and
    // passes the test below.
    gInputTipoTeste = gInputInfo.value(0).toUpper().trimmed();
    gInputEmail = gInputInfo.value(1).toLower().trimmed();
    gInputsenha = gInputInfo.value(2).trimmed();
    lbEmail->setText(gInputEmail);
    if (gInputTipoTeste != QStringLiteral("IMAP"))
        return;

    // Both flags are reset before the thread exists. A gTerminou left over from the last run would
    // make testando() false during this one, and a leftover gParar would make fecharClick ignore
    // the user.
    gTerminou = false;
    gParar = false;
    btnFechar->setEnabled(true);
    ClThSondrel::Janela janela;
    janela.log = [this](const QString &texto, quint32 cor) { setLogGeral(texto, cor); };
    janela.getServidorImap = [this] { return getServidorImap(); };
    janela.perguntar = [](const QString &texto) { return perguntar(texto); };
    janela.fechar = [this] { encerrar(); };
    m_th.reset(); // the earlier run has ended
    m_th = std::make_unique<ClThSondrel>(this, std::move(janela), gInputEmail, gInputsenha);
    // With the window as context the lambda runs in the window's thread, by way of its event loop.
    // gTerminou is therefore written in that thread alone and needs no lock, but testando() can
    // stay true for a moment after the thread has ended.
    connect(m_th.get(), &QThread::finished, this, [this] { gTerminou = true; });
    m_th->start();
}

QString TfrmMain::getServidorImap()
{
    return lerValor(QStringLiteral("Servidor Imap"), QString());
}

bool TfrmMain::testando() const
{
    // m_th is kept after a run ends, until the next one replaces it, so the pointer alone does not
    // show that a test is running.
    return m_th && !gTerminou;
}

void TfrmMain::fecharClick()
{
    if (!testando()) {
        encerrar();
        return;
    }
    // The stop was already confirmed. The button is disabled by then, but the title bar still
    // leads here.
    if (gParar)
        return;
    if (perguntar(QStringLiteral("O processamento ainda está em andamento. Deseja mesmo "
                                 "interromper?")) != mrYes)
        return;
    // Confirming only asks the run to stop; this method does not close the window, which shows the
    // waiting text instead.
    gParar = true;
    if (m_th)
        m_th->parar();
    btnFechar->setEnabled(false);
    lbEmail->setText(QStringLiteral("O processamento está sendo cancelado. Aguarde..."));
}

void TfrmMain::encerrar()
{
    // Has to be set before close(), which calls closeEvent before it returns. With a test under
    // way, closeEvent would otherwise refuse and ask the user.
    m_encerrando = true;
    tmListen->stop();
    close();
    emit encerrado();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_encerrando || !testando()) {
        m_encerrando = true;
        tmListen->stop();
        event->accept();
        return;
    }
    // The title bar's close button asks like "Fechar".
    event->ignore();
    fecharClick();
}

} // namespace sondrel
