// A trend chart window as a declaration: its document kind (head, date,
// party and line columns come from the kind), its chart table, the texts of
// its party boxes and its few departures from the common window.
#pragma once

#include "documents/document_kind.h"

#include <QList>
#include <QString>

namespace queries {

enum class TrendParty {
    None,     // no party box; the title's party word is fixed
    ById,     // one party box; the name is looked up, heads hold the key
    NamePair, // a from box and a to box, compared with the head's names
};

struct TrendMember {
    QString window{};  // object name, opened by the menu item mnu_<window>
    QString caption{};
    const documents::DocumentKind* kind = nullptr;
    TrendParty party = TrendParty::ById;
    QString partyBoxText{}, allItem{}; // Combo1 at opening and its first item
    QString toBoxText{}, toAllItem{}; // NamePair: Combo3 at opening and its first item
    QString fixedPartyWord{};        // None: "员购"
    QString chartTable{};            // one row per period
    QString emptyMessage{};          // shown when the chart table has no row
    int helpTopic = 0;               // 0: F1 opens the window's own help page
    bool tenSpans = false;           // the span list goes on to "五十年"
    bool titleAtDraw = false;        // every drawing recomposes the title
    QString openingScopeWord = QStringLiteral("总量");
    bool openingKeepsTable = false;  // the opening leaves the last run's rows
    bool activationResetsTitle = false; // every activation sets "统计图"
    QString okCaption = QStringLiteral("确定(&Q)");
    QString cancelCaption = QStringLiteral("取消(&E)");
};

// The members of each group (queries/members/trend_<group>.cpp).
QList<TrendMember> purchaseTrendMembers();
QList<TrendMember> saleTrendMembers();
QList<TrendMember> returnTrendMembers();
QList<TrendMember> transferTrendMembers();

const QList<TrendMember>& trendMembers();
const TrendMember* findTrendMember(const QString& window);

} // namespace queries
