#include "ScriptedMessages.h"
#include "base/Erro.h"
#include "base/ListGrid.h"
#include "validation/FilterChain.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <new>
#include <span>
#include <vector>

namespace {

// A negative base of fixed answers that can also fail like a broken database.
class BaseFixa final : public BaseNegativa {
public:
    // Maps an address to its type. The lookup is exact, including letter case, so keys have to be
    // written as the chain will ask for them.
    QHash<QString, int> tipos;
    bool falhar = false;
    int temEmailInvalido(const QString &email) override
    {
        // The failure comes before the lookup, so while falhar is set even an address missing from
        // tipos throws. This lets a test see what the chain does with an exception raised in the
        // middle of validation.
        if (falhar)
            throw ErroTarvimel(QStringLiteral("disk I/O error"));
        // An address that is not listed gives 0, the same answer as one listed with 0, and the
        // chain lets both pass.
        return tipos.value(email);
    }
};

class MxFixo final : public TesteMx {
public:
    // Verdict for a domain: 0 makes the chain reject, while 1 and 2 let the address pass. A domain
    // that is not listed gets 1, so a test names just the domains it wants to treat differently.
    QHash<QString, int> porDominio;
    bool doBanco = false;
    int siteTemMX(const QString &email, ContadoresValidacao &contadores) override
    {
        // The filter itself counts a verdict taken from local tables; the chain hands it the
        // counters for that purpose. The increment happens whatever the verdict is, so accepted
        // addresses raise Bases too.
        if (doBanco)
            contadores.incrementar(Contador::Bases);
        return porDominio.value(email.mid(email.indexOf(u'@') + 1), 1);
    }
};

class EmpiricoFixo final : public FiltroEmpirico {
public:
    // Calls in the order they came, so comparing two of these lists checks which addresses reached
    // the filter, in what order and with which flag.
    QStringList chamadas;
    bool rejeita(const QString &email, bool comPadroes, QString &gErro) override
    {
        chamadas << (email + (comPadroes ? QStringLiteral(":grid") : QStringLiteral(":unico")));
        if (email.startsWith(QLatin1String("robo"))) {
            // Written just on rejection. The chain puts its own prefix in front, giving "Filtro
            // empírico - 7 consoantes seguidas".
            gErro = QStringLiteral("7 consoantes seguidas");
            return true;
        }
        return false;
    }
};

// Two chains set up alike, one to check addresses one at a time and one to check them in
// batches, with the filters named in `filtros` (regras, paises, empirico, mx, negativa;
// "-sintaxe" turns the syntax test off).
struct CadeiasGemeas {
    // The two lists are const and serve both chains, whereas the filters below exist once per
    // chain because they record calls or hold answers. The chains are given the addresses of these
    // members, so an object of this type has to stay where it was built while its chains are in
    // use.
    const ListaFiltro regras{QStringList{QStringLiteral("*.xyz")}};
    const ListaFiltro paises{QStringList{QStringLiteral(".ar")}};
    FilterChain umAUm, emLote;
    EmpiricoFixo empirico[2];
    MxFixo mx[2];
    BaseFixa negativa[2];

    // Index 0 belongs to the chain asked one address at a time and index 1 to the batch chain.
    // Both must get the same text, or the comparisons would measure the setup and not the batch
    // code.
    explicit CadeiasGemeas(const QString &filtros)
    {
        montar(umAUm, 0, filtros);
        montar(emLote, 1, filtros);
    }

    void montar(FilterChain &c, int k, const QString &filtros)
    {
        // A plain substring search, so no filter name may be contained in another. An empty text
        // connects no filter and leaves the syntax test on; "sintaxe" without the leading hyphen
        // has no effect.
        const auto com = [&filtros](const char *nome) {
            return filtros.contains(QLatin1String(nome));
        };
        c.chaves.sintaxe = !com("-sintaxe");
        if (com("regras"))
            c.gRegras = &regras;
        if (com("paises"))
            c.gFiltroPaises = &paises;
        if (com("empirico"))
            c.empirico = &empirico[k];
        // The answers are filled in even when the filter is not connected; they matter only once
        // the chain holds its address.
        mx[k].porDominio.insert(QStringLiteral("semmx.com"), 0);
        if (com("mx"))
            c.testeMx = &mx[k];
        negativa[k].tipos.insert(QStringLiteral("caio@neg.com"), 2);
        if (com("negativa"))
            c.baseNegativa = &negativa[k];
    }

    // "normal|reason" of an address checked one at a time.
    QString umDeCadaVez(const QString &email)
    {
        // The normal form is computed separately because a rejected address leaves valido empty,
        // and the batch callback reports the normal form for rejected addresses too. A blank
        // address gives just "|".
        QString motivo, valido;
        umAUm.validarEmail(email, motivo, valido);
        return FilterChain::normalizar(email) + u'|' + motivo;
    }

    // Both chains counted and remembered the same.
    void conferir()
    {
        // A failing QCOMPARE returns from this helper alone; the calling test carries on with its
        // next round although the failure is recorded.
        for (int c = 0; c < kQtdContadores; ++c)
            QCOMPARE(emLote.contadores.valor(Contador(c)), umAUm.contadores.valor(Contador(c)));
        // Equal sizes catch an address that one chain remembered and the other did not, even where
        // the reasons given happened to agree.
        QCOMPARE(emLote.gProcessados().tamanho(), umAUm.gProcessados().tamanho());
        // The recorded suffix is compared too, so a batch has to ask the empirical filter with the
        // same comPadroes value as the single-address entry.
        QCOMPARE(empirico[1].chamadas, empirico[0].chamadas);
    }
};

// Runs out of memory on the n-th new address.
class MemoriaQueEsgota final : public MemoriaDuplicados {
public:
    // Calls left until the one that fails: 1 fails on the first call, 3 on the third. A start of 0
    // would step to -1 and miss the test for zero, so the value given should be at least 1.
    int restam;
    explicit MemoriaQueEsgota(int n) : restam(n) {}
    bool registrar(const Impressao &impressao) override
    {
        // Thrown before the base class is reached, so the failing address is not stored.
        // Afterwards the count goes on below zero and later calls work normally.
        if (--restam == 0)
            throw std::bad_alloc();
        return MemoriaDuplicados::registrar(impressao);
    }
};

// Not a pure query: each call moves the counters of the chain and adds the address to its memory,
// so asking twice for the same address gives two different answers.
QString motivoDe(FilterChain &chain, const QString &email)
{
    QString motivo, valido;
    chain.validarEmail(email, motivo, valido);
    return motivo;
}

} // namespace

