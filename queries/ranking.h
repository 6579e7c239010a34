// The ranking's data work without widgets: its criteria combined into one
// run of the line-query runner, the list fills, the criteria a completed
// run keeps for the print, and how a run ends.
#pragma once

#include "queries/line_query.h"
#include "queries/ranking_member.h"

#include <QVariantList>

namespace queries {

// The list of a criterion combo from a column's values in row order.
QStringList fillList(const QVariantList& values, ListFill form);
QStringList listFromTable(db::Database& db, const QString& table, const QString& column, ListFill form);

// The criteria panel's texts as they stand; the date pair is the member's
// (the return dates on the return rankings).
struct RankingCriteria {
    QString number{}, party{}, party1{}, from{}, to{}, posting = QStringLiteral("全部");
    QString colour{}, size{}, name{}, barcode{};
    QString ling{}, type{}, year{}, month{};
    QString sort{};
};

// One run request holding every criterion of the member.
RunRequest rankingRequest(const RankingMember& m, const RankingCriteria& c);

// last_run_criteria: the ten report_head slots and their trimmed texts.
LineQueryRunner::HeadSlots lastRunCriteria(const RankingMember& m, const RankingCriteria& c);

enum class RankingEnd { BadTopN, NoHead, Empty, Rows };

struct RankingOutcome {
    RankingEnd end = RankingEnd::BadTopN;
    int sort = -1;  // the order now in force (index into sortItems(), -1 = none yet)
    View view;      // what the grid shows
    int rows = 0;
};

// One run. `topN` is the 前 N text, or nullopt under 全部. N is checked
// before anything changes, except where the member checks it only over rows:
// then a run with rows and a bad N is rolled back. A text naming no order
// keeps `previousSort`. Database errors propagate with the run rolled back.
RankingOutcome runRanking(db::Database& main, LineQueryRunner& runner, const RankingMember& m,
                          const RankingCriteria& c, const std::optional<QString>& topN, int previousSort);

using documents::headPartyId;

// How the window ends a run: the assistant's animations, the box (if any)
// and whether the grid takes the focus.
struct RankingEndSignal {
    QStringList animations;
    QString message;
    bool focusGrid = false;
};
RankingEndSignal endSignal(const RankingMember& m, RankingEnd end);

} // namespace queries
