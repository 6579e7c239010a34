/*
 * Drives a window in which payments are entered against posted documents and a document's group is
 * then settled. Choosing a row in the document grid loads its payments and totals_, which the
 * entry and the settle step both work from. Toolbar keys are dispatched to the operations; adding
 * or editing locks the document grid until the entry is saved or cancelled, so the document cannot
 * change under it. The service does the reading and writing, and its exceptions for concurrent
 * changes lead to a reload or a new question. SettlementMember supplies captions, columns and
 * small differences in behaviour, including whether there is a party at all.
 */
#include "finance/settlement_form.h"

#include "finance/form_controls.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/clock.h"
#include "shell/connections.h"
#include "shell/datepicker.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

namespace finance {

namespace {

// Shared heading for database failures that have no more specific text; saving and deleting use
// their own.
const QString kFailed = QStringLiteral("你的操作有误");

// The toolbar keys in button order; the first two belong to the entry.
const QList<shell::ToolKey> kKeys{
    {"save", "保存"}, {"cancel", "放弃"}, {"add", "添加"}, {"edit", "修改"}, {"del", "删除"},
    {"sql", "查询"}, {"reflash", "刷新"}, {"print", "打印"}, {"jizhang", "记帐"}, {"exit", "返回"},
};

// The object name matters as much as the caption: fonts, focus order and geometry are all applied
// by looking widgets up by name, so renaming one silently takes it out of those steps.
QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// The controls must exist before Form_Load, which sets their states and loads the first list.
// Because of WA_DeleteOnClose the form has to be created on the heap, and pointers to it end with
// its closing.
settlement_form::settlement_form(const SettlementMember& member, QWidget* parent)
    : QWidget(parent), member_(member), service_(shell::mainDb(), member), geometry_(designGeometry(member))
{
    setObjectName(member.window);
    setWindowTitle(member.captions.window);
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    Form_Load();
}

settlement_form::~settlement_form() = default;

QAction* settlement_form::toolbarButton(const QString& key) const { return shell::toolbarKey(Toolbar1, key); }

void settlement_form::Toolbar1_ButtonClick(const QString& key)
{
    static const QHash<QString, void (settlement_form::*)()> operations{
        {QStringLiteral("save"), &settlement_form::vSavePayment},
        {QStringLiteral("cancel"), &settlement_form::vCancelPaymentEntry},
        {QStringLiteral("add"), &settlement_form::vAddPayment},
        {QStringLiteral("edit"), &settlement_form::vEditPayment},
        {QStringLiteral("del"), &settlement_form::vDeletePayment},
        {QStringLiteral("sql"), &settlement_form::vOpenQueryFrame},
        {QStringLiteral("reflash"), &settlement_form::vRefreshDocumentList},
        {QStringLiteral("jizhang"), &settlement_form::vSettleDocuments},
        {QStringLiteral("exit"), &settlement_form::vCloseForm},
    };
    // A key without an entry yields a null member pointer and is ignored.
    if (const auto op = operations.value(key)) (this->*op)();
}

// ---------------------------------------------------------------------------
// Controls

void settlement_form::buildControls()
{
    Frame1 = named(new QWidget(this), "Frame1");
    Frame3 = named(new QWidget(Frame1), "Frame3");
    Frame3->setAutoFillBackground(true);
    Frame3->setStyleSheet(QStringLiteral("background-color: rgb(128,128,255);"));
    labhead = label(Frame3, "labhead", member_.captions.heading);
    labhead->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 12pt;"));

    documents_ = new db::QueryModel(shell::mainDb(), this);
    // One format per captioned column, in the order of the captions in loadDocuments. The
    // payments' seven formats below pair in the same way with the captions in showPayments, so a
    // column added in one place needs its partner in the other.
    documents_->setFormatter(shell::cellFormatter({CellFormat::Text, CellFormat::Text, CellFormat::Text, CellFormat::Text}));
    dj_grid = shell::makeGridView("dj_grid", documents_, Frame1);
    payments_ = new db::QueryModel(shell::mainDb(), this);
    payments_->setFormatter(shell::cellFormatter({CellFormat::Text, CellFormat::Money, CellFormat::Money, CellFormat::Text,
                                           CellFormat::Text, CellFormat::Text, CellFormat::Text}));
    yfk_grid = shell::makeGridView("yfk_grid", payments_, Frame1);
    // quiet_ is set while loadDocuments replaces the rows and moves the current row itself.
    // Without that test the payments would be read by this signal and then again at the end of the
    // load.
    connect(dj_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!quiet_) showPaymentsOrFail(); // vDocumentGridRowChanged
    });

