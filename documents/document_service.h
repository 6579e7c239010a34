// What a document window does to the data, apart from any widget: heads,
// numbering, write-through lines, the guards of the head operations,
// posting, reversal and the fill of the print scratch tables. One class
// serves every member; the member's descriptor names the tables, and the
// kind's legs (run by StockBook) make the stock moves. Every operation that writes several rows
// runs in one transaction and throws db::DbError when it fails, leaving
// the data as it was.
#pragma once

#include "documents/document_member.h"
#include "documents/document_types.h"
#include "platform/db/database.h"
#include "shell/clock.h"

#include <QDate>
#include <QSqlRecord>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

namespace documents {

struct BookedLines;

// Another program changed the document since the window read it (posted
// it, deleted it or a line of it): the operation wrote nothing, and the
// guard holds the refusal to show before the window reads it again.
class DocumentChanged : public db::DbError {
public:
    explicit DocumentChanged(const Guard& g) : db::DbError(g.text, db::Cause::Told), guard(g) {}
    Guard guard;
};

// Another program may have changed the document since its window read it:
// throws DocumentChanged with the guard's refusal unless the guard passes.
inline void require(const Guard& g)
{
    if (!g.pass) throw DocumentChanged(g);
}

// Another program's line took the source stock that the entry test found
// (checkEntry): the confirmed line was not written; the document is as it
// was, still open for entry.
class StockTakenMeanwhile : public DocumentChanged {
public:
    using DocumentChanged::DocumentChanged;
};

enum class HeadFilter { All, Posted, Unposted };

// A line as typed into the entry boxes.
struct LineEntry {
    QString party;   // text of the party combo
    QString barcode;
    QString price;
    QString quantity;
    QString discount = {}; // the discount box, for kinds whose lines keep one
    QString party1 = {};   // the role-1 party combo, for kinds with two parties
    QString memo = {};     // the remark box, for kinds whose lines keep one
};

// The header values a print takes from outside the document.
struct PrintValues {
    QString companyName, companyTel, companyFax, companyAddress;
};

struct ReversalResult {
    qint64 reversalNo1 = 0; // the "冲" document
    qint64 copyNo1 = 0;     // the unposted re-issue
};

class DocumentService {
public:
    DocumentService(db::Database& main, db::Database& product, const DocumentFormMember& kind);

    const DocumentFormMember& kind() const { return kind_; }

    // Prefix + no1 in at least five digits: GSJH00012, GSJH123456.
    static QString documentNumber(const QString& prefix, qint64 no1);
    // The number up to its first "_" (the whole trimmed number without one).
    static QString vGetBaseDocumentNumber(const QString& number);
    // Base + "_" + (highest suffix among the heads numbered base_N) + 1;
    // with `newestReversal`, also the highest no1 of those flagged "冲".
    QString nextReversalNumber(const QString& number, qint64* newestReversal = nullptr);

    // Heads, in the table's order (no1).
    std::vector<Head> heads(HeadFilter filter = HeadFilter::All);
    std::optional<Head> head(qint64 no1);
    std::vector<Line> lines(qint64 no1);
    Totals totals(qint64 no1);
    // Every line of the kind (the line grid before a head is current).
    Totals totalsOfAllLines();
    // A line's barcode, price and quantity as stored (for correcting it).
    std::optional<LineEntry> storedLine(qint64 rowid);
    // Rows for the line grid: rowid, then the given fields, in entry order;
    // every line of the kind when no1 is 0.
    std::vector<QVariantList> lineGridRows(qint64 no1, const QStringList& fields);

    // The party combo's items of a role: "id|name" (or "id|"), or the
    // names where the role's box holds names; a party's name by id.
    QStringList partyItems(int role = 0);
    QString partyName(const QString& id, int role = 0);
    // The role's party of a head as its box shows it: its name.
    QString shownParty(const Head& head, int role = 0);
    // The id a box's text names: the key of an "id|name" item, or the
    // party found by exact name where the box holds names ("" = none).
    QString comboPartyId(const QString& comboText, int role = 0);
    // The parties by role of document no1 (their ids), under which its lines
    // are booked; an unknown name gives "".
    QStringList headPartyIds(qint64 no1);

    // vNewDocument: adds the head dated `date` and numbers it; returns no1.
    qint64 vNewDocument(const QDate& date);
    // Writes the combo's party of the role into the head (its id, or its
    // name where the head holds names) and every line of the document (its
    // id and name). A text without "|" (a name shown, no id) changes
    // nothing: false, as does a role the kind does not have. The lines'
    // pending quantities follow the new party.
    bool setParty(qint64 no1, const QString& comboText, int role = 0);
    void setDate(qint64 no1, const QDate& date);
    // The head's remark as typed (an empty text stores Null).
    void setMemo(qint64 no1, const QString& memo);

