/*
 * Produces the benchmark's synthetic address lists together with the filter lists they are meant
 * to hit. prepararPasta fills a program folder and returns its rules, traps, countries and rare
 * names. Gerador draws single addresses, each aimed at one Alvo, and SorteioLista mixes them by
 * weight and adds repeats; gerarLista keeps the outcome in memory and gravarLista streams it to a
 * file. gerarBaseNegativa needs a finished list, since it takes its hits from there. The draws
 * come from seeded generators, so one draw more or less shifts the addresses that follow. The rest
 * writes a contacts CSV and helps with options and memory figures.
 */
#include "DadosBench.h"

#include "base/Ambiente.h"
#include "storage/ArquivosPadrao.h"
#include "validation/ListaFiltro.h"
#include "validation/ListasFiltro.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace bench {

namespace {

// Each name must start with a letter from a to z, because valido() raises the first byte to upper
// case by arithmetic.
const char *const kNomes[] = {
    "ana",     "maria",   "joao",    "jose",    "pedro",    "paulo",     "carlos",  "lucas",
    "gabriel", "rafael",  "mariana", "juliana", "fernanda", "beatriz",   "camila",  "larissa",
    "bruno",   "rodrigo", "marcos",  "luiz",    "antonio",  "francisco", "adriana", "patricia",
    "aline",   "sandra",  "marcelo", "ricardo", "thiago",   "felipe",    "gustavo", "leticia",
    "amanda",  "vanessa", "renata",  "diego",   "eduardo",  "fabio",     "roberta", "claudia",
    "john",    "mary",    "david",   "sarah",   "michael",  "laura",
};

const char *const kSobrenomes[] = {
    "silva",   "santos",     "oliveira", "souza",     "rodrigues", "ferreira", "alves",
    "pereira", "lima",       "gomes",    "costa",     "ribeiro",   "martins",  "carvalho",
    "almeida", "lopes",      "soares",   "fernandes", "vieira",    "barbosa",  "rocha",
    "dias",    "nascimento", "andrade",  "moreira",   "nunes",     "marques",  "machado",
    "mendes",  "freitas",    "cardoso",  "ramos",     "teixeira",  "correia",  "cavalcanti",
    "pinto",   "smith",      "johnson",  "brown",     "miller",
};

// People type their names with accents; the syntax filter must turn these down.
const char *const kAcentuados[] = {
    "joão",     "conceição", "estevão",   "gonçalves", "sebastião", "brandão",
    "lourenço", "falcão",    "magalhães", "assunção",  "simão",     "françoise",
};

const char *const kTags[] = {"news", "compras", "promo", "trabalho",
                             "spam", "lojas",   "2fa",   "cadastro"};

// A weight is a share of the sum of all weights, which dominio() adds up itself.
struct Webmail {
    const char *dominio;
    int peso;
};

// Big providers carry most of a real list; the rest goes to company domains.
const Webmail kWebmail[] = {
    {"gmail.com", 30},     {"hotmail.com", 15}, {"yahoo.com.br", 8}, {"outlook.com", 6},
    {"uol.com.br", 5},     {"bol.com.br", 4},   {"terra.com.br", 3}, {"ig.com.br", 2},
    {"globo.com", 2},      {"live.com", 2},     {"icloud.com", 2},   {"yahoo.com", 2},
    {"hotmail.com.br", 1}, {"msn.com", 1},
};
// The provider weights add up to 83, so with these 17 the total is 100 and each weight currently
// reads as a percentage.
constexpr int kPesoEmpresas = 17;

// Rare names are not looked for in ".br" addresses, so their hits go abroad.
const char *const kWebmailFora[] = {"gmail.com",  "hotmail.com", "outlook.com", "live.com",
                                    "icloud.com", "yahoo.com",   "msn.com"};

// No entry has a dot or a suffix, because endereco() also uses them bare and appends its own
// ending, such as ".xyz" or a country.
const char *const kEmpresas[] = {
    "acme",        "construtora-alfa", "grupo-norte",        "lojassol",      "tecnoinfo",
    "agromax",     "clinica-vida",     "escolanova",         "transrapido",   "metalurgica-sul",
    "padaria-pao", "contabil-bh",      "imobiliaria-lar",    "farmabem",      "autopecas-centro",
    "editora-luz", "solar-energia",    "hospital-sao-lucas", "cooperativa",   "advocacia-lima",
    "mercado-bom", "viagens-mar",      "ong-verde",          "instituto-paz",
};

// Listing ".com.br" and ".com" twice is what weights them: each comes up 2 times in 9, the others
// once.
const char *const kSufixos[] = {".com.br", ".com.br", ".com",    ".com",   ".net",
                                ".org",    ".org.br", ".net.br", ".ind.br"};

// Parts per thousand of the distinct addresses. They add up to 143, and the remaining 857 are
// ordinary valid addresses.
const Mistura kMistura[] = {
    {Alvo::Sintaxe, 40},  {Alvo::Regra, 15},    {Alvo::Armadilha, 3},     {Alvo::Pais, 10},
    {Alvo::Empirico, 10}, {Alvo::NomeRaro, 15}, {Alvo::BaseNegativa, 50},
};

const char *const kTlds[] = {"xyz",        "top",    "click",   "loan",  "work",
                             "date",       "racing", "win",     "bid",   "stream",
                             "download",   "review", "trade",   "party", "science",
                             "accountant", "faith",  "cricket", "men",   "gdn"};
const char *const kProvedoresTemp[] = {"mailtemp", "tempinbox", "caixatemp", "jetable",
                                       "trashmail"};
// No entry of kNomes starts with one of these words. A new name that did would make ordinary
// addresses hit a rule.
const char *const kPalavrasPrefixo[] = {
    "noreply",    "naoresponda", "contato",     "vendas",     "suporte",    "admin",
    "postmaster", "webmaster",   "marketing",   "financeiro", "comercial",  "atendimento",
    "sac",        "faleconosco", "ouvidoria",   "cobranca",   "diretoria",  "juridico",
    "recepcao",   "secretaria",  "suprimentos", "teste",      "newsletter", "mailer",
    "bounce",     "hostmaster",  "root",        "daemon",     "nobody",     "listas",
    "orcamento",  "rh",          "licitacao",   "pedidos",    "nfe"};
// These are used with "@" appended, so a short word such as "ti" or "dp" stands for the whole
// account and not for each address that begins with those letters.
const char *const kPalavrasConta[] = {
    "info",          "contact", "sales",     "support",   "office",    "mail",     "email",
    "user",          "usuario", "fulano",    "ciclano",   "beltrano",  "exemplo",  "seuemail",
    "meuemail",      "nome",    "teu",       "voce",      "cliente",   "loja",     "empresa",
    "escritorio",    "geral",   "adm",       "ti",        "suporteti", "helpdesk", "fiscal",
    "compras.setor", "estoque", "logistica", "expedicao", "portaria",  "dp",       "pessoal"};
const char *const kPalavrasContidas[] = {
    "mailinator", "lixo",     "fake",   "falso",  "asdf",     "qwerty",   "teste123",
    "naoexiste",  "invalido", "dummy",  "sample", "xxxx",     "aaaa",     "nonono",
    "semnome",    "removido", "naotem", "nenhum", "deletado", "cancelado"};

// The size is deduced from the array, so a table can grow without a count to adjust. ate(n) is
// used throughout as a draw from 0 to n-1.
template <std::size_t N> QByteArray de(Gerador &g, const char *const (&lista)[N])
{
    return lista[g.ate(N)];
}

// The list must not be empty, or there is no index to draw. The result refers into the list and is
// valid only as long as the list is.
template <typename T> const T &umDe(Gerador &g, const QList<T> &lista)
{
    return lista[qsizetype(g.ate(quint32(lista.size())))];
}

// Distinctive names made of plain syllables, so the empirical filter lets them through and no
// ordinary address contains one by chance.
QByteArray nomeInventado(Gerador &g)
{
    // The numbers given to ate() below are the lengths of these strings; adding a letter means
    // changing its count too.
    static const char kIniciais[] = "kzw";
    static const char kConsoantes[] = "bdfgklmnprstvz";
    static const char kVogais[] = "aeiou";
    static const char kFinais[] = "knrsx";
    QByteArray n;
    n += kIniciais[g.ate(3)];
    n += kVogais[g.ate(5)];
    // Two or three syllables follow the opening pair, and half of the names get a final consonant,
    // so a name has 6 to 9 letters.
    const quint32 silabas = 2 + g.ate(2);
    for (quint32 i = 0; i < silabas; ++i) {
        n += kConsoantes[g.ate(14)];
        n += kVogais[g.ate(5)];
    }
    if (g.ate(2))
        n += kFinais[g.ate(5)];
    return n;
}

QList<QByteArray> paraBytes(const QStringList &l)
{
    QList<QByteArray> b;
    b.reserve(l.size());
    for (const QString &s : l)
        b << s.toUtf8();
    return b;
}

} // namespace

