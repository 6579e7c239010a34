/*
 * Turns the text of a report template into a Template in one pass. Each line is cut into tokens; a
 * bracketed line switches the section, and any other line goes to the reader of the section in
 * force, which takes tokens through a shared cursor and writes into the one Template being built.
 * Errors are thrown as ReportError, so a caller gets a whole template or none. Missing keys keep
 * the defaults of the struct, but a template without a body column is refused at the end.
 */
#include "platform/report/template.h"

#include "platform/report/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace report {

// A set nameColumn counts as well, even when no item is of kind Head, because its value is taken
// from the same head row.
bool Template::readsHead() const
{
    auto any = [](const std::vector<ItemRow>& rows) {
        for (const ItemRow& r : rows)
            for (const Item& i : r)
                if (i.kind == Item::Kind::Head) return true;
        return false;
    };
    return any(headRows) || any(totalRows) || !nameColumn.isEmpty();
}

namespace {

// The quoted flag is kept beside the text so that "desc" in quotes is not mistaken for the
// keyword, and so that "" still counts as a token with empty text.
struct Token {
    QString text;
    bool quoted = false;
};

// Table and column names reach SQL text, so they must be plain names.
bool isName(const QString& s)
{
    // A digit cannot lead, and dots, spaces and brackets do not pass: order_no is accepted, 2nd
    // and main.orders are not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Serves one text only, since run moves the finished template out. The section lasts from line to
// line; the tokens and the cursor are renewed for each line.
class Parser {
public:
    Parser(const QString& fileName) : file_(fileName) {}

    Template run(const QString& text)
    {
        // The carriage return of a Windows line ending stays on the line here and is skipped by
        // tokenize as white space.
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            lineNo_ = i + 1;
            toks_ = tokenize(lines[i]);
            pos_ = 0;
            // Blank and comment-only lines give no tokens, and line() reads the first token
            // without asking.
            if (toks_.empty()) continue;
            line();
        }
        if (t_.columns.empty()) fail(QStringLiteral("没有 [body] 的 column 行"), 0);
        return std::move(t_);
    }

private:
    // A line of -1 stands for the line being read, 0 for none. It does not return, so the callers
    // go on as if their check had held.
    [[noreturn]] void fail(const QString& why, int line = -1) const
    {
        const int n = line < 0 ? lineNo_ : line;
        const QString where = n > 0 ? QStringLiteral("%1 第 %2 行").arg(file_).arg(n) : file_;
        throw ReportError(Error::TemplateInvalid, QStringLiteral("报表模板有错：%1：%2").arg(where, why));
    }

    // White space separates tokens and a quote begins a new one even straight after a word:
    // sum(qty)"Total" gives the word sum(qty) and the quoted text Total. A # starts a comment only
    // where a token could begin, so a#b stays one word.
    std::vector<Token> tokenize(const QString& line) const
    {
        std::vector<Token> out;
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n) {
            const QChar c = line[i];
            if (c.isSpace()) {
                ++i;
            } else if (c == u'#') {
                break;
            } else if (c == u'"') {
                Token t{QString(), true};
                ++i;
                bool closed = false;
                while (i < n) {
                    if (line[i] == u'\\' && i + 1 < n) {
                        t.text += line[i + 1];
                        i += 2;
                    } else if (line[i] == u'"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        t.text += line[i++];
                    }
                }
                // Lines are cut up one at a time, so a quoted text cannot run on into the next
                // line.
                if (!closed) fail(QStringLiteral("引号没有结束"));
                out.push_back(t);
            } else {
                // The character at i is neither a space nor a quote here, so the word takes at
                // least one character and the outer loop moves on.
                Token t;
                while (i < n && !line[i].isSpace() && line[i] != u'"') t.text += line[i++];
                out.push_back(t);
            }
        }
        return out;
    }

