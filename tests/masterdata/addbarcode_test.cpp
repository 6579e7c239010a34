// The barcode chooser against a small stand-in of the purchase window's
// barcode box: the supplier combo, the barcode, price and quantity boxes,
// the "*" button and the box's lookup.
#include "masterdata/addbarcode.h"

#include "masterdata/windows.h"
#include "masterdata/price_list.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/windowregistry.h"
#include "testkit/fixture.h"
#include "ui.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace masterdata;

namespace {
// Holds just the boxes, object names and lookup the tests need, and keeps two traces for them:
// chooser, the window the star button opened, and lookups, how often barcodetxt_LostFocus ran. No
// test calls that lookup itself, so its count tells whether choosing an article led to one.
class PurchaseStandIn : public QWidget {
    Q_OBJECT
public:
    PurchaseStandIn()
    {
        setObjectName("cycg_input_form");
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(Combo_id = new QComboBox(this)),
                           static_cast<QWidget*>(barcodetxt = new QLineEdit(this)),
                           static_cast<QWidget*>(pricetxt = new QLineEdit(this)),
                           static_cast<QWidget*>(amounttxt = new QLineEdit(this))})
            l->addWidget(w);
        Combo_id->setObjectName("Combo_id");
        // The combo has no items, and QComboBox::setEditText works only on an editable one;
        // without this the tests could not enter a supplier and each click on the star would end
        // in the refusal.
        Combo_id->setEditable(true);
        barcodetxt->setObjectName("barcodetxt");
        pricetxt->setObjectName("pricetxt");
        amounttxt->setObjectName("amounttxt");
        auto* star = new QPushButton("*", this);
        star->setObjectName("addbarcodecmd");
        connect(star, &QPushButton::clicked, this, &PurchaseStandIn::addbarcodecmd_Click);
        l->addWidget(star);
    }

    void addbarcodecmd_Click()
    {
        if (Combo_id->currentText().isEmpty()) {
            msgbox::info("供应商未选！", msgbox::Icon::None);
            return;
        }
        chooser = qobject_cast<addbarcode*>(shell::openDependentWindow("addbarcode"));
    }

    Q_INVOKABLE void barcodetxt_LostFocus()
    {
        // Counted ahead of the checks, so a call that is refused or finds an empty barcode counts
        // too, and 0 means no call at all.
        ++lookups;
        if (Combo_id->currentText().trimmed().isEmpty()) {
            msgbox::info("供应商未选！", msgbox::Icon::None);
            return;
        }
        const QString b = barcodetxt->text().trimmed();
        if (b.isEmpty()) return;
        if (const auto cost = PriceList(shell::productDb(), shell::mainDb()).costPriceFor(b)) {
            pricetxt->setText(*cost);
            amounttxt->setFocus();
        } else {
            pricetxt->setText("0.00");
            msgbox::info("没有此条码的相关信息，请先输入此条码的信息", msgbox::Icon::Warning);
        }
    }

    QComboBox* Combo_id;
    QLineEdit *barcodetxt, *pricetxt, *amounttxt;
    // A QPointer turns null once the chooser is deleted, so the tests can ask whether it is gone
    // without touching freed memory.
    QPointer<addbarcode> chooser;
    int lookups = 0;
};

class AddBarcodeTest : public testkit::TovalinTest {
protected:
    QWidget* main = nullptr;
    PurchaseStandIn* stand = nullptr;
    void SetUp() override
    {
        masterdata::registerMasterDataWindows();
        shell::registerWindow("frmMain", [] { return new QWidget; });
        shell::registerWindow("cycg_input_form", [] { return new PurchaseStandIn; });
        main = testkit::openWindow("frmMain");
        // The cast holds because the factory registered above for this name makes a
        // PurchaseStandIn; registering has to come before opening by name.
        stand = static_cast<PurchaseStandIn*>(testkit::openWindow("cycg_input_form"));
        // B0002 is stored first, with two trailing blanks and no cost price, so the tests can tell
        // sorting by barcode from storing order and the trimmed barcode from the stored one.
        fx.addArticle("B0002  ", "乙", "12.00", "");
        fx.addArticle("A0001", "甲", "9.00", "3.5");
    }
    void star() { testkit::click(testkit::control("cycg_input_form", "addbarcodecmd")); }
    QObject* grid() { return testkit::control("addbarcode", "DBGrid1"); }
};
} // namespace

TEST_F(AddBarcodeTest, NoSupplierNoChooser)
{
    star();
    EXPECT_EQ(fx.messages().last(), QStringLiteral("供应商未选！"));
    EXPECT_FALSE(stand->chooser);
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(AddBarcodeTest, ChoosingPutsTheTrimmedBarcodeAndItsCostIntoThePurchaseWindow)
{
    stand->Combo_id->setEditText("1");
    star();
    ASSERT_TRUE(stand->chooser);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_EQ(testkit::gridRows(grid()), 2);
    EXPECT_EQ(testkit::gridCell(grid(), 1, 1), QStringLiteral("A0001")); // by barcode
    EXPECT_EQ(testkit::gridCell(grid(), 1, 3), QStringLiteral("￥3.50"));
    // Rows count from 1 and the list is sorted, so row 2 is B0002 although it was stored first.
    testkit::selectRow(grid(), 2);
    testkit::click(testkit::control("addbarcode", "Command1"));
    testkit::settle();
    EXPECT_FALSE(stand->chooser);
    EXPECT_EQ(stand->barcodetxt->text(), QStringLiteral("B0002"));
    EXPECT_EQ(stand->pricetxt->text(), QStringLiteral("0.00")); // an empty cost price
    EXPECT_TRUE(main->isEnabled());
    EXPECT_EQ(stand->lookups, 1);
}

TEST_F(AddBarcodeTest, ReturnAndTheCloseBoxLeaveTheBoxesAndEnableTheMainWindow)
{
    stand->Combo_id->setEditText("1");
    stand->barcodetxt->setText("X");
    stand->pricetxt->setText("5.00");
    // The first pass leaves by Command2, the second by the close box. The boxes are filled once
    // before both, so a change made by either way out would show.
    for (bool closeBox : {false, true}) {
        star();
        ASSERT_FALSE(main->isEnabled());
        if (closeBox) testkit::closeWindow("addbarcode");
        else testkit::click(testkit::control("addbarcode", "Command2"));
        testkit::settle();
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(stand->barcodetxt->text(), QStringLiteral("X"));
        EXPECT_EQ(stand->pricetxt->text(), QStringLiteral("5.00"));
    }
    EXPECT_EQ(stand->lookups, 0);
}

#include "addbarcode_test.moc"
