#include "documents/document_form.h"

#include "documents/document_hooks.h"
#include "documents/segment_grid.h"
#include "documents/sql_frm.h"
#include "documents/txtform_commands.h"
#include "platform/db/database.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/datepicker.h"
#include "shell/gridcells.h"
#include "shell/module1.h"
#include "shell/procedures.h"
#include "shell/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace documents {

namespace {

const QString kRowid = QStringLiteral("rowid"); // the hidden key of a line row

// The operations of the main toolbar, in button order.
struct ToolbarKey {
    const char* key;
    const char* caption;
    const char* tooltip;
    void (document_form::*operation)();
};
const ToolbarKey kToolbar[] = {
    {"save", "保存", "保存单据", &document_form::vSaveDocument},
    {"cancel", "放弃", "放弃保存单据", &document_form::vCancelDocument},
    {"add", "添加", "添加单据号", &document_form::vNewDocument},
    {"edit", "修改", "修改", &document_form::vEditDocument},
    {"del", "删单", "删除当前单", &document_form::vDeleteDocument},
    {"sql", "查单", "查单", &document_form::vOpenQueryFrame},
    {"reflash", "刷新", "刷新", &document_form::vRefreshDocumentList},
    {"print", "打印", "打印", &document_form::vPrintDocument},
    {"jizhang", "记帐", "记帐", &document_form::vPostDocument},
    {"chonghong", "冲红", "冲红", &document_form::vReverseDocument},
    {"exit", "返回", "返回", &document_form::vCloseForm},
};

QStringList captionsOf(const QList<GridColumn>& columns)
{
    QStringList captions;
    for (const auto& c : columns) captions << c.caption;
    return captions;
}

QStringList fieldsOf(const QList<GridColumn>& columns)
{
    QStringList fields;
    for (const auto& c : columns) fields << c.field;
    return fields;
}

QList<CellFormat> formatsOf(const QList<GridColumn>& columns)
{
    QList<CellFormat> formats;
    for (const auto& c : columns) formats << c.format;
    return formats;
}

// Marks the grids as being refilled for one scope, a failing read included.
struct Filling {
    explicit Filling(bool& flag) : flag_(flag) { flag_ = true; }
    ~Filling() { flag_ = false; }
    bool& flag_;
};

void uncheckAll(QButtonGroup* group)
{
    group->setExclusive(false);
    for (auto* b : group->buttons()) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
    group->setExclusive(true);
}

} // namespace

document_form::document_form(const DocumentFormMember& kind, QWidget* parent)
    : QWidget(parent), kind_(kind),
      svc_(std::make_unique<DocumentService>(shell::mainDb(), shell::productDb(), kind))
{
    setObjectName(kind.window);
    setWindowTitle(kind.caption);
    setAttribute(Qt::WA_DeleteOnClose); // closing unloads; the next opening loads anew
    buildWindow();
    resize(1024, 700);
    Form_Load();
}

document_form::~document_form()
{
    closing_ = true; // children losing the focus while they go run no handler
    if (memotxt) memotxt->disconnect(this);
}

QAction* document_form::toolbarButton(const QString& key) const
{
    return toolbar->findChild<QAction*>(key, Qt::FindDirectChildrenOnly);
}

// ---------------------------------------------------------------------------
// Layout

void document_form::buildWindow()
{
    auto* root = new QVBoxLayout(this);
    auto* Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    root->addWidget(Frame1);
    auto* outer = new QVBoxLayout(Frame1);

    auto* Frame3 = new QFrame(Frame1);
    Frame3->setObjectName("Frame3");
    Frame3->setAutoFillBackground(true);
    Frame3->setStyleSheet(QStringLiteral("#Frame3 { background: #a6caf0; }"));
    auto* titleRow = new QHBoxLayout(Frame3);
    labhead = new QLabel(kind_.title, Frame3);
    labhead->setObjectName("labhead");
    labhead->setStyleSheet(QStringLiteral("color: white; font: bold 12pt \"宋体\";"));
    titleRow->addWidget(labhead, 0, Qt::AlignHCenter);
    outer->addWidget(Frame3);

    // Head grid over the filter frame on the left; lines, totals, entry
    // frame and toolbar on the right. The lines are what the window is for:
    // they take the width their columns need, the head list the rest (it
    // scrolls where that is less than its columns need).
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 0);

    auto* headBox = new QGroupBox(kind_.headGridCaption, Frame1);
    heads_ = new shell::RowsModel(captionsOf(kind_.headGrid), formatsOf(kind_.headGrid), this);
    (new QVBoxLayout(headBox))->addWidget(DBGrid1 = shell::makeGridView(kind_.controls.headGrid, heads_, headBox));
    DBGrid1->setMinimumWidth(200);
    left->addWidget(headBox, 1);

    auto* Frame7 = new QGroupBox(kind_.filterCaption, Frame1);
    Frame7->setObjectName("Frame7");
    auto* filterRow = new QHBoxLayout(Frame7);
    Option3 = new QRadioButton(QStringLiteral("全部"), Frame7);
    Option4 = new QRadioButton(QStringLiteral("记帐"), Frame7);
    Option5 = new QRadioButton(QStringLiteral("未记帐"), Frame7);
    auto* filterGroup = new QButtonGroup(this);
    filterGroup->setObjectName("filterGroup");
    for (auto [b, name] : {std::pair{Option3, "Option3"}, std::pair{Option4, "Option4"}, std::pair{Option5, "Option5"}}) {
        b->setObjectName(name);
        filterGroup->addButton(b);
        filterRow->addWidget(b);
    }
    left->addWidget(Frame7);

    sqlFrame = new sql_frm(kind_, Frame1);
    left->addWidget(sqlFrame);
    connect(sqlFrame, &sql_frm::filtered, this, [this](const std::vector<Head>& heads) {
        showHeads(heads, std::nullopt);
        vShowDocumentLines();
    });
    connect(sqlFrame, &sql_frm::closed, this, &document_form::vRestoreBrowseToolbar);

    auto* lineBox = new QGroupBox(kind_.lineGridCaption, Frame1);
    lines_ = new db::QueryModel(shell::mainDb(), this);
    lines_->setFormatter(shell::cellFormatter(formatsOf(kind_.lineGrid)));
    lines_->setQuery(fieldsOf(kind_.lineGrid), captionsOf(kind_.lineGrid), QString(), {}, QString(), {kRowid});
    (new QVBoxLayout(lineBox))->addWidget(DBGrid = shell::makeGridView(kind_.controls.lineGrid, lines_, lineBox));
    shell::giveColumnsRoom(DBGrid);
    DBGrid->viewport()->installEventFilter(this);
    right->addWidget(lineBox, 1);

    auto* Frame2 = new QFrame(Frame1);
    Frame2->setObjectName("Frame2");
    auto* totalsRow = new QHBoxLayout(Frame2);
    Sumnumlab = new QLabel(Frame2);
    Sumnumlab->setObjectName(kind_.controls.quantityTotal);
    SumMonenyLab = new QLabel(Frame2);
    SumMonenyLab->setObjectName(kind_.controls.moneyTotal);
    totalsRow->addWidget(new QLabel(QStringLiteral("数量总计:"), Frame2));
    totalsRow->addWidget(Sumnumlab);
    totalsRow->addStretch();
    totalsRow->addWidget(new QLabel(QStringLiteral("金额总计:"), Frame2));
    totalsRow->addWidget(SumMonenyLab);
    right->addWidget(Frame2);

    right->addWidget(buildEntryFrame());

    toolbar = new QToolBar(Frame1);
    toolbar->setObjectName("toolbar");
    toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& k : kToolbar) {
        const bool sql = qstrcmp(k.key, "sql") == 0;
        QAction* a = toolbar->addAction(sql ? kind_.queryKeyCaption : QString::fromUtf8(k.caption));
        a->setParent(toolbar);
        a->setObjectName(QString::fromLatin1(k.key));
        a->setToolTip(sql ? kind_.queryKeyCaption : QString::fromUtf8(k.tooltip));
        // toolbar_ButtonClick: the key chooses the operation.
        if (k.operation) connect(a, &QAction::triggered, this, [this, op = k.operation] { (this->*op)(); });
    }
    // Across the whole window: beside the head grid its keys would not all fit.
    outer->addWidget(toolbar);

    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_) vHeadGridRowChanged();
    });
    connect(DBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!filling_) vLineGridRowChanged();
    });
    connect(DBGrid, &QTableView::doubleClicked, this, [this] { vLoadLineForEdit(); });
    connect(Option3, &QRadioButton::clicked, this, [this] { filterHeads(HeadFilter::All); });
    connect(Option4, &QRadioButton::clicked, this, [this] { filterHeads(HeadFilter::Posted); });
    connect(Option5, &QRadioButton::clicked, this, [this] { filterHeads(HeadFilter::Unposted); });
}

