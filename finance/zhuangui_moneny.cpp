/*
 * Lets the user pick a stored run, narrow it by barcodes and a first-N count, and see or print the
 * rows. The constructor builds the widgets and then calls Form_Load, which fills the lists. A
 * query goes from the typed number through service_ to a ProfitSelection; showSelection() stores
 * it in shown_ and gives the same selection to the grid and the totals. Printing uses shown_ and
 * header_ as the last query left them, so later changes to the criteria do not reach the report.
 */
#include "finance/zhuangui_moneny.h"

#include "finance/form_controls.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/barcode_list.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace finance {

namespace {

// No run has the key -1: the grid starts empty.
const ProfitSelection kNoRows{QStringLiteral("zhuangui_moneny WHERE no1 = ?"), {QStringLiteral("-1")}};

} // namespace

zhuangui_moneny::zhuangui_moneny(QWidget* parent) : QWidget(parent), service_(shell::mainDb())
{
    setObjectName(QStringLiteral("zhuangui_moneny"));
    setWindowTitle(QStringLiteral("专柜销售利润查询"));
    // The window deletes itself on close, so it has to be created with new and no pointer to it
    // may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* panel = named(new QGroupBox(this), "frmQuery");
    buildCriteria(panel);
    auto* right = new QVBoxLayout;
    right->addWidget(named(new QLabel(QStringLiteral("专柜销售利润查询"), this), "labhead"));
    rows_ = new db::QueryModel(shell::mainDb(), this);
    // Formats and columns must come from the same profitColumns(false) set that showSelection()
    // uses.
    rows_->setFormatter(shell::cellFormatter(profitColumns(false).formats));
    DBGrid1 = shell::makeGridView("DBGrid1", rows_, this);
    right->addWidget(DBGrid1);
    auto* frame = new QGroupBox(this);
    totals_ = makeProfitTotalLabels(frame);
    right->addWidget(frame);
    auto* main = new QHBoxLayout(this);
    main->addWidget(panel, 1);
    main->addLayout(right, 3);
    // Comes last because it writes to the widgets, rows_ and totals_ made above.
    Form_Load();
}

void zhuangui_moneny::buildCriteria(QWidget* panel)
{
    auto* form = new QFormLayout(panel);
    table1com = shell::criterionBox("table1com", panel);
    form->addRow(QStringLiteral("统计单号"), table1com);
    NameLab = named(new QLabel(panel), "NameLab");
    datelab = named(new QLabel(panel), "datelab");
    form->addRow(QStringLiteral("专柜"), NameLab);
    form->addRow(QStringLiteral("日期"), datelab);
    barcodecom = shell::criterionBox("barcodecom", panel);
    shell::readFullWidthDigits(barcodecom);
    form->addRow(QStringLiteral("选择条码"), barcodecom);
    cmdNext = named(new QPushButton(QStringLiteral(">"), panel), "cmdNext");
    cmdNext->setToolTip(QStringLiteral("添加需要查询的条码"));
    cmdPre = named(new QPushButton(QStringLiteral("<"), panel), "cmdPre");
    cmdPre->setToolTip(QStringLiteral("删除不需要要查询的条码"));
    auto* moves = new QHBoxLayout;
    moves->addWidget(cmdNext);
    moves->addWidget(cmdPre);
    form->addRow(moves);
    List1 = new shell::BarcodeList(barcodecom, panel);
    form->addRow(List1);
    sortcombo = named(new QComboBox(panel), "sortcombo");
    form->addRow(QStringLiteral("排序"), sortcombo);
    // Both radio buttons have the panel as parent, so Qt keeps just one of them checked.
    Option1 = named(new QRadioButton(QStringLiteral("全部"), panel), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("前"), panel), "Option2");
    tongjishutxt = named(new QLineEdit(panel), "tongjishutxt");
    UpDown1 = named(new QSpinBox(panel), "UpDown1");
    UpDown1->setRange(1, 9999);
    auto* first = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, tongjishutxt, new QLabel(QStringLiteral("位"), panel), UpDown1})
        first->addWidget(w);
    form->addRow(first);
    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"),
                                   {{"sql", "查询"}, {"null", "清空"}, {"print", "打印"}, {"exit", "返回"}}, panel);
    form->addRow(Toolbar2);

    // activated fires on a choice by the user, not on setEditText, so resetting the form starts no
    // lookup.
    connect(table1com, &QComboBox::activated, this, &zhuangui_moneny::table1com_Click);
    connect(cmdNext, &QPushButton::clicked, this, &zhuangui_moneny::cmdNext_Click);
    connect(cmdPre, &QPushButton::clicked, this, &zhuangui_moneny::cmdPre_Click);
    // clicked is not sent for setChecked in code, so Form_Activate sets the count fields itself.
    connect(Option1, &QRadioButton::clicked, this, &zhuangui_moneny::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &zhuangui_moneny::Option2_Click);
    // One way only: the query reads the text field, and a number typed there does not move the
    // spin box.
    connect(UpDown1, &QSpinBox::valueChanged, this, [this](int n) { tongjishutxt->setText(QString::number(n)); });
    connect(toolbarButton(QStringLiteral("sql")), &QAction::triggered, this, &zhuangui_moneny::vQueryProfit);
    connect(toolbarButton(QStringLiteral("null")), &QAction::triggered, this, &zhuangui_moneny::vClearQueryCriteria);
    connect(toolbarButton(QStringLiteral("print")), &QAction::triggered, this, &zhuangui_moneny::vPrintProfitReport);
    connect(toolbarButton(QStringLiteral("exit")), &QAction::triggered, this, &QWidget::close);
}

