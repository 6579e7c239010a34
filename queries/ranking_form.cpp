#include "queries/ranking_form.h"

#include "documents/document_query_form.h"
#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "queries/line_query_form.h"
#include "shell/connections.h"
#include "shell/datepicker.h"
#include "shell/gridcells.h"
#include "shell/help.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace queries {

namespace {

const QString kPostingAll = QStringLiteral("全部");

// The work columns the panel reads from the current row (not shown).
QStringList panelColumns(const KindSource& s)
{
    QStringList out;
    if (s.panel.present()) out << s.panel.workKey;
    if (s.panel.hasReceiving()) out << s.panel.receivingWork;
    return out;
}

QString fromBox(const RankingMember& m) { return m.returnDates ? QStringLiteral("backdatecom") : QStringLiteral("datecom"); }
QString toBox(const RankingMember& m) { return m.returnDates ? QStringLiteral("backtocombo") : QStringLiteral("tocom"); }

// The segment criteria of the company returns: label, combo, code table, segment.
struct SegmentCriterion {
    const char* label;
    const char* box;
    const char* table;
    documents::Segment segment;
};
const SegmentCriterion kSegmentCriteria[] = {{"领", "lingcom", "m_ling", documents::Segment::Ling},
                                             {"款式", "typecom", "m_type", documents::Segment::Type},
                                             {"年份", "yearcom", "m_year", documents::Segment::Year},
                                             {"季节", "monthcom", "m_month", documents::Segment::Month}};

} // namespace

ranking_form::ranking_form(const RankingMember& member, QWidget* parent)
    : QWidget(parent), member_(member), runner_(shell::mainDb(), member.source)
{
    setObjectName(member.window);
    setWindowTitle(member.caption);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* root = new QVBoxLayout(this);
    labhead = new QLabel(member.caption, this);
    labhead->setObjectName("labhead");
    root->addWidget(labhead);

    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    // The criteria scroll when the window is too low for all of them.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildCriteria());
    scroll->setFixedWidth(scroll->widget()->sizeHint().width() + 24);
    body->addWidget(scroll);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    QList<CellFormat> formats;
    QStringList fields, captions;
    for (const auto& c : member.source.grid) formats << c.format, fields << c.field, captions << c.caption;
    model_ = new db::QueryModel(shell::mainDb(), this);
    model_->setFormatter(shell::cellFormatter(formats));
    model_->setQuery(fields, captions, member.source.workTable, {}, QStringLiteral("rowid"), panelColumns(member.source));
    DBGrid1 = shell::makeGridView("DBGrid1", model_, this);
    buildPartyPanel(right);
    right->addWidget(DBGrid1, 1);

    auto* totals = new QHBoxLayout;
    MonenyLab = new QLabel(this);
    MonenyLab->setObjectName("MonenyLab");
    amountlab = new QLabel(this);
    amountlab->setObjectName("amountlab");
    totals->addWidget(new QLabel(QStringLiteral("金额总计:"), this));
    totals->addWidget(MonenyLab);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("数量总计:"), this));
    totals->addWidget(amountlab);
    right->addLayout(totals);

    Toolbar2 = new QToolBar(this);
    Toolbar2->setObjectName("Toolbar2");
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<QString, QString> keys[] = {{"sql", QStringLiteral("统计")},
                                                {"null", member.clearCaption},
                                                {"print", QStringLiteral("打印")},
                                                {"exit", QStringLiteral("返回")}};
    for (const auto& [key, caption] : keys) {
        QAction* a = Toolbar2->addAction(caption);
        a->setParent(Toolbar2);
        a->setObjectName(key);
    }
    toolbarButton("null")->setToolTip(member.clearTip);
    connect(toolbarButton("sql"), &QAction::triggered, this, [this] {
        vAgentPlay(QStringLiteral("reading"));
        vRunRanking();
    });
    connect(toolbarButton("null"), &QAction::triggered, this, &ranking_form::vClearQueryCriteria);
    connect(toolbarButton("print"), &QAction::triggered, this, &ranking_form::vPrintCombinedQuery);
    connect(toolbarButton("exit"), &QAction::triggered, this, &QWidget::close);
    root->addWidget(Toolbar2);
    if (member.helpTopic > 0) shell::setHelpTopic(this, member.helpTopic);
    resize(1024, 680);
    Form_Load();
}

