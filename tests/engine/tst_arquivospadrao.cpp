/*
 * Tests the default configuration files built into the program, both how they are installed and
 * what they contain. The install tests run in a temporary folder set as the program folder before
 * each test and compare the files on disk with the embedded resources byte for byte. The content
 * tests read the resources directly, mostly through the program's own text reader, and check
 * format, duplicates and entries that would match ordinary names or addresses. Most checks go over
 * a whole list, so entries added later are covered too.
 */
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "storage/ArquivosPadrao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QString recurso(const QString &nome)
{
    return QStringLiteral(":/padrao/config/") + nome;
}

// Gives an empty result both for an empty file and for one that cannot be opened, so a test that
// must tell them apart checks existence first.
QByteArray bytesDe(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QStringList linhasDe(const QString &nome)
{
    return lerArquivoTexto(recurso(nome)).linhas;
}

QString semAcentos(const QString &s)
{
    // Form D splits an accented letter into the base letter and a combining mark, and the marks
    // are dropped: "Conceição" becomes "conceicao".
    QString r;
    for (QChar c : s.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    return r.toLower();
}

// The three forms of an entry: "abc*" begins, "*abc" ends, anything else is contained.
bool casa(const QString &entrada, const QString &email)
{
    if (entrada.endsWith(u'*'))
        return email.startsWith(entrada.chopped(1), Qt::CaseInsensitive);
    if (entrada.startsWith(u'*'))
        return email.endsWith(entrada.mid(1), Qt::CaseInsensitive);
    return email.contains(entrada, Qt::CaseInsensitive);
}

} // namespace

class TstArquivosPadrao : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listaDosArquivos();
    void instalaTudoECriaPastas();
    void naoSobrescreveArquivoExistente();
    void pastaImpossivelFalha();
    void linhasEmCrLf_data();
    void linhasEmCrLf();
    void paises();
    void nomes();
    void nomesRaros();
    void armadilhasPoupamEnderecosComuns_data();
    void armadilhasPoupamEnderecosComuns();
    void sitesIgnorados();
    void regrasDoUsuarioVazias();

private:
    std::unique_ptr<QTemporaryDir> m_pasta;
};

// Qt Test runs this before each test function and each data row, so no test sees files installed
// by another.
void TstArquivosPadrao::init()
{
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
}

void TstArquivosPadrao::cleanup()
{
    // The program folder is unset first, so that it never points to a folder already deleted.
    definirPastaPrograma(QString());
    m_pasta.reset();
}

void TstArquivosPadrao::listaDosArquivos()
{
    const QStringList nomes = arquivosPadrao();
    for (const char *n :
         {"local_regras.filter", "local_sitesignorados.filter", "sys_armadilhas.filter",
          "sys_nomes.txt", "sys_nomesraros.filter", "sys_paises.filter"})
        QVERIFY2(nomes.contains(QLatin1String(n)), n);
}

void TstArquivosPadrao::instalaTudoECriaPastas()
{
    instalarArquivosPadrao();
    for (const char *p : {"dados", "dados/config", "dados/listas"})
        QVERIFY2(QFileInfo(caminhoPrograma(QLatin1String(p))).isDir(), p);
    for (const QString &nome : arquivosPadrao()) {
        const QString destino = caminhoPrograma(QStringLiteral("dados/config/") + nome);
        // Checked before the bytes: a missing file would read as empty and so equal an empty
        // default such as local_regras.filter.
        QVERIFY2(QFileInfo::exists(destino), qPrintable(nome));
        // Files in Qt resources are read-only, and a plain QFile::copy keeps that permission. The
        // installed copies must be writable.
        QVERIFY2(QFileInfo(destino).isWritable(), qPrintable(nome));
        QCOMPARE(bytesDe(destino), bytesDe(recurso(nome)));
    }
}

void TstArquivosPadrao::naoSobrescreveArquivoExistente()
{
    instalarArquivosPadrao();
    const QString regras = caminhoPrograma(QStringLiteral("dados/config/local_regras.filter"));
    const QString paises = caminhoPrograma(QStringLiteral("dados/config/sys_paises.filter"));
    QFile f(regras);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("*@exemplo.com.br\r\n");
    f.close();
    // One file is edited and another removed, so the second install has to tell them apart: the
    // edited one stays, the missing one comes back.
    QVERIFY(QFile::remove(paises));

    instalarArquivosPadrao();
    QCOMPARE(bytesDe(regras), QByteArray("*@exemplo.com.br\r\n"));
    QCOMPARE(bytesDe(paises), bytesDe(recurso(QStringLiteral("sys_paises.filter"))));
}

