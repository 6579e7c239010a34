// A window of each grid family at 1,024 x 768, run on rows with a
// 13-character barcode, 7-character names and "￥1,160.00" under a barcode
// structure of four segments: no cell, column head, caption, button or box
// a user can see is cut short or out of sight, and the figures stand to the
// right.
#include "app/programwindows.h"
#include "documents/members.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/mainframe.h"
#include "pos_transfer/tillvexview.h"
#include "queries/line_query_member.h"
#include "queries/multi_barcode_member.h"
#include "queries/ranking_member.h"
#include "shell/clock.h"
#include "shell/gridcells.h"
#include "shell/windowregistry.h"
#include "testkit/documents.h"
#include "testkit/elision.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

namespace {

const QString kBarcode = QStringLiteral("6901234567890");
const QString kName = QStringLiteral("双面羊绒长大衣");
const QString kParty = QStringLiteral("天河城东门专柜");
const QString kMoney = QStringLiteral("￥1,160.00");
// The texts of the four segments a line of the barcode holds.
const QHash<QString, QVariant> kSegmentTexts{{"m_sehao", QStringLiteral("藏青")},
                                             {"m_chima", QStringLiteral("加大")},
                                             {"m_type", QStringLiteral("长款")},
                                             {"m_year", QStringLiteral("2026")}};

class GridElisionTest;

// A grid family: a window of it opened and run on the long rows.
struct Family {
    std::string name;
    std::function<QWidget*(GridElisionTest&)> open;
    QString sideways = {}; // a grid meant to scroll sideways: each column is seen once scrolled to
    bool boxes = true;     // its boxes are measured
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

class GridElisionTest : public testkit::TovalinTest, public ::testing::WithParamInterface<Family> {
public:
    void SetUp() override
    {
        app::registerProgramWindows();
        // A 13-character barcode: colour, size, style, year.
        fx.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}, {"chima", 3}, {"chimalen", 2},
                                {"type", 5}, {"typelen", 4}, {"year", 9}, {"yearlen", 2}});
        fx.addArticle(kBarcode, kName, QStringLiteral("1160"), QStringLiteral("1160"));
        for (const char* base : {"supplier_base", "zhuangui_base", "saler_base"})
            fx.main().run(QStringLiteral("INSERT INTO %1 (name, tele, address) VALUES (?, '020-12345678', ?)").arg(base),
                          {kParty, kParty});
    }
    void TearDown() override
    {
        tillvex_.reset();
        engine_.reset();
        shell::unloadAllWindows();
    }

    // One head of the kind dated today, its parties the long-named ones,
    // and one line of the barcode and name at 1,160, its segments filled
    // (received by `receiver` where the line names the receiving party).
    void document(const documents::DocumentKind& k, const QString& barcode = kBarcode, const QString& name = kName,
                  const QString& receiver = kParty)
    {
        // A line keeps the article's name in m_huohao.
        QHash<QString, QVariant> line{{"barcode", barcode}, {"m_huohao", name}, {"price", 1160},
                                      {"x_price", 1160},    {"amount1", 1160},  {"summoneny", 1160},
                                      {"discount", 1},      {"idname", "1"},    {"idtxt1", receiver}};
        line.insert(kSegmentTexts);
        testkit::addDocument(fx.main(), k, kParty, line);
    }
    void insert(const QString& table, const QHash<QString, QVariant>& values) { testkit::insertRow(fx.main(), table, values); }

    // The window opened as the program opens it, then held within the screen
    // (a query window opens before the rows it will find are written).
    QWidget* open(const QString& window)
    {
        QWidget* w = testkit::openWindow(window);
        w->window()->resize(w->window()->size().boundedTo(QSize(1024, 768)));
        return w;
    }
    void run(const QString& window, const char* toolbar, const char* key)
    {
        testkit::click(testkit::toolbarKey(window, QString::fromLatin1(toolbar), QString::fromLatin1(key)));
    }

    // Tillvex's record view over two sale lines of the barcode.
    QWidget* openTillvex()
    {
        db::Database& product = fx.product();
        for (int i = 0; i < 2; ++i)
            product.run(QStringLiteral("INSERT INTO Sale (Barcode, \"Date\", Name, nID, Number, Price, Discount, \"Sum\", Shop) "
                                       "VALUES (?, '2026-12-16 10:20:00', ?, '7', '1160', '1160.00', '1', '1345600.00', '0001')"),
                        {kBarcode, kName});
        QDir(fx.programFolder()).mkpath(pos::Engine::kLogFolder);
        QFile ini(QDir(fx.programFolder()).filePath(QStringLiteral("Vandrel.INI")));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[OUT]\nJRQPort1=0\nJRQPort2=0\n[DATABASE]\nProductDatabase=%1\n").arg(product.path()).toUtf8());
        ini.close();
        engine_ = std::make_unique<pos::Engine>(fx.programFolder());
        tillvex_ = std::make_unique<pos::MainFrame>(*engine_);
        tillvex_->resize(tillvex_->size().boundedTo(QSize(1024, 768)));
        tillvex_->show();
        pos::CTillvexView* view = tillvex_->view();
        view->OnQuery();
        EXPECT_TRUE(QTest::qWaitFor([view] { return !view->isQuerying(); }));
        return view;
    }

