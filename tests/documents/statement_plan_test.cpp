// The plans SQLite makes for every statement a document's life runs through
// the document service, on every kind: its entry (a head, its parties, lines
// confirmed, merged, corrected and deleted), its posting, its reversal and
// the deletion of its re-issued copy. Each works on one document, so none
// may read a whole head or line table, which grows with the books: each
// must reach them by a key or through an index.
#include "documents/document_service.h"
#include "documents/members.h"
#include "platform/db/database.h"
#include "tests/documents/member_parties.h"
#include "testkit/fixture.h"
#include "testkit/query_plan.h"
#include "testkit/statement_log.h"

#include <QRegularExpression>
#include <QSet>

using namespace documents;

namespace {

// Every member's head and line tables, folded.
QSet<QString> documentTables()
{
    QSet<QString> tables;
    for (MemberOf member : documentMembers())
        for (const QString& t : {member().headTable, member().lineTable, member().postedLineTable})
            if (!t.isEmpty()) tables << t.toCaseFolded();
    return tables;
}

// The head or line table a step of a plan reads whole (a scan, or the
// automatic index built from one), by name or by its alias in `sql`; empty
// when it reads none.
QString tableReadWhole(const QString& step, const QString& sql, const QSet<QString>& tables)
{
    static const QRegularExpression scan(QStringLiteral("^SCAN (\\w+)")), automatic(QStringLiteral("^SEARCH (\\w+) USING AUTOMATIC"));
    auto m = scan.match(step);
    if (!m.hasMatch()) m = automatic.match(step);
    if (!m.hasMatch()) return {};
    const QString name = m.captured(1);
    if (tables.contains(name.toCaseFolded())) return name;
    const QRegularExpression aliased(QStringLiteral("\\b(\\w+)\\s+(?:AS\\s+)?%1\\b").arg(QRegularExpression::escape(name)),
                                     QRegularExpression::CaseInsensitiveOption);
    for (auto it = aliased.globalMatch(sql); it.hasNext();) {
        const QString table = it.next().captured(1);
        if (tables.contains(table.toCaseFolded())) return table;
    }
    return {};
}

bool reads(const QString& sql)
{
    static const QRegularExpression dml(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH|REPLACE)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    return dml.match(sql).hasMatch();
}

class StatementPlanTest : public testkit::TovalinTest {
protected:
    // Parties 7 and 8 of every member's roles, articles A1 and B1 in
    // stock everywhere.
    void SetUp() override
    {
        addMemberParties(fx.main(), {7, 8});
        addArticlesInStock(fx, {"A1", "B1"});
    }

    // The statements of one document's life on both files, as the window
    // runs them; each kind's reversal number is its second.
    struct Life {
        QStringList main, product;
    };
    Life lifeOf(const DocumentFormMember& m)
    {
        DocumentService s(fx.main(), fx.product(), m);
        // An earlier reversal of the document to come.
        const qint64 older = s.vNewDocument(QDate(2026, 3, 1));
        fx.main().exec(QStringLiteral("UPDATE %1 SET table1 = ? WHERE no1 = ?").arg(m.headTable),
                       {DocumentService::documentNumber(m.prefix, older + 1) + QStringLiteral("_1"), older});
        Life life;
        testkit::StatementLog onMain(fx.main()), onProduct(fx.product());
        const qint64 no1 = s.vNewDocument(QDate(2026, 3, 1));
        for (int role : {0, 1})
            if (m.role(role).present()) s.setParty(no1, QStringLiteral("%1|P%1").arg(7 + role), role);
        s.setMemo(no1, QStringLiteral("备注"));
        const auto entry = [](const char* barcode, const char* qty) {
            return LineEntry{"7|P7", barcode, "10", qty, "1", "8|P8"};
        };
        const qint64 a = s.confirmLine(no1, entry("A1", "3"));
        s.confirmLine(no1, entry("A1", "2"));
        const qint64 b = s.confirmLine(no1, entry("B1", "1"));
        s.confirmCorrection(a, entry("A1", "4"));
        s.confirmLine(no1, entry("B1", "2"));
        s.deleteLine(b);
        s.confirmLine(no1, entry("B1", "1"));
        s.vPostDocument(no1, QDate(2026, 3, 2));
        const ReversalResult r = s.vReverseDocument(no1, QDate(2026, 3, 3));
        EXPECT_TRUE(s.head(r.reversalNo1)->table1.endsWith(QStringLiteral("_2")));
        s.deleteDocument(r.copyNo1);
        life.main = onMain.statements;
        life.product = onProduct.statements;
        return life;
    }
};

} // namespace

TEST_F(StatementPlanTest, ADocumentsLifeReadsNoHeadOrLineTableWhole)
{
    const QSet<QString> tables = documentTables();
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        db::Transaction tx(fx.main());
        const Life life = lifeOf(m);
        int planned = 0;
        for (const auto& [db, statements] : {std::pair{&fx.main(), life.main}, std::pair{&fx.product(), life.product}})
            for (const QString& sql : QSet<QString>(statements.begin(), statements.end())) {
                if (!reads(sql)) continue;
                const QStringList plan = testkit::queryPlan(*db, sql);
                planned += plan.isEmpty() ? 0 : 1;
                for (const QString& step : plan)
                    EXPECT_EQ(tableReadWhole(step, sql, tables).toStdString(), "")
                        << qPrintable(sql.left(600) + QStringLiteral(": ") + plan.join(QStringLiteral(" | ")));
            }
        EXPECT_GE(planned, 30); // the log caught the reads, not only the transactions around them
        tx.rollback();
    }
}
