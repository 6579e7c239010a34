#include "queries/line_query_form.h"

#include "documents/document_query_form.h"
#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/connections.h"
#include "shell/gridcells.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace queries {

namespace {

// Each load or run of any window bumps its work table's generation, so a
// window knows when another one has refilled the table it printed from.
QHash<QString, quint64>& generations()
{
    static QHash<QString, quint64> g;
    return g;
}
quint64 bump(const QString& workTable) { return ++generations()[workTable]; }

} // namespace

QComboBox* criterionBox(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is the criterion as typed: no inline completion.
    c->setCompleter(nullptr);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

namespace {

// The work columns the panel reads from the current row (not shown).
QStringList panelColumns(const KindSource& s)
{
    QStringList out;
    if (s.panel.present()) out << s.panel.workKey;
    if (s.panel.hasReceiving()) out << s.panel.receivingWork;
    return out;
}

// The to-picker's name differs in two members.
QString toPickerName(const LineQueryMember& member)
{
    const QString& window = member.window;
    return window == QStringLiteral("zhuangui_in_month") || window == QStringLiteral("saler_in_month") ||
                   member.source->layout == Layout::Transfer
               ? QStringLiteral("tocom")
               : QStringLiteral("dateto");
}

} // namespace

line_query_form::line_query_form(const LineQueryMember& member, QWidget* parent)
    : line_query_form(member, parent, Deferred{})
{
    build();
}

line_query_form::line_query_form(const LineQueryMember& member, QWidget* parent, Deferred)
    : QWidget(parent), member_(member), runner_(shell::mainDb(), *member.source, member.money)
{
    setObjectName(member.window);
    setWindowTitle(member.caption());
    setAttribute(Qt::WA_DeleteOnClose);
}

void line_query_form::build()
{
    labhead = new QLabel(member_.caption(), this);
    labhead->setObjectName("labhead");
    auto* frmQuery = new QGroupBox(this);
    frmQuery->setObjectName("frmQuery");
    buildCriteria(frmQuery);

    QList<CellFormat> formats;
    QStringList fields, captions;
    for (const auto& c : member_.source->grid) formats << c.format, fields << c.field, captions << c.caption;
    model_ = new db::QueryModel(shell::mainDb(), this);
    model_->setFormatter(shell::cellFormatter(formats));
    model_->setQuery(fields, captions, member_.source->workTable, {}, QStringLiteral("rowid"),
                     panelColumns(*member_.source));
    DBGrid1 = shell::makeGridView("DBGrid1", model_, this);
    QWidget* panel = buildPartyPanel();
    QWidget* totals = buildTotals();
    buildToolbar();
    arrange(frmQuery, panel, totals);
    resize(1024, 680);
    Form_Load();
}

void line_query_form::arrange(QWidget* frmQuery, QWidget* panel, QWidget* totals)
{
    auto* root = new QVBoxLayout(this);
    root->addWidget(labhead);
    root->addWidget(frmQuery);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    body->addWidget(DBGrid1, 1);
    if (panel) body->addWidget(panel);
    root->addWidget(totals);
    root->addWidget(Toolbar2);
}

QWidget* line_query_form::buildTotals()
{
    auto* frame = new QWidget(this);
    auto* totals = new QHBoxLayout(frame);
    totals->setContentsMargins(0, 0, 0, 0);
    MonenyLab = new QLabel(frame);
    MonenyLab->setObjectName("MonenyLab");
    amountlab = new QLabel(frame);
    amountlab->setObjectName("amountlab");
    totals->addWidget(new QLabel(QStringLiteral("金额总计:"), frame));
    totals->addWidget(MonenyLab);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("数量总计:"), frame));
    totals->addWidget(amountlab);
    return frame;
}

void line_query_form::buildToolbar()
{
    Toolbar2 = new QToolBar(this);
    Toolbar2->setObjectName("Toolbar2");
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, QString> keys[] = {{"sql", QStringLiteral("查询")},
                                                    {"null", member_.clearCaption},
                                                    {"print", QStringLiteral("打印")},
                                                    {"exit", QStringLiteral("返回")}};
    for (const auto& [key, caption] : keys) {
        QAction* a = Toolbar2->addAction(caption);
        a->setParent(Toolbar2);
        a->setObjectName(QString::fromLatin1(key));
    }
    toolbarButton("null")->setToolTip(member_.clearTip);
    connect(toolbarButton("sql"), &QAction::triggered, this, [this] {
        vAgentPlay(QStringLiteral("reading"));
        vRunLineQuery();
    });
    connect(toolbarButton("null"), &QAction::triggered, this, &line_query_form::vClearQueryCriteria);
    connect(toolbarButton("print"), &QAction::triggered, this, &line_query_form::vPrintCombinedQuery);
    connect(toolbarButton("exit"), &QAction::triggered, this, &QWidget::close);
}