QAction* zhuangui_moneny::toolbarButton(const QString& key) const { return shell::toolbarKey(Toolbar2, key); }

void zhuangui_moneny::Form_Load()
{
    try {
        // Done first so the grid has its columns and captions even before a query.
        showSelection(kNoRows);
        for (const auto& r : shell::productDb().rows(QStringLiteral("SELECT barcode FROM bar ORDER BY barcode ASC")))
            barcodecom->addItem(r.at(0).toString());
        // After the barcodes are added, since the first item put into an empty combo box becomes
        // its text.
        vResetQueryForm();
        table1com->addItems(service_.runNumbers());
        // Cleared again for the same reason: addItems has just made the first run number current.
        table1com->setEditText(QString());
    } catch (const db::DbError& e) {
        db::showFailure(db::kQueryFailed, e, msgbox::Icon::Warning);
    }
    // Outside the try, so the window still gets its sort entries, start state and size when the
    // database fails.
    sortcombo->addItems({QStringLiteral("价格升序↑"), QStringLiteral("价格降序↓"), QStringLiteral("数量升序↑"),
                         QStringLiteral("数量降序↓"), QStringLiteral("金额升序↑"), QStringLiteral("金额降序↓"),
                         QStringLiteral("条码升序↑"), QStringLiteral("条码降序↓"), QStringLiteral("日期升序↑"),
                         QStringLiteral("日期降序↓")});
    sortcombo->setCurrentIndex(0);
    Form_Activate();
    resize(900, 600);
}

// Coming back from another window chooses 全部 again; coming back from a
// box this window showed does not, so a refused count stays to be mended.
bool zhuangui_moneny::event(QEvent* e)
{
    // Noted when focus is lost, because the box is gone again by the time the window is activated.
    // For a refused count: box opens, flag true, box closes, Form_Activate skipped, flag false.
    if (e->type() == QEvent::WindowDeactivate) boxWasUp_ = QApplication::activeModalWidget() != nullptr;
    if (e->type() == QEvent::WindowActivate) {
        if (!boxWasUp_) Form_Activate();
        boxWasUp_ = false;
    }
    return QWidget::event(e);
}

void zhuangui_moneny::Form_Activate()
{
    Option1->setChecked(true);
    UpDown1->setEnabled(false);
    tongjishutxt->setText(QStringLiteral("0"));
    tongjishutxt->setEnabled(false);
}

void zhuangui_moneny::Option1_Click()
{
    tongjishutxt->setText(QStringLiteral("0"));
    tongjishutxt->setEnabled(false);
    UpDown1->setEnabled(false);
}

void zhuangui_moneny::Option2_Click()
{
    // Enabled before setFocus, as Qt gives no focus to a disabled widget.
    tongjishutxt->setEnabled(true);
    tongjishutxt->setText(QStringLiteral("1"));
    tongjishutxt->setFocus();
    UpDown1->setEnabled(true);
}

