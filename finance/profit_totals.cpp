/*
 * Lays out five captioned labels, fills them with a selection's profit totals, and builds the
 * column set of the profit grids. Labels, captions and totals are tied together by position alone:
 * makeProfitTotalLabels fixes the order and vShowProfitTotals writes the amounts in that same
 * order.
 */
#include "finance/profit_totals.h"

#include "platform/db/database.h"

#include <QGridLayout>
#include <QLabel>

namespace finance {

ProfitTotalLabels makeProfitTotalLabels(QWidget* parent)
{
    // The order here must match the values array in vShowProfitTotals; index 0 becomes amount1lab,
    // index 4 amount5lab.
    const char* const captions[] = {"销售利润", "平均利润", "销售成本总额", "销售总额", "平均成本总额"};
    auto* grid = new QGridLayout(parent);
    ProfitTotalLabels labels{};
    for (int i = 0; i < 5; ++i) {
        labels[i] = new QLabel(parent);
        labels[i]->setObjectName(QStringLiteral("amount%1lab").arg(i + 1));
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), parent), 0, i);
        grid->addWidget(labels[i], 1, i);
    }
    return labels;
}

void vShowProfitTotals(ProfitService& service, const ProfitSelection& shown, const ProfitTotalLabels& labels)
{
    ProfitTotals t;
    try {
        // When this throws, t keeps the zeros of its member initialisers, so five zero amounts are
        // written below.
        t = service.totals(shown);
    } catch (const db::DbError&) {
        // The labels show zero totals rather than a stale figure.
    }
    const Cents values[] = {t.salesProfit, t.averageProfit, t.salesCost, t.sales, t.averageCost};
    for (int i = 0; i < 5; ++i) labels[i]->setText(picture(values[i], Picture::Yen));
}

ProfitColumns profitColumns(bool all)
{
    const struct {
        const char *column, *caption;
        bool money, inQuery;
    } columns[] = {
        {"barcode", "条码", false, true},          {"amount", "公司进货总数量", false, true},
        {"p_price", "平均成本价", true, true},     {"p_SumMoneny", "平均成本总额", true, false},
        {"x_price", "销售成本价", true, true},     {"x_SumMoneny", "销售成本总额", true, false},
        {"Sale_amount", "销售总数量", false, true}, {"Sale_Price", "销售平均价", true, true},
        {"s_SumMoneny", "销售总额", true, false},  {"Moneny", "平均利润", true, true},
        {"X_Moneny", "销售利润", true, true},      {"tongji_date", "日期", false, true},
    };
    ProfitColumns out;
    for (const auto& c : columns) {
        // Without `all`, the three SumMoneny columns drop out, 12 - 3 = 9; the three lists grow
        // together so that one index fits them all.
        if (!all && !c.inQuery) continue;
        out.columns << QString::fromLatin1(c.column);
        out.captions << QString::fromUtf8(c.caption);
        out.formats << (c.money ? CellFormat::Money : CellFormat::Text);
    }
    return out;
}

} // namespace finance