QAction* line_query_form::toolbarButton(const QString& key) const
{
    return Toolbar2->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

void line_query_form::buildCriteria(QWidget* frame)
{
    auto* rows = new QHBoxLayout(frame);
    auto& main = shell::mainDb();
    const KindSource& s = *member_.source;
    auto add = [&](const QString& label, QWidget* w) {
        rows->addWidget(new QLabel(label, frame));
        rows->addWidget(w);
        criteria_ << w;
    };
    const QString tableOrder = QStringLiteral("rowid");
    auto list = [this](db::Database& db, const QString& table, const QString& field, const QString& order) {
        return listOf(db, table, field, order);
    };
    const auto& party = s.kind->party;
    switch (member_.criterion) {
    case Criterion::BarcodePrefix:
        add(QStringLiteral("条码"), criterionBox("barcodecom", list(shell::productDb(), "bar", "Barcode", "Barcode"), frame));
        break;
    case Criterion::Size:
        add(QStringLiteral("尺码"), criterionBox("chimacom", list(main, "m_chima", "memo", tableOrder), frame));
        break;
    case Criterion::Colour:
        add(QStringLiteral("色号"), criterionBox("sehaocom", list(main, "m_sehao", "memo", tableOrder), frame));
        break;
    case Criterion::NumberAndName:
        add(s.numberLabel, criterionBox("nocom", list(main, s.kind->headTable, "table1", tableOrder), frame));
        add(QStringLiteral("名称"), criterionBox("Huohaocom", list(shell::productDb(), "bar", "Name", tableOrder), frame));
        break;
    case Criterion::Party:
        add(s.partyNoun, criterionBox(s.partyBox, list(main, party.table, party.name, tableOrder), frame));
        break;
    case Criterion::TransferParties: {
        const QStringList names = list(main, party.table, party.name, tableOrder);
        add(QStringLiteral("调出") + s.partyNoun, criterionBox(s.partyBox, names, frame));
        add(QStringLiteral("调入") + s.partyNoun, criterionBox(s.partyBox + u'1', names, frame));
        break;
    }
    case Criterion::DateRange:
        for (const QString& name : {QStringLiteral("datecom"), toPickerName(member_)}) {
            auto* d = new QDateEdit(QDate::currentDate(), frame);
            d->setObjectName(name);
            d->setCalendarPopup(true);
            add(name == QStringLiteral("datecom") ? QStringLiteral("日期 从：") : QStringLiteral("到："), d);
        }
        break;
    case Criterion::BarcodeList: break; // a design of its own: multi_barcode_query_form
    }
    buildCommonControls(frame, rows);
}

QStringList line_query_form::listOf(db::Database& db, const QString& table, const QString& field, const QString& order)
{
    // Each distinct trimmed value once, in the given order.
    try {
        return documents::distinctColumnValues(db, table, field, order);
    } catch (const db::DbError& e) {
        showError(e);
        return {};
    }
}

void line_query_form::buildCommonControls(QWidget* frame, QBoxLayout* rows)
{
    // One group per line when the criteria stand in a column.
    const bool stacked = rows->direction() == QBoxLayout::TopToBottom;
    auto group = [&](const QList<QWidget*>& widgets) {
        QBoxLayout* line = rows;
        if (stacked) rows->addLayout(line = new QHBoxLayout);
        for (QWidget* w : widgets) line->addWidget(w);
    };
    sortcombo = new QComboBox(frame);
    sortcombo->setObjectName("sortcombo");
    sortcombo->setEditable(true);
    sortcombo->setCompleter(nullptr);
    for (const auto& item : sortItems()) sortcombo->addItem(item.caption);
    group({new QLabel(QStringLiteral("排序"), frame), sortcombo});
    jizhangtxt = new QComboBox(frame);
    jizhangtxt->setObjectName("jizhangtxt");
    jizhangtxt->setEditable(true);
    jizhangtxt->setCompleter(nullptr);
    jizhangtxt->addItems({QStringLiteral("全部"), QStringLiteral("已记帐"), QStringLiteral("未记帐")});
    group({new QLabel(QStringLiteral("是否记帐"), frame), jizhangtxt});
    Option1 = new QRadioButton(QStringLiteral("全部"), frame);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("前"), frame);
    Option2->setObjectName("Option2");
    tongjishutxt = new QLineEdit(frame);
    tongjishutxt->setObjectName("tongjishutxt");
    UpDown1 = new QSpinBox(frame);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setRange(0, 100000);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->setFixedWidth(22);
    group({Option1, Option2, tongjishutxt, UpDown1, new QLabel(QStringLiteral("位"), frame)});
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int n) { tongjishutxt->setText(QString::number(n)); });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
    Option1->setChecked(true);
}

