#include "shell/help.h"

#include "platform/msgbox/msgbox.h"
#include "shell/mdiframe.h"
#include "shell/windowregistry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace shell {

namespace {
QString gHelpFile;
const QString kHelpWindow = QStringLiteral("helpwin");

// The help file's map of topic numbers: each topic is the page of the window
// whose F1 opens it, so the page is written once and the contents list it
// once. A page <topic>.html of the program folder's help still comes first.
const QHash<int, QString> kTopicPages{
    {10, QStringLiteral("Company_Graph_form")},   {30, QStringLiteral("zhuangui_Graph")},
    {50, QStringLiteral("Saler_Graph_form")},     {70, QStringLiteral("Work_Graph_Form")},
    {100, QStringLiteral("zhuangui_salerGraph")}, {120, QStringLiteral("saler_saleGraph")},
    {179, QStringLiteral("saler_backsort")},      {199, QStringLiteral("zhuangui_diaohuosort")},
    {219, QStringLiteral("saler_diaohuosort")},
};

// The page folder that stands for the .chm file (same place, same base
// name) first, then the built-in pages; "" when neither has the page.
QString pageFile(const QString& page)
{
    if (!gHelpFile.isEmpty()) {
        const QFileInfo chm(gHelpFile);
        const QString own = QDir(chm.absolutePath() + QLatin1Char('/') + chm.completeBaseName()).filePath(page);
        if (QFileInfo::exists(own)) return own;
    }
    const QString builtIn = QStringLiteral(":/help/") + page;
    return QFileInfo::exists(builtIn) ? builtIn : QString();
}

QTextBrowser* helpWindow()
{
    if (!isRegistered(kHelpWindow)) {
        registerWindow(kHelpWindow, [] {
            auto* b = new QTextBrowser;
            b->setWindowTitle(QStringLiteral("帮助"));
            b->resize(640, 480);
            // The caption names the page shown.
            QObject::connect(b, &QTextBrowser::sourceChanged, b, [b] {
                b->setWindowTitle(QStringLiteral("帮助 - ") + b->documentTitle());
            });
            return b;
        }, Placement::TopLevel);
    }
    return qobject_cast<QTextBrowser*>(openWindow(kHelpWindow));
}

// `what` names the page in the message when it is missing.
bool showPage(const QString& page, const QString& what)
{
    const QString file = pageFile(page);
    if (file.isEmpty()) {
        msgbox::untitled(QStringLiteral("没有%1的帮助页（%2）。").arg(what, page), msgbox::Icon::Warning);
        return false;
    }
    QTextBrowser* browser = helpWindow();
    if (!browser) return false;
    browser->setSource(file.startsWith(u':') ? QUrl(QStringLiteral("qrc") + file) : QUrl::fromLocalFile(file));
    return true;
}
} // namespace

void setHelpFile(const QString& chmPath) { gHelpFile = chmPath; }
QString helpFile() { return gHelpFile; }

bool showHelp() { return showPage(QStringLiteral("index.html"), QStringLiteral("目录")); }

bool showHelpTopic(int topic)
{
    QString page = QString::number(topic) + QStringLiteral(".html");
    if (pageFile(page).isEmpty() && kTopicPages.contains(topic)) page = kTopicPages.value(topic) + QStringLiteral(".html");
    return showPage(page, QStringLiteral("主题 %1").arg(topic));
}

bool showWindowHelp(const QString& window)
{
    // F1 in the help window itself leads back to the contents.
    if (window == kHelpWindow) return showHelp();
    const QWidget* w = findWindow(window);
    if (w && w->property("helpTopic").isValid()) return showHelpTopic(w->property("helpTopic").toInt());
    const QString caption = w && !w->windowTitle().isEmpty() ? w->windowTitle() : window;
    return showPage(window + QStringLiteral(".html"), QStringLiteral("窗口“%1”").arg(caption));
}

void setHelpTopic(QWidget* window, int topic)
{
    // A mark only: the window's one F1 (its own, or the frame's) reads it.
    window->setProperty("helpTopic", topic);
}

void setWindowHelpKey(QWidget* window, const QString& name)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // One window holds one F1: the main window's serves the child window
    // that is active in its frame.
    QObject::connect(f1, &QShortcut::activated, window, [window, name] {
        const QWidget* child = activeChildWindow(window->findChild<QMdiArea*>());
        showWindowHelp(child ? child->objectName() : name);
    });
}

} // namespace shell
