// The navigation panel: a top-level window beside the main window whose
// group buttons, pages of one-button toolbars and pop-up menus open the
// main menus' windows under the same rights (see commands.h).
#pragma once

#include <QHash>
#include <functional>
#include <QWidget>

class QAction;
class QMenu;

namespace navigation {

struct Button;

class daohang : public QWidget {
    Q_OBJECT
public:
    daohang();

    // The page shown; exactly one at any time.
    QString currentPage() const;
    void showPage(const QString& page);

    QMenu* menu(const QString& name) const { return menus_.value(name); }
    // The action of a toolbar or menu item by its object name.
    QAction* action(const QString& name) const { return actions_.value(name); }

    void 显示助手_Click();
    void 隐藏助手_Click();

    // How a pop-up is shown; tests replace it so no menu blocks.
    std::function<void(QMenu*)> popupMenu;

private:
    void Form_Load();
    void buildGroupButtons();
    void buildPages();
    void buildToolbar(const Button& b);
    void buildMenus();
    void runButton(const Button& b);
    void openMainItem(const QString& window);
    void switchView(QAction* mark, const char* bar);

    QHash<QString, QWidget*> pages_;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> actions_;
};

void registerNavigationWindows();

} // namespace navigation
