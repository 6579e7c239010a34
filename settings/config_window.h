// The settings window `config` ("系统参数设置"): one tab control of eleven
// tabs — the barcode structure, the users page and the nine code-table
// editors. The structure's rules live in barcode_structure.h, the editors'
// in code_table_editor.h; this class holds the widgets and wires them.
#pragma once

#include "settings/barcode_structure.h"

#include <QWidget>
#include <array>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace db {
class Database;
}

namespace settings {

class CodeTableTab;
class UsersPage;

// A pair of arrow buttons attached to no box: it only reports its clicks.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(const QString& name, QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }
signals:
    void up();
    void down();

private:
    QToolButton* up_;
    QToolButton* down_;
};

class config : public QWidget {
    Q_OBJECT
public:
    explicit config(QWidget* parent = nullptr);
    config(db::Database& main, QWidget* parent);

    QTabWidget* tabs() const { return SSTab1_; }
    CodeTableTab* codeTableTab(int member) const { return codeTabs_[member]; }
    UsersPage* usersPage() const { return usersPage_; }

    // The structure boxes as the check and the save read them.
    StructureFields currentFields() const;
    bool structureValid() const { return bStructureValid_; }

    void toolbar1ButtonClick(const QString& key);
    void vSetSegmentEnabled(const QString& name, bool enabled);
    void vCheckBarcodeStructure();
    void vSaveBarcodeStructure();
    void vShowBarcodeStructure();
    void vDrawBarcodeLayout();
    void vClearBarcodeLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct SegmentRow {
        QLabel* label = nullptr;
        QLineEdit* start = nullptr;
        QLineEdit* length = nullptr;
        UpDown* startUD = nullptr;
        UpDown* lengthUD = nullptr;
        QLineEdit* name = nullptr; // custom rows only
    };

    QWidget* buildStructureTab();
    QGroupBox* buildLists(QWidget* parent);
    QGroupBox* buildFields(QWidget* parent);
    QGroupBox* buildLayoutFrame(QWidget* parent);
    QLineEdit* digitBox(const QString& name, QWidget* parent);
    void spin(QLineEdit* box, int step);
    void focusBox(const QString& objectName);
    void refuse(const Refusal& r);

    void vResetStructureFields();
    void chooseSelected();   // ">"
    void chooseAll();        // ">>"
    void removeSelected();   // "<"
    void removeAll();        // "<<"
    void vCheckInTargetList(const QString& name);
    void nameChanged(int i);
    void checkName(int i);
    void checkTotalLength();
    void tabChosen(int t);

    db::Database& db_;
    QTabWidget* SSTab1_ = nullptr;
    QListWidget* List1_ = nullptr;
    QListWidget* List2_ = nullptr;
    QLineEdit* barcodetxt_ = nullptr;
    std::array<SegmentRow, kSegmentCount> rows_;
    std::array<bool, kSegmentCount> inUse_{};
    std::array<QLabel*, kMaxPositions> bars_{};
    std::array<std::array<QLabel*, kMaxPositions>, kSegmentCount> markers_{};
    QToolBar* Toolbar1_ = nullptr;
    std::array<CodeTableTab*, 9> codeTabs_{};
    UsersPage* usersPage_ = nullptr;
    int bInTargetList_ = 0;
    bool bStructureValid_ = false;
    bool checking_ = false;          // a focus-out check is showing its message
    bool backFromModal_ = false;     // deactivated by one of our own message boxes
};

} // namespace settings
