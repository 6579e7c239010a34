// One code-table tab of the settings window: the heading, the grid, the
// code and text boxes, the find frame and the nine-key toolbar of one
// member. Built once; the member descriptor makes the nine tabs.
#pragma once

#include "settings/code_table_editor.h"

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolBar;
class QGroupBox;
class QAction;

namespace settings {

class CodeTableTab : public QWidget {
    Q_OBJECT
public:
    CodeTableTab(db::Database& main, const CodeTableMember& member, QWidget* parent = nullptr);

    CodeTableEditor& editor() { return *editor_; }
    QTableWidget* grid() const { return grid_; }
    QToolBar* toolbar() const { return toolbar_; }

    // Custom members: carries the segment's name into the grid, the heading and the labels.
    void setCustomName(const QString& name);
    // The toolbar's click by key: the first action of the member whose key it is.
    void buttonClick(const QString& key);
    // The find frame's OK button.
    void findOk();

signals:
    void closeRequested(); // the exit key: close the whole window

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showState();
    void applyFocus(EditorFocus f);
    void takeBoxes();

    std::unique_ptr<CodeTableEditor> editor_;
    QLabel* header_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QLabel* codeLabel_ = nullptr;
    QLabel* textLabel_ = nullptr;
    QLineEdit* codeBox_ = nullptr;
    QLineEdit* textBox_ = nullptr;
    QGroupBox* findFrame_ = nullptr;
    QLineEdit* findCode_ = nullptr;
    QPushButton* findOkButton_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QAction* actions_[kCodeActionCount] = {};
    bool refreshing_ = false;
};

} // namespace settings