QWidget* document_form::buildEntryFrame()
{
    auto* Frame4 = new QFrame(this);
    Frame4->setObjectName("Frame4");
    Frame4->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Frame4);

    Toolbar1 = new QToolBar(Frame4);
    Toolbar1->setObjectName("Toolbar1");
    QAction* delLine = Toolbar1->addAction(QStringLiteral("删行"));
    delLine->setParent(Toolbar1);
    delLine->setObjectName("del");
    connect(delLine, &QAction::triggered, this, &document_form::vDelColData);
    grid->addWidget(Toolbar1, 0, 0);

    pandian = new QPushButton(kind_.import.buttonCaption, Frame4);
    pandian->setObjectName(kind_.import.button);
    pandian->setToolTip(QStringLiteral("导入盘点器数据"));
    grid->addWidget(pandian, 1, 0);
    connect(pandian, &QPushButton::clicked, this, &document_form::pandian_Click);

    // Head fields: serial number, date, party.
    auto* Frame6 = new QFrame(Frame4);
    Frame6->setObjectName("Frame6");
    auto* head = new QGridLayout(Frame6);
    QString dateCaption;
    for (const auto& c : kind_.headGrid)
        if (c.field == kind_.dateColumn) dateCaption = c.caption;
    const std::pair<int, QString> captions[] = {{0, QStringLiteral("流水号:")}, {1, dateCaption}, {3, kind_.party.label}};
    for (const auto& [index, caption] : captions) {
        auto* l = new QLabel(caption, Frame6);
        l->setObjectName(QStringLiteral("Label1_%1").arg(index));
        Label1 << l;
    }
    notxt = new QLabel(Frame6);
    notxt->setObjectName("notxt");
    Text1 = new QLineEdit(Frame6);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    datetxt = shell::datePicker(kind_.controls.date, Frame6); // beside Text1, which shows the date
    Combo_id = newPartyBox(kind_.controls.partyCombo, Frame6);
    head->addWidget(Label1[0], 0, 0);
    head->addWidget(notxt, 0, 1, 1, 2);
    head->addWidget(Label1[1], 1, 0);
    head->addWidget(Text1, 1, 1);
    head->addWidget(datetxt, 1, 2);
    head->addWidget(Label1[2], 2, 0);
    head->addWidget(Combo_id, 2, 1, 1, 2);
    // A kind without a party shows no party box.
    Label1[2]->setVisible(kind_.party.present());
    Combo_id->setVisible(kind_.party.present());
    if (kind_.party1.present()) {
        auto* l = new QLabel(kind_.party1.label, Frame6);
        l->setObjectName(QStringLiteral("Label1_4"));
        Label1 << l;
        Combo_id1 = newPartyBox(kind_.controls.party1Combo, Frame6);
        head->addWidget(l, 4, 0);
        head->addWidget(Combo_id1, 4, 1, 1, 2);
    }
    if (kind_.memoBox) {
        auto* Label3 = new QLabel(QStringLiteral("备注"), Frame6);
        Label3->setObjectName("Label3");
        Label1 << Label3;
        memotxt = new QLineEdit(Frame6);
        memotxt->setObjectName("memotxt");
        head->addWidget(Label3, 3, 0);
        head->addWidget(memotxt, 3, 1, 1, 2);
        connect(memotxt, &QLineEdit::editingFinished, this, &document_form::memotxt_Change);
    }
    grid->addWidget(Frame6, 0, 1, 2, 1);

    add_frame = new QFrame(Frame4);
    add_frame->setObjectName("add_frame");
    auto* choice = new QVBoxLayout(add_frame);
    Label6 = new QLabel(QStringLiteral("数据输入："), add_frame);
    Label6->setObjectName("Label6");
    Option1 = new QRadioButton(QStringLiteral("手工输入"), add_frame);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton(QStringLiteral("盘点器输入"), add_frame);
    Option2->setObjectName("Option2");
    auto* entryGroup = new QButtonGroup(this);
    entryGroup->setObjectName("entryGroup");
    entryGroup->addButton(Option1);
    entryGroup->addButton(Option2);
    choice->addWidget(Label6);
    choice->addWidget(Option1);
    choice->addWidget(Option2);
    grid->addWidget(add_frame, 0, 2, 2, 1);
    connect(Option1, &QRadioButton::toggled, this, [this] { Option1_Click(); });
    connect(Option2, &QRadioButton::toggled, this, [this] { Option2_Click(); });

    auto* Frame5 = new QFrame(Frame4);
    Frame5->setObjectName("Frame5");
    auto* boxes = new QGridLayout(Frame5);
    barcodetxt = new QLineEdit(Frame5);
    barcodetxt->setObjectName("barcodetxt");
    shell::readFullWidthDigits(barcodetxt);
    pricetxt = new shell::PriceBox(7, Frame5);
    pricetxt->setObjectName("pricetxt");
    if (kind_.quantityTakesPoint) amounttxt = new shell::PriceBox(5, Frame5);
    else amounttxt = new shell::QuantityBox(5, Frame5);
    amounttxt->setObjectName("amounttxt");
    // The price box holds the charged price (现价) where the list price (原价) stands beside it.
    const bool listBeside = kind_.priceLab.shown;
    QList<std::pair<const char*, QLineEdit*>> entryBoxes{{"条码", barcodetxt}, {listBeside ? "现价" : "单价", pricetxt}};
    if (kind_.lineDiscount()) {
        // A member whose discount box filters no key takes any text; it reads as a number.
        discounttxt = kind_.discountKeysFiltered ? new shell::PriceBox(6, Frame5) : new QLineEdit(Frame5);
        if (!kind_.discountKeysFiltered) shell::readFullWidthDigits(discounttxt);
        discounttxt->setObjectName("discounttxt");
        entryBoxes.append({"扣率", discounttxt});
    }
    entryBoxes.append({"数量", amounttxt});
    if (kind_.lineMemo) {
        lineMemotxt = new QLineEdit(Frame5);
        lineMemotxt->setObjectName("memotxt");
        entryBoxes.append({"备注", lineMemotxt});
    }
    int col = 0;
    for (auto [caption, box] : entryBoxes) {
        auto* l = new QLabel(QString::fromUtf8(caption), Frame5);
        entryLabels << l;
        if (box == lineMemotxt) lineMemoLabel = l;
        boxes->addWidget(l, 0, col);
        boxes->addWidget(box, 1, col++);
        box->installEventFilter(this);
    }
    addbarcodecmd = new QPushButton(QStringLiteral("*"), Frame5);
    addbarcodecmd->setObjectName("addbarcodecmd");
    addbarcodecmd->setFixedWidth(28);
    boxes->addWidget(addbarcodecmd, 1, col++);
    connect(addbarcodecmd, &QPushButton::clicked, this, &document_form::addbarcodecmd_Click);
    amountlab = new QLabel(Frame5);
    amountlab->setObjectName(kind_.controls.stockLabel);
    amountlab1 = new QLabel(Frame5);
    amountlab1->setObjectName(kind_.controls.unpostedLabel);
    boxes->addWidget(amountlab, 2, 0, 1, 2);
    boxes->addWidget(amountlab1, 2, 2, 1, 2);
    if (listBeside) {
        // The list price kept beside the charged one in the price box.
        // Its caption is shown and enabled with the other entry captions.
        entryLabels << new QLabel(QStringLiteral("原价"), Frame5);
        boxes->addWidget(entryLabels.last(), 2, 4);
        PriceLab = new QLabel(kind_.priceLab.cleared, Frame5);
        PriceLab->setObjectName("PriceLab");
        boxes->addWidget(PriceLab, 2, 5);
    }
    Toolbar2 = new QToolBar(Frame5);
    Toolbar2->setObjectName("Toolbar2");
    QAction* ok = Toolbar2->addAction(QStringLiteral("确定"));
    ok->setParent(Toolbar2);
    ok->setObjectName("ok");
    QAction* back = Toolbar2->addAction(QStringLiteral("返回"));
    back->setParent(Toolbar2);
    back->setObjectName("exit");
    connect(ok, &QAction::triggered, this, &document_form::vAddDocumentLine);
    connect(back, &QAction::triggered, this, &document_form::vLeaveEntryMode);
    // The entry boxes give way, not the keys: no key goes into an overflow "»".
    Toolbar2->setMinimumWidth(Toolbar2->sizeHint().width());
    boxes->addWidget(Toolbar2, 1, col);
    grid->addWidget(Frame5, 2, 0, 1, 3);

    connect(datetxt, &QDateEdit::dateChanged, this, [this] { datetxt_Change(); });
    return Frame4;
}

