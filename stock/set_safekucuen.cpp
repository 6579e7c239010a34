/*
 * Lets the user pick a kind of holder, a holder and a barcode scope, then stores four numbers for
 * that choice. The constructor builds the boxes and ends in Form_Load, which fills the lists and
 * sets the starting state. A change of kind or scope goes through chooseKind or chooseScope, which
 * clear what belonged to the earlier choice. vSaveSafetySettings takes the kind from kind_ but the
 * scope from the Optionsingle button, checks the entries, asks, and writes through
 * saveSafetySettings.
 */
#include "stock/set_safekucuen.h"

#include "platform/db/database.h"
#include "platform/db/failure.h"
#include "platform/msgbox/msgbox.h"
#include "shell/barcode_list.h"
#include "shell/connections.h"
#include "shell/entry_boxes.h"
#include "shell/windowregistry.h"
#include "stock/form_parts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace stock {

set_safekucuen::set_safekucuen(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("安全库存设置"));
    // "退出(&N)" is the way out.
    removeCloseBox(this);
    auto* root = new QVBoxLayout(this);

    auto* kinds = new QHBoxLayout;
    // Radio buttons exclude each other within one parent: these three share the window and the two
    // scope buttons share Frame3, so kind and scope are chosen independently.
    Optiongs = named(new QRadioButton(QStringLiteral("公司安全库存设置"), this), "Optiongs");
    Optionzg = named(new QRadioButton(QStringLiteral("专柜安全库存设置"), this), "Optionzg");
    Optionjxs = named(new QRadioButton(QStringLiteral("经销商安全库存设置"), this), "Optionjxs");
    Combozg = shell::criterionBox("Combozg", this);
    Combojxs = shell::criterionBox("Combojxs", this);
    kinds->addWidget(Optiongs);
    kinds->addWidget(Optionzg);
    kinds->addWidget(Combozg);
    kinds->addWidget(Optionjxs);
    kinds->addWidget(Combojxs);
    root->addLayout(kinds);

    Frame1 = named(new QGroupBox(this), "Frame1");
    auto* inFrame = new QHBoxLayout(Frame1);
    auto* Frame3 = named(new QGroupBox(Frame1), "Frame3");
    auto* scope = new QVBoxLayout(Frame3);
    Optionall = named(new QRadioButton(QStringLiteral("针对所有条码"), Frame3), "Optionall");
    Optionsingle = named(new QRadioButton(QStringLiteral("针对几个条码"), Frame3), "Optionsingle");
    scope->addWidget(Optionall);
    scope->addWidget(Optionsingle);
    const BarcodePicker picker = addBarcodePicker(Frame3, scope);
    Label9 = picker.Label9;
    barcodecom = picker.barcodecom;
    cmdNext = picker.cmdNext;
    cmdPre = picker.cmdPre;
    List1 = picker.List1;
    inFrame->addWidget(Frame3);

    auto* Frame2 = named(new QGroupBox(Frame1), "Frame2");
    auto* numbers = new QFormLayout(Frame2);
    maxkucuen = named(new shell::DigitsBox(9, Frame2), "maxkucuen");
    safekucuen = named(new shell::DigitsBox(9, Frame2), "safekucuen");
    dateprvtxt = named(new shell::DigitsBox(9, Frame2), "dateprvtxt");
    indatetxt = named(new shell::DigitsBox(9, Frame2), "indatetxt");
    numbers->addRow(QStringLiteral("最大库存"), maxkucuen);
    numbers->addRow(QStringLiteral("安全库存"), safekucuen);
    numbers->addRow(QStringLiteral("进货提前期"), dateprvtxt);
    numbers->addRow(QStringLiteral("进货天数"), indatetxt);
    numbers->addRow(new QLabel(QStringLiteral("（天）"), Frame2));
    inFrame->addWidget(Frame2);
    root->addWidget(Frame1, 1);

    auto* buttons = new QHBoxLayout;
    Command1 = named(new QPushButton(QStringLiteral("保存(&S)"), this), "Command1");
    Command2 = named(new QPushButton(QStringLiteral("退出(&N)"), this), "Command2");
    Command3 = named(new QPushButton(QStringLiteral("查看(&L)"), this), "Command3");
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    buttons->addWidget(Command2);
    root->addLayout(buttons);

    const std::pair<QRadioButton*, HolderKind> kindOptions[] = {
        {Optiongs, HolderKind::Company}, {Optionzg, HolderKind::Counter}, {Optionjxs, HolderKind::Distributor}};
    // clicked also comes when the option already chosen is clicked again, so that click runs
    // chooseKind once more and empties the number boxes. The scope buttons behave alike and empty
    // List1 too.
    for (const auto& [option, kind] : kindOptions)
        connect(option, &QRadioButton::clicked, this, [this, option, kind] {
            if (option->isChecked()) chooseKind(kind);
        });
    connect(Optionall, &QRadioButton::clicked, this, [this] { if (Optionall->isChecked()) chooseScope(true); });
    connect(Optionsingle, &QRadioButton::clicked, this, [this] { if (Optionsingle->isChecked()) chooseScope(false); });
    chainEnter({maxkucuen, safekucuen, dateprvtxt, indatetxt}, [this] { vSaveSafetySettings(); });
    connect(Command1, &QPushButton::clicked, this, &set_safekucuen::vSaveSafetySettings);
    connect(Command2, &QPushButton::clicked, this, &set_safekucuen::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, [] { shell::openWindow(QStringLiteral("safesetquery")); });
    Form_Load();
}

