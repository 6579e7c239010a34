/*
 * Builds the nine table descriptors once and runs add, edit, delete and lookup for one code table
 * over an in-memory copy of its rows. The add and edit calls set the mode that decides what save
 * does. The three writes ask the user first, then test the stored data again inside their
 * transaction, because other programs may write to the same table. After a change fetch refills
 * the rows under the current filter, and showCurrent puts the row at current_ into the boxes. The
 * load and the lookup catch no database error, so it passes to their caller.
 */
#include "settings/code_table_editor.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"

#include <algorithm>

namespace settings {

// The position in `keys` is the action's enum value, so the array has to stay in CodeAction order.
// Colour, collar and the custom tables share the unsuffixed keys; a key means something only
// together with its member.
std::optional<CodeAction> CodeTableMember::actionOf(const QString& key) const
{
    for (int i = 0; i < kCodeActionCount; ++i)
        if (keys[i] == key) return CodeAction(i);
    return std::nullopt;
}

namespace {
// The keys of one editor's toolbar: each key with the editor's suffix, but
// "reflash", which no editor suffixes.
std::array<QString, kCodeActionCount> keysWithSuffix(const QString& s)
{
    // With suffix 3 the result runs save3, cancel3, add3, edit3, del3, sql3, reflash, print3,
    // exit3.
    return {QStringLiteral("save") + s, QStringLiteral("cancel") + s,
            QStringLiteral("add") + s,
            QStringLiteral("edit") + s, QStringLiteral("del") + s, QStringLiteral("sql") + s,
            QStringLiteral("reflash"), QStringLiteral("print") + s, QStringLiteral("exit") + s};
}

// The literal form of a fixed member. buildMembers fills it by position and many neighbouring
// fields are plain strings, so two swapped entries still compile.
struct Fixed {
    const char* table;
    int tab;
    const char* caption;
    int toolbar;
    const char* keySuffix;
    const char* grid;
    const char* codeCol;
    const char* textCol;
    const char* codeBox;
    const char* textBox;
    const char* word; // 颜色, 尺码, ...: labels and first message
    const char* secondMessage;
    const char* header;
    int picture;
    const char* frame;
    const char* findFrame;
    const char* findCodeBox;
    const char* findOk;
    const char* findClose;
};

// Chinese texts go through fromUtf8, because fromLatin1 would turn each of their bytes into a
// character of its own. customIndex keeps its default -1, which marks the member as fixed.
CodeTableMember fixedMember(const Fixed& f)
{
    CodeTableMember m;
    m.table = QString::fromLatin1(f.table);
    m.tab = f.tab;
    m.tabCaption = QString::fromUtf8(f.caption);
    m.toolbar = QStringLiteral("Toolbar%1").arg(f.toolbar);
    m.keys = keysWithSuffix(QString::fromLatin1(f.keySuffix));
    m.grid = QString::fromLatin1(f.grid);
    m.codeColumnCaption = QString::fromUtf8(f.codeCol);
    m.textColumnCaption = QString::fromUtf8(f.textCol);
    m.codeBox = QString::fromLatin1(f.codeBox);
    m.textBox = QString::fromLatin1(f.textBox);
    const QString word = QString::fromUtf8(f.word);
    // The word 颜色 gives 颜色编号, 颜色为： and 颜色未输！. The second message is passed whole, as colour says
    // 色号 there.
    m.codeLabel = word + QStringLiteral("编号");
    m.textLabel = word + QStringLiteral("为：");
    m.firstMessage = word + QStringLiteral("未输！");
    m.secondMessage = QString::fromUtf8(f.secondMessage);
    m.header = QString::fromLatin1(f.header);
    m.picture = QStringLiteral("Picture%1").arg(f.picture);
    m.frame = QString::fromLatin1(f.frame);
    m.findFrame = QString::fromLatin1(f.findFrame);
    m.findCodeBox = QString::fromLatin1(f.findCodeBox);
    m.findOk = QString::fromLatin1(f.findOk);
    m.findClose = QString::fromLatin1(f.findClose);
    return m;
}

// `i` must be 0 to 2, since it also indexes the three-element frame lists below. For i = 2 the
// result is m_define3, tab 10, Toolbar11, Picture9, Frame15 and find frame Frame16.
CodeTableMember customMember(int i)
{
    CodeTableMember m;
    const QString n = QString::number(i + 1);
    const QString idx = QStringLiteral("_%1").arg(i);
    m.table = QStringLiteral("m_define") + n;
    m.tab = 8 + i;
    // Serves as the segment's name until setCustomName is called, since the editor's constructor
    // starts from tabCaption.
    m.tabCaption = QStringLiteral("自定义") + n;
    m.toolbar = QStringLiteral("Toolbar%1").arg(9 + i);
    m.keys = keysWithSuffix(QString());
    m.grid = QStringLiteral("DBGrid8") + idx;
    m.codeBox = QStringLiteral("idtxt%1").arg(8 + i);
    m.textBox = QStringLiteral("colourtxt%1").arg(8 + i);
    m.header = QStringLiteral("definelab") + idx;
    m.picture = QStringLiteral("Picture%1").arg(7 + i);
    m.frame = QStringLiteral("Frame%1").arg(std::array{8, 12, 15}[i]);
    m.findFrame = QStringLiteral("Frame%1").arg(std::array{10, 14, 16}[i]);
    m.findCodeBox = QStringLiteral("idmsgtxt%1").arg(8 + i);
    m.findOk = QStringLiteral("okdefine") + n;
    m.findClose = QStringLiteral("canceldefine") + n;
    m.customIndex = i;
    m.focusCodeAfterDuplicate = true;
    return m; // captions and messages come from the segment's name
}

// Index plus 2 is the tab: m_sehao at 0 is tab 2, m_define3 at 8 is tab 10. A flag not set here
// stays false, so season has no special focus or refusal rule.
std::array<CodeTableMember, 9> buildMembers()
{
    auto sehao = fixedMember({"m_sehao", 2, "色号设置", 2, "", "DBGrid1", "颜色代号", "颜色", "idtxt", "colourtxt", "颜色",
                              "色号不能为空！", "headlab", 1, "Frame3", "Frame4", "idmsgtxt", "oksehao", "exitsehao"});
    sehao.refusesEmptyCodeOnSave = true;
    sehao.focusCodeAfterDuplicate = true;
    auto chima = fixedMember({"m_chima", 3, "尺码设置", 3, "3", "DBGrid2", "尺码编码", "尺码", "idtxt3", "colourtxt3",
                              "尺码", "尺码不能为空！", "headlab2", 2, "Frame5", "Frame43", "idmsgtxt3", "okchima",
                              "exitchima"});
    chima.keys[int(CodeAction::add)] = QStringLiteral("add"); // the one key of the size editor without its suffix
    chima.focusGridAfterEditSave = true;
    chima.findRefusesEmptyCode = true;
    auto type = fixedMember({"m_type", 4, "款式设置", 4, "4", "DBGrid3", "款式代号", "款式", "idtxt4", "colourtxt4", "款式",
                             "款式不能为空！", "headlab3", 3, "Frame7", "Frame44", "idmsgtxt4", "oktype", "exittype"});
    type.focusCodeAfterNotFound = true;
    auto year = fixedMember({"m_year", 5, "年份设置", 5, "5", "DBGrid4", "年份代号", "年份", "idtxt5", "colourtxt5", "年份",
                             "年份不能为空！", "headlab4", 4, "Frame9", "Frame45", "idmsgtxt5", "okyear", "exityear"});
    year.focusCodeAfterDuplicate = true;
    year.focusCodeAfterNotFound = true;
    auto month = fixedMember({"m_month", 6, "季节设置", 6, "6", "DBGrid5", "季节代号", "季节", "idtxt6", "colourtxt6",
                              "季节", "季节不能为空！", "headlab5", 5, "Frame11", "Frame46", "idmsgtxt6", "okmonth",
                              "exitmonth"});
    auto ling = fixedMember({"m_ling", 7, "领设置", 7, "", "DBGrid6", "领代号", "领", "idtxt7", "colourtxt7", "领",
                             "领不能为空！", "headlab6", 6, "Frame13", "Frame47", "idmsgtxt7", "okling", "exitling"});
    ling.focusCodeAfterDuplicate = true;
    return {sehao, chima, type, year, month, ling, customMember(0), customMember(1), customMember(2)};
}
} // namespace

const std::array<CodeTableMember, 9>& codeTableMembers()
{
    // Built on the first call and kept until the program ends, which keeps the reference that an
    // editor holds to its member valid.
    static const std::array<CodeTableMember, 9> all = buildMembers();
    return all;
}

// ---------------------------------------------------------------------------

CodeTableEditor::CodeTableEditor(db::Database& main, const CodeTableMember& member)
    : db_(main), m_(member), customName_(member.tabCaption)
{
}

// This and the next getters work out a custom member's text from customName_ at each call, so a
// new segment name shows without a new editor. The name 材质 gives 材质代号 here.
QString CodeTableEditor::codeColumnCaption() const
{
    return m_.isCustom() ? customName_ + QStringLiteral("代号") : m_.codeColumnCaption;
}
QString CodeTableEditor::textColumnCaption() const { return m_.isCustom() ? customName_ : m_.textColumnCaption; }
QString CodeTableEditor::codeLabel() const { return m_.isCustom() ? customName_ + QStringLiteral("编号") : m_.codeLabel; }
QString CodeTableEditor::textLabel() const { return m_.isCustom() ? customName_ : m_.textLabel; }
QString CodeTableEditor::firstMessage() const
{
    return m_.isCustom() ? customName_ + QStringLiteral("未输！") : m_.firstMessage;
}
QString CodeTableEditor::secondMessage() const
{
    return m_.isCustom() ? customName_ + QStringLiteral("不能为空！") : m_.secondMessage;
}

// The table name goes into the SQL text because a name cannot be a bound value; it comes from the
// descriptor. The code itself is bound, and the callers pass it trimmed.
bool CodeTableEditor::codeTaken(const QString& code)
{
    return db_.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(m_.table), {code}).toInt() > 0;
}