void TstArquivosPadrao::pastaImpossivelFalha()
{
    // A file where the "dados" folder should be.
    QFile f(caminhoPrograma(QStringLiteral("dados")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    try {
        instalarArquivosPadrao();
        QFAIL("sem erro");
    } catch (const ErroTarvimel &e) {
        // The message has to name the folder that could not be created.
        QVERIFY2(e.mensagem().contains(QStringLiteral("dados")), qPrintable(e.mensagem()));
    }
}

void TstArquivosPadrao::linhasEmCrLf_data()
{
    QTest::addColumn<QString>("nome");
    for (const QString &nome : arquivosPadrao())
        QTest::newRow(qPrintable(nome)) << nome;
}

void TstArquivosPadrao::linhasEmCrLf()
{
    QFETCH(QString, nome);
    const QByteArray bytes = bytesDe(recurso(nome));
    // Empty files pass, as local_regras.filter is one. Others must end their last line too.
    QVERIFY(bytes.isEmpty() || bytes.endsWith("\r\n"));
    // Equal counts mean that each LF and each CR belongs to a pair. "a\r\nb\n" has two LF but one
    // pair, so it fails.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));
    // Files without a byte-order mark are read as Windows-1252: keep them plain ASCII.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        for (char c : bytes)
            QVERIFY2(uchar(c) < 0x80, qPrintable(nome));
}

void TstArquivosPadrao::paises()
{
    const QStringList linhas = linhasDe(QStringLiteral("sys_paises.filter"));
    QVERIFY(linhas.size() >= 240);
    static const QRegularExpression formato(QStringLiteral("^\\.[a-z]{2}$"));
    for (const QString &l : linhas)
        QVERIFY2(formato.match(l).hasMatch(), qPrintable(l));
    QVERIFY(!linhas.contains(QStringLiteral(".br")));
    // The set drops repeated lines, so it is smaller than the list when a country appears twice.
    QCOMPARE(QSet<QString>(linhas.begin(), linhas.end()).size(), linhas.size());
    for (const char *p : {".ar", ".de", ".jp", ".uk", ".pt", ".us", ".eu"})
        QVERIFY2(linhas.contains(QLatin1String(p)), p);
}

void TstArquivosPadrao::nomes()
{
    // The mark is what makes the reader choose UTF-8. Read as Windows-1252, "João" would come out
    // as "JoÃ£o".
    QVERIFY(bytesDe(recurso(QStringLiteral("sys_nomes.txt"))).startsWith("\xEF\xBB\xBF"));
    const TextoLido lido = lerArquivoTexto(recurso(QStringLiteral("sys_nomes.txt")));
    QCOMPARE(lido.codificacao, Codificacao::Utf8);
    QSet<QString> unicos;
    for (const QString &n : lido.linhas) {
        // Blanks at the ends are refused because "Ana " and "Ana" would count as two different
        // names in the set below.
        QVERIFY2(!n.trimmed().isEmpty() && n == n.trimmed(), qPrintable(n));
        unicos.insert(n);
    }
    QCOMPARE(unicos.size(), lido.linhas.size());
    QVERIFY(unicos.size() >= 500);
    for (const QString &n : {QStringLiteral("João"), QStringLiteral("Conceição"),
                             QStringLiteral("Antônio"), QStringLiteral("Luíza")})
        QVERIFY2(unicos.contains(n), qPrintable(n));
}

void TstArquivosPadrao::nomesRaros()
{
    // Matched anywhere in the address: none may be part of a Brazilian name or a common word.
    QStringList proibidos;
    // Rare names are plain a-z, so the common ones lose accents and capitals before the
    // comparison; otherwise "conceic" would not be found in "Conceição".
    for (const QString &n : linhasDe(QStringLiteral("sys_nomes.txt")))
        proibidos << semAcentos(n);
    proibidos << QStringList{
        QStringLiteral("contato"),    QStringLiteral("comercial"),     QStringLiteral("vendas"),
        QStringLiteral("financeiro"), QStringLiteral("administrador"), QStringLiteral("info"),
        QStringLiteral("suporte"),    QStringLiteral("atendimento"),   QStringLiteral("gmail"),
        QStringLiteral("hotmail"),    QStringLiteral("outlook"),       QStringLiteral("yahoo"),
        QStringLiteral("mail"),       QStringLiteral("newsletter"),    QStringLiteral("marketing"),
        QStringLiteral("recepcao"),   QStringLiteral("secretaria"),    QStringLiteral("diretoria"),
        QStringLiteral("compras"),    QStringLiteral("faleconosco"),   QStringLiteral("ouvidoria"),
        QStringLiteral("referencia"), QStringLiteral("estrangeiro"),   QStringLiteral("yourself")};

    const QStringList raros = linhasDe(QStringLiteral("sys_nomesraros.filter"));
    QVERIFY(raros.size() >= 300);
    static const QRegularExpression formato(QStringLiteral("^[a-z]{5,}$"));
    for (const QString &r : raros) {
        QVERIFY2(formato.match(r).hasMatch(), qPrintable(r));
        // Only one direction is refused: a rare entry inside a common word. "conce" would fail
        // because of "conceicao", while a longer rare entry that contains "mail" is accepted.
        for (const QString &p : proibidos)
            QVERIFY2(!p.contains(r), qPrintable(r + QStringLiteral(" em ") + p));
    }
    QCOMPARE(QSet<QString>(raros.begin(), raros.end()).size(), raros.size());
}

// Ordinary addresses that hold part of a trap word. An entry cut down to "trap" would catch
// "trapiche" and "trapezio", and "honey" or "spam" would catch the others written for them.
void TstArquivosPadrao::armadilhasPoupamEnderecosComuns_data()
{
    QTest::addColumn<QString>("email");
    QTest::newRow("gmail") << QStringLiteral("maria.silva@gmail.com");
    QTest::newRow("empresa") << QStringLiteral("contato@padaria-trapiche.com.br");
    QTest::newRow("spam no nome") << QStringLiteral("spam@empresa.com.br");
    QTest::newRow("honey") << QStringLiteral("honey.moon@hotmail.com");
    QTest::newRow("abuse") << QStringLiteral("abuse@provedor.com.br");
    QTest::newRow("trapezio") << QStringLiteral("trapezio@circo.com.br");
}

void TstArquivosPadrao::armadilhasPoupamEnderecosComuns()
{
    QFETCH(QString, email);
    const QStringList armadilhas = linhasDe(QStringLiteral("sys_armadilhas.filter"));
    // Without this the loop below would pass on an empty list, having checked nothing.
    QVERIFY(!armadilhas.isEmpty());
    for (const QString &a : armadilhas)
        QVERIFY2(!casa(a, email), qPrintable(a));
    // The list must spare common addresses and still hold the full trap words.
    QVERIFY(armadilhas.contains(QStringLiteral("spamtrap")));
    QVERIFY(armadilhas.contains(QStringLiteral("honeypot")));
}

void TstArquivosPadrao::sitesIgnorados()
{
    const QStringList sites = linhasDe(QStringLiteral("local_sitesignorados.filter"));
    QVERIFY(sites.contains(QStringLiteral("gmail.com")));
    QVERIFY(sites.contains(QStringLiteral("uol.com.br")));
    // Entries are bare lower-case host names such as "gmail.com", not addresses or patterns with a
    // star.
    for (const QString &s : sites)
        QVERIFY2(s == s.toLower() && !s.contains(u'@') && !s.contains(u'*'), qPrintable(s));
    QCOMPARE(QSet<QString>(sites.begin(), sites.end()).size(), sites.size());
}

void TstArquivosPadrao::regrasDoUsuarioVazias()
{
    QFile f(recurso(QStringLiteral("local_regras.filter")));
    // QFile::size() is also 0 for a file that does not exist, so existence is checked first.
    QVERIFY(f.exists());
    QCOMPARE(f.size(), 0);
}

// Runs the tests on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstArquivosPadrao)
#include "tst_arquivospadrao.moc"
