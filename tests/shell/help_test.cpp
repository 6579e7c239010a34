// The help that comes with the program: its contents reach every page and
// follow the main menu, and a topic number opens the page of its window.
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTextBrowser>

namespace {

QString builtInPage(const QString& page)
{
    QFile f(QStringLiteral(":/help/") + page);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The contents as a reader meets them, in order: headings "H:", submenu
// heads "S:" (a list item with a list of its own) and linked pages "P:".
QStringList contentsTokens()
{
    static const QRegularExpression token(QStringLiteral(R"(<h2>([^<]+)</h2>|<li>([^<\s]+)\s*<ul>|href="([^"]+)\.html")"));
    QStringList tokens;
    for (const QRegularExpressionMatch& m : token.globalMatch(builtInPage(QStringLiteral("index.html")))) {
        if (m.hasCaptured(1)) tokens << QStringLiteral("H:") + m.captured(1);
        else if (m.hasCaptured(2)) tokens << QStringLiteral("S:") + m.captured(2);
        else tokens << QStringLiteral("P:") + m.captured(3);
    }
    return tokens;
}

TEST(HelpContents, EveryPageIsReachableFromTheContents)
{
    static const QRegularExpression link(QStringLiteral(R"re(href="([^"#:]+\.html)")re"));
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}, QDir::Files);
    const QSet<QString> all(pages.begin(), pages.end());
    ASSERT_GT(all.size(), 150);
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    QStringList broken;
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        for (const QRegularExpressionMatch& m : link.globalMatch(builtInPage(page))) {
            const QString target = m.captured(1);
            if (!all.contains(target)) broken << page + QStringLiteral(" -> ") + target;
            else if (!reached.contains(target)) {
                reached.insert(target);
                queue << target;
            }
        }
    }
    EXPECT_EQ(broken, QStringList());
    QStringList unreached = (all - reached).values();
    unreached.sort();
    EXPECT_EQ(unreached, QStringList());
}

// A new set takes no barcode until its structure is defined: the page of
// the price list, where barcodes are first entered, says where that is done.
TEST(HelpContents, ThePriceListsPageSaysANewSetFirstNeedsItsBarcodeStructure)
{
    const QString page = builtInPage(QStringLiteral("Barcode_Price.html"));
    EXPECT_TRUE(page.contains(QStringLiteral("条码结构")) && page.contains(QStringLiteral("系统 → 系统设置")) &&
                page.contains(QStringLiteral("条码设置")));
}

// A plain list of barcodes would give one box per line: every page that
// sends the clerk to a collector file says what its lines hold.
TEST(HelpContents, EveryPageThatAsksForACollectorFileSaysItsForm)
{
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}, QDir::Files);
    int asking = 0;
    for (const QString& name : pages) {
        const QString page = builtInPage(name);
        if (!page.contains(QStringLiteral("采集器文件"))) continue;
        ++asking;
        EXPECT_TRUE(page.contains(QStringLiteral("英文逗号")) && page.contains(QStringLiteral("第二项是条码")))
            << name.toStdString();
    }
    EXPECT_GE(asking, 3) << "the stock windows' pages ask for one";
}

// Each top-level menu is a heading, each submenu a head of its own list,
// each item that opens a window links its page, in the menu's order; pages
// of windows opened from other windows may stand between them.
TEST(HelpContents, FollowTheMainMenusOrder)
{
    static const QRegularExpression accelerator(QStringLiteral(R"(\[&.\])"));
    QStringList expected;
    int depth = 0;
    for (const shell::MenuEntry& e : shell::mainMenuEntries()) {
        switch (e.kind) {
        case shell::Kind::Menu:
            expected << (depth++ == 0 ? QStringLiteral("H:") : QStringLiteral("S:")) + QString(e.caption).remove(accelerator);
            break;
        case shell::Kind::EndMenu: --depth; break;
        case shell::Kind::Window:
        case shell::Kind::Dependent: expected << QStringLiteral("P:") + e.window; break;
        default: break;
        }
    }
    ASSERT_GT(expected.size(), 150);
    const QStringList tokens = contentsTokens();
    qsizetype at = 0;
    for (const QString& want : expected) {
        const qsizetype found = tokens.indexOf(want, at);
        ASSERT_GE(found, 0) << "not found in order after token " << at << ": " << want.toStdString();
        at = found + 1;
    }
}

class HelpTopicTest : public testkit::TovalinTest {
protected:
    void SetUp() override { shell::setHelpFile(QDir(fx.programFolder()).filePath(QStringLiteral("brelvane.chm"))); }
    void TearDown() override
    {
        shell::unloadAllWindows();
        shell::setHelpFile({});
    }
    static QString shownPage()
    {
        auto* help = qobject_cast<QTextBrowser*>(shell::findWindow(QStringLiteral("helpwin")));
        return help ? help->source().fileName() : QString();
    }
};

// A topic is written once, as its window's page; a page of the topic's
// number in the program folder's help comes first, an unknown number is named.
TEST_F(HelpTopicTest, ATopicOpensItsWindowsPage)
{
    const struct {
        int topic;
        const char* page;
    } cases[] = {{10, "Company_Graph_form.html"}, {120, "saler_saleGraph.html"}, {219, "saler_diaohuosort.html"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        EXPECT_TRUE(shell::showHelpTopic(c.topic));
        EXPECT_EQ(shownPage(), QString::fromLatin1(c.page));
    }

    QDir(fx.programFolder()).mkpath(QStringLiteral("brelvane"));
    QFile own(fx.programFolder() + QStringLiteral("/brelvane/179.html"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("<html><head><title>本公司主题</title></head><body>179</body></html>");
    own.close();
    EXPECT_TRUE(shell::showHelpTopic(179));
    EXPECT_EQ(shownPage(), QStringLiteral("179.html"));

    EXPECT_FALSE(shell::showHelpTopic(5));
    EXPECT_EQ(fx.messages().last(), QStringLiteral("没有主题 5的帮助页（5.html）。"));
}

} // namespace
