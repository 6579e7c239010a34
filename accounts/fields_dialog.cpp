/*
 * Builds a form from a list of fields and later reaches each box by its object name, so no
 * pointers to them are kept. OK only emits submitted and leaves the dialog open; Cancel rejects
 * it.
 */
#include "accounts/fields_dialog.h"
#include "accounts/dialog_parts.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounts {

FieldsDialog::FieldsDialog(const char* objectName, const QString& title, const std::vector<Field>& fields,
                           QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    // Accepting or rejecting the dialog also deletes it, so the opener has to read the boxes
    // first.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new QFormLayout;
    for (const Field& f : fields) {
        QLineEdit* e = f.masked ? passwordBox(this, f.name) : new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(f.name));
        form->addRow(f.label, e);
    }
    const auto [ok, cancel, buttons] = okCancelRow(this);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &FieldsDialog::submitted);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The name must be one of the declared fields: findChild gives null for another, and the methods
// below use the result directly.
QLineEdit* FieldsDialog::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

QString FieldsDialog::text(const char* name) const { return box(name)->text(); }
void FieldsDialog::setText(const char* name, const QString& text) { box(name)->setText(text); }

void FieldsDialog::setHint(const QString& text)
{
    auto* hint = new QLabel(text, this);
    hint->setObjectName(QStringLiteral("hint"));
    // The cast holds because the constructor installs a QVBoxLayout; index 0 is above the form.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, hint);
}

void FieldsDialog::focus(const char* name)
{
    box(name)->setFocus();
    box(name)->selectAll();
}

} // namespace accounts
