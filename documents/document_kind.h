// What a document kind is, apart from any window that shows it: its
// tables, numbering, line layout, parties, price model and stock legs. The
// document window, its query frame, the combined query and the import all
// read the same identity.
#pragma once

#include "documents/stock_leg.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace documents {

// The party of a kind: its master table and where heads and lines keep it.
struct Party {
    QString table;      // supplier_base
    QString key;        // supplier_id
    QString name;       // name
    QString headColumn; // saler_id of the head
    QString lineColumn; // idname of each line
    QString label;      // caption beside the combo
    bool headHoldsName = false; // the head keeps the party's name rather than its id
    QString lineName;           // line column of the party's name ("" = none)
    // The window's party box lists names only (not "id|name"); a name is
    // found in the master table by exact match, the first row taken.
    bool comboHoldsNames = false;
    // The master table's contact columns, for the print.
    QString tel = QStringLiteral("tele");
    QString fax = QStringLiteral("fax");
    QString address = QStringLiteral("address");

    bool present() const { return !table.isEmpty(); }
};

// How a line's prices are written and merged.
enum class PriceModel {
    Charged,         // the charged price only (purchase)
    ChargedWithRate, // the charged price, averaged, with discount = price / list price (delivery)
    ListAndCharged,  // the list price beside the charged x_price, discount = x_price / price (sales)
    // The first pieces' charged price; pieces merged later count at the
    // line's stored price; discount = price / list price, unrounded (transfers).
    KeptWithRate,
};

struct DocumentKind {
    QString headTable;
    QString lineTable;
    QStringList lineColumns;  // one list for the line, scratch and posted-line tables
    QString postedLineTable;  // "" when the kind copies no posted lines
    QString reversalScratch;
    QString prefix;           // document number prefix
    QString dateColumn;       // head date column
    // Parties by role: role 0 is the document's party, role 1 the receiving
    // one of a move between two; a role whose table is "" is absent.
    Party party;
    Party party1;
    bool partiesDiffer = false; // a move needs two different parties
    // Line columns besides no1 that make a line unique: a repeated entry
    // with the same values is merged into the existing line.
    QStringList mergeKey;
    PriceModel price = PriceModel::Charged;
    // The unposted quantity that counts against the stock at entry is that
    // of every party's lines, not only the head's party (goods leaving the
    // company's own stock: a return to any supplier takes from the same shelf).
    bool pendingOfEveryParty = false;
    // ListAndCharged: the stored discount rate is rounded to cents.
    bool discountToCents = false;
    // What posting moves; reversal runs the same legs negated.
    QList<StockLeg> legs;

    int partyCount() const { return int(party.present()) + int(party1.present()); }
    const Party& role(int r) const { return r == 0 ? party : party1; }
    // The line keeps a discount rate beside its price.
    bool lineDiscount() const { return price != PriceModel::Charged; }
};

} // namespace documents