// There is no default case, so a compiler can warn when a new Alvo has no label. The last return
// is for values outside the enumeration.
const char *nomeAlvo(Alvo alvo)
{
    switch (alvo) {
    case Alvo::Valido: return "valid";
    case Alvo::Sintaxe: return "syntax error";
    case Alvo::Regra: return "custom rule";
    case Alvo::Armadilha: return "trap";
    case Alvo::Pais: return "country";
    case Alvo::Empirico: return "empirical";
    case Alvo::NomeRaro: return "rare name";
    case Alvo::BaseNegativa: return "negative base";
    }
    return "?";
}

// The star stands where the address may continue: ".xyz" becomes "*.xyz", "ti@" becomes "ti@*",
// and a fragment that may occur anywhere gets none.
QByteArray Regra::entrada() const
{
    switch (familia) {
    case SufixoTld:
    case SufixoDominio: return '*' + texto;
    case PrefixoPalavra:
    case PrefixoConta: return texto + '*';
    case ContemPalavra:
    case ContemDominio: return texto;
    }
    return texto;
}

// Builds 200 rules: 20 endings, 40 provider domains, 35 word prefixes, 35 accounts, 20 contained
// words and 50 contained domains. texto keeps any "@" or dot of the rule, and endereco() relies on
// that when it joins the pieces.
std::vector<Regra> regrasPersonalizadas()
{
    std::vector<Regra> r;
    for (const char *tld : kTlds)
        r.push_back({Regra::SufixoTld, QByteArray(".") + tld});
    for (const char *p : kProvedoresTemp) {
        for (int n = 1; n <= 8; ++n)
            r.push_back(
                {Regra::SufixoDominio, '@' + QByteArray(p) + QByteArray::number(n) + ".com"});
    }
    for (const char *p : kPalavrasPrefixo)
        r.push_back({Regra::PrefixoPalavra, p});
    for (const char *p : kPalavrasConta)
        r.push_back({Regra::PrefixoConta, QByteArray(p) + '@'});
    for (const char *p : kPalavrasContidas)
        r.push_back({Regra::ContemPalavra, p});
    // The closing dot keeps the numbers apart: without it, "@bloqueado1" would also be found in an
    // address at "bloqueado10".
    for (int n = 1; n <= 50; ++n)
        r.push_back({Regra::ContemDominio, "@bloqueado" + QByteArray::number(n) + '.'});
    return r;
}

