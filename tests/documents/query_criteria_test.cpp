// Every member's combined query run as a user runs it: one set of heads
// and lines is written into each member's tables, the criteria are typed
// into the query window's boxes, and each run's work rows, grid, totals,
// message, party panel and print are read back. One table of cases over
// every member: the members differ in their boxes, stamps, rounding,
// barcode match, messages, panels and print slots, and the transfers, whose
// heads keep party names, match a party as typed.
#include "documents/documentwindows.h"
#include "documents/layouts.h"
#include "documents/members.h"
#include "platform/db/database.h"
#include "platform/report/control.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/windows.h"

#include <QMap>
#include <cmath>
#include <functional>

using namespace documents;

namespace {

// The parties 1 to 3 of every party table.
const char* const kParties[] = {"东区一柜", "西区二柜", "南_店"};

// The heads, numbered after the member's prefix; party 0 is none. The
// transfers' heads keep the sender's and the receiver's names.
const struct {
    const char* number;
    const char* date;
    int party, party1;
    const char* flag;
} kHeads[] = {
    {"00001", "2026-03-01", 1, 3, nullptr},
    {"00002", "2026-03-05", 2, 3, "是"},
    {"00002_1", "2026-03-05", 2, 3, "冲"}, // the reversal of 00002
    {"00004", "2026-03-10", 3, 1, nullptr},
    {"00005", "", 0, 0, nullptr},
};

// The lines by the token the cases name them with. The two half cents make
// ￥0.26 where each line is rounded, ￥0.25 where the money is summed.
const struct {
    const char* token;
    int head; // from 1
    const char *barcode, *colour, *size, *name;
    double price, qty;
} kLines[] = {
    {"a1", 1, "A001", "红", "L", "外套", 10, 2},   {"a11", 1, "A0011", "蓝", "M", "长裤", 5, 1},
    {"a2", 2, "A002", "红", "L", "外套", 10, 3},   {"a2r", 3, "A002", "红", "L", "外套", 10, -3},
    {"c4", 4, "C003", "", "", "外套", 0.125, 1}, {"d4", 4, "D004", "", "", "外套", 0.125, 1},
    {"e5", 5, "E005", "", "", "", 4, 1},
};

// What each copied line carries of its head's party.
enum class Stamp { Name, Id, None };

// The report_head slots of a print and the criterion each carries.
enum class Field { Number, Colour, From, To, Size, Name, Party, Barcode, Posted, Party1, Empty };
using Slots = QList<QPair<const char*, Field>>;
const Slots kPrintSlots{{"table1", Field::Number},  {"Company_in", Field::Colour}, {"Tel_in", Field::From},
                        {"Fax_in", Field::To},      {"Address_in", Field::Size},  {"Company_out", Field::Name},
                        {"Tel_out", Field::Party},  {"fax_out", Field::Barcode},  {"address_out", Field::Posted}};
// The returns print their dates in backdate/backto, the purchase dates empty.
const Slots kReturnSlots{{"table1", Field::Number},    {"Company_in", Field::Colour}, {"Tel_in", Field::Empty},
                         {"Fax_in", Field::Empty},     {"Address_in", Field::Size},   {"Company_out", Field::Name},
                         {"Tel_out", Field::Party},    {"fax_out", Field::Barcode},   {"address_out", Field::Posted},
                         {"backdate", Field::From},    {"backto", Field::To}};
// The transfers print the receiver in backdate.
const Slots kTransferSlots{{"table1", Field::Number},   {"Company_in", Field::Colour}, {"Address_in", Field::Size},
                           {"Company_out", Field::Name}, {"fax_out", Field::Barcode},  {"Tel_out", Field::Party},
                           {"backdate", Field::Party1},  {"Tel_in", Field::From},     {"Fax_in", Field::To},
                           {"address_out", Field::Posted}};

const QStringList kCounterPanel{"zhuanguiidtxt", "zhuanguinametxt", "zhuanguiteletxt", "zhuanguiaddrtxt"};
const QStringList kSupplierPanel{"supplieridtxt", "suppliernametxt", "supplierteletxt", "supplieraddrtxt"};
const QStringList kDistributorPanel{"saleridtxt", "salernametxt", "salerteletxt", "saleraddrtxt"};
// The transfers show the receiver's name beside the sender.
const QStringList kTransferPanel = kCounterPanel + QStringList{"zhuanguiidtxt1"};

// A member's combined query as its window shows it.
struct QueryMember {
    const char* window;
    const char* title;
    const char* workTable;
    QStringList workColumns;
    const char* dateStamp;
    const char* partyStamp; // "" = none
    Stamp stamp;
    const char *fromBox, *toBox, *partyBox;
    bool roundsEachLine; // each line's money counts rounded to cents
    bool wholeBarcode;   // the barcode is matched whole, not as a leading part
    const char* noHead;  // the message of a run that finds no head
    bool endsWithLines;  // "查询结束！" also after a run that found lines
    QStringList panel;   // the party panel's boxes; empty = none
    const char* report;  // "" = the member does not print
    Slots printSlots;
};

const char* const kNoRecord = "没有查询记录！";

// By the member's document window.
const QMap<QString, QueryMember>& queryMembers()
{
    using namespace layout;
    const QStringList purchase = kPurchaseLine + QStringList{"rkdate", "supplier_name"};
    const QStringList work = kSalesLine + QStringList{"buydate"};
    // window, title, work table and its columns, stamps;
    // date and party boxes, rounding, barcode, messages; panel and print.
    static const QMap<QString, QueryMember> members{
        {"cycg_input_form",
         {"query_form", "公司进货记录查询", "cg_query", purchase, "rkdate", "supplier_name", Stamp::Name, //
          "datecom", "tocom", "namecom", false, false, kNoRecord, true, {}, "sql.rpt", kPrintSlots}},
        {"zhuangui_form",
         {"zhuangui_query", "专柜进货记录查询", "query_zhuangui", kDeliveryQuery, "buydate", "zhuangui_id", Stamp::Id,
          "datecom", "tocom", "idcom", true, false, kNoRecord, false, kCounterPanel, "sql.rpt", kPrintSlots}},
        {"saler_form",
         {"sale_query", "经销商进货记录查询", "query_saler", kDistributorDeliveryQuery, "buydate", "saler_id", Stamp::Id,
          "datecom", "tocom", "idcom", true, false, kNoRecord, false, kCounterPanel, "", {}}},
        {"zhuanguisaler",
         {"zhuanguisalerquery", "专柜销售查询", "query_zhuangui_sale", kCounterSalesQuery, "buydate", "zhuangui_id",
          Stamp::Id, "datecom", "tocom", "idcom", true, false, kNoRecord, false, kCounterPanel, "sql_sale.rpt",
          kPrintSlots}},
        {"saler_saleform",
         {"quersaler_saleform", "经销商销售查询", "query_saler_sale", kDistributorSalesQuery, "buydate", "saler_id",
          Stamp::Id, "datecom", "tocom", "idcom", true, false, kNoRecord, false, kCounterPanel, "sql_sale.rpt",
          kPrintSlots}},
        {"worker_form",
         {"work_query", "员购查询", "query_work", work, "buydate", "", Stamp::None, //
          "datecom", "tocom", "", true, true, kNoRecord, true, {}, "sql_sale.rpt", kPrintSlots}},
        {"company_back_form",
         {"company_query_form", "公司退货查询", "query_company_back", kCompanyReturnQuery, "backdate", "idname",
          Stamp::Name, "backdatecom", "backtocombo", "idcom", false, false, "没有查询条件的记录！", true, kSupplierPanel,
          "sql_back.rpt", kReturnSlots}},
        {"zhuangui_back_form",
         {"zhuangui_back_query_form", "专柜退货查询", "query_zhuangui_back", kCompanyReturnQuery, "backdate", "idname",
          Stamp::Id, "backdatecom", "backtocom", "idcom", true, false, kNoRecord, false, kCounterPanel, "sql_back.rpt",
          kReturnSlots}},
        {"supplier_back_form",
         {"saler_back_query_form", "经销商退货查询", "query_saler_back", kCompanyReturnQuery, "backdate", "idname",
          Stamp::Id, "backdatecom", "backtocombo", "idcom", true, false, kNoRecord, false, kDistributorPanel,
          "sql_back.rpt", kReturnSlots}},
        {"zhuangui_diaohuo",
         {"zhuangui_diaohuo_query", "专柜调货查询", "query_zhuangui_diaohuo", kTransferQuery, "dhdate", "", Stamp::None,
          "datecom", "tocom", "idcom", true, false, "没有查询的记录！", false, kTransferPanel, "sql_diaohuo.rpt",
          kTransferSlots}},
        {"saler_diaohuo",
         {"saler_diaohuo_query", "经销商调货查询", "query_saler_diaohuo", kTransferQuery, "dhdate", "", Stamp::None,
          "datecom", "tocom", "idcom", true, false, kNoRecord, false, kTransferPanel, "sql_diaohuo.rpt",
          kTransferSlots}},
    };
    return members;
}

// The party rows a case runs with.
enum class Parties { All, OnlySecond, None };

// The criteria as typed into the boxes; the number after the prefix.
struct Typed {
    QString number{}, barcode{}, colour{}, size{}, name{}, from{}, to{}, posted = QStringLiteral("全部"), party{}, party1{};
    Parties parties = Parties::All;
};

// A case's lines by token, in the work table's order (barcode, quantity):
// "" = heads found but no line, "-" = no head found, nullptr = the member
// has no such criterion. By the member's party: kept as an id, kept as a
// name (the transfers), none; `whole` where the barcode is matched whole.
struct Case {
    const char* what;
    Typed typed;
    const char *ids, *names, *noParty;
    const char* whole = nullptr;
};

const char* const kAll = "a1 a11 a2r a2 c4 d4 e5";
const char* const kUnposted = "a1 a11 c4 d4 e5";

const Case kCases[] = {
    {"blank and 全部", {}, kAll, kAll, kAll},
    {"已记帐 takes 冲 too", {.posted = "已记帐"}, "a2r a2", "a2r a2", "a2r a2"},
    {"未记帐", {.posted = "未记帐"}, kUnposted, kUnposted, kUnposted},
    {"blank state: unposted", {.posted = ""}, kUnposted, kUnposted, kUnposted},
    {"any other state text: unposted", {.posted = "随便"}, kUnposted, kUnposted, kUnposted},
    {"from-date inclusive", {.from = "2026-03-05"}, "a2r a2 c4 d4", "a2r a2 c4 d4", "a2r a2 c4 d4"},
    {"to-date inclusive, a head without a date too", {.to = "2026-03-05"}, "a1 a11 a2r a2 e5", "a1 a11 a2r a2 e5",
     "a1 a11 a2r a2 e5"},
    {"one-day range", {.from = "2026-03-05", .to = "2026-03-05"}, "a2r a2", "a2r a2", "a2r a2"},
    {"range", {.from = "2026-03-01", .to = "2026-03-04"}, "a1 a11", "a1 a11", "a1 a11"},
    {"from after to", {.from = "2026-03-06", .to = "2026-03-05"}, "-", "-", "-"},
    {"date without leading zeros", {.from = "2026-3-5", .to = "2026-3-5"}, "-", "-", "-"},
    {"barcode leading part, trimmed", {.barcode = " A00 "}, "a1 a11 a2r a2", "a1 a11 a2r a2", "a1 a11 a2r a2", ""},
    {"a whole barcode leads a longer one", {.barcode = "A001"}, "a1 a11", "a1 a11", "a1 a11", "a1"},
    {"barcode inside, not leading", {.barcode = "00"}, "", "", ""},
    {"barcode % is literal", {.barcode = "%"}, "", "", ""},
    {"heads without matching lines", {.barcode = "Z"}, "", "", ""},
    {"colour equals", {.colour = "红"}, "a1 a2r a2", "a1 a2r a2", "a1 a2r a2"},
    {"size equals", {.size = "L"}, "a1 a2r a2", "a1 a2r a2", "a1 a2r a2"},
    {"name equals", {.name = "外套"}, "a1 a2r a2 c4 d4", "a1 a2r a2 c4 d4", "a1 a2r a2 c4 d4"},
    {"part of a name: nothing", {.name = "外"}, "", "", ""},
    {"number equals", {.number = "00004"}, "c4 d4", "c4 d4", "c4 d4"},
    {"the reversal's number", {.number = "00002_1"}, "a2r", "a2r", "a2r"},
    {"no such number", {.number = "99999"}, "-", "-", "-"},
    {"party in one name", {.party = "东区"}, "a1 a11", "-", nullptr},
    {"party's whole name", {.party = "东区一柜"}, "a1 a11", "a1 a11", nullptr},
    {"party in two names: dropped", {.party = "区"}, kAll, "-", nullptr},
    {"party in two names, blank state", {.posted = "", .party = "区"}, kUnposted, "-", nullptr},
    {"party in no name", {.party = "北"}, "-", "-", nullptr},
    {"party _ is literal", {.party = "_"}, "c4 d4", "-", nullptr},
    {"party quote is literal", {.party = "东区'"}, "-", "-", nullptr},
    {"one party left: a blank box means it", {.parties = Parties::OnlySecond}, "a2r a2", kAll, nullptr},
    {"no party at all", {.parties = Parties::None}, "-", kAll, nullptr},
    {"receiver", {.party1 = "南_店"}, nullptr, "a1 a11 a2r a2", nullptr},
    {"sender and receiver", {.party = "西区二柜", .party1 = "南_店"}, nullptr, "a2r a2", nullptr},
    {"receiver in no name", {.party1 = "东区"}, nullptr, "-", nullptr},
};

class QueryCriteriaTest : public testkit::TovalinTest {
protected:
    void SetUp() override { registerDocumentWindows(); }
    void TearDown() override { shell::unloadAllWindows(); }

