// Every kind's set-wise booking against the line-at-a-time reference, cell by
// cell after each step (entering, posting and reversing as the window does,
// deleting), on lines that spell one barcode many ways and on stock that
// holds text, blanks and negative figures; and the same lines booked as one
// document and as two.
#include "documents/counter_return.h"
#include "documents/distributor_return.h"
#include "documents/document_service.h"
#include "documents/members.h"
#include "documents/stock_book.h"
#include "line_by_line_book.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "testkit/books.h"
#include "testkit/fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <limits>
#include <optional>

using testkit::TovalinTest;

namespace {

using namespace documents;
using linewise::figure;

// A document line: barcode, quantity and price as stored (an invalid QVariant
// stores Null), the line's own parties of roles 0 and 1, its money when it
// is not the quantity times the price, (sales) its charged price when
// it is not 0.9 times the price, and its rowid where it is not the next.
struct L {
    const char* barcode;
    QVariant qty, price;
    const char* party = "7";
    const char* party1 = "";
    QVariant money = {};
    QVariant xPrice = {};
    qint64 rowid = 0;
};
using Document = QList<L>;

class BookingEquivalenceTest : public TovalinTest {
protected:
    const QDate day{2026, 3, 1};

    // Stock the lines meet: two company rows of B1, rows under two parties
    // (under 7 a second stock row and a second counter of B1, in the other
    // case, which only the first of each moves), quantities stored as text ('35件', '') and as a number written as
    // text ('7'), figures with blanks inside ('1 0' is 10), a blank price,
    // negative stock, counters with text figures, non-ASCII barcodes in
    // the other case, a cost history and a price list.
    void SetUp() override
    {
        auto& d = fx.main();
        d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny, m_define1) VALUES "
               "('1', 'B1', 8.1, 10, 81, 'x'), ('2', 'B1', 9, 1, 9, NULL), ('3', 'T1', 5.3, '35件', 15.9, NULL), "
               "('4', 'Z1', NULL, '', NULL, NULL), ('5', 'NEG', 0, -4, 0, NULL), ('6', 'W1', '', '7', '', NULL), "
               "('7', 'IB1', '2 0', '1 0', '2 00', NULL), ('8', 'Ä1', 3, 2, 6, NULL)");
        for (const char* t : {"zhuangui_kc_body", "saler_kc_body"})
            d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                                  "VALUES ('4', 'B1', '7', 8.1, 7.7, 0.9, 5, 40.5), ('5', 'B1', '8', 8.2, 7.9, 1, 4, 32.8), "
                                  "('6', 'T1', '7', 5.3, NULL, NULL, '35件', NULL), ('7', 'Z1', '7', '', NULL, '', '', ''), "
                                  "('8', 'NEG', '8', 0, 0, 0, -3, 0), ('9', 'W1', '9', 2.5, 2, 0.8, '7', 17.5), "
                                  "('10', 'IB1', '7', '2 0', '1 8', '0 .9', '1 2', '2 40'), ('11', 'ä1', '7', 3, 3, 1, 2, 6), "
                                  "('12', 'b1', '7', 6, 6, 1, 1, 6)")
                       .arg(t));
        d.exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('B1', NULL, 11, 2), "
               "('T1', NULL, '35件', ''), ('NEG', NULL, -4, 0), ('N1', NULL, NULL, NULL), ('IB1', NULL, '1 0', '1 ')");
        for (const char* t : {"zhuangui_amount", "saler_amount"})
            d.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES ('B1', '7', 5, 3), "
                                  "('B1', '8', 4, 1), ('T1', '7', '35件', 2), ('NEG', '8', -3, 0), ('W1', '9', 7, ''), "
                                  "('IB1', '7', '1 2', '2 '), ('b1', '7', 1, 1)")
                       .arg(t));
        d.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES ('B1', 8.1, 11, '2026-01-01'), "
               "('T1', 5.3, 3, '2026-01-01'), ('b1', 8.3, 12, '2026-01-02'), ('IB1', '2 0', '1 0', '2026-01-01')");
        fx.product().exec("INSERT INTO bar (Barcode, costprice) VALUES ('N1', '6.45'), ('Ab00001x', '4.1')");
        // A cost history whose quantity a line of 17 significant digits
        // takes back to nothing (bound: SQL's own reading of the digits
        // may be a unit in the last place off).
        d.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES ('C17', ?, ?, '2026-01-01')",
               {7.5, 9.041660666847369});
    }

    // The heads' parties by role ("" for a head without its party); the
    // reference books under them as the program reads them.
    std::optional<QStringList> heads_;
    QStringList headParties(const DocumentFormMember& m) const
    {
        if (heads_) return m.party1.present() ? *heads_ : heads_->mid(0, 1);
        return m.party1.present() ? QStringList{"7", "8"} : QStringList{"7"};
    }

    // The documents' heads (parties 7 and 8, unposted) and lines in the
    // member's tables, numbered 900, 901...
    void write(const DocumentFormMember& m, const QList<Document>& documents)
    {
        const bool sales = m.lineColumns.contains("x_price");
        const QList<const Party*> roles{&m.party, &m.party1};
        for (const Party* p : roles)
            if (p->present())
                for (int id : {7, 8, 9})
                    fx.main().exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)").arg(p->table, p->key, p->name),
                                   {id, QStringLiteral("P%1").arg(id)});
        for (int doc = 0; doc < documents.size(); ++doc) {
            QStringList cols{"no1", "table1"};
            QVariantList args{900 + doc, QStringLiteral("T%1").arg(900 + doc)};
            for (int r = 0; r < roles.size(); ++r)
                if (roles.at(r)->present()) {
                    const QString id = headParties(m).at(r);
                    cols << roles.at(r)->headColumn;
                    args << (roles.at(r)->headHoldsName && !id.isEmpty() ? QStringLiteral("P") + id : id);
                }
            fx.main().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(m.headTable, cols.join(','), QStringList(cols.size(), "?").join(',')),
                           args);
        }
        for (int doc = 0; doc < documents.size(); ++doc)
            for (const L& l : documents.at(doc)) {
                // An empty segment and one of a blank: a row made field by
                // field leaves the empty one at its default, keeps the blank.
                QStringList cols{"no1", "barcode", "amount1", "price", "summoneny", "m_huohao", "m_define1", "m_year", "m_month"};
                QVariantList args{QString::number(900 + doc), l.barcode, l.qty, l.price,
                                  l.money.isValid() ? l.money : QVariant(figure(l.qty) * figure(l.price)), "衣", "d1", "", " "};
                if (sales) cols << "x_price", args << (l.xPrice.isValid() ? l.xPrice : QVariant(figure(l.price) * 0.9));
                if (m.lineColumns.contains("discount")) cols << "discount", args << 0.9;
                if (!m.party.lineColumn.isEmpty()) cols << m.party.lineColumn, args << l.party;
                if (m.party1.present()) cols << m.party1.lineColumn, args << l.party1;
                if (l.rowid) cols << "rowid", args << l.rowid;
                fx.main().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(m.lineTable, cols.join(','), QStringList(cols.size(), "?").join(',')),
                               args);
            }
    }

    // Stock rows gone by the time a document is reversed: every reversal
    // makes rows again, some of them in turns.
    void deleteRowsBeforeReversal()
    {
        for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body"})
            fx.main().exec(QStringLiteral("DELETE FROM %1 WHERE upper(trim(barcode)) IN ('N1', 'NB1', 'NS1', 'NS2', 'NT1', 'NU1', 'NX1')").arg(t));
    }
    // The number the next head of the member's kind is given: the reversal
    // document's.
    qint64 nextHead(const DocumentFormMember& m)
    {
        return fx.main().value(QStringLiteral("SELECT max(no1) FROM %1").arg(m.headTable)).toLongLong() + 1;
    }

    // Every cell of every stock, counter and cost row: numbers to the last
    // bit, stored text apart from stored numbers. A row is told apart by
    // its barcode as the books compare it (letters without case), on a
    // party's stock also by its party, and its place among such rows: the
    // order the books find them in. Rows the books never compare may stand
    // in another order, so their row numbers and the cost history's
    // automatic numbers are not compared.
    struct Books {
        QStringList rows; // "table#barcode|party#n", in table and row order
        QHash<QString, QStringList> cells;
        QHash<QString, QStringList> columns; // by table
    };
    Books books()
    {
        Books b;
        for (const char* t : {"company_kc_body", "zhuangui_kc_body", "saler_kc_body", "company_amount",
                              "zhuangui_amount", "saler_amount", "price_table"}) {
            const bool partyStock = QLatin1String(t) == "zhuangui_kc_body" || QLatin1String(t) == "saler_kc_body";
            const QString group = partyStock ? QStringLiteral("upper(barcode) || '|' || COALESCE(idname, '-')")
                                             : QStringLiteral("upper(barcode)");
            QSqlQuery q = fx.main().exec(QStringLiteral("SELECT %2 AS row_group, * FROM %1 ORDER BY rowid").arg(t, group));
            QHash<QString, int> place;
            while (q.next()) {
                const QSqlRecord r = q.record();
                const QString g = r.value(0).toString();
                const QString key = QStringLiteral("%1#%2#%3").arg(QLatin1String(t), g).arg(place[g]++);
                QStringList cells, names;
                for (int i = 1; i < r.count(); ++i) {
                    if (QLatin1String(t) == "price_table" && r.fieldName(i) == "no1") continue;
                    const QVariant v = r.value(i);
                    names << r.fieldName(i);
                    cells << (v.isNull()                         ? QStringLiteral("-")
                              : v.typeId() == QMetaType::QString ? u'"' + v.toString() + u'"'
                              : v.typeId() == QMetaType::Double  ? QString::number(v.toDouble(), 'g', 17)
                                                                 : v.toString());
                }
                b.rows << key;
                b.cells.insert(key, cells);
                b.columns.insert(QLatin1String(t), names);
            }
        }
        return b;
    }

    // Every row where the program's books differ from the reference's, with
    // the cells that differ; empty when they are the same.
    static QString differences(const Books& program, const Books& reference, const QString& left = "program",
                               const QString& right = "reference")
    {
        QStringList out, keys = program.rows;
        for (const QString& k : reference.rows)
            if (!program.cells.contains(k)) keys << k;
        for (const QString& k : keys) {
            const QString table = k.section(u'#', 0, 0);
            const QStringList names = program.columns.value(table, reference.columns.value(table));
            const auto row = [&](const QStringList& cells) {
                QStringList out;
                for (int i = 0; i < cells.size(); ++i) out << names.value(i) + u'=' + cells.at(i);
                return out.join(u' ');
            };
            if (!reference.cells.contains(k)) {
                out << QStringLiteral("%1 only in the %2: %3").arg(k, left, row(program.cells.value(k)));
            } else if (!program.cells.contains(k)) {
                out << QStringLiteral("%1 only in the %2: %3").arg(k, right, row(reference.cells.value(k)));
            } else if (program.cells.value(k) != reference.cells.value(k)) {
                const QStringList p = program.cells.value(k), r = reference.cells.value(k);
                QStringList cells;
                for (int i = 0; i < p.size(); ++i)
                    if (p.at(i) != r.value(i))
                        cells << QStringLiteral("%1 %2 %3, %4 %5").arg(names.value(i), left, p.at(i), right, r.value(i));
                out << QStringLiteral("%1 (barcode %2): %3")
                           .arg(k, p.value(int(names.indexOf(QStringLiteral("barcode")))), cells.join(QStringLiteral("; ")));
            }
        }
        return out.join(u'\n');
    }

    // The books without the document number a made stock row carries.
    static Books withoutNumbers(Books b)
    {
        for (auto it = b.cells.begin(); it != b.cells.end(); ++it) {
            const QString table = it.key().section(u'#', 0, 0);
            if (table.endsWith(QLatin1String("_kc_body"))) it.value()[int(b.columns.value(table).indexOf("no1"))] = {};
        }
        return b;
    }

    // The documents' lives, one step at a time: all entered, all posted,
    // each reversed, all deleted.
    struct Step {
        enum What { Enter, Post, Reverse, Delete } what;
        QString no1;
        QString name() const
        {
            const char* names[] = {"entering", "posting", "reversing", "deleting"};
            return QLatin1String(names[what]) + u' ' + no1;
        }
    };
    static QList<Step> lifeOf(int documents)
    {
        QList<Step> steps;
        for (auto what : {Step::Enter, Step::Post, Step::Reverse, Step::Delete})
            for (int doc = 0; doc < documents; ++doc) steps << Step{what, QString::number(900 + doc)};
        return steps;
    }
    // Entering and deleting hold and give back the lines' pending
    // quantities; posting and reversing run as the window runs them.
    void programStep(const DocumentFormMember& m, const Step& s)
    {
        StockBook book(fx.main(), fx.product(), day);
        DocumentService service(fx.main(), fx.product(), m);
        const auto lines = [&](const QString& table, const QString& no1) {
            BookedLines b{table, m.lineColumns, {m.party.lineColumn}, headParties(m), no1};
            if (m.party1.present()) b.partyColumns << m.party1.lineColumn;
            return b;
        };
        switch (s.what) {
        case Step::Enter: book.hold(m.legs, lines(m.lineTable, s.no1)); break;
        case Step::Post: service.vPostDocument(s.no1.toLongLong(), day); break;
        case Step::Reverse: service.vReverseDocument(s.no1.toLongLong(), day); break;
        case Step::Delete: book.release(m.legs, lines(m.lineTable, s.no1)); break;
        }
    }
    void referenceStep(const DocumentFormMember& m, const Step& s)
    {
        linewise::LineByLineBook book(fx.main(), fx.product(), day);
        const linewise::Kind kind = linewise::kindOfWindow(m.window);
        switch (s.what) {
        case Step::Enter: book.enter(kind, m.lineTable, s.no1, headParties(m)); break;
        case Step::Post:
            book.post(kind, m.lineTable, s.no1, headParties(m));
            // Posted as the program posts it: a reversal after it finds the head posted.
            fx.main().exec(QStringLiteral("UPDATE %1 SET flag = '是' WHERE no1 = ?").arg(m.headTable), {s.no1});
            break;
        case Step::Reverse: book.reverse(kind, m.lineTable, s.no1, headParties(m), nextHead(m)); break;
        case Step::Delete: book.remove(kind, m.lineTable, s.no1, headParties(m)); break;
        }
    }

    // Each step of the documents' lives taken by the program and by the
    // reference from the same books (the reference's after the steps before
    // it): the books must come out the same, cell by cell. The reference's
    // books after each step go to `reference`.
    void expectEqual(const DocumentFormMember& m, const QList<Document>& documents,
                     QList<Books>* reference = nullptr)
    {
        auto& d = fx.main();
        db::Transaction world(d);
        write(m, documents);
        const QList<Step> life = lifeOf(int(documents.size()));
        for (int k = 0; k < life.size(); ++k) {
            db::Transaction tx(d);
            for (int j = 0; j < k; ++j) {
                if (life.at(j).what == Step::Reverse) deleteRowsBeforeReversal();
                referenceStep(m, life.at(j));
            }
            if (life.at(k).what == Step::Reverse) deleteRowsBeforeReversal();
            Books program, lineByLine;
            {
                db::Transaction step(d);
                const testkit::Books before = testkit::Books::read(d);
                programStep(m, life.at(k));
                program = books();
                // A posting and a reversal move the books as the documents
                // they leave say (entering and deleting here hold and give
                // back lines the fixture wrote, which no window does).
                if (life.at(k).what == Step::Post || life.at(k).what == Step::Reverse)
                    EXPECT_EQ(testkit::Books::read(d).movedOtherwiseSince(before).toStdString(), "")
                        << m.window.toStdString() << ", " << life.at(k).name().toStdString();
            }
            {
                db::Transaction step(d);
                referenceStep(m, life.at(k));
                lineByLine = books();
            }
            const QString diff = differences(program, lineByLine);
            EXPECT_TRUE(diff.isEmpty()) << "after " << life.at(k).name().toStdString() << ":\n"
                                        << diff.toStdString();
            if (reference) *reference << lineByLine;
        }
    }
};

