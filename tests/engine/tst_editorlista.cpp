#include "ArquivosTeste.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "listeditor/EditorLista.h"
#include "shell/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<QStringList> linhasDeDados(const ListGrid &g)
{
    QList<QStringList> r;
    for (int i = 1; i < g.rowCount(); ++i) {
        QStringList l;
        for (int c = 0; c < g.colCount(); ++c)
            l << g.cell(i, c);
        r << l;
    }
    return r;
}

} // namespace

class TstEditorLista : public QObject {
    Q_OBJECT

private slots:
    void init();
    void carregador_data();
    void carregador();
    void carregadorErros();
    void colar_data();
    void colar();
    void colarEmBrancoLimpaAssociacao();
    void abrirUmEDepoisOutro();
    void gravador();
    void gravacaoQueFalhaPreservaTudo();
    void novaListaETitulos();
    void renomearColuna_data();
    void renomearColuna();
    void criarColunaSeNaoExistir();

private:
    QString escrever(const QString &nome, const QByteArray &bytes);
    QTemporaryDir m_home;
};

void TstEditorLista::init()
{
    definirPastaPrograma(m_home.path());
}

QString TstEditorLista::escrever(const QString &nome, const QByteArray &bytes)
{
    const QString caminho = m_home.filePath(nome);
    QFile f(caminho);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

void TstEditorLista::carregador_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QStringList>>("linhas");
    using L = QList<QStringList>;
    QTest::newRow("tab antes de ponto e virgula") << QByteArray("a\tb;c\r\nd\te\r\n") << L{{QStringLiteral("a"), QStringLiteral("b;c")}, {QStringLiteral("d"), QStringLiteral("e")}};
    QTest::newRow("ponto e virgula antes de virgula") << QByteArray("a;b,c\n") << L{{QStringLiteral("a"), QStringLiteral("b,c")}};
    QTest::newRow("virgula") << QByteArray("a,b\n") << L{{QStringLiteral("a"), QStringLiteral("b")}};
    QTest::newRow("campo vazio vira um branco") << QByteArray("a;;c\n") << L{{QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("c")}};
    QTest::newRow("branco depois do delimitador some") << QByteArray("a; b\n") << L{{QStringLiteral("a"), QStringLiteral("b")}};
    QTest::newRow("campos a mais caem") << QByteArray("a;b\nc;d;e\n") << L{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
    QTest::newRow("aspas nao protegem") << QByteArray("\"x;y\";z\n") << L{{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}};
    QTest::newRow("linha em branco no meio") << QByteArray("a;b\n\nc;d\n") << L{{QStringLiteral("a"), QStringLiteral("b")}, {QString(), QString()}, {QStringLiteral("c"), QStringLiteral("d")}};
    QTest::newRow("utf-8 com marca") << QByteArray("\xEF\xBB\xBFJos\xC3\xA9;x\n") << L{{QStringLiteral("José"), QStringLiteral("x")}};
    QTest::newRow("windows-1252") << QByteArray("Jos\xE9;x\n") << L{{QStringLiteral("José"), QStringLiteral("x")}};
    QTest::newRow("utf-16") << QByteArray("\xFF\xFEJ\0;\0x\0", 8) << L{{QStringLiteral("J"), QStringLiteral("x")}};
}

void TstEditorLista::carregador()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QStringList>, linhas);
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ed.gridMain.clear();
    ed.gridMain.setRowCount(1);
    // The loader appends after the rows already there: start from a grid whose row 1 is used.
    ed.gridMain.setCell(1, 0, QStringLiteral("antes"));
    QCOMPARE(ed.abrirCSVTurbo(escrever(QStringLiteral("l.csv"), bytes)), EditorLista::Carga::Ok);
    QList<QStringList> obtidas = linhasDeDados(ed.gridMain);
    QCOMPARE(obtidas.takeFirst().first(), QStringLiteral("antes"));
    QCOMPARE(obtidas, linhas);
    QCOMPARE(p.operacao, QStringLiteral("Carregando dados..."));
    QVERIFY(p.fechado);
    QVERIFY(msgs.registros().isEmpty());
}

void TstEditorLista::carregadorErros()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    const QString ausente = m_home.filePath(QStringLiteral("nao.csv"));
    QCOMPARE(ed.abrirCSVTurbo(ausente), EditorLista::Carga::Falhou);
    QCOMPARE(ed.abrirCSVTurbo(escrever(QStringLiteral("vazio.csv"), " \r\n\t\r\n")), EditorLista::Carga::Falhou);
    QCOMPARE(msgs.textos(MsgErro), (QStringList{QStringLiteral("Não foi possível abrir o arquivo: ") + ausente,
                                                QStringLiteral("O arquivo vazio.csv está vazio")}));
    QCOMPARE(ed.gridMain.rowCount(), 2);
}

