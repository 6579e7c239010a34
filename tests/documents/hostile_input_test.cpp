// Hostile input in the document and settings windows: text that bypasses
// the keys, numbers past their range, prices that do not fit. Each case is
// refused with a message and writes nothing.
#include "documents/document_service.h"
#include "documents/documentwindows.h"
#include "documents/purchase.h"
#include "masterdata/price_list.h"
#include "platform/db/database.h"
#include "shell/module1.h"
#include "shell/number_rules.h"
#include "app/programwindows.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "testkit/input_routes.h"
#include "testkit/windows.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <optional>

namespace {

// A document window opened as the menus open it, in new-document entry.
class DocumentWindow {
public:
    // Sets name_ before opening, because every later lookup finds its control by window name. The
    // window must already be registered, so the world functions below run first.
    explicit DocumentWindow(const char* name) : name_(QString::fromLatin1(name))
    {
        testkit::openWindow(name_);
    }
    // Closes every open window, not just this one. Declared after the Fixture, the object is
    // destroyed before it, so no window outlives the databases it was opened on.
    ~DocumentWindow() { shell::unloadAllWindows(); }
    // Gives null when the control is not a line edit. The helpers here use the result unchecked,
    // so the name must be that of a QLineEdit.
    QLineEdit* box(const char* name)
    {
        return qobject_cast<QLineEdit*>(testkit::control(name_, QString::fromLatin1(name)));
    }
    void key(const char* bar, const char* key) { testkit::click(testkit::toolbarKey(name_, bar, key)); }
    // The yes is arranged before the add key is clicked, so that a question can be answered
    // without a clerk. Entry 0 of the combo is the party, so the world must have inserted one. The
    // focus then moves to the barcode box, which makes the combo lose it as it would under a
    // clerk's hands.
    void newDocument(testkit::Fixture& fx)
    {
        fx.messages().answerYes();
        key("toolbar", "add");
        auto* combo = qobject_cast<QComboBox*>(testkit::control(name_, "Combo_id"));
        combo->setFocus();
        combo->setCurrentIndex(0);
        box("barcodetxt")->setFocus();
    }
    // Types after whatever the box already holds, since nothing is cleared here; the Return then
    // hands the barcode in.
    void lookUp(const char* barcode)
    {
        auto* b = box("barcodetxt");
        b->setFocus();
        QTest::keyClicks(b, QString::fromLatin1(barcode));
        QTest::keyClick(b, Qt::Key_Return);
    }
    // Return in the quantity box is what enters the line, so price and quantity have to be filled
    // in before this.
    void confirm() { QTest::keyClick(box("amounttxt"), Qt::Key_Return); }

private:
    QString name_;
};

void purchaseWorld(testkit::Fixture& fx)
{
    fx.main().exec("INSERT INTO supplier_base (name) VALUES ('甲供应商')");
    fx.addArticle("A001", "衬衫", "20.00", "12.00");
    documents::registerDocumentWindows();
}

// The stock row and the stock total agree: 10 pieces at 8 make 80, and company_amount also says
// 10. The list price of 20.00 is the one the discount cases multiply.
void deliveryWorld(testkit::Fixture& fx)
{
    fx.main().exec("INSERT INTO zhuangui_base (zhuangui_id, name) VALUES (12, '一号柜')");
    fx.addArticle("D1", "外套", "20.00", "8.00");
    fx.main().exec("INSERT INTO company_kc_body (no1, barcode, price, amount1, summoneny) VALUES ('0', 'D1', 8, 10, 80)");
    fx.main().exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('D1', '', 10, 0)");
    documents::registerDocumentWindows();
}

// The table name is pasted into the statement because SQL cannot bind an identifier, so pass
// literals only.
int count(testkit::Fixture& fx, const char* table)
{
    // The price list lives in the product database, the rest in the main one.
    db::Database& d = QLatin1String(table) == QLatin1String("bar") ? fx.product() : fx.main();
    return d.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
}

} // namespace

// Text that no key could type leaves the price box empty, whatever route it
// takes, and the line is refused; digits before a flood of junk in the
// quantity box are the quantity taken.
TEST(HostileInput, PriceAndQuantityBoxesObeyTheirRuleOnEveryRoute)
{
    for (const auto& [route, put] : testkit::kInputRoutes) {
        SCOPED_TRACE(route);
        // A new fixture for each route, so the count of 0 and the single row read at the end
        // belong to this route alone.
        testkit::Fixture fx;
        purchaseWorld(fx);
        DocumentWindow w("cycg_input_form");
        w.newDocument(fx);
        w.lookUp("A001");
        auto* price = w.box("pricetxt");
        auto* qty = w.box("amounttxt");
        // Emptied first, so that the empty text expected below shows what the route let through
        // and not what the lookup left there.
        price->clear();
        // Chinese characters, an emoji that takes two UTF-16 units, and a control character: no
        // digit among them, so nothing may remain.
        put(price, QStringLiteral("价格😀\x01"));
        EXPECT_EQ(price->text(), "");
        // A good quantity, so that the empty price is the only reason left for refusing the line.
        put(qty, "2");
        w.confirm();
        EXPECT_EQ(fx.messages().last(), "价格不能为空！");
        EXPECT_EQ(count(fx, "cycg_input"), 0);

        // Goes on in the same entry without a second lookup, so the refusal must have kept the
        // article. The quantity still holds the 2 and is cleared before the 3.
        put(price, "12");
        qty->clear();
        put(qty, "3");
        put(qty, QString(4999, u'x'));
        EXPECT_EQ(qty->text(), "3");
        w.confirm();
        EXPECT_EQ(fx.main().value("SELECT amount1 FROM cycg_input").toDouble(), 3);
    }
}

