#include "pos/shujuchuanshu.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"
#include "pos/price_records.h"
#include "pos/server_link.h"
#include "shell/barcode_list.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/formats.h"
#include "shell/gridcells.h"
#include "shell/guarded.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace pos {

namespace {

// Bar_Temp's columns in the grid: barcode, name, cost, discount, price.
enum Column { CBarcode = 0, CName = 1, CPrice = 2, CCost = 3, CDiscount = 4 };

PriceRecords records() { return PriceRecords(shell::productDb()); }

const QString kNotSaved = QStringLiteral("价格记录没有保存。");

// A failure of a write the grid's model ran on the product file.
db::DbError notWritten(const QSqlError& e) { return shell::productDb().describe(e, QStringLiteral("Bar_Temp")); }

} // namespace

// Bar_Temp as the grid shows it: money "￥##,##0.00", the discount "0.00".
// A row the grid writes is written only while the records are still this
// program's; a refusal is kept for the window to tell.
class PriceRecordModel : public QSqlTableModel {
public:
    using QSqlTableModel::QSqlTableModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        const QVariant v = QSqlTableModel::data(index, role == Qt::TextAlignmentRole ? Qt::DisplayRole : role);
        if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) return QSqlTableModel::data(index, role);
        if (index.column() == CPrice || index.column() == CCost) return cellData(v, CellFormat::Money, role);
        if (index.column() == CDiscount) {
            if (role == Qt::TextAlignmentRole) return QVariant::fromValue(cellAlignment(CellFormat::Price));
            return v.toString().isEmpty() ? v : QVariant(QString::number(numVal(v.toString()), 'f', 2));
        }
        return role == Qt::DisplayRole ? v : QVariant();
    }

    // The text of the last refused write (the replaced records' or a
    // failure's), empty when none waits to be told.
    QString refusal;
    bool replaced = false;
    std::function<void()> refused;

protected:
    bool updateRowInTable(int row, const QSqlRecord& values) override
    {
        bool written = false;
        try {
            const auto write = [&] {
                // Qt's own statement failed: told by the one rule, as ours are.
                if (!QSqlTableModel::updateRowInTable(row, values)) throw notWritten(lastError());
                return written = true;
            };
            if (records().writeRow(write) == PriceRecords::Change::Replaced) refuse(PriceRecords::replacedMessage(), true);
        } catch (const db::DbError& e) {
            written = false;
            refuse(db::failureLogged(kNotSaved, e), false);
        }
        return written;
    }

private:
    void refuse(const QString& text, bool wasReplaced)
    {
        refusal = text;
        replaced = wasReplaced;
        if (refused) refused();
    }
};

namespace {

QLineEdit* rateBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

} // namespace

