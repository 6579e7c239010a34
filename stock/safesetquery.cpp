/*
 * Lays out the window that looks up stored safety-stock settings and runs its query, edit, delete
 * and print actions. The chosen holder kind decides which settings table is used and whether a
 * holder name is needed. A query goes to querySafetySettings, which copies the matching rows for
 * the report and returns the selection; Data1 then reads the settings table itself, so a refresh
 * shows later writes. An edit takes two presses of Command1: the first remembers the row and its
 * numbers, the second writes. Edit and delete both pass on the numbers shown, and a row that no
 * longer holds them is left alone.
 */
#include "stock/safesetquery.h"

#include "documents/document_query_form.h"
#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/db/query_model.h"
#include "platform/msgbox/msgbox.h"
#include "shell/barcode_list.h"
#include "shell/changed_elsewhere.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/gridcells.h"
#include "shell/guarded.h"
#include "shell/keyed_toolbar.h"
#include "shell/module1.h"
#include "shell/windowregistry.h"
#include "stock/form_parts.h"
#include "stock/safety_query.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace stock {

namespace {

// Column order of the grid: both header lists given to setQuery must keep these six places, and
// column 0, name, is the one chooseKind hides.
const QStringList kFields{"name", "barcode", "maxkucuen", "safekucuen", "dateprv", "indate"};

// vFillListFromTable: the distinct non-blank values of a column.
void fillList(QComboBox* box, const QString& table, const QString& field)
{
    fillChoices(box, [&] { return documents::distinctColumnValues(shell::mainDb(), table, field); });
}

} // namespace

safesetquery::safesetquery(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("安全库存设置查询"));
    removeCloseBox(this);
    auto* root = new QVBoxLayout(this);

    auto* Frame1 = named(new QGroupBox(this), "Frame1");
    auto* criteria = new QVBoxLayout(Frame1);
    auto* kinds = new QHBoxLayout;
    Option1 = named(new QRadioButton(QStringLiteral("查询公司设置"), Frame1), "Option1");
    Option2 = named(new QRadioButton(QStringLiteral("查询专柜设置"), Frame1), "Option2");
    Option3 = named(new QRadioButton(QStringLiteral("查询经销商设置"), Frame1), "Option3");
    Labelname = named(new QLabel(Frame1), "Labelname");
    Comboname = shell::criterionBox("Comboname", Frame1);
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, Labelname, Comboname})
        kinds->addWidget(w);
    criteria->addLayout(kinds);

    const BarcodePicker picker = addBarcodePicker(Frame1, criteria);
    barcodecom = picker.barcodecom;
    cmdNext = picker.cmdNext;
    cmdPre = picker.cmdPre;
    List1 = picker.List1;

    auto* values = new QHBoxLayout;
    Combomax = shell::criterionBox("Combomax", Frame1);
    Combosafe = shell::criterionBox("Combosafe", Frame1);
    Combodate = shell::criterionBox("Combodate", Frame1);
    Comboindate = shell::criterionBox("Comboindate", Frame1);
    const std::pair<const char*, QComboBox*> valueBoxes[] = {
        {"最大库存", Combomax}, {"安全库存", Combosafe}, {"提前进货期", Combodate}, {"进货天数", Comboindate}};
    for (const auto& [label, box] : valueBoxes) {
        values->addWidget(new QLabel(QString::fromUtf8(label), Frame1));
        values->addWidget(box, 1);
    }
    criteria->addLayout(values);
    root->addWidget(Frame1);

    Data1 = new db::QueryModel(shell::mainDb(), this);
    DBGrid1 = shell::makeGridView("DBGrid1", Data1, this);
    root->addWidget(new QLabel(QStringLiteral("查询结果"), this));
    root->addWidget(DBGrid1, 1);

    auto* Frame2 = named(new QGroupBox(this), "Frame2");
    auto* edit = new QHBoxLayout(Frame2);
    Labelbarcode = named(new QLabel(Frame2), "Labelbarcode");
    maxtxt = named(new shell::DigitsBox(9, Frame2), "maxtxt");
    safetxt = named(new shell::DigitsBox(9, Frame2), "safetxt");
    datetxt = named(new shell::DigitsBox(9, Frame2), "datetxt");
    indatetxt = named(new shell::DigitsBox(9, Frame2), "indatetxt");
    const std::pair<const char*, QWidget*> editBoxes[] = {{"条码：", Labelbarcode}, {"最大库存：", maxtxt},
                                                          {"安全库存：", safetxt},  {"提前进货期：", datetxt},
                                                          {"进货天数：", indatetxt}};
    for (const auto& [label, box] : editBoxes) {
        edit->addWidget(new QLabel(QString::fromUtf8(label), Frame2));
        edit->addWidget(box, 1);
    }
    Command1 = named(new QPushButton(QStringLiteral("修改(&E)"), Frame2), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("删除(&D)"), Frame2), "Command2");
    edit->addWidget(Command1);
    edit->addWidget(Command2);
    root->addWidget(Frame2);

    Toolbar1 = shell::keyedToolbar(
        QStringLiteral("Toolbar1"),
        {{"sql", "查询", "按条件查询"}, {"null", "清空", "清空查询条件"}, {"print", "打印"}, {"exit", "返回"}}, this);
    root->addWidget(Toolbar1);

    const std::pair<QRadioButton*, HolderKind> kindOptions[] = {
        {Option1, HolderKind::Company}, {Option2, HolderKind::Counter}, {Option3, HolderKind::Distributor}};
    // clicked comes from the user and not from setChecked, so Form_Load has to call chooseKind
    // itself. Clicking the option already chosen also arrives here and reloads the boxes.
    for (const auto& [option, kind] : kindOptions)
        connect(option, &QRadioButton::clicked, this, [this, option, kind] {
            if (option->isChecked()) chooseKind(kind);
        });
    chainEnter({maxtxt, safetxt, datetxt, indatetxt}, [this] { Command1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &safesetquery::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &safesetquery::Command2_Click);
    // The query takes its barcodes from List1, not from the text of barcodecom, so a code merely
    // typed there does not narrow the result; the box is emptied to match.
    connect(key("sql"), &QAction::triggered, this, [this] {
        barcodecom->setEditText(QString());
        vQuerySafetySettings();
    });
    connect(key("null"), &QAction::triggered, this, &safesetquery::vClearQueryCriteria);
    connect(key("print"), &QAction::triggered, this, &safesetquery::rpt);
    connect(key("exit"), &QAction::triggered, this, &safesetquery::vReturnToSafetySettings);
    resize(900, 600);
    // Comes last because Form_Load uses the boxes, the model and the grid, which are null pointers
    // until they are built above.
    Form_Load();
}

