// The trend chart window's state as a plain class: the title's words, the
// measure, period, scope and span, the visible window of points, the
// enabled states of the measure and period buttons, and what each button
// changes. The window only shows it and starts runs and drawings.
#pragma once

#include "queries/trend_calendar.h"
#include "queries/trend_member.h"
#include "queries/trend_run.h"

#include <QString>

namespace queries {

// Chart types by the codes the window has always used.
enum class ChartType { Bar3d = 0, Bar = 1, Line = 3, Pie = 14 };

struct PointWindow {
    int first = 1, last = 0; // 1-based rows, inclusive; last < first: none
    int count() const { return qMax(0, last - first + 1); }
};

class TrendState {
public:
    explicit TrendState(const TrendMember& member);

    const TrendMember& member() const { return member_; }

    // Title words.
    QString title = QStringLiteral("统计图");
    QString spanText = QStringLiteral("一年");
    QString partyText;
    QString toText;     // the to box's text at its last choice (transfers)
    QString scopeText;
    QString periodText = QStringLiteral("周线");
    QString chartTypeText = QStringLiteral("折线");

    int scope = 1;       // 1 every barcode, 2 scopeBarcode
    bool quantity = false;
    PeriodMode mode = PeriodMode::Week;
    int count = 52;
    QString scopeBarcode;
    int firstPoint = 1, windowSize = 8;
    bool hasData = false; // the last drawing found rows
    ChartType chartType = ChartType::Line;

    // The title from the words: standard, or with the to party for transfers.
    QString composeTitle() const;

    // Toolbar2's buttons by key; only the measure and period buttons change.
    bool buttonEnabled(const QString& key) const;

    void setMeasure(bool quantity);
    void setPeriod(PeriodMode mode);
    void setSpan(const QString& span);
    void allBarcodes();
    // The barcode panel: opening remembers the scope, cancel restores it,
    // confirm sets the barcode and its article name (false = nothing chosen,
    // which cancels).
    void openBarcodePanel();
    void cancelBarcodePanel();
    bool confirmBarcode(const QString& barcode, const QString& name);

    void previous();
    void next();
    void zoomOut();
    void zoomIn();
    void resetWindow();
    // The rows a drawing shows of a table of `rows`, keeping firstPoint in range.
    PointWindow clamp(int rows);

    // A chart-type key: sets the word; the code to set after a drawing with rows.
    static bool isChartTypeKey(const QString& key);
    ChartType pressChartType(const QString& key);

    // The run's request for today and the party boxes' texts.
    TrendRequest request(const QDate& today, const QString& partyBox, const QString& toBox) const;

private:
    const TrendMember& member_;
    bool periodChosen_ = false;
    struct SavedScope {
        int scope = 1;
        QString barcode, text;
    } beforePanel_;
};

} // namespace queries
