// The barcode segments as the document windows use them: the attribute
// columns a line's segments fill, and the grid columns hidden while a
// segment is not used. One place for every window and for the import.
#pragma once

#include "documents/document_member.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <vector>

namespace documents {

// An attribute column filled from a barcode segment, with the structure's
// start and length of that segment.
struct SegmentColumn {
    const char* column;
    CodeTable table;
    qint16 BarcodeStructure::*start;
    qint16 BarcodeStructure::*length;
};
// In the order lines are filled: m_chima, m_sehao, m_type, m_ling, m_year,
// m_month, m_define1..3.
const QList<SegmentColumn>& segmentColumns();

// The texts of the segments in use set-wise, for the rows of one statement
// whose trimmed barcode is the SQL expression `barcode`: per column, in
// SegmentTexts' order, its expression, and the LEFT JOINs they read. A
// barcode too short for a segment, or blank, holds the empty code there.
struct SegmentTextsSql {
    QStringList columns, texts;
    QString joins;
};
SegmentTextsSql segmentTextsSql(const QString& barcode);

// The texts of the segments in use for a run of lines (an import, a carry):
// each code is looked up once, so the run sees the code tables and the
// barcode structure as they stood when it began. A new run reads them again.
class SegmentTexts {
public:
    explicit SegmentTexts(db::Database& main);
    // The columns append() fills, in the order lines are filled.
    QStringList columns() const;
    // The trimmed text of each segment in use of the barcode.
    void append(QVariantList& row, const QString& barcode);

private:
    struct Column {
        const SegmentColumn* segment;
        QHash<QString, QString> memos; // by segment code
    };
    db::Database& main_;
    std::vector<Column> columns_;
};

// The nine segment columns of a line grid, in grid order (year, season,
// style, collar, colour, size, custom 1..3), each hidden while unused.
const QList<GridColumn>& segmentGridColumns();

// The loaded structure's start of a grid column's segment (1 for a column
// that is no segment) and the user's name of a custom segment.
int segmentStart(Segment s);
QString customName(Segment s);

} // namespace documents
