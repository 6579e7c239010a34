#include "accounts/fields_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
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
    setAttribute(Qt::WA_DeleteOnClose);
    auto* form = new QFormLayout;
    for (const Field& f : fields) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(f.name));
        if (f.masked) {
            e->setEchoMode(QLineEdit::Password);
            e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        form->addRow(f.label, e);
    }
    auto* ok = new QPushButton(QStringLiteral("确定(&Q)"), this);
    ok->setObjectName(QStringLiteral("cmdok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    cancel->setObjectName(QStringLiteral("cmdcancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &FieldsDialog::submitted);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* FieldsDialog::box(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

QString FieldsDialog::text(const char* name) const { return box(name)->text(); }
void FieldsDialog::setText(const char* name, const QString& text) { box(name)->setText(text); }

void FieldsDialog::focus(const char* name)
{
    box(name)->setFocus();
    box(name)->selectAll();
}

} // namespace accounts
