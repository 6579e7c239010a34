#include "documents/purchase.h"

#include "documents/layouts.h"
#include "documents/segments.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/procedures.h"

namespace documents {

namespace {

using F = GridColumn::Format;

DocumentKind makePurchaseKind()
{
    static const PurchaseHooks hooks;
    DocumentKind k;
    k.window = QStringLiteral("cycg_input_form");
    k.caption = QStringLiteral("公司进货");
    k.title = QStringLiteral("公司进货单");
    k.headTable = QStringLiteral("cycg_head");
    k.lineTable = QStringLiteral("cycg_input");
    k.lineColumns = layout::kPurchaseLine;
    k.reversalScratch = QStringLiteral("chonghong_in_company");
    k.prefix = QStringLiteral("GSJH");
    k.dateColumn = QStringLiteral("date");
    k.party = {QStringLiteral("supplier_base"), QStringLiteral("supplier_id"), QStringLiteral("name"),
               QStringLiteral("saler_id"),      QStringLiteral("idname"),      QStringLiteral("供应商")};
    k.mergeKey = {QStringLiteral("barcode")};
    k.messages.newQuestion = QStringLiteral("确定要添加新的公司进货单据号吗?");
    k.messages.saveNoParty = QStringLiteral("请选择供应商");
    k.messages.saveNoPartyIcon = msgbox::Icon::Warning;
    k.messages.cancelQuestion = QStringLiteral("确定要放弃添加吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗?记帐后将不能修改！");
    k.messages.partyNotChosen = QStringLiteral("供应商未选！");
    k.messages.lineNoParty = QStringLiteral("请选择供应商！");
    k.messages.unknownBarcode = QStringLiteral("没有此条码的相关信息，请先输入此条码的信息");
    k.messages.unknownBarcodeOnEnter = k.messages.unknownBarcode;
    k.messages.lineNoBarcode = QStringLiteral("未选条码");
    k.messages.lineNoQuantity = QStringLiteral("数量未输！");
    k.filterCaption = QStringLiteral("进货单查询");
    k.headGridCaption = QStringLiteral("进货单");
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("进货单号")},
                  {"date", QStringLiteral("进货日期")},
                  {"saler_id", QStringLiteral("供应商编号")}};
    k.lineGridCaption = QStringLiteral("相应进货单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("单价"), F::Price},
                                   {"amount1", QStringLiteral("进货数量"), F::Quantity},
                                   {"summoneny", QStringLiteral("小计金额"), F::Money}};
    k.rowDeleteCode = 1;
    k.reportTemplate = QStringLiteral("incompany.rpt");
    // The supplier is not printed; the document date goes into fax_out.
    k.printHeader = {{"table1", PrintSource::DocumentNumber}, {"Company_in", PrintSource::CompanyName},
                     {"Tel_in", PrintSource::CompanyTel},     {"Fax_in", PrintSource::CompanyFax},
                     {"fax_out", PrintSource::HeadDate},      {"Num", PrintSource::QuantityTotal},
                     {"Moneny", PrintSource::MoneyTotal}};
    k.import = {QStringLiteral("company_padian"), QStringLiteral("cycg_input"), QStringLiteral("companyin")};
    k.hooks = &hooks;
    return k;
}

QString num(double v) { return QString::number(v, 'g', 17); }

// The barcode's company stock row: rowid and quantity of the first one.
std::optional<std::pair<qint64, double>> stockRow(db::Database& main, const QString& barcode)
{
    const auto r = main.first(QStringLiteral("SELECT rowid, amount1 FROM company_kc_body WHERE barcode = ? "
                                             "ORDER BY rowid LIMIT 1"),
                              {barcode});
    if (!r) return std::nullopt;
    return std::make_pair(r->value(0).toLongLong(), numVal(r->value(1).toString()));
}

