// Prints as the windows make them: scratch tables or a template's own table
// rendered to PDF and read back with poppler, the preview, and the failures.
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "platform/report/preview.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/formats.h"
#include "shell/module1.h"
#include "testkit/fixture.h"
#include "testkit/pdf.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QStandardPaths>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <limits>

namespace {

using testkit::TovalinTest;

// One line of a purchase document. The texts are UTF-8 pointers that are not owned, so the strings
// behind them must live until fillPurchasePrint() has returned.
struct Line {
    const char* barcode;
    const char* name;
    double price;
    double qty;
};

// What the purchase print writes: the lines in barcode order into
// report_body, one header row with the company, the date and the window's
// formatted totals into report_head.
void fillPurchasePrint(db::Database& main, const QString& docNo, const QString& date, const std::vector<Line>& lines)
{
    // The temporary table belongs to the connection and outlives this call, so a second print on
    // the same connection finds it there; IF NOT EXISTS and the DELETE below let the function run
    // again without keeping old lines.
    main.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS lines_in_entry_order "
                             "(barcode TEXT, m_huohao TEXT, price REAL, amount1 REAL, summoneny REAL)"));
    main.exec(QStringLiteral("DELETE FROM lines_in_entry_order"));
    double qty = 0, money = 0;
    for (const Line& l : lines) {
        main.exec(QStringLiteral("INSERT INTO lines_in_entry_order VALUES (?, ?, ?, ?, ?)"),
                  {QString::fromUtf8(l.barcode), QString::fromUtf8(l.name), l.price, l.qty, l.price * l.qty});
        // The totals are summed here and not by the template, so with no lines both stay 0 and the
        // header row is still written.
        qty += l.qty;
        money += l.price * l.qty;
    }
    // Both print tables are emptied before they are filled, so a print never mixes with the lines
    // or the header of the one before.
    main.exec(QStringLiteral("DELETE FROM report_body"));
    // There is no column list, so the five selected columns have to match those of report_body in
    // number and order.
    main.exec(QStringLiteral("INSERT INTO report_body SELECT barcode,m_huohao,price, amount1,summoneny "
                             "FROM lines_in_entry_order ORDER BY barcode ASC"));
    main.exec(QStringLiteral("DELETE FROM report_head"));
    const Module1& m = module1();
    // The totals are stored as finished text, 1250 as "1,250" and 23456.5 as "￥23,456.50". The
    // column names do not tell what they hold here: the document number goes into table1 and the
    // document's date into fax_out.
    main.exec(QStringLiteral("INSERT INTO report_head (table1, Company_in, Tel_in, Fax_in, fax_out, Num, Moneny) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {docNo, m.gCompanyName, m.gCompanyTel, m.gCompanyFax, date, fmtQty(qty), fmtMoney(money)});
}

bool printTemplate(const QString& dataFile, const QString& name)
{
    // The control lives just for this call. Callers learn from the return value whether the print
    // worked and read its pages and text from report::lastReport() afterwards.
    report::ReportControl rep;
    rep.setDataFile(dataFile);
    rep.setReportFileName(report::templateFile(shell::programFolder(), name));
    rep.setWindowState(report::ReportControl::Maximized);
    return rep.start();
}

// The purchase print in a preview, maximized, as the document window starts it.
report::PreviewWindow* previewPurchase(report::ReportControl& rep)
{
    // This has to come before start(), which then opens a preview window; lastReport() afterwards
    // holds the text but no PDF path.
    report::setHeadless(QString());
    rep.setDataFile(module1().gMainDbPath);
    rep.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("incompany.rpt")));
    rep.setWindowState(report::ReportControl::Maximized);
    // The preview is reached through rep, which is why the caller owns rep and keeps it alive. The
    // result is null when start() fails, so callers assert on it before using the window.
    return rep.start() ? rep.preview() : nullptr;
}

// Sets the company details before each test, because fillPurchasePrint() copies them from
// module1() into report_head; the tests then look for the same texts on the page.
class ReportPrint : public TovalinTest {
protected:
    void SetUp() override
    {
        Module1& m = module1();
        m.gCompanyName = QStringLiteral("测试服饰有限公司");
        m.gCompanyTel = QStringLiteral("021-5550100");
        m.gCompanyFax = QStringLiteral("021-5550101");
    }
};