QAction* safesetquery::key(const char* name) const { return shell::toolbarKey(Toolbar1, QLatin1String(name)); }

// Sets the starting state. The empty query has to precede chooseKind, which hides column 0 and so
// needs the columns to be there.
void safesetquery::Form_Load()
{
    try {
        // Codes are trimmed before the duplicate test, so "A1 " and "A1" give one choice. If the
        // read fails, the window still opens, with the choices added so far.
        for (const auto& r : shell::productDb().rows(QStringLiteral("SELECT Barcode FROM bar")))
            if (const QString b = r.at(0).toString().trimmed(); !b.isEmpty() && barcodecom->findText(b) < 0)
                barcodecom->addItem(b);
    } catch (const db::DbError&) {
    }
    // A combo box makes the first item added to it current, so index and text are both reset to
    // start blank.
    barcodecom->setCurrentIndex(-1);
    barcodecom->setEditText(QString());
    // An empty result that already has the grid's columns.
    Data1->setQuery(kFields,
                    {QStringLiteral("公司"), QStringLiteral("条码"), QStringLiteral("最大库存"), QStringLiteral("安全库存"),
                     QStringLiteral("进货提前期"), QStringLiteral("进货天数")},
                    QStringLiteral("safesetquery WHERE barcode = ?"), {QStringLiteral("-1")}, QStringLiteral("barcode ASC"));
    Option1->setChecked(true);
    chooseKind(HolderKind::Company);
    vEnableEditBoxes(false);
}

