// tovalin-screenshot WINDOW[.MENU] OUT.png: opens one window in a demo
// account set offscreen, as the program opens it and as a user first meets
// it, and saves its picture (or that of one of its menus, opened over it): a
// working window inside the main window's frame (1,024 x 768), a window of
// its own alone. WINDOW may be A+B+C, windows opened in a row (the last one
// pictured), where the step "restore" restores the active child window, the
// step WxH (800x600) sizes the main window anew, and the step "set:NAME"
// adds an account set of that name to the demo's list, and the step
// "firststart" empties the list, as at the program's very first start.
// On a real X server (QT_QPA_PLATFORM=xcb, scripts/screenshot --x11) the
// picture is the whole screen, window manager's frames and menus included.
// WINDOW "report:TEMPLATE[@product]" pictures the print preview of a
// template over the demo set's main (or product) database, whose print
// scratch tables hold a small demo purchase.
#include "accounts/account_sets.h"
#include "platform/activex/registry.h"
#include "platform/db/database.h"
#include "app/programwindows.h"
#include "platform/msgbox/toolkit_translations.h"
#include "platform/msgbox/dialogs.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "documents/members.h"
#include "testkit/documents.h"
#include "testkit/fixture.h"
#include "testkit/reports.h"
#include "testkit/windows.h"

#include "testkit/offscreen.h"

#include "queries/trend_chart_form.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <cstdio>

namespace {

// WINDOW@day|week|month|year of a trend chart: two years of the member's
// documents (three parties, a document every other day, a seasonal swing),
// then the period key and every party.
QWidget* openTrendChart(testkit::Fixture& demo, const QString& window, const QString& period)
{
    const queries::TrendMember* m = queries::findTrendMember(window);
    const QHash<QString, QString> keys{{QStringLiteral("day"), QStringLiteral("day")},
                                       {QStringLiteral("week"), QStringLiteral("first")},
                                       {QStringLiteral("month"), QStringLiteral("later")},
                                       {QStringLiteral("year"), QStringLiteral("year")}};
    if (!m || !keys.contains(period)) throw testkit::StepError(QStringLiteral("no trend chart ") + window + u'@' + period);
    const auto& k = *m->kind;
    auto& db = demo.main();
    if (k.party.present())
        for (const char* name : {"东门店", "西门店", "南门店"})
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(k.party.table, k.party.name), {QString::fromUtf8(name)});
    const QDate today = shell::today();
    int i = 0;
    for (QDate d = today.addYears(-2); d <= today; d = d.addDays(2), ++i) {
        QStringList cols{k.dateColumn};
        QVariantList values{d.toString(Qt::ISODate)};
        if (k.party.present()) {
            cols << k.party.headColumn;
            values << QString::number(1 + i % 3);
        }
        const QString marks = QStringLiteral("?, ?").left(values.size() * 3 - 2);
        const QString no1 = db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(k.headTable, cols.join(u','), marks), values)
                                .lastInsertId.toString();
        const double swing = 1.5 + std::sin(d.dayOfYear() / 58.1);
        db.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, amount1, summoneny) VALUES (?, 'A001', ?, ?)").arg(k.lineTable),
                {no1, std::round(4 * swing), std::round(400 * swing + 7 * (i % 5))});
    }
    QWidget* w = testkit::openWindow(window);
    testkit::click(testkit::toolbarKey(window, QStringLiteral("Toolbar2"), keys.value(period)));
    if (auto* parties = w->findChild<QComboBox*>(QStringLiteral("Combo1"))) {
        parties->setCurrentIndex(0);
        emit parties->activated(0);
    }
    return w;
}

// A document window pictured with a document of one line: a barcode of the
// demo structure, its four segments, a 7-character name, ￥1,160.00.
void addDemoDocument(testkit::Fixture& demo, const QString& window)
{
    for (documents::MemberOf member : documents::documentMembers()) {
        const documents::DocumentFormMember& m = member();
        if (m.window != window) continue;
        const QString party = QStringLiteral("演示服饰东门店");
        if (m.party.present()) testkit::insertRow(demo.main(), m.party.table, {{m.party.name, party}});
        if (m.party1.present() && m.party1.table != m.party.table)
            testkit::insertRow(demo.main(), m.party1.table, {{m.party1.name, party}});
        const double price = 1160;
        testkit::addDocument(demo.main(), m, party,
                             {{"barcode", QStringLiteral("02XLA00126001")}, {"m_huohao", QStringLiteral("双面羊绒长大衣")},
                              {"m_sehao", QStringLiteral("藏青")}, {"m_chima", QStringLiteral("加大")},
                              {"m_type", QStringLiteral("长款大衣")}, {"m_year", QStringLiteral("2026")},
                              {"price", price}, {"x_price", price}, {"amount1", 1}, {"summoneny", price},
                              {"discount", 1}, {"idname", "1"}, {"idtxt", party}, {"idtxt1", party}});
    }
}

} // namespace

