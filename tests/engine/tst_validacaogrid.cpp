/*
 * Runs the grid validation from start to finish against small generated lists and checks what it
 * leaves behind: counters, result grids, message texts and the main grid itself. A run reads the
 * addresses from the main grid, passes them through the shared filter chain and sorts the rows
 * into a valid and an invalid grid. Tests step into a run through its callbacks and through the
 * installed pump, which is called in the middle of it to cancel, shrink the list or read counters.
 * Grids and chain are shared by all tests, so init() must empty them and cleanup() must take the
 * pump away.
 */
#include "../servers/ServidorHttpFixture.h"
#include "BancoDanificado.h"
#include "ListaTeste.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/Erro.h"
#include "base/ListGrid.h"
#include "listeditor/EditorLista.h"
#include "net/CLNegHttp.h"
#include "shell/EspacoTrabalho.h"
#include "shell/ValidacaoGrid.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "validation/FilterChain.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Fills a grid: the titles, then one row per list of cells.
void preencher(ListGrid &g, const QStringList &titulos, const QList<QStringList> &linhas)
{
    // Cleared first so that no cell of an earlier, larger fill survives. Row 0 holds the titles,
    // hence one row more than there are lines: a single line gives two rows, with its data in row
    // 1.
    g.clear();
    g.setColCount(int(titulos.size()));
    g.setRowCount(int(linhas.size()) + 1);
    for (int c = 0; c < titulos.size(); ++c)
        g.setCell(0, c, titulos[c]);
    for (int r = 0; r < linhas.size(); ++r)
        g.setRow(r + 1, linhas[r]);
}

// Keeps the three kinds of notice apart, so a test can tell one whole reset from many small
// updates.
class ContaAvisos final : public ListGrid::Observer {
public:
    int resets = 0, acrescimos = 0, celulas = 0;
    void gridReset() override { ++resets; }
    void rowsAppended(int, int) override { ++acrescimos; }
    void cellChanged(int, int) override { ++celulas; }
};

} // namespace

class TstValidacaoGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void colunaEmails_data();
    void colunaEmails();
    void entradasDoEscolhedor();
    void liberarResultados_data();
    void liberarResultados();
    void listaDe120Linhas();
    void cancelarParaNaProximaLinha();
    void cancelarDepoisDaUltimaLinhaNaoParaAProxima();
    void segundaExecucaoComecaSemMemoria();
    void colunasDeMesmoTituloFicamSeparadas();
    void semColunaPerguntaEDepoisAvisa_data();
    void semColunaPerguntaEDepoisAvisa();
    void erroNaLinhaPulaSoEla();
    void bancoDanificadoEncerra();
    void gradesDeResultadoAvisamUmaVez();
    void listaEncolheDuranteOBombeio();
    void permissaoDeSincronizar_data();
    void permissaoDeSincronizar();

private:
    // Held by pointer so that each test gets a new folder and cleanup() decides when it is
    // deleted.
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ScriptedMessages> m_msgs;
    // Qt Test runs all the slots on one object, so duplicates and counters would pass from one
    // test to the next without init().
    FilterChain m_chain;
    ListGrid m_principal, m_validos, m_invalidos;
};

// Called before each test, and again before each data row of a data-driven one.
void TstValidacaoGrid::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    m_msgs = std::make_unique<ScriptedMessages>();
    m_chain.novaMemoriaDuplicados();
    m_chain.contadores.zerar();
    m_principal.clear();
    m_validos.clear();
    m_invalidos.clear();
}

void TstValidacaoGrid::cleanup()
{
    // The pumps are lambdas that hold references to a test's local variables. Those are gone by
    // now, so the pump has to be removed before anything can call it again.
    instalarBomba({});
    m_msgs.reset();
    // The path is withdrawn before the folder is deleted, so the program folder does not name a
    // directory that no longer exists.
    definirPastaPrograma({});
    m_pasta.reset();
}

