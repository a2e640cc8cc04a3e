/*
 * Drives the editors for custom rules, rare names and foreign country domains through their modal
 * text window. Each test leaves an answer with responderEditor before it calls the editor
 * function, then compares the window's title and initial text, the bytes on disk and the list in
 * memory. The tests share one temporary folder, which init empties and sets up again before each
 * of them.
 */
#include "ArquivosTeste.h"
#include "JanelaModal.h"
#include "ScriptedMessages.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "validation/EditoresLista.h"
#include "validation/ListasFiltro.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Types `texto` into the open text window and confirms it, or leaves it with Esc.
void responderEditor(const QString &texto, bool confirmar, QString *tituloVisto, QString *textoVisto)
{
    // Captures by copy because this function returns before the window opens. The two output
    // pointers are copied as well, so the caller's strings must still exist when the callback
    // runs.
    quandoModalAbrir([=](QWidget *w) {
        auto *mmo = w->findChild<QPlainTextEdit *>(QStringLiteral("mmoInput"));
        *tituloVisto = w->findChild<QLabel *>(QStringLiteral("lbTitle"))->text();
        *textoVisto = mmo->toPlainText();
        mmo->setPlainText(texto);
        if (confirmar)
            w->findChild<QPushButton *>(QStringLiteral("btnFechar"))->click();
        else
            QTest::keyClick(mmo, Qt::Key_Escape);
    });
}

} // namespace

class TstEditoresLista : public QObject {
    Q_OBJECT

private slots:
    void init();
    void regrasSalvaERecarrega();
    void cancelarNaoSalva();
    void paisesCriaPastasEMantemCodificacao();

private:
    QTemporaryDir m_home;
};

void TstEditoresLista::init()
{
    definirPastaPrograma(m_home.path());
    // The QTemporaryDir is created once for the whole class, so its contents are removed here;
    // mkpath then brings back the root together with dados/config.
    QDir(m_home.path()).removeRecursively();
    QDir().mkpath(m_home.filePath(QStringLiteral("dados/config")));
}

void TstEditoresLista::regrasSalvaERecarrega()
{
    ScriptedMessages msgs;
    ListasFiltro listas;
    listas.carregarTodas();
    QString titulo, textoAntes;
    responderEditor(QStringLiteral("\n  \n*.xyz\nteste*\n*.XYZ\n\n"), true, &titulo, &textoAntes);
    QVERIFY(editarRegrasPersonalizadas(listas));

    QCOMPARE(titulo, QStringLiteral("Regras personalizadas"));
    QCOMPARE(textoAntes, QString());
    QCOMPARE(msgs.registros().size(), 1);
    QCOMPARE(msgs.registros().first().tipId, QStringLiteral("210323"));
    QCOMPARE(msgs.registros().first().altura, 450);
    // The file keeps what was typed, trimmed; the list drops the duplicate.
    QCOMPARE(lerBytes(ListasFiltro::caminho(QualLista::Regras)), QByteArray("*.xyz\r\nteste*\r\n*.XYZ\r\n"));
    // *.XYZ equals *.xyz when case is ignored, and the first spelling stays: three lines in the
    // file, two entries in the list.
    QCOMPARE(listas.gRegras.entradas(), (QStringList{QStringLiteral("*.xyz"), QStringLiteral("teste*")}));

    // Opening again shows the file.
    responderEditor(QStringLiteral("*.xyz"), true, &titulo, &textoAntes);
    QVERIFY(editarRegrasPersonalizadas(listas));
    QCOMPARE(textoAntes, QStringLiteral("*.xyz\nteste*\n*.XYZ"));
    QCOMPARE(listas.gRegras.tamanho(), 1);
}

void TstEditoresLista::cancelarNaoSalva()
{
    ScriptedMessages msgs;
    ListasFiltro listas;
    // Written before carregarTodas, so disk and memory both start with wolfgang and a cancelled
    // edit that changed either would show.
    gravarArquivoTexto(ListasFiltro::caminho(QualLista::NomesRaros), {QStringLiteral("wolfgang")}, Codificacao::Ansi);
    listas.carregarTodas();
    QString titulo, textoAntes;
    responderEditor(QStringLiteral("outro"), false, &titulo, &textoAntes);
    QVERIFY(!editarNomesRaros(listas));
    QCOMPARE(titulo, QStringLiteral("Lista de nomes raros"));
    QCOMPARE(lerBytes(ListasFiltro::caminho(QualLista::NomesRaros)), QByteArray("wolfgang\r\n"));
    QCOMPARE(listas.gNomesRaros.entradas(), QStringList{QStringLiteral("wolfgang")});
    QVERIFY(msgs.registros().isEmpty()); // only the custom-rule editor shows the tip
}

void TstEditoresLista::paisesCriaPastasEMantemCodificacao()
{
    ScriptedMessages msgs;
    // Drops even the dados folder made by init, so the save has to create dados/listas itself.
    QDir(m_home.path()).removeRecursively();
    QDir().mkpath(m_home.path());
    ListasFiltro listas;
    QString titulo, textoAntes;
    responderEditor(QStringLiteral(".ar\n.uy"), true, &titulo, &textoAntes);
    QVERIFY(editarFiltroPaises(listas));
    QCOMPARE(titulo, QStringLiteral("Domínios de outros países"));
    QVERIFY(QDir(m_home.filePath(QStringLiteral("dados/listas"))).exists());
    QCOMPARE(listas.gFiltroPaises.tamanho(), 2);

    // A UTF-8 file stays UTF-8.
    gravarArquivoTexto(ListasFiltro::caminho(QualLista::Paises), {QStringLiteral(".ar")}, Codificacao::Utf8);
    responderEditor(QStringLiteral(".ar\n.ç"), true, &titulo, &textoAntes);
    QVERIFY(editarFiltroPaises(listas));
    // The bytes ef bb bf are the UTF-8 byte order mark and c3 a7 is ç, which an ANSI file would
    // hold as one byte.
    QCOMPARE(lerBytes(ListasFiltro::caminho(QualLista::Paises)), QByteArray("\xef\xbb\xbf.ar\r\n.\xc3\xa7\r\n"));
}

QTEST_MAIN(TstEditoresLista)
#include "tst_editoreslista.moc"
