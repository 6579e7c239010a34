/*
 * Builds and drives the panel window: group buttons on the left, a stack of pages of which one
 * shows at a time, and a strip of buttons below them that stays. The constructor turns the tables
 * into widgets and fills pages_, menus_ and actions_, the name-keyed maps that later steps and
 * handlers read, so pages must exist before toolbars and both before Form_Load(). A click goes
 * through runButton() to a page, a menu or openMainItem(); menu items with a window end in
 * openMainItem() as well, where the main item's state or gate decides.
 */
#include "navigation/daohang.h"

#include "controls/guids.h"
#include "navigation/commands.h"
#include "platform/activex/host.h"
#include "shell/frmmain.h"
#include "shell/guarded.h"
#include "shell/help.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <exception>
#include <utility>

namespace navigation {

namespace {

// The layout is kept in twips, 15 to the pixel.
int px(int twips) { return twips / 15; }

// In twips like the table: the strip's buttons come to 53 pixels, the data transfer button to 67
// and the others to 51. buttonPlace() treats this as a minimum.
int buttonHeight(const Button& b)
{
    if (b.page == QLatin1String("Frame_ziliao")) return 795;
    return b.toolbar == QLatin1String("Toolbar_shujuchuanshu") ? 1005 : 765;
}

// The place of a button: the layout's place, widened (about its centre,
// within its page) where the caption in the panel's font needs more room
// than the layout's width leaves, so no caption is cut short.
QRect buttonPlace(const Button& b, const QSize& needed, const QSize& page)
{
    QRect r(px(b.left), px(b.top), px(b.width), px(buttonHeight(b)));
    // A button at 2100 with width 795 is 53 pixels wide from x = 140. If its caption needs 70,
    // grow is 17: 8 pixels go to the left and 9 to the right, giving 70 from x = 132. A caption
    // that fits leaves the place as it is.
    const int grow = std::max(0, needed.width() - r.width());
    r.adjust(-grow / 2, 0, grow - grow / 2, 0);
    r.setHeight(std::max(r.height(), needed.height()));
    // The right edge is corrected first and the left edge last, so a button wider than its page
    // starts at 0 and runs over on the right.
    if (r.right() >= page.width()) r.moveRight(page.width() - 1);
    if (r.left() < 0) r.moveLeft(0);
    return r;
}

// A plain picture of our own: the caption's first character on a tinted tile.
QIcon picture(const QString& caption)
{
    // Some captions begin with blanks to centre them, such as "  专柜销售"; without trimming, their
    // tile would be empty.
    const QString text = caption.trimmed().left(1);
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The hue follows from the character, so captions that begin alike share a colour. The
    // remainder keeps it within 0 to 359, the range fromHsv() accepts.
    p.setBrush(QColor::fromHsv(int(qHash(text) % 360), 90, 220));
    p.setPen(QColor(60, 60, 90));
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    QFont f = p.font();
    f.setPixelSize(18);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, text);
    return QIcon(pm);
}

// Null when there is no main window or when it is of another class, so callers must test the
// result.
frmMain* mainForm() { return qobject_cast<frmMain*>(shell::mainWindow()); }

// The panel pauses while the main window does: a window that must finish
// first (clearing the data, the assistant's choice, the about box, the
// users' prompts) disables the main window, whichever way it was opened,
// and the windows the panel opens would land in the disabled frame.
class FollowMainWindow : public QObject {
public:
    // The panel is the parent, so the filter is deleted with it and Qt then drops it from the main
    // window. The first line copies the present state, since only later changes raise an event.
    FollowMainWindow(QWidget* main, QWidget* panel) : QObject(panel), panel_(panel)
    {
        panel->setEnabled(main->isEnabled());
        main->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::EnabledChange) panel_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
        // The event is only observed; returning true would keep it from the main window itself.
        return false;
    }

private:
    QWidget* panel_;
};

} // namespace

