// What a combined query window does to the data, apart from its widgets:
// the nine criteria as conditions for the kinds' runner (which copies the
// matching lines into the member's work table with their stamps and sums
// them), the party panel's reads and the fill of the print scratch tables.
#pragma once

#include "documents/document_types.h"
#include "documents/line_runner.h"
#include "documents/query_kind.h"

#include <QString>

namespace db {
class Database;
}

namespace documents {

// The criteria as typed (each is used trimmed; blank adds no condition).
struct QueryCriteria {
    QString number = {}, barcode = {}, colour = {}, name = {}, from = {}, to = {}, posted = {}, party = {}, size = {};
    QString party1 = {}; // the role-1 party criterion
    QueryCriteria trimmed() const;
};

class CombinedQueryService {
public:
    CombinedQueryService(db::Database& main, const QueryKind& kind);

    void clearWorkTable();
    // vRunCombinedQuery's data work in one transaction: empties the work
    // table, selects the heads and copies their matching lines. Returns the
    // number of heads selected (0: nothing was copied).
    int run(const QueryCriteria& criteria);
    // Sums of amount1 and summoneny over the work table.
    Totals totals();
    int workRows();

    // The party panel's values of the party with this id (a whole number),
    // one per panel field; empty when there is none.
    QStringList partyPanelValues(const QString& id);
    // The party id the panel shows for a work row: its work key, or the
    // party of its document where the panel finds it through the head.
    QString panelParty(const QString& workKey);

    // Empties and refills report_body (the work table by barcode) and
    // report_head (the stored criteria and the shown totals), whole or not.
    void fillPrintTables(const QueryCriteria& stored, const QString& quantityText, const QString& moneyText);

private:
    // The criteria's conditions on heads and on lines.
    Condition headCondition(const QueryCriteria& c);
    Condition lineCondition(const QueryCriteria& c) const;

    db::Database& main_;
    const QueryKind& kind_;
    LineRunner runner_;
};

} // namespace documents
