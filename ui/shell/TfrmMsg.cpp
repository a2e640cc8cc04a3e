/*
 * Shows a message or a yes/no question and gives the answer as the dialog result. exibirMensagem
 * or showTip fills the window and leaves showing it to the caller; showTip adds the check box that
 * silences a tip by its id. The window filters the events of its own controls, so Enter and Esc
 * reach tratarTecla wherever the focus is. The two timers are separate: Timer1 brings the window
 * to the front once, tmFechar closes it after a set time.
 */
#include "TfrmMsg.h"

#include "base/Erro.h"
#include "base/Mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A type outside the list gets a null icon; its pixmap is empty, and Image1 keeps its fixed 80 by
// 80 space.
QIcon iconeDoTipo(int tipo)
{
    QStyle *s = QApplication::style();
    switch (tipo) {
    case MsgInformacao: return s->standardIcon(QStyle::SP_MessageBoxInformation);
    case MsgErro: return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case MsgAviso: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case MsgPergunta: return s->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MsgDica: return s->standardIcon(QStyle::SP_FileDialogInfoView);
    case MsgAjuda: return s->standardIcon(QStyle::SP_DialogHelpButton);
    default: return {};
    }
}

} // namespace

TfrmMsg::TfrmMsg(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMsg"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(80, 80);
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lbMsg = new QLabel;
    lbMsg->setObjectName(QStringLiteral("lbMsg"));
    lbMsg->setWordWrap(true);
    lbMsg->setMinimumWidth(550);
    lbMsg->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lbMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // As plain text, a message holding HTML is shown as written, not rendered.
    lbMsg->setTextFormat(Qt::PlainText);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidget(lbMsg);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);

    ckbHide = new QCheckBox(QStringLiteral("Não exibir mais essa mensagem"), this);
    ckbHide->setObjectName(QStringLiteral("ckbHide"));
    ckbHide->setVisible(false);

    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    for (QPushButton *b : {btnOk, btnCancelar}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
    }

    auto *topo = new QHBoxLayout;
    topo->addWidget(Image1, 0, Qt::AlignTop);
    topo->addWidget(ScrollBox1, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(ckbHide);
    rodape->addStretch(1);
    rodape->addWidget(btnOk);
    rodape->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo, 1);
    layout->addLayout(rodape);
    resize(700, 260);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    tmFechar = new QTimer(this);
    tmFechar->setObjectName(QStringLiteral("tmFechar"));

    connect(btnOk, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(tmFechar, &QTimer::timeout, this, [this] {
        tmFechar->stop();
        done(mrNo);
    });
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        raise();
        activateWindow();
    });
    // The clicked signal reports user action and not setChecked, so setting the box by code writes
    // nothing. The error is caught here because an exception must not leave a slot that Qt's event
    // loop called.
    connect(ckbHide, &QCheckBox::clicked, this, [this](bool marcado) {
        try {
            updateTip(gTipID, marcado);
        } catch (const ErroTarvimel &e) {
            exibirErro(e.mensagem());
        }
    });
    Timer1->start();

    // The window sees key presses before its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void TfrmMsg::exibirMensagem(const QString &texto, int tipoMSG, int tempoSeg)
{
    setWindowTitle(tituloTipoMsg(tipoMSG));
    const QString comQuebras = quebrarLinhas(texto);
    Image1->setPixmap(iconeDoTipo(tipoMSG).pixmap(80, 80));
    if (tipoMSG == MsgPergunta) {
        btnOk->setText(QStringLiteral("&Sim"));
        btnCancelar->setText(QStringLiteral("&Não"));
        btnCancelar->setVisible(true);
    } else {
        btnOk->setText(QStringLiteral("Ok"));
        btnCancelar->setVisible(false);
    }
    lbMsg->setText(comQuebras);
    if (tempoSeg > 0) {
        // A tempoSeg of 5 gives 5000 ms, counted from this call; running out ends the dialog with
        // mrNo. With zero this step is skipped and no closing time is set.
        tmFechar->setInterval(tempoSeg * 1000);
        tmFechar->start();
    }
}

bool TfrmMsg::showTip(const QString &id, const QString &texto, int tipoMSG)
{
    // A silenced tip returns before anything is filled in, so on false the caller has nothing to
    // show.
    if (ArquivoDicas::silenciada(id))
        return false;
    exibirMensagem(texto, tipoMSG, 0);
    gTipID = id;
    ckbHide->setVisible(true);
    return true;
}

void TfrmMsg::updateTip(const QString &id, bool naoexibir)
{
    ArquivoDicas::gravar(id, naoexibir);
}

void TfrmMsg::showEvent(QShowEvent *event)
{
    if (gAltura != 0)
        resize(width(), gAltura);
    QDialog::showEvent(event);
}

// Reached from the title bar's close button; QDialog's own version would end with 0.
void TfrmMsg::reject()
{
    done(mrCancel);
}

// Shared by the event filter and keyPressEvent; true means the key is used up. isHidden tells
// whether the cancel button was hidden on purpose, so it answers rightly even before the window is
// on screen.
bool TfrmMsg::tratarTecla(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        done(mrCancel);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms: "Ok", or "Sim" to a question.
        done(btnCancelar->isHidden() ? mrOk : mrYes);
        return true;
    default:
        return false;
    }
}

void TfrmMsg::keyPressEvent(QKeyEvent *event)
{
    if (!tratarTecla(event))
        QDialog::keyPressEvent(event);
}

bool TfrmMsg::eventFilter(QObject *watched, QEvent *event)
{
    // False lets the key go on to the control, so Space still works on a button or the check box.
    if (event->type() == QEvent::KeyPress)
        return tratarTecla(static_cast<QKeyEvent *>(event));
    // Focus on the scroll area as the pointer enters lets the arrow keys scroll.
    if (watched == lbMsg && event->type() == QEvent::Enter)
        ScrollBox1->setFocus();
    if (watched == lbMsg && event->type() == QEvent::Wheel) {
        QScrollBar *barra = ScrollBox1->verticalScrollBar();
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        // A wheel notch of 120 moves 12 units: from 30 to 18, and from 5 to 0, as the clamp stops
        // it. Returning true keeps the scroll area from scrolling a second time.
        barra->setValue(std::clamp(barra->value() - delta / 10, 0, barra->maximum()));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
