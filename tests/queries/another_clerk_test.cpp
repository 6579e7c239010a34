// Two clerks' programs on one account set. What one program's run puts into
// a work, statistics or print table is what that program shows and prints,
// whatever the other program runs meanwhile; the stocktaking counts, kept
// in the file, are either still the clerk's own or he is told they are not,
// and nothing of his is written over the other program's counts. A run
// that fills only its own copies goes on while another program writes.
#include "documents/combined_query.h"
#include "documents/import_kinds.h"
#include "documents/import_service.h"
#include "platform/db/database.h"
#include "platform/db/scratch.h"
#include "platform/report/control.h"
#include "documents/query_kinds.h"
#include "queries/line_query_form.h"
#include "queries/ranking.h"
#include "queries/ranking_member.h"
#include "shell/connections.h"
#include "shell/windowregistry.h"
#include "stock/stock_window.h"
#include "stock/stock_window_member.h"
#include "stock/stock_window_run.h"
#include "stock/stock_window_taking.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <functional>

using testkit::child;

namespace {

class AnotherClerkTest : public testkit::TovalinTest {
protected:
    // The other clerk's program runs one operation to its end.
    void other(const QStringList& operation)
    {
        QProcess p;
        p.start(QStringLiteral(OTHER_CLERK_EXE), QStringList{fx.programFolder(), testkit::kSetName} + operation);
        ASSERT_TRUE(p.waitForFinished(30000)) << operation.join(' ').toStdString();
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0) << operation.join(' ').toStdString() << ": "
                                   << p.readAllStandardError().toStdString();
    }
    // A collector file of `pieces` lines of one barcode.
    QString scan(const QString& name, const QString& barcode, int pieces)
    {
        const QString path = fx.programFolder() + u'/' + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < pieces; ++i) f.write(QStringLiteral("x,%1\r\n").arg(barcode).toLatin1());
        return path;
    }
};

TEST_F(AnotherClerkTest, ALineQueryShowsAndPrintsItsOwnRowsAfterTheOtherProgramRanAnother)
{
    queries::registerLineQueryWindows();
    auto& db = fx.main();
    db.run("INSERT INTO cycg_head (table1, date, saler_id) VALUES ('GSJH00001', '2026-03-01', '1'), "
           "('GSJH00002', '2026-03-02', '1')");
    db.run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES ('1', 'A10', 1, 3, 3), "
           "('2', 'B10', 1, 5, 5)");

    auto* w = qobject_cast<queries::line_query_form*>(shell::openWindow(QStringLiteral("company_in_barcode")));
    ASSERT_TRUE(w);
    child<QComboBox>(w, "barcodecom")->setEditText("A");
    w->toolbarButton("sql")->trigger();
    other({"linequery", "B"});
    w->toolbarButton("print")->trigger();

    const QString printed = report::lastReport().text;
    EXPECT_TRUE(printed.contains("A10")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("B10")) << printed.toStdString();
    EXPECT_EQ(db.rows("SELECT barcode, amount1 FROM cg_query_sort"),
              (std::vector<QVariantList>{{"A10", 3.0}}));
}