// The cases fix the order of the search: the first cell of row 1 with an at sign wins, then a
// title that contains the word, then -1.
void TstValidacaoGrid::colunaEmails_data()
{
    QTest::addColumn<QStringList>("titulos");
    QTest::addColumn<QStringList>("linha1");
    QTest::addColumn<int>("coluna");
    QTest::newRow("arroba na linha 1")
        << QStringList{QStringLiteral("nome"), QStringLiteral("x")}
        << QStringList{QStringLiteral("Ana"), QStringLiteral("ana@x.com")} << 1;
    // Column 0 has the perfect title but no at sign below it; "a@b" in column 1 decides, so the
    // answer is 1.
    QTest::newRow("arroba vence o titulo")
        << QStringList{QStringLiteral("email"), QStringLiteral("outro")}
        << QStringList{QStringLiteral("sem arroba"), QStringLiteral("a@b")} << 1;
    // A bare "@" is enough: column 1 is taken although column 2 holds something closer to an
    // address. The search looks for the sign and does not validate.
    QTest::newRow("primeira com arroba")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}
        << QStringList{QString(), QStringLiteral("@"), QStringLiteral("x@y")} << 1;
    QTest::newRow("titulo Email") << QStringList{QStringLiteral("nome"), QStringLiteral("Email")}
                                  << QStringList{QStringLiteral("Ana"), QString()} << 1;
    // The title matches in any case, with the hyphen, and in the middle of other words.
    QTest::newRow("titulo E-MAIL contido")
        << QStringList{QStringLiteral("Seu E-MAIL aqui"), QStringLiteral("nome")}
        << QStringList{QString(), QStringLiteral("Ana")} << 0;
    QTest::newRow("titulo emails")
        << QStringList{QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("emails")}
        << QStringList{QStringLiteral("1"), QStringLiteral("Ana"), QString()} << 2;
    // "mail" without the leading "e" matches neither spelling, so nothing is found.
    QTest::newRow("titulo mail nao basta")
        << QStringList{QStringLiteral("mail"), QStringLiteral("correio")}
        << QStringList{QStringLiteral("ana"), QStringLiteral("x")} << -1;
    QTest::newRow("nada") << QStringList{QString(), QString()} << QStringList{QString(), QString()}
                          << -1;
}

void TstValidacaoGrid::colunaEmails()
{
    QFETCH(QStringList, titulos);
    QFETCH(QStringList, linha1);
    QFETCH(int, coluna);
    preencher(m_principal, titulos, {linha1});
    // The leading :: picks the free function; without it the name would mean this test slot.
    QCOMPARE(::colunaEmails(m_principal), coluna);
}

void TstValidacaoGrid::entradasDoEscolhedor()
{
    preencher(m_principal, {QStringLiteral("nome"), QString(), QStringLiteral("contato")},
              {{QStringLiteral("Ana"), QString(), QStringLiteral("ana@x.com")}});
    // Each entry shows the title and, in brackets, the cell of row 1. The empty column still gets
    // its entry, "  []", because dropping it would shift the positions of those after it.
    QCOMPARE(entradasEscolhaColuna(m_principal),
             (QStringList{QStringLiteral("Selecione uma coluna"), QStringLiteral("nome  [Ana]"),
                          QStringLiteral("  []"), QStringLiteral("contato  [ana@x.com]")}));
    // Entry 0 is the prompt, so an entry stands for the column one below it: 1 gives 0 and 3 gives
    // 2. The prompt and "nothing selected" (-1) both give -1.
    QCOMPARE(colunaDaEntrada(0), -1);
    QCOMPARE(colunaDaEntrada(1), 0);
    QCOMPARE(colunaDaEntrada(3), 2);
    QCOMPARE(colunaDaEntrada(-1), -1);
}

void TstValidacaoGrid::liberarResultados_data()
{
    QTest::addColumn<bool>("validos");
    QTest::addColumn<bool>("invalidos");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<ResultadosAnteriores>("esperado");
    // The scripted answer goes unused here; a question asked needlessly would show up in the
    // message list.
    QTest::newRow("sem resultados, nada perguntado")
        << false << false << int(mrYes) << ResultadosAnteriores::Nenhum;
    // Results in just one of the two grids are enough for the question to be asked.
    QTest::newRow("so invalidos, sim")
        << false << true << int(mrYes) << ResultadosAnteriores::Limpos;
    QTest::newRow("so validos, nao")
        << true << false << int(mrNo) << ResultadosAnteriores::Mantidos;
}

