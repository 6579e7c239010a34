/*
 * Builds the main window around an Engine owned by the caller, and handles the start of listening
 * and the orderly shutdown. Commands are QAction children found again by object name, so menus,
 * toolbar and view share one object for each command. State flows one way: the view and the engine
 * emit signals, and the window rereads their current state to enable commands or rewrite the
 * status bar. startServing() runs before a window exists, so it reports total failure in a box,
 * while a partial failure is left for the status bar. Closing by any route ends in closeEvent(),
 * which stops the engine before the published address is cleared.
 */
#include "pos_transfer/mainframe.h"

#include "platform/msgbox/msgbox.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/tcpserver.h"
#include "pos_transfer/tillvexview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace pos {

// The order of the steps matters: the menus create the actions that buildToolBar() and
// bindViewCommands() look up, and the view must exist before its slots are connected. The caller
// starts the publisher after this constructor, so the connection to fileRefused is in place by
// then.
MainFrame::MainFrame(Engine& engine, QWidget* parent) : QMainWindow(parent), engine_(engine)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowTitle(kProgramTitle);
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    view_ = new CTillvexView(engine_, this);
    setCentralWidget(view_);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    bindViewCommands();
    connect(&engine_.publisher(), &AddressPublisher::fileRefused, this, &MainFrame::showFileRefused);
}

void MainFrame::showFileRefused()
{
    // The run has ended already; a refusal seen while the box is up adds
    // no second box.
    if (refusalShown_) return;
    // Set before the box because show() waits for an answer while events still arrive, and cleared
    // after it so that a later refusal is told again.
    refusalShown_ = true;
    msgbox::show(QStringLiteral("打开FTP服务器文件失败!"), msgbox::Buttons::Ok, msgbox::Icon::Warning, kProgramTitle);
    refusalShown_ = false;
}

// The key becomes the object name, which is how command() finds the action later, so each key must
// be unique in this window. The window owns the action; menus and toolbar merely refer to it.
QAction* MainFrame::addCommand(const QString& key, const QString& text, bool enabled, const QString& statusTip)
{
    auto* a = new QAction(text, this);
    a->setObjectName(key);
    a->setEnabled(enabled);
    if (!statusTip.isEmpty()) a->setStatusTip(statusTip);
    return a;
}

// Gives null for an unknown key, and the callers here use the result unchecked: a key renamed in
// buildMenus() must be renamed in the toolbar, the handler table and updateViewCommands() too.
QAction* MainFrame::command(const QString& key) const { return findChild<QAction*>(key); }

void MainFrame::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    QAction* exit = addCommand(QStringLiteral("exit"), QStringLiteral("退出(&X)"), true);
    connect(exit, &QAction::triggered, this, &QWidget::close);
    file->addAction(exit);

    // Record moves, data transfer, the address and the assistant belong to
    // the record view (bound in bindViewCommands).
    QMenu* record = menuBar()->addMenu(QStringLiteral("记录(&R)"));
    const QStyle* st = style();
    const struct {
        const char* key;
        const char* text;
        QStyle::StandardPixmap icon;
    } moves[] = {
        {"recordFirst", "第一个记录(&F)", QStyle::SP_MediaSkipBackward},
        {"recordPrev", "前一个记录(&P)", QStyle::SP_MediaSeekBackward},
        {"recordNext", "下一个记录(&N)", QStyle::SP_MediaSeekForward},
        {"recordLast", "最后一个记录(&L)", QStyle::SP_MediaSkipForward},
    };
    for (const auto& m : moves) {
        // Disabled at first; bindViewCommands() sets the real state from the view before the
        // constructor ends.
        QAction* a = addCommand(QString::fromLatin1(m.key), QString::fromUtf8(m.text), false);
        a->setIcon(st->standardIcon(m.icon));
        record->addAction(a);
    }

    QMenu* view = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    QAction* bar = addCommand(QStringLiteral("viewToolBar"), QStringLiteral("工具栏(&T)"), true);
    QAction* status = addCommand(QStringLiteral("viewStatusBar"), QStringLiteral("状态栏(&S)"), true);
    for (QAction* a : {bar, status}) {
        a->setCheckable(true);
        // Checked before toggled is connected below: the toolbar is not built yet, and an earlier
        // connection would call setVisible() on it.
        a->setChecked(true);
        view->addAction(a);
    }
    connect(bar, &QAction::toggled, this, [this](bool on) { toolBar_->setVisible(on); });
    connect(status, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

    QMenu* data = menuBar()->addMenu(QStringLiteral("数据(&S)"));
    QAction* send = addCommand(QStringLiteral("sendData"), QStringLiteral("传输数据(&D)"), true,
                               QStringLiteral("传送总部数据至销售网点，或接收从销售网点传来的数据!"));
    send->setIcon(st->standardIcon(QStyle::SP_ArrowRight));
    data->addAction(send);
    data->addAction(addCommand(QStringLiteral("importData"), QStringLiteral("导入数据(I)"), false,
                               QStringLiteral("导入从销售点传来的销售数据!")));

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    help->addAction(addCommand(QStringLiteral("showAddress"), QStringLiteral("上传IP地址"), true));
    help->addAction(addCommand(QStringLiteral("showAgent"), QStringLiteral("显示助手"), true));
    help->addSeparator();
    QAction* about = addCommand(QStringLiteral("about"), QStringLiteral("关于 Tillvex(&A)..."), true);
    about->setIcon(st->standardIcon(QStyle::SP_MessageBoxInformation));
    connect(about, &QAction::triggered, this, &MainFrame::OnAppAbout);
    help->addAction(about);
    exit->setIcon(st->standardIcon(QStyle::SP_DialogCloseButton));
}