private:
    std::unique_ptr<pos::Engine> engine_;
    std::unique_ptr<pos::MainFrame> tillvex_;
};

// The grids a window shows.
QList<QTableView*> shownGrids(QWidget* w)
{
    QList<QTableView*> out;
    for (QTableView* g : w->findChildren<QTableView*>())
        if (g->isVisible()) out << g;
    return out;
}

// A shown figure: an amount, a price, a quantity with its thousands, a rate.
bool isFigure(const QString& text)
{
    static const QRegularExpression figure(QStringLiteral("^-?￥?-?[0-9,]*[0-9](\\.[0-9]+)?%?$"));
    return figure.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[,.￥%]")));
}

// The texts of a grid's cells that are cut short, that are figures standing
// left, and whether the long barcode or the amount stands in one of them.
struct GridFaults {
    QString elided;
    QStringList leftFigures;
    bool rows = false;
};

GridFaults faultsOf(const QTableView* g, testkit::Sight sight)
{
    GridFaults out{testkit::describe(testkit::elidedInGrid(g, sight)), {}, false};
    const QAbstractItemModel* m = g->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QModelIndex i = m->index(r, c);
            const QString text = i.data().toString();
            out.rows = out.rows || text == kBarcode || text == kMoney;
            if (isFigure(text) && !(i.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight))
                out.leftFigures << text;
        }
    return out;
}

const documents::DocumentKind& purchases()
{
    return *queries::findLineQueryMember(QStringLiteral("company_in_barcode"))->source->kind;
}