// Finds a row again by rowid after a fetch, when an earlier index may point to another row. -1
// also covers a row that the lookup's filter leaves out.
int CodeTableEditor::indexOf(qint64 rowid) const
{
    for (int i = 0; i < int(rows_.size()); ++i)
        if (rows_[i].rowid == rowid) return i;
    return -1;
}

// Reads the rows the grid lists: the whole table in its own order, or the
// rows of the last lookup. `keep` is a row that stays listed (a row just
// added while the grid is narrowed).
void CodeTableEditor::fetch(std::optional<qint64> keep)
{
    const QString sql = QStringLiteral("SELECT rowid, id, memo FROM %1").arg(m_.table);
    // A filter holding an empty string still narrows, to the rows whose code is empty. SQL
    // promises no order without ORDER BY.
    const auto result = filter_ ? db_.rows(sql + QStringLiteral(" WHERE id = ? ORDER BY rowid"), {*filter_})
                                : db_.rows(sql + QStringLiteral(" ORDER BY rowid"));
    // Cleared after the query has returned, so a query that throws leaves the old rows listed.
    rows_.clear();
    for (const QVariantList& r : result) rows_.push_back({r[0].toLongLong(), r[1].toString(), r[2].toString()});
    // Narrowed to 05 with one row listed, a new 07 is not in the result: it is read by its rowid
    // and appended at index 1.
    if (keep && indexOf(*keep) < 0) {
        if (const auto r = db_.first(sql + QStringLiteral(" WHERE rowid = ?"), {*keep}))
            rows_.push_back({r->value(0).toLongLong(), r->value(1).toString(), r->value(2).toString()});
    }
}

