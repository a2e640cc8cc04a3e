/*
 * Drives the e-mail validation window from the outside, as a user would, and checks its labels,
 * its messages and the grids of the list window. A fresh program folder, scripted message boxes
 * and a replaced event pump stand in for the real surroundings of a test. Validation runs inside
 * the click on "Iniciar validação", so a test acts in mid-run through a hook in that pump. The
 * usual order is: build the windows, load the filter lists, fill the main grid, queue the replies,
 * install the hook, click, then compare. Expected totals come from the generator that also makes
 * the test lists.
 */
#include "../servers/ServidorHttpFixture.h"
#include "JanelaModal.h"
#include "ListaTeste.h"
#include "ScriptedMessages.h"
#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Util.h"
#include "listeditor/ListGridModel.h"
#include "listeditor/TfrmGetColuna.h"
#include "listeditor/TfrmLista.h"
#include "net/CLNegHttp.h"
#include "shell/EspacoTrabalho.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "validation/TfrmTarvimel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Expected counts go through formatarContador, so a comparison with a label does not depend on how
// large numbers are written. A small value such as 49 comes out as plain digits, which is why some
// tests compare with a literal.
QString n(qint64 v)
{
    return formatarContador(v);
}

} // namespace

// QtTest calls the private slots in declaration order, with init() before and cleanup() after each
// test function, and again for each row of a data function. A slot ending in _data only fills the
// table for the slot of the same name, which then reads its row with QFETCH.
class TstTarvimel : public QObject {
    Q_OBJECT

private slots:
    // No window exists after init(): a test calls criar() itself, since some tests need the server
    // and most do not.
    void init();
    void cleanup();
    void tela();
    void linksSemColaboracao_data();
    void linksSemColaboracao();
    void linksDasOutrasJanelas();
    void ajudas_data();
    void ajudas();
    void editores_data();
    void editores();
    void validarLista120();
    void cancelarNaoDepoisSim();
    void segundaExecucaoComecaDoZero();
    void execucaoQueReescreveMarcaAListaEditada_data();
    void execucaoQueReescreveMarcaAListaEditada();
    void dicaAoFechar_data();
    void dicaAoFechar();
    void dicaFiltroLento();
    void fecharPelaBarraDuranteExecucao();
    void escComoOBotao();
    void escolhedorDeColuna_data();
    void escolhedorDeColuna();
    void lbSyncDuranteUpload();
    void quadroEmMassa();
    void quadroEmMassaMantemOsBotoes();
    void resultadosAjustadosEListaPrincipalDuranteARun();
    void responsivoCom100Mil();

private:
    void criar(bool comServidor = false);
    QLabel *rotulo(Contador c) const { return m_janela->rotulo(c); }
    // The pump the program installs, with a hook the test runs first.
    void bomba(std::function<void()> gancho);

    // The declaration order follows the dependencies: the window takes references to the data
    // module, the sync service and the list window, and the service takes references to the data
    // module and the HTTP client. C++ destroys members in reverse order, so users go before what
    // they use. Keep that order when adding a member.
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<ScriptedMessages> m_msgs;
    std::unique_ptr<ServidorHttpFixture> m_servidor;
    std::unique_ptr<TdtmPrincipal> m_dtm;
    std::unique_ptr<CLNegHttp> m_http;
    std::unique_ptr<ServicoSync> m_sync;
    std::unique_ptr<TfrmLista> m_lista;
    std::unique_ptr<TfrmTarvimel> m_janela;
};

void TstTarvimel::init()
{
    // The temporary folder becomes the program folder before anything else is built, so lists and
    // settings written by one test do not reach the next one. QTemporaryDir deletes the folder
    // when cleanup() resets the pointer.
    m_pasta = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pasta->isValid());
    definirPastaPrograma(m_pasta->path());
    m_msgs = std::make_unique<ScriptedMessages>();
    // Nothing here may reach a real DNS server.
    TdtmPrincipal::instalarEstadoInternet([] { return false; });
    // An empty hook leaves a pump that just processes events. Tests that need to act during a run
    // call bomba() again with their own hook, which replaces this one.
    bomba({});
}

// Takes things down in the reverse order of criar(), then undoes what init() installed. Resetting
// the window first matters because it holds references to the three objects below it. A reset on a
// pointer that was not filled, such as the server in most tests, does nothing.
void TstTarvimel::cleanup()
{
    m_janela.reset();
    m_lista.reset();
    m_sync.reset();
    m_http.reset();
    m_dtm.reset();
    m_servidor.reset();
    // The pump and the internet state are installed process-wide, so they outlive the objects of
    // one test. A hook also captures locals of the finished test function by reference, and must
    // not be called from here on.
    instalarBomba({});
    TdtmPrincipal::instalarEstadoInternet({});
    m_msgs.reset();
    definirPastaPrograma({});
    m_pasta.reset();
}

// Builds the objects from the bottom up, because each constructor takes references to ones already
// made. The validation window is left hidden, so a test can still set callbacks, switches and
// sharing before show().
void TstTarvimel::criar(bool comServidor)
{
    // The fixture's address goes into the installation settings before the HTTP client and the
    // sync service are created, so the setting is already in place whenever they look it up.
    if (comServidor) {
        m_servidor = std::make_unique<ServidorHttpFixture>();
        QVERIFY(m_servidor->rodando());
        AjustesInstalacao::definir(QStringLiteral("sync"), QStringLiteral("servidor"),
                                   m_servidor->base());
    }
    m_dtm = std::make_unique<TdtmPrincipal>();
    m_dtm->abrirBD();
    m_http = std::make_unique<CLNegHttp>();
    m_sync = std::make_unique<ServicoSync>(*m_dtm, *m_http);
    m_lista = std::make_unique<TfrmLista>();
    // The list window has to be on screen: in Qt a child of a hidden window reports isVisible() as
    // false, and the tests that look at the result grids during and after a run would then prove
    // nothing.
    m_lista->show();
    m_janela = std::make_unique<TfrmTarvimel>(*m_dtm, *m_sync, *m_lista);
}

// The hook is copied into the installed function, so it outlives the call, but what it captured by
// reference must still live while a run is going on. It is called on the same thread, from inside
// the validation loop, and may click buttons or press keys there.
void TstTarvimel::bomba(std::function<void()> gancho)
{
    // The hook runs before processEvents(), so it sees the labels as the validation loop left them
    // at that moment, before pending events are handled.
    instalarBomba([gancho] {
        if (gancho)
            gancho();
        QCoreApplication::processEvents();
    });
}

