// The list editor's tools: column operations, row clean-up, exclusion lists, names and address
// generation. FerramentasListaUi builds their widgets; here they are wired, and each command
// gathers the user's choices and calls the engine.

#include "TfrmLista.h"

#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Mensagens.h"
#include "base/Progresso.h"
#include "listeditor/ExclusaoListas.h"
#include "listeditor/GradeLista.h"
#include "listeditor/IdentificacaoNomes.h"
#include "listeditor/LimpezaLinhas.h"
#include "listeditor/SelecaoGrade.h"
#include "tools/TfrmFileSelect.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>

// Builds the widgets first, because the connections below need the actions, buttons and fields to
// exist. From then on each command runs from its signal, and several are reached both from a menu
// action and from a button.
void TfrmLista::criarFerramentas(QHBoxLayout *barra)
{
    montarFerramentas(this, barra, tsDados, pgcLista, pmEditar, pmAbrirInserir, pmTitulo);

    // Takes a member function or a lambda alike. With this as the context object, Qt drops the
    // connection when the window goes away.
    const auto ao = [this](QAction *a, auto acao) { connect(a, &QAction::triggered, this, acao); };
    ao(miInserirColuna, &TfrmLista::inserirColuna);
    ao(miRenomearColunas, &TfrmLista::abrirDefinirColunas);
    ao(miExcluirColunas, &TfrmLista::abrirEliminarColunas);
    ao(miSubstituir, &TfrmLista::abrirSubstituir);
    ao(miEliminarRepetidos, &TfrmLista::abrirRepetidos);
    ao(miListaExclusao, &TfrmLista::abrirExclusao);
    ao(miOtimizar, &TfrmLista::abrirOtimizacao);
    ao(miIdentificarNomes, &TfrmLista::abrirNomes);
    ao(miGerarEmails, &TfrmLista::abrirGerarEmail);
    ao(miCopiarTudo, &TfrmLista::copiarTudo);
    ao(miCopiarMarcados, &TfrmLista::copiarSelecionados);
    ao(miLocalizar, &TfrmLista::localizar);
    ao(miIrParaLinha, &TfrmLista::irParaLinha);
    ao(miExcluirColunasBranco, &TfrmLista::excluirColunasSemConteudo);
    ao(miExcluirConteudo, &TfrmLista::deletarConteudoSelecionado);
    ao(miExcluirLinhas, &TfrmLista::deletarSelecionados);
    ao(miMarcarTudo, &TfrmLista::marcarTudo);
    ao(miDesmarcarTudo, &TfrmLista::desmarcarTudo);
    ao(miExtrator, &TfrmLista::abrirExtrator);
    // The title menu works on the column whose title was clicked.
    const auto noTitulo = [this](void (TfrmLista::*acao)(int)) {
        // The column is read from gClique when the action fires, not when it is wired, so one
        // connection serves whichever title was clicked last. acao is captured by value because
        // noTitulo has long returned by then.
        return [this, acao] { (this->*acao)(gClique.gSortedColumn); };
    };
    ao(miCopiarColuna, noTitulo(&TfrmLista::copiarColuna));
    ao(miExcluirDadosColuna, noTitulo(&TfrmLista::excluirDadosColuna));
    ao(miExcluirVazios, noTitulo(&TfrmLista::excluirLinhaSeColunaBranco));
    // Takes a second argument, so it does not fit noTitulo. The false leaves out the second sort
    // that aplicarRepetidos asks for.
    ao(miExcluirRepetidosColuna, [this] { excluirRepetidos(gClique.gSortedColumn, false); });
    ao(miExcluirColuna, noTitulo(&TfrmLista::excluirColuna));
    ao(miExclusaoRapida, &TfrmLista::alternarExclusaoRapida);

    const auto clique = [this](QPushButton *b, auto acao) {
        connect(b, &QPushButton::clicked, this, acao);
    };
    clique(btnColunas, [this] { abrirMenu(btnColunas, pmColunas); });
    clique(btnUtilitarios, [this] { abrirMenu(btnUtilitarios, pmUtilitarios); });
    clique(btnCopiar, [this] { abrirMenu(btnCopiar, pmCopiar); });
    // The button also sends the cursor to the first data row, which the menu action for the same
    // command does not do.
    clique(btnExcluirColunasBranco, [this] {
        excluirColunasSemConteudo();
        irPara(gradeAtual(), 1, 0);
    });
    clique(btnExcluir, &TfrmLista::deletarConteudoSelecionado);
    clique(btnMarcarTudo, &TfrmLista::marcarTudo);
    clique(btnDesmarcarTudo, &TfrmLista::desmarcarTudo);
    clique(btnLocalizar, &TfrmLista::localizarDados);
    connect(edtLocalizar, &QLineEdit::returnPressed, this, &TfrmLista::localizarDados);
    // The marks of the text searched for follow it as it is typed.
    connect(edtLocalizar, &QLineEdit::textChanged, this, [this] {
        // All three grids share the one search field, and the marks appear in cells as well as in
        // titles, so both viewports of each grid are repainted.
        for (QTableView *g : {gridMain, gridValidos, gridInvalidos}) {
            g->viewport()->update();
            g->horizontalHeader()->viewport()->update();
        }
    });
    connect(ckbLinhaInteira, &QCheckBox::toggled, this, &TfrmLista::aplicarLinhaInteira);

    clique(btnSalvarColunas, &TfrmLista::setColunas);
    clique(btnAplicarEliminar, &TfrmLista::aplicarEliminarColunas);
    clique(btnAplicarSubstituir, &TfrmLista::aplicarSubstituir);
    clique(btnAplicarRepetidos, &TfrmLista::aplicarRepetidos);
    clique(btnSelecionarArquivos, &TfrmLista::selecionarArquivosExclusao);
    clique(btnOtimizar, &TfrmLista::executarOtimizacao);
    clique(btnAplicarNomes, &TfrmLista::aplicarNomes);
    clique(btnGerarEmails, &TfrmLista::gerarEmails);
    clique(btnRodarExtrator, &TfrmLista::rodarExtrator);
    for (QPushButton *voltar : botoesVoltar)
        clique(voltar, &TfrmLista::mostrarDados);
}