shujuchuanshu::shujuchuanshu(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("货物-价格查询表(数据传输)"));
    resize(900, 560);
    auto* outer = new QVBoxLayout(this);
    auto* labhead = new QLabel(QStringLiteral("货物-价格查询表(数据传输)"), this);
    labhead->setObjectName(QStringLiteral("labhead"));
    labhead->setAlignment(Qt::AlignCenter);
    outer->addWidget(labhead);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* frmQuery = new QGroupBox(this);
    frmQuery->setObjectName(QStringLiteral("frmQuery"));
    auto* form = new QFormLayout(frmQuery);
    Comboname = shell::criterionBox("Comboname", frmQuery);
    barcodecom = shell::readFullWidthDigits(shell::criterionBox("barcodecom", frmQuery));
    ComboPrice = shell::criterionBox("ComboPrice", frmQuery);
    ComboCPrice = shell::criterionBox("ComboCPrice", frmQuery);
    sortcombo = shell::criterionBox("sortcombo", frmQuery);
    cmdNext = new QPushButton(QStringLiteral(">"), frmQuery);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdNext->setToolTip(QStringLiteral("添加需要查询的条码"));
    cmdPre = new QPushButton(QStringLiteral("<"), frmQuery);
    cmdPre->setObjectName(QStringLiteral("cmdPre"));
    cmdPre->setToolTip(QStringLiteral("删除不需要要查询的条码"));
    List1 = new shell::BarcodeList(barcodecom, frmQuery);
    form->addRow(QStringLiteral("产品名称"), Comboname);
    auto* barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(barcodecom, 1);
    barcodeRow->addWidget(cmdNext);
    barcodeRow->addWidget(cmdPre);
    form->addRow(QStringLiteral("选择条码"), barcodeRow);
    form->addRow(List1);
    form->addRow(QStringLiteral("销售价格"), ComboPrice);
    form->addRow(QStringLiteral("成本价格"), ComboCPrice);
    form->addRow(QStringLiteral("排序字段"), sortcombo);
    frmQuery->setMaximumWidth(300);
    body->addWidget(frmQuery);
    connect(cmdNext, &QPushButton::clicked, this, &shujuchuanshu::cmdNext_Click);
    connect(cmdPre, &QPushButton::clicked, this, &shujuchuanshu::cmdPre_Click);

    auto* right = new QVBoxLayout;
    model_ = new PriceRecordModel(this, shell::productDb().handle());
    // A row written as the clerk leaves it is told once the grid is done moving.
    model_->refused = [this] { QMetaObject::invokeMethod(this, [this] { tellRefusal(); }, Qt::QueuedConnection); };
    model_->setTable(QStringLiteral("Bar_Temp"));
    // The grid writes an edited row when the user leaves it.
    model_->setEditStrategy(QSqlTableModel::OnRowChange);
    const char* captions[] = {"条码", "名称", "销售价铬", "成本价格", "折扣"};
    for (int c = 0; c < 5; ++c) model_->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(captions[c]));
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(model_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid's order: barcode, name, cost price, discount, price.
    DBGrid1->horizontalHeader()->moveSection(CPrice, CDiscount);
    shell::keepColumnsFitted(DBGrid1);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showCurrentDiscount(); });
    right->addWidget(DBGrid1, 1);
    auto* totals = new QHBoxLayout;
    MonenyLab = new QLabel(this);
    MonenyLab->setObjectName(QStringLiteral("MonenyLab"));
    amountlab = new QLabel(this);
    amountlab->setObjectName(QStringLiteral("amountlab"));
    totals->addWidget(new QLabel(QStringLiteral("售价总计:"), this));
    totals->addWidget(MonenyLab);
    totals->addWidget(new QLabel(QStringLiteral("数量总计:"), this));
    totals->addWidget(amountlab);
    right->addLayout(totals);
    body->addLayout(right, 1);

    Frame_koulv = new QGroupBox(QStringLiteral("折扣修改"), this);
    Frame_koulv->setObjectName(QStringLiteral("Frame_koulv"));
    auto* f = new QFormLayout(Frame_koulv);
    Option3 = new QRadioButton(QStringLiteral("只修改当前纪录"), Frame_koulv);
    Option3->setObjectName(QStringLiteral("Option3"));
    Option4 = new QRadioButton(QStringLiteral("修改所有纪录"), Frame_koulv);
    Option4->setObjectName(QStringLiteral("Option4"));
    txtzhekouqian = rateBox("txtzhekouqian", Frame_koulv);
    txtzhekouhou = rateBox("txtzhekouhou", Frame_koulv);
    txtZhekou = rateBox("txtZhekou", Frame_koulv);
    auto* current = new QHBoxLayout;
    current->addWidget(txtzhekouqian);
    current->addWidget(new QLabel(QStringLiteral("==>"), Frame_koulv));
    current->addWidget(txtzhekouhou);
    f->addRow(Option3);
    f->addRow(current);
    f->addRow(Option4);
    auto* all = new QHBoxLayout;
    all->addWidget(new QLabel(QStringLiteral("在当前记录基础上再打"), Frame_koulv));
    all->addWidget(txtZhekou);
    all->addWidget(new QLabel(QStringLiteral("折。"), Frame_koulv));
    f->addRow(all);
    auto* cmdOk1 = new QPushButton(QStringLiteral("确定(&Q)"), Frame_koulv);
    cmdOk1->setObjectName(QStringLiteral("cmdOk1"));
    auto* cmdExit1 = new QPushButton(QStringLiteral("放弃(&E)"), Frame_koulv);
    cmdExit1->setObjectName(QStringLiteral("cmdExit1"));
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(cmdOk1);
    okRow->addWidget(cmdExit1);
    f->addRow(okRow);
    outer->addWidget(Frame_koulv);
    Frame_koulv->hide();
    connect(Option3, &QRadioButton::clicked, this, &shujuchuanshu::optionClick);
    connect(Option4, &QRadioButton::clicked, this, &shujuchuanshu::optionClick);
    connect(cmdOk1, &QPushButton::clicked, this, &shujuchuanshu::cmdOk1_Click);
    connect(cmdExit1, &QPushButton::clicked, this, &shujuchuanshu::cmdExit1_Click);
    for (QLineEdit* e : {txtZhekou, txtzhekouhou}) e->installEventFilter(this);

    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"),
                                   {{"save", "保存"}, {"fangqi", "放弃"}, {"sql", "查询"}, {"null", "清空"},
                                    {"edit", "修改"}, {"edit1", "修改"}, {"print", "打印"}, {"link", "传输"},
                                    {"exit", "返回"}},
                                   this, [this](const QString& k) { Toolbar2_ButtonClick(k); });
    outer->addWidget(Toolbar2);

    // Form_Load: Bar_Temp emptied (another program's records kept), the
    // lists filled, the start state.
    shell::guarded([this] {
        PriceRecords r = records();
        r.open();
        const std::pair<QComboBox*, const char*> lists[] = {
            {barcodecom, "Barcode"}, {Comboname, "Name"}, {ComboPrice, "Price"}, {ComboCPrice, "costprice"}};
        for (const auto& [box, column] : lists) box->addItems(r.distinctValues(QLatin1String(column)));
    });
    model_->select();
    vClearQueryCriteria();
    vShowTransferTotals();
    sortcombo->addItems(PriceRecords::sortCaptions());
    sortcombo->setEditText(PriceRecords::sortCaptions().front());
}