// The slots run in the order declared, and those that need a chain build their own, so no memory
// or counter passes from one test to the next.
class TstFilterChain : public QObject {
    Q_OBJECT

private slots:
    // A slot whose name ends in _data is not a test itself: Qt Test runs it first and then calls
    // the slot of the same name without the ending once for each row it added.
    void normalizar_data();
    void normalizar();
    void sintaxe_data();
    void sintaxe();
    void sintaxeIgualAExpressao();
    void conjuntoPlano();
    void hashFixo();
    void validarEmailDevolveUmaSaida();
    void loteIgualAUmAUm();
    void bytesComoTexto();
    void loteAsciiIgualAUmAUm_data();
    void loteAsciiIgualAUmAUm();
    void impressoesDistintas();
    void repetidoIgnoraCaixaEEspacos();
    void filtros_data();
    void filtros();
    void chavesDesligadas();
    void listasAusentesSaoPuladas();
    void empiricoSabeQualEntrada();
    void contadoresPorFiltro();
    void erroInesperadoNaoValida();
    void memoriaEsgotadaNoUnico();
    void memoriaEsgotadaNaGrade();
    void linhaDaGrade();
    void gradeCopiaColunasPorPosicao();
    void desligarPorNome();
};

void TstFilterChain::normalizar_data()
{
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("capitais e brancos") << QStringLiteral("  Joao.Silva@Exemplo.COM \t") << QStringLiteral("joao.silva@exemplo.com");
    // The literal is split in two because a hex escape takes as many hex digits as follow: written
    // together, the "a" of the address would become part of "\x1f".
    QTest::newRow("controles nas pontas") << QStringLiteral("\x01\x1f" "a@b.com\r\n") << QStringLiteral("a@b.com");
    QTest::newRow("branco no meio fica") << QStringLiteral(" a b@c.com ") << QStringLiteral("a b@c.com");
    // Lowercasing is not limited to ASCII: accented capitals change as well, so two spellings of
    // an accented address lead to the same normal form.
    QTest::newRow("acentos minusculos") << QStringLiteral("ÇÃO@X.COM") << QStringLiteral("ção@x.com");
    // Long enough to be looked at many characters at a time, changed only near the end.
    QTest::newRow("capital no fim de texto longo")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123@exemplo.coM")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123@exemplo.com");
    QTest::newRow("acento no fim de texto longo")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123@exemplo.cÓ")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123@exemplo.có");
    // "@" and "[" are the direct neighbours of "A" and "Z" in the character table, so a range test
    // that is off by one at either end would alter this text.
    QTest::newRow("minusculo longo fica")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123@[exemplo].com")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123@[exemplo].com");
    // Stripping may consume the whole text. QString() compares equal to an empty string, so the
    // row does not care whether the result is null or just empty.
    QTest::newRow("so brancos") << QStringLiteral(" \t\r\n") << QString();
    // Only codes up to 32 are stripped: a no-break space stays.
    QTest::newRow("nbsp fica") << QStringLiteral("\u00a0a@b.com") << QStringLiteral("\u00a0a@b.com");
}

void TstFilterChain::normalizar()
{
    QFETCH(QString, entrada);
    QFETCH(QString, esperado);
    QCOMPARE(FilterChain::normalizar(entrada), esperado);
}

void TstFilterChain::sintaxe_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valido");
    QTest::newRow("simples") << QStringLiteral("joao@exemplo.com") << true;
    QTest::newRow("subdominios") << QStringLiteral("a@mail.exemplo.com.br") << true;
    QTest::newRow("mais e sublinhado") << QStringLiteral("joao+news_1@exemplo.com") << true;
    QTest::newRow("ponto e hifen no local") << QStringLiteral("j.o-a@ex-emplo.com") << true;
    QTest::newRow("hifen no meio do dominio") << QStringLiteral("a@b.c-d.com") << true;
    // No rule asks for letters in the last label, so a domain made of digits alone passes.
    QTest::newRow("digitos") << QStringLiteral("123@456.78") << true;
    QTest::newRow("cedilha") << QStringLiteral("conceição@exemplo.com") << false;
    QTest::newRow("til") << QStringLiteral("joão@exemplo.com") << false;
    QTest::newRow("acento no dominio") << QStringLiteral("a@exemplá.com") << false;
    QTest::newRow("duas arrobas") << QStringLiteral("a@@exemplo.com") << false;
    QTest::newRow("duas arrobas separadas") << QStringLiteral("a@b@exemplo.com") << false;
    QTest::newRow("sem ponto no dominio") << QStringLiteral("a@exemplo") << false;
    QTest::newRow("termina com hifen") << QStringLiteral("a@exemplo.com-") << false;
    QTest::newRow("termina com ponto") << QStringLiteral("a@exemplo.com.") << false;
    QTest::newRow("ponto logo apos arroba") << QStringLiteral("a@.exemplo.com") << false;
    QTest::newRow("sem local") << QStringLiteral("@exemplo.com") << false;
    QTest::newRow("branco dentro") << QStringLiteral("a b@exemplo.com") << false;
    QTest::newRow("sublinhado no dominio") << QStringLiteral("a@ex_emplo.com") << false;
    QTest::newRow("vazio") << QString() << false;
    // The syntax test accepts capitals by itself; it does not depend on the text having been
    // normalised first.
    QTest::newRow("maiusculas") << QStringLiteral("Joao@Exemplo.COM") << true;
    // The hyphen is an ordinary character of the first label, so "-" alone is enough there. What
    // is strict is the end of the text, which must be a letter or a digit.
    QTest::newRow("hifen antes do ponto") << QStringLiteral("a@-.c") << true;
    // The first dot is the required separator, the second falls into the free middle part and "c"
    // is the required last character. With "a@.exemplo.com" nothing stands between the @ and the
    // first dot, so that one fails.
    QTest::newRow("pontos seguidos depois do primeiro") << QStringLiteral("a@b..c") << true;
    QTest::newRow("um caractere depois do ponto") << QStringLiteral("a@b.c") << true;
    // The dot has to be followed by at least one letter or digit, as the row before shows with a
    // single one.
    QTest::newRow("so o ponto") << QStringLiteral("a@b.") << false;
    QTest::newRow("sem dominio") << QStringLiteral("a@") << false;
    QTest::newRow("so arroba") << QStringLiteral("@") << false;
    // PCRE's "$" also matches before one final line feed, never before two or a CR.
    QTest::newRow("uma quebra final") << QStringLiteral("a@b.c\n") << true;
    QTest::newRow("duas quebras finais") << QStringLiteral("a@b.c\n\n") << false;
    QTest::newRow("cr final") << QStringLiteral("a@b.c\r") << false;
    QTest::newRow("quebra no inicio") << QStringLiteral("\na@b.c") << false;
    // The length is passed explicitly because the text holds a NUL as its second unit; without it
    // the string would end after "a".
    QTest::newRow("nul") << QString::fromUtf16(u"a\0@b.c", 6) << false;
    QTest::newRow("fora do bmp") << QStringLiteral("a@b.c\U0001F600") << false;
    // U+FF41 has the low byte 0x41, which is "A". A check that cut characters down to eight bits
    // would wrongly accept it.
    QTest::newRow("letra cheia") << QStringLiteral("\uFF41@b.c") << false;
}

