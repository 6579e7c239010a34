// Till records into the POS tables: what each kind writes, whole or not at
// all.
#include "platform/db/database.h"
#include "pos_transfer/recordwriter.h"
#include "testkit/fixture.h"

#include <QStringEncoder>

namespace {

// Sends payload strings through parsePayload and RecordWriter into the fixture's product database,
// then reads the tables back as one text. A test can so compare the whole outcome, including the
// tables a record must leave alone, with a single string.
class RecordsTest : public testkit::TovalinTest {
protected:
    // A batch of one record and a new writer object for each call: what a later payload finds of
    // an earlier one, it finds in the tables.
    void write(const std::string& payload) { pos::RecordWriter(fx.product()).write({pos::parsePayload(payload)}); }
    // Cells are joined by '|' and rows by a line break; no rows give an empty string. Null is
    // spelled NULL to tell it from empty text: a row ending in "|" has an empty last cell, not a
    // Null one.
    QString rows(const QString& sql)
    {
        QStringList out;
        for (const QVariantList& row : fx.product().rows(sql)) {
            QStringList cells;
            for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            out << cells.join(u'|');
        }
        return out.join(u'\n');
    }
    // The '#' stands between tables even when they are empty, so five empty ones read "####". Each
    // query has its ORDER BY because SQLite promises no row order without one. A column added here
    // changes the expected strings of the cases below.
    QString allTables()
    {
        return rows(QStringLiteral("SELECT nID, Barcode, Name, Price, Number, Discount, \"Sum\", Shop, \"Date\", mark1 "
                                   "FROM Sale ORDER BY ID")) +
               u'#' + rows(QStringLiteral("SELECT Zh_No, ID, CardNo, Cent, \"Date\" FROM Sale_VIP ORDER BY \"No\"")) +
               u'#' + rows(QStringLiteral("SELECT CardNo, Cent, Discount, \"Date\" FROM Buy_VIP ORDER BY \"No\"")) +
               u'#' +
               rows(QStringLiteral("SELECT CardNo, Name, Birth, Sex, ID_Card, Tele, MoveTele, Post, Address, Memo, "
                                   "\"Date\" FROM VIP_Data ORDER BY \"No\"")) +
               u'#' +
               rows(QStringLiteral("SELECT nFlag, Text1, Text2, Text3, Text4, Text5, Text12 FROM Transmit_Temp ORDER BY ID"));
    }
};

TEST_F(RecordsTest, EachKindWritesItsRows)
{
    // A field counts only once its ';' has come, hence the Null date in the second case. In the
    // kind 2 case "c1" finds the row of "C1" despite the letter case: Buy_VIP keeps one row, now
    // with 150, while Sale_VIP and Transmit_Temp gain a row per payload.
    const struct {
        const char* name;
        std::vector<std::string> payloads;
        const char* tables; // Sale # Sale_VIP # Buy_VIP # VIP_Data # Transmit_Temp
    } cases[] = {
        {"kind 1 with 9 fields: one Sale row, mark1 Null",
         {"1;7;A1;Shirt;99;2;0.9;178;0001;2024-05-01 10:30:00;"},
         "7|A1|Shirt|99|2|0.9|178|0001|2024-05-01 10:30:00|NULL####"},
        {"kind 1 without the last ';': no date",
         {"1;7;A1;Shirt;99;2;0.9;178;0001;2024-05-01"},
         "7|A1|Shirt|99|2|0.9|178|0001|NULL|NULL####"},
        {"kind 1 with 14 fields keeps the first 12",
         {"1;8x;B2;Coat;10;1;1;10;0002;2024/5/2;f10;f11;f12;f13;f14;"},
         "8|B2|Coat|10|1|1|10|0002|2024-05-02 00:00:00|NULL####"},
        {"kind 2 for a new card, then the same card: one Buy_VIP row, updated",
         {"2;0001;7;C1;100;0.9;2024-05-01;", "2;0002;9;c1;150;0.85;2024-05-03;"},
         "#0001|7|C1|100|2024-05-01\n0002|9|c1|150|2024-05-03#c1|150|0.85|2024-05-03##"
         "12|C1|100|0.9|2024-05-01|NULL|NULL\n12|c1|150|0.85|2024-05-03|NULL|NULL"},
        {"kind 4: VIP_Data, Buy_VIP (\"0\", 1.0) and Transmit_Temp",
         {"4;C9;Li;1990-01-01;F;110;010;138;100000;Street;memo;2024-05-04;"},
         "##C9|0|1|2024-05-04#C9|Li|1990-01-01|F|110|010|138|100000|Street|memo|2024-05-04#"
         "12|C9|0|1|2024-05-04|NULL|NULL"},
        {"kind 4 with five fields: the rest empty",
         {"4;C8;Wu;1991-02-02;M;"},
         "##C8|0|1|#C8|Wu|1991-02-02|M|||||||#12|C8|0|1||NULL|NULL"},
        {"kind 7 changes no table", {"7;a;b;c;"}, "####"},
        {"no ';' at all: kind 0, nothing", {"hello"}, "####"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each starts from empty tables. Nothing is cleared
        // between the payloads of one case, as the second kind 2 payload must meet the first one's
        // card.
        for (const char* t : {"Sale", "Sale_VIP", "Buy_VIP", "VIP_Data", "Transmit_Temp"})
            fx.product().exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        for (const std::string& p : c.payloads) write(p);
        EXPECT_EQ(allTables(), QString::fromUtf8(c.tables));
    }
}

TEST(SaleDate, TheTillsDateFormsAreRead)
{
    // Both date separators must be the same, seconds may be left out, and blanks around the text
    // are ignored. Values out of range, such as 30 February, month 13 or second 60, give Null and
    // don't roll over into the next day or minute.
    const struct {
        const char* text;
        const char* stored; // nullptr: unreadable, stored Null
    } cases[] = {
        {"2024-05-01 10:30:00", "2024-05-01 10:30:00"}, {"2024/5/1 9:05", "2024-05-01 09:05:00"},
        {"2024-05-01", "2024-05-01 00:00:00"},          {"20240501", "2024-05-01 00:00:00"},
        {"20240501103000", "2024-05-01 10:30:00"},      {"2024-05-01T10:30:00", "2024-05-01 10:30:00"},
        {"2024.5.1", "2024-05-01 00:00:00"},            {" 2024-5-1T7:08:09 ", "2024-05-01 07:08:09"},
        {"2024-02-30", nullptr},                         {"yesterday", nullptr},
        {"2024-05-01 25:00", nullptr},                   {"", nullptr},
        {"2024-05/01", nullptr},                         {"2024-05-01 10:30:60", nullptr},
        {"2024-05-01 10:30:", nullptr},                  {"20241301", nullptr},
        {"99999999999999", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QVariant v = pos::saleDateTime(QString::fromLatin1(c.text));
        if (c.stored) {
            EXPECT_EQ(v.toString(), QLatin1String(c.stored));
        } else {
            // A Null also turns into empty text, so comparing strings would not tell the two
            // apart.
            EXPECT_TRUE(v.isNull());
        }
    }
}

TEST_F(RecordsTest, AFailureInTheMiddleOfAVipRecordLeavesNoRow)
{
    db::Database& db = fx.product();
    // Each round fails one statement later. The rounds share the tables, so a row left by one
    // would also show in the next.
    for (int failAt : {1, 2, 3}) {
        SCOPED_TRACE(failAt);
        db.failAfter(failAt); // the transaction's begin is statement 0
        // The error must reach the caller: the count below would be 0 as well if the failure were
        // swallowed and nothing written.
        EXPECT_THROW(write("2;0001;7;C1;100;0.9;2024-05-01;"), db::DbError);
        // Turned off before the count, which runs on the same connection.
        db.failAfter(-1);
        EXPECT_EQ(db.value(QStringLiteral("SELECT (SELECT COUNT(*) FROM Sale_VIP) + (SELECT COUNT(*) FROM Buy_VIP) + "
                                          "(SELECT COUNT(*) FROM Transmit_Temp)"))
                      .toInt(),
                  0);
    }
}

TEST_F(RecordsTest, ChineseTextArrivesInTheCodePageAndIsStoredAsText)
{
    QStringEncoder gbk("GB18030");
    // Only the name needs encoding, since ASCII characters have the same bytes in GB18030.
    const QByteArray payload = "1;1;A1;" + gbk.encode(QStringLiteral("衬衫")) + ";99;1;1;99;0001;2024-05-01;";
    write(payload.toStdString());
    EXPECT_EQ(fx.product().value(QStringLiteral("SELECT Name FROM Sale")).toString(), QStringLiteral("衬衫"));
}

} // namespace
