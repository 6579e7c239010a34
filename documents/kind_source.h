// What a query over a kind's lines needs beyond the kind itself: the work
// table and the stamps copied from the head, the column the date order
// reads, how the party is stamped, the party panel, the grid and the
// criterion labels. Tables, line columns, date column and parties come from
// the DocumentKind. The combined query, the line queries, the multi-barcode
// queries and the rankings all read one source per kind; a window whose work
// table, stamps, money rule or panel differ takes a copy and sets them.
#pragma once

#include "documents/document_kind.h"
#include "documents/document_member.h"

#include <QList>

#include <QString>
#include <QStringList>

namespace documents {

enum class Layout { CompanySide, PartySide, Transfer };

// How each work row carries its document's party.
enum class PartyStamp { None, NameById, HeadId };

struct PartyPanel {
    QString table, key;         // zhuangui_base, zhuangui_id ("" = no panel)
    QString workKey;            // work-table column holding the key
    // The work key is the row's no1: the party is its document head's.
    bool throughHead = false;
    QStringList boxes, fields;  // one box per shown field, the key's box first
    QStringList labels;
    // Transfers: a box showing the receiving party's name as the line holds it.
    QString receivingBox, receivingWork, receivingLabel;
    bool present() const { return !table.isEmpty(); }
    bool hasReceiving() const { return !receivingBox.isEmpty(); }
};

// The four boxes of a party panel: id, name, phone and address, named by
// their prefix (zhuanguiidtxt, saleridtxt, ...), labelled by the party's
// noun after `labelPrefix` ("调出").
PartyPanel partyPanel(const Party& party, const QString& workKey, const QString& prefix,
                      const QString& labelPrefix = {});
// The same panel under other box names (prefix + idtxt, nametxt, teletxt,
// addrtxt; the receiving box prefix + idtxt1) and, if given, labels.
PartyPanel reboxedPanel(const PartyPanel& panel, const QString& prefix, const QStringList& labels = {});

// How line money enters the totals and how the total shows. A kind source
// gives the line queries' rule; another design may set its own.
struct MoneyRule {
    bool roundLines = false;        // each line to cents, half away from zero
    bool signAfterCurrency = false; // "￥-15.00" rather than "-￥15.00"
};

struct KindSource {
    const DocumentKind* kind = nullptr;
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
    QList<GridColumn> grid;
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
KindSource transferSource(const DocumentKind& kind, const QString& workTable, const QString& dateStamp);

} // namespace documents
