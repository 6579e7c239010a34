/*
 * Describes the nine barcode segments by their config columns and control names, then checks,
 * saves, loads and draws the values entered for them. The position in segments() is the shared
 * index: the entered fields, the cases of loadedSegment and the layout's markers all follow it.
 * Each check stops at its first refusal, which carries the message and, where one box is
 * concerned, its name. saveBarcodeStructure checks nothing itself, so checkBarcodeStructure and
 * checkSegmentBounds must both have passed before it is called.
 */
#include "settings/barcode_structure.h"

#include "platform/db/database.h"
#include "shell/formats.h"
#include "shell/module1.h"
#include "shell/number_rules.h"

#include <algorithm>
#include <vector>

namespace settings {

namespace {
// Derives all names from two stems: "sehao" gives the columns sehao and sehaolen, the boxes
// sehaotxt and sehaolentxt and the spin controls sehaoUD and sehaolenUD. The name column and name
// box stay unset.
SegmentDescriptor fixedSegment(const char* listName, const char* column, const char* box, int tab, QColor colour,
                               int marker)
{
    const QString c = QString::fromLatin1(column);
    const QString b = QString::fromLatin1(box);
    SegmentDescriptor d;
    d.listName = QString::fromUtf8(listName);
    d.startColumn = c;
    d.lenColumn = c + QStringLiteral("len");
    d.startBox = b + QStringLiteral("txt");
    d.lenBox = b + QStringLiteral("lentxt");
    d.startUD = b + QStringLiteral("UD");
    d.lenUD = b + QStringLiteral("lenUD");
    d.rowLabel = b + QStringLiteral("lab");
    d.markerRow = QStringLiteral("lblTiaoma%1").arg(marker);
    d.markerCaption = d.listName;
    d.tab = tab;
    d.colour = colour;
    return d;
}

// The index i counts from 0, but columns count from 1 and controls from 0: i = 0 gives define1,
// define1len and define1name beside zdytxt_0, marker lblTiaoma17 and tab 8.
SegmentDescriptor customSegment(int i, QColor colour)
{
    SegmentDescriptor d;
    const QString n = QString::number(i + 1);
    const QString idx = QStringLiteral("_%1").arg(i);
    d.listName = QStringLiteral("自定义") + n;
    d.startColumn = QStringLiteral("define") + n;
    d.lenColumn = d.startColumn + QStringLiteral("len");
    d.nameColumn = d.startColumn + QStringLiteral("name");
    d.startBox = QStringLiteral("zdytxt") + idx;
    d.lenBox = QStringLiteral("zdylentxt") + idx;
    d.nameBox = QStringLiteral("nametxt") + idx;
    d.startUD = QStringLiteral("zdyUD") + idx;
    d.lenUD = QStringLiteral("zdylenUD") + idx;
    d.rowLabel = QStringLiteral("zdylab") + idx;
    d.markerRow = QStringLiteral("lblTiaoma%1").arg(17 + i);
    d.markerCaption = QStringLiteral("自") + n;
    d.tab = 8 + i;
    d.colour = colour;
    d.customIndex = i;
    return d;
}

// Whole numbers as typed: an 11-digit box must fail the range checks, not
// wrap round into them.
qint64 intVal(const QString& text) { return numbers::wholeVal(text); }
bool unset(const QString& text) { return intVal(text) == 0; }
} // namespace

const std::array<SegmentDescriptor, kSegmentCount>& segments()
{
    // Reordering these entries also means renumbering the cases of loadedSegment. The tab numbers
    // are independent of this order.
    static const std::array<SegmentDescriptor, kSegmentCount> all{
        fixedSegment("色号", "sehao", "sehao", 2, QColor(255, 192, 192), 11),
        fixedSegment("尺码", "chima", "chima", 3, QColor(255, 224, 192), 12),
        fixedSegment("款式", "type", "type", 4, QColor(192, 255, 192), 13),
        fixedSegment("领", "ling", "ling", 7, QColor(192, 192, 255), 14),
        fixedSegment("季节", "month", "month", 6, QColor(255, 128, 255), 15),
        fixedSegment("年份", "year", "year", 5, QColor(128, 255, 255), 16),
        customSegment(0, QColor(255, 192, 128)),
        customSegment(1, QColor(0, 192, 192)),
        customSegment(2, QColor(128, 64, 0)),
    };
    return all;
}

// Returns -1 for an unknown name, which must be ruled out before the result is used as an index.
int segmentIndex(const QString& listName)
{
    const auto& all = segments();
    for (int i = 0; i < kSegmentCount; ++i)
        if (all[i].listName == listName) return i;
    return -1;
}

// The order matters: the pair tests below count on every used segment having a nonzero start and
// length. Whether a segment runs past the end is left to checkSegmentBounds: with total 13, start
// 10 and length 5 pass here, although the segment ends at 14.
std::optional<Refusal> checkBarcodeStructure(const StructureFields& f)
{
    const auto& all = segments();
    if (unset(f.total)) return Refusal{QStringLiteral("条码总长度还没有设置，请设置！"), QStringLiteral("barcodetxt")};
    const qint64 total = intVal(f.total);
    // A spin click can take the total past 21 without the box being left.
    if (total > kMaxPositions) return Refusal{QStringLiteral("条码长度不能大于21 ！"), QStringLiteral("barcodetxt")};

    for (int i = 0; i < kSegmentCount; ++i) {
        const SegmentFields& s = f.seg[i];
        if (!s.inUse) continue;
        const SegmentDescriptor& d = all[i];
        if (unset(s.start)) return Refusal{QStringLiteral("请设置%1起始位置！").arg(d.listName), d.startBox};
        if (intVal(s.start) > kMaxPositions)
            return Refusal{QStringLiteral("%1的起始位置不能大于 21 ！").arg(d.listName), d.startBox};
        if (unset(s.length)) return Refusal{QStringLiteral("请设置%1长度！").arg(d.listName), d.lenBox};
        if (intVal(s.length) > total) return Refusal{QStringLiteral("%1的长度越界！").arg(d.listName), d.lenBox};
    }

    std::vector<int> used;
    for (int i = 0; i < kSegmentCount; ++i)
        if (f.seg[i].inUse) used.push_back(i);

    // Equal starts have to be refused first, because the overlap test below looks only for a start
    // strictly after another one.
    for (size_t a = 0; a < used.size(); ++a)
        for (size_t b = a + 1; b < used.size(); ++b)
            if (intVal(f.seg[used[a]].start) == intVal(f.seg[used[b]].start))
                return Refusal{QStringLiteral("起始位置重复 ！"), all[used[b]].startBox};

    // Segments must not share positions: a segment starting inside another one.
    for (int a : used)
        for (int b : used) {
            if (a == b) continue;
            // Both orders of a pair are visited, so testing one direction is enough. A segment at
            // 3 with length 4 covers 3 to 6: another starting at 6 is refused, one starting at 7
            // is accepted.
            const qint64 sa = intVal(f.seg[a].start);
            const qint64 sb = intVal(f.seg[b].start);
            if (sb > sa && sb <= sa + intVal(f.seg[a].length) - 1)
                return Refusal{QStringLiteral("条码组成中的起始位置设置有误，请重新设置！"), all[b].startBox};
        }

    // Only an excess is refused; a smaller sum leaves positions that belong to no segment. No
    // single box is to blame, so the refusal names none.
    qint64 sum = 0;
    for (int i : used) sum += intVal(f.seg[i].length);
    if (sum > total) return Refusal{QStringLiteral("定义条码中各项的位数之和大于定义条码的位数！"), QString()};

    // Names are compared trimmed, as they are stored. Two used custom segments with blank names
    // therefore count as duplicates, while a single blank name passes.
    for (size_t a = 0; a < used.size(); ++a)
        for (size_t b = a + 1; b < used.size(); ++b) {
            const SegmentDescriptor& da = all[used[a]];
            const SegmentDescriptor& db = all[used[b]];
            if (da.isCustom() && db.isCustom() && f.seg[used[a]].name.trimmed() == f.seg[used[b]].name.trimmed())
                return Refusal{QStringLiteral("自定义名字不能重复，请重新命名！"), db.nameBox};
        }
    return std::nullopt;
}

std::optional<Refusal> checkSegmentBounds(const StructureFields& f)
{
    const auto& all = segments();
    const qint64 total = intVal(f.total);
    for (int i = 0; i < kSegmentCount; ++i) {
        const SegmentFields& s = f.seg[i];
        if (!s.inUse) continue;
        // Last position covered, counted from 1: start 18 with length 4 ends at 21, which fits a
        // total of 21; length 5 would end at 22 and is refused.
        const qint64 end = intVal(s.start) + intVal(s.length) - 1;
        if (end > total || end > kMaxPositions)
            return Refusal{QStringLiteral("%1的长度越界！").arg(all[i].listName), all[i].lenBox};
    }
    return std::nullopt;
}

void saveBarcodeStructure(db::Database& main, const StructureFields& f)
{
    const auto& all = segments();
    // Columns and values are filled in step, and the placeholders are counted from the columns, so
    // each column added needs its value at the same place.
    QStringList columns{QStringLiteral("barcodelen")};
    QVariantList values{intVal(f.total)};
    for (int i = 0; i < kSegmentCount; ++i) {
        const SegmentDescriptor& d = all[i];
        const SegmentFields& s = f.seg[i];
        // A segment taken out of use keeps numbers in its disabled boxes;
        // storing them would make every reader take it as in use.
        columns << d.startColumn << d.lenColumn;
        values << (s.inUse ? intVal(s.start) : 0) << (s.inUse ? intVal(s.length) : 0);
        if (d.isCustom()) {
            columns << d.nameColumn;
            values << (s.inUse ? s.name.trimmed() : QString());
        }
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");

    // The config table is emptied and refilled with its single row in one transaction, so a failed
    // insert does not leave it without a row.
    db::Transaction t(main);
    main.exec(QStringLiteral("DELETE FROM config"));
    main.exec(QStringLiteral("INSERT INTO config (%1) VALUES (%2)").arg(columns.join(u','), marks.join(u',')), values);
    t.commit();
    // Set after the commit, so a failed save leaves the length in memory unchanged. The narrowing
    // to 16 bits relies on the earlier check that limits the total to 21.
    module1().gBarcodeLen = qint16(intVal(f.total));
}

// Only the custom segments carry a name; an index outside 0 to 8 gives an empty result.
LoadedSegment loadedSegment(const BarcodeStructure& s, int index)
{
    switch (index) {
    case 0: return {s.gSehaoStart, s.gSehaoLen, {}};
    case 1: return {s.gChimaStart, s.gChimaLen, {}};
    case 2: return {s.gTypeStart, s.gTypeLen, {}};
    case 3: return {s.gLingStart, s.gLingLen, {}};
    case 4: return {s.gMonthStart, s.gMonthLen, {}};
    case 5: return {s.gYearStart, s.gYearLen, {}};
    case 6: return {s.gDefine1Start, s.gDefine1Len, s.gDefine1Name};
    case 7: return {s.gDefine2Start, s.gDefine2Len, s.gDefine2Name};
    case 8: return {s.gDefine3Start, s.gDefine3Len, s.gDefine3Name};
    }
    return {};
}

// Tests neither the total nor overlaps: where two segments cover a position, the later one's
// colour wins. On a refusal the markers and bars of earlier segments are already filled in, so
// look at refusal first.
BarcodeLayout computeBarcodeLayout(const StructureFields& f)
{
    const auto& all = segments();
    BarcodeLayout out;
    for (int i = 0; i < kSegmentCount; ++i) {
        const SegmentFields& s = f.seg[i];
        if (!s.inUse) continue;
        const qint64 start = intVal(s.start);
        const qint64 len = intVal(s.length);
        // start + len - 2 is the last position counted from 0. Start 20 with length 2 gives 20,
        // the last bar; length 3 gives 21 and is refused.
        if (start + len - 2 >= kMaxPositions || start < 1) {
            out.refusal = Refusal{QStringLiteral("上标越界，请重新给定起始位置或长度！"), all[i].startBox};
            return out;
        }
        out.markers[i] = BarcodeLayout::Marker{int(start - 1), all[i].isCustom() ? s.name : all[i].markerCaption};
        for (int k = 0; k < len; ++k)
            if (start - 1 + k < kMaxPositions) out.bars[start - 1 + k] = all[i].colour;
    }
    return out;
}

} // namespace settings
