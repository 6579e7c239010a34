#include "documents/returns.h"

#include "documents/layouts.h"
#include "documents/segments.h"

namespace documents {

DocumentFormMember returnMember()
{
    using F = GridColumn::Format;
    DocumentFormMember k;
    k.lineColumns = layout::kReturnLine;
    k.reversalScratch = QStringLiteral("chonghong_back_zgorsaler");
    k.dateColumn = QStringLiteral("date");
    k.price = PriceModel::Charged;
    k.pricePicker = false;
    k.proposedPrice = ProposedPrice::ListPrice;
    k.lineMemo = true;
    k.controls = {.headGrid = QStringLiteral("DBGrid2"),
                  .lineGrid = QStringLiteral("DBGrid1"),
                  .quantityTotal = QStringLiteral("amountlab_0"),
                  .moneyTotal = QStringLiteral("MonenyLab"),
                  .stockLabel = QStringLiteral("amountlab_1"),
                  .unpostedLabel = QStringLiteral("amountlab1")};
    k.messages.unknownBarcode = QStringLiteral("此条码没有建挡,你需要先输入此条码的相关信息");
    k.messages.unknownBarcodeOnEnter = k.messages.unknownBarcode;
    k.messages.unknownBarcodeZeroesPrice = false;
    k.messages.pendingOverStock =
        QStringLiteral("如果继续操作,该条码未记帐数量将大于实际库存数量，有可能造成库存为负数，继续吗？");
    k.messages.sourceStockLabel = QStringLiteral("最大库存：");
    k.messages.unpostedLabel = QStringLiteral("已退货：");
    k.filterCaption = QStringLiteral("退货单查询");
    k.lineGridCaption = QStringLiteral("相应退货单数据明细");
    k.lineGrid = QList<GridColumn>{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}} +
                 segmentGridColumns() +
                 QList<GridColumn>{{"amount1", QStringLiteral("退货数量"), F::Quantity},
                                   {"price", QStringLiteral("价格"), F::Money},
                                   {"summoneny", QStringLiteral("小计"), F::Money},
                                   {"memo", QStringLiteral("备注")}};
    k.import.callback = QStringLiteral("Command2_Click");
    k.import.button = QStringLiteral("Command1");
    k.import.buttonCaption = QStringLiteral("数据导入");
    k.queryFrame.number = QStringLiteral("退货单号");
    k.queryFrame.date = QStringLiteral("退货日期");
    return k;
}

} // namespace documents
