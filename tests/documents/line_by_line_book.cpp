#include "line_by_line_book.h"

#include "documents/layouts.h"
#include "platform/db/database.h"
#include "shell/formats.h"

namespace documents::linewise {

LineByLineBook::LineByLineBook(db::Database& main, db::Database& product, QDate today)
    : main_(main), book_(main, product, today)
{
}

std::vector<BookedLine> LineByLineBook::read(const BookedLines& lines)
{
    QStringList columns;
    for (int r = 0; r < lines.headParties.size(); ++r) {
        const QString c = lines.partyColumns.value(r);
        columns << (c.isEmpty() ? QStringLiteral("NULL") : c);
    }
    QVariantList args;
    QString where;
    if (!lines.no1.isEmpty()) {
        where = QStringLiteral(" WHERE no1 = ?");
        args << lines.no1;
    }
    std::vector<BookedLine> out;
    for (const auto& r : main_.rows(QStringLiteral("SELECT rowid, barcode, amount1, price, summoneny, %1 FROM %2%3 "
                                                   "ORDER BY rowid")
                                        .arg(columns.join(u','), lines.table, where),
                                    args)) {
        const auto text = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
        BookedLine l{lines.table, lines.columns, r.at(0).toLongLong(), text(r.at(1)), numVal(text(r.at(2))),
                     numVal(text(r.at(3))), numVal(text(r.at(4))), {}};
        for (int p = 0; p < lines.headParties.size(); ++p) {
            const QString own = text(r.at(5 + p)).trimmed();
            l.parties << (own.isEmpty() ? lines.headParties.at(p).trimmed() : own);
        }
        out.push_back(l);
    }
    return out;
}

void LineByLineBook::post(const QList<StockLeg>& legs, const BookedLines& lines)
{
    for (const BookedLine& l : read(lines)) post(legs, l);
}

void LineByLineBook::reverseCounters(const QList<StockLeg>& legs, const BookedLines& rows)
{
    for (const BookedLine& l : read(rows)) reverseCounters(legs, l);
}

void LineByLineBook::reverseStock(const QList<StockLeg>& legs, const BookedLines& rows)
{
    for (const BookedLine& l : read(rows)) reverseStock(legs, l);
}

void LineByLineBook::hold(const QList<StockLeg>& legs, const BookedLines& lines)
{
    for (const BookedLine& l : read(lines)) book_.hold(legs, l.barcode, l.parties, l.qty);
}

void LineByLineBook::release(const QList<StockLeg>& legs, const BookedLines& lines)
{
    for (const BookedLine& l : read(lines)) book_.release(legs, l.barcode, l.parties, l.qty);
}

std::optional<LineByLineBook::Row> LineByLineBook::stockRow(Book b, const QString& barcode, const QString& party)
{
    const bool company = b == Book::Company;
    const auto r = main_.first(QStringLiteral("SELECT rowid, amount1 FROM %1 WHERE barcode = ?%2 ORDER BY rowid LIMIT 1")
                                   .arg(StockBook::stockTable(b), company ? QString() : QStringLiteral(" AND idname = ?")),
                               company ? QVariantList{barcode.trimmed()} : QVariantList{barcode, party});
    if (!r) return std::nullopt;
    return Row{r->value(0).toLongLong(), numVal(r->value(1).toString())};
}

qint64 LineByLineBook::createRow(Book b, const QString& party, const BookedLine& line, bool whole,
                                 const QVariant& price, const StockLeg& leg)
{
    QStringList identity = QStringList{"no1", "barcode"} + layout::kAttributes;
    if (b != Book::Company) identity << QStringLiteral("price") << QStringLiteral("x_price") << QStringLiteral("discount");
    QStringList cols;
    QVariantList args;
    for (const QString& c : b == Book::Company ? layout::kCompanyStock : layout::kCounterStock) {
        if (!line.columns.contains(c) || c == QLatin1String("idname")) continue;
        if (!whole && !identity.contains(c)) continue;
        if (!whole && c == QLatin1String("price") && b == Book::Company) continue;
        if (whole && !leg.posting.columns.isEmpty() && !leg.posting.columns.contains(c)) continue;
        cols << c;
    }
    QStringList values = cols;
    if (b != Book::Company) {
        cols << QStringLiteral("idname");
        values << QStringLiteral("?");
        args << party;
    } else if (whole && line.columns.contains(QStringLiteral("idname")) &&
               (leg.posting.columns.isEmpty() || leg.posting.columns.contains(QStringLiteral("idname")))) {
        cols << QStringLiteral("idname");
        values << QStringLiteral("idname");
    }
    if (!whole) {
        cols << QStringLiteral("amount1") << QStringLiteral("summoneny");
        values << QStringLiteral("0") << QStringLiteral("0");
        if (b == Book::Company) {
            cols << QStringLiteral("price");
            values << QStringLiteral("?");
            args << price;
        }
    }
    args << line.rowid;
    const qint64 made = main_
                            .run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE rowid = ?")
                                     .arg(StockBook::stockTable(b), cols.join(u','), values.join(u','), line.table),
                                 args)
                            .lastInsertId.toLongLong();
    if (!whole && b != Book::Company && leg.posting.zeroWhenBlank.contains(QStringLiteral("price")))
        main_.run(QStringLiteral("UPDATE %1 SET price = 0 WHERE rowid = ? AND trim(ifnull(price, '')) = ''")
                      .arg(StockBook::stockTable(b)),
                  {made});
    return made;
}

