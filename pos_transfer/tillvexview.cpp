/*
 * Lets the user search the sale records and browse what is found, one line at a time. The ticked
 * criteria or a typed condition become a SaleStatement, which startQuery() gives to a
 * SaleQueryRun; its found and finished signals bring line ids in batches into model_, which feeds
 * the grid, the count and the current-line boxes. One query runs at a time, and run_, querying_,
 * customRun_ and runShown_ describe it together. Row numbers here start at 1, with 0 for no
 * current line, and gridRows() is taken as one more than the number of lines. The animated
 * assistant is optional: character_ is null until it is first shown.
 */
#include "pos_transfer/tillvexview.h"

#include "platform/agent/characterwindow.h"
#include "platform/msgbox/msgbox.h"
#include "pos_transfer/engine.h"
#include "pos_transfer/hoverbutton.h"
#include "pos_transfer/mainframe.h"
#include "pos_transfer/senddatadlg.h"
#include "pos_transfer/shadedbutton.h"
#include "shell/gridcells.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace pos {

namespace {

// Widths in twips, as the form gives them (15 twips a pixel).
const int kWidthsTwips[SaleGridModel::kColumns] = {200, 1500, 1000, 1500, 2000, 1000, 500, 500, 1000, 1000};
// The grid columns the current-line fields show: 流水号, 名称, 数量, 条码, 单价, 小计, 日期.
const int kCurrentColumns[7] = {2, 4, 6, 3, 5, 8, 9};
// Paired by index with kCurrentColumns: caption 2, 数量, stands before the box that shows grid
// column 6. Reordering one array needs the same change in the other.
const char* const kCurrentLabels[7] = {"流水号：", "名称：", "数量：", "条码：", "单价：", "小计：", "日期："};

// Returns the widget with its own type, so that the call can wrap a new expression and still be
// assigned to a typed pointer. named(w, 1023) gives the object name "id1023".
template <class W> W* named(W* w, int id)
{
    w->setObjectName(QStringLiteral("id%1").arg(id));
    return w;
}

} // namespace

