// Text that reaches a document window by the routes besides the keys: a
// party named through an input method or a paste is chosen as the list
// chooses it, or removed from the box; full-width digits in the barcode,
// price and quantity boxes are the digits they are.
#include "app/programwindows.h"
#include "documents/documentwindows.h"
#include "documents/members.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/input_routes.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSet>
#include <QTest>

using namespace documents;

namespace {

class EntryRoutesTest : public testkit::TovalinTest {
protected:
    void SetUp() override { registerDocumentWindows(); }
    void TearDown() override { shell::unloadAllWindows(); }

    // Parties 1 "甲" and 2 "乙" in each role's master table; the article
    // in stock (10 pieces, none pending) wherever the member's legs look,
    // for the role-0 party 1 (and 2 with bothParties).
    void world(const DocumentFormMember& k, const QString& barcode, bool bothParties = false)
    {
        for (const Party* p : {&k.party, &k.party1})
            if (p->present())
                for (const auto& [key, name] : {std::pair{1, "甲"}, std::pair{2, "乙"}})
                    fx.main().exec(QStringLiteral("INSERT OR IGNORE INTO %1 (%2, %3) VALUES (?, ?)").arg(p->table, p->key, p->name),
                                   {key, QString::fromUtf8(name)});
        fx.addArticle(barcode, QStringLiteral("外套"), QStringLiteral("100.00"), QStringLiteral("40.00"));
        QSet<QString> stocked;
        for (const StockLeg& leg : k.legs) {
            QStringList parties{leg.role == 0 ? "1" : leg.role == 1 ? "2" : ""};
            if (bothParties && leg.role == 0) parties << "2";
            for (const QString& party : parties) {
                const QString row = StockBook::stockTable(leg.book) + u'/' + party;
                if (stocked.contains(row)) continue;
                stocked << row;
                fx.main().exec(QStringLiteral("INSERT INTO %1 (no1, barcode, idname, price, amount1, summoneny) "
                                              "VALUES ('0', ?, ?, 40, 10, 400)")
                                   .arg(StockBook::stockTable(leg.book)),
                               {barcode, party});
                fx.main().exec(QStringLiteral("INSERT INTO %1 (barcode, idname, amountkc, amount1) VALUES (?, ?, 10, 0)")
                                   .arg(StockBook::counterTable(leg.book)),
                               {barcode, party});
            }
        }
    }
    QComboBox* partyBox(const DocumentFormMember& k, int role)
    {
        return qobject_cast<QComboBox*>(testkit::control(k.window, role == 0 ? k.controls.partyCombo : k.controls.party1Combo));
    }
    QLineEdit* box(const DocumentFormMember& k, const char* name)
    {
        return qobject_cast<QLineEdit*>(testkit::control(k.window, QString::fromLatin1(name)));
    }
    void newDocument(const DocumentFormMember& k)
    {
        fx.messages().answerYes();
        testkit::click(testkit::toolbarKey(k.window, "toolbar", "add"));
    }
    // The barcode looked up, three pieces confirmed.
    void enterLine(const DocumentFormMember& k, const QString& barcode)
    {
        testkit::set(box(k, "barcodetxt"), barcode);
        testkit::set(box(k, "amounttxt"), "3");
        testkit::click(testkit::toolbarKey(k.window, "Toolbar2", "ok"));
    }
    qint64 currentNo1(const DocumentFormMember& k)
    {
        return fx.main().value(QStringLiteral("SELECT MAX(no1) FROM %1").arg(k.headTable)).toLongLong();
    }
    // The head's party of each role and the parties each line carries, as
    // the database holds them.
    QStringList parties(const DocumentFormMember& k, qint64 no1)
    {
        QStringList out;
        for (const Party* p : {&k.party, &k.party1})
            if (p->present())
                out << fx.main().value(QStringLiteral("SELECT %1 FROM %2 WHERE no1 = ?").arg(p->headColumn, k.headTable), {no1}).toString();
        QStringList lineColumns;
        for (const Party* p : {&k.party, &k.party1})
            if (p->present() && !p->lineColumn.isEmpty()) lineColumns << p->lineColumn;
        for (const QVariantList& row :
             fx.main().rows(QStringLiteral("SELECT %1 FROM %2 WHERE no1 = ?").arg(lineColumns.join(','), k.lineTable), {no1})) {
            QStringList cells;
            for (const QVariant& v : row) cells << v.toString();
            out << QStringLiteral("line ") + cells.join('/');
        }
        return out;
    }
};

// Every document window whose party box takes its list only, a party named
// by each route: a known name is chosen with what a choice from the list
// stores (head and line), other text leaves the box empty and no line is
// written.
TEST_F(EntryRoutesTest, APartyNamedByAnyRouteIsChosenOrRemoved)
{
    const struct {
        const char* route;
        void (*put)(QLineEdit*, const QString&);
        const char* text; // for role 0; role 1 takes "乙" by the same route
        bool chosen;
    } routes[] = {
        {"input method, a known name", testkit::commitInputMethod, "甲", true},
        {"input method, unknown text", testkit::commitInputMethod, "丙", false},
        {"paste, a known name", testkit::pasteText, "甲", true},
    };
    int windows = 0;
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& k = member();
        if (!k.party.present() || k.partyTyped) continue;
        SCOPED_TRACE(k.window.toStdString());
        ++windows;
        const QString barcode = QStringLiteral("R%1").arg(windows);
        world(k, barcode);
        try {
            testkit::openWindow(k.window);
            // What a choice from the list stores.
            newDocument(k);
            auto item = [&](int role, const char* name) {
                QComboBox* b = partyBox(k, role);
                return b->itemText(b->findText(QString::fromUtf8(name), Qt::MatchEndsWith));
            };
            testkit::set(partyBox(k, 0), item(0, "甲"));
            if (k.party1.present()) testkit::set(partyBox(k, 1), item(1, "乙"));
            enterLine(k, barcode);
            const QStringList listChoice = parties(k, currentNo1(k));
            ASSERT_EQ(listChoice.size(), (k.party1.present() ? 2 : 1) + 1) << listChoice.join(", ").toStdString();
            fx.messages().answerYes();
            testkit::click(testkit::toolbarKey(k.window, "toolbar", "save"));

            for (const auto& r : routes) {
                SCOPED_TRACE(r.route);
                newDocument(k);
                const qint64 no1 = currentNo1(k);
                QComboBox* party = partyBox(k, 0);
                party->setFocus();
                r.put(party->lineEdit(), QString::fromUtf8(r.text));
                if (k.party1.present() && r.chosen) {
                    EXPECT_TRUE(partyBox(k, 1)->hasFocus()); // moved on as Enter does
                    r.put(partyBox(k, 1)->lineEdit(), QStringLiteral("乙"));
                }
                if (r.chosen) {
                    EXPECT_TRUE(box(k, "barcodetxt")->hasFocus());
                } else {
                    EXPECT_EQ(party->currentText(), "");
                    EXPECT_TRUE(party->hasFocus());
                }
                enterLine(k, barcode);
                const QStringList stored = parties(k, no1);
                if (r.chosen) {
                    EXPECT_EQ(stored, listChoice);
                } else {
                    EXPECT_EQ(stored.size(), k.party1.present() ? 2 : 1) << "a line without a party";
                    EXPECT_EQ(stored.value(0), "");
                }
                fx.messages().answerYes();
                testkit::click(testkit::toolbarKey(k.window, "toolbar", r.chosen ? "save" : "cancel"));
            }
        } catch (const testkit::StepError& e) {
            ADD_FAILURE() << e.what();
        }
        shell::unloadAllWindows();
    }
    EXPECT_EQ(windows, 8); // all but the employee purchase and the two below
}