// An index outside the list becomes -1 with empty boxes, so callers may leave current_ stale after
// rows_ has shrunk.
void CodeTableEditor::showCurrent()
{
    if (current_ >= 0 && current_ < int(rows_.size())) {
        code = rows_[current_].id;
        text = rows_[current_].memo;
    } else {
        current_ = -1;
        code.clear();
        text.clear();
    }
}

void CodeTableEditor::setCurrent(int row)
{
    // The grid reports row -1 when it has no current cell; that is dropped here and the boxes keep
    // their row.
    if (mode_ != EditorMode::Browse || row < 0 || row >= int(rows_.size())) return;
    current_ = row;
    showCurrent();
}

void CodeTableEditor::load()
{
    mode_ = EditorMode::Browse;
    filter_.reset();
    fetch();
    current_ = rows_.empty() ? -1 : 0;
    showCurrent();
}

void CodeTableEditor::vReloadCodeTable() { load(); }

// Add writes nothing yet: the row is inserted by a confirmed save only, so
// a cancel, a No or closing the window leaves the table as it was.
EditorFocus CodeTableEditor::vAddCodeRow()
{
    // current_ stays on the old row, so a No at the save's question brings that row back into the
    // boxes.
    mode_ = EditorMode::Add;
    code.clear();
    text.clear();
    return EditorFocus::CodeBox;
}