// One barcode in every spelling a stored line may carry (blanks before and
// after, the ideographic space, a tab, the other letter case), text
// quantities, blank and zero prices, money that is not quantity x price, a
// negative quantity, lines moving stock within one party (on a row there,
// and on new barcodes led by a blank, one of a key no other line has),
// barcodes without stock rows (one in the price list, one not; led by a
// blank in the middle of the document, again later without it, and once
// alone), lines of another party (one whose party carries blanks), cents
// that do not add up exactly in binary, figures with blanks inside (on
// rows there and on a barcode without rows, charged price included),
// non-ASCII letters in both cases, which the tables tell apart, and goods
// sent on from party to party where none has a row but the first (each
// made row numbered as the row the goods came from), and a new barcode
// sent by a party to itself (one row of 0, not one of each sign).
const Document kVariants{
    {"B1", 2, 12.34, ""},          {" B1", 1, 7.0},
    {"b1", "1 pc", 12.34},         {"B1 ", 1, 3.3},
    {"B1\u3000", 1, 2.0},          {"\tB1", 1, 2.0, "7", "9"},
    {"N1", 3, 9.99},               {"N2", "3件", QVariant(), "7", "", 9.9},
    {" NB1", 2, 4.5},              {" NS1", 2, 4.0, "8"},
    {" NS2", 1, 3.0, "9", "9"},    {"B1", 3, 6.5, "8"},
    {" NU1", 1, 2.5, "9"},         {"NB1", 1, 1.5, "9", "7"},
    {"N2", 1, ""},                 {"B1", 1, 7.77, "9"},
    {"T1", 2, 5.55, "\u30009"},    {"Z1", 1, 0.1},
    {"NEG", -1, 0.2, "8"},         {"W1", "7", 0.0, "9", "7"},
    {"NS2", 2, 3.0, "9", "7"},     {" NB1", 1, 2.0, "8"},
    {"S1", 1, 0.1},                {"S1", 1, 0.2},
    {"S1", 1, 0.3},                {" Ab00001x", 2, 30.0},
    {"Ab00001x", 1, 12.0},         {"n1", 0.5, 3.3, "9", "8"},
    {"IB1", "1 2件", "2 0", "7", "", "2 40"},
    {"NX1", "1 2", 5.0, "7", "", "6 0", "4 .5"},
    {"NX1", 1, "5 0", "7", "", "5 0", "4 5"},
    {"Ä1", 1, 2.0},                {"ä1", 2, 2.0, "7", "8"},
    {" ä1", 1, 2.0},               {"NEG", 1, 0.5, "8", "9"},
    {"T1", 1, 0.5, "7", "8"},      {"NEG", 1, 0.5, "9", "7"},
    {"T1", 1, 0.5, "8", "9"},      {"NEG", 1, 0.5, "7", "6"},
    {"NT1", 2, 3.0, "9", "9"},
};

