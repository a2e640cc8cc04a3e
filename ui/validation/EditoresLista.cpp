/*
 * Lets the user edit a filter list's text file in a modal window, then reloads the list from that
 * file. Three thin entry points fill an Editor with the list's identity and texts, and editarLista
 * does the shared work: read, show, save, reload. Here the list in memory changes only through
 * carregar, after the write, so it follows what is on disk rather than what the window holds.
 */
#include "EditoresLista.h"

#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "shell/TfrmInput.h"
#include "validation/ListasFiltro.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>

namespace {

// The asterisk rules are also explained in kAjudaRegras in MontagemTarvimel.cpp; a change to the
// rule syntax has to reach both texts.
const QString kDicaRegras = QStringLiteral(
    "Regras personalizadas\\n\\n"
    "Cada linha é uma regra, e há três formas de escrevê-la:\\n\\n"
    "*texto  elimina os e-mails que terminam com o texto (por exemplo *.gov.br)\\n"
    "texto*  elimina os e-mails que começam com o texto (por exemplo contato*)\\n"
    "texto  sem asteriscos elimina os e-mails que contêm o texto em qualquer posição\\n\\n"
    "Atenção: esse filtro é relativamente pesado de processar, pois cada e-mail é comparado "
    "com todas as regras. Para descartar e-mails específicos, prefira a lista de exclusão do "
    "editor de listas, que é muito mais rápida.");

struct Editor {
    QualLista qual;
    QString titulo;
    QString descricao;
};

// Gives false both when the user cancels and when an ErroTarvimel is thrown, whose message has
// been shown by then. Exceptions of other types go on to the caller.
bool editarLista(ListasFiltro &listas, const Editor &editor, QWidget *pai)
{
    const QString caminho = ListasFiltro::caminho(editor.qual);
    try {
        TfrmInput frm(pai);
        // Stands only for a list whose file does not exist yet; an existing file is written back
        // in the encoding it was read with.
        Codificacao codificacao = Codificacao::Ansi;
        if (QFile::exists(caminho)) {
            const TextoLido lido = lerArquivoTexto(caminho);
            codificacao = lido.codificacao;
            frm.mmoInput->setPlainText(lido.linhas.join(u'\n'));
        }
        if (editor.qual == QualLista::Regras)
            exibirDica(QStringLiteral("210323"), kDicaRegras, 450);
        frm.setWindowTitle(editor.titulo);
        frm.lbTitle->setText(editor.titulo);
        frm.lbDesc->setText(editor.descricao);
        if (frm.exec() != mrOk)
            return false;

        // Blank lines and blanks at the start and the end of the text go; the rest is kept
        // as typed, duplicates included (the list in memory drops them).
        const QString texto = frm.mmoInput->toPlainText().trimmed();
        frm.mmoInput->setPlainText(texto);
        // Splitting an empty string would give one empty element, so an emptied list is passed as
        // no lines at all.
        gravarArquivoTexto(caminho, texto.isEmpty() ? QStringList() : texto.split(u'\n'),
                           codificacao);
        QThread::msleep(100);
        QCoreApplication::processEvents();
        listas.carregar(editor.qual);
        return true;
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return false;
    }
}

} // namespace

bool editarRegrasPersonalizadas(ListasFiltro &listas, QWidget *pai)
{
    return editarLista(listas,
                       {QualLista::Regras, QStringLiteral("Regras personalizadas"),
                        QStringLiteral("É possível definir regras para e-mails que contém, "
                                       "começam ou terminam com determinado conteúdo")},
                       pai);
}

bool editarNomesRaros(ListasFiltro &listas, QWidget *pai)
{
    return editarLista(listas,
                       {QualLista::NomesRaros, QStringLiteral("Lista de nomes raros"),
                        QStringLiteral("E-mails contendo esses nomes serão considerados inválidos")},
                       pai);
}

bool editarFiltroPaises(ListasFiltro &listas, QWidget *pai)
{
    // Comes first so that the folders are there before editarLista looks for the file and writes
    // it.
    ListasFiltro::criarPastas();
    return editarLista(listas,
                       {QualLista::Paises, QStringLiteral("Domínios de outros países"),
                        QStringLiteral("E-mails com essas extensões serão considerados inválidos")},
                       pai);
}