void TstFilterChain::sintaxe()
{
    QFETCH(QString, email);
    QFETCH(bool, valido);
    QCOMPARE(FilterChain::sintaxeValida(email), valido);
}

// The hand-written check must decide every text as the expression it stands for: all short
// texts over an alphabet of one character of each kind that matters, then long random ones.
void TstFilterChain::sintaxeIgualAExpressao()
{
    // The reference answer. A hyphen directly after the range 0-9 stands for itself, so the middle
    // part after the first dot takes letters, digits, hyphens and dots, and the last group forces
    // the text to end in a letter or digit.
    const QRegularExpression expressao(
        QStringLiteral("^[a-zA-Z0-9_.+-]+@[a-zA-Z0-9-]+\\.[a-zA-Z0-9-.]*[a-zA-Z0-9]+$"));
    // An invalid expression matches nothing, which would turn the comparison into a check that
    // everything is rejected.
    QVERIFY(expressao.isValid());
    const QString alfabeto = QStringLiteral("aZ5_.+-@ \n\u00e7");
    // Returns a bool for the caller to verify, since a QVERIFY inside a lambda would leave just
    // the lambda and the loops would run on after the first difference.
    auto conferir = [&](const QString &texto) {
        if (FilterChain::sintaxeValida(texto) != expressao.match(texto).hasMatch()) {
            qWarning() << "diverge em" << texto;
            return false;
        }
        return true;
    };

    // Every text of up to 5 characters: 11^5 + ... ≈ 177,000 of them.
    QList<qsizetype> posicao;
    for (int tamanho = 0; tamanho <= 5; ++tamanho) {
        // fill also resizes, so each length starts from all zeros. Length 0 gives one round with
        // the empty text, after which i is -1 and the loop ends.
        posicao.fill(0, tamanho);
        for (;;) {
            QString texto;
            for (qsizetype p : posicao)
                texto += alfabeto[p];
            QVERIFY(conferir(texto));
            // Counts like an odometer: the last position moves on, and one that reaches the end of
            // the alphabet returns to 0 and carries to its left. With 11 characters, {0, 10}
            // becomes {1, 0}; {10, 10} carries past the front, leaves i at -1 and ends this
            // length.
            int i = tamanho - 1;
            while (i >= 0 && ++posicao[i] == alfabeto.size())
                posicao[i--] = 0;
            if (i < 0)
                break;
        }
    }

    // Longer texts shaped like addresses (so that many pass), with a few characters changed.
    QRandomGenerator aleatorio(12345);
    // Characters allowed before the @, with letters and digits repeated in kind so they dominate.
    // "_" and "+" are not allowed in a domain, so a piece placed after the @ can make the text
    // invalid without any later change.
    const QString comum = QStringLiteral("abcxyzABC0129-._+");
    auto pedaco = [&] {
        QString p;
        // The upper bound is excluded, so a piece has 1 to 9 characters and is never empty.
        for (int i = int(aleatorio.bounded(1, 10)); i > 0; --i)
            p += comum[aleatorio.bounded(int(comum.size()))];
        return p;
    };
    int validos = 0;
    for (int n = 0; n < 200000; ++n) {
        QString texto = pedaco() + u'@' + pedaco() + u'.' + pedaco();
        // Replaces 0, 1 or 2 characters at random places. The replacement may hit the @ or the
        // dot, which yields texts that are nearly addresses.
        for (int i = int(aleatorio.bounded(3)); i > 0; --i)
            texto[aleatorio.bounded(int(texto.size()))] =
                alfabeto[aleatorio.bounded(int(alfabeto.size()))];
        QVERIFY(conferir(texto));
        validos += FilterChain::sintaxeValida(texto);
    }
    // Agreement says little if nearly all texts fall on one side, so between 10% and 90% of the
    // 200,000 must be valid. A change to the pieces or to the number of replacements has to keep
    // this balance.
    QVERIFY(validos > 20000 && validos < 180000);
}

// The flat set behind the duplicate memory: every value is found after the table has grown
// many times, values sharing their low bits do not hide each other, and zero is a value too.
void TstFilterChain::conjuntoPlano()
{
    ConjuntoPlano<quint64> c;
    // A lookup must work on a set that has never held anything, before any insertion gave it
    // slots.
    QVERIFY(!c.contem(0));
    // inserir tells whether the value was new. Zero needs its own checks because a slot holding
    // zero counts as empty, so its presence is kept apart from the table and read through
    // temZero().
    QVERIFY(c.inserir(0));
    QVERIFY(!c.inserir(0));
    QVERIFY(c.contem(0));
    constexpr quint64 n = 100000;
    // The largest i is below 2^17, so after the shift it stays below 2^57: nothing overflows, the
    // values are distinct, and their lower 40 bits are all zero. Slots picked from the low bits
    // alone would put them all in one place.
    for (quint64 i = 1; i <= n; ++i)
        QVERIFY(c.inserir(i << 40)); // equal low bits
    for (quint64 i = 1; i <= n; ++i) {
        QVERIFY(c.contem(i << 40));
        QVERIFY(!c.inserir(i << 40));
        // A near neighbour that was never inserted must be reported missing, even though it shares
        // all the high bits with a stored value.
        QVERIFY(!c.contem((i << 40) + 1));
    }
    // One more than n, for the zero inserted at the start.
    QCOMPARE(c.tamanho(), qsizetype(n + 1));

    ConjuntoPlano<MemoriaDuplicados::Impressao> d;
    d.reservar(10);
    QVERIFY(d.inserir({7, 1}));
    // Equality must look at both halves; comparing just the first would report a new address as a
    // repeat.
    QVERIFY(d.inserir({7, 2})); // same first half, different fingerprint
    QVERIFY(!d.inserir({7, 1}));
    QVERIFY(d.contem({7, 2}) && !d.contem({7, 3}));
    QCOMPARE(d.tamanho(), 2);

    // A table handed out is taken back whole; one whose values could not be found is refused.
    ConjuntoPlano<quint64> copia;
    // Zero leaves no trace in the slots, so the flag has to travel with the table or the copy
    // would lose that value. The size is not handed over, and the next line checks that it comes
    // out right all the same.
    QVERIFY(copia.adotar(c.tabela(), c.temZero()));
    QCOMPARE(copia.tamanho(), c.tamanho());
    QVERIFY(copia.contem(0) && copia.contem(quint64(77) << 40) && !copia.contem(5));
    auto tabela = c.tabela();
    // A value moved to the empty slot before its own.
    const auto vazioAntes = std::adjacent_find(tabela.begin(), tabela.end(),
                                               [](quint64 a, quint64 b) { return !a && b; });
    // The swap below touches the slot found and the one after it, so a search that found no such
    // pair has to stop the test here.
    QVERIFY(vazioAntes != tabela.end());
    // Puts the value in the empty slot and leaves its old slot empty. The table still holds the
    // same values, but one of them is no longer where a lookup for it would start.
    std::iter_swap(vazioAntes, vazioAntes + 1);
    QVERIFY(!copia.adotar(tabela, false));
    // A refused table leaves the set empty; the values it held from the successful call before are
    // gone too, so a caller cannot count on the earlier content.
    QCOMPARE(copia.tamanho(), 0);
    QVERIFY(!copia.adotar(ConjuntoPlano<quint64>::Slots(1000), false)); // not a power of two
}