daohang::daohang()
{
    setWindowTitle(QStringLiteral("Varomel B1.0 - 导航系统   "));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(614, 405);
    setWindowIcon(picture(QStringLiteral("导")));
    // Kept as a replaceable function so that the way a menu is shown can be changed from outside
    // runButton(). popup() returns without waiting for a choice; the chosen item acts later
    // through its own signal.
    popupMenu = [](QMenu* m) { m->popup(QCursor::pos()); };

    buildGroupButtons();
    buildPages();
    buildMenus();
    for (const Button& b : buttons()) buildToolbar(b);
    Form_Load();
    showPage(QStringLiteral("Frame_Huanying"));
    // The link is made only if a main window exists when the panel is built.
    if (QWidget* main = shell::mainWindow()) new FollowMainWindow(main, this);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void daohang::buildGroupButtons()
{
    auto* zong = new QFrame(this);
    zong->setObjectName(QStringLiteral("Frame_zong"));
    zong->setFrameShape(QFrame::Box);
    zong->setGeometry(px(105), px(150), px(1815), px(5775));
    bool logged = false; // one line when the control is missing, not seven
    for (const GroupButton& g : groupButtons()) {
        QString error;
        // If the control cannot be had, a push button takes over the same object name, place and
        // page change, so the tab order and Form_Load() find it either way.
        QWidget* key = activex::createControl(QString::fromLatin1(controls::kPellkeyAlias), zong, &error);
        if (auto* control = qobject_cast<activex::Control*>(key)) {
            control->put(activex::stock::Caption, g.caption);
            // eventFired carries the control's other events too, hence the test for Click. The
            // page name is captured by value and does not depend on the loop variable.
            connect(control, &activex::Control::eventFired, this, [this, page = g.page](int dispid, const QVariantList&) {
                if (dispid == activex::stock::Click) showPage(page);
            });
        } else {
            if (!std::exchange(logged, true))
                qWarning("navigation panel: plain buttons stand in for Pellkey: %s", qPrintable(error));
            // Covers a widget that is not an activex::Control; for a null pointer the delete does
            // nothing.
            delete key;
            auto* button = new QPushButton(g.caption, zong);
            connect(button, &QPushButton::clicked, this, [this, page = g.page] { showPage(page); });
            key = button;
        }
        key->setObjectName(g.name);
        key->setGeometry(px(120), px(g.top), px(1575), px(735));
    }
    // The tab order follows the numbers, although Pellkey7 stands above Pellkey6.
    for (int i = 1; i < 7; ++i)
        setTabOrder(zong->findChild<QWidget*>(QStringLiteral("Pellkey%1").arg(i)),
                    zong->findChild<QWidget*>(QStringLiteral("Pellkey%1").arg(i + 1)));
}

void daohang::buildPages()
{
    for (const Page& page : pages()) {
        auto* frame = new QGroupBox(page.caption, this);
        frame->setObjectName(page.name);
        // All pages share one rectangle and start hidden, so showPage() has to bring one forward.
        frame->setGeometry(px(2040), px(150), px(6975), px(4215));
        frame->hide();
        pages_.insert(page.name, frame);
    }
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("Frame_ziliao"));
    strip->setFrameShape(QFrame::Box);
    strip->setGeometry(px(2040), px(4425), px(6975), px(1455));
    // The strip enters the map so that its toolbars find their parent, but it is not in pages()
    // and is therefore never hidden by a page change.
    pages_.insert(strip->objectName(), strip);

    QWidget* welcome = pages_.value(QStringLiteral("Frame_Huanying"));
    welcome->setAutoFillBackground(true);
    QPalette pal = welcome->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Mid));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Highlight));
    welcome->setPalette(pal);

    struct LabelSpec {
        const char *page, *name, *text;
        int left, top, width, height;
    };
    const LabelSpec labels[]{
        {"Frame_Huanying", "Label1",
         "欢迎使用Olvaro软件公司的Varomel 1.0，请让导航系统为您引路。          （按F4键可随时调出导航系统）", 1785,
         1650, 4005, 990},
        {"Frame_Xiaoshou", "Label2_0", " 总公司  销售系统", 2400, 1200, 2400, 600},
        {"Frame_diaohuo", "Label3_0", " 总公司 调货系统", 2700, 3300, 1700, 600},
        {"Frame_jibenziliao_3", "Label3_2",
         "  历史纪录可按一般查询和多条码查询将本公司产品销售情况跟踪查询，以供主管部门分析使用。", 600, 600, 5700, 1200},
        {"Frame_jibenziliao_4", "Label2_1",
         "   窗口用于切换“工具栏”、“状态栏”的现示与隐藏，同时还可将当前已打开的所有的子窗体列表，以供用户有选择的显示。",
         600, 600, 5700, 1200},
        {"Frame_jibenziliao_5", "Label3_1",
         "欢迎使用该帮助系统，您随时按F1键可启动帮助... 您也可以按以下按钮启动相应的帮助...", 600, 450, 5700, 900},
    };
    for (const LabelSpec& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l.text), pages_.value(QString::fromLatin1(l.page)));
        label->setObjectName(QString::fromLatin1(l.name));
        label->setWordWrap(true);
        label->setGeometry(px(l.left), px(l.top), px(l.width), px(l.height));
    }
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(12);
    // Looks the label up by name, so it must come after the loop that creates it.
    welcome->findChild<QLabel*>(QStringLiteral("Label1"))->setFont(font);
}

