/*
 * Builds a stock window out of a StockFormMember, which decides its boxes, columns and tables and
 * whether it offers stocktaking and alarms. vComputeStock hands the typed criteria to run_, then
 * grid and totals are read again; printing feeds from the same run_ and the header kept in
 * printed_. With the alarm switched on, baojing follows a run that copied rows. Stocktaking works
 * in a second frame on the member's scratch table and locks the toolbar until it is left. Some
 * boxes exist only for certain members, so their pointers are tested before use.
 */
#include "shell/entry_boxes.h"
#include "platform/db/failure.h"
#include "shell/guarded.h"
#include "shell/keyed_toolbar.h"
#include "stock/stock_window.h"

#include "controls/guids.h"
#include "controls/stockalarm/rudivuzudctrl.h"
#include "documents/document_query_form.h"
#include "documents/segment_grid.h"
#include "documents/segments.h"
#include "documents/txtform_commands.h"
#include "platform/activex/host.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/gridcells.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"
#include "shell/work_progress.h"
#include "stock/form_parts.h"
#include "stock/stock_window_alarm.h"
#include "stock/stock_window_dispatch.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace stock {

namespace {

using F = CellFormat;

// One item per row of a code or party table, in the table's order.
QStringList listOf(const QString& table, const QString& column)
{
    // Table and column go into the SQL as text, since names cannot be bound; the callers pass
    // fixed or member-given names, not typed ones. A failed read gives an empty or shorter list,
    // so the window still opens.
    QStringList out;
    try {
        for (const auto& r : shell::mainDb().rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(column, table)))
            out << r[0].toString().trimmed();
    } catch (const db::DbError&) {
    }
    return out;
}

// The grid: the fourteen stock columns, then the party name and the day.
QList<documents::GridColumn> gridColumns(const StockFormMember& m)
{
    // The constructor takes fields, captions and formats from this list and vSetupSegmentColumns
    // passes it on again, so both see the same columns in the same order. With a party the
    // quantity is shown as text and the party column is added; the day column depends on
    // lastColumn alone.
    QList<documents::GridColumn> cols{{"barcode", QStringLiteral("条码")}, {"m_huohao", QStringLiteral("名称")}};
    cols += documents::segmentGridColumns();
    const bool party = m.side().party;
    cols += QList<documents::GridColumn>{{"price", QStringLiteral("价格"), F::Money},
                                         {"amount1", QStringLiteral("数量"), party ? F::Text : F::Quantity},
                                         {"summoneny", QStringLiteral("小计"), F::Money}};
    if (party) cols << documents::GridColumn{m.side().stamp, m.side().party->column};
    if (!m.lastColumn.isEmpty()) cols << documents::GridColumn{"rkdate", m.lastColumn};
    return cols;
}

} // namespace

