// What a combined query window does to the data, apart from its widgets:
// the head selection by the nine criteria, the copy of the matching lines
// into the member's work table with their stamps, the totals and the fill
// of the print scratch tables.
#pragma once

#include "documents/document_types.h"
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

    // The party criterion: the id the heads must carry, "-2" when no party
    // matches, "" when there is no party condition (two or more match).
    QString partyCondition(const QString& text);
    // vGetPartyName: the party's name by id taken as a number, or "".
    QString vGetPartyName(const QString& id);
    // The party panel's values of the party with this id (taken as a
    // number), one per panel field; empty texts when there is none.
    QStringList partyPanelValues(const QString& id);
    // The party id of the document a work row came from (its no1).
    QString documentParty(const QString& no1);

    // Empties and refills report_body (the work table by barcode) and
    // report_head (the stored criteria and the shown totals), whole or not.
    void fillPrintTables(const QueryCriteria& stored, const QString& quantityText, const QString& moneyText);

private:
    db::Database& main_;
    const QueryKind& kind_;
};

// The party criterion of the query windows: the key of the one party of
// `table` whose name contains the text (all parties when it is blank),
// "-2" (no party has it) when none does, "" (no condition) when several do.
QString partyConditionByName(db::Database& main, const QString& table, const QString& key, const QString& text);

// "Contains" and "begins with" on typed text, matched literally (a typed
// % or _ is a character, not a wildcard).
QString escapeLike(const QString& text);

} // namespace documents