// Connects keys to view slots through a table of member pointers, with the view as receiver. The
// direct call to updateViewCommands() at the end is needed because the signal tells only of later
// changes.
void MainFrame::bindViewCommands()
{
    const std::pair<const char*, void (CTillvexView::*)()> handlers[] = {
        {"recordFirst", &CTillvexView::OnRecordFirst}, {"recordPrev", &CTillvexView::OnRecordPrev},
        {"recordNext", &CTillvexView::OnRecordNext},   {"recordLast", &CTillvexView::OnRecordLast},
        {"sendData", &CTillvexView::OnTransferData},   {"showAddress", &CTillvexView::OnShowAddress},
        {"showAgent", &CTillvexView::OnShowAssistant},
    };
    for (const auto& [key, handler] : handlers)
        connect(command(QString::fromLatin1(key)), &QAction::triggered, view_, handler);
    connect(view_, &CTillvexView::commandsChanged, this, &MainFrame::updateViewCommands);
    updateViewCommands();
}

// Asks the view afresh for every state, so it may be called at any time after buildMenus(). The
// assistant's command is never disabled here; its text changes instead.
void MainFrame::updateViewCommands()
{
    command(QStringLiteral("recordFirst"))->setEnabled(view_->canRecordFirst());
    command(QStringLiteral("recordPrev"))->setEnabled(view_->canRecordPrev());
    command(QStringLiteral("recordNext"))->setEnabled(view_->canRecordNext());
    command(QStringLiteral("recordLast"))->setEnabled(view_->canRecordLast());
    command(QStringLiteral("showAgent"))->setText(view_->assistantCommandText());
}

void MainFrame::buildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("toolbar"));
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setIconSize(QSize(16, 16));
    // These are the same actions as in the menu, so disabling one greys both its menu entry and
    // its button.
    for (const char* key : {"recordFirst", "recordPrev", "recordNext", "recordLast"})
        toolBar_->addAction(command(QString::fromLatin1(key)));
    toolBar_->addSeparator();
    toolBar_->addAction(command(QStringLiteral("about")));
}

namespace {
// Why the tills' records wait in the journal, as the status bar says it.
QString storeHoldText(StoreHold hold)
{
    // An empty text means nothing is held, and the caller then adds no part. With no default case,
    // a compiler can warn when a new StoreHold value is left out; the return below covers a value
    // outside the list.
    switch (hold) {
    case StoreHold::None: return {};
    case StoreHold::Busy: return QStringLiteral("数据库忙, 收到的数据暂存");
    case StoreHold::NotFound: return QStringLiteral("找不到数据库, 收到的数据暂存");
    case StoreHold::NotADatabase: return QStringLiteral("数据库文件已损坏或不是数据库, 收到的数据暂存");
    case StoreHold::NotSet: return QStringLiteral("未设置数据库, 收到的数据暂存");
    case StoreHold::DiskFull: return QStringLiteral("数据库磁盘空间不足, 收到的数据暂存");
    case StoreHold::Failing: return QStringLiteral("数据库无法写入, 收到的数据暂存");
    }
    return {};
}
} // namespace

