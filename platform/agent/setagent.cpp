/*
 * Builds the window that lists the characters and stores the one picked. The constructor fills the
 * list and selects the saved choice. OK saves the selected item, then runs the callback; Cancel
 * only closes.
 */
#include "platform/agent/setagent.h"

#include "platform/agent/agent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace agent {

setagent::setagent(QString programFolder, std::function<void()> chosen, QWidget* parent)
    : QWidget(parent), folder_(std::move(programFolder)), chosen_(std::move(chosen))
{
    setWindowTitle(QStringLiteral("设置助手"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("助手："), this));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->addItems(characters());
    // Matches the whole text, ignoring case; loadChoice() returns a name from the same list, so
    // the saved or default character starts selected.
    const auto current = List1->findItems(loadChoice(folder_), Qt::MatchFixedString);
    if (!current.isEmpty()) List1->setCurrentItem(current.first());
    layout->addWidget(List1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &setagent::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
}

void setagent::Command1_Click()
{
    if (QListWidgetItem* item = List1->currentItem()) {
        // The callback is optional, and calling an empty std::function throws, hence the test; a
        // failed save skips it too.
        if (saveChoice(folder_, item->text()) && chosen_) chosen_();
    }
    close();
}

} // namespace agent
