#pragma once

#include <QByteArray>
#include <QFile>
#include <QLatin1StringView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QIODevice;

// Whether the bytes are valid UTF-8. `cortado`: they are the first block of a longer text, so a
// character cut at their end still counts as valid.
bool pareceUtf8(const QByteArray &b, bool cortado = true);
// How much of `n` bytes of UTF-8 holds whole characters: a sequence cut at the end is left out.
qsizetype semSequenciaCortada(const char *b, qsizetype n);

// Reads text line by line without holding more than a block of it, from a file or from any
// device (standard input). The encoding is told by a byte-order mark; without one, the first
// block decides: UTF-16 when it is full of zero bytes in alternate places, UTF-8 when it is
// valid UTF-8, else Windows-1252. In a UTF-8 text a line that is not valid UTF-8 is read as
// Windows-1252, so no line is lost. Lines end at CR LF, LF or CR; any other character (NUL
// included) belongs to the line. A line longer than kMaxLinha is handed out in pieces, and
// continua() tells the caller that the piece just read does not end its line.
class LeitorLinhas {
public:
    enum class Modo { Utf8, Ansi, Utf16LE, Utf16BE };
    static constexpr qsizetype kBloco = 64 * 1024;
    static constexpr qsizetype kMaxLinha = 1024 * 1024;

    // Throws ErroTarvimel, naming the file, when it cannot be opened.
    explicit LeitorLinhas(const QString &caminho);
    // Reads an open device, which must keep living; a read that brings nothing is its end.
    // `descricao` names it in error messages ("a entrada padrão").
    LeitorLinhas(QIODevice &dispositivo, const QString &descricao);
    ~LeitorLinhas();
    LeitorLinhas(const LeitorLinhas &) = delete;
    LeitorLinhas &operator=(const LeitorLinhas &) = delete;

    // The next line (or piece of a long line), without its line ending; false at the end.
    // Throws ErroTarvimel on a read error.
    bool proximaLinha(QString &linha);
    // The next lines, up to `maximo` of them, as views of their bytes, as long as they are whole
    // in what was read already and all ASCII (in a UTF-8 or Windows-1252 text, where the bytes of
    // such a line are its characters); how many, 0 when the next line is not such a line (nor
    // is the rest of a line whose piece was handed out, see continua()). Never
    // reads: proximaLinha takes the lines this leaves. The views are valid until the next read
    // of any kind.
    qsizetype linhasAscii(QLatin1StringView *linhas, qsizetype maximo);
    // The piece last read is not the end of its line: the next proximaLinha goes on with it.
    bool continua() const { return m_continua; }
    Modo modo() const { return m_modo; }

    // Hands the rest of a line that continues to `escrever`, piece by piece, starting with
    // `primeira` (the piece just read): characters of code 32 or below are left out at both
    // ends of the whole line, as apararControles does for a short one. Nothing of the line is
    // held but the current piece. False when the whole line was blank.
    bool escoarLinhaLonga(const QString &primeira,
                          const std::function<void(QStringView)> &escrever);

    // Runs before every read of the device past the first bytes, on the thread reading: a read
    // from a pipe or a terminal may wait for whoever feeds it.
    std::function<void()> antesDeLer;

private:
    void detectarCodificacao();
    bool encher();
    bool proximaLinha8(QString &linha);
    bool proximaLinha16(QString &linha);

    std::unique_ptr<QFile> m_arquivo; // when the reader opened a file itself
    QIODevice *m_dispositivo = nullptr;
    QString m_descricao;
    Modo m_modo = Modo::Utf8;
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    bool m_fim = false;
    bool m_continua = false;
    // Stateless: a line ending inside a character is not UTF-8 (a Windows-1252 "José").
    QStringDecoder m_utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
    QStringDecoder m_ansi{"windows-1252"};
    QStringDecoder m_utf16;
    QString m_texto; // UTF-16 text: decoded text not yet handed out
    qsizetype m_posTexto = 0;
};