QWidget* line_query_form::buildPartyPanel()
{
    const PartyPanel& panel = member_.source->panel;
    if (!panel.present()) return nullptr;
    auto* box = new QGroupBox(this);
    box->setObjectName("party_panel");
    auto* rows = new QFormLayout(box);
    auto addBox = [&](const QString& name, const QString& label) {
        auto* e = new QLineEdit(box);
        e->setObjectName(name);
        // The panel only shows a party; nothing in it is written back.
        e->setReadOnly(true);
        rows->addRow(label, e);
        return e;
    };
    for (int i = 0; i < panel.boxes.size(); ++i) panelBoxes_ << addBox(panel.boxes.at(i), panel.labels.at(i));
    if (panel.hasReceiving()) receivingBox_ = addBox(panel.receivingBox, panel.receivingLabel);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { vResultGridRowChanged(); });
    if (member_.refreshPanelOnGridLeave) DBGrid1->installEventFilter(this);
    return box;
}

bool line_query_form::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == DBGrid1 && e->type() == QEvent::FocusOut) vResultGridRowChanged();
    return QWidget::eventFilter(watched, e);
}

void line_query_form::showError(const db::DbError& e) { say(e.message(), msgbox::Icon::Critical); }

void line_query_form::Form_Load()
{
    try {
        runner_.clearWorkTable();
    } catch (const db::DbError& e) {
        showError(e);
    }
    bump(member_.source->workTable);
    view_ = {};
    vShowGrid();
    vShowCombinedQueryTotals();
    vResetQueryForm();
    documents::vSetupSegmentColumns(DBGrid1, member_.source->grid);
}

bool line_query_form::event(QEvent* e)
{
    // A box this window showed gives the activation back when it closes:
    // that is no return of the user and must not undo what was just chosen.
    if (e->type() == QEvent::WindowActivate) {
        if (!boxShown_) Form_Activate();
        boxShown_ = false;
    }
    return QWidget::event(e);
}

void line_query_form::say(const QString& text, msgbox::Icon icon)
{
    boxShown_ = true;
    msgbox::info(text, icon);
}

void line_query_form::Form_Activate()
{
    Option1->setChecked(true);
    Option1_Click();
    documents::vSetupSegmentColumns(DBGrid1, member_.source->grid);
    vRefreshPartyPanel();
}

void line_query_form::Option1_Click()
{
    tongjishutxt->setText(QStringLiteral("0"));
    tongjishutxt->setEnabled(false);
    UpDown1->setEnabled(false);
}

void line_query_form::Option2_Click()
{
    tongjishutxt->setEnabled(true);
    UpDown1->setEnabled(true);
    {
        const QSignalBlocker quiet(UpDown1);
        UpDown1->setValue(1);
    }
    tongjishutxt->setText(QStringLiteral("1"));
    tongjishutxt->setFocus();
}

