/*
 * Builds a search window whose grid shows a work table rather than the documents themselves. The
 * typed criteria go to svc_, then the grid is read again from the work table, and the totals and
 * the party panel follow it. The constructor lays out the controls before Form_Load empties the
 * work table and fills the drop-down lists, since both steps write into those controls. stored_
 * keeps the criteria of the last search that found heads, and the print uses them together with
 * the totals on screen. Most database errors are caught here, so the window stays usable with
 * empty lists, zero totals or an unchanged panel.
 */
#include "documents/document_query_form.h"

#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/datepicker.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace documents {

// Duplicates are dropped here and not in the SQL, because values are compared after trimming: rows
// "A ", "", "A" give just "A". The first occurrence fixes the position, so a given order survives.
// A DbError passes to the caller.
QStringList distinctColumnValues(db::Database& db, const QString& table, const QString& field, const QString& order)
{
    QStringList out;
    QSet<QString> seen;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(field, table);
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order;
    for (const auto& r : db.rows(sql)) {
        const QString v = r.at(0).toString().trimmed();
        if (v.isEmpty() || seen.contains(v)) continue;
        seen.insert(v);
        out << v;
    }
    return out;
}

// buildWindow has to come before Form_Load, which writes into the boxes, the grid and the total
// labels without testing that they exist.
document_query_form::document_query_form(const QueryKind& kind, QWidget* parent)
    : QWidget(parent), kind_(kind), svc_(std::make_unique<CombinedQueryService>(shell::mainDb(), kind))
{
    setObjectName(kind.window);
    setWindowTitle(kind.caption);
    // Closing destroys the window, so a pointer to it must not be used once it has been closed and
    // control is back in the event loop.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    resize(1024, 680);
    Form_Load();
}

// Needs Toolbar2, so in buildWindow it can be called only after the toolbar is made.
QAction* document_query_form::toolbarButton(const QString& key) const { return shell::toolbarKey(Toolbar2, key); }