stock_form::stock_form(const StockFormMember& member, QWidget* parent)
    : QWidget(parent), m_(member), run_(shell::mainDb(), member)
{
    setObjectName(m_.window);
    setWindowTitle(m_.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* root = new QVBoxLayout(this);
    labhead = new QLabel(m_.head, this);
    labhead->setObjectName("labhead");
    labhead->setAlignment(Qt::AlignCenter);
    root->addWidget(labhead);

    auto* QueryFrm = new QGroupBox(this);
    QueryFrm->setObjectName("QueryFrm");
    buildCriteria(QueryFrm);
    root->addWidget(QueryFrm);

    QList<CellFormat> formats;
    QStringList fields, captions;
    for (const auto& c : gridColumns(m_)) formats << c.format, fields << c.field, captions << c.caption;
    model_ = new db::QueryModel(shell::mainDb(), this);
    model_->setFormatter(shell::cellFormatter(formats));
    // rowid after barcode settles the order of rows with equal barcodes, so they do not change
    // places from one refresh to the next.
    model_->setQuery(fields, captions, m_.side().statistics, {}, QStringLiteral("barcode, rowid"));
    DBGrid1 = shell::makeGridView("DBGrid1", model_, this);
    root->addWidget(DBGrid1, 1);
    // Without a taking member no count frame or second grid is built, hence the tests in
    // vClearStockCriteria and vStartStocktaking.
    if (m_.taking) buildTaking();
    resize(1024, 680);
    Form_Load();
}

void stock_form::buildCriteria(QGroupBox* frame)
{
    auto* grid = new QGridLayout(frame);
    auto& product = shell::productDb();
    QStringList barcodes, names;
    try {
        barcodes = documents::distinctColumnValues(product, "bar", "Barcode", "Barcode");
        names = documents::distinctColumnValues(product, "bar", "Name");
    } catch (const db::DbError&) {
    }
    barcodecom = shell::criterionBox("barcodecom", barcodes, frame);
    shell::readFullWidthDigits(barcodecom);
    Huohaocom = shell::criterionBox("Huohaocom", names, frame);
    chimacom = shell::criterionBox("chimacom", listOf("m_chima", "memo"), frame);
    sehaocom = shell::criterionBox("sehaocom", listOf("m_sehao", "memo"), frame);
    nocom = shell::criterionBox("nocom", listOf("m_type", "memo"), frame);
    int col = 0;
    // add reads col through a reference, so setting col moves the pairs that follow: with col at
    // 2, a call for row 1 puts the label in column 2 and its box in column 3.
    auto add = [&](int row, const QString& label, QWidget* w) {
        grid->addWidget(new QLabel(label, frame), row, col);
        grid->addWidget(w, row, col + 1);
    };
    add(0, QStringLiteral("条码"), barcodecom);
    add(1, QStringLiteral("名称"), Huohaocom);
    col = 2;
    add(0, QStringLiteral("尺码"), chimacom);
    add(1, QStringLiteral("色号"), sehaocom);
    col = 4;
    if (const PartyMaster* p = m_.side().party) {
        Suppliercom = shell::criterionBox("Suppliercom", listOf(p->table, "name"), frame);
        add(0, p->word, Suppliercom);
    }
    // The style box shows only in the company's stock window; the others
    // carry it out of sight, where it stays empty.
    add(2, QStringLiteral("款式"), nocom);
    const bool styleShown = m_.book == Book::Company && m_.source == Source::Stock;
    nocom->setVisible(styleShown);
    // The label was made inside add and no pointer to it was kept, so it is found by its place in
    // the grid; row 2 and col must match the add call above.
    grid->itemAtPosition(2, col)->widget()->setVisible(styleShown);
    col = 6;
    // A window has either the alarm switch with its threshold or the date range, not both; typed
    // and Form_Load test for the set that is missing.
    if (m_.source == Source::Stock) {
        Warningtxt = new QLineEdit(frame);
        Warningtxt->setObjectName("Warningtxt");
        Option1 = new QRadioButton(QStringLiteral("开"), frame);
        Option1->setObjectName("Option1");
        Option2 = new QRadioButton(QStringLiteral("关"), frame);
        Option2->setObjectName("Option2");
        auto* options = new QHBoxLayout;
        options->addWidget(Option1);
        options->addWidget(Option2);
        grid->addWidget(new QLabel(m_.alarmLabel, frame), 0, col);
        grid->addLayout(options, 0, col + 1);
        grid->addWidget(Warningtxt, 1, col + 1);
    } else {
        datecom = new QDateEdit(shell::today(), frame);
        datecom->setObjectName("datecom");
        tocom = new QDateEdit(shell::today(), frame);
        tocom->setObjectName("tocom");
        for (auto* d : {datecom, tocom}) d->setCalendarPopup(true), d->setDisplayFormat("yyyy-MM-dd");
        add(0, QStringLiteral("日期  从："), datecom);
        add(1, QStringLiteral("到："), tocom);
    }
    auto* totals = new QHBoxLayout;
    SumAmountLab = new QLabel(frame);
    SumAmountLab->setObjectName("SumAmountLab");
    SumMonenyLab = new QLabel(frame);
    SumMonenyLab->setObjectName("SumMonenyLab");
    totals->addWidget(new QLabel(QStringLiteral("数量总计:"), frame));
    totals->addWidget(SumAmountLab);
    totals->addWidget(new QLabel(QStringLiteral("金额总计:"), frame));
    totals->addWidget(SumMonenyLab);
    totals->addStretch();
    toolbar = shell::keyedToolbar(QStringLiteral("toolbar"),
                                  {{"ok", "统计", m_.okTip},
                                   {"null", "清空", "清空统计条件"},
                                   {"pandian", "盘点", m_.takingTip},
                                   {"print", "打印", "打印"},
                                   {"exit", "返回", "返回"}},
                                  frame);
    totals->addWidget(toolbar);
    grid->addLayout(totals, 3, 0, 1, 8);
    connect(toolbarButton("ok"), &QAction::triggered, this, [this] {
        vAgentPlay(QStringLiteral("reading"));
        vComputeStock();
    });
    connect(toolbarButton("null"), &QAction::triggered, this, &stock_form::vClearStockCriteria);
    connect(toolbarButton("pandian"), &QAction::triggered, this, &stock_form::vStartStocktaking);
    connect(toolbarButton("print"), &QAction::triggered, this, &stock_form::vPrintStockList);
    connect(toolbarButton("exit"), &QAction::triggered, this, &QWidget::close);
}

void stock_form::buildTaking()
{
    const TakingMember& t = *m_.taking;
    PandianFrm = new QGroupBox(t.caption, this);
    PandianFrm->setObjectName("PandianFrm");
    auto* box = new QVBoxLayout(PandianFrm);
    box->addWidget(new QLabel(QStringLiteral("盘点明细表"), PandianFrm));
    takingModel_ = new db::QueryModel(shell::mainDb(), this);
    takingModel_->setFormatter(shell::cellFormatter({F::Text, F::Text, F::Text, F::Text}));
    takingModel_->setQuery({"barcode", "amount", "l_amount", "memo"},
                           {QStringLiteral("条码"), QStringLiteral("盘点值"), QStringLiteral("理论值"),
                            QStringLiteral("备注")},
                           m_.side().scratch, {}, QStringLiteral("barcode, rowid"));
    DBGrid2 = shell::makeGridView("DBGrid2", takingModel_, PandianFrm);
    box->addWidget(DBGrid2, 1);
    auto* figures = new QHBoxLayout;
    countedLab = new QLabel(PandianFrm);
    countedLab->setObjectName(t.countedLabel);
    lamountlab = new QLabel(PandianFrm);
    lamountlab->setObjectName("lamountlab");
    memoheadlab = new QLabel(QStringLiteral("盘盈:"), PandianFrm);
    memoheadlab->setObjectName("memoheadlab");
    memolab = new QLabel(PandianFrm);
    memolab->setObjectName("memolab");
    figures->addWidget(new QLabel(QStringLiteral("盘点值:"), PandianFrm));
    figures->addWidget(countedLab);
    figures->addWidget(new QLabel(QStringLiteral("理论值:"), PandianFrm));
    figures->addWidget(lamountlab);
    figures->addWidget(memoheadlab);
    figures->addWidget(memolab);
    figures->addStretch();
    auto button = [&](const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, PandianFrm);
        b->setObjectName(name);
        figures->addWidget(b);
        return b;
    };
    connect(button(t.importButton, QStringLiteral("数据导入")), &QPushButton::clicked, this, &stock_form::cmdData_Click);
    connect(button("Command1", QStringLiteral("刷新")), &QPushButton::clicked, this, &stock_form::Command1_Click);
    connect(button("cmdCanc", QStringLiteral("返回")), &QPushButton::clicked, this, &stock_form::cmdCanc_Click);
    box->addLayout(figures);
    layout()->addWidget(PandianFrm);
    PandianFrm->hide();
}

