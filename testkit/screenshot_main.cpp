// tovalin-screenshot WINDOW[.MENU] OUT.png: opens one window in a demo
// account set offscreen and saves its picture (or that of one of its menus).
// WINDOW "report:TEMPLATE[@product]" pictures the print preview of a
// template over the demo set's main (or product) database, whose print
// scratch tables hold a small demo purchase.
#include "platform/db/database.h"
#include "app/programwindows.h"
#include "platform/msgbox/dialogs.h"
#include "testkit/fixture.h"
#include "testkit/reports.h"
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
    QApplication application(argc, argv);
    msgbox::useDialogs();
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tovalin-screenshot WINDOW OUT.png\n");
        return 2;
    }
    app::registerProgramWindows();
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
        const QString name = args[1].section(u'.', 0, 0);
        const QString menuName = args[1].section(u'.', 1);
        QWidget* w = nullptr;
        if (args[1].startsWith(QLatin1String("report:"))) {
            demo.main().exec(QStringLiteral("INSERT INTO report_head (table1, Company_in, Tel_in, fax_out, Num, Moneny) "
                                            "VALUES ('GSJH00001', '演示服饰有限公司', '020-12345678', '2026-12-16', "
                                            "'1,250', '￥23,456.50')"));
            demo.main().exec(QStringLiteral("INSERT INTO report_body VALUES ('A001', '衬衫', 50, 200, 10000), "
                                            "('B003', '长裤', 12.5, 1000, 12500), ('C010', '风衣', 19.13, 50, 956.5)"));
            const QStringList t = args[1].mid(7).split(u'@');
            w = testkit::openReportPreview(t[0], t.value(1, QStringLiteral("main")));
        } else {
            w = testkit::openWindow(name);
            // Keys pressed after opening, so that the picture shows the window
            // at work (the settings window shows the stored structure on "查看").
            static const QHash<QString, QStringList> shownWith{
                {QStringLiteral("config"), {QStringLiteral("Toolbar1"), QStringLiteral("look")}}};
            if (const QStringList key = shownWith.value(name); !key.isEmpty())
                testkit::click(testkit::toolbarKey(name, key[0], key[1]));
        }
        // WINDOW.MENU pictures one of the window's menus, opened.
        if (!menuName.isEmpty() && !args[1].startsWith(QLatin1String("report:"))) {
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
