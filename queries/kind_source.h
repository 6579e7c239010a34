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
    QStringList boxes, fields;  // one box per shown field
    QStringList labels;
    bool present() const { return !table.isEmpty(); }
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

    // The work table's columns: the line columns, then the stamps.
    QStringList workColumns() const;
    QStringList stampColumns() const;
};

const KindSource& companyPurchaseSource();
const KindSource& counterDeliverySource();
const KindSource& distributorDeliverySource();
const KindSource& employeePurchaseSource();
const KindSource& counterSaleSource();

} // namespace queries
