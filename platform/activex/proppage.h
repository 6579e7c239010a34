// Property pages as descriptors: a page of labelled fields, each bound to a
// property by dispatch id, or a stock colour or font page. The sheet reads
// the values through the control's gets when it opens and writes them back
// through its puts when applied, so the put rules hold there too.
#pragma once

#include "platform/activex/control.h"

#include <QDialog>
#include <QString>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

namespace activex {

struct PageField {
    QString label;
    int dispid = 0;
    QString pattern;  // what the field accepts (a regular expression), empty: anything
    QString note;     // a remark shown beside the field
};

struct PageDescriptor {
    enum class Kind { Fields, Color, Font };
    QString title;
    Kind kind = Kind::Fields;
    std::vector<PageField> fields;
    int dispid = 0; // the colour or font property of a stock page
};

class PropertySheet : public QDialog {
    Q_OBJECT
public:
    PropertySheet(Control& control, const std::vector<PageDescriptor>& pages, QWidget* parent = nullptr);
    // Puts every field's value into the control.
    void apply();
    QTabWidget* tabs() const { return tabs_; }

private:
    struct Binding;
    QWidget* buildFieldPage(const PageDescriptor& page);
    QWidget* buildColorPage(const PageDescriptor& page);
    QWidget* buildFontPage(const PageDescriptor& page);

    Control& control_;
    QTabWidget* tabs_ = nullptr;
    std::vector<std::function<void()>> appliers_;
};

} // namespace activex
