#include "documents/counter_transfer_reference.h"

#include "documents/document_types.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "shell/formats.h"

namespace documents {

namespace {

// One counter's row while the passes add to it.
struct CounterRow {
    QString barcode, id;
    double figures[4] = {0, 0, 0, 0}; // export, sale, back, kc
};
enum Figure { Export, Sale, Back, Stock };

// The rows found by counter id, in the order the passes made them.
class Rows {
public:
    // A pass's quantity for a counter; a row it makes carries the barcode
    // only where the pass says so (the delivered and returned passes).
    void add(const QString& id, double qty, Figure f, const QString& barcode)
    {
        for (CounterRow& r : rows_)
            if (r.id == id) {
                r.figures[f] += qty;
                return;
            }
        CounterRow r{barcode, id};
        r.figures[f] = qty;
        rows_.push_back(r);
    }
    const std::vector<CounterRow>& all() const { return rows_; }

private:
    std::vector<CounterRow> rows_;
};

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

ReferenceTable::ReferenceTable(db::Database& main) : main_(main) {}

void ReferenceTable::clear() { main_.run(QStringLiteral("DELETE FROM zhuangui_reference")); }

void ReferenceTable::build(const QString& typed)
{
    const QString barcode = typed.trimmed();
    // An empty box asks for a barcode no row holds.
    const QString wanted = barcode.isEmpty() ? QStringLiteral("nobarcode") : barcode;
    Rows rows;
    // Lines of posted documents only (flag exactly "是"); a line whose head
    // is gone counts for nothing. The head's no1 is the line's no1 as a number.
    const auto postedLines = [&](const QString& lineTable, const QString& headTable, Figure f) {
        const auto lines = main_.rows(QStringLiteral("SELECT b.idname, b.amount1 FROM %1 b JOIN %2 h "
                                                     "ON h.no1 = CAST(trim(b.no1) AS INTEGER) "
                                                     "WHERE b.barcode = ? AND h.flag = ? ORDER BY b.rowid")
                                          .arg(lineTable, headTable),
                                      {wanted, kPosted});
        for (const auto& l : lines) rows.add(text(l.at(0)).trimmed(), numVal(text(l.at(1))), f, barcode);
    };
    // Every row of a table, whatever its document's state.
    const auto allRows = [&](const QString& table, Figure f) {
        const auto lines = main_.rows(
            QStringLiteral("SELECT idname, amount1 FROM %1 WHERE barcode = ? ORDER BY rowid").arg(table), {wanted});
        for (const auto& l : lines) rows.add(text(l.at(0)).trimmed(), numVal(text(l.at(1))), f, QString());
    };

    db::Transaction tx(main_, db::Transaction::Lock::Read);
    clear();
    postedLines(QStringLiteral("zhuangui_body"), QStringLiteral("zhuangui_head"), Export);
    allRows(StockBook::stockTable(Book::Counter), Stock);
    allRows(QStringLiteral("zhuangui_body_sale"), Sale);
    postedLines(QStringLiteral("zhuangui_back_body"), QStringLiteral("zhuangui_back_head"), Back);
    for (const CounterRow& r : rows.all()) {
        // The counter's name by its id as a number; an id that is no whole
        // number, or a counter the base no longer holds, leaves it empty.
        bool whole = false;
        const qint64 key = r.id.toLongLong(&whole);
        const QString name =
            whole ? text(main_.value(QStringLiteral("SELECT name FROM zhuangui_base WHERE zhuangui_id = ?"), {key}))
                        .trimmed()
                  : QString();
        main_.run(QStringLiteral("INSERT INTO zhuangui_reference (barcode, zhuangui_id, name, export, sale, back, kc) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {r.barcode.isEmpty() ? QVariant() : QVariant(r.barcode), r.id, name, r.figures[Export],
                   r.figures[Sale], r.figures[Back], r.figures[Stock]});
    }
    tx.commit();
}

std::vector<QVariantList> ReferenceTable::rows()
{
    return main_.rows(QStringLiteral("SELECT barcode, zhuangui_id, name, export, sale, back, kc FROM zhuangui_reference "
                                     "ORDER BY barcode, rowid"));
}

} // namespace documents
