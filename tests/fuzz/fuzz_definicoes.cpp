// The definitions update against any online files: the rows offered are exactly those whose
// online date is later than the local one (the check stops at a date that is no date), and an
// update either merges every downloaded entry into its list, saved so that it reads back the
// same, or says why it could not.
//
// Input, separated by lines "--": the online "definitions.txt", the four filter files
// (traps, countries, rare names, ignored domains), the answers to actions 6 and 10, and the
// local "definitions.txt".

#include "Fuzz.h"
#include "Respostas.h"
#include "ServicosFuzz.h"

#include "base/AjustesInstalacao.h"
#include "base/Ambiente.h"
#include "base/ArquivoTexto.h"
#include "base/Erro.h"
#include "base/Util.h"
#include "net/CLNegHttp.h"
#include "storage/TdtmPrincipal.h"
#include "sync/ServicoSync.h"
#include "tools/Definicoes.h"

#include <QDir>
#include <QFile>
#include <memory>
#include <optional>

namespace {

class RetornoMudo final : public RetornoAtualizacao {
public:
    void linhaProgresso(const QString &) override {}
    void zerarBarras() override {}
    void inicioTransferencia() override {}
    void transferencia(qint64, qint64) override {}
    void maximoLinhas(qsizetype) override {}
    void avancarLinhas(qsizetype) override {}
    void estadoMudou() override {}
};

const LinhaDefinicao kFiltros[] = {LinhaDefinicao::Armadilhas, LinhaDefinicao::Paises,
                                   LinhaDefinicao::NomesRaros, LinhaDefinicao::SitesIgnorados};


// The markers the check must show, and whether it gets to the end.
QMap<LinhaDefinicao, QDate> marcadoresEsperados(const QStringList &online,
                                                const QStringList &locais,
                                                const QByteArray &datasMx,
                                                const QByteArray &dataEmails, bool &terminou)
{
    QMap<LinhaDefinicao, QDate> r;
    terminou = false;
    const auto marcar = [&](LinhaDefinicao linha, const QDate &data) {
        if (ArquivoDefinicoes::data(locais, Definicoes::chave(linha)) < data)
            r.insert(linha, data);
    };
    try {
        for (LinhaDefinicao linha : kFiltros)
            marcar(linha,
                   textoParaData(ArquivoDefinicoes::valor(online, Definicoes::chave(linha))));
        QDate validos, invalidos;
        try {
            const QStringList datas = fuzz::linhas(fuzz::aparar(datasMx));
            validos = textoParaData(ArquivoDefinicoes::valor(datas, QStringLiteral("mx_validos")));
            invalidos =
                textoParaData(ArquivoDefinicoes::valor(datas, QStringLiteral("mx_invalidos")));
        } catch (const ErroTarvimel &) {
            validos = invalidos = hoje();
        }
        marcar(LinhaDefinicao::MxValidos, validos);
        marcar(LinhaDefinicao::MxInvalidos, invalidos);
        marcar(LinhaDefinicao::EmailsInvalidos,
               textoParaData(QString::fromUtf8(fuzz::aparar(dataEmails))));
        terminou = true;
    } catch (const ErroTarvimel &) {
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho)
{
    fuzz::preparar();
    static fuzz::ServicosFuzz s{
        {QStringLiteral("atualizacao"), QStringLiteral("servidor"), QStringLiteral("{base}")}};
    const QList<QByteArray> p = fuzz::partes(fuzz::bytes(dados, tamanho), 8);
    s.servidor.servirArquivo(QStringLiteral("/tarvimel/download/definitions.txt"), p[0]);
    for (int i = 0; i < 4; ++i) {
        s.servidor.servirArquivo(QStringLiteral("/tarvimel/download/") +
                                     Definicoes::arquivoOnline(kFiltros[i]),
                                 p[i + 1]);
        QFile::remove(ListasFiltro::caminho(*Definicoes::lista(kFiltros[i])));
    }
    const QByteArray datasMx = p[5];
    const QByteArray dataEmails = p[6];
    s.servidor.roteiro(6,
                       [datasMx](const auto &) { return ServidorHttpFixture::Resposta(datasMx); });
    s.servidor.roteiro(
        10, [dataEmails](const auto &) { return ServidorHttpFixture::Resposta(dataEmails); });
    fuzz::gravar(ArquivoDefinicoes::caminho(), p[7]);
    const QStringList locais = ArquivoDefinicoes::ler();

    ListasFiltro listas;
    Definicoes def(*s.dtm, *s.sync, s.http, listas);
    def.esperar = [](int) {};
    s.dtm->gSyncCheck = false;
    def.checarDefinicoesOnline();

    bool terminou = false;
    const auto esperados = marcadoresEsperados(separarLinhas(QString::fromUtf8(p[0])), locais,
                                               datasMx, dataEmails, terminou);
    QString detalhe;
    for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
        detalhe += Definicoes::chave(it.key()) + u'=' + it.value().toString(Qt::ISODate) + u' ';
    VERIFICAR(def.marcadores() == esperados, detalhe);
    VERIFICAR(s.dtm->gSyncCheck == (terminou && esperados.isEmpty()), detalhe);

    // Sharing is off: the collaborative rows are passed over, the filter rows downloaded.
    fuzz::limparMensagens();
    RetornoMudo retorno;
    def.atualizarDefinicao({}, retorno);
    int erros = 0;
    for (const fuzz::Mensagem &m : fuzz::mensagens())
        erros += m.tipo == MsgErro;
    VERIFICAR(erros == (def.concluida() ? 0 : 1), QString::number(erros));
    if (!def.concluida())
        return 0;
    for (int i = 0; i < 4; ++i) {
        if (!esperados.contains(kFiltros[i]))
            continue;
        const QualLista qual = *Definicoes::lista(kFiltros[i]);
        const ListaFiltro &lista = listas.lista(qual);
        const QString baixado = QDir(fuzz::pasta()).filePath(QStringLiteral("baixado.filter"));
        fuzz::gravar(baixado, p[i + 1]);
        for (const QString &linha : lerArquivoTexto(baixado).linhas) {
            if (!linha.trimmed().isEmpty())
                VERIFICAR(lista.contem(linha), linha);
        }
        ListaFiltro relida;
        relida.carregarArquivo(ListasFiltro::caminho(qual));
        VERIFICAR(relida.entradas() == lista.entradas(), relida.entradas().join(u'|') +
                                                             QStringLiteral(" / ") +
                                                             lista.entradas().join(u'|'));
    }
    return 0;
}
