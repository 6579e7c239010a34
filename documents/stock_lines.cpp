#include "documents/stock_book.h"
#include "documents/stock_sql.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "platform/db/sql_text.h"
#include "platform/db/statement.h"
#include "shell/formats.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace documents {

using namespace booking;

// The lines are loaded in line order with the rows each leg reaches, looked
// up once per line here: counter<i>, the first counter row of the barcode
// (and of the line's party, when it has one) of leg i; stock<i>, the stock
// row leg i moves. The statements that follow read them as they are, in
// line order, without looking again.
void StockBook::loadLines(const BookedLines& lines, const QList<StockLeg>& legs, std::optional<CounterPass> counters,
                          bool stock, bool reversal)
{
    if (legs.size() > 2) throw db::DbError(QStringLiteral("a posting moves at most two books"));
    // A line's seq is its rowid in the lines' table. The columns every
    // statement filters on come first, the texts last: SQLite reads a
    // row's columns by walking its header up to the one it wants.
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_lines (seq INTEGER PRIMARY KEY, rep INTEGER, "
                             "turn INTEGER NOT NULL DEFAULT 0, counter0 INTEGER, counter1 INTEGER, stock0 INTEGER, "
                             "stock1 INTEGER, qty REAL, price REAL, money REAL, cost REAL, cost_qty REAL, "
                             "barcode TEXT COLLATE NOCASE, key TEXT COLLATE NOCASE, party0 TEXT COLLATE NOCASE, "
                             "party1 TEXT COLLATE NOCASE)"));
    // The lines of repeated keys, a few among many, are read by several
    // statements each (the groups, the counters' groups): through this
    // index, not a pass over every line. It fills as they are marked.
    main_.run(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.stock_lines_rep ON stock_lines (seq) WHERE rep"));
    main_.run(QStringLiteral("DELETE FROM stock_lines"));
    QStringList parties;
    QVariantList args;
    partyless_ = false;
    const auto booksUnder = [&](int r) {
        return std::any_of(legs.begin(), legs.end(), [&](const StockLeg& l) { return l.role == r; });
    };
    for (int r = 0; r < 2; ++r) {
        const QString column = lines.partyColumns.value(r);
        // A party no leg books under is not worked out (the company's book has none).
        if (r >= lines.headParties.size() || !booksUnder(r)) {
            parties << QStringLiteral("''");
            continue;
        }
        parties << (column.isEmpty() ? QStringLiteral("?")
                                     : db::filled("COALESCE(NULLIF({own}, ''), ?)", {{"own", sqlTrim(column)}}));
        // No party is '' (never Null): the lines then reach the barcode's
        // first counter row of any party, as one line at a time does.
        const QString head = lines.headParties.at(r).trimmed();
        partyless_ = partyless_ || head.isEmpty();
        args << (head.isEmpty() ? QStringLiteral("") : head);
    }
    QString where;
    if (!lines.no1.isEmpty()) {
        where = QStringLiteral(" WHERE no1 = ?");
        args << lines.no1;
    }
    QString columns, targets, joins, costs;
    const int costed = stock ? costedLeg(legs) : -1;
    for (int i = 0; i < legs.size(); ++i) {
        const StockLeg& l = legs.at(i);
        if (counters && counterMove(l, *counters).takesPart) {
            columns += QStringLiteral(", counter") + QString::number(i);
            targets += QStringLiteral(", ") + counterRow(l, QStringLiteral("x"));
        }
        if (stock) {
            columns += QStringLiteral(", stock") + QString::number(i);
            targets += QStringLiteral(", ") + (i == costed ? lineCost(l, reversal, joins, costs) : stockRow(l, QStringLiteral("x"), reversal));
        }
    }
    if (costed >= 0) {
        columns += QStringLiteral(", cost, cost_qty");
        targets += QStringLiteral(", ") + costs;
    }
    // A line's key, figures and parties are worked out once, into x, not
    // again in each look-up that names them. Its seq is its rowid, its place
    // in line order: the lines need no sorting after x, in whatever order
    // x gives them back.
    const bool movesMoney =
        reversal && std::any_of(legs.begin(), legs.end(), [](const StockLeg& l) { return adds(l.value, true); });
    const QString load = db::filled(
        "INSERT INTO stock_lines (seq, barcode, key, qty, price, money, party0, party1, rep{columns}) "
        "WITH x AS MATERIALIZED (SELECT rowid AS line, barcode, {key} AS key, {qty} AS qty, "
        "{price} AS price, {money} AS money, {party0} AS party0, {party1} AS party1 FROM {lines}{where}) "
        "SELECT x.line, x.barcode, x.key, x.qty, x.price, x.money, x.party0, x.party1, 0{targets} FROM x{joins}",
        {{"columns", columns},
         {"key", sqlTrim(QStringLiteral("barcode"))},
         {"qty", sqlFigure(QStringLiteral("amount1"))},
         {"price", sqlFigure(QStringLiteral("price"))},
         // Only a reversal moves a row's money by the line's own, on a book
         // valued so (moneyMoved).
         {"money", movesMoney ? sqlFigure(QStringLiteral("summoneny")) : QStringLiteral("NULL")},
         {"party0", parties.at(0)},
         {"party1", parties.at(1)},
         {"lines", lines.table},
         {"where", where},
         {"targets", targets},
         {"joins", joins}});
    // Goods leaving company stock without a row may take an article's cost.
    std::optional<ArticleCostFunction> articleCost;
    if (costed >= 0 && legs.at(costed).value != Valuation::MovingAverage) articleCost.emplace(main_, product_);
    const int loaded = main_.run(load, args).rowsAffected;
    articleCost.reset();
    repeated_ = markRepeatedKeys(std::size_t(std::max(loaded, 0)));
    if (repeated_ && costed >= 0 && legs.at(costed).value == Valuation::MovingAverage) foldRepeatedCosts(legs.at(costed));
    main_.run(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS stock_turn (turn INTEGER)"));
    setTurn(0);
}

// The costed leg's stock row of a line of x, and in `costs` its cost and
// cost_qty, in the statement that loads the lines, adding to `joins` what
// they read;
// the later lines of keys that come again are costed again: a purchase's
// folded from the line before once loaded (foldRepeatedCosts), the others
// as they are booked (costMadeRows). A purchase's line takes the moving
// average over the barcode's latest cost row, as recordAverageCost books
// it (the cost history's figures are REAL, so the sum is too). Goods
// leaving company stock without a row take the barcode's latest cost,
// Null without one (the article's, later).
QString StockBook::lineCost(const StockLeg& l, bool reversal, QString& joins, QString& costs)
{
    const QString row = stockRow(l, QStringLiteral("x"), reversal);
    if (l.value != Valuation::MovingAverage) {
        joins += db::filled(" LEFT JOIN {stock} s ON s.rowid = {row}", {{"stock", stockTable(l.book)}, {"row", row}});
        costs = db::filled("CASE WHEN s.rowid IS NULL THEN {cost} END, NULL", {{"cost", barcodeCostOf(QStringLiteral("x.key"))}});
        return QStringLiteral("s.rowid");
    }
    addCarriedCost(main_);
    // The barcode's last entry of the cost history's index, read so, not
    // through max(), whose aggregate costs a fifth of the look-up.
    joins += QStringLiteral(" LEFT JOIN price_table pt ON pt.no1 = (SELECT no1 FROM price_table WHERE barcode = x.key "
                            "ORDER BY no1 DESC LIMIT 1)");
    const QString qty = db::filled("(({sign}) * x.qty)", {{"sign", QString::number(l.sign)}}),
                  price = QStringLiteral("x.price"), kept = sqlFigure(QStringLiteral("pt.amount1"));
    // The cumulative quantity carried as the average is (recordAverageCost).
    const QString cumulative = db::filled("carried_cost({qty} + {kept})", {{"qty", qty}, {"kept", kept}});
    costs = db::filled("carried_cost(CASE WHEN pt.no1 IS NULL THEN {price} WHEN {cumulative} <> 0 THEN ({price} * "
                       "{qty} + {pt_price} * {kept}) / {cumulative} ELSE 0.0 END), CASE WHEN pt.no1 IS NULL THEN "
                       "carried_cost({qty}) ELSE {cumulative} END",
                       {{"price", price},
                       {"cumulative", cumulative},
                       {"qty", qty},
                       {"pt_price", sqlFigure(QStringLiteral("pt.price"))},
                       {"kept", kept}});
    return row;
}

// The turn whose lines the statements of the booking read (inTurn).
void StockBook::setTurn(int turn)
{
    main_.run(QStringLiteral("DELETE FROM stock_turn"));
    main_.run(QStringLiteral("INSERT INTO stock_turn (turn) VALUES (?)"), {turn});
}

// Lines of a key no other line has reach rows no other line reaches: the
// legs book them straight, and fold only the others (rep) into groups.
// Keys are compared as the work table compares them (ASCII letters without
// case; Null equal to nothing); counting them here costs a fifth of what a
// grouping statement does. Each line is held as its folded key's 64-bit
// hash beside its seq, sorted: the lines' keys are never held, and the
// program does not grow by a buffer of them and a table over it (45 MB at
// a million lines). Two keys of one hash count as repeated: their lines
// are gathered into groups by the keys themselves, booked alike.
bool StockBook::markRepeatedKeys(std::size_t count)
{
    std::vector<std::pair<std::uint64_t, std::int64_t>> lines;
    lines.reserve(count);
    std::vector<std::int64_t> trimmed; // the lines whose barcode has blanks about it
    std::string folded;
    db::Statement read(main_, QStringLiteral("SELECT seq, key, key <> barcode FROM stock_lines WHERE key IS NOT NULL"));
    while (read.step()) {
        folded.assign(read.text(1));
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        lines.emplace_back(std::hash<std::string>{}(folded), read.integer(0));
        if (read.integer(2)) trimmed.push_back(read.integer(0));
    }
    std::sort(lines.begin(), lines.end());
    std::vector<std::int64_t> marked; // the lines of repeated keys
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].first == lines[i].first) ++end;
        if (end - i > 1)
            for (std::size_t j = i; j < end; ++j) marked.push_back(lines[j].second);
        i = end;
    }
    if (marked.empty()) return false;
    std::sort(marked.begin(), marked.end());
    // Only such a line may open a turn (markTurns).
    repeatedTrimmed_ = std::any_of(trimmed.begin(), trimmed.end(),
                                   [&](std::int64_t seq) { return std::binary_search(marked.begin(), marked.end(), seq); });
    // In one statement, the lines given as one list, not one statement run
    // per repeated line; each line found by its seq, changed in one pass
    // (an UPDATE ... FROM gathers its rows first).
    std::string list(1, '[');
    for (std::int64_t seq : marked) list.append(std::to_string(seq)).push_back(',');
    list.back() = ']';
    db::Statement mark(main_, QStringLiteral("UPDATE stock_lines SET rep = 1 WHERE seq IN (SELECT value FROM json_each(?1))"));
    mark.bind(1, std::string_view(list));
    mark.run();
    return true;
}