CCustomQueryDlg::CCustomQueryDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CCustomQueryDlg"));
    setWindowTitle(QStringLiteral("自定义查询"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("SQL语句："), this);
    auto* g = new QVBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("Select * From Sale Where"), group));
    edit_ = named(new QLineEdit(group), 1023);
    edit_->setMinimumWidth(360);
    g->addWidget(edit_);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    QPushButton* ok = makeShadedButton(QStringLiteral("确定"), this);
    QPushButton* cancel = makeShadedButton(QStringLiteral("取消"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    // Enter in the condition field then accepts the dialog.
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The text exactly as typed. It may be empty, which is not the same as a cancelled dialog:
// askCondition_ reports that as nullopt.
QString CCustomQueryDlg::condition() const { return edit_->text(); }

// buildForm() has to come first: ShowCurrentRow() writes to the boxes it creates, and the timer
// handler reads addressButton_.
CTillvexView::CTillvexView(Engine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    setObjectName(QStringLiteral("CTillvexView"));
    askCondition_ = [this]() -> std::optional<QString> {
        CCustomQueryDlg dlg(this);
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return dlg.condition();
    };
    buildForm();
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &CTillvexView::cancelQuery);
    // Escape stops the query while the focus is in this view or a widget inside it; windows opened
    // from the view keep their own Escape.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    sendDialog_ = new CSendDataDlg(engine_, this);
    ShowCurrentRow();
    timer_ = startTimer(1000);
}

CTillvexView::~CTillvexView()
{
    // Sending is ended here, in the destructor's body, while the view's members and child widgets
    // still exist.
    closeDialogs();
    run_.reset(); // stops a running query before the model goes
}

void CTillvexView::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    grid_ = named(new QTableView(this), 1005);
    // The model goes in before the column widths and the selection connection below: without it
    // the header has no columns to size, and setModel() is what brings the selection model.
    grid_->setModel(&model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
    grid_->verticalHeader()->hide();
    // Integer division drops the fraction: 1500 twips give 100 pixels, 200 give 13.
    for (int c = 0; c < SaleGridModel::kColumns; ++c) grid_->setColumnWidth(c, kWidthsTwips[c] / 15);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        ShowCurrentRow();
        emit commandsChanged();
    });
    layout->addWidget(grid_, 1);

    auto* tables = new QGroupBox(QStringLiteral("当前表:"), this);
    auto* t = new QHBoxLayout(tables);
    salesRadio_ = named(new QRadioButton(QStringLiteral("销售记录"), tables), 1034);
    vipRadio_ = named(new QRadioButton(QStringLiteral("VIP销售"), tables), 1035);
    salesRadio_->setChecked(true);
    t->addWidget(salesRadio_);
    t->addWidget(vipRadio_);
    count_ = named(new QLabel(QStringLiteral("共有记录：0条"), this), 1039);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(tables);
    row1->addStretch();
    row1->addWidget(count_);
    layout->addLayout(row1);
    // clicked is sent for the user's clicks but not for setChecked(), so OnCustomQuery() can move
    // the radio button to 销售记录 without OnSalesTable() emptying the grid.
    connect(salesRadio_, &QRadioButton::clicked, this, &CTillvexView::OnSalesTable);
    connect(vipRadio_, &QRadioButton::clicked, this, &CTillvexView::OnVipSalesTable);

    auto* lower = new QHBoxLayout;
    auto* current = new QGroupBox(QStringLiteral("当前记录"), this);
    auto* c = new QGridLayout(current);
    // Two caption and box pairs to a layout row: field 3 goes to row 1, caption in column 2 and
    // box in column 3. The seventh field stands alone in row 3.
    for (int i = 0; i < 7; ++i) {
        current_[i] = named(new QLineEdit(current), 1006 + i);
        current_[i]->setEnabled(false);
        c->addWidget(new QLabel(QString::fromUtf8(kCurrentLabels[i]), current), i / 2, (i % 2) * 2);
        c->addWidget(current_[i], i / 2, (i % 2) * 2 + 1);
    }
    fitCurrentBoxes();
    lower->addWidget(current, 2);

    auto* query = new QGroupBox(QStringLiteral("查询："), this);
    auto* q = new QGridLayout(query);
    // Holds the addresses of the member pointers, so that the loop below both creates the widgets
    // and stores them in the members criteria() reads.
    const struct {
        QCheckBox** box;
        QLineEdit** edit;
        const char* caption;
        int boxId, editId;
    } fields[] = {
        {&checkBarcode_, &barcode_, "　条码：", 1013, 1017}, {&checkName_, &name_, "　名称：", 1014, 1018},
        {&checkShop_, &shop_, "专买店：", 1015, 1019},      {&checkDate_, &date_, "　日期：", 1016, 1020},
        {&checkCard_, &card_, "  卡号：", 1036, 1037},
    };
    int r = 0;
    for (const auto& f : fields) {
        QCheckBox* box = *f.box = named(new QCheckBox(QString::fromUtf8(f.caption), query), f.boxId);
        QLineEdit* edit = *f.edit = named(new QLineEdit(query), f.editId);
        edit->setEnabled(false);
        q->addWidget(box, r / 2, (r % 2) * 2);
        q->addWidget(edit, r / 2, (r % 2) * 2 + 1);
        ++r;
        // The two pointers are captured by value, because the fields table is gone when
        // buildForm() returns.
        connect(box, &QCheckBox::clicked, this, [this, box, edit] { onCheck(box, edit); });
    }
    checkCard_->setEnabled(false); // VIP销售 only
    QPushButton* find = makeShadedButton(QStringLiteral("查询"), query);
    QPushButton* custom = makeShadedButton(QStringLiteral("自定义"), query);
    find->setObjectName(QStringLiteral("id1021"));
    custom->setObjectName(QStringLiteral("id1022"));
    // The fifth field, 卡号, took columns 0 and 1 of row 2, which leaves the right side of that row
    // free for this button.
    q->addWidget(find, 2, 3);
    q->addWidget(custom, 3, 3);
    connect(find, &QPushButton::clicked, this, &CTillvexView::OnQuery);
    connect(custom, &QPushButton::clicked, this, &CTillvexView::OnCustomQuery);
    lower->addWidget(query, 3);

    auto* address = new QGroupBox(QStringLiteral("IP上传成功："), this);
    auto* a = new QVBoxLayout(address);
    addressButton_ = named(new CHoverBitmapButton(address), 1000);
    addressButton_->SetTextColor(QColor(255, 0, 0));
    addressButton_->SetToolTipText(QStringLiteral("IP上传成功"));
    addressButton_->SetBitmaps(136, 132, 136, 133, 134, CHoverBitmapButton::NaturalSize, 0, 0);
    // Stays disabled until timerEvent() sees that the address has been published.
    addressButton_->setEnabled(false);
    a->addWidget(addressButton_, 0, Qt::AlignCenter);
    connect(addressButton_, &QAbstractButton::clicked, this, &CTillvexView::OnShowAddress);
    lower->addWidget(address);
    layout->addLayout(lower);
}

