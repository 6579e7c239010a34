/*
 * Builds one entry window from a MasterDataMember declaration and runs its entry cycle over
 * PartyTable or, for the company, CompanyRecord. Toolbar keys arrive as strings in
 * Toolbar2_ButtonClick, which branches to the party or the company methods. bAdding, editingKey_
 * and editingRow_ carry the state from the add or edit key to vSaveParty, and companyRead_ does
 * the same for vSaveCompany. A save hands back the stored state read when the edit began, so a row
 * changed by another program in between is noticed and not overwritten.
 */
#include "masterdata/master_data_form.h"

#include "masterdata/entry_keys.h"
#include "masterdata/window_parts.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "shell/connections.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "shell/procedures.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace masterdata {

namespace {
// Reads either kind of memo box, since txtmemo is a plain QWidget pointer; a widget of another
// type gives an empty text.
QString memoText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return {};
}

// Serves the other text boxes too, as they are QLineEdits. A QComboBox matches neither cast and
// stays unchanged, so ComNo has to be set separately.
void setMemoText(QWidget* w, const QString& t)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(t);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(t);
}

// The names must match the field names that partyColumns puts into the grid. An unknown or empty
// name gives an empty text, which is what fills the trailing column.
QString field(const PartyFields& r, const QString& name)
{
    if (name == u"zhuanguiNo") return r.no;
    if (name == u"name") return r.name;
    if (name == u"tele") return r.tele;
    if (name == u"fax") return r.fax;
    if (name == u"address") return r.address;
    if (name == u"memo") return r.memo;
    return {};
}
} // namespace

// m_ is a reference, so the declaration must outlive the window; the four declarations are static
// and do. The three build steps keep their order: the key rules need the boxes to exist, and
// Form_Load fills boxes and sets buttons.
MasterDataForm::MasterDataForm(const MasterDataMember& member, QWidget* parent)
    : QWidget(parent), m_(member), table_(shell::mainDb(), member)
{
    // Closing deletes the window, so a pointer kept by the caller is dead from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    buildKeyRules();
    Form_Load();
}

void MasterDataForm::buildWindow()
{
    setObjectName(m_.formName);
    setWindowTitle(m_.caption);
    auto* outer = new QVBoxLayout(this);

    auto* frame4 = new QWidget(this);
    frame4->setObjectName(m_.singleRecord ? QStringLiteral("Frame1") : QStringLiteral("Frame4"));
    auto* titleRow = new QHBoxLayout(frame4);
    labhead_ = titleLabel(m_.title, m_.singleRecord ? QStringLiteral("Label1") : QStringLiteral("labhead"), frame4);
    titleRow->addWidget(labhead_);
    outer->addWidget(frame4);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);
    if (!m_.singleRecord) {
        QStringList captions;
        for (const GridColumn& c : m_.grid) captions << c.caption;
        // The company window skips this, so DBGrid1 and model_ stay null there; the list methods
        // are for the party windows.
        DBGrid1 = listGrid(captions, &model_, this);
        body->addWidget(DBGrid1, 1);
    }

    addFrm = new QGroupBox(m_.singleRecord ? QString() : QStringLiteral("添加记录"), this);
    addFrm->setObjectName(QStringLiteral("addFrm"));
    auto* form = new QFormLayout;
    auto* side = new QVBoxLayout(addFrm);
    side->addLayout(form);
    // The company window counts its labels from 2: Label1 is its title.
    const int firstLabel = m_.singleRecord ? 2 : 1;
    // The index picks the caption from m_.labels, the object name adds the offset: label(0) is
    // Label1 in a party window and Label2 in the company window, label(5) is the counters' Label6.
    auto label = [&](int i) {
        auto* l = new QLabel(m_.labels[i], addFrm);
        l->setObjectName(QStringLiteral("Label%1").arg(i + firstLabel));
        return l;
    };
    auto box = [&](const char* name) {
        auto* e = new QLineEdit(addFrm);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // ComNo stays null without a number, and the other methods test the pointer rather than the
    // flag. label(5) exists only in the counters' label list.
    if (m_.hasNumber) {
        ComNo = new QComboBox(addFrm);
        ComNo->setObjectName(QStringLiteral("ComNo"));
        ComNo->setEditable(true);
        ComNo->setInsertPolicy(QComboBox::NoInsert);
        form->addRow(label(5), ComNo);
    }
    TxtName = box("TxtName");
    txttele = box("txttele");
    txtfax = box("txtfax");
    txtaddress = box("txtaddress");
    if (m_.singleRecord) {
        auto* memo = new QPlainTextEdit(addFrm);
        memo->setFixedHeight(memo->fontMetrics().lineSpacing() * 3 + 12);
        txtmemo = memo;
    } else {
        txtmemo = new QLineEdit(addFrm);
    }
    txtmemo->setObjectName(QStringLiteral("txtmemo"));
    form->addRow(label(0), TxtName);
    form->addRow(label(1), txttele);
    form->addRow(label(2), txtfax);
    form->addRow(label(3), txtaddress);
    form->addRow(label(4), txtmemo);
    side->addStretch(1);

    // The order is fixed by the code that uses buttons_ by index: 0 save and 1 cancel in both
    // sets, and in the longer one 4 delete and 5 print. A key inserted in between would shift
    // those.
    QList<shell::ToolKey> keys;
    if (m_.singleRecord)
        keys = {{"save", "保存"}, {"cancel", "取消"}, {"edit", "修改"}, {"exit", "返回"}};
    else
        keys = {{"save", "保存"}, {"cancel", "取消"}, {"add", "增加"}, {"edit", "修改"},
                {"del", "删除"},  {"print", "打印"},  {"exit", "返回"}};
    Toolbar2 = shell::keyedToolbar(QStringLiteral("Toolbar2"), keys, addFrm,
                                   [this](const QString& k) { Toolbar2_ButtonClick(k); });
    buttons_ = Toolbar2->actions();
    side->addWidget(Toolbar2);
    if (m_.singleRecord) {
        body->addStretch(1);
        body->addWidget(addFrm, 2);
        body->addStretch(1);
    } else {
        body->addWidget(addFrm);
    }
    resize(m_.singleRecord ? 520 : 900, m_.singleRecord ? 380 : 480);
}