QAction* stock_form::toolbarButton(const QString& key) const { return shell::toolbarKey(toolbar, key); }

void stock_form::setToolbar(int upTo, bool enabled)
{
    // The order matters, as callers give a count and not keys: setToolbar(4, true) switches ok,
    // null, pandian and print and leaves exit as it is, while 5 takes in exit. upTo must not
    // exceed 5.
    const QStringList keys{"ok", "null", "pandian", "print", "exit"};
    for (int i = 0; i < upTo; ++i) toolbarButton(keys[i])->setEnabled(enabled);
}

void stock_form::Form_Load()
{
    vClearStockCriteria();
    // Clearing comes before the refresh and the totals, so grid and labels show the state it left.
    // Further down, Option2 starts the alarm switch at off where the window has one.
    shell::guarded([&] { run_.clear(); });
    model_->refresh();
    vShowStockTotals();
    if (Option2) Option2->setChecked(true);
    vSetupSegmentColumns();
}

bool stock_form::event(QEvent* event)
{
    // Each activation follows the barcode structure; the totals always match the rows.
    if (event->type() == QEvent::WindowActivate) {
        vSetupSegmentColumns();
        vShowStockTotals();
    }
    return QWidget::event(event);
}

void stock_form::vSetupSegmentColumns() { documents::vSetupSegmentColumns(DBGrid1, gridColumns(m_)); }

