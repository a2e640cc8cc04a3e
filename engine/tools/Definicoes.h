#pragma once

#include "net/CurlHttp.h"
#include "validation/ListasFiltro.h"

#include <QDate>
#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class CLNegHttp;
class ServicoSync;
class TdtmPrincipal;

// The rows of the definitions window, top to bottom: the five filter lists and the three
// collaborative tables.
enum class LinhaDefinicao {
    Regras,
    Armadilhas,
    NomesRaros,
    MxValidos,
    Paises,
    MxInvalidos,
    SitesIgnorados,
    EmailsInvalidos,
};

// "definitions.txt" in the program folder: one line key=value per list or table, the value
// the date ("yyyy-MM-dd") it was last updated from online. Keys ignore letter case.
namespace ArquivoDefinicoes {
QString caminho();
// The lines of the file; empty when it is missing or cannot be read.
QStringList ler();
// Through a temporary file renamed into place. Throws ErroTarvimel naming the file.
void gravar(const QStringList &linhas);
// False when the file is still there afterwards.
bool apagar();
// The value of a key, blanks around it dropped; empty when absent.
QString valor(const QStringList &linhas, const QString &chave);
// The date of a key. A missing key means never: 2020-01-01, and so does a date of our own
// file that no longer reads as one, so that row is simply offered again.
QDate data(const QStringList &linhas, const QString &chave);
void definirData(QStringList &linhas, const QString &chave, const QDate &data);
} // namespace ArquivoDefinicoes

// What the update tells the window while it runs. Every call is on the interface thread.
class RetornoAtualizacao {
public:
    virtual ~RetornoAtualizacao() = default;
    // The progress line (lbDefinicao); empty clears it.
    virtual void linhaProgresso(const QString &texto) = 0;
    virtual void zerarBarras() = 0;
    // Upper bar: a transfer begins (its size is not known yet) and moves on. `total` is the
    // announced size, 0 when there is none.
    virtual void inicioTransferencia() = 0;
    virtual void transferencia(qint64 recebidos, qint64 total) = 0;
    // Lower bar: the lines of the list being merged or the table being stored.
    virtual void maximoLinhas(qsizetype maximo) = 0;
    virtual void avancarLinhas(qsizetype linhas) = 0;
    // Markers or the update panel changed.
    virtual void estadoMudou() = 0;
};

// What the definitions window decides: loading the lists and counting the tables, comparing
// local and online dates, and bringing newer filter files and collaborative rows home.
class Definicoes {
public:
    // The "since" date of a forced download of the collaborative tables.
    static constexpr QLatin1String kDataForcada{"2020-10-10"};
    // Collaborative rows are stored in batches of about this many, one transaction each.
    static constexpr qsizetype kLote = 100;
    static constexpr int kEsperaSemColaboracaoMs = 1000;

    Definicoes(TdtmPrincipal &dtm, ServicoSync &sync, CLNegHttp &http, ListasFiltro &listas);
    Definicoes(const Definicoes &) = delete;
    Definicoes &operator=(const Definicoes &) = delete;

    // The rows and what each one is.
    static QList<LinhaDefinicao> linhas();
    static QString legenda(LinhaDefinicao linha);
    // The key in "definitions.txt"; empty for the custom rules, which are never downloaded.
    static QString chave(LinhaDefinicao linha);
    static bool colaborativa(LinhaDefinicao linha);
    static std::optional<QualLista> lista(LinhaDefinicao linha);
    // The table of a collaborative row.
    static QString tabela(LinhaDefinicao linha);
    // The file of the update server's download folder a filter row comes from.
    static QString arquivoOnline(LinhaDefinicao linha);

    // Texts the window shows.
    static QString tituloCarregando();
    static QString tituloCarregadas();
    static QString tituloVerificando();
    static QString tituloChecagem(const QDateTime &quando);
    static QString textoMarcador(const QDate &data);
    static QString textoKb(qint64 bytes);
    static QString textoSemColaboracao();
    static QString textoConcluido();
    // Without an update server nothing is checked online; the window says so, naming the
    // setting to fill in.
    static bool servidorConfigurado();
    static QString textoSemServidor();

    // Loading step of a row: creates its list anew from its file (a missing or unreadable one
    // leaves it empty) or counts its table; returns the count label ("itens: 1.234").
    QString carregar(LinhaDefinicao linha);

    // Compares local and online dates and shows a marker on every row with something newer
    // online (always on the collaborative rows once forced). Sets gSyncCheck of the data
    // module to whether no marker is shown. A failure of the definitions file or of the date
    // of the invalid addresses stops the check quietly, gSyncCheck unchanged; no update
    // server, or no collaboration service, skips its part.
    void checarDefinicoesOnline();

    // Downloads and stores the rows whose marker is shown, and the row whose key is
    // nomeDefinicao. A failure stops at its row and is shown with exibirErro: rows finished
    // before it keep what they got, but the local dates are not rewritten. The update panel is
    // hidden at the end in every case. Always 0; concluida() tells whether it went through.
    int atualizarDefinicao(const QString &nomeDefinicao, RetornoAtualizacao &retorno);
    bool concluida() const { return m_concluida; }

    // Deletes the local dates and forces the collaborative rows for the life of this object.
    void forcarAtualizacao();

    // The row's marker, with its online date, while shown.
    std::optional<QDate> marcador(LinhaDefinicao linha) const;
    QMap<LinhaDefinicao, QDate> marcadores() const { return m_marcadores; }
    bool painelVisivel() const { return m_painelVisivel; }

    // Batches of collaborative lines as they go to the mass inserts: a batch is written
    // whenever the 0-based index of a line is a positive multiple of kLote (so the first holds
    // kLote + 1 lines), and the rest after the last line.
    static QList<QStringList> lotes(const QStringList &linhas);

    // The local definitions as last read or written.
    QStringList gDefinicoesAtuais;
    bool gForcarAtualizacoes = false;
    // Set when the window closes: a running transfer is abandoned and the update stops
    // before its next row.
    bool gCancelou = false;
    // How the update waits with collaboration off; tests replace it.
    std::function<void(int ms)> esperar;

private:
    struct Cancelado {};

    void mostrarMarcador(LinhaDefinicao linha, const QDate &data);
    void ocultarMarcador(LinhaDefinicao linha);
    bool escolhida(LinhaDefinicao linha, const QString &nomeDefinicao) const;
    void atualizarFiltro(LinhaDefinicao linha, QStringList &definicoes);
    void atualizarColaborativa(LinhaDefinicao linha, QStringList &definicoes);
    QStringList baixarColaborativa(LinhaDefinicao linha, const QString &data);
    void verificarCancelamento() const;

    TdtmPrincipal &m_dtm;
    ServicoSync &m_sync;
    CLNegHttp &m_http;
    ListasFiltro &m_listas;

    QMap<LinhaDefinicao, QDate> m_marcadores;
    bool m_painelVisivel = false;
    bool m_concluida = false;

    // The window's own client: it serves the filter files and is lent for the collaborative
    // downloads, so their progress reaches the window.
    struct Cabecalhos {
        curl_slist *lista = nullptr;
        ~Cabecalhos() { curl_slist_free_all(lista); }
    };
    Cabecalhos m_cabecalhos;
    CurlEasy m_cliente;
    RetornoAtualizacao *m_retorno = nullptr;
    qint64 m_ultimoRecebido = 0;
};