    void setParties(const Party& p, Parties which)
    {
        fx.main().run(QStringLiteral("DELETE FROM %1").arg(p.table));
        for (int id = 1; id <= 3; ++id)
            if (which == Parties::All || (which == Parties::OnlySecond && id == 2))
                fx.main().run(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(p.table, p.key, p.name),
                              {id, QString::fromUtf8(kParties[id - 1])});
    }

    // A party of a head as the member keeps it there and on its lines.
    static QString partyId(int party) { return party ? QString::number(party) : QString(); }
    static QString partyName(int party) { return party ? QString::fromUtf8(kParties[party - 1]) : QString(); }
    static QString headParty(const Party& p, int party) { return p.headHoldsName ? partyName(party) : partyId(party); }

    void writeDocuments(const DocumentFormMember& m)
    {
        QList<const Party*> roles;
        for (const Party* p : {&m.party, &m.party1})
            if (p->present()) roles << p;
        for (int h = 0; h < int(std::size(kHeads)); ++h) {
            QStringList cols{"no1", "table1", m.dateColumn, "flag"};
            QVariantList args{h + 1, m.prefix + kHeads[h].number, kHeads[h].date,
                              kHeads[h].flag ? QVariant(QString::fromUtf8(kHeads[h].flag)) : QVariant()};
            for (int r = 0; r < roles.size(); ++r)
                cols << roles[r]->headColumn, args << headParty(*roles[r], r == 0 ? kHeads[h].party : kHeads[h].party1);
            insert(m.headTable, cols, args);
        }
        for (const auto& l : kLines) {
            QStringList cols{"no1", "barcode", "m_sehao", "m_chima", "m_huohao", "price", "amount1", "summoneny"};
            QVariantList args{QString::number(l.head), l.barcode, QString::fromUtf8(l.colour), l.size,
                              QString::fromUtf8(l.name), l.price, l.qty, l.price * l.qty};
            // Where a line keeps a charged price beside the list price, it is
            // lower; the print shows the list price.
            if (m.lineColumns.contains("x_price")) cols << "x_price", args << l.price * 0.8;
            if (m.lineColumns.contains("discount")) cols << "discount", args << 0.8;
            // A line's own party column, which a stamp may replace.
            const auto& head = kHeads[l.head - 1];
            for (int r = 0; r < roles.size(); ++r) {
                const int party = r == 0 ? head.party : head.party1;
                cols << roles[r]->lineColumn, args << (roles[r]->headHoldsName ? partyId(party) : QStringLiteral("9"));
                if (!roles[r]->lineName.isEmpty()) cols << roles[r]->lineName, args << partyName(party);
            }
            insert(m.lineTable, cols, args);
        }
    }
    void insert(const QString& table, const QStringList& cols, const QVariantList& args)
    {
        fx.main().run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, cols.join(u','), QStringList(cols.size(), QStringLiteral("?")).join(u',')),
                      args);
    }

    // The work table as "barcode date party quantity" rows.
    QStringList work(const QueryMember& q)
    {
        QStringList out;
        const QString party = *q.partyStamp ? QString::fromLatin1(q.partyStamp) : QStringLiteral("''");
        for (const auto& r : fx.main().rows(QStringLiteral("SELECT barcode, %1, %2, amount1 FROM %3 ORDER BY barcode, amount1")
                                                .arg(q.dateStamp, party, q.workTable)))
            out << QStringLiteral("%1 %2 %3 %4").arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString());
        return out;
    }
    // The same rows as the lines named by `tokens` give them.
    static QStringList expectedWork(const QueryMember& q, const QStringList& tokens)
    {
        QStringList out;
        for (const QString& t : tokens)
            for (const auto& l : kLines) {
                if (t != QLatin1String(l.token)) continue;
                const auto& h = kHeads[l.head - 1];
                const QString party = q.stamp == Stamp::Name ? partyName(h.party)
                                      : q.stamp == Stamp::Id ? partyId(h.party)
                                                             : QString();
                out << QStringLiteral("%1 %2 %3 %4").arg(l.barcode, h.date, party, QString::number(l.qty));
            }
        return out;
    }
    // The totals the window shows for those lines: "quantity/money".
    static QString expectedTotals(const QueryMember& q, const QStringList& tokens)
    {
        double quantity = 0, money = 0;
        for (const QString& t : tokens)
            for (const auto& l : kLines)
                if (t == QLatin1String(l.token)) {
                    quantity += l.qty;
                    money += q.roundsEachLine ? std::round(l.price * l.qty * 100) / 100 : l.price * l.qty;
                }
        money = std::round(money * 100) / 100;
        return QString::number(quantity) + (money < 0 ? "/-￥" : "/￥") + QString::number(std::abs(money), 'f', 2);
    }

    // Writes each member's documents and parties, opens its query window,
    // checks it and closes it again.
    void forEachMember(const std::function<void(const DocumentFormMember&, const QueryMember&)>& check)
    {
        ASSERT_EQ(queryMembers().size(), documentMembers().size());
        for (MemberOf member : documentMembers()) {
            const DocumentFormMember& m = member();
            SCOPED_TRACE(m.window.toStdString());
            ASSERT_TRUE(queryMembers().contains(m.window));
            writeDocuments(m);
            if (m.party.present()) setParties(m.party, Parties::All);
            const QueryMember q = queryMembers().value(m.window);
            ASSERT_TRUE(testkit::openWindow(q.window));
            check(m, q);
            shell::unloadAllWindows();
        }
    }

    // Types `text` into a box of the open window unless it holds it already.
    static void type(const QString& window, const QString& box, const QString& text)
    {
        QObject* c = testkit::control(window, box);
        if (testkit::text(c) != text) testkit::set(c, text);
    }
    // The criteria into the member's boxes, each box of it.
    static void typeCriteria(const DocumentFormMember& m, const QueryMember& q, const Typed& t)
    {
        const QString w = q.window;
        type(w, "nocom", t.number.isEmpty() ? QString() : m.prefix + t.number);
        type(w, "barcodecom", t.barcode);
        type(w, "sehaocom", t.colour);
        type(w, "chimacom", t.size);
        type(w, "Huohaocom", t.name);
        type(w, q.fromBox, t.from);
        type(w, q.toBox, t.to);
        type(w, "jizhangtxt", t.posted);
        if (*q.partyBox) type(w, q.partyBox, t.party);
        if (m.party1.present()) type(w, "idcom1", t.party1);
    }
    // Clicks a key of the window's toolbar; the messages it showed.
    QString click(const QueryMember& q, const char* key)
    {
        const qsizetype before = fx.messages().texts().size();
        testkit::click(testkit::toolbarKey(q.window, "Toolbar2", key));
        return fx.messages().texts().mid(before).join(u'|');
    }
    static QString totals(const QueryMember& q)
    {
        return testkit::text(testkit::control(q.window, "amountlab")) + u'/' +
               testkit::text(testkit::control(q.window, "MonenyLab"));
    }
};

