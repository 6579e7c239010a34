// The users page (tab "用户设置"): the read-only list of `admin` with each
// user's rights, and the toolbar that hands add, edit and delete requests
// to the rights-password prompt of the accounts side.
#pragma once

#include <QWidget>

class QLineEdit;
class QTableWidget;
class QToolBar;

namespace db {
class Database;
}

namespace settings {

class UsersPage : public QWidget {
    Q_OBJECT
public:
    UsersPage(db::Database& main, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }
    QToolBar* toolbar() const { return toolbar_; }
    QLineEdit* userIdBox() const { return userid_; }

    // Re-reads the list (the accounts side calls it after a change).
    void reloadUsers();
    // The ID of the selected user, "" when the list has no row.
    QString selectedUserId() const;
    // The ID that the running request is about, captured when it was asked.
    QString requestedUserId() const { return requestedId_; }

    void buttonClick(const QString& key);
    void vRequestAddUser();
    void vRequestEditUser();
    void vRequestDeleteUser();

signals:
    void closeRequested();

private:
    void handOver(int request);

    db::Database& db_;
    QTableWidget* grid_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QLineEdit* userid_ = nullptr;
    QString requestedId_;
};

// The ID of the user the running request is about, captured when it was
// asked ("" for an add, or when no settings window is open): the prompt and
// the dialogs act on this user, whichever row is selected later.
QString requestedUserId();

// Re-reads the list of the open settings window's users page, if one is
// open (the accounts side calls it after adding, editing or deleting).
void reloadUsersPage();

} // namespace settings