void TfrmLista::mostrarDados()
{
    pgcLista->setCurrentWidget(tsDados);
    // The selection mode is applied to one grid at a time, so it is set again on whichever grid is
    // current on the way back.
    aplicarLinhaInteira();
}

void TfrmLista::aplicarLinhaInteira()
{
    SelecaoGrade::aplicarLinhaInteira(gradeAtual(), ckbLinhaInteira->isChecked());
}

void TfrmLista::povoarCombo(QComboBox *cmb, int indice)
{
    cmb->setMaximumWidth(480);
    const QSignalBlocker bloqueio(cmb);
    cmb->clear();
    cmb->addItems(povoarComboColunas(gGrid()));
    // An index past the last column becomes -1, no choice: with three columns, 2 is kept and 3
    // gives -1. A -1 passed in stays -1, being below the count.
    cmb->setCurrentIndex(indice < cmb->count() ? indice : -1);
    emit cmb->currentIndexChanged(cmb->currentIndex());
}

void TfrmLista::abrirPagina(QWidget *pagina, QComboBox *cmb, int indice)
{
    // Text still open in a cell editor reaches the grid before a tool page covers it, so the
    // chooser and the tool work on what the user typed.
    concluirEdicao();
    if (cmb)
        povoarCombo(cmb, indice);
    pgcLista->setCurrentWidget(pagina);
}

int TfrmLista::colunaAtual(const QTableView *grade) const
{
    const QModelIndex atual = grade->currentIndex();
    return atual.isValid() ? atual.column() : 0;
}

