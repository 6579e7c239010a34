#include "shell/frmmain.h"

#include "platform/agent/agent.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"
#include "shell/assistant.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/help.h"
#include "shell/mdiframe.h"
#include "shell/menus.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/rowdelete.h"
#include "shell/screen_fit.h"
#include "shell/windowregistry.h"

#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>

namespace {

QSettings positionSettings() { return QSettings(QStringLiteral("Olvaro"), QStringLiteral("Tovalin")); }

// The start-up steps trap their errors and go on with the next one.
template <typename F>
void trapped(const char* step, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        qWarning("frmMain load, %s: %s", step, e.what());
    }
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Qirvan - ") + module1().gSetName);
    resize(1024, 768);
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    // As in any such frame, a child that reaches past the edge (the main
    // window made smaller) stays where it was and the frame scrolls to it.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    shell::followChildActivation(mdiArea);
    shell::keepChildAccessKeys(mdiArea);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildPopups();
    Form_Load();
}

void frmMain::Form_Load()
{
    trapped("help", [this] { vSetHelpFile(); });
    trapped("maintenance", [this] { vMaintainDatabases(); });
    trapped("position", [this] { vRestorePosition(); });
    trapped("company", [this] { vLoadCompanyHeader(); });
    trapped("rights", [this] { vApplyRights(); });
}

void frmMain::vSetHelpFile() { shell::setHelpFile(QDir(shell::programFolder()).filePath(QStringLiteral("brelvane.chm"))); }

frmMain::~frmMain()
{
    // The check holds no part of the window, but its files belong to the
    // set this window closes.
    check_.waitForFinished();
}

// Compaction needs the files to itself, so it runs now; the check reads
// every page of both files, so it runs once the window is up, in the
// background on connections of its own, and reports what it finds then.
void frmMain::vMaintainDatabases()
{
    const auto failed = shell::maintainDatabases();
    reportFailedChecks(failed);
    QStringList paths = shell::databaseFiles();
    for (const auto& f : failed) paths.removeAll(f.first); // reported once
    connect(&check_, &QFutureWatcher<shell::FileFailures>::finished, this,
            [this] { reportFailedChecks(check_.result()); });
    QTimer::singleShot(0, this, [this, paths] { check_.setFuture(QtConcurrent::run(shell::checkDatabases, paths)); });
}

void frmMain::reportFailedChecks(const shell::FileFailures& failed)
{
    for (const auto& [path, r] : failed) {
        // A compaction stopped for want of room found nothing wrong with the file.
        const QString what = r.cause == db::Cause::Damaged ? QStringLiteral("数据库检查未通过：")
                                                           : QStringLiteral("数据库压缩整理没有完成：");
        // The path is in the details, with the checker's findings.
        db::showFailure(what + shell::databaseFileName(path), db::DbError(QDir::toNativeSeparators(path) + u' ' + r.detail, r.cause),
                        msgbox::Icon::Warning);
    }
}

void frmMain::vRestorePosition()
{
    QSettings s = positionSettings();
    const QByteArray geometry = s.value(QStringLiteral("frmMain/geometry")).toByteArray();
    placed_ = !geometry.isEmpty() && restoreGeometry(geometry);
    vKeepFrameOnScreen();
}

// The whole window, frame included, within the screen's available area: at
// a first start (centred) and whenever the saved place does not fit. The
// frame's size is known only once the window manager has framed the window,
// so this runs again then.
void frmMain::vKeepFrameOnScreen()
{
    if (isMaximized() || isFullScreen()) return;
    const QRect client = geometry();
    const QScreen* onScreen = QGuiApplication::screenAt(client.center());
    if (!onScreen) onScreen = QGuiApplication::primaryScreen();
    if (!onScreen) return;
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect available = onScreen->availableGeometry();
    const QRect fitted = placed_ ? shell::fitFrameInto(client, frame, available)
                                 : shell::centreFrameIn(client.size(), frame, available);
    if (fitted != client) setGeometry(fitted);
}

bool frmMain::event(QEvent* e)
{
    // The deferred delete after a close (the window deletes itself on
    // close) deletes this window inside QMainWindow::event: nothing of it
    // may be read after that call.
    const auto type = e->type();
    if (type == QEvent::DeferredDelete) return QMainWindow::event(e);
    const bool result = QMainWindow::event(e);
    if (type == QEvent::Show && !frameFitted_) QTimer::singleShot(0, this, [this] { vKeepFrameOnScreenOnceFramed(kFramingTries); });
    return result;
}