// Numbers past their range, each refused with its message and nothing written.
TEST(HostileInput, NumbersPastTheirRangeAreRefusedAndNothingIsWritten)
{
    const QString fifty(50, u'9');
    // Builds a case from three texts and runs nothing yet; the returned function does the work
    // once the loop has made a fixture. Each use puts only one of the three numbers out of range,
    // eleven nines being more than 32 bits hold, so the message shows which check refused.
    auto structure = [](const char* total, const char* start, const char* length) {
        return [=](testkit::Fixture&) {
            app::registerProgramWindows();
            testkit::openWindow("config");
            auto ctl = [](const char* n) { return testkit::control("config", QString::fromLatin1(n)); };
            testkit::set(ctl("List1"), QStringLiteral("色号"));
            testkit::click(ctl("Command1"));
            testkit::set(ctl("barcodetxt"), QString::fromLatin1(total));
            testkit::set(ctl("sehaotxt"), QString::fromLatin1(start));
            testkit::set(ctl("sehaolentxt"), QString::fromLatin1(length));
            testkit::click(testkit::toolbarKey("config", "Toolbar1", "save"));
            shell::unloadAllWindows();
            // Takes back all registrations, so that the cases after this one start with only the
            // windows they register themselves.
            for (const QString& name : shell::registeredWindows()) shell::unregisterWindow(name);
        };
    };
    // Each act must end with the expected message as the last one shown. The loop counts the table
    // before act runs, so act must not add rows to that table as part of its own setup.
    const struct {
        const char* what;
        std::function<void(testkit::Fixture&)> act;
        QString message;
        const char* table; // where nothing may have been written
    } cases[] = {
        {"structure start", structure("13", "99999999999", "2"), "色号的起始位置不能大于 21 ！", "config"},
        {"structure length", structure("13", "1", "99999999999"), "色号的长度越界！", "config"},
        {"structure total", structure("99999999999", "1", "2"), "条码长度不能大于21 ！", "config"},
        {"discount 999999 at list price 20",
         [](testkit::Fixture& fx) {
             deliveryWorld(fx);
             DocumentWindow w("zhuangui_form");
             w.newDocument(fx);
             w.lookUp("D1");
             auto* discount = w.box("discounttxt");
             discount->setFocus();
             discount->selectAll();
             QTest::keyClicks(discount, "999999");
             // Leaving the discount box sets off the check: 999999 times 20 is 19999980, eight
             // digits where the price takes seven. The message is checked here because confirming
             // replaces it as the last one: with no price worked out, the line is refused for its
             // empty price.
             w.box("amounttxt")->setFocus();
             EXPECT_EQ(fx.messages().last(), "扣率过大，价格超出单价的位数，请重新输入扣率！");
             QTest::keyClicks(w.box("amounttxt"), "1");
             w.confirm();
         },
         "价格不能为空！", "zhuangui_body"},
        {"amount past the money range",
         [](testkit::Fixture& fx) {
             purchaseWorld(fx);
             DocumentWindow w("cycg_input_form");
             w.newDocument(fx);
             w.lookUp("A001");
             w.box("pricetxt")->clear();
             // Seven nines fit the price box, but times 99999 they make 999989900001, so it is the
             // product that is refused.
             QTest::keyClicks(w.box("pricetxt"), "9999999");
             QTest::keyClicks(w.box("amounttxt"), "99999");
             w.confirm();
         },
         numbers::kAmountOutOfRange, "cycg_input"},
        {"price of 50 digits in a line",
         [&](testkit::Fixture& fx) {
             purchaseWorld(fx);
             // Asks the service directly, because the window's price box would cut the fifty
             // digits to seven. The refusal goes through msgbox so that the loop can check it like
             // the others.
             documents::DocumentService svc(fx.main(), fx.product(), documents::purchaseKind());
             const qint64 no1 = svc.vNewDocument(QDate(2024, 1, 1));
             const auto g = svc.checkEntry({"1|甲供应商", "A001", fifty, "1"}, no1);
             if (!g.pass) msgbox::info(g.text);
         },
         numbers::kPriceOutOfRange, "cycg_input"},
        {"price of 50 digits in the price list",
         [&](testkit::Fixture& fx) {
             // A barcode length of 4 makes B001 valid, leaving the fifty digits as the fault. If
             // check refused nothing, no message would be shown and the loop's comparison would
             // fail.
             fx.setBarcodeStructure({{"barcodelen", 4}});
             masterdata::PriceList list(fx.product(), fx.main());
             const auto refusal = list.check({"B001", "裙", "1.00", fifty});
             if (refusal) msgbox::info(refusal->message);
         },
         numbers::kPriceOutOfRange, "bar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::Fixture fx;
        const int before = count(fx, c.table);
        c.act(fx);
        EXPECT_EQ(fx.messages().last(), c.message);
        EXPECT_EQ(count(fx, c.table), before);
    }
}

// Leaving a price box shows the figure typed in the form "#0.00", from its
// own digits, never digits a double made up; a box of seven places keeps
// the first seven typed, and a rate whose price would not fit is refused.
// Keys and the input method bring the same text.
TEST(HostileInput, PriceBoxesShowTheTypedFigure)
{
    const QString fifty(50, u'9');
    // On leaving, 1e30 loses its e and reads 130.00, 0.005 rounds up to 0.01, and the full-width
    // digits become 2.50. 2.675 must give 2.68; as a double it lies just below that figure and
    // would round to 2.67.
    const QString typed[] = {fifty, "1e30", "0.005", QStringLiteral("２.５"), "2.675"};
    const QString refused = QStringLiteral("扣率过大，价格超出单价的位数，请重新输入扣率！");
    const auto newDocument = [](testkit::Fixture& fx, const char* window) {
        testkit::openWindow(window);
        fx.messages().answerYes();
        testkit::click(testkit::toolbarKey(window, "toolbar", "add"));
    };
    // The shown texts stand in the order of typed. A row with a null ready goes on with the window
    // and fixture of the row before it, so the first row must have one and the rows of a window
    // must stay together.
    const struct {
        const char *window, *box, *leaveTo;
        std::function<void(testkit::Fixture&)> ready;
        QStringList shown; // for each typed text; a message shown instead of a figure
    } boxes[] = {
        {"Barcode_Price", "costPrice", "TxtName",
         [](testkit::Fixture& fx) {
             fx.setBarcodeStructure({{"barcodelen", 4}});
             testkit::openWindow("Barcode_Price");
             testkit::click(testkit::toolbarKey("Barcode_Price", "Toolbar2", "add"));
         },
         {fifty + ".00", "130.00", "0.01", "2.50", "2.68"}},
        {"Barcode_Price", "txtprice", "TxtName", nullptr, {fifty + ".00", "130.00", "0.01", "2.50", "2.68"}},
        {"cycg_input_form", "pricetxt", "amounttxt",
         [&](testkit::Fixture& fx) {
             purchaseWorld(fx);
             newDocument(fx, "cycg_input_form");
         },
         {"9999999", "130.00", "0.01", "2.50", "2.68"}},
        // The counter transfer formats its price against a list price.
        {"zhuangui_diaohuo", "pricetxt", "amounttxt",
         [&](testkit::Fixture& fx) {
             deliveryWorld(fx);
             newDocument(fx, "zhuangui_diaohuo");
             qobject_cast<QLineEdit*>(testkit::control("zhuangui_diaohuo", "barcodetxt"))->setText("D1");
         },
         {"9999999", "130.00", "0.01", "2.50", "2.68"}},
        {"zhuangui_diaohuo", "discounttxt", "amounttxt", nullptr, {refused, "130.00", "0.01", "2.50", "2.68"}},
    };
    // Kept outside the loop because rows without a ready step share it.
    std::optional<testkit::Fixture> fx;
    for (const auto& b : boxes) {
        SCOPED_TRACE(std::string(b.window) + "." + b.box);
        if (b.ready) {
            // The windows go before the fixture is replaced, while the databases they were opened
            // on still exist.
            shell::unloadAllWindows();
            fx.reset();
            fx.emplace();
            app::registerProgramWindows();
            b.ready(*fx);
        }
        auto* box = qobject_cast<QLineEdit*>(testkit::control(b.window, b.box));
        ASSERT_TRUE(box && box->isEnabled());
        for (int i = 0; i < b.shown.size(); ++i)
            for (const auto& [route, put] : {testkit::kInputRoutes[0], testkit::kInputRoutes[2]}) {
                SCOPED_TRACE(typed[i].left(8).toStdString() + ", " + route);
                // Without this, a refusal left from the previous figure could pass for the answer
                // to this one.
                fx->messages().clear();
                // The box needs the focus first, since the figure is formatted or refused only
                // when the focus leaves it for leaveTo.
                box->setFocus();
                box->clear();
                put(box, typed[i]);
                qobject_cast<QWidget*>(testkit::control(b.window, b.leaveTo))->setFocus();
                const bool refusal = b.shown[i] == refused;
                EXPECT_EQ((refusal ? fx->messages().last() : box->text()).toStdString(), b.shown[i].toStdString());
                if (refusal) {
                    // A refused rate is also taken out of the box, not left there for the next
                    // step.
                    EXPECT_EQ(box->text().toStdString(), "");
                }
            }
    }
    // The last row's windows are still open here and must close before fx is destroyed at the end
    // of the test.
    shell::unloadAllWindows();
}
