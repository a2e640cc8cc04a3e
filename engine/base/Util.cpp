#include "Util.h"

#include "ComparadorTexto.h"
#include "Erro.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include <sys/mman.h>

qint64 tamanhoArquivo(const QString &caminho)
{
    const QFileInfo info(caminho);
    if (!info.exists() || info.isDir())
        return -1;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.size();
}

QString dataParaTexto(const QDateTime &data)
{
    return dataParaTexto(data.date());
}

QString dataParaTexto(const QDate &data)
{
    return data.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate textoParaData(const QString &texto)
{
    // Each part converts as a whole integer, sign included, like the reader it replaces.
    bool okA = false, okM = false, okD = false;
    int ano = texto.mid(0, 4).toInt(&okA);
    int mes = texto.mid(5, 2).toInt(&okM);
    int dia = texto.mid(8, 2).toInt(&okD);
    if (!okA || !okM || !okD) {
        ano = 2020;
        mes = 1;
        dia = 1;
    }
    const QDate d(ano, mes, dia);
    if (!d.isValid())
        throw ErroTarvimel(QStringLiteral("\"%1\" não é uma data válida").arg(texto));
    return d;
}

QString apararControles(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= 32)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 32)
        --fim;
    return inicio == 0 && fim == texto.size() ? texto : texto.mid(inicio, fim - inicio);
}

std::vector<int> ordemSemDuplicados(int n, const std::function<void(int, QString &)> &linha)
{
    // Our users' lists are in Portuguese: one order for everyone, whatever the machine's locale.
    const ComparadorTexto comparador;
    // Byte keys when the table covers every line, else the comparer's keys.
    ChavesOrdenacao bytes;
    const bool cobertas = bytes.montar(n, [&](int i, std::string &destino) {
        // Each thread has its own buffer, used again line after line.
        thread_local QString texto;
        linha(i, texto);
        return comparador.acrescentarChave(destino, texto);
    });
    QString texto;
    std::vector<int> ordem;
    std::vector<ComparadorTexto::Chave> chaves;
    std::function<bool(int, int)> iguais;
    if (cobertas) {
        ordem = bytes.ordem();
        iguais = [&](int a, int b) { return bytes.iguais(a, b); };
    } else {
        bytes = ChavesOrdenacao();
        chaves.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            linha(i, texto);
            chaves.push_back(comparador.chave(texto));
        }
        // Positions are sorted, not the keys: moving an int costs less than moving a key.
        ordem.resize(chaves.size());
        for (std::size_t i = 0; i < ordem.size(); ++i)
            ordem[i] = int(i);
        const auto antes = [&](int a, int b) {
            return comparador.compare(chaves[std::size_t(a)], chaves[std::size_t(b)]) < 0;
        };
        // Lists the program saved itself come back in order: checking that is one compare a
        // line.
        if (!std::is_sorted(ordem.cbegin(), ordem.cend(), antes))
            std::stable_sort(ordem.begin(), ordem.end(), antes);
        iguais = [&](int a, int b) {
            return comparador.compare(chaves[std::size_t(a)], chaves[std::size_t(b)]) == 0;
        };
    }
    // Texts equal but for case compare equal, so they sit in one run of equal keys, the first
    // of them first: within a run, a text whose lower case was seen is dropped.
    std::vector<int> r;
    r.reserve(std::size_t(n));
    QSet<QString> vistas;
    for (std::size_t i = 0; i < ordem.size(); ++i) {
        const bool inicioDeGrupo = i == 0 || !iguais(ordem[i - 1], ordem[i]);
        const bool fimDeGrupo = i + 1 == ordem.size() || !iguais(ordem[i], ordem[i + 1]);
        if (inicioDeGrupo && fimDeGrupo) {
            r.push_back(ordem[i]);
            continue;
        }
        if (inicioDeGrupo)
            vistas.clear();
        linha(ordem[i], texto);
        const QString chave = texto.toLower();
        if (!vistas.contains(chave)) {
            vistas.insert(chave);
            r.push_back(ordem[i]);
        }
    }
    return r;
}

QStringList ordenarSemDuplicados(const QStringList &linhas)
{
    QStringList r;
    const std::vector<int> ordem =
        ordemSemDuplicados(int(linhas.size()), [&](int i, QString &t) { t = linhas[i]; });
    r.reserve(qsizetype(ordem.size()));
    for (const int i : ordem)
        r << linhas[i];
    return r;
}

void pedirPaginasGrandes(const void *inicio, std::size_t bytes)
{
    constexpr std::uintptr_t kPaginaGrande = 2 * 1024 * 1024;
    const auto a = reinterpret_cast<std::uintptr_t>(inicio);
    const std::uintptr_t de = (a + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    const std::uintptr_t ate = (a + bytes) & ~(kPaginaGrande - 1);
    if (ate > de)
        ::madvise(reinterpret_cast<void *>(de), ate - de, MADV_HUGEPAGE);
}

QString formatarContagem(qint64 valor)
{
    return valor == 0 ? QString() : formatarContador(valor);
}

namespace {

// Digits in groups of three from the right, `separador` between the groups.
QString agruparDeTres(qint64 valor, QStringView separador)
{
    quint64 resto = valor < 0 ? 0 - quint64(valor) : quint64(valor);
    char16_t digitos[20];
    int n = 0;
    do {
        digitos[n++] = char16_t(u'0' + resto % 10);
        resto /= 10;
    } while (resto != 0);
    QString r;
    r.reserve(n + (n / 3) * separador.size() + 1);
    if (valor < 0)
        r += u'-';
    for (int i = n - 1; i >= 0; --i) {
        r += QChar(digitos[i]);
        if (i > 0 && i % 3 == 0)
            r += separador;
    }
    return r;
}

} // namespace

QString formatarContador(qint64 valor)
{
    // QLocale asks the system's locale service on every call, which costs more than the
    // progress texts of a million rows can bear. Most locales write ASCII digits in groups of
    // three: once a locale is seen to write these samples that way, it is done here.
    const QLocale local;
    const auto comGrupos = [&local] {
        QLocale l = local;
        l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
        return l;
    };
    struct Agrupamento {
        QLocale locale = QLocale::c();
        QString separador;
        bool deTres = false;
        bool conhecido = false;
    };
    thread_local Agrupamento a;
    if (!a.conhecido || !(a.locale == local)) {
        const QLocale l = comGrupos();
        a.locale = local;
        a.separador = l.groupSeparator();
        a.deTres = true;
        for (const qint64 amostra :
             {qint64(7), qint64(1234), qint64(12345), qint64(123456), qint64(-1234567),
              std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
            if (l.toString(amostra) != agruparDeTres(amostra, a.separador))
                a.deTres = false;
        }
        a.conhecido = true;
    }
    return a.deTres ? agruparDeTres(valor, a.separador) : comGrupos().toString(valor);
}