// Every document window, its line of the barcode and name its lines show
// whole (the head list beside them takes the rest of the width and scrolls
// sideways), and one window of each other family. A query window is opened
// before the rows it finds are written, as a user opens it and then runs it.
std::vector<Family> families()
{
    using T = GridElisionTest;
    std::vector<Family> out;
    for (documents::MemberOf member : documents::documentMembers())
        out.push_back({"document_" + member().window.toStdString(),
                       [member](T& t) {
                           t.document(member());
                           return t.open(member().window);
                       },
                       member().controls.headGrid});
    const std::vector<Family> others{
        {"line_query", [](T& t) {
             QWidget* w = t.open("company_in_barcode");
             t.document(purchases());
             t.run("company_in_barcode", "Toolbar2", "sql");
             return w;
         }},
        {"multi_barcode_query", [](T& t) {
             QWidget* w = t.open("company_in_barcodes");
             t.document(purchases());
             testkit::set(testkit::control("company_in_barcodes", "barcodecom"), kBarcode);
             testkit::click(testkit::control("company_in_barcodes", "cmdNext"));
             t.run("company_in_barcodes", "Toolbar2", "sql");
             return w;
         }},
        {"ranking", [](T& t) {
             QWidget* w = t.open("company_sort");
             t.document(purchases());
             t.run("company_sort", "Toolbar2", "sql");
             return w;
         }},
        {"stock_window", [](T& t) {
             QWidget* w = t.open("company_kc_form");
             t.insert("company_kc_body",
                      {{"barcode", kBarcode}, {"m_huohao", kName}, {"amount1", 1160}, {"price", 1160}, {"summoneny", 1160}});
             t.run("company_kc_form", "toolbar", "ok");
             return w;
         }},
        {"statement", [](T& t) {
             QWidget* w = t.open("company_ysk_cwquery");
             t.insert("cycg_head", {{"table1", "GSJH00001"}, {"flag", "是"}});
             t.insert("company_in_cwtable", {{"no1", "1"}, {"Name", "1"}, {"\"table\"", "GSJH00001"}, {"moneny", 1160},
                                             {"y_moneny", 1160}, {"date", shell::today().toString(Qt::ISODate)}});
             t.run("company_ysk_cwquery", "Toolbar2", "sql");
             return w;
         }},
        {"price_list", [](T& t) { return t.open("Barcode_Price"); }},
        {"hang_tag_list", [](T& t) { return t.open("PrintForm"); }},
        {"tillvex_record_grid", [](T& t) { return t.openTillvex(); }},
    };
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

TEST_P(GridElisionTest, ShowsItsTextsWholeAndItsFiguresToTheRight)
{
    QWidget* w = GetParam().open(*this);
    testkit::settle();
    const QList<QTableView*> grids = shownGrids(w);
    ASSERT_FALSE(grids.isEmpty());
    bool rows = false;
    for (QTableView* g : grids) {
        SCOPED_TRACE(g->objectName().toStdString());
        const GridFaults faults = faultsOf(g, g->objectName() == GetParam().sideways ? testkit::Sight::ScrolledTo
                                                                                      : testkit::Sight::AsItStands);
        EXPECT_TRUE(faults.elided.isEmpty()) << faults.elided.toStdString();
        EXPECT_TRUE(faults.leftFigures.isEmpty()) << faults.leftFigures.join(u' ').toStdString();
        EXPECT_FALSE(g->horizontalHeader()->stretchLastSection());
        rows = rows || faults.rows;
    }
    EXPECT_TRUE(rows) << "the rows are not shown";
    EXPECT_EQ(testkit::describe(testkit::elidedCaptions(w->window())).toStdString(), "");
    if (GetParam().boxes) {
        EXPECT_EQ(testkit::describe(testkit::elidedBoxes(w->window())).toStdString(), "");
    }
    // TOVALIN_SHOTS=DIR keeps each family's picture, rows and all, to be looked at.
    if (const QString dir = qEnvironmentVariable("TOVALIN_SHOTS"); !dir.isEmpty())
        w->window()->grab().save(dir + u'/' + QString::fromStdString(GetParam().name) + QStringLiteral(".png"));
}

// A grid over a chunked model fits its columns again at every refill, from
// the rows read so far: a long text beyond the first chunk is not read for
// it, the one a refill brings in is shown whole.
TEST(GridColumns, FollowEveryRefillFromTheRowsReadSoFar)
{
    testkit::Fixture fx;
    db::Database& db = fx.main();
    db.exec(QStringLiteral("CREATE TABLE fit_rows (barcode TEXT, amount REAL)"));
    for (int i = 0; i < 600; ++i)
        db.run(QStringLiteral("INSERT INTO fit_rows VALUES (?, ?)"), {i == 500 ? kBarcode + kBarcode : QStringLiteral("A1"), 5});
    db.run(QStringLiteral("INSERT INTO fit_rows VALUES (?, 1160)"), {kBarcode});
    db::QueryModel model(db);
    model.setFormatter(shell::cellFormatter({CellFormat::Text, CellFormat::Money}));
    QWidget window;
    QTableView* grid = shell::makeGridView(QStringLiteral("DBGrid1"), &model, &window);
    window.resize(900, 400);
    grid->resize(900, 400);
    window.show();
    const QStringList columns{QStringLiteral("barcode"), QStringLiteral("amount")}, captions{QStringLiteral("条码"), QStringLiteral("金额")};

    model.setQuery(columns, captions, QStringLiteral("fit_rows WHERE amount < 100"), {}, QStringLiteral("rowid"));
    testkit::settle();
    EXPECT_EQ(model.rowCount(), db::QueryModel::kChunk);
    const int shortWidth = grid->columnWidth(0);
    EXPECT_LT(shortWidth, testkit::textWidth(grid->font(), kBarcode));

    model.setQuery(columns, captions, QStringLiteral("fit_rows WHERE amount > ?"), {100}, QStringLiteral("rowid"));
    EXPECT_EQ(testkit::describe(testkit::elidedInGrid(grid)).toStdString(), "");
    EXPECT_GT(grid->columnWidth(0), shortWidth);
    EXPECT_FALSE(grid->horizontalHeader()->stretchLastSection());
}

// The texts of a grid's first row in the columns it shows, in their order.
QStringList firstRowShown(const QTableView* g)
{
    QStringList out;
    const QHeaderView* head = g->horizontalHeader();
    for (int v = 0; v < head->count(); ++v)
        if (const int c = head->logicalIndex(v); !g->isColumnHidden(c)) out << g->model()->index(0, c).data().toString();
    return out;
}

// At 1,024 x 768 every document window shows every column of its lines
// whole, without scrolling: a 13-character barcode, its four segments, a
// 7-character name, a counter's name and amounts of 1,160.
TEST_F(GridElisionTest, ADocumentWindowShowsItsLinesWholeAt1024)
{
    for (documents::MemberOf member : documents::documentMembers()) {
        const documents::DocumentFormMember& m = member();
        SCOPED_TRACE(m.window.toStdString());
        document(m, kBarcode, kName, QStringLiteral("东门店"));
        QWidget* w = open(m.window);
        testkit::settle();
        auto* lines = w->findChild<QTableView*>(m.controls.lineGrid);
        ASSERT_TRUE(lines);
        const QStringList shown = firstRowShown(lines);
        for (const QString& text : QStringList{kBarcode, kName} + QVariant(kSegmentTexts.values()).toStringList())
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not in " << shown.join(u'|').toStdString();
        EXPECT_EQ(testkit::describe(testkit::elidedInGrid(lines)).toStdString(), "");
        EXPECT_EQ(lines->horizontalScrollBar()->maximum(), 0);
        testkit::closeWindow(m.window);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, GridElisionTest, ::testing::ValuesIn(families()),
                         [](const ::testing::TestParamInfo<Family>& info) { return info.param.name; });

} // namespace