// The message is shown here, so a caller only has to return when it gets -1.
int TfrmLista::colunaEscolhida(QComboBox *cmb)
{
    const int c = cmb->currentIndex();
    if (c < 0)
        exibirErro(textoSemColuna());
    return c;
}

// Wraps the longer operations: commits the open edit, hides the grid, disables the window, runs
// the operation, then undoes this and refreshes the status line. The operation runs before this
// returns, so lambdas may capture locals by reference. It must handle its own exceptions, since
// the lines that restore the window come after it.
void TfrmLista::comGradeOculta(const std::function<void()> &operacao)
{
    concluirEdicao();
    // Kept in a local so that the view shown again is the very one that was hidden.
    QTableView *grade = gradeAtual();
    grade->setVisible(false);
    // Out of the user's hands while the operation lets window messages run.
    setEnabled(false);
    operacao();
    setEnabled(true);
    grade->setVisible(true);
    showStatus(gGrid());
}

QRect TfrmLista::selecao(QTableView *grade) const
{
    return SelecaoGrade::retangulo(grade);
}

// --- Columns ---------------------------------------------------------------------------

void TfrmLista::inserirColuna()
{
    concluirEdicao();
    const QString nome = lerLinha(QStringLiteral("Defina o nome desta coluna"), {});
    // The leading :: picks the engine's function; without it the name would resolve to this
    // method, which takes no arguments. The other commands that share a name with the engine do
    // the same. The status line changes only if a column went in.
    if (::inserirColuna(m_editor, gGrid(), colunaAtual(gradeAtual()), nome))
        showStatus(gGrid());
}

void TfrmLista::abrirDefinirColunas()
{
    abrirPagina(tsDefinirColunas);
    // Filled before the cursor is placed, since a cell can become current only when its row
    // exists.
    mostrarNomesColunas(gGrid());
    gridColunas->setCurrentCell(0, 1);
    gridColunas->setFocus();
}

void TfrmLista::setColunas()
{
    ::setColunas(gGrid(), nomesColunas());
    mostrarDados();
}

void TfrmLista::abrirEliminarColunas()
{
    abrirPagina(tsEliminarColuna);
    mostrarColunasEliminar(povoarComboColunas(gGrid()));
}

void TfrmLista::aplicarEliminarColunas()
{
    eliminarColunas(m_editor, gGrid(), colunasEliminar());
    mostrarDados();
    // The old cursor may have stood on a column that is now gone. Row 1 is the first data row, as
    // grid row 0 holds the titles.
    irPara(gradeAtual(), 1, 0);
    showStatus(gGrid());
}

void TfrmLista::excluirColuna(int coluna)
{
    // Asked before anything is touched: any answer but yes leaves both the grid and an open cell
    // editor as they were.
    if (perguntar(QStringLiteral("Deseja excluir a coluna ") + gGrid().title(coluna) +
                  QStringLiteral("?")) != mrYes)
        return;
    concluirEdicao();
    eliminarColuna(m_editor, gGrid(), coluna);
    showStatus(gGrid());
}

void TfrmLista::alternarExclusaoRapida()
{
    // The action has already flipped its tick when triggered arrives, so this reads the new state.
    // While it is on, soltarNaGrade deletes a column on a left click on its title, without a
    // question, instead of sorting.
    gExclusaoRapida = miExclusaoRapida->isChecked();
    exibirInfo(textoExclusaoRapida(gExclusaoRapida));
}

void TfrmLista::excluirDadosColuna(int coluna)
{
    if (perguntar(QStringLiteral("Deseja apagar os dados desta coluna?")) != mrYes)
        return;
    concluirEdicao();
    limparColuna(m_editor, gGrid(), coluna);
    showStatus(gGrid());
}

void TfrmLista::copiarColuna(int coluna)
{
    QGuiApplication::clipboard()->setText(::copiarColuna(gGrid(), coluna));
}