// Clerk 1 counts 48 x A1 of a book of 50 (the run for barcode A1 only, with
// B1 50 also in stock); then the other clerk's program runs one operation;
// then clerk 1 presses "刷新" again.
TEST_F(AnotherClerkTest, AStocktakingsFiguresStayItsOwnOrTheClerkIsTold)
{
    auto& db = fx.main();
    fx.addArticle("A1", "衬衫");
    fx.addArticle("B1", "裤");
    db.run("INSERT INTO zhuangui_base (name) VALUES ('一号专柜'), ('二号专柜')");
    db.run("INSERT INTO company_kc_body (barcode, amount1) VALUES ('A1', 50), ('B1', 50)");
    db.run("INSERT INTO zhuangui_kc_body (barcode, idname, amount1) VALUES ('A1', '1', 50), ('B1', '1', 50)");
    db.run("INSERT INTO zhuangui_diaohuo_head (table1, date, id, id1) VALUES ('ZGDH00001', '2026-03-01', '一号专柜', '二号专柜')");
    db.run("INSERT INTO cycg_head (table1, date, saler_id) VALUES ('GSJH00001', '2026-03-01', '1')");

    const struct {
        const char* name;
        stock::StockFormMemberOf member;
        const char* ownKind;
        QStringList operation;
        bool replaced;
    } cases[] = {
        {"stock run", stock::company_kc_form, "companypandian", {"stockrun", "company_kc_form"}, false},
        {"盘点", stock::company_kc_form, "companypandian", {"pandian", "company_kc_form"}, true},
        {"scan into a purchase", stock::company_kc_form, "companypandian",
         {"import", "companyin", "1", scan("two.txt", "A1", 2)}, true},
        {"counter stock run", stock::zhuangui_kc_form, "zhuanguipandian", {"stockrun", "zhuangui_kc_form"}, false},
        {"scan into a counter transfer", stock::zhuangui_kc_form, "zhuanguipandian",
         {"import", "zhuanguidiaohuo", "1", scan("two.txt", "A1", 2)}, true},
    };
    const QString counted = scan("count.txt", "A1", 48);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const stock::StockFormMember& m = c.member();
        ASSERT_EQ(stock::StockRun(db, m).run({.barcode = "A1"}).status, stock::RunOutcome::Status::Done);
        stock::Stocktaking taking(db, m);
        taking.start();
        ASSERT_EQ(documents::ImportService(db, fx.product()).run(*documents::findImportKind(c.ownKind), counted, 0).status,
                  documents::ImportResult::Status::Completed);
        const stock::TakingFigures before = taking.refresh();
        ASSERT_TRUE(before.filled);
        ASSERT_EQ(std::tuple(before.counted, before.book, before.difference), std::tuple(48.0, 50.0, 2.0));

        other(c.operation);
        const auto stored = db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(m.side().scratch));
        const stock::TakingFigures after = taking.refresh();
        EXPECT_EQ(after.replaced, c.replaced);
        if (c.replaced) {
            // Told, and the other program's counts are left as it left them.
            EXPECT_FALSE(after.filled);
            EXPECT_EQ(db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(m.side().scratch)), stored);
        } else {
            EXPECT_EQ(std::tuple(after.counted, after.book, after.heading, after.difference),
                      std::tuple(48.0, 50.0, QStringLiteral("盘亏"), 2.0));
        }
    }
}

TEST_F(AnotherClerkTest, TheStockWindowTellsTheClerkWhenAnotherProgramStartedItsCountAfresh)
{
    stock::registerStockFormWindows();
    fx.main().run("INSERT INTO company_kc_body (barcode, amount1) VALUES ('A1', 50)");
    testkit::openWindow("company_kc_form");
    auto key = [](const char* k) { testkit::click(testkit::toolbarKey("company_kc_form", "toolbar", k)); };
    key("ok");
    key("pandian");
    fx.main().run("INSERT INTO company_padian (barcode, amount) VALUES ('A1', 48)");
    testkit::click(testkit::control("company_kc_form", "Command1"));
    EXPECT_EQ(testkit::text(testkit::control("company_kc_form", "memolab")), "2");

    other({"pandian", "company_kc_form"});
    testkit::click(testkit::control("company_kc_form", "Command1"));
    EXPECT_EQ(fx.messages().last(), stock::Stocktaking::replacedMessage());
    for (const char* figure : {"memolab", "lamountlab"})
        EXPECT_EQ(testkit::text(testkit::control("company_kc_form", figure)), "") << figure;
    EXPECT_EQ(testkit::gridRows(testkit::control("company_kc_form", "DBGrid2")), 0);
    shell::unloadAllWindows();
}

