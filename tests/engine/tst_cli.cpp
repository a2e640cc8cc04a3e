/*
 * Runs the built command-line program as a child process and compares its output, error text, exit
 * status and result files with exact expectations. Where a `_data` slot exists, Qt Test calls it
 * first for the rows, then runs the matching test once per row. Most tests build an argument list,
 * write any input file with `escreverLista`, go through `rodar` or `rodarLista`, and check the
 * `Saida` that comes back. They share `m_home`, which `initTestCase` must fill first, while tests
 * that need an untouched program folder make their own. The statuses checked are 0 for success, 2
 * for usage or reading errors, 3 for a result that cannot be written and 4 for a damaged database.
 */
#include "ArquivosTeste.h"
#include "BancoDanificado.h"
#include "BancoTeste.h"
#include "DiscoCheio.h"
#include "Mensagens.h"
#include "base/Ambiente.h"
#include "base/Util.h"
#include "validation/FilterChain.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// The command line as scripts use it: the process, its output and its exit status.
class TstCli : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots. The settings only reach runs started with
    // `--home` on `m_home`, so a test with its own folder that validates addresses passes `--off
    // mx` instead.
    void initTestCase()
    {
        // A failed check here ends the setup, and Qt Test then does not run the test slots. No
        // test has to check the folder again.
        QVERIFY(m_home.isValid());
        // The MX test is on in these runs; it must not ask the machine's resolver. A loopback
        // port where nothing listens refuses at once, so the test is "not possible" and
        // every address passes it (tst_testemx checks the MX test against a real server).
        QFile ini(m_home.filePath(QStringLiteral("tarvimel.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The file closes when `ini` leaves scope at the end of this method, so its content is on
        // disk before the first child process starts.
        ini.write("[dns]\nservers=127.0.0.1:1\n");
    }
    void check_data();
    void check();
    void checkRespondeCadaLinha_data();
    void checkRespondeCadaLinha();
    void checkListaLonga();
    void entradaPadrao_data();
    void entradaPadrao();
    void errosDeUso_data();
    void errosDeUso();
    void entradaIlegivel();
    void validate();
    void validateErros_data();
    void validateErros();
    void validatePastaNova();
    void validateDiscoCheio_data();
    void validateDiscoCheio();
    void bancoDanificado();
    void extract();
    void extractEntrada_data();
    void extractEntrada();
    void bouncesPastaEMbox();
    void bouncesSimular();
    void bouncesArquivoIlegivel();
    void bouncesMensagemIlegivel();
    void listaFerramentas_data();
    void listaFerramentas();
    void listaSalvarComoLido();
    void listaExportar_data();
    void listaExportar();
    void listaStatus_data();
    void listaStatus();
    void listaNuncaPelaMetade_data();
    void listaNuncaPelaMetade();

private:
    // Result of one run. Both streams are decoded as UTF-8, so tests compare text and not raw
    // bytes. If the process could not start, the status is -1, which no test expects, and `err`
    // holds the reason given by QProcess.
    struct Saida {
        int status;
        QString out;
        QString err;
    };
    // Starts the program, feeds it `entrada` as its whole standard input, waits for it to end and
    // returns what it left. A test that must talk to the process while it runs, or give it a file
    // as input, uses QProcess directly.
    Saida rodar(const QStringList &args, const QByteArray &entrada);
    // `tarvimel-cli lista` with this program folder.
    Saida rodarLista(const QStringList &args);
    // A new list file in the program folder.
    QString escreverLista(const QByteArray &bytes);
    // Program folder shared by the runs that need no clean state, and also the place of the
    // generated lists. It is deleted with its contents when the test object is destroyed.
    QTemporaryDir m_home;
    // Number in the name of the last list written. It only grows, so a list made for one data row
    // is not overwritten by the next.
    int m_listas = 0;
};

QString TstCli::escreverLista(const QByteArray &bytes)
{
    // The counter goes up before it is used: the first file is lista1.txt, the second lista2.txt.
    const QString caminho = m_home.filePath(QStringLiteral("lista%1.txt").arg(++m_listas));
    QFile f(caminho);
    // If the file cannot be opened nothing is written and the path is still returned, so the
    // failure shows up in the run that tries to read it. The file closes on return, which puts the
    // bytes on disk before the caller starts the program.
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return caminho;
}

TstCli::Saida TstCli::rodar(const QStringList &args, const QByteArray &entrada)
{
    QProcess p;
    // The arguments go to the process as a list, without a shell, so spaces, semicolons and quotes
    // in them need no escaping.
    p.start(QStringLiteral(TARVIMEL_CLI), args);
    if (!p.waitForStarted())
        return {-1, {}, p.errorString()};
    // QProcess only buffers the data here. Closing the channel takes effect once the buffer has
    // been written, and it gives the child its end of input; without it a command that reads to
    // the end would wait forever.
    p.write(entrada);
    p.closeWriteChannel();
    // While it waits, QProcess both feeds the buffered input and collects the output. That is what
    // lets inputs of several megabytes pass without the two sides blocking each other on full
    // pipes.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TstCli::Saida TstCli::rodarLista(const QStringList &args)
{
    // The common arguments come first and the caller's follow. Standard input is empty and closed
    // at once.
    return rodar(
        QStringList{QStringLiteral("lista"), QStringLiteral("--home"), m_home.path()} + args, {});
}

void TstCli::check_data()
{
    QTest::addColumn<QStringList>("opcoes");
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QString>("saida");
    const QByteArray lista = "  Ana@Exemplo.COM \r\nana@exemplo.com\n\nbia@@x.com\nconceição@x.com\n";
    QTest::newRow("unico") << QStringList{} << lista
                           << QStringLiteral("ana@exemplo.com\t\nana@exemplo.com\tE-mail repetido\n\n"
                                             "bia@@x.com\tErro de sintaxe\nconceição@x.com\tErro de sintaxe\n");
    // Same input as the row before. Only the wording for a repeated address changes, from `E-mail
    // repetido` to `(repetido)`.
    QTest::newRow("grade") << QStringList{QStringLiteral("--grid")} << lista
                           << QStringLiteral("ana@exemplo.com\t\nana@exemplo.com\t(repetido)\n\n"
                                             "bia@@x.com\tErro de sintaxe\nconceição@x.com\tErro de sintaxe\n");
    // With the syntax filter off, the same kind of address that fails in the rows above comes out
    // with an empty reason, which is how a pass is shown.
    QTest::newRow("sintaxe desligada") << QStringList{QStringLiteral("--off"), QStringLiteral("sintaxe,mx")}
                                       << QByteArray("bia@@x.com\n") << QStringLiteral("bia@@x.com\t\n");
    // A line that is not UTF-8 is read as Windows-1252.
    QTest::newRow("windows-1252") << QStringList{} << QByteArray("jo\xe3o@x.com\n")
                                  << QStringLiteral("jo\u00e3o@x.com\tErro de sintaxe\n");
    // Input that stops without a line break still has a last line, and its answer ends with a line
    // break like the others.
    QTest::newRow("ultima linha sem quebra") << QStringList{} << QByteArray("a@b.com")
                                             << QStringLiteral("a@b.com\t\n");
}

// Standard input is read by the same reader as the bulk files: one output line per input line,
// whatever the encoding, the line endings or the bytes.
void TstCli::entradaPadrao_data()
{
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QString>("saida"); // empty: only the number of lines is checked
    QTest::addColumn<int>("linhas");
    // The input uses CR LF and the expected output LF. The rows below feed this same text in
    // different encodings and must all give the same result.
    const QString texto = QStringLiteral("ana@x.com\r\nbia@@x.com\r\n");
    const QString esperado = QStringLiteral("ana@x.com\t\nbia@@x.com\tErro de sintaxe\n");
    // QStringEncoder writes no byte order mark unless asked to, so the rows with a mark add its
    // bytes by hand and the rows without one use the encoder's output as it is.
    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    // The length is passed because a QByteArray made from a plain literal stops at the first zero
    // byte. It counts 21 bytes for the first line, its zero and line break included, and 16 for
    // the second: 37. The NUL has to come back in the output, as part of an address with a syntax
    // error.
    QTest::newRow("NUL") << QByteArray("ana\0souza@uol.com.br\nbeto@uol.com.br\n", 37)
                         << QStringLiteral("ana") + QChar(0) +
                                QStringLiteral(
                                    "souza@uol.com.br\tErro de sintaxe\nbeto@uol.com.br\t\n")
                         << 2;
    // A lone CR ends a line just as CR LF does, so this gives two answers and not one long line.
    QTest::newRow("so CR") << QByteArray("ana@x.com\rbia@@x.com\r") << esperado << 2;
    QTest::newRow("CR LF") << texto.toUtf8() << esperado << 2;
    // The bytes split as CR LF, LF, CR, CR LF: four blank lines, each answered by a bare line
    // break. Counting CR and LF separately would give six.
    QTest::newRow("linhas em branco")
        << QByteArray("\r\n\n\r\r\n") << QStringLiteral("\n\n\n\n") << 4;
    QTest::newRow("utf-8 com marca")
        << QByteArray("\xEF\xBB\xBF") + texto.toUtf8() << esperado << 2;
    QTest::newRow("utf-16le com marca")
        << QByteArray("\xFF\xFE") + QByteArray(le.encode(texto)) << esperado << 2;
    QTest::newRow("utf-16be com marca")
        << QByteArray("\xFE\xFF") + QByteArray(be.encode(texto)) << esperado << 2;
    // Without a mark the reader has only the bytes to go by. In this ASCII text every second byte
    // is zero, and whether the zeros come second or first tells little-endian from big-endian,
    // which this row and the next check.
    QTest::newRow("utf-16le sem marca") << QByteArray(le.encode(texto)) << esperado << 2;
    QTest::newRow("utf-16be sem marca") << QByteArray(be.encode(texto)) << esperado << 2;
    // The byte E3 followed by a plain letter is not valid UTF-8, hence the other reading. The
    // answer is printed in UTF-8, whatever the input was.
    QTest::newRow("windows-1252") << QByteArray("Jo\xe3o@x.com\r\nana@x.com\n")
                                  << QStringLiteral(
                                         "jo\u00e3o@x.com\tErro de sintaxe\nana@x.com\t\n")
                                  << 2;
    // Bytes of every value but zero (too many zeros would read as UTF-16), with LF, CR and
    // CR LF among them: as many output lines as the bytes hold.
    QByteArray binario;
    // A fixed seed makes the same 20000 bytes on every run, so a failure can be repeated.
    quint32 x = 12345;
    for (int i = 0; i < 20000; ++i) {
        // The unsigned 32-bit product wraps on overflow, which is well defined in C++ and part of
        // how this generator works.
        x = x * 1103515245u + 12345u;
        // The remainder is 0 to 254, so the byte is 1 to 255 and never zero. First round: x
        // becomes 3554416254, shifted right by 16 it is 54236, the remainder by 255 is 176, and
        // the byte is 177. The upper bits are used because the low bits of such a generator repeat
        // after short cycles.
        binario += char(1 + (x >> 16) % 255);
    }
    // Latin-1 turns each byte into one character, so the count does not depend on the encoding the
    // program picks. CR LF stands first in the pattern so that the pair counts as one break. Text
    // ending in a break gives an empty last piece that is no line: `a\nb\n` splits into 3 pieces,
    // minus 1 is 2 lines.
    const qsizetype linhas = QString::fromLatin1(binario)
                                 .split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))
                                 .size() -
                             (binario.endsWith('\n') || binario.endsWith('\r') ? 1 : 0);
    QTest::newRow("binario") << binario << QString() << int(linhas);
    // Three mebibytes in a single line. The answer must hold the whole line in lower case, neither
    // cut nor split, and the short address after it must still be read correctly.
    const QByteArray longa(3 * 1024 * 1024, 'X');
    QTest::newRow("linha longa") << longa + "@x.com\nana@x.com\n"
                                 << QString::fromLatin1(longa.toLower()) +
                                        QStringLiteral("@x.com\tErro de sintaxe\nana@x.com\t\n")
                                 << 2;
}

void TstCli::entradaPadrao()
{
    QFETCH(QByteArray, entrada);
    QFETCH(QString, saida);
    QFETCH(int, linhas);
    // One expected text serves both modes, because the rows that give one contain no repeated
    // address, and the wording for repeats is where the modes differ in these tests.
    for (const QString &modo : {QString(), QStringLiteral("--grid")}) {
        QStringList args{QStringLiteral("check"), QStringLiteral("--home"), m_home.path()};
        if (!modo.isEmpty())
            args << modo;
        const Saida s = rodar(args, entrada);
        QCOMPARE(s.err, QString());
        QCOMPARE(s.status, 0);
        // Checked before the text because it also holds for the row without one. It fails if a
        // line break from the input leaks into an answer, or if a line is lost.
        QCOMPARE(s.out.count(u'\n'), linhas);
        // Uses a condition instead of QCOMPARE and prints only the first 200 characters, so a
        // failure with the very long line does not flood the log.
        if (!saida.isEmpty())
            QVERIFY2(s.out == saida, qPrintable(s.out.left(200)));
    }
}

// extract reads the same way: every encoding and line ending understood.
void TstCli::extractEntrada_data()
{
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QString>("saida");
    // The two lines end differently, one with CR alone and one with CR LF, and the accented name
    // stands outside the address. Only the addresses are expected, one per line, in the order they
    // appear.
    const QString texto = QStringLiteral("Contato: ana@x.com\rJosé <jose@z.com>\r\n");
    const QString esperado = QStringLiteral("ana@x.com\njose@z.com\n");
    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    QTest::newRow("utf-8 com marca") << QByteArray("\xEF\xBB\xBF") + texto.toUtf8() << esperado;
    QTest::newRow("utf-16le com marca")
        << QByteArray("\xFF\xFE") + QByteArray(le.encode(texto)) << esperado;
    QTest::newRow("utf-16be sem marca") << QByteArray(be.encode(texto)) << esperado;
    // Ends without a line break, so the address at the very end of the input must be found too.
    QTest::newRow("windows-1252") << QByteArray("Jos\xe9 <jose@z.com>\rana@x.com")
                                  << QStringLiteral("jose@z.com\nana@x.com\n");
}

void TstCli::extractEntrada()
{
    QFETCH(QByteArray, entrada);
    QFETCH(QString, saida);
    // No `--home` is passed here: the command is expected to work without a program folder being
    // named.
    const Saida s = rodar({QStringLiteral("extract")}, entrada);
    QCOMPARE(s.err, QString());
    QCOMPARE(s.status, 0);
    QCOMPARE(s.out, saida);
}

void TstCli::check()
{
    QFETCH(QStringList, opcoes);
    QFETCH(QByteArray, entrada);
    QFETCH(QString, saida);
    const Saida s = rodar(QStringList{QStringLiteral("check"), QStringLiteral("--home"), m_home.path()} + opcoes, entrada);
    QCOMPARE(s.err, QString());
    QCOMPARE(s.status, 0);
    QCOMPARE(s.out, saida);
}

// Someone typing addresses gets the answer to each line before typing the next one.
void TstCli::checkRespondeCadaLinha_data()
{
    QTest::addColumn<QStringList>("opcoes");
    // The word for a repeated address depends on the mode, so each row brings its own. The rows
    // cover the ordinary mode, the one without the MX test and the grid mode, since each must
    // answer without waiting for more input.
    QTest::addColumn<QByteArray>("repetido");
    QTest::newRow("unico") << QStringList{} << QByteArray("E-mail repetido");
    QTest::newRow("sem mx") << QStringList{QStringLiteral("--off"), QStringLiteral("mx")}
                            << QByteArray("E-mail repetido");
    QTest::newRow("grade") << QStringList{QStringLiteral("--grid")} << QByteArray("(repetido)");
}

// Talks to one living process. `rodar` would not do: it closes the input before it looks at the
// output, so answers held back until the end would go unnoticed.
void TstCli::checkRespondeCadaLinha()
{
    QFETCH(QStringList, opcoes);
    QFETCH(QByteArray, repetido);
    QProcess p;
    p.start(QStringLiteral(TARVIMEL_CLI),
            QStringList{QStringLiteral("check"), QStringLiteral("--home"), m_home.path()} + opcoes);
    QVERIFY(p.waitForStarted());
    // Sends one line and collects output until a line break arrives. The input stays open, so the
    // program cannot rely on end of input to flush its answer.
    auto responder = [&p](const QByteArray &linha) {
        p.write(linha);
        QByteArray resposta;
        QDeadlineTimer prazo(30000);
        // Output may come in pieces, so the loop goes on until the line is complete. After 30
        // seconds it gives up and returns what it has, and the caller's comparison then fails and
        // shows the partial text.
        while (!resposta.endsWith('\n') && !prazo.hasExpired()) {
            p.waitForReadyRead(100);
            resposta += p.readAllStandardOutput();
        }
        return resposta;
    };
    QCOMPARE(responder("Ana@X.com\n"), QByteArray("ana@x.com\t\n"));
    QCOMPARE(responder(" ana@x.com\r\n"), "ana@x.com\t" + repetido + '\n');
    QCOMPARE(responder("bia@@x.com\n"), QByteArray("bia@@x.com\tErro de sintaxe\n"));
    // Ending the input must end the process with status 0. The last check then makes sure nothing
    // was left to print, meaning each answer had already come out in full.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
}

// A list of thousands of lines, from a file or through a pipe, gives line by line what the
// chain gives for each address on its own; a line longer than any address among them is one
// syntax error.
void TstCli::checkListaLonga()
{
    QByteArray lista;
    QString esperado;
    FilterChain chain;
    // The same filters are turned off here and in `args` below. The two lists must stay equal, or
    // the chain and the program would judge by different rules and the comparison would mean
    // nothing.
    chain.chaves.desligar(QStringLiteral("regras,armadilhas,paises,empirico,nomesraros,mx,negativa"),
                          nullptr);
    // Six shapes of line take turns, chosen by i % 6, while the expected output is built next to
    // the input. The list mixes capitals, outer blanks, lines without an @, an accented address
    // and repeats.
    for (int i = 0; i < 3000; ++i) {
        QByteArray linha;
        switch (i % 6) {
        case 0: linha = "Pessoa" + QByteArray::number(i % 700) + "@Exemplo.com.br"; break;
        case 1: linha = " pessoa" + QByteArray::number(i % 500) + "@exemplo.com.br\t"; break;
        case 2: linha = "sem-arroba" + QByteArray::number(i); break;
        case 3: linha = i % 4 ? QByteArray("jos\xc3\xa9@x.com") : QByteArray(); break;
        case 4: linha = "p" + QByteArray::number(i) + "@x.com"; break;
        default: linha = "p" + QByteArray::number(i - 1) + "@X.com"; break;
        }
        if (i == 1500) {
            // Two mebibytes in place of the ordinary line, in the middle of the list so that lines
            // before and after it are checked as well. Its expected answer is written out directly
            // and does not go through the chain.
            linha = " " + QByteArray(2 * 1024 * 1024, 'Y') + "@x.com";
            esperado += QString::fromLatin1(linha.trimmed().toLower()) +
                        QStringLiteral("\tErro de sintaxe\n");
        } else {
            QString motivo, valido;
            const QString texto = QString::fromUtf8(linha);
            // `chain` lives through the whole loop, so the lines are given to one object in list
            // order, as the program receives them. The reason stays empty for an address that
            // passes.
            chain.validarEmail(texto, motivo, valido);
            const QString normal = FilterChain::normalizar(texto);
            esperado += normal.isEmpty() ? QStringLiteral("\n") : normal + u'\t' + motivo + u'\n';
        }
        // Every fifth line, starting with the first, ends in CR LF and the others in LF. As 5 and
        // 6 share no factor, each of the six shapes meets both endings within 30 lines.
        lista += linha + (i % 5 ? "\n" : "\r\n");
    }
    const QStringList args{QStringLiteral("check"), QStringLiteral("--home"), m_home.path(),
                           QStringLiteral("--off"),
                           QStringLiteral("regras,armadilhas,paises,empirico,nomesraros,mx,negativa")};
    const Saida pelaPipe = rodar(args, lista);
    QCOMPARE(pelaPipe.status, 0);
    // A plain condition and not QCOMPARE, which would try to print texts of megabytes when they
    // differ.
    QVERIFY(pelaPipe.out == esperado);

    QProcess p;
    // The same bytes now come from a regular file opened as standard input, not from a pipe. Reads
    // then arrive in other sizes, and the output must not change. The redirection has to be set
    // before `start`.
    p.setStandardInputFile(escreverLista(lista));
    p.start(QStringLiteral(TARVIMEL_CLI), args);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QVERIFY(QString::fromUtf8(p.readAllStandardOutput()) == esperado);
}

void TstCli::errosDeUso_data()
{
    QTest::addColumn<QStringList>("args");
    // A piece of text the error must contain: the option, filter or command that was wrong, so the
    // user can see what to correct.
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("opcao") << QStringList{QStringLiteral("check"), QStringLiteral("--rapido")} << QStringLiteral("--rapido");
    QTest::newRow("filtro") << QStringList{QStringLiteral("check"), QStringLiteral("--off"), QStringLiteral("dns")} << QStringLiteral("dns");
    // `--off` is the last argument and its value is missing. It must be refused and not read as an
    // empty list of filters.
    QTest::newRow("falta valor") << QStringList{QStringLiteral("check"), QStringLiteral("--off")} << QStringLiteral("--off");
    QTest::newRow("comando") << QStringList{QStringLiteral("limpar")} << QStringLiteral("limpar");
    // Without a command the usage text is shown, but as an error: status 2 and on the error
    // stream.
    QTest::newRow("nada") << QStringList{} << QStringLiteral("uso:");
}

void TstCli::errosDeUso()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mensagem);
    const Saida s = rodar(args, {});
    QCOMPARE(s.status, 2);
    QVERIFY2(s.err.contains(mensagem), qPrintable(s.err));
    // Standard output stays empty, so a script that redirects it to a file does not take an error
    // message for a result.
    QCOMPARE(s.out, QString());
}