void set_safekucuen::Form_Load()
{
    fillChoices(barcodecom, [] {
        QStringList out;
        for (const auto& r : shell::productDb().rows(QStringLiteral("SELECT Barcode FROM bar")))
            out << r.at(0).toString().trimmed();
        return out;
    });
    fillChoices(Combozg, [] { return holderNames(shell::mainDb(), HolderKind::Counter); });
    fillChoices(Combojxs, [] { return holderNames(shell::mainDb(), HolderKind::Distributor); });
    // setChecked does not emit clicked, so the handlers connected in the constructor stay silent
    // here and chooseKind and chooseScope are called by hand. Without them the frame would have no
    // title and the boxes of the other kinds would stay enabled.
    Optiongs->setChecked(true);
    chooseKind(HolderKind::Company);
    Optionall->setChecked(true);
    chooseScope(true);
}

// kind_ must follow the radio buttons, as holderName and the save read the kind from it alone.
// Emptying the boxes of the other kinds keeps a counter's name from standing beside a
// distributor's setting.
void set_safekucuen::chooseKind(HolderKind kind)
{
    kind_ = kind;
    Combozg->setEnabled(kind == HolderKind::Counter);
    Combojxs->setEnabled(kind == HolderKind::Distributor);
    if (kind != HolderKind::Counter) Combozg->setEditText(QString());
    if (kind != HolderKind::Distributor) Combojxs->setEditText(QString());
    Frame1->setTitle(holderKindInfo(kind).frameCaption);
    vClearSafetyBoxes();
}

void set_safekucuen::chooseScope(bool all)
{
    // The list type is spelled out because the pointers differ in type and the compiler could not
    // deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{barcodecom, Label9, cmdPre, cmdNext}) w->setEnabled(!all);
    if (all) barcodecom->setEditText(QString());
    List1->clear();
    vClearSafetyBoxes();
}

void set_safekucuen::vClearSafetyBoxes()
{
    for (QLineEdit* box : {maxkucuen, safekucuen, dateprvtxt, indatetxt}) box->clear();
}

// Gives the company's fixed name without a query; for the other kinds the typed text, trimmed,
// must match a stored holder. On false the user has been told and name may hold the refused text,
// so the caller must stop. A db::DbError passes through to the try block of vSaveSafetySettings.
bool set_safekucuen::holderName(QString& name)
{
    if (kind_ == HolderKind::Company) {
        name = kCompanyHolder;
        return true;
    }
    QComboBox* box = kind_ == HolderKind::Counter ? Combozg : Combojxs;
    name = box->currentText().trimmed();
    // A name that is not one of the list's holders would be a setting no
    // alarm run ever finds: refused like a missing one.
    if (isKnownHolder(shell::mainDb(), kind_, name)) return true;
    msgbox::info(holderKindInfo(kind_).missingHolder);
    box->setFocus();
    return false;
}

void set_safekucuen::vSaveSafetySettings()
{
    try {
        QString holder;
        if (!holderName(holder)) return;
        const bool single = Optionsingle->isChecked();
        if (single && List1->count() == 0) {
            msgbox::info(QStringLiteral("请选择条码！"));
            barcodecom->setFocus();
        }
        // The messages stand in the order of the boxes; keep both lists in step. An empty result
        // ends the save before anything is asked or written.
        const auto s = settingFromBoxes({maxkucuen, safekucuen, dateprvtxt, indatetxt},
                                        {"最大库存不能为空！", "安全库存不能为空！", "提前进货天数未输！", "进货天数不能为空！"});
        if (!s) return;
        if (single && List1->count() == 0) {
            msgbox::info(QStringLiteral("条码未选！"));
            barcodecom->setFocus();
            return;
        }
        if (!msgbox::ask(QStringLiteral("确定吗？"))) return;
        // For all barcodes a single row "0" is written, and rows of single barcodes stay as they
        // are. With 100 saved under "0" and 50 already stored for "A1", findSafetySetting still
        // gives 50 for "A1" and 100 for a barcode without its own row.
        const QStringList barcodes = single ? List1->barcodes() : QStringList{kDefaultBarcode};
        saveSafetySettings(shell::mainDb(), kind_, holder, barcodes, *s);
    } catch (const db::DbError& e) {
        // A failure returns before the clearing below, so the entries remain for another try.
        db::showFailure(QStringLiteral("保存出错，请检查设置！"), e, msgbox::Icon::None);
        return;
    }
    // Kind, holder and scope stay chosen, so the next setting of the same holder can be typed at
    // once.
    if (Optionsingle->isChecked()) List1->clear();
    vClearSafetyBoxes();
    msgbox::info(QStringLiteral("保存完毕！"));
}

void set_safekucuen::Command2_Click()
{
    if (!msgbox::ask(QStringLiteral("确定要退出设置吗？"))) return;
    // Closing hands the main window back (the dependent-window guard).
    close();
}

} // namespace stock
