/*
 * Lets the user turn data sharing on or off, and shows one of two panels according to the state.
 * The state itself lives in ServicoSync: alterar() asks the service for the change and
 * mostrarPainel() then reads back what it holds. Widgets elsewhere that should be visible only
 * while sharing is off are kept in a list common to the whole program, and closing this window
 * updates them. Each opening creates a window that deletes itself when closed.
 */
#include "TfrmColabore.h"

#include "base/Erro.h"
#include "base/Mensagens.h"
#include "shell/Componentes.h"
#include "shell/Janelas.h"
#include "sync/ServicoSync.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Componentes;

namespace {

// QPointer entries turn null when their widget is destroyed, so owners need not unregister. A
// function-local static is created at its first use, whatever the start-up order of other globals.
QList<QPointer<QWidget>> &linksSemColaboracao()
{
    static QList<QPointer<QWidget>> links;
    return links;
}

// The two labels and the button are created on the window and moved into the frame here, so
// showing or hiding the frame takes all three with it. The stretch before the button pushes it to
// the right.
QFrame *painel(const QString &nome, QLabel *status, QLabel *texto, QPushButton *botao, QWidget *pai)
{
    auto *p = new QFrame(pai);
    p->setObjectName(nome);
    p->setFrameShape(QFrame::StyledPanel);
    status->setParent(p);
    texto->setParent(p);
    botao->setParent(p);
    auto *linhaBotao = new QHBoxLayout;
    linhaBotao->addStretch(1);
    linhaBotao->addWidget(botao);
    auto *layout = new QVBoxLayout(p);
    layout->addWidget(status);
    layout->addWidget(texto);
    layout->addLayout(linhaBotao);
    return p;
}

} // namespace

TfrmColabore::TfrmColabore(ServicoSync &sync, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_sync(sync)
{
    setObjectName(QStringLiteral("frmColabore"));
    setWindowTitle(QStringLiteral("Autorização para colaboração"));
    // The window is opened without a parent, so this attribute is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);

    lbTitulo = rotulo(this, QStringLiteral("lbTitulo"),
                      QStringLiteral("Acesso aos dados colaborativos (online)"),
                      {.quebra = true, .soTexto = true, .negrito = true});
    QFont maior = lbTitulo->font();
    // A 10 point font becomes 13 points for the title.
    maior.setPointSizeF(maior.pointSizeF() * 1.3);
    lbTitulo->setFont(maior);
    lbExplicacao = rotulo(
        this, QStringLiteral("lbExplicacao"),
        QStringLiteral("A validação colaborativa é um dos principais diferenciais do Tarvimel. "
                       "Dados não sensíveis, como domínios já validados (exemplo: "
                       "empresa.com.br) e e-mails inválidos (exemplo: "
                       "contato.inexistente@empresa.com.br), podem ser enviados ao banco de "
                       "dados online, onde se juntam aos dados enviados por todos os outros "
                       "usuários que mantêm essa função ativada, e então são usados para "
                       "validar os seus e-mails de forma muito mais rápida."),
        {.quebra = true, .soTexto = true});
    btnMaisInformacoes =
        botao(this, QStringLiteral("btnMaisInformacoes"), QStringLiteral("Mais informações"));

    lbStatusAtivado = rotulo(this, QStringLiteral("lbStatusAtivado"),
                             QStringLiteral("Status atual: Colaboração ATIVADA"),
                             {.quebra = true, .soTexto = true, .negrito = true});
    lbTextoAtivado = rotulo(
        this, QStringLiteral("lbTextoAtivado"),
        QStringLiteral(
            "O uso de dados colaborativos torna a validação de e-mails muito mais rápida e "
            "precisa. Com essa configuração ativada, os testes de domínios e e-mails inválidos "
            "identificados por seu computador são integrados à base online do Tarvimel. Em "
            "troca, suas validações também contarão com os enormes bancos de dados online do "
            "Tarvimel, que são atualizados regularmente e melhoram muito a velocidade e "
            "eficiência das validações. Os seus e-mails válidos ou não testados jamais são "
            "enviados, compartilhados, acessados ou usados por terceiros em nenhuma hipótese"),
        {.quebra = true, .soTexto = true});
    btnDesativar = botao(this, QStringLiteral("btnDesativar"), QStringLiteral("Desativar"));
    pnAtivado =
        painel(QStringLiteral("pnAtivado"), lbStatusAtivado, lbTextoAtivado, btnDesativar, this);

    lbStatusDesativado = rotulo(this, QStringLiteral("lbStatusDesativado"),
                                QStringLiteral("Status atual: Colaboração DESATIVADA"),
                                {.quebra = true, .soTexto = true, .negrito = true});
    lbTextoDesativado = rotulo(
        this, QStringLiteral("lbTextoDesativado"),
        QStringLiteral(
            "A validação de seus e-mails será feita com privacidade total, sem que nenhum dado "
            "trafegue pela Internet. Sem a colaboração ativada, no entanto, toda a validação "
            "dependerá dos dados processados por seu computador. A enorme quantidade de "
            "domínios e e-mails inválidos já testados e em constante atualização que ficam no "
            "banco de dados online do Tarvimel não serão usados nas suas validações de e-mail"),
        {.quebra = true, .soTexto = true});
    btnAtivar =
        botao(this, QStringLiteral("btnAtivar"), QStringLiteral("Ativar  a colaboração de dados"));
    pnDesativado = painel(QStringLiteral("pnDesativado"), lbStatusDesativado, lbTextoDesativado,
                          btnAtivar, this);

    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));

    auto *linhaInfo = new QHBoxLayout;
    linhaInfo->addStretch(1);
    linhaInfo->addWidget(btnMaisInformacoes);
    auto *linhaFechar = new QHBoxLayout;
    linhaFechar->addStretch(1);
    linhaFechar->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTitulo);
    layout->addWidget(lbExplicacao);
    layout->addLayout(linhaInfo);
    layout->addWidget(pnAtivado);
    layout->addWidget(pnDesativado);
    layout->addLayout(linhaFechar);
    resize(560, 500);

    // The text writes its breaks with a doubled backslash, so exibirAjuda() receives a backslash
    // followed by the letter n and not newline characters. Keep the same form when editing the
    // text.
    connect(btnMaisInformacoes, &QPushButton::clicked, this, [] {
        exibirAjuda(
            QStringLiteral(
                "Informações importantes sobre dados compartilhados \\n\\n 1- Suas listas de "
                "e-mails válidos ou eliminados por listas de exclusão e regras personalizadas "
                "jamais serão compartilhadas nem serão enviadas aos servidores do Tarvimel por "
                "meio desse software.\\n\\n2- Essa autorização enviará apenas os domínios "
                "testados e também e-mails inválidos que forem identificados em retornos de "
                "erro pelo seu computador, e mesmo assim não são todos, mas apenas os que o "
                "sistema julgar serem candidatos a serem adicionados no banco de dados "
                "colaborativo online do Tarvimel\\n\\n3- Essas bases de dados colaborativos são "
                "usadas pelo Tarvimel para otimizar a velocidade e eficiência das validações de "
                "e-mail. Mesmo não sendo dados sensíveis, já que estamos falando de e-mails "
                "inválidos (que são inúteis) e também de domínios de sites (que são de consulta "
                "pública), eles não ficam disponíveis para acesso ou listagem. Permanecem "
                "localmente em seu computador em arquivo criptografado que é aberto apenas para "
                "os testes de validação \\n\\n4- Se você desautorizar o compartilhamento desses "
                "dados, nada que for processado por seu computador será enviado ao servidor do "
                "Tarvimel, mas você também não poderá usufruir dos dados colaborativos "
                "produzidos por outros clientes do Tarvimel. \\n\\n"),
            0, 500);
    });
    connect(btnDesativar, &QPushButton::clicked, this, [this] { alterar(false); });
    connect(btnAtivar, &QPushButton::clicked, this, [this] { alterar(true); });
    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);

    // Both panels exist by now; this hides the one that does not apply before the window is first
    // shown.
    mostrarPainel();
}

