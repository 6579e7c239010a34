// The five profit totals of a selection, shown in a window's five labels
// (销售利润, 平均利润, 销售成本总额, 销售总额, 平均成本总额); both profit
// windows show them the same way.
#pragma once

#include "finance/profit_service.h"
#include "shell/formats.h"

#include <array>

class QLabel;
class QWidget;

namespace finance {

using ProfitTotalLabels = std::array<QLabel*, 5>;

// Makes amount1lab .. amount5lab with their captions in `parent`.
ProfitTotalLabels makeProfitTotalLabels(QWidget* parent);
void vShowProfitTotals(ProfitService& service, const ProfitSelection& shown, const ProfitTotalLabels& labels);

// The profit rows' grid columns and captions in the statistics window (all
// twelve) or the query window (nine).
struct ProfitColumns {
    QStringList columns;
    QStringList captions;
    QList<CellFormat> formats;
};
ProfitColumns profitColumns(bool all);

} // namespace finance
