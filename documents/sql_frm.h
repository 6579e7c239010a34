// sql_frm: the query frame of the document window. It narrows the head
// list to the heads of a number, a party (by part of its name), a date and
// a posting state. The frame is part of the document design: every member
// gets it, with the labels of its descriptor.
#pragma once

#include "documents/document_member.h"
#include "documents/document_types.h"

#include <QGroupBox>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace db {
class Database;
}

namespace documents {

struct HeadCriteria {
    QString number{}; // table1 equals
    QString date{};   // the date column equals (text "yyyy-mm-dd")
    QString party{};  // the party's name (matched by the member's rule)
    bool posted = false;
    QString party1{}; // the role-1 party's name
};

// The heads of the kind that meet the criteria, in the order of no1.
std::vector<Head> vFilterHeads(db::Database& main, const DocumentFormMember& kind, const HeadCriteria& criteria);

class sql_frm : public QGroupBox {
    Q_OBJECT
public:
    sql_frm(const DocumentFormMember& kind, QWidget* parent);

    // vOpenQueryFrame's part in the frame: shown, with its lists refilled
    // (new values appended; the texts left by the last closing stay).
    void open();

signals:
    // "查询": the heads to show.
    void filtered(const std::vector<documents::Head>& heads);
    // Either button: the frame is hidden again.
    void closed();

public slots:
    void sqlokcmd_Click();
    void sqlcancelcmd_Click();

private:
    void resetFrame(bool keepTexts = false);

    const DocumentFormMember& kind_;
    QComboBox* nocom = nullptr;
    QLineEdit* datesqltxt = nullptr;
    QDateEdit* datesqltxt1 = nullptr;
    QComboBox* salercom = nullptr;
    QComboBox* salercom1 = nullptr; // kinds with a role-1 party
    QCheckBox* Check1 = nullptr;
    QPushButton* sqlokcmd = nullptr;
    QPushButton* sqlcancelcmd = nullptr;
};

} // namespace documents
