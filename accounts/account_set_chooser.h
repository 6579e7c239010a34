// The account-set chooser of the start-up: the list of account sets with
// the one chosen last ("选定") preselected, and create, rename, delete,
// password, the operation log, enter and quit. An empty list opens "create"
// at once.
#pragma once

#include "accounts/account_sets.h"

#include <QWidget>
#include <functional>

class QTableWidget;

namespace accounts {

class FieldsDialog;

class AccountSetChooser : public QWidget {
    Q_OBJECT
public:
    AccountSetChooser(db::Database& base, const QString& programFolder, QWidget* parent = nullptr);

    QString selectedName() const;
    void select(const QString& name);

    void cmdchoose_Click();
    void cmdcreate_Click();
    void cmdedit_Click();
    void cmddelete_Click();
    void cmdpassword_Click();
    void cmdlog_Click();
    void cmdexit_Click();

signals:
    void entered();   // a set was chosen; Module1's paths point at it (the login follows)
    void cancelled(); // the user quit without choosing

protected:
    // The first showing fills the list; with no account set at all it opens "create".
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reload();
    void fitNames();
    bool needSelection();
    // Runs an operation of the dialog: shows its message or accepts it.
    void finish(FieldsDialog* dialog, const QString& message, const char* focusOnError);
    // Opens the dialog; its OK runs `run`.
    void onSubmit(FieldsDialog* dialog, std::function<void()> run);

    AccountSets sets_;
    QString programFolder_;
    QTableWidget* setlist_;
    bool done_ = false;
    bool started_ = false;
};

} // namespace accounts