// The folder is set first because the shipped files go into it. nomesRaros is the size wanted for
// the whole rare-name list, shipped names included; if the shipped ones already reach it, none are
// invented.
ListasBench prepararPasta(const QString &pasta, int nomesRaros)
{
    definirPastaPrograma(pasta);
    instalarArquivosPadrao();

    ListasBench l;
    l.regras = regrasPersonalizadas();
    QStringList regras;
    for (const Regra &r : l.regras)
        regras << QString::fromLatin1(r.entrada());
    ListaFiltro(regras).salvarArquivo(ListasFiltro::caminho(QualLista::Regras));

    ListasFiltro listas;
    listas.carregarTodas();
    l.armadilhas = paraBytes(listas.gTraps.entradas());
    for (const QString &p : listas.gFiltroPaises.entradas()) {
        // Only a dot plus two characters is kept, because endereco() puts the entry at the very
        // end of a domain.
        if (p.size() == 3 && p.startsWith(u'.'))
            l.paises << p.toLatin1();
    }

    // Invented names join the shipped ones; any that an ordinary address happens to contain
    // is dropped, so the rare-name hits are only the ones meant.
    ListaFiltro &raros = listas.gNomesRaros;
    // Taken before invented names are added, so it counts the shipped ones alone.
    l.nomesRarosEnviados = raros.tamanho();
    // A fixed seed, separate from those of the lists, so the invented names do not depend on which
    // list is generated later.
    Gerador g(7177);
    std::vector<QString> amostra;
    for (int i = 0; i < 50'000; ++i)
        amostra.push_back(QString::fromUtf8(g.valido().toLower()));
    // Each round draws as many names as are still lacking. Some may be dropped as too common, so
    // further rounds run until the size is reached.
    while (raros.tamanho() < nomesRaros) {
        QStringList novos;
        for (int i = raros.tamanho(); i < nomesRaros; ++i)
            novos << QString::fromLatin1(nomeInventado(g));
        // The automaton names one entry per address, so it runs until nothing is left to drop.
        for (bool tirou = true; tirou && !novos.isEmpty();) {
            const ListaFiltro candidatos(novos);
            QSet<QString> comuns;
            QString achado;
            for (const QString &e : amostra) {
                // The report wraps the entry in two characters before and one after: nine
                // characters give the six of the name. The bare name is needed because removeIf
                // compares it with the entries.
                if (candidatos.casaComLista(e, achado))
                    comuns.insert(achado.mid(2, achado.size() - 3));
            }
            tirou = !comuns.isEmpty();
            novos = candidatos.entradas();
            novos.removeIf([&](const QString &n) { return comuns.contains(n); });
        }
        raros.acrescentar(novos);
    }
    raros.salvarArquivo(ListasFiltro::caminho(QualLista::NomesRaros));
    l.nomesRaros = paraBytes(raros.entradas());
    return l;
}

// One domain in ten gets "mail." in front and one in eight a number from 1 to 99, so "acme" can
// become "mail.acme42.com.br".
QByteArray Gerador::dominioEmpresa()
{
    QByteArray d = de(*this, kEmpresas);
    if (ate(10) == 0)
        d.prepend("mail.");
    if (ate(8) == 0)
        d += QByteArray::number(1 + ate(99));
    return d + de(*this, kSufixos);
}

// Walks the table, subtracting each weight until the draw falls inside one. A draw of 47 leaves 17
// after gmail.com and 2 after hotmail.com, which is below 8, so it picks yahoo.com.br. Draws from
// 83 to 99 pass the whole table and give a company domain.
QByteArray Gerador::dominio()
{
    int total = kPesoEmpresas;
    for (const Webmail &w : kWebmail)
        total += w.peso;
    int sorteio = int(ate(quint32(total)));
    for (const Webmail &w : kWebmail) {
        if (sorteio < w.peso)
            return w.dominio;
        sorteio -= w.peso;
    }
    return dominioEmpresa();
}

QByteArray Gerador::nome()
{
    return de(*this, kNomes);
}

QByteArray Gerador::sobrenome()
{
    return de(*this, kSobrenomes);
}

// Half of the numbers look like years, from 1950 to 2010; the other half run from 1 to 999.
QByteArray Gerador::numero()
{
    return ate(2) ? QByteArray::number(1950 + ate(61)) : QByteArray::number(1 + ate(999));
}

// The limits are cumulative, so a form's share is the distance to the limit before it: 68 to 76
// gives 8 in 100 to forms like "asilva". Both names are drawn up front, even for forms that leave
// the surname out.
QByteArray Gerador::local()
{
    const QByteArray nome = this->nome();
    const QByteArray sobrenome = this->sobrenome();
    const quint32 tipo = ate(100);
    if (tipo < 35)
        return nome + '.' + sobrenome;
    if (tipo < 50)
        return nome + sobrenome + numero();
    if (tipo < 60)
        return nome + numero();
    if (tipo < 68)
        return nome + '_' + sobrenome;
    if (tipo < 76)
        return nome.left(1) + sobrenome;
    if (tipo < 82)
        return nome + '.' + sobrenome + (ate(2) ? QByteArray(".") : QByteArray()) + numero();
    if (tipo < 87)
        return nome + '-' + sobrenome;
    if (tipo < 91)
        return nome + '+' + de(*this, kTags);
    if (tipo < 95)
        return nome + '.' + this->nome().left(1) + '.' + sobrenome;
    return nome + sobrenome;
}

QByteArray Gerador::valido()
{
    QByteArray local = this->local();
    QByteArray dominio = this->dominio();
    // Three in a hundred get a capital at the start of both halves. The arithmetic holds only for
    // letters from a to z, which the name, provider and company tables and the "mail." prefix all
    // start with.
    if (ate(100) < 3) {
        local[0] = char(local[0] - 'a' + 'A');
        dominio[0] = char(dominio[0] - 'a' + 'A');
    }
    return local + '@' + dominio;
}

// Starts from a good account and domain and spoils one thing, each kind of error having one chance
// in six.
QByteArray Gerador::comErro()
{
    const QByteArray local = this->local();
    const QByteArray dominio = this->dominio();
    switch (ate(6)) {
    case 0: // two "@"
        return ate(2) ? local + "@@" + dominio : local + '@' + sobrenome() + '@' + dominio;
    case 1: // no dot in the domain
        // From "acme.com.br" this makes either "acmecombr" or "acme".
        return local + '@' +
               (ate(2) ? QByteArray(dominio).replace('.', "") : dominio.left(dominio.indexOf('.')));
    case 2: // diacritics
        return ate(2) ? de(*this, kAcentuados) + '.' + sobrenome() + '@' + dominio
                      : nome() + '.' + de(*this, kAcentuados) + '@' + dominio;
    case 3: return local + '@' + dominio + '-';
    case 4: return local + '@' + dominio + '.';
    default: { // a blank inside
        const quint32 onde = ate(3);
        if (onde == 0)
            return nome() + ' ' + sobrenome() + '@' + dominio;
        if (onde == 1)
            return local + " @" + dominio;
        // Each domain drawn has a dot, so the position is valid; the blank goes in front of the
        // first one, as in "gmail .com".
        const qsizetype ponto = dominio.indexOf('.');
        return local + '@' + dominio.left(ponto) + ' ' + dominio.mid(ponto);
    }
    }
}

// The Alvo is what the address is meant to hit, and nothing is checked here. BaseNegativa gives an
// ordinary valid address, which becomes a hit only when gerarBaseNegativa puts it into the base.
QByteArray Gerador::endereco(Alvo alvo, const ListasBench &listas)
{
    switch (alvo) {
    case Alvo::Valido:
    case Alvo::BaseNegativa: return valido();
    case Alvo::Sintaxe: return comErro();
    case Alvo::Regra: {
        // Drawn evenly over the rules, not over the families, so a family with more rules is hit
        // more often: contained domains are 50 of the 200.
        const Regra &r = listas.regras[ate(quint32(listas.regras.size()))];
        switch (r.familia) {
        case Regra::SufixoTld: return local() + '@' + de(*this, kEmpresas) + r.texto;
        case Regra::SufixoDominio: return local() + r.texto;
        case Regra::PrefixoPalavra:
            return r.texto + (ate(2) ? numero() : QByteArray()) + '@' + dominio();
        case Regra::PrefixoConta: return r.texto + dominioEmpresa();
        case Regra::ContemPalavra: return nome() + '.' + r.texto + '@' + dominio();
        case Regra::ContemDominio: return local() + r.texto + (ate(2) ? "com.br" : "net");
        }
        return valido();
    }
    case Alvo::Armadilha: {
        QByteArray a = umDe(*this, listas.armadilhas);
        // A trailing star is replaced by a domain, the entry being taken to bring its own "@".
        // Other entries are account names and get an optional number, the "@" and a domain.
        if (a.endsWith('*'))
            return a.chopped(1) + dominioEmpresa();
        return a + (ate(2) ? QByteArray::number(1 + ate(99)) : QByteArray()) + '@' +
               dominioEmpresa();
    }
    case Alvo::Pais:
        // The country ending follows either the bare company name or the name plus ".com".
        return local() + '@' + de(*this, kEmpresas) + (ate(2) ? ".com" : "") +
               umDe(*this, listas.paises);
    case Alvo::Empirico: {
        const QByteArray n = nome();
        QByteArray l;
        switch (ate(6)) {
        // Starting at 100,000,000 keeps the number at nine digits whatever is drawn.
        case 0: l = n + QByteArray::number(100'000'000 + ate(900'000'000)); break;
        case 1: l = n + ".bcdfghj"; break;
        case 2: l = "__" + n; break;
        case 3: l = n + "zzzzzz"; break;
        case 4: l = n + "_a_b_c_d"; break;
        default: l = n + ".a.b.c.d.e"; break;
        }
        return l + '@' + dominio();
    }
    case Alvo::NomeRaro:
        return umDe(*this, listas.nomesRaros) + (ate(2) ? '.' + sobrenome() : numero()) + '@' +
               de(*this, kWebmailFora);
    }
    return valido();
}

// The span points into a static table, so it stays valid for the whole run.
std::span<const Mistura> misturaCompleta()
{
    return kMistura;
}

// A tenth of the lines, rounded down, will be repeats: a total of 25 means 2 repeats and 23
// distinct addresses, and the containers are reserved for those sizes.
SorteioLista::SorteioLista(qint64 total, const ListasBench &listas, quint32 semente,
                           std::span<const Mistura> mistura)
    : m_gerador(semente), m_listas(listas), m_mistura(mistura.begin(), mistura.end()),
      m_total(total), m_faltamRepetir(total / 10)
{
    m_distintas.reserve(std::size_t(total - m_faltamRepetir));
    m_distintaDaLinha.reserve(std::size_t(total));
    m_minusculas.reserve(total);
}

// With the full mixture, draws 0 to 39 give a syntax error, 40 to 54 a rule, and 143 or more a
// valid address. Shares adding up to more than 1000 would cut off the last entries.
Alvo SorteioLista::sortearAlvo()
{
    int sorteio = int(m_gerador.ate(1000));
    for (const Mistura &m : m_mistura) {
        if (sorteio < m.porMil)
            return m.alvo;
        sorteio -= m.porMil;
    }
    return Alvo::Valido;
}

Endereco SorteioLista::proxima()
{
    const qint64 i = m_feitas++;
    // Selection sampling: exactly total/10 repeats, spread over positions 1..total-1.
    if (i > 0 && qint64(m_gerador.ate(quint32(m_total - i))) < m_faltamRepetir) {
        // The draw is among the lines so far, not the distinct addresses, so one already repeated
        // is likelier to come again: after A, A, B it is A in 2 cases of 3.
        const quint32 distinta = m_distintaDaLinha[m_gerador.ate(quint32(i))];
        // Repeats are recorded too, because this table needs one entry for each line produced.
        m_distintaDaLinha.push_back(distinta);
        --m_faltamRepetir;
        ++m_repetidas;
        return m_distintas[distinta];
    }
    // Drawn before the address, so retrying a taken one keeps the mix as set.
    const Alvo alvo = sortearAlvo();
    QByteArray texto;
    // Taken addresses are compared in lower case, so a capitalised variant does not count as new.
    // The loop ends only when an unused address turns up, so a target must have many more possible
    // addresses than it is asked for.
    do
        texto = m_gerador.endereco(alvo, m_listas);
    while (m_minusculas.contains(texto.toLower()));
    m_minusculas.insert(texto.toLower());
    ++m_unicas[std::size_t(alvo)];
    m_distintaDaLinha.push_back(quint32(m_distintas.size()));
    // The stored copy carries the line number i, so a later repeat points back to its first
    // appearance. The copy returned now carries -1, which marks a first appearance.
    m_distintas.push_back({texto, alvo, i});
    return {texto, alvo, -1};
}

ListaGerada gerarLista(qint64 total, const ListasBench &listas, quint32 semente)
{
    SorteioLista sorteio(total, listas, semente);
    ListaGerada g;
    g.linhas.reserve(std::size_t(total));
    while (!sorteio.terminou())
        g.linhas.push_back(sorteio.proxima());
    g.unicas = sorteio.unicas();
    g.repetidas = sorteio.repetidas();
    g.minusculas = std::move(sorteio.minusculas());
    return g;
}

// Lines go to disk in blocks instead of being collected. gravada.linhas is added to, not reset, so
// the caller should pass fresh counters; it counts repeats too, unlike unicas. A false return may
// leave a partial file behind.
bool gravarLista(const QString &caminho, qint64 total, const ListasBench &listas, quint32 semente,
                 std::span<const Mistura> mistura, ListaGravada &gravada)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    constexpr qsizetype kBloco = 1 << 20;
    SorteioLista sorteio(total, listas, semente, mistura);
    QByteArray bloco;
    // A block is written only after the line that takes it past the limit, and the extra room lets
    // that line fit without reallocating.
    bloco.reserve(kBloco + 512);
    while (!sorteio.terminou()) {
        const Endereco e = sorteio.proxima();
        ++gravada.linhas[std::size_t(e.alvo)];
        bloco += e.texto;
        bloco += '\n';
        // The second condition writes the last, shorter block. With a total of zero the loop is
        // not entered and the file stays empty.
        if (bloco.size() >= kBloco || sorteio.terminou()) {
            if (arquivo.write(bloco) != bloco.size())
                return false;
            // resize(0) keeps the reserved memory for the next block, which clear() would give
            // back.
            bloco.resize(0);
        }
    }
    gravada.unicas = sorteio.unicas();
    gravada.repetidas = sorteio.repetidas();
    // QFile buffers its writes, so a full disk may show only at this flush.
    return arquivo.flush();
}

