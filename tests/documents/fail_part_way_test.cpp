// A posting, a reversal or a deletion that fails at any one of its
// statements leaves every table of both files as it was, for every member;
// once the database works again the same operation goes through. The lines
// move stock rows there (B1, in both letter cases) and rows the posting has
// to make (N1, in the price list only).
#include "documents/document_service.h"
#include "documents/members.h"
#include "platform/db/database.h"
#include "testkit/fixture.h"

#include <functional>

using testkit::TovalinTest;

namespace {

using namespace documents;

class FailPartWayTest : public TovalinTest, public ::testing::WithParamInterface<MemberOf> {
protected:
    const QDate day{2026, 3, 1};
    const DocumentFormMember& m = GetParam()();

    void SetUp() override
    {
        auto& d = fx.main();
        for (const Party* p : {&m.party, &m.party1})
            if (p->present())
                for (int id : {7, 8})
                    d.exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)").arg(p->table, p->key, p->name),
                           {id, QStringLiteral("P%1").arg(id)});
        d.exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('1', 'B1', 8, 10, 80)");
        d.exec("INSERT INTO company_amount (barcode, amountkc, amount1) VALUES ('B1', 10, 0)");
        for (const char* t : {"zhuangui", "saler"}) {
            d.exec(QStringLiteral("INSERT INTO %1_kc_body (no1, barcode, idname, price, x_price, discount, amount1, summoneny) "
                                  "VALUES ('2', 'B1', '7', 8, 8, 1, 5, 40), ('3', 'B1', '8', 8, 8, 1, 5, 40)")
                       .arg(QLatin1String(t)));
            d.exec(QStringLiteral("INSERT INTO %1_amount (barcode, idname, amountkc, amount1) VALUES ('B1', '7', 5, 0), "
                                  "('B1', '8', 5, 0)")
                       .arg(QLatin1String(t)));
        }
        d.exec("INSERT INTO price_table (barcode, price, amount1, date) VALUES ('B1', 8, 10, '2026-01-01')");
        fx.product().exec("INSERT INTO bar (Barcode, costprice) VALUES ('N1', '6')");
        for (int no1 : {900, 901}) write(no1);
    }

    // Head no1 of parties 7 (and 8) with its lines.
    void write(int no1)
    {
        QStringList cols{"no1", "table1"};
        QVariantList args{no1, QStringLiteral("T%1").arg(no1)};
        const QList<const Party*> roles{&m.party, &m.party1};
        for (int r = 0; r < roles.size(); ++r)
            if (roles.at(r)->present()) {
                const QString id = QString::number(7 + r);
                cols << roles.at(r)->headColumn;
                args << (roles.at(r)->headHoldsName ? QStringLiteral("P") + id : id);
            }
        fx.main().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(m.headTable, cols.join(','), QStringList(cols.size(), "?").join(',')),
                       args);
        for (const auto& [barcode, qty, price] : {std::tuple{"B1", 2, 10.0}, {"N1", 1, 6.5}, {"b1", 1, 10.0}}) {
            QStringList c{"no1", "barcode", "amount1", "price", "summoneny", "m_huohao"};
            QVariantList v{QString::number(no1), barcode, qty, price, qty * price, "衣"};
            if (m.lineColumns.contains("x_price")) c << "x_price", v << price * 0.9;
            if (m.lineColumns.contains("discount")) c << "discount", v << 0.9;
            if (!m.party.lineColumn.isEmpty()) c << m.party.lineColumn, v << "7";
            if (!m.party.lineName.isEmpty()) c << m.party.lineName, v << "P7";
            if (m.party1.present()) c << m.party1.lineColumn << m.party1.lineName, v << "8" << "P8";
            fx.main().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(m.lineTable, c.join(','), QStringList(c.size(), "?").join(',')),
                           v);
        }
    }

    // Every row of every table the files hold (not the program's own
    // scratch copies): the tables' counts in one read, the rows of those
    // that hold any.
    QString everyTable()
    {
        QStringList out;
        for (db::Database* d : {&fx.main(), &fx.product()}) {
            QStringList tables, counts;
            for (const auto& r : d->rows("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite_%' ORDER BY name")) {
                tables << r.at(0).toString();
                counts << QStringLiteral("(SELECT count(*) FROM main.\"%1\")").arg(tables.last());
            }
            const QVariantList n = d->rows(QStringLiteral("SELECT ") + counts.join(',')).front();
            for (int i = 0; i < tables.size(); ++i) {
                if (n.at(i).toInt() == 0) continue;
                for (const auto& r : d->rows(QStringLiteral("SELECT * FROM main.\"%1\" ORDER BY rowid").arg(tables.at(i)))) {
                    QStringList cells;
                    for (const QVariant& v : r) cells << (v.isNull() ? QStringLiteral("-") : v.toString());
                    out << tables.at(i) + u':' + cells.join(u'/');
                }
            }
        }
        return out.join(u'\n');
    }

    // The rows only one of two snapshots holds, "-" before, "+" after.
    static QString changes(const QString& before, const QString& after)
    {
        const QStringList b = before.split(u'\n'), a = after.split(u'\n');
        QStringList out;
        for (const QString& r : b)
            if (!a.contains(r)) out << u'-' + r;
        for (const QString& r : a)
            if (!b.contains(r)) out << u'+' + r;
        return out.join(u'\n');
    }

    // Fails the operation at its first statement, then its second, and so
    // on until it goes through: after each failure every table is as it was.
    void failAtEveryStatement(const char* what, const std::function<void(DocumentService&)>& operation)
    {
        const QString before = everyTable();
        int at = 0;
        for (;; ++at) {
            ASSERT_LT(at, 2000) << what << " never went through";
            DocumentService svc(fx.main(), fx.product(), m);
            fx.main().failAfter(at);
            bool failed = false;
            try {
                operation(svc);
            } catch (const db::DbError&) {
                failed = true;
            }
            fx.main().failAfter(-1);
            if (!failed) break;
            const QString after = everyTable();
            ASSERT_TRUE(after == before) << what << " failed at statement " << at << " and left it half-written:\n"
                                         << changes(before, after).toStdString();
        }
        EXPECT_GT(at, 3) << what;
        EXPECT_NE(everyTable(), before) << what << " went through and changed nothing";
    }
};

TEST_P(FailPartWayTest, APostingReversalOrDeletionFailingAtAnyStatementLeavesEveryTableAsItWas)
{
    failAtEveryStatement("posting", [&](DocumentService& s) { s.vPostDocument(900, day); });
    failAtEveryStatement("reversal", [&](DocumentService& s) { s.vReverseDocument(900, day); });
    failAtEveryStatement("deletion", [&](DocumentService& s) { s.deleteDocument(901); });
}

INSTANTIATE_TEST_SUITE_P(Members, FailPartWayTest, ::testing::ValuesIn(documentMembers()),
                         [](const ::testing::TestParamInfo<MemberOf>& info) { return info.param().window.toStdString(); });

} // namespace