// ---------------------------------------------------------------------------
// Loading, activation, display

void document_form::Form_Load()
{
    vClearEntryBoxes();
    vFillPartyCombo();
    loadHeads(HeadFilter::All, std::nullopt);
    if (kind_.opensOnFirstHead && heads_->rowCount() > 0) {
        const Filling filling(filling_);
        shell::setCurrentRow(DBGrid1, 0);
    }
    vSetupSegmentColumns();
    applyMode(Mode::Browse);
    uncheckAll(Option3->group());
    // The grid reports no first row by itself: show the current document.
    vShowDocumentLines();
}

bool document_form::event(QEvent* e)
{
    // Form_Activate: a structure changed in the settings window shows in the
    // column captions when the user comes back.
    if (e->type() == QEvent::WindowActivate) vSetupSegmentColumns();
    return QWidget::event(e);
}

void document_form::loadHeads(HeadFilter filter, std::optional<qint64> select)
{
    showHeads(svc_->heads(filter), select);
}

void document_form::showHeads(const std::vector<Head>& heads, std::optional<qint64> select)
{
    const Filling filling(filling_);
    std::vector<QVariantList> rows;
    QVariantList keys;
    int selectRow = int(heads.size()) - 1; // the last row unless told otherwise
    for (const Head& h : heads) {
        QHash<QString, QString> values{{"flag", h.flag},  {"table1", h.table1}, {kind_.dateColumn, h.date},
                                       {kind_.party.headColumn, h.party}, {"name", h.name}, {"memo", h.memo}};
        if (kind_.party1.present()) values.insert(kind_.party1.headColumn, h.party1);
        QVariantList row;
        for (const auto& c : kind_.headGrid) row << values.value(c.field);
        if (select && h.no1 == *select) selectRow = int(rows.size());
        rows.push_back(row);
        keys << h.no1;
    }
    heads_->setRows(std::move(rows), keys);
    if (selectRow >= 0) shell::setCurrentRow(DBGrid1, selectRow);
}