// Checks the window as it is first built, then once shown, then the links between its switches and
// the validation chain. No validation is run here.
void TstTarvimel::tela()
{
    criar();
    QCOMPARE(m_janela->windowTitle(), QStringLiteral("Filtros de validação"));
    QVERIFY(m_janela->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!m_janela->isVisible());
    QCOMPARE(m_janela->lbTitulo->text(), QStringLiteral("Validação de e-mails"));
    QCOMPARE(m_janela->btnValidar->text(), QStringLiteral("Iniciar validação"));
    QCOMPARE(m_janela->btnCancelar->text(), QStringLiteral("Fechar"));
    // Pairs of object name and exact caption. The comparison is literal, so the trailing blank in
    // "E-mails repetidos: " counts, and so does the missing colon in "Teste MX".
    const std::pair<const char *, QString> chaves[] = {
        {"ckbRepetidos", QStringLiteral("E-mails repetidos: ")},
        {"ckbSintaxe", QStringLiteral("Sintaxe inválida:")},
        {"ckbRegras", QStringLiteral("Regras personalizadas")},
        {"ckbArmadilhas", QStringLiteral("Armadilhas:")},
        {"ckbInternacional", QStringLiteral("E-mails de outros países:")},
        {"ckbEmpirico", QStringLiteral("Validação empírica:")},
        {"ckbNomesRaros", QStringLiteral("Nomes raros:")},
        {"ckbTesteMX", QStringLiteral("Teste MX")},
        {"ckbEmailsInvalidos", QStringLiteral("E-mails inexistentes / descadastramentos")},
    };
    for (const auto &[nome, texto] : chaves) {
        auto *ckb = m_janela->findChild<QCheckBox *>(QLatin1String(nome));
        QVERIFY2(ckb, nome);
        QCOMPARE(ckb->text(), texto);
        QVERIFY(ckb->isChecked());
    }
    // The duplicates switch is checked but disabled, so the user cannot turn that filter off.
    QVERIFY(!m_janela->ckbRepetidos->isEnabled());
    // Walks the enumeration by number from 0 to kQtdContadores - 1 and finds each label by the
    // name nomeRotulo() gives. A counter added without a label of that name fails here.
    for (int i = 0; i < kQtdContadores; ++i) {
        auto *lb = m_janela->findChild<QLabel *>(ContadoresValidacao::nomeRotulo(Contador(i)));
        QVERIFY(lb);
        QCOMPARE(lb->text(), QStringLiteral("0"));
    }
    // Captions are searched by text among the labels of the window, not by object name, so a label
    // may be renamed or moved in the layout without breaking the test.
    for (const char *legenda : {"Total de e-mails:", "E-mails processados:",
                                "E-mails inválidos detectados: ", "E-mails válidos (lista final):",
                                "Validado pelas bases acumuladas:", "Opções de validação:"}) {
        bool achou = false;
        for (QLabel *lb : m_janela->findChildren<QLabel *>())
            achou = achou || lb->text() == QString::fromUtf8(legenda);
        QVERIFY2(achou, legenda);
    }
    QCOMPARE(m_janela->lbSync->text(),
             QStringLiteral("Sincronizando domínios no banco de dados online"));

    m_janela->show();
    QVERIFY(m_janela->isVisible());
    // Checked after show() on purpose. While the window was hidden its children reported
    // themselves as not visible anyway, so the same check before it would pass for the wrong
    // reason.
    QVERIFY(!m_janela->lbSync->isVisible());
    // Windows that do not exist yet have no links.
    QVERIFY(!m_janela->lbConfigurarContas->isVisible());
    QVERIFY(!m_janela->lbAtualizarRetorno->isVisible());
    QVERIFY(!m_janela->btnMensagens->isVisible());
    QVERIFY(QDir(m_pasta->filePath(QStringLiteral("dados/listas"))).exists());

    // The switches are the chain's.
    m_janela->ckbSintaxe->setChecked(false);
    // The change reaches the chain at once, with no run or confirmation in between, and
    // setChecked() from code is enough to cause it.
    QVERIFY(!m_janela->chain().chaves.sintaxe);
    m_janela->ckbSintaxe->setChecked(true);
    QVERIFY(m_janela->chain().chaves.sintaxe);
    // These compare addresses, not contents: the chain must use the very data module and MX test
    // that the window works with, so that a change made through one is seen through the other.
    QVERIFY(m_janela->chain().baseNegativa == m_dtm.get());
    QVERIFY(m_janela->chain().testeMx == &m_janela->testeMx());
    QVERIFY(m_janela->chain().empirico);
    // The lists reach the chain once loaded.
    QVERIFY(!m_janela->listasExistem());
    QVERIFY(!m_janela->chain().gRegras);
    // Until carregarTodas() is called the chain's pointer to the custom rules is null. Most tests
    // that validate therefore load the lists right after criar().
    m_janela->listas().carregarTodas();
    QVERIFY(m_janela->listasExistem());
    QVERIFY(m_janela->chain().gRegras == &m_janela->listas().gRegras);
}

void TstTarvimel::linksSemColaboracao_data()
{
    QTest::addColumn<bool>("compartilha");
    QTest::newRow("sem colaboracao") << false;
    QTest::newRow("com colaboracao") << true;
}

void TstTarvimel::linksSemColaboracao()
{
    QFETCH(bool, compartilha);
    criar();
    // Sharing is set before show(), and the links must come out as its opposite: with sharing off
    // both labels are visible, with it on both are hidden.
    m_dtm->setCompartilha(compartilha);
    int aberturas = 0;
    m_janela->abrirColaboracao = [&] { ++aberturas; };
    m_janela->show();
    QCOMPARE(m_janela->lbColabora->text(), QStringLiteral("(sem colaboração) - alterar"));
    QCOMPARE(m_janela->lbColabora2->text(), QStringLiteral("(sem colaboração) - alterar"));
    QCOMPARE(m_janela->lbColabora->isVisible(), !compartilha);
    QCOMPARE(m_janela->lbColabora2->isVisible(), !compartilha);
    if (!compartilha) {
        // Clicks are sent only in the row where the labels are visible. Both labels lead to the
        // same callback, hence two openings.
        QTest::mouseClick(m_janela->lbColabora, Qt::LeftButton);
        QTest::mouseClick(m_janela->lbColabora2, Qt::LeftButton);
        QCOMPARE(aberturas, 2);
    }
}

void TstTarvimel::linksDasOutrasJanelas()
{
    criar();
    QStringList abertas;
    // The callbacks are assigned before show(), the counterpart of tela(), where none is assigned
    // and the same links stay hidden.
    m_janela->abrirContas = [&] { abertas << QStringLiteral("contas"); };
    m_janela->abrirMensagens = [&] { abertas << QStringLiteral("mensagens"); };
    m_janela->show();
    QCOMPARE(m_janela->lbConfigurarContas->text(), QStringLiteral("Configurar contas"));
    QCOMPARE(m_janela->lbAtualizarRetorno->text(), QStringLiteral("Atualizar dados de retorno"));
    QVERIFY(m_janela->lbConfigurarContas->isVisible());
    QVERIFY(m_janela->lbAtualizarRetorno->isVisible());
    QVERIFY(m_janela->btnMensagens->isVisible());
    QTest::mouseClick(m_janela->lbConfigurarContas, Qt::LeftButton);
    QTest::mouseClick(m_janela->lbAtualizarRetorno, Qt::LeftButton);
    m_janela->btnMensagens->click();
    // The link to update the return data and the messages button share one callback, so
    // "mensagens" is expected twice, after the single "contas".
    QCOMPARE(abertas, (QStringList{QStringLiteral("contas"), QStringLiteral("mensagens"),
                                   QStringLiteral("mensagens")}));
}