// The window manager frames the window after it is shown, and no event
// tells the window so when the frame leaves its place and size as they
// were (a window exactly the size of the work area): looked at until the
// frame is there, a few seconds at most.
void frmMain::vKeepFrameOnScreenOnceFramed(int tries)
{
    if (frameFitted_ || !isVisible()) return;
    if (windowHandle() && !windowHandle()->frameMargins().isNull()) {
        frameFitted_ = true;
        vKeepFrameOnScreen();
        return;
    }
    if (tries > 0) QTimer::singleShot(50, this, [this, tries] { vKeepFrameOnScreenOnceFramed(tries - 1); });
}

void frmMain::vLoadCompanyHeader() { ::vLoadCompanyHeader(shell::mainDb()); }

void frmMain::vApplyRights()
{
    Module1& m = module1();
    if (m.gIsAdmin) m.gRightPrice = m.gRightUserlook = m.gRightUser = true;
    for (const shell::MenuEntry& e : shell::mainMenuEntries()) {
        const bool open = shell::gateOpen(e.gate, m);
        switch (e.kind) {
        case shell::Kind::Menu:
            if (QMenu* menu = menus_.value(e.objectName)) menu->menuAction()->setVisible(open);
            break;
        case shell::Kind::Window:
        case shell::Kind::Dependent:
            if (QAction* a = actions_.value(e.objectName)) a->setEnabled(open && shell::isRegistered(e.window));
            break;
        default: break;
        }
    }
}

void frmMain::buildMenus()
{
    QList<QMenu*> stack;
    for (const shell::MenuEntry& e : shell::mainMenuEntries()) {
        switch (e.kind) {
        case shell::Kind::Menu: {
            QMenu* menu = stack.isEmpty() ? menuBar()->addMenu(e.caption) : stack.last()->addMenu(e.caption);
            menu->setObjectName(e.objectName);
            menu->menuAction()->setObjectName(e.objectName);
            menus_.insert(e.objectName, menu);
            stack.push_back(menu);
            break;
        }
        case shell::Kind::EndMenu: stack.pop_back(); break;
        case shell::Kind::Separator: stack.last()->addSeparator(); break;
        case shell::Kind::Window:
        case shell::Kind::Dependent:
        case shell::Kind::Command: {
            QAction* a = stack.last()->addAction(e.caption);
            a->setObjectName(e.objectName);
            if (!e.shortcut.isEmpty()) a->setShortcut(QKeySequence(e.shortcut));
            actions_.insert(e.objectName, a);
            if (e.kind == shell::Kind::Command) {
                connect(a, &QAction::triggered, this, [this, name = e.objectName] { runCommand(name); });
            } else if (e.window == QLatin1String("PrintForm")) {
                connect(a, &QAction::triggered, this, &frmMain::打印吊牌_Click);
            } else if (e.window == QLatin1String("daohang")) {
                connect(a, &QAction::triggered, this, &frmMain::导航系统_Click);
            } else {
                const bool dependent = e.kind == shell::Kind::Dependent;
                connect(a, &QAction::triggered, this, [w = e.window, dependent] {
                    dependent ? shell::openDependentWindow(w) : shell::openWindow(w);
                });
            }
            break;
        }
        }
    }
    for (const char* name : {"mnuViewToolbar", "mnuViewStatusBar"}) {
        QAction* a = actions_.value(QLatin1String(name));
        a->setCheckable(true);
        a->setChecked(true);
    }
    shell::listChildrenIn(menus_.value(QStringLiteral("mnuWindow")), mdiArea);
}

void frmMain::runCommand(const QString& name)
{
    if (name == QStringLiteral("mnuFileExit")) mnuFileExit_Click();
    else if (name == QStringLiteral("显示助手")) 显示助手_Click();
    else if (name == QStringLiteral("隐藏助手")) 隐藏助手_Click();
    else if (name == QStringLiteral("mnuHelpAbout")) mnuHelpAbout_Click();
    else if (name == QStringLiteral("mnuHelpContents")) shell::showHelp();
    // The view items keep check marks of their own; the bar follows the mark.
    else if (name == QStringLiteral("mnuViewToolbar")) tbToolBar->setVisible(actions_.value(name)->isChecked());
    else if (name == QStringLiteral("mnuViewStatusBar")) sbStatusBar->setVisible(actions_.value(name)->isChecked());
}