void TstValidacaoGrid::liberarResultados()
{
    QFETCH(bool, validos);
    QFETCH(bool, invalidos);
    QFETCH(int, resposta);
    QFETCH(ResultadosAnteriores, esperado);
    EditorLista e;
    // One filled cell below the titles is what makes the grid count as holding results.
    if (validos)
        e.gridValidos.setCell(1, 0, QStringLiteral("a@b.com"));
    if (invalidos)
        gridAddInvalido(e.gridInvalidos, QStringLiteral("x@"), QStringLiteral("Sintaxe inválida"));
    // Scripted beforehand, because the call asks and acts on the answer in one go.
    m_msgs->responder(resposta);
    QCOMPARE(::liberarResultados(e), esperado);
    const bool perguntou = esperado != ResultadosAnteriores::Nenhum;
    QCOMPARE(m_msgs->textos(MsgPergunta),
             perguntou ? QStringList{EspacoTrabalho::perguntaNovaValidacao()} : QStringList{});
    const bool restam = esperado == ResultadosAnteriores::Mantidos;
    // Either grid may be the one that was filled, so the two are joined: after a "no" something
    // must remain, otherwise both must be empty.
    QCOMPARE(EspacoTrabalho::temResultados(e.gridValidos) ||
                 EspacoTrabalho::temResultados(e.gridInvalidos),
             restam);
}

void TstValidacaoGrid::listaDe120Linhas()
{
    lista(m_principal, 120);
    const Esperado e = esperadoDe(120);
    ValidacaoGrid v(m_chain);
    int maximo = -1, avancos = 0;
    // Records order as well as calls. An end reported before the closing message would leave
    // nothing after "terminar:", and a needless question about the column would add "escolher".
    QStringList eventos;
    // What the counters said each time messages were processed.
    QList<qint64> processadosNoBombeio;
    instalarBomba([&] { processadosNoBombeio << m_chain.contadores.valor(Contador::Processados); });
    v.aoIniciar = [&](int m) { maximo = m; };
    v.aoAvancar = [&] { ++avancos; };
    v.aoTerminar = [&] {
        eventos << QStringLiteral("terminar:") + m_msgs->textos(MsgInformacao).join(u'|');
    };
    v.escolherColuna = [&] {
        eventos << QStringLiteral("escolher");
        return -1;
    };

    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));

    // Messages are processed at rows 50 and 100, before that row is counted, hence 49 and 99. Rows
    // 101 to 120 end without another pump.
    QCOMPARE(processadosNoBombeio, (QList<qint64>{49, 99}));
    // The maximum includes the title row while the steps count data rows only, so a full run of
    // 120 stops one short of 121.
    QCOMPARE(maximo, 121);
    QCOMPARE(avancos, 120);
    QCOMPARE(v.colEmail, 1);
    QVERIFY(v.gRodou);
    QVERIFY(!v.rodando());
    // The column was found by its contents; the end came after the message.
    QCOMPARE(eventos, QStringList{QStringLiteral("terminar:Processamento finalizado")});
    QVERIFY(m_msgs->textos(MsgErro).isEmpty());

    const ContadoresValidacao &k = m_chain.contadores;
    QCOMPARE(k.valor(Contador::TotalOriginal), 120);
    QCOMPARE(k.valor(Contador::Processados), 120);
    QCOMPARE(k.valor(Contador::TotalFinal), e.validos);
    QCOMPARE(k.valor(Contador::Sintaxe), e.sintaxe);
    QCOMPARE(k.valor(Contador::Repetidos), e.repetidos);
    // The invalid total is the sum of its kinds, here syntax errors and repeats.
    QCOMPARE(k.valor(Contador::TotalInvalidos), e.sintaxe + e.repetidos);

    // The valid grid carries the main grid's columns; the invalid one the address and reason.
    QCOMPARE(m_validos.rowCount(), e.validos + 1);
    QCOMPARE(m_validos.row(0), (QStringList{QStringLiteral("nome"), QStringLiteral("contato")}));
    QCOMPARE(m_validos.row(1),
             (QStringList{QStringLiteral("Nome 1"), QStringLiteral("pessoa1@empresa.com.br")}));
    // Repeats are counted but not listed: the grid has the syntax errors plus its title row, fewer
    // than the invalid total whenever there are repeats.
    QCOMPARE(m_invalidos.rowCount(), e.sintaxe + 1);
    QCOMPARE(m_invalidos.row(0), (QStringList{QStringLiteral("E-mail"), QStringLiteral("Erro")}));
    QCOMPARE(m_invalidos.row(1), (QStringList{QStringLiteral("pessoa10@@empresa.com.br"),
                                              QStringLiteral("Erro de sintaxe")}));
    // The normalised address replaces the cell of the main grid.
    QCOMPARE(m_principal.cell(2, 1), QStringLiteral("pessoa2@empresa.com.br"));
    QCOMPARE(m_principal.cell(2, 0), QStringLiteral("Nome 2"));
}

