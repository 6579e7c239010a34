// The stock window design (stock_form) and its opening-stock query
// (opening_stock_query_form, the same window over the archive rows, without
// alarm and stocktaking): one descriptor per member. Everything the members
// do differently is a field here; the window and the runs read nothing else.
#pragma once

#include "stock/kucun_sides.h"

#include <QList>
#include <QString>

namespace stock {

// Where a run reads: today's stock under a threshold, or the carried
// opening stock under a range of transfer days.
enum class Source { Stock, Archive };

// One source of period sales for the alarm: posted heads dated from the
// period start and their lines.
struct SalesSource {
    QString heads{}, lines{}, dateColumn{};
};

struct AlarmMember {
    QString settings{};       // setsafe_company, setsafe_zhuangui, setsafe_saler
    bool settingsByName = false; // the party's own settings, by its name
    QList<SalesSource> sales{}; // summed
    bool salesByParty = false;  // only the lines of the stock row's party
    QString fixedName{};      // the list's name of every row ("公司库存"); "" = the party's name
    QString firstColumn{};    // the alarm list's first column: "" hidden, else its caption
};

struct TakingMember {
    QString caption{};       // "公司盘点（实际值）"
    QString startQuestion{}; // asked before a start ("" = none); Yes goes back to the statistics
    QString surplus{};       // "盘盈" / "盘赢"
    bool zeroMissing = false; // missing quantities are written as 0 (else left empty)
    bool emptyBookAsZero = false; // a statistics row without a quantity books 0 (else empty)
    QString importKind{};    // "companypandian" ...
    QString countedLabel{}, importButton{}; // amountlab1 / amountlab; cmdData / cmdData1
    bool refreshTotalsAfterImport = false;
};

struct StockFormMember {
    QString window{};  // company_kc_form ...
    QString caption{}; // window title
    QString head{};    // labhead
    Book book = Book::Company;
    Source source = Source::Stock;
    bool barcodePrefix = false;   // a leading part of the barcode (company) or the whole barcode
    bool copyWithoutRows = false; // a run that finds nothing still empties, totals and alarms (company)
    bool enableToolbarAfterRun = false;
    QString okTip{}, takingTip{};     // tool tips of "统计" and "盘点"
    QString alarmLabel{};           // "报警设置是否开：" / "报警设置"
    QString lastColumn{};           // the archive day's column caption ("人库日期" / "入库日期"); "" none
    QString report{};               // kucuen.rpt / kucuen_qc.rpt
    QString takingQuestionOnly{};   // the query's "盘点": asks this and stops ("" = does nothing)
    const TakingMember* taking = nullptr; // null: no stocktaking
    const AlarmMember* alarm = nullptr;   // null: no alarm
    const Side& side() const { return stock::side(book); }
};

using StockFormMemberOf = const StockFormMember& (*)();
const StockFormMember& company_kc_form();
const StockFormMember& zhuangui_kc_form();
const StockFormMember& saler_kc_form();
const StockFormMember& company_in_kc_query();
const StockFormMember& zhuangui_init_kc_query();
const StockFormMember& saler_init_kc_query();
const QList<StockFormMemberOf>& stockFormMembers();

} // namespace stock