    Frame4 = named(new QGroupBox(Frame1), "Frame4");
    Op_all = named(new QRadioButton(QStringLiteral("全部"), Frame4), "Op_all");
    op_yjz = named(new QRadioButton(QStringLiteral("已记帐"), Frame4), "op_yjz");
    op_wjz = named(new QRadioButton(QStringLiteral("未记帐"), Frame4), "op_wjz");
    // The options listen to clicked, which setChecked does not emit. Form_Load and
    // vRefreshDocumentList can therefore check 全部 from code and load the list themselves, once.
    connect(Op_all, &QRadioButton::clicked, this, [this] { showOption(ListOption::All); });
    connect(op_yjz, &QRadioButton::clicked, this, [this] { showOption(ListOption::Settled); });
    connect(op_wjz, &QRadioButton::clicked, this, [this] { showOption(ListOption::Unsettled); });

    Toolbar1 = shell::keyedToolbar(QStringLiteral("Toolbar1"), kKeys, Frame1,
                                   [this](const QString& key) { Toolbar1_ButtonClick(key); });

    buildEntryFrame();
    // la_sup is created just for members with a party, as is cb_saler in the query frame. Code
    // that uses either one tests the pointer first.
    if (member_.hasParty()) {
        Frame5 = named(new QGroupBox(Frame1), "Frame5");
        label(Frame5, "Label9", member_.captions.party);
        la_sup = label(Frame5, "la_sup", QString());
    }
    // The totals' captions are taller than their values and stand at the
    // same top: each text is drawn from its label's top, so that a caption
    // reads on one line with its value.
    QLabel* Label6 = label(Frame1, "Label6", member_.captions.due);
    lab_yfje = label(Frame1, "lab_yfje", QString());
    QLabel* Label8 = label(Frame1, "Label8", member_.captions.paid);
    lab_sjje = label(Frame1, "lab_sjje", QString());
    for (QLabel* l : {Label6, lab_yfje, Label8, lab_sjje}) l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buildQueryFrame();
    applyFontsAndFocusOrder();
}

