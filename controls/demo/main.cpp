// controls_demo: both controls created through the registry as a host
// creates them, on a scratch registry and product database. With
// --screenshot OUT.png it saves the window's picture and quits.
#include "controls/guids.h"
#include "platform/activex/host.h"
#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "platform/msgbox/dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// The Rudivuzud group: the control with a sample article and the buttons
// that open its pages, about box and stock dialog.
QWidget* stockAlarmGroup(QWidget* parent, QString* error)
{
    auto* group = new QGroupBox(QStringLiteral("Rudivuzud"), parent);
    // The error text goes to the caller through the pointer. On failure the half-built group needs
    // no delete here, since it is already a child of parent and goes with it.
    activex::Control* alarm = activex::createControl(QString::fromLatin1(controls::kRudivuzudProgId), group, error);
    if (!alarm) return nullptr;
    alarm->setMinimumSize(260, 60);
    // An article that is short: stock 20, safety 10, maximum 100, lead 5
    // days, purchase 10 days, 90 sold in 30 days.
    const std::pair<int, int> figures[] = {{11, 100}, {9, 20}, {7, 10}, {3, 5}, {6, 30}, {8, 90}, {10, 10}};
    // The figures are set by bare dispid, as a host without the control's header would do it. The
    // values tie 11 to the maximum, 9 to the stock, 3 to the lead days, 8 to the amount sold and 6
    // to its 30 days; 7 and 10 both take 10.
    for (const auto& [dispid, value] : figures) alarm->put(dispid, value);
    alarm->put(12, QStringLiteral("6901234567890"));
    alarm->put(13, QStringLiteral("公司"));

    auto* advice = new QLabel(group);
    // The label is not bound to the control, so this asks members 16 (alarm) and 17 (advised
    // quantity) again on each call. It captures the two pointers by value because the button
    // handlers keep copies of it after this function has returned.
    auto refresh = [alarm, advice] {
        const bool alarmed = alarm->call(16).value.toBool();
        advice->setText(QStringLiteral("报警: %1    建议进货量: %2")
                            .arg(alarmed ? QStringLiteral("是") : QStringLiteral("否"))
                            .arg(alarm->call(17).value.toInt()));
    };
    refresh();
    // The group is both the button's parent and the connection's context, so button and handler
    // end together with it.
    auto button = [group](const QString& text, std::function<void()> action) {
        auto* b = new QPushButton(text, group);
        QObject::connect(b, &QPushButton::clicked, group, std::move(action));
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button(QStringLiteral("属性..."), [alarm, refresh] {
        alarm->showProperties();
        refresh();
    }));
    buttons->addWidget(button(QStringLiteral("关于..."), [alarm] { alarm->call(activex::stock::AboutBox); }));
    // Member 18 opens the stock dialog, after which the figures may differ, hence the refresh.
    buttons->addWidget(button(QStringLiteral("库存..."), [alarm, refresh] {
        alarm->call(18);
        refresh();
    }));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(alarm);
    layout->addWidget(advice);
    layout->addLayout(buttons);
    return group;
}

// Eight Pellkey buttons, Shade 0 to 7, the last one disabled.
QWidget* pellkeyGroup(QWidget* parent, QString* error)
{
    auto* group = new QGroupBox(QStringLiteral("Pellkey"), parent);
    auto* grid = new QGridLayout(group);
    auto* clicks = new QLabel(QStringLiteral("Click: -"), group);
    const QStringList captions = {QStringLiteral("基础资料"), QStringLiteral("进货管理"), QStringLiteral("配送管理"),
                                  QStringLiteral("销售管理"), QStringLiteral("库存管理"), QStringLiteral("查询统计"),
                                  QStringLiteral("系统设置"), QStringLiteral("财务管理")};
    for (int shade = 0; shade < 8; ++shade) {
        // The alias the navigation panel uses for the class.
        activex::Control* key = activex::createControl(QString::fromLatin1(controls::kPellkeyAlias), group, error);
        // One failed button gives up the whole group; the buttons already made are children of the
        // group and go with it.
        if (!key) return nullptr;
        key->setFixedSize(120, 40);
        key->put(activex::stock::Caption, captions[shade]);
        // Dispid 1 takes the shade. The loop's 0 to 7 is just the range OnDraw clamps to, so no
        // value is altered.
        key->put(1, QVariant::fromValue<short>(short(shade)));
        if (shade == 7) key->put(activex::stock::Enabled, false);
        // eventFired also carries MouseDown, so the handler picks out Click. The shade is captured
        // by value, which lets each button report its own number.
        QObject::connect(key, &activex::Control::eventFired, clicks, [clicks, shade](int dispid, const QVariantList&) {
            if (dispid == activex::stock::Click) clicks->setText(QStringLiteral("Click: Shade %1").arg(shade));
        });
        // Four to a row: shade 5 lands in row 1, column 1. The label below takes row 2 across all
        // four columns.
        grid->addWidget(key, shade / 4, shade % 4);
    }
    grid->addWidget(clicks, 2, 0, 1, 4);
    return group;
}

} // namespace

// The order matters: registry path, database and data source, registration, and only then the
// controls, which are looked up by their registered names.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    msgbox::useDialogs();
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shot(QStringLiteral("screenshot"), QStringLiteral("Save the window to OUT.png and quit."),
                                  QStringLiteral("OUT.png"));
    parser.addOption(shot);
    parser.process(app);

    // A scratch registry and product database, gone when the demo ends.
    QTemporaryDir scratch;
    activex::setRegistryPath(scratch.filePath(QStringLiteral("controls.ini")));
    const QString products = scratch.filePath(QStringLiteral("product.db"));
    {
        // The database object lives only in this block, so it is gone before the path is handed on
        // as a data source.
        db::Database product(products);
        db::applySchema(product, db::Template::Product);
    }
    activex::setDataSource(QStringLiteral("products"), products);
    const QStringList failed = activex::registerShipped(
        QCoreApplication::applicationDirPath(),
        {{QString::fromLatin1(controls::kRudivuzudLibrary), QString::fromLatin1(controls::kRudivuzudClass)},
         {QString::fromLatin1(controls::kPellkeyLibrary), QString::fromLatin1(controls::kPellkeyClass)}});
    // The list names what could not be registered; the demo then stops before building a window.
    if (!failed.isEmpty()) {
        std::fprintf(stderr, "cannot register: %s\n", qPrintable(failed.join(QLatin1String(", "))));
        return 1;
    }

    // Declared after scratch and app, the window and its controls are destroyed first, while the
    // folder and the application still exist.
    QWidget window;
    window.setWindowTitle(QStringLiteral("controls_demo"));
    QString error;
    QWidget* alarm = stockAlarmGroup(&window, &error);
    // The second group is tried only if the first succeeded, so error still holds the first
    // failure's text and the one test of keys covers both groups.
    QWidget* keys = alarm ? pellkeyGroup(&window, &error) : nullptr;
    if (!keys) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(alarm);
    layout->addWidget(keys);
    window.show();

    if (!parser.isSet(shot)) return app.exec();
    // The delay gives the event loop time to show and paint the window before it is grabbed.
    // Capturing by reference works because main stays in exec() until the handler has run; the
    // exit code tells whether the picture was saved.
    QTimer::singleShot(200, &window, [&] {
        const bool saved = window.grab().save(parser.value(shot));
        app.exit(saved ? 0 : 1);
    });
    return app.exec();
}
