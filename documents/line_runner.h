// The one runner of a query over a kind's lines, without widgets: the
// conditions on heads and lines in, the kind source's work table filled
// with the matching lines and their stamps, the totals summed in SQL. The
// combined query turns its nine criteria into those conditions, the line
// queries, the multi-barcode queries and the rankings their criterion kinds.
#pragma once

#include "documents/document_types.h"
#include "documents/kind_source.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace db {
class Database;
}

namespace documents {

// A condition joined to the others with AND; empty sql = none. Head columns
// are read as h.<column>, line columns as l.<column>.
struct Condition {
    QString sql;
    QVariantList values;
    bool empty() const { return sql.isEmpty(); }
};

// The non-empty conditions joined with AND (empty when all are).
Condition allOf(const QList<Condition>& conditions);
// `column = text`, none for a blank text (compared columns are NOCASE).
Condition equalsCondition(const QString& column, const QString& text);
// The posting filter on heads: "全部" none, "已记帐" posted or reversed,
// any other text unposted.
Condition postingCondition(const QString& postingText);
// Inclusive bounds on a head date column; each bound "yyyy-mm-dd" or "".
Condition dateRangeCondition(const QString& column, const QString& from, const QString& to);
// The party criterion of the query windows: the key of the one party of
// `table` whose name contains the text (all parties when it is blank),
// "-2" (no party has it) when none does, "" (no condition) when several do.
QString partyConditionByName(db::Database& main, const QString& table, const QString& key, const QString& text);

// "Contains" and "begins with" on typed text, matched literally (a typed
// % or _ is a character, not a wildcard).
QString escapeLike(const QString& text);

// The literal "begins with" pattern for LIKE ... ESCAPE '\'.
QString prefixPattern(const QString& text);
// `column` begins with the text taken literally; none for a blank text.
Condition prefixCondition(const QString& column, const QString& text);

class LineRunner {
public:
    // Totals follow `money`, by default the kind source's rule.
    LineRunner(db::Database& main, const KindSource& source, std::optional<MoneyRule> money = {});

    const KindSource& source() const { return source_; }
    void clearWorkTable();

    // What a run does: the statement counting the matching heads, and the
    // one copying their matching lines with their stamps into the work
    // table. Stamped: the first writes the heads with their stamps into the
    // connection's head stamp table (its row count is the count), made here
    // when the connection has none, and the copy visits those heads.
    // `parties`, when not empty, fills the party stamps the copy joins.
    struct Selection {
        Condition heads, copy, parties;
        bool stamped = false;
    };
    Selection selection(const Condition& heads, const Condition& lines);
    // One transaction: empties the work table and copies the matching lines
    // of the matching heads (heads by no1, lines in entry order) with their
    // stamps. Returns the number of heads matched; 0 leaves the table empty.
    int run(const Condition& heads, const Condition& lines);

    // Count and sums of amount1 and summoneny over `rows` (a row source with
    // its bound values; empty = the whole work table).
    int rowCount(const Condition& rows = {});
    Totals totals(const Condition& rows = {});

protected:
    db::Database& main_;
    const KindSource& source_;
    MoneyRule money_;
};

// The panel fields of the party whose key is `id` (a whole number), in the
// order of panel.fields; empty when the id is blank, no number or no party's.
QStringList partyPanelValues(db::Database& main, const PartyPanel& panel, const QString& id);
// The party id of the document a work row was copied from (by its no1);
// "" when the kind has no party or there is no such head.
QString headPartyId(db::Database& main, const KindSource& source, const QString& no1);

} // namespace documents
