#include "platform/msgbox/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace msgbox {

bool loadToolkitTranslations(QCoreApplication& application)
{
    // "qt" is the catalogue that pulls in qtbase and the other modules'.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace msgbox
