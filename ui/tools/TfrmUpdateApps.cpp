/*
 * Fetches the program's installer, checks it against its signature, starts it and ends the
 * program, showing progress meanwhile. updateMure() does it all in one call; the download reports
 * through dadosRecebidos() to stepAtual(), which pumps events so the window keeps reacting. Those
 * events can ask for another update, which m_rodando turns away. The caption of btnAcao doubles as
 * the state: until it reads "Fechar", baixando() is true and the window refuses to be closed by
 * the user.
 */
#include "TfrmUpdateApps.h"

#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "shell/Componentes.h"
#include "shell/Janelas.h"
#include "tools/AtualizacaoPrograma.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

using namespace Componentes;

namespace {

const QString kCancelar = QStringLiteral("Cancelar");
const QString kFechar = QStringLiteral("Fechar");

// Progress bars count in int while sizes are 64-bit. 3,000,000,000 becomes 2,147,483,647 and a
// negative value becomes 0.
int paraBarra(qint64 v)
{
    return int(qBound(qint64(0), v, qint64(std::numeric_limits<int>::max())));
}

QProgressBar *barra(const QString &nome, QWidget *pai)
{
    auto *b = new QProgressBar(pai);
    b->setObjectName(nome);
    // A range of 0 to 0 makes Qt draw a moving busy bar, which lasts until a maximum above zero is
    // set.
    b->setRange(0, 0);
    b->setValue(0);
    return b;
}

} // namespace

// The default ending is queued on the event loop, so updateMure() can return before the
// application quits.
TfrmUpdateApps::TfrmUpdateApps(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_encerrar([] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); })
{
    setObjectName(QStringLiteral("frmUpdateApps"));
    setWindowTitle(QStringLiteral("Verificando atualização..."));
    setModal(false);

    lbTitle = rotulo(this, QStringLiteral("lbTitle"), QStringLiteral("Obtendo dados..."),
                     {.soTexto = true});
    QFont titulo = lbTitle->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.3);
    lbTitle->setFont(titulo);
    lbStatus = rotulo(this, QStringLiteral("lbStatus"),
                      QStringLiteral("Verificando se há atualizações..."), {.soTexto = true});
    Gauge1 = barra(QStringLiteral("Gauge1"), this);
    Gauge2 = barra(QStringLiteral("Gauge2"), this);
    lbDescricao = rotulo(this, QStringLiteral("lbDescricao"), QStringLiteral("Aguarde..."),
                         {.soTexto = true});
    // The address in the detail may be long: wrapped, the kilobytes that follow it stay in view.
    lbDescricao->setWordWrap(true);
    lbDescricao->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for three lines is kept from the start, as the window has a fixed size and the text
    // changes with each report.
    lbDescricao->setMinimumHeight(3 * lbDescricao->fontMetrics().lineSpacing());
    ActivityIndicator1 = barra(QStringLiteral("ActivityIndicator1"), this);
    ActivityIndicator1->setTextVisible(false);
    ActivityIndicator1->setFixedSize(80, 12);
    btnAcao = new QPushButton(kCancelar, this);
    btnAcao->setObjectName(QStringLiteral("btnAcao"));
    btnAcao->setAutoDefault(false);

    auto *barras = new QGridLayout;
    barras->addWidget(rotulo(this, QStringLiteral("lbProgressoTotal"),
                             QStringLiteral("Progresso total"), {.soTexto = true}),
                      0, 0);
    barras->addWidget(Gauge1, 0, 1);
    barras->addWidget(rotulo(this, QStringLiteral("lbProgressoAtual"),
                             QStringLiteral("Progresso atual"), {.soTexto = true}),
                      1, 0);
    barras->addWidget(Gauge2, 1, 1);
    barras->setColumnStretch(1, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(ActivityIndicator1);
    rodape->addStretch(1);
    rodape->addWidget(btnAcao);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTitle);
    layout->addWidget(lbStatus);
    layout->addSpacing(8);
    layout->addLayout(barras);
    layout->addWidget(lbDescricao);
    layout->addStretch(1);
    layout->addLayout(rodape);
    setFixedSize(560, 230);

    connect(btnAcao, &QPushButton::clicked, this, &TfrmUpdateApps::clicarAcao);
}

// The function given must be callable, since updateMure() invokes it without a test.
void TfrmUpdateApps::definirEncerramento(std::function<void()> encerrar)
{
    m_encerrar = std::move(encerrar);
}

void TfrmUpdateApps::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centralizarNaTela(this);
}

// Also true before the first run and after a failed one, because the button then still says
// "Cancelar"; reject() therefore looks at visibility as well.
bool TfrmUpdateApps::baixando() const
{
    return btnAcao->text() != kFechar;
}

// The button does not stop a download: until the work is finished it answers with the message
// asking to wait.
void TfrmUpdateApps::clicarAcao()
{
    if (baixando()) {
        exibirErro(AtualizacaoPrograma::mensagemAguarde());
        return;
    }
    hide();
}

// Esc, the window's close button and close() end up here through QDialog. A hidden window passes
// whatever the caption says.
void TfrmUpdateApps::reject()
{
    if (isVisible() && baixando()) {
        exibirErro(AtualizacaoPrograma::mensagemAguarde());
        return;
    }
    QDialog::reject();
}