void shujuchuanshu::setKeys(Keys state)
{
    // save fangqi sql null edit edit1 print link exit
    static const char* table[] = {"001100001", "001111111", "110000000", "110000001"};
    const char* on = table[int(state)];
    for (int i = 0; i < Toolbar2->actions().size(); ++i) Toolbar2->actions()[i]->setEnabled(on[i] == '1');
}

void shujuchuanshu::Toolbar2_ButtonClick(const QString& key)
{
    if (key == QLatin1String("save")) vSaveTransferTable();
    else if (key == QLatin1String("fangqi")) vAbandonDiscountChanges();
    else if (key == QLatin1String("sql")) vFillTransferPriceTable();
    else if (key == QLatin1String("null")) vClearQueryCriteria();
    else if (key == QLatin1String("edit")) vStartDiscountEdit();
    else if (key == QLatin1String("edit1")) vOpenDiscountFrame();
    else if (key == QLatin1String("link")) vStartTransferServer();
    else if (key == QLatin1String("exit")) close();
    // "print" has no action.
}

PriceCriteria shujuchuanshu::criteria() const
{
    PriceCriteria c{Comboname->currentText(), barcodecom->currentText(), ComboPrice->currentText(),
                    ComboCPrice->currentText(), {}};
    c.barcodes = List1->barcodes();
    return c;
}