void TfrmLista::copiarTudo()
{
    QString texto;
    // The engine's text lands in the local before comGradeOculta returns, so the clipboard gets
    // the finished copy.
    comGradeOculta([&] { texto = ::copiarTudo(gGrid()); });
    QGuiApplication::clipboard()->setText(texto);
}

void TfrmLista::copiarSelecionados()
{
    QGuiApplication::clipboard()->setText(
        ::copiarSelecionados(gGrid(), SelecaoGrade::areas(gradeAtual())));
}

void TfrmLista::abrirSubstituir()
{
    abrirPagina(tsSubstituir, cmbColunaSubstituir, colunaPreselecionada(colunaAtual(gradeAtual())));
    // With no action chosen, aplicarSubstituir does nothing until the user picks one, so a
    // previous choice cannot be applied by accident.
    lstAcoes->setCurrentRow(-1);
    edtBusca->clear();
    edtTexto->clear();
}

void TfrmLista::aplicarSubstituir()
{
    const int coluna = cmbColunaSubstituir->currentIndex();
    const int acao = lstAcoes->currentRow();
    if (coluna < 0 || acao < 0)
        return;
    comGradeOculta([&] {
        // The row in lstAcoes is cast straight to AcaoColuna, so the items of the list must keep
        // the order of the enum's values. The page stays open afterwards, as mostrarDados is not
        // called here.
        editarColuna(gGrid(), coluna, AcaoColuna(acao), edtTexto->text(), edtBusca->text());
    });
}

void TfrmLista::localizar()
{
    mostrarDados();
    edtLocalizar->setFocus();
}

void TfrmLista::localizarDados()
{
    const QString texto = edtLocalizar->text();
    QTableView *grade = gradeAtual();
    // The engine gets the cursor's row and returns the row to go to. The column is kept, so the
    // cursor moves only up or down.
    irPara(grade, ::localizarDados(gGrid(), texto, linhaAtual(grade)), colunaAtual(grade));
    grade->viewport()->update();
}

void TfrmLista::irParaLinha()
{
    bool ok = false;
    const int linha = lerLinha(QStringLiteral("Informe o número da linha para onde quer ir:"), {})
                          .trimmed()
                          .toInt(&ok);
    // Row 0 is the title row and rowCount() counts it: with 11 rows, 1 to 10 are accepted and 11
    // is refused. Empty or non-numeric text fails toInt and leaves the cursor alone.
    if (!ok || linha <= 0 || linha >= gGrid().rowCount())
        return;
    QTableView *grade = gradeAtual();
    irPara(grade, linha, colunaAtual(grade));
}

// Handles every mouse release on a grid in a fixed order: swallow the end of a column drag, record
// the click, then sort or delete for a left click on a title, and last put cursor, focus and
// status line right. Other buttons on a title only record the column and move the cursor.
void TfrmLista::soltarNaGrade(QTableView *grade, int coluna, Qt::MouseButton botao, bool titulo)
{
    if (gMoveuColuna) {
        // Cleared by the one release it is meant for; left set, it would swallow the next real
        // click as well.
        gMoveuColuna = false;
        return;
    }
    // Comes before the sort below, which takes its direction from gClique.gDesc.
    gClique.soltar(coluna);
    ListGrid &g = gridDaView(grade);
    if (titulo && botao == Qt::LeftButton) {
        if (gExclusaoRapida) {
            // The edit is committed while its column still exists. The sort branch needs no such
            // call, because SortStringGrid commits through comGradeOculta.
            concluirEdicao();
            eliminarColuna(m_editor, g, coluna);
        } else {
            SortStringGrid(g, coluna, gClique.gDesc);
            // The sort left no selection: the cursor and its highlight go to the column.
            irPara(grade, linhaAtual(grade), coluna);
        }
    }
    // The cursor goes to the column; a selection made with the mouse stays as it is.
    if (titulo && coluna < grade->model()->columnCount())
        grade->selectionModel()->setCurrentIndex(
            grade->model()->index(linhaAtual(grade) - 1, coluna), QItemSelectionModel::NoUpdate);
    // A double click opened the cell's editor: taking the focus would close it.
    if (!static_cast<const GradeLista *>(grade)->editando())
        grade->setFocus();
    showStatus(g);
}

