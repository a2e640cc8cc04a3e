/*
 * Routes every message, question and text prompt to one service: the installed one, or a console
 * fallback when none is set. The free functions only pick the kind and pass their arguments on,
 * except that a tip is first looked up in the tips file and dropped when silenced there. That file
 * is read afresh on each lookup and rewritten whole on each change, so nothing about it is cached
 * in memory.
 */
#include "Mensagens.h"

#include "Ambiente.h"
#include "Erro.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringList>
#include <cstdio>

namespace {

// Programs without windows (the command line) report on standard error and answer "no".
class ServicoConsole final : public ServicoMensagens {
public:
    int mostrar(TipoMsg tipo, const QString &texto, int, int) override
    {
        escrever(tituloTipoMsg(tipo), texto);
        // A question gets "no" because nobody can answer it, so code that asks before acting does
        // not go ahead.
        return tipo == MsgPergunta ? mrNo : mrOk;
    }
    void mostrarDica(const QString &, const QString &texto, int) override
    {
        escrever(tituloTipoMsg(MsgDica), texto);
    }
    // Empty stands for a cancelled prompt. lerLinha is not overridden, so it ends here as well.
    QString lerValor(const QString &, const QString &) override { return {}; }

private:
    static void escrever(const QString &titulo, const QString &texto)
    {
        const QString linha = titulo + QStringLiteral(": ") + quebrarLinhas(texto) + u'\n';
        std::fputs(linha.toLocal8Bit().constData(), stderr);
    }
};

ServicoConsole g_console;
ServicoMensagens *g_servico = nullptr;

QStringList lerLinhasDicas()
{
    QFile f(ArquivoDicas::caminho());
    // A file that cannot be opened gives no lines, so no tip counts as silenced.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    for (QString &l : linhas) {
        // Without this a line ending in CR LF would hold "true" plus a CR and fail the comparison
        // in silenciada.
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    // Splitting "a=true" and its line break gives an extra empty entry. Kept, it would become a
    // blank line in the file when gravar joins the lines again.
    if (!linhas.isEmpty() && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas;
}

} // namespace

void instalarServicoMensagens(ServicoMensagens *servico)
{
    g_servico = servico;
}

ServicoMensagens &servicoMensagens()
{
    return g_servico ? *g_servico : g_console;
}

void exibirInfo(const QString &texto, int tempoSeg)
{
    servicoMensagens().mostrar(MsgInformacao, texto, tempoSeg, 0);
}

void exibirErro(const QString &texto, int tempoSeg)
{
    servicoMensagens().mostrar(MsgErro, texto, tempoSeg, 0);
}

void exibirAviso(const QString &texto, int tempoSeg)
{
    servicoMensagens().mostrar(MsgAviso, texto, tempoSeg, 0);
}

int perguntar(const QString &texto, int tempoSeg)
{
    return servicoMensagens().mostrar(MsgPergunta, texto, tempoSeg, 0);
}

void exibirAjuda(const QString &texto, int tempoSeg, int altura)
{
    servicoMensagens().mostrar(MsgAjuda, texto, tempoSeg, altura);
}

void exibirDica(const QString &tipId, const QString &texto, int altura)
{
    // Checked here, ahead of the service, so silencing works the same whichever service is
    // installed.
    if (ArquivoDicas::silenciada(tipId))
        return;
    servicoMensagens().mostrarDica(tipId, texto, altura);
}

QString lerValor(const QString &titulo, const QString &textoInicial)
{
    return servicoMensagens().lerValor(titulo, textoInicial);
}

QString lerLinha(const QString &titulo, const QString &textoInicial)
{
    return servicoMensagens().lerLinha(titulo, textoInicial);
}

QString tituloTipoMsg(int tipo)
{
    switch (tipo) {
    case MsgInformacao: return QStringLiteral("Informação");
    case MsgErro: return QStringLiteral("Erro");
    case MsgAviso: return QStringLiteral("Aviso");
    case MsgPergunta: return QStringLiteral("Pergunta");
    case MsgDica: return QStringLiteral("Dica");
    case MsgAjuda: return QStringLiteral("Ajuda");
    default: return {};
    }
}

QString quebrarLinhas(const QString &texto)
{
    // The pattern matches a typed backslash followed by the letter, not a real line break, which
    // passes through unchanged. It is compiled once, on first use.
    static const QRegularExpression barraN(QStringLiteral("\\\\[nN]"));
    QString s = texto;
    return s.replace(barraN, QStringLiteral("\r\n"));
}

namespace ArquivoDicas {

QString caminho()
{
    return caminhoPrograma(QStringLiteral("tipfile.txt"));
}

bool silenciada(const QString &tipId)
{
    // The equals sign is part of the prefix so that "tip1" does not match the line of "tip10".
    const QString prefixo = tipId + u'=';
    bool resultado = false;
    // The last line of an identifier wins, as a name=value reader would have it.
    for (const QString &l : lerLinhasDicas()) {
        // Only the exact lower-case "true" silences; a later line with any other value turns the
        // tip on again.
        if (l.startsWith(prefixo))
            resultado = l.mid(prefixo.size()) == QLatin1String("true");
    }
    return resultado;
}

void gravar(const QString &tipId, bool naoExibir)
{
    const QString prefixo = tipId + u'=';
    const QString nova = prefixo + (naoExibir ? QStringLiteral("true") : QStringLiteral("false"));
    QStringList linhas = lerLinhasDicas();
    bool achou = false;
    // Every line of the tip is updated, not just the first, because silenciada obeys the last one.
    for (QString &l : linhas) {
        if (l.startsWith(prefixo)) {
            l = nova;
            achou = true;
        }
    }
    if (!achou)
        linhas << nova;

    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failed write
    // leaves the earlier choices in place.
    QSaveFile f(caminho());
    if (f.open(QIODevice::WriteOnly)) {
        f.write((linhas.join(u'\n') + u'\n').toUtf8());
        if (f.commit())
            return;
    }
    // Reached when either the open or the commit fails.
    throw ErroTarvimel(QStringLiteral("Não foi possível gravar o arquivo de dicas \"%1\": %2")
                           .arg(caminho(), f.errorString()));
}

} // namespace ArquivoDicas