// The same lines split over two documents, alternately.
QList<Document> splitInTwo(const Document& lines)
{
    QList<Document> two(2);
    for (int i = 0; i < lines.size(); ++i) two[i % 2] << lines.at(i);
    return two;
}

} // namespace

TEST_F(BookingEquivalenceTest, EveryKindBooksItsLinesAsALineAtATimeBookingDoes)
{
    const struct {
        const char* name;
        QList<Document> documents;
    } cases[] = {
        {"in one document", {kVariants}},
        {"split over two documents", splitInTwo(kVariants)},
        // Keys that come again whose only blanks are others than the space
        // (tab, ideographic and no-break spaces, CR, LF): on a row there,
        // on none, sent on within a party and between parties.
        {"blanks other than spaces",
         {{{"B1", 2, 12.34, ""},
           {"\tB1", 1, 2.0, "7", "9"},
           {"B1\u3000", 1, 2.0},
           {"\u00a0NB1", 2, 4.5},
           {"NB1", 1, 1.5, "9", "7"},
           {"NB1\r", 1, 2.0, "8"},
           {"\nNS1", 2, 4.0, "8"},
           {"NS1", 1, 3.0, "8", "9"},
           {"\tNS2", 1, 3.0, "9", "9"},
           {"NS2", 2, 3.0, "9", "7"},
           {"\u3000NU1", 1, 2.5, "9"},
           {"NU1", 1, 1.0, "9", "7"}}}},
        // Imported or repaired lines stand at any rowid SQLite stores: keys
        // that come again (on a row there, on none, sent on within a
        // party) with lines at the top of the range.
        {"at the largest rowids",
         {{{"B1", 2, 12.34, "", "", {}, {}, 4},
           {"N1", 3, 9.99, "7", "8", {}, {}, 5},
           {" b1", 1, 7.0, "7", "", {}, {}, (qint64(1) << 62) + 1},
           {"NS1", 2, 4.0, "9", "9", {}, {}, (qint64(1) << 62) + 2},
           {"n1", 1, 3.3, "7", "9", {}, {}, (qint64(1) << 62) + 3},
           {"NS1", 1, 2.0, "9", "8", {}, {}, std::numeric_limits<qint64>::max() - 1},
           {"B1", 1, 2.0, "8", "7", {}, {}, std::numeric_limits<qint64>::max()}}}},
        // Figures at the edge of the 15 digits costs are carried to: a
        // stored text quantity of 17 significant digits taking a cost
        // history back to 0, a 16-digit whole price and a 16-digit
        // quantity on barcodes never purchased, and a barcode entered
        // twice whose quantities leave the cumulative quantity below 0.
        {"of 16 and 17 digits, and below 0",
         {{{"C17", "-9.0416606668473678件", 20.0},
           {"NW16", 1, 1234567890123456.0},
           {"NQ16", 0.1234567890123456, 2.0},
           {"NR1", -2, 3.0},
           {"NR1", -1, 5.0}}}},
        // A reversal whose two legs both book in turns, the first in more
        // than the second: rows taken out before it, a key sent on to
        // another party and a key sent within one, each entered led and
        // followed by blanks.
        {"reversed in turns by both legs",
         {{{"NT1", 1, 2.0, "7", "8"},
           {" NT1", 2, 2.0, "7", "8"},
           {"NS1", 1, 1.0, "9", "9"},
           {" NS1", 1, 1.0, "9", "9"},
           {"NS1 ", 4, 1.0, "9", "9"}}}},
    };
    for (MemberOf member : documentMembers())
        for (const auto& c : cases) {
            const DocumentFormMember& m = member();
            SCOPED_TRACE(m.window.toStdString() + ", lines " + c.name);
            expectEqual(m, c.documents);
        }
}