// The hash kept in the database: the same in every process and build, whatever the processor.
void TstFilterChain::hashFixo()
{
    // The leading :: is needed because this slot has the same name as the function and would hide
    // it. The numbers are fixed on purpose: were the function to give others, hashes already
    // stored would stop matching their texts.
    QCOMPARE(::hashFixo(u"ana@x.com"), 0x3caa3f8586b213f0ull);
    QCOMPARE(::hashFixo(u""), 0xe059244e735f2ac4ull);
    // A character outside ASCII is included so that its contribution to the hash is pinned down as
    // well.
    QCOMPARE(::hashFixo(u"jo\u00e3o@x.com"), 0xf67e75ad1cff92b7ull);
}

void TstFilterChain::validarEmailDevolveUmaSaida()
{
    FilterChain chain;
    // Both outputs start with junk to show that the chain clears what it does not fill. The calls
    // below reuse the same variables, so a value left over from the call before would be noticed
    // too.
    QString motivo = QStringLiteral("lixo"), valido = QStringLiteral("lixo");
    chain.validarEmail(QStringLiteral("  Ana@Exemplo.com "), motivo, valido);
    QCOMPARE(valido, QStringLiteral("ana@exemplo.com"));
    QVERIFY(motivo.isEmpty());

    chain.validarEmail(QStringLiteral("ana@"), motivo, valido);
    QCOMPARE(motivo, QStringLiteral("Erro de sintaxe"));
    QVERIFY(valido.isEmpty());

    // A blank address fills neither output and moves no counter.
    chain.contadores.zerar();
    // motivo still holds the syntax error from the call before, so finding it empty proves that a
    // blank address resets the outputs and does not just return early.
    chain.validarEmail(QStringLiteral(" \t "), motivo, valido);
    QVERIFY(motivo.isEmpty() && valido.isEmpty());
    for (int c = 0; c < kQtdContadores; ++c)
        QCOMPARE(chain.contadores.valor(Contador(c)), 0);
}

// A batch gives, address by address, what checking them one at a time gives: the same
// reasons, normalised texts and counters, also with repeats far apart, blanks and every
// filter answering, and whatever its length against how far ahead the memory is fetched.
void TstFilterChain::loteIgualAUmAUm()
{
    const QStringList base = {QStringLiteral(" Ana@Exemplo.com "), QStringLiteral("ana@"),
                              QStringLiteral(" \t "), QStringLiteral("teste@empresa.xyz"),
                              QStringLiteral("juan@empresa.com.ar"), QString(),
                              QStringLiteral("robo@empresa.com"), QStringLiteral("JOÃO@x.com"),
                              QStringLiteral("bia@semmx.com"), QStringLiteral("caio@neg.com")};
    QStringList enderecos;
    for (int i = 0; i < 300; ++i) {
        // Each entry comes back after 20 places, since ten rounds add two addresses each; the
        // pessoa addresses come back after 194. Short batches thus meet repeats stored by an
        // earlier batch, while the batch of 600 holds them all itself.
        enderecos << base[i % base.size()];
        enderecos << QStringLiteral("pessoa%1@exemplo.com.br").arg(i % 97);
    }
    for (const qsizetype tamanho :
         {qsizetype(1), qsizetype(5), qsizetype(8), qsizetype(16), qsizetype(17), qsizetype(600)}) {
        // New twins for each batch length, as the memories must start empty; otherwise the second
        // round would find nothing but repeats.
        CadeiasGemeas cadeias(QStringLiteral("regras,paises,empirico,mx,negativa"));
        QStringList esperado, obtido;
        for (const QString &e : enderecos)
            esperado << cadeias.umDeCadaVez(e);
        for (qsizetype i = 0; i < enderecos.size(); i += tamanho) {
            // mid stops at the end of the list, so the last batch may be shorter: with 17 it holds
            // the 5 addresses left after 35 full ones.
            const QList<QString> lote = enderecos.mid(i, tamanho);
            // Positions are relative to the batch and must arrive in rising order without gaps.
            qsizetype proxima = 0;
            cadeias.emLote.validarLote(
                lote, [&](qsizetype pos, const QString &normal, const QString &motivo) {
                    QCOMPARE(pos, proxima++);
                    obtido << normal + u'|' + motivo;
                });
            // Blank addresses are reported as well: the callback must have run once for each
            // address in the batch, not just for those with a verdict.
            QCOMPARE(proxima, lote.size());
        }
        QCOMPARE(obtido, esperado);
        cadeias.conferir();
    }
}

// Over Latin-1 bytes the syntax test and the fingerprint decide exactly as over the same
// characters as text: texts of every length up to past 64 bytes, so every tail of the
// four-unit blocks and of the 64-byte classes shows.
void TstFilterChain::bytesComoTexto()
{
    QRandomGenerator aleatorio(4242);
    // Mixes valid characters with blanks, controls and bytes above 127. NUL cannot stand in this
    // literal, since it would end the array; it comes in through the random bytes below.
    const QByteArray comum = "abz09AZ_.+-@\n \t\x01\x7f\x80\xe7\xff";
    for (int n = 0; n < 100000; ++n) {
        QByteArray bytes;
        // One round in five draws up to 89 bytes and the others up to 39, so short texts are
        // frequent and the 64-byte limit is still crossed.
        const int tamanho = int(aleatorio.bounded(0, n % 5 == 0 ? 90 : 40));
        for (int i = 0; i < tamanho; ++i)
            bytes += aleatorio.bounded(4) == 0 ? char(aleatorio.bounded(256))
                                               : comum[aleatorio.bounded(int(comum.size()))];
        // Random bytes alone would hardly ever form an address. One round in three gets "@b.c"
        // after its first five bytes; with five or fewer the text ends there, so the accepting
        // path is reached too.
        if (n % 3 == 0)
            bytes = "a" + bytes.left(5) + "@b.c" + bytes.mid(5);
        // The view does not own the bytes, so the array must live on, unchanged, while the view is
        // used. fromLatin1 gives each byte the character of the same code, so both forms have
        // equal length.
        const QLatin1StringView latin1(bytes);
        const QString texto = QString::fromLatin1(bytes);
        QCOMPARE(FilterChain::sintaxeValida(latin1), FilterChain::sintaxeValida(texto));
        QVERIFY(MemoriaDuplicados::impressao(latin1) == MemoriaDuplicados::impressao(texto));
    }
}