TfrmColabore *TfrmColabore::abrir(ServicoSync &sync)
{
    // A new window at each call, kept on the heap because it outlives this function. The returned
    // pointer stops being valid once the user closes the window, and the service must outlive it,
    // since the window keeps a reference.
    auto *janela = new TfrmColabore(sync);
    janela->show();
    return janela;
}

void TfrmColabore::registrarLinkSemColaboracao(QWidget *link)
{
    auto &links = linksSemColaboracao();
    // A null QPointer equals the entries whose widget is gone, so this drops them and the list
    // does not grow as windows come and go. The contains() test then keeps a widget from being
    // listed twice. Registering does not change the link's visibility.
    links.removeAll(QPointer<QWidget>());
    if (link && !links.contains(link))
        links.append(link);
}

void TfrmColabore::atualizarLinksSemColaboracao(bool compartilha)
{
    for (const QPointer<QWidget> &link : linksSemColaboracao()) {
        // A widget may have been destroyed since the last registration cleaned the list, so null
        // entries can still turn up here.
        if (link)
            link->setVisible(!compartilha);
    }
}

void TfrmColabore::mostrarPainel()
{
    // Read from the service at each call, not remembered here, so the panel follows the stored
    // state. The panels are switched before the resize because hidden widgets take no part in the
    // layout's height: a need of 430 pixels gives 430, a need of 620 is cut to 500.
    const bool ligado = m_sync.compartilha();
    pnAtivado->setVisible(ligado);
    pnDesativado->setVisible(!ligado);
    // As tall as the texts of the panel shown, at most 500 pixels: no empty gaps between them.
    resize(width(), std::min(500, layout()->totalHeightForWidth(width())));
}

void TfrmColabore::alterar(bool desejo)
{
    // Only turning sharing on needs an active service; turning it off goes through without one.
    // The early return leaves the panel as it was, since nothing has changed.
    if (desejo && !m_sync.ativo()) {
        exibirAviso(ServicoSync::mensagemSemServidor());
        return;
    }
    try {
        m_sync.setCompartilha(desejo);
    } catch (const std::exception &e) {
        exibirErro(textoDoErro(e));
    }
    // Reached after a failure as well: the panel then shows what the service reports, not what the
    // user asked for.
    mostrarPainel();
}

void TfrmColabore::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Comes before the centring, so that centralizarNaTela() works with the final height.
    mostrarPainel();
    centralizarNaTela(this);
}

void TfrmColabore::keyPressEvent(QKeyEvent *event)
{
    // Goes through close(), like the button and the title bar, so the links are updated and the
    // window is deleted. Esc with a modifier is left to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmColabore::closeEvent(QCloseEvent *event)
{
    // The links change here and not in alterar(), so switching back and forth while the window is
    // open touches them once, with the final state.
    atualizarLinksSemColaboracao(m_sync.compartilha());
    QWidget::closeEvent(event);
}