TEST_F(BookingEquivalenceTest, OneDocumentOrTwoLeaveWhatTheirLinesLeave)
{
    // A stored barcode with a leading blank, then the same barcode bare: the
    // lines find their rows one after the other, however they are split.
    const Document lines{{" Ab00001x", 2, 30.0}, {"Ab00001x", 1, 12.0}, {"n1", "3件", QVariant(), "9", "", 4.5}};
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        QList<Books> one, two;
        expectEqual(m, {lines}, &one);
        expectEqual(m, {{lines.at(0)}, {lines.at(1), lines.at(2)}}, &two);
        // Booked one line after another, the split changes nothing but the
        // document numbers of the rows it makes, once every document has been
        // posted (and again once all are reversed).
        ASSERT_EQ(one.size(), 4);
        ASSERT_EQ(two.size(), 8);
        EXPECT_EQ(differences(withoutNumbers(one.at(1)), withoutNumbers(two.at(3)), "one", "two").toStdString(), "");
        EXPECT_EQ(differences(withoutNumbers(one.at(2)), withoutNumbers(two.at(5)), "one", "two").toStdString(), "");
    }
}

TEST_F(BookingEquivalenceTest, ReturnsMakeTheRowsTheirPostingNames)
{
    // A return's new company row takes thirteen of the line's columns (not
    // its discount, nor its custom segments), and the party's row made from a
    // line without a price is priced 0.
    struct Case {
        MemberOf member;
        const char* partyTable;
        const char* company; // the company row of NEW
        const char* party;   // the party's rows of NEW and NP
    };
    const Case cases[] = {
        {distributorReturnKind, "saler_kc_body", "900|NEW|7|20|-|3|60|衣|-|-|-",
         "900|NEW|7|20|0.9|-3|-60|衣|a|b|c 900|NP|7|0|0.9|-2|0|衣|a|b|c"},
        {counterReturnKind, "zhuangui_kc_body", "900|NEW|7|20|-|3|60|衣|-|-|-",
         "900|NEW|7|20|0.9|-3|-60|衣|a|b|c 900|NP|7|0|0.9|-2|0|衣|a|b|c"},
    };
    auto& d = fx.main();
    const auto rows = [&](const char* table, const char* barcodes) {
        QStringList out;
        for (const auto& r : d.rows(QStringLiteral("SELECT no1, barcode, idname, price, discount, amount1, summoneny, "
                                                   "m_huohao, m_define1, m_define2, m_define3 FROM %1 "
                                                   "WHERE barcode IN (%2) ORDER BY rowid")
                                        .arg(table, barcodes))) {
            QStringList cells;
            for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(u'|');
        }
        return out.join(u' ');
    };
    for (const Case& c : cases) {
        const DocumentFormMember& m = c.member();
        SCOPED_TRACE(m.window.toStdString());
        db::Transaction tx(d);
        d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, discount, amount1, summoneny, m_huohao, "
                              "m_define1, m_define2, m_define3) VALUES ('900', 'NEW', '7', 20, 0.9, 3, 60, '衣', 'a', 'b', "
                              "'c'), ('900', 'NP', '7', NULL, 0.9, 2, NULL, '衣', 'a', 'b', 'c')")
                   .arg(m.lineTable));
        StockBook(d, fx.product(), day).post(m.legs, {m.lineTable, m.lineColumns, {m.party.lineColumn}, {"7"}, "900"});
        EXPECT_EQ(rows("company_kc_body", "'NEW'").toStdString(), c.company);
        EXPECT_EQ(rows(c.partyTable, "'NEW', 'NP'").toStdString(), c.party);
        tx.rollback();
    }
}