void MainFrame::buildStatusBar()
{
    // A port that could not be opened is said where the user looks, not
    // only in the server's log.
    const auto showFailures = [this] {
        // Rebuilt from nothing on each call, so a failure that has gone also leaves the line. For
        // example, one closed port and one kept journal give two texts joined by "; ", and neither
        // gives "就绪". The lambda captures just the window, so the copy held by the connection
        // stays valid after this function returns.
        QStringList failures;
        for (const TcpServer* server : {engine_.server1(), engine_.server2()})
            if (!server->listenFailure().isEmpty()) failures << server->listenFailure();
        if (!engine_.keptJournals().isEmpty())
            failures << QStringLiteral("无法读取收到数据的日志 %1, 其中的数据暂未保存")
                            .arg(engine_.keptJournals().join(QStringLiteral(", ")));
        statusBar()->showMessage(failures.isEmpty() ? QStringLiteral("就绪") : failures.join(QStringLiteral("; ")));
    };
    showFailures();
    connect(&engine_, &Engine::keptJournalsChanged, this, showFailures);
    // Where the user looks: the tills not read for want of room, or their
    // records waiting in the journal while another program holds the
    // database.
    intake_ = new QLabel(this);
    intake_->setObjectName(QStringLiteral("intakeState"));
    // A permanent widget, so that temporary messages such as menu status tips do not cover it.
    statusBar()->addPermanentWidget(intake_);
    // The label can carry up to three parts: intake paused, storing held, receive log failing. The
    // first needs a non-empty `held`, and lack of room takes precedence over an unmade journal:
    // with forRoom false and journalUnmade() true, the journal text is shown. The other two are
    // read from the engine when the signal comes, not from its arguments.
    connect(&engine_, &Engine::intakeChanged, this, [this](const QString& held, bool forRoom, bool) {
        QStringList parts;
        if (!held.isEmpty())
            parts << (forRoom                  ? QStringLiteral("磁盘空间不足, 暂停接收收银机数据")
                      : engine_.journalUnmade() ? QStringLiteral("无法建立收到数据的日志, 暂停接收收银机数据")
                                                : QStringLiteral("数据库暂时无法读取, 暂停接收收银机数据"));
        if (const QString why = storeHoldText(engine_.storingHeldBecause()); !why.isEmpty()) parts << why;
        if (!engine_.receiveLogFailure().isEmpty())
            parts << QStringLiteral("%1 无法写入, 收到的数据照常保存").arg(kReceiveLogName);
        intake_->setText(parts.join(QStringLiteral("; ")));
        QStringList tips{held, engine_.receiveLogFailure()};
        // A null QString equals an empty one, so this drops both and the tooltip gets no blank
        // lines.
        tips.removeAll(QString());
        intake_->setToolTip(tips.join(u'\n'));
    });
    for (const char* indicator : {"大写", "数字", "滚动"})
        statusBar()->addPermanentWidget(new QLabel(QString::fromUtf8(indicator), this));
}

void MainFrame::closeWithoutAsking()
{
    // Stays set, so closeEvent() skips its question; the shutdown steps themselves are the same as
    // for a close by the user.
    asked_ = true;
    close();
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    // Asks only when records are queued and nobody has decided yet: with 3 queued, Cancel ignores
    // the event and returns before anything is stopped, so the server runs on. With 0 queued no
    // box appears.
    if (!asked_ && engine_.queuedCount() != 0 &&
        msgbox::show(QStringLiteral("真在接收数据,真要终止吗?"), msgbox::Buttons::OkCancel, msgbox::Icon::Question,
                     kProgramTitle) == msgbox::Answer::Cancel) {
        event->ignore();
        return;
    }
    // The records already queued are stored before the program ends.
    statusBar()->showMessage(QStringLiteral("正在保存收到的数据..."));
    view_->closeDialogs();
    engine_.stop();
    // No till may find an address that no longer serves.
    engine_.publisher().clearAtExit();
    event->accept();
}

namespace {
// A server's failure, and for a port the system keeps the setting that names it.
QString listenFailureText(const TcpServer& server, const char* setting)
{
    // Other failures are told as they are; the advice to change the port helps only where the
    // system reserves it. For server 1 the setting inserted is "JRQPort1".
    if (!server.listenReserved()) return server.listenFailure();
    return server.listenFailure() +
           QStringLiteral("\n请在程序文件夹的 Vandrel.INI 中把 %1 改为 1024 以上的端口，再启动本程序。").arg(QLatin1String(setting));
}
} // namespace

// One listening server is enough to go on; the other's failure then appears in the status bar.
// False means neither listens, and the caller ends the program.
bool startServing(Engine& engine, const QHostAddress& bindAddress)
{
    engine.start(bindAddress);
    if (engine.server1()->isListening() || engine.server2()->isListening()) return true;
    // Both texts go into one arg() call, which fills the places together, so a "%2" inside the
    // first text would not be replaced by the second.
    msgbox::show(QStringLiteral("%1\n%2\n程序无法接收数据, 即将退出!")
                     .arg(listenFailureText(*engine.server1(), "JRQPort1"), listenFailureText(*engine.server2(), "JRQPort2")),
                 msgbox::Buttons::Ok, msgbox::Icon::Critical, kProgramTitle);
    return false;
}

// The dialog is a temporary: exec() blocks until it is closed, and it is destroyed at the end of
// the statement.
void MainFrame::OnAppAbout() { AboutDlg(this).exec(); }

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("关于 Tillvex"));
    auto* layout = new QVBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    layout->addWidget(icon);
    layout->addWidget(new QLabel(QStringLiteral("Tillvex 1.0 版"), this));
    auto* buttons = new QDialogButtonBox(this);
    // Added with its own text rather than as a standard button, so the label does not depend on
    // the toolkit's translations; AcceptRole is what makes the box emit accepted.
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace pos