    // Line entry. checkEntry gives the first refusal of the confirmation
    // of a line of document no1, loadedRowid being the line it overwrites.
    Guard checkEntry(const LineEntry& entry, qint64 no1 = 0, qint64 loadedRowid = 0);
    // The member's Yes/No question before the checked line of document no1
    // is written ("" = none). The pending quantity is the head's party's, as
    // the stock test reads it: the box may show a bare name.
    QString entryQuestion(const LineEntry& entry, qint64 no1, qint64 loadedRowid = 0);
    // The member's two stock labels for a barcode looked up in document no1.
    QPair<QString, QString> stockLabels(qint64 no1, const QString& barcode);
    // The price the entry area proposes for a barcode (a null text: no article).
    QString proposedPrice(const QString& barcode);
    // The operations that change a document read its head again inside
    // their own transaction, so that a document another program posted or
    // deleted meanwhile is refused (DocumentChanged) with its guard's text.
    //
    // Adds the line or merges it into the document's line of the same key;
    // returns the rowid of the line written.
    qint64 writeLine(qint64 no1, const LineEntry& entry);
    // Overwrites a loaded line's price and quantity; refused (DocumentChanged)
    // when the line is gone or holds another barcode than the entry's.
    void overwriteLine(qint64 rowid, const LineEntry& entry);
    // The window's confirmation of a checked line, new or loaded: as
    // writeLine and overwriteLine, with the entry test's article and stock
    // refusals run again inside the write's transaction (StockTakenMeanwhile).
    qint64 confirmLine(qint64 no1, const LineEntry& entry);
    void confirmCorrection(qint64 rowid, const LineEntry& entry);
    // Deletes a line; with the barcode the grid showed for it, refused
    // (DocumentChanged) when the line stored under rowid holds another.
    void deleteLine(qint64 rowid, const QString& shownBarcode = {});
    // Deletes a document's lines and its head (delete and cancel).
    void deleteDocument(qint64 no1);
    void deleteDocument(const Head& shown);
    // Throws DocumentChanged unless document no1 may still take lines: it
    // may be edited and every party it names still exists (the import's
    // check, inside its transaction).
    void requireEditable(qint64 no1);

    // Guards of the head operations, in the order the window tests them.
    // The texts of the refusals are the member's (m).
    static Guard guardEdit(const std::optional<Head>& head, const Messages& m = {});
    static Guard guardDelete(const std::optional<Head>& head, const Messages& m = {});
    static Guard guardDeleteLine(const std::optional<Head>& head, int lineCount);
    static Guard guardPost(const std::optional<Head>& head, int lineCount, const Messages& m = {});
    // guardPost, then the kind's refusal of a document without a party of
    // each role (a head that keeps names: a name no party has).
    Guard guardPostDocument(const std::optional<Head>& head, int lineCount);
    static Guard guardReverse(const std::optional<Head>& head, int lineCount, bool right);
    // Whether the head a window lists (none: its list is empty) is still
    // that document: refused with kChangedElsewhere when another program
    // deleted it, or the set was emptied and another document took its no1
    // since. The operations given the shown head ask it again inside their
    // transaction; those given a no1 refuse one that is gone.
    Guard guardShown(const std::optional<Head>& shown);
    // A reversal is of the document as its window showed it: posted or not
    // as listed, and not reversed since (`newestReversal`: the highest no1
    // of its base's reversals now), or kChangedElsewhere.
    static Guard guardReversedAsShown(const Head& shown, const Head& stored, qint64 newestReversal);

    // vPostDocument after its question: flag "是" and every line booked;
    // the post guards are tested again inside the transaction.
    void vPostDocument(qint64 no1, const QDate& today = shell::today());
    void vPostDocument(const Head& shown, const QDate& today = shell::today());
    // vReverseDocument after its question and guards, which it tests again.
    ReversalResult vReverseDocument(qint64 no1, const QDate& today = shell::today());
    ReversalResult vReverseDocument(const Head& shown, const QDate& today = shell::today());

    // Empties and refills report_body and report_head for the document.
    void fillPrintTables(qint64 no1, const Totals& totals, const PrintValues& values);

