// The MX test with many DNS queries in flight, against a DNS server of our own on loopback that
// holds every answer 50 ms: a run gives the same results, reasons, counters, verdict tables
// and upload queues with one query at a time as with 64; a cancel stores nothing that was
// found ahead; a domain that gets no answer holds up no other.

#include "ArquivosTeste.h"
#include "BancoTeste.h"
#include "RecordingProgress.h"
#include "ScriptedMessages.h"
#include "ServidorDns.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/ListGrid.h"
#include "extraction/TdtmExtrator.h"
#include "net/DnsMxCheck.h"
#include "shell/ValidacaoEmMassa.h"
#include "shell/ValidacaoGrid.h"
#include "storage/TdtmPrincipal.h"
#include "validation/FilterChain.h"
#include "validation/ListaFiltro.h"
#include "validation/TesteMxDominio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ares.h>
#include <memory>
#include <thread>

namespace {

using Tipo = ServidorDnsProprio::Tipo;

constexpr int kAtrasoMs = 50;
const QString kHoje = QStringLiteral("2024-03-15");
const QString kValidos = TdtmPrincipal::kTbMxValidos;
const QString kInvalidos = TdtmPrincipal::kTbMxInvalidos;
// In the verdict tables before the run; the server would say "no such name" of both.
const QString kGuardadoCom = QStringLiteral("guardado.test");
const QString kGuardadoSem = QStringLiteral("guardadosem.test");
// On the ignored-domain list; the server would say "no such name".
const QString kIgnorado = QStringLiteral("ignorado.test");

// The domains the server was told about, with what it answers.
QList<std::pair<QString, Tipo>> dominiosDoServidor()
{
    QList<std::pair<QString, Tipo>> d;
    for (int i = 1; i <= 12; ++i)
        d.append({QStringLiteral("mx%1.test").arg(i), Tipo::Mx});
    for (int i = 1; i <= 3; ++i)
        d.append({QStringLiteral("semmx%1.test").arg(i), Tipo::SemMx});
    d.append({QStringLiteral("nulo.test"), Tipo::MxNulo});
    d.append({QStringLiteral("mudo1.test"), Tipo::Mudo});
    d.append({QStringLiteral("mudo2.test"), Tipo::Mudo});
    d.append({QStringLiteral("falha.test"), Tipo::FalhaServidor});
    d.append({QStringLiteral("recusa.test"), Tipo::Recusa});
    return d;
}

// Every domain of the list: the server's, names it does not know, the stored and the ignored.
QStringList dominiosDaLista()
{
    QStringList d;
    for (const auto &[nome, tipo] : dominiosDoServidor())
        d << nome;
    d << QStringLiteral("falta1.test") << QStringLiteral("falta2.test") << kGuardadoCom
      << kGuardadoSem << kIgnorado;
    return d;
}

// The reason the chain gives for an address of `dominio` that reaches the MX test.
QString motivoMx(const QString &dominio)
{
    for (const auto &[nome, tipo] : dominiosDoServidor()) {
        if (nome == dominio)
            return tipo == Tipo::SemMx || tipo == Tipo::MxNulo
                       ? QStringLiteral("Teste MX - ") + dominio
                       : QString();
    }
    if (dominio == kGuardadoCom || dominio == kIgnorado)
        return {};
    return QStringLiteral("Teste MX - ") + dominio; // stored without MX, or no such name
}

// Three addresses of every domain, one of them twice, and two syntax errors, in a fixed
// shuffled order.
QStringList listaMista()
{
    QStringList l;
    for (const QString &d : dominiosDaLista()) {
        for (int n = 1; n <= 3; ++n)
            l << QStringLiteral("pessoa%1@").arg(n) + d;
    }
    l << QStringLiteral("pessoa2@mx3.test") << QStringLiteral("pessoa1@mudo1.test")
      << QStringLiteral("pessoa1@semmx2.test") << QStringLiteral("sem espaco@mx5.test")
      << QStringLiteral("semarroba.mx6.test");
    QRandomGenerator gerador(651);
    std::shuffle(l.begin(), l.end(), gerador);
    return l;
}

QString motivoEsperado(const QString &email, QSet<QString> &vistos)
{
    if (vistos.contains(email))
        return QStringLiteral("E-mail repetido");
    vistos.insert(email);
    if (!FilterChain::sintaxeValida(email))
        return QStringLiteral("Erro de sintaxe");
    return motivoMx(TesteMxDominio::dominioDe(email));
}

// The lines of a result file without its mark.
QStringList linhasArquivo(const QString &caminho)
{
    QByteArray b = lerBytes(caminho);
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringList l = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Everything a run leaves behind.
struct Resultado {
    QStringList saida; // "V " + a valid line, "I " + an invalid one (the command line: its output)
    QList<qint64> contadores;
    QList<QStringList> tbValidos;
    QList<QStringList> tbInvalidos;
    QStringList filaValidos;
    QStringList filaInvalidos;
    QList<qsizetype> filaNosPassos; // both queues' size at every upload step
    QHash<QString, int> consultas;  // queries the server took, by domain
    int maximoEmVoo = 0;
};

} // namespace

class TstMxSimultaneo : public QObject {
    Q_OBJECT

private:
    ServidorDnsProprio m_dns{kAtrasoMs};
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ScriptedMessages> m_msgs;

