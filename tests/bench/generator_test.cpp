/*
 * Fills the fixture's main and product databases three times, twice with 7 and once with 8 as the
 * third argument. It compares text digests of two tables to show that equal arguments give equal
 * rows and that another number changes the articles. Then it checks the row counts against the
 * requested volume and cuts one barcode into the segments that vLoadBarcodeStructure leaves in
 * module1(), so that load must come before the segment table is built.
 */
#include "bench/generator.h"
#include "platform/db/database.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "testkit/fixture.h"

using testkit::TovalinTest;

namespace {
// Flattens a result to text, cells joined by | and rows by line breaks. Row order counts, so the
// query needs an ORDER BY; a Null and an empty text look the same.
QString digest(db::Database& d, const char* sql)
{
    QStringList parts;
    for (const auto& r : d.rows(QString::fromLatin1(sql))) {
        QStringList cols;
        for (const QVariant& v : r) cols << v.toString();
        parts << cols.join(u'|');
    }
    return parts.join(u'\n');
}
} // namespace

TEST_F(TovalinTest, GeneratorIsReproducibleAndConsistent)
{
    const QString mainPath = module1().gMainDbPath, productPath = module1().gProductDbPath;
    const bench::Volume small{300, 5, 3, 4};
    const char* barSql = "SELECT * FROM bar ORDER BY Barcode";
    const char* counterSql = "SELECT zhuanguiNo, name, tele, address FROM zhuangui_base ORDER BY zhuangui_id";

    bench::generateMasterData(mainPath, productPath, 7, small);
    const QString bar1 = digest(fx.product(), barSql), counters1 = digest(fx.main(), counterSql);
    bench::generateMasterData(mainPath, productPath, 7, small);
    EXPECT_EQ(digest(fx.product(), barSql), bar1);
    EXPECT_EQ(digest(fx.main(), counterSql), counters1);
    bench::generateMasterData(mainPath, productPath, 8, small);
    EXPECT_NE(digest(fx.product(), barSql), bar1);

    // Three runs have written here by now: 300 rows and not 900 shows that a run replaces the rows
    // of the one before.
    EXPECT_EQ(fx.product().value("SELECT count(*) FROM bar").toInt(), 300);
    EXPECT_EQ(fx.product().value("SELECT count(*) FROM bar WHERE length(Barcode) <> 13").toInt(), 0);
    EXPECT_EQ(fx.main().value("SELECT count(DISTINCT zhuanguiNo) FROM zhuangui_base").toInt(), 5);

    // Every segment of every article resolves in its code table.
    vLoadBarcodeStructure(fx.main());
    ASSERT_EQ(module1().gBarcodeLen, 13);
    const Module1& s = module1();
    const QString barcode = fx.product().value("SELECT Barcode FROM bar ORDER BY rowid LIMIT 1").toString();
    const struct {
        CodeTable t;
        int start, len;
    } segs[] = {{CodeTable::m_type, s.gTypeStart, s.gTypeLen},   {CodeTable::m_year, s.gYearStart, s.gYearLen},
                {CodeTable::m_month, s.gMonthStart, s.gMonthLen}, {CodeTable::m_sehao, s.gSehaoStart, s.gSehaoLen},
                {CodeTable::m_chima, s.gChimaStart, s.gChimaLen}, {CodeTable::m_ling, s.gLingStart, s.gLingLen},
                {CodeTable::m_define1, s.gDefine1Start, s.gDefine1Len}};
    for (const auto& seg : segs) {
        const QString memo = vFindSegmentMemo(fx.main(), barcode, seg.t, seg.start, seg.len);
        EXPECT_FALSE(memo.isEmpty() || memo == "unknown") << codeTableName(seg.t).toStdString();
    }
}