    // The party role whose stock an entered line is tested against and
    // whose figures the entry row shows (0 for a kind that holds none).
    int lineFiguresRole() const;

private:
    std::vector<Line> readLines(const QString& table, const QString& where, const QVariantList& args);
    double loadedQuantity(qint64 rowid);
    // The leg whose stock an entered line holds (nullptr: the kind holds none)
    // and that stock of a barcode for the head's party.
    const StockLeg* sourceLeg() const;
    double sourceStock(const QString& barcode, const QStringList& parties);
    const DocumentHooks& hooks() const;
    // Hands the pending quantities of document no1's lines held under
    // role r from the parties before `change` to those after it, the
    // role's `party` for every line.
    void movePending(qint64 no1, int r, const QString& party, const std::function<void()>& change);
    // The parties by role of document no1, under which its pending quantities are held.
    QStringList headParties(const QString& no1);
    // The parties by role a stored line of document no1 holds its pending
    // quantity under: its own (own, by role), the head's where it keeps none.
    QStringList lineParties(const QString& no1, const QVariantList& own);
    // A stored line's barcode, quantity, no1 and own parties (columns 0-4).
    std::optional<QSqlRecord> storedLineParties(qint64 rowid);
    QStringList partyIds(const Head& h);
    // The line column of the price the money follows.
    QString chargedPriceColumn() const
    {
        return kind_.price == PriceModel::ListAndCharged ? QStringLiteral("x_price") : QStringLiteral("price");
    }
    const Party& role(int r) const { return kind_.role(r); }
    // The refusal of posting a head without the parties it books under ("" = none).
    QString missingPartyRefusal(const Head& h);
    // The same refusal where some of the lines `where` selects (with args)
    // keep no party of their own: they book under the head's party.
    QString unplacedLinesRefusal(const Head& h, const QString& where, const QVariantList& args);
    BookedLines booked(const QString& table, const QStringList& headIds, const QString& no1) const;
    // The refusals of the role-1 party of an entered line.
    Guard checkParty1(const LineEntry& e) const;
    // The entry test's refusals that read the source stock and the
    // party's unposted lines: run again inside a line's write, where
    // another program's line may have taken the stock meanwhile.
    // The entry test's refusals of the barcode: not an article of a kind
    // that takes goods from a stock, none in that stock (where tested
    // first), the member's own.
    Guard checkArticle(const QString& barcode, const QStringList& parties);
    // requireEditable's guard.
    Guard guardTakesLines(const std::optional<Head>& h);
    Guard checkSourceStock(const QString& barcode, const QStringList& parties, double qty, double oldQty,
                           bool correction);
    qint64 writeLine(qint64 no1, const LineEntry& entry, bool retestStock);
    void overwriteLine(qint64 rowid, const LineEntry& entry, bool retestStock);
    qint64 insertHead(const Head& h);
    // Document no1's head read inside an operation's transaction. A
    // document the caller named (no1 != 0) that is no longer stored, or no
    // longer the one `shown` (when given), is refused (DocumentChanged).
    std::optional<Head> headStill(qint64 no1, const Head* shown = nullptr);
    void deleteDocument(qint64 no1, const Head* shown);
    void postDocument(qint64 no1, const Head* shown, const QDate& today);
    ReversalResult reverseDocument(qint64 no1, const Head* shown, const QDate& today);
    int fillReversalScratch(qint64 no1, qint64 reversalNo1);
    void negateReversalScratch(qint64 copyNo1);
    // The stored line's head, or a silent refusal when another program
    // deleted the line.
    std::optional<Head> headOfLine(const std::optional<QSqlRecord>& line);
    // Refuses a stored line whose barcode is not the one the window shows
    // for it ("": none shown): another program's line took its rowid.
    void requireBarcode(const QSqlRecord& line, const QString& shownBarcode);
    bool hasLines(qint64 no1);

    db::Database& main_;
    db::Database& product_;
    const DocumentFormMember& kind_;
};

// The party's quantity of a barcode on lines of the kind not yet posted:
// its lines less their posted copies. The party is that of `role`: the
// lines are chosen by that role's line column.
double unpostedQuantity(db::Database& main, const DocumentKind& kind, const QString& barcode, const QString& party,
                        int role = 0);

// The kind's heads that `where` (SQL, "" for all) chooses, in no1 order.
// Each carries the kind's highest no1 of the same read (Head::listedUpTo):
// every head read for a list is read here.
std::vector<Head> listHeads(db::Database& main, const DocumentKind& kind, const QString& where,
                            const QVariantList& args = {});

// Reads a price box: digits with at most one decimal point. False for a
// text that is not such a number ("12.5.3").
bool parsePrice(const QString& text, double* value);

} // namespace documents
