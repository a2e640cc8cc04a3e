/*
 * Holds the process-wide hooks and folder override that the rest of the program reaches through
 * plain functions. An empty hook is tested before use, since calling an empty std::function
 * throws; each function then has its own fallback.
 */
#include "Ambiente.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_pasta;
std::function<void()> g_bomba;
std::function<QDateTime()> g_relogio;
std::function<bool(const QString &)> g_desktop;
} // namespace

QString pastaPrograma()
{
    if (!g_pasta.isEmpty())
        return g_pasta;
    const QString home = qEnvironmentVariable("TARVIMEL_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    // applicationDirPath needs an application object, so before one exists the current folder
    // serves.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString caminhoPrograma(const QString &relativo)
{
    return QDir(pastaPrograma()).filePath(relativo);
}

void definirPastaPrograma(const QString &pasta)
{
    g_pasta = pasta.isEmpty() ? QString() : QDir::cleanPath(pasta);
}

void bombear()
{
    if (g_bomba)
        g_bomba();
}

void instalarBomba(std::function<void()> bomba)
{
    g_bomba = std::move(bomba);
}

bool abrirNoDesktop(const QString &caminhoOuEndereco)
{
    return g_desktop && g_desktop(caminhoOuEndereco);
}

void instalarDesktop(std::function<bool(const QString &)> abridor)
{
    g_desktop = std::move(abridor);
}

QDateTime agora()
{
    return g_relogio ? g_relogio() : QDateTime::currentDateTime();
}

QDate hoje()
{
    // Goes through agora, so an installed clock fixes the date as well as the time.
    return agora().date();
}

void instalarRelogio(std::function<QDateTime()> relogio)
{
    g_relogio = std::move(relogio);
}
