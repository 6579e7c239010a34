// The line queries' criteria as reusable kinds: each turns what was typed
// into a condition on the heads or on the lines, as a fragment with ?
// placeholders and its bound values, and names the print slots its texts
// go to. Typed text matches literally (wildcards and quotes are plain
// characters); case is ignored; a blank control adds no condition.
#pragma once

#include "documents/line_runner.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace db {
class Database;
}

namespace queries {

// The kinds' sources, the conditions and the runner are the documents' own.
using documents::allOf;
using documents::Condition;
using documents::dateRangeCondition;
using documents::equalsCondition;
using documents::KindSource;
using documents::Layout;
using documents::MoneyRule;
using documents::PartyPanel;
using documents::PartyStamp;
using documents::postingCondition;
using documents::prefixCondition;
using documents::prefixPattern;
using documents::companyPurchaseSource;
using documents::counterDeliverySource;
using documents::distributorDeliverySource;
using documents::employeePurchaseSource;
using documents::counterSaleSource;
using documents::distributorSaleSource;
using documents::companyReturnSource;
using documents::counterReturnSource;
using documents::distributorReturnSource;
using documents::counterTransferSource;
using documents::distributorTransferSource;
using documents::transferSource;

enum class Criterion { BarcodePrefix, Size, Colour, NumberAndName, Party, TransferParties, DateRange, BarcodeList };

// The texts of the criterion's controls, in the order of its slots
// (number and name; sending and receiving party; from and to; the listed
// barcodes; otherwise one).
using CriterionTexts = QStringList;

struct CriterionConditions {
    Condition head, line;
};

// Builds the head and line conditions of a criterion over a kind source.
// The party criterion looks the party up, hence the database.
CriterionConditions criterionConditions(db::Database& main, const KindSource& source, Criterion criterion,
                                        const CriterionTexts& texts);

// report_head slots receiving the criterion's texts, in the texts' order.
QStringList printSlots(Criterion criterion);

// The texts for the print slots, in their order: the criterion's texts
// trimmed; a barcode list is one text, its items joined by ",".
QStringList printSlotTexts(Criterion criterion, const CriterionTexts& texts);

// report_head slot receiving the sort item's text: "sort", except on the
// transfer pair, whose templates read it from Tel_in.
QString sortTextSlot(Criterion criterion);

} // namespace queries
