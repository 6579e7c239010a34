#include "testkit/books.h"

#include "documents/members.h"
#include "documents/stock_book.h"
#include "platform/db/database.h"
#include "shell/formats.h"
#include "stock/kucun_sides.h"

#include <QStringList>
#include <cmath>
#include <set>

namespace testkit {

namespace {

using documents::Book;

const QString kStockRows = QStringLiteral("stock rows");
const QString kCounterStock = QStringLiteral("counter stock");
const QString kPending = QStringLiteral("pending");

QString bookName(Book b)
{
    switch (b) {
    case Book::Company: return QStringLiteral("company");
    case Book::Counter: return QStringLiteral("counter");
    case Book::Distributor: return QStringLiteral("distributor");
    }
    return {};
}

// A figure as the booking reads it: a number as stored, a text by its
// leading number, Null as 0.
double figure(const QVariant& v)
{
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return numVal(v.toString());
    return v.toDouble();
}

// The stock rows and counters compare barcodes ignoring the case of ASCII
// letters only, as SQLite's NOCASE does ("Ä1" and "ä1" are two), and
// parties by their key's number ("3" and "3.0" are one counter).
QString barcodeKey(const QVariant& v)
{
    QString b = v.toString().trimmed();
    for (QChar& c : b)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return b;
}
QString partyKey(const QString& held)
{
    const QString t = held.trimmed();
    bool number = false;
    const double n = t.toDouble(&number);
    return number ? QString::number(n, 'g', 15) : t;
}

bool same(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)}); }

} // namespace

Books Books::read(db::Database& main)
{
    Books books;
    auto& f = books.figures_;
    const auto key = [](Book b, const QString& what, const QVariant& barcode, const QString& party) {
        return Key{bookName(b), what, barcodeKey(barcode), b == Book::Company ? QString() : partyKey(party)};
    };

    // A line under no party on a party's book reaches its barcode's first
    // counter row of any party: kept apart, given to that row's key when
    // compared (the row may be made, or gone, between two readings).
    const auto counterMove = [&](Book b, const QString& what, const QVariant& barcode, const QString& party, double q) {
        if (b != Book::Company && partyKey(party).isEmpty()) books.partyless_[{bookName(b), what, barcodeKey(barcode)}] += q;
        else f[key(b, what, barcode, party)].moved += q;
    };

    for (Book b : {Book::Company, Book::Counter, Book::Distributor}) {
        // The company's book has no parties (its tables may lack the column).
        const QString party = b == Book::Company ? QStringLiteral("''") : QStringLiteral("idname");
        for (const auto& r : main.rows(QStringLiteral("SELECT barcode, %2, amount1 FROM %1")
                                           .arg(documents::StockBook::stockTable(b), party))) {
            Figures& x = f[key(b, kStockRows, r.at(0), r.at(1).toString())];
            x.stored += figure(r.at(2));
            x.row = true;
        }
        for (const auto& r : main.rows(QStringLiteral("SELECT barcode, %2, amountkc, amount1 FROM %1 ORDER BY rowid")
                                           .arg(documents::StockBook::counterTable(b), party))) {
            books.firstCounter_.try_emplace({bookName(b), barcodeKey(r.at(0))}, partyKey(r.at(1).toString()));
            Figures& kept = f[key(b, kCounterStock, r.at(0), r.at(1).toString())];
            kept.stored += figure(r.at(2));
            kept.row = true;
            Figures& held = f[key(b, kPending, r.at(0), r.at(1).toString())];
            held.stored += figure(r.at(3));
            held.row = true;
        }
        // The carried opening stock, in its archive: the stock rows alone.
        for (const auto& r : main.rows(QStringLiteral("SELECT barcode, %2, amount1 FROM %1")
                                           .arg(stock::side(b).archive, party)))
            f[key(b, kStockRows, r.at(0), r.at(1).toString())].moved += figure(r.at(2));
    }

    // Every kind's lines under their heads: a posted head ("是") and a
    // reversal ("冲", its lines negated) moved the stock by every leg, an
    // entered one holds its lines' pending quantities.
    for (const documents::MemberOf member : documents::documentMembers()) {
        const documents::DocumentFormMember& k = member();
        if (k.legs.isEmpty()) continue;
        QStringList columns{QStringLiteral("l.barcode"), QStringLiteral("l.amount1"),
                            QStringLiteral("trim(COALESCE(h.flag, '')) IN ('是', '冲')")};
        QString joins;
        for (int role = 0; role < 2; ++role) {
            const documents::Party& p = k.role(role);
            if (!p.present()) {
                columns << QStringLiteral("''");
                continue;
            }
            // A line's own party, else its head's (a head that keeps names by the master's first row of it).
            QString head = QStringLiteral("trim(h.%1)").arg(p.headColumn);
            if (p.headHoldsName) {
                head = QStringLiteral("(SELECT m.%1 FROM %2 m WHERE trim(m.%3) = trim(h.%4) ORDER BY m.%1 LIMIT 1)")
                           .arg(p.key, p.table, p.name, p.headColumn);
            }
            const QString own = p.lineColumn.isEmpty() ? QStringLiteral("''")
                                                       : QStringLiteral("trim(COALESCE(l.%1, ''))").arg(p.lineColumn);
            columns << QStringLiteral("CASE WHEN %1 <> '' THEN %1 ELSE COALESCE(%2, '') END").arg(own, head);
        }
        const QString sql = QStringLiteral("SELECT %1 FROM %2 l JOIN %3 h ON l.no1 = CAST(h.no1 AS TEXT)")
                                .arg(columns.join(u','), k.lineTable, k.headTable);
        for (const auto& r : main.rows(sql)) {
            const double q = figure(r.at(1));
            const bool posted = r.at(2).toBool();
            for (const documents::StockLeg& leg : k.legs) {
                const QString party = leg.role < 0 ? QString() : r.at(3 + leg.role).toString();
                if (posted) {
                    f[key(leg.book, kStockRows, r.at(0), party)].moved += leg.sign * q;
                    if (leg.movesCounters) counterMove(leg.book, kCounterStock, r.at(0), party, leg.sign * q);
                } else if (leg.pendingSign) {
                    counterMove(leg.book, kPending, r.at(0), party, leg.pendingSign * q);
                }
            }
        }
    }
    return books;
}

