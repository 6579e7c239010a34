#include "platform/report/layout.h"

#include "platform/report/errors.h"
#include "platform/report/numformat.h"

#include <QDate>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace report {

QString Layout::text() const
{
    QStringList lines;
    for (const Page& p : pages)
        for (const TextOp& t : p.texts) lines << t.text;
    return lines.join(u'\n');
}

QFont reportFont(double pointSize, bool bold)
{
    // Latin letters and digits from DejaVu: the CJK fonts shape digits after
    // letters with glyphs their character map does not reach, and a PDF of
    // such glyphs loses "GSJH00012" to "GSJH" when its text is copied.
    // Chinese from WenQuanYi Micro Hei: the PDF writer names each glyph by
    // the lowest code point that maps to it, and Noto Sans CJK draws 日 and
    // the Kangxi radical ⽇ with one glyph, so its PDFs read "⽇期" and a
    // search for "日期" finds nothing. Micro Hei has no radicals; Noto stays
    // the fallback for what it lacks.
    QFont f;
    f.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei"),
                   QStringLiteral("Noto Sans CJK SC")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

void setUpPrinter(QPrinter& printer, const Template& t)
{
    printer.setPageSize(t.pageSize);
    printer.setPageOrientation(t.orientation);
    printer.setPageMargins(t.margins, QPageLayout::Millimeter);
}

namespace {

class Builder {
public:
    Builder(const Template& t, const ReportData& d, QPrinter& printer)
        : t_(t), d_(d), printer_(&printer),
          body_(reportFont(t.fontSize)), bold_(reportFont(t.fontSize, true)),
          title_(reportFont(t.fontSize * 1.6, true)), small_(reportFont(t.fontSize * 0.85)),
          fm_(body_, &printer), fmSmall_(small_, &printer), fmTitle_(title_, &printer)
    {
        const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        width_ = area.width();
        height_ = area.height();
        rowH_ = fm_.height() * 1.6;
        pad_ = fm_.averageCharWidth() * 0.6;
        smallH_ = fmSmall_.height() * 1.5;

        double total = 0;
        for (const Column& c : t_.columns) total += c.width;
        double x = 0;
        for (const Column& c : t_.columns) {
            edges_.push_back(x);
            x += width_ * c.width / total;
        }
        edges_.push_back(width_);
    }

    Layout run()
    {
        newPage(true);
        startTable();
        for (const QVariantList& row : d_.body) {
            if (y_ + rowH_ > bottom_) {
                closeTable();
                newPage(false);
                startTable();
            }
            for (size_t c = 0; c < t_.columns.size(); ++c) {
                const Column& col = t_.columns[c];
                cell(col.align, formatValue(row.value(qsizetype(c)), col.format), c, body_);
            }
            y_ += rowH_;
            rule(y_, 0, width_);
        }
        closeTable();

        if (!d_.totalRows.empty()) {
            const double needed = rowH_ * (0.4 + double(d_.totalRows.size()));
            if (y_ + needed > bottom_) newPage(false);
            y_ += rowH_ * 0.4;
            for (const QStringList& r : d_.totalRows) itemRow(r, bold_);
        }
        pageTexts();
        return std::move(out_);
    }

private:
    Page& page() { return out_.pages.back(); }

    // A text too wide for its place is set smaller, down to 70 %, before it
    // is cut with "…": a long barcode should still print whole.
    void text(const QRectF& r, const QString& s, Qt::Alignment a, const QFont& f, const QFontMetricsF& fm)
    {
        const double advance = fm.horizontalAdvance(s);
        if (advance <= r.width()) {
            page().texts.push_back({r, s, a | Qt::AlignVCenter, f});
            return;
        }
        QFont smaller = f;
        smaller.setPointSizeF(f.pointSizeF() * std::max(0.7, r.width() / advance * 0.98));
        const QFontMetricsF sfm(smaller, printer_);
        const QString shown = sfm.horizontalAdvance(s) <= r.width() ? s : sfm.elidedText(s, Qt::ElideRight, r.width());
        page().texts.push_back({r, shown, a | Qt::AlignVCenter, smaller});
    }

    void rule(double y, double x0, double x1) { page().rules.emplace_back(x0, y, x1, y); }

    void cell(Qt::Alignment a, const QString& s, size_t c, const QFont& f)
    {
        const QRectF r(edges_[c] + pad_, y_, edges_[c + 1] - edges_[c] - 2 * pad_, rowH_);
        text(r, s, a, f, fm_);
    }

    void newPage(bool first)
    {
        out_.pages.emplace_back();
        y_ = t_.pageHeader.empty() ? 0 : smallH_ * 1.6;
        bottom_ = height_ - (t_.pageFooter.empty() ? 0 : smallH_ * 1.3);
        if (first) {
            if (!t_.title.isEmpty()) {
                const double h = fmTitle_.height() * 1.8;
                text(QRectF(0, y_, width_, h), t_.title, Qt::AlignHCenter, title_, fmTitle_);
                y_ += h;
            }
            for (const QStringList& r : d_.headRows) itemRow(r, body_);
            if (!d_.headRows.empty()) y_ += rowH_ * 0.4;
        }
        // A page must hold the column heads and at least one row, or the
        // body would never get onto paper.
        if (y_ + 2 * rowH_ > bottom_)
            throw ReportError(Error::TemplateInvalid,
                              QStringLiteral("报表模板有错：纸张放不下表头和一行数据（边距或字号太大）"));
    }

    // The items of a head or totals row share the width evenly.
    void itemRow(const QStringList& items, const QFont& f)
    {
        const double w = width_ / double(items.size());
        for (qsizetype i = 0; i < items.size(); ++i)
            text(QRectF(w * double(i), y_, w - pad_, rowH_), items[i], Qt::AlignLeft, f, fm_);
        y_ += rowH_;
    }

    void startTable()
    {
        tableTop_ = y_;
        rule(y_, 0, width_);
        for (size_t c = 0; c < t_.columns.size(); ++c) cell(Qt::AlignHCenter, t_.columns[c].caption, c, bold_);
        y_ += rowH_;
        rule(y_, 0, width_);
    }

    void closeTable()
    {
        for (double x : edges_) page().rules.emplace_back(x, tableTop_, x, y_);
    }

    void pageTexts()
    {
        const int pages = int(out_.pages.size());
        const QString today = d_.printDate.toString(QStringLiteral("yyyy-MM-dd"));
        for (int i = 0; i < pages; ++i) {
            auto fill = [&](const QString& s) {
                QString r = s;
                r.replace(QLatin1String("{title}"), t_.title);
                r.replace(QLatin1String("{page}"), QString::number(i + 1));
                r.replace(QLatin1String("{pages}"), QString::number(pages));
                r.replace(QLatin1String("{date}"), today);
                return r;
            };
            Page& p = out_.pages[size_t(i)];
            std::vector<TextOp> extra;
            for (const PageText& h : t_.pageHeader)
                extra.push_back({QRectF(0, 0, width_, smallH_), fill(h.text), h.align | Qt::AlignVCenter, small_});
            if (!t_.pageHeader.empty()) p.rules.emplace_back(0, smallH_ * 1.1, width_, smallH_ * 1.1);
            // The page header reads first, the footer last.
            p.texts.insert(p.texts.begin(), extra.begin(), extra.end());
            for (const PageText& f : t_.pageFooter)
                p.texts.push_back({QRectF(0, height_ - smallH_, width_, smallH_), fill(f.text), f.align | Qt::AlignVCenter, small_});
        }
    }

    const Template& t_;
    const ReportData& d_;
    QPrinter* printer_;
    QFont body_, bold_, title_, small_;
    QFontMetricsF fm_, fmSmall_, fmTitle_;
    double width_ = 0, height_ = 0, rowH_ = 0, pad_ = 0, smallH_ = 0;
    std::vector<double> edges_;
    double y_ = 0, bottom_ = 0, tableTop_ = 0;
    Layout out_;
};

} // namespace

Layout layOut(const Template& t, const ReportData& d, QPrinter& printer)
{
    return Builder(t, d, printer).run();
}

void paintPages(const Layout& layout, QPainter& painter, QPrinter& printer)
{
    QPen pen(Qt::black);
    pen.setWidthF(printer.resolution() * 0.2 / 25.4); // 0.2 mm
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        if (i > 0) printer.newPage();
        const Page& p = layout.pages[i];
        painter.setPen(pen);
        for (const QLineF& l : p.rules) painter.drawLine(l);
        for (const TextOp& t : p.texts) {
            painter.setFont(t.font);
            painter.drawText(t.rect, int(t.align), t.text);
        }
    }
}

} // namespace report