// Switches to another kind of holder. The choices belong to the former kind's tables, so they are
// dropped; the value boxes are refilled from info.settingsTable, and the holder box from
// info.masterTable if the kind has one.
void safesetquery::chooseKind(HolderKind kind)
{
    kind_ = kind;
    const HolderKindInfo& info = holderKindInfo(kind);
    Labelname->setText(info.holderCaption.isEmpty() ? QStringLiteral(" ") : info.holderCaption);
    Comboname->clear();
    Comboname->setEnabled(kind != HolderKind::Company);
    for (QComboBox* box : {Combomax, Combosafe, Combodate, Comboindate}) box->clear();
    DBGrid1->setColumnHidden(0, kind == HolderKind::Company);
    if (kind != HolderKind::Company) Data1->setHeaderData(0, Qt::Horizontal, info.holderCaption);
    const std::pair<QComboBox*, const char*> valueBoxes[] = {
        {Combomax, "maxkucuen"}, {Combosafe, "safekucuen"}, {Combodate, "dateprv"}, {Comboindate, "indate"}};
    for (const auto& [box, field] : valueBoxes) fillList(box, info.settingsTable, QString::fromLatin1(field));
    if (!info.masterTable.isEmpty()) fillList(Comboname, info.masterTable, QStringLiteral("name"));
}

// A counter or distributor needs a holder name; without one the former result stays in the grid.
// Blank value boxes are allowed and leave their column unrestricted.
void safesetquery::vQuerySafetySettings()
{
    const HolderKindInfo& info = holderKindInfo(kind_);
    if (kind_ != HolderKind::Company && Comboname->currentText().trimmed().isEmpty()) {
        msgbox::info(info.missingHolder);
        Comboname->setFocus();
        return;
    }
    SettingsCriteria c{kind_,
                       Comboname->currentText().trimmed(),
                       List1->barcodes(),
                       Combomax->currentText(),
                       Combosafe->currentText(),
                       Combodate->currentText(),
                       Comboindate->currentText()};
    const bool done = shell::guarded([&] {
        const SettingsSelection s = querySafetySettings(shell::mainDb(), c);
        Data1->setQuery(kFields,
                        {info.holderCaption.isEmpty() ? QStringLiteral("公司") : info.holderCaption,
                         QStringLiteral("条码"), QStringLiteral("最大库存"), QStringLiteral("安全库存"),
                         QStringLiteral("进货提前期"), QStringLiteral("进货天数")},
                        s.from, s.args, QStringLiteral("barcode ASC"));
        Data1->refresh();
        // The record set stands on its first row, which 修改 and 删除 work on.
        if (Data1->rowCount() > 0) shell::setCurrentRow(DBGrid1, 0);
    });
    if (!done) return;
    msgbox::info(QStringLiteral("查询结束！"), msgbox::Icon::None);
}

// The numbers as the user saw them, for the comparison before a write. An empty field reads as 0
// here and in storedAsShown alike, so such a row still compares equal.
SafetySetting safesetquery::shownSetting(int row) const
{
    return {Data1->raw(row, "maxkucuen").toLongLong(), Data1->raw(row, "safekucuen").toLongLong(),
            Data1->raw(row, "dateprv").toLongLong(), Data1->raw(row, "indate").toLongLong()};
}

// One button serves as "修改" and "确定", told apart by editing_. An early return from the second
// press, whether for an empty box, a row changed meanwhile or a database failure, leaves editing_
// set and the boxes filled, so the user can correct them and press again.
void safesetquery::Command1_Click()
{
    if (Data1->totalRows() == 0) {
        msgbox::info(QStringLiteral("没有可以修改的设置！"));
        return;
    }
    if (!editing_) {
        const int row = shell::currentRow(DBGrid1);
        if (row < 0) {
            msgbox::info(QStringLiteral("修改出错，请检查设置！"));
            return;
        }
        editName_ = Data1->raw(row, "name").toString();
        editBarcode_ = Data1->raw(row, "barcode").toString();
        editShown_ = shownSetting(row);
        editing_ = true;
        Command1->setText(QStringLiteral("确定(&Y)"));
        vEnableEditBoxes(true);
        Labelbarcode->setText(editBarcode_);
        const std::pair<QLineEdit*, const char*> boxes[] = {
            {maxtxt, "maxkucuen"}, {safetxt, "safekucuen"}, {datetxt, "dateprv"}, {indatetxt, "indate"}};
        for (const auto& [box, field] : boxes) box->setText(Data1->raw(row, QString::fromLatin1(field)).toString());
        maxtxt->setFocus();
        // The kind must not change during an edit: the second press passes the current kind_
        // together with the remembered name and barcode.
        vEnableQueryControls(false);
        return;
    }
    const auto v = settingFromBoxes({maxtxt, safetxt, datetxt, indatetxt},
                                    {"最大库存不能为空！", "安全库存不能为空！", "进货提前期不能为空！", "进货天数不能为空！"});
    if (!v) return;
    try {
        if (!modifySafetySetting(shell::mainDb(), kind_, editName_, editBarcode_, editShown_, *v)) {
            msgbox::info(QStringLiteral("修改出错，请检查设置！"));
            return;
        }
    } catch (const db::DbError& e) {
        db::showFailure(QStringLiteral("修改出错，请检查设置！"), e, msgbox::Icon::None);
        return;
    }
    // The index is taken before the refresh and checked after it, because an edit can push a row
    // out of its own query. With safekucuen = 10 as the condition and one row listed, changing it
    // to 12 leaves rowCount 0, and index 0 is not selected.
    const int row = shell::currentRow(DBGrid1);
    Data1->refresh();
    if (row >= 0 && row < Data1->rowCount()) shell::setCurrentRow(DBGrid1, row);
    editing_ = false;
    Command1->setText(QStringLiteral("修改(&E)"));
    Labelbarcode->clear();
    vEnableQueryControls(true);
    vEnableEditBoxes(false);
}

