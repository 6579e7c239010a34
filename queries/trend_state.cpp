/*
 * Holds the choices behind the chart window and turns them into a title, a page of rows and a
 * TrendRequest. The setters only change fields: the caller starts the run or drawing that makes a
 * change visible. Cancelling the barcode panel relies on openBarcodePanel having been called
 * first, since that call stores what is put back.
 */
#include "queries/trend_state.h"

#include <array>

namespace queries {

namespace {

struct TypeKey {
    const char* key;
    const char16_t* word;
    ChartType type;
};
constexpr std::array<TypeKey, 4> kTypeKeys{{{"graph", u"直方", ChartType::Bar},
                                            {"line", u"折线", ChartType::Line},
                                            {"tie", u"圆饼", ChartType::Pie},
                                            {"liti", u"柱形", ChartType::Bar3d}}};

const TypeKey* typeKey(const QString& key)
{
    for (const auto& t : kTypeKeys)
        if (key == QLatin1String(t.key)) return &t;
    return nullptr;
}

} // namespace

TrendState::TrendState(const TrendMember& member) : member_(member)
{
    scopeText = member.openingScopeWord;
    partyText = member.fixedPartyWord;
}

// With span 一年, fixed party word 员购 and the opening words, this gives "一年 员购 总量 周线统计折线图".
QString TrendState::composeTitle() const
{
    const QString tail = QStringLiteral(" ") + periodText + QStringLiteral("统计") + chartTypeText + QStringLiteral("图");
    if (member_.party == TrendParty::NamePair)
        return spanText + QStringLiteral(" ") + partyText + QStringLiteral(" 调入") + toText + scopeText + tail;
    return spanText + QStringLiteral(" ") + partyText + QStringLiteral(" ") + scopeText + tail;
}

// A measure or period button is disabled while its own choice is in force. Until setPeriod is
// first called all four period buttons stay enabled, although mode already holds Week.
bool TrendState::buttonEnabled(const QString& key) const
{
    if (key == QLatin1String("money")) return quantity;
    if (key == QLatin1String("number")) return !quantity;
    const std::array<std::pair<const char*, PeriodMode>, 4> periods{{{"day", PeriodMode::Day},
                                                                     {"first", PeriodMode::Week},
                                                                     {"later", PeriodMode::Month},
                                                                     {"year", PeriodMode::Year}}};
    for (const auto& [k, m] : periods)
        if (key == QLatin1String(k)) return !periodChosen_ || mode != m;
    return true;
}

void TrendState::setMeasure(bool q) { quantity = q; }

void TrendState::setPeriod(PeriodMode m)
{
    mode = m;
    periodChosen_ = true;
    periodText = periodWord(m);
}

// Changes the title's word alone; the number of periods a run covers comes from count.
void TrendState::setSpan(const QString& span) { spanText = span; }

void TrendState::allBarcodes()
{
    scope = 1;
    scopeText = QStringLiteral("总量");
}

// One level is saved, so a second opening before a cancel overwrites the scope kept by the first.
void TrendState::openBarcodePanel()
{
    beforePanel_ = {scope, scopeBarcode, scopeText};
    scope = 2;
}

void TrendState::cancelBarcodePanel()
{
    scope = beforePanel_.scope;
    scopeBarcode = beforePanel_.barcode;
    scopeText = beforePanel_.text;
}

bool TrendState::confirmBarcode(const QString& barcode, const QString& name)
{
    if (barcode.isEmpty()) {
        cancelBarcodePanel();
        return false;
    }
    scope = 2;
    scopeBarcode = barcode;
    scopeText = name;
    return true;
}

void TrendState::previous() { firstPoint = qMax(1, firstPoint - windowSize); }
void TrendState::next() { firstPoint += windowSize; }
void TrendState::zoomOut() { ++windowSize; }
void TrendState::zoomIn() { windowSize = qMax(2, windowSize - 1); }

void TrendState::resetWindow()
{
    windowSize = 8;
    firstPoint = 1;
}

// The last row is inclusive, so windowSize 8 from row 1 shows rows 1 to 9. Past the end, the page
// moves back: with 52 rows, firstPoint 57 becomes 44 and shows 44 to 52. With no rows the result
// is first 1, last 0, which counts as none.
PointWindow TrendState::clamp(int rows)
{
    if (firstPoint >= rows) firstPoint = rows - windowSize;
    if (firstPoint <= 0) firstPoint = 1;
    return {firstPoint, qMin(firstPoint + windowSize, rows)};
}

bool TrendState::isChartTypeKey(const QString& key) { return typeKey(key) != nullptr; }

// Stores only the title word; chartType is left for the caller to set from the returned code. An
// unknown key changes nothing and returns the current type.
ChartType TrendState::pressChartType(const QString& key)
{
    const TypeKey* t = typeKey(key);
    if (!t) return chartType;
    chartTypeText = QString::fromUtf16(t->word);
    return t->type;
}

TrendRequest TrendState::request(const QDate& today, const QString& partyBox, const QString& toBox) const
{
    TrendRequest r;
    r.today = today;
    r.mode = mode;
    r.count = count;
    r.quantity = quantity;
    // The barcode is passed on in either scope, but the runner reads it only when this flag is
    // set.
    r.oneBarcode = scope == 2;
    r.barcode = scopeBarcode;
    r.partyText = partyBox;
    r.toText = toBox;
    return r;
}

} // namespace queries
