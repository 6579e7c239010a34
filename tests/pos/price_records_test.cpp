// The price records for the tills: the copy of the price list by criteria,
// its order, totals and discount changes, and the start of the POS server
// with the account set's product database in its INI file.
#include "platform/db/database.h"
#include "pos/price_records.h"
#include "pos/server_link.h"
#include "pos_transfer/inifile.h"
#include "shell/formats.h"
#include "testkit/fixture.h"

#include <QDir>
#include <QFile>

using namespace pos;

namespace {

class PriceRecordsTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        // Barcode, name, price, cost, discount.
        for (const auto& r : std::vector<QVariantList>{{"A1", "外套", "12.00", "5.00", 1},
                                                      {"A2", "外套", "100.00", "40.00", 0.9},
                                                      {"B1", "长裤", "20.00", "8.00", QVariant()},
                                                      {"B2", "衬衫", "", "8.00", 1}})
            fx.product().exec("INSERT INTO bar (Barcode, Name, Price, costprice, Discount) VALUES (?,?,?,?,?)", r);
    }
    QStringList column(const QString& sql)
    {
        QStringList out;
        for (const auto& r : fx.product().rows(sql)) out << r[0].toString();
        return out;
    }
    PriceRecords records{fx.product()};
};

TEST_F(PriceRecordsTest, CriteriaSelectWholeRowsByExactText)
{
    struct Case {
        const char* name;
        PriceCriteria criteria;
        QStringList barcodes;
    } cases[] = {
        {"no criterion: every row", {}, {"A1", "A2", "B1", "B2"}},
        {"name and a list of two", {"外套", "", "", "", {"A2", "B1"}}, {"A2"}},
        {"price 12 is not 12.00", {"", "", "12", "", {}}, {}},
        {"price as stored, blanks trimmed", {"", "", " 12.00 ", "", {}}, {"A1"}},
        {"cost price", {"", "", "", "8.00", {}}, {"B1", "B2"}},
        {"a barcode in other case", {"", "a1", "", "", {}}, {"A1"}},
        {"a quote is a value", {"外'套", "", "", "", {}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(records.fill(c.criteria), c.barcodes.size());
        EXPECT_EQ(column("SELECT Barcode FROM Bar_Temp ORDER BY Barcode"), c.barcodes);
    }
    // Whole rows, the discount as text.
    records.fill({});
    EXPECT_EQ(fx.product().rows("SELECT * FROM Bar_Temp WHERE Barcode = 'A2'").front(),
              QVariantList({"A2", "外套", "100.00", "40.00", "0.9"}));
}

TEST_F(PriceRecordsTest, SortTotalsAndDiscounts)
{
    records.fill({});
    EXPECT_EQ(PriceRecords::sortClause("售价升序↑"), " order by price asc");
    EXPECT_EQ(PriceRecords::sortClause(" 折扣降序↓ "), " order by discount desc");
    EXPECT_FALSE(PriceRecords::sortClause(""));
    // Price text orders 100.00 before 20.00.
    EXPECT_EQ(column("SELECT Barcode FROM Bar_Temp" + *PriceRecords::sortClause("售价升序↑")),
              QStringList({"B2", "A2", "A1", "B1"}));
    const PriceTotals t = records.totals();
    EXPECT_DOUBLE_EQ(t.money, 132);
    EXPECT_EQ(t.count, 4);

    struct Case {
        const char* factor;
        QStringList discounts; // A1 1, A2 0.9, B1 Null, B2 1
    } cases[] = {{"0.8", {"0.80", "0.72", "0.00", "0.80"}}, {"1", {"0.80", "0.72", "0.00", "0.80"}}};
    for (const Case& c : cases) {
        records.multiplyDiscounts(c.factor);
        EXPECT_EQ(column("SELECT Discount FROM Bar_Temp ORDER BY Barcode"), c.discounts) << c.factor;
    }
    records.setDiscount(fx.product().value("SELECT rowid FROM Bar_Temp WHERE Barcode = 'A1'").toLongLong(), "0..8");
    EXPECT_EQ(fx.product().value("SELECT Discount FROM Bar_Temp WHERE Barcode = 'A1'").toString(), "0..8");
}

TEST_F(PriceRecordsTest, TotalsOfTheWorkedPrices)
{
    fx.product().exec("DELETE FROM Bar_Temp");
    fx.product().exec("INSERT INTO Bar_Temp (Barcode, Price) VALUES ('1', '10'), ('2', '20.5'), ('3', ''), ('4', NULL)");
    const PriceTotals t = records.totals();
    EXPECT_EQ(fmtMoney(t.money), "￥30.50");
    EXPECT_EQ(t.count, 4);
}

TEST_F(PriceRecordsTest, StartingTheServerWritesTheKeyAndStartsTillvexAtHome)
{
    const QString folder = fx.programFolder();
    // The user's file, in another case, with the key in another case and other keys around it.
    const QByteArray before = "[OUT]\r\nJRQPort1=9081\r\n[database]\r\nproductdatabase=/old/product.db\r\n"
                              "Other = kept  \r\n[PROXY]\r\nPassword=secret\r\n";
    QFile f(QDir(folder).filePath("vandrel.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(before);
    f.close();

    QString program;
    QStringList arguments;
    setLauncher([&](const QString& p, const QStringList& a) {
        program = p, arguments = a;
        return true;
    });
    EXPECT_EQ(vStartTransferServer(folder, "/sets/测试/product.db", "/opt/bin"), "");
    setLauncher({});
    EXPECT_EQ(program, "/opt/bin/tillvex");
    EXPECT_EQ(arguments, QStringList({"--home", folder}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray(before).replace("productdatabase=/old/product.db",
                                                        QString("ProductDatabase=/sets/测试/product.db").toUtf8()));
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("Vandrel.INI")));
    EXPECT_EQ(ServerSettings::read(IniFile(folder, kIniName)).productDatabase, "/sets/测试/product.db");
}

TEST_F(PriceRecordsTest, AMissingKeyOrFileIsAddedAndAFailedStartNamesTheProgram)
{
    const QString folder = fx.programFolder();
    setIniValue(folder, kIniName, "DATABASE", "ProductDatabase", "/a.db");
    setIniValue(folder, kIniName, "OUT", "JRQPort1", "81");
    setIniValue(folder, kIniName, "DATABASE", "Extra", "x");
    QFile f(QDir(folder).filePath(kIniName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[DATABASE]\r\nProductDatabase=/a.db\r\nExtra=x\r\n[OUT]\r\nJRQPort1=81\r\n");
    setLauncher([](const QString&, const QStringList&) { return false; });
    EXPECT_EQ(vStartTransferServer(folder, "/a.db", "/opt/bin"), "无法启动数据传输服务程序：/opt/bin/tillvex");
    setLauncher({});
}

} // namespace
