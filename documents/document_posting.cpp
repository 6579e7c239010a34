// DocumentService's posting and reversal: the stock rows, the counters and
// the document's state written in one transaction, the document's state
// tested again inside it (another program may have posted or reversed it
// since its window read it).
#include "documents/document_service.h"

#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "shell/formats.h"

namespace documents {

void DocumentService::vPostDocument(qint64 no1, const QDate& today) { postDocument(no1, nullptr, today); }
void DocumentService::vPostDocument(const Head& shown, const QDate& today) { postDocument(shown.no1, &shown, today); }

void DocumentService::postDocument(qint64 no1, const Head* shown, const QDate& today)
{
    db::Transaction tx(main_);
    // Flag and bookings stand or fall together; a head posted, emptied or
    // deleted meanwhile (another program) is refused, never booked twice.
    const auto current = headStill(no1, shown);
    require(guardPostDocument(current, hasLines(no1) ? 1 : 0));
    const Head h = *current;
    main_.run(QStringLiteral("UPDATE %1 SET flag = ? WHERE no1 = ?").arg(kind_.headTable), {kPosted, no1});
    const QStringList ids = partyIds(h);
    const QString no = QString::number(no1);
    if (!kind_.postedLineTable.isEmpty())
        main_.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 WHERE no1 = ?").arg(kind_.postedLineTable, kind_.lineTable),
                   {no});
    StockBook(main_, product_, today).post(kind_.legs, booked(kind_.lineTable, ids, no));
    tx.commit();
}

ReversalResult DocumentService::vReverseDocument(qint64 no1, const QDate& today)
{
    return reverseDocument(no1, nullptr, today);
}
ReversalResult DocumentService::vReverseDocument(const Head& shown, const QDate& today)
{
    return reverseDocument(shown.no1, &shown, today);
}

ReversalResult DocumentService::reverseDocument(qint64 no1, const Head* shown, const QDate& today)
{
    db::Transaction tx(main_);
    const auto current = headStill(no1, shown);
    require(guardReverse(current, hasLines(no1) ? 1 : 0, true));
    const Head reversed = *current;
    qint64 newestReversal = 0;
    const QString reversalNumber = nextReversalNumber(reversed.table1, &newestReversal);
    if (shown) require(guardReversedAsShown(*shown, reversed, newestReversal));
    if (const QString r = unplacedLinesRefusal(reversed, QStringLiteral("no1 = ?"), {QString::number(no1)}); !r.isEmpty())
        require(Guard::refuse(r));
    const QString scratch = kind_.reversalScratch;
    main_.run(QStringLiteral("DELETE FROM %1").arg(scratch));
    int lines = 0;

    ReversalResult result;
    for (int pass = 0; pass < 2; ++pass) {
        Head h;
        h.date = reversed.date.trimmed().isEmpty() ? QString() : reversed.date;
        h.party = reversed.party.trimmed().isEmpty() ? QString() : reversed.party;
        h.party1 = reversed.party1.trimmed().isEmpty() ? QString() : reversed.party1;
        h.name = reversed.name.trimmed().isEmpty() ? QString() : reversed.name;
        h.memo = reversed.memo.trimmed().isEmpty() ? QString() : reversed.memo;
        if (pass == 0) {
            h.table1 = reversalNumber;
            h.flag = kReversal;
            h.w_moneny = QString::number(0.0 - numVal(reversed.w_moneny), 'g', 15);
            h.f_moneny = QString::number(0.0 - numVal(reversed.f_moneny), 'g', 15);
        } else {
            // The copy is the document again: its own money, not negated.
            h.w_moneny = reversed.w_moneny;
            h.f_moneny = reversed.f_moneny;
        }
        const qint64 newNo1 = insertHead(h);
        (pass == 0 ? result.reversalNo1 : result.copyNo1) = newNo1;
        h.no1 = newNo1;

        if (pass == 0) lines = fillReversalScratch(no1, newNo1);
        else negateReversalScratch(newNo1);
        if (lines == 0) continue;
        StockBook book(main_, product_, today);
        const QStringList ids = partyIds(h);
        // The reversal moves the stock back; the re-issued copy holds its
        // pending quantities again under each line's own parties, those its
        // posting will give them back for.
        const auto copy = [&] {
            main_.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid").arg(kind_.lineTable, scratch));
            if (pass == 0 && !kind_.postedLineTable.isEmpty())
                main_.run(QStringLiteral("INSERT INTO %1 SELECT * FROM %2 ORDER BY rowid").arg(kind_.postedLineTable, scratch));
        };
        if (pass == 0) {
            book.reverse(kind_.legs, booked(scratch, ids, {}), copy);
        } else {
            book.hold(kind_.legs, booked(scratch, ids, {}));
            copy();
        }
    }
    tx.commit();
    return result;
}

// The reversal's scratch: the document's lines, in line order, under the
// reversal's number, their quantity and money negated as posting reads them
// (numVal), or a post and its reversal would not cancel. Copied and negated
// in one pass. Returns the number of lines.
int DocumentService::fillReversalScratch(qint64 no1, qint64 reversalNo1)
{
    QStringList values;
    for (const QString& c : kind_.lineColumns) {
        if (c == QLatin1String("no1")) values << QStringLiteral("?");
        else if (c == QLatin1String("amount1") || c == QLatin1String("summoneny"))
            values << QStringLiteral("-COALESCE(%1, 0)").arg(sqlNumVal(c));
        else values << c;
    }
    return main_
        .run(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE no1 = ? ORDER BY rowid")
                 .arg(kind_.reversalScratch, kind_.lineColumns.join(u','), values.join(u','), kind_.lineTable),
             {QString::number(reversalNo1), QString::number(no1)})
        .rowsAffected;
}

// The scratch made the copy's lines: the numbers the reversal's pass left
// negated back (numVal reads a number as it is) under the copy's number.
void DocumentService::negateReversalScratch(qint64 copyNo1)
{
    main_.run(QStringLiteral("UPDATE %1 SET no1 = ?, amount1 = -COALESCE(amount1, 0), summoneny = -COALESCE(summoneny, 0)")
                  .arg(kind_.reversalScratch),
              {QString::number(copyNo1)});
}

} // namespace documents