TEST_F(BookingEquivalenceTest, ACopysPartyChangeMovesEachLinesPendingFromWhereItIsHeld)
{
    // A re-issued copy holds lines of other parties than its head's; its
    // party of a role changed, then the copy deleted.
    auto& d = fx.main();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        for (int role : {0, 1}) {
            if (!m.role(role).present()) continue;
            SCOPED_TRACE(m.window.toStdString() + ", role " + std::to_string(role));
            const linewise::Kind kind = linewise::kindOfWindow(m.window);
            db::Transaction world(d);
            write(m, {kVariants});
            DocumentService service(d, fx.product(), m);
            service.vPostDocument(900, day);
            const qint64 copy = service.vReverseDocument(900, day).copyNo1;
            const QString no = QString::number(copy);
            const QStringList before = service.headPartyIds(copy);
            const auto compare = [&](const char* what, const std::function<void()>& program,
                                     const std::function<void(linewise::LineByLineBook&)>& reference) {
                Books p, r;
                {
                    db::Transaction step(d);
                    program();
                    p = books();
                }
                {
                    db::Transaction step(d);
                    linewise::LineByLineBook book(d, fx.product(), day);
                    reference(book);
                    r = books();
                }
                EXPECT_EQ(differences(p, r).toStdString(), "") << what;
            };
            compare(
                "changing the party", [&] { service.setParty(copy, QStringLiteral("9|P9"), role); },
                [&](linewise::LineByLineBook& b) { b.changeParty(kind, m.lineTable, no, before, role, "9"); });
            ASSERT_TRUE(service.setParty(copy, QStringLiteral("9|P9"), role));
            const QStringList after = service.headPartyIds(copy);
            compare(
                "deleting the copy", [&] { service.deleteDocument(copy); },
                [&](linewise::LineByLineBook& b) { b.remove(kind, m.lineTable, no, after); });
        }
    }
}