void TstValidacaoGrid::cancelarParaNaProximaLinha()
{
    lista(m_principal, 120);
    ValidacaoGrid v(m_chain);
    int bombeios = 0;
    // Asks only at the first pump, which comes at row 50.
    instalarBomba([&] {
        if (++bombeios == 1)
            v.cancelar();
    });
    QVERIFY(!v.executar(m_principal, m_validos, m_invalidos));

    // Row 50 was still taken; row 51 saw the request.
    const Esperado e = esperadoDe(50);
    // A full run of 120 rows pumps twice, so a single pump shows that the run ended before row
    // 100.
    QCOMPARE(bombeios, 1);
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 50);
    QCOMPARE(m_chain.contadores.valor(Contador::TotalFinal), e.validos);
    QCOMPARE(m_validos.rowCount(), e.validos + 1);
    QCOMPARE(m_invalidos.rowCount(), e.sintaxe + 1);
    // A cancelled run still goes through its normal ending, so the closing message follows the
    // notice of the cancellation.
    QCOMPARE(m_msgs->textos(MsgInformacao),
             (QStringList{QStringLiteral("A validação foi cancelada"),
                          QStringLiteral("Processamento finalizado")}));
    // The request is lowered at the end, ready for the next run, while the run still counts as
    // having taken place.
    QVERIFY(!v.gCancelou);
    QVERIFY(v.gRodou);
}

void TstValidacaoGrid::cancelarDepoisDaUltimaLinhaNaoParaAProxima()
{
    // 100 rows: the pump of row 100 is the last chance to ask, and no row follows it.
    lista(m_principal, 100);
    ValidacaoGrid v(m_chain);
    int bombeios = 0;
    instalarBomba([&] {
        if (++bombeios == 2)
            v.cancelar();
    });
    // The request came too late to skip a row, so the run reports success.
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 100);

    instalarBomba({});
    // Otherwise the closing text of the first run would be compared together with that of the
    // second.
    m_msgs->limpar();
    // A request left standing would stop this run at its start and add the cancellation notice.
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 100);
    QCOMPARE(m_msgs->textos(MsgInformacao),
             QStringList{QStringLiteral("Processamento finalizado")});
}

// Both runs share one chain. If its memory of addresses were kept, those accepted the first time
// would all come back as repeats.
void TstValidacaoGrid::segundaExecucaoComecaSemMemoria()
{
    lista(m_principal, 30);
    const Esperado e = esperadoDe(30);
    ValidacaoGrid v(m_chain);
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    // The addresses were written with capitals and blanks: the list changed.
    QVERIFY(v.alterouPrincipal);

    // Separate grids keep the first results available for the comparison below.
    ListGrid validos2, invalidos2;
    QVERIFY(v.executar(m_principal, validos2, invalidos2));
    // Nothing of the first run counts as a repeat in the second.
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 30);
    QCOMPARE(m_chain.contadores.valor(Contador::Repetidos), e.repetidos);
    QCOMPARE(m_chain.contadores.valor(Contador::TotalFinal), e.validos);
    QCOMPARE(validos2.rowCount(), m_validos.rowCount());
    QCOMPARE(invalidos2.rowCount(), m_invalidos.rowCount());
    // Already normalised, the list was left as it was.
    QVERIFY(!v.alterouPrincipal);
}

