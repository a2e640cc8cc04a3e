#include "Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool usarPortuguesDoBrasil(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Owned by the application, so it lives as long as the texts it translates.
    auto *tradutor = new QTranslator(&app);
    if (tradutor->load(QStringLiteral("qtbase_pt_BR"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(tradutor))
        return true;
    delete tradutor;
    return false;
}