    // A fresh program folder whose MX test asks our server, `simultaneas` at a time.
    void novaPasta(int simultaneas)
    {
        m_pasta = std::make_unique<QTemporaryDir>();
        QVERIFY(m_pasta->isValid());
        definirPastaPrograma(m_pasta->path());
        AjustesInstalacao::definir(QStringLiteral("dns"), QStringLiteral("servers"),
                                   m_dns.endereco());
        AjustesInstalacao::definir(QStringLiteral("dns"), QStringLiteral("simultaneas"),
                                   QString::number(simultaneas));
        m_dns.zerar();
    }

    // The stored verdicts of a run that starts: own, from an earlier day.
    static void guardarVereditosAntigos(TdtmPrincipal &banco)
    {
        QVERIFY(banco.inserirMX(kValidos, kGuardadoCom, true, QStringLiteral("2020-01-01")));
        QVERIFY(banco.inserirMX(kInvalidos, kGuardadoSem, true, QStringLiteral("2020-01-01")));
    }

    // The MX test and a chain with only the syntax and MX filters, over the folder's database.
    struct Motor {
        TdtmPrincipal banco;
        ListaFiltro ignorados{QStringList{kIgnorado}};
        std::unique_ptr<TesteMxDominio> mx;
        FilterChain chain;
        QList<qsizetype> filaNosPassos;
        std::function<void()> aoPassoUpload;

        Motor()
        {
            banco.abrirBD();
            banco.setCompartilha(true);
            banco.gSyncCheck = true;
            mx = std::make_unique<TesteMxDominio>(banco, &ignorados);
            mx->passoUpload = [this] {
                filaNosPassos << mx->gSyncValidos.size() + mx->gSyncInvalidos.size();
                if (aoPassoUpload)
                    aoPassoUpload();
            };
            chain.chaves = ChavesFiltro{true, false, false, false, false, false, true, false};
            chain.testeMx = mx.get();
        }
    };

    void colherDoMotor(Motor &m, Resultado &r)
    {
        for (int c = 0; c < kQtdContadores; ++c)
            r.contadores << m.chain.contadores.valor(Contador(c));
        r.filaValidos = m.mx->gSyncValidos;
        r.filaInvalidos = m.mx->gSyncInvalidos;
        r.filaNosPassos = m.filaNosPassos;
    }

    void colherDoServidor(Resultado &r)
    {
        r.tbValidos = linhasTabelaMx(kValidos);
        r.tbInvalidos = linhasTabelaMx(kInvalidos);
        for (const QString &d : dominiosDaLista())
            r.consultas.insert(d, m_dns.consultas(d));
        r.maximoEmVoo = m_dns.maximoEmVoo();
    }