EditorFocus CodeTableEditor::vEditCodeRow()
{
    if (current_ < 0) return EditorFocus::Keep;
    mode_ = EditorMode::Edit;
    const CodeRow& r = rows_[current_];
    editedRowid_ = r.rowid;
    // A copy of the values as read, not of the box texts: the save compares the table with it to
    // notice a change made elsewhere.
    edited_ = r;
    if (!r.id.trimmed().isEmpty()) code = r.id;
    if (!r.memo.trimmed().isEmpty()) text = r.memo;
    return EditorFocus::TextBox;
}

// A deleted row gives no result and counts as changed. A stored NULL equals an empty text, as
// QString compares null and empty as equal. Both callers run this inside the transaction that then
// writes.
bool CodeTableEditor::storedAsRead(const CodeRow& read)
{
    const auto stored = db_.first(QStringLiteral("SELECT id, memo FROM %1 WHERE rowid = ?").arg(m_.table), {read.rowid});
    return stored && stored->value(0).toString() == read.id && stored->value(1).toString() == read.memo;
}

bool CodeTableEditor::vDeleteCodeRow()
{
    if (!msgbox::ask(QStringLiteral("你确定要删除吗？"))) return false;
    if (current_ < 0) return false; // nothing to delete: silent, as the key has always been
    try {
        // Only the row the grid shows: another program may have changed or
        // deleted it, and a rowid freed meanwhile may hold another row.
        db::Transaction tx(db_);
        if (!storedAsRead(rows_[current_])) {
            // Ended before the message, so that this transaction does not stay open while the box
            // waits for the user.
            tx.rollback();
            msgbox::info(kChangedElsewhere, msgbox::Icon::Warning);
            fetch();
            // The old index is cut to the new list: 4 with three rows left becomes 2.
            current_ = rows_.empty() ? -1 : std::min(current_, int(rows_.size()) - 1);
            showCurrent();
            return false;
        }
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_.table), {rows_[current_].rowid});
        tx.commit();
    } catch (const db::DbError& e) {
        // Other failures stay silent as the key has always been; a busy set or a full disk is said.
        if (e.cause() == db::Cause::Busy || e.cause() == db::Cause::DiskFull) db::showFailure(QStringLiteral("删除失败。"), e);
        return false;
    }
    // Reached after the commit, so the list loses the row once the table has. Deleting index 2
    // makes 1 current; deleting index 0 keeps 0, now the row that followed, and showCurrent turns
    // it into -1 when none is left.
    rows_.erase(rows_.begin() + current_);
    if (current_ > 0) --current_;
    showCurrent();
    return true;
}

EditorFocus CodeTableEditor::vSaveCodeRow()
{
    if (mode_ == EditorMode::Edit) return saveEditedRow();
    if (mode_ == EditorMode::Add) return saveNewRow();
    return EditorFocus::Keep;
}

EditorFocus CodeTableEditor::saveNewRow()
{
    // The trimmed code is both tested and stored: an untrimmed code would
    // pass the test beside its trimmed twin and never match a barcode.
    const QString typed = code.trimmed();
    if (m_.refusesEmptyCodeOnSave && typed.isEmpty()) {
        msgbox::info(QStringLiteral("请输入编号！"), msgbox::Icon::Warning);
        return EditorFocus::CodeBox;
    }
    // Tested before the text, so a duplicate is reported even when the text is empty too. The
    // refusals above the question leave the mode at Add, and the user can correct the entry.
    if (codeTaken(typed)) {
        msgbox::info(kCodeTaken, msgbox::Icon::Warning);
        return m_.focusCodeAfterDuplicate ? EditorFocus::CodeBox : EditorFocus::Keep;
    }
    if (text.trimmed().isEmpty()) {
        msgbox::info(firstMessage(), msgbox::Icon::None);
        return EditorFocus::TextBox;
    }
    const bool yes = msgbox::ask(QStringLiteral("确定吗？"));
    // Add mode ends with the answer, whatever it is: after a No, a code taken meanwhile or a
    // failed insert, showCurrent replaces the typed entry with the current row.
    mode_ = EditorMode::Browse;
    if (yes) {
        try {
            // Another program may have stored the code while the question was open.
            db::Transaction tx(db_);
            if (codeTaken(typed)) {
                tx.rollback();
                msgbox::info(kCodeTaken, msgbox::Icon::Warning);
                fetch();
                showCurrent();
                return EditorFocus::Keep;
            }
            const qint64 rowid = db_.run(QStringLiteral("INSERT INTO %1 (id, memo) VALUES (?, ?)").arg(m_.table),
                                         {typed, text})
                                     .lastInsertId.toLongLong();
            tx.commit();
            fetch(rowid);
            current_ = indexOf(rowid);
        } catch (const db::DbError& e) {
            db::showFailure(QStringLiteral("保存失败。"), e);
        }
    }
    showCurrent();
    return EditorFocus::Keep;
}