void TstEditorLista::colar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QList<QStringList>>("linhas");
    using L = QList<QStringList>;
    QTest::newRow("ponto e virgula antes de tab") << QStringLiteral("a;b\tc\nd;e") << L{{QStringLiteral("a"), QStringLiteral("b\tc")}, {QStringLiteral("d"), QStringLiteral("e")}};
    QTest::newRow("campos aparados, aspas fora") << QStringLiteral(" \"a\" , b ") << L{{QStringLiteral("a"), QStringLiteral("b")}};
    QTest::newRow("sem delimitador") << QStringLiteral("ana@x.com\r\nbia@y.com") << L{{QStringLiteral("ana@x.com")}, {QStringLiteral("bia@y.com")}};
    QTest::newRow("coluna toda em branco sai") << QStringLiteral("a;;b\nc;;d") << L{{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
}

void TstEditorLista::colar()
{
    QFETCH(QString, texto);
    QFETCH(QList<QStringList>, linhas);
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ed.gridMain.clear();
    ed.colarCheck(texto);
    QCOMPARE(linhasDeDados(ed.gridMain), linhas);
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));
}

void TstEditorLista::colarEmBrancoLimpaAssociacao()
{
    RecordingProgress p;
    EditorLista ed;
    ed.setArquivo(0, QStringLiteral("/x.csv"));
    ed.colarCheck(QStringLiteral("  \n "));
    QCOMPARE(ed.gridMain.rowCount(), 2);
    QCOMPARE(ed.arquivoDaPagina(0), QString());
}

void TstEditorLista::abrirUmEDepoisOutro()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    const QString a = escrever(QStringLiteral("a.csv"), "email;nome\r\nana@x.com;Ana\r\n");
    const QString b = escrever(QStringLiteral("b.csv"), "bia@y.com;Bia\r\n");
    QVERIFY(ed.abrirArquivos({a}));
    // Row 1 held no "@": it became the title row.
    QCOMPARE(ed.gridMain.row(0), (QStringList{QStringLiteral("email"), QStringLiteral("nome")}));
    QCOMPARE(linhasDeDados(ed.gridMain), (QList<QStringList>{{QStringLiteral("ana@x.com"), QStringLiteral("Ana")}}));
    QCOMPARE(ed.arquivoDaPagina(0), a);
    QVERIFY(ed.estaSalvo(0));
    QCOMPARE(ed.status(ed.gridMain).salvo, QStringLiteral("Sim"));

    QVERIFY(ed.abrirArquivos({b}));
    QCOMPARE(ed.gridMain.rowCount(), 3);
    QCOMPARE(ed.arquivoDaPagina(0), QString());
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));
    QCOMPARE(ed.status(ed.gridMain).salvo, QStringLiteral("Não"));
}

void TstEditorLista::gravador()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ListGrid &g = ed.gridMain;
    g.setColCount(3);
    g.setRow(0, {QStringLiteral("email"), QStringLiteral("nome"), QStringLiteral("obs")});
    g.setRow(1, {QStringLiteral("ana@x.com"), QString(), QStringLiteral("diz \"oi\"")});
    const QString destino = m_home.filePath(QStringLiteral("saida.csv"));
    QVERIFY(ed.salvarComo(destino));
    QCOMPARE(lerBytes(destino), QByteArray("\xEF\xBB\xBF\"email\",\"nome\",\"obs\"\r\n\"ana@x.com\",,\"diz \"oi\"\"\r\n"));
    QCOMPARE(ed.arquivoDaPagina(0), destino);
    QVERIFY(ed.estaSalvo(0));
}

void TstEditorLista::gravacaoQueFalhaPreservaTudo()
{
    RecordingProgress p;
    ScriptedMessages msgs;
    EditorLista ed;
    ed.setArquivo(0, QStringLiteral("/antes.csv"));
    ed.setEditou(0, true);
    const QString impossivel = m_home.filePath(QStringLiteral("nao/existe/saida.csv"));
    QVERIFY(!ed.salvarComo(impossivel));
    QCOMPARE(msgs.textos(MsgErro).size(), 1);
    QVERIFY(msgs.textos(MsgErro).first().contains(impossivel));
    QCOMPARE(ed.arquivoDaPagina(0), QStringLiteral("/antes.csv"));
    QCOMPARE(ed.editouDaPagina(0), QStringLiteral("1"));

    // A cancelled save writes nothing: the file there stays whole.
    const QString existente = escrever(QStringLiteral("velho.csv"), "velho\r\n");
    p.cancelarNoPasso(1);
    QVERIFY(!ed.salvarComo(existente));
    QCOMPARE(lerBytes(existente), QByteArray("velho\r\n"));
    QCOMPARE(msgs.textos(MsgInformacao), QStringList{QStringLiteral("Procedimento cancelado")});
}