// "Nome" and "NOME" differ only in case. Copying cells by title instead of by position could put
// "Silva" over "Ana" or lose one of them.
void TstValidacaoGrid::colunasDeMesmoTituloFicamSeparadas()
{
    preencher(
        m_principal, {QStringLiteral("Nome"), QStringLiteral("email"), QStringLiteral("NOME")},
        {{QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"), QStringLiteral("Silva")},
         {QStringLiteral("Bia"), QStringLiteral("bia@@exemplo.com.br"), QStringLiteral("Souza")}});
    ValidacaoGrid v(m_chain);
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    QCOMPARE(m_validos.row(0), m_principal.row(0));
    QCOMPARE(m_validos.row(1), m_principal.row(1));
    QCOMPARE(m_validos.rowCount(), 2);
    QCOMPARE(m_invalidos.row(1), (QStringList{QStringLiteral("bia@@exemplo.com.br"),
                                              QStringLiteral("Erro de sintaxe")}));
}

void TstValidacaoGrid::semColunaPerguntaEDepoisAvisa_data()
{
    QTest::addColumn<int>("escolhida");
    QTest::newRow("nenhuma") << -1;
    QTest::newRow("a segunda") << 1;
}

void TstValidacaoGrid::semColunaPerguntaEDepoisAvisa()
{
    QFETCH(int, escolhida);
    preencher(m_principal, {QStringLiteral("nome"), QStringLiteral("contato")},
              {{QStringLiteral("Ana"), QStringLiteral("ana-sem-arroba")},
               {QStringLiteral("Bia"), QStringLiteral("bia@x.com")},
               {QStringLiteral("Caio"), QStringLiteral("  ")}});
    ValidacaoGrid v(m_chain);
    int perguntas = 0;
    v.escolherColuna = [&] {
        ++perguntas;
        return escolhida;
    };
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    QCOMPARE(perguntas, 1);
    QCOMPARE(v.colEmail, escolhida);
    const ContadoresValidacao &k = m_chain.contadores;
    // Every row is counted as processed; a blank cell moves nothing else.
    QCOMPARE(k.valor(Contador::Processados), 3);
    QCOMPARE(k.valor(Contador::TotalOriginal), 3);
    // Without a column the run still walks the list and returns true. It complains once, not once
    // per row.
    if (escolhida < 0) {
        QCOMPARE(m_msgs->textos(MsgErro),
                 QStringList{QStringLiteral("A coluna de e-mails não foi identificada")});
        QCOMPARE(k.valor(Contador::TotalFinal) + k.valor(Contador::TotalInvalidos), 0);
        QVERIFY(m_validos.rowIsBlank(1) && m_invalidos.rowIsBlank(1));
    } else {
        QVERIFY(m_msgs->textos(MsgErro).isEmpty());
        QCOMPARE(k.valor(Contador::TotalFinal), 1);
        QCOMPARE(k.valor(Contador::Sintaxe), 1);
    }
    QCOMPARE(m_msgs->textos(MsgInformacao),
             QStringList{QStringLiteral("Processamento finalizado")});
}

void TstValidacaoGrid::erroNaLinhaPulaSoEla()
{
    lista(m_principal, 5);
    ValidacaoGrid v(m_chain);
    int avancos = 0;
    // The callback is called while a row is being handled, so throwing from it stands in for a
    // failure in that row. The third call belongs to row 3.
    v.aoAvancar = [&] {
        if (++avancos == 3)
            throw ErroTarvimel(QStringLiteral("falhou"));
    };
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    // Row 3 was abandoned: not counted, not validated, its cell untouched.
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 4);
    QCOMPARE(m_chain.contadores.valor(Contador::TotalFinal), 4);
    // The capitals and blanks are still there because the step is reported before the address is
    // normalised and written back.
    QCOMPARE(m_principal.cell(3, 1), QStringLiteral(" Pessoa3@Empresa.com.br "));
    QVERIFY(m_msgs->textos(MsgErro).isEmpty());
}

// A damaged database is no fault of one row: the run ends there and says so.
void TstValidacaoGrid::bancoDanificadoEncerra()
{
    // The damaged file must be in place before the database is opened.
    criarBancoDanificado(8000);
    TdtmPrincipal banco;
    banco.abrirBD();
    m_chain.baseNegativa = &banco;
    // The chain outlives this local database. The guard clears the pointer on every way out,
    // including the early return of a failed check, and runs before the database is destroyed
    // because it was declared after it.
    const auto semBanco = qScopeGuard([this] { m_chain.baseNegativa = nullptr; });
    lista(m_principal, 5);
    ValidacaoGrid v(m_chain);
    v.executar(m_principal, m_validos, m_invalidos);
    const QStringList erros = m_msgs->textos(MsgErro);
    QCOMPARE(erros.size(), 1);
    QVERIFY2(erros[0].contains(banco.caminhoBD()) &&
                 erros[0].contains(QStringLiteral("está danificado")),
             qPrintable(erros[0]));
    // Row 1 was already counted when the damage came to light; rows 2 to 5 were not reached.
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 1);
    // The damage must not be entered as a verdict on an address, so no cell may carry the text of
    // a row error.
    for (int r = 0; r < m_invalidos.rowCount(); ++r) {
        for (int c = 0; c < m_invalidos.colCount(); ++c)
            QVERIFY(!m_invalidos.cell(r, c).contains(QStringLiteral("Erro na validação")));
    }
}

