// One settlement window of the settlement design: the document kind it
// settles (its tables, date column and party come from the kind's own
// identity, so nothing is typed twice), the payment table, the settlement
// columns, and the window's captions and messages. A window is a
// declaration; the service and the window read it and nothing else.
#pragma once

#include "documents/document_kind.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace finance {

struct SettlementCaptions {
    QString window;    // window title
    QString heading;   // labhead
    QString dateList;  // the document list's date column
    QString due;       // Label2, Label6 and the payment list's due column
    QString paid;      // Label8
    QString paidList;  // the payment list's paid column
    QString party;     // Label9 ("" = no party frame)
    QString queryParty; // the query frame's party row ("" = none)
};

// Where a window's layout differs from the design's, in twips.
struct SettlementLayoutDeltas {
    double headingWidth = 2295;  // labhead
    double headingHeight = 240;
    double paidTotalWidth = 2295; // lab_sjje
    double partyLeft = 2160;      // la_sup
    double memoLabelLeft = 960;   // Label5
    double paymentGridTop = 1000; // yfk_grid
    double paidTotalOffset = 4800; // lab_sjje from the payment grid's left
    double queryOkLeft = 720;     // queryokcmd
};

struct SettlementMember {
    QString window;   // company_in_cwnew: the window's and menu item's name
    const documents::DocumentKind* kind = nullptr;
    QString paymentTable;
    // The head's settlement flag and mark (flag2/mark1 on the other side).
    QString settledColumn = QStringLiteral("flag1");
    QString markColumn = QStringLiteral("mark");
    SettlementCaptions captions;
    QString saveFailure;    // any failure of a save
    // An edit that finds no chosen payment row; some windows warn.
    QString editFailure = QStringLiteral("请在右框先指定你要修改的行");
    bool editFailureWarns = false;
    bool trimOnEdit = true; // an edit shows type and memo trimmed, date as yyyy-mm-dd
    bool hourglass = true;  // settling shows the busy cursor
    // The party frame and the query frame's party row are left out where
    // the kind has no party.
    SettlementLayoutDeltas layout;
    bool queryLabelsMenuColour = false; // the query frame's labels on the menu colour
    QStringList focusOrder;             // the Tab order; empty: the order of creation
    bool hasParty() const { return kind && kind->party.present(); }
};

const SettlementMember& companyInCwnew();
const SettlementMember& companyYskCustomer();
const SettlementMember& companyYskSaler();
const SettlementMember& companyYskZhuangui();
const SettlementMember& zhuanguiYfkCompany();
const SettlementMember& zhuanguiYskSaler();
const SettlementMember& salerYfkCompany();
const SettlementMember& salerYskSaler();
// Every settlement window, in menu order.
QList<const SettlementMember*> settlementMembers();

} // namespace finance
