#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Size of a file in bytes (64-bit); -1 when it does not exist; 0 when it exists but cannot
// be opened.
qint64 tamanhoArquivo(const QString &caminho);

// "yyyy-MM-dd", the form of dates in files, in the database and on the wire.
QString dataParaTexto(const QDateTime &data);
QString dataParaTexto(const QDate &data);
// Reads "yyyy-MM-dd"; 2020-01-01 when a part is not a number. Throws ErroTarvimel when the
// numbers form no date (month 13, day 32).
QDate textoParaData(const QString &texto);

// Strips characters of code 32 or below (blanks and control characters) from both ends.
QString apararControles(const QString &texto);

// Sorted in Brazilian alphabetical order ignoring case, duplicates (ignoring case) dropped;
// the first of a set of duplicates stays.
QStringList ordenarSemDuplicados(const QStringList &linhas);
// The same for `n` lines made on demand: `linha(i, texto)` puts line i in `texto` (a buffer
// used again, so that making a line need not allocate; some lines are asked more than once).
// Big sets are read on two threads: `linha` must be safe to call from two threads at once.
// The positions of the lines that stay, in order.
std::vector<int> ordemSemDuplicados(int n, const std::function<void(int, QString &)> &linha);

// Asks for the whole 2 MiB pages within a buffer not touched yet to be backed by 2 MiB pages:
// with 4 KiB pages the first touch of each page faults, which on some machines costs more than
// filling it. Only advice: where the kernel has no big pages nothing changes.
void pedirPaginasGrandes(const void *inicio, std::size_t bytes);
// Reserves room for `n` elements in a vector or string about to be filled, asking for big pages.
template <typename Recipiente> void reservarGrande(Recipiente &r, std::size_t n)
{
    r.reserve(n);
    pedirPaginasGrandes(r.data(), r.capacity() * sizeof(*r.data()));
}

// A count as the counters show it ("#,##0": thousands grouped in the user's locale).
QString formatarContador(qint64 valor);
// A count as the list editor's progress shows it ("#,##": grouped, zero shown as nothing).
QString formatarContagem(qint64 valor);