qint64 LineByLineBook::move(Book b, const QString& party, const BookedLine& line, int sign, Valuation value,
                            bool reversal, const StockLeg& leg)
{
    auto row = stockRow(b, line.barcode, party);
    const double qty = sign * line.qty;
    const bool copyLine = !reversal && sign > 0 && value != Valuation::UnitCostKept;
    const auto table = StockBook::stockTable(b);
    switch (value) {
    case Valuation::MovingAverage: {
        const double average = book_.recordAverageCost(line.barcode, qty, line.price);
        if (!row && copyLine) return createRow(b, party, line, true, {}, leg);
        if (!row) row = Row{createRow(b, party, line, false, {}, leg), 0};
        const double price = average != 0 ? average : line.price;
        const double amount = row->amount + qty;
        main_.run(QStringLiteral("UPDATE %1 SET price = ?, amount1 = ?, summoneny = ? WHERE rowid = ?").arg(table),
                  {price, amount, price * amount, row->rowid});
        return row->rowid;
    }
    case Valuation::UnitCostKept: {
        if (!row) row = Row{createRow(b, party, line, false, book_.barcodeCost(line.barcode), leg), 0};
        const double amount = row->amount + qty;
        main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = COALESCE(price, 0) * ? WHERE rowid = ?")
                      .arg(table),
                  {amount, amount, row->rowid});
        return row->rowid;
    }
    case Valuation::ListMoneyTaken:
        if (!reversal && !row) {
            const qint64 made = createRow(b, party, line, false, {}, leg);
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = ? * COALESCE(x_price, 0), "
                                     "discount = COALESCE(discount, 0) WHERE rowid = ?")
                          .arg(table),
                      {qty, qty, made});
            return made;
        }
        [[fallthrough]];
    case Valuation::LinePrice:
    case Valuation::LineMoneyAdded:
        if (!row && copyLine) return createRow(b, party, line, true, {}, leg);
        if (!row) row = Row{createRow(b, party, line, false, QVariant(line.price), leg), 0};
        if (!reversal && value != Valuation::LinePrice)
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = COALESCE(summoneny, 0) + ? WHERE rowid = ?")
                          .arg(table),
                      {row->amount + qty, qty * line.price, row->rowid});
        else if (reversal)
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = COALESCE(summoneny, 0) + ? WHERE rowid = ?")
                          .arg(table),
                      {row->amount + qty, sign * line.money, row->rowid});
        else {
            const double amount = row->amount + qty;
            main_.run(QStringLiteral("UPDATE %1 SET amount1 = ?, summoneny = ? WHERE rowid = ?").arg(table),
                      {amount, line.price * amount, row->rowid});
        }
        return row->rowid;
    }
    return 0;
}

void LineByLineBook::post(const QList<StockLeg>& legs, const BookedLine& line)
{
    for (const StockLeg& leg : legs) {
        if (!leg.movesCounters) continue;
        book_.changeCounters(leg.book, line.barcode, StockBook::legParty(leg, line.parties), leg.sign * line.qty,
                             -leg.pendingSign * line.qty, leg.pendingSign == 0);
    }
    qint64 previous = 0;
    Book previousBook = Book::Company;
    for (const StockLeg& leg : legs) {
        const QString party = StockBook::legParty(leg, line.parties);
        const bool numbered = leg.madeRowTakesPreviousNumber && previous && !stockRow(leg.book, line.barcode, party);
        const qint64 moved = move(leg.book, party, line, leg.sign, leg.value, false, leg);
        if (numbered)
            main_.run(QStringLiteral("UPDATE %1 SET no1 = (SELECT no1 FROM %2 WHERE rowid = ?) WHERE rowid = ?")
                          .arg(StockBook::stockTable(leg.book), StockBook::stockTable(previousBook)),
                      {previous, moved});
        previous = moved;
        previousBook = leg.book;
    }
}

void LineByLineBook::reverseCounters(const QList<StockLeg>& legs, const BookedLine& row)
{
    for (const StockLeg& leg : legs)
        if (leg.movesCounters)
            book_.changeCounters(leg.book, row.barcode, StockBook::legParty(leg, row.parties), leg.sign * row.qty, 0,
                                 true);
}

void LineByLineBook::reverseStock(const QList<StockLeg>& legs, const BookedLine& row)
{
    for (const StockLeg& leg : legs)
        move(leg.book, StockBook::legParty(leg, row.parties), row, leg.sign, leg.value, true, leg);
}

} // namespace documents::linewise
