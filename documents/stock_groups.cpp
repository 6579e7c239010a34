#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "shell/formats.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <string_view>
#include <cstdint>

namespace documents {

using namespace booking;

// ---------------------------------------------------------------------------
// Set-wise booking. A leg books all lines at once: the lines are loaded into
// a work table in order; a leg folds them, in line order, into one group per
// stock row they reach (the row there, or the one the group's first line
// makes), carrying the figures each line would leave on that row; then one
// statement writes the rows found and one per table makes the rows missing.
// A line of a key no other line has is its own group: it moves its row, or
// makes it, straight from the work table, and where a leg is alone on its
// book only the lines of repeated keys are folded.
// The sums run in line order, so the figures are those a line-by-line
// booking leaves, to the last bit.


void StockBook::bookStock(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal)
{
    QList<int> all;
    for (int i = 0; i < legs.size(); ++i) all << i;
    if (!reversal) return bookTurns(legs, lines, false, all);
    // A reversal books its legs one after the other, each over every line.
    for (int i : all) {
        if (i > 0) lookUpStockRows(legs, true);
        bookTurns(legs, lines, true, {i});
    }
}

// The lines are booked in turns where a line's rows depend on rows the
// lines of its key before it make (markTurns); mostly in one. A turn's
// lines are found by their mark, so that every line stays loaded for the
// turns and legs after it.
void StockBook::bookTurns(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal, const QList<int>& which)
{
    const int last = markTurns(legs, which, reversal);
    if (last == 0) return bookTurn(legs, lines, reversal, which);
    main_.run(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.stock_lines_turn ON stock_lines (turn)"));
    for (int t = 0; t <= last; ++t) {
        setTurn(t);
        if (t > 0) lookUpStockRows(legs, reversal);
        bookTurn(legs, lines, reversal, which);
    }
    // Every line in one turn again, for the legs that follow.
    main_.run(QStringLiteral("UPDATE stock_lines SET turn = 0 WHERE turn <> 0"));
    main_.run(QStringLiteral("DROP INDEX temp.stock_lines_turn"));
    setTurn(0);
}

void StockBook::bookTurn(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal, const QList<int>& which)
{
    // A group's id is its place in line order (its first line, then its
    // leg), so the rows made come out in that order without sorting them.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_groups (id INTEGER PRIMARY KEY, leg INTEGER, "
                             "book INTEGER, barcode TEXT COLLATE NOCASE, party TEXT COLLATE NOCASE, made INTEGER, "
                             "first INTEGER, last INTEGER, n INTEGER, target INTEGER, amount REAL, money REAL, dq REAL, "
                             "dm REAL, cost REAL, UNIQUE (book, barcode, party, made))"));
    main_.run(QStringLiteral("DELETE FROM stock_groups"));
    QList<QList<int>> byBook;
    for (int i : which) {
        auto it = std::find_if(byBook.begin(), byBook.end(), [&](const QList<int>& b) { return legs.at(b.first()).book == legs.at(i).book; });
        if (it == byBook.end()) byBook << QList<int>{i};
        else *it << i;
    }
    for (const QList<int>& ofBook : byBook) foldStock(legs, ofBook, lines, reversal, which);
    for (int i : which) {
        const StockLeg& l = legs.at(i);
        if (l.value == Valuation::MovingAverage) recordAverageCosts(i, l);
        if (l.value == Valuation::UnitCostKept && l.book == Book::Company)
            costMadeRows(i, l, booksStraight(legs, which, i, reversal));
        updateFoundRows(i, l, reversal);
    }
    insertMadeRows(legs, which, lines, reversal);
}

// A leg alone on its book (of the legs booked together) whose made rows
// take nothing from another leg's: a line of a key no other line has
// reaches a row no other line reaches, so the leg makes that row straight
// from the line, and only the lines of repeated keys are gathered.
bool StockBook::booksStraight(const QList<StockLeg>& legs, const QList<int>& which, int leg, bool reversal)
{
    const StockLeg& l = legs.at(leg);
    if (!reversal && l.madeRowTakesPreviousNumber && leg > 0) return false;
    return std::none_of(which.begin(), which.end(), [&](int i) { return i != leg && legs.at(i).book == l.book; });
}

