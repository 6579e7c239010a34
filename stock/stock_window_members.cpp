// The six members of the stock window design: three stock windows and
// three opening-stock queries, each a declaration.
#include "stock/stock_window_member.h"

namespace stock {

namespace {

// Both questions stand above the stocktaking constants because objects of one file are initialised
// in the order they are defined, and each is copied into a member further down.
const QString kCounterQuestion = QStringLiteral("在盘点前，请先统计要盘点专柜的库存。要返回统计吗？");
const QString kDistributorQuestion = QStringLiteral("在盘点前'请先统计出要盘点经销商的库存！要返回统计吗？");

// No start question, so a start asks nothing. The two zero rules are separate: here a statistics
// row without a quantity books 0, while a missing quantity stays empty.
const TakingMember kCompanyTaking{.caption = "公司盘点（实际值）", .surplus = "盘盈", .emptyBookAsZero = true,
                                  .importKind = "companypandian", .countedLabel = "amountlab1",
                                  .importButton = "cmdData"};
// Both zero rules keep their default of false, so a quantity that is absent on either side stays
// empty.
const TakingMember kCounterTaking{.caption = "专柜盘点（实际值）", .startQuestion = kCounterQuestion,
                                  .surplus = "盘盈", .importKind = "zhuanguipandian", .countedLabel = "amountlab",
                                  .importButton = "cmdData1", .refreshTotalsAfterImport = true};
// Both zero rules are on, so neither side is left empty.
const TakingMember kDistributorTaking{.caption = "经销商盘点（实际值）", .startQuestion = kDistributorQuestion,
                                      .surplus = "盘赢", .zeroMissing = true, .emptyBookAsZero = true,
                                      .importKind = "salerpandian", .countedLabel = "amountlab",
                                      .importButton = "cmdData1", .refreshTotalsAfterImport = true};

// The three sources add up under one key per barcode with an empty party: 5, 3 and 2 sold give 10.
// Settings are looked up without a name too, first by the barcode and then by the row with barcode
// "0".
const AlarmMember kCompanyAlarm{.settings = "setsafe_company",
                                .sales = {{"work_head", "work_body", "buydate"},
                                          {"zhuangui_head", "zhuangui_body", "buydate"},
                                          {"saler_head", "saler_body", "buydate"}},
                                .fixedName = "公司库存"};
// The stock row's party id finds its sales, and the name behind that id finds its settings. The
// fallback row "0" must carry the same name, so one party's defaults don't serve another. With no
// fixed name, the list shows the party's.
const AlarmMember kCounterAlarm{.settings = "setsafe_zhuangui", .settingsByName = true,
                                .sales = {{"zhuangui_head_sale", "zhuangui_body_sale", "date"}},
                                .salesByParty = true,
                                .firstColumn = "专柜"};
const AlarmMember kDistributorAlarm{.settings = "setsafe_saler", .settingsByName = true,
                                    .sales = {{"saler_head_sale", "saler_body_sale", "buydate"}},
                                    .salesByParty = true,
                                    .firstColumn = "经销商"};

} // namespace

// The window and the alarm run keep only a reference to the member, so it has to be a static that
// outlives them, built on the first call.
const StockFormMember& company_kc_form()
{
    static const StockFormMember m{.window = "company_kc_form", .caption = "公司库存系统", .head = "公司库存",
                                   .book = Book::Company, .barcodePrefix = true, .copyWithoutRows = true,
                                   .enableToolbarAfterRun = true, .okTip = "统计库存", .takingTip = "盘点库存",
                                   .alarmLabel = "报警设置是否开：", .report = "kucuen.rpt",
                                   .taking = &kCompanyTaking, .alarm = &kCompanyAlarm};
    return m;
}

const StockFormMember& zhuangui_kc_form()
{
    // Barcodes are matched whole here, and a run that finds nothing doesn't empty, total or alarm,
    // since both flags stay false.
    static const StockFormMember m{.window = "zhuangui_kc_form", .caption = "专柜库存", .head = "专柜库存",
                                   .book = Book::Counter, .okTip = "统计", .takingTip = "盘点",
                                   .alarmLabel = "报警设置", .report = "kucuen.rpt", .taking = &kCounterTaking,
                                   .alarm = &kCounterAlarm};
    return m;
}

const StockFormMember& saler_kc_form()
{
    static const StockFormMember m{.window = "saler_kc_form", .caption = "经销商库存", .head = "经销商库存",
                                   .book = Book::Distributor, .okTip = "统计", .takingTip = "盘点",
                                   .alarmLabel = "报警设置", .report = "kucuen.rpt", .taking = &kDistributorTaking,
                                   .alarm = &kDistributorAlarm};
    return m;
}

const StockFormMember& company_in_kc_query()
{
    // Taking and alarm stay null. AlarmRun::run dereferences the alarm unchecked, so an archive
    // member must not reach it.
    static const StockFormMember m{.window = "company_in_kc_query", .caption = "公司期初库存统计",
                                   .head = "公司期初库存统计", .book = Book::Company, .source = Source::Archive,
                                   .barcodePrefix = true, .copyWithoutRows = true, .enableToolbarAfterRun = true,
                                   .okTip = "统计库存", .takingTip = "盘点库存", .lastColumn = "人库日期",
                                   .report = "kucuen_qc.rpt"};
    return m;
}

const StockFormMember& zhuangui_init_kc_query()
{
    static const StockFormMember m{.window = "zhuangui_init_kc_query", .caption = "专柜期初库存统计",
                                   .head = "专柜期初库存统计", .book = Book::Counter, .source = Source::Archive,
                                   .okTip = "统计", .takingTip = "盘点", .lastColumn = "入库日期",
                                   .report = "kucuen_qc.rpt"};
    return m;
}

const StockFormMember& saler_init_kc_query()
{
    // The one query whose "盘点" asks something; it reuses the question of the distributor's
    // stocktaking.
    static const StockFormMember m{.window = "saler_init_kc_query", .caption = "经销商期初库存统计",
                                   .head = "经销商期初库存统计", .book = Book::Distributor,
                                   .source = Source::Archive, .okTip = "统计", .takingTip = "盘点",
                                   .lastColumn = "入库日期", .report = "kucuen_qc.rpt",
                                   .takingQuestionOnly = kDistributorQuestion};
    return m;
}

const QList<StockFormMemberOf>& stockFormMembers()
{
    // Holds the functions, not their results, so building the list constructs no member.
    static const QList<StockFormMemberOf> members{company_kc_form,     zhuangui_kc_form,      saler_kc_form,
                                                  company_in_kc_query, zhuangui_init_kc_query, saler_init_kc_query};
    return members;
}

} // namespace stock