void TstCli::entradaIlegivel()
{
    // A folder as standard input cannot be read.
    QProcess p;
    // On Unix a folder can be opened for reading, and only the read itself fails. The program
    // therefore meets the error after it has started, and must report it with status 2 instead of
    // treating the input as empty.
    p.setStandardInputFile(m_home.path());
    p.start(QStringLiteral(TARVIMEL_CLI), {QStringLiteral("check")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("entrada padrão")));
}

void TstCli::validate()
{
    QTemporaryDir saida;
    // The first line is a record with three fields, of which only the address is expected in the
    // result. The second has a single field and a syntax error, so each of the two result files
    // gets one line.
    const QString lista = escreverLista("Ana;ana@exemplo.com;Recife\nbia@@x.com\n");
    const Saida s = rodar({QStringLiteral("validate"), QStringLiteral("--home"), m_home.path(),
                           QStringLiteral("--off"), QStringLiteral("mx"), QStringLiteral("--out"),
                           saida.path(), lista},
                          {});
    QCOMPARE(s.status, 0);
    // Not a terminal: nothing but the two paths.
    QCOMPARE(s.err, QString());
    // Standard output holds exactly two paths, the valid addresses first and the invalid ones
    // second. Scripts can rely on that order, and so do the checks below.
    const QStringList caminhos = s.out.trimmed().split(u'\n');
    QCOMPARE(caminhos.size(), 2);
    // Only the start of the file name is fixed here, up to and including the space. The rest is
    // taken from the printed path and not assumed.
    QVERIFY(caminhos[0].startsWith(saida.path() + QStringLiteral("/big_validos ")));
    QVERIFY(caminhos[1].startsWith(saida.path() + QStringLiteral("/big_invalidos ")));
    // The file starts with the UTF-8 mark and uses CR LF. The literal is cut in two on purpose: a
    // hex escape takes in all hex digits that follow, so `\xBF` joined to the `a` of `ana` would
    // be read as one longer escape.
    QCOMPARE(lerBytes(caminhos[0]), QByteArray("\xEF\xBB\xBF"
                                               "ana@exemplo.com\r\n"));
    QCOMPARE(lerBytes(caminhos[1]), QByteArray("\xEF\xBB\xBF"
                                               "bia@@x.com\tErro de sintaxe\r\n"));
}