void shujuchuanshu::reselect(bool lastCurrent)
{
    vSetSortOrder();
    if (!order_.isEmpty()) {
        const QStringList words = order_.split(u' ', Qt::SkipEmptyParts); // order by COLUMN asc|desc
        const int column = words[2] == QLatin1String("barcode") ? CBarcode
                           : words[2] == QLatin1String("price") ? CPrice
                           : words[2] == QLatin1String("name")  ? CName
                                                                : CDiscount;
        model_->setSort(column, words[3] == QLatin1String("asc") ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    model_->select();
    while (model_->canFetchMore()) model_->fetchMore();
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(lastCurrent ? model_->rowCount() - 1 : 0, 0));
}

void shujuchuanshu::vSetSortOrder()
{
    if (const auto clause = PriceRecords::sortClause(sortcombo->currentText())) order_ = *clause;
}

void shujuchuanshu::vFillTransferPriceTable()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int copied = 0;
    const bool ok = shell::guarded([&] { copied = records().fill(criteria()); });
    QApplication::restoreOverrideCursor();
    if (!ok) return;
    if (copied == 0) {
        // The fill emptied Bar_Temp in its transaction; the keys stay as they were.
        model_->select();
        msgbox::info(QStringLiteral("没有查询记录！"));
        vShowTransferTotals();
        return;
    }
    reselect(true);
    setKeys(Keys::Browse);
    vShowTransferTotals();
    // Another program's query between the fill and the grid's read shows its
    // records here: the clerk is told they are not his.
    bool ours = true;
    shell::guarded([&] { ours = records().ours(); });
    msgbox::info(ours ? QStringLiteral("查询结束！") : PriceRecords::replacedMessage(),
                 ours ? msgbox::Icon::None : msgbox::Icon::Warning);
}

void shujuchuanshu::vShowTransferTotals()
{
    PriceTotals t;
    if (!shell::guarded([&] { t = records().totals(); })) return;
    MonenyLab->setText(fmtMoney(t.money));
    amountlab->setText(fmtQty(t.count));
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(model_->rowCount() - 1, 0));
}

void shujuchuanshu::vClearQueryCriteria()
{
    for (QComboBox* c : {barcodecom, Comboname, sortcombo, ComboPrice, ComboCPrice}) c->setEditText(QString());
    List1->clear();
    setKeys(Keys::Start);
}

void shujuchuanshu::setCriteriaEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Comboname, barcodecom, cmdNext, cmdPre, List1, ComboPrice,
                                                      ComboCPrice, sortcombo})
        w->setEnabled(enabled);
}

void shujuchuanshu::vEndEditMode()
{
    setCriteriaEnabled(true);
    setKeys(Keys::Browse);
}

void shujuchuanshu::vStartDiscountEdit()
{
    if (model_->rowCount() == 0) {
        msgbox::info(QStringLiteral("没有可供修改的纪录！"));
        return;
    }
    setCriteriaEnabled(false);
    setKeys(Keys::GridEdit);
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
}

void shujuchuanshu::vSaveTransferTable()
{
    if (model_->rowCount() == 0) {
        msgbox::info(QStringLiteral("没有可供保存的纪录！"));
        return;
    }
    vEndEditMode();
    const bool written = model_->submit();
    if (tellRefusal()) return;
    if (!written) db::showFailure(kNotSaved, notWritten(model_->lastError()));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reselect(true);
    vShowTransferTotals();
}

bool shujuchuanshu::tellRefusal()
{
    if (model_->refusal.isEmpty()) return false;
    const QString text = std::exchange(model_->refusal, QString());
    if (model_->replaced) refuseReplaced();
    else msgbox::info(text, msgbox::Icon::Critical);
    return true;
}

void shujuchuanshu::refuseReplaced()
{
    msgbox::info(PriceRecords::replacedMessage(), msgbox::Icon::Warning);
    // Nothing of the clerk's stays pending; the grid shows the records as
    // the other program left them, and only a query makes them his again.
    model_->revertAll();
    Frame_koulv->hide();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setCriteriaEnabled(true);
    model_->select();
    vShowTransferTotals();
    setKeys(Keys::Start);
}

void shujuchuanshu::vAbandonDiscountChanges()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    model_->revertAll();
    // Re-selected with the criteria as they stand now, in one transaction.
    shell::guarded([this] { records().fill(criteria()); });
    reselect(true);
    vShowTransferTotals();
    vEndEditMode();
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QApplication::restoreOverrideCursor();
}

