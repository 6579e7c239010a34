#include "queries/query_result_form.h"

#include "documents/document_query_form.h"
#include "documents/segment_grid.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>

namespace queries {

namespace {

// The work columns the panel reads from the current row (not shown).
QStringList panelColumns(const KindSource& s)
{
    QStringList out;
    if (s.panel.present()) out << s.panel.workKey;
    if (s.panel.hasReceiving()) out << s.panel.receivingWork;
    return out;
}

// An editable box of fixed items whose typed text is taken as typed.
// A box the user types into or chooses from, as wide as its widest item
// shows in the edit line: two pixels in from either side and a pixel for
// the cursor, which the combo box's own width leaves out.
class TypedBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize sizeHint() const override { return QComboBox::sizeHint() + QSize(2 * 2 + 1, 0); }
};

QComboBox* typedBox(const char* name, const QStringList& items, QWidget* parent)
{
    auto* c = new TypedBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    shell::keepTyped(c)->addItems(items);
    return c;
}

} // namespace

query_result_form::query_result_form(const ResultSetup& setup, QWidget* parent)
    : QWidget(parent), source_(setup.source), runner_(shell::mainDb(), setup.source, setup.money),
      reportTemplate_(setup.reportTemplate), resetTopNOnActivate_(setup.resetTopNOnActivate),
      panelIdLabel_(setup.panelIdLabel)
{
    setObjectName(setup.window);
    setWindowTitle(setup.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    labhead = new QLabel(setup.caption, this);
    labhead->setObjectName("labhead");
}

void query_result_form::buildGrid()
{
    QList<CellFormat> formats;
    QStringList fields, captions;
    for (const auto& c : source_.grid) formats << c.format, fields << c.field, captions << c.caption;
    model_ = new db::QueryModel(shell::mainDb(), this);
    model_->setFormatter(shell::cellFormatter(formats));
    model_->setQuery(fields, captions, source_.workTable, {}, QStringLiteral("rowid"), panelColumns(source_));
    DBGrid1 = shell::makeGridView("DBGrid1", model_, this);
}

QWidget* query_result_form::buildPartyPanel()
{
    const PartyPanel& panel = source_.panel;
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
    for (int i = 0; i < panel.boxes.size(); ++i)
        panelBoxes_ << addBox(panel.boxes.at(i), i == 0 && !panelIdLabel_.isEmpty() ? panelIdLabel_ : panel.labels.value(i));
    if (panel.hasReceiving()) receivingBox_ = addBox(panel.receivingBox, panel.receivingLabel);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { vResultGridRowChanged(); });
    return box;
}

QWidget* query_result_form::buildTotals()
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

void query_result_form::buildToolbar(const QString& runCaption, const QString& clearCaption, const QString& clearTip)
{
    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"),
                                   {{"sql", runCaption},
                                    {"null", clearCaption, clearTip},
                                    {"print", QStringLiteral("打印")},
                                    {"exit", QStringLiteral("返回")}},
                                   this);
    connect(toolbarButton("sql"), &QAction::triggered, this, [this] {
        vAgentPlay(QStringLiteral("reading"));
        runQuery();
    });
    connect(toolbarButton("null"), &QAction::triggered, this, &query_result_form::vClearQueryCriteria);
    connect(toolbarButton("print"), &QAction::triggered, this, &query_result_form::vPrintCombinedQuery);
    connect(toolbarButton("exit"), &QAction::triggered, this, &QWidget::close);
}

QAction* query_result_form::toolbarButton(const QString& key) const { return shell::toolbarKey(Toolbar2, key); }

namespace {
// The count's arrows: the count shows in the box before them, so the spin
// box draws no number of its own (a cut sliver of it showed beside them).
class CountArrows : public QSpinBox {
public:
    explicit CountArrows(QWidget* parent) : QSpinBox(parent) { lineEdit()->hide(); }
};
} // namespace

QList<QWidget*> query_result_form::buildTopN(QWidget* parent)
{
    Option1 = new QRadioButton(QStringLiteral("全部"), parent);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("前"), parent);
    Option2->setObjectName("Option2");
    tongjishutxt = new QLineEdit(parent);
    tongjishutxt->setObjectName("tongjishutxt");
    // A count of up to six digits: the box leaves the rest of the row to the grid beside the criteria.
    tongjishutxt->setMaximumWidth(tongjishutxt->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 2 * 2 + 1 + 4);
    UpDown1 = new CountArrows(parent);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setRange(0, 100000);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->setFixedWidth(22);
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int n) { tongjishutxt->setText(QString::number(n)); });
    connect(Option1, &QRadioButton::toggled, this, [this](bool on) { if (on) Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this](bool on) { if (on) Option2_Click(); });
    return {Option1, Option2, tongjishutxt, UpDown1, new QLabel(QStringLiteral("位"), parent)};
}

void query_result_form::buildSortAndPosting(QWidget* parent)
{
    QStringList orders;
    for (const auto& item : sortItems()) orders << item.caption;
    sortcombo = typedBox("sortcombo", orders, parent);
    jizhangtxt = typedBox("jizhangtxt", {QStringLiteral("全部"), QStringLiteral("已记帐"), QStringLiteral("未记帐")}, parent);
}

