/*
 * Scans a mail folder from the newest message down, classifies each one, stores bounces and
 * removal requests, and flags for deletion what the settings allow. getMessages owns the loop and
 * the closing steps (expunge, saving the configuration, upload), while tratarMensagem handles one
 * message and returns false to end the loop. A UID mark kept per account in the configuration
 * tells where the previous scan started, so later scans stop there.
 */
#include "VarreduraRetornos.h"

#include "ClassificacaoRetorno.h"
#include "NegConta.h"
#include "base/Ambiente.h"
#include "net/ClienteImap.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"

#include <QLocale>
#include <QScopeGuard>
#include <exception>

namespace {

constexpr qsizetype kAssuntoNoLog = 80;

QString inicioAssunto(const QString &assunto)
{
    return assunto.left(kAssuntoNoLog);
}

// The number of days in "5 dias" or "1 dia"; 0 (no limit) for anything else.
int diasDoTexto(QString texto)
{
    // The plural goes first: removing " dia" first would turn "5 dias" into "5s", which is no
    // number.
    texto.remove(QStringLiteral(" dias")).remove(QStringLiteral(" dia"));
    bool ok = false;
    const int dias = texto.trimmed().toInt(&ok);
    return ok && dias > 0 ? dias : 0;
}

QString dataDaMensagem(const MensagemLida &m)
{
    // A message without a valid date is listed under today at midnight.
    const QDateTime data = m.data.isValid() ? m.data : QDateTime(hoje(), QTime(0, 0));
    return data.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

} // namespace

VarreduraRetornos::VarreduraRetornos(TdtmPrincipal &dtm, PainelVarredura &painel, ServicoSync *sync,
                                     QStringList &gEmailsInvalidos)
    : m_dtm(dtm), m_painel(painel), m_sync(sync), m_fila(gEmailsInvalidos)
{
}

ListaMensagens VarreduraRetornos::getMessages(NegConta &neg, ClienteImap &imap,
                                              const CLContas &conta, const QString &pasta, int de,
                                              int ate)
{
    // A service that cannot be asked means no uploads in this scan, not a folder left unread;
    // the queue waits for a scan that can ask.
    bool semServico = false;
    try {
        // Without a service this is simply false; only an exception sets semServico, which also
        // holds back the final upload.
        m_dtm.gPodeSincronizar = m_sync && m_sync->podeSincronizar();
    } catch (const std::exception &) {
        m_dtm.gPodeSincronizar = false;
        semServico = true;
        m_painel.log(QStringLiteral("Não foi possível consultar o banco de dados online: nada "
                                    "será enviado nesta checagem"),
                     CorLog::Laranja);
    }

    ListaMensagens lista;
    std::exception_ptr erro;
    try {
        // Selects the folder for the calls below; the count is not needed, as the range came from
        // the caller.
        NegConta::getFolderQtd(imap, pasta);
        qint64 marca = 0;
        // A full scan leaves the mark at 0, below any real UID, so the mark cannot end it early.
        if (!opcoes.forcarCompleta) {
            bool ok = false;
            marca = m_dtm.valorConfig(chaveMarcaUid(conta.email)).toLongLong(&ok);
            if (!ok)
                marca = 0;
        }
        m_dias = diasDoTexto(opcoes.diasLimite);
        bool ok = false;
        int maximo = opcoes.maximoPorConta.trimmed().toInt(&ok);
        // Text that is not a number means no limit, as do zero and negative numbers through the
        // test in the loop.
        if (!ok)
            maximo = 0;
        m_painel.iniciarVarredura(ate);

        int i = 0;
        // IMAP UIDs grow with the sequence numbers, so going down meets ever lower UIDs, and the
        // first one below the mark can end the loop.
        for (int n = ate; n >= de; --n) {
            ++i;
            // i already counts this message: with a maximum of 50, the loop ends at the
            // fifty-first before downloading it.
            if (maximo > 0 && i > maximo) {
                m_painel.log(QStringLiteral("Limite de mensagens por conta: ") + QString::number(i),
                             CorLog::Marrom);
                break;
            }
            bombear();
            if (neg.gCancelou) {
                // Cleared here so that the next scan does not start out cancelled.
                neg.gCancelou = false;
                break;
            }
            m_painel.avancar();
            qint64 uid = 0;
            try {
                uid = imap.uidDaMensagem(n);
            } catch (const std::exception &) {
            }
            if (i == 1) {
                // With the mark at 120, a newest UID of 120 means nothing new. If the newest is
                // 125, the stored mark becomes 125 while the local one stays 120, so messages 125
                // down to 120 are still read.
                if (marca >= uid) {
                    m_painel.log(QStringLiteral("Não há mensagens recentes"), CorLog::Marrom);
                    break;
                }
                // Saved at once: a scan stopped later does not read these messages again.
                m_dtm.definirConfig(chaveMarcaUid(conta.email), QString::number(uid));
                m_dtm.saveConfig();
            }
            // From here on, the messages were read by an earlier scan; the one at the mark
            // itself is read again.
            if (uid < marca)
                break;
            if (!tratarMensagem(neg, imap, conta, pasta, uid, lista))
                break;
        }
    } catch (...) {
        // The error is held until the closing steps below have run, so the messages already
        // handled are still expunged, saved and uploaded.
        erro = std::current_exception();
    }

    // A guard, so the panel is told of the end even when saving, the upload or the rethrow leaves
    // by exception.
    const auto fim = qScopeGuard([this] { m_painel.terminarVarredura(); });
    if (opcoes.apagarAoFinal) {
        m_painel.log(conta.email + QStringLiteral(" - Consolidando mensagens excluídas... "),
                     CorLog::Fucsia);
        // A failed expunge must not keep the configuration and the queue from being dealt with.
        try {
            imap.expurgar();
        } catch (const std::exception &) {
        }
        m_painel.log(conta.email + QStringLiteral(" - Concluído "), CorLog::Fucsia);
    }
    m_dtm.saveConfig();
    if (m_sync && !semServico && !m_fila.isEmpty())
        m_sync->uploadFimVarredura(m_fila);
    // The list is given up in this case; SessaoConta then keeps its previous one.
    if (erro)
        std::rethrow_exception(erro);
    return lista;
}

// Takes one message through the date limit, removal requests, the list, the storing of a bounce
// and at last deletion. Only the date limit returns false; every other outcome lets the scan go
// on.
bool VarreduraRetornos::tratarMensagem(NegConta &neg, ClienteImap &imap, const CLContas &conta,
                                       const QString &pasta, qint64 uid, ListaMensagens &lista)
{
    MensagemLida m;
    try {
        m = lerMensagem(imap.baixarMensagem(uid));
    } catch (const std::exception &) {
        // Classified with nothing read: "não é um retorno de erro" with an empty sender.
    }

    if (m_dias > 0) {
        // With 5 days on the 15th, the limit is the 10th at midnight: a message from the 10th at
        // 08:00 is handled, one from the 9th at 23:59 ends the scan. So does a message without a
        // valid date.
        const QDate limite = hoje().addDays(-m_dias);
        if (!m.data.isValid() || m.data < QDateTime(limite, QTime(0, 0))) {
            const QLocale local(QLocale::Portuguese, QLocale::Brazil);
            m_painel.log(
                QStringLiteral("Data limite da mensagem: ") +
                    local.toString(limite, QLocale::ShortFormat) + QStringLiteral(" - [") +
                    (m.data.isValid() ? local.toString(m.data, QLocale::ShortFormat) : QString()) +
                    QStringLiteral("] -> ") + m.assunto,
                CorLog::Marrom);
            return false;
        }
    }

    const ClassificacaoRetorno c = classificarRetorno(m, conta.email);
    // Removal requests leave here, before the list, so they are neither shown in it nor counted.
    if (c.remocao) {
        // Deleted only once stored: a request with no address to store would be lost.
        if (armazenarRetorno(m_dtm, c, conta.email, uid) < 0) {
            m_painel.log(QStringLiteral("Pedido de remoção mantido na caixa: remetente (") +
                             m.remetente + QStringLiteral(") não é um e-mail válido"),
                         CorLog::Laranja);
            return true;
        }
        m_painel.baseNegativaAtualizada();
        m_painel.log(QStringLiteral("Pedido de remoção: ") + m.remetente, CorLog::Marinho);
        NegConta::deleteByMsgID(imap, QString::number(uid));
        return true;
    }

    ClMsg msg;
    msg.aData = dataDaMensagem(m);
    msg.email = conta.email;
    msg.assunto = m.assunto;
    msg.nomeRemetente = m.nomeRemetente;
    msg.from = m.remetente;
    msg.replyTo = m.replyTo;
    msg.header = m.cabecalho;
    msg.body = m.texto;
    msg.mailFolder = pasta;
    // This is the IMAP UID as text, the form deleteByMsgID takes, not the Message-ID header.
    msg.msgId = QString::number(uid);
    lista.append(msg);
    // Updated with each message, so the count is current while the scan still runs.
    neg.gTotalMensagens = int(lista.size());

    const QString assunto = inicioAssunto(m.assunto);
    if (c.ehRetorno() && !c.endereco.isEmpty()) {
        // The result 1 stands for a newly added address; only then can it join the upload queue.
        if (armazenarRetorno(m_dtm, c, conta.email, uid) == 1) {
            m_painel.log(QStringLiteral("ADICIONADO: ") + c.endereco + QStringLiteral(" - ") +
                             c.remetenteRetorno + QStringLiteral(" - ") + c.frase,
                         CorLog::Verde);
            // Other kinds of bounce are stored but not queued for upload.
            if (c.tipo == ClassificacaoRetorno::kPermanente)
                m_fila.append(c.endereco);
            // Called after each new address, even when this one was not queued.
            if (m_sync)
                m_sync->passoUploadEmails(m_fila, [this](bool v) { m_painel.mostrarLbSync(v); });
        } else {
            m_painel.log(QStringLiteral("IGNORADO: ") + c.endereco + QStringLiteral(" - ") +
                             c.remetenteRetorno + QStringLiteral(" - já existia no banco."),
                         CorLog::Laranja);
        }
        m_painel.baseNegativaAtualizada();
    }
    // A bounce without an address gets its line only if the classification left no text either.
    if (!c.ehRetorno())
        m_painel.log(QStringLiteral("IGNORADO: (") + m.remetente +
                         QStringLiteral(") não é um retorno de erro -> ") + assunto,
                     CorLog::Marrom);
    else if (c.endereco.isEmpty() && c.textoMinusculo.isEmpty())
        m_painel.log(QStringLiteral("IGNORADO: () e-mail não identificado no retorno -> ") +
                         assunto,
                     CorLog::Marrom);

    if (c.ehRetorno()) {
        // Read for each message, so a change of the setting during the scan applies from the next
        // one. The bounce must also count as handled.
        if (m_dtm.valorConfig(QStringLiteral("check_delete")) == QLatin1String("-1") &&
            c.retornoTratado())
            excluir(imap, uid, QStringLiteral("Excluída: ") + assunto);
        // Bounces stop here: the subject and body rules below apply only to other messages.
        return true;
    }
    const RegraExclusao r =
        regraExclusao(m.assunto, c.textoMinusculo, m_dtm.gConfigSubject, m_dtm.gConfigBody);
    // An empty rule means that none matched, and the message stays.
    if (!r.regra.isEmpty())
        excluir(imap, uid,
                QStringLiteral("Excluída (contém \"") + r.regra +
                    (r.noAssunto ? QStringLiteral("\" no assunto): ")
                                 : QStringLiteral("\" no corpo): ")) +
                    assunto);
    return true;
}

void VarreduraRetornos::excluir(ClienteImap &imap, qint64 uid, const QString &linhaLog)
{
    // Only flags the message; getMessages expunges the folder at the end when apagarAoFinal is
    // set.
    NegConta::deleteByMsgID(imap, QString::number(uid));
    m_painel.log(linhaLog, CorLog::Vermelho);
}