// The order matters in places: the model exists before its view, the view before its selection
// model is connected, and the toolbar before its print key is hidden.
void document_query_form::buildWindow()
{
    auto* root = new QVBoxLayout(this);
    auto* Frame4 = new QFrame(this);
    Frame4->setObjectName("Frame4");
    Frame4->setStyleSheet(QStringLiteral("#Frame4 { background: #a6caf0; }"));
    auto* titleRow = new QHBoxLayout(Frame4);
    labhead = new QLabel(kind_.title, Frame4);
    labhead->setObjectName("labhead");
    labhead->setStyleSheet(QStringLiteral("color: white; font: bold 12pt \"宋体\";"));
    titleRow->addWidget(labhead, 0, Qt::AlignHCenter);
    root->addWidget(Frame4);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    auto* Frame3 = new QGroupBox(QStringLiteral("综合查询"), this);
    Frame3->setObjectName("Frame3");
    Frame3->setFixedWidth(240);
    auto* form = new QFormLayout(Frame3);
    sehaocom = shell::criterionBox("sehaocom", Frame3);
    chimacom = shell::criterionBox("chimacom", Frame3);
    barcodecom = shell::criterionBox("barcodecom", Frame3);
    shell::readFullWidthDigits(barcodecom);
    Huohaocom = shell::criterionBox("Huohaocom", Frame3);
    nocom = shell::criterionBox("nocom", Frame3);
    const auto partyCriteria = kind_.criteria();
    // Made even for a kind without party criteria, and then hidden, because typedCriteria and
    // vClearQueryCriteria use it without a null test. namecom1 exists only for a criterion of role
    // 1, so its users do test it.
    namecom = shell::criterionBox(partyCriteria.isEmpty() ? kind_.partyBox : partyCriteria.front().box, Frame3);
    for (const auto& c : partyCriteria)
        if (c.role == 1) namecom1 = shell::criterionBox(c.box, Frame3);
    datecom = new QLineEdit(Frame3);
    datecom->setObjectName(kind_.fromBox);
    tocom = new QLineEdit(Frame3);
    tocom->setObjectName(kind_.toBox);
    jizhangtxt = shell::criterionBox("jizhangtxt", Frame3);
    jizhangtxt->addItems({QStringLiteral("全部"), QStringLiteral("已记帐"), QStringLiteral("未记帐")});
    jizhangtxt->setCurrentIndex(0);

    // A date picker beside each date box writes its day into the box.
    auto dateRow = [&](QLineEdit* box, QDateEdit*& picker, const QString& pickerName) {
        auto* row = new QHBoxLayout;
        // Without a given name the picker takes the box's name plus "1": a box "datecom" gets the
        // picker "datecom1".
        picker = shell::datePicker(pickerName.isEmpty() ? box->objectName() + u'1' : pickerName, Frame3);
        row->addWidget(box);
        row->addWidget(picker);
        shell::onDatePicked(picker, box, [box](const QDate& d) { box->setText(isoDate(d)); });
        return row;
    };
    form->addRow(QStringLiteral("色号"), sehaocom);
    form->addRow(QStringLiteral("尺码"), chimacom);
    form->addRow(QStringLiteral("条码"), barcodecom);
    form->addRow(QStringLiteral("名称"), Huohaocom);
    form->addRow(kind_.source.numberLabel, nocom);
    if (partyCriteria.isEmpty()) namecom->hide();
    for (const auto& c : partyCriteria) form->addRow(c.label, c.role == 1 ? namecom1 : namecom);
    form->addRow(kind_.dateLabel, dateRow(datecom, datecom1, {}));
    form->addRow(QStringLiteral("至"), dateRow(tocom, tocom1, kind_.toPicker));
    form->addRow(QStringLiteral("是否记帐"), jizhangtxt);
    body->addWidget(Frame3);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    // Formats are matched to columns by position, so this list must run in the same order as
    // gridFields and gridCaptions.
    QList<CellFormat> formats;
    for (const auto& c : kind_.source.grid) formats << c.format;
    workModel_ = new db::QueryModel(shell::mainDb(), this);
    workModel_->setFormatter(shell::cellFormatter(formats));
    // Sets the columns without naming a table; the rows come when Form_Load calls vShowWorkTable.
    workModel_->setQuery(gridFields(), gridCaptions(), QString(), {}, QString(), hiddenFields());
    DBGrid1 = shell::makeGridView("DBGrid1", workModel_, this);
    right->addWidget(DBGrid1, 1);
    const PartyPanel& partyPanel = kind_.source.panel;
    if (partyPanel.present()) {
        auto* panel = new QGroupBox(this);
        panel->setObjectName("party_panel");
        auto* rows = new QFormLayout(panel);
        auto addBox = [&](const QString& name, const QString& caption) {
            auto* box = new QLineEdit(panel);
            box->setObjectName(name);
            box->setReadOnly(true);
            rows->addRow(caption, box);
            return box;
        };
        // partyBoxes keeps the order of the panel's boxes, which vRefreshPartyPanel relies on to
        // place its values. A box without a matching label gets an empty caption.
        for (int i = 0; i < partyPanel.boxes.size(); ++i)
            partyBoxes << addBox(partyPanel.boxes.at(i), partyPanel.labels.value(i));
        if (partyPanel.hasReceiving()) receivingBox = addBox(partyPanel.receivingBox, partyPanel.receivingLabel);
        right->addWidget(panel);
        connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { vResultGridRowChanged(); });
    }

    auto* Frame2 = new QFrame(this);
    Frame2->setObjectName("Frame2");
    auto* totals = new QHBoxLayout(Frame2);
    MonenyLab = new QLabel(Frame2);
    MonenyLab->setObjectName("MonenyLab");
    amountlab = new QLabel(Frame2);
    amountlab->setObjectName("amountlab");
    totals->addWidget(new QLabel(QStringLiteral("金额总计:"), Frame2));
    totals->addWidget(MonenyLab);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("数量总计:"), Frame2));
    totals->addWidget(amountlab);
    right->addWidget(Frame2);

    // The first text of an entry is the key that Toolbar2_ButtonClick compares; a key changed here
    // must be changed there and in the toolbarButton call below.
    Toolbar2 = shell::keyedToolbar(
        QStringLiteral("Toolbar2"),
        {{"sql", "查询", "查询"}, {"null", "清空", "清空查询条件"}, {"print", "打印", "打印"}, {"exit", "返回", "返回"}},
        this, [this](const QString& key) { Toolbar2_ButtonClick(key); });
    root->addWidget(Toolbar2);
    // A member without a report has nothing to print.
    if (kind_.reportTemplate.isEmpty()) toolbarButton(QStringLiteral("print"))->setVisible(false);
}