    QString escreverLista(const QStringList &enderecos)
    {
        const QString arquivo = m_pasta->filePath(QStringLiteral("lista.txt"));
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write((enderecos.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return arquivo;
    }

    Resultado rodarMassa(const QStringList &enderecos)
    {
        Resultado r;
        Motor m;
        guardarVereditosAntigos(m.banco);
        TdtmExtrator extrator;
        ValidacaoEmMassa massa(m.chain, extrator);
        const QString saida = m_pasta->filePath(QStringLiteral("saida"));
        QDir().mkpath(saida);
        const ResultadoMassa rm = massa.executar({escreverLista(enderecos)}, saida);
        for (const QString &l : linhasArquivo(rm.arquivoValidos))
            r.saida << QStringLiteral("V ") + l;
        for (const QString &l : linhasArquivo(rm.arquivoInvalidos))
            r.saida << QStringLiteral("I ") + l;
        colherDoMotor(m, r);
        colherDoServidor(r);
        return r;
    }

    Resultado rodarGrid(const QStringList &enderecos)
    {
        Resultado r;
        Motor m;
        guardarVereditosAntigos(m.banco);
        ListGrid principal, validos, invalidos;
        principal.setColCount(2);
        principal.setRowCount(int(enderecos.size()) + 1);
        principal.setRow(0, {QStringLiteral("nome"), QStringLiteral("email")});
        for (int i = 0; i < enderecos.size(); ++i)
            principal.setRow(i + 1, {QStringLiteral("Nome %1").arg(i), enderecos[i]});
        ValidacaoGrid grid(m.chain);
        grid.executar(principal, validos, invalidos);
        for (int i = 1; i < validos.rowCount(); ++i)
            r.saida << QStringLiteral("V ") + validos.cell(i, 1);
        for (int i = 1; i < invalidos.rowCount(); ++i)
            r.saida << QStringLiteral("I ") + invalidos.cell(i, 0) + u'\t' + invalidos.cell(i, 1);
        colherDoMotor(m, r);
        colherDoServidor(r);
        return r;
    }

    Resultado rodarCli(const QStringList &enderecos)
    {
        Resultado r;
        {
            TdtmPrincipal banco;
            banco.abrirBD();
            guardarVereditosAntigos(banco);
        }
        QDir().mkpath(m_pasta->filePath(QStringLiteral("dados/config")));
        QFile ignorados(
            m_pasta->filePath(QStringLiteral("dados/config/local_sitesignorados.filter")));
        if (ignorados.open(QIODevice::WriteOnly))
            ignorados.write(kIgnorado.toUtf8() + "\r\n");
        ignorados.close();
        QProcess p;
        p.start(QStringLiteral(TARVIMEL_CLI),
                {QStringLiteral("check"), QStringLiteral("--home"), m_pasta->path(),
                 QStringLiteral("--off"),
                 QStringLiteral("regras,armadilhas,paises,empirico,nomesraros,negativa")});
        if (!p.waitForStarted())
            return r;
        p.write((enderecos.join(u'\n') + u'\n').toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(120000);
        r.saida = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        r.saida << QStringLiteral("status %1").arg(p.exitCode());
        colherDoServidor(r);
        return r;
    }

    Resultado rodar(const QString &modo, int simultaneas, const QStringList &enderecos)
    {
        novaPasta(simultaneas);
        if (modo == QLatin1String("massa"))
            return rodarMassa(enderecos);
        if (modo == QLatin1String("grid"))
            return rodarGrid(enderecos);
        return rodarCli(enderecos);
    }

    // What a run over `enderecos` must give, in the form Resultado::saida has for `modo`.
    static QStringList saidaEsperada(const QString &modo, const QStringList &enderecos)
    {
        QStringList validos, invalidos, cli;
        QSet<QString> vistos;
        for (const QString &e : enderecos) {
            const QString motivo = motivoEsperado(e, vistos);
            cli << e + u'\t' + motivo;
            if (motivo.isEmpty())
                validos << QStringLiteral("V ") + e;
            else if (modo != QLatin1String("grid") || motivo != QLatin1String("E-mail repetido"))
                invalidos << QStringLiteral("I ") + e + u'\t' + motivo;
        }
        if (modo == QLatin1String("cli"))
            return cli << QStringLiteral("status 0");
        return validos + invalidos;
    }

private slots:
    void initTestCase() { QVERIFY(m_dns.valido()); }

    void init()
    {
        for (const auto &[nome, tipo] : dominiosDoServidor())
            m_dns.definir(nome, tipo);
        m_msgs = std::make_unique<ScriptedMessages>();
        instalarRelogio([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
        TdtmPrincipal::instalarEstadoInternet([] { return true; });
    }

    void cleanup()
    {
        instalarBomba({});
        instalarRelogio({});
        TdtmPrincipal::instalarEstadoInternet({});
        definirPastaPrograma({});
        m_pasta.reset();
        m_msgs.reset();
    }

    // Mail exchangers, none, null MX, missing names, silence, failure and refusal, repeated
    // domains and addresses, stored and ignored domains, syntax errors: one query at a time
    // and 64 in flight leave exactly the same behind.
    void mesmoResultado_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::newRow("validação em massa") << QStringLiteral("massa");
        QTest::newRow("validação da grade") << QStringLiteral("grid");
        QTest::newRow("tarvimel-cli check") << QStringLiteral("cli");
    }

    void mesmoResultado()
    {
        QFETCH(QString, modo);
        if (modo == QLatin1String("cli")) {
            // The command line asks the system for the network state.
            TdtmPrincipal::instalarEstadoInternet({});
            if (!TdtmPrincipal::TemInternet())
                QSKIP("sem interface de rede ativa: o programa passa todos os endereços no teste "
                      "MX quando está offline.");
        }
        const QStringList enderecos = listaMista();
        const Resultado um = rodar(modo, 1, enderecos);
        const Resultado muitos = rodar(modo, 64, enderecos);

        QCOMPARE(um.saida, saidaEsperada(modo, enderecos));
        QCOMPARE(muitos.saida, um.saida);
        QCOMPARE(muitos.contadores, um.contadores);
        QCOMPARE(muitos.tbValidos, um.tbValidos);
        QCOMPARE(muitos.tbInvalidos, um.tbInvalidos);
        QCOMPARE(muitos.filaValidos, um.filaValidos);
        QCOMPARE(muitos.filaInvalidos, um.filaInvalidos);
        QCOMPARE(muitos.filaNosPassos, um.filaNosPassos);
        QCOMPARE(muitos.consultas, um.consultas);

        // One at a time is one at a time; otherwise many were in flight together.
        QCOMPARE(um.maximoEmVoo, 1);
        QVERIFY2(muitos.maximoEmVoo >= 10, qPrintable(QString::number(muitos.maximoEmVoo)));
        // Every new domain was asked once; a silent one only as often as one query retries,
        // however many of its addresses came; stored and ignored domains never.
        for (const QString &d : dominiosDaLista()) {
            const int n = um.consultas.value(d);
            if (d == kGuardadoCom || d == kGuardadoSem || d == kIgnorado)
                QVERIFY2(n == 0, qPrintable(d));
            else if (d.startsWith(QLatin1String("mudo")))
                QVERIFY2(n >= 1 && n <= 2, qPrintable(d + u' ' + QString::number(n)));
            else
                QVERIFY2(n >= 1, qPrintable(d));
        }
        if (modo == QLatin1String("cli"))
            return;
        // Stored as found: own, today; the stored ones untouched; nothing for the failures.
        QList<QStringList> tbValidos{
            {kGuardadoCom, QStringLiteral("2020-01-01"), QStringLiteral("1")}};
        QList<QStringList> tbInvalidos{
            {kGuardadoSem, QStringLiteral("2020-01-01"), QStringLiteral("1")}};
        for (const auto &[nome, tipo] : dominiosDoServidor()) {
            if (tipo == Tipo::Mx)
                tbValidos << QStringList{nome, kHoje, QStringLiteral("1")};
            else if (tipo == Tipo::SemMx || tipo == Tipo::MxNulo)
                tbInvalidos << QStringList{nome, kHoje, QStringLiteral("1")};
        }
        for (const QString &d : {QStringLiteral("falta1.test"), QStringLiteral("falta2.test")})
            tbInvalidos << QStringList{d, kHoje, QStringLiteral("1")};
        const auto porDominio = [](const QStringList &a, const QStringList &b) {
            return a.first() < b.first();
        };
        std::sort(tbValidos.begin(), tbValidos.end(), porDominio);
        std::sort(tbInvalidos.begin(), tbInvalidos.end(), porDominio);
        QCOMPARE(um.tbValidos, tbValidos);
        QCOMPARE(um.tbInvalidos, tbInvalidos);
        QCOMPARE(um.filaValidos.size() + um.filaInvalidos.size(), 18);
    }

    // A cancel while many domains are resolved ahead: only the domains whose addresses the
    // chain reached are stored and queued, and no query goes out after the run.
    void cancelar_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::newRow("validação em massa") << QStringLiteral("massa");
        QTest::newRow("validação da grade") << QStringLiteral("grid");
    }

    void cancelar()
    {
        QFETCH(QString, modo);
        novaPasta(64);
        QStringList enderecos, dominios;
        for (int i = 1; i <= 40; ++i) {
            dominios << QStringLiteral("novo%1.test").arg(i);
            m_dns.definir(dominios.last(), Tipo::Mx);
            enderecos << QStringLiteral("ana@") + dominios.last();
        }
        Motor m;
        RecordingProgress progresso;
        ValidacaoGrid grid(m.chain);
        // The third verdict the chain takes asks for the cancel, as the button would.
        m.aoPassoUpload = [&] {
            if (m.filaNosPassos.size() == 3) {
                progresso.gCancelou = true;
                grid.cancelar();
            }
        };
        QStringList validos;
        if (modo == QLatin1String("massa")) {
            TdtmExtrator extrator;
            ValidacaoEmMassa massa(m.chain, extrator);
            const QString saida = m_pasta->filePath(QStringLiteral("saida"));
            QDir().mkpath(saida);
            const ResultadoMassa rm = massa.executar({escreverLista(enderecos)}, saida);
            QCOMPARE(rm.fim, ResultadoMassa::Cancelada);
            validos = linhasArquivo(rm.arquivoValidos);
        } else {
            ListGrid principal, gValidos, gInvalidos;
            principal.setColCount(1);
            principal.setRowCount(int(enderecos.size()) + 1);
            principal.setCell(0, 0, QStringLiteral("email"));
            for (int i = 0; i < enderecos.size(); ++i)
                principal.setCell(i + 1, 0, enderecos[i]);
            QVERIFY(!grid.executar(principal, gValidos, gInvalidos));
            for (int i = 1; i < gValidos.rowCount(); ++i)
                validos << gValidos.cell(i, 0);
        }
        const int consultasNoFim = m_dns.consultasTotal();
        // The look-ahead had asked for far more than the chain reached.
        QVERIFY2(consultasNoFim > 10, qPrintable(QString::number(consultasNoFim)));
        QCOMPARE(validos, enderecos.mid(0, 3));
        QList<QStringList> tbValidos;
        for (const QString &d : dominios.mid(0, 3))
            tbValidos << QStringList{d, kHoje, QStringLiteral("1")};
        QCOMPARE(linhasTabelaMx(kValidos), tbValidos);
        QVERIFY(linhasTabelaMx(kInvalidos).isEmpty());
        QCOMPARE(m.mx->gSyncValidos, dominios.mid(0, 3));
        QVERIFY(m.mx->gSyncInvalidos.isEmpty());
        // The run's queries stopped with it.
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * kAtrasoMs));
        QCOMPARE(m_dns.consultasTotal(), consultasNoFim);
    }

    // Domains that get no answer come first; the domains after them are asked and answered
    // while the chain waits for the first silent one, and are stored when it reaches them.
    void mudoNaoSeguraOsOutros()
    {
        novaPasta(64);
        QStringList enderecos, dominios;
        for (int i = 1; i <= 3; ++i) {
            m_dns.definir(QStringLiteral("calado%1.test").arg(i), Tipo::Mudo);
            enderecos << QStringLiteral("ana@calado%1.test").arg(i);
        }
        for (int i = 1; i <= 30; ++i) {
            dominios << QStringLiteral("fala%1.test").arg(i);
            m_dns.definir(dominios.last(), Tipo::Mx);
            enderecos << QStringLiteral("ana@") + dominios.last();
        }
        Motor m;
        QList<int> respondidas;
        m.aoPassoUpload = [&] { respondidas << m_dns.respondidas(); };
        TdtmExtrator extrator;
        ValidacaoEmMassa massa(m.chain, extrator);
        const QString saida = m_pasta->filePath(QStringLiteral("saida"));
        QDir().mkpath(saida);
        const ResultadoMassa rm = massa.executar({escreverLista(enderecos)}, saida);

        QCOMPARE(respondidas.size(), 33);
        // When the first silent domain gave up, every other domain had its answer already.
        QCOMPARE(respondidas.first(), 30);
        QCOMPARE(linhasArquivo(rm.arquivoValidos), enderecos);
        QCOMPARE(m.chain.contadores.valor(Contador::TotalFinal), 33);
        QCOMPARE(m.mx->gSyncValidos, dominios);
        QCOMPARE(m.banco.qtdTabela(kValidos), 30);
    }

    // Each query has its own deadline, also when c-ares would go on trying server after
    // server: with three servers that never answer, every query of the channel ends as not
    // possible after a few seconds, and the channel goes with queries c-ares still holds.
    void prazoDeCadaConsulta()
    {
        novaPasta(64);
        ServidorMudo a, b, c;
        AjustesInstalacao::definir(
            QStringLiteral("dns"), QStringLiteral("servers"),
            QStringList{a.endereco(), b.endereco(), c.endereco()}.join(u','));
        QElapsedTimer relogio;
        relogio.start();
        ConsultasMx consultas;
        consultas.enviar(QStringLiteral("um.test"));
        consultas.enviar(QStringLiteral("dois.test"));
        QCOMPARE(consultas.emVoo(), 2);
        while (consultas.emVoo() > 0)
            consultas.processar(10000);
        const qint64 ms = relogio.elapsed();
        QVERIFY2(ms >= 4000 && ms < 7000, qPrintable(QString::number(ms)));
        const QList<ConsultasMx::Resposta> respostas = consultas.colher();
        QCOMPARE(respostas.size(), 2);
        for (const ConsultasMx::Resposta &r : respostas) {
            QCOMPARE(int(r.resultado), int(ResultadoMx::NaoPossivel));
            QCOMPARE(r.statusAres, int(ARES_ETIMEOUT));
        }
        QVERIFY(consultas.colher().isEmpty());
    }

    // The system's network state is asked at most once a second, not once per address.
    void estadoDaRede()
    {
        novaPasta(64);
        int perguntas = 0;
        bool online = true;
        TdtmPrincipal::instalarEstadoInternet([&] {
            ++perguntas;
            return online;
        });
        Motor m;
        guardarVereditosAntigos(m.banco);
        qint64 agoraMs = 5000;
        m.mx->relogioMs = [&] { return agoraMs; };
        ContadoresValidacao c;
        auto site = [&](int i) {
            return m.mx->siteTemMX(QStringLiteral("p%1@").arg(i) + kGuardadoCom, c);
        };
        for (int i = 0; i < 200; ++i)
            QCOMPARE(site(i), 1);
        QCOMPARE(perguntas, 1);
        agoraMs += 999;
        QCOMPARE(site(1), 1);
        QCOMPARE(perguntas, 1);
        // The connection goes: noticed within a second, and then nothing is decided.
        online = false;
        agoraMs += 1;
        QCOMPARE(site(2), 2);
        QCOMPARE(perguntas, 2);
        online = true;
        agoraMs += 500;
        QCOMPARE(site(3), 2);
        QCOMPARE(perguntas, 2);
        agoraMs += 500;
        QCOMPARE(site(4), 1);
        QCOMPARE(perguntas, 3);
        QCOMPARE(c.valor(Contador::Bases), 202);
    }
};

QTEST_GUILESS_MAIN(TstMxSimultaneo)
#include "tst_mxsimultaneo.moc"
