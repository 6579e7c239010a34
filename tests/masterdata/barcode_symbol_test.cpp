// The tag's barcode must scan as the article's barcode: decode the module
// pattern libzint gives back into Code 39 characters with a table of our own.
#include "masterdata/barcode_symbol.h"

#include "code39.h"

#include <gtest/gtest.h>

using masterdata::BarcodeSymbol;


TEST(BarcodeSymbol, DecodesBackToTheArticleBarcode)
{
    for (const QString& text : {QStringLiteral("6901234567892"), QStringLiteral("AB12-XY 9"), QStringLiteral("123456789012345678901")}) {
        const BarcodeSymbol s(text);
        ASSERT_TRUE(s.isValid()) << text.toStdString() << ": " << s.error().toStdString();
        EXPECT_EQ(code39::decode(s.modules()), u'*' + text + u'*') << text.toStdString();
    }
}

TEST(BarcodeSymbol, LowerCaseReadsAsCapitalsAndEmptyGivesNothing)
{
    EXPECT_EQ(code39::decode(BarcodeSymbol(QStringLiteral("ab12")).modules()), QStringLiteral("*AB12*"));
    EXPECT_FALSE(BarcodeSymbol(QString()).isValid());
}
