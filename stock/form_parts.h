// Parts the safety-stock and history windows share: the barcode list (a box
// to pick or type a barcode, add and remove buttons, the list), the Enter
// chain of number boxes, and windows left only by their own exit key.
#pragma once

#include "stock/safety_settings.h"

#include <QList>
#include <array>
#include <optional>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace shell {
class BarcodeList;
}

namespace stock {

template <class T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

struct BarcodePicker {
    QLabel* Label9 = nullptr;
    QComboBox* barcodecom = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdPre = nullptr;
    shell::BarcodeList* List1 = nullptr;
};
// Lays the picker out into `layout` and wires its buttons to the list's
// vAddBarcodeToList (cmdNext) and vRemoveBarcodeFromList (cmdPre).
BarcodePicker addBarcodePicker(QWidget* parent, QBoxLayout* layout);

// vFillListFromTable: the values `read` gives become the box's choices,
// its text left empty; a table that cannot be read leaves the list as it is.
void fillChoices(QComboBox* box, const std::function<QStringList()>& read);

// The four numbers of a setting from their boxes (maximum, safety, lead
// time, purchase days), or none after the message of the first empty box,
// which gets the focus.
std::optional<SafetySetting> settingFromBoxes(const std::array<QLineEdit*, 4>& boxes,
                                              const std::array<const char*, 4>& emptyMessages);

// Enter in a box moves to the next; in the last it runs `last`.
void chainEnter(const QList<QLineEdit*>& boxes, const std::function<void()>& last);

// No close, minimise or maximise box, and the window manager's close is
// refused: the window's own exit key is the way out.
void removeCloseBox(QWidget* window);

} // namespace stock