// An altura of 0 is the value expected for help texts shown without a height of their own. A row
// with an empty texto is checked for its title and a minimum length, not word for word.
void TstTarvimel::ajudas_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<int>("altura");
    QTest::addColumn<QString>("texto"); // the whole text, where it is fixed
    // In these strings "\\n" is a backslash followed by the letter n, two characters and not a
    // line break. The message is compared in that raw form, before it is laid out for display, and
    // a blank stands between the title and the first pair.
    QTest::newRow("repetidos")
        << QStringLiteral("btnAjudaRepetidos") << QStringLiteral("Remoção de e-mails repetidos")
        << 0
        << QStringLiteral("Remoção de e-mails repetidos \\n\\nEsse filtro é básico, mas também "
                          "essencial. Remove todos os e-mails repetidos contidos na sua lista");
    QTest::newRow("sintaxe") << QStringLiteral("btnAjudaSintaxe")
                             << QStringLiteral("Verificação de sintaxe") << 0 << QString();
    QTest::newRow("regras") << QStringLiteral("btnAjudaRegras")
                            << QStringLiteral("Regras personalizadas") << 400 << QString();
    QTest::newRow("armadilhas") << QStringLiteral("btnAjudaArmadilhas")
                                << QStringLiteral("Armadilhas (SPAM traps)") << 0 << QString();
    QTest::newRow("paises")
        << QStringLiteral("btnAjudaInternacional") << QStringLiteral("Filtro de países") << 350
        << QStringLiteral(
               "Filtro de países \\n\\nSe você atua apenas no mercado brasileiro, não tem sentido "
               "enviar mensagens para o Japão, Bulgária ou Israel, concorda?\\n\\n E-mails com "
               "extensão .com e .net não são bloqueados, pois são considerados "
               "internacionais\\n\\nEsse filtro é editável. Caso você queira permitir extensões de "
               "alguns países, basta eliminar da lista.");
    QTest::newRow("empirico") << QStringLiteral("btnAjudaEmpirico")
                              << QStringLiteral("Validação empírica") << 0 << QString();
    QTest::newRow("nomes raros") << QStringLiteral("btnAjudaNomesRaros")
                                 << QStringLiteral("Nomes raros") << 0 << QString();
    QTest::newRow("teste mx")
        << QStringLiteral("btnAjudaTesteMx") << QStringLiteral("Teste MX") << 450
        << QStringLiteral(
               "Teste MX \\n\\nEsse é o famoso e desejado teste de consulta MX. Ele identifica se "
               "um determinado domínio tem um servidor de e-mails habilitado.\\n\\nHá milhões de "
               "sites na Internet que são válidos, estão ativos, mas não tem um servidor de "
               "e-mail, ou seja, nenhum e-mail desse domínio será válido.\\n\\nO descarte desse "
               "tipo de e-mail, além de ter alto grau de segurança, costuma detectar um grande "
               "volume de e-mails falsos.\\n\\nQuanto mais você usar esse filtro, mas potente e "
               "rápido ele irá ficar ao longo do tempo, pois os domínios testados irão acumular "
               "localmente em seu computador. Fora isso, o servidor do Tarvimel também dá uma "
               "mãozinha, disponibilizando via atualização de definições uma base atualizada "
               "periodicamente com milhares de domínios testados, que irão se somar à lista que "
               "você mesmo valida em seu computador.");
    QTest::newRow("base negativa")
        << QStringLiteral("btnAjudaEmailsInvalidos") << QStringLiteral("Base negativa de e-mails")
        << 450
        << QStringLiteral(
               "Base negativa de e-mails \\n\\nProvavelmente o mais poderoso filtro do Tarvimel. "
               "Usando o módulo de checagem de e-mails, o Tarvimel pode ler as mensagens de erro "
               "retornadas por suas contas de e-mail e armazenar os endereços inválidos para uso "
               "nas próximas validações. \\n\\nSe a configuração de colaboração estiver ativada, "
               "esse filtro se potencializa enormemente, pois o Tarvimel irá usar também a base "
               "negativa online, alimentada por vários outros clientes, então a detecção de "
               "e-mails inválidos melhorará substancialmente");
    QTest::newRow("bases")
        << QStringLiteral("btnAjudaBases") << QStringLiteral("Validação pelo seu banco de dados")
        << 0
        << QStringLiteral("Validação pelo seu banco de dados \\n\\nMostra a quantidade de "
                          "validações que foram efetuadas a partir dos bancos de dados que estão "
                          "no seu computador.\\n\\nEsses bancos são atualizados a partir de testes "
                          "efetuados no seu próprio computador, ou por meio de download de bancos "
                          "de dados fornecidos pelo servidor do Tarvimel.\\n\\nQuanto mais você "
                          "usa o Tarvimel, mais suas bases de dados são otimizadas e isso melhora "
                          "constantemente a qualidade e velocidade das validações efetuadas.");
}

void TstTarvimel::ajudas()
{
    QFETCH(QString, botao);
    QFETCH(QString, titulo);
    QFETCH(int, altura);
    QFETCH(QString, texto);
    criar();
    m_janela->show();
    auto *b = m_janela->findChild<QToolButton *>(botao);
    QVERIFY(b);
    b->click();
    QCOMPARE(m_msgs->registros().size(), 1);
    // The reference points into the list kept by m_msgs, so it is good only while no further
    // message is recorded.
    const ScriptedMessages::Registro &r = m_msgs->registros().first();
    QCOMPARE(r.tipo, MsgAjuda);
    QCOMPARE(r.altura, altura);
    QVERIFY2(r.texto.startsWith(titulo + QStringLiteral(" \\n\\n")), qPrintable(r.texto));
    // Guards against a help text that is just a title. The separator takes 5 characters (a blank
    // and two raw \n pairs), so more than 20 extra characters means at least 16 of real text.
    QVERIFY(r.texto.size() > titulo.size() + 20);
    if (!texto.isEmpty())
        QCOMPARE(r.texto, texto);
}

void TstTarvimel::editores_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("titulo");
    // The list is carried as a plain int and cast back to QualLista in editores(), so both sides
    // must keep using the same enumeration.
    QTest::addColumn<int>("qual");
    QTest::newRow("regras") << QStringLiteral("btnEditarRegras")
                            << QStringLiteral("Regras personalizadas") << int(QualLista::Regras);
    QTest::newRow("paises") << QStringLiteral("btnEditarPaises")
                            << QStringLiteral("Domínios de outros países")
                            << int(QualLista::Paises);
    QTest::newRow("nomes raros") << QStringLiteral("btnEditarNomesRaros")
                                 << QStringLiteral("Lista de nomes raros")
                                 << int(QualLista::NomesRaros);
}

