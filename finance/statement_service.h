// What a statement window does to the data, without widgets: its criterion
// lists, a run that refills the result table in one statement, the totals
// in cents, and the party shown for a row.
#pragma once

#include "finance/money.h"
#include "finance/statement_member.h"

#include <QStringList>
#include <optional>

namespace db {
class Database;
}

namespace finance {

struct StatementCriteria {
    QString number;
    QString party;
    QString from; // payment dates, "yyyy-mm-dd" as typed
    QString to;
    QString state; // "全部", "已记帐", "未记帐"; any other text: no condition
};

struct PartyDetails {
    QString name;
    QString tele;
    QString address;
    bool operator==(const PartyDetails&) const = default;
};

struct StatementTotals {
    Cents due = 0;
    Cents paid = 0;
};

struct StatementRun {
    enum class Outcome { Listed, NothingFound, ReversedRange };
    Outcome outcome = Outcome::Listed;
    int rows = 0;
    // The party boxes: one party's details, or empty boxes.
    std::optional<PartyDetails> party;
    StatementTotals totals;
};

// The statement that refills the result table under the criteria, with
// its values, and the one party the party text names (else nothing).
struct StatementFill {
    QString sql;
    QVariantList args;
    std::optional<PartyDetails> party;
};

// A party text as a LIKE ... ESCAPE '\' contains-pattern: a typed "*" or
// "?" is the wildcard "%" or "_"; "%", "_" and "\" stand for themselves.
QString partyPattern(const QString& typed);

// A criterion list: trimmed values, each once, in the order first met; an
// empty value stays only when nothing follows it.
QStringList distinctChoices(const QVariantList& values);

class StatementService {
public:
    StatementService(db::Database& main, const StatementMember& member);

    const StatementMember& member() const { return member_; }

    // Empties the result table (the window's load).
    void clearResult();
    QStringList numberChoices();
    QStringList partyChoices();

    // A reversed date range is refused before anything changes; otherwise
    // the result table is emptied and refilled in one transaction.
    StatementRun run(const StatementCriteria& c);
    StatementFill fill(const StatementCriteria& c);
    StatementTotals totals();
    // The party of a result row's Name (the party key as text); nothing
    // when Name is no number or names no party.
    std::optional<PartyDetails> partyOf(const QVariant& name);

private:
    // The parties a text names, as a condition on the party table.
    QString partyCondition(const QString& text, QVariantList& args);
    std::vector<PartyDetails> parties(const QString& condition, const QVariantList& args);

    db::Database& db_;
    const StatementMember& member_;
};

} // namespace finance
