#pragma once

#include "storage/CLContas.h"

#include <QString>
#include <QStringList>
#include <optional>

// The two programs talk through two small files in the program folder: the main program writes
// a request to "input.cfg" (a test: "1", the test type, the address and the password; or "2",
// close), the account tester answers in "output.cfg" ("1" or "2", the type, then name=value
// lines). Both are written to a temporary file readable by its owner only and renamed into
// place, so neither program ever reads half a file and the password is never readable by
// others.
namespace ArquivosSondrel {
QString caminhoPedido();
QString caminhoResposta();
// Writes the lines (UTF-8, CR LF) through a private temporary file renamed into place. Throws
// ErroTarvimel naming the file.
void gravarPrivado(const QString &caminho, const QStringList &linhas);

// What the tester found in the request file.
struct Pedido {
    enum class Tipo { Nenhum, Teste, Fechar, Ignorado };
    Tipo tipo = Tipo::Nenhum;
    // The items after the first line, trimmed (test type, address, password).
    QStringList itens;
};
// Reads and deletes the request file: Nenhum when there is none. The file is deleted whatever
// it holds; a first line that is not a number throws ErroTarvimel (after the deletion).
Pedido lerPedido();

// The response of a test that found the settings of the account.
QStringList respostaSucesso(const CLContas &conta);
// The response of a test that failed or was cancelled: "2", the type and "Erro=" + the text.
QStringList respostaFalha(const QString &erro);
// The settings a success response carries (each empty when its line is absent); none for any
// other response.
std::optional<CLContas> contaDaResposta(const QStringList &resposta);
// The error line of a failed response as it stands ("Erro=" and the text).
QString erroDaResposta(const QStringList &resposta);
// The value of a name=value line of a response; empty when absent.
QString valorResposta(const QStringList &resposta, const QString &nome);
} // namespace ArquivosSondrel

// The main program's side: starts the tester, hands it a request, collects its answer.
class CLSondrel {
public:
    // `executavel` empty: "sondrel" beside the running program.
    explicit CLSondrel(QString executavel = {});

    void definirExecutavel(const QString &executavel) { m_executavel = executavel; }
    const QString &executavel() const { return m_executavel; }

    // Starts the tester and returns at once; false (and the reason in a message) when it could
    // not be started.
    bool execSondrel();
    // Replaces the request file with a test request.
    void saveInputRequest(const QString &tipoTeste, const QString &email, const QString &senha);
    // When a response exists: its lines into `lista`, the file deleted, true.
    bool getOutputConfig(QStringList &lista);
    // Asks the tester to close.
    void closeSondrel();
    // Process id of the last tester started (0 before).
    qint64 pid() const { return m_pid; }

private:
    QString m_executavel;
    qint64 m_pid = 0;
};
