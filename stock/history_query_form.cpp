/*
 * Runs a barcode trace and shows its two result tables, in one of two modes fixed at construction.
 * The constructor builds the mode's criteria, the toolbar and two grids, then empties the shared
 * trace tables. A query passes the criteria to traceBarcodes or traceSegments, which refill the
 * tables, and showResults points both models at them. Printing works from the same tables, so it
 * gives the last trace run, whichever window ran it. Widgets of the other mode stay null, so the
 * methods branch on mode_ or on Frame2 before touching them.
 */
#include "stock/history_query_form.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/barcode_list.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/gridcells.h"
#include "shell/guarded.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "stock/barcode_history.h"
#include "stock/form_parts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace stock {

namespace {

// vFillListFromTable: the distinct trimmed values of a column in the order
// read. The plain variant lets an empty value hold a place that the next
// new value takes; the other skips empty values. A table that cannot be
// read leaves the list as far as it got.
void fillList(QComboBox* box, db::Database& db, const QString& table, const QString& column, bool skipEmpty)
{
    try {
        for (const auto& r : db.rows(QStringLiteral("SELECT %1 FROM %2").arg(column, table))) {
            const QString v = r.at(0).toString().trimmed();
            // MatchFixedString alone ignores case; with the second flag A1 and a1 stay two
            // choices.
            if ((skipEmpty && v.isEmpty()) || box->findText(v, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0)
                continue;
            // In the plain variant the values '', A, '', B come out as A, B: each empty item is
            // overwritten by the next new value. One left at the end stays.
            if (box->count() > 0 && box->itemText(box->count() - 1).isEmpty())
                box->setItemText(box->count() - 1, v);
            else
                box->addItem(v);
        }
    } catch (const db::DbError&) {
    }
    // The first item added to an empty box becomes current, so selection and text are reset to
    // leave the criterion unset.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// Holds the wait cursor for a scope. Qt keeps override cursors on a stack, so each set needs its
// restore; the destructor gives it on early returns and exceptions too.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

history_query_form::history_query_form(Mode mode, QWidget* parent) : QWidget(parent), mode_(mode)
{
    const bool list = mode == Mode::BarcodeList;
    setWindowTitle(list ? QStringLiteral("历史记录按多条码跟踪查询") : QStringLiteral("历史记录跟踪查询 "));
    auto* root = new QVBoxLayout(this);
    auto* Frame1 = named(new QGroupBox(this), "Frame1");
    root->addWidget(Frame1);
    auto* outer = new QVBoxLayout(Frame1);
    auto* Frame4 = named(new QGroupBox(Frame1), "Frame4");
    auto* title = new QHBoxLayout(Frame4);
    labhead = named(new QLabel(list ? QStringLiteral("历史记录按多条码跟踪查询 ") : QStringLiteral("历史记录跟踪查询 "),
                               Frame4),
                    "labhead");
    title->addWidget(labhead, 0, Qt::AlignCenter);
    outer->addWidget(Frame4);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    auto* frmQuery = named(new QGroupBox(list ? QStringLiteral("查询") : QStringLiteral("综合查询"), Frame1), "frmQuery");
    auto* criteria = new QVBoxLayout(frmQuery);
    if (list)
        buildListCriteria(frmQuery);
    else
        buildSegmentCriteria(frmQuery);

    // The toolbar has to exist before the connections below, since key() looks its actions up in
    // Toolbar2.
    Toolbar2 = shell::keyedToolbar(
        QStringLiteral("Toolbar2"),
        {{"sql", "查询", "查询"}, {"null", "清空", "清空查询条件"}, {"print", "打印", "打印"}, {"exit", "返回", "返回"}},
        frmQuery);
    criteria->addStretch();
    criteria->addWidget(Toolbar2);
    body->addWidget(frmQuery);

    auto* grids = new QVBoxLayout;
    totals_ = new db::QueryModel(shell::mainDb(), this);
    parties_ = new db::QueryModel(shell::mainDb(), this);
    // The list mode puts a text format in front for its barcode column; the quantities then cover
    // the seven figures both modes show.
    const QList<CellFormat> q(8, CellFormat::Quantity);
    totals_->setFormatter(shell::cellFormatter(list ? QList<CellFormat>{CellFormat::Text} + q : q));
    parties_->setFormatter(shell::cellFormatter(list ? QList<CellFormat>{CellFormat::Text, CellFormat::Text,
                                                                         CellFormat::Quantity, CellFormat::Quantity}
                                                     : QList<CellFormat>{CellFormat::Text, CellFormat::Quantity,
                                                                         CellFormat::Quantity}));
    DBGrid1 = shell::makeGridView("DBGrid1", totals_, Frame1);
    detail = shell::makeGridView("detail", parties_, Frame1);
    grids->addWidget(DBGrid1, 1);
    grids->addWidget(detail, 1);
    body->addLayout(grids, 1);

    connect(key("sql"), &QAction::triggered, this, [this] {
        // Frame2 exists only in the list mode, hence the null test. A new query withdraws an open
        // print choice.
        if (Frame2) Frame2->hide();
        vTraceArticleHistory();
    });
    connect(key("null"), &QAction::triggered, this, &history_query_form::vClearQueryCriteria);
    // In the list mode the key only opens the choice between two templates; the segment mode has
    // one and prints at once.
    connect(key("print"), &QAction::triggered, this, [this] {
        if (Frame2)
            Frame2->show();
        else
            printTemplate(QStringLiteral("history3.rpt"));
    });
    connect(key("exit"), &QAction::triggered, this, &QWidget::close);
    resize(1000, 640);

    // Opening empties both trace tables, whichever window showed them; a
    // set whose tables cannot be read opens the window empty, once said.
    if (shell::guarded([&] { clearTraceTables(shell::mainDb()); })) showResults();
}

// Fills the criteria frame for the list mode and sets barcodecom, List1 and Frame2. The frame must
// already carry its QVBoxLayout, which the constructor sets before the call; the cast would give
// null otherwise.
void history_query_form::buildListCriteria(QGroupBox* frame)
{
    auto* rows = qobject_cast<QVBoxLayout*>(frame->layout());
    const BarcodePicker picker = addBarcodePicker(frame, rows);
    barcodecom = picker.barcodecom;
    List1 = picker.List1;
    fillList(barcodecom, shell::productDb(), QStringLiteral("bar"), QStringLiteral("Barcode"), true);

    // The print choice sits above the toolbar while the user chooses.
    Frame2 = named(new QGroupBox(frame), "Frame2");
    auto* choice = new QHBoxLayout(Frame2);
    auto* detailprint = named(new QPushButton(QStringLiteral("明细"), Frame2), "detailprint");
    auto* totalprint = named(new QPushButton(QStringLiteral("汇总"), Frame2), "totalprint");
    choice->addWidget(detailprint);
    choice->addWidget(totalprint);
    rows->addWidget(Frame2);
    Frame2->hide();
    // The choice closes only when the report started; otherwise it stays open for another try.
    connect(detailprint, &QPushButton::clicked, this, [this] {
        if (printTemplate(QStringLiteral("history2.rpt"))) Frame2->hide();
    });
    connect(totalprint, &QPushButton::clicked, this, [this] {
        if (printTemplate(QStringLiteral("history1.rpt"))) Frame2->hide();
    });
}

// Sets the four segment boxes and fills their choices: colour and size from the main database,
// name and barcode from the product database. Like the list variant, it relies on the QVBoxLayout
// the constructor gave the frame.
void history_query_form::buildSegmentCriteria(QGroupBox* frame)
{
    auto* form = new QFormLayout;
    sehaocom = shell::criterionBox("sehaocom", frame);
    chimacom = shell::criterionBox("chimacom", frame);
    barcodecom = shell::criterionBox("barcodecom", frame);
    shell::readFullWidthDigits(barcodecom);
    Huohaocom = shell::criterionBox("Huohaocom", frame);
    fillList(chimacom, shell::mainDb(), QStringLiteral("m_chima"), QStringLiteral("memo"), false);
    fillList(sehaocom, shell::mainDb(), QStringLiteral("m_sehao"), QStringLiteral("memo"), false);
    fillList(Huohaocom, shell::productDb(), QStringLiteral("bar"), QStringLiteral("Name"), true);
    fillList(barcodecom, shell::productDb(), QStringLiteral("bar"), QStringLiteral("Barcode"), true);
    form->addRow(named(new QLabel(QStringLiteral("色号"), frame), "Label8"), sehaocom);
    form->addRow(named(new QLabel(QStringLiteral("尺码"), frame), "Label10"), chimacom);
    form->addRow(named(new QLabel(QStringLiteral("条码"), frame), "Label16"), barcodecom);
    // Labelled "款式", this box holds an article name and compares m_huohao.
    form->addRow(named(new QLabel(QStringLiteral("款式"), frame), "Label9"), Huohaocom);
    qobject_cast<QVBoxLayout*>(frame->layout())->addLayout(form);
}

QAction* history_query_form::key(const char* name) const { return shell::toolbarKey(Toolbar2, QLatin1String(name)); }

void history_query_form::vTraceArticleHistory()
{
    {
        // The inner block ends the wait cursor before the closing message appears.
        WaitCursor wait;
        try {
            // The segment call fills SegmentCriteria by position: barcode, colour, size, name,
            // which is not the order of the rows on the form. All four are strings, so a swap
            // would compile and compare the wrong columns. The trace trims them, and an empty one
            // sets no condition.
            if (mode_ == Mode::BarcodeList)
                traceBarcodes(shell::mainDb(), List1->barcodes());
            else
                traceSegments(shell::mainDb(), {barcodecom->currentText(), sehaocom->currentText(),
                                                chimacom->currentText(), Huohaocom->currentText()});
        } catch (const db::DbError& e) {
            // The run was rolled back: the tables hold the last result still.
            showResults();
            db::showFailure(db::kQueryFailed, e);
            // Returning here keeps the closing message for runs that succeeded.
            return;
        }
        showResults();
    }
    msgbox::info(QStringLiteral("查询结束！"), msgbox::Icon::None);
}

// Points both models at the trace tables and reloads them. The list mode sorts by barcode, so the
// party rows of one entry lie together. The segment mode has one group with an empty barcode, so
// it leaves that column out and sorts by rowid, the order of writing: counters before
// distributors.
void history_query_form::showResults()
{
    if (mode_ == Mode::BarcodeList) {
        totals_->setQuery({"barcode", "inputamt", "companykc", "zhuanguikc", "salerkc", "zgsale", "salersale", "worksale"},
                          {QStringLiteral("条    码"), QStringLiteral("历史进货数"), QStringLiteral("目前公司库存"),
                           QStringLiteral("专柜库存数"), QStringLiteral("经销商库存"), QStringLiteral("专柜销售数"),
                           QStringLiteral("经销商销售数"), QStringLiteral("员购")},
                          QStringLiteral("history_query"), {}, QStringLiteral("barcode ASC"));
        parties_->setQuery({"barcode", "name", "kc", "sale"},
                           {QStringLiteral("条码"), QStringLiteral("名称"), QStringLiteral("库存数"), QStringLiteral("销售数")},
                           QStringLiteral("zhuangui_kc_sale"), {}, QStringLiteral("barcode ASC"));
    } else {
        totals_->setQuery({"inputamt", "companykc", "zhuanguikc", "salerkc", "zgsale", "salersale", "worksale"},
                          {QStringLiteral("历史进货数"), QStringLiteral("目前公司库存"), QStringLiteral("专柜库存数"),
                           QStringLiteral("经销商库存"), QStringLiteral("专柜销售数"), QStringLiteral("经销商销售数"),
                           QStringLiteral("员购")},
                          QStringLiteral("history_query"), {}, QStringLiteral("rowid"));
        parties_->setQuery({"name", "kc", "sale"},
                           {QStringLiteral("名称"), QStringLiteral("库存数"), QStringLiteral("销售数")},
                           QStringLiteral("zhuangui_kc_sale"), {}, QStringLiteral("rowid"));
    }
    totals_->refresh();
    parties_->refresh();
}

// Empties the inputs only: the choices in the boxes, the trace tables and the grids keep their
// content.
void history_query_form::vClearQueryCriteria()
{
    if (mode_ == Mode::BarcodeList) {
        List1->clear();
        barcodecom->setEditText(QString());
        Frame2->hide();
        return;
    }
    for (QComboBox* box : {sehaocom, chimacom, barcodecom, Huohaocom}) box->setEditText(QString());
}

bool history_query_form::printTemplate(const QString& name)
{
    WaitCursor wait;
    // The report is given the database's path and the template name, not the criteria, so criteria
    // changed since the last query do not affect the print.
    report::preparePreview(print1, module1().gMainDbPath, shell::programFolder(), name);
    return print1.start();
}

} // namespace stock