void MasterDataForm::buildKeyRules()
{
    const bool sel = m_.selectionDeletedOnEveryKey;
    // Captures the target pointer by value, so the returned action stays valid after this method
    // ends. The actions chain Enter from number to name, phone, fax, address and memo.
    auto next = [](QWidget* w) { return [w] { w->setFocus(Qt::OtherFocusReason); }; };
    using A = KeyRule::Accept;
    // Four digits is the length PartyTable::check demands. The rule filters typed characters and
    // not pasted ones, so the check on saving is still needed.
    if (ComNo) installKeyRule(ComNo, {A::Digits, 4, true, true, next(TxtName)});
    installKeyRule(TxtName, {A::Every, 0, sel, true, next(txttele)});
    installKeyRule(txttele, {A::DigitsMinus, 18, true, true, next(txtfax)});
    installKeyRule(txtfax, {A::DigitsMinus, 13, true, true, next(txtaddress)});
    installKeyRule(txtaddress, {A::Every, 0, sel, true, next(txtmemo)});
    // The empty action makes Enter stop at the last box. The company's memo is a QPlainTextEdit,
    // which installKeyRule does not take, so Enter goes on breaking lines there.
    if (!m_.singleRecord) installKeyRule(txtmemo, {A::Every, 0, sel, true, [] {}});
    if (m_.hasNumber)
        onDoubleClick(txttele, [this] {
            txttele->setFocus(Qt::MouseFocusReason);
            txttele->selectAll();
        });
}

void MasterDataForm::Form_Load()
{
    if (m_.hasNumber) QApplication::setOverrideCursor(Qt::WaitCursor);
    if (m_.singleRecord) {
        const auto row = CompanyRecord(shell::mainDb()).load();
        // Kept for vSaveCompany, which passes it on as the expected stored state; an empty value
        // means that no record existed.
        companyRead_ = row;
        if (row) {
            TxtName->setText(row->name);
            txttele->setText(row->tele);
            txtfax->setText(row->fax);
            txtaddress->setText(row->address);
            setMemoText(txtmemo, row->memo);
        }
        // With no record the window opens ready for entry, with the boxes open and the first key
        // reading 添加. With a record it only shows it until the edit key is pressed.
        setBoxesEnabled(!row);
        buttons_[0]->setText(row ? QStringLiteral("保存") : QStringLiteral("添加"));
        buttons_[0]->setEnabled(!row);
        buttons_[1]->setEnabled(false);
    } else {
        reloadList(0);
        vClearPartyBoxes();
        setButtons(false);
        buttons_[5]->setVisible(m_.printShown);
    }
    if (m_.hasNumber) QApplication::restoreOverrideCursor();
    // Enables or disables the toolbar as a whole by the user's flag, on top of the state of the
    // single keys. The flag is read through a member pointer, so a declaration must set `right`.
    Toolbar2->setEnabled(module1().*m_.right);
}