void document_form::rereadHeads(const std::vector<qint64>& added, std::optional<qint64> select)
{
    std::vector<qint64> rows;
    for (int r = 0; r < heads_->rowCount(); ++r) rows.push_back(heads_->key(r).toLongLong());
    for (qint64 no1 : added)
        if (std::find(rows.begin(), rows.end(), no1) == rows.end()) rows.push_back(no1);
    std::vector<Head> heads;
    for (qint64 no1 : rows)
        if (auto h = svc_->head(no1)) heads.push_back(*h);
    showHeads(heads, select);
}

qint64 document_form::currentNo1() const
{
    return heads_->key(shell::currentRow(DBGrid1)).toLongLong();
}

std::optional<Head> document_form::currentHead()
{
    const qint64 no1 = currentNo1();
    return no1 ? svc_->head(no1) : std::nullopt;
}

qint64 document_form::currentLineRowid() const
{
    // A record set always stands on a row: the first when none is current.
    return lines_->raw(std::max(shell::currentRow(DBGrid), 0), kRowid).toLongLong();
}

int document_form::lineCount() const { return lines_->totalRows(); }

void document_form::vRefreshDocumentList()
{
    uncheckAll(Option3->group());
    loadHeads(HeadFilter::All, std::nullopt);
    vShowDocumentLines();
}

void document_form::filterHeads(HeadFilter filter)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loadHeads(filter, std::nullopt);
        vShowDocumentLines();
    } catch (const db::DbError&) {
        // The filter leaves the list as it was when the database fails.
    }
    QApplication::restoreOverrideCursor();
}

void document_form::vHeadGridRowChanged()
{
    DBGrid->hide();
    vShowDocumentLines();
    DBGrid->show();
}

void document_form::vShowDocumentLines()
{
    const qint64 no1 = currentNo1();
    const std::optional<Head> h = currentHead();
    if (h) headShown_ = true;
    notxt->setText(no1 ? QString::number(no1) : QString());
    Text1->setText(h ? h->date : QString());
    if (h) {
        const QSignalBlocker block(datetxt);
        const QDate d = QDate::fromString(h->date, Qt::ISODate);
        if (d.isValid()) datetxt->setDate(d);
    }
    if (memotxt) memotxt->setText(h ? h->memo : QString());
    fillLineGrid(no1);
    vShowPartyDetails();
    vShowDocumentTotals();
}

void document_form::fillLineGrid(qint64 no1)
{
    const Filling filling(filling_);
    // Until a head has been current (an empty list at load) the grid covers
    // every line of the kind; a list emptied by a filter shows none.
    const QStringList fields = fieldsOf(kind_.lineGrid), captions = captionsOf(kind_.lineGrid);
    if (no1)
        lines_->setQuery(fields, captions, kind_.lineTable + QStringLiteral(" WHERE no1 = ?"), {QString::number(no1)},
                         kRowid, {kRowid});
    else if (!headShown_)
        lines_->setQuery(fields, captions, kind_.lineTable, {}, kRowid, {kRowid});
    else
        lines_->clear();
    if (lines_->rowCount() > 0) shell::setCurrentRow(DBGrid, 0);
}

void document_form::vShowDocumentTotals()
{
    const qint64 no1 = currentNo1();
    const Totals t = no1 ? svc_->totals(no1) : headShown_ ? Totals{0, 0, fmtQty(0), fmtMoney(0)} : svc_->totalsOfAllLines();
    Sumnumlab->setText(t.quantityText);
    SumMonenyLab->setText(t.moneyText);
}

QComboBox* document_form::newPartyBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    if (kind_.partyTyped) {
        // Typed text is judged when the box is left; inline completion
        // would turn a number typed in part into another party.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
    } else {
        // The party is only chosen from the list: a name that comes by an
        // input method or a paste is taken as that choice and moves on as
        // Enter does.
        connect(new shell::ListOnlyRule(box), &shell::ListOnlyRule::chosen, this,
                [this, box] { movePastPartyBox(box); });
    }
    box->installEventFilter(this);
    return box;
}

void document_form::movePastPartyBox(QComboBox* box)
{
    if (box->currentText().trimmed().isEmpty()) return;
    (box == Combo_id && Combo_id1 ? static_cast<QWidget*>(Combo_id1) : barcodetxt)->setFocus();
}

void document_form::vShowPartyDetails()
{
    const std::optional<Head> h = currentHead();
    int r = 0;
    for (QComboBox* box : {Combo_id, Combo_id1}) {
        if (box) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(-1);
            box->setEditText(h ? svc_->shownParty(*h, r) : QString());
        }
        ++r;
    }
}

void document_form::vFillPartyCombo()
{
    int r = 0;
    for (QComboBox* box : {Combo_id, Combo_id1}) {
        if (box) {
            const QSignalBlocker block(box);
            box->clear();
            box->addItems(svc_->partyItems(r));
            box->setCurrentIndex(-1);
        }
        ++r;
    }
}

int document_form::emptyPartyBox() const
{
    if (kind_.party.present() && Combo_id->currentText().trimmed().isEmpty()) return 0;
    if (Combo_id1 && Combo_id1->currentText().trimmed().isEmpty()) return 1;
    return -1;
}

void document_form::vSetupSegmentColumns() { documents::vSetupSegmentColumns(DBGrid, kind_.lineGrid); }

void document_form::vClearEntryBoxes()
{
    notxt->clear();
    barcodetxt->clear();
    pricetxt->clear();
    amounttxt->clear();
}

void document_form::vApplyReversalRight() { toolbarButton("chonghong")->setEnabled(module1().gRightCh); }

// ---------------------------------------------------------------------------
// Modes

void document_form::applyMode(Mode m)
{
    mode_ = m;
    const bool browse = m == Mode::Browse;
    for (const auto& k : kToolbar) toolbarButton(QString::fromLatin1(k.key))->setEnabled(browse);
    toolbarButton("save")->setEnabled(m == Mode::NewEntry);
    toolbarButton("cancel")->setEnabled(m == Mode::NewEntry);
    if (browse) vApplyReversalRight();
    Toolbar1->findChild<QAction*>("del")->setEnabled(!browse);
    Toolbar2->findChild<QAction*>("ok")->setEnabled(!browse);
    Toolbar2->findChild<QAction*>("exit")->setEnabled(m == Mode::EditEntry);
    Combo_id->setEnabled(!browse);
    if (Combo_id1) Combo_id1->setEnabled(!browse);
    datetxt->setEnabled(!browse);
    if (memotxt) memotxt->setEnabled(!browse);
    DBGrid1->setEnabled(browse);
    for (QWidget* w : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2), static_cast<QWidget*>(Label6)})
        w->setEnabled(!browse);
    for (QLabel* l : Label1) l->setEnabled(!browse);
    for (QRadioButton* o : {Option3, Option4, Option5}) o->setEnabled(browse);
    uncheckAll(Option3->group());
    uncheckAll(Option1->group());
    if (!browse) {
        const QSignalBlocker block(Option1);
        Option1->setChecked(true);
    }
    bEntryMode_ = !browse;
    if (browse) {
        // Leaving entry drops a line loaded for correction with the mode.
        bLineLoaded_ = false;
        loadedRowid_ = 0;
        barcodetxt->clear();
        pricetxt->clear();
        amounttxt->clear();
        if (discounttxt) discounttxt->clear();
        if (lineMemotxt) lineMemotxt->clear();
        vClearStockLabels();
        barcodetxt->setEnabled(true);
        addbarcodecmd->setEnabled(true);
    }
    Option1_Click();
}

