// One statement window: the settlement window whose payment table it
// reports (head table, party and settled column come from there), and the
// window's own words. A statement lists the payments recorded against
// posted documents into its result table, the payment table + "_sort".
#pragma once

#include "finance/settlement_member.h"

#include <QList>
#include <QString>

namespace finance {

// The words of a statement about payments made or receipts taken.
struct StatementWording {
    QString due;       // grid column of moneny
    QString paid;      // grid column of y_moneny
    QString date;      // date label and grid column
    QString method;    // grid column of type
    QString dueTotal;  // label beside monenylabys
    QString paidTotal; // label beside monenylabsf
};

const StatementWording& paymentWording();
const StatementWording& receiptWording();

struct StatementMember {
    QString window;  // company_ysk_cwquery
    QString caption; // window title
    QString title;   // labhead
    const SettlementMember* settlement = nullptr;
    QString partyLabel; // beside idcom_name
    const StatementWording* wording = nullptr;
    QString reversedRange; // a from-date after the to-date
    // The supplier statement keeps its criterion lists in table order,
    // shows the busy cursor while totalling, and its "清空" also empties
    // the state text, so a run after it has no state condition.
    bool listsInTableOrder = false;
    bool hourglassInTotals = false;
    bool clearingEmptiesState = false;

    QString resultTable() const { return settlement->paymentTable + QStringLiteral("_sort"); }
    bool hasParty() const { return settlement->hasParty(); }
};

const StatementMember& companyYskCwquery();
const StatementMember& companyYskZhuanguiCompany();
const StatementMember& companyYskSalerCompany();
const StatementMember& companyYskWorkCompany();
const StatementMember& zhuanguiYfkCompanyCompany();
const StatementMember& zhuanguiYskSalerCompany();
const StatementMember& salerYfkCompanyCompany();
const StatementMember& salerYskSalerCompany();
// Every statement window, in menu order.
QList<const StatementMember*> statementMembers();

} // namespace finance
