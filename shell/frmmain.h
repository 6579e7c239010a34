// The main window: the frame whose client area holds the working windows,
// menus built from the one menu descriptor list, toolbar, status bar, the hidden pop-up menus pop and pop1, and the commands other
// windows call (the assistant, the hang tags, the navigation panel, exit).
#pragma once

#include "shell/connections.h"

#include <QFutureWatcher>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPair>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Commands the navigation panel calls as well.
    void 显示助手_Click();
    void 隐藏助手_Click();
    void 打印吊牌_Click();
    void 导航系统_Click();
    void mnuFileExit_Click();
    void mnuHelpAbout_Click();

    // The hidden menus: pop for the settings window's list of custom
    // segments, pop1 for the document windows' line grids.
    void 添加自定义_Click();
    void 删除自定义_Click();
    void 删行_Click();

    // The client area: the frame that holds the working windows.
    QMdiArea* mdiArea = nullptr;
    QToolBar* tbToolBar = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QMenu* pop = nullptr;
    QMenu* pop1 = nullptr;

    QAction* action(const QString& objectName) const { return actions_.value(objectName); }

    // Re-reads the rights into the menus (at load; again after a new login).
    void vApplyRights();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Form_Load();
    void vSetHelpFile();
    void vMaintainDatabases();
    void reportFailedChecks(const shell::FileFailures& failed);
    void vRestorePosition();
    void vKeepFrameOnScreen();
    void vLoadCompanyHeader();

    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void buildPopups();
    void runCommand(const QString& objectName);

    QHash<QString, QAction*> actions_;
    QHash<QString, QMenu*> menus_;
    bool leaving_ = false;
    // A saved place was restored (else the window opens centred).
    bool placed_ = false;
    // The frame has been fitted since the window manager told its size.
    bool frameFitted_ = false;
    static constexpr int kFramingTries = 60;
    void vKeepFrameOnScreenOnceFramed(int tries);
    // The integrity check of the set's files, running while the user works.
    QFutureWatcher<shell::FileFailures> check_;
};