QList<QWidget*> document_form::entryWidgets() const
{
    QList<QWidget*> w{barcodetxt, pricetxt, amounttxt, amountlab, amountlab1};
    if (discounttxt) w << discounttxt;
    if (lineMemotxt) w << lineMemotxt;
    if (PriceLab) w << PriceLab;
    if (kind_.pricePicker) w << addbarcodecmd;
    return w + QList<QWidget*>(entryLabels.begin(), entryLabels.end());
}

void document_form::Option1_Click()
{
    // The pair's toggles arrive in either order; the chosen option decides.
    if (Option2->isChecked()) return Option2_Click();
    const bool manual = Option1->isChecked();
    for (QWidget* w : entryWidgets()) {
        w->setVisible(true);
        w->setEnabled(manual);
    }
    if (bLineLoaded_) {
        barcodetxt->setEnabled(false);
        addbarcodecmd->setEnabled(false);
    }
    pandian->setVisible(false);
    if (!kind_.pricePicker) addbarcodecmd->setVisible(false);
}

void document_form::Option2_Click()
{
    const bool collector = Option2->isChecked();
    if (collector) {
        for (QWidget* w : entryWidgets())
            w->setVisible(false);
        // The remark stays: the imported document can still carry one.
        for (QWidget* w : {static_cast<QWidget*>(lineMemotxt), static_cast<QWidget*>(lineMemoLabel)})
            if (w) w->setVisible(true);
    }
    pandian->setVisible(collector);
}

// ---------------------------------------------------------------------------
// Messages

bool document_form::showGuard(const Guard& g)
{
    if (!g.pass && !g.text.isEmpty()) msgbox::info(g.text, g.icon);
    return g.pass;
}

void document_form::reportFailure(const QString& what, const std::exception& e)
{
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    msgbox::info(what + QStringLiteral("\n") + (dbe ? dbe->message() : QString::fromUtf8(e.what())),
                 msgbox::Icon::Critical);
}

// ---------------------------------------------------------------------------
// Head operations

void document_form::vNewDocument()
{
    vRefreshDocumentList();
    {
        const QSignalBlocker block(datetxt); // setting today writes no head
        datetxt->setDate(shell::today());
    }
    if (!msgbox::ask(kind_.messages.newQuestion, msgbox::Icon::None)) return;
    qint64 no1 = 0;
    try {
        no1 = svc_->vNewDocument(datetxt->date());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("添加单据失败。"), e);
        return;
    }
    loadHeads(HeadFilter::All, no1);
    vShowDocumentLines();
    add_frame->setEnabled(true);
    applyMode(Mode::NewEntry);
}

void document_form::vEditDocument()
{
    if (!showGuard(DocumentService::guardEdit(currentHead(), kind_.messages))) return;
    applyMode(Mode::EditEntry);
}

void document_form::vSaveDocument()
{
    // A typed text that named no party of the list left the head without one.
    const std::optional<Head> h = currentHead();
    if (kind_.party.present() &&
        (Combo_id->currentText().trimmed().isEmpty() || (h && h->party.trimmed().isEmpty()))) {
        msgbox::info(kind_.messages.saveNoParty, kind_.messages.saveNoPartyIcon);
        Combo_id->setFocus();
        return;
    }
    if (Combo_id1 && (Combo_id1->currentText().trimmed().isEmpty() || (h && h->party1.trimmed().isEmpty()))) {
        msgbox::info(kind_.messages.saveNoParty1, kind_.messages.saveNoPartyIcon);
        Combo_id1->setFocus();
        return;
    }
    if (!msgbox::ask(kind_.messages.saveQuestion, msgbox::Icon::None)) return;
    if (!barcodetxt->text().trimmed().isEmpty() || !amounttxt->text().trimmed().isEmpty()) {
        if (msgbox::ask(kind_.messages.unfinishedQuestion, msgbox::Icon::None)) return;
    }
    if (memotxt && !writeMemo()) return;
    applyMode(Mode::Browse);
    DBGrid1->setFocus();
}

void document_form::vCancelDocument()
{
    if (!msgbox::ask(kind_.messages.cancelQuestion, msgbox::Icon::None)) return;
    DBGrid->setFocus();
    if (const qint64 no1 = currentNo1()) {
        try {
            svc_->deleteDocument(no1);
        } catch (const db::DbError& e) {
            reportFailure(QStringLiteral("放弃单据失败，单据保持不变。"), e);
            return;
        }
    }
    loadHeads(HeadFilter::All, std::nullopt);
    vShowDocumentLines();
    applyMode(Mode::Browse);
}

void document_form::vDeleteDocument()
{
    if (!showGuard(DocumentService::guardDelete(currentHead(), kind_.messages))) return;
    if (!msgbox::ask(kind_.messages.deleteQuestion, msgbox::Icon::None)) return;
    const int row = shell::currentRow(DBGrid1);
    try {
        svc_->deleteDocument(currentNo1());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("删除单据失败，单据保持不变。"), e);
        return;
    }
    // The list moves to the previous row, or to its last when there is none.
    heads_->removeRowAt(row);
    if (heads_->rowCount() > 0) shell::setCurrentRow(DBGrid1, row > 0 ? row - 1 : heads_->rowCount() - 1);
    vShowDocumentLines();
}