QString Books::movedOtherwiseSince(const Books& before) const
{
    std::set<Key> keys;
    for (const auto* m : {&figures_, &before.figures_})
        for (const auto& [k, v] : *m) keys.insert(k);
    // Both readings' lines under no party go to the first counter row now.
    const auto partyless = [this](const Books& of, const Key& k) {
        const auto first = firstCounter_.find({std::get<0>(k), std::get<2>(k)});
        if (first == firstCounter_.end() || first->second != std::get<3>(k)) return 0.0;
        const auto it = of.partyless_.find({std::get<0>(k), std::get<1>(k), std::get<2>(k)});
        return it == of.partyless_.end() ? 0.0 : it->second;
    };
    QStringList wrong;
    for (const Key& k : keys) {
        const auto now = figures_.find(k), then = before.figures_.find(k);
        Figures n = now == figures_.end() ? Figures{} : now->second;
        Figures b = then == before.figures_.end() ? Figures{} : then->second;
        n.moved += partyless(*this, k);
        b.moved += partyless(before, k);
        const bool counter = std::get<1>(k) != kStockRows;
        // A counter moves only where its row is; without one a posting or
        // an entered line leaves no trace. Nothing left of a key (a clear)
        // has nothing to disagree with.
        if (counter && !n.row) continue;
        if (!counter && !n.row && n.moved == 0) continue;
        if (same(n.stored - b.stored, n.moved - b.moved)) continue;
        wrong << QStringLiteral("%1 %2 of %3%4: stored %5 (was %6), the movements give %7 (were %8)")
                     .arg(std::get<0>(k), std::get<1>(k), std::get<2>(k),
                          std::get<3>(k).isEmpty() ? QString() : QStringLiteral(" at party ") + std::get<3>(k))
                     .arg(n.stored)
                     .arg(b.stored)
                     .arg(n.moved)
                     .arg(b.moved);
    }
    const qsizetype all = wrong.size();
    if (all > 12) {
        wrong = wrong.mid(0, 12);
        wrong << QStringLiteral("and %1 more").arg(all - 12);
    }
    return wrong.join(QStringLiteral("; "));
}

} // namespace testkit
