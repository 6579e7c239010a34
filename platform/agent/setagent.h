// "设置助手": the user picks the assistant character; OK keeps the choice
// in agent.txt. The window is opened as a dependent window of the main
// window, so closing it by any means gives the main window back.
#pragma once

#include <QWidget>
#include <functional>

class QListWidget;

namespace agent {

class setagent : public QWidget {
    Q_OBJECT
public:
    // `chosen` runs after a new choice has been saved (the main window drops
    // a character that is shown so the next showing loads the new one).
    setagent(QString programFolder, std::function<void()> chosen = {}, QWidget* parent = nullptr);

private:
    void Command1_Click(); // 确定
    QString folder_;
    std::function<void()> chosen_;
    QListWidget* List1 = nullptr;
};

} // namespace agent
