/*
 * Shows the check definitions as rows with their counts, looks online for updates and runs them
 * with progress bars. Showing the window starts a timer whose passo walks gEtapa through the
 * loading steps up to the online check; a finished update or a forced one sends it back to the
 * first step. The work itself is done by m_def, and Retorno carries its progress to the widgets.
 * An update runs in the GUI thread while events are still handled, so m_ocupado makes steps,
 * clicks and closing wait for it.
 */
#include "TfrmDefinicoes.h"

#include "base/Ambiente.h"
#include "shell/Componentes.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "sync/TfrmColabore.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

using namespace Componentes;

namespace {

// Steps 1 to 3 set the title, 4 to 19 load the eight rows, 20 and 21 change the title and 22
// checks online. One more row in kOrdemCarga moves this number, and the limits after 3 in
// executarEtapa, up by two.
constexpr int kUltimaEtapa = 22;

// The rows in the order the loading steps take them, two steps each from step 4 on.
const LinhaDefinicao kOrdemCarga[] = {
    LinhaDefinicao::Regras,      LinhaDefinicao::Armadilhas,      LinhaDefinicao::Paises,
    LinhaDefinicao::NomesRaros,  LinhaDefinicao::SitesIgnorados,  LinhaDefinicao::MxValidos,
    LinhaDefinicao::MxInvalidos, LinhaDefinicao::EmailsInvalidos,
};

// The part of a row's control names after the kind prefix.
QString sufixo(LinhaDefinicao linha)
{
    // The constructor puts prefixes before these: Paises gives lbPaises, lbQtdPaises and pnPaises.
    // Two rows with the same suffix would get controls of the same name.
    switch (linha) {
    case LinhaDefinicao::Regras: return QStringLiteral("Regras");
    case LinhaDefinicao::Armadilhas: return QStringLiteral("Armadilhas");
    case LinhaDefinicao::NomesRaros: return QStringLiteral("NomesRaros");
    case LinhaDefinicao::MxValidos: return QStringLiteral("MxValidos");
    case LinhaDefinicao::Paises: return QStringLiteral("Paises");
    case LinhaDefinicao::MxInvalidos: return QStringLiteral("MxInvalidos");
    case LinhaDefinicao::SitesIgnorados: return QStringLiteral("SitesIgnorados");
    case LinhaDefinicao::EmailsInvalidos: return QStringLiteral("EmailsInvalidos");
    }
    return {};
}

int paraInt(qint64 v)
{
    // Progress bars count in int, while sizes come in 64 bits. The value is held between 0 and
    // 2147483647: 3000000000 becomes 2147483647 and -1 becomes 0, where a plain cast could turn a
    // large size negative.
    return int(qBound(qint64(0), v, qint64(std::numeric_limits<int>::max())));
}

// A label that acts like a link.
class RotuloLink : public QLabel {
public:
    RotuloLink(const QString &texto, std::function<void()> acao, QWidget *pai)
        : QLabel(texto, pai), m_acao(std::move(acao))
    {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        // A plain text label draws with WindowText, so the palette's link colour is copied there.
        p.setColor(QPalette::WindowText, p.color(QPalette::Link));
        setPalette(p);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release and only inside the label, as a button does: the user can still back out
        // by dragging the pointer away before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_acao();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_acao;
};

} // namespace

// Carries the update's progress to the widgets.
class TfrmDefinicoes::Retorno final : public RetornoAtualizacao {
public:
    // Keeps a reference only. The object lives on the stack of atualizarDefinicao and is of use
    // for that one call.
    explicit Retorno(TfrmDefinicoes &j) : m_j(j) {}