// Each case in each member's window: the work rows with their stamps, the
// grid, the totals and the message of the run.
TEST_F(QueryCriteriaTest, EveryCaseInEveryMembersWindow)
{
    forEachMember([this](const DocumentFormMember& m, const QueryMember& q) {
        const QString w = q.window;
        for (const Case& c : kCases) {
            const char* expected = !m.party.present() ? c.noParty : m.party.headHoldsName ? c.names : c.ids;
            if (q.wholeBarcode && c.whole) expected = c.whole;
            if (!expected) continue;
            SCOPED_TRACE(c.what);
            if (m.party.present()) setParties(m.party, c.typed.parties);
            typeCriteria(m, q, c.typed);
            const QString messages = click(q, "sql");
            const bool found = QLatin1String(expected) != "-";
            const QStringList tokens = found ? QString::fromLatin1(expected).split(u' ', Qt::SkipEmptyParts) : QStringList();
            EXPECT_EQ(work(q).join(" | ").toStdString(), expectedWork(q, tokens).join(" | ").toStdString());
            EXPECT_EQ(testkit::gridRows(testkit::control(w, "DBGrid1")), tokens.size());
            EXPECT_EQ(totals(q).toStdString(), expectedTotals(q, tokens).toStdString());
            const QString message = !found                           ? QString::fromUtf8(q.noHead)
                                    : tokens.isEmpty() || q.endsWithLines ? QStringLiteral("查询结束！")
                                                                          : QString();
            EXPECT_EQ(messages.toStdString(), message.toStdString());
        }
    });
}