// Converts the model's row, counted from 0, to the grid row, counted from 1; 0 is left to mean
// that no line is current.
int CTillvexView::gridRow() const
{
    const QModelIndex i = grid_->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

QString CTillvexView::countText() const { return count_->text(); }

void CTillvexView::setCount(int lines) { count_->setText(QStringLiteral("共有记录：%1条").arg(lines)); }

// Row 0 empties all seven boxes. Callers that empty or refill the model call this themselves,
// because a selection model cleared by a model reset sends no currentChanged.
void CTillvexView::ShowCurrentRow()
{
    const int row = gridRow();
    for (int i = 0; i < 7; ++i) {
        current_[i]->setText(row == 0 ? QString() : cell(row, kCurrentColumns[i]));
        current_[i]->setCursorPosition(0); // a value the box cannot hold shows its start, not its end
    }
}

void CTillvexView::fitCurrentBoxes()
{
    // Each box holds what its grid column shows: the column's width (the
    // form's, or the one fitted to the rows on the screen), with the box's
    // frame and margins (a line edit keeps 2 px either side and a pixel for
    // the cursor) for the cell's.
    // Names and barcodes have no bound: their boxes grow to twice the form's
    // width at most, so that the form keeps to the screen; a longer one
    // shows its start.
    const QStyle* s = style();
    // What a cell loses to its margins and the grid line: with a focus margin of 2 and the grid
    // shown, 2 * (2 + 1) + 1 = 7 pixels.
    const int cell = 2 * (s->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1) + (grid_->showGrid() ? 1 : 0);
    for (int i = 0; i < 7; ++i) {
        const int column = kCurrentColumns[i];
        const int form = kWidthsTwips[column] / 15;
        const bool unbounded = column == 3 || column == 4; // 条码, 名称
        // The form gives 名称 2000 / 15 = 133 pixels, so a column fitted to 400 counts as 266 here,
        // while a bounded column counts in full.
        const int shown = unbounded ? std::min(grid_->columnWidth(column), 2 * form) : grid_->columnWidth(column);
        const int box = 2 * (s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, current_[i]) + 2) + 1;
        // The form's width is the lower limit, even for a narrower column. For 日期 the form gives
        // 66 pixels; with a cell margin of 7 and a frame of 2, so a box margin of 9, the minimum
        // is 66 - 7 + 9 = 68.
        current_[i]->setMinimumWidth(std::max(form, shown) - cell + box);
    }
}

void CTillvexView::setGridRow(int row)
{
    if (row == gridRow()) return;
    // Grid row 3 is model row 2. The invalid index for row 0 leaves no line current.
    grid_->setCurrentIndex(row == 0 ? QModelIndex() : model_.index(row - 1, 1));
    ShowCurrentRow();
    emit commandsChanged();
}

void CTillvexView::startQuery(SaleStatement statement, bool custom)
{
    // Done before the refusal is looked at, so a refused statement also ends the query that was
    // running.
    run_.reset(); // a query still running is stopped, its rows stay
    querying_ = false;
    if (!statement.refusal.isEmpty()) {
        // The grid and the count keep what they showed.
        msgbox::show(statement.refusal, msgbox::Buttons::Ok, msgbox::Icon::Warning, kProgramTitle);
        if (custom && character_) character_->stopAll();
        return;
    }
    // Both flags are set before start(), since onFound() and onFinished() decide by them what to
    // do with the grid and the assistant.
    customRun_ = custom;
    runShown_ = false;
    run_ = std::make_unique<SaleQueryRun>(engine_.settings().productDatabase, std::move(statement));
    connect(run_.get(), &SaleQueryRun::found, this, &CTillvexView::onFound);
    connect(run_.get(), &SaleQueryRun::finished, this, &CTillvexView::onFinished);
    querying_ = true;
    run_->start();
}