// Opens each list editor through its button, replaces the text, closes it and reads the list
// behind the window. Closing the dialog is what stores the text, and the entries come back sorted.
void TstTarvimel::editores()
{
    QFETCH(QString, botao);
    QFETCH(QString, titulo);
    QFETCH(int, qual);
    criar();
    m_janela->listas().carregarTodas();
    m_janela->show();
    QString tituloVisto;
    // Must be set up before the click below, because the click does not return until the modal
    // editor is closed. The handler does what the user would do while it is open and stores the
    // title for checking afterwards.
    quandoModalAbrir([&](QWidget *w) {
        tituloVisto = w->findChild<QLabel *>(QStringLiteral("lbTitle"))->text();
        w->findChild<QPlainTextEdit *>(QStringLiteral("mmoInput"))
            ->setPlainText(QStringLiteral("zzz\nyyy"));
        w->findChild<QPushButton *>(QStringLiteral("btnFechar"))->click();
    });
    m_janela->findChild<QToolButton *>(botao)->click();
    QCOMPARE(tituloVisto, titulo);
    // The text went in as zzz, yyy and is expected as yyy, zzz, so the comparison covers both the
    // saving and the ordering.
    QCOMPARE(m_janela->listas().lista(QualLista(qual)).entradas(),
             (QStringList{QStringLiteral("yyy"), QStringLiteral("zzz")}));
}

// The main end-to-end run: 120 generated rows, of which row 2 is rejected by the negative base and
// row 3 by a custom rule. It compares the state during the run, the counters, both result grids
// and the idle state afterwards.
void TstTarvimel::validarLista120()
{
    criar();
    // The rule file has to be on disk before carregarTodas(), which reads it. Written later, it
    // would leave row 3 valid and the expected totals off by one.
    gravarArquivoTexto(ListasFiltro::caminho(QualLista::Regras), {QStringLiteral("*.xyz")},
                       Codificacao::Ansi);
    m_janela->listas().carregarTodas();
    m_dtm->inserirEmailInvalido(QStringLiteral("pessoa2@empresa.com.br"), QString(), true, 0, 1,
                                QDate(2024, 1, 2), QString());
    ListGrid &principal = m_lista->editor().gridMain;
    lista(principal, 120);
    // Row 0 of the grid is the header, so index 3 is the third data row. Column 1 holds the
    // address, column 0 the name.
    principal.setCell(3, 1, QStringLiteral("pessoa3@empresa.xyz"));
    // The MX filter is switched off so that the totals depend on the list alone and not on domain
    // answers.
    m_janela->ckbTesteMX->setChecked(false);
    m_janela->show();
    m_msgs->limpar();

    struct Instante {
        QString processados, botao;
        bool validosVisiveis, invalidosVisiveis, validarHabilitado;
    };
    QList<Instante> instantes;
    // Takes one snapshot at each pump call. The values are copied out here and compared after the
    // click returns, since the window has gone back to its idle state by then.
    bomba([&] {
        instantes << Instante{rotulo(Contador::Processados)->text(), m_janela->btnCancelar->text(),
                              m_lista->gridValidos->isVisible(),
                              m_lista->gridInvalidos->isVisible(),
                              m_janela->btnValidar->isEnabled()};
    });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);

    // Messages were processed at the start and at rows 50 and 100, with the run's face on.
    QCOMPARE(instantes.size(), 3);
    // The pump is called on reaching row 50, before that row is counted, so the label still reads
    // 49; at row 100 it reads 99.
    QCOMPARE(instantes[1].processados, QStringLiteral("49"));
    QCOMPARE(instantes[2].processados, QStringLiteral("99"));
    for (const Instante &i : instantes) {
        QCOMPARE(i.botao, QStringLiteral("Cancelar"));
        QVERIFY(!i.validosVisiveis && !i.invalidosVisiveis && !i.validarHabilitado);
    }

    Esperado e = esperadoDe(120);
    e.validos -= 2; // row 2 is in the negative base, row 3 falls on a custom rule
    QCOMPARE(rotulo(Contador::TotalOriginal)->text(), n(120));
    QCOMPARE(rotulo(Contador::Processados)->text(), n(120));
    QCOMPARE(rotulo(Contador::TotalFinal)->text(), n(e.validos));
    // Rejected rows are the syntax errors, the repeats and the two planted ones, so this total and
    // TotalFinal add up to the 120 rows.
    QCOMPARE(rotulo(Contador::TotalInvalidos)->text(), n(e.sintaxe + e.repetidos + 2));
    QCOMPARE(rotulo(Contador::Repetidos)->text(), n(e.repetidos));
    QCOMPARE(rotulo(Contador::Sintaxe)->text(), n(e.sintaxe));
    QCOMPARE(rotulo(Contador::Regras)->text(), n(1));
    QCOMPARE(rotulo(Contador::EmailsInvalidos)->text(), n(1));
    QCOMPARE(rotulo(Contador::Bases)->text(), n(2));
    QCOMPARE(rotulo(Contador::TesteMx)->text(), n(0));

    const EditorLista &ed = m_lista->editor();
    QCOMPARE(ed.gridValidos.rowCount(), e.validos + 1);
    QCOMPARE(ed.gridValidos.row(0),
             (QStringList{QStringLiteral("nome"), QStringLiteral("contato")}));
    QCOMPARE(ed.gridValidos.row(1),
             (QStringList{QStringLiteral("Nome 1"), QStringLiteral("pessoa1@empresa.com.br")}));
    // Repeated addresses are counted as invalid but not listed here: the grid holds the syntax
    // errors, the two planted rows and the header. The valid grid keeps the source columns, while
    // this one has address and reason.
    QCOMPARE(ed.gridInvalidos.rowCount(), e.sintaxe + 2 + 1);
    QCOMPARE(ed.gridInvalidos.row(1),
             (QStringList{QStringLiteral("pessoa2@empresa.com.br"),
                          QStringLiteral("Base negativa: e-mail inexistente")}));
    QCOMPARE(ed.gridInvalidos.row(2), (QStringList{QStringLiteral("pessoa3@empresa.xyz"),
                                                   QStringLiteral("Regra personalizada (*.xyz)")}));
    QCOMPARE(ed.gridInvalidos.row(3), (QStringList{QStringLiteral("pessoa10@@empresa.com.br"),
                                                   QStringLiteral("Erro de sintaxe")}));
    // The views show every result.
    QCOMPARE(m_lista->gridValidos->model()->rowCount(), e.validos);
    // The models behind the views leave out the header row that the grids store, hence no + 1
    // here.
    QCOMPARE(m_lista->gridInvalidos->model()->rowCount(), e.sintaxe + 2);

    // The end: the "Válidos" page, the idle face.
    QCOMPARE(m_msgs->textos(MsgInformacao),
             QStringList{QStringLiteral("Processamento finalizado")});
    QVERIFY(m_msgs->textos(MsgErro).isEmpty());
    QCOMPARE(m_lista->pgcDados->currentIndex(), int(EditorLista::Validos));
    QCOMPARE(m_lista->editor().paginaAtiva(), int(EditorLista::Validos));
    QCOMPARE(m_janela->btnCancelar->text(), QStringLiteral("Fechar"));
    QVERIFY(m_janela->btnValidar->isEnabled());
    QVERIFY(m_lista->gridValidos->isVisible());
    QCOMPARE(m_janela->ProgressBar1->value(), 0);
    // The value goes back to 0 but the maximum stays as the run set it: 120 data rows plus one.
    QCOMPARE(m_janela->ProgressBar1->maximum(), 121);
    QVERIFY(!m_janela->rodando());
}