TEST_F(BookingEquivalenceTest, EveryLetterMeetsItsOtherCaseAsTheTablesCompareThem)
{
    // Each ASCII letter once in each case, on rows there (A to M) and on
    // none (N to Z), and the full-width letters, which the tables keep
    // apart, the same way. Then a barcode spelled four ways, two of them
    // led or followed by a blank: their lines find the rows of the others
    // only in turns.
    std::vector<std::string> barcodes; // the lines point into it
    QStringList stocked;
    const auto add = [&](const QStringList& spellings, bool withRow) {
        for (const QString& b : spellings) barcodes.push_back(b.toStdString());
        if (withRow) stocked << spellings.first();
    };
    for (char c = 'A'; c <= 'Z'; ++c) {
        const QString upper{QChar(c)}, lower{QChar(c - 'A' + 'a')};
        add({upper + QStringLiteral("K1"), lower + QStringLiteral("k1")}, c <= 'M');
    }
    add({QStringLiteral("ＡK1"), QStringLiteral("ａk1")}, true);
    add({QStringLiteral("ＺK1"), QStringLiteral("ｚk1")}, false);
    add({QStringLiteral("QT1"), QStringLiteral(" qt1"), QStringLiteral("qT1"), QStringLiteral("Qt1 ")}, false);
    Document lines;
    for (std::size_t i = 0; i < barcodes.size(); ++i)
        lines << L{barcodes[i].c_str(), int(i % 3) + 1, 2.5, i % 2 ? "8" : "7", i % 2 ? "7" : ""};
    auto& d = fx.main();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        db::Transaction tx(d);
        for (const QString& b : stocked) {
            d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('1', ?, 2, 5, 10)", {b});
            d.exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES (?, 5, 0)", {b});
            for (const char* t : {"zhuangui_kc_body", "saler_kc_body"})
                d.exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) VALUES "
                                      "('1', ?, '7', 2, 5, 10), ('1', ?, '8', 2, 5, 10)")
                           .arg(t),
                       {b, b});
            for (const char* t : {"zhuangui_amount", "saler_amount"})
                d.exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, '7', 5, 0), "
                                      "(?, '8', 5, 0)")
                           .arg(t),
                       {b, b});
        }
        expectEqual(m, {lines});
    }
}

