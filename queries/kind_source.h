// What a line query needs of a document kind beyond the kind itself: the
// work table and the stamps copied from the head, the column the date sort
// items name, how the party is stamped, the party panel and the layout.
// Tables, line columns, date column and party come from the DocumentKind.
#pragma once

#include "documents/document_kind.h"
#include "documents/document_member.h"

#include <QList>

#include <QString>
#include <QStringList>

namespace queries {

enum class Layout { CompanySide, PartySide, Transfer };

// How each work row carries its document's party.
enum class PartyStamp { None, NameById, HeadId };

struct PartyPanel {
    QString table, key;         // zhuangui_base, zhuangui_id ("" = no panel)
    QString workKey;            // work-table column holding the key
    QStringList boxes, fields;  // one box per shown field, the key's box first
    QStringList labels;
    // Transfers: a box showing the receiving party's name as the line holds it.
    QString receivingBox, receivingWork, receivingLabel;
    bool present() const { return !table.isEmpty(); }
    bool hasReceiving() const { return !receivingBox.isEmpty(); }
};

// How line money enters the totals and how the total shows. A kind source
// gives the line queries' rule; another design may set its own.
struct MoneyRule {
    bool roundLines = false;        // each line to cents, half away from zero
    bool signAfterCurrency = false; // "￥-15.00" rather than "-￥15.00"
};

struct KindSource {
    const documents::DocumentKind* kind = nullptr;
    QString workTable;
    QString dateStamp;  // work column receiving the head's date
    QString partyStamp; // work column receiving the party ("" = none)
    PartyStamp partyMode = PartyStamp::None;
    QString dateSort;   // column of the two date sort items
    PartyPanel panel;
    Layout layout = Layout::CompanySide;
    // Line money enters the totals rounded to cents per line (party side).
    bool roundLineMoney = false;
    // The grid: barcode, name, the nine segments, then the kind's tail.
    QList<documents::GridColumn> grid;
    // Criterion captions of the kind: the document number ("进货单号") and
    // the party ("供应商", "专柜"; transfers prefix 调出/调入), and the name
    // of the party combo.
    QString numberLabel, partyNoun, partyBox;
    // Totals show the sign after the currency ("￥-15.00"), not before it.
    bool signAfterCurrency = false;
    // The party texts are compared as typed, blanks included: blanks alone
    // are then a criterion that no party matches.
    bool untrimmedPartyTexts = false;

    // The work table's columns: the line columns, then the stamps. A stamp
    // named like a line column overwrites it in the work row.
    QStringList workColumns() const;
    MoneyRule moneyRule() const { return {roundLineMoney, signAfterCurrency}; }
    QStringList stampColumns() const;
};

const KindSource& companyPurchaseSource();
const KindSource& counterDeliverySource();
const KindSource& distributorDeliverySource();
const KindSource& employeePurchaseSource();
const KindSource& counterSaleSource();
const KindSource& distributorSaleSource();
const KindSource& companyReturnSource();
const KindSource& counterReturnSource();
const KindSource& distributorReturnSource();
const KindSource& counterTransferSource();
const KindSource& distributorTransferSource();

// A transfer between two parties of one party table: each work row gets the
// head's date only; the panel shows the sending party by the line's idname
// and the receiving party's name from its idtxt1. The kind's party is the
// sending one and party1 the receiving one, both kept by name in the head.
KindSource transferSource(const documents::DocumentKind& kind, const QString& workTable, const QString& dateStamp);

} // namespace queries
