#include "platform/activex/proppage.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace activex {

PropertySheet::PropertySheet(Control& control, const std::vector<PageDescriptor>& pages, QWidget* parent)
    : QDialog(parent), control_(control)
{
    setObjectName(QStringLiteral("PropertySheet"));
    setWindowTitle(QStringLiteral("属性"));
    tabs_ = new QTabWidget(this);
    for (const PageDescriptor& page : pages) {
        QWidget* w = page.kind == PageDescriptor::Kind::Color ? buildColorPage(page)
                     : page.kind == PageDescriptor::Kind::Font ? buildFontPage(page)
                                                               : buildFieldPage(page);
        tabs_->addTab(w, page.title);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &PropertySheet::apply);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void PropertySheet::apply()
{
    for (const auto& a : appliers_) a();
}

QWidget* PropertySheet::buildFieldPage(const PageDescriptor& page)
{
    auto* w = new QWidget;
    auto* form = new QFormLayout(w);
    for (const PageField& f : page.fields) {
        const Member* m = control_.members().find(f.dispid);
        auto* edit = new QLineEdit(control_.get(f.dispid).value.toString(), w);
        edit->setObjectName(m ? m->name : QString::number(f.dispid));
        if (!f.pattern.isEmpty())
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(f.pattern), edit));
        QWidget* field = edit;
        if (!f.note.isEmpty()) {
            field = new QWidget(w);
            auto* row = new QHBoxLayout(field);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(edit);
            row->addWidget(new QLabel(f.note, field));
        }
        form->addRow(f.label, field);
        const int dispid = f.dispid;
        appliers_.push_back([this, edit, dispid] { control_.put(dispid, edit->text()); });
    }
    return w;
}

QWidget* PropertySheet::buildColorPage(const PageDescriptor& page)
{
    auto* w = new QWidget;
    auto* pick = new QPushButton(QStringLiteral("颜色..."), w);
    pick->setObjectName(QStringLiteral("ColorButton"));
    auto chosen = std::make_shared<std::uint32_t>(control_.get(page.dispid).value.toUInt());
    auto showSwatch = [this, pick, chosen] {
        pick->setStyleSheet(QStringLiteral("background:%1").arg(control_.translateColor(*chosen).name()));
    };
    showSwatch();
    connect(pick, &QPushButton::clicked, this, [this, chosen, showSwatch] {
        const QColor c = QColorDialog::getColor(control_.translateColor(*chosen), this);
        if (!c.isValid()) return;
        *chosen = Control::toOleColor(c);
        showSwatch();
    });
    const int dispid = page.dispid;
    appliers_.push_back([this, chosen, dispid] { control_.put(dispid, QVariant::fromValue<uint>(*chosen)); });
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(pick);
    layout->addStretch();
    return w;
}

QWidget* PropertySheet::buildFontPage(const PageDescriptor& page)
{
    auto* w = new QWidget;
    const QFont current = control_.get(page.dispid).value.value<QFont>();
    auto* family = new QFontComboBox(w);
    family->setCurrentFont(current);
    auto* size = new QSpinBox(w);
    size->setRange(1, 96);
    size->setValue(current.pointSize() > 0 ? current.pointSize() : 9);
    auto* form = new QFormLayout(w);
    form->addRow(QStringLiteral("字体:"), family);
    form->addRow(QStringLiteral("大小:"), size);
    const int dispid = page.dispid;
    appliers_.push_back([this, family, size, dispid] {
        QFont f = family->currentFont();
        f.setPointSize(size->value());
        control_.put(dispid, f);
    });
    return w;
}

} // namespace activex
