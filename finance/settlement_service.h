// What a settlement window does to the data, without widgets: the document
// list, the group of a document and its reversals, the group's payments and
// totals in cents, the proposal, saving, changing and deleting a payment,
// settling a group in one transaction, and the query frame's lists.
#pragma once

#include "finance/money.h"
#include "finance/settlement_member.h"
#include "platform/db/database.h"
#include "platform/db/statement.h"

#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>


namespace finance {

enum class ListOption { All, Unsettled, Settled };

// A statement in parts, as the grids' query model takes it.
struct Source {
    QStringList columns;
    QString from; // table and WHERE clause with ? for args
    QVariantList args;
    QString orderBy;
};

// The documents of a group (no1 as text, in number order) and its totals.
struct GroupTotals {
    QStringList no1s;
    Cents paid = 0;
    Cents due = 0;
    bool equal() const { return paid == due; }
    // What the group still owes: due less paid, the proposed amount.
    Cents open() const { return due - paid; }
};

// What choosing a document shows: its group's totals and payments.
struct Choice {
    GroupTotals totals;
    // In entry order: SettlementService::paymentColumns(), then rowid.
    std::vector<QVariantList> payments;
};

// The checks of a save on the two amount boxes, in their order.
enum class AmountCheck { Ok, Zero, OverDue };

struct PaymentEntry {
    QString type;
    QString date;
    QString memo;
    QString paid; // the amount box's text
};

struct NewPayment {
    QString headNo1;
    QString partyId;
    QString table; // the document number box
    QString due;   // the proposed amount's text
    PaymentEntry entry;
};

// A stored payment row, as an edit shows it.
struct PaymentRow {
    QString table;
    Cents due = 0;
    Cents paid = 0;
    QVariant type;
    QVariant date;
    QVariant memo;
    bool operator==(const PaymentRow&) const = default;
};

struct QueryCriteria {
    QString number;
    QString date;
    QString party;
};

// Another program changed what the window read since it read it (settled the
// document, changed or deleted the payment): nothing was written; the text
// is the window's refusal.
class ChangedMeanwhile : public db::DbError {
public:
    explicit ChangedMeanwhile(const QString& refusal) : db::DbError(refusal, db::Cause::Told), refusal(refusal) {}
    QString refusal;
};

// The group's open amount is no longer the one the new payment was proposed
// against (another program paid or deleted a payment meanwhile): the entry's
// checks run again on `open`.
class OpenChanged : public ChangedMeanwhile {
public:
    explicit OpenChanged(Cents open) : ChangedMeanwhile({}), open(open) {}
    Cents open;
};

// The group's totals are no longer those the window showed when its clerk
// agreed to settle (another program paid, changed or deleted a payment):
// nothing was written; the questions are asked again on `stored`.
class TotalsChanged : public ChangedMeanwhile {
public:
    explicit TotalsChanged(const GroupTotals& stored) : ChangedMeanwhile({}), stored(stored) {}
    GroupTotals stored;
};

inline const QString kNoPaymentToDelete = QStringLiteral("请在右框先指定你要删除的行");

// A head counts as settled when its flag, trimmed, is "是".
bool isSettledFlag(const QVariant& flag);
// The base number of a document: its number up to the first "_".
QString baseNumber(const QString& table1);

class SettlementService {
public:
    SettlementService(db::Database& main, const SettlementMember& member);

    const SettlementMember& member() const { return member_; }

    // The document list: columns settled flag, number, date, mark; no1 and
    // the party column follow as hidden columns.
    Source documentList(ListOption option) const;
    QStringList documentColumns() const;
    QStringList hiddenColumns() const;

    // Every posted head whose number is the base number or begins with it
    // and "_", in number order.
    QStringList group(const QString& table1);
    GroupTotals totals(const QString& table1);
    // The columns of a choice's payments; rowid follows them.
    const QStringList& paymentColumns() const { return paymentColumns_; }
    // A document chosen in the list: its group's totals and payments in one
    // read snapshot, so that a payment another program saves meanwhile
    // shows in both or in neither.
    Choice choose(const QString& table1);
    QString partyName(const QString& partyId);

    static AmountCheck checkAmounts(const QString& due, const QString& paid);
    static bool addComplete(const NewPayment& p);
    static bool changeComplete(const PaymentEntry& e);

    // Writes one payment row; throws db::DbError (or DbError for an amount
    // that is no number) and writes nothing on failure. Inside their own
    // transaction these three and settle() read again what the window
    // showed and throw ChangedMeanwhile when it differs now: the document's
    // settled flag, for a new payment the group's open amount (p.due,
    // OpenChanged), for a change or delete the payment row as `read`.
    qint64 addPayment(const NewPayment& p);
    void changePayment(qint64 rowid, const PaymentRow& read, const PaymentEntry& e);
    void deletePayment(qint64 rowid, const PaymentRow& read);
    std::optional<PaymentRow> payment(qint64 rowid);
    // Whether the head numbered `table` (trimmed) is settled; nothing when
    // no head carries that number.
    std::optional<bool> documentSettled(const QString& table);

    // Marks every posted head of the group settled, "T" when paid equals
    // due (the payments as they are now), in one transaction. Returns the
    // mark. With the totals the window showed: TotalsChanged, and nothing
    // written, when the stored ones differ.
    QString settle(const QString& table1, const std::optional<GroupTotals>& shown = std::nullopt);

    // The query frame: its two lists and the document list it finds.
    QStringList numberChoices();
    QStringList partyChoices();
    Source query(const QueryCriteria& c);

private:
    QString headTable() const;
    QString postedCondition() const;
    // The WHERE condition of a group, and its values for a base number.
    QString groupCondition() const;
    static void addGroupArgs(const QString& base, QVariantList& args);
    // Throws ChangedMeanwhile(refusal) when document `table` is settled now.
    void refuseSettled(const QString& table, const QString& refusal);
    // Throws ChangedMeanwhile(refusal) unless payment `rowid` is stored as
    // `read`, and when its document is settled now.
    void refuseChangedPayment(qint64 rowid, const PaymentRow& read, const QString& refusal,
                              const QString& settledRefusal);

    GroupTotals readGroup(std::optional<db::Statement>& kept, const QString& sql, const QString& table1, bool withPaid);
    // The payments' SELECT for `heads` heads.
    QString paymentsSql(qsizetype heads) const;
    std::vector<QVariantList> payments(const QStringList& no1s, Cents& paid);

    db::Database& db_;
    const SettlementMember& member_;
    // Built once: a window chooses and settles many documents.
    QString totalsSql_, dueSql_, settleSql_;
    QStringList paymentColumns_;
    // Prepared at their first run and kept: each run reads the rows as they
    // are then. The payments' is for a group of one head, as most are.
    std::optional<db::Statement> totals_, due_, paymentsOfOne_;
};

} // namespace finance