// Reads with a LeitorLinhas on a thread of its own, a bounded stretch ahead of the caller:
// decoding, splitting and whatever `preparar` does to each line (on that thread) overlap the
// caller's own work. The items come out in the order of the text, in batches, so the two
// threads seldom meet; an error of the reading comes out in its place, after the lines before
// it. Destroying the object stops and joins the thread at once, also in the middle of a text.
class LeituraParalela {
public:
    struct Item {
        enum Tipo : quint8 {
            Linha,            // a whole line, as `preparar` left it
            InicioLonga,      // a line longer than kMaxLinha begins: its Parte items follow,
            Parte,            // the pieces escoarLinhaLonga hands out, in order,
            FimLonga,         // then its end,
            FimLongaEmBranco, // or this one when the whole line was blank
        };
        Tipo tipo = Linha;
        quint8 marca = 0;  // free for `preparar`
        quint8 codigo = 0; // free for `preparar`
        QString texto;
        QString anexos[2]; // free for `preparar`
    };
    // Runs on the reading thread for every Linha; must not throw.
    using Preparar = std::function<void(Item &)>;

    // `adiantar`, when given, runs on the reading thread after `preparar`, but only while the
    // caller has a whole batch waiting: it is work the caller can do itself for the items it
    // did not run on, which the reading thread takes on whenever it is ahead, so that both
    // threads stay busy whichever is the slower.
    LeituraParalela(std::unique_ptr<LeitorLinhas> leitor, Preparar preparar = {},
                    Preparar adiantar = {});
    ~LeituraParalela();
    LeituraParalela(const LeituraParalela &) = delete;
    LeituraParalela &operator=(const LeituraParalela &) = delete;

    // The next item; false at the end. Throws what the reading threw, in its place. What `item`
    // held goes back to the reading thread, whose next lines reuse its room: a caller that hands
    // back the strings of the items it is done with saves the reading thread taking new memory
    // for every line, and both threads queueing on the allocator for it.
    bool proximo(Item &item);
    // proximo would give an item without waiting.
    bool pronto() const
    {
        return m_posAtual < m_atual.tamanho || m_folga.load(std::memory_order_relaxed);
    }

private:
    void ler();
    // The next place of the batch being filled, emptied but for the room of its text.
    Item &vaga();
    // The item at vaga() is filled: it joins the batch.
    void juntar();
    // Hands the batch being filled over to the caller, waiting for room.
    void entregar();

    // What each thread changes item by item lies apart from what the other one reads (a cache
    // line each), or every item would move the line from one core to the other.
    static constexpr std::size_t kLinhaCache = 64;

    std::unique_ptr<LeitorLinhas> m_leitor; // used by the reading thread only
    Preparar m_preparar;
    Preparar m_adiantar;
    alignas(kLinhaCache) std::atomic<bool> m_folga{false}; // the caller has a batch waiting
    alignas(kLinhaCache) std::mutex m_mutex;
    std::condition_variable m_temLote;
    std::condition_variable m_temEspaco;
    // A batch's items, in a vector that goes back and forth between the threads; past
    // `tamanho` it holds only room for reuse.
    struct Lote {
        std::vector<Item> itens;
        std::size_t tamanho = 0;
    };
    std::deque<Lote> m_lotes;                // filled, for the caller
    std::vector<std::vector<Item>> m_usados; // handed out, for the reading thread to fill again
    bool m_fim = false;
    bool m_parar = false;
    std::exception_ptr m_erro;
    // The batch being filled, on the reading thread.
    alignas(kLinhaCache) Lote m_enchendo;
    qsizetype m_caracteres = 0;
    // The batch being handed out, on the caller's thread.
    alignas(kLinhaCache) Lote m_atual;
    std::size_t m_posAtual = 0;
    alignas(kLinhaCache) std::thread m_thread; // last: it starts once everything it uses exists
};