// The counter return and distributor delivery windows let the clerk type in
// the party box. Leaving it, or Enter, chooses the party whose number or one
// name was typed, for the head and its lines; any other text is refused:
// the box shows the party it showed, the head and lines keep it, and Enter
// leaves the focus in the box.
TEST_F(EntryRoutesTest, TheTwoTypedPartyBoxesChooseANumberOrANameAndRefuseOtherText)
{
    const struct {
        const char* what;
        void (*put)(QLineEdit*, const QString&);
        const char* text;
        bool chosen; // party 1 "甲" chosen, else "乙" kept
    } cases[] = {
        {"a party's number typed", testkit::typeKeys, "1", true},
        {"a name committed by the input method", testkit::commitInputMethod, "甲", true},
        {"a name typed with blanks", testkit::typeKeys, " 甲 ", true},
        {"unknown text typed", testkit::typeKeys, "丙", false},
        {"a number no party has", testkit::typeKeys, "3", false},
        {"a party's item with another name", testkit::typeKeys, "1|乙", false},
    };
    QStringList windows;
    for (MemberOf member : documentMembers()) {
        const DocumentFormMember& k = member();
        if (!k.partyTyped) continue;
        SCOPED_TRACE(k.window.toStdString());
        windows << k.window;
        const QString barcode = QStringLiteral("T%1").arg(windows.size());
        world(k, barcode, true);
        testkit::openWindow(k.window);
        for (const auto& c : cases)
            for (const bool enter : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (enter ? ", Enter" : ", focus moved on"));
                // A document of party 2 with one line.
                newDocument(k);
                const qint64 no1 = currentNo1(k);
                QComboBox* party = partyBox(k, 0);
                testkit::set(party, party->itemText(party->findText("2|乙")));
                enterLine(k, barcode);
                ASSERT_EQ(parties(k, no1), (QStringList{"2", "line 2"}));

                party->setFocus();
                party->lineEdit()->selectAll();
                c.put(party->lineEdit(), QString::fromUtf8(c.text));
                if (enter) QTest::keyClick(party, Qt::Key_Return);
                else box(k, "amounttxt")->setFocus();
                EXPECT_EQ(party->currentText().toStdString(), c.chosen ? "甲" : "乙");
                EXPECT_EQ(parties(k, no1).join(", ").toStdString(), c.chosen ? "1, line 1" : "2, line 2");
                EXPECT_EQ(party->hasFocus(), enter && !c.chosen);
                // Confirming another line writes it under the head's party.
                enterLine(k, barcode);
                EXPECT_EQ(fx.main().value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE no1 = ? AND idname = ?")
                                              .arg(k.lineTable),
                                          {no1, c.chosen ? "1" : "2"})
                              .toInt(),
                          1);
                EXPECT_EQ(fx.main()
                              .value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE trim(COALESCE(idname, '')) = ''")
                                         .arg(k.lineTable))
                              .toInt(),
                          0);
                // The stock holds for the next case.
                fx.messages().answerYes();
                testkit::click(testkit::toolbarKey(k.window, "toolbar", "cancel"));
            }
        shell::unloadAllWindows();
    }
    windows.sort();
    EXPECT_EQ(windows, (QStringList{"saler_form", "zhuangui_back_form"}));
}

