// What the master-data windows do to their tables, apart from any widget:
// list, check, add, change and delete a party row, and the counters' POS
// shop number proposal. One class serves every list member; the member
// declaration says how.
#pragma once

#include "masterdata/member.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace masterdata {

// The entry boxes: ComNo (counters only), TxtName, txttele, txtfax, txtaddress, txtmemo.
struct PartyFields {
    QString no, name, tele, fax, address, memo;
    bool operator==(const PartyFields&) const = default;
};

struct PartyRow : PartyFields {
    qint64 key = 0;
    bool operator==(const PartyRow&) const = default;
};

// Why a save was refused: the message, how its box looks and which box
// gets the focus ("ComNo" or "TxtName").
struct Refusal {
    QString message;
    msgbox::Icon icon = msgbox::Icon::Information;
    QString title = msgbox::kTitle;
    QString focus;
};

// A save's check that reads other rows failed inside its transaction:
// another program stored the same counter meanwhile. Nothing was written.
class PartyRefused : public db::DbError {
public:
    explicit PartyRefused(const Refusal& r) : db::DbError(r.message, db::Cause::Told), refusal(r) {}
    Refusal refusal;
};

struct NumberProposal {
    QString text;       // what ComNo shows; "" when no number is left
    QStringList inUse;  // the numbers in use, highest first
    bool noneLeft = false;
};

inline const QString kNoNumberLeft = QStringLiteral("四位专柜号码已全部用完，没有可用的专柜号！");

class PartyTable {
public:
    PartyTable(db::Database& main, const MasterDataMember& member);

    std::vector<PartyRow> rows();
    std::optional<PartyRow> row(qint64 key);
    // The save checks in their order; editingKey is the row being edited.
    std::optional<Refusal> check(const PartyFields& f, std::optional<qint64> editingKey);
    // Each writes in one transaction, in which the checks that read other
    // rows run again (PartyRefused); update writes only the row `read` as
    // the edit read it (RowChangedMeanwhile when it is changed or gone).
    // Control characters typed or pasted into a field are dropped.
    qint64 add(const PartyFields& f);
    void update(const PartyRow& read, const PartyFields& f);
    // False when the row was no longer there.
    bool remove(qint64 key);

    // Counters: the highest number in use plus one, four digits.
    NumberProposal proposeNumber();

private:
    std::vector<PartyRow> read(const QString& where, const QVariantList& args);
    QString columnList() const;
    QVariantList values(const PartyFields& f) const;
    // The checks that read the table: a counter's name or number in use.
    std::optional<Refusal> takenCheck(const PartyFields& f, std::optional<qint64> editingKey);
    void refuseTaken(const PartyFields& f, std::optional<qint64> editingKey);

    db::Database& db_;
    const MasterDataMember& m_;
};

// The company record: at most one row, values stored trimmed, an empty box
// never clears a stored column.
class CompanyRecord {
public:
    explicit CompanyRecord(db::Database& main) : db_(main) {}

    std::optional<PartyFields> load();
    // Writes over the record as `read` loaded it (nothing: there was none);
    // RowChangedMeanwhile when another program has changed it since.
    void save(const PartyFields& f, const std::optional<PartyFields>& read);

private:
    db::Database& db_;
};

} // namespace masterdata