// Two answers are queued and used in order, No for the first question and Yes for the second, to
// show that a refused cancellation leaves no trace and an accepted one stops the run with its
// partial results kept.
void TstTarvimel::cancelarNaoDepoisSim()
{
    criar();
    m_janela->listas().carregarTodas();
    lista(m_lista->editor().gridMain, 120);
    m_janela->ckbTesteMX->setChecked(false);
    m_janela->show();
    m_msgs->limpar();
    m_msgs->responder(mrNo);
    m_msgs->responder(mrYes);
    bomba([&] {
        const QString p = rotulo(Contador::Processados)->text();
        // The label text tells the hook which pump it is in. The click is handled at once, nested
        // inside the running validation, and the question it raises takes the next queued reply.
        if (p == QStringLiteral("49") || p == QStringLiteral("99"))
            QTest::mouseClick(m_janela->btnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);

    // No let the run go on past row 50; Yes stopped it at row 101.
    QCOMPARE(m_msgs->textos(MsgPergunta),
             (QStringList{QStringLiteral("Quer cancelar a validação?"),
                          QStringLiteral("Quer cancelar a validação?")}));
    QCOMPARE(m_msgs->textos(MsgInformacao),
             (QStringList{QStringLiteral("A validação foi cancelada"),
                          QStringLiteral("Processamento finalizado")}));
    // Yes was answered while the label read 99. Row 100 was still finished, so 100 rows are
    // counted, while the original total stays at 120.
    QCOMPARE(rotulo(Contador::Processados)->text(), n(100));
    QCOMPARE(rotulo(Contador::TotalOriginal)->text(), n(120));
    // The first 100 rows of the 120-row list are expected to count exactly like a list of 100, so
    // the generator must not let the length change the rows before the cut.
    const Esperado e = esperadoDe(100);
    QCOMPARE(rotulo(Contador::TotalFinal)->text(), n(e.validos));
    // The partial results are on the "Válidos" page.
    QCOMPARE(m_lista->editor().gridValidos.rowCount(), e.validos + 1);
    QCOMPARE(m_lista->pgcDados->currentIndex(), int(EditorLista::Validos));
    QCOMPARE(m_janela->btnCancelar->text(), QStringLiteral("Fechar"));
    QVERIFY(m_janela->isVisible());

    // The next run is not cancelled by what went before.
    bomba({});
    m_msgs->limpar();
    // The partial results are still in the grids, so starting again asks before replacing them,
    // and this reply lets it go on.
    m_msgs->responder(mrYes);
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    QCOMPARE(rotulo(Contador::Processados)->text(), n(120));
    QCOMPARE(m_msgs->textos(MsgInformacao),
             QStringList{QStringLiteral("Processamento finalizado")});
}

// Runs the same list several times. The memory of addresses already seen must be emptied between
// runs; otherwise every valid address would count as a repeat the second time.
void TstTarvimel::segundaExecucaoComecaDoZero()
{
    criar();
    m_janela->listas().carregarTodas();
    lista(m_lista->editor().gridMain, 40);
    const Esperado e = esperadoDe(40);
    m_janela->ckbTesteMX->setChecked(false);
    m_janela->show();
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    const EditorLista &ed = m_lista->editor();
    QCOMPARE(ed.gridValidos.rowCount(), e.validos + 1);

    // The results are there: a new run asks before it replaces them; No keeps them.
    m_msgs->limpar();
    m_msgs->responder(mrNo);
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    QCOMPARE(m_msgs->textos(MsgPergunta), QStringList{EspacoTrabalho::perguntaNovaValidacao()});
    // After No, no final message may appear, which shows that the run did not start at all rather
    // than start and stop.
    QVERIFY(m_msgs->textos(MsgInformacao).isEmpty());
    QCOMPARE(ed.gridValidos.rowCount(), e.validos + 1);

    // Yes: the second run counts as the first did, nothing taken for a repeat of it.
    m_msgs->responder(mrYes);
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    QCOMPARE(rotulo(Contador::Processados)->text(), n(40));
    QCOMPARE(rotulo(Contador::Repetidos)->text(), n(e.repetidos));
    QCOMPARE(rotulo(Contador::TotalFinal)->text(), n(e.validos));
    QCOMPARE(ed.gridValidos.rowCount(), e.validos + 1);
    QCOMPARE(ed.gridInvalidos.rowCount(), e.sintaxe + 1);

    // Closed and shown again, likewise.
    m_janela->btnCancelar->click();
    QVERIFY(!m_janela->isVisible());
    m_janela->show();
    // Closing the window cleared its counters but not the result grids, so the question needs an
    // answer again.
    m_msgs->responder(mrYes);
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    QCOMPARE(rotulo(Contador::Repetidos)->text(), n(e.repetidos));
}

void TstTarvimel::execucaoQueReescreveMarcaAListaEditada_data()
{
    QTest::addColumn<QByteArray>("arquivo");
    QTest::addColumn<QString>("salvo");
    // Blanks around the address and capital letters are what the run normalizes. The first file
    // therefore ends up changed in memory, while the second is already in the final form and must
    // still count as saved.
    QTest::newRow("enderecos reescritos")
        << QByteArray("email\n Ana@Comx.Test \nbia@comx.test\n") << QStringLiteral("Não");
    QTest::newRow("enderecos ja normais")
        << QByteArray("email\nana@comx.test\nbia@comx.test\n") << QStringLiteral("Sim");
}

void TstTarvimel::execucaoQueReescreveMarcaAListaEditada()
{
    QFETCH(QByteArray, arquivo);
    QFETCH(QString, salvo);
    criar();
    m_janela->listas().carregarTodas();
    m_janela->ckbTesteMX->setChecked(false);
    const QString caminho = QDir(m_pasta->path()).filePath(QStringLiteral("lista.csv"));
    QFile f(caminho);
    // Comparing the number of bytes written with the size of the data makes a short write fail
    // here, and not later as a puzzling validation result.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(arquivo) == arquivo.size());
    f.close();
    EditorLista &ed = m_lista->editor();
    QVERIFY(ed.abrirArquivos({caminho}));
    // The starting point for both rows: a list just opened counts as saved, so a "Não" at the end
    // can only come from the run.
    QVERIFY(ed.estaSalvo(EditorLista::Principal));
    m_janela->show();
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    QCOMPARE(ed.gridMain.cell(1, 0), QStringLiteral("ana@comx.test"));
    // The run ends on the "Válidos" page. Going back to the main page makes the label speak of the
    // edited list.
    m_lista->pgcDados->setCurrentIndex(EditorLista::Principal);
    QCOMPARE(m_lista->lbSalvo->text(), salvo);
}

void TstTarvimel::dicaAoFechar_data()
{
    QTest::addColumn<bool>("rodou");
    QTest::addColumn<bool>("silenciada");
    QTest::newRow("antes de rodar") << false << false;
    QTest::newRow("depois de rodar") << true << false;
    QTest::newRow("depois de rodar, silenciada") << true << true;
}

// The tip on closing needs two things: a run since the window opened, and no earlier request to
// silence it. The three rows cover neither run nor silence, run alone, and run with silence.
void TstTarvimel::dicaAoFechar()
{
    QFETCH(bool, rodou);
    QFETCH(bool, silenciada);
    criar();
    m_janela->listas().carregarTodas();
    lista(m_lista->editor().gridMain, 5);
    m_janela->ckbTesteMX->setChecked(false);
    if (silenciada)
        ArquivoDicas::gravar(QStringLiteral("160421"), true);
    m_janela->show();
    if (rodou)
        QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    // Makes sure the row starts from the state it claims: 5 rows processed after a run, 0 without
    // one.
    QVERIFY(rotulo(Contador::Processados)->text() == n(rodou ? 5 : 0));
    m_msgs->limpar();
    QTest::mouseClick(m_janela->btnCancelar, Qt::LeftButton);

    QVERIFY(!m_janela->isVisible());
    if (rodou && !silenciada) {
        QCOMPARE(m_msgs->registros().size(), 1);
        const ScriptedMessages::Registro &r = m_msgs->registros().first();
        QCOMPARE(r.tipId, QStringLiteral("160421"));
        QCOMPARE(r.altura, 350);
        QVERIFY(r.texto.contains(QStringLiteral("\"Válidos\"")));
        QVERIFY(r.texto.contains(QStringLiteral("\"Inválidos\"")));
        QVERIFY(r.texto.contains(QStringLiteral("\"Principal\"")));
        // Two raw separators mean the tip has three paragraphs.
        QCOMPARE(r.texto.count(QStringLiteral("\\n\\n")), 2);
    } else {
        QVERIFY(m_msgs->registros().isEmpty());
    }
    // Closing resets the counters and frees the duplicate memory.
    QCOMPARE(rotulo(Contador::Processados)->text(), QStringLiteral("0"));
    // The counters and the memory of seen addresses are checked in all three rows, as clearing
    // them must not depend on whether the tip was shown.
    QCOMPARE(m_janela->chain().gProcessados().tamanho(), 0);
}

// The switches start checked, so the first click() unchecks and the second checks again. Unlike
// setChecked(), click() also emits clicked(), just as a user's click does.
void TstTarvimel::dicaFiltroLento()
{
    criar();
    m_janela->show();
    // Unchecking shows nothing; checking shows the shared tip.
    m_janela->ckbTesteMX->click();
    QVERIFY(m_msgs->registros().isEmpty());
    m_janela->ckbTesteMX->click();
    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().first().tipId, QStringLiteral("260320213"));
    QCOMPARE(m_msgs->registros().first().altura, 250);
    QCOMPARE(m_msgs->registros().first().texto,
             QStringLiteral("Esse filtro vai ficando mais rápido na medida em que você vai usando "
                            "ele. No começo, sem ter uma base extensa de domínios analisados, a "
                            "checagem pode ficar bem mais lenta"));

    // The negative-base switch shows the tip with the same identifier. One message from the MX
    // switch and one from here make 2; unchecking adds none.
    m_janela->ckbEmailsInvalidos->click();
    m_janela->ckbEmailsInvalidos->click();
    QCOMPARE(m_msgs->registros().size(), 2);
    QCOMPARE(m_msgs->registros().last().tipId, QStringLiteral("260320213"));

    // Silenced from the negative-base switch, it is silenced for the MX switch too.
    ArquivoDicas::gravar(QStringLiteral("260320213"), true);
    m_msgs->limpar();
    m_janela->ckbTesteMX->click();
    m_janela->ckbTesteMX->click();
    QVERIFY(m_msgs->registros().isEmpty());
}

// Closing the window during a run is a deferred request: the window refuses to close at once, the
// run is cancelled without a question, and the window closes after the loop has ended. Closing
// immediately would take the window away from under its own running validation.
void TstTarvimel::fecharPelaBarraDuranteExecucao()
{
    criar();
    m_janela->listas().carregarTodas();
    lista(m_lista->editor().gridMain, 120);
    m_janela->ckbTesteMX->setChecked(false);
    m_janela->show();
    m_msgs->limpar();
    // Has to be recorded inside the hook, right after close() returns; when the click returns, the
    // run is over and the window is hidden.
    bool rodandoDepoisDoPedido = false;
    bomba([&] {
        if (rotulo(Contador::Processados)->text() == QStringLiteral("49")) {
            m_janela->close();
            rodandoDepoisDoPedido = m_janela->rodando() && m_janela->isVisible();
        }
    });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);

    // The run ended at the next row, then the window closed.
    QVERIFY(rodandoDepoisDoPedido);
    QVERIFY(!m_janela->rodando());
    QVERIFY(!m_janela->isVisible());
    QCOMPARE(m_msgs->textos(MsgInformacao),
             (QStringList{QStringLiteral("A validação foi cancelada"),
                          QStringLiteral("Processamento finalizado")}));
    QVERIFY(m_msgs->textos(MsgPergunta).isEmpty());
    // The request came while the label read 49, and row 50 was still finished, so the results are
    // those of a 50-row list plus the header row.
    QCOMPARE(m_lista->editor().gridValidos.rowCount(), esperadoDe(50).validos + 1);
    // The count reads 0, and not 50, because closing the window has reset the counters.
    QCOMPARE(rotulo(Contador::Processados)->text(), QStringLiteral("0"));
    QCOMPARE(m_janela->chain().gProcessados().tamanho(), 0);
    QCOMPARE(m_janela->btnCancelar->text(), QStringLiteral("Fechar"));
    QVERIFY(m_janela->btnValidar->isEnabled());
}