TEST_F(BookingEquivalenceTest, LinesWithoutTheirOwnPartyBookUnderAHeadWithoutOne)
{
    // A barcode's lines with their own party and without, the barcode's
    // first counter row party 7's: a line under no party reaches that row
    // too, as a line of party 7 does; so it does where the row is the one
    // the barcode's first line makes (NC1), and a party's line after one
    // under no party makes a row of its own (NC2). A head without its
    // party holds an empty text, or the name of a party since renamed.
    const Document lines{{"B1", 3, 5.0, "7", "8"}, {"B1", 2, 4.0, "", ""}, {"B1", 1, 3.0, "8", "7"},
                         {" B1", 1, 2.0, "", "8"},  {"T1", 1, 1.0, "", ""},  {"NC1", 1, 2.0, "7", "8"},
                         {"NC1", 2, 2.0, "", ""},   {"NC2", 2, 2.0, "", ""}, {"NC2", 1, 2.0, "7", "8"}};
    auto& d = fx.main();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        const QString refusals[] = {m.messages.postNoParty, m.messages.postNoParty1};
        const bool refused = !refusals[0].isEmpty() || (m.party1.present() && !refusals[1].isEmpty());
        const bool named = m.party.headHoldsName || m.party1.headHoldsName;
        if (!refused) {
            // Posted, reversed and deleted as a line at a time books them.
            SCOPED_TRACE(m.window.toStdString() + ", the head's party an empty text");
            heads_ = QStringList{"", ""};
            expectEqual(m, {lines});
            heads_.reset();
            continue;
        }
        if (!named) continue; // a head that cannot be posted without its party holds none of its lines' goods
        SCOPED_TRACE(m.window.toStdString() + ", the head's party renamed");
        // Such a head is refused its reversal and its deletion as its
        // posting is: the goods its lines moved under that party would
        // come back to no party's rows.
        db::Transaction tx(d);
        write(m, {lines, lines});
        DocumentService service(d, fx.product(), m);
        StockBook(d, fx.product(), day).hold(m.legs, {m.lineTable, m.lineColumns, {m.party.lineColumn, m.party1.lineColumn},
                                                      headParties(m), "901"});
        service.vPostDocument(900, day);
        d.exec(QStringLiteral("UPDATE %1 SET %2 = 'P7 改' WHERE %3 = 7").arg(m.party.table, m.party.name, m.party.key));
        const Books before = books();
        const auto refusal = [&](const std::function<void()>& run) {
            try {
                run();
            } catch (const DocumentChanged& e) {
                return e.guard.text;
            }
            return QStringLiteral("(done)");
        };
        const qint64 withoutParty =
            d.value(QStringLiteral("SELECT min(rowid) FROM %1 WHERE no1 = '901' AND trim(%2) = ''")
                        .arg(m.lineTable, m.party.lineColumn))
                .toLongLong();
        EXPECT_EQ(refusal([&] { service.vReverseDocument(900, day); }).toStdString(), refusals[0].toStdString());
        EXPECT_EQ(refusal([&] { service.deleteDocument(901); }).toStdString(), refusals[0].toStdString());
        EXPECT_EQ(refusal([&] { service.deleteLine(withoutParty); }).toStdString(), refusals[0].toStdString());
        EXPECT_EQ(differences(books(), before).toStdString(), "");
        tx.rollback();
    }
}