// --out names a folder that does not exist yet: it is created, parents too.
void TstCli::validatePastaNova()
{
    QTemporaryDir raiz;
    // Neither `resultados` nor `dezembro` exists, so creating only the last folder would fail.
    const QString pasta = raiz.filePath(QStringLiteral("resultados/dezembro"));
    const Saida s = rodar({QStringLiteral("validate"), QStringLiteral("--home"), m_home.path(),
                           QStringLiteral("--off"), QStringLiteral("mx,negativa"),
                           QStringLiteral("--out"), pasta, escreverLista("ana@x.com\n")},
                          {});
    QCOMPARE(s.status, 0);
    const QStringList caminhos = s.out.trimmed().split(u'\n');
    QCOMPARE(caminhos.size(), 2);
    QVERIFY(caminhos[0].startsWith(pasta + QStringLiteral("/big_validos ")));
    QCOMPARE(lerBytes(caminhos[0]), QByteArray("\xEF\xBB\xBF"
                                               "ana@x.com\r\n"));
}

void TstCli::validateDiscoCheio_data()
{
    // The mode is carried as an int, a type Qt Test already knows how to store in a column, and
    // turned back into the enum in the test.
    QTest::addColumn<int>("modo");
    QTest::newRow("limite de tamanho") << int(DiscoCheio::LimiteTamanho);
    QTest::newRow("tmpfs") << int(DiscoCheio::Tmpfs);
}