void document_form::vDelColData()
{
    if (!showGuard(DocumentService::guardDeleteLine(currentHead(), lineCount()))) return;
    if (!msgbox::ask(kind_.messages.deleteLineQuestion, msgbox::Icon::None)) return;
    const int row = std::max(shell::currentRow(DBGrid), 0);
    try {
        svc_->deleteLine(currentLineRowid());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("删除数据行失败。"), e);
        return;
    }
    if (bLineLoaded_) { // the loaded line may be the one deleted
        bLineLoaded_ = false;
        loadedRowid_ = 0;
        barcodetxt->setEnabled(true);
        addbarcodecmd->setEnabled(true);
    }
    vShowDocumentLines();
    if (const int rows = lines_->rowCount(); rows > 0) {
        const Filling filling(filling_);
        shell::setCurrentRow(DBGrid, row > 0 ? std::min(row - 1, rows - 1) : rows - 1);
    }
}

void document_form::vLeaveEntryMode()
{
    applyMode(Mode::Browse);
    DBGrid1->setFocus();
}

void document_form::vCloseForm() { close(); }

void document_form::cmdrefash_Click() { vShowDocumentLines(); }

// The query frame locks the toolbar while it is open.
void document_form::vOpenQueryFrame()
{
    for (const auto& k : kToolbar) toolbarButton(QString::fromLatin1(k.key))->setEnabled(false);
    sqlFrame->open();
}

void document_form::vRestoreBrowseToolbar()
{
    for (const auto& k : kToolbar) toolbarButton(QString::fromLatin1(k.key))->setEnabled(true);
    toolbarButton("save")->setEnabled(false);
    toolbarButton("cancel")->setEnabled(false);
    vApplyReversalRight();
}

// vImportCollectorData: the scanned-file import into the current document.
void document_form::pandian_Click()
{
    const ImportKind* k = findImportKind(kind_.import.kind);
    if (!k) return;
    if (!k->noParty.isEmpty() && Combo_id->currentText().trimmed().isEmpty()) {
        msgbox::info(k->noParty);
        if (kind_.import.noPartyFocusesParty) Combo_id->setFocus();
        return;
    }
    if (Combo_id1 && !k->noParty1.isEmpty() && Combo_id1->currentText().trimmed().isEmpty()) {
        msgbox::info(k->noParty1);
        if (kind_.import.noPartyFocusesParty) Combo_id1->setFocus();
        return;
    }
    // Lines need a document to belong to (the sales windows' message).
    if (!currentNo1()) {
        msgbox::info(QStringLiteral("单号未建立！"));
        return;
    }
    txtform::vImportCollectorData(k->kind, currentNo1(), this);
}

// ---------------------------------------------------------------------------
// Posting, reversal, printing