    void linhaProgresso(const QString &texto) override { m_j.lbDefinicao->setText(texto); }
    void zerarBarras() override
    {
        m_j.progressbar1->setValue(0);
        m_j.progressbar2->setValue(0);
    }
    void inicioTransferencia() override
    {
        // A maximum of 1 with value 0 draws an empty bar until the size is known. A range of 0 to
        // 0 would switch QProgressBar to its busy animation.
        m_j.progressbar1->setMaximum(1);
        m_j.progressbar1->setValue(0);
        m_j.lbKb->setText(Definicoes::textoKb(0));
    }
    void transferencia(qint64 recebidos, qint64 total) override
    {
        // With no known total the maximum stays at 1, so the first bytes fill the bar and only the
        // kb text goes on counting.
        if (total > 0)
            m_j.progressbar1->setMaximum(paraInt(total));
        // QProgressBar ignores a value above its maximum instead of limiting it. The qMin makes
        // the bar end full: 300 bytes received of an announced 200 show as 200.
        m_j.progressbar1->setValue(qMin(paraInt(recebidos), m_j.progressbar1->maximum()));
        m_j.lbKb->setText(Definicoes::textoKb(recebidos));
    }
    void maximoLinhas(qsizetype maximo) override
    {
        // At least 1, so that zero lines do not start the busy animation.
        m_j.progressbar2->setMaximum(qMax(1, paraInt(maximo)));
        m_j.progressbar2->setValue(0);
    }
    void avancarLinhas(qsizetype linhas) override
    {
        // linhas is the number of lines since the last call, not the sum so far. At 90 of 100, a
        // further 20 stops at 100.
        m_j.progressbar2->setValue(
            qMin(m_j.progressbar2->value() + paraInt(linhas), m_j.progressbar2->maximum()));
    }
    void estadoMudou() override { m_j.mostrarEstado(); }

private:
    TfrmDefinicoes &m_j;
};

TfrmDefinicoes::TfrmDefinicoes(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http,
                               ListasFiltro &listas, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_dtm(dtm), m_sync(sync), m_def(std::make_unique<Definicoes>(dtm, sync, http, listas))
{
    setObjectName(QStringLiteral("frmDefinicoes"));
    setWindowTitle(QStringLiteral("Definições de checagem"));
    // An accepted close frees the window, so it must be created with new, as abrir does, and a
    // pointer to it must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    lbTitle = rotulo(this, QStringLiteral("lbTitle"), QStringLiteral("Definições de checagem"),
                     {.soTexto = true});
    QFont titulo = lbTitle->font();
    titulo.setBold(true);
    titulo.setPointSizeF(titulo.pointSizeF() * 1.2);
    lbTitle->setFont(titulo);

    const QPixmap imgCarregando = style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16, 16);
    const QPixmap imgFeito = style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16);

    auto *grade = new QGridLayout;
    int r = 0;
    // This is the order on screen, which need not match kOrdemCarga: the steps find a row's
    // widgets through m_linhas by its key, not by position.
    for (LinhaDefinicao l : Definicoes::linhas()) {
        const QString s = sufixo(l);
        Linha linha;
        linha.legenda =
            rotulo(this, QStringLiteral("lb") + s, Definicoes::legenda(l), {.soTexto = true});
        linha.carregando = rotulo(this, QStringLiteral("imgCarregando") + s, {}, {.soTexto = true});
        linha.carregando->setPixmap(imgCarregando);
        linha.carregando->hide();
        linha.feito = rotulo(this, QStringLiteral("imgFeito") + s, {}, {.soTexto = true});
        linha.feito->setPixmap(imgFeito);
        linha.feito->hide();
        linha.qtd = rotulo(this, QStringLiteral("lbQtd") + s, {}, {.soTexto = true});
        linha.marcador = new QFrame(this);
        linha.marcador->setObjectName(QStringLiteral("pn") + s);
        linha.marcador->setAutoFillBackground(true);
        QPalette verde = linha.marcador->palette();
        verde.setColor(QPalette::Window, QColor(0x2e, 0xa0, 0x43));
        verde.setColor(QPalette::WindowText, Qt::white);
        linha.marcador->setPalette(verde);
        // A child of the green frame, so showing or hiding the frame does the same to the date.
        linha.data = rotulo(linha.marcador, QStringLiteral("lbData") + s, {}, {.soTexto = true});
        auto *noMarcador = new QHBoxLayout(linha.marcador);
        noMarcador->setContentsMargins(6, 1, 6, 1);
        noMarcador->addWidget(linha.data);
        linha.marcador->hide();

        auto *estado = new QHBoxLayout;
        // Both pictures share one grid cell and the steps show at most one of them, so no gap is
        // wanted between them.
        estado->setSpacing(0);
        estado->addWidget(linha.carregando);
        estado->addWidget(linha.feito);
        grade->addWidget(linha.legenda, r, 0);
        grade->addLayout(estado, r, 1);
        grade->addWidget(linha.qtd, r, 2);
        if (Definicoes::colaborativa(l)) {
            linha.semColaboracao = new RotuloLink(
                QStringLiteral("(sem colaboração) - alterar"),
                [this] {
                    // What the workspace's collaboration button does.
                    TfrmColabore::abrir(m_sync);
                },
                this);
            linha.semColaboracao->setObjectName(QStringLiteral("lbSemColaboracao") + s);
            linha.semColaboracao->hide();
            // Lets the link follow a change of consent made while this window is open. Its first
            // state is set in showEvent.
            TfrmColabore::registrarLinkSemColaboracao(linha.semColaboracao);
            grade->addWidget(linha.semColaboracao, r, 3);
        }
        grade->addWidget(linha.marcador, r, 4);
        // The custom rules are loaded like the others but are never offered online.
        if (l == LinhaDefinicao::Regras) {
            linha.legenda->hide();
            linha.qtd->hide();
            linha.marcador->hide();
        }
        m_linhas.insert(l, linha);
        ++r;
    }
    grade->setColumnStretch(0, 1);

    lbSemServidor = rotulo(this, QStringLiteral("lbSemServidor"), Definicoes::textoSemServidor(),
                           {.soTexto = true});
    lbSemServidor->setWordWrap(true);
    lbSemServidor->hide();

    pnAtualizar = new QFrame(this);
    pnAtualizar->setObjectName(QStringLiteral("pnAtualizar"));
    pnAtualizar->setFrameShape(QFrame::StyledPanel);
    lbDefinicao = rotulo(pnAtualizar, QStringLiteral("lbDefinicao"),
                         QStringLiteral("Clique ao lado para atualizar as definições de checagem"),
                         {.soTexto = true});
    progressbar1 = new QProgressBar(pnAtualizar);
    progressbar1->setObjectName(QStringLiteral("progressbar1"));
    progressbar1->setRange(0, 1);
    progressbar1->setValue(0);
    progressbar2 = new QProgressBar(pnAtualizar);
    progressbar2->setObjectName(QStringLiteral("progressbar2"));
    progressbar2->setRange(0, 1);
    progressbar2->setValue(0);
    lbKb = rotulo(pnAtualizar, QStringLiteral("lbKb"), QStringLiteral("0 kb"), {.soTexto = true});
    btnAtualizar =
        botao(pnAtualizar, QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar definições"));
    auto *barras = new QVBoxLayout;
    barras->addWidget(lbDefinicao);
    barras->addWidget(progressbar1);
    barras->addWidget(progressbar2);
    barras->addWidget(lbKb);
    auto *noPainel = new QHBoxLayout(pnAtualizar);
    noPainel->addLayout(barras, 1);
    noPainel->addWidget(btnAtualizar);
    pnAtualizar->hide();

    lbEsc = rotulo(this, QStringLiteral("lbEsc"), QStringLiteral("Pressione ESC para fechar"),
                   {.soTexto = true});
    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    btnForcarAtualizacao =
        botao(this, QStringLiteral("btnForcarAtualizacao"), QStringLiteral("Forçar atualização"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(lbEsc);
    rodape->addStretch(1);
    rodape->addWidget(btnForcarAtualizacao);
    rodape->addWidget(btnFechar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTitle);
    layout->addLayout(grade);
    layout->addWidget(lbSemServidor);
    layout->addWidget(pnAtualizar);
    layout->addStretch(1);
    layout->addLayout(rodape);
    resize(620, 420);

    // One step per tick returns to the event loop in between, so titles and pictures can be
    // painted while the rows load. The timer is not started here but on the first show.
    tmCheck = new QTimer(this);
    tmCheck->setObjectName(QStringLiteral("tmCheck"));
    tmCheck->setInterval(10);
    connect(tmCheck, &QTimer::timeout, this, &TfrmDefinicoes::passo);
    connect(btnAtualizar, &QPushButton::clicked, this, &TfrmDefinicoes::atualizarClicado);
    connect(btnForcarAtualizacao, &QPushButton::clicked, this, &TfrmDefinicoes::forcarClicado);
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

TfrmDefinicoes::~TfrmDefinicoes() = default;

TfrmDefinicoes *TfrmDefinicoes::abrir(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http,
                                      ListasFiltro &listas, QWidget *parent)
{
    auto *janela = new TfrmDefinicoes(dtm, sync, http, listas, parent);
    janela->show();
    return janela;
}

void TfrmDefinicoes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. m_iniciado covers a later hide and show, so the opening sequence starts once.
    if (event->spontaneous() || m_iniciado)
        return;
    m_iniciado = true;
    const bool semColaboracao = !m_sync.compartilha();
    for (const Linha &l : std::as_const(m_linhas)) {
        // Rows that take no part in collaboration have no link, hence the null test.
        if (l.semColaboracao)
            l.semColaboracao->setVisible(semColaboracao);
    }
    gEtapa = 0;
    tmCheck->start();
}

void TfrmDefinicoes::reject()
{
    // Esc reaches a QDialog as reject(), which by default ends the dialog without a closeEvent.
    // Through close() it meets the same check for a running update as the buttons do.
    close();
}

void TfrmDefinicoes::closeEvent(QCloseEvent *event)
{
    if (m_ocupado) {
        // A download is running under us: it is abandoned, and the window closes as soon as
        // the update has returned.
        m_def->gCancelou = true;
        m_fecharDepois = true;
        event->ignore();
        return;
    }
    tmCheck->stop();
    gEtapa = 0;
    // The QDialog version would call reject(), which here calls close() again while this close is
    // still going on, and the window would stay open. The QWidget version just accepts the event.
    QWidget::closeEvent(event);
}

void TfrmDefinicoes::ocupar(bool ocupado)
{
    m_ocupado = ocupado;
    // While a forced update is pending the button stays off, even when the window is no longer
    // busy. Without the second condition the end of an update would undo the disabling in
    // forcarClicado.
    btnForcarAtualizacao->setEnabled(!ocupado && !m_def->gForcarAtualizacoes);
}

void TfrmDefinicoes::passo()
{
    // An update pumps messages while it runs; the steps wait for it.
    if (m_ocupado)
        return;
    // Counts before the step runs, so a step that throws is not repeated on the next tick.
    // Starting from 0 the first tick runs step 1; the tick after step 22 gets 23, which resets the
    // counter and stops the timer.
    ++gEtapa;
    if (gEtapa > kUltimaEtapa) {
        gEtapa = 0;
        tmCheck->stop();
        return;
    }
    try {
        executarEtapa(gEtapa);
    } catch (const std::exception &) {
        // One step that fails does not hold the others up.
    }
}

void TfrmDefinicoes::executarEtapa(int etapa)
{
    if (etapa <= 3) {
        lbTitle->setText(Definicoes::tituloCarregando());
    } else if (etapa <= 19) {
        // Two steps share each index: 4 and 5 give 0 (Regras), 6 and 7 give 1 (Armadilhas), and 19
        // gives 15 / 2 = 7, the last entry.
        const LinhaDefinicao l = kOrdemCarga[(etapa - 4) / 2];
        const Linha &linha = m_linhas[l];
        // The rules row stays hidden: its pictures never show.
        const bool visivel = l != LinhaDefinicao::Regras;
        // The even step only shows the loading picture and the odd one loads. carregar holds the
        // GUI thread until it returns, so in a single step the picture would never be painted.
        if (etapa % 2 == 0) {
            linha.feito->hide();
            linha.carregando->setVisible(visivel);
        } else {
            linha.qtd->setText(m_def->carregar(l));
            linha.carregando->hide();
            linha.feito->setVisible(visivel);
        }
    } else if (etapa == 20) {
        lbTitle->setText(Definicoes::tituloCarregadas());
    } else if (etapa == 21) {
        // A step of its own for the same reason: the title can appear before the online check
        // starts on the next tick.
        lbTitle->setText(Definicoes::tituloVerificando());
    } else if (etapa == kUltimaEtapa) {
        checarDefinicoesOnline();
    }
}

void TfrmDefinicoes::checarDefinicoesOnline()
{
    m_def->checarDefinicoesOnline();
    mostrarEstado();
    lbTitle->setText(Definicoes::tituloChecagem(agora()));
    lbSemServidor->setVisible(!Definicoes::servidorConfigurado());
}

void TfrmDefinicoes::mostrarEstado()
{
    for (auto i = m_linhas.cbegin(); i != m_linhas.cend(); ++i) {
        const std::optional<QDate> data = m_def->marcador(i.key());
        // A row without a date keeps its old text, but the frame around it is hidden. This runs
        // after the online check, after an update and whenever the update reports a change, so
        // rows can lose their mark one by one.
        if (data)
            i->data->setText(Definicoes::textoMarcador(*data));
        i->marcador->setVisible(data.has_value());
    }
    pnAtualizar->setVisible(m_def->painelVisivel());
}

int TfrmDefinicoes::atualizarDefinicao(const QString &nomeDefinicao)
{
    // Events are handled during an update, so a second call can arrive inside the first; it leaves
    // without doing anything.
    if (m_ocupado)
        return 0;
    ocupar(true);
    Retorno retorno(*this);
    m_def->atualizarDefinicao(nomeDefinicao, retorno);
    // Must come before the close() below: while m_ocupado is set, closeEvent refuses and only
    // notes the wish again.
    ocupar(false);
    mostrarEstado();
    // Carries out a close that was asked for during the update. WA_DeleteOnClose deletes through
    // deleteLater, so the members can still be read here and in atualizarClicado until control is
    // back in the event loop.
    if (m_fecharDepois)
        close();
    return 0;
}

void TfrmDefinicoes::atualizarClicado()
{
    if (m_ocupado)
        return;
    btnAtualizar->setEnabled(false);
    atualizarDefinicao({});
    // The window is already closing, and restarting the timer would set the steps going again on
    // it.
    if (m_fecharDepois)
        return;
    // Counts and dates again, from the first step.
    if (m_def->concluida()) {
        gEtapa = 0;
        tmCheck->start();
    }
}

void TfrmDefinicoes::forcarClicado()
{
    if (m_ocupado)
        return;
    btnForcarAtualizacao->setEnabled(false);
    m_def->forcarAtualizacao();
    // Also right in the middle of a loading run: the steps begin again, the rows are reloaded and
    // step 22 repeats the online check, now after forcarAtualizacao.
    gEtapa = 0;
    tmCheck->start();
}