TEST_F(ReportPrint, PurchaseDocumentShowsHeaderLinesInBarcodeOrderAndTotals)
{
    // The lines are given as C, A, B so that the order on the page cannot come from the order of
    // entry. The amounts are 19.13 x 50 = 956.50, 50 x 200 = 10,000 and 12.5 x 1000 = 12,500,
    // together 23,456.50, and the quantities add up to 1,250.
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00012"), QStringLiteral("2026-12-16"),
                      {{"C010", "风衣", 19.13, 50}, {"A001", "衬衫", 50, 200}, {"B003", "长裤", 12.5, 1000}});

    ASSERT_TRUE(printTemplate(module1().gMainDbPath, QStringLiteral("incompany.rpt")));
    EXPECT_TRUE(fx.messages().shown().empty());

    const report::Rendered& r = report::lastReport();
    ASSERT_TRUE(QFile::exists(r.pdfFile));
    // The page count the renderer reports and the one read back from the file are checked
    // separately, since the first is counted without opening the PDF.
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(testkit::pdfPages(r.pdfFile), 1);

    const QString text = testkit::pdfText(r.pdfFile);
    for (const char* expected : {"公司进货单", "GSJH00012", "测试服饰有限公司", "021-5550100", "021-5550101",
                                 "2026-12-16", "衬衫", "长裤", "风衣", "￥12.50", "1,000", "￥12,500.00", "￥956.50",
                                 "数量总计：1,250", "金额总计：￥23,456.50", "第 1 页，共 1 页"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    const qsizetype a = text.indexOf(QStringLiteral("A001"));
    const qsizetype b = text.indexOf(QStringLiteral("B003"));
    const qsizetype c = text.indexOf(QStringLiteral("C010"));
    // indexOf() gives -1 for a text that is missing. Testing a >= 0 and then the rising chain
    // catches that for all three codes: if B003 were absent, b would be -1 and a < b would fail.
    EXPECT_TRUE(a >= 0 && a < b && b < c) << "lines in barcode order\n" << text.toStdString();

    // What the scenario runner checks is the same text the PDF holds.
    EXPECT_TRUE(r.text.contains(QStringLiteral("单号：GSJH00012")));
    EXPECT_TRUE(r.text.contains(QStringLiteral("金额总计：￥23,456.50")));
}

// The print date is the program's date, a day it fixes included.
TEST_F(ReportPrint, ThePrintDateIsTheProgramsDate)
{
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00014"), QStringLiteral("2026-12-16"), {});
    shell::setToday(QDate(2024, 2, 29));
    // The result is kept and asserted after the date is released. A failing ASSERT returns from
    // the test at once, which would leave the fixed day set for the tests that follow. The
    // document's own date differs from the fixed day, so it cannot satisfy the check in its place.
    const bool printed = printTemplate(module1().gMainDbPath, QStringLiteral("incompany.rpt"));
    shell::setToday({});
    ASSERT_TRUE(printed);
    EXPECT_TRUE(testkit::pdfText(report::lastReport().pdfFile).contains(QStringLiteral("打印日期：2024-02-29")))
        << report::lastReport().text.toStdString();
}

TEST_F(ReportPrint, EmptyDocumentPrintsHeaderAndZeroTotals)
{
    // With no lines, report_body stays empty while report_head still gets its row, holding "0" and
    // "￥0.00" as the totals.
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00013"), QStringLiteral("2026-12-16"), {});
    ASSERT_TRUE(printTemplate(module1().gMainDbPath, QStringLiteral("incompany.rpt")));
    const QString text = testkit::pdfText(report::lastReport().pdfFile);
    EXPECT_TRUE(text.contains(QStringLiteral("GSJH00013")));
    EXPECT_TRUE(text.contains(QStringLiteral("数量总计：0")));
    EXPECT_TRUE(text.contains(QStringLiteral("金额总计：￥0.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("进货数量"))) << "the column heads stand over an empty body";
}

TEST_F(ReportPrint, LongBodyBreaksAcrossPagesWithColumnHeadsOnEach)
{
    std::vector<Line> lines;
    std::vector<std::string> codes;
    // Padding to four digits makes text order equal number order, so BC0199 is the last line in
    // barcode order and is expected on the last page.
    for (int i = 0; i < 200; ++i) codes.push_back(QStringLiteral("BC%1").arg(i, 4, 10, QLatin1Char('0')).toStdString());
    // This needs a loop of its own after codes is complete. Line stores c_str() pointers, and a
    // later push_back into codes could move the strings and leave those pointers dangling.
    for (const std::string& c : codes) lines.push_back({c.c_str(), "针织衫", 10, 1});
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00014"), QStringLiteral("2026-12-16"), lines);

    ASSERT_TRUE(printTemplate(module1().gMainDbPath, QStringLiteral("incompany.rpt")));
    const report::Rendered& r = report::lastReport();
    const int pages = testkit::pdfPages(r.pdfFile);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(r.pages, pages);

    // Pages are separated by form feeds in the extracted text. Empty parts are skipped, so a form
    // feed at the very end does not count as one more page.
    const QStringList pageTexts = testkit::pdfText(r.pdfFile).split(u'\f', Qt::SkipEmptyParts);
    // An ASSERT, because the loop below indexes pageTexts by page number up to pages.
    ASSERT_EQ(pageTexts.size(), pages);
    int rows = 0;
    for (int p = 0; p < pages; ++p) {
        const QString& t = pageTexts[p];
        EXPECT_TRUE(t.contains(QStringLiteral("进货数量")) && t.contains(QStringLiteral("小计金额")))
            << "column heads on page " << p + 1;
        EXPECT_TRUE(t.contains(QStringLiteral("第 %1 页，共 %2 页").arg(p + 1).arg(pages)));
        // Counting the codes page by page and adding them up shows a line lost at a break as a sum
        // below 200 and a line repeated on the next page as a sum above it.
        rows += int(t.count(QRegularExpression(QStringLiteral("BC\\d{4}"))));
    }
    EXPECT_EQ(rows, 200) << "every line once, none lost at a page break";
    // The totals belong after the last line, so the first of several pages must not carry them.
    EXPECT_FALSE(pageTexts.front().contains(QStringLiteral("数量总计")));
    EXPECT_TRUE(pageTexts.back().contains(QStringLiteral("数量总计：200")));
    EXPECT_TRUE(pageTexts.back().contains(QStringLiteral("BC0199")));
}

// A user searches a saved document for its words: every ideograph must read
// back as itself, not as the Kangxi radical some CJK fonts draw it with.
TEST_F(ReportPrint, SavedPdfTextReadsBackAsTheIdeographsPrinted)
{
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00018"), QStringLiteral("2026-12-16"), {{"A001", "长裤", 12.5, 4}});
    ASSERT_TRUE(printTemplate(module1().gMainDbPath, QStringLiteral("incompany.rpt")));
    const QString text = testkit::pdfText(report::lastReport().pdfFile);
    // These words contain characters that have a look-alike among the radicals: 日 is U+65E5, while
    // the radical drawn the same way is U+2F47. A search for 日期 would not find the second form
    // although the page looks right.
    for (const char* word : {"日期", "页", "金额总计", "长裤"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << "\n" << text.toStdString();
    // The range spans two neighbouring Unicode blocks, the CJK Radicals Supplement from U+2E80 and
    // the Kangxi Radicals from U+2F00 to U+2FDF. The whole text is scanned, so a radical in a word
    // not listed above is found too.
    for (QChar c : text)
        EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << "radical U+" << std::hex << int(c.unicode());
}

TEST_F(ReportPrint, LongTextsShrinkBeforeTheyAreCut)
{
    // Four characters repeated 15 times give a name of 60. It is kept in a variable because Line
    // only points at the text.
    const std::string longName = QStringLiteral("超长名称").repeated(15).toStdString();
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00019"), QStringLiteral("2026-12-16"),
                      {{"123456789012345678901", longName.c_str(), 1, 1}});
    ASSERT_TRUE(printTemplate(module1().gMainDbPath, QStringLiteral("incompany.rpt")));
    const QString text = report::lastReport().text;
    // The rendered text puts each cell on a line of its own, so the line breaks on both sides show
    // that the barcode stands complete in its cell, with no ellipsis in place of its end.
    EXPECT_TRUE(text.contains(QStringLiteral("\n123456789012345678901\n"))) << "a 21-character barcode prints whole";
    EXPECT_TRUE(text.contains(QStringLiteral("超长名称…"))) << "a name too long even when smaller is cut";
    EXPECT_TRUE(testkit::pdfText(report::lastReport().pdfFile).contains(QStringLiteral("123456789012345678901")));
}

TEST_F(ReportPrint, PriceListReadsBarOfTheProductDatabase)
{
    // T002 is added before T001, so finding T001 first on the page shows that the list is sorted
    // and not in the order of entry.
    fx.addArticle(QStringLiteral("T002"), QStringLiteral("羊毛大衣"), QStringLiteral("1288.00"), QStringLiteral("640.50"));
    fx.addArticle(QStringLiteral("T001"), QStringLiteral("棉T恤"), QStringLiteral("128.00"), QStringLiteral("45.00"));
    // The scratch tables hold another print; this template does not read them.
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00099"), QStringLiteral("2026-01-01"), {{"X999", "别的", 1, 1}});

    // The data file is the product database here, not the main one that holds the scratch tables.
    // X999 was written to the main database and so must not turn up.
    ASSERT_TRUE(printTemplate(module1().gProductDbPath, QStringLiteral("barcode_price.rpt")));
    const QString text = testkit::pdfText(report::lastReport().pdfFile);
    for (const char* expected : {"条码价格对照表", "棉T恤", "羊毛大衣", "￥128.00", "￥45.00", "￥1,288.00", "￥640.50",
                                 "条码数：2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("T001")), text.indexOf(QStringLiteral("T002")));
    EXPECT_FALSE(text.contains(QStringLiteral("X999")));
}

TEST_F(ReportPrint, MissingTemplateOrDataSaysWhichFile)
{
    // When neither folder has the template, templateFile() still returns a path, the one in the
    // program folder, and that is the path the message has to name.
    const QString missing = report::templateFile(shell::programFolder(), QStringLiteral("nosuch.rpt"));
    EXPECT_EQ(missing, QDir(shell::programFolder()).filePath(QStringLiteral("report/nosuch.rpt")));

    report::ReportControl rep;
    rep.setDataFile(module1().gMainDbPath);
    rep.setReportFileName(missing);
    rep.setWindowState(report::ReportControl::Maximized);
    EXPECT_FALSE(rep.start());
    ASSERT_EQ(fx.messages().shown().size(), 1u);
    EXPECT_TRUE(fx.messages().last().contains(missing)) << fx.messages().last().toStdString();
    EXPECT_TRUE(report::lastReport().reportFile.isEmpty()) << "nothing was rendered";
    // Passes when the output folder is missing and also when it exists but is empty; a file left
    // behind by the failed print is what fails it.
    EXPECT_FALSE(QDir(fx.reportFolder()).exists() && !QDir(fx.reportFolder()).isEmpty());

    // A template that names a column its table lacks.
    QDir(shell::programFolder()).mkpath(QStringLiteral("report"));
    QFile f(QDir(shell::programFolder()).filePath(QStringLiteral("report/wrong.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The template is well formed, so parsing accepts it, and the unknown column comes to light
    // when it is read from the table. Without a table line the body is taken from report_body.
    f.write("[body]\ncolumn barcode \"条码\"\ncolumn colour \"颜色\"\n");
    // Closing flushes the buffered bytes to disk; printing with the file still open could read a
    // partial or empty template.
    f.close();
    EXPECT_FALSE(printTemplate(module1().gMainDbPath, QStringLiteral("wrong.rpt")));
    // last() is used because the box from the first failed print is still in the record, so the
    // newest message is the one that belongs to this print.
    EXPECT_TRUE(fx.messages().last().contains(QStringLiteral("colour"))) << fx.messages().last().toStdString();

    // A data file that is not there is not created empty.
    const QString gone = QDir(shell::programFolder()).filePath(QStringLiteral("gone.db"));
    EXPECT_FALSE(printTemplate(gone, QStringLiteral("incompany.rpt")));
    EXPECT_TRUE(fx.messages().last().contains(gone));
    EXPECT_FALSE(QFile::exists(gone));
}

TEST_F(ReportPrint, ProgramFolderTemplateWinsOverTheInstalledOne)
{
    const QString installed = QDir(report::installedTemplateFolder()).filePath(QStringLiteral("incompany.rpt"));
    ASSERT_TRUE(QFile::exists(installed)) << "the build copies the templates: " << installed.toStdString();
    // Checked while the program folder has no template of this name, so the lookup falls back to
    // the installed one. The same call is repeated once the file exists and must then return the
    // other path, which shows that the answer is not remembered.
    EXPECT_EQ(report::templateFile(shell::programFolder(), QStringLiteral("incompany.rpt")), installed);

    QDir(shell::programFolder()).mkpath(QStringLiteral("report"));
    const QString own = QDir(shell::programFolder()).filePath(QStringLiteral("report/incompany.rpt"));
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[report]\ntitle \"本公司自己的进货单\"\n[body]\ncolumn barcode \"条码\"\n");
    f.close();
    EXPECT_EQ(report::templateFile(shell::programFolder(), QStringLiteral("incompany.rpt")), own);

    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00015"), QStringLiteral("2026-12-16"), {{"A001", "衬衫", 1, 1}});
    ASSERT_TRUE(printTemplate(module1().gMainDbPath, QStringLiteral("incompany.rpt")));
    // The path alone would not prove which template was used, so the title that occurs in this
    // folder's copy is looked for in the result.
    EXPECT_TRUE(report::lastReport().text.contains(QStringLiteral("本公司自己的进货单")));
}

TEST_F(ReportPrint, TotalsSumColumnsTheTableDoesNotPrint)
{
    // The amounts are 50 x 2 = 100, 12.5 x 40 = 500 and 300 x 1 = 300, giving 900. The quantities
    // 2, 40 and 1 give 43, and sorted downwards they put B003 first, then A001, then C010, an
    // order that differs from the barcodes' own.
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00018"), QStringLiteral("2026-12-16"),
                      {{"A001", "衬衫", 50, 2}, {"B003", "长裤", 12.5, 40}, {"C010", "风衣", 300, 1}});
    QDir(shell::programFolder()).mkpath(QStringLiteral("report"));
    QFile f(QDir(shell::programFolder()).filePath(QStringLiteral("report/sums.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The sole printed column is barcode, so the columns to sort by and to sum have to be read
    // from the table as well. AMOUNT1 is written in capitals to show that a column is found in any
    // letter case.
    f.write("[body]\norder amount1 desc\ncolumn barcode \"条码\"\n"
            "[totals]\nrow sum(summoneny) \"金额：\" format \"￥##,##0.00\" sum(AMOUNT1) \"数量：\" count() \"行：\"\n");
    f.close();

    ASSERT_TRUE(printTemplate(module1().gMainDbPath, QStringLiteral("sums.rpt")));
    const QString text = report::lastReport().text;
    EXPECT_TRUE(text.contains(QStringLiteral("B003\nA001\nC010"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("金额：￥900.00\n数量：43\n行：3"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("衬衫")));
}

TEST_F(ReportPrint, PreviewOpensMaximisedAndSavesPdf)
{
    report::setHeadless(QString());
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00016"), QStringLiteral("2026-12-16"),
                      {{"A001", "衬衫", 50, 2}, {"B003", "长裤", 12.5, 4}});

    report::ReportControl rep;
    report::PreviewWindow* w = previewPurchase(rep);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w->pageCount(), 1);
    // Opening a preview writes no PDF, but the rendered text is available as soon as start() has
    // returned.
    EXPECT_TRUE(report::lastReport().pdfFile.isEmpty());
    EXPECT_TRUE(report::lastReport().text.contains(QStringLiteral("GSJH00016")));

    // The preview keeps the data it was started with.
    fx.main().exec(QStringLiteral("DELETE FROM report_body"));
    const QString pdf = QDir(shell::programFolder()).filePath(QStringLiteral("saved.pdf"));
    // report_body is empty by now, so 长裤 can reach the saved file only from the rows the preview
    // read when it started.
    ASSERT_TRUE(w->savePdf(pdf));
    const QString text = testkit::pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("GSJH00016")));
    EXPECT_TRUE(text.contains(QStringLiteral("长裤")));

    w->close();
    // Closing schedules the window's deletion for the event loop, which is not running here, so
    // the pending delete is delivered by hand. After that w dangles and must not be used, and
    // rep.preview() has to be null rather than point at the deleted window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rep.preview(), nullptr);
}

// What a user of a print preview expects: pages to leaf through, fit to
// width, a page setup the saved PDF follows, the document's number as the
// proposed file name, and Esc to close.
TEST_F(ReportPrint, PreviewLeafsPagesFollowsPageSetupAndClosesOnEsc)
{
    report::setHeadless(QString());
    std::vector<Line> lines;
    std::vector<std::string> codes;
    for (int i = 0; i < 120; ++i) codes.push_back(QStringLiteral("BC%1").arg(i, 4, 10, QLatin1Char('0')).toStdString());
    // As in the long print above, the pointers are taken once codes has stopped growing.
    for (const std::string& c : codes) lines.push_back({c.c_str(), "针织衫", 10, 1});
    // The slash in this number would split a path, so the proposed file name further down is
    // expected to carry an underscore in its place.
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH/0019"), QStringLiteral("2026-12-16"), lines);

    report::ReportControl rep;
    rep.setDataFile(module1().gMainDbPath);
    rep.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("incompany.rpt")));
    ASSERT_TRUE(rep.start());
    report::PreviewWindow* w = rep.preview();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const int pages = w->pageCount();
    // The steps below need a second page: with a single one, "next" could not move and the page
    // before the last would be 0.
    ASSERT_GT(pages, 1);
    EXPECT_EQ(w->view()->zoomMode(), QPrintPreviewWidget::FitToWidth);

    // Triggers an action by its object name. findChild() returns null for a name it does not know
    // and the result is used unchecked, so renaming an action in the preview window means changing
    // it here too.
    auto key = [&](const char* name) { w->findChild<QAction*>(QString::fromLatin1(name))->trigger(); };
    EXPECT_EQ(w->currentPage(), 1);
    key("next");
    EXPECT_EQ(w->currentPage(), 2);
    key("last");
    EXPECT_EQ(w->currentPage(), pages);
    key("previous");
    EXPECT_EQ(w->currentPage(), pages - 1);
    key("first");
    EXPECT_EQ(w->currentPage(), 1);
    key("fitpage");
    EXPECT_EQ(w->view()->zoomMode(), QPrintPreviewWidget::FitInView);

    EXPECT_EQ(QFileInfo(w->proposedPdfPath()).fileName(), QStringLiteral("GSJH_0019.pdf"));
    // Both sides go through QFileInfo, so two spellings of the same folder compare as equal.
    EXPECT_EQ(QFileInfo(w->proposedPdfPath()).absolutePath(),
              QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absoluteFilePath());

    // Landscape paper holds fewer lines a page; the saved PDF has the same pages.
    const QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 12, 15, 12),
                            QPageLayout::Millimeter);
    // A4 on its side is 210 mm high, and the 12 mm margins at top and bottom leave 186 mm for the
    // lines; upright it would be 297 - 24 = 273 mm. The same 120 lines therefore need more pages.
    w->applyPageLayout(landscape);
    EXPECT_GT(w->pageCount(), pages);
    const QString pdf = QDir(shell::programFolder()).filePath(QStringLiteral("landscape.pdf"));
    ASSERT_TRUE(w->savePdf(pdf));
    // Compared with the count after the change of paper and not with pages, which still holds the
    // count of the old layout.
    EXPECT_EQ(testkit::pdfPages(pdf), w->pageCount());

    // Esc has to do all that close() does, including the deletion of the window, so the same
    // delivery of the pending delete follows before the pointer is checked.
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rep.preview(), nullptr);
}

// The preview opens on the top of the first page (its title, print date
// and number), however the window is sized on its way to the screen, and
// stays where the user moves it.
TEST_F(ReportPrint, PreviewOpensOnTheTopOfTheFirstPage)
{
    // Sixty copies of one line are enough, since what matters here is the height of the page and
    // not what it says. The texts are literals, so the pointers stay valid.
    std::vector<Line> lines(60, {"A001", "衬衫", 50, 2});
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00020"), QStringLiteral("2026-12-16"), lines);
    report::ReportControl rep;
    report::PreviewWindow* w = previewPurchase(rep);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    // QPrintPreviewWidget shows its pages in a graphics view that it does not expose, so it is
    // looked up among the children. The assertion guards against a Qt build arranged differently.
    auto* pages = w->view()->findChild<QGraphicsView*>();
    ASSERT_NE(pages, nullptr);
    // Where the first page's top edge is shown, in the view's pixels.
    auto pageTop = [pages] {
        // Starting from the largest qreal lets the first item replace it, and the smallest top
        // found is that of the first page. Mapped to the view, 0 is its upper edge and a negative
        // value means the page's top has been scrolled out of sight.
        qreal top = std::numeric_limits<qreal>::max();
        for (const QGraphicsItem* item : pages->scene()->items()) top = std::min(top, item->sceneBoundingRect().top());
        return pages->mapFromScene(QPointF(0, top)).y();
    };
    const struct {
        const char* how;
        QSize size;
    } sizes[]{{"maximized", {}}, {"a window manager's later size", QSize(900, 700)}};
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.how);
        // A default QSize is invalid and stands for leaving the window maximized. For the other
        // case the window must first return to its normal state, so that the size given to it
        // applies.
        if (c.size.isValid()) {
            w->showNormal();
            w->resize(c.size);
        }
        // Resizing and fitting to width work through events, so the loop is run briefly before the
        // position is measured.
        QTest::qWait(50);
        EXPECT_EQ(w->currentPage(), 1);
        // The two bounds together allow the small gap above the page but neither a page top that
        // is scrolled away nor one well down the view.
        EXPECT_GE(pageTop(), 0);
        EXPECT_LT(pageTop(), 30);
    }
    pages->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Read before the next resize, and checked to be above 0 below: had the view had no room to
    // scroll, the user's place would not have changed and there would be nothing to keep.
    const int moved = pages->verticalScrollBar()->value();
    w->resize(950, 720);
    QTest::qWait(50);
    EXPECT_LT(pageTop(), 0) << "the user's place is kept";
    EXPECT_GT(moved, 0);
    w->close();
}

TEST_F(ReportPrint, PrintingWithoutPrinterRunsThePrintsOwnMessage)
{
    // The handler is meant for a machine with no printer at all, so where one is installed the
    // test is skipped rather than failed.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    report::setHeadless(QString());
    fillPurchasePrint(fx.main(), QStringLiteral("GSJH00017"), QStringLiteral("2026-12-16"), {{"A001", "衬衫", 1, 1}});

    report::ReportControl rep;
    rep.setDataFile(module1().gMainDbPath);
    rep.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("incompany.rpt")));
    rep.setWindowState(report::ReportControl::Maximized);
    // The handler is set before start() but must not run there: the record is still empty once the
    // preview is open.
    rep.setNoPrinterHandler([] { msgbox::info(QStringLiteral("打印机没有安装！"), msgbox::Icon::None); });
    ASSERT_TRUE(rep.start()) << "the preview needs no printer";
    ASSERT_NE(rep.preview(), nullptr);
    EXPECT_TRUE(fx.messages().shown().empty());

    rep.preview()->findChild<QAction*>(QStringLiteral("print"))->trigger();
    // Comparing the whole list shows that the handler ran once and that the control added no
    // message of its own.
    EXPECT_EQ(fx.messages().texts(), QStringList{QStringLiteral("打印机没有安装！")});
    rep.preview()->close();
}

} // namespace