CriterionTexts line_query_form::typedTexts() const
{
    CriterionTexts out;
    for (QWidget* w : criteria_) {
        // As typed: the criterion decides whether blanks count.
        if (auto* c = qobject_cast<QComboBox*>(w)) out << c->currentText();
        else if (auto* d = qobject_cast<QDateEdit*>(w)) out << d->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return out;
}

CriterionTexts line_query_form::printTexts() const
{
    CriterionTexts out;
    for (QWidget* w : criteria_) {
        if (auto* c = qobject_cast<QComboBox*>(w)) out << c->currentText().trimmed();
        else if (auto* d = qobject_cast<QDateEdit*>(w)) out << QLocale::system().toString(d->date(), QLocale::ShortFormat);
    }
    return out;
}

void line_query_form::vShowGrid()
{
    const Condition from = runner_.viewSource(view_);
    QStringList fields, captions;
    for (const auto& c : member_.source->grid) fields << c.field, captions << c.caption;
    model_->setQuery(fields, captions, from.sql, from.values, runner_.viewOrder(view_), panelColumns(*member_.source));
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
    // The panel follows the first row, or empties with the grid.
    vResultGridRowChanged();
}

void line_query_form::vShowCombinedQueryTotals()
{
    try {
        const auto t = runner_.totals(view_);
        MonenyLab->setText(t.moneyText);
        amountlab->setText(t.quantityText);
    } catch (const db::DbError& e) {
        showError(e);
    }
}

void line_query_form::vResetQueryForm()
{
    vClearQueryCriteria();
    panelKeys_ = {};
    for (auto* b : panelBoxes_) b->clear();
    if (receivingBox_) receivingBox_->clear();
}

void line_query_form::vResultGridRowChanged()
{
    const PartyPanel& p = member_.source->panel;
    if (!p.present()) return;
    std::optional<PanelKeys> row;
    const int r = DBGrid1->currentIndex().row();
    if (model_->totalRows() > 0 && r >= 0)
        row = PanelKeys{model_->raw(r, p.workKey).toString(),
                        p.hasReceiving() ? model_->raw(r, p.receivingWork).toString() : QString()};
    else if (model_->totalRows() > 0)
        return; // no current row yet: the panel stays
    panelKeys_ = followRow(panelKeys_, row);
    vRefreshPartyPanel();
}

void line_query_form::vRefreshPartyPanel()
{
    const PartyPanel& p = member_.source->panel;
    if (!p.present()) return;
    QStringList values;
    try {
        values = partyPanelValues(shell::mainDb(), p, panelKeys_.id);
    } catch (const db::DbError& e) {
        showError(e);
        return;
    }
    for (int i = 0; i < panelBoxes_.size(); ++i) panelBoxes_[i]->setText(values.value(i));
    if (receivingBox_) receivingBox_->setText(panelKeys_.receiving);
}

void line_query_form::vRunLineQuery()
{
    // N is checked before anything changes.
    int topN = 0;
    if (Option2->isChecked()) {
        const auto n = parseTopN(tongjishutxt->text());
        if (!n) {
            say(QStringLiteral("请输入要统计的位数！"), msgbox::Icon::Warning);
            tongjishutxt->setFocus();
            return;
        }
        topN = *n;
    }
    const int sort = sortItemIndex(sortcombo->currentText());
    const CriterionTexts texts = typedTexts();
    const QString posting = jizhangtxt->currentText().trimmed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int heads = 0;
    QString failure;
    try {
        heads = runner_.run({member_.criterion, texts, posting});
    } catch (const db::DbError& e) {
        failure = e.message();
    }
    generation_ = bump(member_.source->workTable);
    // A text equal to no item keeps the previous order.
    view_ = {sort >= 0 ? sort : view_.sort, topN};
    vShowGrid();
    vShowCombinedQueryTotals();
    QApplication::restoreOverrideCursor();
    shown_ = false;
    if (!failure.isEmpty()) {
        say(failure, msgbox::Icon::Critical);
        return;
    }
    if (heads == 0) {
        vAgentStopAndPlay(QStringLiteral("decline"));
        say(QStringLiteral("没有查询记录！"));
        return;
    }
    shown_ = model_->totalRows() > 0;
    printedTexts_ = printTexts();
    printedPosting_ = posting;
    printedSort_ = sortcombo->currentText().trimmed();
    const bool companySide = member_.source->layout == Layout::CompanySide;
    QString animation = shown_ || companySide ? QStringLiteral("restpose") : QStringLiteral("decline");
    if (shown_ && !member_.linesAnimation.isEmpty()) animation = member_.linesAnimation;
    if (!shown_ && member_.restposeBeforeDecline) vAgentStopAndPlay(QStringLiteral("restpose"));
    vAgentStopAndPlay(animation);
    if (!shown_)
        say(member_.noLinesMessage.isEmpty() ? QStringLiteral("查询结束！") : member_.noLinesMessage);
    else if (companySide)
        say(QStringLiteral("查询结束！"));
    else
        DBGrid1->setFocus();
}

void line_query_form::vClearQueryCriteria()
{
    // The date pickers always hold a date: 清空 leaves them.
    for (QWidget* w : criteria_)
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString());
}

void line_query_form::vPrintCombinedQuery()
{
    // Only what this window shows, and only while no other window of the
    // kind has refilled the work table since.
    if (!shown_ || generations().value(member_.source->workTable) != generation_) {
        say(QStringLiteral("没有可打印的单！"));
        return;
    }
    try {
        runner_.fillPrintTables(view_, member_.criterion, textsToPrint(), printedPosting_, printedSort_,
                                runner_.totals(view_));
    } catch (const db::DbError& e) {
        showError(e);
        return;
    }
    Report1.setDataFile(module1().gMainDbPath);
    Report1.setReportFileName(report::templateFile(shell::programFolder(), member_.reportTemplate));
    Report1.setWindowState(report::ReportControl::Maximized);
    // Asked from the preview, whose window the box gives the activation back to.
    Report1.setNoPrinterHandler([] { msgbox::info(QStringLiteral("打印机没有安装！"), msgbox::Icon::None); });
    // A template that cannot be read is named in a box over this window.
    if (!Report1.start()) boxShown_ = true;
}

void registerLineQueryWindows()
{
    for (const auto& m : lineQueryMembers())
        shell::registerWindow(m.window, [&m] { return new line_query_form(m); });
}

} // namespace queries