// The lines whose rows a leg makes from groups, as SQL over the lines w:
// none ("") or those of repeated keys where the leg books straight; where
// a posting's two legs move one book (a transfer), also a line whose legs
// move one party's stock, since its second leg may reach the row its first
// makes. Every line (nullopt) for other legs.
std::optional<QString> StockBook::foldedLines(const QList<StockLeg>& legs, const QList<int>& which, int leg,
                                              bool reversal) const
{
    if (booksStraight(legs, which, leg, reversal)) return repeated_ ? QStringLiteral("w.rep") : QString();
    QList<int> ofBook;
    for (int i : which)
        if (legs.at(i).book == legs.at(leg).book) ofBook << i;
    if (reversal || ofBook.size() != 2) return std::nullopt;
    return QStringLiteral("(w.rep OR %1 = %2)")
        .arg(stockParty(legs.at(ofBook.at(0)), QStringLiteral("w")), stockParty(legs.at(ofBook.at(1)), QStringLiteral("w")));
}

// The legs of one book fold their lines into groups together, line after
// line and a line's first leg before its second, so that a row one leg
// makes or moves is the row another leg of a later line moves (a transfer
// into a party, then out of it).
void StockBook::foldStock(const QList<StockLeg>& legs, const QList<int>& ofBook, const BookedLines& lines, bool reversal,
                          const QList<int>& which)
{
    const Book book = legs.at(ofBook.first()).book;
    const bool straight = ofBook.size() == 1 && booksStraight(legs, which, ofBook.first(), reversal);
    if (straight && !repeated_) return;
    // Each leg's columns of a line's entry, as SQL over the lines w and the
    // row s the entry reaches.
    struct Entry {
        QString target, barcode, party, amount, money, dq, dm, made, where;
    };
    QList<Entry> entries;
    bool readsLine = false;
    for (int leg : ofBook) {
        const StockLeg& l = legs.at(leg);
        // A line whose two legs move one party's stock (a transfer within
        // a party): where its first leg makes a row its second does not
        // find, the second makes a row of its own, a group apart (made 2).
        QString apart = QStringLiteral("0");
        if (leg != ofBook.first()) {
            const StockLeg& first = legs.at(ofBook.first());
            apart = QStringLiteral("(w.stock%1 IS NULL AND %2 = %3 AND %4 <> %5)")
                        .arg(ofBook.first())
                        .arg(stockParty(first, QStringLiteral("w")), stockParty(l, QStringLiteral("w")),
                             madeKey(first, QStringLiteral("w"), reversal), stockKey(l, QStringLiteral("w"), reversal));
        }
        const QString target = QStringLiteral("w.stock%1").arg(leg);
        const QString dq = timesQty(l.sign), dm = moneyMoved(l, reversal);
        const MadeFigures made = madeFigures(l, reversal, lines.columns);
        readsLine = readsLine || made.readsLine;
        // Lines alone on their rows gather only the rows to be made
        // (updateFoundRows), and a straight leg's not even those.
        // A transfer's lines gather of the rows to be made only those of
        // lines whose legs move one party's stock.
        const std::optional<QString> folded = foldedLines(legs, which, leg, reversal);
        const QString gathered = straight   ? QStringLiteral("w.rep")
                                 : folded   ? QStringLiteral("w.rep OR (%1 IS NULL AND %2)").arg(target, *folded)
                                 : repeated_ ? target + QStringLiteral(" IS NULL OR w.rep")
                                             : target + QStringLiteral(" IS NULL");
        entries << Entry{target,
                         groupKey(leg, l, QStringLiteral("w"), reversal),
                         stockParty(l, QStringLiteral("w")),
                         QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 + %4 END")
                             .arg(target, made.amount, sqlFigure(QStringLiteral("s.amount1")), dq),
                         QStringLiteral("CASE WHEN %1 IS NULL THEN %2 ELSE %3 + %4 END")
                             .arg(target, made.money, sqlFigure(QStringLiteral("s.summoneny")), dm),
                         dq,
                         dm,
                         QStringLiteral("CASE WHEN %1 IS NULL THEN 1 + %2 ELSE 0 END").arg(target, apart),
                         gathered};
    }
    // Two legs' entries are read in one pass over the lines, each line's
    // first leg before its second (k, the legs in order): they come in
    // group order, id order, as they are. Merging two legs' statements
    // sorted every entry.
    QString from = QStringLiteral("stock_lines w"), id = QStringLiteral("w.seq * 2 + %1").arg(ofBook.first()),
            leg = QString::number(ofBook.first());
    const auto pick = [&](QString Entry::*column) {
        if (entries.size() == 1) return entries.first().*column;
        QString c = QStringLiteral("CASE k.leg");
        for (int i = 0; i < entries.size(); ++i) c += QStringLiteral(" WHEN %1 THEN (%2)").arg(ofBook.at(i)).arg(entries.at(i).*column);
        return c + QStringLiteral(" END");
    };
    if (ofBook.size() > 1) {
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_legs (leg INTEGER PRIMARY KEY)"));
        main_.run(QStringLiteral("DELETE FROM stock_legs"));
        for (int i : ofBook) main_.run(QStringLiteral("INSERT INTO stock_legs (leg) VALUES (?)"), {i});
        from += QStringLiteral(" CROSS JOIN stock_legs k");
        id = QStringLiteral("w.seq * 2 + k.leg");
        leg = QStringLiteral("k.leg");
    }
    // Only a row made from the line reads the line's own columns.
    const QString line = readsLine ? QStringLiteral(" LEFT JOIN %1 l ON l.rowid = w.line").arg(lines.table) : QString();
    main_.run(QStringLiteral("INSERT INTO stock_groups (id, leg, book, barcode, party, first, last, n, target, amount, "
                             "money, dq, dm, made) SELECT %2, %3, %1, %4, %5, w.seq, w.seq, 1, %6, %7, %8, %9, %10, %11 "
                             "FROM %12 LEFT JOIN %13 s ON s.rowid = %6%14 WHERE (%15) AND %16 ORDER BY w.seq%17 "
                             "ON CONFLICT (book, barcode, party, made) DO UPDATE SET last = excluded.first, n = n + 1, "
                             "amount = amount + excluded.dq, money = money + excluded.dm")
                  .arg(int(book))
                  .arg(id, leg, pick(&Entry::barcode), pick(&Entry::party), pick(&Entry::target), pick(&Entry::amount),
                       pick(&Entry::money), pick(&Entry::dq))
                  .arg(pick(&Entry::dm), pick(&Entry::made), from, stockTable(book), line, pick(&Entry::where),
                       inTurn(QStringLiteral("w")), ofBook.size() > 1 ? QStringLiteral(", k.leg") : QString()));
}

