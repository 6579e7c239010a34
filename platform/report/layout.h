// Pages of a report laid out for one paint device: where every text and rule
// goes. The same pages are drawn into a preview, onto a printer or into a
// PDF, and their texts are what the report "says" to tests and scenarios.
#pragma once

#include "platform/report/data.h"
#include "platform/report/template.h"

#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;
class QPrinter;

namespace report {

struct TextOp {
    QRectF rect;
    QString text;
    Qt::Alignment align;
    QFont font;
};

struct Page {
    std::vector<TextOp> texts;
    std::vector<QLineF> rules;
};

struct Layout {
    std::vector<Page> pages;
    // The texts of every page in drawing order, one per line.
    QString text() const;
};

// Sets the page size, orientation and margins of the template on a printer.
void setUpPrinter(QPrinter& printer, const Template& t);

// Lays the report out on the printer's printable area (in its device units).
Layout layOut(const Template& t, const ReportData& d, QPrinter& printer);

// Draws every page, starting a new printer page between them.
void paintPages(const Layout& layout, QPainter& painter, QPrinter& printer);

// The font of the reports: one that has the Chinese characters.
QFont reportFont(double pointSize, bool bold = false);

} // namespace report
