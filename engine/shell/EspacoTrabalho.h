#pragma once

#include "listeditor/EditorLista.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ListGrid;
class TdtmPrincipal;

// What the main workspace decides: its pages, its messages, the drop of files, the start-up
// check option and the database maintenance. The window only wires these to its widgets.
namespace EspacoTrabalho {

// The pages of the workspace, reached through its buttons only.
enum Pagina { PaginaLista = 0, PaginaMassa = 1, PaginaConfiguracoes = 2 };

// The start-up check runs this long after the workspace opens.
inline constexpr int kAtrasoVerificacaoMs = 2000;

// "Tarvimel - Build: 651".
QString titulo();

QString mensagemSemColunaEmails();
QString perguntaNovaValidacao();
QString mensagemPlanilha();
// Closing the workspace while a run uses its validation window would pull the run's lists
// from under it.
QString mensagemValidacaoEmAndamento();

// A drop while a list is being loaded or saved, or while a run is going, is refused with these.
QString mensagemSolturaDuranteCarga();
QString mensagemSolturaDuranteValidacao();
// Closing the workspace with data no file holds: the question names those pages.
QString perguntaFecharSemSalvar(const QList<int> &paginas);

// The items of the "Tutoriais / documentação" menu: caption and the installation setting
// (group "web") that holds its address. A separator is an item without caption.
struct ItemTutorial {
    QString texto;
    QString chave;
};
QList<ItemTutorial> itensTutoriais();

// "check_definition" of config.txt: the online check at start-up runs only when it is "true".
bool verificarDefinicoesAoAbrir(const TdtmPrincipal &dtm);
// Stores the option and saves the configuration files; throws ErroTarvimel when they cannot
// be written.
void definirVerificarDefinicoes(TdtmPrincipal &dtm, bool verificar);

// "Validar e-mails": whether some title of the grid holds "email" (ignoring case).
bool tituloTemEmail(const ListGrid &grid);
// Whether the valid grid holds results of an earlier validation.
bool temResultados(const ListGrid &validos);
// What "Total de e-mails:" shows for a list: its data rows.
qint64 totalDeEmails(const ListGrid &principal);
// Empties the result grids (columns removed) and forgets their files; the main page keeps its
// own file.
void limparResultados(EditorLista &editor);

// What "Validar e-mails" found on the list before opening the validation window.
enum class NovaValidacao {
    Desistiu,      // results of an earlier run are there and the user kept them
    Limpou,        // those results were cleared
    SemResultados, // nothing to clear
};
// Before "Validar e-mails" opens the validation window: a current grid without an "email"
// title shows its message (the run still goes on: the window finds the column by its
// contents); results of an earlier run are cleared only when the user agrees.
NovaValidacao prepararNovaValidacao(EditorLista &editor);

// While a run is going (`validando`) the workspace and its validation window stay open: this
// shows why and returns true.
bool avisarSeValidando(bool validando);
// Whether the workspace may close: never while a run is going; with pages no file holds, only
// when the user agrees to lose them.
bool podeFechar(const EditorLista &editor, bool validando);

// A path as dropped: cut at the first NUL and trimmed.
QString limparCaminhoSolto(const QString &caminho);
// A spreadsheet, which must be copied and pasted instead: ".xls" anywhere in the path, as
// written (".XLS" is loaded as text).
bool ehPlanilha(const QString &caminho);

// What a drop did.
struct ResultadoSoltura {
    QStringList arquivos;   // existing files taken, in the order dropped
    bool planilha = false;  // a spreadsheet stopped the drop (its message was shown)
    bool carregou = false;  // rows were added to the list editor
    bool cancelado = false; // the user cancelled a load
    bool recusado = false;  // a load or a run was under way (its message was shown)
};

// Drops files on the workspace. While the editor is busy (loading, saving) or a run is going
// (`validando`), the drop is refused with a message. Missing files and folders are skipped; the
// first spreadsheet shows its message and ends the drop. On the bulk page each file goes to
// `enfileirar` (listed again if it already is); elsewhere each is loaded into the editor's
// current grid with `carregar` and the page is tidied: empty columns named, its file recorded
// when a single file filled an empty page without one (else marked edited), blank first rows
// removed.
ResultadoSoltura
soltarArquivos(const QStringList &caminhos, bool paginaMassa, EditorLista &editor,
               const std::function<void(const QString &)> &enfileirar,
               const std::function<EditorLista::Carga(const QString &)> &carregar = {},
               bool validando = false);

// "Manutenção no banco de dados": compacts the database under the progress window, which is
// closed also when it fails. Throws ErroTarvimel.
void manutencaoBanco(TdtmPrincipal &dtm);

} // namespace EspacoTrabalho

// The file list of the bulk page ("Arquivo", "Informações").
namespace ArquivosMassa {

// "Informações" of a file: its size in thousands of bytes, at least 1, and " KB".
QString informacoes(qint64 bytes);
QString informacoesDoArquivo(const QString &caminho);
// Of the chosen paths, those that are not yet a caption of the list (whole caption, letter
// case ignored), each once, in the order chosen.
QStringList naoListados(const QStringList &listados, const QStringList &escolhidos);

QString titulo();     // "Validação de grandes quantidades de dados"
QString chamada();    // "Precisa validar mais de 1 milhão de e-mails? Use então esta opção"
QString dica();       // the hint above the list
QString textoAjuda(); // "Validação de listas gigantes"
inline constexpr int kAlturaAjuda = 400;
QString mensagemSemArquivos();

} // namespace ArquivosMassa