// The purchase's moving average depends on the order of the lines: a line
// whose barcode no other line of the document has takes the barcode's
// latest cost, all such lines in one statement; the lines of a barcode
// entered several times are folded here, line after line, from the latest
// cost. Each line's cost is kept by line in stock_costs, then recorded.
void StockBook::recordAverageCosts(int leg, const StockLeg& l)
{
    // The cost history keeps the trimmed barcode, whatever rows the lines reach.
    const QString key = QStringLiteral("w.key"), qty = QStringLiteral("((%1) * w.qty)").arg(l.sign);
    const QString latest =
        QStringLiteral("LEFT JOIN price_table pt ON pt.no1 = (SELECT max(no1) FROM price_table WHERE barcode = %1)").arg(key);
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_costs (seq INTEGER PRIMARY KEY, price REAL, amount REAL)"));
    main_.run(QStringLiteral("DELETE FROM stock_costs"));
    if (repeated_) foldRepeatedCosts(leg, l, latest);
    // The others, as recordAverageCost books a line.
    addCarriedCost(main_);
    const QString lq = sqlFigure(QStringLiteral("pt.amount1")), cumulative = QStringLiteral("(%1 + %2)").arg(qty, lq);
    const QString average = QStringLiteral("carried_cost(CASE WHEN pt.no1 IS NULL THEN w.price WHEN %1 <> 0 THEN "
                                           "(w.price * %2 + %3 * %4) / %1 ELSE 0.0 END)")
                                .arg(cumulative, qty, sqlFigure(QStringLiteral("pt.price")), lq);
    main_.run(QStringLiteral("INSERT OR IGNORE INTO stock_costs (seq, price, amount) "
                             "SELECT w.seq, %1, CASE WHEN pt.no1 IS NULL THEN %2 ELSE %3 END FROM stock_lines w %4 "
                             "WHERE %5 ORDER BY w.seq")
                  .arg(average, qty, cumulative, latest, inTurn(QStringLiteral("w"))));
    main_.run(QStringLiteral("INSERT INTO price_table (barcode, price, amount1, date) SELECT %1, c.price, c.amount, ? "
                             "FROM stock_lines w JOIN stock_costs c ON c.seq = w.seq WHERE %2 ORDER BY w.seq")
                  .arg(key, inTurn(QStringLiteral("w"))),
              {isoDate(today_)});
}