QStringList query_result_form::listOf(db::Database& db, const QString& table, const QString& field, const QString& order)
{
    // Each distinct trimmed value once, in the given order.
    try {
        return documents::distinctColumnValues(db, table, field, order);
    } catch (const db::DbError& e) {
        showError(e);
        return {};
    }
}

void query_result_form::say(const QString& text, msgbox::Icon icon)
{
    boxShown_ = true;
    msgbox::info(text, icon);
}

void query_result_form::showError(const db::DbError& e)
{
    boxShown_ = true;
    db::showFailure(db::kQueryFailed, e);
}

bool query_result_form::event(QEvent* e)
{
    // A box this window showed gives the activation back when it closes:
    // that is no return of the user and must not undo what was just chosen.
    if (e->type() == QEvent::WindowActivate) {
        if (!boxShown_) Form_Activate();
        boxShown_ = false;
    }
    return QWidget::event(e);
}

void query_result_form::Form_Activate()
{
    if (resetTopNOnActivate_) {
        Option1->setChecked(true);
        Option1_Click();
    }
    documents::vSetupSegmentColumns(DBGrid1, source_.grid);
    vRefreshPartyPanel();
}

void query_result_form::Option1_Click()
{
    tongjishutxt->setText(QStringLiteral("0"));
    tongjishutxt->setEnabled(false);
    UpDown1->setEnabled(false);
}

void query_result_form::Option2_Click()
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

void query_result_form::showEmptyWorkTable()
{
    try {
        runner_.clearWorkTable();
    } catch (const db::DbError& e) {
        showError(e);
    }
    bumpWorkTable(source_.workTable);
    vShowGrid();
    vShowCombinedQueryTotals();
}

void query_result_form::showRun(const View& view)
{
    generation_ = bumpWorkTable(source_.workTable);
    view_ = runner_.fixed(view);
    vShowGrid();
    vShowCombinedQueryTotals();
}

void query_result_form::vShowGrid()
{
    const Condition from = runner_.viewSource(view_);
    QStringList fields, captions;
    for (const auto& c : source_.grid) fields << c.field, captions << c.caption;
    model_->setQuery(fields, captions, from.sql, from.values, runner_.viewOrder(view_), panelColumns(source_),
                     QStringLiteral("row_"));
    // The first row's rule is the query's, not that of a move onto a row.
    showingQuery_ = true;
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, 0));
    showingQuery_ = false;
    // The panel follows the first row, or empties with the grid.
    followFirstRow();
}

void query_result_form::vShowCombinedQueryTotals()
{
    try {
        const auto t = runner_.totals(view_);
        MonenyLab->setText(t.moneyText);
        amountlab->setText(t.quantityText);
    } catch (const db::DbError& e) {
        showError(e);
    }
}

QString query_result_form::panelPartyId(const QString& key)
{
    if (!source_.panel.throughHead) return key;
    try {
        return headPartyId(shell::mainDb(), source_, key);
    } catch (const db::DbError& e) {
        showError(e);
        return key;
    }
}

// The current row's panel keys; nothing when the grid is empty. False when
// the grid has rows but no current one yet (the panel then stays).
bool query_result_form::currentRowKeys(std::optional<PanelKeys>& row)
{
    const PartyPanel& p = source_.panel;
    const int r = DBGrid1->currentIndex().row();
    row.reset();
    if (model_->totalRows() > 0 && r >= 0)
        row = PanelKeys{panelPartyId(model_->raw(r, p.workKey).toString()),
                        p.hasReceiving() ? model_->raw(r, p.receivingWork).toString() : QString()};
    else if (model_->totalRows() > 0)
        return false;
    return true;
}

void query_result_form::vResultGridRowChanged()
{
    std::optional<PanelKeys> row;
    if (showingQuery_ || !source_.panel.present() || !currentRowKeys(row)) return;
    panelKeys_ = followRow(panelKeys_, row);
    vRefreshPartyPanel();
}

void query_result_form::followFirstRow()
{
    std::optional<PanelKeys> row;
    if (!source_.panel.present() || !currentRowKeys(row)) return;
    panelKeys_ = followQuery(panelKeys_, row);
    vRefreshPartyPanel();
}

void query_result_form::vRefreshPartyPanel()
{
    const PartyPanel& p = source_.panel;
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

void query_result_form::clearPartyPanel()
{
    panelKeys_ = {};
    for (auto* b : panelBoxes_) b->clear();
    if (receivingBox_) receivingBox_->clear();
}

void query_result_form::vPrintCombinedQuery()
{
    // Only what this window shows, and only while no other window of the
    // kind has refilled the work table since.
    if (!shown_ || workTableGeneration(source_.workTable) != generation_) {
        say(QStringLiteral("没有可打印的单！"));
        return;
    }
    try {
        fillPrintTables();
    } catch (const db::DbError& e) {
        showError(e);
        return;
    }
    // Asked from the preview, whose window the box gives the activation back to.
    report::preparePreview(Report1, module1().gMainDbPath, shell::programFolder(), reportTemplate_);
    // A template that cannot be read is named in a box over this window.
    if (!Report1.start()) boxShown_ = true;
}

} // namespace queries