// Another program's posting is under way: it holds the file's write lock
// with a purchase of A20 x 7 and its stock written, not yet committed.
// A line query, a combined query, a ranking and a stock run neither wait
// for it nor are refused, and show the figures of the last commit.
TEST_F(AnotherClerkTest, QueriesGoOnBesideAnotherProgramsWriteWithTheLastCommitsFigures)
{
    auto& db = fx.main();
    const auto purchase = [](db::Database& d, const char* number, const char* barcode, int quantity) {
        const QVariant no1 = d.run("INSERT INTO cycg_head (table1, date, saler_id, flag) VALUES (?, '2026-03-01', '1', '是')",
                                   {number})
                                 .lastInsertId;
        d.run("INSERT INTO cycg_input (no1, barcode, price, amount1, summoneny) VALUES (?, ?, 1, ?, ?)",
              {no1.toString(), barcode, quantity, quantity});
        d.run("INSERT INTO company_kc_body (barcode, amount1) VALUES (?, ?)", {barcode, quantity});
    };
    db.run("INSERT INTO supplier_base (name) VALUES ('一号供应商')");
    purchase(db, "GSJH00001", "A10", 3);

    db::Database writer(db.path(), 200);
    db::Transaction held(writer);
    purchase(writer, "GSJH00002", "A20", 7);

    const queries::RankingMember& ranking = *queries::findRankingMember(QStringLiteral("company_sort"));
    const struct {
        const char* what;
        std::function<double()> quantity;
    } runs[] = {
        {"line query",
         [&] {
             queries::LineQueryRunner r(db, queries::companyPurchaseSource());
             r.run({queries::Criterion::BarcodePrefix, {"A"}});
             return r.totals({}).quantity;
         }},
        {"combined query",
         [&] {
             documents::CombinedQueryService q(db, documents::purchaseQueryKind());
             q.run({.posted = "全部"});
             return q.totals().quantity;
         }},
        {"ranking",
         [&] {
             queries::LineQueryRunner r(db, ranking.source);
             const queries::RankingOutcome out = queries::runRanking(db, r, ranking, {}, std::nullopt, -1);
             return r.totals(out.view).quantity;
         }},
        {"stock run",
         [&] {
             stock::StockRun r(db, stock::company_kc_form());
             const stock::RunOutcome out = r.run({});
             if (out.status != stock::RunOutcome::Status::Done) throw db::DbError(out.message);
             return r.totals().quantity;
         }},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.what);
        try {
            EXPECT_EQ(r.quantity(), 3.0);
        } catch (const db::DbError& e) {
            ADD_FAILURE() << "refused: " << e.what();
        }
    }
    // The writer was not held up either: its work commits as it stands.
    held.commit();
    EXPECT_EQ(db.value("SELECT total(amount1) FROM company_kc_body"), 10.0);
}

// The copies are the file's tables as defined, with their indexes, so that
// whole-row copies between a line table and a work table still line up; a
// copy is empty until this program fills it, and comes back after the
// connection let go of its file.
TEST_F(AnotherClerkTest, PrivateCopiesKeepTheTablesDefinitionAndComeBackAfterARelease)
{
    for (auto [db, tables] : {std::pair{&fx.main(), db::mainScratchTables()}, {&fx.product(), db::productScratchTables()}})
        for (const QString& table : tables) {
            SCOPED_TRACE(table.toStdString());
            const QString columns = QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?)");
            EXPECT_EQ(db->rows(columns, {table, "temp"}), db->rows(columns, {table, "main"}));
            EXPECT_EQ(db->value("SELECT count(*) FROM temp.sqlite_master WHERE type = 'index' AND tbl_name = ?", {table}),
                      db->value("SELECT count(*) FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                "AND sql IS NOT NULL", {table}));
        }
    auto& db = fx.main();
    // Collations too: a work table's barcode compares without regard to case.
    db.run("INSERT INTO cycg_input (no1, barcode, amount1) VALUES ('1', 'a1', 2)");
    db.run("INSERT INTO chonghong_in_company SELECT * FROM cycg_input");
    EXPECT_EQ(db.value("SELECT amount1 FROM chonghong_in_company WHERE barcode = 'A1'"), 2.0);
    EXPECT_EQ(db.value("SELECT count(*) FROM main.chonghong_in_company"), 0);

    shell::releaseDatabaseFiles();
    EXPECT_EQ(db.value("SELECT count(*) FROM chonghong_in_company"), 0);
    EXPECT_EQ(db.value("SELECT count(*) FROM temp.sqlite_master WHERE name = 'report_head'"), 1);
}

} // namespace