// A leg that finds rows by one form of the barcode and makes them with the
// other (a posting that gives made rows the trimmed barcode, a reversal
// that looks up the trimmed one) makes, for a line without a row whose
// barcode has blanks, a row that the line's own barcode does not find but
// other lines' of its key may. Such a line opens a turn of its key: the
// lines of the key before it are booked, their rows made, before the rows
// of the key's lines from it on are looked up again. Lines of other keys
// reach other rows, so each line's turn counts only its key's openers
// (none for a key no other line has), and a turn books every key's lines
// of that count together. Marks the lines' turns; returns the last.
int StockBook::markTurns(const QList<LegPlan>& plans)
{
    QStringList opens;
    for (const LegPlan& p : plans)
        if (p.opensTurns) opens << db::filled("(stock{leg} IS NULL AND key <> barcode)", {{"leg", QString::number(p.leg)}});
    if (opens.isEmpty() || !repeated_ || !repeatedTrimmed_) return 0;
    // Keys compared as the work table compares them (markRepeatedKeys).
    std::unordered_map<std::string, int> turnOfKey;
    std::vector<std::pair<std::int64_t, int>> turns;
    db::Statement read(main_, db::filled("SELECT seq, key, {opens} FROM stock_lines WHERE rep ORDER BY seq",
                                         {{"opens", opens.join(QStringLiteral(" OR "))}}));
    while (read.step()) {
        std::string key(read.text(1));
        for (char& c : key)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        // The key's first line opens no turn: nothing of its key comes before it.
        const auto [it, first] = turnOfKey.try_emplace(std::move(key), 0);
        if (!first && read.integer(2)) ++it->second;
        if (it->second > 0) turns.emplace_back(read.integer(0), it->second);
    }
    // In one statement, as markRepeatedKeys marks the lines: [[seq, turn], ...].
    int last = 0;
    std::string list(1, '[');
    for (const auto& [seq, turn] : turns) {
        list.append(1, '[').append(std::to_string(seq)).append(1, ',').append(std::to_string(turn)).append("],");
        last = std::max(last, turn);
    }
    if (turns.empty()) return 0;
    list.back() = ']';
    db::Statement mark(main_, QStringLiteral("UPDATE stock_lines SET turn = j.value ->> 1 FROM json_each(?1) j "
                                             "WHERE stock_lines.seq = j.value ->> 0"));
    mark.bind(1, std::string_view(list));
    mark.run();
    return last;
}

// The stock row each leg moves for each line of the turn, looked up again.
void StockBook::lookUpStockRows(const QList<StockLeg>& legs, bool reversal)
{
    QStringList set;
    for (int i = 0; i < legs.size(); ++i)
        set << db::filled("stock{leg} = {row}", {{"leg", QString::number(i)},
                                                  {"row", stockRow(legs.at(i), QStringLiteral("stock_lines"), reversal)}});
    // rep stays as the whole document set it.
    main_.run(db::filled("UPDATE stock_lines SET {set} WHERE {in_turn}",
                         {{"set", set.join(QStringLiteral(", "))}, {"in_turn", inTurn(QStringLiteral("stock_lines"), turns_)}}));
}

} // namespace documents