// Full-width digits and point, as an input method in full-width mode types
// them, by each route into the barcode, price and quantity boxes: the
// barcode is found and the line holds the figures.
TEST_F(EntryRoutesTest, FullWidthDigitsAreTheDigitsTheyAre)
{
    const DocumentFormMember& k = *[] {
        for (MemberOf member : documentMembers())
            if (member().window == QLatin1String("cycg_input_form")) return &member();
        return static_cast<const DocumentFormMember*>(nullptr);
    }();
    world(k, "6901");
    testkit::openWindow(k.window);
    for (const auto& [route, put] : testkit::kInputRoutes) {
        SCOPED_TRACE(route);
        newDocument(k);
        QComboBox* party = partyBox(k, 0);
        testkit::set(party, party->itemText(0));
        fx.messages().clear();
        QLineEdit* barcode = box(k, "barcodetxt");
        barcode->setFocus();
        put(barcode, QStringLiteral("６９０１"));
        EXPECT_EQ(barcode->text(), "6901");
        QTest::keyClick(barcode, Qt::Key_Return);
        EXPECT_EQ(fx.messages().texts(), QStringList());
        QLineEdit* price = box(k, "pricetxt");
        price->clear();
        put(price, QStringLiteral("１２．５"));
        EXPECT_EQ(price->text(), "12.5");
        QLineEdit* quantity = box(k, "amounttxt");
        quantity->clear();
        put(quantity, QStringLiteral("３"));
        EXPECT_EQ(quantity->text(), "3");
        QTest::keyClick(quantity, Qt::Key_Return);
        const qint64 no1 = currentNo1(k);
        const auto lines = fx.main().rows("SELECT barcode, price, amount1 FROM cycg_input WHERE no1 = ?", {no1});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0][0].toString(), "6901");
        EXPECT_DOUBLE_EQ(lines[0][1].toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(lines[0][2].toDouble(), 3);
        fx.messages().answerYes();
        testkit::click(testkit::toolbarKey(k.window, "toolbar", "save"));
    }
}

// The barcode boxes of the query, multi-barcode and reference windows read
// full-width digits by each route as the document windows do.
TEST(FullWidthBarcodes, EveryBarcodeBoxReadsThemAsDigits)
{
    testkit::Fixture fx;
    app::registerProgramWindows();
    const std::pair<const char*, const char*> boxes[] = {{"company_in_barcode", "barcodecom"},
                                                         {"company_in_barcodes", "barcodecom"},
                                                         {"zhuangui_query", "barcodecom"},
                                                         {"reference", "barcode"}};
    for (const auto& [window, name] : boxes) {
        SCOPED_TRACE(window);
        testkit::openWindow(window);
        auto* combo = qobject_cast<QComboBox*>(testkit::control(window, name));
        ASSERT_NE(combo, nullptr);
        for (const auto& [route, put] : testkit::kInputRoutes) {
            SCOPED_TRACE(route);
            combo->setEditText(QString());
            put(combo->lineEdit(), QStringLiteral("６９０１"));
            EXPECT_EQ(combo->currentText(), "6901");
        }
    }
    shell::unloadAllWindows();
}
} // namespace
