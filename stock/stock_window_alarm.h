// The low-stock alarm run (baojing) without widgets: every stock row of the
// side, its settings and its sales of the last 30 days go through the
// stock-alarm control, and each alarmed row becomes a safequery row.
#pragma once

#include "shell/clock.h"
#include "stock/stock_window_member.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class Database;
}

namespace stock {

// The hosted control as the run drives it: puts and calls by dispatch id.
class AlarmControl {
public:
    virtual ~AlarmControl() = default;
    virtual void put(int dispid, const QVariant& value) = 0;
    virtual QVariant call(int dispid) = 0;
};

struct AlarmOutcome {
    int alarms = 0;    // safequery rows written
    QString error{};     // a row that could not be judged (named by its barcode); the rows before stay
    bool cancelled = false;
};

// The read of one sales source's posted lines since a date (bound): barcode,
// party ("" unless by party) and stored quantity of each line.
QString periodSalesRead(const SalesSource& src, bool byParty);
// The read of every line of a source in table order, for a period that
// holds most of its heads: head number, barcode, party, stored quantity.
QString everyLineRead(const SalesSource& src, bool byParty);

class AlarmRun {
public:
    AlarmRun(db::Database& main, const StockFormMember& member, QDate today = shell::today());
    // progress(done, total) is called now and then; returning false stops
    // the run with the alarms found so far.
    AlarmOutcome run(AlarmControl& control, const std::function<bool(int, int)>& progress = {});

private:
    db::Database& main_;
    const StockFormMember& m_;
    QDate today_{};
};

} // namespace stock