// Takes the list's intended hits first, in list order, and then fills up to total with addresses
// that are not in the list. If total is smaller than the number of hits, the later hits are left
// out of the base.
QStringList gerarBaseNegativa(qint64 total, const ListaGerada &lista, quint32 semente)
{
    QStringList base;
    base.reserve(total);
    QSet<QByteArray> na;
    na.reserve(total);
    for (const Endereco &e : lista.linhas) {
        if (base.size() >= total)
            break;
        // A repeat has origem 0 or above and is skipped, since its first appearance has already
        // been considered.
        if (e.alvo == Alvo::BaseNegativa && e.origem < 0) {
            const QByteArray m = e.texto.toLower();
            na.insert(m);
            base << QString::fromUtf8(m);
        }
    }
    Gerador gerador(semente);
    while (base.size() < total) {
        const QByteArray m = gerador.valido().toLower();
        // Rejecting addresses of the list keeps the filler from causing hits that were not
        // planned; checking na keeps the base free of duplicates.
        if (lista.minusculas.contains(m) || na.contains(m))
            continue;
        na.insert(m);
        base << QString::fromUtf8(m);
    }
    return base;
}

namespace {

// These tables serve the contacts only, so changing them leaves the filter lists' addresses as
// they are.
const char *const kContatoNomes[] = {"ana",     "maria",  "joao",  "jose",    "pedro",   "paulo",
                                     "carlos",  "lucas",  "bruno", "camila",  "beatriz", "rafael",
                                     "juliana", "thiago", "aline", "marcelo", "renata",  "diego"};
const char *const kContatoSobrenomes[] = {"silva", "santos",   "oliveira", "souza", "rodrigues",
                                          "lima",  "ferreira", "alves",    "costa", "gomes",
                                          "nunes", "ribeiro",  "martins",  "rocha", "carvalho"};
const char *const kContatoDominios[] = {"gmail.com",    "hotmail.com", "yahoo.com.br",
                                        "outlook.com",  "uol.com.br",  "bol.com.br",
                                        "terra.com.br", "acme.com.br", "grupo-sul.net"};
const char *const kContatoCidades[] = {
    "São Paulo", "Rio de Janeiro", "Belo Horizonte", "Curitiba",      "Porto Alegre",
    "Salvador",  "Recife",         "Fortaleza",      "Florianópolis", "Goiânia"};

template <std::size_t N> const char *sortear(QRandomGenerator &rng, const char *const (&l)[N])
{
    return l[rng.bounded(quint32(N))];
}

} // namespace