    bool atEnd() const { return pos_ >= toks_.size(); }
    // The reference points into toks_ and holds until the next line is tokenized.
    const Token& next(const char* what)
    {
        if (atEnd()) fail(QStringLiteral("缺少%1").arg(QString::fromUtf8(what)));
        return toks_[pos_++];
    }
    QString word(const char* what)
    {
        const Token& t = next(what);
        if (t.quoted) fail(QStringLiteral("%1不应加引号：\"%2\"").arg(QString::fromUtf8(what), t.text));
        return t.text;
    }
    // Insisting on quotes catches a forgotten caption: in `column qty width 2` the word width is
    // refused instead of becoming the caption.
    QString quoted(const char* what)
    {
        const Token& t = next(what);
        if (!t.quoted) fail(QStringLiteral("%1要用引号括起：%2").arg(QString::fromUtf8(what), t.text));
        return t.text;
    }
    QString name(const char* what)
    {
        const QString s = word(what);
        if (!isName(s)) fail(QStringLiteral("不是表名或列名：%1").arg(s));
        return s;
    }
    double number(const char* what, double min, double max)
    {
        const QString s = word(what);
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok || d < min || d > max) fail(QStringLiteral("%1不对：%2").arg(QString::fromUtf8(what), s));
        return d;
    }
    // Only looks: the caller moves pos_ on after a match. At the end of the line it is false, so
    // an optional word needs no check of its own.
    bool peekWord(const char* w) const
    {
        return !atEnd() && !toks_[pos_].quoted && toks_[pos_].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    // Whatever a section reader leaves unread is an error rather than ignored: `title "A" "B"`
    // fails at B.
    void done()
    {
        if (!atEnd()) fail(QStringLiteral("多余的内容：%1").arg(toks_[pos_].text));
    }

    void line()
    {
        const Token& first = toks_[0];
        if (!first.quoted && first.text.startsWith(u'[')) {
            // A header must be one token, so `[ head ]` is refused, while `[head] # note` passes
            // because the comment is already gone.
            if (toks_.size() != 1 || !first.text.endsWith(u']')) fail(QStringLiteral("节名写错：%1").arg(first.text));
            section_ = first.text.mid(1, first.text.size() - 2).toLower();
            static const QStringList known{QStringLiteral("report"), QStringLiteral("head"), QStringLiteral("body"),
                                           QStringLiteral("totals"), QStringLiteral("page-header"),
                                           QStringLiteral("page-footer")};
            if (!known.contains(section_)) fail(QStringLiteral("不认识的节：%1").arg(first.text));
            return;
        }
        // Lower-cased once here, so the section readers can compare keys exactly and still accept
        // any letter case.
        const QString key = word("关键字").toLower();
        if (section_ == QLatin1String("report")) reportLine(key);
        else if (section_ == QLatin1String("head")) headLine(key);
        else if (section_ == QLatin1String("body")) bodyLine(key);
        else if (section_ == QLatin1String("totals")) totalsLine(key);
        else if (section_ == QLatin1String("page-header")) pageTextLine(key, t_.pageHeader);
        else if (section_ == QLatin1String("page-footer")) pageTextLine(key, t_.pageFooter);
        else fail(QStringLiteral("这一行不在任何节里"));
        done();
    }

    // A repeated key replaces the earlier value, except that a page line without an orientation
    // leaves the one set before.
    void reportLine(const QString& key)
    {
        if (key == QLatin1String("title")) {
            t_.title = quoted("标题");
        } else if (key == QLatin1String("page")) {
            static const std::map<QString, QPageSize::PageSizeId> sizes{
                {QStringLiteral("a3"), QPageSize::A3},         {QStringLiteral("a4"), QPageSize::A4},
                {QStringLiteral("a5"), QPageSize::A5},         {QStringLiteral("b5"), QPageSize::B5},
                {QStringLiteral("letter"), QPageSize::Letter}, {QStringLiteral("legal"), QPageSize::Legal}};
            const QString s = word("纸张").toLower();
            const auto it = sizes.find(s);
            if (it == sizes.end()) fail(QStringLiteral("不认识的纸张：%1").arg(s));
            t_.pageSize = QPageSize(it->second);
            // The orientation is optional. Any other word is left in place for done() to refuse.
            if (peekWord("landscape")) {
                ++pos_;
                t_.orientation = QPageLayout::Landscape;
            } else if (peekWord("portrait")) {
                ++pos_;
                t_.orientation = QPageLayout::Portrait;
            }
        } else if (key == QLatin1String("margins")) {
            const double l = number("边距", 0, 100);
            // One number serves all four sides; otherwise all four must follow, so `margins 10 20`
            // fails for want of the third.
            if (atEnd()) {
                t_.margins = QMarginsF(l, l, l, l);
            } else {
                // Declarators are evaluated from left to right, which fixes the order top, right,
                // bottom. As arguments of a single call the three reads could happen in any order.
                const double t = number("边距", 0, 100), r = number("边距", 0, 100), b = number("边距", 0, 100);
                t_.margins = QMarginsF(l, t, r, b);
            }
        } else if (key == QLatin1String("font")) {
            t_.fontSize = number("字号", 5, 36);
        } else if (key == QLatin1String("name")) {
            t_.nameColumn = name("列名");
        } else {
            fail(QStringLiteral("[report] 里不认识：%1").arg(key));
        }
    }

    // Each row line adds a row, in the order of the file. Passing false to items keeps sum() and
    // count() out of the head.
    void headLine(const QString& key)
    {
        if (key == QLatin1String("table")) t_.headTable = name("表名");
        else if (key == QLatin1String("row")) t_.headRows.push_back(items(false));
        else fail(QStringLiteral("[head] 里不认识：%1").arg(key));
    }

    void totalsLine(const QString& key)
    {
        if (key == QLatin1String("row")) t_.totalRows.push_back(items(true));
        else fail(QStringLiteral("[totals] 里不认识：%1").arg(key));
    }

    // NAME "caption" [format "pattern"], repeated; NAME is a head column, or
    // in the totals also sum(column) or count().
    ItemRow items(bool figures)
    {
        ItemRow row;
        // The captured name has the same form isName demands, so it needs no second check. Spaces
        // inside the brackets would split the token, and `sum( qty )` is then refused.
        static const QRegularExpression sumRe(QStringLiteral("^sum\\(([A-Za-z_][A-Za-z0-9_]*)\\)$"),
                                              QRegularExpression::CaseInsensitiveOption);
        // In the totals, `order_no "No. " sum(amount) "Total " format "0.00"` gives one row of two
        // items, a Head and a Sum with a pattern.
        while (!atEnd()) {
            Item item;
            const QString n = word("列名");
            const auto sum = sumRe.match(n);
            if (figures && sum.hasMatch()) {
                item.kind = Item::Kind::Sum;
                item.column = sum.captured(1);
            } else if (figures && n.compare(QLatin1String("count()"), Qt::CaseInsensitive) == 0) {
                // The column stays empty, as a count concerns rows and not a value.
                item.kind = Item::Kind::Count;
            } else if (isName(n)) {
                item.column = n;
            } else {
                fail(QStringLiteral("不是列名：%1").arg(n));
            }
            item.caption = quoted("标签");
            // Straight after a caption the word format is the option, not a column of that name.
            if (peekWord("format")) {
                ++pos_;
                item.format = quoted("格式");
            }
            row.push_back(item);
        }
        if (row.empty()) fail(QStringLiteral("row 后面没有列"));
        return row;
    }

    void bodyLine(const QString& key)
    {
        if (key == QLatin1String("table")) {
            t_.bodyTable = name("表名");
        } else if (key == QLatin1String("order")) {
            while (!atEnd()) {
                // `order shop day desc` sorts by shop ascending, then by day descending. Further
                // order lines add keys after these.
                OrderKey k{name("列名")};
                if (peekWord("desc")) {
                    ++pos_;
                    k.descending = true;
                } else if (peekWord("asc")) {
                    ++pos_;
                }
                t_.order.push_back(k);
            }
            if (t_.order.empty()) fail(QStringLiteral("order 后面没有列"));
        } else if (key == QLatin1String("column")) {
            Column c;
            c.column = name("列名");
            c.caption = quoted("列标题");
            // Tells a written `align left` from the untouched default, which has the same value.
            // It is judged after the loop because format and align may come in either order: a
            // format alone moves the column right, a format with `align left` keeps it left.
            bool aligned = false;
            while (!atEnd()) {
                const QString opt = word("选项").toLower();
                if (opt == QLatin1String("width")) {
                    // The lower bound keeps each share above zero, so the widths of a table cannot
                    // add up to zero.
                    c.width = number("列宽", 0.1, 100);
                } else if (opt == QLatin1String("format")) {
                    c.format = quoted("格式");
                } else if (opt == QLatin1String("align")) {
                    const QString a = word("对齐").toLower();
                    if (a == QLatin1String("left")) c.align = Qt::AlignLeft;
                    else if (a == QLatin1String("center")) c.align = Qt::AlignHCenter;
                    else if (a == QLatin1String("right")) c.align = Qt::AlignRight;
                    else fail(QStringLiteral("不认识的对齐：%1").arg(a));
                    aligned = true;
                } else {
                    fail(QStringLiteral("column 里不认识：%1").arg(opt));
                }
            }
            // Formatted figures read best right-aligned.
            if (!aligned && !c.format.isEmpty()) c.align = Qt::AlignRight;
            t_.columns.push_back(c);
        } else {
            fail(QStringLiteral("[body] 里不认识：%1").arg(key));
        }
    }

    // Serves header and footer alike; `into` is the list to extend. Several lines may have the
    // same alignment, and placeholders such as {page} are kept as typed.
    void pageTextLine(const QString& key, std::vector<PageText>& into)
    {
        PageText p;
        if (key == QLatin1String("left")) p.align = Qt::AlignLeft;
        else if (key == QLatin1String("center")) p.align = Qt::AlignHCenter;
        else if (key == QLatin1String("right")) p.align = Qt::AlignRight;
        else fail(QStringLiteral("页眉页脚里不认识：%1").arg(key));
        p.text = quoted("文字");
        into.push_back(p);
    }

    QString file_;
    Template t_;
    // Lower case, without the brackets; empty until the first header, which is how a key line
    // before any section is caught.
    QString section_;
    int lineNo_ = 0;
    std::vector<Token> toks_;
    // Index of the next unread token; equal to the size of toks_ once the line is used up.
    size_t pos_ = 0;
};

} // namespace

Template parseTemplate(const QString& text, const QString& fileName)
{
    return Parser(fileName).run(text);
}

Template loadTemplate(const QString& path)
{
    // A folder is not a file either, so its path also reports TemplateMissing; a file that exists
    // but does not open reports TemplateInvalid.
    if (!QFileInfo(path).isFile())
        throw ReportError(Error::TemplateMissing, QStringLiteral("报表模板文件不存在：%1").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(Error::TemplateInvalid, QStringLiteral("报表模板文件读不出：%1").arg(path));
    return parseTemplate(QString::fromUtf8(f.readAll()), path);
}

} // namespace report
