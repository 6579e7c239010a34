#include "documents/delivery.h"

#include "documents/layouts.h"
#include "documents/segments.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/procedures.h"

namespace documents {

namespace {

using F = GridColumn::Format;

const QString kCompanyStockRefused = QStringLiteral("公司库存不足！");
const QString kNoCompanyStock = QStringLiteral("公司没有库存！不能进货！");
const QString kUnknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");

DocumentKind makeDeliveryKind()
{
    static const DeliveryHooks hooks;
    DocumentKind k;
    k.window = QStringLiteral("zhuangui_form");
    k.caption = QStringLiteral("专柜进货");
    k.title = QStringLiteral("专柜进货单");
    k.headTable = QStringLiteral("zhuangui_head");
    k.lineTable = QStringLiteral("zhuangui_body");
    k.lineColumns = layout::kDeliveryLine;
    k.postedLineTable = QStringLiteral("zhuangui_body_kc");
    k.reversalScratch = QStringLiteral("chonghong_in_zgorsaler");
    k.prefix = QStringLiteral("ZGJH");
    k.dateColumn = QStringLiteral("buydate");
    k.party = {QStringLiteral("zhuangui_base"), QStringLiteral("zhuangui_id"), QStringLiteral("name"),
               QStringLiteral("id"),            QStringLiteral("idname"),      QStringLiteral("专柜编号")};
    // A counter's line of a barcode; lines of another counter stay apart.
    k.mergeKey = {QStringLiteral("barcode"), QStringLiteral("idname")};
    k.lineDiscount = true;
    k.pricePicker = false;
    k.opensOnFirstHead = true;
    k.messages.newQuestion = QStringLiteral("确定要添加新的专柜进货单据号吗?");
    k.messages.saveNoParty = QStringLiteral("请选择专柜！");
    k.messages.saveNoPartyIcon = msgbox::Icon::None;
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗？数据将不能修改！");
    k.messages.partyNotChosen = QStringLiteral("请选择专柜！");
    k.messages.lineNoParty = QStringLiteral("请选择专柜！");
    k.messages.barcodeNoParty = QStringLiteral("请选择专柜！");
    k.messages.unknownBarcode = kUnknownBarcode;
    k.messages.unknownBarcodeOnEnter = QStringLiteral("公司库存没有此条码，你不能出库");
    k.messages.unknownBarcodeZeroesPrice = false;
    // Nothing looked up yet: no stock figure to deliver from.
    k.messages.lineNoBarcode = kNoCompanyStock;
    k.messages.lineNoQuantity = QStringLiteral("数量未输入！");
    // Posting books the goods on the document's counter: it needs one.
    k.messages.postNoParty = QStringLiteral("请选择专柜！");
    k.filterCaption = QStringLiteral("进货单查询");
    k.headGridCaption = QStringLiteral("专柜进货单");
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("进货单号")},
                  {"buydate", QStringLiteral("进货日期")},
                  {"id", QStringLiteral("专柜编号")},
                  {"memo", QStringLiteral("备注")}};
    k.lineGridCaption = QStringLiteral("相应进货单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("货号")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("单价"), F::Price},
                                   {"discount", QStringLiteral("扣率"), F::Percent},
                                   {"amount1", QStringLiteral("进货数量"), F::Quantity},
                                   {"summoneny", QStringLiteral("金额小计"), F::Money}};
    k.rowDeleteCode = 3;
    k.reportTemplate = QStringLiteral("inzhuangui.rpt");
    // The company sends, the counter receives; Fax_out carries the date.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},   {"Company_out", PrintSource::CompanyName},
                     {"Tel_out", PrintSource::CompanyTel},      {"Fax_out", PrintSource::HeadDate},
                     {"Address_out", PrintSource::CompanyAddress}, {"Company_in", PrintSource::PartyName},
                     {"Num", PrintSource::QuantityTotal},       {"Moneny", PrintSource::MoneyTotal}};
    k.import = {QStringLiteral("zhuangui_padian"), QStringLiteral("zhuangui_body"), QStringLiteral("zhuanguiin"),
                QStringLiteral("cmdpandian"), QStringLiteral("数据导入(&D)")};
    k.queryFrame.party = QStringLiteral("专柜名称");
    k.queryFrame.ok = QStringLiteral("查询(&S)");
    k.queryFrame.cancel = QStringLiteral("放弃(&E)");
    k.hooks = &hooks;
    return k;
}

QString num(double v) { return QString::number(v, 'g', 17); }
QString shown(double v) { return QString::number(v, 'g', 15); }

// The counter a line books on: its own idname, else (a line the import
// wrote without one) the document's counter.
QString counterOf(const BookingContext& ctx, const Line& line)
{
    const QString c = line.idname.trimmed();
    return c.isEmpty() ? ctx.head.party.trimmed() : c;
}

std::optional<std::pair<qint64, double>> firstRow(db::Database& main, const QString& sql, const QVariantList& args)
{
    const auto r = main.first(sql, args);
    if (!r) return std::nullopt;
    return std::make_pair(r->value(0).toLongLong(), numVal(r->value(1).toString()));
}

