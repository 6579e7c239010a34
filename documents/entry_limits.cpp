/*
 * Refuses a line entry when its price or its resulting line amount leaves the money range; it
 * reads the stored amount but writes nothing.
 */
#include "documents/entry_limits.h"

#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/number_rules.h"

namespace documents {

Guard checkMoneyRange(db::Database& main, const QString& lineTable, const LineEntry& e, qint64 no1, qint64 loadedRowid)
{
    double price = 0;
    parsePrice(e.price, &price);
    if (!numbers::moneyInRange(price)) return Guard::refuse(numbers::kPriceOutOfRange);
    double amount = price * numVal(e.quantity);
    if (!loadedRowid) {
        // A repeated barcode adds to its line: the sum must stay in range.
        const QVariant stored = main.value(
            QStringLiteral("SELECT MAX(%2) FROM %1 WHERE no1 = ? AND barcode = ?").arg(lineTable, sqlNumVal(QStringLiteral("summoneny"))),
            {QString::number(no1), e.barcode.trimmed()});
        // With 30 stored and 4 pieces typed at 5, the tested amount is 50; without such a line MAX
        // yields null, which adds 0.
        amount += stored.toDouble();
    }
    if (!numbers::moneyInRange(amount)) return Guard::refuse(numbers::kAmountOutOfRange);
    return Guard::ok();
}

} // namespace documents