// Re-prices the stock row at the new average (the line's price when the
// average is 0) and moves its quantity by qty.
void revalueStockRow(db::Database& main, qint64 rowid, double oldQty, double qty, double average, double linePrice)
{
    const double price = average != 0 ? average : linePrice;
    const double amount = oldQty + qty;
    main.run(QStringLiteral("UPDATE company_kc_body SET price = ?, amount1 = ?, summoneny = ? WHERE rowid = ?"),
              {price, amount, price * amount, rowid});
}

} // namespace

const DocumentKind& purchaseKind()
{
    static const DocumentKind kind = makePurchaseKind();
    return kind;
}

double vRecordAverageCost(db::Database& main, const QString& barcode, double qty, double price, const QDate& today)
{
    const QString b = barcode.trimmed();
    const auto latest = main.first(
        QStringLiteral("SELECT price, amount1 FROM price_table WHERE barcode = ? ORDER BY no1 DESC LIMIT 1"), {b});
    double cumulative = qty;
    double average = price;
    if (latest) {
        const double p = numVal(latest->value(0).toString());
        const double q = numVal(latest->value(1).toString());
        cumulative = qty + q;
        average = cumulative != 0 ? (price * qty + p * q) / cumulative : 0;
    }
    // The cost is carried to 15 significant digits, never cut to cents.
    average = QString::number(average, 'g', 15).toDouble();
    main.run(QStringLiteral("INSERT INTO price_table (barcode, price, amount1, date) VALUES (?, ?, ?, ?)"),
              {b, average, cumulative, isoDate(today)});
    return average;
}

QString PurchaseHooks::proposedPrice(db::Database& product, const QString& barcode) const
{
    const auto r = product.first(QStringLiteral("SELECT costprice FROM bar WHERE Barcode = ?"), {barcode.trimmed()});
    if (!r) return {};
    const QVariant cost = r->value(0);
    return QString::number(cost.isNull() ? 0.0 : numVal(cost.toString()), 'f', 2);
}

void PurchaseHooks::postLine(BookingContext& ctx, const Line& line) const
{
    vAddStockQty(ctx.main, StockCounter::company_amount, line.barcode, num(line.amount1), QString());
    const double average = vRecordAverageCost(ctx.main, line.barcode, line.amount1, line.price, ctx.today);
    if (const auto row = stockRow(ctx.main, line.barcode)) {
        revalueStockRow(ctx.main, row->first, row->second, line.amount1, average, line.price);
        return;
    }
    // A barcode without stock: the line itself becomes its stock row.
    const QString cols = layout::kPurchaseLine.join(u',');
    ctx.main.run(QStringLiteral("INSERT INTO company_kc_body (%1) SELECT %1 FROM cycg_input "
                                 "WHERE no1 = ? AND barcode = ?")
                      .arg(cols),
                  {line.no1, line.barcode});
}

void PurchaseHooks::reversalCounters(BookingContext& ctx, int pass, const Line& row) const
{
    if (pass == 0) vAddStockQty(ctx.main, StockCounter::company_amount, row.barcode, num(row.amount1), QString());
}

void PurchaseHooks::reversalStock(BookingContext& ctx, const Line& row) const
{
    auto stock = stockRow(ctx.main, row.barcode);
    if (!stock) {
        // Re-created from the scratch row, starting at quantity 0.
        const QString cols = (QStringList{"no1", "barcode", "idname"} + layout::kAttributes).join(u',');
        auto q = ctx.main.run(QStringLiteral("INSERT INTO company_kc_body (%1, amount1) SELECT %1, 0 FROM "
                                              "chonghong_in_company WHERE rowid = ?")
                                   .arg(cols),
                               {row.rowid});
        stock = std::make_pair(q.lastInsertId.toLongLong(), 0.0);
    }
    const double average = vRecordAverageCost(ctx.main, row.barcode, row.amount1, row.price, ctx.today);
    revalueStockRow(ctx.main, stock->first, stock->second, row.amount1, average, row.price);
}

} // namespace documents