// Fills the list again from the table and makes one row current. A negative row means the last
// one, and a row past the end is cut to it: with 5 rows, -1 and 9 both give index 4.
void MasterDataForm::reloadList(int row)
{
    model_->removeRows(0, model_->rowCount());
    for (const PartyRow& r : table_.rows()) {
        QList<QStandardItem*> items;
        for (const GridColumn& c : m_.grid) items << new QStandardItem(field(r, c.field));
        // The row's key travels hidden in the first column; currentKey reads it back from there,
        // so column 0 must keep it.
        items[0]->setData(r.key, Qt::UserRole);
        model_->appendRow(items);
    }
    const int n = model_->rowCount();
    if (n == 0) return;
    DBGrid1->setCurrentIndex(model_->index(row < 0 ? n - 1 : std::min(row, n - 1), 0));
}

int MasterDataForm::currentRow() const { return DBGrid1 ? DBGrid1->currentIndex().row() : -1; }

// Empty when no row is current, as in an empty list; callers must not take that for a key.
std::optional<qint64> MasterDataForm::currentKey() const
{
    const int r = currentRow();
    if (r < 0) return std::nullopt;
    return model_->index(r, 0).data(Qt::UserRole).toLongLong();
}

// Returns the texts as they stand, untrimmed; checking and cleaning are left to the table classes.
// The order follows the fields of PartyFields.
PartyFields MasterDataForm::boxes() const
{
    return PartyFields{ComNo ? ComNo->currentText() : QString(), TxtName->text(), txttele->text(), txtfax->text(),
                       txtaddress->text(), memoText(txtmemo)};
}

QList<QWidget*> MasterDataForm::entryBoxes() const
{
    QList<QWidget*> all;
    if (ComNo) all << ComNo;
    all << TxtName << txttele << txtfax << txtaddress << txtmemo;
    return all;
}

void MasterDataForm::setBoxesEnabled(bool on)
{
    for (QWidget* w : entryBoxes()) w->setEnabled(on);
}

// Entry: save and cancel on, the rest off; browse: the other way round.
void MasterDataForm::setButtons(bool entry)
{
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(i < 2 ? entry : !entry);
}

void MasterDataForm::focusBox(const QString& name)
{
    // Works by object name, so the names given in buildWindow must stay equal to those a Refusal
    // carries, such as ComNo and TxtName.
    if (QWidget* w = findChild<QWidget*>(name)) w->setFocus(Qt::OtherFocusReason);
}

// Leaves boxes and buttons as they are, so the user can correct the entry and save again. A
// refusal without a focus name leaves the focus alone.
void MasterDataForm::refuse(const Refusal& r)
{
    msgbox::info(r.message, r.icon, r.title);
    if (!r.focus.isEmpty()) focusBox(r.focus);
}

// The strings must equal the keys given to keyedToolbar in buildWindow.
void MasterDataForm::Toolbar2_ButtonClick(const QString& key)
{
    if (m_.singleRecord) {
        if (key == u"save") vSaveCompany();
        else if (key == u"cancel") vCancelCompanyEntry();
        else if (key == u"edit") vBeginEditCompany();
        else if (key == u"exit") vCloseForm();
        return;
    }
    // "print" has no branch: the 打印 key of these windows does nothing.
    if (key == u"save") vSaveParty();
    else if (key == u"cancel") vCancelPartyEntry();
    else if (key == u"add") vBeginAddParty();
    else if (key == u"edit") vBeginEditParty();
    else if (key == u"del") vDeleteParty();
    else if (key == u"exit") vCloseForm();
}

// Also disables the boxes, so a caller that wants them open must enable them afterwards.
void MasterDataForm::vClearPartyBoxes()
{
    if (ComNo) ComNo->setEditText(QString());
    for (QWidget* w : entryBoxes())
        if (w != ComNo) setMemoText(w, QString());
    setBoxesEnabled(false);
}