// A run copies each line column for column, a party stamp replacing the
// line's own column where it names one, into a work table that holds the
// line columns and then the stamps.
TEST_F(QueryCriteriaTest, WorkTablesHoldTheLinesColumnForColumn)
{
    forEachMember([this](const DocumentFormMember& m, const QueryMember& q) {
        EXPECT_EQ(fx.main().columns(q.workTable), q.workColumns);
        testkit::set(testkit::control(q.window, "jizhangtxt"), "全部");
        testkit::click(testkit::toolbarKey(q.window, "Toolbar2", "sql"));
        QStringList copied = m.lineColumns;
        copied.removeAll(q.partyStamp);
        const QString select = QStringLiteral("SELECT %1 FROM %2 ORDER BY barcode, amount1").arg(copied.join(u','));
        EXPECT_EQ(fx.main().rows(select.arg(q.workTable)), fx.main().rows(select.arg(m.lineTable)));
    });
}

// The party panel shows the party of the current line: the first line's
// after a run, another's when its row is chosen, nothing after a run
// without lines or without heads.
TEST_F(QueryCriteriaTest, PanelShowsTheCurrentLinesParty)
{
    forEachMember([this](const DocumentFormMember& m, const QueryMember& q) {
        if (q.panel.isEmpty()) {
            EXPECT_EQ(testkit::window(q.window)->findChild<QWidget*>("party_panel"), nullptr);
            return;
        }
        for (int id = 1; id <= 3; ++id)
            fx.main().run(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE %4 = ?")
                              .arg(m.party.table, m.party.tel, m.party.address, m.party.key),
                          {QStringLiteral("021-%1").arg(id), QStringLiteral("%1号街").arg(id), id});
        const auto panel = [&] {
            QStringList out;
            for (const QString& box : q.panel) out << testkit::text(testkit::control(q.window, box));
            return out.join(u'/').toStdString();
        };
        // The receiver, where the panel shows one, is 南_店 on the lines below.
        const QString receiver = q.panel.size() > 4 ? QStringLiteral("/南_店") : QString();
        const QString none = QString(q.panel.size() - 1, u'/');
        const struct {
            const char* what;
            Typed typed;
            int row; // from 1; 0 = as the run leaves it
            QString shown;
        } steps[] = {
            {"the first line", {}, 0, "1/东区一柜/021-1/1号街" + receiver},
            {"the reversal's line chosen", {}, 3, "2/西区二柜/021-2/2号街" + receiver},
            {"heads without lines", {.barcode = "Z"}, 0, none},
            {"no head", {.number = "99999"}, 0, none},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            typeCriteria(m, q, step.typed);
            click(q, "sql");
            if (step.row) testkit::selectRow(testkit::control(q.window, "DBGrid1"), step.row);
            EXPECT_EQ(panel(), step.shown.toStdString());
        }
    });
}