// A full disk: a status of its own, a message with the file, the reason and the lines written,
// and result files that end on whole lines.
void TstCli::validateDiscoCheio()
{
    QFETCH(int, modo);
    QByteArray linhas;
    // The size is what makes the test work: these lines take 348890 bytes, and about 369000 when
    // written with CR LF, against a limit of 65536. Writing must fail partway, after many lines
    // are already out.
    for (int i = 0; i < 20000; ++i)
        linhas += "pessoa" + QByteArray::number(i) + "@x.com\n";
    // The input goes to `m_home`, outside the small disk and before that is set up, so it does not
    // use up the space meant for the results.
    const QString lista = escreverLista(linhas);
    DiscoCheio disco(DiscoCheio::Modo(modo), 64 * 1024);
    // Not every machine can provide each kind of full disk. The row is then skipped with the
    // reason, and does not count as a failure.
    if (!disco.disponivel())
        QSKIP(qPrintable(disco.motivo()));
    const Saida s = rodar({QStringLiteral("validate"), QStringLiteral("--home"), m_home.path(),
                           QStringLiteral("--off"), QStringLiteral("mx,negativa"),
                           QStringLiteral("--out"), disco.pasta(), lista},
                          {});
    QCOMPARE(s.status, 3);
    // The two paths are printed even though the run failed, so the partial results can be found.
    const QStringList caminhos = s.out.trimmed().split(u'\n');
    QCOMPARE(caminhos.size(), 2);
    QVERIFY2(s.err.contains(caminhos[0]), qPrintable(s.err));
    QVERIFY2(s.err.contains(disco.erroEsperado()), qPrintable(s.err));
    const QByteArray validos = lerBytes(caminhos[0]);
    QVERIFY(validos.endsWith("\r\n"));
    // Counts the lines really present in the file and writes the number with the program's own
    // formatting function. The message must quote this same number, so it cannot count lines that
    // were buffered and lost. The mark at the start of the file contains no line break and does
    // not disturb the count.
    const QString gravadas = formatarContador(validos.count('\n'));
    QVERIFY2(s.err.contains(gravadas + QStringLiteral(" linhas em \"") + caminhos[0]),
             qPrintable(s.err));
}

// A damaged database stops validate and check with a status of their own and a message that
// names the database.
void TstCli::bancoDanificado()
{
    QTemporaryDir home;
    // Sets the program folder of the test process itself, so that the helper puts the damaged
    // database under `home`. It is cleared right afterwards; the child processes learn the folder
    // from `--home`.
    definirPastaPrograma(home.path());
    criarBancoDanificado();
    definirPastaPrograma({});
    const QString banco = home.filePath(QStringLiteral("dados/config/tarvimel.bd"));
    const QStringList base{QStringLiteral("--home"), home.path(), QStringLiteral("--off"),
                           QStringLiteral("mx")};
    const Saida v = rodar(QStringList{QStringLiteral("validate")} + base +
                              QStringList{escreverLista("ana@x.com\n")},
                          {});
    // Status 4 keeps this apart from wrong usage (2) and failed writing (3), so a script can tell
    // the cases apart without reading the message.
    QCOMPARE(v.status, 4);
    QVERIFY2(v.err.contains(banco) && v.err.contains(QStringLiteral("danificado")),
             qPrintable(v.err));
    const Saida c = rodar(QStringList{QStringLiteral("check")} + base, "ana@x.com\n");
    QCOMPARE(c.status, 4);
    QVERIFY2(c.err.contains(banco) && c.err.contains(QStringLiteral("danificado")),
             qPrintable(c.err));
    // `check` must stop before it answers any line, even though the address given is a good one.
    QCOMPARE(c.out, QString());
}

void TstCli::validateErros_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("arquivo ausente") << QStringList{QStringLiteral("/nao/existe.txt")} << QStringLiteral("/nao/existe.txt");
    // Relies on `/tmp` being a folder, as it is on Unix systems. The message must say that the
    // path is a folder, not just that reading failed.
    QTest::newRow("pasta como arquivo") << QStringList{QStringLiteral("/tmp")} << QStringLiteral("\"/tmp\" é uma pasta");
    // A folder under a file cannot be created.
    QTest::newRow("saida impossivel")
        << QStringList{QStringLiteral("--out"),
                       QStringLiteral(TARVIMEL_SOURCE_DIR "/README.md/sub"),
                       QStringLiteral(TARVIMEL_SOURCE_DIR "/README.md")}
        << QStringLiteral("README.md/sub");
    // No list at all is a usage error, not a run with an empty result.
    QTest::newRow("nenhum arquivo") << QStringList{} << QStringLiteral("nenhum arquivo");
}

void TstCli::validateErros()
{
    QFETCH(QStringList, args);
    QFETCH(QString, mensagem);
    // A new folder for each row. The last check looks for result files under `dados`, and files
    // left there by another run would spoil it.
    QTemporaryDir home;
    const Saida s = rodar(QStringList{QStringLiteral("validate"), QStringLiteral("--home"), home.path(),
                                      QStringLiteral("--off"), QStringLiteral("mx")} + args, {});
    QCOMPARE(s.status, 2);
    QVERIFY2(s.err.contains(mensagem), qPrintable(s.err));
    // Nothing was created before the error.
    QVERIFY(QDir(home.filePath(QStringLiteral("dados"))).entryList({QStringLiteral("big_*")}, QDir::Files).isEmpty());
}