// The work table is emptied before the grid and totals are read, or the window would open on rows
// left from an earlier search. A failure to empty it is reported, and loading goes on.
void document_query_form::Form_Load()
{
    try {
        svc_->clearWorkTable();
    } catch (const db::DbError& e) {
        db::showFailure(db::kQueryFailed, e);
    }
    vShowWorkTable(false);
    vClearQueryCriteria();
    vShowCombinedQueryTotals();
    // A list that cannot be filled stays empty; the window still opens.
    auto fill = [this](QComboBox* box, db::Database& db, const QString& table, const QString& field,
                       const QString& order = QString()) {
        try {
            vFillList(box, distinctColumnValues(db, table, field, order));
        } catch (const db::DbError&) {
        }
    };
    fill(Huohaocom, shell::productDb(), "bar", "name");
    fill(nocom, shell::mainDb(), kind_.source.kind->headTable, "table1", "no1");
    fill(chimacom, shell::mainDb(), "m_chima", "memo");
    fill(sehaocom, shell::mainDb(), "m_sehao", "memo");
    Huohaocom->setEditText(QString());
    if (!kind_.source.kind->party.table.isEmpty()) fill(namecom, shell::mainDb(), kind_.source.kind->party.table, "name");
    if (namecom1) fill(namecom1, shell::mainDb(), kind_.source.kind->party1.table, "name");
    fill(barcodecom, shell::productDb(), "bar", "barcode", "barcode ASC");
    barcodecom->setEditText(QString());
    vSetupSegmentColumns();
}

bool document_query_form::event(QEvent* e)
{
    // Form_Activate: a structure changed in the settings shows when the user
    // comes back.
    if (e->type() == QEvent::WindowActivate) vSetupSegmentColumns();
    // The base class must still get the event, as QWidget does its own handling of painting, focus
    // and closing there.
    return QWidget::event(e);
}

// Adds what the box lacks: a box holding A, given A and B, gains just B. The comparison is with
// the items present at the start, so values must itself be free of duplicates, as
// distinctColumnValues returns it.
void document_query_form::vFillList(QComboBox* box, const QStringList& values)
{
    // Qt makes the first item added to an empty combo box current and shows it as the text.
    // Without putting the typed text back, a freshly filled box would hold a criterion nobody
    // entered.
    const QString typed = box->currentText();
    QStringList present;
    for (int i = 0; i < box->count(); ++i) present << box->itemText(i);
    for (const QString& v : values)
        if (!present.contains(v)) box->addItem(v);
    box->setEditText(typed);
}

// The namespace is needed: the bare name would find this member, which takes no arguments, instead
// of the function that does the work.
void document_query_form::vSetupSegmentColumns() { documents::vSetupSegmentColumns(DBGrid1, kind_.source.grid); }

void document_query_form::Toolbar2_ButtonClick(const QString& key)
{
    if (key == "sql") {
        vAgentPlay(QStringLiteral("reading"));
        vRunCombinedQuery();
    } else if (key == "null") {
        vClearQueryCriteria();
    } else if (key == "print") {
        vPrintCombinedQuery();
    } else if (key == "exit") {
        vCloseForm();
    }
}