void TstEditorLista::novaListaETitulos()
{
    RecordingProgress p;
    EditorLista ed;
    ListGrid &g = ed.gridMain;
    g.setColCount(2);
    g.setRow(0, {QStringLiteral("email"), QStringLiteral("nome")});
    g.setRow(1, {QStringLiteral("a@x.com"), QStringLiteral("A")});
    ed.setArquivo(0, QStringLiteral("/a.csv"));
    QCOMPARE(ed.novaLista(g, false), 1);
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("email"), QStringLiteral("nome")}));
    QCOMPARE(g.rowCount(), 2);
    QVERIFY(g.rowIsBlank(1));
    QCOMPARE(ed.arquivoDaPagina(0), QString());
    ed.novaLista(g, true);
    QCOMPARE(g.colCount(), 1);
    QCOMPARE(g.title(0), QString());

    g.setColCount(3);
    g.setRow(1, {QStringLiteral("x"), QString(), QStringLiteral("z")});
    ed.setColunaPrimeiraLinha(g, 1);
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("z")}));
    QCOMPARE(g.rowCount(), 2);
    g.setRow(0, {QStringLiteral("x"), QString(), QString()});
    EditorLista::NomearColunasVazias(g);
    QCOMPARE(g.row(0), (QStringList{QStringLiteral("x"), QStringLiteral("Coluna 2"), QStringLiteral("Coluna 3")}));
    QCOMPARE(EditorLista::formatColumnName(QStringLiteral("Nome Completo")), QStringLiteral("nome-completo"));
    QCOMPARE(EditorLista::listarDados(g).first(), QStringLiteral("x;Coluna 2;Coluna 3"));
}

void TstEditorLista::renomearColuna_data()
{
    QTest::addColumn<int>("coluna");
    QTest::addColumn<QString>("resposta"); // as the value window hands it back
    QTest::addColumn<bool>("renomeou");
    QTest::addColumn<QString>("titulo");
    QTest::newRow("simples") << 1 << QStringLiteral("emails\r\n") << true
                             << QStringLiteral("emails");
    QTest::newRow("maiusculas e brancos") << 1 << QStringLiteral("  E-mail Principal \r\n") << true
                                          << QStringLiteral("e-mail-principal");
    QTest::newRow("duas linhas") << 0 << QStringLiteral("Nome\r\nCompleto\r\n") << true
                                 << QStringLiteral("nome-completo");
    QTest::newRow("cancelado") << 1 << QString() << false << QStringLiteral("Coluna 2");
    QTest::newRow("so brancos") << 1 << QStringLiteral(" \r\n") << false
                                << QStringLiteral("Coluna 2");
    QTest::newRow("coluna inexistente") << 5 << QStringLiteral("x\r\n") << false << QString();
}

void TstEditorLista::renomearColuna()
{
    QFETCH(int, coluna);
    QFETCH(QString, resposta);
    QFETCH(bool, renomeou);
    QFETCH(QString, titulo);
    EditorLista ed;
    ListGrid &g = ed.gridMain;
    g.setColCount(2);
    g.setRow(0, {QStringLiteral("Nome"), QStringLiteral("Coluna 2")});
    g.setRow(1, {QStringLiteral("Ana"), QStringLiteral("ana@x.com")});
    ed.setEditou(EditorLista::Principal, false);
    QCOMPARE(EditorLista::renomearColuna(g, coluna, resposta), renomeou);
    if (coluna < g.colCount())
        QCOMPARE(g.title(coluna), titulo);
    QCOMPARE(g.row(1), (QStringList{QStringLiteral("Ana"), QStringLiteral("ana@x.com")}));
    // Renaming is not an edit of the data.
    QCOMPARE(ed.editouDaPagina(EditorLista::Principal), QStringLiteral("0"));
}

void TstEditorLista::criarColunaSeNaoExistir()
{
    ListGrid g;
    g.setColCount(2);
    g.setCell(0, 1, QStringLiteral("nome"));
    // Column 0 holds nothing at all: the last column takes the title.
    QCOMPARE(EditorLista::criarColunaSeNaoExistir(g, QStringLiteral("#dominio"), 80), 1);
    QCOMPARE(g.title(1), QStringLiteral("#dominio"));
    g.setCell(1, 0, QStringLiteral("a@x.com"));
    QCOMPARE(EditorLista::criarColunaSeNaoExistir(g, QStringLiteral("#nome"), 80), 2);
    QCOMPARE(EditorLista::criarColunaSeNaoExistir(g, QStringLiteral("#NOME"), 80), 2);
    EditorLista::colunaSetValue(g, 1, QStringLiteral("Ana"), QStringLiteral("primeiro"));
    QCOMPARE(g.cell(1, 3), QStringLiteral("Ana"));
    QCOMPARE(g.colWidth(3), 100);
}

QTEST_GUILESS_MAIN(TstEditorLista)
#include "tst_editorlista.moc"