// The lines of a barcode entered several times, folded line after line
// from the barcode's latest cost (`latest` joins it as pt).
void StockBook::foldRepeatedCosts(int, const StockLeg& l, const QString& latest)
{
    const QString qty = QStringLiteral("((%1) * w.qty)").arg(l.sign);
    QSqlQuery repeated = main_.exec(
        QStringLiteral("SELECT row_number() OVER (PARTITION BY w.key ORDER BY w.seq), w.seq, %1, w.price, pt.no1, %2, %3 "
                       "FROM stock_lines w %4 WHERE w.rep AND %5 ORDER BY w.key, w.seq")
            .arg(qty, sqlFigure(QStringLiteral("pt.price")), sqlFigure(QStringLiteral("pt.amount1")), latest,
                 inTurn(QStringLiteral("w"))));
    struct Cost {
        bool has = false;
        double price = 0, qty = 0;
    } last;
    while (repeated.next()) {
        if (repeated.value(0).toLongLong() == 1)
            last = {!repeated.value(4).isNull(), repeated.value(5).toDouble(), repeated.value(6).toDouble()};
        const double q = repeated.value(2).toDouble(), price = repeated.value(3).toDouble();
        double cumulative = q, average = price;
        if (last.has) {
            cumulative = q + last.qty;
            average = cumulative != 0 ? (price * q + last.price * last.qty) / cumulative : 0;
        }
        last = {true, carriedCost(average), cumulative};
        main_.run(QStringLiteral("INSERT INTO stock_costs (seq, price, amount) VALUES (?, ?, ?)"),
                  {repeated.value(1), last.price, last.qty});
    }
    repeated.finish();
}

namespace {

// The costs of articles never purchased, read from the product database.
// Its page cache is kept small meanwhile: the look-ups come in barcode
// order and reach each page of the price list once, so keeping the pages
// helps nothing, and a posting of a million lines would otherwise leave the
// program a hundred MB larger, the pages of every article it names.
class ArticleCosts {
public:
    // shrinks: the product database has a connection of its own (not the
    // main one, whose pages the posting goes on using).
    ArticleCosts(db::Database& product, bool shrinks)
        : product_(product), cache_(shrinks ? product.value(QStringLiteral("PRAGMA cache_size")) : QVariant()),
          find_(product, QStringLiteral("SELECT costprice FROM bar WHERE Barcode = ?1"))
    {
        if (shrinks) product_.run(QStringLiteral("PRAGMA cache_size = -8192"));
    }
    ~ArticleCosts()
    {
        if (cache_.isNull()) return;
        try {
            product_.run(QStringLiteral("PRAGMA cache_size = %1").arg(cache_.toLongLong()));
        } catch (const db::DbError&) {
            // The connection keeps the small cache: slower reads, nothing wrong.
        }
    }
    ArticleCosts(const ArticleCosts&) = delete;
    ArticleCosts& operator=(const ArticleCosts&) = delete;

