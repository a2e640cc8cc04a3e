// GMime pulls in GLib, whose headers use "signals" as a name: they come before any Qt header.
#include <gmime/gmime.h>

#include "LeituraMensagem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace {

struct SoltarObjeto {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <typename T> using Objeto = std::unique_ptr<T, SoltarObjeto>;

struct SoltarTexto {
    void operator()(char *p) const { g_free(p); }
};
using TextoG = std::unique_ptr<char, SoltarTexto>;

void iniciarGMime()
{
    static std::once_flag uma;
    std::call_once(uma, [] { g_mime_init(); });
}

QString deUtf8(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// A body in its declared charset; without one (or with one nobody knows), UTF-8 when the
// bytes are valid UTF-8, else Windows-1252, as the rest of the program reads text.
QString decodificar(const QByteArray &bytes, const char *charset)
{
    if (charset && *charset) {
        QStringDecoder d(charset);
        if (d.isValid()) {
            QString s = d.decode(bytes);
            if (!d.hasError())
                return s;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    QStringDecoder ansi("windows-1252");
    return ansi.decode(bytes);
}

// The body of a leaf part with its transfer encoding undone, as raw bytes.
QByteArray conteudoBruto(GMimePart *parte)
{
    GMimeDataWrapper *conteudo = g_mime_part_get_content(parte);
    if (!conteudo)
        return {};
    Objeto<GMimeStream> memoria(g_mime_stream_mem_new());
    if (g_mime_data_wrapper_write_to_stream(conteudo, memoria.get()) < 0)
        return {};
    GByteArray *b = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memoria.get()));
    return b ? QByteArray(reinterpret_cast<const char *>(b->data), qsizetype(b->len))
             : QByteArray();
}

QString conteudoDecodificado(GMimeObject *objeto)
{
    return decodificar(conteudoBruto(GMIME_PART(objeto)),
                       g_mime_object_get_content_type_parameter(objeto, "charset"));
}

bool ehTipo(GMimeObject *objeto, const char *tipo, const char *subtipo)
{
    GMimeContentType *ct = g_mime_object_get_content_type(objeto);
    return ct && g_mime_content_type_is_type(ct, tipo, subtipo);
}

// The address of the first Final-Recipient field ("rfc822; user@example.com"): the part
// after the address type.
QString finalRecipient(const QString &relatorio)
{
    QString campos = relatorio;
    // Folded fields continue on lines that begin with a blank.
    campos.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    campos.replace(QStringLiteral("\n "), QStringLiteral(" "));
    campos.replace(QStringLiteral("\n\t"), QStringLiteral(" "));
    static const QString nome = QStringLiteral("final-recipient:");
    const QStringList linhas = campos.split(u'\n');
    for (const QString &linha : linhas) {
        if (!linha.startsWith(nome, Qt::CaseInsensitive))
            continue;
        QString valor = linha.mid(nome.size());
        const qsizetype pontoVirgula = valor.indexOf(u';');
        if (pontoVirgula >= 0)
            valor = valor.mid(pontoVirgula + 1);
        return valor.trimmed();
    }
    return {};
}

void lerPartes(GMimeObject *objeto, MensagemLida &m)
{
    if (GMIME_IS_MULTIPART(objeto)) {
        GMimeMultipart *multi = GMIME_MULTIPART(objeto);
        const int n = g_mime_multipart_get_count(multi);
        // A boundary that never appears leaves no parts and the whole body in the prologue:
        // read as the plain body, or the report's text would be lost.
        if (n == 0)
            m.texto += decodificar(g_mime_multipart_get_prologue(multi),
                                   g_mime_object_get_content_type_parameter(objeto, "charset"));
        for (int i = 0; i < n; ++i)
            lerPartes(g_mime_multipart_get_part(multi, i), m);
        return;
    }
    const bool relatorio = ehTipo(objeto, "message", "delivery-status") ||
                           ehTipo(objeto, "message", "global-delivery-status");
    if (relatorio && GMIME_IS_PART(objeto)) {
        const QString destinatario = finalRecipient(conteudoDecodificado(objeto));
        if (!m.relatorioEntrega)
            m.destinatarioFinal = destinatario;
        m.relatorioEntrega = true;
        return;
    }
    // Attached messages (message/rfc822) are someone else's text: not read.
    if (GMIME_IS_PART(objeto) && ehTipo(objeto, "text", "*"))
        m.texto += conteudoDecodificado(objeto);
}

QString primeiroEndereco(InternetAddressList *lista, QString *nome = nullptr)
{
    if (!lista)
        return {};
    const int n = internet_address_list_length(lista);
    for (int i = 0; i < n; ++i) {
        InternetAddress *ia = internet_address_list_get_address(lista, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(ia)) {
            if (nome)
                *nome = deUtf8(internet_address_get_name(ia)).trimmed();
            return deUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia)));
        }
        if (INTERNET_ADDRESS_IS_GROUP(ia)) {
            const QString e = primeiroEndereco(
                internet_address_group_get_members(INTERNET_ADDRESS_GROUP(ia)), nome);
            if (!e.isEmpty())
                return e;
        }
    }
    return {};
}