void TstFilterChain::loteAsciiIgualAUmAUm_data()
{
    QTest::addColumn<QString>("filtros");
    QTest::newRow("todos") << QStringLiteral("regras,paises,empirico,mx,negativa");
    // No filter is connected here, but the syntax test stays on because only "-sintaxe" turns it
    // off. With the row after this one, just the duplicate memory is left to reject.
    QTest::newRow("so sintaxe") << QString();
    QTest::newRow("sem sintaxe") << QStringLiteral("-sintaxe");
    QTest::newRow("so regras") << QStringLiteral("regras");
    QTest::newRow("so empirico") << QStringLiteral("empirico");
    QTest::newRow("so mx") << QStringLiteral("mx");
    QTest::newRow("so base negativa") << QStringLiteral("negativa");
}

// Lines of ASCII bytes checked in batches give, for every mix of filters, what checking their
// text one at a time gives: normal forms, reasons, counters, the duplicate memory and the calls
// the filters saw.
void TstFilterChain::loteAsciiIgualAUmAUm()
{
    QFETCH(QString, filtros);
    // Bytes stay below 128 in this list, as the entry under test is the one for ASCII lines; hence
    // "JOAO" without the accent the text version of this test uses.
    const QList<QByteArray> base = {" Ana@Exemplo.com ",
                                    "ana@",
                                    " \t ",
                                    "teste@empresa.xyz",
                                    "juan@empresa.com.ar",
                                    "",
                                    "robo@empresa.com",
                                    "JOAO@X.COM",
                                    "bia@semmx.com",
                                    "caio@neg.com",
                                    "\x01pe\x7fdro@a.com\x1f",
                                    QByteArray("a\0b@c.com", 9),
                                    "Caio@Neg.com"};
    QRandomGenerator aleatorio(777);
    QList<QByteArray> linhas;
    for (int i = 0; i < 400; ++i) {
        linhas << base[i % base.size()];
        // 400 draws out of 60 numbers, so many of these addresses repeat at irregular distances.
        QByteArray b = "pessoa" + QByteArray::number(aleatorio.bounded(60)) + "@exemplo.com.br";
        // One line in four has a byte replaced by a value from 1 to 127. It stays ASCII but may be
        // a control, a blank or a second @.
        if (aleatorio.bounded(4) == 0)
            b[int(aleatorio.bounded(int(b.size())))] = char(aleatorio.bounded(1, 128));
        if (aleatorio.bounded(5) == 0)
            b = b.toUpper();
        linhas << b;
    }
    // The views point into the arrays of linhas, so that list must be complete before this loop
    // and stay unchanged while the views are in use.
    std::vector<QLatin1StringView> vistas;
    for (const QByteArray &l : linhas)
        vistas.emplace_back(l);
    for (const qsizetype tamanho : {qsizetype(1), qsizetype(7), qsizetype(16), qsizetype(300)}) {
        CadeiasGemeas cadeias(filtros);
        QStringList esperado, obtido;
        for (const QByteArray &l : linhas)
            esperado << cadeias.umDeCadaVez(QString::fromLatin1(l));
        for (std::size_t i = 0; i < vistas.size(); i += std::size_t(tamanho)) {
            // subspan may not reach past the end, hence the min: with batches of 300 over 800
            // lines, the last starts at 600 and takes 200.
            const auto lote =
                std::span(vistas).subspan(i, std::min(std::size_t(tamanho), vistas.size() - i));
            qsizetype proxima = 0;
            cadeias.emLote.validarLoteAscii(
                lote, [&](qsizetype pos, QLatin1StringView normal, const QString &motivo) {
                    QCOMPARE(pos, proxima++);
                    // The view is turned into a QString at once, so the collected results do not
                    // depend on how long the bytes behind it last after the callback.
                    obtido << QString(normal) + u'|' + motivo;
                });
            QCOMPARE(proxima, qsizetype(lote.size()));
        }
        QCOMPARE(obtido, esperado);
        cadeias.conferir();
    }
}

// The duplicate memory keeps fingerprints, not texts: texts that differ only in their length,
// their last character or a character past the first blocks must not share one.
void TstFilterChain::impressoesDistintas()
{
    // A set drops equal values, so a single shared fingerprint makes it smaller than the number of
    // texts. This works only while ver never gets the same text twice.
    QSet<MemoriaDuplicados::Impressao> vistas;
    qsizetype textos = 0;
    auto ver = [&](const QString &t) {
        vistas.insert(MemoriaDuplicados::impressao(t));
        ++textos;
    };
    // Seven UTF-16 units, as the last character takes two; indexing by unit also produces halves
    // of the pair on their own. The NUL matters because "a" and "a" followed by NUL would look
    // alike to a hash that pads with zeros and ignores the length.
    const QString alfabeto = QStringLiteral("a@.\0\u00e7\U0001F600");
    QList<qsizetype> posicao;
    for (int tamanho = 0; tamanho <= 7; ++tamanho) {
        posicao.fill(0, tamanho);
        for (;;) {
            QString texto;
            for (qsizetype p : posicao)
                texto += alfabeto[p];
            ver(texto);
            int i = tamanho - 1;
            while (i >= 0 && ++posicao[i] == alfabeto.size())
                posicao[i--] = 0;
            if (i < 0)
                break;
        }
    }
    // These are longer than the 7 units above and contain letters missing from that alphabet, so
    // they cannot repeat an earlier text.
    for (int i = 0; i < 200000; ++i)
        ver(QStringLiteral("pessoa%1@exemplo.com.br").arg(i));
    QCOMPARE(qsizetype(vistas.size()), textos);
}

void TstFilterChain::repetidoIgnoraCaixaEEspacos()
{
    FilterChain chain;
    QCOMPARE(motivoDe(chain, QStringLiteral("ana@exemplo.com")), QString());
    // Trimming and lowercasing happen before the memory is asked, so this spelling leads to the
    // fingerprint stored by the line above.
    QCOMPARE(motivoDe(chain, QStringLiteral(" ANA@Exemplo.com")), QStringLiteral("E-mail repetido"));
    // An address rejected by a later filter is still remembered.
    QCOMPARE(motivoDe(chain, QStringLiteral("ruim@x")), QStringLiteral("Erro de sintaxe"));
    QCOMPARE(motivoDe(chain, QStringLiteral("ruim@x")), QStringLiteral("E-mail repetido"));
    QCOMPARE(chain.contadores.valor(Contador::Repetidos), 2);
    // Repeats count as invalid too: two repeats plus the one syntax error make 3.
    QCOMPARE(chain.contadores.valor(Contador::TotalInvalidos), 3);

    // The grid run shares the memory with the single-address check.
    ListGrid principal, validos, invalidos;
    principal.setCell(0, 0, QStringLiteral("E-mail"));
    principal.setCell(1, 0, QStringLiteral("Ana@exemplo.com"));
    const ResultadoLinha r = chain.validarLinhaGrid(principal, 1, 0, validos, invalidos);
    QCOMPARE(r.tipo, ResultadoLinha::Repetido);
    QVERIFY(validos.rowIsBlank(1) && invalidos.rowIsBlank(1));
    // Row 0 and a blank row 1, nothing more: a repeated address is written to neither output grid.
    QCOMPARE(validos.rowCount(), 2);
    QCOMPARE(invalidos.rowCount(), 2);
}