void MasterDataForm::vBeginAddParty()
{
    // Tells vSaveParty to insert; editingKey_ may still hold the row of an earlier edit and is
    // ignored while this is set.
    bAdding = true;
    setButtons(true);
    DBGrid1->setEnabled(false);
    // Comes before the focus call, because a disabled widget cannot take the focus.
    setBoxesEnabled(true);
    if (!ComNo) {
        TxtName->setFocus(Qt::OtherFocusReason);
        return;
    }
    ComNo->setFocus(Qt::OtherFocusReason);
    const NumberProposal p = table_.proposeNumber();
    if (!p.inUse.isEmpty() || p.noneLeft) {
        ComNo->clear();
        ComNo->addItems(p.inUse);
    }
    // Must follow addItems: filling an empty editable combo box puts its first item into the edit
    // line. With 0042 and 0041 in use the box would show 0042 instead of the proposed 0043.
    ComNo->setEditText(p.text);
    if (p.noneLeft) msgbox::info(kNoNumberLeft);
}

void MasterDataForm::vBeginEditParty()
{
    bAdding = false;
    if (m_.hasNumber) DBGrid1->setEnabled(false);
    if (model_->rowCount() == 0) return;
    // Key and row are kept until the save, which compares the row with the table again. If the row
    // is already gone, editingRow_ is empty and the save reports it as changed.
    editingKey_ = currentKey();
    setBoxesEnabled(true);
    // The boxes show the stored row, read again by its key.
    editingRow_ = editingKey_ ? table_.row(*editingKey_) : std::nullopt;
    if (const auto& it = editingRow_) {
        if (ComNo) ComNo->setEditText(it->no);
        TxtName->setText(it->name);
        txttele->setText(it->tele);
        txtfax->setText(it->fax);
        txtaddress->setText(it->address);
        setMemoText(txtmemo, it->memo);
    }
    (ComNo ? static_cast<QWidget*>(ComNo) : TxtName)->setFocus(Qt::OtherFocusReason);
    setButtons(true);
    // The list stays locked during the entry so that the current row cannot move: after a counter
    // edit vSaveParty writes the new texts into currentRow().
    DBGrid1->setEnabled(false);
}

void MasterDataForm::vSaveParty()
{
    const PartyFields f = boxes();
    // Empty for an add, so the test for taken names and numbers leaves no row out; for an edit the
    // edited row itself must not count.
    const std::optional<qint64> editing = bAdding ? std::nullopt : editingKey_;
    if (const auto r = table_.check(f, editing)) {
        refuse(*r);
        return;
    }
    // RowChangedMeanwhile derives from DbError, so its handler must stand before the general one.
    // After a refused or failed write the entry stays open with its text; after a changed row it
    // ends, since the state it began from is outdated.
    try {
        if (bAdding) {
            table_.add(f);
            reloadList(m_.lastRowAfterAdd ? -1 : 0);
        } else if (editing) {
            // A row gone before the edit read it is as one gone since.
            table_.update(editingRow_.value_or(PartyRow{{}, -1}), f);
            if (m_.rereadAfterEdit) {
                reloadList(0);
            } else {
                // The edited row stays current and shows what was stored.
                const int r = currentRow();
                for (int c = 0; c < m_.grid.size(); ++c) model_->item(r, c)->setText(field(f, m_.grid[c].field));
            }
        }
    } catch (const PartyRefused& taken) {
        refuse(taken.refusal);
        return;
    } catch (const RowChangedMeanwhile& changed) {
        // Another program changed or deleted the row: the entry ends and the
        // list shows what is stored.
        msgbox::info(changed.refusal, m_.errorIcon);
        vCancelPartyEntry();
        reloadList(0);
        return;
    } catch (const db::DbError& failed) {
        db::showFailure(kWriteFailed, failed, m_.errorIcon);
        return;
    }
    vClearPartyBoxes();
    // vClearPartyBoxes has just disabled the boxes, so this line must come after it to open them
    // again for members that keep them open.
    setBoxesEnabled(!m_.boxesDisabledAfterSave);
    if (bAdding && !m_.boxesDisabledAfterSave) TxtName->setFocus(Qt::OtherFocusReason);
    setButtons(false);
    DBGrid1->setEnabled(true);
}

// Nothing is read again, as nothing was written; the list keeps its rows and its current row.
void MasterDataForm::vCancelPartyEntry()
{
    vClearPartyBoxes();
    setButtons(false);
    DBGrid1->setEnabled(true);
}