void TstCli::extract()
{
    // Three ways an address can appear: in running text followed by a semicolon, in a mailto link,
    // where the part from the question mark on must be dropped, and in angle brackets after a name
    // with a byte that is not UTF-8.
    const Saida s = rodar({QStringLiteral("extract")},
                          QByteArray("Contato: ana@x.com; <a href=\"mailto:bia@y.com.br?subject=sair\">\n"
                                     "Jos\xe9 <jose@z.com>\n"));
    QCOMPARE(s.status, 0);
    QCOMPARE(s.out, QStringLiteral("ana@x.com\nbia@y.com.br\njose@z.com\n"));
}

// The saved messages as an mbox, in the same order as the folder lists them.
static QByteArray mboxDasMensagens()
{
    // Built from the same files the folder test copies, so that both forms hold the same messages
    // and their results can be compared line by line.
    QByteArray mbox;
    for (const QString &nome : nomesMensagens()) {
        mbox += "From MAILER-DAEMON Tue Dec 15 10:00:00 2026\n";
        for (const QByteArray &linha : lerBytes(caminhoMensagem(nome)).split('\n')) {
            // In an mbox a line beginning with `From ` starts a new message, so such a line inside
            // a message gets a `>` in front. A header like `From: ` has a colon in place of the
            // space and is left alone.
            if (linha.startsWith("From "))
                mbox += '>';
            // When a message ends in a line break, the split leaves an empty last piece. It
            // becomes the blank line that stands before the next separator.
            mbox += linha + '\n';
        }
    }
    return mbox;
}

// What a run printed, without the first column (the file each line came from).
static QStringList semArquivo(const QString &saida, QStringList *rotulos = nullptr)
{
    QStringList linhas;
    for (const QString &l : saida.split(u'\n', Qt::SkipEmptyParts)) {
        // Without a tab the index is -1. Then `left(-1)` and `mid(0)` both give the whole line, so
        // nothing is lost and the comparison in the test shows it.
        const qsizetype tab = l.indexOf(u'\t');
        if (rotulos)
            *rotulos << l.left(tab);
        linhas << l.mid(tab + 1);
    }
    return linhas;
}

void TstCli::bouncesPastaEMbox()
{
    QTemporaryDir home;
    const QString pasta = home.filePath(QStringLiteral("retornos"));
    QVERIFY(QDir().mkpath(pasta));
    // Works on copies in a folder of its own, so the paths printed are known and the saved
    // messages are not touched.
    for (const QString &nome : nomesMensagens())
        QVERIFY(QFile::copy(caminhoMensagem(nome), pasta + u'/' + nome));
    const QString mbox = home.filePath(QStringLiteral("retornos.mbox"));
    QFile f(mbox);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(mboxDasMensagens());
    // Closing flushes the file. Without it the program could read an mbox that is still
    // incomplete.
    f.close();

    // `--simular` keeps both runs from storing anything, so the second cannot be influenced by the
    // first.
    const QStringList base{QStringLiteral("bounces"), QStringLiteral("--conta"), kContaMensagens,
                           QStringLiteral("--simular"), QStringLiteral("--home"), home.path()};
    const Saida dePasta = rodar(base + QStringList{pasta}, {});
    QCOMPARE(dePasta.status, 0);
    const Saida deMbox = rodar(base + QStringList{mbox}, {});
    QCOMPARE(deMbox.status, 0);
    QCOMPARE(deMbox.err, QString());

    QStringList rotulosPasta, rotulosMbox;
    const QStringList linhas = semArquivo(dePasta.out, &rotulosPasta);
    // Only the first column may differ between the two forms. Code, address and reason must agree
    // for each message, in the same order.
    QCOMPARE(semArquivo(deMbox.out, &rotulosMbox), linhas);
    // One line per message, including those in which nothing was found; they come out with empty
    // columns and are not left out.
    QCOMPARE(linhas.size(), nomesMensagens().size());
    QCOMPARE(rotulosPasta.first(), pasta + QStringLiteral("/01-postfix.eml"));
    // A message in an mbox is named by the file, a `#` and its position counted from 1, so index 2
    // is `#3`.
    QCOMPARE(rotulosMbox.at(2), mbox + QStringLiteral("#3"));
    QCOMPARE(linhas.at(0), QStringLiteral("1\tjoao.silva@destino.com.br\taddress rejected"));
    QCOMPARE(linhas.at(5), QStringLiteral("\t\t")); // a reply from a person
    QCOMPARE(linhas.at(6), QStringLiteral("3\tfulano.tal@correio.exemplo.com\tpedido de remoção"));
    // A code and a reason may come without an address. The column stays empty and keeps its place
    // between the tabs.
    QCOMPARE(linhas.at(7), QStringLiteral("3\t\tpedido de remoção"));
    // The code 0 is a result of its own. It differs from the empty first column of the line at
    // index 5, so the two must not be merged.
    QCOMPARE(linhas.at(10), QStringLiteral("0\t\t"));
}

void TstCli::bouncesSimular()
{
    QTemporaryDir home;
    // Points the test process at the same folder the child gets through `--home`. Both
    // `caminhoPrograma` and the database connection opened below depend on it.
    definirPastaPrograma(home.path());
    const QStringList base{QStringLiteral("bounces"), QStringLiteral("--conta"), kContaMensagens,
                           QStringLiteral("--home"), home.path(), pastaMensagens()};
    const Saida simulada = rodar(base + QStringList{QStringLiteral("--simular")}, {});
    QCOMPARE(simulada.status, 0);
    // The simulated run must not even create the database file. This has to be checked before the
    // real run, which does create it.
    QVERIFY(!QFile::exists(caminhoPrograma(QStringLiteral("dados/config/tarvimel.bd"))));

    const Saida gravada = rodar(base, {});
    QCOMPARE(gravada.status, 0);
    // A simulation is only useful if it reports exactly what the real run reports, so the outputs
    // must be identical.
    QCOMPARE(gravada.out, simulada.out);
    // The content is read back with SQL, sorted by address so that the order of insertion does not
    // matter. Each row carries the code printed for that address and the account given in
    // `--conta`. The message that has a code but no address leaves no row.
    QCOMPARE(OutraConexao().ler(QStringLiteral(
                 "SELECT email, tipo_erro, seu, conta_email FROM tbemailsinvalidos ORDER BY email")),
             (QList<QStringList>{
                 {QStringLiteral("atendimento@loja.exemplo.com.br"), QStringLiteral("0"), QStringLiteral("1"), kContaMensagens},
                 {QStringLiteral("beatriz.costa@exemplo.com.br"), QStringLiteral("2"), QStringLiteral("1"), kContaMensagens},
                 {QStringLiteral("carlos.lima@empresa.com.br"), QStringLiteral("1"), QStringLiteral("1"), kContaMensagens},
                 {QStringLiteral("fulano.tal@correio.exemplo.com"), QStringLiteral("3"), QStringLiteral("1"), kContaMensagens},
                 {QStringLiteral("joao.silva@destino.com.br"), QStringLiteral("1"), QStringLiteral("1"), kContaMensagens},
                 {QStringLiteral("lucas@destino.com.br"), QStringLiteral("1"), QStringLiteral("1"), kContaMensagens},
                 {QStringLiteral("maria.souza@exemplo.net"), QStringLiteral("2"), QStringLiteral("1"), kContaMensagens},
                 {QStringLiteral("pedro.alves@provedor.com.br"), QStringLiteral("1"), QStringLiteral("1"), kContaMensagens},
             }));
    // Clears the folder so that the slots run after this one do not inherit it.
    definirPastaPrograma({});
}