void TstFilterChain::filtros_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("valido") << QStringLiteral("maria@empresa.com.br") << QString();
    QTest::newRow("regra") << QStringLiteral("teste@empresa.xyz") << QStringLiteral("Regra personalizada (*.xyz)");
    // The address begins with "zz" and ends in ".xyz". The list is given "zz*" first, yet the
    // reason names "*.xyz", so the rule reported does not follow the order in which the rules were
    // passed.
    QTest::newRow("regra primeira em ordem") << QStringLiteral("zz@abc.xyz") << QStringLiteral("Regra personalizada (*.xyz)");
    QTest::newRow("armadilha") << QStringLiteral("spamtrap@isca.com") << QStringLiteral("Armadilha");
    QTest::newRow("pais") << QStringLiteral("juan@empresa.com.ar") << QStringLiteral("Filtro de países: .ar");
    QTest::newRow("com nunca testado") << QStringLiteral("juan@empresa.com") << QString();
    QTest::newRow("empirico") << QStringLiteral("robo@empresa.com") << QStringLiteral("Filtro empírico - 7 consoantes seguidas");
    QTest::newRow("nome raro") << QStringLiteral("wolfgang@empresa.com") << QStringLiteral("Nomes raros:  (wolfgang)");
    // The rare-name filter spares addresses ending in .br: the same local part is rejected under
    // .com in the row above.
    QTest::newRow("nome raro em .br passa") << QStringLiteral("wolfgang@empresa.com.br") << QString();
    QTest::newRow("nome raro no dominio") << QStringLiteral("ana@wolfgang.com") << QStringLiteral("Nomes raros:  (wolfgang)");
    QTest::newRow("mx") << QStringLiteral("ana@semmx.com") << QStringLiteral("Teste MX - semmx.com");
    // This domain has verdict 2. Of the three verdicts used here only 0 rejects, so an
    // inconclusive test does not cost a valid address.
    QTest::newRow("mx nao possivel passa") << QStringLiteral("ana@caiu.com") << QString();
    QTest::newRow("base negativa 1") << QStringLiteral("morto@empresa.com") << QStringLiteral("Base negativa: e-mail inexistente");
    // The type chooses the wording: 1 and 3 both reject but give different reasons.
    QTest::newRow("base negativa 3") << QStringLiteral("saiu@empresa.com") << QStringLiteral("Base negativa: e-mail indisponível para recebimento");
    QTest::newRow("base negativa 0 passa") << QStringLiteral("zero@empresa.com") << QString();
    // The first filter that rejects names the reason.
    QTest::newRow("sintaxe antes da regra") << QStringLiteral("a@@b.xyz") << QStringLiteral("Erro de sintaxe");
    // Both the custom rule and the trap list match this address; the reason shows which of them is
    // asked first.
    QTest::newRow("regra antes da armadilha") << QStringLiteral("spamtrap@isca.xyz") << QStringLiteral("Regra personalizada (*.xyz)");
}

void TstFilterChain::filtros()
{
    QFETCH(QString, email);
    QFETCH(QString, motivo);

    // The chain is given just the addresses of the lists and filters, so they are declared before
    // it and outlive it.
    const ListaFiltro regras({QStringLiteral("zz*"), QStringLiteral("*.xyz")});
    const ListaFiltro traps({QStringLiteral("spamtrap@")});
    const ListaFiltro paises({QStringLiteral(".ar"), QStringLiteral(".uy")});
    const ListaFiltro raros({QStringLiteral("wolfgang")});
    EmpiricoFixo empirico;
    MxFixo mx;
    mx.porDominio = {{QStringLiteral("semmx.com"), 0}, {QStringLiteral("caiu.com"), 2}};
    BaseFixa base;
    base.tipos = {{QStringLiteral("morto@empresa.com"), 1},
                  {QStringLiteral("saiu@empresa.com"), 3},
                  {QStringLiteral("zero@empresa.com"), 0}};

    FilterChain chain;
    chain.gRegras = &regras;
    chain.gTraps = &traps;
    chain.gFiltroPaises = &paises;
    chain.gNomesRaros = &raros;
    chain.empirico = &empirico;
    chain.testeMx = &mx;
    chain.baseNegativa = &base;

    QString m, valido;
    chain.validarEmail(email, m, valido);
    QCOMPARE(m, motivo);
    // An accepted address is expected back exactly as it was entered, so rows that should pass
    // must already be trimmed and in lower case.
    QCOMPARE(valido, motivo.isEmpty() ? email : QString());
}

void TstFilterChain::chavesDesligadas()
{
    const ListaFiltro tudo({QStringLiteral("*")});
    MxFixo mx;
    mx.porDominio = {{QStringLiteral("b.com"), 0}};
    BaseFixa base;
    base.tipos = {{QStringLiteral("x@b.com"), 1}};
    EmpiricoFixo empirico;

    FilterChain chain;
    chain.gRegras = chain.gTraps = chain.gNomesRaros = &tudo;
    chain.gFiltroPaises = &tudo;
    chain.empirico = &empirico;
    chain.testeMx = &mx;
    chain.baseNegativa = &base;
    // The second argument receives the name that was not recognised. Null is fine here since every
    // name is known.
    QVERIFY(chain.chaves.desligar(
        QStringLiteral("sintaxe,regras,armadilhas,paises,empirico,nomesraros,mx,negativa"), nullptr));

    // With every switch off, every non-blank, non-repeated address is valid.
    for (const QString &e : {QStringLiteral("x@b.com"), QStringLiteral("robo @@"), QStringLiteral("çã")}) {
        QString motivo, valido;
        chain.validarEmail(e, motivo, valido);
        QCOMPARE(motivo, QString());
        QCOMPARE(valido, e);
    }
    // A switched-off filter must not even be called; ignoring its answer would not be enough.
    QVERIFY(empirico.chamadas.isEmpty());
    // The duplicate check has no switch, so it still rejects with all the others off.
    QCOMPARE(motivoDe(chain, QStringLiteral("x@b.com")), QStringLiteral("E-mail repetido"));
}

void TstFilterChain::listasAusentesSaoPuladas()
{
    // Nothing loaded yet: only duplicates and syntax decide.
    FilterChain chain;
    // No pointer is set, and a filter without its list or object has to be skipped. The address is
    // shaped to fall to a trap list and a country list if they were there.
    QCOMPARE(motivoDe(chain, QStringLiteral("spamtrap@isca.com.ar")), QString());
    QCOMPARE(chain.contadores.valor(Contador::TotalFinal), 1);
}

