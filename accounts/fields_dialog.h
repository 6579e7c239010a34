// A small dialog of labelled text boxes, declared by its fields: the
// account-set chooser's create, rename, password and delete dialogs are
// each one declaration of it. It does not close itself on OK: the opener
// checks the entry, shows what is wrong, and accepts it when done.
#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QLineEdit;

namespace accounts {

struct Field {
    const char* name;  // object name
    QString label;
    bool masked = false;
};

class FieldsDialog : public QDialog {
    Q_OBJECT
public:
    FieldsDialog(const char* objectName, const QString& title, const std::vector<Field>& fields, QWidget* parent);

    QString text(const char* name) const;
    void setText(const char* name, const QString& text);
    void focus(const char* name);
    // One line over the boxes that says what the dialog is about.
    void setHint(const QString& text);

signals:
    void submitted();

private:
    QLineEdit* box(const char* name) const;
};

} // namespace accounts
