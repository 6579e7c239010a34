// The code-table editor: one design, nine members. The member descriptor
// names the table, the controls and the messages of one tab; the editor
// holds that tab's rows, current row, boxes and mode, and does what the
// toolbar keys and the find frame ask. The window only shows its state.
#pragma once

#include "shell/changed_elsewhere.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace settings {

// The nine toolbar actions, in button order 1 to 9.
enum class CodeAction { save, cancel, add, edit, del, sql, reflash, print, exit };
inline constexpr int kCodeActionCount = 9;

struct CodeTableMember {
    QString table;      // m_sehao ...
    int tab = 0;        // index in SSTab1
    QString tabCaption; // design caption; custom members follow their segment's name
    QString toolbar;
    std::array<QString, kCodeActionCount> keys; // button keys, in CodeAction order
    QString grid;
    QString codeColumnCaption, textColumnCaption;
    QString codeBox, textBox;
    QString codeLabel, textLabel;
    QString firstMessage, secondMessage; // empty text on add / on edit
    QString header, picture, frame;
    QString findFrame, findCodeBox, findOk, findClose;
    int customIndex = -1;              // 0..2: the custom segment whose name captions it
    bool refusesEmptyCodeOnSave = false; // colour
    bool focusCodeAfterDuplicate = false;
    bool focusGridAfterEditSave = false; // size
    bool findRefusesEmptyCode = false;   // size
    bool focusCodeAfterNotFound = false; // style, year

    bool isCustom() const { return customIndex >= 0; }
    // The action whose key is `key`, the first in button order; nullopt for any other key.
    std::optional<CodeAction> actionOf(const QString& key) const;
};

// In tab order: m_sehao, m_chima, m_type, m_year, m_month, m_ling, m_define1..3.
const std::array<CodeTableMember, 9>& codeTableMembers();

enum class EditorMode { Browse, Add, Edit };
// Where the focus goes after an action.
enum class EditorFocus { Keep, CodeBox, TextBox, Grid, FindCodeBox };

struct CodeRow {
    qint64 rowid = 0;
    QString id;
    QString memo;
};

class CodeTableEditor {
public:
    CodeTableEditor(db::Database& main, const CodeTableMember& member);

    const CodeTableMember& member() const { return m_; }
    EditorMode mode() const { return mode_; }

    // Custom members: the segment's name, which their captions and messages carry.
    void setCustomName(const QString& name) { customName_ = name; }
    QString caption() const { return m_.isCustom() ? customName_ : m_.tabCaption; }
    QString codeColumnCaption() const;
    QString textColumnCaption() const;
    QString codeLabel() const;
    QString textLabel() const;
    QString firstMessage() const;
    QString secondMessage() const;

    // The rows the grid lists and the grid's current row (-1: none).
    const std::vector<CodeRow>& rows() const { return rows_; }
    int current() const { return current_; }
    // The grid moves the current row in browse mode only; in add and edit
    // mode the editor stays on the row it works on.
    void setCurrent(int row);
    bool narrowed() const { return filter_.has_value(); }

    // The code box and the text box as the window shows them; the window
    // writes what the user typed back before save.
    QString code;
    QString text;

    void load();                         // the window's load: the whole table, on its first row
    EditorFocus vAddCodeRow();
    EditorFocus vEditCodeRow();
    // False when nothing was deleted: no row, No, a failure, or the row no
    // longer stored as the grid shows it (said, and the grid read again).
    bool vDeleteCodeRow();
    EditorFocus vSaveCodeRow();
    void vCancelCodeRow();
    void vReloadCodeTable();
    // The find frame's lookup; `frameHidden` tells whether the frame closes.
    EditorFocus lookup(const QString& typed, bool* frameHidden);

private:
    void fetch(std::optional<qint64> keep = std::nullopt);
    void showCurrent();
    int indexOf(qint64 rowid) const;
    EditorFocus saveNewRow();
    EditorFocus saveEditedRow();
    bool codeTaken(const QString& code);
    // Whether the row is stored as it was read (its rowid, code and text).
    bool storedAsRead(const CodeRow& read);

    db::Database& db_;
    const CodeTableMember& m_;
    QString customName_;
    EditorMode mode_ = EditorMode::Browse;
    std::vector<CodeRow> rows_;
    int current_ = -1;
    std::optional<QString> filter_; // the code of the last lookup, while it narrows the grid
    qint64 editedRowid_ = 0;
    CodeRow edited_; // the row as the edit read it
};

inline const QString kCodeTaken = QStringLiteral("该编号也被定义！");
// Why an edit's save stored nothing: the row is no longer as the edit read it.
using shell::kChangedElsewhere;

} // namespace settings