void safesetquery::Command2_Click()
{
    if (Data1->totalRows() == 0) {
        msgbox::info(QStringLiteral("没有可删除的设置！"));
        return;
    }
    if (!msgbox::ask(QStringLiteral("确定要删除吗？"))) return;
    const int row = shell::currentRow(DBGrid1);
    if (row < 0) return; // no current row: nothing to delete
    // Tells a row that no longer matched from a call that failed: a failure returns with the grid
    // untouched, while a mismatch goes on to the refresh, since the list is then out of date.
    bool deleted = false;
    const bool done = shell::guarded([&] {
        deleted = deleteSafetySetting(shell::mainDb(), kind_, Data1->raw(row, "name").toString(),
                                      Data1->raw(row, "barcode").toString(), shownSetting(row));
    });
    if (!done) return;
    // Another program changed or deleted the setting: the list is what it shows now.
    if (!deleted) msgbox::info(shell::kChangedElsewhere, msgbox::Icon::Warning);
    for (QLineEdit* box : {maxtxt, safetxt, datetxt, indatetxt}) box->clear();
    Data1->refresh();
    // The next row becomes current; after the bottom row there is none.
    if (row < Data1->rowCount()) shell::setCurrentRow(DBGrid1, row);
}

// Locks the criteria during an edit; printing and returning stay available. Comboname also depends
// on the kind, as a plain setEnabled(on) would open the holder box for the company once the edit
// ends.
void safesetquery::vEnableQueryControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Option3, barcodecom, cmdPre, cmdNext, List1,
                                                      Combomax, Combosafe, Combodate, Comboindate})
        w->setEnabled(on);
    Comboname->setEnabled(on && kind_ != HolderKind::Company);
    key("sql")->setEnabled(on);
    key("null")->setEnabled(on);
}

// Turning the boxes off also empties them and the barcode label, so their values must have been
// read before that.
void safesetquery::vEnableEditBoxes(bool on)
{
    for (QLineEdit* box : {maxtxt, safetxt, datetxt, indatetxt}) {
        box->setEnabled(on);
        if (!on) box->clear();
    }
    if (!on) Labelbarcode->clear();
}

// Empties the typed texts but keeps the drop-down choices, which clear() on a combo box would
// drop. The kind and the rows in the grid stay as they are.
void safesetquery::vClearQueryCriteria()
{
    List1->clear();
    if (Comboname->isEnabled()) Comboname->setEditText(QString());
    for (QComboBox* box : {barcodecom, Combomax, Combosafe, Combodate, Comboindate}) box->setEditText(QString());
}

void safesetquery::rpt()
{
    // The template lists safesetquery, which every query fills with its rows.
    Report1.setDataFile(module1().gMainDbPath);
    // The control gets a database path and a template, nothing of Data1 or its conditions; the
    // content of the safesetquery table is what narrows the print.
    Report1.setReportFileName(report::templateFile(shell::programFolder(), QStringLiteral("safesetquery.rpt")));
    Report1.setWindowState(report::ReportControl::Maximized);
    Report1.start();
}

void safesetquery::vReturnToSafetySettings()
{
    close();
    if (QWidget* settings = shell::findWindow(QStringLiteral("set_safekucuen"))) {
        settings->raise();
        settings->activateWindow();
    }
}

} // namespace stock
