// The plans SQLite makes for the reads that join document lines to their
// heads: line queries (and with them the multi-barcode queries and the
// rankings) of every kind source under each criterion shape, the trend
// charts' one read (which must not sort the lines either) and the alarm's
// period sales.
// A join the planner cannot turn either way reads a million lines whole or
// builds an automatic index of them on every run, so each plan must reach
// the line table through one of its indexes or from a line to its head by
// the head's key, and never build an automatic index.
#include "platform/db/database.h"
#include "queries/line_query.h"
#include "queries/trend_run.h"
#include "stock/stock_window_alarm.h"
#include "testkit/fixture.h"

#include <QRegularExpression>

using namespace queries;

namespace {

struct Plan {
    QStringList steps; // the detail column of EXPLAIN QUERY PLAN, in order

    QString step(const QString& alias) const
    {
        const QRegularExpression re(QStringLiteral("^(SCAN|SEARCH) (TABLE \\w+ AS )?%1\\b").arg(alias));
        for (const auto& s : steps)
            if (re.match(s).hasMatch()) return s;
        return {};
    }
    // Empty when the join is on an index; else what is wrong.
    QString fault() const
    {
        for (const auto& s : steps)
            if (s.contains(QStringLiteral("AUTOMATIC"))) return QStringLiteral("automatic index: ") + s;
        const QString line = step(QStringLiteral("l")), head = step(QStringLiteral("h"));
        if (line.startsWith(QStringLiteral("SEARCH")) && line.contains(QStringLiteral("INDEX"))) return {};
        if (line.startsWith(QStringLiteral("SCAN")) && head.contains(QStringLiteral("INTEGER PRIMARY KEY"))) return {};
        return QStringLiteral("lines reached without an index");
    }
    QString text() const { return steps.join(QStringLiteral(" | ")); }
};

class QueryPlanTest : public testkit::TovalinTest {
protected:
    Plan plan(const QString& sql, const QVariantList& values)
    {
        Plan p;
        for (const auto& r : fx.main().rows(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, values))
            p.steps << r.at(3).toString();
        return p;
    }
};

const KindSource* const kSources[] = {
    &companyPurchaseSource(), &counterDeliverySource(), &distributorDeliverySource(), &employeePurchaseSource(),
    &counterSaleSource(),     &distributorSaleSource(), &companyReturnSource(),       &counterReturnSource(),
    &distributorReturnSource(), &counterTransferSource(), &distributorTransferSource()};

struct Shape {
    const char* name;
    Criterion criterion;
    CriterionTexts texts;
    const char* expected; // a text the plan copying the lines must hold ("" = any indexed join)
    bool everyLine;         // no line condition: the heads are stamped first
    bool headsOnly = false; // the text is in the plan stamping the heads instead
};

TEST_F(QueryPlanTest, EveryKindSourceJoinsItsLinesOnAnIndex)
{
    const Shape shapes[] = {
        {"every line", Criterion::BarcodePrefix, {QString()}, "", true},
        {"a barcode prefix", Criterion::BarcodePrefix, {QStringLiteral("69")}, "", false},
        {"a document number", Criterion::NumberAndName, {QStringLiteral("GSJH00001"), QString()}, "_table1", true, true},
        {"a date range", Criterion::DateRange, {QStringLiteral("2026-01-01"), QStringLiteral("2026-02-01")}, "", true},
        // One party's heads, of a kind that has a party.
        {"a party", Criterion::Party, {QStringLiteral("no such party")}, "", true},
        // The lines of a few barcodes come by the barcode index, their heads by key.
        {"a barcode list", Criterion::BarcodeList, {QStringLiteral("A1,B2")}, "INTEGER PRIMARY KEY", false},
    };
    for (const KindSource* source : kSources) {
        LineQueryRunner runner(fx.main(), *source);
        for (const auto& shape : shapes) {
            if (shape.criterion == Criterion::Party && !source->kind->party.present()) continue;
            RunRequest request{shape.criterion, shape.texts, QStringLiteral("已记帐")};
            const auto selection = runner.selection(request);
            const Plan p = plan(selection.copy.sql, selection.copy.values);
            const Plan heads = plan(selection.heads.sql, selection.heads.values);
            const QString what = source->kind->lineTable + QStringLiteral(", ") + QLatin1String(shape.name) +
                                 QStringLiteral(": ") + heads.text() + QStringLiteral(" then ") + p.text();
            EXPECT_EQ(p.fault(), QString()) << qPrintable(what);
            EXPECT_TRUE((shape.headsOnly ? heads : p).text().contains(QLatin1String(shape.expected))) << qPrintable(what);
            // Every line of the heads: stamped once per head, not per line.
            EXPECT_EQ(selection.stamped, shape.everyLine) << qPrintable(what);
            // The stamped heads come in key order and each head's lines in
            // index order: a sort of the copied lines would grow faster
            // than the lines themselves.
            if (selection.stamped) {
                EXPECT_FALSE(p.text().contains(QLatin1String("TEMP B-TREE"))) << qPrintable(what);
            }
        }
    }
}

TEST_F(QueryPlanTest, TrendReadsJoinTheirLinesOnAnIndex)
{
    for (const TrendMember& m : trendMembers()) {
        TrendRunner runner(fx.main(), m);
        TrendRequest r;
        r.today = QDate(2026, 6, 1);
        r.count = 30;
        r.barcode = QStringLiteral("A1");
        // A week's key is no column: only the day's equals the head date.
        for (PeriodMode mode : {PeriodMode::Day, PeriodMode::Week})
            for (bool oneBarcode : {false, true}) {
                r.mode = mode;
                r.oneBarcode = oneBarcode;
                const Condition read = runner.totalsRead(r, PeriodCalendar::periods(r.today, r.mode, r.count));
                const Plan p = plan(read.sql, read.values);
                const QString what = m.window + QStringLiteral(": ") + p.text();
                EXPECT_EQ(p.fault(), QString()) << qPrintable(what);
                if (oneBarcode) continue;
                // Every barcode: the span's heads lead, not a read of every
                // line, in the order of their date index, so no line is sorted.
                EXPECT_EQ(p.steps.value(0), p.step(QStringLiteral("h"))) << qPrintable(what);
                EXPECT_TRUE(p.step(QStringLiteral("h")).contains(QStringLiteral("_date"))) << qPrintable(what);
                EXPECT_FALSE(p.text().contains(QStringLiteral("TEMP B-TREE"))) << qPrintable(what);
            }
    }
}

TEST_F(QueryPlanTest, AlarmPeriodSalesJoinTheirLinesOnAnIndex)
{
    for (const auto member : {&stock::company_kc_form, &stock::zhuangui_kc_form, &stock::saler_kc_form}) {
        const stock::StockFormMember& m = member();
        for (const auto& src : m.alarm->sales) {
            const Plan sales = plan(stock::periodSalesRead(src, m.alarm->salesByParty), {QStringLiteral("2026-05-01")});
            EXPECT_EQ(sales.fault(), QString()) << qPrintable(src.lines + QStringLiteral(": ") + sales.text());
            // The period's heads come by their date index, not by reading every head.
            EXPECT_TRUE(sales.step(QStringLiteral("h")).contains(QStringLiteral("_date"))) << qPrintable(src.lines + QStringLiteral(": ") + sales.text());
        }
    }
}

} // namespace
