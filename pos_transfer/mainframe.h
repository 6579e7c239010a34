// The server's main window: menus, tool bar and status bar around the
// engine. Closing asks first while received records still wait, and then
// lets the writer store them before the program ends.
#pragma once

#include <QDialog>
#include <QHostAddress>
#include <QMainWindow>

class QAction;
class QToolBar;

class QLabel;

namespace pos {

class Engine;
class CTillvexView;

inline const QString kProgramTitle = QStringLiteral("Tillvex");

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit MainFrame(Engine& engine, QWidget* parent = nullptr);

    // The menu and tool-bar command with this key (its object name).
    QAction* command(const QString& key) const;
    QToolBar* toolBar() const { return toolBar_; }
    CTillvexView* view() const { return view_; }

    // Closes as "退出(&X)" does once the user has said OK: the queued
    // records are stored and the published address is cleared.
    void closeWithoutAsking();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    // The view's commands, enabled as the grid and the assistant allow.
    void bindViewCommands();
    void updateViewCommands();
    QAction* addCommand(const QString& key, const QString& text, bool enabled, const QString& statusTip = {});
    void OnAppAbout();
    // Says that the FTP server refused the address file; one box at a time.
    void showFileRefused();

    Engine& engine_;
    QToolBar* toolBar_ = nullptr;
    CTillvexView* view_ = nullptr;
    QLabel* intake_ = nullptr; // why the tills are not read or their records wait
    bool refusalShown_ = false;
    bool asked_ = false; // the user (or a stop signal) has agreed to close
};

// Starts the engine; false, after telling the user, when neither port
// could be opened (the server would have nothing to do).
bool startServing(Engine& engine, const QHostAddress& bindAddress);

// The about box: "Tillvex 1.0 版".
class AboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);
};

} // namespace pos