void TstValidacaoGrid::gradesDeResultadoAvisamUmaVez()
{
    lista(m_principal, 120);
    // A copy of each data row before the run, to find out afterwards which ones it changed.
    QStringList antes;
    for (int r = 1; r < m_principal.rowCount(); ++r)
        antes << m_principal.row(r).join(u'\t');
    ContaAvisos avisosValidos, avisosInvalidos, avisosPrincipal;
    m_validos.addObserver(&avisosValidos);
    m_invalidos.addObserver(&avisosInvalidos);
    m_principal.addObserver(&avisosPrincipal);
    ValidacaoGrid v(m_chain);
    int resetsNoFim = -1;
    // Taken at the moment the end is reported, to show that the reset had already been sent by
    // then.
    v.aoTerminar = [&] { resetsNoFim = avisosValidos.resets; };
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    m_validos.removeObserver(&avisosValidos);
    m_invalidos.removeObserver(&avisosInvalidos);
    m_principal.removeObserver(&avisosPrincipal);

    // The result grids were told once, before the results are shown.
    QCOMPARE(avisosValidos.acrescimos + avisosValidos.celulas, 0);
    QCOMPARE(avisosValidos.resets, 1);
    QCOMPARE(resetsNoFim, 1);
    QCOMPARE(avisosInvalidos.acrescimos + avisosInvalidos.celulas, 0);
    QCOMPARE(avisosInvalidos.resets, 1);
    // The main grid's cells change in place, one notice each that changed (a cell written
    // back as it was is no change).
    int mudadas = 0;
    // Grid row 1 is entry 0 of the copy, hence r - 1. Counting changed rows equals counting
    // changed cells, since the run writes only the address cell of a row.
    for (int r = 1; r < m_principal.rowCount(); ++r)
        mudadas += m_principal.row(r).join(u'\t') != antes.value(r - 1);
    // Without this, a list that needed no change would pass the next check with zero on both
    // sides.
    QVERIFY(mudadas > 0);
    QCOMPARE(avisosPrincipal.celulas, mudadas);
    QCOMPARE(avisosPrincipal.resets, 0);
}

void TstValidacaoGrid::listaEncolheDuranteOBombeio()
{
    lista(m_principal, 120);
    ValidacaoGrid v(m_chain);
    // The user empties the list while messages are processed at row 50.
    instalarBomba([&] { m_principal.setRowCount(40); });
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    QCOMPARE(m_chain.contadores.valor(Contador::Processados), 50);
    QCOMPARE(m_msgs->textos(MsgInformacao),
             QStringList{QStringLiteral("Processamento finalizado")});
}

void TstValidacaoGrid::permissaoDeSincronizar_data()
{
    QTest::addColumn<int>("servico"); // 0 off, 1 answers "sim", 2 answers "nao", 3 fails
    QTest::addColumn<bool>("pode");
    QTest::newRow("sem servico") << 0 << false;
    QTest::newRow("sim") << 1 << true;
    QTest::newRow("nao") << 2 << false;
    QTest::newRow("erro do servidor") << 3 << false;
}

void TstValidacaoGrid::permissaoDeSincronizar()
{
    QFETCH(int, servico);
    QFETCH(bool, pode);
    ServidorHttpFixture servidor;
    QVERIFY(servidor.rodando());
    // With no address set the service stays off. Case 1 keeps the fixture's own answer to action
    // 2, and the next two replace it.
    if (servico != 0)
        AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                                   servidor.base());
    if (servico == 2)
        servidor.responder(2, QByteArrayLiteral("nao"));
    if (servico == 3)
        servidor.responder(2, QByteArrayLiteral("erro"), 500);

    TdtmPrincipal dtm;
    CLNegHttp http;
    ServicoSync sync(dtm, http);
    // The value left by an earlier run does not stand.
    dtm.gPodeSincronizar = !pode;

    lista(m_principal, 3);
    ValidacaoGrid v(m_chain);
    // The other tests leave these two unset, and their runs go ahead without asking about
    // synchronisation.
    v.dtm = &dtm;
    v.sync = &sync;
    QVERIFY(v.executar(m_principal, m_validos, m_invalidos));
    // The value started as the opposite, so equality proves that the run wrote it. Even with the
    // service off, true is turned to false.
    QCOMPARE(dtm.gPodeSincronizar, pode);
    // One request per run, although the list has three rows, and none when the service is off.
    QCOMPARE(servidor.pedidosDaAcao(2).size(), servico == 0 ? 0 : 1);
    // A refusal or a server failure just withholds the permission; the validation goes on without
    // an error message.
    QVERIFY(m_msgs->textos(MsgErro).isEmpty());
}

// The tests open no window, so a core application is enough. The include that follows is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstValidacaoGrid)
#include "tst_validacaogrid.moc"