    // The article's costprice as numVal reads it; 0 without the article.
    double of(std::string_view barcode)
    {
        find_.bind(1, barcode);
        double cost = 0;
        if (find_.step()) {
            switch (find_.kind(0)) {
            case db::Statement::Kind::Integer: cost = double(find_.integer(0)); break;
            case db::Statement::Kind::Real: cost = find_.real(0); break;
            case db::Statement::Kind::Text: cost = numVal(find_.string(0)); break;
            case db::Statement::Kind::Null: break;
            }
            find_.reset();
        }
        return cost;
    }

private:
    db::Database& product_;
    QVariant cache_; // the cache size to give back
    db::Statement find_;
};

} // namespace

// Goods leaving company stock that has no row of the barcode: the row is
// valued at the barcode's cost (barcodeCost). A group's cost is kept on
// it; a straight leg's lines that make rows keep theirs, by line, in
// stock_costs.
void StockBook::costMadeRows(int leg, const StockLeg&, bool straight)
{
    const bool grouped = repeated_ || !straight;
    const QString latest = QStringLiteral("(SELECT %1 FROM price_table p WHERE p.barcode = %2 ORDER BY p.no1 DESC LIMIT 1)")
                               .arg(sqlFigure(QStringLiteral("p.price")));
    if (grouped)
        main_.run(QStringLiteral("UPDATE stock_groups SET cost = %1 WHERE leg = ? AND target IS NULL")
                      .arg(latest.arg(sqlTrim(QStringLiteral("stock_groups.barcode")))),
                  {leg});
    if (straight) {
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_costs (seq INTEGER PRIMARY KEY, price REAL, amount REAL)"));
        main_.run(QStringLiteral("DELETE FROM stock_costs"));
        main_.run(QStringLiteral("INSERT INTO stock_costs (seq, price) SELECT w.seq, %1 FROM stock_lines w "
                                 "WHERE w.stock%2 IS NULL%3 AND %4 ORDER BY w.seq")
                      .arg(latest.arg(QStringLiteral("w.key")))
                      .arg(leg)
                      .arg(repeated_ ? QStringLiteral(" AND NOT w.rep") : QString(), inTurn(QStringLiteral("w"))));
    }
    // Barcodes never purchased take the article's cost from the product
    // database, a connection of its own: one look-up per such barcode, all
    // in one read of it, in barcode order.
    const QString groups =
        QStringLiteral("SELECT id, %1 AS b FROM stock_groups WHERE leg = ?1 AND target IS NULL AND cost IS NULL ORDER BY b")
            .arg(sqlTrim(QStringLiteral("barcode")));
    const QString lines =
        QStringLiteral("SELECT c.seq, w.key FROM stock_costs c JOIN stock_lines w ON w.seq = c.seq WHERE c.price IS NULL "
                       "ORDER BY w.key");
    // The product database is read only where a barcode needs it.
    std::optional<db::Transaction> reading;
    std::optional<ArticleCosts> costs;
    const auto articleCost = [&](std::string_view barcode) {
        if (!costs) {
            const bool own = &product_ != &main_;
            if (own) reading.emplace(product_);
            costs.emplace(product_, own);
        }
        return costs->of(barcode);
    };
    // Each read whole first: the rows it reads are written after.
    const auto keepCosts = [&](db::Statement& read, const QString& keep) {
        std::vector<std::pair<std::int64_t, double>> found;
        while (read.step()) found.emplace_back(read.integer(0), articleCost(read.text(1)));
        db::Statement k(main_, keep);
        for (const auto& [id, cost] : found) {
            k.bind(1, id);
            k.bind(2, cost);
            k.run();
        }
    };
    if (grouped) {
        db::Statement read(main_, groups);
        read.bind(1, leg);
        keepCosts(read, QStringLiteral("UPDATE stock_groups SET cost = ?2 WHERE id = ?1"));
    }
    if (straight) {
        db::Statement read(main_, lines);
        keepCosts(read, QStringLiteral("UPDATE stock_costs SET price = ?2 WHERE seq = ?1"));
    }
}

} // namespace documents