void shujuchuanshu::vOpenDiscountFrame()
{
    if (model_->rowCount() == 0) {
        msgbox::info(QStringLiteral("没有可供修改的纪录！"));
        return;
    }
    Frame_koulv->show();
    Option3->setChecked(false);
    txtzhekouqian->clear();
    txtzhekouhou->clear();
    Option4->setChecked(true);
    optionClick();
    txtZhekou->clear();
    setCriteriaEnabled(false);
    setKeys(Keys::Frame);
}

void shujuchuanshu::optionClick()
{
    const bool current = Option3->isChecked();
    txtzhekouqian->setEnabled(current);
    txtzhekouhou->setEnabled(current);
    txtZhekou->setEnabled(!current);
    if (current) showCurrentDiscount();
    (current ? txtzhekouhou : txtZhekou)->setFocus();
}

void shujuchuanshu::showCurrentDiscount()
{
    if (model_->rowCount() == 0 || !Option3->isChecked()) {
        txtzhekouqian->clear();
        return;
    }
    const QModelIndex i = DBGrid1->currentIndex();
    const QString d = i.isValid() ? model_->data(model_->index(i.row(), CDiscount), Qt::EditRole).toString() : QString();
    // An empty discount leaves the box showing the row before's.
    if (!d.isEmpty()) txtzhekouqian->setText(QString::number(numVal(d), 'f', 2));
}

void shujuchuanshu::cmdOk1_Click()
{
    if (Option3->isChecked()) {
        if (txtzhekouhou->text().isEmpty()) {
            msgbox::info(QStringLiteral("请输入修改后的折扣！"));
            txtzhekouhou->setFocus();
            return;
        }
        const QModelIndex i = DBGrid1->currentIndex();
        if (i.isValid()) {
            model_->setData(model_->index(i.row(), CDiscount), txtzhekouhou->text());
            const bool written = model_->submit();
            if (tellRefusal()) return;
            if (!written) db::showFailure(kNotSaved, notWritten(model_->lastError()));
        }
    } else if (Option4->isChecked()) {
        if (txtZhekou->text().isEmpty()) {
            msgbox::info(QStringLiteral("请输入再打折的折扣率！"));
            txtZhekou->setFocus();
            return;
        }
        if (model_->rowCount() == 0) {
            msgbox::info(QStringLiteral("没有可供修改的纪录！"));
            return;
        }
        PriceRecords::Change change = PriceRecords::Change::Done;
        if (!shell::guarded([&] { change = records().multiplyDiscounts(txtZhekou->text()); })) return;
        if (change == PriceRecords::Change::Replaced) return refuseReplaced();
        reselect(false);
    }
    Frame_koulv->hide();
    vEndEditMode();
}

void shujuchuanshu::cmdExit1_Click()
{
    if (!msgbox::ask(QStringLiteral("确定要放弃本次修改码？"))) return;
    Frame_koulv->hide();
    vEndEditMode();
}

void shujuchuanshu::cmdNext_Click() { List1->vAddBarcodeToList(); }

void shujuchuanshu::cmdPre_Click() { List1->vRemoveBarcodeFromList(); }

void shujuchuanshu::vStartTransferServer()
{
    // The server sends only what this approves: never another program's
    // records as this window's, nor a change made after it.
    PriceRecords::Change approved = PriceRecords::Change::Done;
    if (!shell::guarded([&] { approved = records().approve(); })) return;
    if (approved == PriceRecords::Change::Replaced) return refuseReplaced();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString failure = pos::vStartTransferServer(shell::programFolder(), module1().gProductDbPath,
                                                      QCoreApplication::applicationDirPath());
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty()) msgbox::info(failure, msgbox::Icon::Critical);
}

bool shujuchuanshu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Editing and moving keys and shortcuts are no typed characters: the filter leaves them alone.
    const QString t = key->text();
    const bool typed = !t.isEmpty() && t.front() >= u' ' && t.front() != QChar(0x7f) &&
                       !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!typed && !enter) return QWidget::eventFilter(watched, event);
    if (edit && edit->hasSelectedText()) edit->del();
    if (enter) {
        cmdOk1_Click();
        return true;
    }
    const QChar c = t.front();
    return !(c.isDigit() && c.unicode() < 128) && c != u'.';
}

} // namespace pos
