#include "platform/msgbox/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace msgbox {

namespace {
// The file dialogs' type column: the system's catalogue holds no texts of
// the toolkit's file icon provider, so a folder read "Folder".
class FileTypeTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0) return {};
        static const struct {
            const char* source;
            const char* text;
        } texts[] = {{"Folder", "文件夹"}, {"File Folder", "文件夹"}, {"Drive", "驱动器"}, {"File", "文件"},
                     {"%1 File", "%1 文件"}, {"Shortcut", "快捷方式"},  {"Alias", "替身"},    {"Unknown", "未知"}};
        for (const auto& t : texts)
            if (qstrcmp(source, t.source) == 0) return QString::fromUtf8(t.text);
        return {};
    }
};
} // namespace

bool loadToolkitTranslations(QCoreApplication& application)
{
    // "qt" is the catalogue that pulls in qtbase and the other modules'.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator)) return false;
    // Only where the system's catalogue is Chinese: these texts are.
    if (QLocale().language() == QLocale::Chinese) QCoreApplication::installTranslator(new FileTypeTexts(&application));
    return true;
}

} // namespace msgbox
