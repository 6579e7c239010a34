// The members of the master-data window design: one declaration per window
// (suppliers, distributors, counters, the company record). Everything a
// member does differently from the others is a field here; the window and
// the table logic read it and contain no per-member code paths of their own.
#pragma once

#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/module1.h"

#include <QString>
#include <QStringList>

namespace masterdata {

struct GridColumn {
    QString caption;
    QString field; // empty: the trailing column without caption or field
};

struct MasterDataMember {
    QString formName;   // object name of the window
    QString caption;    // window caption
    QString title;      // labhead / Label1
    QString table;      // main-database table
    QString key;        // automatic-number key, "" for the single-record member
    QString orderBy;    // list order
    QStringList labels; // captions of the name, tele, fax, address, memo boxes (and ComNo last for counters)
    QString teleColumn = QStringLiteral("tele"); // the company record spells it "tel"
    QList<GridColumn> grid;
    bool Module1::*right = nullptr; // the flag that enables the toolbar

    bool singleRecord = false;      // the company record: no list, no add/delete
    bool hasNumber = false;         // counters: the POS shop number in ComNo
    bool printShown = true;         // the 打印 key (no action) is shown
    bool boxesDisabledAfterSave = false;
    bool lastRowAfterAdd = false;   // counters make the newest (highest) row current
    bool rereadAfterEdit = true;    // counters keep the edited row current without re-reading
    bool nextRowAfterDelete = false; // counters: the following row; others: re-read, first row
    bool selectionDeletedOnEveryKey = false; // counters: every entry box; others: tele and fax
    bool storeTrimmed = false;      // the company record trims and never clears a column with an empty box

    QString blankNameMessage;
    msgbox::Icon blankNameIcon = msgbox::Icon::Information;
    QString deleteQuestion;
    msgbox::Icon errorIcon = msgbox::Icon::Information;
};

const MasterDataMember& supplierMember(); // supplier_base_form
const MasterDataMember& salerMember();    // saler_base_form
const MasterDataMember& counterMember();  // zhuangui_base_form
const MasterDataMember& companyMember();  // company_base

// "添加记录错误，检查数据是输入正确": a write the database refused.
inline const QString kWriteFailed = QStringLiteral("添加记录错误，检查数据是输入正确");

// Another program changed or deleted the row an edit read: nothing was
// written; the window says so with `refusal` and shows what is stored.
class RowChangedMeanwhile : public db::DbError {
public:
    explicit RowChangedMeanwhile(const QString& refusal) : db::DbError(refusal, db::Cause::Told), refusal(refusal) {}
    QString refusal;
};

} // namespace masterdata
