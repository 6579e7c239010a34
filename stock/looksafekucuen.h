// The stock alarm list: the rows of the last alarm run (safequery), ordered
// by barcode, with a print. The alarm runs open it as a dependent window
// (the main window stays disabled until it goes away) after setting up its
// first column for their kind of holder; "返回" is its only way out.
#pragma once

#include "platform/report/control.h"
#include "stock/safety_settings.h"

#include <QWidget>

class QAction;
class QTableView;
class QToolBar;

namespace db {
class QueryModel;
}

namespace stock {

class looksafekucuen : public QWidget {
    Q_OBJECT
public:
    explicit looksafekucuen(QWidget* parent = nullptr);

    // The first column as the alarm run of a kind of holder shows it:
    // hidden for the company, captioned "专柜" or "经销商" otherwise.
    void setHolderColumn(HolderKind kind);

    void rpt();
    void vCloseAlarmList();

private:
    QToolBar* Toolbar1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    db::QueryModel* Data1 = nullptr;
    report::ReportControl Report1;
};

// What an alarm run does once it has written at least one row: opens the
// list with the first column set up for its kind, the main window disabled.
looksafekucuen* openAlarmList(HolderKind kind);

} // namespace stock
