// A report template: the plain-text description of one printed document or
// list (report/README.md gives the format). Parsing only describes; reading
// the data and drawing the pages come after.
#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

// One printed value: a column of the head row, or a figure over the body
// (`sum(column)`, `count()`), after its caption and formatted by its pattern.
struct Item {
    enum class Kind { Head, Sum, Count };
    Kind kind = Kind::Head;
    QString column;  // head column, or the body column summed
    QString caption; // printed before the value
    QString format;  // number pattern, "" = as stored
};
using ItemRow = std::vector<Item>;

struct Column {
    QString column;
    QString caption;
    double width = 1; // share of the table's width
    QString format;
    Qt::Alignment align = Qt::AlignLeft;
};

struct OrderKey {
    QString column;
    bool descending = false;
};

// A line of the page header or footer; {title}, {page}, {pages} and {date}
// are replaced when the page is drawn.
struct PageText {
    Qt::Alignment align = Qt::AlignLeft;
    QString text;
};

struct Template {
    QString title;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 15, 15, 15}; // millimetres
    double fontSize = 10;              // points, body text
    QString nameColumn;                // head column whose value names a saved PDF ("" = the title)

    QString headTable = QStringLiteral("report_head");
    std::vector<ItemRow> headRows;

    QString bodyTable = QStringLiteral("report_body");
    std::vector<OrderKey> order; // empty: the order the rows were written
    std::vector<Column> columns;

    std::vector<ItemRow> totalRows;
    std::vector<PageText> pageHeader, pageFooter;

    // True when any head or totals item reads the head row.
    bool readsHead() const;
};

// Parses a template's text; `fileName` only names the file in errors.
// Throws ReportError (TemplateInvalid) naming the file and the line.
Template parseTemplate(const QString& text, const QString& fileName);
// Reads and parses a file. Throws ReportError (TemplateMissing when the
// file is not there, TemplateInvalid when it cannot be read or parsed).
Template loadTemplate(const QString& path);

} // namespace report