int main(int argc, char* argv[])
{
    testkit::OffscreenEnvironment environment;
    QApplication application(argc, argv);
    msgbox::loadToolkitTranslations(application); // as the program does
    msgbox::useDialogs();
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: tovalin-screenshot WINDOW OUT.png\n");
        return 2;
    }
    app::registerProgramWindows();
    // The shipped controls, registered as the program registers them, in a
    // registry of this run's own.
    QTemporaryDir controls;
    activex::setRegistryPath(controls.filePath(QStringLiteral("controls.ini")));
    app::registerShippedControls(QStringLiteral(TOVALIN_CONTROLS_DIR));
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
        // Windows open as the program opens them: working windows inside
        // the main window's frame, which the picture shows with them.
        const bool report = args[1].startsWith(QLatin1String("report:"));
        addDemoDocument(demo, name);
        // At a first start no main window stands behind the chooser.
        if (!report && !name.startsWith(QLatin1String("firststart"))) testkit::openWindow(QStringLiteral("frmMain"));
        if (report) {
            demo.main().exec(QStringLiteral("INSERT INTO report_head (table1, Company_in, Tel_in, fax_out, Num, Moneny) "
                                            "VALUES ('GSJH00001', '演示服饰有限公司', '020-12345678', '2026-12-16', "
                                            "'1,250', '￥23,456.50')"));
            demo.main().exec(QStringLiteral("INSERT INTO report_body VALUES ('A001', '衬衫', 50, 200, 10000), "
                                            "('B003', '长裤', 12.5, 1000, 12500), ('C010', '风衣', 19.13, 50, 956.5)"));
            const QStringList t = args[1].mid(7).split(u'@');
            w = testkit::openReportPreview(t[0], t.value(1, QStringLiteral("main")));
        } else {
            for (const QString& step : name.split(u'+')) {
                if (step == QLatin1String("restore")) {
                    QMdiSubWindow* child = w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
                    if (!child) throw testkit::StepError(QStringLiteral("no child window to restore"));
                    child->showNormal();
                } else if (const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(step);
                           size.hasMatch()) {
                    testkit::window(QStringLiteral("frmMain"))->resize(size.captured(1).toInt(), size.captured(2).toInt());
                } else if (step == QLatin1String("firststart")) {
                    shell::baseDb().exec(QStringLiteral("DELETE FROM zhangtao"));
                } else if (step.startsWith(QLatin1String("set:"))) {
                    const QString made = accounts::AccountSets(shell::baseDb(), demo.programFolder())
                                             .create({step.mid(4), QStringLiteral("demo123"), QStringLiteral("demo123")});
                    if (!made.isEmpty()) throw testkit::StepError(made);
                } else if (step.contains(u'@')) {
                    w = openTrendChart(demo, step.section(u'@', 0, 0), step.section(u'@', 1));
                } else {
                    w = testkit::openWindow(step);
                }
            }
        }
        if (!w->isWindow()) w = w->window();
        const bool wholeScreen = QGuiApplication::platformName() == QLatin1String("xcb");
        // A window manager places and frames the windows in its own time.
        QTest::qWait(wholeScreen ? 1000 : 200);
        QPixmap picture = wholeScreen ? QGuiApplication::primaryScreen()->grabWindow(0) : w->grab();
        // WINDOW.MENU pictures one of the window's menus, opened where a user
        // opens it (below its title in the menu bar), over the window.
        if (!menuName.isEmpty() && !report) {
            auto* menu = w->findChild<QMenu*>(menuName);
            if (!menu) throw testkit::StepError(name + QStringLiteral(" has no menu ") + menuName);
            QPoint at(0, 0);
            if (auto* main = qobject_cast<QMainWindow*>(w); main && main->menuBar()->actions().contains(menu->menuAction()))
                at = main->menuBar()->actionGeometry(menu->menuAction()).bottomLeft() + main->menuBar()->pos();
            menu->popup(w->mapToGlobal(at));
            QTest::qWait(wholeScreen ? 500 : 200);
            if (wholeScreen) {
                picture = QGuiApplication::primaryScreen()->grabWindow(0);
            } else {
                QPainter painter(&picture);
                painter.drawPixmap(w->mapFromGlobal(menu->pos()), menu->grab());
            }
        }
        if (!picture.save(args[2])) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args[2]));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