void document_form::vPostDocument()
{
    if (!showGuard(svc_->guardPostDocument(currentHead(), lineCount()))) return;
    if (!msgbox::ask(kind_.messages.postQuestion, msgbox::Icon::None)) return;
    const qint64 no1 = currentNo1();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        svc_->vPostDocument(no1);
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        reportFailure(QStringLiteral("记帐失败，单据和库存保持不变。"), e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The list keeps the rows its filter or query chose; the head shows its new flag.
    rereadHeads({}, no1);
}

void document_form::vReverseDocument()
{
    if (!msgbox::ask(kind_.messages.reverseQuestion, msgbox::Icon::None)) return;
    if (!showGuard(DocumentService::guardReverse(currentHead(), lineCount(), module1().gRightCh))) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReversalResult r;
    try {
        r = svc_->vReverseDocument(currentNo1());
    } catch (const db::DbError& e) {
        QApplication::restoreOverrideCursor();
        reportFailure(QStringLiteral("冲红失败，单据和库存保持不变。"), e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The two new heads join the list's rows at its end; the list stands on
    // its last row, the re-issued copy, opened for correction.
    rereadHeads({r.reversalNo1, r.copyNo1}, std::nullopt);
    vShowDocumentLines();
    vEditDocument();
}

void document_form::vPrintDocument()
{
    if (heads_->rowCount() == 0) {
        msgbox::info(QStringLiteral("没有可打印的单！"), msgbox::Icon::None);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Module1& m = module1();
    Totals shown;
    shown.quantityText = Sumnumlab->text();
    shown.moneyText = SumMonenyLab->text();
    try {
        svc_->fillPrintTables(currentNo1(), shown, {m.gCompanyName, m.gCompanyTel, m.gCompanyFax, m.gCompanyAddress});
    } catch (const db::DbError& e) {
        // Never print what another print left in the shared tables.
        QApplication::restoreOverrideCursor();
        reportFailure(QStringLiteral("打印数据准备失败，没有打印。"), e);
        return;
    }
    QApplication::restoreOverrideCursor();
    Report1.setDataFile(module1().gMainDbPath);
    Report1.setReportFileName(report::templateFile(shell::programFolder(), kind_.reportTemplate));
    Report1.setWindowState(report::ReportControl::Maximized);
    Report1.setNoPrinterHandler([] { msgbox::info(QStringLiteral("打印机没有安装！"), msgbox::Icon::None); });
    Report1.start();
}

// ---------------------------------------------------------------------------
// Line entry

LineEntry document_form::enteredLine() const
{
    return {Combo_id->currentText(), barcodetxt->text(), pricetxt->text(), amounttxt->text(),
            discounttxt ? discounttxt->text() : QString(), Combo_id1 ? Combo_id1->currentText() : QString(),
            lineMemotxt ? lineMemotxt->text() : QString()};
}

void document_form::barcodetxt_LostFocus() { vLookUpBarcode(false); }

void document_form::vLookUpBarcode(bool onEnter)
{
    if (const int empty = emptyPartyBox(); empty >= 0) {
        // A member that checks the party on entering the box said so there.
        if (!kind_.messages.barcodeNoParty.isEmpty() || empty == 1) barcodetxt->clear();
        else msgbox::info(kind_.messages.partyNotChosen, msgbox::Icon::None);
        return;
    }
    const QString barcode = barcodetxt->text().trimmed();
    if (barcode.isEmpty()) return;
    QString price;
    try {
        price = svc_->proposedPrice(barcode);
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("条码查询失败。"), e);
        return;
    }
    if (price.isNull()) {
        const Messages& m = kind_.messages;
        if (m.unknownBarcodeZeroesPrice) pricetxt->setText(QStringLiteral("0.00"));
        if (m.unknownBarcodeEmptiesEntry) {
            for (QLineEdit* box : std::initializer_list<QLineEdit*>{pricetxt, amounttxt, discounttxt})
                if (box) box->clear();
            for (QLabel* label : {PriceLab, amountlab, amountlab1})
                if (label) label->clear();
        }
        msgbox::info(onEnter ? m.unknownBarcodeOnEnter : m.unknownBarcode, msgbox::Icon::Warning);
        if (m.unknownBarcodeEmptiesEntry) barcodetxt->setFocus();
        return;
    }
    pricetxt->setText(price);
    if (discounttxt) discounttxt->setText(QStringLiteral("1"));
    if (onEnter && kind_.proposesQuantity) amounttxt->setText(QStringLiteral("1"));
    if (PriceLab) PriceLab->setText(cellText(price, kind_.priceLab.format));
    try {
        const auto labels = svc_->stockLabels(currentNo1(), barcode);
        amountlab->setText(labels.first);
        amountlab1->setText(labels.second);
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("条码查询失败。"), e);
        return;
    }
    shownBarcode_ = barcode;
    amounttxt->setFocus();
}

void document_form::vClearStockLabels()
{
    amountlab->clear();
    amountlab1->clear();
    shownBarcode_.clear();
}

double document_form::listPrice()
{
    try {
        return numVal(svc_->proposedPrice(barcodetxt->text().trimmed()));
    } catch (const db::DbError&) {
        return 0;
    }
}

void document_form::pricetxt_LostFocus()
{
    if (kind_.priceKeptOffList) {
        if (pricetxt->text().trimmed().isEmpty()) pricetxt->setText(QStringLiteral("0"));
        const double list = listPrice(), price = numVal(pricetxt->text());
        if (list == 0 && price != 0) return; // no rate to a list price of 0
        if (discounttxt && price != list) discounttxt->setText(QString::number(list != 0 ? price / list : 0.0, 'f', 2));
        pricetxt->setText(fmtTyped(pricetxt->text()));
        return;
    }
    if (discounttxt) {
        // An article listed at 0 has no rate, nor has an empty price.
        const double list = listPrice();
        const bool priceGiven = !pricetxt->text().trimmed().isEmpty();
        if ((list == 0 || !priceGiven) && !kind_.noRateDiscount.isEmpty())
            discounttxt->setText(kind_.noRateDiscount);
        else if (priceGiven)
            discounttxt->setText(QString::number(list != 0 ? numVal(pricetxt->text()) / list : 0.0, 'f', 2));
    }
    if (!pricetxt->text().isEmpty()) pricetxt->setText(fmtTyped(pricetxt->text()));
}

void document_form::discounttxt_LostFocus()
{
    if (kind_.discountBoxFormatted) discounttxt->setText(fmtTyped(discounttxt->text()));
    if (discounttxt->text().trimmed().isEmpty()) return;
    const QString price = QString::number(numVal(discounttxt->text()) * listPrice(), 'f', 2);
    // A price the box cannot hold whole is refused, never cut to fit.
    // Both boxes are emptied, so leaving the discount box again asks nothing.
    if (!pricetxt->fits(price)) {
        pricetxt->clear();
        discounttxt->clear();
        msgbox::info(QStringLiteral("扣率过大，价格超出单价的位数，请重新输入扣率！"), msgbox::Icon::None);
        discounttxt->setFocus();
        return;
    }
    pricetxt->setText(price);
}

void document_form::vAddDocumentLine()
{
    amounttxt->setFocus();
    const LineEntry e = enteredLine();
    // A member that shows stock figures books only the barcode they were
    // shown for: a changed box is looked up again before it can be confirmed.
    if (!bLineLoaded_ && !amountlab->text().isEmpty() && e.barcode.trimmed() != shownBarcode_) {
        barcodetxt_LostFocus();
        return;
    }
    const Guard g = svc_->checkEntry(e, currentNo1(), bLineLoaded_ ? loadedRowid_ : 0);
    if (!showGuard(g)) {
        // A refusal for want of source stock leaves the focus where it is,
        // even where it is also the no-party refusal (returns).
        if (!kind_.messages.noSourceStock.isEmpty() && g.text == kind_.messages.noSourceStock) {
        } else if (g.text == kind_.messages.lineNoParty) Combo_id->setFocus();
        else if (Combo_id1 && (g.text == kind_.messages.lineNoParty1 || g.text == kind_.messages.samePartyTwice))
            Combo_id1->setFocus();
        else if (e.barcode.trimmed().isEmpty()) amounttxt->setFocus();
        else if (!parsePrice(e.price, nullptr)) pricetxt->setFocus();
        return;
    }
    const QString question = svc_->entryQuestion(e, currentNo1(), bLineLoaded_ ? loadedRowid_ : 0);
    if (!question.isEmpty() && !msgbox::ask(question, msgbox::Icon::None)) return;
    try {
        if (bEntryMode_ && bLineLoaded_) {
            svc_->overwriteLine(loadedRowid_, e);
            bLineLoaded_ = false;
            loadedRowid_ = 0;
            barcodetxt->setEnabled(true);
            addbarcodecmd->setEnabled(true);
            barcodetxt->clear();
            pricetxt->clear();
            amounttxt->clear();
            if (discounttxt) discounttxt->clear();
            if (lineMemotxt) lineMemotxt->clear();
            vClearStockLabels();
            vShowDocumentLines();
            return;
        }
        const qint64 rowid = svc_->writeLine(currentNo1(), e);
        vShowDocumentLines();
        const Filling filling(filling_);
        for (int r = 0; r < lines_->rowCount(); ++r)
            if (lines_->raw(r, kRowid).toLongLong() == rowid) shell::setCurrentRow(DBGrid, r);
    } catch (const db::DbError& ex) {
        reportFailure(QStringLiteral("数据行没有写入。"), ex);
        return;
    }
    barcodetxt->clear();
    pricetxt->clear();
    amounttxt->clear();
    if (discounttxt) discounttxt->clear();
    if (lineMemotxt) lineMemotxt->clear();
    vClearStockLabels();
    if (PriceLab) PriceLab->setText(kind_.priceLab.afterLine);
    barcodetxt->setFocus();
}

void document_form::vLoadLineForEdit()
{
    if (!bEntryMode_ || lineCount() == 0) return;
    loadedRowid_ = currentLineRowid();
    const auto line = svc_->storedLine(loadedRowid_);
    if (!line) return;
    barcodetxt->setText(line->barcode);
    pricetxt->setText(line->price);
    amounttxt->setText(line->quantity);
    if (discounttxt && !line->discount.trimmed().isEmpty()) discounttxt->setText(line->discount);
    if (lineMemotxt) lineMemotxt->setText(line->memo.trimmed().isEmpty() ? QString() : line->memo);
    try {
        const auto labels = svc_->stockLabels(currentNo1(), line->barcode);
        amountlab->setText(labels.first);
        amountlab1->setText(labels.second);
        shownBarcode_ = line->barcode.trimmed();
    } catch (const db::DbError&) {
        vClearStockLabels();
    }
    barcodetxt->setEnabled(false);
    addbarcodecmd->setEnabled(false);
    bLineLoaded_ = true;
    pricetxt->setFocus();
}

void document_form::vLineGridRowChanged()
{
    if (lineCount() > 0 && bEntryMode_ && bLineLoaded_) vLoadLineForEdit();
}

void document_form::vShowLinePopup()
{
    if (!bEntryMode_) return;
    // The main window's pop1: its "删行" comes back to vDelColData.
    shell::vPopupRowDelete(kind_.rowDeleteCode);
}

void document_form::addbarcodecmd_Click()
{
    if (emptyPartyBox() >= 0) {
        msgbox::info(kind_.messages.partyNotChosen, msgbox::Icon::None);
        return;
    }
    // The price-list picker writes the chosen barcode into barcodetxt and
    // calls barcodetxt_LostFocus; the main window waits disabled meanwhile.
    shell::openDependentWindow(QStringLiteral("addbarcode"));
}

void document_form::Combo_id_LostFocus() { partyBoxLeft(0); }

void document_form::Combo_id1_LostFocus() { partyBoxLeft(1); }

bool document_form::partyBoxLeft(int role)
{
    QComboBox* box = role == 0 ? Combo_id : Combo_id1;
    QString t = box->currentText().trimmed();
    if (t.isEmpty() || currentNo1() == 0) return true;
    if (kind_.partyTyped) {
        // The head's party as shown stays; other text chooses a party by its
        // number or its one name, or is refused: the box shows the head's
        // party again, which the head keeps.
        const std::optional<Head> h = currentHead();
        if (h && t == svc_->shownParty(*h, role)) return true;
        QStringList items;
        for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
        const int i = itemTyped(items, t);
        if (i < 0) {
            vShowPartyDetails();
            return false;
        }
        t = items[i];
    } else if (box->findText(t, Qt::MatchFixedString) < 0) {
        // Only an item of the list names a party; typed text changes nothing.
        return true;
    }
    try {
        // A shown name (no "|") holds no id and leaves the party as it is,
        // unless the box lists names.
        if (!svc_->setParty(currentNo1(), t, role)) return true;
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("供应商没有写入。"), e);
        return true;
    }
    barcodetxt->clear();
    pricetxt->clear();
    amounttxt->clear();
    if (lineMemotxt) lineMemotxt->clear();
    const qint64 no1 = currentNo1();
    loadHeads(HeadFilter::All, no1);
    vShowDocumentLines();
    return true;
}

bool document_form::writeMemo()
{
    if (currentNo1() == 0) return true;
    try {
        svc_->setMemo(currentNo1(), memotxt->text());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("备注没有写入。"), e);
        return false;
    }
    for (int c = 0; c < kind_.headGrid.size(); ++c)
        if (kind_.headGrid[c].field == QLatin1String("memo")) heads_->setValue(shell::currentRow(DBGrid1), c, memotxt->text());
    return true;
}