void settlement_form::applyFontsAndFocusOrder()
{
    const QString family = QStringLiteral("宋体");
    QFont heading(family, 12, QFont::Bold);
    // A name that is not found is skipped, which is how the same list serves members without a
    // party, where Label9 and la_sup do not exist.
    for (const char* name : {"labhead", "Label9", "la_sup"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setFont(heading);
    QFont queryLabel(family);
    queryLabel.setPointSizeF(9.75);
    QFont grid(family, 9);
    dj_grid->setFont(grid);
    yfk_grid->setFont(grid);
    QPalette blue = dj_grid->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    dj_grid->setPalette(blue);
    for (const char* name : {"Label1_15", "Label1_16", "Label1_17"}) {
        auto* l = findChild<QLabel*>(QString::fromLatin1(name));
        if (!l) continue;
        l->setFont(queryLabel);
        if (member_.queryLabelsMenuColour) {
            QPalette p = l->palette();
            p.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
            l->setPalette(p);
            // A label does not paint its Window colour by itself; without this the palette set
            // above would not show.
            l->setAutoFillBackground(true);
        }
    }
    // Links each widget found to the one found before it. A name that this member's window lacks
    // is passed over without breaking the chain, so its neighbours become direct successors.
    QWidget* previous = nullptr;
    for (const QString& name : member_.focusOrder) {
        auto* w = findChild<QWidget*>(name);
        if (!w) continue;
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

void settlement_form::buildEntryFrame()
{
    Frame2 = named(new QGroupBox(Frame1), "Frame2");
    label(Frame2, "Label7", QStringLiteral("原单据号"));
    cb_oldnum = named(new QLineEdit(Frame2), "cb_oldnum");
    label(Frame2, "Label4", QStringLiteral("付款方式"));
    Cb_type = shell::criterionBox("Cb_type", Frame2);
    Cb_type->addItems({QStringLiteral("现金"), QStringLiteral("支票"), QStringLiteral("汇票"), QStringLiteral("本票")});
    // Leaves no payment type chosen after the items are added, so that the clerk has to pick or
    // type one.
    Cb_type->setCurrentIndex(-1);
    label(Frame2, "Label2", member_.captions.due);
    yfje = named(new QLineEdit(Frame2), "yfje");
    label(Frame2, "Label3", QStringLiteral("实际付款"));
    sjje = named(new QLineEdit(Frame2), "sjje");
    // Ten characters including point and sign, so 1234567.89 just fits.
    sjje->setMaxLength(10);
    label(Frame2, "Label1_0", QStringLiteral("付款日期"));
    txt_date = named(new QLineEdit(Frame2), "txt_date");
    chdate = named(new QDateEdit(shell::today(), Frame2), "chdate");
    chdate->setCalendarPopup(true);
    shell::onDatePicked(chdate, this, [this](const QDate& d) { txt_date->setText(isoDate(d)); });
    label(Frame2, "Label5", QStringLiteral("备注"));
    txtmemo = named(new QLineEdit(Frame2), "txtmemo");
    // Both boxes send their key presses through eventFilter: Enter moves from the payment type to
    // the amount and from there to saving, and the amount box also filters what is typed.
    sjje->installEventFilter(this);
    Cb_type->installEventFilter(this);
}

void settlement_form::buildQueryFrame()
{
    query_frm = named(new QGroupBox(QStringLiteral("查询"), Frame1), "query_frm");
    label(query_frm, "Label1_15", QStringLiteral("进货单号"));
    cx_cb_dh = shell::criterionBox("cx_cb_dh", query_frm);
    label(query_frm, "Label1_16", QStringLiteral("进货日期"));
    txt_query_date = named(new QLineEdit(query_frm), "txt_query_date");
    datesqltxt1 = named(new QDateEdit(shell::today(), query_frm), "datesqltxt1");
    datesqltxt1->setCalendarPopup(true);
    shell::onDatePicked(datesqltxt1, this, [this](const QDate& d) { txt_query_date->setText(isoDate(d)); });
    if (member_.hasParty()) {
        label(query_frm, "Label1_17", member_.captions.queryParty);
        cb_saler = shell::criterionBox("cb_saler", query_frm);
    }
    auto* ok = named(new QPushButton(QStringLiteral("查询(&S)"), query_frm), "queryokcmd");
    auto* cancel = named(new QPushButton(QStringLiteral("放弃(&E)"), query_frm), "querycancelcmd");
    connect(ok, &QPushButton::clicked, this, &settlement_form::queryokcmd_Click);
    connect(cancel, &QPushButton::clicked, this, &settlement_form::querycancelcmd_Click);
}

// Recomputes the whole layout from the window's size in twips, then moves every widget whose
// object name is a key of geometry_. Names without a widget are skipped, and a widget without a
// key keeps its place.
void settlement_form::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutSettlement(geometry_, toTwips(width()), toTwips(height()), member_);
    for (auto it = geometry_.cbegin(); it != geometry_.cend(); ++it)
        if (auto* w = findChild<QWidget*>(it.key())) w->setGeometry(toPixels(it.value()));
}

// ---------------------------------------------------------------------------
// Loading and the document list

void settlement_form::Form_Load()
{
    {
        const QSignalBlocker block(Op_all);
        Op_all->setChecked(true);
    }
    vSetBrowseButtons();
    query_frm->hide();
    lab_yfje->setText(picture(0, Picture::Yen));
    lab_sjje->setText(picture(0, Picture::Yen));
    vLockPaymentEntry();
    // chdate is not among the widgets of vLockPaymentEntry and vUnlockPaymentEntry, so each change
    // between browsing and entry has to switch it separately.
    chdate->setEnabled(false);
    // Without this right the toolbar is disabled as a whole. The states of the single buttons are
    // still kept, but have no effect while their toolbar is off.
    Toolbar1->setEnabled(module1().gRightCw);
    resize(800, 600);
    setWindowState(windowState() | Qt::WindowMaximized);
    showOption(ListOption::All);
}

// Loads the list, makes the row asked for current and shows that
// document's group once.
void settlement_form::loadDocuments(const Source& s, Current current, const QString& number)
{
    // Kept so that a reload after settling or after a change made elsewhere repeats the listing
    // the clerk was looking at, be it an option or a query.
    listSource_ = s;
    QStringList captions{QStringLiteral("财务记帐"), QStringLiteral("单据号"), member_.captions.dateList,
                         QStringLiteral("折价冲销")};
    quiet_ = true;
    // Covers the case that the query throws: quiet_ would otherwise stay set, and choosing another
    // document would no longer load its payments.
    const auto loud = qScopeGuard([this] { quiet_ = false; });
    documents_->setQuery(s.columns, captions, s.from, s.args, s.orderBy, service_.hiddenColumns());
    // rowCount counts the rows fetched so far, so the last row is known only after everything has
    // been fetched. The other choices avoid this cost.
    if (current == Current::Last)
        while (documents_->canFetchMore()) documents_->fetchMore();
    const int rows = documents_->rowCount();
    // With 3 rows First gives 0 and Last gives 2. An empty list gives -1, as does a number that is
    // not found; the index made from it is invalid, so no document is current and currentDocument
    // returns -1.
    const int row = current == Current::Number ? seekDocument(number)
                    : rows == 0                ? -1
                    : current == Current::Last ? rows - 1
                                               : 0;
    dj_grid->setCurrentIndex(documents_->index(row, 1));
    quiet_ = false;
    vShowDocumentPayments();
}

void settlement_form::showOption(ListOption option)
{
    try {
        loadDocuments(service_.documentList(option), Current::First);
    } catch (const db::DbError& e) {
        db::showFailure(kFailed, e, msgbox::Icon::None);
    }
}

// All posted documents again with 全部 chosen: the last one current when
// 全部 was chosen already, else the first, as choosing 全部 gives.
void settlement_form::vRefreshDocumentList()
{
    // Must be read before the option is checked below, as afterwards it would always be true.
    const bool wasAll = Op_all->isChecked();
    {
        const QSignalBlocker block(Op_all);
        Op_all->setChecked(true);
    }
    try {
        loadDocuments(service_.documentList(ListOption::All), wasAll ? Current::Last : Current::First);
    } catch (const db::DbError& e) {
        db::showFailure(kFailed, e, msgbox::Icon::None);
    }
}

int settlement_form::currentDocument() const
{
    const QModelIndex i = dj_grid->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QVariant settlement_form::documentField(const QString& field) const
{
    return documents_->raw(currentDocument(), field);
}

// The row of the first document with this number, fetching as far as
// needed; -1 when the list has none.
int settlement_form::seekDocument(const QString& table1)
{
    for (int row = 0;; ++row) {
        if (row >= documents_->rowCount()) {
            if (!documents_->canFetchMore()) return -1;
            documents_->fetchMore();
        }
        if (documents_->raw(row, QStringLiteral("table1")).toString() == table1) return row;
    }
}

// The current document's party, its group's payments in entry order with
// none chosen, and the group's totals.
void settlement_form::vShowDocumentPayments()
{
    // Cleared before anything can return or throw, so totals_ never holds the sums of a document
    // that is no longer the current one.
    totals_ = GroupTotals{};
    if (currentDocument() < 0) return;
    if (la_sup) la_sup->setText(service_.partyName(documentField(member_.kind->party.headColumn).toString()));
    Choice chosen = service_.choose(documentField(QStringLiteral("table1")).toString());
    totals_ = chosen.totals;
    // The payments are moved out of chosen here; the totals were copied before that, and just the
    // copy is used from now on.
    showPayments(std::move(chosen.payments));
    lab_sjje->setText(picture(totals_.paid, Picture::Yen));
    lab_yfje->setText(picture(totals_.due, Picture::Yen));
}

// These payments, none of them current.
void settlement_form::showPayments(std::vector<QVariantList> payments)
{
    // rowid is handed over beside the seven captioned columns. chosenPayment reads it back to tell
    // which stored payment a grid row stands for.
    payments_->setRows(service_.paymentColumns(),
                       {QStringLiteral("单据号"), member_.captions.paidList, member_.captions.due, QStringLiteral("日期"),
                        QStringLiteral("付款形式"), QStringLiteral("制表人"), QStringLiteral("备注")},
                       std::move(payments), {QStringLiteral("rowid")});
    // With no row current, chosenPayment returns nothing, so editing or deleting needs a
    // deliberate choice by the clerk after each load.
    yfk_grid->setCurrentIndex({});
    yfk_grid->clearSelection();
}

// The form for callers that have no handler of their own, such as the grid's signal: a database
// failure is reported here and does not leave through Qt's event loop.
void settlement_form::showPaymentsOrFail()
{
    try {
        vShowDocumentPayments();
    } catch (const db::DbError& e) {
        db::showFailure(kFailed, e, msgbox::Icon::None);
    }
}

// ---------------------------------------------------------------------------
// Toolbar states and the entry

void settlement_form::vSetBrowseButtons()
{
    // Relies on the order of kKeys: indexes 0 and 1 are save and cancel, which are off while
    // browsing, and all from 2 on are enabled. vSetEditButtons is the exact reverse.
    for (int i = 0; i < kKeys.size(); ++i) toolbarButton(kKeys[i].key)->setEnabled(i >= 2);
}

void settlement_form::vSetEditButtons()
{
    for (int i = 0; i < kKeys.size(); ++i) toolbarButton(kKeys[i].key)->setEnabled(i < 2);
}

void settlement_form::vLockPaymentEntry()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cb_oldnum, yfje, txt_date, Cb_type, sjje, txtmemo}) w->setEnabled(false);
}

void settlement_form::vUnlockPaymentEntry()
{
    // txt_date is locked by vLockPaymentEntry but not released here. During an entry the date is
    // changed through chdate, whose picks are written to txt_date as ISO text.
    for (QWidget* w : std::initializer_list<QWidget*>{cb_oldnum, yfje, Cb_type, sjje, txtmemo}) w->setEnabled(true);
}

void settlement_form::vAddPayment()
{
    if (documents_->totalRows() == 0) {
        msgbox::info(QStringLiteral("您没有选定记录"), msgbox::Icon::Information);
        return;
    }
    try {
        // Thrown to reach the handler below, so that a missing current document ends like a failed
        // read: one message and a return to browsing.
        if (currentDocument() < 0) throw db::DbError(QStringLiteral("no current document"));
        if (isSettledFlag(documentField(member_.settledColumn))) {
            msgbox::info(QStringLiteral("你不能增加已经记帐的数据！"), msgbox::Icon::Information);
            return;
        }
        // The head's key and party are taken now and used by saveEntry later. The document grid is
        // disabled for the length of the entry, so they stay those of the document shown.
        mHeadNo1 = documentField(QStringLiteral("no1")).toString();
        mHeadPartyId = member_.hasParty() ? documentField(member_.kind->party.headColumn).toString() : QString();
        const QString number = documentField(QStringLiteral("table1")).toString();
        // Reads the group again, so that the open amount put into yfje below comes from the stored
        // payments and not from what the grid was loaded with earlier.
        vShowDocumentPayments();
        vUnlockPaymentEntry();
        mIsAdding = true;
        vSetEditButtons();
        dj_grid->setEnabled(false);
        chdate->setEnabled(true);
        Frame2->setTitle(QStringLiteral("增加记录"));
        cb_oldnum->setText(number);
        txt_date->setText(isoDate(shell::today()));
        Cb_type->setCurrentIndex(-1);
        Cb_type->setEditText(QString());
        sjje->clear();
        txtmemo->clear();
        yfje->setText(picture(totals_.open(), Picture::Plain));
        cb_oldnum->setReadOnly(true);
        yfje->setReadOnly(true);
        Cb_type->setFocus();
    } catch (const db::DbError&) {
        // A failed add leaves the window browsing.
        msgbox::info(QStringLiteral("您没有记录可增加"), msgbox::Icon::Information);
        // Some controls may already have been switched to entry when the failure came; this sets
        // all of them back.
        vCancelPaymentEntry();
    }
}

void settlement_form::vCancelPaymentEntry()
{
    vSetBrowseButtons();
    vLockPaymentEntry();
    dj_grid->setEnabled(true);
    chdate->setEnabled(false);
    yfje->setReadOnly(true);
    cb_oldnum->setReadOnly(true);
    for (QLineEdit* e : {cb_oldnum, yfje, txt_date, sjje, txtmemo}) e->clear();
    {
        // Holds back chdate's signals while it returns to today, so that no listener takes the
        // reset for a picked date.
        const QSignalBlocker block(chdate);
        chdate->setDate(shell::today());
    }
    Cb_type->setEditText(QString());
    dj_grid->setFocus();
}

void settlement_form::vSavePayment()
{
    // Answering no discards the entry and goes back to browsing; it does not return to the fields.
    if (!msgbox::ask(QStringLiteral("确定要保存数据吗?"), msgbox::Icon::None)) {
        closeEntry();
        return;
    }
    saveEntry();
}

// Kept apart from vSavePayment so that a repeat after OpenChanged runs the checks again without
// asking once more whether to save.
void settlement_form::saveEntry()
{
    yfje->setReadOnly(true);
    cb_oldnum->setReadOnly(true);
    const PaymentEntry entry{Cb_type->currentText(), txt_date->text(), txtmemo->text(), sjje->text()};
    // A zero amount stops here with the entry still open, so the clerk can correct it. An amount
    // above the due one goes on only after a yes; a no puts the focus back on the amount.
    switch (SettlementService::checkAmounts(yfje->text(), entry.paid)) {
    case AmountCheck::Zero: msgbox::info(QStringLiteral("您不能录入零金额"), msgbox::Icon::None); return;
    case AmountCheck::OverDue:
        if (!msgbox::ask(QStringLiteral("您录入的实际金额大于应收金额是否继续保存"), msgbox::Icon::None)) {
            sjje->setFocus();
            return;
        }
        break;
    case AmountCheck::Ok: break;
    }
    try {
        if (mIsAdding) {
            const NewPayment p{mHeadNo1, mHeadPartyId, cb_oldnum->text(), yfje->text(), entry};
            if (!SettlementService::addComplete(p)) {
                msgbox::info(QStringLiteral("增加内容错误,请检查录入是否正确"), msgbox::Icon::None);
                Cb_type->setFocus();
                return;
            }
            service_.addPayment(p);
        } else if (!SettlementService::changeComplete(entry)) {
            msgbox::info(QStringLiteral("修改内容错误,请检查内容是否正确"), msgbox::Icon::None);
        } else {
            // editRow_ is the payment as vEditPayment read it, handed over together with the new
            // contents.
            service_.changePayment(editRowid_, editRow_, entry);
        }
        closeEntry();
    } catch (const OpenChanged& e) {
        // Another program paid meanwhile: the entry shows what is open now
        // and its checks run again on it, the question among them.
        yfje->setText(picture(e.open, Picture::Plain));
        // The variant that reports its own failures is needed here: an exception thrown inside
        // this handler would not reach the DbError handler below.
        showPaymentsOrFail();
        // Runs once more for each change made elsewhere. Example: 100.00 is entered against 100.00
        // open; if 40.00 was paid meanwhile, yfje now shows 60.00 and the clerk is asked about
        // paying too much.
        saveEntry();
    } catch (const ChangedMeanwhile& e) {
        showChangedMeanwhile(e);
        closeEntry();
    } catch (const db::DbError& e) {
        // The entry stays open with what was typed, so a failed write can be tried again or
        // cancelled.
        db::showFailure(member_.saveFailure, e, msgbox::Icon::None);
    }
}

void settlement_form::closeEntry()
{
    vLockPaymentEntry();
    dj_grid->setEnabled(true);
    chdate->setEnabled(false);
    vSetBrowseButtons();
    // Reads the stored group again, which vCancelPaymentEntry does not do. The controls are set
    // back to browsing before this, so a read that throws does not leave the window stuck in the
    // entry.
    vShowDocumentPayments();
    for (QLineEdit* e : {cb_oldnum, yfje, sjje, txt_date, txtmemo}) e->clear();
    Cb_type->setEditText(QString());
    dj_grid->setFocus();
}

// Empty when no payment row is current. The rowid comes from the raw row, as the grid has no
// caption for it.
std::optional<qint64> settlement_form::chosenPayment() const
{
    const QModelIndex i = yfk_grid->currentIndex();
    if (!i.isValid()) return std::nullopt;
    return payments_->raw(i.row(), QStringLiteral("rowid")).toLongLong();
}

void settlement_form::vEditPayment()
{
    const auto failed = [this] {
        msgbox::info(member_.editFailure, member_.editFailureWarns ? msgbox::Icon::Warning : msgbox::Icon::Information);
    };
    if (payments_->totalRows() == 0) {
        msgbox::info(QStringLiteral("没有记录可以编辑"), msgbox::Icon::Warning);
        return;
    }
    try {
        // Each step runs only if the one before gave a value. No row chosen, a payment no longer
        // stored and a document not found all end as an empty `settled`, and so in the same
        // message.
        const auto rowid = chosenPayment();
        const auto row = rowid ? service_.payment(*rowid) : std::nullopt;
        const auto settled = row ? service_.documentSettled(row->table) : std::nullopt;
        if (!settled) {
            failed();
            return;
        }
        // The flag is asked of the service and not read from the document grid, which may be older
        // than a settlement made elsewhere.
        if (*settled) {
            msgbox::info(QStringLiteral("你不能修改已经记帐的数据！"), msgbox::Icon::Information);
            return;
        }
        // The service calls all lie above this point, so a database failure leaves the window
        // browsing with nothing to undo.
        mIsAdding = false;
        editRowid_ = *rowid;
        editRow_ = *row;
        vUnlockPaymentEntry();
        Frame2->setTitle(QStringLiteral("修改记录"));
        vSetEditButtons();
        dj_grid->setEnabled(false);
        chdate->setEnabled(true);
        cb_oldnum->setText(row->table);
        yfje->setText(picture(row->due, Picture::Plain));
        const bool trim = member_.trimOnEdit;
        Cb_type->setEditText(trim ? row->type.toString().trimmed() : row->type.toString());
        const QDate date = QDate::fromString(row->date.toString().trimmed(), Qt::ISODate);
        // With trimOnEdit a stored date with blanks around it, such as "2024-03-05  ", is parsed
        // and shown as a plain date. Text that does not parse as a date is shown as stored, so it
        // is not lost.
        txt_date->setText(trim && date.isValid() ? isoDate(date) : row->date.toString());
        sjje->setText(picture(row->paid, Picture::Plain));
        txtmemo->setText(trim ? row->memo.toString().trimmed() : row->memo.toString());
        cb_oldnum->setReadOnly(false);
        yfje->setReadOnly(false);
        sjje->setFocus();
    } catch (const db::DbError&) {
        failed();
    }
}

void settlement_form::vDeletePayment()
{
    const QString& failed = kNoPaymentToDelete;
    if (payments_->totalRows() == 0) {
        msgbox::info(QStringLiteral("没有可以删除的数据行"), msgbox::Icon::Warning);
        return;
    }
    try {
        const auto rowid = chosenPayment();
        // The same chain as in vEditPayment: any missing link leaves `settled` empty and nothing
        // is deleted.
        const auto row = rowid ? service_.payment(*rowid) : std::nullopt;
        const auto settled = row ? service_.documentSettled(row->table) : std::nullopt;
        if (!settled) {
            msgbox::info(failed, msgbox::Icon::Information);
            return;
        }
        if (*settled) {
            msgbox::info(QStringLiteral("你不能删除已经记帐的数据！"), msgbox::Icon::Warning);
            return;
        }
        // The row just read goes along with its rowid, so the service knows what the clerk was
        // asked about. The group is read again below whatever the answer was.
        if (msgbox::ask(QStringLiteral("确定要删除此行的数据吗?"), msgbox::Icon::None)) service_.deletePayment(*rowid, *row);
        vShowDocumentPayments();
    } catch (const ChangedMeanwhile& e) {
        showChangedMeanwhile(e);
    } catch (const db::DbError& e) {
        db::showFailure(failed, e, msgbox::Icon::Information);
    }
}

// ---------------------------------------------------------------------------
// Settling

void settlement_form::vSettleDocuments()
{
    if (currentDocument() < 0) return;
    if (payments_->totalRows() == 0 &&
        !msgbox::ask(QStringLiteral("应付款现在为空！是否继续记帐，记帐后不能修改"), msgbox::Icon::None))
        return;
    // Judged by the row in the grid, before any question about settling is put; the service is not
    // asked at this point.
    if (documentField(member_.settledColumn).toString() == QStringLiteral("是")) {
        msgbox::info(QStringLiteral("此单据号已经记帐过"), msgbox::Icon::Information);
        return;
    }
    const QString number = documentField(QStringLiteral("table1")).toString();
    try {
        // The totals are read afresh before the first question, since settleAsShown passes exactly
        // these totals_ to the service.
        vShowDocumentPayments();
        SettleStep step;
        // Paid meanwhile elsewhere: the clerk decides again on the stored totals.
        while ((step = settleAsShown(number)) == SettleStep::TotalsChanged) vShowDocumentPayments();
        if (step == SettleStep::Cancelled) return;
        // Repeats the last listing and looks for the same document. If the listing no longer holds
        // it, no row becomes current.
        loadDocuments(listSource_, Current::Number, number.trimmed());
    } catch (const ChangedMeanwhile& e) {
        showChangedMeanwhile(e);
    } catch (const db::DbError& e) {
        db::showFailure(kFailed, e, msgbox::Icon::None);
    }
}

// The questions on the totals shown, then the settle of the group, which
// writes nothing when the stored totals are no longer those shown.
settlement_form::SettleStep settlement_form::settleAsShown(const QString& number)
{
    // Unequal totals are only pointed out; the question that follows decides.
    if (!totals_.equal()) msgbox::info(QStringLiteral("你的应付和应收不相等？"), msgbox::Icon::None);
    if (!msgbox::ask(QStringLiteral("确定要记帐吗?记帐后将不能修改！"), msgbox::Icon::None)) return SettleStep::Cancelled;
    if (member_.hourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
    // Pops the wait cursor on every way out, exceptions included. Override cursors form a stack,
    // so each set needs exactly one restore. The cursor is set after the questions, not while they
    // wait for an answer.
    const auto restore = qScopeGuard([this] {
        if (member_.hourglass) QApplication::restoreOverrideCursor();
    });
    try {
        service_.settle(number, totals_);
    } catch (const TotalsChanged&) {
        return SettleStep::TotalsChanged;
    }
    return SettleStep::Done;
}

void settlement_form::showChangedMeanwhile(const ChangedMeanwhile& e)
{
    // Another program changed the document or payment: the window shows it as it now is.
    if (!e.refusal.isEmpty()) msgbox::info(e.refusal, msgbox::Icon::Information);
    // The number is read from the current row before loadDocuments replaces the rows, as arguments
    // are evaluated before the call.
    loadDocuments(listSource_, Current::Number, documentField(QStringLiteral("table1")).toString().trimmed());
}

void settlement_form::vCloseForm()
{
    // Closing also deletes the form, because of WA_DeleteOnClose; nothing may use it afterwards.
    close();
}

// ---------------------------------------------------------------------------
// The query frame

void settlement_form::vOpenQueryFrame()
{
    query_frm->show();
    query_frm->raise();
    // Together with the two lines below this disables every toolbar button, so the query frame can
    // be left only through its own two buttons, which bring the browse state back.
    vSetEditButtons();
    toolbarButton(QStringLiteral("save"))->setEnabled(false);
    toolbarButton(QStringLiteral("cancel"))->setEnabled(false);
    cx_cb_dh->setEditText(QString());
    txt_query_date->clear();
    // A failure here leaves the frame open with whatever choices were added; criteria can still be
    // typed.
    try {
        cx_cb_dh->addItems(service_.numberChoices());
        if (cb_saler) cb_saler->addItems(service_.partyChoices());
    } catch (const db::DbError& e) {
        db::showFailure(kFailed, e, msgbox::Icon::None);
    }
    // Adding items to an empty combo box makes the first one current, which would act as a
    // criterion nobody chose. The text is therefore cleared again after filling.
    cx_cb_dh->setEditText(QString());
    if (cb_saler) cb_saler->setEditText(QString());
}

void settlement_form::queryokcmd_Click()
{
    try {
        const QueryCriteria c{cx_cb_dh->currentText(), txt_query_date->text(), cb_saler ? cb_saler->currentText() : QString()};
        loadDocuments(service_.query(c), Current::Last);
        // A query that finds nothing shows no payments either.
        if (currentDocument() < 0) showPayments({});
    } catch (const db::DbError& e) {
        db::showFailure(kFailed, e, msgbox::Icon::None);
    }
    // Also reached after a failed query, so the frame closes and the toolbar returns to browsing
    // in either case.
    querycancelcmd_Click();
}

void settlement_form::querycancelcmd_Click()
{
    vSetBrowseButtons();
    // The choices have to go as well as the text: vOpenQueryFrame appends to the box, and would
    // list every number twice at the second opening.
    cx_cb_dh->clear();
    cx_cb_dh->setEditText(QString());
    if (cb_saler) {
        cb_saler->clear();
        cb_saler->setEditText(QString());
    }
    txt_query_date->clear();
    Frame2->show();
    query_frm->hide();
}

// ---------------------------------------------------------------------------
// Keys

bool settlement_form::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, e);
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
    if (watched == Cb_type && enter) {
        sjje->setFocus();
        return true;
    }
    if (watched == sjje) {
        if (enter) {
            // The text is reformatted before saving, because saveEntry reads the amount from the
            // box itself.
            sjje->setText(reformatOnEnter(sjje->text()));
            vSavePayment();
            return true;
        }
        // Typed characters but digits, "." and "-" are dropped, the clipboard
        // shortcuts too; editing keys and Ctrl+A pass.
        if (ke->matches(QKeySequence::Paste) || ke->matches(QKeySequence::Copy) || ke->matches(QKeySequence::Cut))
            return true;
        const QString t = ke->text();
        // Keys without printable text, such as arrows or Backspace, go on to the box. So do
        // remaining Ctrl combinations, which is why the clipboard shortcuts have to be caught
        // before this line.
        if (t.isEmpty() || !t.at(0).isPrint() || (ke->modifiers() & Qt::ControlModifier)) return false;
        const QChar c = t.at(0);
        // True swallows the key: "7" gives false and reaches the box, "a" gives true and is
        // dropped.
        return !(t.size() == 1 && ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-'));
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace finance