QAction* ranking_form::toolbarButton(const QString& key) const
{
    return Toolbar2->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

QStringList ranking_form::list(db::Database& db, const QString& table, const QString& column, ListFill form)
{
    try {
        return listFromTable(db, table, column, form);
    } catch (const db::DbError& e) {
        showError(e);
        return {};
    }
}

QComboBox* ranking_form::addCombo(QFormLayout* form, const QString& label, const QString& name, const QStringList& items)
{
    QComboBox* c = criterionBox(name, items, form->parentWidget());
    auto* l = new QLabel(label, form->parentWidget());
    form->addRow(l, c);
    texts_ << c;
    comboLabels_.insert(name, l);
    return c;
}

void ranking_form::addDateRow(QFormLayout* form, const QString& label, const QString& name)
{
    QWidget* parent = form->parentWidget();
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    QDateEdit* picker = shell::datePicker(name + u'1', parent);
    // The picker writes its day; what is typed into the box stays as typed.
    auto write = [box, picker] { box->setText(picker->date().toString(QStringLiteral("yyyy-MM-dd"))); };
    connect(picker, &QDateEdit::dateChanged, box, write);
    if (picker->calendarWidget()) connect(picker->calendarWidget(), &QCalendarWidget::clicked, box, write);
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(picker);
    form->addRow(label, row);
    texts_ << box;
}

QWidget* ranking_form::buildCriteria()
{
    auto* frmQuery = new QGroupBox(member_.frameCaption ? QStringLiteral("综合查询") : QString());
    frmQuery->setObjectName("frmQuery");
    auto* form = new QFormLayout(frmQuery);
    auto& main = shell::mainDb();
    const auto& kind = *member_.source.kind;
    const ListFill fill = member_.listFill;
    addCombo(form, QStringLiteral("色号"), "sehaocom", list(main, "m_sehao", "memo", fill));
    addCombo(form, QStringLiteral("尺码"), "chimacom", list(main, "m_chima", "memo", fill));
    QStringList barcodes;
    try {
        barcodes = documents::distinctColumnValues(shell::productDb(), "bar", "Barcode", "Barcode");
    } catch (const db::DbError& e) {
        showError(e);
    }
    addCombo(form, QStringLiteral("条码"), "barcodecom", barcodes);
    // Article names come from the product database; empty ones add nothing.
    addCombo(form, QStringLiteral("名称"), "Huohaocom", list(shell::productDb(), "bar", "Name", ListFill::Skipping));
    addCombo(form, member_.numberLabel, "nocom", list(main, kind.headTable, "table1", fill));
    if (!member_.partyLabel.isEmpty()) {
        const QStringList names = list(main, kind.party.table, kind.party.name, fill);
        addCombo(form, member_.partyLabel, "idcom", names);
        if (!member_.party1Label.isEmpty()) addCombo(form, member_.party1Label, "idcom1", names);
    }
    addDateRow(form, member_.dateLabel, fromBox(member_));
    addDateRow(form, member_.toLabel, toBox(member_));

    sortcombo = new QComboBox(frmQuery);
    sortcombo->setObjectName("sortcombo");
    sortcombo->setEditable(true);
    sortcombo->setCompleter(nullptr);
    for (const auto& item : sortItems()) sortcombo->addItem(item.caption);
    form->addRow(QStringLiteral("排序"), sortcombo);
    jizhangtxt = new QComboBox(frmQuery);
    jizhangtxt->setObjectName("jizhangtxt");
    jizhangtxt->setEditable(true);
    jizhangtxt->setCompleter(nullptr);
    jizhangtxt->addItems({kPostingAll, QStringLiteral("已记帐"), QStringLiteral("未记帐")});
    form->addRow(QStringLiteral("是否记帐"), jizhangtxt);
    if (member_.segmentCriteria)
        for (const auto& s : kSegmentCriteria)
            addCombo(form, QString::fromUtf8(s.label), QLatin1String(s.box), list(main, QLatin1String(s.table), "memo", fill));
    form->addRow(buildTopN(frmQuery));
    return frmQuery;
}

QWidget* ranking_form::buildTopN(QWidget* parent)
{
    auto* Frame3 = new QGroupBox(parent);
    Frame3->setObjectName("Frame3");
    auto* row = new QHBoxLayout(Frame3);
    Option1 = new QRadioButton(QStringLiteral("全部"), Frame3);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("前"), Frame3);
    Option2->setObjectName("Option2");
    tongjishutxt = new QLineEdit(Frame3);
    tongjishutxt->setObjectName("tongjishutxt");
    UpDown1 = new QSpinBox(Frame3);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setRange(0, 100000);
    UpDown1->setFixedWidth(22);
    row->addWidget(Option1);
    row->addWidget(Option2);
    row->addWidget(tongjishutxt);
    row->addWidget(UpDown1);
    row->addWidget(new QLabel(QStringLiteral("位"), Frame3));
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int n) { tongjishutxt->setText(QString::number(n)); });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
    return Frame3;
}

