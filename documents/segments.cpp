/*
 * Ties the barcode structure to document lines: which slice of a barcode fills which attribute,
 * and what text belongs to its code. The tables here are fixed, while the start and length of a
 * segment are read from module1(), so the structure must be loaded first. A start of 0 means
 * unused. Texts come in two forms, as SQL for a whole statement and line by line through
 * SegmentTexts, and both walk segmentColumns() so that their columns agree.
 */
#include "documents/segments.h"

#include "shell/formats.h"

namespace documents {

const QList<GridColumn>& segmentGridColumns()
{
    using F = GridColumn::Format;
    // The captions of the custom columns are placeholders; vSetupSegmentColumns overwrites them
    // with the user's names once the structure has loaded.
    static const QList<GridColumn> columns{{"m_year", QStringLiteral("年份"), F::Text, Segment::Year},
                                           {"m_month", QStringLiteral("季节"), F::Text, Segment::Month},
                                           {"m_type", QStringLiteral("款式"), F::Text, Segment::Type},
                                           {"m_ling", QStringLiteral("领"), F::Text, Segment::Ling},
                                           {"m_sehao", QStringLiteral("色号"), F::Text, Segment::Sehao},
                                           {"m_chima", QStringLiteral("尺码"), F::Text, Segment::Chima},
                                           {"m_define1", QStringLiteral("自定义1"), F::Text, Segment::Define1},
                                           {"m_define2", QStringLiteral("自定义2"), F::Text, Segment::Define2},
                                           {"m_define3", QStringLiteral("自定义3"), F::Text, Segment::Define3}};
    return columns;
}

const QList<SegmentColumn>& segmentColumns()
{
    using B = BarcodeStructure;
    // This order decides which value lands in which column, and it differs from the grid order
    // above.
    static const QList<SegmentColumn> columns{
        {"m_chima", CodeTable::m_chima, &B::gChimaStart, &B::gChimaLen},
        {"m_sehao", CodeTable::m_sehao, &B::gSehaoStart, &B::gSehaoLen},
        {"m_type", CodeTable::m_type, &B::gTypeStart, &B::gTypeLen},
        {"m_ling", CodeTable::m_ling, &B::gLingStart, &B::gLingLen},
        {"m_year", CodeTable::m_year, &B::gYearStart, &B::gYearLen},
        {"m_month", CodeTable::m_month, &B::gMonthStart, &B::gMonthLen},
        {"m_define1", CodeTable::m_define1, &B::gDefine1Start, &B::gDefine1Len},
        {"m_define2", CodeTable::m_define2, &B::gDefine2Start, &B::gDefine2Len},
        {"m_define3", CodeTable::m_define3, &B::gDefine3Start, &B::gDefine3Len},
    };
    return columns;
}

SegmentTextsSql segmentTextsSql(const QString& barcode)
{
    const Module1& m = module1();
    SegmentTextsSql out;
    for (const auto& c : segmentColumns()) {
        const int start = m.*c.start, length = m.*c.length;
        if (start == 0) continue;
        out.columns << QLatin1String(c.column);
        // A segment of no place in the barcode has no text (as vFindSegmentMemo).
        if (start < 1 || length < 1) {
            out.texts << QStringLiteral("NULL");
            continue;
        }
        // The first row of the code, as the look-up of one barcode takes it.
        const QString table = codeTableName(c.table), row = QStringLiteral("seg_%1").arg(table);
        // The test is on rowid, so a code without a row gives 'unknown' while a row with an empty
        // memo does not.
        out.texts << QStringLiteral("CASE WHEN %1.rowid IS NULL THEN 'unknown' ELSE %2 END")
                         .arg(row, sqlTrim(row + QStringLiteral(".memo")));
        // The subquery yields at most one rowid, so repeated codes in a table cannot multiply the
        // statement's rows. With start 3 and length 2, barcode AB1234 looks up code 12. The
        // barcode expression must not contain markers like %1, since the later arg() calls would
        // fill them.
        out.joins += QStringLiteral(" LEFT JOIN %1 %2 ON %2.rowid = (SELECT rowid FROM %1 WHERE id = "
                                    "substr(COALESCE(%3, ''), %4, %5) ORDER BY rowid LIMIT 1)")
                         .arg(table, row, barcode)
                         .arg(start)
                         .arg(length);
    }
    return out;
}

SegmentTexts::SegmentTexts(db::Database& main) : main_(main)
{
    // The stored pointers stay valid because segmentColumns() returns a static list.
    for (const auto& c : segmentColumns())
        if (module1().*c.start != 0) columns_.push_back({&c, {}});
}

QStringList SegmentTexts::columns() const
{
    QStringList out;
    for (const Column& c : columns_) out << QLatin1String(c.segment->column);
    return out;
}

void SegmentTexts::append(QVariantList& row, const QString& barcode)
{
    const Module1& m = module1();
    for (Column& c : columns_) {
        const SegmentColumn& s = *c.segment;
        const QString code = segmentCode(barcode, m.*s.start, m.*s.length);
        // Memos are kept per column and code, so a thousand lines with the same colour code cost
        // one look-up.
        auto it = c.memos.find(code);
        if (it == c.memos.end()) it = c.memos.insert(code, vFindSegmentMemo(main_, barcode, s.table, m.*s.start, m.*s.length).trimmed());
        row << it.value();
    }
}

int segmentStart(Segment s)
{
    const Module1& m = module1();
    switch (s) {
    case Segment::Year: return m.gYearStart;
    case Segment::Month: return m.gMonthStart;
    case Segment::Type: return m.gTypeStart;
    case Segment::Ling: return m.gLingStart;
    case Segment::Sehao: return m.gSehaoStart;
    case Segment::Chima: return m.gChimaStart;
    case Segment::Define1: return m.gDefine1Start;
    case Segment::Define2: return m.gDefine2Start;
    case Segment::Define3: return m.gDefine3Start;
    case Segment::None: break;
    }
    // Not 0, so a caller that tests for an unused segment does not hide a plain column.
    return 1;
}

QString customName(Segment s)
{
    const Module1& m = module1();
    if (s == Segment::Define1) return m.gDefine1Name;
    if (s == Segment::Define2) return m.gDefine2Name;
    if (s == Segment::Define3) return m.gDefine3Name;
    return {};
}

} // namespace documents
