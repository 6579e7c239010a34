// tovalin-screenshot WINDOW[.MENU] OUT.png: opens one window in a demo
// account set offscreen and saves its picture (or that of one of its menus).
#include "platform/db/database.h"
#include "shell/programwindows.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include "testkit/offscreen.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[])
{
    testkit::OffscreenEnvironment environment;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tovalin-screenshot WINDOW OUT.png\n");
        return 2;
    }
    shell::registerProgramWindows();
    try {
        testkit::Fixture demo;
        demo.main().exec(QStringLiteral("INSERT INTO company_base (name, tel, fax, address) VALUES (?, ?, ?, ?)"),
                         {QStringLiteral("演示服饰有限公司"), QStringLiteral("020-12345678"), QString(),
                          QStringLiteral("广州市天河路1号")});
        // A 13-character barcode: colour, size, style, year, with a few codes.
        demo.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}, {"chima", 3}, {"chimalen", 2},
                                  {"type", 5}, {"typelen", 4}, {"year", 9}, {"yearlen", 2}});
        demo.addCode(QStringLiteral("m_sehao"), QStringLiteral("01"), QStringLiteral("红"));
        demo.addCode(QStringLiteral("m_sehao"), QStringLiteral("02"), QStringLiteral("藏青"));
        demo.addCode(QStringLiteral("m_chima"), QStringLiteral("XL"), QStringLiteral("加大"));
        // WINDOW.MENU pictures one of the window's menus, opened.
        const QString name = args[1].section(u'.', 0, 0);
        const QString menuName = args[1].section(u'.', 1);
        QWidget* w = testkit::openWindow(name);
        // Keys pressed after opening, so that the picture shows the window at
        // work (the settings window shows the stored structure only on "查看").
        static const QHash<QString, QStringList> shownWith{
            {QStringLiteral("config"), {QStringLiteral("Toolbar1"), QStringLiteral("look")}}};
        if (const QStringList key = shownWith.value(name); !key.isEmpty())
            testkit::click(testkit::toolbarKey(name, key[0], key[1]));
        if (!menuName.isEmpty()) {
            auto* menu = w->findChild<QMenu*>(menuName);
            if (!menu) throw testkit::StepError(name + QStringLiteral(" has no menu ") + menuName);
            menu->popup(w->mapToGlobal(QPoint(0, 0)));
            w = menu;
        }
        QTest::qWait(200);
        if (!w->grab().save(args[2])) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