void ranking_form::buildPartyPanel(QLayout* into)
{
    const PartyPanel& panel = member_.source.panel;
    if (!panel.present()) return;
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
    for (int i = 0; i < panel.boxes.size(); ++i) panelBoxes_ << addBox(panel.boxes.at(i), panel.labels.value(i));
    if (panel.hasReceiving()) receivingBox_ = addBox(panel.receivingBox, panel.receivingLabel);
    into->addWidget(box);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { vResultGridRowChanged(); });
}

void ranking_form::showError(const db::DbError& e) { say(e.message(), msgbox::Icon::Critical); }

void ranking_form::say(const QString& text, msgbox::Icon icon)
{
    boxShown_ = true;
    msgbox::info(text, icon);
}

void ranking_form::Form_Load()
{
    try {
        runner_.clearWorkTable();
    } catch (const db::DbError& e) {
        showError(e);
    }
    bumpWorkTable(member_.source.workTable);
    vShowGrid();
    vShowCombinedQueryTotals();
    vClearQueryCriteria();
    sortcombo->setCurrentIndex(0);
    jizhangtxt->setCurrentIndex(0);
    Option1->setChecked(true);
    Option1_Click();
    documents::vSetupSegmentColumns(DBGrid1, member_.source.grid);
    vSetupSegmentCriteria();
}

bool ranking_form::event(QEvent* e)
{
    // A box this window showed gives the activation back when it closes:
    // that is no return of the user and must not undo what was just chosen.
    if (e->type() == QEvent::WindowActivate) {
        if (!boxShown_) Form_Activate();
        boxShown_ = false;
    }
    return QWidget::event(e);
}

void ranking_form::Form_Activate()
{
    if (member_.resetTopNOnActivate) {
        Option1->setChecked(true);
        Option1_Click();
    }
    documents::vSetupSegmentColumns(DBGrid1, member_.source.grid);
    vSetupSegmentCriteria();
    vRefreshPartyPanel();
}

void ranking_form::Option1_Click()
{
    tongjishutxt->setText(QStringLiteral("0"));
    tongjishutxt->setEnabled(false);
    UpDown1->setEnabled(false);
}

void ranking_form::Option2_Click()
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

void ranking_form::vSetupSegmentCriteria()
{
    if (!member_.segmentCriteria) return;
    // A criterion of an unused segment goes with its label, for good.
    for (const auto& s : kSegmentCriteria) {
        if (documents::segmentStart(s.segment) != 0) continue;
        if (auto* box = findChild<QComboBox*>(QLatin1String(s.box))) box->hide();
        if (QLabel* l = comboLabels_.value(QLatin1String(s.box))) l->hide();
    }
}

QString ranking_form::text(const QString& name) const
{
    if (auto* c = findChild<QComboBox*>(name)) return c->currentText();
    if (auto* e = findChild<QLineEdit*>(name)) return e->text();
    return {};
}

RankingCriteria ranking_form::criteria() const
{
    RankingCriteria c;
    c.number = text("nocom");
    c.party = text("idcom");
    c.party1 = text("idcom1");
    c.from = text(fromBox(member_));
    c.to = text(toBox(member_));
    c.posting = jizhangtxt->currentText();
    c.colour = text("sehaocom");
    c.size = text("chimacom");
    c.name = text("Huohaocom");
    c.barcode = text("barcodecom");
    c.ling = text("lingcom");
    c.type = text("typecom");
    c.year = text("yearcom");
    c.month = text("monthcom");
    c.sort = sortcombo->currentText();
    return c;
}

