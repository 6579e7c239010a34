// The tag's barcode must scan as the article's barcode: decode the module
// pattern libzint gives back into Code 39 characters with a table of our own.
#include "masterdata/barcode_symbol.h"

#include <QHash>
#include <gtest/gtest.h>

using masterdata::BarcodeSymbol;

namespace {
// Code 39: five bars and four spaces per character, three of them wide.
const QHash<QString, QChar>& code39()
{
    static const QHash<QString, QChar> t = [] {
        const std::pair<const char*, char> rows[] = {
            {"nnnwwnwnn", '0'}, {"wnnwnnnnw", '1'}, {"nnwwnnnnw", '2'}, {"wnwwnnnnn", '3'}, {"nnnwwnnnw", '4'},
            {"wnnwwnnnn", '5'}, {"nnwwwnnnn", '6'}, {"nnnwnnwnw", '7'}, {"wnnwnnwnn", '8'}, {"nnwwnnwnn", '9'},
            {"wnnnnwnnw", 'A'}, {"nnwnnwnnw", 'B'}, {"wnwnnwnnn", 'C'}, {"nnnnwwnnw", 'D'}, {"wnnnwwnnn", 'E'},
            {"nnwnwwnnn", 'F'}, {"nnnnnwwnw", 'G'}, {"wnnnnwwnn", 'H'}, {"nnwnnwwnn", 'I'}, {"nnnnwwwnn", 'J'},
            {"wnnnnnnww", 'K'}, {"nnwnnnnww", 'L'}, {"wnwnnnnwn", 'M'}, {"nnnnwnnww", 'N'}, {"wnnnwnnwn", 'O'},
            {"nnwnwnnwn", 'P'}, {"nnnnnnwww", 'Q'}, {"wnnnnnwwn", 'R'}, {"nnwnnnwwn", 'S'}, {"nnnnwnwwn", 'T'},
            {"wwnnnnnnw", 'U'}, {"nwwnnnnnw", 'V'}, {"wwwnnnnnn", 'W'}, {"nwnnwnnnw", 'X'}, {"wwnnwnnnn", 'Y'},
            {"nwwnwnnnn", 'Z'}, {"nwnnnnwnw", '-'}, {"wwnnnnwnn", '.'}, {"nwwnnnwnn", ' '}, {"nwnnwnwnn", '*'},
        };
        QHash<QString, QChar> h;
        for (const auto& [p, c] : rows) h.insert(QString::fromLatin1(p), QChar::fromLatin1(c));
        return h;
    }();
    return t;
}

// Run lengths of the pattern, read as narrow (1 module) or wide.
QString decode(const QString& modules)
{
    QList<int> runs;
    for (int i = 0; i < modules.size();) {
        int j = i;
        while (j < modules.size() && modules[j] == modules[i]) ++j;
        runs << j - i;
        i = j;
    }
    QString out;
    // Characters are 9 elements followed by one narrow gap.
    for (int i = 0; i + 9 <= runs.size(); i += 10) {
        QString nw;
        for (int k = 0; k < 9; ++k) nw += runs[i + k] > 1 ? u'w' : u'n';
        out += code39().value(nw, QChar(u'?'));
    }
    return out;
}
} // namespace

TEST(BarcodeSymbol, DecodesBackToTheArticleBarcode)
{
    for (const QString text : {QStringLiteral("6901234567892"), QStringLiteral("AB12-XY 9"), QStringLiteral("123456789012345678901")}) {
        const BarcodeSymbol s(text);
        ASSERT_TRUE(s.isValid()) << text.toStdString() << ": " << s.error().toStdString();
        EXPECT_EQ(decode(s.modules()), u'*' + text + u'*') << text.toStdString();
    }
}

TEST(BarcodeSymbol, LowerCaseReadsAsCapitalsAndEmptyGivesNothing)
{
    EXPECT_EQ(decode(BarcodeSymbol(QStringLiteral("ab12")).modules()), QStringLiteral("*AB12*"));
    EXPECT_FALSE(BarcodeSymbol(QString()).isValid());
}