void CTillvexView::onFound()
{
    // run_ is null after emptyGrid() or a refused statement; a notice that still arrives then is
    // ignored.
    if (!run_) return;
    const std::vector<qint64> ids = run_->takeFound();
    // onFinished() calls this once more for the last rows, and there may be none. Going on with an
    // empty batch would clear the grid and set runShown_, which must stay false when nothing was
    // found.
    if (ids.empty()) return;
    if (!runShown_) {
        // The first rows replace what the grid showed; the first line found
        // is the current one, as the grid starts there.
        model_.reset(engine_.settings().productDatabase);
        runShown_ = true;
        model_.append(ids);
        // The widths the form gives cut barcodes and dates short: the columns
        // take the widths of the rows on the screen.
        grid_->horizontalHeader()->setResizeContentsPrecision(
            grid_->viewport()->height() / grid_->verticalHeader()->defaultSectionSize() + 1);
        // Fitted after the first batch is in the model, since the widths come from its rows, and
        // before fitCurrentBoxes(), which reads the new column widths. Later batches leave the
        // widths alone, so columns do not jump while the user reads.
        shell::fitColumns(grid_);
        fitCurrentBoxes();
        grid_->setCurrentIndex(model_.index(0, 1));
        ShowCurrentRow();
    } else {
        model_.append(ids);
    }
    setCount(model_.rowCount());
    emit commandsChanged();
}

void CTillvexView::onFinished()
{
    if (!run_) return;
    // Collects rows that came in since the last found signal, so that runShown_ and the row count
    // below are final.
    onFound();
    querying_ = false;
    const SaleQueryRun::Status status = run_->status();
    switch (status) {
    case SaleQueryRun::Status::CannotOpen:
        msgbox::show(QStringLiteral("打开数据库出错!"), msgbox::Buttons::Ok, msgbox::Icon::Warning, kProgramTitle);
        if (!customRun_) { // the custom query leaves grid and count as they were
            model_.clear();
            setCount(0);
            ShowCurrentRow();
            emit commandsChanged();
        }
        break;
    case SaleQueryRun::Status::Rejected:
        // The grid and the count keep what they showed.
        msgbox::show(run_->error(), msgbox::Buttons::Ok, msgbox::Icon::Warning, kProgramTitle);
        break;
    case SaleQueryRun::Status::Ok:
        // The old rows were kept while the query ran, as it might have failed or been cancelled;
        // now that it has ended well without a line, they go.
        if (!runShown_) { // nothing found
            model_.clear();
            ShowCurrentRow();
            emit commandsChanged();
        }
        setCount(model_.rowCount());
        break;
    case SaleQueryRun::Status::Cancelled: // the rows found so far stay
    case SaleQueryRun::Status::Running:
        // A query cancelled before its first batch leaves the earlier rows in place, and this
        // counts those.
        setCount(gridRows() - 1);
        break;
    }
    if (customRun_ && character_) character_->stopAll();
}

// Unlike emptyGrid(), this keeps run_, so that onFinished() can still take the rows found so far
// and set the count.
void CTillvexView::cancelQuery()
{
    if (run_) run_->cancel();
}

void CTillvexView::emptyGrid()
{
    // The current-line fields keep what they show.
    run_.reset();
    // Cleared by hand, because onFinished() returns early once run_ is null.
    querying_ = false;
    model_.clear();
    emit commandsChanged();
}

void CTillvexView::play(const QString& animation)
{
    if (!character_) return;
    // Whatever was playing is stopped first, so that the new animation does not have to wait for
    // it.
    character_->stopAll();
    character_->play(animation);
}

// An unticked box gives nullopt, no condition on that field, while a ticked box with no text gives
// an empty string. The card number is passed on for VIP销售 alone.
SaleCriteria CTillvexView::criteria() const
{
    SaleCriteria c;
    auto take = [](const QCheckBox* box, const QLineEdit* edit) {
        return box->isChecked() ? std::optional<QString>(edit->text()) : std::nullopt;
    };
    c.barcode = take(checkBarcode_, barcode_);
    c.name = take(checkName_, name_);
    c.shop = take(checkShop_, shop_);
    c.date = take(checkDate_, date_);
    if (table_ == VipSales) c.cardNo = take(checkCard_, card_);
    return c;
}

void CTillvexView::OnQuery()
{
    play(QStringLiteral("search"));
    startQuery(table_ == Sales ? salesStatement(criteria()) : vipSalesStatement(criteria()), false);
}

void CTillvexView::OnCustomQuery()
{
    // The custom query lists sale lines: 销售记录 becomes the current table.
    salesRadio_->setChecked(true);
    table_ = Sales;
    checkCard_->setEnabled(false);
    card_->clear();
    play(QStringLiteral("thinking"));
    // An accepted but empty condition is still passed to customStatement(). On cancel the grid
    // stays as it was, the count is set from its rows and the assistant stops thinking.
    if (const std::optional<QString> condition = askCondition_()) return startQuery(customStatement(*condition), true);
    setCount(gridRows() - 1);
    if (character_) character_->stopAll();
}

