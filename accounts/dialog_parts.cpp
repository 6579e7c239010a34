/*
 * Builds the masked box and the button row that the account dialogs share; connecting the buttons
 * is left to the caller.
 */
#include "accounts/dialog_parts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace accounts {

QLineEdit* passwordBox(QWidget* parent, const char* objectName)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(objectName));
    e->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk.
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    return e;
}

OkCancelRow okCancelRow(QWidget* parent)
{
    auto* ok = new QPushButton(QStringLiteral("确定(&Q)"), parent);
    ok->setObjectName(QStringLiteral("cmdok"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&E)"), parent);
    cancel->setObjectName(QStringLiteral("cmdcancel"));
    // Created without a parent: the layout the caller adds it to takes ownership.
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

} // namespace accounts
