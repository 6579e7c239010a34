#include "testkit/elision.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <algorithm>

namespace testkit {

namespace {

// The caption as a button draws it: "&&" is one ampersand, a single "&"
// marks the mnemonic and takes no room.
QString withoutMnemonic(const QString& caption)
{
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

QString nameOf(const QWidget* w) { return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(); }

// The room beside the caption that the style draws around it, or -1 for a
// widget whose caption is not measured (no text, pictures, wrapped labels).
int captionMargins(const QWidget* w)
{
    const QStyle* s = w->style();
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty()) return -1;
        // The label's text stands inside its contents rectangle (frame excluded).
        return 2 * l->margin() + (l->width() - l->contentsRect().width());
    }
    if (qobject_cast<const QCheckBox*>(w))
        return s->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               s->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    if (qobject_cast<const QRadioButton*>(w))
        return s->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               s->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    if (auto* t = qobject_cast<const QToolButton*>(w)) {
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly || t->arrowType() != Qt::NoArrow) return -1;
        const int icon = t->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !t->icon().isNull()
                             ? t->iconSize().width() + 4
                             : 0;
        return 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + icon;
    }
    if (auto* b = qobject_cast<const QPushButton*>(w))
        return 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) +
               (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
    return -1;
}

// The part of `w` a user can see, in its own coordinates: its rectangle cut
// by every widget above it up to its window, and by the window.
QRect shownPart(const QWidget* w)
{
    const QWidget* top = w->window();
    const QPoint at = w->mapTo(top, QPoint(0, 0));
    QRect shown(at, w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget())
        shown &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
    return shown.translated(-at);
}

QString captionOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        const bool rich = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        return rich ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                    : l->buddy() ? withoutMnemonic(l->text()) : l->text();
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return withoutMnemonic(b->text());
    return {};
}

} // namespace

int textWidth(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QList<ElidedText> elidedInGrid(const QTableView* grid, Sight sight)
{
    QList<ElidedText> out;
    const QAbstractItemModel* m = grid->model();
    if (!m || !grid->isVisible()) return out;
    // An item view draws a cell's text inside these margins, and the grid
    // line takes a pixel of the column.
    const int cellMargins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int gridLine = grid->showGrid() ? 1 : 0;
    const QHeaderView* head = grid->horizontalHeader();
    // A head is drawn bold while its column holds the selection.
    QFont headFont = head->font();
    headFont.setBold(true);
    const int headMargins = 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
    const int first = std::max(0, grid->rowAt(0));
    int last = grid->rowAt(grid->viewport()->height() - 1);
    if (last < 0) last = m->rowCount() - 1;
    // A column counts with the part of it in sight: one scrolled aside, or
    // standing beyond the window's edge, is not seen. Scrolled to, it shows
    // as much of it as the grid has room for.
    const QRect shown = shownPart(grid->viewport());
    for (int c = 0; c < m->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        const int left = sight == Sight::AsItStands ? grid->columnViewportPosition(c) : shown.left();
        const int width = std::max(0, std::min(left + grid->columnWidth(c), shown.right() + 1) - std::max(left, shown.left()));
        const QString caption = m->headerData(c, Qt::Horizontal).toString();
        if (!head->isHidden() && !caption.isEmpty() && textWidth(headFont, caption) + headMargins > width)
            out << ElidedText{nameOf(grid) + QStringLiteral(" head ") + caption, caption,
                              textWidth(headFont, caption) + headMargins, width};
        for (int r = first; r <= last; ++r) {
            if (grid->isRowHidden(r)) continue;
            const QModelIndex i = m->index(r, c);
            const QString text = i.data().toString();
            if (text.isEmpty()) continue;
            const QVariant font = i.data(Qt::FontRole);
            const int needs = textWidth(font.isValid() ? font.value<QFont>() : grid->font(), text) + cellMargins;
            if (needs > width - gridLine)
                out << ElidedText{QStringLiteral("%1 row %2 column %3").arg(nameOf(grid)).arg(r + 1).arg(caption), text,
                                  needs, width - gridLine};
        }
    }
    return out;
}

QList<ElidedText> elidedCaptions(const QWidget* root)
{
    QList<ElidedText> out;
    QList<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<QWidget*>()) widgets << w;
    for (const QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        const int margins = captionMargins(w);
        if (margins < 0) continue;
        const QString caption = captionOf(w);
        if (caption.isEmpty()) continue;
        const int needs = textWidth(w->font(), caption) + margins;
        if (needs > w->width()) out << ElidedText{nameOf(w), caption, needs, w->width()};
    }
    return out;
}

QList<ElidedText> elidedBoxes(const QWidget* root)
{
    QList<ElidedText> out;
    QList<const QLineEdit*> boxes;
    if (auto* e = qobject_cast<const QLineEdit*>(root)) boxes << e;
    for (const QLineEdit* e : root->findChildren<QLineEdit*>()) boxes << e;
    for (const QLineEdit* e : boxes) {
        const QString text = e->displayText();
        if (!e->isVisible() || text.isEmpty()) continue;
        // A box draws its text inside its frame, its margins and two pixels
        // a side, and keeps a pixel for the cursor after the last character:
        // a longer text scrolls to show its end.
        const QMargins inner = e->textMargins(), own = e->contentsMargins();
        const int frame = e->hasFrame() ? 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const int margins = frame + inner.left() + inner.right() + own.left() + own.right() + 2 * 2 + 1;
        const int needs = textWidth(e->font(), text) + margins;
        const int has = shownPart(e).width();
        // An edit part folded away (a date box shown as its button) shows no text at all.
        if (has <= margins) continue;
        // The edit line of a combo or date box is named by its owner.
        const QWidget* named = e->objectName().isEmpty() && e->parentWidget() ? e->parentWidget() : e;
        if (needs > has) out << ElidedText{nameOf(named), text, needs, has};
    }
    return out;
}

QList<ElidedText> elidedTexts(const QWidget* root)
{
    QList<ElidedText> out = elidedCaptions(root);
    out << elidedBoxes(root);
    QList<const QTableView*> grids;
    if (auto* g = qobject_cast<const QTableView*>(root)) grids << g;
    for (const QTableView* g : root->findChildren<QTableView*>()) grids << g;
    for (const QTableView* g : grids) out << elidedInGrid(g);
    return out;
}

QString describe(const QList<ElidedText>& texts)
{
    QStringList lines;
    for (const ElidedText& t : texts)
        lines << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(t.where, t.text).arg(t.needs).arg(t.has);
    return lines.join(u'\n');
}

} // namespace testkit
