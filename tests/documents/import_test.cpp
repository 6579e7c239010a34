// The scanned-barcode file import: the collector-file parser, the import
// into a purchase, the opening-stock staging lists, and the mends (the
// file is checked before anything is emptied, a failure rolls back).
#include "documents/collector_file.h"
#include "documents/document_service.h"
#include "documents/purchase.h"
#include "documents/txtform_commands.h"
#include "platform/db/database.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"

#include <QFile>
#include <QWidget>
#include <QStringEncoder>

using namespace documents;

namespace {

TEST(CollectorParser, EachLineReadsRemarkPartyAndBarcode)
{
    // One file, read top to bottom: a repeat line keeps the line before.
    const struct {
        const char* line;
        const char* remark;
        const char* party;
        const char* barcode;
        bool repeat;
    } rows[] = {
        {"", "", "", "", true},                     // an empty first line: no barcode yet
        {"a,123", "a", "", "123", false},
        {"r,123,5", "r", "", "123", false},         // the 5 is not a quantity
        {",456", "r", "", "123", true},             // its only comma is the first character
        {",456,", "", "", "456", false},
        {"789", "", "", "456", true},
        {"", "", "", "456", true},
        {"r,7,x,123", "r", "", "7", false},         // three commas: field 2 is the barcode
        {"r,7,x,123,", "r", "7", "123", false},     // four commas: party 7, barcode field 4
        {"q,555", "q", "7", "555", false},          // the party stays in force
        {"r,8,x,124,y,z", "r", "8", "124", false},  // a fifth field keeps its commas
        {"  s , 9 , x , 125 , ", "s", "9", "125", false},
    };
    CollectorParser p;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const CollectorReading got = p.read(QString::fromUtf8(r.line));
        EXPECT_EQ(got.remark, QString::fromUtf8(r.remark));
        EXPECT_EQ(got.party, QString::fromUtf8(r.party));
        EXPECT_EQ(got.barcode, QString::fromUtf8(r.barcode));
        EXPECT_EQ(got.repeat, r.repeat);
    }
    EXPECT_THROW(p.read(QString(32768, u'x')), std::length_error);
}

TEST(CollectorFile, DecodesGbkAndCutsAtEveryLineEnd)
{
    QStringEncoder gbk("GB18030");
    const QByteArray bytes = QByteArray(gbk.encode(QStringLiteral("衬衫,1\r\n裤,2\r3\n\r\n4\r\n")));
    EXPECT_EQ(collectorLines(bytes), (QStringList{"衬衫,1", "裤,2", "3", "", "4"}));
    EXPECT_TRUE(collectorLines({}).isEmpty());
}

