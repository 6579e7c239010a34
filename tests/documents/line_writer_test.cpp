// The line writer reads code-table texts and party names once per writer,
// that is per run (an import, a till's sales, a typed line): a text changed
// between runs is written by the next one.
#include "documents/counter_transfer.h"
#include "documents/line_writer.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

using namespace documents;

namespace {

class LineWriterTest : public testkit::TovalinTest {};

TEST_F(LineWriterTest, NextRunWritesChangedCodeTextsAndPartyNames)
{
    fx.setBarcodeStructure({{"barcodelen", 4}, {"sehao", 1}, {"sehaolen", 2}});
    fx.addCode("m_sehao", "01", QStringLiteral("红"));
    fx.addArticle("01AA", QStringLiteral("衫"));
    fx.addArticle("01BB", QStringLiteral("裙"));
    fx.main().run("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (1, '甲柜'), (2, '乙柜')");
    const QStringList counters{"1", "2"};
    {
        LineWriter run(fx.main(), fx.product(), counterTransferKind());
        run.write(7, counters, {"01AA", 1, std::nullopt});
        run.write(7, counters, {"01BB", 1, std::nullopt});
    }
    fx.main().run("UPDATE m_sehao SET memo = '蓝'");
    fx.main().run("UPDATE zhuangui_base SET name = '丙柜' WHERE zhuangui_id = 1");
    // Typed in another case, the barcode merges into its line and is kept as typed.
    LineWriter(fx.main(), fx.product(), counterTransferKind()).write(7, counters, {"01aa", 1, std::nullopt});

    QStringList lines;
    for (const auto& r : fx.main().rows("SELECT barcode, amount1, m_huohao, m_sehao, idtxt, idtxt1 "
                                        "FROM zhuangui_diaohuo_body ORDER BY rowid")) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        lines << cells.join(u'|');
    }
    EXPECT_EQ(lines, (QStringList{QStringLiteral("01aa|2|衫|蓝|丙柜|乙柜"), QStringLiteral("01BB|1|裙|红|甲柜|乙柜")}));
}

} // namespace