void TstFilterChain::empiricoSabeQualEntrada()
{
    EmpiricoFixo empirico;
    FilterChain chain;
    chain.empirico = &empirico;
    QString motivo, valido;
    chain.validarEmail(QStringLiteral("a@b.com"), motivo, valido);
    ListGrid principal, validos, invalidos;
    principal.setCell(1, 0, QStringLiteral("c@d.com"));
    chain.validarLinhaGrid(principal, 1, 0, validos, invalidos);
    // The single-address entry asks without the patterns and the grid entry asks with them; the
    // two calls are recorded in that order.
    QCOMPARE(empirico.chamadas, QStringList({QStringLiteral("a@b.com:unico"), QStringLiteral("c@d.com:grid")}));
}

void TstFilterChain::contadoresPorFiltro()
{
    const ListaFiltro regras({QStringLiteral("*.xyz")});
    const ListaFiltro traps({QStringLiteral("trap@")});
    const ListaFiltro paises({QStringLiteral(".ar")});
    const ListaFiltro raros({QStringLiteral("hans")});
    EmpiricoFixo empirico;
    MxFixo mx;
    mx.porDominio = {{QStringLiteral("semmx.com"), 0}};
    mx.doBanco = true; // every verdict comes from the local tables
    BaseFixa base;
    base.tipos = {{QStringLiteral("morto@ok.com"), 2}};

    FilterChain chain;
    chain.gRegras = &regras;
    chain.gTraps = &traps;
    chain.gFiltroPaises = &paises;
    chain.gNomesRaros = &raros;
    chain.empirico = &empirico;
    chain.testeMx = &mx;
    chain.baseNegativa = &base;
    QList<Contador> avisados;
    // Installed before the first address, so the list can show that a change in a counter is
    // announced.
    chain.contadores.aoMudar = [&](Contador c) { avisados << c; };

    // The first and last addresses are valid, the second repeats the first, and the rest each fall
    // to one filter, in the order the chain asks them. Adding an address changes the totals below.
    const QStringList emails = {
        QStringLiteral("a@ok.com"),     QStringLiteral("a@ok.com"),     QStringLiteral("b@"),
        QStringLiteral("c@ok.xyz"),     QStringLiteral("trap@ok.com"),  QStringLiteral("d@ok.com.ar"),
        QStringLiteral("robo@ok.com"),  QStringLiteral("hans@ok.com"),  QStringLiteral("e@semmx.com"),
        QStringLiteral("morto@ok.com"), QStringLiteral("f@ok.com"),
    };
    for (const QString &e : emails)
        motivoDe(chain, e);

    const auto &c = chain.contadores;
    QCOMPARE(c.valor(Contador::Repetidos), 1);
    QCOMPARE(c.valor(Contador::Sintaxe), 1);
    QCOMPARE(c.valor(Contador::Regras), 1);
    QCOMPARE(c.valor(Contador::Armadilhas), 1);
    QCOMPARE(c.valor(Contador::Internacional), 1);
    QCOMPARE(c.valor(Contador::Empirico), 1);
    QCOMPARE(c.valor(Contador::NomesRaros), 1);
    QCOMPARE(c.valor(Contador::TesteMx), 1);
    QCOMPARE(c.valor(Contador::EmailsInvalidos), 1);
    // One repeat plus one rejection by each of the eight filters.
    QCOMPARE(c.valor(Contador::TotalInvalidos), 9);
    QCOMPARE(c.valor(Contador::TotalFinal), 2);
    // Custom rules + negative base + the four MX verdicts taken from the tables.
    QCOMPARE(c.valor(Contador::Bases), 1 + 1 + 4);
    QCOMPARE(c.valor(Contador::Processados), 0); // the callers count what they take
    QVERIFY(avisados.contains(Contador::TotalFinal));

    // A counter whose total is unknown stays so.
    chain.contadores.definir(Contador::TotalOriginal, ContadoresValidacao::kIndefinido);
    // Incrementing must not turn the unknown total into a number, so the caption still reads as
    // undefined and not as a count.
    chain.contadores.incrementar(Contador::TotalOriginal);
    QCOMPARE(chain.contadores.legenda(Contador::TotalOriginal), QStringLiteral("indefinido"));
}

void TstFilterChain::erroInesperadoNaoValida()
{
    BaseFixa base;
    base.falhar = true;
    FilterChain chain;
    chain.baseNegativa = &base;

    QString motivo, valido;
    chain.validarEmail(QStringLiteral("ana@exemplo.com"), motivo, valido);
    // The exception does not leave the chain: its text becomes the reason.
    QCOMPARE(motivo, QStringLiteral("Erro na validação: disk I/O error"));
    QVERIFY(valido.isEmpty());
    // An address that could not be checked counts as invalid, never as valid, so a failing
    // database cannot let addresses through.
    QCOMPARE(chain.contadores.valor(Contador::TotalFinal), 0);
    QCOMPARE(chain.contadores.valor(Contador::TotalInvalidos), 1);

    ListGrid principal, validos, invalidos;
    principal.setCell(0, 0, QStringLiteral("email"));
    principal.setCell(1, 0, QStringLiteral("bia@exemplo.com"));
    // The grid entry has to treat the error the same way, with the row going to the invalid grid
    // along with its reason.
    const ResultadoLinha r = chain.validarLinhaGrid(principal, 1, 0, validos, invalidos);
    QCOMPARE(r.tipo, ResultadoLinha::Invalido);
    QVERIFY(validos.rowIsBlank(1));
    QCOMPARE(invalidos.cell(1, colunaPorTitulo(invalidos, QStringLiteral("E-mail"), 100)), QStringLiteral("bia@exemplo.com"));
    QCOMPARE(invalidos.cell(1, colunaPorTitulo(invalidos, QStringLiteral("Erro"), 100)), QStringLiteral("Erro na validação: disk I/O error"));
}

void TstFilterChain::memoriaEsgotadaNoUnico()
{
    // Collects the messages shown to the user, so the test can count the warnings and read them.
    ScriptedMessages msgs;
    FilterChain chain;
    // The chain takes ownership of the memory, which is set to fail on its third registration. The
    // two addresses before it have to be stored normally.
    chain.novaMemoriaDuplicados(std::make_unique<MemoriaQueEsgota>(3));
    QCOMPARE(motivoDe(chain, QStringLiteral("a@b.com")), QString());
    QCOMPARE(motivoDe(chain, QStringLiteral("c@d.com")), QString());
    // The third address exhausts the memory: it is forgotten, the user warned, and the chain
    // goes on with the syntax filter.
    QCOMPARE(motivoDe(chain, QStringLiteral("e@f")), QStringLiteral("Erro de sintaxe"));
    QCOMPARE(msgs.textos(MsgAviso).size(), 1);
    QVERIFY(msgs.textos(MsgAviso).first().startsWith(QStringLiteral("ATENÇÃO: a checagem de e-mails repetidos está comprometida")));
    // Empty rather than 1: the address that met the failure is not put into the fresh memory
    // either.
    QCOMPARE(chain.gProcessados().tamanho(), 0);
    // The fresh memory no longer knows the first address.
    QCOMPARE(motivoDe(chain, QStringLiteral("a@b.com")), QString());
}