// Needs the button's page in pages_ with its final size, because the place is fitted within that
// page. The row is captured by reference and must outlive the toolbar.
void daohang::buildToolbar(const Button& b)
{
    QToolBar* bar = shell::keyedToolbar(b.toolbar, {{b.key, b.caption, b.tooltip, [this, &b] { runButton(b); }}},
                                        pages_.value(b.page));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* a = bar->actions().constFirst();
    a->setIcon(picture(b.caption));
    a->setIconText(b.caption); // the text it derives drops a trailing "..."
    a->setProperty("page", b.page);
    actions_.insert(b.toolbar, a);
    // The size hint is read last, once style, icon and text are set, since all three affect the
    // room the button needs.
    bar->setGeometry(buttonPlace(b, bar->sizeHint(), bar->parentWidget()->size()));
}

void daohang::buildMenus()
{
    for (const PopupMenu& pm : popupMenus()) {
        auto* menu = new QMenu(pm.caption, this);
        menu->setObjectName(pm.name);
        menus_.insert(pm.name, menu);
        // Reset for each menu and set by a submenu head. Level 1 items go into it, while a level 0
        // item after the submenu returns to the outer menu.
        QMenu* sub = nullptr;
        for (const MenuItem& item : pm.items) {
            if (item.submenu) {
                sub = menu->addMenu(item.caption);
                sub->setObjectName(item.name);
                sub->menuAction()->setObjectName(item.name);
                continue;
            }
            QAction* a = (item.level == 1 && sub ? sub : menu)->addAction(item.caption);
            a->setObjectName(item.name);
            // A hidden item is still created, named and connected, so it can be found in actions_
            // although nobody sees it.
            a->setVisible(!item.hidden);
            actions_.insert(item.name, a);
            if (!item.window.isEmpty())
                connect(a, &QAction::triggered, this, [this, w = item.window] { openMainItem(w); });
        }
    }
    // These names must match the items listed in commands.cpp, as the lookups are used without a
    // null test.
    QAction* toolbarMark = actions_.value(QStringLiteral("mnuViewToolbar"));
    QAction* statusMark = actions_.value(QStringLiteral("mnuViewStatusBar"));
    for (QAction* mark : {toolbarMark, statusMark}) {
        mark->setCheckable(true);
        mark->setChecked(true);
    }
    // triggered comes from a user's choice or trigger(), not from setChecked(), so ticking the
    // marks above switches no bar.
    connect(toolbarMark, &QAction::triggered, this, [this, toolbarMark] { switchView(toolbarMark, "tbToolBar"); });
    connect(statusMark, &QAction::triggered, this, [this, statusMark] { switchView(statusMark, "sbStatusBar"); });
    connect(actions_.value(QStringLiteral("显示助手")), &QAction::triggered, this, &daohang::显示助手_Click);
    connect(actions_.value(QStringLiteral("隐藏助手")), &QAction::triggered, this, &daohang::隐藏助手_Click);
    connect(actions_.value(QStringLiteral("设置助手")), &QAction::triggered, this,
            [this] { openMainItem(QStringLiteral("setagent")); });
}

// Reads the rights once, as they stand while the panel is being built, and needs the group buttons
// and actions to exist already.
void daohang::Form_Load()
{
    Module1& m = module1();
    for (const GroupButton& g : groupButtons()) {
        QWidget* key = findChild<QWidget*>(g.name);
        if (auto* control = qobject_cast<activex::Control*>(key)) control->put(1, 7); // Shade
        // "Pellkey" has seven letters, so mid(7) of Pellkey7 leaves "7" and gives the finance
        // number.
        const int number = g.name.mid(7).toInt();
        if (key) key->setEnabled(shell::gateOpen(groupButtonGate(number), m));
    }
    for (const Button& b : buttons())
        if (QAction* a = actions_.value(b.toolbar)) a->setEnabled(shell::gateOpen(buttonGate(b), m));
    // m is a reference, so this alters the rights held by module1() itself and other code that
    // reads them from there sees the change.
    if (m.gIsAdmin) m.gRightPrice = m.gRightUserlook = m.gRightUser = true;
}