std::optional<std::pair<qint64, double>> companyStockRow(db::Database& main, const QString& barcode)
{
    return firstRow(main,
                    QStringLiteral("SELECT rowid, amount1 FROM company_kc_body WHERE barcode = ? ORDER BY rowid LIMIT 1"),
                    {barcode.trimmed()});
}

std::optional<std::pair<qint64, double>> counterStockRow(db::Database& main, const QString& barcode,
                                                         const QString& counter)
{
    return firstRow(main,
                    QStringLiteral("SELECT rowid, amount1 FROM zhuangui_kc_body WHERE barcode = ? AND idname = ? "
                                   "ORDER BY rowid LIMIT 1"),
                    {barcode, counter});
}

// A company stock row the delivery has to create: the line's number,
// barcode and attributes at quantity 0, valued at the barcode's cost.
qint64 addCompanyStockRow(BookingContext& ctx, const QString& sourceTable, qint64 sourceRowid, const QString& barcode)
{
    const QString cols = (QStringList{"no1", "barcode"} + layout::kAttributes).join(u',');
    auto q = ctx.main.run(QStringLiteral("INSERT INTO company_kc_body (%1, price, amount1, summoneny) "
                                          "SELECT %1, ?, 0, 0 FROM %2 WHERE rowid = ?")
                               .arg(cols, sourceTable),
                           {vGetBarcodeCost(ctx.main, ctx.product, barcode), sourceRowid});
    return q.lastInsertId.toLongLong();
}

// Takes qty out of company stock (qty < 0 puts it back); the row's value
// follows its own unit cost.
void moveCompanyStock(BookingContext& ctx, const QString& sourceTable, const Line& line, double qty)
{
    auto row = companyStockRow(ctx.main, line.barcode);
    if (!row) row = std::make_pair(addCompanyStockRow(ctx, sourceTable, line.rowid, line.barcode), 0.0);
    const double amount = row->second - qty;
    ctx.main.run(QStringLiteral("UPDATE company_kc_body SET amount1 = ?, summoneny = COALESCE(price, 0) * ? "
                                 "WHERE rowid = ?"),
                  {amount, amount, row->first});
}

} // namespace

const DocumentKind& deliveryKind()
{
    static const DocumentKind kind = makeDeliveryKind();
    return kind;
}

double vGetSourceStock(db::Database& main, const QString& barcode)
{
    double sum = 0;
    for (const auto& r : main.rows(QStringLiteral("SELECT amount1 FROM company_kc_body WHERE barcode = ?"), {barcode}))
        sum += numVal(r.at(0).toString());
    return sum;
}

double vGetUnpostedQuantity(db::Database& main, const QString& barcode, const QString& counterId)
{
    const QString id = counterId.trimmed();
    QString lineSql = QStringLiteral("SELECT amount1 FROM zhuangui_body WHERE barcode = ?");
    QVariantList args{barcode};
    if (!id.isEmpty()) {
        lineSql += QStringLiteral(" AND idname = ?");
        args << id;
    }
    const auto lines = main.rows(lineSql, args);
    if (lines.empty()) return 0;
    double entered = 0;
    for (const auto& r : lines) entered += numVal(r.at(0).toString());
    // The posted lines always carry the counter condition; lines written
    // without a counter have an empty or Null idname.
    double posted = 0;
    for (const auto& r : main.rows(QStringLiteral("SELECT amount1 FROM zhuangui_body_kc WHERE barcode = ? "
                                                  "AND COALESCE(idname, '') = ?"),
                                   {barcode, id}))
        posted += numVal(r.at(0).toString());
    return entered - posted;
}

double vGetBarcodeCost(db::Database& main, db::Database& product, const QString& barcode)
{
    const QString b = barcode.trimmed();
    if (const auto r = main.first(QStringLiteral("SELECT price FROM price_table WHERE barcode = ? ORDER BY no1 DESC "
                                                 "LIMIT 1"),
                                  {b}))
        return numVal(r->value(0).toString());
    if (const auto r = product.first(QStringLiteral("SELECT costprice FROM bar WHERE Barcode = ?"), {b}))
        return numVal(r->value(0).toString());
    return 0;
}

// ---------------------------------------------------------------------------
// Line entry

Guard DeliveryHooks::checkBarcode(db::Database& main, db::Database& product, const QString& barcode) const
{
    if (!product.first(QStringLiteral("SELECT 1 FROM bar WHERE Barcode = ?"), {barcode}))
        return Guard::refuse(kUnknownBarcode, msgbox::Icon::Warning);
    // Without company stock nothing else of the line matters.
    if (vGetSourceStock(main, barcode) == 0) return Guard::refuse(kNoCompanyStock);
    return Guard::ok();
}

QString DeliveryHooks::checkLine(db::Database& main, const QString& party, const QString& barcode, double qty,
                                 double oldQty) const
{
    // The stock is read again at confirmation, not taken from the look-up.
    const double stock = vGetSourceStock(main, barcode);
    if (stock == 0) return kNoCompanyStock;
    if (vGetUnpostedQuantity(main, barcode, party) + qty - oldQty > stock) return kCompanyStockRefused;
    return {};
}