// The print shows the lines and the criteria of the last run that found
// heads, in the member's slots, however the boxes changed since; with no
// line in the grid there is nothing to print.
TEST_F(QueryCriteriaTest, PrintCarriesTheLastRunsCriteria)
{
    forEachMember([this](const DocumentFormMember& m, const QueryMember& q) {
        EXPECT_EQ(testkit::window(q.window)->windowTitle().toStdString(), q.title);
        EXPECT_EQ(totals(q), "0/￥0.00");
        if (!*q.report) {
            EXPECT_FALSE(testkit::isShown(testkit::toolbarKey(q.window, "Toolbar2", "print")));
            return;
        }
        EXPECT_EQ(click(q, "print"), "没有可打印的单！");
        fx.main().run("DELETE FROM report_head"); // what the member before printed
        // The party as typed: a part of its name where the heads keep ids.
        const Typed typed{.number = "00002", .barcode = "A002", .colour = "红", .size = "L", .name = "外套",
                          .from = "2026-03-01", .to = "2026-03-05", .posted = "已记帐",
                          .party = m.party.headHoldsName ? "西区二柜" : "西区", .party1 = "南_店"};
        typeCriteria(m, q, typed);
        click(q, "sql");
        // The slots as "value|value|...", Num and Moneny last.
        const auto printed = [&] {
            QStringList cells;
            for (const auto& [slot, field] : q.printSlots) cells << QStringLiteral("COALESCE(%1, '')").arg(slot);
            cells << "Num" << "Moneny";
            return fx.main().value("SELECT " + cells.join(" || '|' || ") + " FROM report_head").toString().toStdString();
        };
        const QString party = *q.partyBox ? typed.party : QString();
        const QString byField[] = {m.prefix + typed.number, typed.colour, typed.from, typed.to, typed.size,
                                   typed.name, party, typed.barcode, typed.posted, typed.party1, QString()};
        QStringList expected;
        for (const auto& [slot, field] : q.printSlots) expected << byField[int(field)];
        expected << "3" << "￥30.00";
        report::clearLastReport();
        click(q, "print");
        EXPECT_EQ(printed(), expected.join(u'|').toStdString());
        EXPECT_EQ(fx.main().rows("SELECT barcode, m_huohao, price, amount1, summoneny FROM report_body"),
                  (std::vector<QVariantList>{{"A002", "外套", 10.0, 3.0, 30.0}}));
        EXPECT_TRUE(report::lastReport().reportFile.endsWith(q.report)) << report::lastReport().reportFile.toStdString();
        EXPECT_TRUE(report::lastReport().text.contains("A002"));

        // 清空 empties the criteria, keeps the state chosen, the result and
        // its totals; the print still shows the run's criteria.
        click(q, "null");
        QStringList boxes{"nocom", "barcodecom", "sehaocom", "chimacom", "Huohaocom", q.fromBox, q.toBox};
        if (*q.partyBox) boxes << q.partyBox;
        if (m.party1.present()) boxes << "idcom1";
        for (const QString& box : boxes)
            EXPECT_EQ(testkit::text(testkit::control(q.window, box)), "") << box.toStdString();
        EXPECT_EQ(testkit::text(testkit::control(q.window, "jizhangtxt")), "已记帐");
        EXPECT_EQ(testkit::gridRows(testkit::control(q.window, "DBGrid1")), 1);
        EXPECT_EQ(totals(q), "3/￥30.00");
        fx.main().run("DELETE FROM report_head");
        click(q, "print");
        EXPECT_EQ(printed(), expected.join(u'|').toStdString());

        typeCriteria(m, q, {.number = "99999"});
        click(q, "sql");
        EXPECT_EQ(click(q, "print"), "没有可打印的单！");
    });
}

} // namespace