void TfrmLista::moverColuna(QTableView *grade, int de, int para)
{
    concluirEdicao();
    // Taken before the grid changes. Only its row and column numbers are used afterwards, never
    // the data it pointed to.
    const QModelIndex atual = grade->currentIndex();
    ListGrid &g = gridDaView(grade);
    ::moverColuna(m_editor, g, de, para);
    // View rows count from 0 without the title row, so view row 4 is grid row 5. The column is
    // recomputed, as the move may have shifted the one under the cursor.
    if (atual.isValid())
        irPara(grade, atual.row() + 1, colunaAposMover(atual.column(), de, para));
    // Tells soltarNaGrade to ignore the release that ends this drag, which would otherwise sort by
    // the column or, in quick exclusion, delete it.
    gMoveuColuna = true;
    showStatus(g);
}

void TfrmLista::SortStringGrid(ListGrid &grid, int coluna, bool desc)
{
    comGradeOculta([&] {
        ::SortStringGrid(grid, coluna, desc);
        progresso().fechar();
    });
}

// --- Rows ------------------------------------------------------------------------------

void TfrmLista::abrirRepetidos()
{
    abrirPagina(tsRepetidos, cmbColunaRepetidos, colunaPreselecionada(colunaAtual(gradeAtual())));
}

void TfrmLista::aplicarRepetidos()
{
    const int coluna = colunaEscolhida(cmbColunaRepetidos);
    if (coluna < 0)
        return;
    // Runs while the tool page still covers the data, so the list appears only once it is
    // finished.
    excluirRepetidos(coluna, true);
    mostrarDados();
}

void TfrmLista::excluirRepetidos(int coluna, bool segundaOrdenacao)
{
    comGradeOculta([&] {
        // The second sort depends on the engine returning true as well as on the caller's wish. It
        // calls the engine's sort directly, because the method of that name would enter
        // comGradeOculta a second time.
        if (::excluirRepetidos(gGrid(), coluna) && segundaOrdenacao)
            ::SortStringGrid(gGrid(), 1, true);
    });
}

void TfrmLista::excluirLinhaSeColunaBranco(int coluna)
{
    concluirEdicao();
    ::excluirLinhaSeColunaBranco(gGrid(), coluna);
    // The row under the cursor may have been removed, so the cursor starts again at the top.
    irPara(gradeAtual(), 1, 0);
    showStatus(gGrid());
}

void TfrmLista::excluirColunasSemConteudo()
{
    concluirEdicao();
    ::excluirColunasSemConteudo(m_editor, gGrid());
    showStatus(gGrid());
}

void TfrmLista::deletarConteudoSelecionado()
{
    // Committed first; an editor still open could otherwise write its text back into a cell that
    // was just emptied.
    concluirEdicao();
    ::deletarConteudoSelecionado(gGrid(), SelecaoGrade::areas(gradeAtual()));
    showStatus(gGrid());
}

void TfrmLista::deletarSelecionados()
{
    concluirEdicao();
    QTableView *grade = gradeAtual();
    // Read before the deletion, which can change the selection. The cursor then goes to this
    // column on the row the engine returns.
    const int coluna = selecao(grade).left();
    const int linha = ::deletarSelecionados(gGrid(), SelecaoGrade::areas(grade));
    irPara(grade, linha, coluna);
    showStatus(gGrid());
}

void TfrmLista::marcarTudo()
{
    SelecaoGrade::marcarTudo(gradeAtual());
}

void TfrmLista::desmarcarTudo()
{
    SelecaoGrade::desmarcarTudo(gradeAtual(), ckbLinhaInteira->isChecked());
}

// --- Exclusion lists -------------------------------------------------------------------

void TfrmLista::abrirExclusao()
{
    abrirPagina(tsExclusao, cmbColunaExclusao, 0);
}