void frmMain::buildToolBar()
{
    tbToolBar = addToolBar(QStringLiteral("工具栏"));
    tbToolBar->setObjectName(QStringLiteral("tbToolBar"));
    tbToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tbToolBar->setMovable(false);
    // The document windows of the business areas, then the panel and exit:
    // the menus' own actions, so a button is enabled exactly like its item.
    for (const char* window : {"cycg_input_form", "zhuangui_form", "saler_form", "worker_form", "zhuanguisaler",
                               "saler_saleform", "company_back_form", "zhuangui_back_form", "supplier_back_form",
                               "zhuangui_diaohuo", "saler_diaohuo"})
        tbToolBar->addAction(actions_.value(QStringLiteral("mnu_") + QLatin1String(window)));
    tbToolBar->addSeparator();
    tbToolBar->addAction(actions_.value(QStringLiteral("导航系统")));
    tbToolBar->addAction(actions_.value(QStringLiteral("mnuFileExit")));
}

void frmMain::buildStatusBar()
{
    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    auto* set = new QLabel(QStringLiteral("账套：") + module1().gSetName, sbStatusBar);
    set->setObjectName(QStringLiteral("sbSetName"));
    auto* date = new QLabel(shell::today().toString(QStringLiteral("yyyy-MM-dd")), sbStatusBar);
    date->setObjectName(QStringLiteral("sbDate"));
    sbStatusBar->addWidget(set, 1);
    sbStatusBar->addPermanentWidget(date);
}

void frmMain::buildPopups()
{
    pop = new QMenu(this);
    pop->setObjectName(QStringLiteral("pop"));
    auto add = [this](QMenu* menu, const QString& caption, void (frmMain::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(caption);
        if (handler) connect(a, &QAction::triggered, this, handler);
        actions_.insert(caption, a);
    };
    add(pop, QStringLiteral("添加自定义"), &frmMain::添加自定义_Click);
    add(pop, QStringLiteral("删除自定义"), &frmMain::删除自定义_Click);
    add(pop, QStringLiteral("返回"), nullptr);
    pop1 = new QMenu(this);
    pop1->setObjectName(QStringLiteral("pop1"));
    add(pop1, QStringLiteral("删行"), &frmMain::删行_Click);
}

void frmMain::显示助手_Click() { shell::showAssistant(); }

void frmMain::隐藏助手_Click()
{
    if (module1().gAgentShown) shell::hideAssistant();
}

void frmMain::打印吊牌_Click() { shell::openWindow(QStringLiteral("PrintForm")); }

void frmMain::导航系统_Click()
{
    QWidget* panel = shell::openWindow(QStringLiteral("daohang"));
    if (!panel) return;
    if (auto* first = panel->findChild<QWidget*>(QStringLiteral("Pellkey1"))) first->setFocus();
}

void frmMain::mnuFileExit_Click() { close(); }

void frmMain::mnuHelpAbout_Click()
{
    if (shell::openDependentWindow(QStringLiteral("frmsplash"))) module1().gSplashAsAbout = true;
}

void frmMain::添加自定义_Click()
{
    QWidget* config = shell::findWindow(QStringLiteral("config"));
    auto* list1 = config ? config->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr;
    if (!list1) return;
    for (const QString& name : {QStringLiteral("自定义1"), QStringLiteral("自定义2"), QStringLiteral("自定义3")}) {
        if (list1->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
            list1->addItem(name);
            return;
        }
    }
}

void frmMain::删除自定义_Click()
{
    QWidget* config = shell::findWindow(QStringLiteral("config"));
    auto* list1 = config ? config->findChild<QListWidget*>(QStringLiteral("List1")) : nullptr;
    auto* list2 = config ? config->findChild<QListWidget*>(QStringLiteral("List2")) : nullptr;
    if (!list1) return;
    const int row = list1->currentRow();
    if (row >= 0 && row <= 5) {
        msgbox::info(QStringLiteral("基本项是不能删除的"));
        return;
    }
    if (row < 0) return;
    const QString entry = list1->item(row)->text();
    if (list2 && !list2->findItems(entry, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) {
        msgbox::info(entry + QStringLiteral(" 项已被目标选项选中，暂不能删除！"));
        return;
    }
    if (msgbox::ask(QStringLiteral("确定要删除该自定义项吗?"))) delete list1->takeItem(row);
}

void frmMain::删行_Click() { shell::vDeleteRow(); }

void frmMain::closeEvent(QCloseEvent* event)
{
    // The close box asks the same question as "退出系统" and closes every
    // window on Yes, so no window outlives the main window.
    if (!leaving_ && !msgbox::ask(QStringLiteral("确定要离开系统吗？"))) {
        event->ignore();
        return;
    }
    leaving_ = true;
    if (module1().gAgentShown && module1().gAgentChar) module1().gAgentChar->stopAll();
    shell::closeAllWindows(this);
    shell::hideAssistant();
    positionSettings().setValue(QStringLiteral("frmMain/geometry"), saveGeometry());
    event->accept();
}