QString daohang::currentPage() const
{
    // isVisibleTo() asks whether the page would show if the panel did, so the answer is right even
    // while the panel itself is not on screen. With no page chosen the result is empty.
    for (const Page& page : pages())
        if (pages_.value(page.name)->isVisibleTo(this)) return page.name;
    return {};
}

// Setting every page in one pass leaves at most one visible; a name not in pages() hides them all.
void daohang::showPage(const QString& page)
{
    for (const Page& p : pages()) pages_.value(p.name)->setVisible(p.name == page);
}

void daohang::runButton(const Button& b)
{
    switch (b.action) {
    case Action::Open:
    case Action::PrintTags: openMainItem(b.target); break;
    case Action::ShowPage: showPage(b.target); break;
    case Action::PopupA:
        // This cursor belongs to the panel only. PopupB below sets one for the whole application,
        // which Qt keeps on a stack, so each setOverrideCursor() needs its
        // restoreOverrideCursor().
        setCursor(Qt::WaitCursor);
        shell::guarded([&] { popupMenu(menus_.value(b.target)); });
        unsetCursor();
        break;
    case Action::PopupB:
        QApplication::setOverrideCursor(Qt::WaitCursor);
        shell::guarded([&] { popupMenu(menus_.value(b.target)); });
        QApplication::restoreOverrideCursor();
        break;
    case Action::PopupC: shell::guarded([&] { popupMenu(menus_.value(b.target)); }); break;
    case Action::Help: shell::guarded([] { shell::showHelp(); }); break;
    case Action::About:
        shell::guarded([this] {
            // Without a main window the splash window serves as the about box, and the flag is set
            // only if it did open.
            if (frmMain* main = mainForm()) main->mnuHelpAbout_Click();
            else if (shell::openDependentWindow(QStringLiteral("frmsplash"))) module1().gSplashAsAbout = true;
        });
        break;
    }
}

// Opens a window the way the main menu does: through the menu's own item
// when the main window is up (so the item's right and state apply), else
// through the registry under the same item's gate.
void daohang::openMainItem(const QString& window)
{
    const shell::MenuEntry* e = mainEntryFor(window);
    if (!e) return;
    shell::guarded([&] {
        const frmMain* main = mainForm();
        // A disabled item ends the matter here: it does not fall through to the registry, which is
        // used only when there is no main window or it has no such action.
        if (QAction* item = main ? main->action(e->objectName) : nullptr) {
            if (item->isEnabled()) item->trigger();
        } else if (shell::gateOpen(e->gate, module1())) {
            e->kind == shell::Kind::Dependent ? shell::openDependentWindow(window) : shell::openWindow(window);
        }
    });
}

// The panel's marks are its own: the bar follows the panel's new mark,
// whatever the main window's own view item shows.
void daohang::switchView(QAction* mark, const char* bar)
{
    frmMain* main = mainForm();
    if (!main) return;
    // Any name other than tbToolBar selects the status bar. The cast gives both branches of the
    // choice the common type QWidget*.
    QWidget* target = bar == QLatin1String("tbToolBar") ? static_cast<QWidget*>(main->tbToolBar) : main->sbStatusBar;
    // A checkable action flips its mark before it emits triggered, so isChecked() is already the
    // wanted state.
    if (target) target->setVisible(mark->isChecked());
}

void daohang::显示助手_Click()
{
    // Without a main window the command does nothing, as the assistant is handled there; the same
    // holds for hiding it.
    if (frmMain* main = mainForm()) shell::guarded([main] { main->显示助手_Click(); });
}

void daohang::隐藏助手_Click()
{
    if (frmMain* main = mainForm()) shell::guarded([main] { main->隐藏助手_Click(); });
}

void registerNavigationWindows()
{
    // The panel is created inside the factory and not here, because its constructor reads the
    // rights and looks for the main window as they are at that moment.
    shell::registerWindow(QStringLiteral("daohang"), [] { return new daohang; }, shell::Placement::TopLevel);
}

} // namespace navigation
