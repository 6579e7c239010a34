// The low-stock alarm run through the real stock-alarm control: the
// distributor's worked cases, the 30-day period, posting states, default
// settings, the counters' own settings, and rows that cannot be judged.
#include "controls/stockalarm/rudivuzudctrl.h"
#include "platform/db/database.h"
#include "stock/stock_window_alarm.h"
#include "stock/stock_window_dispatch.h"
#include "testkit/fixture.h"

using namespace stock;

namespace {

const QDate kToday(2026, 6, 30);

class StockAlarmTest : public testkit::TovalinTest {
protected:
    // A posted (or not) head of `heads` dated `daysAgo`, with one line.
    void sale(const QString& heads, const QString& lines, const QString& dateColumn, int daysAgo, const QString& barcode,
              double qty, const QVariant& flag = QStringLiteral("是"), const QString& party = {})
    {
        auto& db = fx.main();
        const qint64 no1 = db.run(QStringLiteral("INSERT INTO %1 (%2, flag) VALUES (?, ?)").arg(heads, dateColumn),
                                  {kToday.addDays(-daysAgo).toString(Qt::ISODate), flag})
                               .lastInsertId.toLongLong();
        db.run(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, amount1) VALUES (?, ?, ?, ?)").arg(lines),
               {QString::number(no1), barcode, party, qty});
    }
    void setting(const QString& table, const QString& barcode, const QString& name, const QVariant& max, int safe,
                 int prv, int in)
    {
        fx.main().run(QStringLiteral("INSERT INTO %1 (barcode, name, maxkucuen, safekucuen, dateprv, indate) "
                                     "VALUES (?, ?, ?, ?, ?, ?)")
                          .arg(table),
                      {barcode, name, max, safe, prv, in});
    }
    AlarmOutcome run(const StockFormMember& m)
    {
        stockalarm::CRudivuzudCtrl control;
        DispatchedAlarm alarm(control);
        return AlarmRun(fx.main(), m, kToday).run(alarm);
    }
    std::vector<QVariantList> alarms()
    {
        return fx.main().rows("SELECT name, barcode, advanceshu, nowshu, maxshu, safeshu, saleshu FROM safequery "
                              "ORDER BY barcode");
    }
};

TEST_F(StockAlarmTest, DistributorWorkedCases)
{
    auto& db = fx.main();
    db.run("INSERT INTO saler_base (name) VALUES ('Dist A')");
    const struct {
        const char* barcode;
        double stock;
        int max;
        double sold;
    } rows[] = {{"P1", 0, 100, 30}, {"P2", 40, 50, 90}, {"P3", 8, 60, 90}};
    for (const auto& r : rows) {
        db.run("INSERT INTO saler_kc_body (idname, barcode, amount1) VALUES ('1', ?, ?)", {r.barcode, r.stock});
        setting("setsafe_saler", r.barcode, "Dist A", r.max, 5, 10, 20);
        sale("saler_head_sale", "saler_body_sale", "buydate", 1, r.barcode, r.sold, QStringLiteral("是"), "1");
    }
    const AlarmOutcome out = run(saler_kc_form());
    EXPECT_EQ(out.alarms, 2);
    EXPECT_EQ(alarms(), (std::vector<QVariantList>{{"Dist A", "P1", 35, 0.0, 100, 5, 30.0},
                                                   {"Dist A", "P3", 52, 8.0, 60, 5, 90.0}}));
}

TEST_F(StockAlarmTest, CompanyPeriodPostingDefaultsAndMaximum)
{
    auto& db = fx.main();
    for (const char* b : {"C1", "C2", "C3", "C4"})
        db.run("INSERT INTO company_kc_body (barcode, amount1) VALUES (?, ?)", {b, QString(b) == "C3" ? 20.5 : 0.0});
    setting("setsafe_company", "C1", "", 1000, 0, 10, 20);
    setting("setsafe_company", "C2", "", 1000, 5, 10, 20);
    setting("setsafe_company", "C4", "", 0, 5, 10, 20);
    setting("setsafe_company", "0", "", 100, 25, 10, 20);
    // C1: 30 days ago counts, 31 does not, an unposted head never.
    sale("work_head", "work_body", "buydate", 30, "C1", 30);
    sale("zhuangui_head", "zhuangui_body", "buydate", 31, "C1", 300);
    sale("saler_head", "saler_body", "buydate", 2, "C1", 60, QVariant());
    // C2: a reversal outweighs the sales.
    sale("work_head", "work_body", "buydate", 3, "C2", 2);
    sale("saler_head", "saler_body", "buydate", 3, "C2", -5, QStringLiteral("冲"));

    run(company_kc_form());
    const auto rows = alarms();
    ASSERT_EQ(rows.size(), 3u) << "C4's maximum 0 raises none";
    EXPECT_EQ(rows[0], (QVariantList{"公司库存", "C1", 30, 0.0, 1000, 0, 30.0}));
    EXPECT_EQ(rows[1], (QVariantList{"公司库存", "C2", 5, 0.0, 1000, 5, 0.0}));
    // C3 by the "0" row, its stock 20.5 kept by the control as 20.
    EXPECT_EQ(rows[2], (QVariantList{"公司库存", "C3", 5, 20.5, 100, 25, 0.0}));
}