// Esc follows the lower button in both of its roles: during a run it asks whether to cancel, and
// when idle it closes the window and shows the closing tip.
void TstTarvimel::escComoOBotao()
{
    criar();
    m_janela->listas().carregarTodas();
    lista(m_lista->editor().gridMain, 120);
    m_janela->ckbTesteMX->setChecked(false);
    m_janela->show();
    m_msgs->limpar();
    m_msgs->responder(mrNo);
    bomba([&] {
        if (rotulo(Contador::Processados)->text() == QStringLiteral("49"))
            QTest::keyClick(m_janela.get(), Qt::Key_Escape);
    });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    // During a run Esc asks, like "Cancelar"; No lets the run finish.
    QCOMPARE(m_msgs->textos(MsgPergunta),
             QStringList{QStringLiteral("Quer cancelar a validação?")});
    QCOMPARE(rotulo(Contador::Processados)->text(), n(120));
    QVERIFY(m_janela->isVisible());

    // Idle, it closes like "Fechar".
    bomba({});
    // Clears the messages of the run, so that the single record expected below is the closing tip.
    m_msgs->limpar();
    QTest::keyClick(m_janela.get(), Qt::Key_Escape);
    QVERIFY(!m_janela->isVisible());
    QCOMPARE(m_msgs->registros().size(), 1);
    QCOMPARE(m_msgs->registros().first().tipId, QStringLiteral("160421"));
}