void MasterDataForm::vDeleteParty()
{
    if (model_->rowCount() == 0) {
        msgbox::info(QStringLiteral("没有可以删除的记录"), msgbox::Icon::Information);
        return;
    }
    // Off while the question is open, so that a second delete cannot start; the last line turns it
    // on again after yes, no or a database error.
    buttons_[4]->setEnabled(false);
    const auto key = currentKey();
    if (key && msgbox::ask(m_.deleteQuestion, msgbox::Icon::None)) {
        try {
            const bool removed = table_.remove(*key);
            // If nothing was removed, another program had already deleted the row, and the list is
            // read again instead of dropping one line.
            if (m_.nextRowAfterDelete && removed) {
                // Taken before removeRow, which can move the current index itself.
                const int r = currentRow();
                model_->removeRow(r);
                const int n = model_->rowCount();
                // The following row has moved up into index r. Deleting index 1 of 4 leaves 3 rows
                // and selects index 1; deleting index 3 leaves no row there and selects index 0.
                if (n > 0) DBGrid1->setCurrentIndex(model_->index(r < n ? r : 0, 0));
            } else {
                reloadList(0);
            }
        } catch (const db::DbError& failed) {
            db::showFailure(kWriteFailed, failed, m_.errorIcon);
        }
    }
    buttons_[4]->setEnabled(true);
}

void MasterDataForm::vSaveCompany()
{
    const PartyFields f = boxes();
    // The blank name is tested here because CompanyRecord::save does not test it.
    if (f.name.trimmed().isEmpty()) {
        msgbox::info(m_.blankNameMessage, m_.blankNameIcon);
        return;
    }
    try {
        CompanyRecord(shell::mainDb()).save(f, companyRead_);
        vLoadCompanyHeader(shell::mainDb());
    } catch (const RowChangedMeanwhile& changed) {
        // Another program changed the record: the boxes show what is stored.
        msgbox::info(changed.refusal, m_.errorIcon);
        // Reads the record again and renews companyRead_. With the old copy the next save would be
        // refused again.
        vBeginEditCompany();
        return;
    } catch (const db::DbError& failed) {
        db::showFailure(kWriteFailed, failed, m_.errorIcon);
        return;
    }
    // The stored values come back trimmed.
    const auto row = CompanyRecord(shell::mainDb()).load();
    if (row) TxtName->setText(row->name);
    vCancelCompanyEntry();
}

void MasterDataForm::vBeginEditCompany()
{
    setBoxesEnabled(true);
    const auto row = CompanyRecord(shell::mainDb()).load();
    companyRead_ = row;
    // Without a record the boxes stay open and the buttons keep the state Form_Load gave them, so
    // the first save can create the record.
    if (!row) return;
    buttons_[0]->setText(QStringLiteral("保存"));
    auto put = [](QWidget* w, const QString& v) {
        if (!v.trimmed().isEmpty()) setMemoText(w, v);
    };
    put(TxtName, row->name);
    put(txttele, row->tele);
    put(txtfax, row->fax);
    put(txtaddress, row->address);
    put(txtmemo, row->memo);
    setButtons(true);
}

// Also ends a successful save. The texts stay in the boxes, unlike in the party windows, because
// here the boxes are the only display of the record.
void MasterDataForm::vCancelCompanyEntry()
{
    setBoxesEnabled(false);
    setButtons(false);
}

void MasterDataForm::vCloseForm() { close(); }

void MasterDataForm::closeEvent(QCloseEvent* e)
{
    // Reloads the company header on closing, whether or not something was saved.
    if (m_.singleRecord) {
        try {
            vLoadCompanyHeader(shell::mainDb());
        } catch (const db::DbError&) {
            // The header keeps what it holds; closing must not fail.
        }
    }
    QWidget::closeEvent(e);
}

// These functions differ only in the declaration they pass. The window is not shown here; that is
// left to the caller.
MasterDataForm* supplier_base_form(QWidget* parent) { return new MasterDataForm(supplierMember(), parent); }
MasterDataForm* saler_base_form(QWidget* parent) { return new MasterDataForm(salerMember(), parent); }
MasterDataForm* zhuangui_base_form(QWidget* parent) { return new MasterDataForm(counterMember(), parent); }
MasterDataForm* company_base(QWidget* parent) { return new MasterDataForm(companyMember(), parent); }

} // namespace masterdata