void TstFilterChain::memoriaEsgotadaNaGrade()
{
    ScriptedMessages msgs;
    FilterChain chain;
    chain.novaMemoriaDuplicados(std::make_unique<MemoriaQueEsgota>(1));
    ListGrid principal, validos, invalidos;
    principal.setCell(1, 0, QStringLiteral("a@b.com"));
    const ResultadoLinha r = chain.validarLinhaGrid(principal, 1, 0, validos, invalidos);
    // The grid entry answers the same failure differently from the single-address one: it does not
    // drop the memory's failure and go on, but marks the row invalid and hands the reason back
    // without showing a message.
    QCOMPARE(r.tipo, ResultadoLinha::Invalido);
    QCOMPARE(r.motivo, QStringLiteral("Erro na validação: memória insuficiente"));
    QVERIFY(validos.rowIsBlank(1));
    QVERIFY(msgs.registros().isEmpty());
}

void TstFilterChain::linhaDaGrade()
{
    FilterChain chain;
    ListGrid principal, validos, invalidos;
    principal.setColCount(2);
    principal.setCell(0, 0, QStringLiteral("Nome"));
    principal.setCell(0, 1, QStringLiteral("E-mail"));
    const QStringList enderecos = {QStringLiteral(" Ana@Ex.com "), QStringLiteral("bia@"),
                                   QStringLiteral("ana@ex.com"), QStringLiteral("  "),
                                   QStringLiteral("caio@ex.com")};
    for (int i = 0; i < enderecos.size(); ++i) {
        // A new grid already has row 1, so the first address goes there and the others are
        // appended. Appending all of them would leave a blank row 1 and shift the rows checked
        // below.
        const int r = i == 0 ? 1 : principal.appendRow();
        principal.setCell(r, 0, QStringLiteral("pessoa %1").arg(i));
        principal.setCell(r, 1, enderecos[i]);
    }
    QList<ResultadoLinha::Tipo> tipos;
    // Starts at 1 because row 0 holds the titles.
    for (int r = 1; r < principal.rowCount(); ++r)
        tipos << chain.validarLinhaGrid(principal, r, 1, validos, invalidos).tipo;

    // The extra parentheses keep the commas inside the braces from being read as separators
    // between the macro's arguments.
    QCOMPARE(tipos, (QList<ResultadoLinha::Tipo>{ResultadoLinha::Valido, ResultadoLinha::Invalido,
                                                  ResultadoLinha::Repetido, ResultadoLinha::Vazio,
                                                  ResultadoLinha::Valido}));
    // The normalised address replaces the cell; a blank cell is left alone.
    QCOMPARE(principal.cell(1, 1), QStringLiteral("ana@ex.com"));
    // Row 4 holds the fourth address, the one made of blanks; its two spaces remain although they
    // normalise to nothing.
    QCOMPARE(principal.cell(4, 1), QStringLiteral("  "));
    QCOMPARE(validos.rowCount(), 3);
    QCOMPARE(validos.cell(1, 1), QStringLiteral("ana@ex.com"));
    // Valid rows are packed without gaps: row 5 of the source lands in row 2 here, and its other
    // column comes along with the address.
    QCOMPARE(validos.cell(2, 0), QStringLiteral("pessoa 4"));
    QCOMPARE(invalidos.rowCount(), 2);
    // The invalid grid has its own two columns, address and reason, instead of the columns of the
    // source.
    QCOMPARE(invalidos.title(0), QStringLiteral("E-mail"));
    QCOMPARE(invalidos.title(1), QStringLiteral("Erro"));
    QCOMPARE(invalidos.cell(1, 0), QStringLiteral("bia@"));
    QCOMPARE(invalidos.cell(1, 1), QStringLiteral("Erro de sintaxe"));
    QCOMPARE(chain.contadores.valor(Contador::Repetidos), 1);
    // The syntax error and the repeat make 2. The blank row is in neither total, so the two totals
    // add up to 4 for five rows.
    QCOMPARE(chain.contadores.valor(Contador::TotalInvalidos), 2);
    QCOMPARE(chain.contadores.valor(Contador::TotalFinal), 2);
}

void TstFilterChain::gradeCopiaColunasPorPosicao()
{
    // Titles that differ only in letter case are two columns, each kept in its place.
    ListGrid principal, validos, invalidos;
    principal.setColCount(3);
    // "Nome" and "NOME" would be one column if titles were matched without regard to case, and
    // "Silva" could then overwrite "Ana".
    principal.setRow(0, {QStringLiteral("Nome"), QStringLiteral("EMAIL"), QStringLiteral("NOME")});
    principal.setRow(
        1, {QStringLiteral("Ana"), QStringLiteral("ana@ex.com"), QStringLiteral("Silva")});
    principal.appendRow(
        {QStringLiteral("Bia"), QStringLiteral("bia@ex.com"), QStringLiteral("Souza")});

    FilterChain chain;
    QCOMPARE(chain.validarLinhaGrid(principal, 1, 1, validos, invalidos).tipo, ResultadoLinha::Valido);
    QCOMPARE(chain.validarLinhaGrid(principal, 2, 1, validos, invalidos).tipo,
             ResultadoLinha::Valido);
    QCOMPARE(validos.rowCount(), 3);
    QCOMPARE(validos.colCount(), 3);
    // The title row is copied as well, and comparing whole rows shows that no column moved or was
    // merged.
    QCOMPARE(validos.row(0), principal.row(0));
    QCOMPARE(validos.row(1), principal.row(1));
    QCOMPARE(validos.row(2), principal.row(2));
    QCOMPARE(validos.colWidth(2), 100);
}

void TstFilterChain::desligarPorNome()
{
    ChavesFiltro c;
    QString erro;
    // Blanks around a name and its letter case are ignored. The names are those of the text list,
    // not of the fields: "mx" clears testeMx and "negativa" clears emailsInvalidos.
    QVERIFY(c.desligar(QStringLiteral("mx, Negativa"), &erro));
    QVERIFY(!c.testeMx && !c.emailsInvalidos && c.sintaxe);
    // A single unknown name makes the call fail and is returned in erro. "duplicados" is unknown
    // because repeats cannot be switched off.
    QVERIFY(!c.desligar(QStringLiteral("sintaxe,duplicados"), &erro));
    QCOMPARE(erro, QStringLiteral("duplicados"));
}

// Supplies a main without a graphical application, as nothing here opens a window. The include
// after it brings in the moc output, needed because the Q_OBJECT class is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TstFilterChain)
#include "tst_filterchain.moc"
