#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "platform/db/tuning.h"
#include "shell/formats.h"

#include <algorithm>
#include <charconv>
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
// turns and legs after it. The legs' paths are planned once, for every turn.
void StockBook::bookTurns(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal, const QList<int>& which)
{
    const QList<LegPlan> plans = planLegs(legs, which, reversal, repeated_);
    const int last = markTurns(plans);
    if (last == 0) return bookTurn(legs, lines, reversal, plans);
    main_.run(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.stock_lines_turn ON stock_lines (turn)"));
    turns_ = true;
    for (int t = 0; t <= last; ++t) {
        setTurn(t);
        if (t > 0) lookUpStockRows(legs, reversal);
        bookTurn(legs, lines, reversal, plans);
    }
    // Every line in one turn again, for the legs that follow.
    turns_ = false;
    main_.run(QStringLiteral("UPDATE stock_lines SET turn = 0 WHERE turn <> 0"));
    main_.run(QStringLiteral("DROP INDEX temp.stock_lines_turn"));
    setTurn(0);
}

void StockBook::bookTurn(const QList<StockLeg>& legs, const BookedLines& lines, bool reversal, const QList<LegPlan>& plans)
{
    // A group is keyed by its place in line order (its first line, then
    // its leg), so the rows made come out in that order without sorting
    // them. The two stay apart: a line's seq is its rowid, which may be
    // any that SQLite stores, so no figure made of both would fit.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_groups (first INTEGER, leg INTEGER, "
                             "book INTEGER, barcode TEXT COLLATE NOCASE, party TEXT COLLATE NOCASE, made INTEGER, "
                             "last INTEGER, n INTEGER, target INTEGER, amount REAL, money REAL, dq REAL, "
                             "dm REAL, cost REAL, PRIMARY KEY (first, leg), UNIQUE (book, barcode, party, made)) "
                             "WITHOUT ROWID"));
    main_.run(QStringLiteral("DELETE FROM stock_groups"));
    QList<QList<LegPlan>> byBook;
    for (const LegPlan& p : plans) {
        auto it = std::find_if(byBook.begin(), byBook.end(),
                               [&](const QList<LegPlan>& b) { return legs.at(b.first().leg).book == legs.at(p.leg).book; });
        if (it == byBook.end()) byBook << QList<LegPlan>{p};
        else *it << p;
    }
    for (const QList<LegPlan>& ofBook : byBook) foldStock(legs, ofBook, lines, reversal);
    for (const LegPlan& p : plans) {
        const StockLeg& l = legs.at(p.leg);
        if (l.value == Valuation::MovingAverage) recordAverageCosts(p.leg, l);
        if (l.value == Valuation::UnitCostKept && l.book == Book::Company) costMadeRows(p);
        updateFoundRows(p.leg, l, reversal);
    }
    insertMadeRows(legs, plans, lines, reversal);
}

