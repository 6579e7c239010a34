#include "documents/sql_frm.h"

#include "documents/combined_query.h"
#include "documents/document_query_form.h"
#include "platform/db/database.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/datepicker.h"
#include "shell/formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

namespace documents {

std::vector<Head> vFilterHeads(db::Database& main, const DocumentKind& kind, const HeadCriteria& typed)
{
    QStringList where;
    QVariantList args;
    const QString number = typed.number.trimmed(), date = typed.date.trimmed();
    if (!number.isEmpty()) where << QStringLiteral("table1 = ?"), args << number;
    // A kind without a party has no party criterion.
    const QString party = kind.party.present()
                              ? partyConditionByName(main, kind.party.table, kind.party.key, typed.party.trimmed())
                              : QString();
    if (!party.isEmpty()) where << QStringLiteral("%1 = ?").arg(kind.party.headColumn), args << party;
    if (!date.isEmpty()) where << QStringLiteral("%1 = ?").arg(kind.dateColumn), args << date;
    where << (typed.posted ? QStringLiteral("(flag IS NOT NULL AND flag <> '')")
                           : QStringLiteral("(flag IS NULL OR flag = '')"));
    std::vector<Head> heads;
    QSqlQuery q = main.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY no1")
                                .arg(kind.headTable, where.join(QStringLiteral(" AND "))),
                            args);
    while (q.next()) {
        const QSqlRecord r = q.record();
        auto text = [&](const QString& field) { return r.indexOf(field) < 0 ? QString() : r.value(field).toString(); };
        Head h;
        h.no1 = r.value(QStringLiteral("no1")).toLongLong();
        h.table1 = text(QStringLiteral("table1"));
        h.date = text(kind.dateColumn);
        h.party = text(kind.party.headColumn);
        h.name = text(QStringLiteral("name"));
        h.flag = text(QStringLiteral("flag"));
        h.w_moneny = text(QStringLiteral("w_moneny"));
        h.f_moneny = text(QStringLiteral("f_moneny"));
        h.memo = text(QStringLiteral("memo"));
        heads.push_back(h);
    }
    return heads;
}

sql_frm::sql_frm(const DocumentFormMember& kind, QWidget* parent) : QGroupBox(QStringLiteral("查询"), parent), kind_(kind)
{
    setObjectName("sql_frm");
    const QueryFrameText& t = kind.queryFrame;
    auto* form = new QFormLayout(this);
    nocom = new QComboBox(this);
    nocom->setObjectName("nocom");
    nocom->setEditable(true);
    nocom->setInsertPolicy(QComboBox::NoInsert);
    // Criteria are matched as typed: no inline completion to a list item.
    nocom->setCompleter(nullptr);
    datesqltxt = new QLineEdit(this);
    datesqltxt->setObjectName("datesqltxt");
    datesqltxt1 = shell::datePicker("datesqltxt1", this);
    connect(datesqltxt1, &QDateEdit::dateChanged, this, [this](const QDate& d) { datesqltxt->setText(isoDate(d)); });
    salercom = new QComboBox(this);
    salercom->setObjectName("salercom");
    salercom->setEditable(true);
    salercom->setInsertPolicy(QComboBox::NoInsert);
    salercom->setCompleter(nullptr);
    Check1 = new QCheckBox(this);
    Check1->setObjectName("Check1");
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(datesqltxt);
    dateRow->addWidget(datesqltxt1);
    form->addRow(t.number, nocom);
    form->addRow(t.date, dateRow);
    if (kind_.party.present()) form->addRow(t.party, salercom);
    else salercom->hide();
    form->addRow(t.posted, Check1);
    sqlokcmd = new QPushButton(t.ok, this);
    sqlokcmd->setObjectName("sqlokcmd");
    sqlcancelcmd = new QPushButton(t.cancel, this);
    sqlcancelcmd->setObjectName("sqlcancelcmd");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sqlokcmd);
    buttons->addWidget(sqlcancelcmd);
    form->addRow(buttons);
    connect(sqlokcmd, &QPushButton::clicked, this, &sql_frm::sqlokcmd_Click);
    connect(sqlcancelcmd, &QPushButton::clicked, this, &sql_frm::sqlcancelcmd_Click);
    hide();
}

void sql_frm::open()
{
    show();
    // vFillListFromTable: the lists grow by the values not yet listed; a
    // list failing to fill leaves the frame usable.
    auto append = [](QComboBox* box, const QStringList& values) {
        const QString typed = box->currentText();
        for (const QString& v : values)
            if (box->findText(v, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0) box->addItem(v);
        box->setEditText(typed);
    };
    try {
        append(nocom, distinctColumnValues(shell::mainDb(), kind_.headTable, "table1", "no1"));
        if (kind_.party.present())
            append(salercom, distinctColumnValues(shell::mainDb(), kind_.party.table, kind_.party.name));
    } catch (const db::DbError&) {
    }
}

void sql_frm::sqlokcmd_Click()
{
    const HeadCriteria c{nocom->currentText(), datesqltxt->text(), salercom->currentText(), Check1->isChecked()};
    try {
        emit filtered(vFilterHeads(shell::mainDb(), kind_, c));
    } catch (const db::DbError& e) {
        msgbox::info(e.message(), msgbox::Icon::Critical);
    }
    resetFrame();
}

void sql_frm::sqlcancelcmd_Click() { resetFrame(kind_.queryFrame.cancelKeepsTexts); }

void sql_frm::resetFrame(bool keepTexts)
{
    Check1->setChecked(false);
    if (!keepTexts) {
        nocom->setEditText(QString());
        salercom->setEditText(QString());
    }
    hide();
    emit closed();
}

} // namespace documents