// The entrada column is an index in the combo box, where 0 is the prompt and 2 the second column
// of the list. The last row picks a good column but leaves by "Cancelar", so the choice must be
// ignored.
void TstTarvimel::escolhedorDeColuna_data()
{
    QTest::addColumn<int>("entrada");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("validos");
    QTest::newRow("segunda coluna") << 2 << true << 2;
    QTest::newRow("primeira entrada") << 0 << true << 0;
    QTest::newRow("cancelar") << 2 << false << 0;
}

void TstTarvimel::escolhedorDeColuna()
{
    QFETCH(int, entrada);
    QFETCH(bool, ok);
    QFETCH(int, validos);
    criar();
    m_janela->listas().carregarTodas();
    ListGrid &g = m_lista->editor().gridMain;
    g.setColCount(2);
    g.setRowCount(3);
    g.setRow(0, {QStringLiteral("nome"), QStringLiteral("contato")});
    // The first data row has no proper address, which is what makes the run ask for the column.
    // Its text also appears in brackets in the combo box as a sample.
    g.setRow(1, {QStringLiteral("Ana"), QStringLiteral("ana arroba x.com")});
    g.setRow(2, {QStringLiteral("Bia"), QStringLiteral("bia@x.com")});
    m_janela->ckbTesteMX->setChecked(false);
    // With syntax, empirical and MX checks off, the malformed address passes as well. That gives 2
    // valid rows once the right column is chosen, so the result depends on the column alone.
    m_janela->ckbSintaxe->setChecked(false);
    m_janela->ckbEmpirico->setChecked(false);
    m_janela->show();
    m_msgs->limpar();

    QString titulo, rotuloVisto;
    QStringList entradas;
    quandoModalAbrir([&](QWidget *w) {
        titulo = w->windowTitle();
        rotuloVisto = w->findChild<QLabel *>(QStringLiteral("lbColuna"))->text();
        auto *cmb = w->findChild<QComboBox *>(QStringLiteral("cmbColunas"));
        for (int i = 0; i < cmb->count(); ++i)
            entradas << cmb->itemText(i);
        // The dialog opens on the prompt, so accepting it untouched equals choosing no column.
        QCOMPARE(cmb->currentIndex(), 0);
        cmb->setCurrentIndex(entrada);
        w->findChild<QPushButton *>(ok ? QStringLiteral("btnOk") : QStringLiteral("btnCancelar"))
            ->click();
    });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);

    QCOMPARE(titulo, QStringLiteral("Selecionar uma coluna"));
    QCOMPARE(rotuloVisto, QStringLiteral("Selecione a coluna que contém os e-mails:"));
    QCOMPARE(entradas,
             (QStringList{QStringLiteral("Selecione uma coluna"), QStringLiteral("nome  [Ana]"),
                          QStringLiteral("contato  [ana arroba x.com]")}));
    QCOMPARE(rotulo(Contador::TotalFinal)->text(), n(validos));
    // Both rows count as processed even when no column was chosen; they just yield no valid
    // address. The missing column is reported as a single error, not once per row.
    QCOMPARE(rotulo(Contador::Processados)->text(), n(2));
    if (validos == 0)
        QCOMPARE(m_msgs->textos(MsgErro),
                 QStringList{QStringLiteral("A coluna de e-mails não foi identificada")});
    else
        QVERIFY(m_msgs->textos(MsgErro).isEmpty());
    QCOMPARE(m_msgs->textos(MsgInformacao).last(), QStringLiteral("Processamento finalizado"));
}

// Runs against the local HTTP fixture with sharing on, so that validating new domains fills a
// batch that is sent while the run goes on. The sync label must show during that upload and vanish
// after it.
void TstTarvimel::lbSyncDuranteUpload()
{
    criar(true);
    m_janela->listas().carregarTodas();
    m_dtm->setCompartilha(true);
    m_dtm->gSyncCheck = true;
    // The DNS answers from here: every domain has a mail exchanger.
    TdtmPrincipal::instalarEstadoInternet([] { return true; });
    // Replacing the lookup keeps DNS out of the test and records which domains were asked for.
    // Each of the 60 addresses has its own domain, so 60 lookups are expected.
    QStringList consultados;
    m_janela->testeMx().consultaDns = [&](const QString &dominio) {
        consultados << dominio;
        return ResultadoMx::Tem;
    };
    ListGrid &g = m_lista->editor().gridMain;
    g.setColCount(1);
    g.setRowCount(61);
    g.setCell(0, 0, QStringLiteral("email"));
    for (int i = 1; i <= 60; ++i)
        g.setCell(i, 0, QStringLiteral("contato@empresa%1.com.br").arg(i));
    m_janela->show();
    m_msgs->limpar();
    QList<bool> visivel;
    // Samples the label at every pump. The upload is over when the click returns, so its visible
    // phase can be seen only from here.
    bomba([&] { visivel << m_janela->lbSync->isVisible(); });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);

    QCOMPARE(consultados.size(), 60);
    QCOMPARE(m_servidor->pedidosDaAcao(2).size(), 1);
    QVERIFY(m_dtm->gPodeSincronizar);
    const auto envios = m_servidor->pedidosDaAcao(1);
    QCOMPARE(envios.size(), 1);
    // The batch goes out at 50 domains, with one semicolon for each. Of the 60 domains found, the
    // other 10 stay queued in gSyncValidos for a later batch.
    QCOMPARE(envios.first().campo(QStringLiteral("dados")).count(u';'), 50);
    QCOMPARE(m_janela->testeMx().gSyncValidos.size(), 10);
    // The label showed while the batch went up, and went away after.
    QVERIFY(visivel.contains(true));
    QVERIFY(!visivel.last());
    QVERIFY(!m_janela->lbSync->isVisible());
    QCOMPARE(rotulo(Contador::TotalFinal)->text(), n(60));
}

// Turns the window into a display board for a bulk run: the total is unknown, the start button is
// disabled and the progress bar hidden, while the closing button stays usable. Showing the window
// again after closing must restore its normal state.
void TstTarvimel::quadroEmMassa()
{
    criar();
    m_janela->listas().carregarTodas();
    m_janela->prepararQuadroEmMassa();
    QVERIFY(m_janela->isVisible());
    QCOMPARE(rotulo(Contador::TotalOriginal)->text(), QStringLiteral("indefinido"));
    QVERIFY(!m_janela->btnValidar->isEnabled());
    QVERIFY(!m_janela->ProgressBar1->isVisible());
    QVERIFY(m_janela->btnCancelar->isEnabled());

    // The bulk run's counters show on the board.
    QString motivo, valido;
    // The chain is called directly, without the window's own run. The second call with the same
    // address is the repeat, so one address counts as valid and one as repeated, and the labels
    // follow.
    m_janela->chain().validarEmail(QStringLiteral("ana@empresa.com.br"), motivo, valido);
    m_janela->chain().validarEmail(QStringLiteral("ana@empresa.com.br"), motivo, valido);
    QCOMPARE(motivo, QStringLiteral("E-mail repetido"));
    QCOMPARE(rotulo(Contador::TotalFinal)->text(), n(1));
    QCOMPARE(rotulo(Contador::Repetidos)->text(), n(1));
    QCOMPARE(rotulo(Contador::TotalOriginal)->text(), QStringLiteral("indefinido"));

    // Closing gives the window back its own face.
    m_janela->btnCancelar->click();
    QVERIFY(!m_janela->isVisible());
    // A bulk run does not lead to the closing tip, even though the counters have moved.
    QVERIFY(m_msgs->textos(MsgDica).isEmpty());
    m_janela->show();
    QVERIFY(m_janela->btnValidar->isEnabled());
    QVERIFY(m_janela->ProgressBar1->isVisible());
    QCOMPARE(rotulo(Contador::TotalOriginal)->text(), QStringLiteral("0"));
}