void TstCli::bouncesArquivoIlegivel()
{
    QTemporaryDir home;
    const QString faltando = home.filePath(QStringLiteral("nao-existe.eml"));
    // The missing file comes first on purpose: the one after it must still be read and reported.
    // The status is 2 all the same, so partial output is not mistaken for a complete run.
    const Saida s = rodar({QStringLiteral("bounces"), QStringLiteral("--conta"), kContaMensagens,
                           QStringLiteral("--simular"), QStringLiteral("--home"), home.path(),
                           faltando, caminhoMensagem(QStringLiteral("07-remover.eml"))},
                          {});
    QCOMPARE(s.status, 2);
    QVERIFY2(s.err.contains(QStringLiteral("não foi possível ler ") + faltando), qPrintable(s.err));
    QVERIFY(s.out.startsWith(caminhoMensagem(QStringLiteral("07-remover.eml")) + u'\t'));

    QCOMPARE(rodar({QStringLiteral("bounces"), QStringLiteral("--simular"), faltando}, {}).status, 2);
}

// An mbox message the parser cannot read (a first line that is no header field, a NUL) is
// named and skipped; the messages after it are still read.
void TstCli::bouncesMensagemIlegivel()
{
    QTemporaryDir home;
    const QByteArray marca = "From MAILER-DAEMON Tue Dec 15 10:00:00 2026\n";
    // Ends with a blank line because the separator of the next message follows directly.
    const QByteArray remover = "From: Fulano <fulano@x.com.br>\nSubject: remover\n\nsair\n\n";
    const QString mbox = home.filePath(QStringLiteral("retornos.mbox"));
    QFile f(mbox);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Four messages: the first and last are readable requests, the second starts with a line
    // without a colon, the third with a NUL. The NUL is built with a count and a character, since
    // a zero byte inside a literal would cut the text short when it is joined.
    f.write(marca + remover + marca + "linha sem dois pontos\nSubject: remover\n\nx\n\n" + marca +
            QByteArray(1, '\0') + "rom: a@b.com\nSubject: remover\n\nx\n\n" + marca +
            "From: Outro <outro@y.com.br>\nSubject: remover\n\nsair\n");
    f.close();

    const Saida s =
        rodar({QStringLiteral("bounces"), QStringLiteral("--conta"), kContaMensagens,
               QStringLiteral("--simular"), QStringLiteral("--home"), home.path(), mbox},
              {});
    QCOMPARE(s.status, 2);
    // Skipped messages keep their number: the last readable one is `#4`, not `#2`. The numbers
    // thus point to positions in the file, and results and errors can be matched.
    QCOMPARE(s.out, mbox + QStringLiteral("#1\t3\tfulano@x.com.br\tpedido de remoção\n") + mbox +
                        QStringLiteral("#4\t3\toutro@y.com.br\tpedido de remoção\n"));
    // One error line per unreadable message, in file order, on the error stream only.
    const QStringList erros = s.err.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(erros.size(), 2);
    QVERIFY2(erros.at(0).startsWith(QStringLiteral("tarvimel-cli bounces: não foi possível ler ") +
                                    mbox + QStringLiteral("#2: ")),
             qPrintable(s.err));
    QVERIFY2(erros.at(1).startsWith(QStringLiteral("tarvimel-cli bounces: não foi possível ler ") +
                                    mbox + QStringLiteral("#3: ")),
             qPrintable(s.err));
}

// The list tools as the editor runs them; `EXCLUSAO` in the arguments names a file holding
// `exclusao`. Each text of `umaVez` is in the saved list exactly once, none of `ausentes` is.
void TstCli::listaFerramentas_data()
{
    QTest::addColumn<QByteArray>("lista");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("exclusao");
    QTest::addColumn<QStringList>("umaVez");
    QTest::addColumn<QStringList>("ausentes");
    // A title line and three different addresses, used by the rows about exclusion lists: what is
    // not excluded has to survive.
    const QByteArray tres = "emails\r\nana@x.com\r\nbia@y.com\r\ncaio@z.com\r\n";
    QTest::newRow("repetidos")
        << QByteArray("emails\r\nana@x.com\r\nbia@y.com\r\nana@x.com\r\nbia@y.com\r\n")
        << QStringList{QStringLiteral("--repetidos")} << QByteArray()
        << QStringList{QStringLiteral("ana@x.com"), QStringLiteral("bia@y.com")} << QStringList{};
    // The column chosen by its number or its title: the names differ, the addresses repeat.
    const QByteArray duasColunas = "nome;email\r\nAna;ana@x.com\r\nAninha;ana@x.com\r\n";
    // The title is asked for as `EMAIL` while the file says `email`, so upper and lower case must
    // not matter.
    QTest::newRow("repetidos por titulo")
        << duasColunas
        << QStringList{QStringLiteral("--titulo"), QStringLiteral("EMAIL"),
                       QStringLiteral("--repetidos")}
        << QByteArray() << QStringList{QStringLiteral("ana@x.com")} << QStringList{};
    // Columns are counted from 1, so 2 is the address column. Counting from 0 would find no such
    // column, and the default column holds names that do not repeat.
    QTest::newRow("repetidos por numero")
        << duasColunas
        << QStringList{QStringLiteral("--coluna"), QStringLiteral("2"),
                       QStringLiteral("--repetidos")}
        << QByteArray() << QStringList{QStringLiteral("ana@x.com")} << QStringList{};
    QTest::newRow("exclusao") << tres
                              << QStringList{QStringLiteral("--exclusao"),
                                             QStringLiteral("EXCLUSAO")}
                              << QByteArray("bia@y.com\r\n")
                              << QStringList{QStringLiteral("ana@x.com"),
                                             QStringLiteral("caio@z.com")}
                              << QStringList{QStringLiteral("bia@y.com")};
    // The option can be given more than once. The placeholder is replaced in both places, so the
    // same list is applied twice, and the second pass, with nothing left to remove, must do no
    // harm.
    QTest::newRow("duas exclusoes")
        << tres
        << QStringList{QStringLiteral("--exclusao"), QStringLiteral("EXCLUSAO"),
                       QStringLiteral("--exclusao"), QStringLiteral("EXCLUSAO")}
        << QByteArray("caio@z.com\r\n")
        << QStringList{QStringLiteral("ana@x.com"), QStringLiteral("bia@y.com")}
        << QStringList{QStringLiteral("caio@z.com")};
    // Two per domain, the priority terms first; the free providers are spared.
    QTest::newRow("otimizar")
        << QByteArray("emails\r\na1@emp.com.br\r\ncontato@emp.com.br\r\na2@emp.com.br\r\nvendas@"
                      "emp.com.br\r\n"
                      "b@outra.com.br\r\nc1@gmail.com\r\nc2@gmail.com\r\nc3@gmail.com\r\n")
        << QStringList{QStringLiteral("--otimizar"), QStringLiteral("2"),
                       QStringLiteral("--termos"), QStringLiteral("contato@,vendas@")}
        << QByteArray()
        << QStringList{QStringLiteral("contato@emp.com.br"), QStringLiteral("vendas@emp.com.br"),
                       QStringLiteral("b@outra.com.br"),     QStringLiteral("c1@gmail.com"),
                       QStringLiteral("c2@gmail.com"),       QStringLiteral("c3@gmail.com")}
        << QStringList{QStringLiteral("a1@emp.com.br"), QStringLiteral("a2@emp.com.br")};
    // The search is case-sensitive: `Maria` is found once, as the generated name, and
    // `maria.silva` in the address does not count.
    QTest::newRow("nomes") << QByteArray("emails\r\nmaria.silva@x.com\r\n")
                           << QStringList{QStringLiteral("--nomes")} << QByteArray()
                           << QStringList{QStringLiteral("#nome"), QStringLiteral("Maria")}
                           << QStringList{};
    QTest::newRow("gerar") << QByteArray("emails\r\nana@empresa.com.br\r\n")
                           << QStringList{QStringLiteral("--gerar"), QStringLiteral("contato,sac")}
                           << QByteArray()
                           << QStringList{QStringLiteral("ana@empresa.com.br"),
                                          QStringLiteral("contato@empresa.com.br"),
                                          QStringLiteral("sac@empresa.com.br"),
                                          QStringLiteral("empresa@empresa.com.br")}
                           << QStringList{};
    // The counterpart of the row before: `--sem-padrao` leaves out the address named after the
    // domain, while the name asked for is still generated.
    QTest::newRow("gerar sem padrao")
        << QByteArray("emails\r\nana@empresa.com.br\r\n")
        << QStringList{QStringLiteral("--gerar"), QStringLiteral("contato"),
                       QStringLiteral("--sem-padrao")}
        << QByteArray() << QStringList{QStringLiteral("contato@empresa.com.br")}
        << QStringList{QStringLiteral("empresa@empresa.com.br")};
    // Generated addresses go through the exclusion list.
    QTest::newRow("gerar e excluir")
        << QByteArray("emails\r\nana@empresa.com.br\r\n")
        << QStringList{QStringLiteral("--gerar"), QStringLiteral("contato,sac"),
                       QStringLiteral("--exclusao"), QStringLiteral("EXCLUSAO")}
        << QByteArray("sac@empresa.com.br\r\n")
        << QStringList{QStringLiteral("contato@empresa.com.br")}
        << QStringList{QStringLiteral("sac@empresa.com.br")};
}

