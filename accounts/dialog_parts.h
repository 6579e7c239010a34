// Pieces every account dialog builds the same way.
#pragma once

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

namespace accounts {

// A box named `objectName` that shows "*" for each character.
QLineEdit* passwordBox(QWidget* parent, const char* objectName);

// "确定(&Q)" (cmdok) and "取消(&E)" (cmdcancel), right-aligned in one row.
struct OkCancelRow {
    QPushButton* ok;
    QPushButton* cancel;
    QHBoxLayout* row;
};
OkCancelRow okCancelRow(QWidget* parent);

} // namespace accounts
