// The server's record view: the sale lines the shops sent, found by
// barcode, name, shop and day, the VIP sales by card and shop, or by a
// condition the operator types; the current line in read-only fields; the
// address button; the assistant; and the way to the send-data dialog.
// Controls carry the object names "id1005", "id1013", ... of the form.
#pragma once

#include "platform/agent/characterwindow.h"
#include "pos_transfer/salequery.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace pos {

class CHoverBitmapButton;
class CSendDataDlg;
class Engine;

// "自定义查询": the condition that follows "Select * From Sale Where".
class CCustomQueryDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCustomQueryDlg(QWidget* parent = nullptr);
    QString condition() const;

private:
    QLineEdit* edit_;
};

class CTillvexView : public QWidget {
    Q_OBJECT
public:
    enum Table { Sales = 1, VipSales = 2 };

    explicit CTillvexView(Engine& engine, QWidget* parent = nullptr);
    ~CTillvexView() override;

    // The grid in the form's terms: Rows counts the header row, Row 0 is
    // the header (no line chosen).
    int gridRows() const { return model_.rowCount() + 1; }
    int gridRow() const;
    QString cell(int row, int column) const { return model_.text(row - 1, column); }
    Table currentTable() const { return table_; }
    QString countText() const;
    QTableView* grid() const { return grid_; }

    bool canRecordFirst() const { return gridRows() != 1 && gridRow() != 1; }
    bool canRecordPrev() const { return gridRow() > 1; }
    bool canRecordNext() const { return gridRow() < gridRows() - 1; }
    bool canRecordLast() const { return gridRow() < gridRows() - 1; }
    // "隐藏助手" while the assistant is shown, else "显示助手".
    QString assistantCommandText() const;
    agent::CharacterWindow* assistant() const { return character_; }
    CSendDataDlg* sendDialog() const { return sendDialog_; }

    // Where the custom query's condition comes from (the dialog; tests
    // give the text, or nullopt for Cancel).
    void setConditionSource(std::function<std::optional<QString>()> source) { askCondition_ = std::move(source); }

    // A query runs on its own thread: the grid fills as rows are found and
    // messages come when it ends. Escape or the next query stops it.
    bool isQuerying() const { return querying_; }
    void cancelQuery();

    void OnQuery();
    void OnCustomQuery();
    void OnRecordFirst();
    void OnRecordPrev();
    void OnRecordNext();
    void OnRecordLast();
    void OnTransferData();
    void OnShowAddress();
    void OnShowAssistant();
    // Ends the send dialog's sending before the program closes.
    void closeDialogs();

signals:
    // The grid's row or row count changed, or the assistant was shown or
    // hidden: the window updates its commands.
    void commandsChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void buildForm();
    void ShowCurrentRow();
    void fitCurrentBoxes();
    void setGridRow(int row);
    void startQuery(SaleStatement statement, bool custom);
    void onFound();
    void onFinished();
    void emptyGrid();
    void setCount(int lines);
    void onCheck(QCheckBox* box, QLineEdit* edit);
    void OnSalesTable();
    void OnVipSalesTable();
    void play(const QString& animation);
    SaleCriteria criteria() const;

    Engine& engine_;
    SaleGridModel model_;
    std::unique_ptr<SaleQueryRun> run_;
    bool customRun_ = false;
    bool querying_ = false; // until the window has taken the end of the run
    bool runShown_ = false; // the grid shows the running query's rows
    QTableView* grid_ = nullptr;
    QLineEdit* current_[7] = {};
    QCheckBox *checkBarcode_, *checkName_, *checkShop_, *checkDate_, *checkCard_;
    QLineEdit *barcode_, *name_, *shop_, *date_, *card_;
    QRadioButton *salesRadio_, *vipRadio_;
    QLabel* count_ = nullptr;
    CHoverBitmapButton* addressButton_ = nullptr;
    Table table_ = Sales;
    QPointer<agent::CharacterWindow> character_;
    CSendDataDlg* sendDialog_ = nullptr;
    std::function<std::optional<QString>()> askCondition_;
    int timer_ = 0;
};

} // namespace pos