void TstCli::listaFerramentas()
{
    QFETCH(QByteArray, lista);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, exclusao);
    QFETCH(QStringList, umaVez);
    QFETCH(QStringList, ausentes);
    QTemporaryDir pasta;
    // Written for each row, empty when the row has no exclusions, and only used if the arguments
    // mention it.
    const QString arquivoExclusao = pasta.filePath(QStringLiteral("exclusao.txt"));
    QFile f(arquivoExclusao);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(exclusao) == exclusao.size());
    f.close();
    // The match is case-sensitive, so the option `--exclusao` is left alone and only the capital
    // placeholder becomes a path.
    args.replaceInStrings(QStringLiteral("EXCLUSAO"), arquivoExclusao);
    const QString saida = pasta.filePath(QStringLiteral("saida.csv"));
    const Saida s = rodarLista(QStringList{escreverLista(lista)} + args +
                               QStringList{QStringLiteral("--salvar-como"), saida});
    QVERIFY2(s.status == 0, qPrintable(s.err));
    QCOMPARE(s.out, saida + u'\n');
    const QString texto = QString::fromUtf8(lerBytes(saida));
    for (const QString &t : umaVez)
        QVERIFY2(texto.count(t) == 1, qPrintable(t + QStringLiteral(" em:\n") + texto));
    // In the `otimizar` row, four addresses share `emp.com.br` and two may stay. `a1` and `a2`
    // must be missing even though `a1` comes first in the list, because the priority terms pick
    // `contato@` and `vendas@`.
    for (const QString &t : ausentes)
        QVERIFY2(!texto.contains(t), qPrintable(t + QStringLiteral(" em:\n") + texto));
}

// "Salvar" of a list opened and left as it was gives the file back byte for byte.
void TstCli::listaSalvarComoLido()
{
    // Uses tabs and CR LF, so a save that rewrote the file with another separator or line ending
    // would be noticed.
    const QByteArray bytes = "email\tnome\r\nana@x.com\tAna\r\nbia@y.com\tBia\r\n";
    const QString lista = escreverLista(bytes);
    // Without a tool between opening and saving, the target is the list itself, and its own path
    // is what gets printed.
    const Saida s = rodarLista({lista, QStringLiteral("--salvar")});
    QVERIFY2(s.status == 0, qPrintable(s.err));
    QCOMPARE(s.out, lista + u'\n');
    QCOMPARE(lerBytes(lista), bytes);
}

void TstCli::listaExportar_data()
{
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QByteArray>("contem");
    QTest::newRow("texto") << QStringLiteral("texto") << QByteArray("ana@x.com;Ana\r\n");
    QTest::newRow("html") << QStringLiteral("html") << QByteArray("<td>ana@x.com</td><td>Ana</td>");
    // A workbook is a ZIP archive, and these four bytes open its first entry. The cells are
    // compressed, so the text of the addresses cannot be searched for directly.
    QTest::newRow("xlsx") << QStringLiteral("xlsx") << QByteArray("PK\x03\x04");
}

void TstCli::listaExportar()
{
    QFETCH(QString, formato);
    QFETCH(QByteArray, contem);
    QTemporaryDir pasta;
    // An export replaces a file already there.
    const QString saida = pasta.filePath(QStringLiteral("exportado"));
    // The old content is there to be replaced, and the write is checked by its 6 bytes so that the
    // test does not start from a missing file.
    QFile antigo(saida);
    QVERIFY(antigo.open(QIODevice::WriteOnly) && antigo.write("antigo") == 6);
    antigo.close();
    const Saida s =
        rodarLista({escreverLista("email;nome\r\nana@x.com;Ana\r\n"), QStringLiteral("--exportar"),
                    formato, QStringLiteral("--saida"), saida});
    QVERIFY2(s.status == 0, qPrintable(s.err));
    QCOMPARE(s.out, saida + u'\n');
    QVERIFY2(lerBytes(saida).contains(contem), lerBytes(saida).left(200).constData());
    // Hidden files are listed too: no temporary file may stay behind, and the name must be used as
    // given, without an added extension.
    QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("exportado")});
}

// Usage errors, unreadable inputs and lists a tool refuses write nothing (status 2); a result
// that cannot be written gives 3. `LISTA` is a one-column list of addresses.
void TstCli::listaStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mensagem");
    // These capital words are placeholders that `listaStatus` turns into real paths, since the
    // files only exist while the test runs.
    const QString lista = QStringLiteral("LISTA");
    const QString saida = QStringLiteral("--salvar-como");
    const QString destino = QStringLiteral("SAIDA");
    // Asking for help is not an error: status 0. It is the one row that succeeds.
    QTest::newRow("ajuda") << QStringList{QStringLiteral("--help")} << 0
                           << QStringLiteral("uso: tarvimel-cli lista");
    QTest::newRow("sem arquivo") << QStringList{saida, destino} << 2
                                 << QStringLiteral("nenhum arquivo");
    QTest::newRow("opcao") << QStringList{lista, QStringLiteral("--limpar"), saida, destino} << 2
                           << QStringLiteral("--limpar");
    // Running a tool without saying where the result goes is refused, since the work would
    // otherwise be lost without notice.
    QTest::newRow("nada a gravar") << QStringList{lista, QStringLiteral("--repetidos")} << 2
                                   << QStringLiteral("nada a gravar");
    QTest::newRow("arquivo ausente")
        << QStringList{QStringLiteral("/nao/existe.csv"), saida, destino} << 2
        << QStringLiteral("/nao/existe.csv");
    QTest::newRow("arquivo vazio") << QStringList{QStringLiteral("VAZIA"), saida, destino} << 2
                                   << QStringLiteral("está vazio");
    QTest::newRow("coluna zero") << QStringList{lista, QStringLiteral("--coluna"),
                                                QStringLiteral("0"), saida, destino}
                                 << 2 << QStringLiteral("--coluna");
    // The list has one column, so 3 is a valid number but out of range. That can only be known
    // after reading the file, unlike the zero in the row before.
    QTest::newRow("coluna alem") << QStringList{lista, QStringLiteral("--coluna"),
                                                QStringLiteral("3"), saida, destino}
                                 << 2 << QStringLiteral("coluna");
    QTest::newRow("titulo ausente")
        << QStringList{lista, QStringLiteral("--titulo"), QStringLiteral("fone"), saida, destino}
        << 2 << QStringLiteral("\"fone\"");
    QTest::newRow("salvar duas vezes")
        << QStringList{lista, QStringLiteral("--salvar"), saida, destino} << 2
        << QStringLiteral("--salvar-como");
    QTest::newRow("formato") << QStringList{lista, QStringLiteral("--exportar"),
                                            QStringLiteral("pdf"), QStringLiteral("--saida"),
                                            destino}
                             << 2 << QStringLiteral("pdf");
    QTest::newRow("exportar sem saida")
        << QStringList{lista, QStringLiteral("--exportar"), QStringLiteral("html")} << 2
        << QStringLiteral("--saida");
    // An option that only has meaning together with another is refused, not ignored, and the
    // message names the one that is missing.
    QTest::newRow("termos sem otimizar")
        << QStringList{lista, QStringLiteral("--termos"), QStringLiteral("sac@"), saida, destino}
        << 2 << QStringLiteral("--otimizar");
    QTest::newRow("maximo invalido")
        << QStringList{lista, QStringLiteral("--otimizar"), QStringLiteral("cinco"), saida, destino}
        << 2 << QStringLiteral("\"cinco\"");
    // The file behind `NOMES` titles its address column `email` and not `emails`, and no column is
    // chosen in the arguments. The tool must refuse it and name the title it looked for.
    QTest::newRow("otimizar sem coluna de e-mails")
        << QStringList{QStringLiteral("NOMES"), QStringLiteral("--otimizar"), QStringLiteral("2"),
                       saida, destino}
        << 2 << QStringLiteral("\"emails\"");
    QTest::newRow("exclusao ausente")
        << QStringList{lista, QStringLiteral("--exclusao"), QStringLiteral("/nao/existe.txt"),
                       saida, destino}
        << 2 << QStringLiteral("/nao/existe.txt");
    // Here the input is fine and only the destination fails, so the status is 3 and not 2. The
    // next two rows ask the same of the text and workbook exports.
    QTest::newRow("salvar em pasta ausente")
        << QStringList{lista, saida, QStringLiteral("/nao/existe/saida.csv")} << 3
        << QStringLiteral("/nao/existe/saida.csv");
    QTest::newRow("exportar em pasta ausente")
        << QStringList{lista, QStringLiteral("--exportar"), QStringLiteral("texto"),
                       QStringLiteral("--saida"), QStringLiteral("/nao/existe/saida.txt")}
        << 3 << QStringLiteral("/nao/existe/saida.txt");
    QTest::newRow("planilha em pasta ausente")
        << QStringList{lista, QStringLiteral("--exportar"), QStringLiteral("xlsx"),
                       QStringLiteral("--saida"), QStringLiteral("/nao/existe/saida.xlsx")}
        << 3 << QStringLiteral("/nao/existe/saida.xlsx");
}