TEST_F(StockAlarmTest, EachSalesLineIsRoundedOnItsOwnBeforeTheSum)
{
    fx.main().run("INSERT INTO company_kc_body (barcode, amount1) VALUES ('C1', 0)");
    setting("setsafe_company", "C1", "", 1000, 0, 10, 20);
    // Halves go to the even number line by line: 2 + 2 + 4, and the same
    // barcode written in other case and with a blank adds its 1.
    for (double qty : {2.5, 2.5, 3.5}) sale("work_head", "work_body", "buydate", 1, "C1", qty);
    sale("work_head", "work_body", "buydate", 1, "c1 ", 1);
    run(company_kc_form());
    const auto rows = alarms();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][6], 9.0);
}

TEST_F(StockAlarmTest, CountersUseTheirOwnSettingsAndSkipUnknownCounters)
{
    auto& db = fx.main();
    db.run("INSERT INTO zhuangui_base (name) VALUES ('Counter A'), ('Counter B')");
    db.run("INSERT INTO zhuangui_kc_body (idname, barcode, amount1) VALUES ('1', 'K1', 10), ('2', 'K1', 10), "
           "('9', 'K1', 10)");
    setting("setsafe_zhuangui", "K1", "Counter A", 100, 50, 10, 20);
    setting("setsafe_zhuangui", "0", "Counter A", 0, 0, 0, 0);
    setting("setsafe_zhuangui", "0", "Counter B", 0, 0, 0, 0);
    sale("zhuangui_head_sale", "zhuangui_body_sale", "date", 1, "K1", 6, QStringLiteral("是"), "1");
    sale("zhuangui_head_sale", "zhuangui_body_sale", "date", 1, "K1", 60, QStringLiteral("是"), "2");
    EXPECT_EQ(run(zhuangui_kc_form()).alarms, 1);
    const auto rows = alarms();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Counter A");
    EXPECT_EQ(rows[0][6], 6.0) << "only the counter's own sales";
}

// The period's lines are read by one of two ways, chosen by the share of
// heads in the period (every line in table order, or each period head's
// lines by their index): a young set takes the first, a set with years of
// heads the second, and both sum the same lines.
TEST_F(StockAlarmTest, AYoungSetAndOneWithYearsOfHeadsSumTheSameLines)
{
    for (const bool years : {false, true}) {
        SCOPED_TRACE(years ? "years of heads" : "a young set");
        fx.main().run("DELETE FROM company_kc_body");
        for (const char* t : {"setsafe_company", "work_head", "work_body", "zhuangui_head", "zhuangui_body", "saler_head",
                              "saler_body"})
            fx.main().run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        auto& db = fx.main();
        db.run("INSERT INTO company_kc_body (barcode, amount1) VALUES ('C1', 0), ('C2', 0)");
        setting("setsafe_company", "0", "", 1000, 100, 10, 20);
        sale("work_head", "work_body", "buydate", 1, "C1", 2);
        sale("zhuangui_head", "zhuangui_body", "buydate", 30, "C1", 3);
        sale("zhuangui_head", "zhuangui_body", "buydate", 31, "C1", 300);
        sale("saler_head", "saler_body", "buydate", 2, "C1", 50, QVariant());
        sale("saler_head", "saler_body", "buydate", 2, "C2", 4);
        // Lines that only look like a period head's: its number with a
        // leading zero, a blank, or no number at all.
        const qint64 head = db.value("SELECT max(no1) FROM saler_head").toLongLong();
        for (const QString& no1 : {u'0' + QString::number(head), QString::number(head) + u' ', QString()})
            db.run("INSERT INTO saler_body (no1, barcode, amount1) VALUES (?, 'C2', 1000)", {no1.isNull() ? QVariant() : no1});
        if (years)
            for (int i = 0; i < 20; ++i)
                for (const char* source : {"work", "zhuangui", "saler"})
                    sale(QStringLiteral("%1_head").arg(QLatin1String(source)), QStringLiteral("%1_body").arg(QLatin1String(source)),
                         "buydate", 400 + i, "C2", 1000);
        run(company_kc_form());
        const auto rows = alarms();
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][6], 5.0);
        EXPECT_EQ(rows[1][6], 4.0);
    }
}

TEST_F(StockAlarmTest, ABadSettingStopsWithTheBarcodeAndKeepsTheAlarmsFound)
{
    auto& db = fx.main();
    db.run("INSERT INTO company_kc_body (barcode, amount1) VALUES ('C1', 0), ('C2', 0), ('C3', 0)");
    setting("setsafe_company", "C1", "", 100, 5, 10, 20);
    setting("setsafe_company", "C2", "", "abc", 5, 10, 20);
    setting("setsafe_company", "C3", "", 100, 5, 10, 20);
    const AlarmOutcome out = run(company_kc_form());
    EXPECT_EQ(out.alarms, 1);
    EXPECT_TRUE(out.error.contains("C2")) << out.error.toStdString();
    EXPECT_EQ(alarms().size(), 1u);
}

} // namespace