// The legs of one book fold their lines into groups together, line after
// line and a line's first leg before its second, so that a row one leg
// makes or moves is the row another leg of a later line moves (a transfer
// into a party, then out of it).
void StockBook::foldStock(const QList<StockLeg>& legs, const QList<LegPlan>& ofBook, const BookedLines& lines, bool reversal)
{
    if (std::all_of(ofBook.begin(), ofBook.end(), [](const LegPlan& p) { return p.gathered.isEmpty(); })) return;
    const int firstLeg = ofBook.first().leg;
    const Book book = legs.at(firstLeg).book;
    const QString w = QStringLiteral("w");
    // Each leg's columns of a line's entry, as SQL over the lines w and the
    // row s the entry reaches.
    struct Entry {
        QString target, barcode, party, amount, money, dq, dm, made, where;
    };
    QList<Entry> entries;
    bool readsLine = false;
    for (const LegPlan& p : ofBook) {
        const StockLeg& l = legs.at(p.leg);
        // A line whose two legs move one party's stock (a transfer within
        // a party): where its first leg makes a row its second does not
        // find, the second makes a row of its own, a group apart (made 2).
        QString apart = QStringLiteral("0");
        if (p.leg != firstLeg) {
            const StockLeg& first = legs.at(firstLeg);
            apart = db::filled("(w.stock{first} IS NULL AND {first_party} = {party} AND {first_made} <> {key})",
                               {{"first", QString::number(firstLeg)},
                                {"first_party", stockParty(first, w)},
                                {"party", stockParty(l, w)},
                                {"first_made", madeKey(first, w, reversal)},
                                {"key", stockKey(l, w, reversal)}});
        }
        const QString target = db::filled("w.stock{leg}", {{"leg", QString::number(p.leg)}});
        const QString dq = timesQty(l.sign), dm = moneyMoved(l, reversal);
        const MadeFigures made = madeFigures(l, reversal, lines.columns);
        readsLine = readsLine || made.readsLine;
        const auto madeOrMoved = [&](const QString& madeAt, const QString& column, const QString& by) {
            return db::filled("CASE WHEN {target} IS NULL THEN {made} ELSE {now} + {by} END",
                              {{"target", target}, {"made", madeAt}, {"now", sqlFigure(column)}, {"by", by}});
        };
        entries << Entry{target,
                         groupKey(p.leg, l, w, reversal),
                         stockParty(l, w),
                         madeOrMoved(made.amount, QStringLiteral("s.amount1"), dq),
                         madeOrMoved(made.money, QStringLiteral("s.summoneny"), dm),
                         dq,
                         dm,
                         db::filled("CASE WHEN {target} IS NULL THEN 1 + {apart} ELSE 0 END",
                                    {{"target", target}, {"apart", apart}}),
                         p.gathered};
    }
    // Two legs' entries are read in one pass over the lines, each line's
    // first leg before its second (k, the legs in order): they come in
    // group order, key order, as they are. Merging two legs' statements
    // sorted every entry.
    QString from = QStringLiteral("stock_lines w"), leg = QString::number(firstLeg), order;
    const auto pick = [&](QString Entry::*column) {
        if (entries.size() == 1) return entries.first().*column;
        QString c = QStringLiteral("CASE k.leg");
        for (int i = 0; i < entries.size(); ++i)
            c += db::filled(" WHEN {leg} THEN ({value})",
                            {{"leg", QString::number(ofBook.at(i).leg)}, {"value", entries.at(i).*column}});
        return c + QStringLiteral(" END");
    };
    if (ofBook.size() > 1) {
        main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_legs (leg INTEGER PRIMARY KEY)"));
        main_.run(QStringLiteral("DELETE FROM stock_legs"));
        for (const LegPlan& p : ofBook) main_.run(QStringLiteral("INSERT INTO stock_legs (leg) VALUES (?)"), {p.leg});
        from += QStringLiteral(" CROSS JOIN stock_legs k");
        leg = QStringLiteral("k.leg");
        order = QStringLiteral(", k.leg");
    }
    QStringList gatheredByAny;
    for (const Entry& e : entries) gatheredByAny << QStringLiteral("(") + e.where + QStringLiteral(")");
    const QString anyLeg = QStringLiteral("(") + gatheredByAny.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    // Only a row made from the line reads the line's own columns.
    const QString line =
        readsLine ? db::filled(" LEFT JOIN {lines} l ON l.rowid = w.seq", {{"lines", lines.table}}) : QString();
    main_.run(db::filled("INSERT INTO stock_groups (first, leg, book, barcode, party, last, n, target, amount, "
                         "money, dq, dm, made) SELECT w.seq, {leg}, {book}, {barcode}, {party}, w.seq, 1, {target}, "
                         "{amount}, {money}, {dq}, {dm}, {made} "
                         "FROM {from} LEFT JOIN {stock} s ON s.rowid = {target}{line} WHERE ({gathered}) AND {any_leg} AND {in_turn} "
                         "ORDER BY w.seq{order} "
                         "ON CONFLICT (book, barcode, party, made) DO UPDATE SET last = excluded.first, n = n + 1, "
                         "amount = amount + excluded.dq, money = money + excluded.dm",
                         {{"leg", leg},
                          {"book", QString::number(int(book))},
                          {"barcode", pick(&Entry::barcode)},
                          {"party", pick(&Entry::party)},
                          {"target", pick(&Entry::target)},
                          {"amount", pick(&Entry::amount)},
                          {"money", pick(&Entry::money)},
                          {"dq", pick(&Entry::dq)},
                          {"dm", pick(&Entry::dm)},
                          {"made", pick(&Entry::made)},
                          {"from", from},
                          {"stock", stockTable(book)},
                          {"line", line},
                          {"gathered", pick(&Entry::where)},
                          // A line no leg gathers is passed over once, not once per leg.
                          {"any_leg", anyLeg},
                          {"in_turn", inTurn(w, turns_)},
                          {"order", order}}));
}

// The purchase's moving average depends on the order of the lines: each
// line took the barcode's latest cost as the lines loaded (lineCost); the
// later lines of a barcode entered several times were folded from the line
// before (foldRepeatedCosts). Each line's cost is kept on it, then recorded.
void StockBook::recordAverageCosts(int, const StockLeg&)
{
    // The cost history keeps the trimmed barcode, whatever rows the lines reach.
    main_.run(db::filled("INSERT INTO price_table (barcode, price, amount1, date) SELECT w.key, w.cost, w.cost_qty, ? "
                         "FROM stock_lines w WHERE {in_turn} ORDER BY w.seq",
                         {{"in_turn", inTurn(QStringLiteral("w"), turns_)}}),
              {isoDate(today_)});
}

