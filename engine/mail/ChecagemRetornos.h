#pragma once

#include "SessaoConta.h"
#include "VarreduraRetornos.h"

#include <QDateTime>
#include <QLatin1String>
#include <QString>
#include <QStringList>

class ServicoSync;
class TdtmPrincipal;

// A check run of the messages window: every active account, in order of address, gets its
// session and the scan of its inbox. Also the window's choices and texts that are rules of
// the program rather than of the window.
class ChecagemRetornos {
public:
    // Settings of config.txt.
    static constexpr QLatin1String kCheckMinutes{"check_minutes"};
    static constexpr QLatin1String kCheckMax{"check_max"};
    static constexpr QLatin1String kCheckDays{"check_days"};
    static constexpr QLatin1String kCheckDelete{"check_delete"};
    static constexpr QLatin1String kCheckUnsubscribe{"check_unsubscribe"};
    static constexpr int kIntervaloTimerMs = 10000;
    static constexpr qsizetype kMinDescadastramento = 8; // characters of a manual entry

    static const QStringList &itensTempo();
    static const QStringList &itensDias();
    // Minutes between automatic checks for an item of itensTempo; 0: manual only.
    static int minutosDoTempo(int indice);
    // The automatic check is due: an interval is chosen and more than it has passed.
    static bool checagemDevida(int indiceTempo, const QDateTime &ultima, const QDateTime &agora);
    // The two ready texts of unsubscribe links for an address; the first shows a placeholder
    // while there is no address.
    static QString textoOpcao1(const QString &email);
    static QString textoOpcao2(const QString &email);

    ChecagemRetornos(TdtmPrincipal &dtm, PainelVarredura &painel, ServicoSync *sync);

    OpcoesVarredura &opcoes() { return m_varredura.opcoes; }
    SessaoConta &sessao() { return m_sessao; }
    // Addresses waiting to go to the collaboration service; kept from run to run.
    QStringList &gEmailsInvalidos() { return m_fila; }

    // Checks every active account. The session swallows the errors of each account's scan.
    void executar();
    // The scan under way stops at the next message; the run goes on with the next account.
    void cancelar();

private:
    TdtmPrincipal &m_dtm;
    QStringList m_fila;
    VarreduraRetornos m_varredura;
    SessaoConta m_sessao;
};