QString DeliveryHooks::entryQuestion(db::Database& main, const QString& barcode, double qty, double oldQty) const
{
    // A corrected line moves the pending quantity by the difference only.
    if (bStockWouldGoNegative(main, StockCounter::company_amount, barcode, num(qty - oldQty),
                              num(vGetSourceStock(main, barcode)), QString()))
        return QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    return {};
}

QPair<QString, QString> DeliveryHooks::stockLabels(db::Database& main, const QString& party,
                                                   const QString& barcode) const
{
    return {QStringLiteral("公司库存：") + shown(vGetSourceStock(main, barcode)),
            QStringLiteral("已进货：") + shown(vGetUnpostedQuantity(main, barcode, party))};
}

void DeliveryHooks::lineEntered(db::Database& main, const QString& barcode, double qty) const
{
    vAddPendingQty(main, StockCounter::company_amount, barcode, num(qty), QString());
}

void DeliveryHooks::lineRemoved(db::Database& main, const QString& barcode, double qty) const
{
    vSubPendingQty(main, StockCounter::company_amount, barcode, num(qty), QString());
}

QString DeliveryHooks::proposedPrice(db::Database& product, const QString& barcode) const
{
    // The list price, as stored; the discount box starts at 1.
    const auto r = product.first(QStringLiteral("SELECT Price FROM bar WHERE Barcode = ?"), {barcode.trimmed()});
    if (!r) return {};
    const QString price = r->value(0).toString().trimmed();
    return price.isEmpty() ? QStringLiteral("0") : price;
}

// ---------------------------------------------------------------------------
// Posting: counter stock up, company stock down, both counters settled

void DeliveryHooks::postLine(BookingContext& ctx, const Line& line) const
{
    const QString counter = counterOf(ctx, line);
    vAddStockQty(ctx.main, StockCounter::zhuangui_amount, line.barcode, num(line.amount1), counter);
    vSubStockAndPendingQty(ctx.main, StockCounter::company_amount, line.barcode, num(line.amount1), QString());

    if (const auto row = counterStockRow(ctx.main, line.barcode, counter)) {
        // The value follows the unit price of the line being posted.
        const double amount = row->second + line.amount1;
        ctx.main.run(QStringLiteral("UPDATE zhuangui_kc_body SET amount1 = ?, summoneny = ? WHERE rowid = ?"),
                      {amount, line.price * amount, row->first});
    } else {
        // The counter's first row of the barcode is a copy of the line, on
        // the counter it was booked for.
        QStringList values = layout::kDeliveryLine;
        values.replace(values.indexOf(QStringLiteral("idname")), QStringLiteral("?"));
        ctx.main.run(QStringLiteral("INSERT INTO zhuangui_kc_body (%1) SELECT %2 FROM zhuangui_body WHERE rowid = ?")
                          .arg(layout::kDeliveryLine.join(u','), values.join(u',')),
                      {counter, line.rowid});
    }
    moveCompanyStock(ctx, QStringLiteral("zhuangui_body"), line, line.amount1);
}

// ---------------------------------------------------------------------------
// Reversal. Each scratch row holds -q in pass 0 and q in pass 1.

void DeliveryHooks::reversalCounters(BookingContext& ctx, int pass, const Line& row) const
{
    if (pass == 0) {
        // The posting lowered the company's posted counter; the goods come back.
        vAddStockQty(ctx.main, StockCounter::company_amount, row.barcode, num(-row.amount1), QString());
        vAddStockQty(ctx.main, StockCounter::zhuangui_amount, row.barcode, num(row.amount1), counterOf(ctx, row));
    } else {
        // The re-issued copy holds company stock again, as an entered line does.
        vAddPendingQty(ctx.main, StockCounter::company_amount, row.barcode, num(row.amount1), QString());
    }
}

void DeliveryHooks::reversalStock(BookingContext& ctx, const Line& row) const
{
    const QString counter = counterOf(ctx, row);
    auto stock = counterStockRow(ctx.main, row.barcode, counter);
    if (!stock) {
        const QString cols =
            (QStringList{"no1", "barcode"} + layout::kAttributes + QStringList{"price", "discount"}).join(u',');
        auto q = ctx.main.run(QStringLiteral("INSERT INTO zhuangui_kc_body (%1, idname, amount1, summoneny) "
                                              "SELECT %1, ?, 0, 0 FROM chonghong_in_zgorsaler WHERE rowid = ?")
                                   .arg(cols),
                               {counter, row.rowid});
        stock = std::make_pair(q.lastInsertId.toLongLong(), 0.0);
    }
    // Quantity and value fall by the line's; the value is not re-priced.
    ctx.main.run(QStringLiteral("UPDATE zhuangui_kc_body SET amount1 = ?, summoneny = COALESCE(summoneny, 0) + ? "
                                 "WHERE rowid = ?"),
                  {stock->second + row.amount1, row.summoneny, stock->first});
    moveCompanyStock(ctx, QStringLiteral("chonghong_in_zgorsaler"), row, row.amount1);
}

} // namespace documents