// The number i follows the surname, and no name has digits, so two contacts differ whenever their
// i differs.
QByteArray enderecoContato(QRandomGenerator &rng, qint64 i)
{
    return QByteArray(sortear(rng, kContatoNomes)) + '.' + sortear(rng, kContatoSobrenomes) +
           QByteArray::number(i) + '@' + sortear(rng, kContatoDominios);
}

// linhas includes the header: 1000 gives the header and contacts 1 to 999, while 0 or 1 gives the
// header alone.
bool gravarContatosCsv(const QString &caminho, qint64 linhas, quint32 semente)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QRandomGenerator rng(semente);
    QByteArray bloco = "email;nome;cidade\r\n";
    for (qint64 i = 1; i < linhas; ++i) {
        // Kept in variables because the address and the name column must show the same person.
        const QByteArray nome = sortear(rng, kContatoNomes);
        const QByteArray sobrenome = sortear(rng, kContatoSobrenomes);
        bloco += nome + '.' + sobrenome + QByteArray::number(i) + '@' +
                 sortear(rng, kContatoDominios) + ';' + nome + ' ' + sobrenome + ';' +
                 sortear(rng, kContatoCidades) + "\r\n";
        if (bloco.size() > (1 << 20)) {
            if (f.write(bloco) != bloco.size())
                return false;
            bloco.clear();
        }
    }
    // Writes whatever is left after the last full block, which for a short file is everything,
    // header included.
    return f.write(bloco) == bloco.size() && f.flush();
}

// Both limits are accepted. valor is overwritten even on failure, and is 0 when the text is not a
// number, so callers must use it only after a true return.
bool lerInteiro(const QCommandLineParser &parser, const QCommandLineOption &opcao, qint64 minimo,
                qint64 maximo, qint64 &valor)
{
    bool ok = false;
    valor = parser.value(opcao).toLongLong(&ok);
    if (ok && valor >= minimo && valor <= maximo)
        return true;
    // The option's first name is printed after two dashes, so options passed here should be
    // declared with their long name first.
    std::fprintf(stderr, "%s: --%s deve ser um inteiro entre %lld e %lld\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(opcao.names().first()),
                 static_cast<long long>(minimo), static_cast<long long>(maximo));
    return false;
}

// Reads one field of Linux's process status and turns kB into MB: "VmRSS: 204800 kB" gives 200.
// The result is 0 when the file cannot be opened or the field is missing.
double memoriaMb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The colon makes the whole field name match, not just the beginning of a longer one.
    const QByteArray chave = QByteArray(campo) + ':';
    for (const QByteArray &l : f.readAll().split('\n')) {
        if (l.startsWith(chave))
            return l.mid(chave.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace bench
