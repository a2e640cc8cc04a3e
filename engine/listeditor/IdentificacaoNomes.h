#pragma once

#include <QString>
#include <QStringList>

class EditorLista;
class ListGrid;

// Names of contacts from their addresses, role addresses per domain, and the extractor page.

// The lines of a text from the longest to the shortest, equal lengths in reverse alphabetical
// order ignoring case, each trimmed; blank lines last.
QStringList sortByLength(const QString &texto);
// The built-in surnames, as written.
const QStringList &sobrenomesEmbutidos();
// The key a name is looked up by: lowered, every accented letter folded to its bare letter.
QString chaveNome(const QString &nome);

// Writes into "#nome" (added after the other columns when missing) the first name of the
// dictionary (then the surnames) found in the part before "@" of each row's address, accents
// ignored on both sides, for rows whose "#nome" is blank; a name in the first run of letters
// of that part ("julia" of "julia.conceicao1") wins over a longer one elsewhere, a surname
// there does not win over a dictionary name elsewhere. With `amigavel`, rows still blank get
// "@" + that part. The dictionary file is
// rewritten in its order first (an empty one created when missing); when that fails the
// ErroTarvimel goes to the caller before any row is touched. A cancel keeps what was written.
// Returns the number of names written.
int identificarNomes(ListGrid &grid, int coluna, bool amigavel, const QString &dicionario);
// The program's name dictionary, "dados/config/sys_nomes.txt"; its folder is created when
// missing.
QString dicionarioNomes();

// Appends, for every domain of the column (once, ignoring case; blank cells and values without
// a dotted domain skipped), the address of the domain's first label when `padrao`, then
// prefix + "@" + domain for each prefix (trimmed; blank ones skipped), each in a new row under
// the column's title. Returns the number of addresses generated.
int gerarEmailPadrao(ListGrid &grid, int coluna, const QStringList &prefixos, bool padrao);

// The extractor's text as lines for the text parser: unless `bruto`, an address-book text
// (entries separated by ";", "," or line breaks, each `name <address>` or a bare address, at
// least one with angle brackets; a name may be quoted) as "name;address" lines; any other
// text as the addresses found, one a line. `livroEnderecos` tells which form it was.
QString extrairEmails(const QString &texto, bool bruto, bool *livroEnderecos);
// Whether running the extractor throws away data of the main grid (more than one data row),
// which the user confirms first.
bool extratorDescartaDados(const EditorLista &editor);
// Runs the extractor into the editor's current grid, emptied first (its columns removed):
// the columns "nome" and "e-mails" for an address book, else the single column "e-mails".
void rodarExtrator(EditorLista &editor, const QString &texto, bool bruto);