void zhuangui_moneny::showRun(const StoredRun& run)
{
    // A blank counter or date leaves the text that was there.
    if (!run.counter.trimmed().isEmpty()) NameLab->setText(run.counter);
    if (!run.date.trimmed().isEmpty()) datelab->setText(run.date);
}

void zhuangui_moneny::table1com_Click()
{
    const QString t = table1com->currentText().trimmed();
    if (t.isEmpty()) {
        msgbox::info(QStringLiteral("请选择统计单号！"), msgbox::Icon::None);
        return;
    }
    try {
        const auto runs = service_.runsNumbered(t);
        if (runs.empty()) {
            msgbox::info(QStringLiteral("没有该单号！"), msgbox::Icon::None);
            return;
        }
        // Shows the counter and date only; the grid waits for vQueryProfit. When several runs
        // share the number, the first one supplies the labels.
        showRun(runs.front());
    } catch (const db::DbError& e) {
        db::showFailure(db::kQueryFailed, e, msgbox::Icon::Warning);
    }
}

void zhuangui_moneny::cmdNext_Click() { List1->vAddBarcodeToList(); }

void zhuangui_moneny::cmdPre_Click() { List1->vRemoveBarcodeFromList(); }

void zhuangui_moneny::vResetQueryForm()
{
    barcodecom->setEditText(QString());
    table1com->setEditText(QString());
    NameLab->clear();
    datelab->clear();
}

void zhuangui_moneny::vClearQueryCriteria()
{
    // Clears the criteria but not the grid, shown_ or header_, so the last query can still be
    // printed.
    vResetQueryForm();
    List1->clear();
}

void zhuangui_moneny::showSelection(const ProfitSelection& s)
{
    const ProfitColumns c = profitColumns(false);
    shown_ = s;
    rows_->setQuery(c.columns, c.captions, s.from, s.args, QStringLiteral("rowid"));
    vShowProfitTotals(service_, shown_, totals_);
}

void zhuangui_moneny::vQueryProfit()
{
    const QString t = table1com->currentText().trimmed();
    if (t.isEmpty()) {
        msgbox::info(QStringLiteral("请选择统计单号！"), msgbox::Icon::None);
        return;
    }
    try {
        const auto runs = service_.runsNumbered(t);
        if (runs.empty()) {
            msgbox::info(QStringLiteral("没有查询记录！"), msgbox::Icon::None);
            // The grid keeps the former selection, so the totals are worked out for that one
            // again.
            vShowProfitTotals(service_, shown_, totals_);
            return;
        }
        // "前" needs a count of at least 1 before anything changes.
        int first = 0;
        if (Option2->isChecked()) {
            // Decimals are cut off: "2.7" asks for 2 rows, "0.5" becomes 0 and is refused.
            const double n = std::floor(numVal(tongjishutxt->text()));
            if (n < 1) {
                msgbox::info(QStringLiteral("请输入要统计的位数！"), msgbox::Icon::Warning);
                tongjishutxt->setFocus();
                return;
            }
            // The cap keeps the value within int; converting a double beyond that range would be
            // undefined.
            first = int(std::min(n, 1e9));
        }
        showRun(runs.front());
        showSelection(ProfitService::selection(runs, List1->barcodes(), first));
        // Must follow showRun(), since the date and counter are read back from the labels.
        header_ = {t, datelab->text().trimmed(), NameLab->text().trimmed(), barcodecom->currentText().trimmed(),
                   sortcombo->currentText().trimmed()};
        if (rows_->totalRows() > 0) DBGrid1->setFocus();
    } catch (const db::DbError& e) {
        db::showFailure(db::kQueryFailed, e, msgbox::Icon::Warning);
    }
}

void zhuangui_moneny::vPrintProfitReport()
{
    if (rows_->totalRows() == 0) {
        msgbox::info(QStringLiteral("没有可打印的单！"), msgbox::Icon::None);
        return;
    }
    try {
        // Fills the print tables before the report starts, because the report reads its data from
        // the database file.
        service_.fillPrint(shown_, header_);
    } catch (const db::DbError& e) {
        // Never print what another print left in the shared tables.
        db::showFailure(QStringLiteral("打印数据准备失败，没有打印。"), e, msgbox::Icon::Warning);
        return;
    }
    Report1.setDataFile(module1().gMainDbPath);
    Report1.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("tongji.rpt")));
    Report1.setWindowState(report::ReportControl::Maximized);
    Report1.start();
}

} // namespace finance
