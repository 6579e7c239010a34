// What these tests read beyond the testkit's window helpers: the grid's
// current row and the state of a toolbar key.
#pragma once

#include "testkit/windows.h"

#include <QAction>
#include <QTableView>

namespace ui {

// The current row of a window's grid DBGrid1, from 1; 0 when none is current.
inline int currentRow(const QString& window)
{
    auto* grid = qobject_cast<QTableView*>(testkit::control(window, QStringLiteral("DBGrid1")));
    return grid ? grid->currentIndex().row() + 1 : 0;
}

inline QAction* key(const QString& window, const QString& toolbar, const QString& k)
{
    return testkit::toolbarKey(window, toolbar, k);
}

// Clicks a toolbar key; false when a user could not reach it.
inline bool click(const QString& window, const QString& toolbar, const QString& k)
{
    try {
        testkit::click(testkit::toolbarKey(window, toolbar, k));
        return true;
    } catch (const testkit::StepError&) {
        return false;
    }
}

template <typename T = QWidget>
T* widget(const QString& window, const QString& name)
{
    return qobject_cast<T*>(testkit::control(window, name));
}

} // namespace ui