EditorFocus CodeTableEditor::saveEditedRow()
{
    if (text.trimmed().isEmpty()) {
        msgbox::info(secondMessage(), msgbox::Icon::None);
        return EditorFocus::TextBox;
    }
    const bool yes = msgbox::ask(QStringLiteral("修改完成了吗？"));
    mode_ = EditorMode::Browse;
    if (!yes) return EditorFocus::Keep; // the box keeps the unsaved text until the row changes
    try {
        // The code box is disabled in edit mode: only the text changes, and
        // only in the row that edit started on.
        db::Transaction tx(db_);
        if (!storedAsRead(edited_)) {
            msgbox::info(QStringLiteral("保存失败：") + kChangedElsewhere, msgbox::Icon::Critical);
        } else {
            // The text is stored with its outer blanks; the trim above serves the empty test
            // alone.
            db_.run(QStringLiteral("UPDATE %1 SET memo = ? WHERE rowid = ?").arg(m_.table), {text, editedRowid_});
            tx.commit();
        }
    } catch (const db::DbError& e) {
        db::showFailure(QStringLiteral("保存失败。"), e);
    }
    // A try of its own, so a failed write is still followed by a fresh read.
    try {
        // The grid shows what is stored, saved or not.
        fetch();
        // Rows may have come or gone, so the old index is not reused. A row deleted elsewhere
        // gives -1 and empty boxes.
        current_ = indexOf(editedRowid_);
    } catch (const db::DbError&) {
        // The grid keeps what it shows.
    }
    showCurrent();
    return m_.focusGridAfterEditSave ? EditorFocus::Grid : EditorFocus::Keep;
}

void CodeTableEditor::vCancelCodeRow()
{
    if (mode_ == EditorMode::Edit) {
        mode_ = EditorMode::Browse;
        // Nothing was written, so rows_ still holds the values to put back. A blank stored value
        // leaves the box text alone, as at the start of the edit.
        const int i = indexOf(editedRowid_);
        if (i >= 0) {
            current_ = i;
            if (!rows_[i].id.trimmed().isEmpty()) code = rows_[i].id;
            if (!rows_[i].memo.trimmed().isEmpty()) text = rows_[i].memo;
        }
        return;
    }
    if (mode_ == EditorMode::Add) {
        mode_ = EditorMode::Browse;
        // An empty list gives -1, which showCurrent takes as no row.
        current_ = int(rows_.size()) - 1; // the last row, as after the blank row went away
        showCurrent();
    }
}

EditorFocus CodeTableEditor::lookup(const QString& typed, bool* frameHidden)
{
    *frameHidden = false;
    if (m_.findRefusesEmptyCode && typed.isEmpty()) {
        msgbox::info(QStringLiteral("请输入编号！"), msgbox::Icon::Warning);
        return EditorFocus::FindCodeBox;
    }
    // Trimmed as saveNewRow trims it, so 05 typed with a blank behind it finds the stored 05. The
    // filter stays set after a miss, until load or the next lookup.
    filter_ = typed.trimmed();
    fetch();
    current_ = rows_.empty() ? -1 : 0;
    showCurrent();
    if (!rows_.empty()) {
        *frameHidden = true;
        return EditorFocus::Keep;
    }
    msgbox::info(QStringLiteral("没有该编号的信息！"), msgbox::Icon::Warning);
    return m_.focusCodeAfterNotFound ? EditorFocus::FindCodeBox : EditorFocus::Keep;
}

} // namespace settings