void ranking_form::vShowGrid()
{
    const Condition from = runner_.viewSource(view_);
    QStringList fields, captions;
    for (const auto& c : member_.source.grid) fields << c.field, captions << c.caption;
    model_->setQuery(fields, captions, from.sql, from.values, runner_.viewOrder(view_), panelColumns(member_.source));
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
    // The panel follows the first row, or empties with the grid.
    vResultGridRowChanged();
}

void ranking_form::vShowCombinedQueryTotals()
{
    try {
        const auto t = runner_.totals(view_);
        MonenyLab->setText(t.moneyText);
        amountlab->setText(t.quantityText);
    } catch (const db::DbError& e) {
        showError(e);
    }
}

void ranking_form::vResultGridRowChanged()
{
    const PartyPanel& p = member_.source.panel;
    if (!p.present()) return;
    std::optional<PanelKeys> row;
    const int r = DBGrid1->currentIndex().row();
    if (model_->totalRows() > 0 && r >= 0) {
        QString id = model_->raw(r, p.workKey).toString();
        try {
            if (member_.panelThroughHead) id = headPartyId(shell::mainDb(), member_.source, id);
        } catch (const db::DbError& e) {
            showError(e);
        }
        row = PanelKeys{id, p.hasReceiving() ? model_->raw(r, p.receivingWork).toString() : QString()};
    } else if (model_->totalRows() > 0) {
        return; // no current row yet: the panel stays
    }
    panelKeys_ = followRow(panelKeys_, row);
    vRefreshPartyPanel();
}

void ranking_form::vRefreshPartyPanel()
{
    const PartyPanel& p = member_.source.panel;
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

void ranking_form::vRunRanking()
{
    const RankingCriteria c = criteria();
    std::optional<QString> topN;
    if (Option2->isChecked()) topN = tongjishutxt->text();
    RankingOutcome out;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        out = runRanking(shell::mainDb(), runner_, member_, c, topN, sort_);
    } catch (const db::DbError& e) {
        // The run was rolled back: the grid still shows what the table holds.
        QApplication::restoreOverrideCursor();
        vAgentStopAndPlay(QStringLiteral("decline"));
        showError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    const RankingEndSignal end = endSignal(member_, out.end);
    if (out.end == RankingEnd::BadTopN) {
        say(end.message, msgbox::Icon::Warning);
        tongjishutxt->setFocus();
        return;
    }
    generation_ = bumpWorkTable(member_.source.workTable);
    sort_ = out.sort;
    view_ = out.view;
    vShowGrid();
    vShowCombinedQueryTotals();
    shown_ = out.end == RankingEnd::Rows;
    if (out.end != RankingEnd::NoHead) last_run_criteria = lastRunCriteria(member_, c);
    for (const QString& a : end.animations) vAgentStopAndPlay(a);
    if (!end.message.isEmpty()) say(end.message);
    if (end.focusGrid) DBGrid1->setFocus();
}

void ranking_form::vClearQueryCriteria()
{
    for (QWidget* w : texts_) {
        if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(QString());
        else if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    }
}

void ranking_form::vPrintCombinedQuery()
{
    // Only what this window shows, and only while no other window of the
    // kind has refilled the work table since.
    if (!shown_ || workTableGeneration(member_.source.workTable) != generation_) {
        say(QStringLiteral("没有可打印的单！"));
        return;
    }
    try {
        runner_.fillPrintTables(view_, last_run_criteria, runner_.totals(view_));
    } catch (const db::DbError& e) {
        showError(e);
        return;
    }
    Report1.setDataFile(module1().gMainDbPath);
    Report1.setReportFileName(report::templateFile(shell::programFolder(), member_.reportTemplate));
    Report1.setWindowState(report::ReportControl::Maximized);
    Report1.setNoPrinterHandler([] { msgbox::info(QStringLiteral("打印机没有安装！"), msgbox::Icon::None); });
    // A template that cannot be read is named in a box over this window.
    if (!Report1.start()) boxShown_ = true;
}

void registerRankingWindows()
{
    for (const auto& m : rankingMembers())
        shell::registerWindow(m.window, [&m] { return new ranking_form(m); });
}

} // namespace queries