void TfrmLista::selecionarArquivosExclusao()
{
    const int coluna = colunaEscolhida(cmbColunaExclusao);
    if (coluna < 0)
        return;
    // The chosen paths come back as one string, separated by CR LF. Skipping empty parts makes an
    // empty answer an empty list instead of a list holding one empty path, so the test below
    // catches it.
    const QStringList arquivos =
        getFileSelect(caminhoPrograma(QStringLiteral("dados")), QStringLiteral("*.*"), {}, true)
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (arquivos.isEmpty())
        return;
    // Gets the whole editor, whereas exclusaoSeletiva is given just the current grid.
    comGradeOculta([&] { exclusaoAvancada(m_editor, coluna, arquivos); });
    mostrarDados();
    irPara(gradeAtual(), 1, 0);
}

void TfrmLista::abrirOtimizacao()
{
    abrirPagina(tsOtimizacao);
}

void TfrmLista::executarOtimizacao()
{
    // The data page comes up before the parameters are read, so after a wrong value the user is on
    // the list, not on the tool page.
    mostrarDados();
    bombear();
    ParametrosSeletiva parametros;
    // Parsed outside comGradeOculta: a bad value ends the command before the grid is hidden or any
    // row is touched.
    try {
        parametros = lerParametrosSeletiva(edtMaximo->text(), mmoTermos->toPlainText(),
                                           ckbGratuitos->isChecked());
    } catch (const ErroTarvimel &e) {
        exibirErro(e.mensagem());
        return;
    }
    comGradeOculta([&] { exclusaoSeletiva(gGrid(), parametros); });
    desmarcarTudo();
}

// --- Names, generation and the extractor -----------------------------------------------

void TfrmLista::abrirNomes()
{
    abrirPagina(tsNomes, cmbColunaNomes, 0);
}

void TfrmLista::aplicarNomes()
{
    const int coluna = colunaEscolhida(cmbColunaNomes);
    if (coluna < 0)
        return;
    comGradeOculta([&] {
        // Caught inside the operation, so comGradeOculta still gets to enable the window and show
        // the grid again. The data page then comes up after an error too.
        try {
            identificarNomes(gGrid(), coluna, rbAmigavel->isChecked(), dicionarioNomes());
        } catch (const ErroTarvimel &e) {
            exibirErro(e.mensagem());
        }
    });
    mostrarDados();
}

void TfrmLista::abrirGerarEmail()
{
    abrirPagina(tsGerarEmail, cmbColunaGerar, 0);
}

void TfrmLista::gerarEmails()
{
    const int coluna = colunaEscolhida(cmbColunaGerar);
    if (coluna < 0)
        return;
    comGradeOculta([&] {
        // Each line of the memo is passed as one prefix.
        gerarEmailPadrao(gGrid(), coluna, separarLinhas(mmoPrefixos->toPlainText()),
                         ckbPadrao->isChecked());
    });
    mostrarDados();
}

void TfrmLista::abrirExtrator()
{
    abrirPagina(tsExtrator);
    mmoExtrator->setFocus();
}

void TfrmLista::rodarExtrator()
{
    // The question appears only when the engine reports that loaded data would be lost; otherwise
    // the extractor starts at once.
    if (extratorDescartaDados(m_editor) &&
        perguntar(QStringLiteral("Ao usar o extrator, dados que já estiverem carregados na seção "
                                 "principal serão descartados. Deseja continuar?")) != mrYes)
        return;
    comGradeOculta(
        [&] { ::rodarExtrator(m_editor, mmoExtrator->toPlainText(), ckbBruto->isChecked()); });
    // Cleared only after the run, so a refusal above leaves the pasted text in place.
    mmoExtrator->clear();
    mostrarDados();
    // The columns are fitted after the extraction, when the grid holds its new content.
    AutoSizeGrid(gGrid());
    irPara(gradeAtual(), 1, 0);
}