// The lines of a barcode entered several times, folded line after line:
// the first took the barcode's latest cost as the lines loaded, each later
// one folds onto the cost the line before it left. A barcode's lines
// follow one another in the cost history whatever turns book them in, so
// they are folded once, before any turn.
void StockBook::foldRepeatedCosts(const StockLeg& l)
{
    db::Statement repeated(main_, db::filled("SELECT row_number() OVER (PARTITION BY w.key ORDER BY w.seq), w.seq, {qty}, "
                                             "w.price, w.cost, w.cost_qty FROM stock_lines w WHERE w.rep ORDER BY w.key, w.seq",
                                             {{"qty", signedQty(l)}}));
    struct Costed {
        std::int64_t seq;
        double price, qty;
    };
    // Read whole first: the lines it reads are written after.
    std::vector<Costed> costs;
    double lastPrice = 0, lastQty = 0;
    while (repeated.step()) {
        if (repeated.integer(0) > 1) {
            const double q = repeated.real(2), price = repeated.real(3), cumulative = carriedCost(q + lastQty);
            lastPrice = carriedCost(cumulative != 0 ? (price * q + lastPrice * lastQty) / cumulative : 0);
            lastQty = cumulative;
            costs.push_back({repeated.integer(1), lastPrice, lastQty});
        } else {
            lastPrice = repeated.real(4);
            lastQty = repeated.real(5);
        }
    }
    db::Statement keep(main_, QStringLiteral("UPDATE stock_lines SET cost = ?2, cost_qty = ?3 WHERE seq = ?1"));
    for (const Costed& c : costs) {
        keep.bind(1, c.seq);
        keep.bind(2, c.price);
        keep.bind(3, c.qty);
        keep.run();
    }
}

namespace booking {

namespace {

// A text of digits, with at most one point between them, as numVal reads
// it: the number it spells, rounded as numVal's conversion rounds it
// (correctly), without numVal's copies. Anything else: none.
std::optional<double> plainNumber(std::string_view text)
{
    const std::size_t point = text.find('.');
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(text.substr(0, point)) || (point != std::string_view::npos && !digits(text.substr(point + 1))))
        return std::nullopt;
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
    return value;
}

} // namespace

// The costs of articles never purchased, read from the product database.
// Its page cache is kept small meanwhile: a posting of a million lines
// would otherwise leave the program a hundred MB larger, the pages of
// every article it names.
class ArticleCosts {
public:
    // shrinks: the product database has a connection of its own (not the
    // main one, whose pages the posting goes on using).
    ArticleCosts(db::Database& product, bool shrinks)
        : find_(product, QStringLiteral("SELECT costprice FROM bar WHERE Barcode = ?1"))
    {
        if (shrinks) cache_.emplace(product, 8192);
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
            case db::Statement::Kind::Text: {
                // A cost price is kept as text: mostly plain digits.
                const std::optional<double> plain = plainNumber(find_.text(0));
                cost = plain ? *plain : numVal(find_.string(0));
                break;
            }
            case db::Statement::Kind::Null: break;
            }
            find_.reset();
        }
        return cost;
    }

private:
    std::optional<db::CacheLimit> cache_; // given back when the look-ups are done
    db::Statement find_;
};

ArticleCostFunction::ArticleCostFunction(db::Database& main, db::Database& product)
    : product_(product), own_(&product != &main),
      function_(main, "article_cost", [this](std::string_view barcode) { return of(barcode); })
{
}

ArticleCostFunction::~ArticleCostFunction() = default;

double ArticleCostFunction::of(std::string_view barcode)
{
    if (!costs_) {
        if (own_) reading_.emplace(product_, db::Transaction::Lock::Read);
        costs_ = std::make_unique<ArticleCosts>(product_, own_);
    }
    return costs_->of(barcode);
}

} // namespace booking

// Goods leaving company stock that has no row of the barcode: the row is
// valued at the barcode's cost (barcodeCost). A group's cost is kept on
// it; the lines of a leg that makes rows from its lines keep theirs, looked
// up as they loaded (lineCost).
void StockBook::costMadeRows(const LegPlan& plan)
{
    if (plan.gathered.isEmpty()) return;
    ArticleCostFunction articleCost(main_, product_);
    main_.run(db::filled("UPDATE stock_groups SET cost = {cost} WHERE leg = ? AND target IS NULL",
                         {{"cost", barcodeCostOf(sqlTrim(QStringLiteral("stock_groups.barcode")))}}),
              {plan.leg});
}

} // namespace documents
