// The counter profit statistics window: choose a counter and run; the runs
// of every counter on the left, the chosen run's rows and totals on the
// right. What a run computes is the profit service's.
#pragma once

#include "finance/profit_totals.h"

#include <QWidget>

class QAction;
class QComboBox;
class QTableView;
class QToolBar;

namespace db {
class QueryModel;
}

namespace finance {

class zhuangui_moneny_tongji : public QWidget {
    Q_OBJECT
public:
    explicit zhuangui_moneny_tongji(QWidget* parent = nullptr);

    QAction* toolbarButton(const QString& key) const;

private:
    void Form_Load();
    void vRunProfitStatistics();
    void DBGrid2_RowColChange();
    void showRows(const ProfitSelection& s);

    ProfitService service_;
    ProfitSelection shown_;
    QComboBox* namecom = nullptr;
    QTableView* DBGrid2 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QToolBar* Toolbar2 = nullptr;
    db::QueryModel* runs_ = nullptr;
    db::QueryModel* lines_ = nullptr;
    ProfitTotalLabels totals_{};
};

} // namespace finance