TEST(CollectorFile, ALineWhoseBytesDoNotDecodeIsRefused)
{
    // 0x81 leads a two-byte character: alone at the end of the file (a
    // character cut off) or before a blank, it decodes to nothing.
    const struct {
        const char* name;
        QByteArray bytes;
        int bad; // the line refused
    } cases[] = {
        {"cut off at the end of the file", "x,A1001\x81", 0},
        {"cut off at the end of a later line", "a,1\r\nx,A1001\x81", 1},
        {"cut off before a line end", "a,1\r\nx,A1001\x81\r\nb,2\r\n", 1},
        {"a lead byte before a blank", "x,\x81 A1001\nb,2", 0},
        {"a lead byte alone on a repeat line", "a,1\n\x81\nb,2", 1},
        // Not an empty file: a file that is not a collector's.
        {"nothing but a lead byte", "\x81", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = collectorLines(c.bytes);
        CollectorParser p;
        for (int i = 0; i < lines.size(); ++i) {
            if (i == c.bad) {
                EXPECT_THROW(p.read(lines[i]), std::invalid_argument) << lines[i].toStdString();
            } else {
                EXPECT_NO_THROW(p.read(lines[i])) << lines[i].toStdString();
            }
        }
        EXPECT_GT(lines.size(), c.bad);
    }
}

class ImportTest : public testkit::TovalinTest {
protected:
    void SetUp() override
    {
        fx.addArticle("123", QStringLiteral("衬衫"), "20.00", "12.00");
        fx.addArticle("456", QStringLiteral("裤子"), "30.00", "15.00");
        fx.main().run("INSERT INTO supplier_base (name) VALUES ('甲')");
        txtform::setFileChooser([this] { return chosen; });
    }
    void TearDown() override { txtform::setFileChooser({}); }

    // Writes a collector file in the collectors' code page.
    QString file(const QString& text, const QString& name = QStringLiteral("scan.txt"))
    {
        const QString path = fx.programFolder() + "/" + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QStringEncoder gbk("GB18030");
        f.write(gbk.encode(text));
        return path;
    }
    qint64 purchase()
    {
        DocumentService svc(fx.main(), fx.product(), purchaseKind());
        const qint64 no1 = svc.vNewDocument(QDate(2026, 3, 1));
        svc.setParty(no1, QStringLiteral("1|甲"));
        return no1;
    }
    void importInto(const QString& kind, qint64 no1, const QString& path)
    {
        chosen = path;
        txtform::vImportCollectorData(kind, no1, nullptr);
    }
    QString rowText(const QString& sql)
    {
        QStringList out;
        for (const auto& r : fx.main().rows(sql)) {
            QStringList cells;
            for (const auto& v : r) cells << v.toString();
            out << cells.join(u'|');
        }
        return out.join(u';');
    }

    QString chosen;
};

TEST_F(ImportTest, PurchaseCountsEveryLineAsOnePieceAndASecondImportAddsAgain)
{
    const qint64 no1 = purchase();
    const QString path = file(QStringLiteral("a,123\r\n\r\nb,123\r\n456\r\n"));
    importInto("companyin", no1, path);
    // 456 has no comma: it counts a fourth piece of 123. The line carries the
    // head's supplier; it is priced at the article's price.
    EXPECT_EQ(rowText("SELECT no1, barcode, idname, amount1, price, summoneny, m_huohao FROM cycg_input"),
              QString("%1|123|1|4|20|80|衬衫").arg(no1));
    EXPECT_EQ(rowText("SELECT barcode, memo, amount FROM company_padian"), "123|a|4");
    EXPECT_EQ(fx.messages().texts(), QStringList{"导入完毕！"});

    importInto("companyin", no1, path);
    EXPECT_EQ(rowText("SELECT amount1, summoneny FROM cycg_input"), "8|160");
}

TEST_F(ImportTest, ExistingLineKeepsItsPriceAndUnknownBarcodesAreLeftOut)
{
    const qint64 no1 = purchase();
    fx.main().run("INSERT INTO cycg_input (no1, barcode, idname, price, amount1, summoneny) VALUES (?, '456', '1', 10, 2, 20)",
                  {QString::number(no1)});
    importInto("companyin", no1, file(QStringLiteral("x\r\nr,999\r\n,999\r\nr,456\r")));
    EXPECT_EQ(rowText("SELECT barcode, price, amount1, summoneny FROM cycg_input"), "456|10|3|30");
    EXPECT_EQ(fx.messages().texts(),
              (QStringList{"没有给该条码：建档,该条码信息将不导入！", "没有给该条码：999建档,该条码信息将不导入！",
                           "没有给该条码：999建档,该条码信息将不导入！", "导入完毕！"}));
}

TEST_F(ImportTest, ManyBarcodesAreCountedInTheOrderTheyCome)
{
    // More articles than one look-up reads and more counts than one
    // statement writes: some barcodes unknown, some in small letters, each
    // scanned twice (the second a repeat line).
    QString text, counts, lines;
    QStringList messages;
    for (int i = 0; i < 130; ++i) {
        const QString code = QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 7 != 3) fx.addArticle(code, QStringLiteral("款%1").arg(i), QString::number(i));
        const QString scanned = i % 5 == 1 ? code.toLower() : code;
        text += QStringLiteral("r%1,%2\r\n\r\n").arg(i).arg(scanned);
        if (i % 7 == 3) {
            messages << QStringLiteral("没有给该条码：%1建档,该条码信息将不导入！").arg(scanned)
                     << QStringLiteral("没有给该条码：%1建档,该条码信息将不导入！").arg(scanned);
            continue;
        }
        counts += QStringLiteral("%1|r%2|2;").arg(scanned).arg(i);
        lines += QStringLiteral("%1|2|%2|款%3;").arg(scanned).arg(2 * i).arg(i);
    }
    counts.chop(1), lines.chop(1);
    messages << QStringLiteral("导入完毕！");
    importInto("companyin", purchase(), file(text));
    EXPECT_EQ(rowText("SELECT barcode, memo, amount FROM company_padian ORDER BY rowid"), counts);
    EXPECT_EQ(rowText("SELECT barcode, amount1, summoneny, m_huohao FROM cycg_input ORDER BY rowid"), lines);
    EXPECT_EQ(fx.messages().texts(), messages);
}

