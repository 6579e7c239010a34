// The VIP card register without widgets: the checks of an entered card, the
// key rules of its boxes, today's birthday list and greeting, and the card
// query built from the boxes. Every value reaches the database bound.
#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace pos {

// The eleven boxes of a card, as typed (never trimmed when stored).
struct VipCard {
    QString CardNo, Name, ID_Card, Sex, Tele, MoveTele, Address, Birth, Post, Date, Memo;
    bool operator==(const VipCard&) const = default;
};

// The first check an entered card fails: its message, title and the box
// that gets the focus.
struct VipRefusal {
    QString message, title, focus;
};
std::optional<VipRefusal> checkVipEntry(const VipCard& card);
// "男", "女" or empty once trimmed.
bool sexAccepted(const QString& text);

// The key rules of one entry box.
struct VipBoxRule {
    const char* box;
    bool deleteSelection; // a key press first deletes the selected text
    const char* keys;     // the characters taken besides Enter, Backspace and Esc; nullptr: every key
    int cap;              // characters at most (0: none)
    const char* capFree;  // characters that pass the cap
    const char* next;     // where Enter moves the focus
};
const VipBoxRule* vipBoxRule(const QString& box);
// Whether a typed character enters a box holding `text` (its selection
// already deleted where the rule says so).
bool vipKeyAccepted(const VipBoxRule& rule, const QString& text, QChar key);

// The card list's query: VIP_Data under a condition (`from` is the table
// and its WHERE clause, whose ? take `args`), ordered by card number.
struct VipListQuery {
    QString from = QStringLiteral("VIP_Data");
    QVariantList args = {};
    QString sql() const { return QStringLiteral("SELECT * FROM ") + from + QStringLiteral(" ORDER BY CardNo"); }
};

// The query of the criteria boxes, or the range message that stops it.
struct VipQueryBuild {
    std::optional<VipListQuery> query;
    QString refusal;
};
VipQueryBuild vipQuery(const VipCard& criteria, const QString& birthTo, const QString& dateTo);

// A contains pattern for LIKE ... ESCAPE '\': a typed "*" or "?" is the
// wildcard "%" or "_" when `wildcards`; "%", "_" and "\" are literal.
QString containsPattern(const QString& typed, bool wildcards);

class VipRegister {
public:
    explicit VipRegister(db::Database& product) : product_(product) {}

    // Empties shengri_name and lists the cards whose Birth has today's
    // month and day at characters 6-7 and 9-10; returns how many.
    int vGreetBirthdays(const QDate& today);
    // The greeting of a saved card whose birthday is today and whose name is
    // not yet listed: shows it and lists the name. True when greeted.
    bool greetOnSave(const VipCard& card, const QDate& today);

    qint64 add(const VipCard& card);
    // Writes card `no` over the card the boxes were filled from, `read`;
    // false, and nothing written, when another program has changed or
    // deleted it since.
    bool update(qint64 no, const VipCard& read, const VipCard& card);
    // Deletes card `no` as the list shows it, `shown`; false, and nothing
    // deleted, when another program has changed or deleted it since.
    bool remove(qint64 no, const VipCard& shown);
    VipCard card(qint64 no); // an empty card when there is none
    // A card of the eleven columns in their order, Null read as empty.
    static VipCard fromColumns(const std::function<QVariant(int)>& column);


private:
    std::optional<VipCard> stored(qint64 no);
    db::Database& product_;
};

} // namespace pos
