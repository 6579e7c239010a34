// What the files of document_form share: the main toolbar's keys and the
// helpers its grids and options are filled with.
#pragma once

#include "documents/document_form.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace documents::form_parts {

inline const QString kRowid = QStringLiteral("rowid"); // the hidden key of a line row

// The operations of the main toolbar, in button order.
struct ToolbarKey {
    const char* key;
    const char* caption;
    const char* tooltip;
    void (document_form::*operation)();
};
inline const ToolbarKey kToolbar[] = {
    {"save", "保存", "保存单据", &document_form::vSaveDocument},
    {"cancel", "放弃", "放弃保存单据", &document_form::vCancelDocument},
    {"add", "添加", "添加单据号", &document_form::vNewDocument},
    {"edit", "修改", "修改", &document_form::vEditDocument},
    {"del", "删单", "删除当前单", &document_form::vDeleteDocument},
    {"sql", "查单", "查单", &document_form::vOpenQueryFrame},
    {"reflash", "刷新", "刷新", &document_form::vRefreshDocumentList},
    {"print", "打印", "打印", &document_form::vPrintDocument},
    {"jizhang", "记帐", "记帐", &document_form::vPostDocument},
    {"chonghong", "冲红", "冲红", &document_form::vReverseDocument},
    {"exit", "返回", "返回", &document_form::vCloseForm},
};

inline QStringList captionsOf(const QList<GridColumn>& columns)
{
    QStringList captions;
    for (const auto& c : columns) captions << c.caption;
    return captions;
}

inline QStringList fieldsOf(const QList<GridColumn>& columns)
{
    QStringList fields;
    for (const auto& c : columns) fields << c.field;
    return fields;
}

inline QList<CellFormat> formatsOf(const QList<GridColumn>& columns)
{
    QList<CellFormat> formats;
    for (const auto& c : columns) formats << c.format;
    return formats;
}

// Marks the grids as being refilled for one scope, a failing read included.
struct Filling {
    explicit Filling(bool& flag) : flag_(flag) { flag_ = true; }
    ~Filling() { flag_ = false; }
    bool& flag_;
};

inline void uncheckAll(QButtonGroup* group)
{
    group->setExclusive(false);
    for (auto* b : group->buttons()) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
    group->setExclusive(true);
}

} // namespace documents::form_parts
