// The line writer reads code-table texts and party names once per writer,
// that is per run (an import, a till's sales, a typed line): a text changed
// between runs is written by the next one. Writing a run of pieces at once
// leaves every line and counter exactly as writing them one by one does.
#include "documents/counter_transfer.h"
#include "documents/line_writer.h"
#include "documents/members.h"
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

// Every cell of the rows by rowid, numbers to the last bit and stored text apart.
QStringList cells(db::Database& d, const QString& table)
{
    QStringList out;
    for (const auto& r : d.rows(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table))) {
        QStringList row{table};
        for (const QVariant& v : r)
            row << (v.isNull()                         ? QStringLiteral("-")
                    : v.typeId() == QMetaType::QString ? u'"' + v.toString() + u'"'
                    : v.typeId() == QMetaType::Double  ? QString::number(v.toDouble(), 'g', 17)
                                                       : v.toString());
        out << row.join(u'|');
    }
    return out;
}

TEST_F(LineWriterTest, WritingPiecesAtOnceLeavesWhatWritingThemOneByOneLeaves)
{
    auto& d = fx.main();
    fx.setBarcodeStructure({{"barcodelen", 4}, {"sehao", 1}, {"sehaolen", 2}});
    fx.addCode("m_sehao", "X1", QStringLiteral("红"));
    fx.addArticle("X1AA", QStringLiteral("衫"), "100.00");
    fx.addArticle("X2AA", QStringLiteral("裙"), "0.00"); // listed at 0
    d.exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (7, '甲柜'), (8, '乙柜')");
    for (const char* t : {"company_amount", "zhuangui_amount", "saler_amount"})
        d.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES "
                              "('X1AA', NULL, 5, '2 pcs'), ('X1AA', '7', 5, NULL), ('X2AA', '7', 1, 1)")
                   .arg(t));
    using P = LinePiece;
    const auto priced = [](const char* b, double q, double price) { return P{b, q, price}; };
    const auto sold = [](const char* b, double q, double money, double list) {
        P p{b, q, std::nullopt};
        p.money = money, p.listPrice = list;
        return p;
    };
    P noted{"X1AA", 1, std::nullopt};
    noted.memo = QStringLiteral(" 样品 ");
    // More lines than one statement writes, stored and new ones mixed, and
    // a line whose barcode comes in another case than stored.
    std::vector<P> many;
    for (int i = 0; i < 22; ++i) {
        many.push_back({QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')), 1.0 + i, std::nullopt});
        if (i == 9) many.push_back(priced("x1aa", 2, 95));
        if (i % 4 == 0) many.push_back({QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')), 0.5, std::nullopt});
    }
    struct Case {
        const char* name;
        // The document already holds this many lines: an X1AA line, its
        // figures stored as text, then N00, N01, ... (N10 in small letters).
        int storedLines;
        std::vector<P> pieces;
    } cases[] = {
        {"counted pieces, repeated in other cases and blanks",
         0,
         {{"X1AA", 2, std::nullopt}, {" x1aa ", 1.5, std::nullopt}, {"X2AA", -1, std::nullopt}, {"X1AA", 0.25, std::nullopt},
          {"ZZZZ", 1, std::nullopt}, noted}},
        {"typed prices of both signs, into a stored line",
         1,
         {priced("X1AA", 2, 90), {"X1AA", 1, std::nullopt}, priced("x1AA", -3, 80.5), priced("X2AA", 1, 12)}},
        {"a till's money and list prices", 0, {sold("X1AA", 1, 100, 100), sold("X1AA", 2, 180, 90), sold("X2AA", 1, 5, 0)}},
        {"a till's rows adding up to 0, into a stored line", 1, {sold("X1AA", 1, 100, 100), sold("X1AA", -1, -80, 100)}},
        {"many lines, stored and new", 13, many},
    };
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const auto run = [&](bool atOnce) {
                db::Transaction tx(d); // rolled back: each side starts from the same tables
                if (c.storedLines > 0)
                    d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, amount1, summoneny, price) "
                                          "VALUES ('900', 'X1AA', '3', '270', '90 元')")
                               .arg(m.lineTable));
                for (int i = 0; i + 1 < c.storedLines; ++i)
                    d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, amount1, summoneny, price) VALUES ('900', ?, 2, 20, 10)")
                               .arg(m.lineTable),
                           {QStringLiteral("%1%2").arg(QLatin1String(i == 10 ? "n" : "N")).arg(i, 2, 10, QLatin1Char('0'))});
                LineWriter writer(d, fx.product(), m);
                const QStringList parties{"7", "8"};
                if (atOnce) writer.writeAll(900, parties, c.pieces);
                else
                    for (const P& p : c.pieces) writer.write(900, parties, p);
                QStringList out = cells(d, m.lineTable);
                for (const char* t : {"company_amount", "zhuangui_amount", "saler_amount"}) out << cells(d, t);
                return out.join(u'\n').toStdString();
            };
            EXPECT_EQ(run(true), run(false));
        }
    }
}

} // namespace