// The maximum for the current file comes before the one for the total. Passing 0 for either turns
// that bar into a busy one.
void TfrmUpdateApps::zerarProgresso(const QString &titulo, const QString &status, qint64 maxAtual,
                                    qint64 maxTotal, const QString &descricao)
{
    lbTitle->setText(titulo);
    lbStatus->setText(status);
    lbDescricao->setText(descricao);
    setMaxAtual(maxAtual);
    setMaxTotal(maxTotal);
    Gauge1->setValue(0);
    Gauge2->setValue(0);
}

void TfrmUpdateApps::setMaxTotal(qint64 valor)
{
    Gauge1->setMaximum(paraBarra(valor));
}

void TfrmUpdateApps::stepTotal(qint64 valor)
{
    Gauge1->setValue(paraBarra(valor));
}

void TfrmUpdateApps::setMaxAtual(qint64 valor)
{
    Gauge2->setMaximum(paraBarra(valor));
}

// The pump is what repaints the window during the download. It also runs clicks and other queued
// events, so code called from here must expect updateMure() to be entered again.
void TfrmUpdateApps::stepAtual(qint64 valor, const QString &descricao)
{
    Gauge2->setValue(paraBarra(valor));
    lbDescricao->setText(descricao);
    bombear();
}

void TfrmUpdateApps::dadosRecebidos(qint64 recebidos, qint64 total)
{
    // libcurl also reports while nothing has arrived yet (connecting, following a redirect);
    // those reports only keep the window alive.
    if (recebidos <= 0) {
        bombear();
        return;
    }
    // The first report with data sets the scale, in tenths of the byte counts so that larger files
    // fit an int. A total of 50,000,000 gives a maximum of 5,000,000, and 12,000,000 received then
    // shows as 1,200,000, or 24%. While the total is reported as 0 the bar stays busy and the next
    // report tries again.
    if (gMaxAtual == 0) {
        gMaxAtual = total;
        setMaxAtual(total / 10);
    }
    stepAtual(recebidos / 10, AtualizacaoPrograma::textoBaixando(gFileName, recebidos));
}

// gMaxAtual goes back to 0 so that the first report of this download sets the scale afresh.
// gFileName must be set beforehand, as the progress text uses it.
void TfrmUpdateApps::baixarArquivo(const QString &aURL, const QString &aDestino)
{
    gMaxAtual = 0;
    AtualizacaoPrograma::baixar(aURL, aDestino, [this](qint64 recebidos, qint64 total) {
        dadosRecebidos(recebidos, total);
    });
}

// Removes both the partial file and the installer, so nothing from a failed run is left to be
// started. It uses hide() because close() would go through reject(), which refuses while the
// button says "Cancelar".
void TfrmUpdateApps::falhar()
{
    QFile::remove(AtualizacaoPrograma::caminhoTemporario());
    QFile::remove(AtualizacaoPrograma::caminhoInstalador());
    exibirErro(AtualizacaoPrograma::mensagemFalha());
    hide();
}

void TfrmUpdateApps::updateMure()
{
    using namespace AtualizacaoPrograma;
    // The window stays alive during the download, and so does the launcher's update panel:
    // a second run would pull the file from under the first.
    if (m_rodando) {
        raise();
        activateWindow();
        return;
    }
    m_rodando = true;
    // Clears the flag on every way out, early returns and exceptions included; otherwise no later
    // update could start.
    const auto fim = qScopeGuard([this] { m_rodando = false; });
    const QString instalador = caminhoInstalador();
    const QString temporario = caminhoTemporario();
    // An installer of an earlier run is fetched again; one that cannot be deleted is checked
    // like a new one.
    if (QFile::exists(instalador))
        QFile::remove(instalador);
    // An earlier finished run leaves "Fechar" here, and with that caption the window could be
    // closed in mid-download.
    btnAcao->setText(kCancelar);
    ActivityIndicator1->show();
    bombear();
    zerarProgresso(QStringLiteral("Tarvimel"), QStringLiteral("Baixando atualização..."), 0, 0, {});
    // There is one file in all, so the total bar runs from 0 to 1 and stands on its only step.
    setMaxTotal(1);
    stepTotal(1);
    lbDescricao->clear();

    try {
        const QString endereco = enderecoInstalador();
        if (!QFile::exists(instalador)) {
            show();
            gFileName = endereco;
            // Paints at once, without waiting for the event loop, which does not get its turn
            // until the download reports.
            repaint();
            baixarArquivo(endereco, temporario);
            // The check works on the temporary name, so a file takes the installer's name only
            // after passing it. No return value is read: a refusal has to arrive as an exception.
            verificarInstalador(temporario, baixarAssinatura(endereco));
            if (!QFile::rename(temporario, instalador))
                throw ErroTarvimel(
                    QStringLiteral("Não foi possível renomear \"%1\".").arg(temporario));
        } else {
            verificarInstalador(instalador, baixarAssinatura(endereco));
        }
    } catch (const std::exception &) {
        falhar();
        return;
    }

    zerarProgresso(QStringLiteral("Tarvimel"), QStringLiteral("Processamento concluído!!"), 0, 0,
                   {});
    ActivityIndicator1->hide();
    // Must come before close(), which reject() would otherwise answer with the message asking to
    // wait.
    btnAcao->setText(kFechar);
    close();

    exibirInfo(mensagemReinicio());
    // Has its own handler because falhar() would delete the installer that was just checked.
    try {
        iniciarInstalador(instalador);
    } catch (const std::exception &) {
        // The checked installer stays for the next attempt.
        exibirErro(mensagemFalha());
        return;
    }
    bombear();
    // Reached only when the installer was started without an exception; otherwise the program
    // keeps running.
    m_encerrar();
}
