// stock_form: the one window of the stock designs. A StockFormMember says
// whether it shows today's stock (with stocktaking and the low-stock alarm)
// or the carried opening stock, and of which side; the window builds its
// criteria from that, runs StockRun and shows the statistics table.
#pragma once

#include "platform/report/control.h"
#include "stock/stock_window_member.h"
#include "stock/stock_window_run.h"
#include "stock/stock_window_taking.h"

#include <QWidget>

class QAction;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;

namespace activex {
class Control;
}
namespace db {
class QueryModel;
}

namespace stock {

class stock_form : public QWidget {
    Q_OBJECT
public:
    explicit stock_form(const StockFormMember& member, QWidget* parent = nullptr);

    const StockFormMember& member() const { return m_; }
    QAction* toolbarButton(const QString& key) const;

public slots:
    void vComputeStock();
    void vClearStockCriteria();
    void vStartStocktaking();
    void vPrintStockList();
    // The alarm run; the statistics run calls it with the option "开".
    void baojing();
    // The stocktaking's "刷新", and the import's call back.
    void Command1_Click();

protected:
    bool event(QEvent* event) override;

private:
    void buildCriteria(QGroupBox* frame);
    void buildTaking();
    void Form_Load();
    void vShowStockTotals();
    void vSetupSegmentColumns();
    void cmdData_Click();
    void cmdCanc_Click();
    void vShowTakingFigures(const TakingFigures& f);
    StockCriteria typed() const;
    void setToolbar(int upTo, bool enabled);

    const StockFormMember& m_;
    StockRun run_;
    PrintHeader printed_; // the header texts of the last run that found rows

    QLabel* labhead = nullptr;
    QComboBox *barcodecom = nullptr, *Huohaocom = nullptr, *nocom = nullptr, *sehaocom = nullptr,
              *chimacom = nullptr, *Suppliercom = nullptr;
    QLineEdit* Warningtxt = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QDateEdit *datecom = nullptr, *tocom = nullptr;
    QLabel *SumAmountLab = nullptr, *SumMonenyLab = nullptr;
    QToolBar* toolbar = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* model_ = nullptr;
    QGroupBox* PandianFrm = nullptr;
    QTableView* DBGrid2 = nullptr;
    db::QueryModel* takingModel_ = nullptr;
    QLabel *countedLab = nullptr, *lamountlab = nullptr, *memoheadlab = nullptr, *memolab = nullptr;
    activex::Control* Rudivuzud1 = nullptr;
    report::ReportControl Report1;
};

void registerStockFormWindows();

} // namespace stock