MensagemLida lerObjetoMensagem(GMimeMessage *msg)
{
    MensagemLida m;
    if (!msg)
        return m;
    m.assunto = deUtf8(g_mime_message_get_subject(msg));
    m.remetente = primeiroEndereco(g_mime_message_get_from(msg), &m.nomeRemetente);
    m.replyTo = primeiroEndereco(g_mime_message_get_reply_to(msg)).trimmed();
    if (m.replyTo.isEmpty()) {
        m.replyTo = deUtf8(g_mime_object_get_header(GMIME_OBJECT(msg), "Return-Path"));
        m.replyTo.remove(u'<').remove(u'>');
    }
    if (GDateTime *data = g_mime_message_get_date(msg))
        m.data = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(data));
    m.cabecalho = deUtf8(TextoG(g_mime_object_get_headers(GMIME_OBJECT(msg), nullptr)).get());

    GMimeObject *corpo = g_mime_message_get_mime_part(msg);
    if (!corpo)
        return m;
    lerPartes(corpo, m);
    if (m.texto.isEmpty() && GMIME_IS_PART(corpo) && !m.relatorioEntrega)
        m.texto = conteudoDecodificado(corpo);
    return m;
}

} // namespace

MensagemLida lerMensagem(const QByteArray &bruto)
{
    iniciarGMime();
    // The stream reads the caller's bytes in place.
    Objeto<GMimeStream> fluxo(
        g_mime_stream_mem_new_with_buffer(bruto.constData(), size_t(bruto.size())));
    Objeto<GMimeParser> parser(g_mime_parser_new_with_stream(fluxo.get()));
    Objeto<GMimeMessage> msg(g_mime_parser_construct_message(parser.get(), nullptr));
    return lerObjetoMensagem(msg.get());
}

namespace {

QString razaoDoSistema()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Moves `fluxo` to the next line after offset `desde` that begins with "From " (the first
// line of an mbox message); false when there is none.
bool irParaProximaMensagem(GMimeStream *fluxo, gint64 desde)
{
    if (g_mime_stream_seek(fluxo, desde, GMIME_STREAM_SEEK_SET) < 0)
        return false;
    static const QByteArray marca = QByteArrayLiteral("\nFrom ");
    QByteArray janela; // what was read from `inicio` on
    gint64 inicio = desde;
    char bloco[64 * 1024];
    for (;;) {
        const gssize lidos = g_mime_stream_read(fluxo, bloco, sizeof bloco);
        if (lidos <= 0)
            return false;
        janela.append(bloco, qsizetype(lidos));
        const qsizetype achado = janela.indexOf(marca);
        if (achado >= 0)
            return g_mime_stream_seek(fluxo, inicio + achado + 1, GMIME_STREAM_SEEK_SET) >= 0;
        // Keep the tail that could begin a mark split across two reads.
        const qsizetype manter = marca.size() - 1;
        if (janela.size() > manter) {
            inicio += janela.size() - manter;
            janela = janela.right(manter);
        }
    }
}

// One message file or mbox. The parser reads from the descriptor, so a big mbox is never
// loaded whole. What cannot be read is named in `erros`.
void lerArquivo(const QString &caminho,
                const std::function<void(const QString &, const MensagemLida &)> &cada,
                QStringList *erros)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        erros->append(caminho + QStringLiteral(": ") + razaoDoSistema());
        return;
    }
    char inicio[5];
    const ssize_t lidos = ::read(fd, inicio, sizeof inicio);
    if (lidos < 0 || ::lseek(fd, 0, SEEK_SET) < 0) {
        erros->append(caminho + QStringLiteral(": ") + razaoDoSistema());
        ::close(fd);
        return;
    }
    const bool mbox = lidos == 5 && std::memcmp(inicio, "From ", 5) == 0;
    Objeto<GMimeStream> fluxo(g_mime_stream_fs_new(fd)); // owns the descriptor from here
    Objeto<GMimeParser> parser(g_mime_parser_new_with_stream(fluxo.get()));
    if (!mbox) {
        Objeto<GMimeMessage> msg(g_mime_parser_construct_message(parser.get(), nullptr));
        cada(caminho, lerObjetoMensagem(msg.get()));
        return;
    }
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
    int posicao = 0;
    while (!g_mime_parser_eos(parser.get())) {
        Objeto<GMimeMessage> msg(g_mime_parser_construct_message(parser.get(), nullptr));
        const QString rotulo = caminho + u'#' + QString::number(++posicao);
        if (msg) {
            cada(rotulo, lerObjetoMensagem(msg.get()));
            continue;
        }
        erros->append(rotulo + QStringLiteral(": mensagem ilegível"));
        // The parser stays stuck where it failed: it starts again at the next message.
        if (!irParaProximaMensagem(fluxo.get(), g_mime_parser_tell(parser.get())))
            break;
        g_mime_parser_init_with_stream(parser.get(), fluxo.get());
        g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
    }
}

} // namespace

bool lerMensagensSalvas(const QString &caminho,
                        const std::function<void(const QString &, const MensagemLida &)> &cada,
                        QStringList *erros)
{
    iniciarGMime();
    const qsizetype errosAntes = erros->size();
    const QFileInfo info(caminho);
    QStringList arquivos;
    if (info.isDir()) {
        const QDir pasta(caminho);
        const bool maildir =
            pasta.exists(QStringLiteral("cur")) || pasta.exists(QStringLiteral("new"));
        QFileInfoList achados;
        for (const QString &sub : maildir
                                      ? QStringList{QStringLiteral("cur"), QStringLiteral("new")}
                                      : QStringList{QString()}) {
            const QDir d(sub.isEmpty() ? caminho : pasta.filePath(sub));
            if (!d.isReadable()) {
                erros->append(d.path() + QStringLiteral(": sem permissão de leitura"));
                continue;
            }
            achados += d.entryInfoList(QDir::Files);
        }
        std::sort(achados.begin(), achados.end(), [](const QFileInfo &a, const QFileInfo &b) {
            return a.fileName() < b.fileName();
        });
        for (const QFileInfo &a : achados)
            arquivos << a.filePath();
    } else {
        arquivos << caminho;
    }
    for (const QString &arquivo : arquivos) {
        lerArquivo(arquivo, cada, erros);
    }
    return erros->size() == errosAntes;
}