TEST_F(ImportTest, ALetterMeetsItsOtherCaseWhereTheTablesFoldIt)
{
    // The tables fold the ASCII letters only: the price list's 'Ａ0001'
    // (full width) is not the 'ａ0001' scanned before it, which is refused
    // without taking the later 'Ａ0001' along; 'a0001' is 'A0001'.
    const struct {
        const char* name;
        const char* article;
        const char* file;
        const char* lines;
        QStringList messages;
    } cases[] = {
        {"full-width letters", "Ａ0001", "r,ａ0001\r\nr,456\r\nr,Ａ0001\r\nr,Ａ0001\r\n", "456|1;Ａ0001|2",
         {"没有给该条码：ａ0001建档,该条码信息将不导入！", "导入完毕！"}},
        {"ASCII letters", "B0002", "r,b0002\r\nr,456\r\nr,B0002\r\nr,B0002\r\n", "b0002|3;456|1", {"导入完毕！"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.addArticle(QString::fromUtf8(c.article), QStringLiteral("衣"), "10.00");
        fx.messages().clear();
        const qint64 no1 = purchase();
        importInto("companyin", no1, file(QString::fromUtf8(c.file)));
        EXPECT_EQ(rowText(QStringLiteral("SELECT barcode, amount1 FROM cycg_input WHERE no1 = '%1' ORDER BY rowid").arg(no1)),
                  QString::fromUtf8(c.lines));
        EXPECT_EQ(fx.messages().texts(), c.messages);
    }
}

TEST_F(ImportTest, AFileCutInsideItsLastCharacterImportsNothing)
{
    const qint64 no1 = purchase();
    const QString path = fx.programFolder() + "/cut.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a,123\r\nx,456\x81");
    f.close();
    importInto("companyin", no1, path);
    EXPECT_EQ(rowText("SELECT count(*) FROM cycg_input"), "0");
    ASSERT_EQ(fx.messages().texts().size(), 1);
    EXPECT_TRUE(fx.messages().texts().first().startsWith("导入失败"));
}

TEST_F(ImportTest, GbkRemarkIsReadAsWritten)
{
    importInto("companypandian", 0, file(QStringLiteral("盘点一号,123\r\n")));
    EXPECT_EQ(rowText("SELECT memo, amount FROM company_padian"), "盘点一号|1");
}

TEST_F(ImportTest, DistributorOpeningStockStopsAtAnUnknownParty)
{
    fx.main().run("INSERT INTO saler_base (saler_id, name) VALUES (7, '七号')");
    fx.main().run("INSERT INTO saler_init_kc (id, name, barcode, amount1) VALUES ('5', '旧', '123', 9)");
    importInto("salerqc", 0,
               file("r,123,x,y\nr,7,x,123,\nr,456,x,y\nr,7,x,123,\nr,99,x,456,\nr,7,x,123,\n"));
    EXPECT_EQ(rowText("SELECT id, name, barcode, price, amount1, summoneny, flag FROM saler_init_kc ORDER BY barcode"),
              "7|七号|123|20|2|40|1;7|七号|456|30|1|30|1");
    EXPECT_EQ(fx.messages().texts(), (QStringList{"没有编号为：99的经销商建档，不能输入该条信息！", "导入完毕！"}));
}

// A message the reading pass shows stays up until the clerk answers it:
// meanwhile another program's write must not wait for it (and fail), and
// the import still writes what it read.
TEST_F(ImportTest, AnotherProgramWritesWhileAReadingMessageIsUp)
{
    fx.main().run("INSERT INTO saler_base (saler_id, name) VALUES (7, '七号')");
    const qint64 no1 = purchase();
    const struct {
        const char* kind;
        const char* lines;
        const char* rows; // what the import wrote
    } cases[] = {
        {"companyin", "a,999\na,123\n", "SELECT barcode, amount1 FROM cycg_input"},
        {"companypandian", "a,999\na,123\n", "SELECT barcode, amount FROM company_padian"},
        {"salerqc", "r,7,x,999,\nr,7,x,123,\nr,99,x,123,\n", "SELECT id, barcode, amount1 FROM saler_init_kc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fx.messages().clear();
        QStringList written; // by the other program, one per box
        fx.messages().whileUp = [&, path = fx.main().path()] {
            static int id = 100;
            db::Database other(path, 200);
            try {
                other.run("INSERT INTO saler_base (saler_id, name) VALUES (?, '他')", {++id});
                written << QStringLiteral("ok");
            } catch (const db::DbError& e) {
                written << e.message();
            }
        };
        importInto(c.kind, no1, file(QString::fromLatin1(c.lines)));
        fx.messages().whileUp = nullptr;
        EXPECT_EQ(written, QStringList(qsizetype(fx.messages().texts().size()), QStringLiteral("ok")));
        EXPECT_EQ(fx.messages().texts().last(), "导入完毕！");
        EXPECT_EQ(rowText(c.rows), QString(c.kind) == "salerqc" ? "7|123|1" : "123|1");
    }
}

// Another program takes an article off the price list and reprices another
// while a reading message is up: the import writes as if it had read the
// list after that change, leaving the gone article out with its message.
TEST_F(ImportTest, ThePriceListIsReadAgainInsideTheImportsWrite)
{
    fx.main().run("INSERT INTO saler_base (saler_id, name) VALUES (7, '七号')");
    const qint64 no1 = purchase();
    const struct {
        const char* kind;
        const char* lines;
        const char* rows;
        const char* written;
    } cases[] = {
        {"companyin", "a,999\na,123\na,456\n", "SELECT barcode, amount1, price FROM cycg_input", "123|1|25"},
        {"companyqc", "a,999\na,123\na,456\n", "SELECT barcode, amount1, price FROM company_init_kc", "123|1|25"},
        {"salerqc", "r,7,x,999,\nr,7,x,123,\nr,7,x,456,\n", "SELECT id, barcode, amount1, price FROM saler_init_kc",
         "7|123|1|25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fx.product().run("DELETE FROM bar");
        fx.addArticle("123", QStringLiteral("衬衫"), "20.00", "12.00");
        fx.addArticle("456", QStringLiteral("裤子"), "30.00", "15.00");
        fx.messages().clear();
        fx.messages().whileUp = [&, path = fx.product().path()] {
            const QString p = path;
            fx.messages().whileUp = nullptr; // once; the lambda is gone from here on
            db::Database other(p);
            other.run("DELETE FROM bar WHERE Barcode = '456'");
            other.run("UPDATE bar SET Price = '25.00' WHERE Barcode = '123'");
        };
        importInto(c.kind, no1, file(QString::fromLatin1(c.lines)));
        EXPECT_EQ(rowText(c.rows), c.written);
        EXPECT_EQ(fx.messages().texts(), (QStringList{"没有给该条码：999建档,该条码信息将不导入！",
                                                      "没有给该条码：456建档,该条码信息将不导入！", "导入完毕！"}));
    }
}

TEST_F(ImportTest, CancelledOrUnreadableFileKeepsTheStagingList)
{
    fx.main().run("INSERT INTO saler_init_kc (id, name, barcode, amount1) VALUES ('5', '旧', '123', 9)");
    fx.main().run("INSERT INTO company_padian (barcode, amount) VALUES ('456', 3)");
    for (const QString& path : {QString(), fx.programFolder() + "/missing.txt"}) {
        importInto("salerqc", 0, path);
        importInto("companypandian", 0, path);
    }
    EXPECT_EQ(rowText("SELECT id, barcode, amount1 FROM saler_init_kc"), "5|123|9");
    EXPECT_EQ(rowText("SELECT barcode, amount FROM company_padian"), "456|3");
    EXPECT_TRUE(fx.messages().texts().isEmpty());
}

TEST_F(ImportTest, CompanyOpeningStockAddsToItsListAtTheArticlePrice)
{
    fx.main().run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES ('123', 5, 2, 10)");
    fx.main().run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES ('789', 5, 1, 5)");
    importInto("companyqc", 0, file("a,123\n\na,456\n"));
    EXPECT_EQ(rowText("SELECT barcode, price, amount1, summoneny FROM company_init_kc ORDER BY barcode"),
              "123|20|4|80;456|30|1|30;789|5|1|5");
}

TEST_F(ImportTest, FailureRollsBackAndIsReported)
{
    const qint64 no1 = purchase();
    fx.main().run("INSERT INTO company_padian (barcode, amount) VALUES ('456', 3)");
    fx.main().failAfter(3); // after the scratch table is emptied and refilled
    importInto("companyin", no1, file("a,123\na,456\n"));
    fx.main().failAfter(-1);
    EXPECT_EQ(rowText("SELECT barcode, amount FROM company_padian"), "456|3");
    EXPECT_EQ(rowText("SELECT count(*) FROM cycg_input"), "0");
    ASSERT_EQ(fx.messages().texts().size(), 1);
    EXPECT_TRUE(fx.messages().texts().first().startsWith("导入失败"));
}

TEST_F(ImportTest, OutgoingKindHoldsPendingQuantityAndTheHeadsParty)
{
    // An outgoing kind: every entered line holds its quantity as pending in
    // the company's stock counter, as the delivery does.
    DocumentFormMember outgoing = purchaseKind();
    outgoing.legs = {{Book::Company, -1, -1, Valuation::UnitCostKept, +1}};
    outgoing.mergeKey = {"barcode", "idname"};
    ImportKind kind = *findImportKind("companyin");
    static DocumentFormMember* current = nullptr;
    current = &outgoing;
    kind.document = [] () -> const DocumentFormMember& { return *current; };

    const qint64 no1 = purchase();
    fx.main().run("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('123', '', 10, 1)");
    ImportService svc(fx.main(), fx.product());
    ASSERT_EQ(svc.run(kind, file("a,123\n\n"), no1).status, ImportResult::Status::Completed);
    ASSERT_EQ(svc.run(kind, file("a,123\n"), no1).status, ImportResult::Status::Completed);
    EXPECT_EQ(rowText("SELECT idname, amount1 FROM cycg_input"), "1|3");
    EXPECT_EQ(rowText("SELECT amount1 FROM company_amount"), "4");
}

TEST_F(ImportTest, CancelWritesNothingWhereverItComes)
{
    // A big file: every kind asks its progress callback while reading and
    // while writing, in order, and a stop at any call leaves every table as it was.
    fx.main().run("INSERT INTO saler_base (saler_id, name) VALUES (7, '七号')");
    fx.main().run("INSERT INTO saler_init_kc (id, name, barcode, amount1) VALUES ('5', '旧', '123', 9)");
    fx.main().run("INSERT INTO company_padian (barcode, amount) VALUES ('456', 3)");
    fx.main().run("INSERT INTO company_init_kc (barcode, price, amount1, summoneny) VALUES ('123', 5, 2, 10)");
    const qint64 no1 = purchase();
    QString text;
    for (int i = 0; i < 1000; ++i) text += i % 2 ? QStringLiteral("a,7,x,123,\n") : QStringLiteral("a,7,x,456,\n");
    const QString path = file(text);
    auto tables = [&] {
        return rowText("SELECT barcode, amount FROM company_padian") + "/" +
               rowText("SELECT id, barcode, amount1 FROM saler_init_kc") + "/" +
               rowText("SELECT barcode, amount1 FROM company_init_kc") + "/" +
               rowText("SELECT barcode, amount1 FROM cycg_input");
    };
    const QString before = tables();
    ImportService svc(fx.main(), fx.product());
    for (const char* name : {"companypandian", "companyqc", "salerqc", "companyin"}) {
        SCOPED_TRACE(name);
        const ImportKind& kind = *findImportKind(QString::fromLatin1(name));
        int calls = 0, last = 0;
        bool ordered = true;
        {
            db::Transaction whole(fx.main()); // a full run, undone
            ASSERT_EQ(svc.run(kind, path, no1,
                              [&](int done, int total) {
                                  ordered = ordered && last <= done && done <= total;
                                  last = done;
                                  return ++calls > 0;
                              })
                          .status,
                      ImportResult::Status::Completed);
            EXPECT_NE(tables(), before);
        }
        EXPECT_TRUE(ordered);
        ASSERT_GE(calls, 3);
        for (int stopAt : {1, calls / 2, calls}) {
            int call = 0;
            EXPECT_EQ(svc.run(kind, path, no1, [&](int, int) { return ++call < stopAt; }).status,
                      ImportResult::Status::Cancelled);
            EXPECT_EQ(tables(), before) << "stopped at call " << stopAt;
        }
    }
    EXPECT_TRUE(fx.messages().texts().isEmpty());
}

TEST_F(ImportTest, EmptyFileCompletes)
{
    importInto("companyin", purchase(), file(""));
    EXPECT_EQ(fx.messages().texts(), QStringList{"导入完毕！"});
}

} // namespace

namespace {

// A calling window that notes how many boxes had been shown when the
// import called it back.
class CallingWindow : public QWidget {
    Q_OBJECT
public:
    explicit CallingWindow(msgbox::Script& script) : script_(script) {}
    int boxesAtCallback = -1;
public slots:
    void cmdrefash_Click() { boxesAtCallback = int(script_.shown().size()); }
    void Command1_Click() { boxesAtCallback = int(script_.shown().size()); }

private:
    msgbox::Script& script_;
};

TEST_F(ImportTest, CallerIsCalledBackInItsOrder)
{
    const struct {
        const char* kind;
        const char* window;
        bool fail;
        int boxesAtCallback;
        const char* message;
    } cases[] = {{"companyin", "cycg_input_form", false, 0, "导入完毕！"},
                 {"companypandian", "company_kc_form", false, 1, "导入完毕！"},
                 // A failed import is reported, then the caller shows the data as it is.
                 {"companyin", "cycg_input_form", true, 1, "导入失败，没有导入任何数据！"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fx.messages().clear();
        auto* w = new CallingWindow(fx.messages());
        shell::registerWindow(c.window, [w] { return w; });
        ASSERT_EQ(shell::openWindow(c.window), w);
        const qint64 no1 = purchase();
        if (c.fail) fx.main().failAfter(2);
        importInto(c.kind, no1, file("a,123\n"));
        fx.main().failAfter(-1);
        EXPECT_EQ(w->boxesAtCallback, c.boxesAtCallback);
        ASSERT_EQ(fx.messages().texts().size(), 1);
        EXPECT_TRUE(fx.messages().texts().first().startsWith(QString::fromUtf8(c.message)));
        shell::unloadAllWindows();
        shell::unregisterWindow(c.window);
    }
}

} // namespace

#include "import_test.moc"
