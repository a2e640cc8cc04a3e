/*
 * Shows the progress of a long operation that runs on the window's own thread. The caller opens it
 * with setProgress(), calls stepProgress() in its loop and ends with setConcluido() or fechar().
 * Since the loop blocks normal event handling, those first two calls pump events themselves, and a
 * click on the button is handled inside them. A confirmed cancel only sets gCancelou; the work
 * stops when the loop looks at that flag.
 */
#include "TfrmProgress.h"

#include "base/Mensagens.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace {
// These captions are also the window's state: clicarBotao() compares the button's text with
// kFechar to tell a finished operation from a running one.
const QString kCancelar = QStringLiteral("Cancelar");
const QString kFechar = QStringLiteral("Fechar");
// 40 ms between pumps allows at most about 25 a second.
constexpr qint64 kIntervaloBombeioMs = 40;
} // namespace

TfrmProgress::TfrmProgress(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmProgress"));
    setModal(false);

    lbOperacao = new QLabel(this);
    lbOperacao->setObjectName(QStringLiteral("lbOperacao"));
    lbOperacao->setWordWrap(true);
    QFont negrito = lbOperacao->font();
    negrito.setBold(true);
    lbOperacao->setFont(negrito);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(false);
    Gauge1->setStyleSheet(QStringLiteral(
        "QProgressBar { background: silver; border: 1px solid gray; }"
        "QProgressBar::chunk { background: lime; }"));

    lbLegenda1 = new QLabel(this);
    lbLegenda2 = new QLabel(this);
    lbLegenda3 = new QLabel(this);
    lbLegenda1->setObjectName(QStringLiteral("lbLegenda1"));
    lbLegenda2->setObjectName(QStringLiteral("lbLegenda2"));
    lbLegenda3->setObjectName(QStringLiteral("lbLegenda3"));

    btnCancelar = new QPushButton(kCancelar, this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press this
    // one.
    btnCancelar->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbOperacao);
    layout->addWidget(Gauge1);
    layout->addWidget(lbLegenda1);
    layout->addWidget(lbLegenda2);
    layout->addWidget(lbLegenda3);
    layout->addWidget(btnCancelar, 0, Qt::AlignHCenter);
    setFixedSize(460, 220);

    connect(btnCancelar, &QPushButton::clicked, this, &TfrmProgress::clicarBotao);
}

void TfrmProgress::setProgress(const QString &aOperacao, qint64 aValorMax,
                               const QString &aLegenda1, const QString &aLegenda2,
                               const QString &aLegenda3)
{
    try {
        // Runs before the new texts are set because it clears the captions, the position and
        // gCancelou; a cancel left from the previous operation would otherwise count against this
        // one.
        zerarLegendas();
        setWindowTitle(QStringLiteral("Aguarde..."));
        Gauge1->setVisible(true);
        btnCancelar->setText(kCancelar);
        lbOperacao->setText(aOperacao);
        lbLegenda1->setText(aLegenda1);
        lbLegenda2->setText(aLegenda2);
        lbLegenda3->setText(aLegenda3);
        m_maximo = std::max<qint64>(aValorMax, 0);
        m_posicao = 0;
        atualizarBarra();
        show();
        QCoreApplication::processEvents();
        m_desdeBombeio.start();
    } catch (...) {
        // A failing update never interrupts the caller's loop.
    }
}

void TfrmProgress::stepProgress(const QString &aLegenda1, const QString &aLegenda2,
                                const QString &aLegenda3)
{
    try {
        ++m_posicao;
        atualizarBarra();
        const QString novas[] = {aLegenda1, aLegenda2, aLegenda3};
        for (int i = 0; i < 3; ++i) {
            // An empty caption means "keep the line as it is"; setLegenda() called directly with
            // an empty text does clear it.
            if (!novas[i].isEmpty())
                setLegenda(i + 1, novas[i]);
        }
        // Window messages (painting, the cancel button) run a few dozen times a second, not
        // at every one of a million steps, each of which would lay the window out again.
        if (!m_desdeBombeio.isValid() || m_desdeBombeio.elapsed() >= kIntervaloBombeioMs) {
            QCoreApplication::processEvents();
            // Restarted after the pump, so time spent on events, such as the cancel question, does
            // not count towards the next interval.
            m_desdeBombeio.start();
        }
    } catch (...) {
    }
}

void TfrmProgress::setLegenda(int linha, const QString &texto)
{
    QLabel *legendas[] = {lbLegenda1, lbLegenda2, lbLegenda3};
    // Lines outside 1 to 3 are ignored, and an unchanged text is not set again, which spares a new
    // layout.
    if (linha >= 1 && linha <= 3 && legendas[linha - 1]->text() != texto)
        legendas[linha - 1]->setText(texto);
}

void TfrmProgress::setPosicao(qint64 posicao)
{
    m_posicao = posicao;
    atualizarBarra();
}

void TfrmProgress::setConcluido(const QString &legendaPrincipal)
{
    lbOperacao->setText(legendaPrincipal);
    // From here on the button and Esc close the window without asking.
    btnCancelar->setText(kFechar);
    setWindowTitle(QStringLiteral("Processamento concluído!"));
    Gauge1->setVisible(false);
}

void TfrmProgress::zerarLegendas()
{
    try {
        lbLegenda1->clear();
        lbLegenda2->clear();
        lbLegenda3->clear();
        lbOperacao->clear();
        m_posicao = 0;
        atualizarBarra();
        btnCancelar->setText(kCancelar);
        gCancelou = false;
    } catch (...) {
    }
}

void TfrmProgress::fechar()
{
    hide();
}

void TfrmProgress::posicionarEsquerda(int esquerda)
{
    move(esquerda, y());
}

void TfrmProgress::showEvent(QShowEvent *event)
{
    btnCancelar->setVisible(true);
    QDialog::showEvent(event);
}

void TfrmProgress::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        clicarBotao();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmProgress::clicarBotao()
{
    if (btnCancelar->text() == kFechar) {
        // Resets the texts and puts "Cancelar" back, so the hidden window is ready for its next
        // use.
        zerarLegendas();
        hide();
        return;
    }
    if (perguntar(QStringLiteral("Deseja cancelar esse processamento?")) == mrYes) {
        gCancelou = true;
        hide();
    }
}

void TfrmProgress::atualizarBarra()
{
    // The bar counts in int; very long operations are shown scaled.
    constexpr qint64 limite = std::numeric_limits<int>::max();
    // Maximum and position are divided by the same scale, which keeps their ratio. For a maximum
    // of 5,000,000,000 the division by 2,147,483,647 gives 2, so the scale is 3, the bar's maximum
    // 1,666,666,666, and position 2,500,000,000 shows as 833,333,333. A maximum of 0 gives the
    // range 0 to 0, which Qt draws as a busy indicator. Positions past the maximum are held at it.
    const qint64 escala = m_maximo > limite ? m_maximo / limite + 1 : 1;
    Gauge1->setMaximum(int(m_maximo / escala));
    Gauge1->setValue(int(std::min(m_posicao, m_maximo) / escala));
}
