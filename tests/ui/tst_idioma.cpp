// The program speaks Brazilian Portuguese on a machine set to another language: Qt's own texts
// and every date and number. Run with LANG=C, as on a server or a fresh installation.
#include "base/Idioma.h"
#include "base/Util.h"
#include "tools/Definicoes.h"
#include "tools/ListagemPasta.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

// main() forces the C locale and initTestCase() then switches the application to Brazilian
// Portuguese once. The other tests depend on that switch and do not repeat it.
class TstIdioma : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void botoesPadrao_data();
    void botoesPadrao();
    void menuDeContexto();
    void datasENumeros();
};

void TstIdioma::initTestCase()
{
    // The machine speaks neither Portuguese nor anything else.
    QCOMPARE(QLocale::system().name(), QStringLiteral("C"));
    // Without the Qt translation the later comparisons could not hold. A failure here makes Qt
    // Test skip the remaining tests, and the message names the package to install.
    QVERIFY2(usarPortuguesDoBrasil(*qApp),
             "a tradução do Qt não está instalada (pacote qt6-translations-l10n)");
}

void TstIdioma::botoesPadrao_data()
{
    QTest::addColumn<int>("botao");
    QTest::addColumn<QString>("texto");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Cancelar");
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("Sim");
    QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("Não");
}

void TstIdioma::botoesPadrao()
{
    QFETCH(int, botao);
    QFETCH(QString, texto);
    QDialogButtonBox caixa{QDialogButtonBox::StandardButton(botao)};
    // A button text can contain "&" to mark its shortcut letter, so it is removed and only the
    // word is compared.
    QCOMPARE(caixa.button(QDialogButtonBox::StandardButton(botao))->text().remove(u'&'), texto);
}

void TstIdioma::menuDeContexto()
{
    QLineEdit campo;
    const std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QStringList itens;
    // A menu text may carry its shortcut after a tab, as in "Colar\tCtrl+V". Only the part before
    // the tab is kept.
    for (const QAction *a : menu->actions())
        itens << a->text().remove(u'&').section(u'\t', 0, 0);
    QVERIFY2(itens.contains(QStringLiteral("Desfazer")), qPrintable(itens.join(u'|')));
    QVERIFY2(itens.contains(QStringLiteral("Colar")), qPrintable(itens.join(u'|')));
}

void TstIdioma::datasENumeros()
{
    const QDateTime quando(QDate(2026, 12, 15), QTime(9, 5));
    // The file chooser's date column and the definitions window's title.
    EntradaPasta arquivo;
    arquivo.nome = QStringLiteral("lista.csv");
    arquivo.data = quando.date();
    QCOMPARE(textoData(arquivo), QStringLiteral("15/12/2026"));
    QCOMPARE(Definicoes::tituloChecagem(quando),
             QStringLiteral("Definições de checagem - 15/12/2026 09:05"));
    // These two use the default locale, which shows that the switch reached QLocale and not just
    // the translated texts.
    QCOMPARE(QLocale().monthName(12), QStringLiteral("dezembro"));
    QCOMPARE(formatarContador(1234567), QStringLiteral("1.234.567"));
}

int main(int argc, char *argv[])
{
    // Both variables must be set before QApplication is built, as the system locale is taken from
    // them. LC_ALL outranks LANG, so setting LANG alone could leave the machine's language in
    // force.
    qputenv("LANG", "C");
    qputenv("LC_ALL", "C");
    QApplication app(argc, argv);
    TstIdioma teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_idioma.moc"
