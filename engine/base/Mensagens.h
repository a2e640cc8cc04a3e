#pragma once

#include <QString>

// Message kinds of the message window.
enum TipoMsg : int {
    MsgInformacao = 1,
    MsgErro = 2,
    MsgAviso = 3,
    MsgPergunta = 4,
    MsgDica = 5,
    MsgAjuda = 6,
};

// Modal results, with the values every caller compares against.
enum ResultadoModal : int {
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};

// What shows messages to the user. The program installs the one built on its message
// window; tests install a scripted one; without either, messages go to standard error.
class ServicoMensagens {
public:
    virtual ~ServicoMensagens() = default;
    // Shows a message of any kind but the tip and returns the modal result.
    virtual int mostrar(TipoMsg tipo, const QString &texto, int tempoSeg, int altura) = 0;
    // Shows a tip that is not silenced; the user may silence it from the window.
    virtual void mostrarDica(const QString &tipId, const QString &texto, int altura) = 0;
    // Asks for a text; empty when cancelled.
    virtual QString lerValor(const QString &titulo, const QString &textoInicial) = 0;
    // Asks for a one-line answer (a name, a number), Enter confirming; the line as typed, empty
    // when cancelled. A service without a field of its own asks through lerValor.
    virtual QString lerLinha(const QString &titulo, const QString &textoInicial)
    {
        return lerValor(titulo, textoInicial);
    }
};

// Installs the service; nullptr restores the console one. The caller keeps ownership.
void instalarServicoMensagens(ServicoMensagens *servico);
ServicoMensagens &servicoMensagens();

void exibirInfo(const QString &texto, int tempoSeg = 0);
void exibirErro(const QString &texto, int tempoSeg = 0);
void exibirAviso(const QString &texto, int tempoSeg = 0);
// Returns the modal result; only 6 (Yes) means yes.
int perguntar(const QString &texto, int tempoSeg = 0);
void exibirAjuda(const QString &texto, int tempoSeg = 0, int altura = 0);
// Shows nothing when the user silenced the tip.
void exibirDica(const QString &tipId, const QString &texto, int altura);
QString lerValor(const QString &titulo, const QString &textoInicial);
QString lerLinha(const QString &titulo, const QString &textoInicial);

// Caption of the message window for a kind; empty outside 1 to 6.
QString tituloTipoMsg(int tipo);
// Turns every backslash + "n" (either case) into a line break (CR LF).
QString quebrarLinhas(const QString &texto);

// "tipfile.txt" in the program folder: one line identifier=value per tip the user
// ticked or unticked; "true" silences the tip.
namespace ArquivoDicas {
QString caminho();
bool silenciada(const QString &tipId);
// Writes the line of the tip at once, keeping every other line; throws ErroTarvimel.
void gravar(const QString &tipId, bool naoExibir);
} // namespace ArquivoDicas