void TstTarvimel::quadroEmMassaMantemOsBotoes()
{
    criar();
    m_janela->show();
    // Sizes are read only after the window is exposed, when the layout has given the buttons their
    // real geometry.
    QVERIFY(QTest::qWaitForWindowExposed(m_janela.get()));
    const QRect validar = m_janela->btnValidar->geometry();
    const QRect cancelar = m_janela->btnCancelar->geometry();
    m_janela->prepararQuadroEmMassa();
    // Hiding the bar only posts a layout request. Delivering it here forces the new layout before
    // the sizes are compared; without it the old sizes would still be there and the check would
    // pass too easily.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY(!m_janela->ProgressBar1->isVisible());
    // The hidden bar keeps its place: the two buttons neither grow nor move.
    QCOMPARE(m_janela->btnValidar->size(), validar.size());
    QCOMPARE(m_janela->btnCancelar->size(), cancelar.size());
}

void TstTarvimel::resultadosAjustadosEListaPrincipalDuranteARun()
{
    criar();
    m_janela->listas().carregarTodas();
    m_janela->ckbTesteMX->setChecked(false);
    ListGrid &principal = m_lista->editor().gridMain;
    lista(principal, 60);
    // Two @ signs send this long address to the invalid grid, where its width tests the column
    // adjustment at the end.
    const QString longoInvalido = QStringLiteral("maria.aparecida.santos@@empresa.com.br");
    principal.setCell(3, 1, longoInvalido);
    // The user is on the valid page of an earlier run.
    m_lista->pgcDados->setCurrentIndex(EditorLista::Validos);
    m_janela->show();

    // The value -1 marks that nothing has been recorded yet. The hook keeps what it sees at its
    // first call, so the check concerns the start of the run.
    int pagina = -1;
    QString itens;
    bomba([&] {
        if (pagina >= 0)
            return;
        pagina = m_lista->pgcDados->currentIndex();
        itens = m_lista->lbItens->text();
    });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);
    // During the run the editor shows the list being validated, with its count.
    QCOMPARE(pagina, int(EditorLista::Principal));
    QCOMPARE(itens, n(60));

    // At the end every column of both result grids is as wide as its widest text.
    const QFontMetrics fm = m_lista->gridMain->fontMetrics();
    for (QTableView *v : {m_lista->gridValidos, m_lista->gridInvalidos}) {
        // The cast relies on both result views having a ListGridModel as their model. A proxy
        // model placed in between would make it invalid.
        const ListGrid &g = static_cast<ListGridModel *>(v->model())->grid();
        QVERIFY(g.rowCount() > 2);
        for (int c = 0; c < g.colCount(); ++c) {
            // Row 0 is included, so the header text counts towards the widest text too.
            int maior = 0;
            for (int r = 0; r < g.rowCount(); ++r)
                maior = std::max(maior, fm.horizontalAdvance(g.cell(r, c)));
            // The requirement stops at 400 pixels: a text of 180 needs a column of at least 180,
            // while one of 520 needs just 400.
            QVERIFY2(v->horizontalHeader()->sectionSize(c) >= std::min(maior, 400),
                     qPrintable(v->objectName() + u' ' + g.title(c)));
        }
    }
    QVERIFY(m_lista->gridInvalidos->horizontalHeader()->sectionSize(0) >=
            fm.horizontalAdvance(longoInvalido));
    QCOMPARE(m_lista->pgcDados->currentIndex(), int(EditorLista::Validos));
}

// Validates a large list and cancels it late, to show that the window goes on handling events and
// refreshing its counters throughout. The measure is the number of pump calls, not elapsed time,
// so the result does not depend on the speed of the machine.
void TstTarvimel::responsivoCom100Mil()
{
    const int linhas = 100000;
    criar();
    m_janela->listas().carregarTodas();
    lista(m_lista->editor().gridMain, linhas);
    m_janela->ckbTesteMX->setChecked(false);
    m_janela->show();
    m_msgs->limpar();
    m_msgs->responder(mrYes);
    int bombeios = 0;
    QStringList vistos;
    bomba([&] {
        ++bombeios;
        // Every 20th pump, what the counters read, so a stale label would show.
        if (bombeios % 20 == 2)
            vistos << rotulo(Contador::Processados)->text();
        // Pump 1 is the one at the start, and pump k after it falls on row (k - 1) * 50. Pump 1501
        // is therefore row 75,000.
        if (bombeios == 1501)
            QTest::mouseClick(m_janela->btnCancelar, Qt::LeftButton);
    });
    QTest::mouseClick(m_janela->btnValidar, Qt::LeftButton);

    // One pump at the start, then one every 50 rows up to row 75,000, where "Cancelar" answered.
    QCOMPARE(bombeios, 1501);
    QCOMPARE(vistos.first(), n(49));
    // Samples are taken at pumps 2, 22, 42 and so on, the last being 1482. That is row 1481 * 50 =
    // 74,050, where the label still reads 74,049.
    QCOMPARE(vistos.last(), n(1481 * 50 - 1));
    QCOMPARE(m_msgs->textos(MsgPergunta),
             QStringList{QStringLiteral("Quer cancelar a validação?")});
    // As in the shorter runs, the row in progress is finished after the answer: the label read
    // 74,999 at the click and ends at 75,000.
    QCOMPARE(rotulo(Contador::Processados)->text(), n(75000));
    QCOMPARE(rotulo(Contador::TotalOriginal)->text(), n(linhas));
    // Every row taken was decided and shows in the results.
    const int validos = m_lista->gridValidos->model()->rowCount();
    QCOMPARE(rotulo(Contador::TotalFinal)->text(), n(validos));
    // Reads the number from the chain and not from the label. Repeats are part of this total
    // although the invalid grid does not list them, so it must be derived from the valid rows and
    // not from that grid.
    QCOMPARE(m_janela->chain().contadores.valor(Contador::TotalInvalidos), 75000 - validos);
    // Keeps the equalities above meaningful: a run that rejected almost everything could still add
    // up to 75,000.
    QVERIFY(validos > 50000);
}

QTEST_MAIN(TstTarvimel)
#include "tst_tarvimel.moc"