// The values are passed by position and nearly all are plain strings, so two swapped ones would
// still compile and search the wrong field. A kind without a second party box passes an empty text
// for it.
QueryCriteria document_query_form::typedCriteria() const
{
    return QueryCriteria{nocom->currentText(), barcodecom->currentText(), sehaocom->currentText(),
                         Huohaocom->currentText(), datecom->text(), tocom->text(), jizhangtxt->currentText(),
                         namecom->currentText(), chimacom->currentText(),
                         namecom1 ? namecom1->currentText() : QString()}
        .trimmed();
}

void document_query_form::vRunCombinedQuery()
{
    const QueryCriteria c = typedCriteria();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int heads = 0;
    QString failure;
    try {
        heads = svc_->run(c);
    } catch (const db::DbError& e) {
        // The text is kept and shown later, once the grid and totals are refreshed and the wait
        // cursor is gone.
        failure = db::failureLogged(db::kQueryFailed, e);
    }
    vShowWorkTable(true);
    // Totals always describe the grid shown, an empty one included.
    vShowCombinedQueryTotals();
    // Override cursors stack, so each one set needs its restore. The two calls above catch DbError
    // themselves, so such an error there cannot skip this line.
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) {
        msgbox::info(failure, msgbox::Icon::Critical);
        return;
    }
    // Counts heads found, not lines shown. Heads without a line in the grid pass this test and are
    // handled further down.
    if (heads == 0) {
        vAgentStopAndPlay(QStringLiteral("decline"));
        msgbox::info(kind_.noHeadMessage);
        return;
    }
    // The print takes these criteria, so text typed after the search does not change what it
    // states. A search that failed or found no head leaves the earlier ones in place.
    stored_ = c;
    if (workModel_->rowCount() > 0) DBGrid1->setFocus();
    // With the flag set, 3 heads and 5 rows end silently with the focus in the grid, while 3 heads
    // and no rows bring the end message. Without it the message comes in both cases.
    if (kind_.endMessageOnlyWhenEmpty) {
        if (workModel_->rowCount() > 0) {
            vAgentStopAndPlay(QStringLiteral("restpose"));
            return;
        }
        vAgentStopAndPlay(QStringLiteral("decline"));
        msgbox::info(QStringLiteral("查询结束！"));
        return;
    }
    vAgentStopAndPlay(QStringLiteral("restpose"));
    msgbox::info(QStringLiteral("查询结束！"));
}

// gridFields and gridCaptions walk the same column list, so entry n of one belongs to entry n of
// the other.
QStringList document_query_form::gridFields() const
{
    QStringList fields;
    for (const auto& c : kind_.source.grid) fields << c.field;
    return fields;
}

QStringList document_query_form::gridCaptions() const
{
    QStringList captions;
    for (const auto& c : kind_.source.grid) captions << c.caption;
    return captions;
}

// rowParty and showReceiving read these fields from the model by name, although they are not among
// the grid's own columns. The receiving field is added only where the panel has a box for it.
QStringList document_query_form::hiddenFields() const
{
    // The panel finds the party of a line by its work key, kept with the row.
    const PartyPanel& p = kind_.source.panel;
    if (!p.present()) return {};
    return p.hasReceiving() ? QStringList{p.receivingWork, p.workKey} : QStringList{p.workKey};
}

// An empty text can also mean that the look-up failed. vResultGridRowChanged then keeps the panel
// as it is, while vShowWorkTable passes the empty id on.
QString document_query_form::rowParty(int row)
{
    try {
        return svc_->panelParty(workModel_->raw(row, kind_.source.panel.workKey).toString());
    } catch (const db::DbError&) {
        return {};
    }
}