// Runs on the user's clicks; code that changes a box with setChecked() has to set the edit field
// itself, as OnSalesTable() does for the card number. Unticking also discards the text.
void CTillvexView::onCheck(QCheckBox* box, QLineEdit* edit)
{
    if (box->isChecked()) {
        play(QStringLiteral("WriteContinued"));
        edit->setEnabled(true);
        edit->setFocus();
    } else {
        play(QStringLiteral("WriteReturn"));
        edit->clear();
        edit->setEnabled(false);
    }
}

void CTillvexView::OnSalesTable()
{
    // A click on the radio button already chosen arrives here too, and must not empty the grid.
    if (table_ == Sales) return;
    table_ = Sales;
    emptyGrid();
    checkCard_->setChecked(false);
    checkCard_->setEnabled(false);
    card_->setEnabled(false);
    card_->clear();
    setCount(0);
}

void CTillvexView::OnVipSalesTable()
{
    if (table_ == VipSales) return;
    table_ = VipSales;
    emptyGrid();
    // Enables the check box alone; the card number field follows when the user ticks it, through
    // onCheck().
    checkCard_->setEnabled(true);
    setCount(0);
}

void CTillvexView::OnRecordFirst()
{
    play(QStringLiteral("lookup"));
    // With no lines gridRows() is 1, and there is no first line to go to.
    if (gridRows() != 1) setGridRow(1);
}

void CTillvexView::OnRecordPrev()
{
    play(QStringLiteral("lookup"));
    if (gridRow() > 1) setGridRow(gridRow() - 1);
}

void CTillvexView::OnRecordNext()
{
    play(QStringLiteral("lookdown"));
    // With five lines gridRows() is 6, so row 5 is the last and stays current. From row 0, no
    // current line, this goes to row 1.
    if (gridRow() < gridRows() - 1) setGridRow(gridRow() + 1);
}

void CTillvexView::OnRecordLast()
{
    play(QStringLiteral("lookdown"));
    if (gridRows() > 1) setGridRow(gridRows() - 1);
}

void CTillvexView::OnTransferData()
{
    play(QStringLiteral("announce"));
    // Sending is offered once the address has been published; until then the user gets a message
    // and the dialog stays as it is.
    if (!engine_.publisher().state().published) {
        msgbox::show(QStringLiteral("网络忙!\n请过会儿再试!"), msgbox::Buttons::Ok, msgbox::Icon::Information, kProgramTitle);
        play(QStringLiteral("congratulate"));
        return;
    }
    // The dialog is made once, in the constructor, and shown without blocking the view; raise()
    // brings it forward if it was already open behind other windows.
    sendDialog_->show();
    sendDialog_->raise();
}

void CTillvexView::OnShowAddress()
{
    // One copy of the state serves both the test and the text, so the address shown belongs to the
    // flag that was tested.
    const Publication p = engine_.publisher().state();
    msgbox::show(p.published ? QStringLiteral("上传的IP地址为：\n\t") + p.address : QStringLiteral("本地IP地址上传还没成功!"),
                 msgbox::Buttons::Ok, msgbox::Icon::Information, kProgramTitle);
}

QString CTillvexView::assistantCommandText() const
{
    return character_ && character_->isVisible() ? QStringLiteral("隐藏助手") : QStringLiteral("显示助手");
}

void CTillvexView::OnShowAssistant()
{
    // The assistant is created on first request and afterwards only hidden or shown, which is why
    // the rest of the view checks character_ before using it.
    if (character_) {
        if (character_->isVisible()) character_->hide();
        else character_->show();
    } else {
        character_ = new agent::CharacterWindow(QStringLiteral("peedy.acs"), this);
        // Beside the view when the screen has room, else inside its right edge.
        const QRect r(mapToGlobal(QPoint(0, 0)), size());
        const int screenWidth = screen() ? screen()->geometry().width() : r.right();
        const int x = r.right() + character_->width() <= screenWidth ? r.right() : r.left() + character_->width();
        character_->move(x, r.top());
        character_->show();
    }
    emit commandsChanged();
}

void CTillvexView::timerEvent(QTimerEvent* event)
{
    // Enabled once published, for good.
    if (event->timerId() == timer_ && !addressButton_->isEnabled() && engine_.publisher().state().published)
        addressButton_->setEnabled(true);
}

void CTillvexView::closeDialogs()
{
    if (sendDialog_) sendDialog_->endSending();
}

} // namespace pos