void document_form::memotxt_Change()
{
    if (bEntryMode_) writeMemo();
}

void document_form::datetxt_Change()
{
    if (!bEntryMode_ || currentNo1() == 0) return;
    try {
        svc_->setDate(currentNo1(), datetxt->date());
    } catch (const db::DbError& e) {
        reportFailure(QStringLiteral("日期没有写入。"), e);
        return;
    }
    Text1->setText(isoDate(datetxt->date()));
    for (int c = 0; c < kind_.headGrid.size(); ++c)
        if (kind_.headGrid[c].field == kind_.dateColumn) heads_->setValue(shell::currentRow(DBGrid1), c, Text1->text());
}

// ---------------------------------------------------------------------------
// Keys and focus

bool document_form::eventFilter(QObject* watched, QEvent* e)
{
    if (closing_) return false;
    if (watched == DBGrid->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::RightButton) vShowLinePopup();
        return false;
    }
    if (e->type() == QEvent::FocusIn && watched == barcodetxt && !kind_.messages.barcodeNoParty.isEmpty()) {
        // barcodetxt_GotFocus: no barcode before the parties are chosen.
        if (const int empty = emptyPartyBox(); empty >= 0) {
            (empty == 0 ? Combo_id : Combo_id1)->setFocus();
            msgbox::info(empty == 0 ? kind_.messages.barcodeNoParty : kind_.messages.barcodeNoParty1,
                         msgbox::Icon::None);
            return false;
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // Switching to another window or a popup is no leaving of the box.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        if (watched == barcodetxt) barcodetxt_LostFocus();
        if (watched == Combo_id) Combo_id_LostFocus();
        if (Combo_id1 && watched == Combo_id1) Combo_id1_LostFocus();
        if (watched == pricetxt) pricetxt_LostFocus();
        if (discounttxt && watched == discounttxt) discounttxt_LostFocus();
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    if (watched == Combo_id || (Combo_id1 && watched == Combo_id1)) {
        // Enter moves on from a chosen party; an empty box keeps the focus,
        // as does a typed text refused. The list-only rule drops typed
        // characters.
        if (enter && (!kind_.partyTyped || partyBoxLeft(watched == Combo_id ? 0 : 1)))
            movePastPartyBox(static_cast<QComboBox*>(watched));
        return enter;
    }
    if (watched == barcodetxt) {
        if (enter) vLookUpBarcode(true);
        return enter;
    }
    if (watched == pricetxt || watched == amounttxt || (discounttxt && watched == discounttxt)) {
        if (enter) {
            if (watched == discounttxt && discounttxt->text().trimmed().isEmpty())
                discounttxt->setText(kind_.emptyDiscountOnEnter);
            if (watched != amounttxt) amounttxt->setFocus();
            else vAddDocumentLine();
            return true;
        }
        // Only typed characters are filtered; editing keys and shortcuts
        // (Backspace, Delete, Ctrl+A) pass.
        const QString t = ke->text();
        if (t.isEmpty() || !t.at(0).isPrint() || (ke->modifiers() & Qt::ControlModifier)) return false;
        if (watched == discounttxt && !kind_.discountKeysFiltered) return false;
        // A full-width digit or point passes: the box reads it as ASCII.
        const QChar c = numbers::halfWidth(t.at(0));
        const bool digit = t.size() == 1 && c >= u'0' && c <= u'9';
        const bool point = t.size() == 1 && (watched != amounttxt || kind_.quantityTakesPoint) && c == u'.';
        return !(digit || point);
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace documents
