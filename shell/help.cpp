#include "shell/help.h"

#include "platform/msgbox/msgbox.h"
#include "shell/windowregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace shell {

namespace {
QString gHelpFile;

// The page folder that stands for the .chm file: same place, same base name.
QString pageFor(int topic)
{
    const QFileInfo chm(gHelpFile);
    const QDir pages(chm.absolutePath() + QLatin1Char('/') + chm.completeBaseName());
    return pages.filePath(topic < 0 ? QStringLiteral("index.html") : QString::number(topic) + QStringLiteral(".html"));
}

bool showPage(int topic)
{
    const QString page = pageFor(topic);
    if (gHelpFile.isEmpty() || !QFileInfo::exists(page)) {
        msgbox::untitled(QStringLiteral("无法打开帮助文件：") + QDir::toNativeSeparators(page), msgbox::Icon::Critical);
        return false;
    }
    if (!isRegistered(QStringLiteral("helpwin"))) {
        registerWindow(QStringLiteral("helpwin"), [] {
            auto* b = new QTextBrowser;
            b->setWindowTitle(QStringLiteral("帮助"));
            b->resize(640, 480);
            return b;
        });
    }
    auto* browser = qobject_cast<QTextBrowser*>(openWindow(QStringLiteral("helpwin")));
    if (!browser) return false;
    browser->setSource(QUrl::fromLocalFile(page));
    return true;
}
} // namespace

void setHelpFile(const QString& chmPath) { gHelpFile = chmPath; }
QString helpFile() { return gHelpFile; }

bool showHelp() { return showPage(-1); }
bool showHelpTopic(int topic) { return showPage(topic); }

void setHelpTopic(QWidget* window, int topic)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    QObject::connect(f1, &QShortcut::activated, window, [topic] { showHelpTopic(topic); });
}

} // namespace shell