StockCriteria stock_form::typed() const
{
    // The strings are filled by position: barcode, name, style, colour, size, party. They are all
    // text, so a swap would compile and filter by the wrong box.
    StockCriteria c{barcodecom->currentText(), Huohaocom->currentText(), nocom->currentText(),
                    sehaocom->currentText(),   chimacom->currentText(),
                    Suppliercom ? Suppliercom->currentText() : QString()};
    if (Warningtxt) c.threshold = Warningtxt->text();
    if (datecom) c.from = datecom->date(), c.to = tocom->date();
    return c;
}

void stock_form::vShowStockTotals()
{
    try {
        // The labels are set only after the read has succeeded, so a failure leaves the earlier
        // pair standing without a message, which would otherwise come up at each activation.
        // vPrintStockList later passes the label texts on.
        const StockTotals t = run_.totals();
        SumAmountLab->setText(fmtQty(t.quantity));
        SumMonenyLab->setText(fmtMoney(t.money));
    } catch (const db::DbError&) {
    }
}

void stock_form::vComputeStock()
{
    // One snapshot of the boxes serves both the run and the header, so the printed criteria are
    // those the rows were made with.
    const StockCriteria c = typed();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RunOutcome out = run_.run(c);
    // Refreshed whatever the outcome, so grid and totals show what the run left even when it was
    // refused or failed.
    model_->refresh();
    vShowStockTotals();
    // Each override cursor needs one restore; it is done here, before a message box can open under
    // the wait cursor.
    QApplication::restoreOverrideCursor();
    vAgentStopAndPlay(QStringLiteral("restpose"));
    if (out.status != RunOutcome::Status::Done) {
        msgbox::info(out.message, out.status == RunOutcome::Status::Refused ? msgbox::Icon::Information
                                                                              : msgbox::Icon::Critical);
        return;
    }
    if (m_.enableToolbarAfterRun) setToolbar(4, true);
    // printed_ changes only when the run copied rows; otherwise the earlier header is kept.
    if (out.copied) printed_ = run_.header(c);
    // With the alarm on, the closing message is left out, and baojing runs only on copied rows.
    if (Option1 && Option1->isChecked()) {
        if (out.copied) baojing();
        return;
    }
    msgbox::info(QStringLiteral("统计结束！"), msgbox::Icon::None);
}

void stock_form::baojing()
{
    if (!m_.alarm) return;
    // Made at the first alarm and kept as a hidden child for later runs, so it is destroyed with
    // the window.
    if (!Rudivuzud1) {
        // The registered control; where the registry lacks it (a program
        // folder without the control library) the same control built in.
        Rudivuzud1 = activex::createControl(QString::fromLatin1(controls::kRudivuzudProgId), this);
        if (!Rudivuzud1) Rudivuzud1 = new stockalarm::CRudivuzudCtrl(this);
        Rudivuzud1->setObjectName("Rudivuzud1");
        Rudivuzud1->hide();
    }
    DispatchedAlarm control(*Rudivuzud1);
    shell::WorkProgress progress(QStringLiteral("库存报警"), this);
    AlarmOutcome out;
    try {
        out = AlarmRun(shell::mainDb(), m_).run(control, progress.callback());
    } catch (const db::DbError& e) {
        out.error = db::failureLogged(QStringLiteral("统计出错。"), e);
    }
    progress.finish();
    // An error does not end the method: when rows were alarmed as well, the message comes first
    // and the list opens after it.
    if (!out.error.isEmpty()) msgbox::info(out.error, msgbox::Icon::Warning);
    if (out.alarms == 0) return;
    QWidget* list = shell::openDependentWindow(QStringLiteral("looksafekucuen"));
    if (!list) return;
    if (auto* grid = list->findChild<QTableView*>(QStringLiteral("DBGrid1"))) {
        // An empty firstColumn hides column 0; any other text becomes its heading, so one list
        // window can serve different stock windows.
        if (m_.alarm->firstColumn.isEmpty())
            grid->setColumnHidden(0, true);
        else
            grid->model()->setHeaderData(0, Qt::Horizontal, m_.alarm->firstColumn);
    }
}

