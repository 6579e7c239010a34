/*
 * Describes employee purchases as data: the tables, texts, grids, print fields and stock leg of a
 * document kind without a party. employeePurchaseKind hands out one shared DocumentFormMember, the
 * type a DocumentService is constructed with and takes its table names and messages from. Lines
 * merge on the barcode alone, so entering a barcode again in the same document joins its existing
 * line.
 */
#include "documents/employee_purchase.h"

#include "documents/layouts.h"
#include "documents/segments.h"

namespace documents {

namespace {

using F = GridColumn::Format;

DocumentFormMember makeEmployeePurchaseKind()
{
    DocumentFormMember k;
    k.window = QStringLiteral("worker_form");
    k.caption = QStringLiteral("员购输入");
    k.title = QStringLiteral("员购单");
    k.headTable = QStringLiteral("work_head");
    k.lineTable = QStringLiteral("work_body");
    k.lineColumns = layout::kSalesLine;
    // Holds the posted copies of lines; unpostedQuantity subtracts them from the entered ones, so
    // 12 entered and 9 posted of a barcode leave 3 pending.
    k.postedLineTable = QStringLiteral("work_body_kc");
    k.reversalScratch = QStringLiteral("chonghong_out_company");
    // documentNumber pads to five digits behind this prefix: 12 gives GSXS00012, 123456 gives
    // GSXS123456. Reversals add a suffix, so after GSXS00012_2 comes GSXS00012_3.
    k.prefix = QStringLiteral("GSXS");
    k.dateColumn = QStringLiteral("buydate");
    k.labels.date = QStringLiteral("购买日期");
    // No party: k.party and k.party1 stay absent.
    k.mergeKey = {QStringLiteral("barcode")};
    // The money follows x_price, the column chargedPriceColumn() picks for this model; price is
    // only the original price beside it.
    k.price = PriceModel::ListAndCharged;
    k.discountToCents = true;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    k.priceLab = {.shown = true, .afterLine = QStringLiteral("￥0.00")};
    k.proposesQuantity = true;
    k.discountKeysFiltered = false;
    k.emptyDiscountOnEnter = QStringLiteral("0.00");
    k.memoBox = true;
    k.stockTestFirst = false;
    k.controls = {QStringLiteral("DBGrid2"), QStringLiteral("DBGrid1"), QStringLiteral("BuyDatetxt"),
                  QStringLiteral("SumAmountLab"), QStringLiteral("SumMonenyLab")};
    k.messages.newQuestion = QStringLiteral("确定要添加新的员购单据号吗?");
    k.messages.saveQuestion = QStringLiteral("确定保存吗？");
    k.messages.cancelQuestion = QStringLiteral("确定要放弃吗？");
    k.messages.postQuestion = QStringLiteral("确定要记帐吗");
    k.messages.unknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");
    // A copy, not a link: unknownBarcode must be set first, and a later change to it does not
    // reach this text.
    k.messages.unknownBarcodeOnEnter = k.messages.unknownBarcode;
    k.messages.unknownBarcodeZeroesPrice = false;
    // Nothing looked up: there is no stock figure to sell from.
    k.messages.lineNoBarcode = QStringLiteral("没有库存！不能出货！");
    k.messages.lineNoQuantity = QStringLiteral("请输入出货的数量");
    // Pairs the icon with the refusal's text itself, so lineNoQuantity must already hold its final
    // wording here.
    k.messages.refusalIcons = {{k.messages.lineNoQuantity, msgbox::Icon::Warning}};
    k.messages.noSourceStock = QStringLiteral("没有库存！不能出货！");
    k.messages.sourceStockShort = QStringLiteral("库存不足！");
    k.messages.sourceStockShortOnCorrection = QStringLiteral("公司库存不足！");
    // A question the user may answer with Yes, unlike the refusals above: with 10 in stock and 8
    // pending, a line of 5 would bring the pending quantity to 13.
    k.messages.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    k.messages.sourceStockLabel = QStringLiteral("最大库存：");
    k.messages.unpostedLabel = QStringLiteral("已销售：");
    k.filterCaption = QStringLiteral("员购单查询");
    k.headGridCaption = QStringLiteral("员购单");
    k.headGrid = {{"flag", QStringLiteral("记帐")},
                  {"table1", QStringLiteral("员购单号")},
                  {"buydate", QStringLiteral("购买日期")},
                  {"memo", QStringLiteral("备注")}};
    k.lineGridCaption = QStringLiteral("相应员购单数据明细");
    // The QList type is spelled out because a bare braced list cannot be an operand of +.
    // lineGridRows puts the rowid before the fields, so barcode is the second value of a row.
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"price", QStringLiteral("原价"), F::Money},
                                   {"x_price", QStringLiteral("现价"), F::Money},
                                   {"discount", QStringLiteral("扣率"), F::Percent},
                                   {"amount1", QStringLiteral("数量"), F::Quantity},
                                   {"summoneny", QStringLiteral("小计"), F::Money}};
    k.rowDeleteCode = 4;
    k.reportTemplate = QStringLiteral("outcompany.rpt");
    // The company sells; Fax_out carries the date. No party is printed.
    k.printHeader = {{"table1", PrintSource::DocumentNumber},   {"Company_in", PrintSource::CompanyName},
                     {"Tel_in", PrintSource::CompanyTel},       {"Fax_in", PrintSource::CompanyFax},
                     {"Address_in", PrintSource::CompanyAddress}, {"Fax_out", PrintSource::HeadDate},
                     {"Num", PrintSource::QuantityTotal},       {"Moneny", PrintSource::MoneyTotal}};
    k.import.tempTable = QStringLiteral("company_padian");
    k.import.kind = QStringLiteral("workout");
    k.import.callback = QStringLiteral("Command2_Click");
    k.import.button = QStringLiteral("Command1");
    k.import.buttonCaption = QStringLiteral("导入数据");
    k.queryFrame.number = QStringLiteral("员购单号");
    k.queryFrame.date = QStringLiteral("销售日期");
    // Goods leave company stock at the row's own unit cost, held as pending
    // (for the barcode alone) while the lines are entered.
    k.legs = {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}};
    return k;
}

} // namespace

const DocumentFormMember& employeePurchaseKind()
{
    // Built once, on the first call, even with several threads, and alive until the program exits.
    // DocumentService keeps only a reference to its kind, so a temporary would dangle.
    static const DocumentFormMember kind = makeEmployeePurchaseKind();
    return kind;
}

} // namespace documents