void document_query_form::vShowWorkTable(bool byBarcode)
{
    {
        // The panel follows the first row below, not each row the refill passes.
        const QSignalBlocker block(DBGrid1->selectionModel());
        try {
            workModel_->setQuery(gridFields(), gridCaptions(), kind_.source.workTable, {}, byBarcode ? "barcode ASC" : "no1",
                                 hiddenFields());
        } catch (const db::DbError&) {
            // Rows of the previous search must not stay on screen as if they answered this one.
            workModel_->clear();
        }
        if (workModel_->rowCount() > 0) shell::setCurrentRow(DBGrid1, 0);
    }
    // The first line's party, or none for an empty result.
    if (kind_.source.panel.present())
        vRefreshPartyPanel(workModel_->rowCount() > 0 ? rowParty(0) : QString());
    // Runs for kinds without a panel too, since showReceiving returns at once when its box was not
    // made. Row -1 empties the box.
    showReceiving(workModel_->rowCount() > 0 ? 0 : -1);
}

// Called when the user moves through the grid; vShowWorkTable blocks the signal during a refill
// and updates the panel itself.
void document_query_form::vResultGridRowChanged()
{
    const int row = shell::currentRow(DBGrid1);
    if (row < 0) return;
    // A line without a party leaves the panel as it is.
    const QString id = rowParty(row);
    if (!id.isEmpty()) vRefreshPartyPanel(id);
    showReceiving(row);
}

// The text comes straight from the row in the model, without a query, unlike the party's values.
void document_query_form::showReceiving(int row)
{
    if (!receivingBox) return;
    const QString work = kind_.source.panel.receivingWork;
    receivingBox->setText(row < 0 ? QString() : workModel_->raw(row, work).toString().trimmed());
}

// Values go to the boxes by position, and value(i) gives an empty text past the end: 4 boxes with
// 3 values leave the last one empty instead of showing the previous party's entry. On a database
// error the boxes keep their texts.
void document_query_form::vRefreshPartyPanel(const QString& id)
{
    QStringList values;
    try {
        values = svc_->partyPanelValues(id);
    } catch (const db::DbError&) {
        return;
    }
    for (int i = 0; i < partyBoxes.size(); ++i) partyBoxes[i]->setText(values.value(i));
}

// The zero texts are set first; if totals() throws, the assignment does not happen and the labels
// show formatted zeros rather than the last search's figures.
void document_query_form::vShowCombinedQueryTotals()
{
    Totals t;
    t.quantityText = fmtQty(0);
    t.moneyText = fmtMoney(0);
    try {
        t = svc_->totals();
    } catch (const db::DbError&) {
    }
    amountlab->setText(t.quantityText);
    MonenyLab->setText(t.moneyText);
}

// Empties the boxes only: the grid, the totals and stored_ stay, so the shown result can still be
// printed. The posted-state choice in jizhangtxt is kept as well.
void document_query_form::vClearQueryCriteria()
{
    for (QComboBox* c : {chimacom, barcodecom, nocom, namecom, sehaocom, Huohaocom}) c->setEditText(QString());
    if (namecom1) namecom1->setEditText(QString());
    datecom->clear();
    tocom->clear();
}

void document_query_form::vPrintCombinedQuery()
{
    // The print key is hidden for such a kind; this test covers a call that does not come from the
    // key.
    if (kind_.reportTemplate.isEmpty()) return;
    // Stays 0 when the count fails, which is then answered like an empty result.
    int rows = 0;
    try {
        rows = svc_->workRows();
    } catch (const db::DbError&) {
    }
    if (rows == 0) {
        msgbox::info(QStringLiteral("没有可打印的单！"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The totals are taken from the labels, so the paper carries the same formatted figures as
        // the screen.
        svc_->fillPrintTables(stored_, amountlab->text(), MonenyLab->text());
    } catch (const db::DbError& e) {
        // Printing now would show whatever an earlier print left there.
        QApplication::restoreOverrideCursor();
        db::showFailure(db::kQueryFailed, e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The report is given the database path and the template, not the rows, so the print tables
    // must be filled before this point.
    report::preparePreview(Report1, module1().gMainDbPath, shell::programFolder(), kind_.reportTemplate);
    Report1.start();
}

void document_query_form::vCloseForm() { close(); }

} // namespace documents