void stock_form::vClearStockCriteria()
{
    for (QComboBox* c : {barcodecom, Huohaocom, nocom, sehaocom, chimacom, Suppliercom})
        if (c) c->setEditText(QString());
    if (Warningtxt) Warningtxt->clear();
    // Undoes what vStartStocktaking did to frame and toolbar; otherwise all five keys would stay
    // disabled.
    if (PandianFrm && PandianFrm->isVisible()) {
        PandianFrm->hide();
        setToolbar(5, true);
    }
}

void stock_form::vStartStocktaking()
{
    if (!m_.taking) {
        // The opening-stock query has no stocktaking; it may only remind.
        if (!m_.takingQuestionOnly.isEmpty()) msgbox::ask(m_.takingQuestionOnly);
        return;
    }
    if (!m_.taking->startQuestion.isEmpty() && msgbox::ask(m_.taking->startQuestion)) return;
    // All five keys are off while the count is open, so no new run can be started from the toolbar
    // under it, and the way back leads through cmdCanc_Click.
    setToolbar(5, false);
    PandianFrm->show();
    shell::guarded([&] { Stocktaking(shell::mainDb(), m_).start(); });
    takingModel_->refresh();
}

void stock_form::cmdData_Click()
{
    documents::txtform::vImportCollectorData(m_.taking->importKind, 0, this);
    if (m_.taking->refreshTotalsAfterImport) {
        model_->refresh();
        vShowStockTotals();
    }
}

void stock_form::Command1_Click()
{
    if (!m_.taking) return;
    TakingFigures f;
    // The progress display lives inside the lambda, so it is gone before one of the messages below
    // opens. f is filled through the reference and is read only when the work went through.
    const bool done = shell::guarded([&] {
        shell::WorkProgress progress(QStringLiteral("盘点"), this);
        f = Stocktaking(shell::mainDb(), m_).refresh(progress.callback());
    });
    if (!done) return;
    if (f.replaced) {
        msgbox::info(Stocktaking::replacedMessage(), msgbox::Icon::Warning);
        // What is stored now, without figures that are no longer his.
        for (QLabel* l : {memolab, countedLab, lamountlab}) l->clear();
        takingModel_->refresh();
        return;
    }
    if (!f.filled) return; // no statistics rows, or cancelled: nothing was written
    takingModel_->refresh();
    vShowTakingFigures(f);
}

void stock_form::vShowTakingFigures(const TakingFigures& f)
{
    // Format 'f' with 0 decimals gives whole numbers without an exponent: 1234567 stays 1234567,
    // where the default format would show 1.23457e+06, and 12.6 becomes 13. The heading comes with
    // the figures, so it changes together with the difference.
    countedLab->setText(QString::number(f.counted, 'f', 0));
    lamountlab->setText(QString::number(f.book, 'f', 0));
    memoheadlab->setText(f.heading);
    memolab->setText(QString::number(f.difference, 'f', 0));
}

void stock_form::cmdCanc_Click()
{
    if (!msgbox::ask(QStringLiteral("你确定要返回"))) return;
    // No table is touched here: the frame closes, the keys come back, and the figures go so that
    // the next count does not open with them.
    PandianFrm->hide();
    setToolbar(5, true);
    for (QLabel* l : {memolab, countedLab, lamountlab}) l->clear();
}

void stock_form::vPrintStockList()
{
    bool fed = false;
    // The totals are passed as the labels show them, so paper and screen agree. A failed feed and
    // an empty one both end before the preview, the second with its own message.
    if (!shell::guarded([&] { fed = run_.feedPrint(printed_, SumAmountLab->text(), SumMonenyLab->text()); })) return;
    if (!fed) {
        msgbox::info(QStringLiteral("没有可打印的单！"), msgbox::Icon::None);
        return;
    }
    report::preparePreview(Report1, module1().gMainDbPath, shell::programFolder(), m_.report);
    Report1.start();
}

void registerStockFormWindows()
{
    for (StockFormMemberOf member : stockFormMembers())
        shell::registerWindow(member().window, [member] { return new stock_form(member()); });
}

} // namespace stock