void TstCli::listaStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, mensagem);
    QTemporaryDir pasta;
    const QString destino = pasta.filePath(QStringLiteral("saida.csv"));
    // Placeholders are matched by case, so options such as `--saida` are not touched. Each row
    // writes all three lists, whether or not it uses them.
    args.replaceInStrings(QStringLiteral("LISTA"), escreverLista("ana@x.com\r\nbia@y.com\r\n"));
    args.replaceInStrings(QStringLiteral("VAZIA"), escreverLista(" \r\n"));
    args.replaceInStrings(QStringLiteral("NOMES"),
                          escreverLista("nome;email\r\nAna;ana@x.com\r\n"));
    args.replaceInStrings(QStringLiteral("SAIDA"), destino);
    const Saida s = rodarLista(args);
    QCOMPARE(s.status, status);
    // Looks in both streams because help may go to standard output while errors go to the error
    // stream.
    QVERIFY2((s.err + s.out).contains(mensagem), qPrintable(s.err));
    if (status != 0)
        QCOMPARE(s.out, QString());
    // Holds for every row, help included: the destination must not exist afterwards, not even as
    // an empty file.
    QVERIFY(!QFileInfo::exists(destino));
}

void TstCli::listaNuncaPelaMetade_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("modo");
    // Template for the export rows. `replaceInStrings` changes the list it is called on, so each
    // row works on its own copy.
    const QStringList exportar{QStringLiteral("--exportar"), QStringLiteral("FORMATO"),
                               QStringLiteral("--saida"), QStringLiteral("ALVO")};
    // No `ALVO` here: the list is its own target. It lies in an ordinary folder and not on the
    // small disk, which is why this row needs the limit on file size.
    QTest::newRow("salvar") << QStringList{QStringLiteral("--salvar")}
                            << int(DiscoCheio::LimiteTamanho);
    QTest::newRow("salvar como") << QStringList{QStringLiteral("--salvar-como"),
                                                QStringLiteral("ALVO")}
                                 << int(DiscoCheio::LimiteTamanho);
    QTest::newRow("texto") << QStringList(exportar).replaceInStrings(QStringLiteral("FORMATO"),
                                                                     QStringLiteral("texto"))
                           << int(DiscoCheio::LimiteTamanho);
    QTest::newRow("html") << QStringList(exportar).replaceInStrings(QStringLiteral("FORMATO"),
                                                                    QStringLiteral("html"))
                          << int(DiscoCheio::LimiteTamanho);
    // A full disk where the workbook goes. (libxlsxwriter does not check the writes of its own
    // temporary files, which a file size limit would cut short.)
    QTest::newRow("xlsx") << QStringList(exportar).replaceInStrings(QStringLiteral("FORMATO"),
                                                                    QStringLiteral("xlsx"))
                          << int(DiscoCheio::Tmpfs);
}

// A result that does not fit on the disk: status 3, a message naming the file, and the file
// that was there (the list itself for --salvar) left whole, with nothing beside it.
void TstCli::listaNuncaPelaMetade()
{
    QFETCH(QStringList, args);
    QFETCH(int, modo);
    // Addresses that do not compress, so the workbook does not fit either.
    QByteArray linhas = "emails\r\n";
    // Each line takes 49 bytes, about 980000 in all, against a limit of 65536. Hex digits carry 4
    // bits each, so even perfect compression leaves 16 bytes per address, or 320000 bytes, and the
    // workbook cannot fit either.
    for (int i = 0; i < 20000; ++i)
        linhas += QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex() +
                  "@exemplo.com.br\r\n";
    // The list gets a folder of its own, so the check for leftover files at the end also works
    // when the list is the target.
    QTemporaryDir fontes;
    const QString lista = fontes.filePath(QStringLiteral("lista.csv"));
    QFile f(lista);
    // The list is complete and closed before the limited disk is set up, so the limit can only
    // affect the result.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(linhas) == linhas.size());
    f.close();
    DiscoCheio disco(DiscoCheio::Modo(modo), 64 * 1024);
    if (!disco.disponivel())
        QSKIP(qPrintable(disco.motivo()));
    // Decides which file is at risk: the list itself when the arguments name no other target,
    // otherwise a file on the limited disk.
    const bool sobreALista = !args.contains(QStringLiteral("ALVO"));
    const QString alvo = sobreALista ? lista : disco.pasta() + QStringLiteral("/alvo");
    if (!sobreALista) {
        // Six bytes that fit easily under the limit. The file closes at the end of this block,
        // before its content is read back below.
        QFile antigo(alvo);
        QVERIFY(antigo.open(QIODevice::WriteOnly) && antigo.write("antigo") == 6);
    }
    // Taken just before the run and compared after it, so the same check serves for the short old
    // file and for the full list.
    const QByteArray antes = lerBytes(alvo);
    args.replaceInStrings(QStringLiteral("ALVO"), alvo);
    const Saida s = rodarLista(QStringList{lista} + args);
    QCOMPARE(s.status, 3);
    QVERIFY2(s.err.contains(alvo), qPrintable(s.err));
    // A successful run prints the path of the result, so a failed one must print nothing there.
    QCOMPARE(s.out, QString());
    QCOMPARE(lerBytes(alvo), antes);
    // The folder may hold only the target, hidden files counted, so an unfinished temporary file
    // must have been removed.
    QCOMPARE(QDir(QFileInfo(alvo).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(alvo).fileName()});
}

// Supplies a `main` with a QCoreApplication and no graphical part, so the tests run without a
// display. The include after it is needed because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(TstCli)
#include "tst_cli.moc"
