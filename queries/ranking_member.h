// A ranking window as a declaration: the kind source it copies lines
// through (its own copy, since a ranking stamps, rounds and shows some
// kinds differently from their line queries), its labels, messages and the
// few points where the members of the design differ.
#pragma once

#include "queries/criteria.h"

#include <QList>
#include <QString>

namespace queries {

// How a criterion list is filled from a column, in the table's row order:
// Plain: each distinct trimmed value once; an empty value takes a blank
//   entry at the end, which the next new value takes over;
// Skipping: as Plain, but empty values add nothing;
// KeepAll: every row's trimmed value, duplicates and blanks included.
enum class ListFill { Plain, Skipping, KeepAll };

struct RankingMember {
    QString window;   // object name, opened by the menu item mnu_<window>
    QString caption;  // "公司进货排行统计"
    KindSource source;
    QString reportTemplate;

    // Criterion labels: document number, party (idcom; "" = no party), the
    // receiving party of a transfer (idcom1), the date pair.
    QString numberLabel, partyLabel, party1Label, dateLabel, toLabel = QStringLiteral("至");
    QString clearCaption = QStringLiteral("清空");
    QString clearTip; // "" : the key shows its caption as its tip
    bool frameCaption = false;  // frmQuery captioned "综合查询"

    // The return rankings filter on the return date (backdatecom/backtocombo).
    bool returnDates = false;
    // Collar, style, year and season criteria (lingcom, typecom, yearcom, monthcom).
    bool segmentCriteria = false;
    // Transfers: a posting text other than the three items adds no condition.
    bool onlyKnownPostingTexts = false;
    // Transfers: the words before the two parties in the printed Tel_out.
    QString sendingWord, receivingWord;

    ListFill listFill = ListFill::Plain;

    QString noHeadMessage;
    // "" : a run with rows ends silently with the focus on the grid, an empty
    // one with "decline" and emptyMessage. Otherwise every completed run
    // ends with "restpose" and this message.
    QString alwaysMessage;
    QString emptyMessage = QStringLiteral("统计结束！");

    // Without 前 N the rows stay in copy order; the order applies to 前 N only.
    bool orderUnderTopNOnly = false;
    bool resetTopNOnActivate = true;
    // A bad N is reported even when the run finds no rows.
    bool topNTestWhenEmpty = true;
    int helpTopic = 0; // 0 = the window's own help page
};

// The rankings of each kind (queries/members/<kind>.cpp).
RankingMember companyPurchaseRanking();
RankingMember distributorDeliveryRanking();
RankingMember counterSaleRanking();
RankingMember distributorSaleRanking();
RankingMember employeePurchaseRanking();
RankingMember counterDeliveryRanking();
RankingMember companyReturnRanking();
RankingMember counterReturnRanking();
RankingMember distributorReturnRanking();
RankingMember counterTransferRanking();
RankingMember distributorTransferRanking();

// Every ranking, and one by window name (nullptr when there is none).
const QList<RankingMember>& rankingMembers();
const RankingMember* findRankingMember(const QString& window);

} // namespace queries
