/*
 * Checks accounts::clearAccountSetData on the fixture's main and product databases, once to its
 * end and once broken off by a planted database error. The first test fills tables, clears them
 * and looks at what remains; the second shows that an error part-way leaves the main database's
 * rows and administrator as before.
 */
#include "accounts/clear_data.h"
#include "accounts/users.h"
#include "platform/db/database.h"
#include "platform/db/identity.h"
#include "platform/secret/secret.h"
#include "testkit/fixture.h"

using testkit::TovalinTest;

TEST_F(TovalinTest, ClearingEmptiesEverythingButConfigAndMakesTheAdministratorAgain)
{
    // The length 13 is the witness that config survives.
    fx.setBarcodeStructure({{"barcodelen", 13}, {"sehao", 1}, {"sehaolen", 2}});
    fx.addCode("m_sehao", "01", "红");
    fx.addArticle("6901234567890", "衬衫");
    fx.main().exec("INSERT INTO company_base (name) VALUES ('公司')");
    fx.main().exec("INSERT INTO supplier_base (name) VALUES ('供应商')");
    fx.main().exec("INSERT INTO company_amount (barcode, idname, amountkc, amount1) VALUES ('6901234567890', '', 5, 0)");
    // With a second user present, the count of 1 below proves that users are cleared too.
    accounts::Users(fx.main()).add({"clerk", "张三", accounts::kOperatorGroup, {}}, "clerkpw");
    // The other spelling shows the administrator is made anew as "admin", not merely left in
    // place.
    fx.main().exec("UPDATE admin SET ID = 'Admin' WHERE ID = 'admin'");

    const QString identity = db::identity(fx.product());

    accounts::clearAccountSetData(fx.main(), fx.product(), secret::hashPassword("fresh1"));

    for (const char* t : {"m_sehao", "company_base", "supplier_base", "company_amount"})
        EXPECT_EQ(fx.main().value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt(), 0) << t;
    EXPECT_EQ(fx.product().value("SELECT COUNT(*) FROM bar").toInt(), 0);
    // Emptied, the product database is another one to the POS server.
    EXPECT_FALSE(db::storedIdentity(fx.product()).isEmpty());
    // An empty identity would differ from the old one as well, hence the check before this.
    EXPECT_NE(db::storedIdentity(fx.product()), identity);
    EXPECT_EQ(fx.main().value("SELECT barcodelen FROM config").toInt(), 13);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM admin").toInt(), 1);
    EXPECT_EQ(fx.main().value("SELECT ID FROM admin").toString(), "admin");
    EXPECT_EQ(accounts::Users(fx.main()).checkRightsPassword("fresh1"), accounts::Users::RightsPassword::Right);
    // Numbering starts again.
    fx.main().exec("INSERT INTO supplier_base (name) VALUES ('新')");
    // A counter carried over from the supplier added above would give 2 here.
    EXPECT_EQ(fx.main().value("SELECT supplier_id FROM supplier_base").toInt(), 1);
}

TEST_F(TovalinTest, AFailedClearingLeavesTheMainDatabaseAsItWas)
{
    fx.addCode("m_sehao", "01", "红");
    // Armed after the row is added, so that the error strikes inside the clearing.
    fx.main().failAfter(3);
    EXPECT_THROW(accounts::clearAccountSetData(fx.main(), fx.product(), "hash"), db::DbError);
    fx.main().failAfter(-1);
    EXPECT_EQ(fx.main().value("SELECT COUNT(*) FROM m_sehao").toInt(), 1);
    // The old password still opens, so the administrator was not replaced by one with "hash".
    EXPECT_EQ(accounts::Users(fx.main()).checkRightsPassword(testkit::kAdminPassword), accounts::Users::RightsPassword::Right);
}
